/*
 * Builds one segment row of a trim entry and decides, call by call, whether the row acts as an
 * ordinary media entry or leaves the matter to its parent. The init methods share initSection,
 * which copies a source into the row's input and writes the section, and then name the first
 * output or copy it from another segment. Afterwards the overrides ask hasMergedParent: without
 * merging the call goes on to CxMediaItem; with merging, outputs and profile come back empty and
 * the checks before a conversion come back passed, because the parent owns the one output.
 */
#include "cxtrimmediaitem.h"

#include "cxmediainputitem.h"
#include "cxmediaoutputitem.h"
#include "cxmediaoutputitemcontainer.h"
#include "cxtrimitem.h"

#include <QFileInfo>

namespace {

// The base name of a segment's output: the source file's name.
QString sourceFileName(const QString& path)
{
    // An "apple:" address is cut by hand. "apple:x/My.Song.m4a" gives "My.Song"; in
    // "apple:x/v1.2/Song" the last dot stands before the last slash, so nothing is cut off and
    // "Song" remains.
    if (path.startsWith(QLatin1String("apple:"), Qt::CaseInsensitive)) {
        const int slash = int(path.lastIndexOf(QLatin1Char('/')));
        const int dot = int(path.lastIndexOf(QLatin1Char('.')));
        return dot > slash ? path.mid(slash + 1, dot - slash - 1) : path.mid(slash + 1);
    }
    // Takes off the last suffix alone: "a.b.mp4" gives "a.b".
    return QFileInfo(path).completeBaseName();
}

bool isKey(const QString& key, const char* wanted)
{
    return key == QLatin1String(wanted);
}

} // namespace

// A parent that is no CxTrimItem leaves m_pTrimItem null. Such a row shows no columns, has no
// outputs and refuses edits, so most overrides test the pointer before anything else.
CxTrimMediaItem::CxTrimMediaItem(CxVideoModel* model, QObject* parent)
    : CxMediaItem(model, parent)
    , m_pTrimItem(qobject_cast<CxTrimItem*>(parent))
{
}

CxTrimMediaItem::~CxTrimMediaItem() = default;

double CxTrimMediaItem::minimumLength()
{
    return 0.5;
}

CxTrimItem* CxTrimMediaItem::trimItem() const
{
    return m_pTrimItem;
}

// Asked of the parent each time, so switching the parent's mode needs no update here. It is also
// false without a trim parent, which is why callers test m_pTrimItem too where that case differs.
bool CxTrimMediaItem::hasMergedParent() const
{
    return m_pTrimItem && m_pTrimItem->isMergeIntoOne();
}

bool CxTrimMediaItem::initSection(CxVideoModelItem* source, double start, double end)
{
    // These tests come before the copy, so a refused section leaves the input untouched. Seconds
    // 10 to 10.4 are too short, and an end before the start fails as well, its length being
    // negative.
    if (!source || !inputItem() || !outputItems() || end - start < minimumLength())
        return false;
    if (!inputItem()->copyFrom(source))
        return false;
    // Written after copyFrom, so that nothing the copy brings along replaces the new section. The
    // record holds a length, not an end: 10 to 12.5 becomes trimStart 10 and trimLength 2.5.
    CIInput* record = inputItem()->input();
    record->trimStart = start;
    record->trimLength = end - start;
    return true;
}

// Reads the path from the row's own input, so initSection must have succeeded first.
void CxTrimMediaItem::nameOutputAfterSource(const QModelIndex& profileIndex, bool apply3D)
{
    if (auto* first = qobject_cast<CxMediaOutputItem*>(outputItems()->item(0)))
        first->setOutputName(profileIndex, sourceFileName(inputItem()->path()));
    if (apply3D)
        inputItem()->applyProfile3D(profileIndex, nullptr);
}

bool CxTrimMediaItem::initFromMediaItem(CxVideoModelItem* source, double start, double end,
                                        const QModelIndex& profileIndex)
{
    if (!initSection(source, start, end))
        return false;
    nameOutputAfterSource(profileIndex, true);
    return true;
}

bool CxTrimMediaItem::initFromTrimItem(CxTrimItem* trim, double start, double end, const QModelIndex& profileIndex)
{
    if (!trim || !initSection(trim->sourceInputItem(), start, end))
        return false;
    // The trim entry's source already carries its 3D settings.
    nameOutputAfterSource(profileIndex, false);
    return true;
}

bool CxTrimMediaItem::initFromSegment(CxTrimMediaItem* source, double start, double end, bool keepOutput,
                                      const QModelIndex& profileIndex)
{
    // The other segment's whole input is copied, but start and end are stored as given: they are
    // not added to that segment's own trimStart.
    if (!source || !initSection(source->inputItem(), start, end))
        return false;
    // The kept output brings its own name and settings, so profileIndex is not used on this path.
    if (keepOutput) {
        auto* own = qobject_cast<CxMediaOutputItem*>(outputItems()->item(0));
        auto* other = source->outputItems() ? qobject_cast<CxMediaOutputItem*>(source->outputItems()->item(0))
                                            : nullptr;
        if (own)
            own->copyFrom(other);
        return true;
    }
    nameOutputAfterSource(profileIndex, true);
    return true;
}

