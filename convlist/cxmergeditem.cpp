/*
 * Implements a list entry that joins several inputs and gives them a shared set of outputs. The
 * base container stores the input copies, while the output group lives beside them in m_pOutputs.
 * The overridden itemCount(), item() and itemIndex() lay the two out as one row sequence, inputs
 * first and the group last when shown. Code that means the inputs alone must therefore go through
 * inputCount() and inputAt(). Requests about names, profiles and records of outputs go to the
 * group, mostly through CxGroupOutputs, while checks and edits of the source side loop over the
 * copies and stop at the first refusal.
 */
#include "cxmergeditem.h"

#include "cxgroupoutputs.h"
#include "cxmediainputitem.h"
#include "cxmediaoutputitem.h"
#include "cxmediaoutputitemcontainer.h"
#include "cxvideomodel.h"

CxMergedItem::CxMergedItem(CxVideoModel* model, QObject* parent)
    : CxVideoModelItemContainer(model, parent)
{
    // The group exists for the entry's whole life, shown as a row or not; addOutputItem() and the
    // file name methods use it without a null test.
    m_pOutputs = CxGroupOutputs::create(this);
}

CxMergedItem::~CxMergedItem()
{
    // The group is not among the container's stored rows, so the entry deletes it itself.
    // itemCount() and setCheckState() test the pointer, hence the reset.
    delete m_pOutputs;
    m_pOutputs = nullptr;
}

CxMediaOutputItemContainer* CxMergedItem::outputItems() const
{
    return m_pOutputs;
}

int CxMergedItem::inputCount() const
{
    // The qualified call matters twice: the override would count the group's row as an input, and
    // as it calls inputCount() itself, the two would recurse without end.
    return CxVideoModelItemContainer::itemCount();
}

CxMediaInputItem* CxMergedItem::inputAt(int row) const
{
    // Reads the stored rows directly, so the group is never returned as an input. The cast gives
    // null for a row that is not a CxMediaInputItem, which is why callers test the result.
    return qobject_cast<CxMediaInputItem*>(CxVideoModelItemContainer::item(row));
}

void CxMergedItem::notifyCell(const char* key)
{
    if (model())
        model()->itemDataChanged(this, QString::fromLatin1(key));
}

bool CxMergedItem::initFromItems(const QList<CxVideoModelItem*>& items, const QModelIndex& profileIndex)
{
    // Sources are gathered flat before anything is copied, so entries that are merged or trimmed
    // themselves do not nest here.
    QList<CxVideoModelItem*> sources;
    for (CxVideoModelItem* entry : items) {
        if (!entry)
            continue;
        if (entry->itemType() == Type_MergedItem) {
            // The input count is asked for with an empty buffer, because itemCount() of a merged
            // entry may include its group. The inputs come first, so rows 0 to inputs - 1 are
            // exactly them.
            const int inputs = entry->inputList(nullptr, 0);
            for (int i = 0; i < inputs; ++i)
                sources.append(entry->item(i));
        } else if (entry->itemType() == Type_TrimItem) {
            for (int i = 0; i < entry->itemCount(); ++i)
                sources.append(entry->item(i));
        } else {
            sources.append(entry);
        }
    }
    int copies = 0;
    for (CxVideoModelItem* source : sources) {
        auto* copy = new CxMediaInputItem(model(), this);
        // A source that is null or can't be copied is skipped and its unused copy deleted; the
        // remaining ones keep their order.
        if (!source || !copy->copyFrom(source)) {
            delete copy;
            continue;
        }
        appendItem(copy);
        ++copies;
    }
    // The output is named after the entry, so the entry must have its name before this call.
    if (CxMediaOutputItem* first = CxGroupOutputs::at(m_pOutputs, 0, false))
        first->setOutputName(profileIndex, name());
    for (int i = 0; i < inputCount(); ++i)
        if (CxMediaInputItem* copy = inputAt(i))
            copy->applyProfile3D(profileIndex, nullptr);
    // One copied input gives false, yet the copy stays in the entry; the caller decides what
    // becomes of it.
    return copies > 1;
}

