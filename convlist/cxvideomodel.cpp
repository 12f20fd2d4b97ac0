/*
 * Serves the tree of convert-list entries to Qt's item views and carries out edits on the list.
 * Each model index carries its entry's pointer, so lookups go straight to the tree under m_pRoot,
 * which itself answers to the invalid index. Edits use the containers' notifying calls and then
 * settle what depends on the rows: the next focus, the Blu-ray fields and the disc readers.
 * Loading is handed to m_pAddRun and the checks before a conversion to CxConvertChecks, while
 * names and targets claimed by outputs are kept here for both.
 */
#include "cxvideomodel.h"

#include "cxaddfilesrun.h"
#include "cxconvertchecks.h"
#include "cxfilecannotconvertdlg.h"
#include "cxmediainputitem.h"
#include "cxmediaitem.h"
#include "cxmergeditem.h"
#include "cxmediaoutputitem.h"
#include "cxprofileitem.h"
#include "cxprofilemodel.h"
#include "cxtrimitem.h"
#include "cxtrimmediaitem.h"
#include "cxvideoitem.h"
#include "cxvideomodelitemcontainer.h"
#include "cxvideoview.h"
#include "mediaglue.h"
#include "mgaddress.h"
#include "mgtext.h"
#include "qffbdinfowrapper.h"
#include "qffdvdinfowrapper.h"
#include "ommessagebox.h"
#include "omresourcemgr.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSize>

#include <algorithm>
#include <cstring>

namespace {

// Addresses that are not plain file paths. comparablePath returns them as they are, since
// QFileInfo would treat them as names in the file system.
bool isDiscOrEngineAddress(const QString& path)
{
    return MgAddress::isDVDPath(path) || MgAddress::isBDPath(path)
           || path.startsWith(QLatin1String("apple:"), Qt::CaseInsensitive);
}

// The form two source paths are compared in: absolute, cleaned and, for a
// file that exists, with its links resolved. Separators are left alone, as a
// backslash is an ordinary character in a file name here.
QString comparablePath(const QString& path)
{
    if (path.isEmpty() || isDiscOrEngineAddress(path))
        return path;
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // canonicalFilePath is empty for a file that does not exist, so the path is cleaned as text
    // instead: "/v/a/../b.mp4" becomes "/v/b.mp4".
    return QDir::cleanPath(info.absoluteFilePath());
}

// The row's own source and the track files that belong to it.
bool inputMatches(CxVideoModelItem* row, const QString& wanted)
{
    // wanted must already have gone through comparablePath; here just the row's paths are
    // converted.
    const QStringList paths = row->sourceFilePaths();
    for (const QString& path : paths)
        if (comparablePath(path) == wanted)
            return true;
    return false;
}

// Depth first, each row before its own rows.
CxVideoModelItem* findBySource(CxVideoModelItem* parent, const QString& wanted)
{
    for (int i = 0; i < parent->itemCount(); ++i) {
        CxVideoModelItem* row = parent->item(i);
        if (!row)
            continue;
        if (inputMatches(row, wanted))
            return row;
        if (CxVideoModelItem* hit = findBySource(row, wanted))
            return hit;
    }
    return nullptr;
}

// A null record counts as no video, so callers can pass on the result of input() untested.
bool hasVideo(const CIInput* record)
{
    return record && record->mediaInfo.video_count != 0;
}

} // namespace

// The root is made without a QObject parent, so the destructor has to delete it.
CxVideoModel::CxVideoModel(QObject* parent)
    : QAbstractItemModel(parent)
    , m_pRoot(new CxVideoModelItemContainer(this, nullptr))
    , m_pAddRun(std::make_unique<CxAddFilesRun>(this))
{
}

CxVideoModel::~CxVideoModel()
{
    // The run was created with this model and may add to its tree, so it ends while the tree still
    // exists.
    m_pAddRun.reset();
    // The Blu-ray entry of the mode not shown is outside the tree.
    if (m_pBDPlaylistItem && !isItemInTree(m_pBDPlaylistItem))
        delete m_pBDPlaylistItem;
    if (m_pBDFileItem && !isItemInTree(m_pBDFileItem))
        delete m_pBDFileItem;
    // The tests above walk up to m_pRoot, so the root must outlive them. Blu-ray entries that are
    // in the tree go with it, which is why those tests pass them over.
    delete m_pRoot;
    m_pRoot = nullptr;
    releaseDVDReader();
}

void CxVideoModel::setProfileModel(CxProfileModel* catalogue)
{
    if (m_pProfileModel == catalogue)
        return;
    // A replaced catalogue must stop reaching this list.
    if (m_pProfileModel)
        disconnect(m_pProfileModel, &CxProfileModel::userprofileDelete, this, &CxVideoModel::itemProfileDelete);
    // Null is allowed. The list then has no profiles: applyProfile2All and itemProfileDelete
    // return at once, and isDisableAudioCanPerformed answers false.
    m_pProfileModel = catalogue;
    if (catalogue)
        connect(catalogue, &CxProfileModel::userprofileDelete, this, &CxVideoModel::itemProfileDelete);
}

CxProfileModel* CxVideoModel::profileModel() const
{
    return m_pProfileModel;
}

void CxVideoModel::setFileInputFilter(CxFileInputFilter* filter)
{
    m_pFileInputFilter = filter;
}

CxFileInputFilter* CxVideoModel::fileInputFilter() const
{
    return m_pFileInputFilter;
}

void CxVideoModel::setCxVideoView(CxVideoView* view)
{
    m_pView = view;
}

CxVideoView* CxVideoModel::view() const
{
    return m_pView;
}

QModelIndex CxVideoModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= columnCount())
        return QModelIndex();
    // Rows hang below the first column only, as item views expect.
    if (parent.isValid() && parent.column() != 0)
        return QModelIndex();
    // An invalid parent has no entry and so stands for the root. itemIndex keeps the other half of
    // this rule by giving the root an invalid index.
    CxVideoModelItem* parentEntry = itemByModelIndex(parent);
    if (!parentEntry)
        parentEntry = m_pRoot;
    // The row is known: no search of the parent's rows for it.
    CxVideoModelItem* entry = parentEntry->item(row);
    return entry ? createIndex(row, column, entry) : QModelIndex();
}

QModelIndex CxVideoModel::parent(const QModelIndex& index) const
{
    const CxVideoModelItem* entry = itemByModelIndex(index);
    if (!entry)
        return QModelIndex();
    // Column 0 because index() hangs rows below the first column alone. For a first-level entry
    // the parent is the root, so the result is invalid, as views expect at the top.
    return itemIndex(entry->parentItem(), 0);
}

int CxVideoModel::rowCount(const QModelIndex& parent) const
{
    // Must agree with index(), which gives no children below the other columns.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    const CxVideoModelItem* entry = itemByModelIndex(parent);
    return entry ? entry->itemCount() : m_pRoot->itemCount();
}

int CxVideoModel::columnCount(const QModelIndex&) const
{
    return int(m_shownColumns.size());
}

QVariant CxVideoModel::data(const QModelIndex& index, int role) const
{
    CxVideoModelItem* entry = itemByModelIndex(index);
    // An invalid index has column -1, for which there is no key, so it ends at the test below.
    const char* key = columnKey(index.column());
    if (!entry || !key)
        return QVariant();
    // The width of 0 makes no demand and the height grows with the zoom: a factor of 1.5 gives
    // int(1.5 * 40), which is 60.
    if (role == Qt::SizeHintRole)
        return QSize(0, int(OmResourceMgr::instance()->getZoomDPI() * 40));
    return entry->columnData(QString::fromLatin1(key), role);
}

bool CxVideoModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    CxVideoModelItem* entry = itemByModelIndex(index);
    const char* key = columnKey(index.column());
    if (!entry || !key)
        return false;
    return entry->setColumnData(QString::fromLatin1(key), value, role);
}

QVariant CxVideoModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const char* key = orientation == Qt::Horizontal ? columnKey(section) : nullptr;
    if (!key)
        return QVariant();
    switch (role) {
    // The key is compared as a pointer here, unlike in keyColumn, so setShownColumns has to be
    // given the CxVideoModelItem constants themselves and not equal text from elsewhere.
    case Qt::DisplayRole:
        // The header's check box stands in the name column.
        if (key == CxVideoModelItem::cxvideo_column_name)
            return QString();
        return QCoreApplication::translate(CxVideoModelItem::cxvideo_columnname_context, key);
    case Qt::AccessibleTextRole:
        // The title the header shows, the name column's drawn beside its check box.
        return headerName(section);
    case Qt::ToolTipRole:
        return QCoreApplication::translate(CxVideoModelItem::cxvideo_columntooltip_context, key);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

Qt::ItemFlags CxVideoModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractItemModel::flags(index);
    CxVideoModelItem* entry = itemByModelIndex(index);
    const char* key = columnKey(index.column());
    // Flags are added to the base class's, so an entry can allow more for a cell but cannot take a
    // base flag away.
    if (entry && key)
        result |= entry->columnFlags(QString::fromLatin1(key));
    return result;
}

