/*
 * Implements a list entry for segments cut from one source, of which it keeps its own input copy
 * in m_pSource. The segments are the container's rows; the source copy and the output group are
 * held beside them. m_bMergeIntoOne, set by the init methods, splits nearly every method: when
 * true the entry acts as one conversion with the group's outputs, when false it mostly leaves
 * outputs and check states to the segments. Changes to the rows run through changingSegments(),
 * which settles the check state and renames the segments by position.
 */
#include "cxtrimitem.h"

#include "cxgroupoutputs.h"
#include "cxmediainputitem.h"
#include "cxmediaoutputitem.h"
#include "cxmediaoutputitemcontainer.h"
#include "cxtrimmediaitem.h"
#include "cxvideomodel.h"

CxTrimItem::CxTrimItem(CxVideoModel* model, QObject* parent)
    : CxVideoModelItemContainer(model, parent)
{
    // The source copy gets this entry as parent item but is not appended, so it takes no row and
    // is not counted as a segment.
    m_pSource = new CxMediaInputItem(model, this);
    m_pSource->setParentItem(this);
    m_pOutputs = CxGroupOutputs::create(this);
}

CxTrimItem::~CxTrimItem()
{
    // Neither object is among the container's rows, so both are deleted here.
    delete m_pSource;
    m_pSource = nullptr;
    delete m_pOutputs;
    m_pOutputs = nullptr;
}

bool CxTrimItem::initFromMediaItem(CxVideoModelItem* source, bool mergeIntoOne, const QModelIndex& profileIndex)
{
    if (!source || !m_pSource || !m_pOutputs)
        return false;
    m_bMergeIntoOne = mergeIntoOne;
    if (!m_pSource->copyFrom(source))
        return false;
    QString base = source->name();
    CxVideoModelItem* disc = nullptr;
    // A disc's title may have a name that says little alone, so the disc's name goes in front:
    // disc "Movie" and title "Title 1" give the base "Movie_Title 1".
    if (source->itemType() == Type_BDMediaItem || source->itemType() == Type_DVDTitle) {
        disc = source->parentItem();
    } else if (source->itemType() == Type_DVDChapter) {
        // Chapter, Chapters group, title, disc.
        disc = source->parentItem();
        for (int level = 0; disc && level < 2; ++level)
            disc = disc->parentItem();
    }
    if (disc)
        base = disc->name() + QLatin1Char('_') + base;
    if (model()) {
        // Both branches deal with m_strBaseName as well as the entry's name, because
        // renumberSegments() builds segment names from the base. Without a model the example above
        // is named "Clip-Movie_Title 1".
        setName(model()->buildUsableTrimItemName(base, m_strBaseName));
    } else {
        m_strBaseName = base;
        setName(tr("Clip-%1").arg(base));
    }
    // Must follow setName(), as the output takes the entry's name.
    if (CxMediaOutputItem* first = CxGroupOutputs::at(m_pOutputs, 0, false))
        first->setOutputName(profileIndex, name());
    m_pSource->applyProfile3D(profileIndex, nullptr);
    return true;
}

bool CxTrimItem::initFromTrimItem(CxTrimItem* source, bool mergeIntoOne, bool keepOutput,
                                  const QModelIndex& profileIndex)
{
    if (!source || !source->m_pSource || !m_pSource || !m_pOutputs)
        return false;
    m_bMergeIntoOne = mergeIntoOne;
    // Takes over the source copy, base name and name, but no segments; those have to be added
    // separately.
    if (!m_pSource->copyFrom(source->m_pSource))
        return false;
    m_strBaseName = source->m_strBaseName;
    setName(source->name());
    CxMediaOutputItem* first = CxGroupOutputs::at(m_pOutputs, 0, false);
    // Keeping the output copies the other entry's first output as it is, so profileIndex is not
    // used on this path.
    if (keepOutput) {
        if (first)
            first->copyFrom(CxGroupOutputs::at(source->m_pOutputs, 0, false));
        return true;
    }
    if (first)
        first->setOutputName(profileIndex, name());
    m_pSource->applyProfile3D(profileIndex, nullptr);
    return true;
}

bool CxTrimItem::isMergeIntoOne() const
{
    return m_bMergeIntoOne;
}