bool CxMergedItem::addOutputItem()
{
    CxMediaOutputItem* output = CxGroupOutputs::newOutput(this);
    // Named like the first output until the user renames it.
    if (CxMediaOutputItem* first = CxGroupOutputs::at(m_pOutputs, 0, false))
        output->setDefaultOutputName(first->outputBaseName());
    // With one output the group is hidden, so adding the second one makes a row appear in this
    // entry. With 3 inputs, itemCount() is 3 and row 3 is announced; after the append the group
    // holds 2, itemCount() is 4 and item(3) returns the group.
    if (m_pOutputs->itemCount() == 1) {
        // The group becomes the last row and brings both outputs along.
        const int row = itemCount();
        modelBeginInsertRows(this, row, row);
        m_pOutputs->appendItem(output);
        modelEndInsertRows();
        if (model())
            model()->itemChanged(this);
    } else {
        // The group already has its row here, so the new output is announced as a child of the
        // group instead.
        m_pOutputs->insertItemNotify(output, -1);
    }
    return true;
}

bool CxMergedItem::isAllInputsAudioOnly() const
{
    // Also true for an entry without inputs, and an input without a record counts as having no
    // video.
    return firstItemWithVideo(nullptr) == nullptr;
}

CxMediaInputItem* CxMergedItem::firstItemWithVideo(int* row) const
{
    for (int i = 0; i < inputCount(); ++i) {
        CxMediaInputItem* copy = inputAt(i);
        if (copy && copy->input() && copy->input()->mediaInfo.video_count != 0) {
            if (row)
                *row = i;
            return copy;
        }
    }
    return nullptr;
}

int CxMergedItem::itemCount() const
{
    // While an output moves the group briefly holds one less; its row stays.
    const bool groupShown = m_pOutputs && (m_pOutputs->itemCount() > 1 || m_pOutputs->isMoving());
    return inputCount() + (groupShown ? 1 : 0);
}

CxVideoModelItem* CxMergedItem::item(int row) const
{
    if (row < 0 || row >= itemCount())
        return nullptr;
    // The range check above has passed, so this row exists only while the group is shown.
    if (row == inputCount())
        return m_pOutputs;
    return CxVideoModelItemContainer::item(row);
}

int CxMergedItem::itemIndex(const CxVideoModelItem* child) const
{
    if (!child)
        return -1;
    // The group's index is the last row while it is shown. With 3 inputs that is 4 - 1 = 3;
    // hidden, itemCount() equals inputCount() and the answer is -1.
    if (child == m_pOutputs)
        return itemCount() > inputCount() ? itemCount() - 1 : -1;
    return CxVideoModelItemContainer::itemIndex(child);
}

void CxMergedItem::onItemCheckStateChanged(CxVideoModelItem* child, Qt::CheckState state)
{
    // Reports from inputs are dropped; the entry's state is taken from the group alone.
    if (child == m_pOutputs)
        setCheckState(state);
}

void CxMergedItem::setCheckState(Qt::CheckState state)
{
    // Stops a report of the state already held from going round between entry and group again.
    if (state == checkState())
        return;
    // A partial state describes a mix of outputs and can't be imposed on them, so it stays with
    // the entry. The base item's version is called below in place of the container's, which keeps
    // this change away from the inputs.
    if (state != Qt::PartiallyChecked && m_pOutputs)
        m_pOutputs->setCheckState(state);
    CxVideoModelItem::setCheckState(state);
}

CxVideoModelItem::ItemType CxMergedItem::itemType() const
{
    return Type_MergedItem;
}

QModelIndex CxMergedItem::profileIndex()
{
    CxMediaOutputItem* output = CxGroupOutputs::single(m_pOutputs);
    return output ? output->profileIndex() : QModelIndex();
}