void CxVideoModel::setShownColumns(const char* const* keys)
{
    // keys must end with a null pointer. The model keeps the pointers and not the text, so the
    // strings must live as long as the model. A null keys leaves no columns, and the reset makes
    // views drop the indexes they hold.
    beginResetModel();
    m_shownColumns.clear();
    // Columns are numbered from 0 without gaps, and columnCount relies on that when it takes the
    // size of the map.
    for (int i = 0; keys && keys[i]; ++i)
        m_shownColumns.insert(i, keys[i]);
    endResetModel();
}

const char* CxVideoModel::columnKey(int column) const
{
    return m_shownColumns.value(column, nullptr);
}

// The result is -1 for a column that is not shown, which callers have to expect: itemDataChanged
// and rootDataChanged then stay silent.
int CxVideoModel::keyColumn(const char* key) const
{
    if (!key)
        return -1;
    for (auto it = m_shownColumns.cbegin(); it != m_shownColumns.cend(); ++it)
        if (std::strcmp(it.value(), key) == 0)
            return it.key();
    return -1;
}

int CxVideoModel::keyColumnByText(const QString& key) const
{
    for (auto it = m_shownColumns.cbegin(); it != m_shownColumns.cend(); ++it)
        if (key == QLatin1String(it.value()))
            return it.key();
    return -1;
}

QString CxVideoModel::headerName(int column) const
{
    const char* key = columnKey(column);
    if (!key)
        return QString();
    return QCoreApplication::translate(CxVideoModelItem::cxvideo_columnname_context, key);
}

CxVideoModelItemContainer* CxVideoModel::rootItem() const
{
    return m_pRoot;
}

CxVideoModelItem* CxVideoModel::itemByModelIndex(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    // The pointer is taken as it stands. An index kept while its entry may have been deleted must
    // pass isIndexValid before its entry is used.
    return static_cast<CxVideoModelItem*>(index.internalPointer());
}

QModelIndex CxVideoModel::itemIndex(const CxVideoModelItem* entry, int column) const
{
    if (!entry || entry == m_pRoot)
        return QModelIndex();
    // The row is looked up at the time of the call, so the index is right until rows are next
    // added, moved or removed.
    return createIndex(entry->index(), column, const_cast<CxVideoModelItem*>(entry));
}

bool CxVideoModel::isIndexValid(const QModelIndex& index) const
{
    return isItemValid(itemByModelIndex(index));
}

bool CxVideoModel::isItemValid(const CxVideoModelItem* entry) const
{
    // Compared as pointers only: a caller may hold an entry that was deleted
    // since, and this is how it finds out.
    return entry && entry != m_pRoot && isDescendantItem(m_pRoot, entry);
}

bool CxVideoModel::isItemInTree(const CxVideoModelItem* entry) const
{
    // Walks upwards and so reads the entry: unlike isItemValid, this needs a pointer to a living
    // entry. It costs less, as it does not search the whole tree. The root counts as in the tree,
    // null does not.
    const CxVideoModelItem* node = entry;
    while (node && node != m_pRoot) {
        const CxVideoModelItem* up = node->parentItem();
        // A removed entry keeps its parent pointer but is no longer a row.
        if (!up || up->itemIndex(node) < 0)
            return false;
        node = up;
    }
    return node == m_pRoot;
}

bool CxVideoModel::isItemVirtualRootItem(const QModelIndex& index) const
{
    return !index.isValid();
}

bool CxVideoModel::isItemFirstLevelItem(const QModelIndex& index) const
{
    const CxVideoModelItem* entry = itemByModelIndex(index);
    return entry && entry->parentItem() == m_pRoot;
}

bool CxVideoModel::isItemSecondLevelItem(const QModelIndex& index) const
{
    const CxVideoModelItem* entry = itemByModelIndex(index);
    return entry && entry->parentItem() && entry->parentItem()->parentItem() == m_pRoot;
}

bool CxVideoModel::isItemFirstChild(const QModelIndex& index) const
{
    const CxVideoModelItem* entry = itemByModelIndex(index);
    return entry && entry->index() == 0;
}

bool CxVideoModel::isItemLastChild(const QModelIndex& index) const
{
    const CxVideoModelItem* entry = itemByModelIndex(index);
    // Compares the entry's row with its parent's row count, so row 4 of 5 is the last.
    return entry && entry->parentItem() && entry->parentItem()->itemCount() == entry->index() + 1;
}

void CxVideoModel::checkAll()
{
    m_pRoot->setCheckState(Qt::Checked);
}

void CxVideoModel::uncheckAll()
{
    m_pRoot->setCheckState(Qt::Unchecked);
}

void CxVideoModel::checkIndex(const QModelIndex& index)
{
    if (CxVideoModelItem* entry = itemByModelIndex(index))
        entry->setCheckState(Qt::Checked);
}

void CxVideoModel::uncheckIndex(const QModelIndex& index)
{
    if (CxVideoModelItem* entry = itemByModelIndex(index))
        entry->setCheckState(Qt::Unchecked);
}

bool CxVideoModel::isVirtualRootChecked() const
{
    return m_pRoot->checkState() == Qt::Checked;
}

bool CxVideoModel::isVirtualRootUnchecked() const
{
    return m_pRoot->checkState() == Qt::Unchecked;
}

bool CxVideoModel::isAllFirstLevelItemStatus(Qt::CheckState state) const
{
    // An empty list passes the loop untouched and answers true for whichever state is asked.
    for (int i = 0; i < m_pRoot->itemCount(); ++i)
        if (m_pRoot->item(i)->checkState() != state)
            return false;
    return true;
}

bool CxVideoModel::isMoveCanPerformed(const QModelIndex& index) const
{
    const CxVideoModelItem* entry = itemByModelIndex(index);
    return entry && entry->itemType() != CxVideoModelItem::Type_DVDChapterItemContainer;
}

bool CxVideoModel::isTrimCanPerformed(const QModelIndex& index) const
{
    CxVideoModelItem* entry = itemByModelIndex(index);
    if (!entry)
        return false;
    switch (entry->itemType()) {
    case CxVideoModelItem::Type_MediaItem:
    case CxVideoModelItem::Type_DVDChapter:
    case CxVideoModelItem::Type_DVDTitle:
    case CxVideoModelItem::Type_VideoItem:
    case CxVideoModelItem::Type_BDMediaItem:
    case CxVideoModelItem::Type_CUEMediaItem:
    case CxVideoModelItem::Type_TrimItem:
    case CxVideoModelItem::Type_TrimMediaItem:
        break;
    default:
        return false;
    }
    // A group without a record of its own passes. With a record the source must be longer than
    // 1.0: exactly 1.0 is refused.
    const CIInput* record = entry->input();
    return !record || record->mediaInfo.duration > 1.0;
}

bool CxVideoModel::isVideoEditCanPerformed(CxVideoModelItem* entry) const
{
    return entry && hasVideo(entry->input());
}

// 3D editing is offered on the row that owns the output: a trim entry when it merges its segments,
// the segments when it does not. The type decides where to look for video, and the output's format
// is tested last.
bool CxVideoModel::is3DEditCanPerformed(CxVideoModelItem* entry) const
{
    if (!entry)
        return false;
    switch (entry->itemType()) {
    case CxVideoModelItem::Type_MergedItem:
        if (isAudioOnlyMergedItem(entry))
            return false;
        break;
    case CxVideoModelItem::Type_MediaInput:
        return false;
    case CxVideoModelItem::Type_TrimItem:
        // mergedTrimSourceInput gives null for an entry that does not merge, so such an entry is
        // refused here and its segments are accepted in the next case.
        if (!hasVideo(mergedTrimSourceInput(entry)))
            return false;
        break;
    case CxVideoModelItem::Type_TrimMediaItem:
        if (!isUnmergedTrimItem(entry->parentItem()) || !hasVideo(entry->input()))
            return false;
        break;
    default:
        if (!hasVideo(entry->input()))
            return false;
        break;
    }
    // Even with video in the source, an output whose audioFormat is 1 or 2 refuses 3D;
    // isOutputItem reports the value 1 as having no video.
    const COOutput* out = entry->output(0, false);
    return out && out->audioFormat != 1 && out->audioFormat != 2;
}

