#pragma once

#include "cxvideoeditor_global.h"

#include "mediaglue_records.h"

#include <QString>
#include <QVariant>

class CxMediaOutputItem;
class CxMediaOutputItemContainer;
class CxVideoModelItem;

// What merged and trim entries share: outputs that belong to a whole group
// of inputs, kept in an "Outputs" group outside the entry's child list, and
// the lengths of the group.
class CXVIDEOEDITOR_EXPORT CxGroupOutputs
{
public:
    // The "Outputs" group of owner, holding one output.
    static CxMediaOutputItemContainer* create(CxVideoModelItem* owner);
    static CxMediaOutputItem* newOutput(CxVideoModelItem* owner);

    static CxMediaOutputItem* single(const CxMediaOutputItemContainer* outputs);
    static int count(const CxMediaOutputItemContainer* outputs, bool checkedOnly);
    static CxMediaOutputItem* at(const CxMediaOutputItemContainer* outputs, int n, bool checkedOnly);
    static COOutput* record(const CxMediaOutputItemContainer* outputs, int n, bool checkedOnly);

    // The "Profile", "Status" and "Output Name" cells of the only output;
    // false for other keys, which the entry answers itself.
    static bool isOutputKey(const QString& key);
    static QVariant outputCell(const CxMediaOutputItemContainer* outputs, const QString& key, int role);
    static bool setOutputCell(CxVideoModelItem* owner, const CxMediaOutputItemContainer* outputs, const QString& key,
                              const QVariant& value, int role);
    static Qt::ItemFlags outputFlags(const CxMediaOutputItemContainer* outputs, const QString& key);

    // The length a record converts: its section when it keeps one, else the
    // whole source.
    static double effectiveLength(const CIInput* record);
    // "Original Length" and "Duration" of a group from the two sums.
    static QVariant lengthCell(const QString& key, int role, double probed, double effective);
    static QString clockText(double seconds);
};