bool CxMergedItem::checkProfileUsablity(const CxProfileItem* profile, bool selectAudioTrack, bool showMessage,
                                        QString& error)
{
    // Each input has to accept the profile; the first refusal ends the loop and leaves its message
    // in error.
    for (int i = 0; i < inputCount(); ++i) {
        CxMediaInputItem* copy = inputAt(i);
        if (copy && !copy->checkProfileUsablity(profile, selectAudioTrack, showMessage, error))
            return false;
    }
    return true;
}

bool CxMergedItem::setProfileIndex(const QModelIndex& index, const CxProfileItem* profile, bool skipCheck,
                                   bool silent, QString& error)
{
    // The output decides first. If it refuses, or single() gives none, the inputs keep their
    // present 3D settings.
    CxMediaOutputItem* output = CxGroupOutputs::single(m_pOutputs);
    if (!output || !output->setProfileIndex(index, profile, skipCheck, silent, error))
        return false;
    for (int i = 0; i < inputCount(); ++i)
        if (CxMediaInputItem* copy = inputAt(i))
            copy->applyProfile3D(index, profile);
    notifyCell(cxvideo_column_profile);
    notifyCell(cxvideo_column_output);
    notifyCell(cxvideo_column_3dflags);
    return true;
}

bool CxMergedItem::updateInputData(const CIInput* source, const CxCropHelper* crop,
                                   const CxWatermarkHelper* watermark)
{
    // The inputs are edited one by one; only the 3D settings are the whole entry's.
    if (!source || source->editFlags != Edit3D)
        return false;
    for (int i = 0; i < inputCount(); ++i) {
        CxMediaInputItem* copy = inputAt(i);
        if (copy && !copy->updateInputData(source, crop, watermark))
            return false;
    }
    notifyCell(cxvideo_column_3dflags);
    return true;
}

void CxMergedItem::onApplyWatermark2All(const CIInput* source, const CxWatermarkHelper* watermark)
{
    // The watermark is applied against the picture size of the first output, checked or not;
    // without an output there is no size to use.
    const COOutput* first = output(0, false);
    if (!first)
        return;
    for (int i = 0; i < inputCount(); ++i)
        if (CxMediaInputItem* copy = inputAt(i))
            copy->applyWatermark(source, watermark, first->width, first->height);
}

int CxMergedItem::inputList(CIInput* buffer, int count)
{
    return CxGroupOutputs::copyInputs(this, inputCount(), buffer, count);
}

int CxMergedItem::outputCount(bool checkedOnly) const
{
    return CxGroupOutputs::count(m_pOutputs, checkedOnly);
}

COOutput* CxMergedItem::output(int n, bool checkedOnly)
{
    return CxGroupOutputs::record(m_pOutputs, n, checkedOnly);
}

CxMediaOutputItem* CxMergedItem::outputItem(int n, bool checkedOnly)
{
    return CxGroupOutputs::at(m_pOutputs, n, checkedOnly);
}

bool CxMergedItem::onPrevOutputItemChanged(CxVideoModelItem* output, const CxProfileItem* profile,
                                           bool selectAudioTrack, bool silent, QString& error)
{
    for (int i = 0; i < inputCount(); ++i) {
        CxMediaInputItem* copy = inputAt(i);
        if (copy && !copy->onPrevOutputItemChanged(output, profile, selectAudioTrack, silent, error))
            return false;
    }
    return true;
}

int CxMergedItem::getKeepOriginalFrameRateValue()
{
    CxMediaInputItem* first = inputAt(0);
    return first ? first->getKeepOriginalFrameRateValue() : 0;
}

QVariant CxMergedItem::columnData(const QString& key, int role)
{
    if (key == QLatin1String(cxvideo_column_name))
        return CxGroupOutputs::nameCell(this, role);
    if (key == QLatin1String(cxvideo_column_duration) || key == QLatin1String(cxvideo_column_trimmed_length))
        return CxGroupOutputs::lengthCell(this, inputCount(), key, role);
    if (CxGroupOutputs::isOutputKey(key))
        return CxGroupOutputs::outputCell(m_pOutputs, key, role);
    return QVariant();
}

