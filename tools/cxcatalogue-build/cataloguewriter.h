#pragma once

#include "cataloguerecords.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

// Writes a catalogue into a new database file: the schema, then every row in
// one transaction. The file appears under its name only when all of it was
// written, so a failed build leaves no catalogue that looks complete.
class CatalogueWriter
{
public:
    CatalogueWriter();
    ~CatalogueWriter();

    bool write(const CatalogueRecords& records, const QString& path);
    QString errorString() const;

private:
    CatalogueWriter(const CatalogueWriter&) = delete;
    CatalogueWriter& operator=(const CatalogueWriter&) = delete;

    bool writeRows(const CatalogueRecords& records);
    bool run(const QString& statement, const QVariantList& values = QVariantList());
    void close();

    QString m_strConnectionName;
    QSqlDatabase m_database;
    QString m_strError;
};
