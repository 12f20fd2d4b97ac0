/*
 * Reads and writes profile XML under one set of limits on size and nesting. Bytes are loaded whole
 * by readLimited, scanned by checkStructure, and only then built into a DOM tree or handed out
 * entry by entry. Saving puts the serialised bytes through the same size and structure limits
 * before the target is touched. No state is kept between calls, and the value helpers build and
 * read the children of a single entry.
 */
#include "cxprofilexml.h"

#include "cxprofilelog.h"
#include "mgregularfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads a profile file whole: only a plain file of ours, never a FIFO or a
// device, and never more than any of ours holds. False with the reason logged.
bool readLimited(const QString& path, QByteArray* bytes, bool quiet = false)
{
    MgRegularFile::Fault fault = MgRegularFile::NoFault;
    if (MgRegularFile::read(path, CxProfileXml::MaxFileSize, bytes, &fault))
        return true;
    if (quiet)
        return false;
    if (fault == MgRegularFile::TooLarge)
        qCWarning(lcCxProfile) << "Cannot read" << path << ": the file is larger than a profile file can hold";
    else
        qCWarning(lcCxProfile) << "Cannot read" << path << ":" << MgRegularFile::faultText(fault);
    return false;
}

// One pass over the whole document; false, with the reason logged, when it
// is not well-formed or nested deeper than the format allows. The reader
// stops at the first fault, so the time is bounded by the file's size.
bool checkStructure(const QByteArray& bytes, const QString& path, bool quiet = false)
{
    QXmlStreamReader reader(bytes);
    // With namespaces off, a name such as a:b is just a name and an undeclared prefix is no error.
    // The DOM parse and the reader in readEntries are set the same way, so they agree on what is
    // accepted.
    reader.setNamespaceProcessing(false);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // The root is depth 1, so with MaxDepth at 8 the ninth nested element is refused. The &&
        // raises depth on start tags alone.
        if (token == QXmlStreamReader::StartElement && ++depth > CxProfileXml::MaxDepth) {
            if (quiet)
                return false;
            qCWarning(lcCxProfile).nospace()
                << "Cannot read " << path << ": elements nested deeper than " << CxProfileXml::MaxDepth
                << " at line " << reader.lineNumber();
            return false;
        }
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    // atEnd() also turns true on an error, so the end of the loop does not yet mean a whole
    // document; a truncated file is caught here.
    if (reader.hasError()) {
        if (quiet)
            return false;
        qCWarning(lcCxProfile).nospace() << "Cannot read " << path << ": " << reader.errorString() << " at line "
                                         << reader.lineNumber() << ", column " << reader.columnNumber();
        return false;
    }
    return true;
}

// Tests whole code points, not UTF-16 units: U+1F600 passes by the last range, while U+000B and
// U+FFFF match none.
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

// A link is written through only to a plain file the user owns; anything
// else (a device, another user's file, a dangling link) is not ours to fill.
bool isWritableTarget(const QString& path)
{
    struct stat link;
    const QByteArray name = QFile::encodeName(path);
    // lstat looks at the link itself. A missing path or one that is no link passes, and any
    // trouble in opening it is left to QSaveFile to report.
    if (::lstat(name.constData(), &link) != 0 || !S_ISLNK(link.st_mode))
        return true;
    struct stat target;
    if (::stat(name.constData(), &target) != 0 || !S_ISREG(target.st_mode) || target.st_uid != ::geteuid()) {
        qCWarning(lcCxProfile) << "Cannot write" << path
                               << ": it is a link to something other than a file of this user; it is left as it is";
        return false;
    }
    return true;
}

} // namespace

QString CxProfileXml::xmlText(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    // UCS-4 makes a surrogate pair one code point, so it is kept or dropped whole; as separate
    // QChars both halves would fail isXmlChar. A text of a, U+0001, b comes back as "ab".
    for (const char32_t c : text.toUcs4())
        if (isXmlChar(c))
            kept += QString::fromUcs4(&c, 1);
    return kept;
}

bool CxProfileXml::isReadable(const QString& path)
{
    QByteArray bytes;
    return readLimited(path, &bytes, true) && checkStructure(bytes, path, true);
}

QDomDocument CxProfileXml::newDocument(const QString& rootName, QDomElement* root)
{
    QDomDocument document;
    QDomElement element = document.createElement(rootName);
    document.appendChild(element);
    // QDomElement is a handle on shared data, so what the caller appends through root appears in
    // the returned document. A null root is allowed.
    if (root)
        *root = element;
    return document;
}

