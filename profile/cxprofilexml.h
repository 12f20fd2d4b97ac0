#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <functional>

// The conventions every profile file shares: each datum is a child element
// of its entry with the text in a "value" attribute.
class CxProfileXml
{
public:
    // No profile file of ours comes near these; a larger or deeper one is
    // hostile or broken and is not read at all.
    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;
    static constexpr int MaxDepth = 8;

    // Streams a profile file: each element named entryName, at any depth,
    // reaches take as an element of its own holding the entry's direct
    // children; take returns false when it wants no more. The whole file is
    // checked before the first entry is taken, so a damaged one gives none.
    // False, with a logged reason, when the file is missing, larger than
    // MaxFileSize, nested deeper than MaxDepth or not XML.
    static bool readEntries(const QString& path, const QString& entryName,
                            const std::function<bool(const QDomElement&)>& take);
    // A new document with its root element.
    static QDomDocument newDocument(const QString& rootName, QDomElement* root);
    // False, with a logged reason, when the file is missing, unreadable or not XML.
    static bool readDocument(const QString& path, QDomDocument* document);
    // The same for a file that must be there: a missing one is logged too.
    static bool readRequiredDocument(const QString& path, QDomDocument* document);
    // Written beside the target and renamed over it only when complete, so a
    // failed save leaves the previous file as it was. Bytes that would not read
    // back, or a link to anything but a plain file of the user's, are not
    // written at all.
    static bool writeDocument(const QString& path, QDomDocument& document);

    // Whether readDocument and readEntries would take the file; logs nothing.
    static bool isReadable(const QString& path);
    // The text without the characters XML 1.0 cannot hold (controls other
    // than tab and line ends, lone surrogates, U+FFFE and U+FFFF).
    static QString xmlText(const QString& text);

    // The value as xmlText keeps it.
    static void appendValue(QDomDocument& document, QDomElement& entry, const QString& name,
                            const QString& value);
    static void appendValue(QDomDocument& document, QDomElement& entry, const QString& name,
                            int value);
    // A missing element or attribute reads empty; a text that is no decimal integer reads 0.
    static QString valueText(const QDomElement& entry, const QString& name);
    static int valueInt(const QDomElement& entry, const QString& name);
};
