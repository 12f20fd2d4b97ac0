/*
 * Keeps a short list of (group id, profile id) pairs and turns them into profiles on demand. Row
 * queries resolve the ids through the model, so a row number counts just the entries that resolve,
 * while entryAt counts the stored ones. The two numberings differ as soon as one profile is
 * absent.
 */
#include "cxprofilerecentgroup.h"

#include "cxprofilemodel.h"

CxProfileRecentGroup::CxProfileRecentGroup(int id, const QString& nativeName, QObject* parent)
    : CxProfileGroup(id, nativeName, parent)
{
}

CxProfileRecentGroup::~CxProfileRecentGroup() = default;

CxProfileItem* CxProfileRecentGroup::resolve(int position) const
{
    return model() ? model()->profileByID(m_entries.at(position).second) : nullptr;
}

int CxProfileRecentGroup::itemCount() const
{
    int count = 0;
    for (int i = 0; i < m_entries.size(); ++i) {
        if (resolve(i))
            ++count;
    }
    return count;
}

int CxProfileRecentGroup::itemIndex(const CxProfileItem* profile) const
{
    if (!profile)
        return -1;
    int row = 0;
    for (int i = 0; i < m_entries.size(); ++i) {
        const CxProfileItem* pResolved = resolve(i);
        if (!pResolved)
            continue;
        if (pResolved == profile)
            return row;
        ++row;
    }
    return -1;
}

CxProfileItem* CxProfileRecentGroup::item(int row) const
{
    if (row < 0)
        return nullptr;
    for (int i = 0; i < m_entries.size(); ++i) {
        CxProfileItem* pResolved = resolve(i);
        // The row is counted down on resolved entries alone: with entries A, absent, B, row 1
        // passes A, skips the gap and returns B.
        if (pResolved && row-- == 0)
            return pResolved;
    }
    return nullptr;
}

void CxProfileRecentGroup::addEntry(int groupID, int profileID)
{
    for (int i = 0; i < m_entries.size(); ++i) {
        // Matched by profile alone, so a pick from another group replaces the old pair.
        if (m_entries.at(i).second == profileID) {
            m_entries.removeAt(i);
            break;
        }
    }
    // Trimmed to four before the insert, so at most five remain.
    while (m_entries.size() >= MaxEntries)
        m_entries.removeLast();
    m_entries.prepend(qMakePair(groupID, profileID));
}

void CxProfileRecentGroup::removeEntry(int groupID, int profileID)
{
    m_entries.removeAll(qMakePair(groupID, profileID));
}

int CxProfileRecentGroup::groupIDOf(int profileID) const
{
    for (const auto& entry : m_entries) {
        if (entry.second == profileID)
            return entry.first;
    }
    return -1;
}

int CxProfileRecentGroup::entryCount() const
{
    return m_entries.size();
}

QPair<int, int> CxProfileRecentGroup::entryAt(int row) const
{
    return row >= 0 && row < m_entries.size() ? m_entries.at(row) : qMakePair(-1, -1);
}
