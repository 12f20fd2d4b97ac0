#include "cxprofileusergroup.h"

#include "cxprofileitem.h"
#include "cxprofilemodel.h"

CxProfileUserGroup::CxProfileUserGroup(int id, const QString& nativeName, QObject* parent)
    : CxProfileGroup(id, nativeName, parent)
{
}

CxProfileUserGroup::~CxProfileUserGroup() = default;

bool CxProfileUserGroup::buildDescendantItemList()
{
    return true;
}

int CxProfileUserGroup::itemCount() const
{
    return directItemCount();
}

int CxProfileUserGroup::itemIndex(const CxProfileItem* profile) const
{
    const int count = directItemCount();
    for (int i = 0; i < count; ++i) {
        if (directItem(i) == profile)
            return i;
    }
    return -1;
}

CxProfileItem* CxProfileUserGroup::item(int row) const
{
    return directItem(row);
}

bool CxProfileUserGroup::appendItem(CxProfileItem* profile, int sequence)
{
    if (!CxProfileGroup::appendItem(profile, sequence))
        return false;
    m_members.insert(profile);
    return true;
}

bool CxProfileUserGroup::removeItem(CxProfileItem* profile)
{
    if (!CxProfileGroup::removeItem(profile))
        return false;
    if (itemIndex(profile) < 0)
        m_members.remove(profile);
    if (profile->profileID() >= FirstUserProfileID)
        m_nReuseFrom = qMin(m_nReuseFrom, profile->profileID());
    return true;
}

bool CxProfileUserGroup::contains(const CxProfileItem* profile) const
{
    return profile && m_members.contains(profile);
}

bool CxProfileUserGroup::isProfileIDInUse(int id) const
{
    // The model knows every profile it holds by id; searching the list as
    // well would make reading a large file quadratic.
    if (model())
        return model()->profileByID(id) != nullptr;
    const int count = directItemCount();
    for (int i = 0; i < count; ++i) {
        const CxProfileItem* pProfile = directItem(i);
        if (pProfile && pProfile->profileID() == id)
            return true;
    }
    return false;
}

int CxProfileUserGroup::takeNextProfileID()
{
    for (int id = m_nNextProfileID; id <= LastProfileID; ++id) {
        if (!isProfileIDInUse(id)) {
            m_nNextProfileID = id + 1;
            return id;
        }
    }
    // Deleted profiles leave gaps below; reuse the lowest. Ids below the
    // last answer were in use then and stay so until a profile goes, so a
    // full range is searched once, not once for every profile refused.
    for (int id = m_nReuseFrom; id < m_nNextProfileID && id <= LastProfileID; ++id) {
        if (!isProfileIDInUse(id)) {
            m_nReuseFrom = id;
            return id;
        }
    }
    m_nReuseFrom = qMin(m_nNextProfileID, LastProfileID + 1);
    return -1;
}

void CxProfileUserGroup::reserveProfileID(int id)
{
    if (id >= m_nNextProfileID)
        m_nNextProfileID = id + 1;
}

void CxProfileUserGroup::keepUnreadEntry(const QDomElement& entry)
{
    m_unreadEntries.append(entry);
}

const QList<QDomElement>& CxProfileUserGroup::unreadEntries() const
{
    return m_unreadEntries;
}