bool CxVideoModel::isAudioEditCanPerformed(CxVideoModelItem* entry) const
{
    if (!entry)
        return false;
    const CIInput* record = entry->input();
    // Needs a record of the entry's own. An audioStream of -1 refuses, just as applyEffect2Child
    // sets no volume for it.
    if (!record || record->audioStream == -1)
        return false;
    if (entry->itemType() == CxVideoModelItem::Type_MediaInput)
        return false;
    // A merged segment gives no output from output(), so this test spares that call and states the
    // rule.
    if (entry->itemType() == CxVideoModelItem::Type_TrimMediaItem && !isUnmergedTrimItem(entry->parentItem()))
        return false;
    const COOutput* out = entry->output(0, false);
    return out && out->audioFormat != 2;
}

bool CxVideoModel::isDisableAudioCanPerformed(const QModelIndex& catalogueIndex) const
{
    if (!m_pProfileModel)
        return false;
    const CxProfileItem* profile = m_pProfileModel->profileByModelIndex(catalogueIndex);
    if (!profile)
        return false;
    // Both parts must match to refuse: an ".mp4" profile with another format name still lets the
    // sound be turned off.
    return !(profile->formatExt == QLatin1String(".mp4") && profile->formatName == QLatin1String("psp"));
}

// True means that the entry has an output of its own to show. hasVideoOut and is3D stay untouched
// when the entry or its output is missing, so read them after a true result.
bool CxVideoModel::isOutputItem(const QModelIndex& index, bool& hasVideoOut, bool& is3D) const
{
    CxVideoModelItem* entry = itemByModelIndex(index);
    if (!entry)
        return false;
    const COOutput* out = entry->output(0, false);
    if (!out)
        return false;
    if (out->audioFormat == 1) {
        hasVideoOut = false;
        is3D = false;
        return true;
    }
    const CIInput* record = nullptr;
    switch (entry->itemType()) {
    case CxVideoModelItem::Type_MergedItem:
        if (isAudioOnlyMergedItem(entry)) {
            hasVideoOut = false;
            is3D = false;
            return true;
        }
        // The entry has video somewhere, so its first input decides the 3D
        // badge even when that input is sound only.
        record = entry->item(0) ? entry->item(0)->input() : nullptr;
        hasVideoOut = true;
        is3D = record && (record->editFlags & Edit3D) && record->video3D.outputType != 0;
        return true;
    case CxVideoModelItem::Type_TrimItem:
        record = mergedTrimSourceInput(entry);
        // The trim entry does not merge, so its segments are the output rows and this one is not.
        if (!record) {
            hasVideoOut = false;
            is3D = false;
            return false;
        }
        break;
    default:
        record = entry->input();
        break;
    }
    if (!hasVideo(record)) {
        hasVideoOut = false;
        is3D = false;
        return true;
    }
    hasVideoOut = true;
    // Both are needed: with the Edit3D bit set but outputType 0 the output is not shown as 3D.
    is3D = (record->editFlags & Edit3D) && record->video3D.outputType != 0;
    return true;
}

CxVideoModelItem* CxVideoModel::getDVDItem() const
{
    for (int i = 0; i < m_pRoot->itemCount(); ++i)
        if (m_pRoot->item(i)->itemType() == CxVideoModelItem::Type_DVDItem)
            return m_pRoot->item(i);
    return nullptr;
}

CxVideoModelItem* CxVideoModel::getBDItem() const
{
    for (int i = 0; i < m_pRoot->itemCount(); ++i)
        if (m_pRoot->item(i)->itemType() == CxVideoModelItem::Type_BDItem)
            return m_pRoot->item(i);
    return nullptr;
}

namespace {

using AddressTest = bool (*)(const QString&);

// The entries made from a disc, in row order: the disc's own entry, the
// disc-made inputs of merged entries and the trim entries cut from the disc.
// With firstOnly the search ends at the first one.
QList<CxVideoModelItem*> discContent(CxVideoModelItemContainer* root, CxVideoModelItem::ItemType discType,
                                     AddressTest isDiscAddress, CIInput* (*trimSource)(CxVideoModelItem*),
                                     bool firstOnly)
{
    QList<CxVideoModelItem*> found;
    // A missing record counts as not from a disc, so entries without one drop out here.
    const auto isDiscRecord = [isDiscAddress](CIInput* record) {
        return record && isDiscAddress(mgPathText(record->path));
    };
    for (int i = 0; i < root->itemCount(); ++i) {
        CxVideoModelItem* entry = root->item(i);
        const CxVideoModelItem::ItemType type = entry->itemType();
        // The disc's own entry stands for all of its titles, so its rows are not searched.
        if (type == discType) {
            found << entry;
        } else if (type == CxVideoModelItem::Type_MergedItem) {
            for (int row = 0; row < entry->itemCount(); ++row) {
                CxVideoModelItem* input = entry->item(row);
                // The type test leaves out the merged entry's "Outputs" row, which is no input.
                if (input->itemType() == CxVideoModelItem::Type_MediaInput && isDiscRecord(input->input()))
                    found << input;
            }
        } else if (type == CxVideoModelItem::Type_TrimItem && isDiscRecord(trimSource(entry))) {
            found << entry;
        }
        // Tested after a whole first-level entry, so firstOnly can still yield several: a merged
        // entry with three disc inputs adds all three. hasDVDItem and hasBDItem just ask whether
        // the list is empty.
        if (firstOnly && !found.isEmpty())
            break;
    }
    return found;
}

// A trim entry reads its source whether it merges its segments or not.
CIInput* trimSourceInput(CxVideoModelItem* entry)
{
    auto* trim = qobject_cast<CxTrimItem*>(entry);
    return trim ? trim->sourceInput() : nullptr;
}

} // namespace

QList<CxVideoModelItem*> CxVideoModel::dvdMadeItems(bool firstOnly) const
{
    return discContent(m_pRoot, CxVideoModelItem::Type_DVDItem, &MgAddress::isDVDPath, &trimSourceInput, firstOnly);
}

QList<CxVideoModelItem*> CxVideoModel::bdMadeItems(bool firstOnly) const
{
    return discContent(m_pRoot, CxVideoModelItem::Type_BDItem, &MgAddress::isBDPath, &trimSourceInput, firstOnly);
}

bool CxVideoModel::hasDVDItem() const
{
    return !dvdMadeItems(true).isEmpty();
}

bool CxVideoModel::hasBDItem() const
{
    return !bdMadeItems(true).isEmpty();
}

// Editing the list

namespace {

// removeIndexes and isRemoveCanPerformed pass over these rows, so choosing nothing but chapters
// removes nothing.
bool isChapterRow(const CxVideoModelItem* entry)
{
    return entry->itemType() == CxVideoModelItem::Type_DVDChapter
           || entry->itemType() == CxVideoModelItem::Type_DVDChapterItemContainer;
}

// Groups that merely hold other rows cannot be merged. Merged and trim entries are not among them
// and may be merged again.
bool isMergeable(const CxVideoModelItem* entry)
{
    switch (entry->itemType()) {
    case CxVideoModelItem::Type_DVDItem:
    case CxVideoModelItem::Type_DVDChapterItemContainer:
    case CxVideoModelItem::Type_BDItem:
    case CxVideoModelItem::Type_CUEItem:
        return false;
    default:
        return true;
    }
}

// The rows that make a parent whole: for a merged entry its inputs, never
// its "Outputs" row, so that choosing every input takes the entry along.
int wholeRowCount(CxVideoModelItem* entry)
{
    // With no buffer the call is used for its count alone.
    if (qobject_cast<CxMergedItem*>(entry))
        return entry->inputList(nullptr, 0);
    return entry->itemCount();
}

// A merged or trim entry with nothing left to convert.
bool isEmptyGroup(CxVideoModelItem* entry)
{
    // The type comes first, since an entry of another kind may have no rows and still be worth
    // keeping.
    return (qobject_cast<CxMergedItem*>(entry) || qobject_cast<CxTrimItem*>(entry)) && wholeRowCount(entry) == 0;
}

} // namespace

bool CxVideoModel::isRemoveCanPerformed(const QModelIndexList& indexes) const
{
    for (const QModelIndex& index : indexes) {
        const CxVideoModelItem* entry = index.isValid() ? itemByModelIndex(index) : nullptr;
        if (entry && !isChapterRow(entry))
            return true;
    }
    return false;
}