bool CxProfileXml::readDocument(const QString& path, QDomDocument* document)
{
    // exists() follows links, so a dangling link looks missing; it is let through so that the read
    // step logs the failure. A path with nothing there returns false without a log line, which
    // readRequiredDocument adds.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return false;
    QByteArray bytes;
    // The depth limit has to hold before setContent builds a node for each element.
    if (!readLimited(path, &bytes) || !checkStructure(bytes, path))
        return false;
    QString message;
    int line = 0;
    int column = 0;
    QDomDocument parsed;
    // Parsing goes into a local, so *document keeps its old content when any step fails.
    if (!parsed.setContent(bytes, false, &message, &line, &column)) {
        qCWarning(lcCxProfile).nospace() << "Cannot read " << path << ": " << message << " at line " << line
                                         << ", column " << column;
        return false;
    }
    *document = parsed;
    return true;
}

bool CxProfileXml::readEntries(const QString& path, const QString& entryName,
                               const std::function<bool(const QDomElement&)>& take)
{
    QByteArray bytes;
    if (!QFileInfo::exists(path) || !readLimited(path, &bytes) || !checkStructure(bytes, path))
        return false;
    QXmlStreamReader reader(bytes);
    reader.setNamespaceProcessing(false);
    // Steps onto the root, so the loop starts inside it and a root that is itself called entryName
    // is not taken as an entry.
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
        // Ends at the entry's own end tag. Each direct child gives its name and attributes;
        // skipCurrentElement passes over its text and deeper elements, so an entryName nested
        // inside an entry is not taken separately.
        while (reader.readNextStartElement()) {
            QDomElement field = document.createElement(reader.qualifiedName().toString());
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                field.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
            entry.appendChild(field);
            reader.skipCurrentElement();
        }
        // Stopping early is still a success, so the result stays true.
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
    // Added only when the document does not already begin with a processing instruction, so saving
    // the same document twice does not give it two. The caller's document is changed by this.
    if (!document.firstChild().isProcessingInstruction())
        document.insertBefore(document.createProcessingInstruction(
                                  QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")),
                              document.firstChild());
    // The size check, the structure check and the write all use these same bytes. The indent of 4
    // counts towards the size.
    const QByteArray bytes = document.toByteArray(4);
    // What the next start would refuse must never replace what it reads.
    if (bytes.size() > MaxFileSize) {
        qCWarning(lcCxProfile) << "Cannot write" << path << ": it would be" << bytes.size()
                               << "bytes, more than a profile file can hold; the previous file is kept";
        return false;
    }
    if (!checkStructure(bytes, path + QStringLiteral(" (as it would be written)"))) {
        qCWarning(lcCxProfile) << "Cannot write" << path << ": the new file would not read back; the previous file is kept";
        return false;
    }
    // QSaveFile follows a link and replaces the file behind it, so the target has to be judged
    // before it is opened.
    if (!isWritableTarget(path))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcCxProfile) << "Cannot write" << path << ":" << file.errorString();
        return false;
    }
    // commit() does the rename. After a short write the || skips it, and QSaveFile discards its
    // temporary file when destroyed.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcCxProfile) << "Cannot write" << path << ":" << file.errorString() << "; the previous file is kept";
        return false;
    }
    return true;
}

void CxProfileXml::appendValue(QDomDocument& document, QDomElement& entry, const QString& name,
                               const QString& value)
{
    QDomElement element = document.createElement(name);
    // Filtered here so that one stray control character in a value does not make checkStructure
    // refuse the whole save.
    element.setAttribute(QStringLiteral("value"), xmlText(value));
    entry.appendChild(element);
}

void CxProfileXml::appendValue(QDomDocument& document, QDomElement& entry, const QString& name,
                               int value)
{
    appendValue(document, entry, name, QString::number(value));
}

QString CxProfileXml::valueText(const QDomElement& entry, const QString& name)
{
    // An absent child gives a null element, whose attribute() is empty. Of several children with
    // the same name the first counts.
    return entry.firstChildElement(name).attribute(QStringLiteral("value"));
}

int CxProfileXml::valueInt(const QDomElement& entry, const QString& name)
{
    bool ok = false;
    // ok is false for empty, malformed or out-of-range text: "12" gives 12, but "1.5" and
    // "3000000000" give 0. Callers cannot tell a stored 0 from a missing value.
    const int value = valueText(entry, name).toInt(&ok, 10);
    return ok ? value : 0;
}
