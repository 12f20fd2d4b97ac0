#pragma once

#include <QHash>
#include <QString>

class CxVideoModelItem;

// Names taken by outputs for a while, such as the file names of one naming
// batch or the targets of one conversion: each output holds at most one,
// and claiming again moves its claim. Both lookups take constant time, as a
// batch can hold thousands.
class CxOutputClaims
{
public:
    bool isClaimedByOther(const QString& name, const CxVideoModelItem* output) const;
    void claim(const QString& name, const CxVideoModelItem* output);
    void clear();

private:
    QHash<QString, const CxVideoModelItem*> m_outputByName;
    QHash<const CxVideoModelItem*, QString> m_nameByOutput;
};
