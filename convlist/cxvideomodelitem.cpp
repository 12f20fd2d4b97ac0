/*
 * Gives a conversion list entry its defaults: it behaves as a leaf without children, engine
 * records or outputs, and derived entries override what they support. The state kept here covers
 * the model, the parent entry, check and play state, a name, two pictures and a flag for row
 * announcements. A changed check or play state reaches the model as a change of the name column,
 * and a changed check state then climbs to the parent entry. Row changes are announced in begin
 * and end pairs that share the flag, so both calls of a pair belong on the same entry.
 */
#include "cxvideomodelitem.h"

#include "cxvideomodel.h"
#include "mgaddress.h"
#include "mgtext.h"
#include "omresourcemgr.h"

#include <QCoreApplication>

const char* const CxVideoModelItem::cxvideo_column_index = "Index";
const char* const CxVideoModelItem::cxvideo_column_name = "File Name";
const char* const CxVideoModelItem::cxvideo_column_resolution = "Resolution";
// Constant and text part ways here: cxvideo_column_duration reads Original Length, while the text
// Duration is the key of cxvideo_column_trimmed_length.
const char* const CxVideoModelItem::cxvideo_column_duration = "Original Length";
const char* const CxVideoModelItem::cxvideo_column_trimmed_length = "Duration";
const char* const CxVideoModelItem::cxvideo_column_profile = "Profile";
const char* const CxVideoModelItem::cxvideo_column_status = "Status";
const char* const CxVideoModelItem::cxvideo_column_output = "Output Name";
const char* const CxVideoModelItem::cxvideo_column_estimated_size = "Estimated Size";
const char* const CxVideoModelItem::cxvideo_column_filepath = "File Path";
const char* const CxVideoModelItem::cxvideo_column_operation = "Operation";
const char* const CxVideoModelItem::cxvideo_column_3dflags = "Type";

const char* const CxVideoModelItem::cxvideo_columnname_context = "CxVideo_ColumnName_String";
const char* const CxVideoModelItem::cxvideo_columntooltip_context = "CxVideo_ColumnToolTip_String";

// QT_TRANSLATE_NOOP only marks a text for the translation tools and yields the plain literal, so
// these entries still have to be translated when shown. The context is repeated as a literal for
// those tools and has to equal cxvideo_columnname_context, or a lookup with that constant finds
// nothing.
const char* const CxVideoModelItem::cxvideo_columnname_translate[13] = {
    QT_TRANSLATE_NOOP("CxVideo_ColumnName_String", "Index"),
    QT_TRANSLATE_NOOP("CxVideo_ColumnName_String", "File Name"),
    QT_TRANSLATE_NOOP("CxVideo_ColumnName_String", "Resolution"),
    QT_TRANSLATE_NOOP("CxVideo_ColumnName_String", "Original Length"),
    QT_TRANSLATE_NOOP("CxVideo_ColumnName_String", "Duration"),
    QT_TRANSLATE_NOOP("CxVideo_ColumnName_String", "Profile"),
    QT_TRANSLATE_NOOP("CxVideo_ColumnName_String", "Status"),
    QT_TRANSLATE_NOOP("CxVideo_ColumnName_String", "Output Name"),
    QT_TRANSLATE_NOOP("CxVideo_ColumnName_String", "Estimated Size"),
    QT_TRANSLATE_NOOP("CxVideo_ColumnName_String", "File Path"),
    QT_TRANSLATE_NOOP("CxVideo_ColumnName_String", "Operation"),
    QT_TRANSLATE_NOOP("CxVideo_ColumnName_String", "Type"),
    nullptr
};

