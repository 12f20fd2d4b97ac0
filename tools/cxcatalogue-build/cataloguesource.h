#pragma once

#include "cataloguerecords.h"

#include <QDomElement>
#include <QHash>
#include <QStringList>

// Reads the catalogue sources of one folder: groups.xml ("ProfileGroup"
// entries), profiles.xml ("Profile" entries) and sets.xml ("ProfileSet",
// "InputFilter" and "InputSet" entries). Every datum is a child element with
// a "value" attribute, as in the program's own profile files. Reading is
// strict: an unknown, repeated or malformed element is an error, so that a
// typing mistake cannot pass as a missing value.
class CatalogueSource
{
public:
    bool read(const QString& folder);
    const CatalogueRecords& records() const;
    // One line each: "file:line: what: problem".
    const QStringList& errors() const;

private:
    using Fields = QHash<QString, QDomElement>;

    bool readDocument(const QString& path, QDomElement* root);
    void readGroups(const QString& path);
    void readProfiles(const QString& path);
    void readSets(const QString& path);

    Fields fields(const QDomElement& entry, const QStringList& known, const QString& what);
    QString text(const Fields& fields, const QString& name, const QString& what, bool required);
    int number(const Fields& fields, const QString& name, const QString& what, bool required);
    QList<int> numberList(const Fields& fields, const QString& name, const QString& what);
    void error(const QDomNode& node, const QString& what, const QString& problem);

    QString m_strFile;
    CatalogueRecords m_records;
    QStringList m_errors;
};