// Works in four steps: gather the rows without nesting, choose the next focus while the rows still
// have places, remove and delete them, then drop groups left empty and readers no longer needed.
// next is null when nothing is left to focus.
bool CxVideoModel::removeIndexes(const QModelIndexList& indexes, CxVideoModelItem*& next)
{
    QList<CxVideoModelItem*> list;
    for (const QModelIndex& index : indexes) {
        CxVideoModelItem* entry = index.isValid() ? itemByModelIndex(index) : nullptr;
        // A selection can hold one index per column of a row. appendAncestorItem takes the entry
        // once, and a row below a chosen one is left to go with it.
        if (entry && !isChapterRow(entry))
            appendAncestorItem(list, entry);
    }
    if (list.isEmpty())
        return false;
    // Comes before the focus search, since a parent that goes as a whole changes where the focus
    // should land.
    combineRemoveItemIfWhole(list);
    getNextFocusItem(list, getLastItemInRemoveLst(list), next);
    // Never hand out an entry that goes with the removal.
    for (const CxVideoModelItem* doomed : std::as_const(list))
        if (next && isAncestorItem(doomed, next))
            next = nullptr;
    for (CxVideoModelItem* entry : std::as_const(list)) {
        // No listed entry lies inside another, so deleting one does not delete a later one. An
        // entry is deleted only after its parent has let go of it.
        auto* parent = qobject_cast<CxVideoModelItemContainer*>(entry->parentItem());
        if (parent && parent->removeItemNotify(entry))
            deleteRemovedItem(entry);
    }
    // A merged or trim entry that lost all its inputs would convert nothing.
    for (int row = m_pRoot->itemCount() - 1; row >= 0; --row) {
        // Counted downwards, so that a removal does not shift the rows still to be looked at.
        CxVideoModelItem* entry = m_pRoot->item(row);
        if (!entry || !isEmptyGroup(entry) || !m_pRoot->removeItemNotify(entry))
            continue;
        if (next && isAncestorItem(entry, next))
            next = nullptr;
        delete entry;
    }
    // The last but one output takes the outputs row along: its entry is next.
    while (next && next != m_pRoot && !isItemValid(next))
        next = next->parentItem();
    // The root is no row a view could focus.
    if (next == m_pRoot)
        next = nullptr;
    // The disc readers stay only while something made from their disc is listed.
    if (!hasDVDItem())
        releaseDVDReader();
    if (!hasBDItem())
        QFFBDInfoWrapper::resetBDCache();
    return true;
}

void CxVideoModel::deleteRemovedItem(CxVideoModelItem* entry)
{
    // The Blu-ray fields must never name a deleted entry: the next load, the
    // mode switch and the list's end delete what they name.
    if (entry == m_pBDPlaylistItem)
        m_pBDPlaylistItem = nullptr;
    if (entry == m_pBDFileItem)
        m_pBDFileItem = nullptr;
    delete entry;
}

bool CxVideoModel::removeIndex(const QModelIndex& index, CxVideoModelItem*& next)
{
    return removeIndexes(QModelIndexList { index }, next);
}

bool CxVideoModel::removeAll()
{
    const int count = m_pRoot->itemCount();
    if (count == 0)
        return false;
    // The Blu-ray entry of the other mode waits outside the tree.
    QList<CxVideoModelItem*> kept;
    // Gathered before the rows go, because isItemInTree reads the entries. Those in the tree go
    // with removeAll; deleting them again below would free them twice.
    for (CxVideoModelItem* entry : { m_pBDPlaylistItem, m_pBDFileItem })
        if (entry && !isItemInTree(entry))
            kept << entry;
    // Every first-level row leaves under one notification, which has to name the rows before they
    // disappear.
    beginRemoveRows(QModelIndex(), 0, count - 1);
    m_pRoot->removeAll(true);
    endRemoveRows();
    qDeleteAll(kept);
    // Cleared with the entries, so that neither field names a deleted one and the model remembers
    // no Blu-ray disc.
    m_pBDPlaylistItem = nullptr;
    m_pBDFileItem = nullptr;
    m_nBDMode = -1;
    m_strBDPath.clear();
    releaseDVDReader();
    QFFBDInfoWrapper::resetBDCache();
    return true;
}

namespace {

int moveInParent(CxVideoModelItem* entry, int (CxVideoModelItemContainer::*move)(CxVideoModelItem*))
{
    // The member pointer still calls virtually, so a CxTrimItem moves its segments with its own
    // overrides. The result is -1 when there is no entry or its parent is no container.
    auto* parent = entry ? qobject_cast<CxVideoModelItemContainer*>(entry->parentItem()) : nullptr;
    return parent ? (parent->*move)(entry) : -1;
}

} // namespace

int CxVideoModel::moveTop(const QModelIndex& index)
{
    return moveInParent(itemByModelIndex(index), &CxVideoModelItemContainer::moveItemToTop);
}

int CxVideoModel::moveUp(const QModelIndex& index)
{
    return moveInParent(itemByModelIndex(index), &CxVideoModelItemContainer::moveItemUp);
}

int CxVideoModel::moveDown(const QModelIndex& index)
{
    return moveInParent(itemByModelIndex(index), &CxVideoModelItemContainer::moveItemDown);
}

int CxVideoModel::moveBottom(const QModelIndex& index)
{
    return moveInParent(itemByModelIndex(index), &CxVideoModelItemContainer::moveItemToBottom);
}

bool CxVideoModel::isMergeCanPerformed(const QModelIndexList& indexes) const
{
    int mergeable = 0;
    for (const QModelIndex& index : indexes) {
        const CxVideoModelItem* entry = index.isValid() ? itemByModelIndex(index) : nullptr;
        // Stops at the second one, as two are enough to merge.
        if (entry && isMergeable(entry) && ++mergeable == 2)
            return true;
    }
    return false;
}

bool CxVideoModel::filterVirtualNode(const QModelIndexList& indexes, QList<CxVideoModelItem*>& entries) const
{
    // Emptied first, so a false result leaves no entries behind. Those found keep the order of
    // indexes, in which initFromItems then receives them.
    entries.clear();
    for (const QModelIndex& index : indexes) {
        CxVideoModelItem* entry = itemByModelIndex(index);
        if (entry && isMergeable(entry))
            entries.append(entry);
    }
    return !entries.isEmpty();
}

bool CxVideoModel::appendMergedItem(const QModelIndexList& indexes)
{
    QList<CxVideoModelItem*> entries;
    if (!filterVirtualNode(indexes, entries))
        return false;
    auto* merged = new CxMergedItem(this, this);
    merged->setParentItem(m_pRoot);
    // Named while the entry is not yet in the list, so it cannot clash with itself.
    merged->setName(buildUsableMergeItemName());
    merged->setThumbnail(imgThumbMergeImage());
    merged->setDecorationThumbnail(imgThumbMergeImageSmall());
    const QModelIndex profile = m_pProfileModel ? m_pProfileModel->defaultIndex() : QModelIndex();
    // Still outside the tree at this point, so on failure it can be deleted without telling any
    // view.
    if (!merged->initFromItems(entries, profile)) {
        delete merged;
        return false;
    }
    return m_pRoot->insertItemsNotify(QList<CxVideoModelItem*> { merged }, -1);
}

namespace {

// Whether a first-level entry of type T is named name.
template <typename T>
bool hasFirstLevelNamed(CxVideoModelItemContainer* root, const QString& name)
{
    for (int i = 0; i < root->itemCount(); ++i)
        if (qobject_cast<T*>(root->item(i)) && root->item(i)->name() == name)
            return true;
    return false;
}

} // namespace

// Takes the first free name: with "Merge" and "Merge(1)" listed, k = 1 and k = 2 move the
// candidate on to "Merge(2)". With just "Merge(1)" listed the result is "Merge". Only merged
// entries count, so a file of that name does not matter.
QString CxVideoModel::buildUsableMergeItemName() const
{
    QString candidate = tr("Merge");
    for (int k = 1; hasFirstLevelNamed<CxMergedItem>(m_pRoot, candidate); ++k)
        candidate = tr("Merge(%1)").arg(k);
    return candidate;
}

bool CxVideoModel::appendTrimItem(CxVideoModelItem* trim)
{
    auto* entry = qobject_cast<CxTrimItem*>(trim);
    if (!entry || entry->itemType() != CxVideoModelItem::Type_TrimItem)
        return false;
    // Row -1 stands for the end of the list. When the insertion fails nothing is deleted here, so
    // the entry remains with the caller.
    const bool inserted = m_pRoot->insertItemNotify(entry, -1);
    entry->renumberSegments();
    return inserted;
}

