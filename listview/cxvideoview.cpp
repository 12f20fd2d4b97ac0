#include "cxvideoview.h"

#include "cxvideomodel.h"
#include "cxvideomodelitem.h"
#include "omresourcemgr.h"

namespace {

// The program's own picture for each kind of default thumbnail, in the order
// of the large forms; a small form uses the file of its large form. The
// chapter pictures have none.
const char* const fallbackFiles[] = {
    "video.png", "audio.png", "merge.png", "trim.png", "merge.png",
    "DVD.png", "BD.png", "cue.png", nullptr,
};
constexpr int kindCount = int(sizeof(fallbackFiles) / sizeof(fallbackFiles[0]));

} // namespace

CxVideoView::CxVideoView(QWidget* parent)
    : QTreeView(parent)
{
}

CxVideoView::~CxVideoView() = default;

void CxVideoView::setModel(QAbstractItemModel* model)
{
    auto* videoModel = qobject_cast<CxVideoModel*>(model);
    if (!videoModel || videoModel == m_pModel)
        return;
    if (m_pModel) {
        disconnect(m_pModel, &QAbstractItemModel::rowsInserted, this, &CxVideoView::onModelRowsInserted);
        disconnect(m_pModel, &QAbstractItemModel::rowsRemoved, this, &CxVideoView::onModelRowsRemoved);
        disconnect(m_pModel, &QAbstractItemModel::dataChanged, this, &CxVideoView::onModelDataChanged);
    }
    m_pModel = videoModel;
    QTreeView::setModel(videoModel);
    connect(videoModel, &QAbstractItemModel::rowsInserted, this, &CxVideoView::onModelRowsInserted);
    connect(videoModel, &QAbstractItemModel::rowsRemoved, this, &CxVideoView::onModelRowsRemoved);
    connect(videoModel, &QAbstractItemModel::dataChanged, this, &CxVideoView::onModelDataChanged);

    static const char* const shownKeys[] = {
        CxVideoModelItem::cxvideo_column_name,
        CxVideoModelItem::cxvideo_column_duration,
        CxVideoModelItem::cxvideo_column_trimmed_length,
        CxVideoModelItem::cxvideo_column_profile,
        CxVideoModelItem::cxvideo_column_operation,
        CxVideoModelItem::cxvideo_column_output,
        CxVideoModelItem::cxvideo_column_3dflags,
        nullptr
    };
    videoModel->setShownColumns(shownKeys);
}

CxVideoModel* CxVideoView::cxVideoModel() const
{
    return m_pModel;
}

void CxVideoView::onModelRowsInserted(const QModelIndex&, int, int)
{
}

void CxVideoView::onModelRowsRemoved(const QModelIndex&, int, int)
{
}

void CxVideoView::onModelDataChanged(const QModelIndex&, const QModelIndex&)
{
}

void CxVideoView::setThumbPath(Thumb thumb, const QString& path)
{
    ThumbPicture& picture = m_thumbs[thumb];
    picture.path = path;
    // A path that cannot be read keeps the picture there was.
    const QImage loaded(path);
    if (!loaded.isNull())
        picture.image = loaded;
}

QImage CxVideoView::thumbImage(Thumb thumb)
{
    ThumbPicture& picture = m_thumbs[thumb];
    const char* fallback = fallbackFiles[thumb % kindCount];
    if (picture.image.isNull() && fallback)
        picture.image.load(OmResourceMgr::instance()->productResourceRoot()
                           + QStringLiteral("/CxVideoEditor/") + QLatin1String(fallback));
    return picture.image;
}

QString CxVideoView::thumbVideoImage() const
{
    return m_thumbs[ThumbVideoImage].path;
}

void CxVideoView::setThumbVideoImage(const QString& path)
{
    setThumbPath(ThumbVideoImage, path);
}

QImage CxVideoView::imgThumbVideoImage()
{
    return thumbImage(ThumbVideoImage);
}

QString CxVideoView::thumbAudioImage() const
{
    return m_thumbs[ThumbAudioImage].path;
}

void CxVideoView::setThumbAudioImage(const QString& path)
{
    setThumbPath(ThumbAudioImage, path);
}

QImage CxVideoView::imgThumbAudioImage()
{
    return thumbImage(ThumbAudioImage);
}

QString CxVideoView::thumbMergeImage() const
{
    return m_thumbs[ThumbMergeImage].path;
}

void CxVideoView::setThumbMergeImage(const QString& path)
{
    setThumbPath(ThumbMergeImage, path);
}

QImage CxVideoView::imgThumbMergeImage()
{
    return thumbImage(ThumbMergeImage);
}

QString CxVideoView::thumbTrimImage() const
{
    return m_thumbs[ThumbTrimImage].path;
}

void CxVideoView::setThumbTrimImage(const QString& path)
{
    setThumbPath(ThumbTrimImage, path);
}

QImage CxVideoView::imgThumbTrimImage()
{
    return thumbImage(ThumbTrimImage);
}

QString CxVideoView::thumbTrimMergeImage() const
{
    return m_thumbs[ThumbTrimMergeImage].path;
}

void CxVideoView::setThumbTrimMergeImage(const QString& path)
{
    setThumbPath(ThumbTrimMergeImage, path);
}

