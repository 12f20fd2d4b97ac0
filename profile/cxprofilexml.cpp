#include "cxprofilexml.h"

#include "cxprofilelog.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>
#include <QXmlStreamReader>

namespace {

// Opens a profile file for reading; false, with the reason logged, when it
// cannot be opened or is larger than any of ours.
bool openLimited(QFile& file)
{
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcCxProfile) << "Cannot read" << file.fileName() << ":" << file.errorString();
        return false;
    }
    if (file.size() > CxProfileXml::MaxFileSize) {
        qCWarning(lcCxProfile) << "Cannot read" << file.fileName() << ": the file is"
                               << file.size() << "bytes, more than a profile file can hold";
        return false;
    }
    return true;
}

// One pass over the whole document; false, with the reason logged, when it
// is not well-formed or nested deeper than the format allows. The reader
// stops at the first fault, so the time is bounded by the file's size.
bool checkStructure(QFile& file)
{
    QXmlStreamReader reader(&file);
    reader.setNamespaceProcessing(false);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth > CxProfileXml::MaxDepth) {
            qCWarning(lcCxProfile).nospace()
                << "Cannot read " << file.fileName() << ": elements nested deeper than "
                << CxProfileXml::MaxDepth << " at line " << reader.lineNumber();
            return false;
        }
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    if (reader.hasError()) {
        qCWarning(lcCxProfile).nospace() << "Cannot read " << file.fileName() << ": "
                                         << reader.errorString() << " at line "
                                         << reader.lineNumber() << ", column "
                                         << reader.columnNumber();
        return false;
    }
    return file.seek(0);
}

} // namespace

QDomDocument CxProfileXml::newDocument(const QString& rootName, QDomElement* root)
{
    QDomDocument document;
    QDomElement element = document.createElement(rootName);
    document.appendChild(element);
    if (root)
        *root = element;
    return document;
}

bool CxProfileXml::readDocument(const QString& path, QDomDocument* document)
{
    QFile file(path);
    if (!file.exists())
        return false;
    if (!openLimited(file) || !checkStructure(file))
        return false;
    QString message;
    int line = 0;
    int column = 0;
    QDomDocument parsed;
    const bool parsedOk = parsed.setContent(&file, false, &message, &line, &column);
    file.close();
    if (!parsedOk) {
        qCWarning(lcCxProfile).nospace() << "Cannot read " << path << ": " << message
                                         << " at line " << line << ", column " << column;
        return false;
    }
    *document = parsed;
    return true;
}

bool CxProfileXml::readEntries(const QString& path, const QString& entryName,
                               const std::function<bool(const QDomElement&)>& take)
{
    QFile file(path);
    if (!file.exists() || !openLimited(file) || !checkStructure(file))
        return false;
    QXmlStreamReader reader(&file);
    reader.setNamespaceProcessing(false);
    if (!reader.readNextStartElement())
        return true;
    // Below the root, every entry wherever it lies, as the files have always been read.
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.qualifiedName() != entryName)
            continue;
        // A document per entry keeps the memory to one entry at a time.
        QDomDocument document;
        QDomElement entry = document.createElement(entryName);
        document.appendChild(entry);
        while (reader.readNextStartElement()) {
            QDomElement field = document.createElement(reader.qualifiedName().toString());
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                field.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
            entry.appendChild(field);
            reader.skipCurrentElement();
        }
        if (!take(entry))
            break;
    }
    return true;
}

bool CxProfileXml::readRequiredDocument(const QString& path, QDomDocument* document)
{
    if (!QFile::exists(path)) {
        qCWarning(lcCxProfile) << "The file" << path << "does not exist";
        return false;
    }
    return readDocument(path, document);
}

bool CxProfileXml::writeDocument(const QString& path, QDomDocument& document)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcCxProfile) << "Cannot write" << path << ":" << file.errorString();
        return false;
    }
    if (!document.firstChild().isProcessingInstruction())
        document.insertBefore(document.createProcessingInstruction(
                                  QStringLiteral("xml"),
                                  QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")),
                              document.firstChild());
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Utf8);
    document.save(stream, 4);
    stream.flush();
    if (stream.status() != QTextStream::Ok || !file.commit()) {
        qCWarning(lcCxProfile) << "Cannot write" << path << ":" << file.errorString()
                               << "; the previous file is kept";
        return false;
    }
    return true;
}

void CxProfileXml::appendValue(QDomDocument& document, QDomElement& entry, const QString& name,
                               const QString& value)
{
    QDomElement element = document.createElement(name);
    element.setAttribute(QStringLiteral("value"), value);
    entry.appendChild(element);
}

void CxProfileXml::appendValue(QDomDocument& document, QDomElement& entry, const QString& name,
                               int value)
{
    appendValue(document, entry, name, QString::number(value));
}

QString CxProfileXml::valueText(const QDomElement& entry, const QString& name)
{
    return entry.firstChildElement(name).attribute(QStringLiteral("value"));
}

int CxProfileXml::valueInt(const QDomElement& entry, const QString& name)
{
    bool ok = false;
    const int value = valueText(entry, name).toInt(&ok, 10);
    return ok ? value : 0;
}