bool CxVideoModel::editTrimItem(CxVideoModelItem* oldItem, CxVideoModelItem* newItem)
{
    if (!oldItem)
        return false;
    // A segment stands for the whole entry it belongs to.
    if (oldItem->itemType() == CxVideoModelItem::Type_TrimMediaItem)
        oldItem = oldItem->parentItem();
    auto* replacement = qobject_cast<CxTrimItem*>(newItem);
    if (!oldItem || oldItem->itemType() != CxVideoModelItem::Type_TrimItem || !replacement
        || replacement->itemType() != CxVideoModelItem::Type_TrimItem)
        return false;
    // Only a listed entry is replaced, and only by one that is not listed yet.
    if (replacement == oldItem || oldItem->parentItem() != m_pRoot || m_pRoot->itemIndex(replacement) >= 0)
        return false;
    // Read before the removal, while the old entry still has a place. If row 2 was edited, the
    // replacement goes in at row 2 again.
    const int row = oldItem->index();
    m_pRoot->removeItemNotify(oldItem);
    const bool inserted = m_pRoot->insertItemNotify(replacement, row);
    replacement->renumberSegments();
    // Nothing uses the replaced entry again; the caller may still hold it
    // until control returns to the event loop.
    oldItem->setParentItem(nullptr);
    // Owned by the list until then, so that it goes with the list at the latest.
    oldItem->setParent(this);
    oldItem->deleteLater();
    return inserted;
}

// With base "film" and "Clip-film" listed, the result is "Clip-film(1)" and chosenBase becomes
// "film(1)", so both carry the same number.
QString CxVideoModel::buildUsableTrimItemName(const QString& baseName, QString& chosenBase) const
{
    chosenBase = baseName;
    QString candidate = tr("Clip-%1").arg(chosenBase);
    for (int k = 1; hasFirstLevelNamed<CxTrimItem>(m_pRoot, candidate); ++k) {
        // Built from baseName each time and not from the last try, so the third entry is "film(2)"
        // and not "film(1)(2)".
        chosenBase = QStringLiteral("%1(%2)").arg(baseName).arg(k);
        candidate = tr("Clip-%1").arg(chosenBase);
    }
    return candidate;
}

bool CxVideoModel::addItemOutput(const QModelIndex& index)
{
    CxVideoModelItem* entry = itemByModelIndex(index);
    // A segment merged into one has no output of its own to add to.
    if (auto* segment = qobject_cast<CxTrimMediaItem*>(entry))
        if (!segment->trimItem() || segment->trimItem()->isMergeIntoOne())
            return false;
    // The segment test has to come first, because a CxTrimMediaItem is a CxMediaItem too and would
    // be accepted here.
    if (auto* media = qobject_cast<CxMediaItem*>(entry))
        return media->addOutputItem();
    if (auto* merged = qobject_cast<CxMergedItem*>(entry))
        return merged->addOutputItem();
    return false;
}

// Keeps the list free of entries that lie inside one another. With a title listed, adding its disc
// drops the title; with the disc listed, adding the title returns false. An entry counts as its
// own ancestor, so a second try with the same one is refused too.
bool CxVideoModel::appendAncestorItem(QList<CxVideoModelItem*>& list, CxVideoModelItem* entry) const
{
    if (!entry)
        return false;
    for (const CxVideoModelItem* listed : std::as_const(list))
        if (isAncestorItem(listed, entry))
            return false;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this, entry](const CxVideoModelItem* listed) { return isAncestorItem(entry, listed); }),
               list.end());
    list.append(entry);
    return true;
}

// Replaces the rows of a parent by the parent itself when all of them are to go, so that no empty
// group is left. With both titles of a disc listed, the disc is put in at their place and the two
// are taken out, leaving one entry.
bool CxVideoModel::combineRemoveItemIfWhole(QList<CxVideoModelItem*>& list) const
{
    // Goes by position, as the list grows and shrinks while it is walked.
    for (int i = 0; i < list.size(); ++i) {
        CxVideoModelItem* parent = list.at(i)->parentItem();
        if (!parent || list.contains(parent))
            continue;
        // The root is none of these types, so choosing every first-level row does not lead to
        // removing the root.
        switch (parent->itemType()) {
        case CxVideoModelItem::Type_DVDItem:
        case CxVideoModelItem::Type_BDItem:
        case CxVideoModelItem::Type_MergedItem:
        case CxVideoModelItem::Type_TrimItem:
            break;
        default:
            continue;
        }
        if (!isAllSubItemInList(list, parent))
            continue;
        // Inserted first and its rows taken out after, so the parent ends up at position i and the
        // loop goes on behind it.
        list.insert(i, parent);
        removeChildren(list, parent);
    }
    return true;
}

bool CxVideoModel::removeChildren(QList<CxVideoModelItem*>& list, CxVideoModelItem* entry) const
{
    for (int i = 0; entry && i < entry->itemCount(); ++i)
        list.removeAll(entry->item(i));
    return true;
}

bool CxVideoModel::isAllSubItemInList(const QList<CxVideoModelItem*>& list, CxVideoModelItem* entry) const
{
    if (!entry)
        return false;
    // Looks at the first rows alone, which relies on a merged entry keeping its inputs ahead of
    // its "Outputs" row.
    const int rows = wholeRowCount(entry);
    for (int i = 0; i < rows; ++i)
        if (!list.contains(entry->item(i)))
            return false;
    return true;
}

// The list follows the selection and not the tree, so the lowest entry is found by its place.
CxVideoModelItem* CxVideoModel::getLastItemInRemoveLst(const QList<CxVideoModelItem*>& list) const
{
    CxVideoModelItem* last = nullptr;
    int lastOrder = 0;
    for (CxVideoModelItem* entry : list) {
        const int order = getItemOrder(entry);
        if (!last || compareOrder(order, lastOrder) > 0) {
            last = entry;
            lastOrder = order;
        }
    }
    return last;
}

bool CxVideoModel::getNextFocusItem(const QList<CxVideoModelItem*>& list, CxVideoModelItem* entry,
                                    CxVideoModelItem*& next) const
{
    next = nullptr;
    CxVideoModelItem* parent = entry ? entry->parentItem() : nullptr;
    if (!parent)
        return false;
    const int row = entry->index();
    const int count = parent->itemCount();
    if (row < count - 1) {
        // Needs no look at the list: entry is the last one to be removed, so the row below it
        // stays.
        next = parent->item(row + 1);
        return true;
    }
    // No row follows, so the nearest one above that stays is taken. With rows 2 and 4 of five
    // going, the search starts at row 3 and stops there. If all go, next remains null.
    for (int i = count - 2; i >= 0; --i) {
        if (!list.contains(parent->item(i))) {
            next = parent->item(i);
            break;
        }
    }
    return true;
}

namespace {

CxVideoModelItem* firstListedBelow(const QList<CxVideoModelItem*>& list, CxVideoModelItem* entry)
{
    for (int i = 0; i < entry->itemCount(); ++i) {
        CxVideoModelItem* row = entry->item(i);
        if (!row)
            continue;
        if (list.contains(row))
            return row;
        if (CxVideoModelItem* hit = firstListedBelow(list, row))
            return hit;
    }
    return nullptr;
}

} // namespace

bool CxVideoModel::filterMergeInputItemIfParentIn(QList<CxVideoModelItem*>& list) const
{
    return !list.isEmpty();
}

// Settings for all entries

void CxVideoModel::applyProfile2All(const QModelIndex& catalogueIndex, CxVideoModelItem* source, QWidget* parent)
{
    const CxProfileItem* profile = m_pProfileModel ? m_pProfileModel->profileByModelIndex(catalogueIndex) : nullptr;
    if (!profile)
        return;
    // A copy, so that fitting the profile to the source entry's output does not change the
    // catalogue's record.
    CxProfileItem adjusted(profile, nullptr);
    CIInput* input = nullptr;
    COOutput* output = nullptr;
    // Without exactly one output and an input to go with it, the profile is applied as the
    // catalogue has it.
    if (source && getProfileRelatedInputOutput(source, input, output))
        adjusted.adjustByOutput(input, output);
    QStringList names;
    QStringList reasons;
    applyProfile2Child(m_pRoot, catalogueIndex, &adjusted, source, names, reasons);
    // Failures are gathered over the whole walk and shown in one dialog, not one for each row.
    if (names.isEmpty())
        return;
    CxFileCannotConvertDlg dialog(parent);
    dialog.setWindowTitle(tr("Profile"));
    dialog.setInfoText(tr("Failed to set profile for the following file(s):"));
    dialog.setFileList(names, reasons);
    dialog.exec();
}