const char* const CxVideoModelItem::cxvideo_columntooltip_translate[13] = {
    QT_TRANSLATE_NOOP("CxVideo_ColumnToolTip_String", "Index"),
    QT_TRANSLATE_NOOP("CxVideo_ColumnToolTip_String", "File Name"),
    QT_TRANSLATE_NOOP("CxVideo_ColumnToolTip_String", "Resolution"),
    QT_TRANSLATE_NOOP("CxVideo_ColumnToolTip_String", "Original Length"),
    QT_TRANSLATE_NOOP("CxVideo_ColumnToolTip_String", "Duration"),
    QT_TRANSLATE_NOOP("CxVideo_ColumnToolTip_String", "Profile"),
    QT_TRANSLATE_NOOP("CxVideo_ColumnToolTip_String", "Status"),
    QT_TRANSLATE_NOOP("CxVideo_ColumnToolTip_String", "Output Name"),
    QT_TRANSLATE_NOOP("CxVideo_ColumnToolTip_String", "Estimated Size"),
    QT_TRANSLATE_NOOP("CxVideo_ColumnToolTip_String", "File Path"),
    QT_TRANSLATE_NOOP("CxVideo_ColumnToolTip_String", "Operation"),
    QT_TRANSLATE_NOOP("CxVideo_ColumnToolTip_String", "Type"),
    nullptr
};

// The QObject parent governs lifetime, not the place in the tree. That is set through
// setParentItem, so a new entry starts without a parent entry.
CxVideoModelItem::CxVideoModelItem(CxVideoModel* model, QObject* parent)
    : QObject(parent)
    , m_pModel(model)
{
}

CxVideoModelItem::~CxVideoModelItem() = default;

CxVideoModel* CxVideoModelItem::model() const
{
    return m_pModel;
}

void CxVideoModelItem::setModel(CxVideoModel* model)
{
    m_pModel = model;
}

CxVideoModelItem* CxVideoModelItem::parentItem() const
{
    return m_pParentItem;
}

void CxVideoModelItem::setParentItem(CxVideoModelItem* parent)
{
    m_pParentItem = parent;
}

bool CxVideoModelItem::isDisableAudioCanPerformed(const QModelIndex& index) const
{
    return m_pModel && m_pModel->isDisableAudioCanPerformed(index);
}

int CxVideoModelItem::itemCount() const
{
    return 0;
}

CxVideoModelItem* CxVideoModelItem::item(int) const
{
    return nullptr;
}

int CxVideoModelItem::itemIndex(const CxVideoModelItem*) const
{
    return -1;
}

void CxVideoModelItem::setItemIndex(CxVideoModelItem*, int)
{
}

void CxVideoModelItem::onItemCheckStateChanged(CxVideoModelItem*, Qt::CheckState)
{
}

void CxVideoModelItem::appendItem(const QList<CxVideoModelItem*>&)
{
}

void CxVideoModelItem::appendItem(CxVideoModelItem*)
{
}

void CxVideoModelItem::insertItem(int, const QList<CxVideoModelItem*>&)
{
}

void CxVideoModelItem::insertItem(int, CxVideoModelItem*)
{
}

void CxVideoModelItem::removeItem(CxVideoModelItem*)
{
}

void CxVideoModelItem::removeItem(int)
{
}

void CxVideoModelItem::removeAll(bool)
{
}

CxVideoModelItem::ItemType CxVideoModelItem::itemType() const
{
    return Type_ModelItem;
}

int CxVideoModelItem::index() const
{
    // The row is not stored but searched for in the parent on each call, so it stays right when
    // siblings come and go. Without a parent, or when the parent does not list this entry, the
    // result is -1.
    return m_pParentItem ? m_pParentItem->itemIndex(this) : -1;
}

void CxVideoModelItem::setIndex(int row)
{
    if (m_pParentItem)
        m_pParentItem->setItemIndex(this, row);
}

Qt::CheckState CxVideoModelItem::checkState() const
{
    return m_checkState;
}

void CxVideoModelItem::setCheckState(Qt::CheckState state)
{
    // Besides saving work, this ends the exchange between levels: a container pushes its state
    // down, children report up, and an entry already in that state stays quiet.
    if (state == m_checkState)
        return;
    // Stored before the parent hears of it, because a container reads checkState() of its
    // children, this one included, to choose between a full and a partial state.
    m_checkState = state;
    if (m_pModel)
        m_pModel->itemDataChanged(this, QString::fromLatin1(cxvideo_column_name));
    if (m_pParentItem)
        m_pParentItem->onItemCheckStateChanged(this, state);
}