QString CxTrimItem::baseName() const
{
    return m_strBaseName;
}

CIInput* CxTrimItem::sourceInput() const
{
    return m_pSource ? m_pSource->input() : nullptr;
}

CxMediaInputItem* CxTrimItem::sourceInputItem() const
{
    return m_pSource;
}

CxMediaOutputItemContainer* CxTrimItem::outputItems() const
{
    return m_pOutputs;
}

void CxTrimItem::renumberSegments()
{
    for (int i = 0; i < itemCount(); ++i) {
        CxVideoModelItem* segment = item(i);
        if (!segment)
            continue;
        // Names follow the row, counted from 1: with the base "Clip", row 2 becomes "Clip-Segment
        // 3". They are therefore out of date after any insert, removal or move until this runs
        // again.
        const QString segmentName = tr("%1-Segment %2").arg(m_strBaseName).arg(i + 1);
        segment->setName(segmentName);
        // Merged into one, the segment hides its output; it is named all the same.
        auto* media = qobject_cast<CxMediaItem*>(segment);
        if (auto* first = media ? qobject_cast<CxMediaOutputItem*>(media->outputItems()->item(0)) : nullptr)
            first->setDefaultOutputName(segmentName);
        if (model())
            model()->itemDataChanged(segment, QString::fromLatin1(cxvideo_column_name));
    }
}

void CxTrimItem::notifyCell(const char* key)
{
    if (model())
        model()->itemDataChanged(this, QString::fromLatin1(key));
}

void CxTrimItem::onItemCheckStateChanged(CxVideoModelItem* child, Qt::CheckState state)
{
    // Merged, the state follows the output group and reports from segments are ignored; otherwise
    // the container works it out from its rows.
    if (m_bMergeIntoOne) {
        if (child == m_pOutputs)
            setCheckState(state);
        return;
    }
    CxVideoModelItemContainer::onItemCheckStateChanged(child, state);
}

void CxTrimItem::setCheckState(Qt::CheckState state)
{
    if (state == checkState())
        return;
    if (!m_bMergeIntoOne) {
        CxVideoModelItemContainer::setCheckState(state);
        return;
    }
    // As the group can't take a partial state, that one is stored on the entry alone. The base
    // item's version then skips the container's handling of the segments.
    if (state != Qt::PartiallyChecked && m_pOutputs)
        m_pOutputs->setCheckState(state);
    CxVideoModelItem::setCheckState(state);
}

CxVideoModelItem::ItemType CxTrimItem::itemType() const
{
    return Type_TrimItem;
}

QModelIndex CxTrimItem::profileIndex()
{
    // Unmerged, the entry has no profile of its own and returns an invalid index.
    CxMediaOutputItem* output = m_bMergeIntoOne ? CxGroupOutputs::single(m_pOutputs) : nullptr;
    return output ? output->profileIndex() : QModelIndex();
}

bool CxTrimItem::checkProfileUsablity(const CxProfileItem* profile, bool selectAudioTrack, bool showMessage,
                                      QString& error)
{
    CxVideoModelItem* first = item(0);
    // The first segment answers for the whole entry; without segments, or unmerged, the answer is
    // false.
    return m_bMergeIntoOne && first && first->checkProfileUsablity(profile, selectAudioTrack, showMessage, error);
}

bool CxTrimItem::setProfileIndex(const QModelIndex& index, const CxProfileItem* profile, bool skipCheck,
                                 bool silent, QString& error)
{
    CxMediaOutputItem* output = m_bMergeIntoOne ? CxGroupOutputs::single(m_pOutputs) : nullptr;
    // With no output to set, which includes the unmerged case, the call counts as done and changes
    // nothing.
    if (!output)
        return true;
    if (!output->setProfileIndex(index, profile, skipCheck, silent, error))
        return false;
    m_pSource->applyProfile3D(index, profile);
    for (int i = 0; i < itemCount(); ++i) {
        // The group's output has already accepted the profile, so the segments follow along and
        // neither their result nor their message affects the caller.
        QString ignored;
        if (CxVideoModelItem* segment = item(i))
            segment->setProfileIndex(index, profile, skipCheck, silent, ignored);
    }
    notifyCell(cxvideo_column_profile);
    notifyCell(cxvideo_column_output);
    notifyCell(cxvideo_column_3dflags);
    return true;
}

