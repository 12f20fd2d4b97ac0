#pragma once

#include "cxprofile_global.h"
#include "cxprofilegroup.h"

#include <QDomElement>
#include <QList>
#include <QSet>

// "User Defined": the profiles the user saved, with ids from 10000 up.
class CXPROFILE_EXPORT CxProfileUserGroup : public CxProfileGroup
{
    Q_OBJECT
public:
    static constexpr int FirstUserProfileID = 10000;
    // The model addresses profiles by 16 bits and 0xFFFF marks a group row.
    static constexpr int LastProfileID = 65534;

    CxProfileUserGroup(int id, const QString& nativeName, QObject* parent = nullptr);
    ~CxProfileUserGroup() override;

    bool buildDescendantItemList() override;
    int itemCount() const override;
    int itemIndex(const CxProfileItem* profile) const override;
    CxProfileItem* item(int row) const override;
    bool appendItem(CxProfileItem* profile, int sequence) override;
    bool removeItem(CxProfileItem* profile) override;
    // Asked for every name shown, so it must not search the list.
    bool contains(const CxProfileItem* profile) const;

    // The id for the next saved profile, never one a loaded profile carries;
    // once the range is used up, the lowest free id. -1 when none is free.
    int takeNextProfileID();
    void reserveProfileID(int id);
    bool isProfileIDInUse(int id) const;

    // Entries of the user's file that this program refused to read (an
    // extension it does not accept, say): written back as they were, so a
    // later version or a hand repair still finds them.
    void keepUnreadEntry(const QDomElement& entry);
    const QList<QDomElement>& unreadEntries() const;

private:
    QList<QDomElement> m_unreadEntries;
    int m_nNextProfileID = FirstUserProfileID;
    int m_nReuseFrom = FirstUserProfileID; // no free id below it
    QSet<const CxProfileItem*> m_members;
};