QImage CxVideoView::imgThumbTrimMergeImage()
{
    return thumbImage(ThumbTrimMergeImage);
}

QString CxVideoView::thumbDVDImage() const
{
    return m_thumbs[ThumbDVDImage].path;
}

void CxVideoView::setThumbDVDImage(const QString& path)
{
    setThumbPath(ThumbDVDImage, path);
}

QImage CxVideoView::imgThumbDVDImage()
{
    return thumbImage(ThumbDVDImage);
}

QString CxVideoView::thumbBDImage() const
{
    return m_thumbs[ThumbBDImage].path;
}

void CxVideoView::setThumbBDImage(const QString& path)
{
    setThumbPath(ThumbBDImage, path);
}

QImage CxVideoView::imgThumbBDImage()
{
    return thumbImage(ThumbBDImage);
}

QString CxVideoView::thumbCueImage() const
{
    return m_thumbs[ThumbCueImage].path;
}

void CxVideoView::setThumbCueImage(const QString& path)
{
    setThumbPath(ThumbCueImage, path);
}

QImage CxVideoView::imgThumbCueImage()
{
    return thumbImage(ThumbCueImage);
}

QString CxVideoView::thumbChapterImage() const
{
    return m_thumbs[ThumbChapterImage].path;
}

void CxVideoView::setThumbChapterImage(const QString& path)
{
    setThumbPath(ThumbChapterImage, path);
}

QImage CxVideoView::imgThumbChapterImage()
{
    return thumbImage(ThumbChapterImage);
}

QString CxVideoView::thumbVideoImageSmall() const
{
    return m_thumbs[ThumbVideoImageSmall].path;
}

void CxVideoView::setThumbVideoImageSmall(const QString& path)
{
    setThumbPath(ThumbVideoImageSmall, path);
}

QImage CxVideoView::imgThumbVideoImageSmall()
{
    return thumbImage(ThumbVideoImageSmall);
}

QString CxVideoView::thumbAudioImageSmall() const
{
    return m_thumbs[ThumbAudioImageSmall].path;
}

void CxVideoView::setThumbAudioImageSmall(const QString& path)
{
    setThumbPath(ThumbAudioImageSmall, path);
}

QImage CxVideoView::imgThumbAudioImageSmall()
{
    return thumbImage(ThumbAudioImageSmall);
}

QString CxVideoView::thumbMergeImageSmall() const
{
    return m_thumbs[ThumbMergeImageSmall].path;
}

void CxVideoView::setThumbMergeImageSmall(const QString& path)
{
    setThumbPath(ThumbMergeImageSmall, path);
}

QImage CxVideoView::imgThumbMergeImageSmall()
{
    return thumbImage(ThumbMergeImageSmall);
}

QString CxVideoView::thumbTrimImageSmall() const
{
    return m_thumbs[ThumbTrimImageSmall].path;
}

void CxVideoView::setThumbTrimImageSmall(const QString& path)
{
    setThumbPath(ThumbTrimImageSmall, path);
}

QImage CxVideoView::imgThumbTrimImageSmall()
{
    return thumbImage(ThumbTrimImageSmall);
}

QString CxVideoView::thumbTrimMergeImageSmall() const
{
    return m_thumbs[ThumbTrimMergeImageSmall].path;
}

void CxVideoView::setThumbTrimMergeImageSmall(const QString& path)
{
    setThumbPath(ThumbTrimMergeImageSmall, path);
}

QImage CxVideoView::imgThumbTrimMergeImageSmall()
{
    return thumbImage(ThumbTrimMergeImageSmall);
}

QString CxVideoView::thumbDVDImageSmall() const
{
    return m_thumbs[ThumbDVDImageSmall].path;
}

void CxVideoView::setThumbDVDImageSmall(const QString& path)
{
    setThumbPath(ThumbDVDImageSmall, path);
}

QImage CxVideoView::imgThumbDVDImageSmall()
{
    return thumbImage(ThumbDVDImageSmall);
}

QString CxVideoView::thumbBDImageSmall() const
{
    return m_thumbs[ThumbBDImageSmall].path;
}

void CxVideoView::setThumbBDImageSmall(const QString& path)
{
    setThumbPath(ThumbBDImageSmall, path);
}

QImage CxVideoView::imgThumbBDImageSmall()
{
    return thumbImage(ThumbBDImageSmall);
}

QString CxVideoView::thumbCueImageSmall() const
{
    return m_thumbs[ThumbCueImageSmall].path;
}

void CxVideoView::setThumbCueImageSmall(const QString& path)
{
    setThumbPath(ThumbCueImageSmall, path);
}

QImage CxVideoView::imgThumbCueImageSmall()
{
    return thumbImage(ThumbCueImageSmall);
}

QString CxVideoView::thumbChapterImageSmall() const
{
    return m_thumbs[ThumbChapterImageSmall].path;
}

void CxVideoView::setThumbChapterImageSmall(const QString& path)
{
    setThumbPath(ThumbChapterImageSmall, path);
}

QImage CxVideoView::imgThumbChapterImageSmall()
{
    return thumbImage(ThumbChapterImageSmall);
}
