/*
 * Stateless helpers for entries whose outputs belong to the entry as a whole. Functions that take
 * the outputs group accept null and treat it as a group without outputs. The output cells go
 * through single(), so with two or more outputs they are empty and cannot be edited, while
 * count(), at() and record() reach into larger groups with an optional filter on checked ones. The
 * length and copy functions read only the first rows of the entry, as many as the caller says are
 * inputs.
 */
#include "cxgroupoutputs.h"

#include "cxmediaoutputitem.h"
#include "cxmediaoutputitemcontainer.h"
#include "cxvideomodel.h"
#include "mgclocktext.h"

namespace {

const int alignLeftVCenter = int(Qt::AlignLeft | Qt::AlignVCenter);

// Goes by the check state of the name column; a partly checked or null output counts as not
// checked.
bool isChecked(CxMediaOutputItem* output)
{
    return output
           && output->columnData(QString::fromLatin1(CxVideoModelItem::cxvideo_column_name), Qt::CheckStateRole).toInt()
                  == Qt::Checked;
}

} // namespace

CxMediaOutputItemContainer* CxGroupOutputs::create(CxVideoModelItem* owner)
{
    // A QObject child of the entry, so that it follows the entry between threads.
    auto* outputs = new CxMediaOutputItemContainer(owner->model(), owner);
    // The QObject parent given above rules lifetime and thread; the parent item set here is the
    // separate link within the list's tree.
    outputs->setParentItem(owner);
    outputs->appendItem(newOutput(owner));
    return outputs;
}

CxMediaOutputItem* CxGroupOutputs::newOutput(CxVideoModelItem* owner)
{
    // The output becomes a QObject child of the entry, not of the group. It is in no group yet:
    // create() appends the first one, and other callers must append theirs.
    auto* output = new CxMediaOutputItem(owner->model(), owner);
    output->setOwnerItem(owner);
    return output;
}

CxMediaOutputItem* CxGroupOutputs::single(const CxMediaOutputItemContainer* outputs)
{
    if (!outputs || outputs->itemCount() != 1)
        return nullptr;
    return qobject_cast<CxMediaOutputItem*>(outputs->item(0));
}

int CxGroupOutputs::count(const CxMediaOutputItemContainer* outputs, bool checkedOnly)
{
    if (!outputs)
        return 0;
    if (!checkedOnly)
        return outputs->itemCount();
    int checked = 0;
    for (int i = 0; i < outputs->itemCount(); ++i)
        if (isChecked(qobject_cast<CxMediaOutputItem*>(outputs->item(i))))
            ++checked;
    return checked;
}

CxMediaOutputItem* CxGroupOutputs::at(const CxMediaOutputItemContainer* outputs, int n, bool checkedOnly)
{
    if (!outputs || n < 0)
        return nullptr;
    int seen = 0;
    for (int i = 0; i < outputs->itemCount(); ++i) {
        auto* candidate = qobject_cast<CxMediaOutputItem*>(outputs->item(i));
        if (!candidate || (checkedOnly && !isChecked(candidate)))
            continue;
        // n counts only the outputs that pass the filter. With rows checked, unchecked, checked,
        // at(1, true) skips row 1 and returns row 2.
        if (seen++ == n)
            return candidate;
    }
    return nullptr;
}

COOutput* CxGroupOutputs::record(const CxMediaOutputItemContainer* outputs, int n, bool checkedOnly)
{
    CxMediaOutputItem* found = at(outputs, n, checkedOnly);
    // Null when n is negative or past the last match.
    return found ? found->output(0, false) : nullptr;
}

bool CxGroupOutputs::isOutputKey(const QString& key)
{
    return key == QLatin1String(CxVideoModelItem::cxvideo_column_profile)
           || key == QLatin1String(CxVideoModelItem::cxvideo_column_status)
           || key == QLatin1String(CxVideoModelItem::cxvideo_column_output);
}

QVariant CxGroupOutputs::outputCell(const CxMediaOutputItemContainer* outputs, const QString& key, int role)
{
    CxMediaOutputItem* output = single(outputs);
    return output ? output->columnData(key, role) : QVariant();
}

