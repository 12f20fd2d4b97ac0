/*
 * Gives the column delegates shared access to the view, its model and its skin colours, and shared
 * geometry for cells and pictures. The view is held weakly, so the lookups yield null once it is
 * gone.
 */
#include "cxvideoitemdelegate.h"

#include "cxvideomodel.h"
#include "cxvideomodelitem.h"
#include "cxvideoview.h"
#include "omresourcemgr.h"

#include <QCursor>

CxVideoItemDelegate::CxVideoItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

CxVideoItemDelegate::~CxVideoItemDelegate() = default;

void CxVideoItemDelegate::setVideoView(CxVideoView* view)
{
    m_pView = view;
}

CxVideoView* CxVideoItemDelegate::videoView() const
{
    return m_pView;
}

CxVideoModel* CxVideoItemDelegate::videoModel() const
{
    return m_pView ? m_pView->cxVideoModel() : nullptr;
}

CxVideoModelItem* CxVideoItemDelegate::entry(const QModelIndex& index) const
{
    CxVideoModel* model = videoModel();
    return model ? model->itemByModelIndex(index) : nullptr;
}

// True also proves that the view exists, which lets offsetY and bandHeight use it unchecked after
// this test.
bool CxVideoItemDelegate::isListMode() const
{
    return m_pView && m_pView->viewMode() != CxVideoView::ReportMode;
}

int CxVideoItemDelegate::offsetY(const QModelIndex& index) const
{
    if (!isListMode())
        return 0;
    return index.parent().isValid() ? m_pView->subItemOffsetY() : m_pView->itemOffsetY();
}

int CxVideoItemDelegate::bandHeight(const QModelIndex& index) const
{
    if (!isListMode() || !m_pView->isItemVisibleGroupLastItem(index))
        return 0;
    // A band whose border was never set takes no pixels.
    return qMax(0, m_pView->openItemBottomHeight());
}

QStyleOptionViewItem CxVideoItemDelegate::eventOption(const QStyleOptionViewItem& option,
                                                      const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // A cell from y 100 to 157 with a band of 20 pixels ends at 137, so a click on the band lies
    // outside it.
    opt.rect.setBottom(opt.rect.bottom() - bandHeight(index));
    return opt;
}

// Needs a view, as it does not test for one. Selection wins over hovering.
QColor CxVideoItemDelegate::listTextColor(const QStyleOptionViewItem& option) const
{
    if (option.state & QStyle::State_Selected)
        return option.state & QStyle::State_Active ? m_pView->itemFontColorS() : m_pView->itemFontColorI();
    if (option.state & QStyle::State_MouseOver)
        return m_pView->itemFontColorH();
    return m_pView->itemFontColor();
}

QPoint CxVideoItemDelegate::cursorPos() const
{
    return m_pView ? m_pView->viewport()->mapFromGlobal(QCursor::pos()) : QPoint(-1, -1);
}

double CxVideoItemDelegate::zoom()
{
    return OmResourceMgr::instance()->getZoomDPI();
}

int CxVideoItemDelegate::scaled(double size)
{
    // The fraction is cut off, not rounded: 21 at a zoom of 1.25 is 26.25 and becomes 26.
    return int(size * zoom());
}

QSize CxVideoItemDelegate::scaled(const QSize& size)
{
    const double z = zoom();
    return QSize(int(size.width() * z), int(size.height() * z));
}

QRect CxVideoItemDelegate::centredRect(const QSize& size, const QPoint& centre)
{
    QRect rect(QPoint(0, 0), size);
    rect.moveCenter(centre);
    return rect;
}
