#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

class CxFileInputFilter;
class CxProfileModel;
class QSqlQuery;

// One read of the catalogue database, made on the stack. Every query binds
// its values, and a query that fails fails the whole read: an old or broken
// catalogue must not pass for an empty one.
class CxProfileDatabase
{
public:
    CxProfileDatabase();
    ~CxProfileDatabase();

    bool open(const QString& databasePath);
    void close();

    bool loadProfileSet(const QString& databasePath, int profileSetID, const QString& iconFolder,
                        CxProfileModel* model);
    bool loadGroups();
    bool loadItems();

    // The profiles a set excludes for one group.
    bool loadExclusiveItems(const QString& databasePath, int profileSetID, int groupID,
                            QList<int>* itemIDs);

    bool loadInputFilterSet(const QString& databasePath, int inputSetID, CxFileInputFilter* filter);
    bool loadInputFilters(int inputSetID, CxFileInputFilter* filter);

private:
    CxProfileDatabase(const CxProfileDatabase&) = delete;
    CxProfileDatabase& operator=(const CxProfileDatabase&) = delete;

    // Prepares the query, binds the values in order and runs it forward-only;
    // false, with the reason logged, when any step fails.
    bool run(QSqlQuery& query, const QString& text, const QVariantList& values);

    QString m_strConnectionName;
    QSqlDatabase m_connection;
    QString m_strIconFolder;
    CxProfileModel* m_pModel = nullptr;
    int m_nSetId = -1;
};