bool CxGroupOutputs::setOutputCell(CxVideoModelItem* owner, const CxMediaOutputItemContainer* outputs,
                                   const QString& key, const QVariant& value, int role)
{
    CxMediaOutputItem* output = single(outputs);
    // The answer for the profile is the output's own, so false here does mean that it was not set.
    if (key == QLatin1String(CxVideoModelItem::cxvideo_column_profile))
        return output && output->setColumnData(key, value, role);
    if (key == QLatin1String(CxVideoModelItem::cxvideo_column_output)) {
        // The entry's row shows its output's name, so the model is told that the entry changed,
        // but only once the output has taken the name.
        if (output && output->setColumnData(key, value, role) && owner->model())
            owner->model()->itemDataChanged(owner, key);
        // The name was taken all the same; callers must not read this as refused.
        return false;
    }
    // The status and unknown keys end here; they cannot be set through the entry.
    return false;
}

Qt::ItemFlags CxGroupOutputs::outputFlags(const CxMediaOutputItemContainer* outputs, const QString& key)
{
    // The result holds the editable flag at most, without the enabled or selectable flags. The
    // status is left out because setOutputCell() does not take it.
    if ((key == QLatin1String(CxVideoModelItem::cxvideo_column_profile)
         || key == QLatin1String(CxVideoModelItem::cxvideo_column_output))
        && single(outputs))
        return Qt::ItemIsEditable;
    return Qt::NoItemFlags;
}

double CxGroupOutputs::effectiveLength(const CIInput* record)
{
    if (!record)
        return 0.0;
    // A section under half a second counts as none: for a source of 60 seconds, a trimLength of
    // 0.4 gives 60 and one of 0.5 gives 0.5.
    return record->trimLength >= 0.5 ? record->trimLength : record->mediaInfo.duration;
}

QVariant CxGroupOutputs::lengthCell(CxVideoModelItem* entry, int rows, const QString& key, int role)
{
    const bool original = key == QLatin1String(CxVideoModelItem::cxvideo_column_duration);
    if (!original && key != QLatin1String(CxVideoModelItem::cxvideo_column_trimmed_length))
        return QVariant();
    double seconds = 0.0;
    // Two sources of 60 seconds, one trimmed to 20, give 120 for the original length and 80 for
    // the trimmed one. Rows without a record add nothing.
    for (int i = 0; i < rows; ++i) {
        const CIInput* record = entry->item(i) ? entry->item(i)->input() : nullptr;
        if (record)
            seconds += original ? record->mediaInfo.duration : effectiveLength(record);
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return mgClockText(seconds);
    case Qt::TextAlignmentRole:
        return alignLeftVCenter;
    case Qt::UserRole:
        // The raw seconds are given for the trimmed length only; the original length has no value
        // in this role.
        return original ? QVariant() : QVariant(seconds);
    default:
        return QVariant();
    }
}

double CxGroupOutputs::convertLength(CxVideoModelItem* entry, int rows)
{
    double total = 0.0;
    for (int i = 0; i < rows; ++i)
        if (CxVideoModelItem* row = entry->item(i))
            total += effectiveLength(row->input());
    return total;
}

int CxGroupOutputs::copyInputs(CxVideoModelItem* entry, int rows, CIInput* buffer, int count)
{
    // All or nothing: a buffer too small for every row is left untouched. The number of rows is
    // returned in each case, so a caller can ask with a null buffer first and then come back with
    // enough room.
    if (buffer && count >= rows) {
        for (int i = 0; i < rows; ++i) {
            CxVideoModelItem* row = entry->item(i);
            // A row without a record leaves its slot unwritten; later records do not move up, so
            // slot i stays row i.
            if (row && row->input())
                buffer[i] = *row->input();
        }
    }
    return rows;
}

QVariant CxGroupOutputs::nameCell(CxVideoModelItem* entry, int role)
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return entry->name();
    case Qt::DecorationRole:
        return entry->decorationThumbnail();
    case Qt::TextAlignmentRole:
        return alignLeftVCenter;
    case Qt::CheckStateRole:
        return int(entry->checkState());
    default:
        return QVariant();
    }
}

bool CxGroupOutputs::setNameCell(CxVideoModelItem* entry, const QVariant& value, int role)
{
    // Only the check box can be changed through this cell; a new name is refused.
    if (role != Qt::CheckStateRole)
        return false;
    entry->setCheckState(Qt::CheckState(value.toInt()));
    return true;
}
