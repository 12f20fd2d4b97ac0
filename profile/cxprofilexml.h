#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>

// The conventions every profile file shares: each datum is a child element
// of its entry with the text in a "value" attribute.
class CxProfileXml
{
public:
    // A new document with its root element.
    static QDomDocument newDocument(const QString& rootName, QDomElement* root);
    // False, with a logged reason, when the file is missing, unreadable or not XML.
    static bool readDocument(const QString& path, QDomDocument* document);
    // The same for a file that must be there: a missing one is logged too.
    static bool readRequiredDocument(const QString& path, QDomDocument* document);
    // Written beside the target and renamed over it only when complete, so a
    // failed save leaves the previous file as it was.
    static bool writeDocument(const QString& path, QDomDocument& document);

    static void appendValue(QDomDocument& document, QDomElement& entry, const QString& name,
                            const QString& value);
    static void appendValue(QDomDocument& document, QDomElement& entry, const QString& name,
                            int value);
    // A missing element or attribute reads empty; a text that is no decimal integer reads 0.
    static QString valueText(const QDomElement& entry, const QString& name);
    static int valueInt(const QDomElement& entry, const QString& name);
};