void CxVideoModel::applyProfile2Child(CxVideoModelItem* entry, const QModelIndex& catalogueIndex,
                                      const CxProfileItem* profile, CxVideoModelItem* skip, QStringList& names,
                                      QStringList& reasons)
{
    for (int i = 0; entry && i < entry->itemCount(); ++i) {
        CxVideoModelItem* row = entry->item(i);
        if (!row)
            continue;
        // Just this row is passed over, as it already has the settings; the rows below it are
        // still visited.
        if (row != skip) {
            QString error;
            // Checked but silent: the reason comes back in error and is listed beside the row's
            // name.
            if (!row->setProfileIndex(catalogueIndex, profile, false, true, error)) {
                names.append(
                    row->columnData(QString::fromLatin1(CxVideoModelItem::cxvideo_column_name), Qt::DisplayRole)
                        .toString());
                reasons.append(error);
            }
        }
        applyProfile2Child(row, catalogueIndex, profile, skip, names, reasons);
    }
}

bool CxVideoModel::getProfileRelatedInputOutput(CxVideoModelItem* entry, CIInput*& input, COOutput*& output) const
{
    // With several outputs it would be unclear whose settings to take, so the count must be
    // exactly one. input and output are written on success only.
    if (!entry || entry->outputCount(false) != 1)
        return false;
    COOutput* record = entry->output(0, false);
    CIInput* own = entry->input();
    if (!own) {
        // A group without its own record is judged by its first row, whose input goes with the
        // group's output. A trim entry has to merge for that.
        CxVideoModelItem* first = nullptr;
        if (entry->itemType() == CxVideoModelItem::Type_MergedItem && qobject_cast<CxMergedItem*>(entry))
            first = entry->item(0);
        else if (auto* trim = qobject_cast<CxTrimItem*>(entry); trim && trim->isMergeIntoOne())
            first = entry->item(0);
        own = first ? first->input() : nullptr;
    }
    if (!own || !record)
        return false;
    input = own;
    output = record;
    return true;
}

void CxVideoModel::applyEffect2All(const CIInput* record, bool alsoVolume)
{
    if (record)
        applyEffect2Child(m_pRoot, record, alsoVolume);
}

void CxVideoModel::applyEffect2Child(CxVideoModelItem* entry, const CIInput* record, bool alsoVolume)
{
    for (int i = 0; entry && i < entry->itemCount(); ++i) {
        CxVideoModelItem* row = entry->item(i);
        if (!row)
            continue;
        // A trim entry is changed through its source, which new segments are copied from; the
        // segments already there get the change when the walk goes below the entry.
        auto* trim = qobject_cast<CxTrimItem*>(row);
        CIInput* target = trim ? trim->sourceInput() : row->input();
        // record may be the input the settings came from, which needs no copy of itself.
        if (target && target != record) {
            // The picture settings are copied field by field, so the volume and whatever else the
            // effect holds stay as they are.
            if (target->mediaInfo.video_count != 0) {
                target->effect.brightness = record->effect.brightness;
                target->effect.contrast = record->effect.contrast;
                target->effect.saturation = record->effect.saturation;
                target->effect.hue = record->effect.hue;
                target->effect.deinterlace = record->effect.deinterlace;
            }
            if (alsoVolume && target->audioStream != -1)
                target->effect.volume = record->effect.volume;
        }
        // Passes false for the volume, so rows below the first level take over the picture
        // settings alone.
        applyEffect2Child(row, record, false);
    }
}

void CxVideoModel::applyWatermark2All(const CIInput* record, const CxWatermarkHelper* watermark)
{
    if (record && watermark)
        m_pRoot->onApplyWatermark2All(record, watermark);
}

CxVideoModelItem* CxVideoModel::itemByItemPath(CxVideoModelItem* parent, const QString& path) const
{
    // Converted once here, so that the search through the tree compares ready-made text. An empty
    // path finds nothing.
    const QString wanted = comparablePath(path);
    if (!parent || wanted.isEmpty())
        return nullptr;
    return findBySource(parent, wanted);
}

bool CxVideoModel::isAddedItemByItemPath(const QString& path) const
{
    return itemByItemPath(m_pRoot, path) != nullptr;
}

QString CxVideoModel::buildUsableOutputBaseName(CxVideoModelItem* output, const QString& baseName,
                                                const QString& extension)
{
    // output is passed along so that its own present name does not count as taken. Outside a batch
    // no names are claimed, and the tree alone decides.
    const auto isTaken = [this, output](const QString& fileName) {
        // Inside a batch the rows stay as they are, so a name missing from
        // the batch's first look at them is free without a walk of the list.
        const bool mayBeTaken = !m_bNamingBatch || m_listedOutputNames.contains(fileName);
        if (mayBeTaken && !m_pRoot->checkOutputFileNameUsablity(output, fileName))
            return true;
        return m_claimedOutputNames.isClaimedByOther(fileName, output);
    };
    QString candidate = baseName;
    // With "film.mp4" and "film(1).mp4" taken by others, the loop ends at "film(2)". The extension
    // takes part in the test but not in the result, so "film.avi" would not be in the way.
    for (int k = 1; isTaken(candidate + extension); ++k)
        candidate = QStringLiteral("%1(%2)").arg(baseName, QString::number(k));
    if (m_bNamingBatch) {
        // One claim per output: renaming it again frees its earlier name.
        m_claimedOutputNames.claim(candidate + extension, output);
    }
    return candidate;
}

void CxVideoModel::beginOutputNameBatch()
{
    // Pairs with endOutputNameBatch. Claims left from before are dropped, then the names in the
    // tree are collected once for all the lookups that follow.
    m_bNamingBatch = true;
    m_claimedOutputNames.clear();
    m_listedOutputNames.clear();
    m_pRoot->collectOutputFileNames(m_listedOutputNames);
}

void CxVideoModel::endOutputNameBatch()
{
    m_bNamingBatch = false;
    m_claimedOutputNames.clear();
    m_listedOutputNames.clear();
}

bool CxVideoModel::isOutputTargetClaimed(const QString& target, const CxVideoModelItem* output) const
{
    // A target claimed earlier in the same run counts as taken although no file may be there yet.
    // An output does not clash with its own claim.
    return m_claimedTargets.isClaimedByOther(target, output);
}

void CxVideoModel::claimOutputTarget(const QString& target, const CxVideoModelItem* output)
{
    // One claim per output: a second preparation moves it.
    m_claimedTargets.claim(target, output);
}

void CxVideoModel::clearClaimedOutputTargets()
{
    m_claimedTargets.clear();
}

bool CxVideoModel::useGlobalOutputConflictMethod(bool& replace) const
{
    // replace means something only when the result is true, that is, once an answer for all
    // outputs has been given. createConvertItemList takes the answer back for each new run.
    replace = m_bToAllReplace;
    return m_bToAllDecided;
}

void CxVideoModel::setGlobalOutputConflictMethod(bool decided, bool replace)
{
    m_bToAllDecided = decided;
    m_bToAllReplace = replace;
}

QImage CxVideoModel::viewImage(QImage (CxVideoView::*getter)()) const
{
    // All the thumbnail getters below come through here, so without a view each of them gives a
    // null image.
    return m_pView ? (m_pView.data()->*getter)() : QImage();
}

QImage CxVideoModel::imgThumbVideoImage() const { return viewImage(&CxVideoView::imgThumbVideoImage); }
QImage CxVideoModel::imgThumbAudioImage() const { return viewImage(&CxVideoView::imgThumbAudioImage); }
QImage CxVideoModel::imgThumbMergeImage() const { return viewImage(&CxVideoView::imgThumbMergeImage); }
QImage CxVideoModel::imgThumbTrimImage() const { return viewImage(&CxVideoView::imgThumbTrimImage); }
QImage CxVideoModel::imgThumbTrimMergeImage() const { return viewImage(&CxVideoView::imgThumbTrimMergeImage); }
QImage CxVideoModel::imgThumbDVDImage() const { return viewImage(&CxVideoView::imgThumbDVDImage); }
QImage CxVideoModel::imgThumbBDImage() const { return viewImage(&CxVideoView::imgThumbBDImage); }
QImage CxVideoModel::imgThumbCueImage() const { return viewImage(&CxVideoView::imgThumbCueImage); }
QImage CxVideoModel::imgThumbChapterImage() const { return viewImage(&CxVideoView::imgThumbChapterImage); }
QImage CxVideoModel::imgThumbVideoImageSmall() const { return viewImage(&CxVideoView::imgThumbVideoImageSmall); }
QImage CxVideoModel::imgThumbAudioImageSmall() const { return viewImage(&CxVideoView::imgThumbAudioImageSmall); }
QImage CxVideoModel::imgThumbMergeImageSmall() const { return viewImage(&CxVideoView::imgThumbMergeImageSmall); }
QImage CxVideoModel::imgThumbTrimImageSmall() const { return viewImage(&CxVideoView::imgThumbTrimImageSmall); }
QImage CxVideoModel::imgThumbTrimMergeImageSmall() const { return viewImage(&CxVideoView::imgThumbTrimMergeImageSmall); }
QImage CxVideoModel::imgThumbDVDImageSmall() const { return viewImage(&CxVideoView::imgThumbDVDImageSmall); }
QImage CxVideoModel::imgThumbBDImageSmall() const { return viewImage(&CxVideoView::imgThumbBDImageSmall); }
QImage CxVideoModel::imgThumbCueImageSmall() const { return viewImage(&CxVideoView::imgThumbCueImageSmall); }
QImage CxVideoModel::imgThumbChapterImageSmall() const { return viewImage(&CxVideoView::imgThumbChapterImageSmall); }

