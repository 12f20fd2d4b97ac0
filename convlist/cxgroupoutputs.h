#pragma once

#include "cxvideoeditor_global.h"

#include "mediaglue_records.h"

#include <QString>
#include <QVariant>

class CxMediaOutputItem;
class CxMediaOutputItemContainer;
class CxVideoModelItem;

// What merged and trim entries share: outputs that belong to a whole group
// of inputs, kept in an "Outputs" group outside the entry's child list, the
// group's cells and its lengths.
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

    // The "File Name" cell of a group entry: name, pictures and check box.
    static QVariant nameCell(CxVideoModelItem* entry, int role);
    static bool setNameCell(CxVideoModelItem* entry, const QVariant& value, int role);

    // The length a record converts: its section when it keeps one, else the
    // whole source.
    static double effectiveLength(const CIInput* record);
    // Over the first rows of entry, its inputs: "Original Length" sums the
    // sources, "Duration" what is converted.
    static QVariant lengthCell(CxVideoModelItem* entry, int rows, const QString& key, int role);
    static double convertLength(CxVideoModelItem* entry, int rows);
    // The inputs' records, into buffer when it holds them all; their number.
    static int copyInputs(CxVideoModelItem* entry, int rows, CIInput* buffer, int count);
};
