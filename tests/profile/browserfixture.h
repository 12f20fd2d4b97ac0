#pragma once

#include <QModelIndex>
#include <QStringList>
#include <QTemporaryDir>

class CxProfileGroup;
class CxProfileItem;
class CxProfileModel;
class QAbstractItemModel;

// A catalogue shaped like the shipped one, built in memory with pictures
// drawn at run time: All Profiles, Recent Used (empty), General Video, HD
// Video, Web Video, 3D Video (flagged), Audio and User Defined with two user
// profiles. Names hold "[HD]", "(" and "C++" for the search.
class BrowserFixture
{
public:
    enum GroupID {
        All = 1,
        Recent = 2,
        General = 3,
        HD = 4,
        Web = 5,
        ThreeD = 6,
        Audio = 7,
        User = 8
    };

    BrowserFixture();
    ~BrowserFixture();

    CxProfileModel* model() const { return m_pModel; }
    CxProfileGroup* group(int groupID) const;
    CxProfileItem* profile(int profileID) const;
    QModelIndex index(int groupID, int profileID) const;
    QModelIndex groupIndex(int groupID) const;
    QString folder() const { return m_dir.path(); }

    // Display names of a flat model's rows, top to bottom.
    static QStringList names(const QAbstractItemModel* model);
    // Names of a group's profiles as the catalogue shows them.
    QStringList names(int groupID) const;

private:
    QTemporaryDir m_dir;
    CxProfileModel* m_pModel = nullptr;
};
