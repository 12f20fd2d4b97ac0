#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

class CxFileInputFilter;
class CxProfileModel;
class QDomElement;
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

    // Adds the rows of a group file and a profile file to an existing
    // catalogue, opened for writing. A row the database refuses is logged and
    // skipped; the result is false when a file could not be read or a row
    // was refused.
    bool buildFromXml(const QString& databasePath, const QString& groupFile, const QString& profileFile);
    bool insertGroupRows(const QString& groupFile);
    bool insertGroupRow(const QDomElement& entry);
    bool insertProfileRows(const QString& profileFile);
    // The profile's id is its position in the file, counted from 1.
    bool insertProfileRow(const QDomElement& entry, int identifier);

private:
    CxProfileDatabase(const CxProfileDatabase&) = delete;
    CxProfileDatabase& operator=(const CxProfileDatabase&) = delete;

    // Prepares the query, binds the values in order and runs it forward-only;
    // false, with the reason logged, when any step fails.
    bool run(QSqlQuery& query, const QString& text, const QVariantList& values);
    bool openConnection(const QString& databasePath, bool readOnly);

    QString m_strConnectionName;
    QSqlDatabase m_connection;
    QString m_strIconFolder;
    CxProfileModel* m_pModel = nullptr;
    int m_nSetId = -1;
    int m_nRefusedRows = 0;
};