QString CxVideoModelItem::name()
{
    return m_strName;
}

void CxVideoModelItem::setName(const QString& name)
{
    if (name != m_strName)
        m_strName = name;
}

bool CxVideoModelItem::isDecorationThumbnailValid() const
{
    return !m_decorationThumbnail.isNull();
}

QImage CxVideoModelItem::scaledToDecoration(const QImage& image)
{
    if (image.isNull())
        return QImage();
    const double zoom = OmResourceMgr::instance()->getZoomDPI();
    // Sizes are cut to whole pixels: a zoom of 1.5 gives 72 x 54, and 1.1 gives 52 x 39 from 52.8
    // x 39.6. The picture is stretched to that size whatever its proportions.
    return image.scaled(int(48 * zoom), int(36 * zoom), Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QImage CxVideoModelItem::decorationThumbnail()
{
    // A picture set through setDecorationThumbnail wins. Otherwise the thumbnail is scaled anew on
    // each call and not kept, so isDecorationThumbnailValid() goes on reporting false.
    if (!m_decorationThumbnail.isNull())
        return m_decorationThumbnail;
    return scaledToDecoration(m_thumbnail);
}

void CxVideoModelItem::setDecorationThumbnail(const QImage& image)
{
    // Scaled at the zoom of this moment and not resized later. A null image, such as one from an
    // unreadable file, clears the picture and brings back the thumbnail fallback.
    m_decorationThumbnail = scaledToDecoration(image);
}

void CxVideoModelItem::setDecorationThumbnailByFile(const QString& file)
{
    setDecorationThumbnail(QImage(file));
}

QImage CxVideoModelItem::thumbnail()
{
    return m_thumbnail;
}

void CxVideoModelItem::setThumbnail(const QImage& image)
{
    m_thumbnail = image;
}

void CxVideoModelItem::setThumbnailByFile(const QString& file)
{
    setThumbnail(QImage(file));
}

QModelIndex CxVideoModelItem::profileIndex()
{
    return QModelIndex();
}

bool CxVideoModelItem::checkProfileUsablity(const CxProfileItem*, bool, bool, QString&)
{
    return true;
}

bool CxVideoModelItem::setProfileIndex(const QModelIndex&, const CxProfileItem*, bool, bool, QString&)
{
    return true;
}

QStringList CxVideoModelItem::sourceFilePaths()
{
    QStringList paths;
    // input() is virtual, so a derived entry that only supplies a record gets its paths from here;
    // with the default null record the list stays empty.
    const CIInput* record = input();
    if (!record)
        return paths;
    paths.append(MgAddress::toFilePath(mgPathText(record->path)));
    if (record->hasTitleTracks) {
        // The count is taken from the record, so it is bounded before it limits the loop: -1 reads
        // no track, 3 reads three and 12 reads eight.
        const int count = qBound(0, int(record->titleTrackCount), 8);
        for (int i = 0; i < count; ++i)
            paths.append(MgAddress::toFilePath(mgPathText(record->titleTracks[i].path)));
    }
    return paths;
}

CIInput* CxVideoModelItem::input()
{
    return nullptr;
}

CxCropHelper* CxVideoModelItem::cxCropHelper()
{
    return nullptr;
}

CxWatermarkHelper* CxVideoModelItem::cxWatermarkHelper()
{
    return nullptr;
}

bool CxVideoModelItem::updateInputData(const CIInput*, const CxCropHelper*, const CxWatermarkHelper*)
{
    return false;
}

void CxVideoModelItem::onApplyWatermark2All(const CIInput*, const CxWatermarkHelper*)
{
}

int CxVideoModelItem::inputList(CIInput*, int)
{
    return 0;
}

int CxVideoModelItem::outputCount(bool) const
{
    return 0;
}

COOutput* CxVideoModelItem::output(int, bool)
{
    return nullptr;
}

CxMediaOutputItem* CxVideoModelItem::outputItem(int, bool)
{
    return nullptr;
}

bool CxVideoModelItem::onPrevOutputItemChanged(CxVideoModelItem*, const CxProfileItem*, bool, bool, QString&)
{
    return true;
}

int CxVideoModelItem::getKeepOriginalFrameRateValue()
{
    return 0;
}

void CxVideoModelItem::saveSnapshotPicture(const QImage&, bool)
{
}

// The conversion driver reports its progress to the entry it converts, but
// the list shows progress in the progress dialog only, so nothing is kept.
CxVideoModelItem::ProcessState CxVideoModelItem::processState() const
{
    return State_Undef;
}

void CxVideoModelItem::setProcessState(ProcessState)
{
}

int CxVideoModelItem::processPercentage() const
{
    return -1;
}

void CxVideoModelItem::setProcessPercentage(int)
{
}

CxVideoModelItem::PlayState CxVideoModelItem::playState() const
{
    return m_playState;
}

void CxVideoModelItem::setPlayState(PlayState state)
{
    if (state == m_playState)
        return;
    m_playState = state;
    if (m_pModel)
        m_pModel->itemDataChanged(this, QString::fromLatin1(cxvideo_column_name));
}

bool CxVideoModelItem::setAudioTrack(int)
{
    return true;
}

bool CxVideoModelItem::setSubtitleTrack(int)
{
    return true;
}

void CxVideoModelItem::getAudioInputsEx(QMap<int, CI_AudioInfo>** out)
{
    // Nulling the caller's pointer tells it that there is no map here and keeps it from using an
    // unset value. A null out is accepted.
    if (out)
        *out = nullptr;
}

void CxVideoModelItem::getSubtitleEx(QMap<int, CI_Subtitle>** out)
{
    if (out)
        *out = nullptr;
}

bool CxVideoModelItem::isContainDVDItem()
{
    return false;
}

bool CxVideoModelItem::isContainBDItem()
{
    return false;
}

bool CxVideoModelItem::checkOutputFileNameUsablity(CxVideoModelItem*, const QString&) const
{
    return true;
}

void CxVideoModelItem::collectOutputFileNames(QSet<QString>&) const
{
}

bool CxVideoModelItem::isConvertExecutable(QString&)
{
    return true;
}

bool CxVideoModelItem::prepareConvert(const QString&, QWidget*)
{
    return true;
}

double CxVideoModelItem::calcConvertTime(bool)
{
    return 0.0;
}

void CxVideoModelItem::modelBeginInsertRows(CxVideoModelItem* parent, int first, int last)
{
    // The decision is kept for the matching end call, because Qt needs each beginInsertRows closed
    // by one endInsertRows and no end without a begin. Rows are inclusive: three entries put in at
    // row 2 are announced as 2 to 4.
    m_bRowsAnnounced = m_pModel && m_pModel->isItemInTree(parent);
    if (m_bRowsAnnounced)
        m_pModel->beginInsertRows(m_pModel->itemIndex(parent, 0), first, last);
}

void CxVideoModelItem::modelEndInsertRows()
{
    if (!m_bRowsAnnounced)
        return;
    // Cleared before the model signals, so code reacting to the new rows finds nothing pending
    // here. The model pointer needs no check because the flag is set only when there is one;
    // setModel must therefore stay out of a begin and end pair.
    m_bRowsAnnounced = false;
    m_pModel->endInsertRows();
}

void CxVideoModelItem::modelBeginRemoveRows(CxVideoModelItem* parent, int first, int last)
{
    // Has to be called while the rows are still in the list, since views may look at them once
    // more before they go.
    m_bRowsAnnounced = m_pModel && m_pModel->isItemInTree(parent);
    if (m_bRowsAnnounced)
        m_pModel->beginRemoveRows(m_pModel->itemIndex(parent, 0), first, last);
}

void CxVideoModelItem::modelEndRemoveRows()
{
    if (!m_bRowsAnnounced)
        return;
    m_bRowsAnnounced = false;
    m_pModel->endRemoveRows();
}