bool CxMergedItem::setColumnData(const QString& key, const QVariant& value, int role)
{
    if (key == QLatin1String(cxvideo_column_name))
        return CxGroupOutputs::setNameCell(this, value, role);
    return CxGroupOutputs::setOutputCell(this, m_pOutputs, key, value, role);
}

Qt::ItemFlags CxMergedItem::columnFlags(const QString& key)
{
    // No automatic tristate here: the state comes from the outputs and must not be derived from
    // the input rows.
    if (key == QLatin1String(cxvideo_column_name))
        return Qt::ItemIsUserCheckable;
    return CxGroupOutputs::outputFlags(m_pOutputs, key);
}

bool CxMergedItem::isContainDVDItem()
{
    for (int i = 0; i < inputCount(); ++i)
        if (inputAt(i) && inputAt(i)->isDVDPath())
            return true;
    return false;
}

bool CxMergedItem::isContainBDItem()
{
    for (int i = 0; i < inputCount(); ++i)
        if (inputAt(i) && inputAt(i)->isBDPath())
            return true;
    return false;
}

bool CxMergedItem::checkOutputFileNameUsablity(CxVideoModelItem* except, const QString& fileName) const
{
    // While single() gives an output, the entry stands for it, so excepting the entry excepts that
    // output as well.
    if (except == this && CxGroupOutputs::single(m_pOutputs))
        return true;
    return m_pOutputs->checkOutputFileNameUsablity(except, fileName);
}

void CxMergedItem::collectOutputFileNames(QSet<QString>& names) const
{
    m_pOutputs->collectOutputFileNames(names);
}

bool CxMergedItem::isConvertExecutable(QString& error)
{
    // The first output is tested even when it is unchecked, and each input must then be usable
    // with it.
    CxMediaOutputItem* first = CxGroupOutputs::at(m_pOutputs, 0, false);
    if (!first || !first->profileIndex().isValid()) {
        error = tr("Output profile is empty.");
        return false;
    }
    for (int i = 0; i < inputCount(); ++i) {
        CxMediaInputItem* copy = inputAt(i);
        if (copy && !copy->checkOutputItemUsablity(first, error))
            return false;
    }
    return true;
}

bool CxMergedItem::prepareConvert(const QString& outputFolder, QWidget* parent)
{
    CxMediaOutputItem* output = CxGroupOutputs::single(m_pOutputs);
    return output ? output->prepareConvert(outputFolder, parent) : true;
}

double CxMergedItem::calcConvertTime(bool)
{
    // The length comes from the inputs, so the argument for checked outputs has no effect.
    return CxGroupOutputs::convertLength(this, inputCount());
}

bool CxMergedItem::insertItemsNotify(const QList<CxVideoModelItem*>& items, int row)
{
    QList<CxVideoModelItem*> added;
    // The rows announced to the model must match what is inserted, so nulls, the entry itself, its
    // group, present rows and repeats are dropped before counting.
    for (CxVideoModelItem* child : items)
        if (child && child != this && child != m_pOutputs && itemIndex(child) < 0 && !added.contains(child))
            added.append(child);
    if (added.isEmpty())
        return false;
    // Clamping to inputCount() keeps inputs ahead of the group. With 3 inputs and the group at row
    // 3, a request for row 4 becomes 3; two new inputs take rows 3 and 4 and the group moves to 5.
    const int at = row < 0 || row > inputCount() ? inputCount() : row;
    modelBeginInsertRows(this, at, at + int(added.size()) - 1);
    insertItem(at, added);
    modelEndInsertRows();
    return true;
}

bool CxMergedItem::removeItemNotify(CxVideoModelItem* child)
{
    // The row is looked up before removal, as the model must be told of it while the child is
    // still in place.
    const int row = child && child != m_pOutputs ? itemIndex(child) : -1;
    if (row < 0)
        return false;
    modelBeginRemoveRows(this, row, row);
    removeItem(child);
    modelEndRemoveRows();
    return true;
}
