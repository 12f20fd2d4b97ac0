#pragma once

#include "cxprofile_global.h"
#include "cxprofilegroup.h"

#include <QList>
#include <QPair>

// "Recent Used": the last profiles the user picked, newest first, each with
// the group it was picked in. Entries whose profile the catalogue no longer
// has are kept (and saved again) but not shown as rows.
class CXPROFILE_EXPORT CxProfileRecentGroup : public CxProfileGroup
{
    Q_OBJECT
public:
    static constexpr int MaxEntries = 5;

    CxProfileRecentGroup(int id, const QString& nativeName, QObject* parent = nullptr);
    ~CxProfileRecentGroup() override;

    int itemCount() const override;
    int itemIndex(const CxProfileItem* profile) const override;
    CxProfileItem* item(int row) const override;

    void addEntry(int groupID, int profileID);
    void removeEntry(int groupID, int profileID);
    int groupIDOf(int profileID) const;
    // Stored entries, shown or not: (group id, profile id).
    int entryCount() const;
    QPair<int, int> entryAt(int row) const;

private:
    CxProfileItem* resolve(int position) const;

    QList<QPair<int, int>> m_entries;
};