bool CxTrimItem::updateInputData(const CIInput* source, const CxCropHelper* crop,
                                 const CxWatermarkHelper* watermark)
{
    // Just the 3D settings belong to the merged entry as a whole; flags that combine 3D with
    // another edit do not compare equal and are refused.
    if (!m_bMergeIntoOne || !source || source->editFlags != Edit3D)
        return false;
    // The source copy is updated along with the segments, since isConvertExecutable() checks the
    // copy and not the rows.
    m_pSource->updateInputData(source, crop, watermark);
    for (int i = 0; i < itemCount(); ++i) {
        CxVideoModelItem* segment = item(i);
        if (segment && !segment->updateInputData(source, crop, watermark))
            return false;
    }
    notifyCell(cxvideo_column_3dflags);
    return true;
}

void CxTrimItem::onApplyWatermark2All(const CIInput* source, const CxWatermarkHelper* watermark)
{
    // Runs in both modes: the source copy uses the size of the group's first output, then the
    // container passes the watermark on.
    if (const COOutput* first = CxGroupOutputs::record(m_pOutputs, 0, false))
        m_pSource->applyWatermark(source, watermark, first->width, first->height);
    CxVideoModelItemContainer::onApplyWatermark2All(source, watermark);
}

int CxTrimItem::inputList(CIInput* buffer, int count)
{
    // Unmerged, the entry reports no inputs, and likewise no outputs in the three methods below,
    // so callers must turn to the segments.
    return m_bMergeIntoOne ? CxGroupOutputs::copyInputs(this, itemCount(), buffer, count) : 0;
}

int CxTrimItem::outputCount(bool checkedOnly) const
{
    return m_bMergeIntoOne ? CxGroupOutputs::count(m_pOutputs, checkedOnly) : 0;
}

COOutput* CxTrimItem::output(int n, bool checkedOnly)
{
    return m_bMergeIntoOne ? CxGroupOutputs::record(m_pOutputs, n, checkedOnly) : nullptr;
}

CxMediaOutputItem* CxTrimItem::outputItem(int n, bool checkedOnly)
{
    return m_bMergeIntoOne ? CxGroupOutputs::at(m_pOutputs, n, checkedOnly) : nullptr;
}

bool CxTrimItem::onPrevOutputItemChanged(CxVideoModelItem* output, const CxProfileItem* profile,
                                         bool selectAudioTrack, bool silent, QString& error)
{
    // False here means that an unmerged entry has no inputs of its own to adapt.
    if (!m_bMergeIntoOne)
        return false;
    for (int i = 0; i < itemCount(); ++i) {
        CxVideoModelItem* segment = item(i);
        if (segment && !segment->onPrevOutputItemChanged(output, profile, selectAudioTrack, silent, error))
            return false;
    }
    return true;
}

int CxTrimItem::getKeepOriginalFrameRateValue()
{
    CxVideoModelItem* first = item(0);
    return m_bMergeIntoOne && first ? first->getKeepOriginalFrameRateValue() : 0;
}

QVariant CxTrimItem::columnData(const QString& key, int role)
{
    if (key == QLatin1String(cxvideo_column_name))
        return CxGroupOutputs::nameCell(this, role);
    // An unmerged entry shows nothing but its name; length and output cells belong to the merged
    // case.
    if (!m_bMergeIntoOne)
        return QVariant();
    if (key == QLatin1String(cxvideo_column_duration) || key == QLatin1String(cxvideo_column_trimmed_length))
        return CxGroupOutputs::lengthCell(this, itemCount(), key, role);
    if (CxGroupOutputs::isOutputKey(key))
        return CxGroupOutputs::outputCell(m_pOutputs, key, role);
    return QVariant();
}

bool CxTrimItem::setColumnData(const QString& key, const QVariant& value, int role)
{
    if (key == QLatin1String(cxvideo_column_name))
        return CxGroupOutputs::setNameCell(this, value, role);
    return m_bMergeIntoOne && CxGroupOutputs::setOutputCell(this, m_pOutputs, key, value, role);
}