void CxVideoModel::rootDataChanged()
{
    // The root has no cells of its own. Its check state shows in the name column's header, so that
    // is what has to be redrawn.
    const int column = keyColumn(CxVideoModelItem::cxvideo_column_name);
    if (column >= 0)
        emit headerDataChanged(Qt::Horizontal, column, column);
}

void CxVideoModel::itemDataChanged(CxVideoModelItem* entry, int column)
{
    if (!entry || column == -1)
        return;
    if (entry == m_pRoot) {
        rootDataChanged();
        return;
    }
    // An entry still being built, or already removed, has no row, and a signal for it would point
    // views at a wrong cell. A removed entry keeps its parent pointer, so the whole way up is
    // tested.
    if (column < 0 || column >= columnCount() || !isItemInTree(entry))
        return;
    const QModelIndex cell = itemIndex(entry, column);
    if (cell.isValid())
        emit dataChanged(cell, cell);
}

void CxVideoModel::itemDataChanged(CxVideoModelItem* entry, const QString& key)
{
    if (!entry || key.isEmpty())
        return;
    const int column = keyColumnByText(key);
    if (column >= 0)
        itemDataChanged(entry, column);
}

void CxVideoModel::itemChanged(CxVideoModelItem* entry)
{
    if (!entry)
        return;
    if (entry == m_pRoot) {
        rootDataChanged();
        return;
    }
    // Without columns the last one would be -1, and the range below would have no valid end.
    if (columnCount() == 0 || !isItemInTree(entry))
        return;
    const QModelIndex first = itemIndex(entry, 0);
    const QModelIndex last = itemIndex(entry, columnCount() - 1);
    if (first.isValid())
        emit dataChanged(first, last);
}

bool CxVideoModel::notifyModelIndexChanged(const QModelIndex& index)
{
    // The invalid index stands for the root, as elsewhere in this model. An index of another model
    // is passed over.
    if (!index.isValid())
        rootDataChanged();
    else if (index.model() == this && index.column() < columnCount())
        emit dataChanged(index, index);
    return true;
}

bool CxVideoModel::notifyIndexEditDataChanged(const QModelIndex& index)
{
    emit editDataChanged(index);
    return true;
}

void CxVideoModel::itemProfileDelete(const QModelIndex& deletedIndex)
{
    if (!m_pProfileModel)
        return;
    // The outputs are collected before any profile is changed, so the walk does not run over rows
    // that are being altered. Merged segments report no outputs and so do not appear.
    QList<CxVideoModelItem*> entries;
    getSubItemWithOutput(m_pRoot, entries);
    // The low 16 bits tell which profile is meant, so both sides are cut to them: the ids 0x20005
    // and 0x30005 count as the same profile.
    const quint32 deletedProfile = quint32(deletedIndex.internalId()) & 0xFFFF;
    const QModelIndex fallback = m_pProfileModel->defaultIndex();
    for (CxVideoModelItem* entry : entries) {
        // An output without a profile does not use the deleted one either.
        const QModelIndex used = entry->profileIndex();
        if (!used.isValid() || (quint32(used.internalId()) & 0xFFFF) != deletedProfile)
            continue;
        QString error;
        entry->setProfileIndex(fallback, nullptr, false, false, error);
    }
}

bool CxVideoModel::isDescendantItem(const CxVideoModelItem* ancestor, const CxVideoModelItem* entry) const
{
    if (!ancestor || !entry)
        return false;
    for (int i = 0; i < ancestor->itemCount(); ++i) {
        const CxVideoModelItem* row = ancestor->item(i);
        // entry is compared and not read, on which isItemValid relies when it is asked about a
        // pointer that may be stale.
        if (row == entry || isDescendantItem(row, entry))
            return true;
    }
    return false;
}

bool CxVideoModel::isAncestorItem(const CxVideoModelItem* ancestor, const CxVideoModelItem* entry) const
{
    if (!ancestor)
        return false;
    // The walk starts at entry itself, so an entry counts as its own ancestor. appendAncestorItem
    // needs that to refuse doubles, and removeIndexes to notice that next itself is going.
    for (const CxVideoModelItem* node = entry; node; node = node->parentItem())
        if (node == ancestor)
            return true;
    return false;
}

int CxVideoModel::compareOrder(int a, int b)
{
    if (a == b)
        return 0;
    return a > b ? 1 : -1;
}

// Gives a number that grows down the list: first-level row 1 has 65536 and its child at row 3 has
// 65539, ahead of first-level row 2 with 131072. This holds while a parent has fewer than 65536
// rows. A first child shares its parent's number, which does no harm in a list without nested
// entries.
int CxVideoModel::getItemOrder(const CxVideoModelItem* entry) const
{
    if (!entry)
        return 0;
    const CxVideoModelItem* parent = entry->parentItem();
    if (!parent || parent == m_pRoot)
        return entry->index() * 65536;
    return parent->index() * 65536 + entry->index();
}

bool CxVideoModel::getSubItemWithOutput(CxVideoModelItem* entry, QList<CxVideoModelItem*>& list) const
{
    if (!entry)
        return false;
    for (int i = 0; i < entry->itemCount(); ++i) {
        CxVideoModelItem* row = entry->item(i);
        if (!row)
            continue;
        // Unchecked outputs count too, so a deleted profile is also replaced in entries that are
        // not going to be converted.
        if (row->outputCount(false) > 0)
            list.append(row);
        if (row->itemType() == CxVideoModelItem::Type_DVDTitle) {
            // A title's own outputs were taken above; below it only its
            // chapters may have outputs of their own.
            for (int j = 0; j < row->itemCount(); ++j) {
                CxVideoModelItem* chapters = row->item(j);
                if (chapters && chapters->itemType() == CxVideoModelItem::Type_DVDChapterItemContainer) {
                    getSubItemWithOutput(chapters, list);
                    break;
                }
            }
        } else if (row->itemCount() > 0) {
            getSubItemWithOutput(row, list);
        }
    }
    return true;
}

bool CxVideoModel::isAudioOnlyMergedItem(const CxVideoModelItem* entry)
{
    const auto* merged = qobject_cast<const CxMergedItem*>(entry);
    // An entry that is no CxMergedItem answers true and is then treated as having no video.
    return !merged || merged->isAllInputsAudioOnly();
}

bool CxVideoModel::isUnmergedTrimItem(const CxVideoModelItem* entry)
{
    // A trim entry that merges owns the one output; one that does not leaves
    // the outputs to its segments.
    const auto* trim = qobject_cast<const CxTrimItem*>(entry);
    return trim && !trim->isMergeIntoOne();
}

CIInput* CxVideoModel::mergedTrimSourceInput(CxVideoModelItem* entry)
{
    const auto* trim = qobject_cast<const CxTrimItem*>(entry);
    // Null both for an entry that does not merge and for one that is no trim entry, so callers
    // need a single test.
    return trim && trim->isMergeIntoOne() ? trim->sourceInput() : nullptr;
}

// Adding files

bool CxVideoModel::appendFile(const QString& path, bool audioRequired, const QModelIndex& profileIndex,
                              QWidget* parent)
{
    // The last argument marks a request for a single file. A list of one path given to appendFiles
    // is not marked so.
    return appendFilesWithProfiles(QStringList { path }, audioRequired, QList<QModelIndex> { profileIndex }, false,
                                   false, parent, true);
}

bool CxVideoModel::appendFiles(const QStringList& paths, bool audioRequired, const QModelIndex& profileIndex,
                               QWidget* parent)
{
    return appendFilesWithProfiles(paths, audioRequired, QList<QModelIndex> { profileIndex }, false, false, parent,
                                   false);
}

