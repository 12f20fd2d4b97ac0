#pragma once

#include <QString>
#include <QStringList>

// Small catalogue databases and profile files made by the tests themselves.
class CatalogueFixture
{
public:
    // The tables as the program reads them.
    static QStringList schema();
    // Creates the database at path from the statements; false, with the
    // reason in the test log, when any of them fails.
    static bool createDatabase(const QString& path, const QStringList& statements);
    // The catalogue most tests read: see the comments in the source.
    static QStringList standardCatalogue();
    static bool writeFile(const QString& path, const QByteArray& contents);
    static QByteArray readFile(const QString& path);
};