CxVideoModelItem::ItemType CxTrimMediaItem::itemType() const
{
    return Type_TrimMediaItem;
}

QModelIndex CxTrimMediaItem::profileIndex()
{
    if (!m_pTrimItem || hasMergedParent())
        return QModelIndex();
    return CxMediaItem::profileIndex();
}

bool CxTrimMediaItem::setProfileIndex(const QModelIndex& index, const CxProfileItem* profile, bool skipCheck,
                                      bool silent, QString& error)
{
    if (m_pTrimItem && !hasMergedParent())
        return CxMediaItem::setProfileIndex(index, profile, skipCheck, silent, error);
    // Under a merging parent the profile's 3D settings still go to the segment's input. True
    // without a check means that CxVideoModel::applyProfile2Child lists no failure for this row.
    inputItem()->applyProfile3D(index, profile);
    return true;
}

void CxTrimMediaItem::onApplyWatermark2All(const CIInput* source, const CxWatermarkHelper* watermark)
{
    if (!m_pTrimItem)
        return;
    if (!hasMergedParent()) {
        CxMediaItem::onApplyWatermark2All(source, watermark);
        return;
    }
    // The watermark is fitted to the size of the parent's output, as that is the picture the
    // segment ends up in; without such an output nothing is applied.
    if (const COOutput* first = m_pTrimItem->output(0, false))
        inputItem()->applyWatermark(source, watermark, first->width, first->height);
}

int CxTrimMediaItem::outputCount(bool checkedOnly) const
{
    return m_pTrimItem && !hasMergedParent() ? CxMediaItem::outputCount(checkedOnly) : 0;
}

COOutput* CxTrimMediaItem::output(int n, bool checkedOnly)
{
    return m_pTrimItem && !hasMergedParent() ? CxMediaItem::output(n, checkedOnly) : nullptr;
}

CxMediaOutputItem* CxTrimMediaItem::outputItem(int n, bool checkedOnly)
{
    return m_pTrimItem && !hasMergedParent() ? CxMediaItem::outputItem(n, checkedOnly) : nullptr;
}

QVariant CxTrimMediaItem::columnData(const QString& key, int role)
{
    if (!m_pTrimItem)
        return QVariant();
    if (isKey(key, cxvideo_column_name)) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return name();
        case Qt::DecorationRole:
            return decorationThumbnail();
        case Qt::CheckStateRole:
            // An invalid value draws no check box, as a merged segment cannot be left out by
            // itself.
            if (hasMergedParent())
                return QVariant();
            break;
        default:
            break;
        }
        return CxMediaItem::columnData(key, role);
    }
    if (isKey(key, cxvideo_column_resolution) || isKey(key, cxvideo_column_duration)
        || isKey(key, cxvideo_column_trimmed_length) || isKey(key, cxvideo_column_filepath))
        return CxMediaItem::columnData(key, role);
    if (isKey(key, cxvideo_column_profile) || isKey(key, cxvideo_column_status) || isKey(key, cxvideo_column_output)
        || isKey(key, cxvideo_column_3dflags))
        return hasMergedParent() ? QVariant() : CxMediaItem::columnData(key, role);
    return QVariant();
}

bool CxTrimMediaItem::setColumnData(const QString& key, const QVariant& value, int role)
{
    if (!m_pTrimItem)
        return false;
    if (hasMergedParent()
        && (isKey(key, cxvideo_column_profile) || isKey(key, cxvideo_column_output)
            || isKey(key, cxvideo_column_3dflags)))
        return false;
    return CxMediaItem::setColumnData(key, value, role);
}

Qt::ItemFlags CxTrimMediaItem::columnFlags(const QString& key)
{
    if (!m_pTrimItem)
        return Qt::NoItemFlags;
    // CxVideoModel::flags adds these to the base model's flags, so NoItemFlags does not disable
    // the cell; it just adds nothing to it.
    if (hasMergedParent()
        && (isKey(key, cxvideo_column_name) || isKey(key, cxvideo_column_profile)
            || isKey(key, cxvideo_column_output) || isKey(key, cxvideo_column_3dflags)))
        return Qt::NoItemFlags;
    return CxMediaItem::columnFlags(key);
}

bool CxTrimMediaItem::checkOutputFileNameUsablity(CxVideoModelItem* except, const QString& fileName) const
{
    // Must leave out the same segments as collectOutputFileNames: inside a name batch the model
    // skips this check for names missing from the collected set.
    return hasMergedParent() || CxMediaItem::checkOutputFileNameUsablity(except, fileName);
}

void CxTrimMediaItem::collectOutputFileNames(QSet<QString>& names) const
{
    // Segments of a merging entry write nothing of their own.
    if (!hasMergedParent())
        CxMediaItem::collectOutputFileNames(names);
}

bool CxTrimMediaItem::isConvertExecutable(QString& error)
{
    // A merged segment has no output to check, so it must not hold up the list.
    return hasMergedParent() || CxMediaItem::isConvertExecutable(error);
}

bool CxTrimMediaItem::prepareConvert(const QString& outputFolder, QWidget* parent)
{
    return hasMergedParent() || CxMediaItem::prepareConvert(outputFolder, parent);
}