Qt::ItemFlags CxTrimItem::columnFlags(const QString& key)
{
    if (key == QLatin1String(cxvideo_column_name))
        return m_bMergeIntoOne ? Qt::ItemIsUserCheckable : (Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
    return m_bMergeIntoOne ? CxGroupOutputs::outputFlags(m_pOutputs, key) : Qt::NoItemFlags;
}

bool CxTrimItem::isContainDVDItem()
{
    // Asks the source copy, so the answer holds even before any segment is added.
    return m_pSource && m_pSource->isDVDPath();
}

bool CxTrimItem::isContainBDItem()
{
    return m_pSource && m_pSource->isBDPath();
}

bool CxTrimItem::checkOutputFileNameUsablity(CxVideoModelItem* except, const QString& fileName) const
{
    // The group exists in this mode too but is not in use, so its names must not block others;
    // collectOutputFileNames() makes the same choice.
    if (!m_bMergeIntoOne)
        return CxVideoModelItemContainer::checkOutputFileNameUsablity(except, fileName);
    if (except == this && CxGroupOutputs::single(m_pOutputs))
        return true;
    return m_pOutputs->checkOutputFileNameUsablity(except, fileName);
}

void CxTrimItem::collectOutputFileNames(QSet<QString>& names) const
{
    if (m_bMergeIntoOne)
        m_pOutputs->collectOutputFileNames(names);
    else
        CxVideoModelItemContainer::collectOutputFileNames(names);
}

bool CxTrimItem::isConvertExecutable(QString& error)
{
    // The unmerged entry sets no condition itself. Merged, the one source copy is checked against
    // the first output instead of each segment.
    if (!m_bMergeIntoOne)
        return true;
    CxMediaOutputItem* first = CxGroupOutputs::at(m_pOutputs, 0, false);
    if (!first || !first->profileIndex().isValid()) {
        error = tr("Output profile is empty.");
        return false;
    }
    return m_pSource->checkOutputItemUsablity(first, error);
}

bool CxTrimItem::prepareConvert(const QString& outputFolder, QWidget* parent)
{
    CxMediaOutputItem* output = m_bMergeIntoOne ? CxGroupOutputs::single(m_pOutputs) : nullptr;
    return output ? output->prepareConvert(outputFolder, parent) : true;
}

double CxTrimItem::calcConvertTime(bool)
{
    // Zero when unmerged, as the entry then converts nothing itself.
    return m_bMergeIntoOne ? CxGroupOutputs::convertLength(this, itemCount()) : 0.0;
}

// Wraps each change to the segment rows. The result type is deduced, bool for insert and remove
// and int for the moves, so this definition must stay above its callers.
template <typename Change>
auto CxTrimItem::changingSegments(Change change)
{
    // The state is saved before the change, as the container's methods may alter it when rows come
    // or go. Merged, it is put back because segments have no say in it; unmerged, the new state
    // stands.
    const Qt::CheckState kept = checkState();
    const auto result = change();
    if (m_bMergeIntoOne)
        setCheckState(kept);
    // Runs whatever the change returned; if no row moved, the segments just get the same names
    // again.
    renumberSegments();
    return result;
}

bool CxTrimItem::insertItemsNotify(const QList<CxVideoModelItem*>& items, int row)
{
    // The qualified call reaches the container's version; an unqualified one would come back here
    // and recurse.
    return changingSegments([&] { return CxVideoModelItemContainer::insertItemsNotify(items, row); });
}

bool CxTrimItem::removeItemNotify(CxVideoModelItem* child)
{
    return changingSegments([&] { return CxVideoModelItemContainer::removeItemNotify(child); });
}

int CxTrimItem::moveItemToTop(CxVideoModelItem* child)
{
    return changingSegments([&] { return CxVideoModelItemContainer::moveItemToTop(child); });
}

int CxTrimItem::moveItemUp(CxVideoModelItem* child)
{
    return changingSegments([&] { return CxVideoModelItemContainer::moveItemUp(child); });
}

int CxTrimItem::moveItemDown(CxVideoModelItem* child)
{
    return changingSegments([&] { return CxVideoModelItemContainer::moveItemDown(child); });
}

int CxTrimItem::moveItemToBottom(CxVideoModelItem* child)
{
    return changingSegments([&] { return CxVideoModelItemContainer::moveItemToBottom(child); });
}
