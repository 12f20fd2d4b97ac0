/*
 * Paints one badge in the middle of the cell. In report mode the base class draws the ordinary
 * cell beneath it; in list mode the badge is drawn alone. The model says whether the row carries
 * an output and fills the two flags that, with the view mode, choose the picture.
 */
#include "cxvideoitem3dflagsdelegate.h"

#include "cxvideomodel.h"
#include "cxvideoview.h"

#include <QPainter>

CxVideoItem3DFlagsDelegate::CxVideoItem3DFlagsDelegate(QObject* parent)
    : CxVideoItemDelegate(parent)
{
}

CxVideoItem3DFlagsDelegate::~CxVideoItem3DFlagsDelegate() = default;

void CxVideoItem3DFlagsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    CxVideoView* view = videoView();
    CxVideoModel* model = videoModel();
    // The model is reached through the view, so past this test view is not null either.
    if (!model || !entry(index))
        return;
    const bool list = isListMode();
    if (!list)
        CxVideoItemDelegate::paint(painter, option, index);
    bool hasVideo = false;
    bool is3D = false;
    if (!model->isOutputItem(index, hasVideo, is3D))
        return;
    QImage badge;
    QSize size;
    if (list) {
        // Missing video is tested first, so is3D has no effect on an output without video.
        badge = !hasVideo ? view->imgThumbOutputAudioImage()
                          : (is3D ? view->imgThumbOutput3DImage() : view->imgThumbOutput2DImage());
        size = QSize(scaled(32), scaled(32));
    } else {
        badge = !hasVideo ? view->imgThumbOutputAudioImageSmall()
                          : (is3D ? view->imgThumbOutput3DImageSmall() : view->imgThumbOutput2DImageSmall());
        size = QSize(scaled(21), scaled(18));
    }
    if (badge.isNull())
        return;
    painter->drawImage(centredRect(size, option.rect.center()),
                       badge.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}