bool CxVideoModel::loadFolder(const QString& folder, bool audioRequired, const QModelIndex& profileIndex,
                              QWidget* parent)
{
    // The folder goes in as a path like the others; this model does not list its files itself.
    return appendFiles(QStringList { folder }, audioRequired, profileIndex, parent);
}

bool CxVideoModel::appendFilesWithProfiles(const QStringList& paths, bool audioRequired,
                                           const QList<QModelIndex>& profileIndexes, bool nameOutputsAfterProfile,
                                           bool codecPairs, QWidget* parent, bool singleFileRequest)
{
    CxAddFilesRun::Request request;
    request.paths = paths;
    request.audioRequired = audioRequired;
    request.profileIndexes = profileIndexes;
    request.dialogParent = parent;
    request.singleFile = singleFileRequest;
    request.nameOutputsAfterProfile = nameOutputsAfterProfile;
    request.codecPairs = codecPairs;
    // The run gets all it needs in the request. True says that the request was handed over, not
    // that a file was loaded.
    m_pAddRun->request(request);
    return true;
}

bool CxVideoModel::outputNameWithProfileName() const
{
    return m_pAddRun->outputNameWithProfileName();
}

void CxVideoModel::appendFilesImpl()
{
    m_pAddRun->run();
}

bool CxVideoModel::scanSubDirFolder(CxAddFileProcessingDlg* dialog, const QString& folder, bool, int& count)
{
    return m_pAddRun->scanSubDirFolder(dialog, folder, count);
}

void CxVideoModel::onLoadSingleFileStarted(const QString& path)
{
    m_pAddRun->onLoadSingleFileStarted(path);
}

void CxVideoModel::onGotSingleFileInfo(const QString& path, bool loaded, const QString& error, CxVideoItem* entry)
{
    m_pAddRun->onGotSingleFileInfo(path, loaded, error, entry);
}

void CxVideoModel::onLoadedCUEFile(CxCUEItem* entry, const QString&)
{
    m_pAddRun->onLoadedCUEFile(entry);
}

void CxVideoModel::onLoadFileThreadFinished()
{
    m_pAddRun->onLoadFileThreadFinished();
}

void CxVideoModel::onUserCancelAddFileProcess()
{
    m_pAddRun->onUserCancel();
}

void CxVideoModel::adoptLoadedItem(CxVideoModelItem* entry)
{
    if (!entry)
        return;
    // Finds the parts at all depths through their QObject parents, so a part without such a parent
    // would be missed. The entry is not its own child and is put in front.
    QList<CxVideoModelItem*> parts = entry->findChildren<CxVideoModelItem*>();
    parts.prepend(entry);
    for (CxVideoModelItem* part : std::as_const(parts))
        part->setModel(this);
    // A second round, so that every part knows its model before the first picture is set.
    for (CxVideoModelItem* part : std::as_const(parts))
        if (auto* input = qobject_cast<CxMediaInputItem*>(part))
            input->applyDefaultPictures();
    // Comes last, when the outputs belong to a model whose names they can be compared with.
    nameOutputsOf(entry);
}

void CxVideoModel::nameOutputsOf(CxVideoModelItem* entry)
{
    // The count includes unchecked outputs, as they may be checked later and need a usable name by
    // then.
    const int outputs = entry->outputCount(false);
    for (int n = 0; n < outputs; ++n)
        if (CxMediaOutputItem* output = entry->outputItem(n, false))
            output->makeOutputNameUsable();
    for (int row = 0; row < entry->itemCount(); ++row) {
        CxVideoModelItem* child = entry->item(row);
        // An entry's outputs were named with it.
        if (child && child->itemType() != CxVideoModelItem::Type_MediaOutputItemContainer)
            nameOutputsOf(child);
    }
}

bool CxVideoModel::loadSingleVideoFile(CxAddFileProcessingDlg* dialog, const QString& path, QString& error,
                                       bool audioRequired)
{
    return m_pAddRun->loadSingleVideoFile(dialog, path, error, audioRequired);
}

bool CxVideoModel::loadSubDirFiles(CxAddFileProcessingDlg* dialog, const QString& folder, bool audioRequired,
                                   int& loaded, int& failed, QStringList& failedPaths, QStringList& failedReasons)
{
    return m_pAddRun->loadSubDirFiles(dialog, folder, audioRequired, loaded, failed, failedPaths, failedReasons);
}

// Before a conversion

bool CxVideoModel::canPerformConvert() const
{
    // The invalid index stands for the root, so the question covers the whole list.
    return isSubItemsNeedConvert(QModelIndex());
}

bool CxVideoModel::isSubItemsNeedConvert(const QModelIndex& index) const
{
    return CxConvertChecks(const_cast<CxVideoModel*>(this)).isSubItemsNeedConvert(index);
}

bool CxVideoModel::isAllItemsConvertable(QWidget* parent)
{
    // A CxConvertChecks is made anew for each call, so what has to last through a run, such as the
    // claimed targets, is held by this model.
    return CxConvertChecks(this).isAllItemsConvertable(parent);
}

bool CxVideoModel::checkSubItemConvertable(const QModelIndex& index, QStringList& names, QStringList& reasons)
{
    return CxConvertChecks(this).checkSubItemConvertable(index, names, reasons);
}

bool CxVideoModel::createConvertItemList(QList<QModelIndex>& list, double& totalSeconds, QWidget* parent,
                                         const QString& outputFolder)
{
    // Starts a run afresh: an answer given for all conflicts and the targets claimed last time
    // must not carry over. createConvertSubItemList does not reset them, so it can work on part of
    // the tree without losing what the run has settled so far.
    setGlobalOutputConflictMethod(false, false);
    clearClaimedOutputTargets();
    return createConvertSubItemList(QModelIndex(), list, totalSeconds, parent, outputFolder);
}

bool CxVideoModel::createConvertSubItemList(const QModelIndex& index, QList<QModelIndex>& list,
                                            double& totalSeconds, QWidget* parent, const QString& outputFolder)
{
    return CxConvertChecks(this).createConvertSubItemList(index, list, totalSeconds, parent, outputFolder);
}

bool CxVideoModel::isAllPlugInsCheckOK(QWidget* parent)
{
    return CxConvertChecks(this).isAllPlugInsCheckOK(parent);
}

bool CxVideoModel::checkSubItemPlugIns(const QModelIndex& index)
{
    return CxConvertChecks(this).checkSubItemPlugIns(index);
}

// Disc entries

namespace {

// The sort keys of a media entry come from its input without unpacking its
// record: a disc lists thousands of them.
int addressNumber(CxVideoModelItem* entry)
{
    auto* media = qobject_cast<CxMediaItem*>(entry);
    const CIInput* record = media ? nullptr : entry ? entry->input()
                                                    : nullptr;
    if (!media && !record)
        return 0;
    const QString address = media ? media->inputItem()->path() : QString::fromLatin1(mgText(record->path));
    bool ok = false;
    // The number is the last part of the address: ".../00012" gives 12, so 9 sorts before 10,
    // which it would not as text. An address that ends in no number gives 0 and comes ahead of the
    // positive ones.
    const int number = address.section(QLatin1Char('/'), -1).toInt(&ok);
    return ok ? number : 0;
}

double sourceDuration(CxVideoModelItem* entry)
{
    if (auto* media = qobject_cast<CxMediaItem*>(entry))
        return media->inputItem()->duration();
    const CIInput* record = entry ? entry->input() : nullptr;
    return record ? record->mediaInfo.duration : 0.0;
}

template <typename Less>
void sortRows(CxVideoModelItem* container, Less less)
{
    if (!container)
        return;
    // The order is worked out on a copy, so moving rows inside the container does not disturb the
    // sort.
    QList<CxVideoModelItem*> rows;
    for (int i = 0; i < container->itemCount(); ++i)
        rows.append(container->item(i));
    // Stable, so rows with equal keys, such as titles of the same length, keep their order.
    std::stable_sort(rows.begin(), rows.end(), less);
    for (int i = 0; i < rows.size(); ++i)
        container->setItemIndex(rows.at(i), i);
}

} // namespace

void CxVideoModel::sortItemsByNumber(CxVideoModelItem* container)
{
    sortRows(container, [](CxVideoModelItem* a, CxVideoModelItem* b) { return addressNumber(a) < addressNumber(b); });
}

void CxVideoModel::sortItemsByDuration(CxVideoModelItem* container)
{
    // Longest first: durations of 60, 5400 and 3600 end up as 5400, 3600 and 60.
    sortRows(container,
             [](CxVideoModelItem* a, CxVideoModelItem* b) { return sourceDuration(a) > sourceDuration(b); });
}
