#include "cxprofilexml.h"

#include "cxprofilelog.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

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
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcCxProfile) << "Cannot read" << path << ":" << file.errorString();
        return false;
    }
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
