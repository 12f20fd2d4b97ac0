/*
 * Turns the three XML sources of a folder into plain record lists, gathering problems instead of
 * stopping at the first one. For an entry, a label for messages is made first, then fields() sorts
 * the child elements into a hash by tag name, and text(), number() and numberList() take single
 * values out of it. The helpers share the name of the current file and the error list, so
 * readDocument() has to run before any of them. A value that fails becomes empty or 0 and its
 * record is still added, which makes the records meaningful only when read() returned true.
 */
#include "cataloguesource.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

// True only when none of the three files gave an error. A missing or broken file does not keep the
// others from being read, so one run shows the problems of the whole folder.
bool CatalogueSource::read(const QString& folder)
{
    // Starting from empty lists lets one object read several folders in turn; otherwise old
    // records would mix with new ones and an old error would make a good folder fail.
    m_records = CatalogueRecords();
    m_errors.clear();
    const QDir dir(folder);
    readGroups(dir.filePath(QStringLiteral("groups.xml")));
    readProfiles(dir.filePath(QStringLiteral("profiles.xml")));
    readSets(dir.filePath(QStringLiteral("sets.xml")));
    return m_errors.isEmpty();
}

// Refers to the member itself, so the next read() changes what a caller holding the reference
// sees. After a failed read() the lists can be partly filled.
const CatalogueRecords& CatalogueSource::records() const
{
    return m_records;
}

// The messages stand in reading order: groups, then profiles, then sets. The reference follows the
// next read() as well.
const QStringList& CatalogueSource::errors() const
{
    return m_errors;
}

// Parses one file and hands out its top element. On failure the reason is already in m_errors and
// *root is left untouched, so a caller just returns.
bool CatalogueSource::readDocument(const QString& path, QDomElement* root)
{
    // Set before anything can fail, since error() and text() put this name in front of their
    // messages until the next file is begun.
    m_strFile = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_errors << QStringLiteral("%1: cannot be read: %2").arg(path, file.errorString());
        return false;
    }
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    // The false turns namespace processing off, so tag names are compared just as they are
    // written. Line and column tell where the parser gave up.
    if (!document.setContent(&file, false, &message, &line, &column)) {
        m_errors << QStringLiteral("%1:%2:%3: not well-formed XML: %4")
                        .arg(path)
                        .arg(line)
                        .arg(column)
                        .arg(message);
        return false;
    }
    *root = document.documentElement();
    return true;
}

// The node supplies the line number, so pass the element at fault rather than its parent.
void CatalogueSource::error(const QDomNode& node, const QString& what, const QString& problem)
{
    // The last two texts can hold words from the XML. Filling them in with a single arg() call
    // keeps a "%1" inside them from being taken for a placeholder.
    m_errors << QStringLiteral("%1:%2: %3: %4").arg(m_strFile).arg(node.lineNumber()).arg(what, problem);
}

// Collects the usable children of an entry by tag name. The first of two equal elements wins and
// the second is reported. An element without a value attribute is reported and left out, so <Id/>
// gives two messages where Id is required: no value here, and missing later in text().
CatalogueSource::Fields CatalogueSource::fields(const QDomElement& entry, const QStringList& known,
                                                const QString& what)
{
    Fields found;
    for (QDomElement child = entry.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString name = child.tagName();
        if (!known.contains(name))
            error(child, what, QStringLiteral("unknown element \"%1\"").arg(name));
        else if (found.contains(name))
            error(child, what, QStringLiteral("element \"%1\" given twice").arg(name));
        else if (!child.hasAttribute(QStringLiteral("value")))
            error(child, what, QStringLiteral("element \"%1\" has no value attribute").arg(name));
        else
            found.insert(name, child);
    }
    return found;
}

// A missing element and value="" both give an empty string, but only the missing one is an error,
// and only if required. That message has no line number, as there is no element to take it from.
QString CatalogueSource::text(const Fields& fields, const QString& name, const QString& what,
                              bool required)
{
    const QDomElement element = fields.value(name);
    if (element.isNull()) {
        if (required)
            m_errors << QStringLiteral("%1: %2: element \"%3\" is missing").arg(m_strFile, what, name);
        return QString();
    }
    return element.attribute(QStringLiteral("value"));
}

// Gives 0 for an absent element, which text() has reported if it was required. An element that is
// present must hold a decimal number that fits an int, even if optional: "", "1.5" and "0x10" are
// errors and also give 0.
int CatalogueSource::number(const Fields& fields, const QString& name, const QString& what,
                            bool required)
{
    // Fetched here besides the text because error() needs the node, and because an absent element
    // must not be reported a second time as a bad number.
    const QDomElement element = fields.value(name);
    const QString value = text(fields, name, what, required);
    if (element.isNull())
        return 0;
    bool ok = false;
    const int n = value.toInt(&ok, 10);
    if (!ok)
        error(element, what, QStringLiteral("\"%1\" is no whole number: \"%2\"").arg(name, value));
    return ok ? n : 0;
}

// Reads ids separated by commas, keeping their order and repeats. The element itself is required,
// but value="" is a valid empty list.
QList<int> CatalogueSource::numberList(const Fields& fields, const QString& name,
                                       const QString& what)
{
    QList<int> numbers;
    const QDomElement element = fields.value(name);
    const QString value = text(fields, name, what, true);
    if (element.isNull() || value.isEmpty())
        return numbers;
    // Bad pieces are reported one by one and the good ones kept: "1, 2,,x" yields 1 and 2 with two
    // errors, for the empty piece and for "x". A comma at the end is therefore an error too.
    for (const QString& piece : value.split(QLatin1Char(','))) {
        bool ok = false;
        const int n = piece.trimmed().toInt(&ok, 10);
        if (ok)
            numbers << n;
        else
            error(element, what, QStringLiteral("\"%1\" holds \"%2\", which is no id").arg(name, piece));
    }
    return numbers;
}

void CatalogueSource::readGroups(const QString& path)
{
    QDomElement root;
    if (!readDocument(path, &root))
        return;
    // Must agree with the names read below: a name absent here is reported as unknown, while one
    // listed here but not read would be dropped without a message.
    static const QStringList Known = { "GroupId", "GroupName", "GroupDescription", "GroupIcon", "GroupFlags" };
    for (QDomElement entry = root.firstChildElement(); !entry.isNull();
         entry = entry.nextSiblingElement()) {
        if (entry.tagName() != QLatin1String("ProfileGroup")) {
            error(entry, QStringLiteral("catalogue"), QStringLiteral("unknown entry \"%1\"").arg(entry.tagName()));
            continue;
        }
        // Taken straight from the entry, because fields() already needs the label for its
        // messages. Without a name it reads group "".
        const QString what = QStringLiteral("group \"%1\"")
                                 .arg(entry.firstChildElement(QStringLiteral("GroupName"))
                                          .attribute(QStringLiteral("value")));
        const Fields f = fields(entry, Known, what);
        CatalogueGroupRecord group;
        group.line = entry.lineNumber();
        group.id = number(f, QStringLiteral("GroupId"), what, true);
        group.name = text(f, QStringLiteral("GroupName"), what, true);
        group.description = text(f, QStringLiteral("GroupDescription"), what, false);
        group.icon = text(f, QStringLiteral("GroupIcon"), what, true);
        group.flags = number(f, QStringLiteral("GroupFlags"), what, false);
        m_records.groups << group;
    }
}

void CatalogueSource::readProfiles(const QString& path)
{
    QDomElement root;
    if (!readDocument(path, &root))
        return;
    // A new profile element needs an entry here as well as a line below that reads it.
    static const QStringList Known = {
        "Id", "Groups", "ProfileName", "Description", "ProfileIcon", "ProfileIconLarge", "Flags",
        "FormatExt", "FormatName", "AudioFormat", "A3DOutput", "A3DDepth", "A3DSwitchLR",
        "VideoCodecName", "Width", "Height", "KeepOriFrameRate", "FrameRate", "VideoBitRate",
        "AudioCodecName", "SampleRate", "AudioBitRate", "Channel", "ExtraParam", "Resolutions",
        "FrameRates", "VideoCodecs", "VideoBitRates", "SampleRates", "Channels", "AudioCodecs",
        "AudioBitRates"
    };
    for (QDomElement entry = root.firstChildElement(); !entry.isNull();
         entry = entry.nextSiblingElement()) {
        if (entry.tagName() != QLatin1String("Profile")) {
            error(entry, QStringLiteral("catalogue"), QStringLiteral("unknown entry \"%1\"").arg(entry.tagName()));
            continue;
        }
        const QString what =
            QStringLiteral("profile %1 \"%2\"")
                .arg(entry.firstChildElement(QStringLiteral("Id")).attribute(QStringLiteral("value")),
                     entry.firstChildElement(QStringLiteral("ProfileName")).attribute(QStringLiteral("value")));
        const Fields f = fields(entry, Known, what);
        CatalogueProfileRecord p;
        p.line = entry.lineNumber();
        p.id = number(f, QStringLiteral("Id"), what, true);
        p.groupIDs = numberList(f, QStringLiteral("Groups"), what);
        p.name = text(f, QStringLiteral("ProfileName"), what, true);
        p.description = text(f, QStringLiteral("Description"), what, false);
        p.icon = text(f, QStringLiteral("ProfileIcon"), what, true);
        p.iconLarge = text(f, QStringLiteral("ProfileIconLarge"), what, true);
        p.flags = number(f, QStringLiteral("Flags"), what, false);
        p.formatExt = text(f, QStringLiteral("FormatExt"), what, true);
        p.formatName = text(f, QStringLiteral("FormatName"), what, true);
        // Required, as hasVideo() and hasAudio() depend on it: 1 means no video, 2 no audio, and
        // any other number both. The codec, size and rate fields that follow are optional whatever
        // its value, and an absent number cannot be told from a written 0.
        p.audioFormat = number(f, QStringLiteral("AudioFormat"), what, true);
        p.a3DOutput = number(f, QStringLiteral("A3DOutput"), what, false);
        p.a3DDepth = number(f, QStringLiteral("A3DDepth"), what, false);
        p.a3DSwitchLR = number(f, QStringLiteral("A3DSwitchLR"), what, false);
        p.videoCodecName = text(f, QStringLiteral("VideoCodecName"), what, false);
        p.width = number(f, QStringLiteral("Width"), what, false);
        p.height = number(f, QStringLiteral("Height"), what, false);
        p.keepOriFrameRate = number(f, QStringLiteral("KeepOriFrameRate"), what, false);
        p.frameRate = number(f, QStringLiteral("FrameRate"), what, false);
        p.videoBitRate = number(f, QStringLiteral("VideoBitRate"), what, false);
        p.audioCodecName = text(f, QStringLiteral("AudioCodecName"), what, false);
        p.sampleRate = number(f, QStringLiteral("SampleRate"), what, false);
        p.audioBitRate = number(f, QStringLiteral("AudioBitRate"), what, false);
        p.channel = number(f, QStringLiteral("Channel"), what, false);
        p.extraParam = text(f, QStringLiteral("ExtraParam"), what, false);
        // The choice lists, from here to the audio bitrates, are stored as raw text; only the
        // presence of a value attribute has been checked for them.
        p.resolutions = text(f, QStringLiteral("Resolutions"), what, false);
        p.frameRates = text(f, QStringLiteral("FrameRates"), what, false);
        p.videoCodecs = text(f, QStringLiteral("VideoCodecs"), what, false);
        p.videoBitRates = text(f, QStringLiteral("VideoBitRates"), what, false);
        p.sampleRates = text(f, QStringLiteral("SampleRates"), what, false);
        p.channels = text(f, QStringLiteral("Channels"), what, false);
        p.audioCodecs = text(f, QStringLiteral("AudioCodecs"), what, false);
        p.audioBitRates = text(f, QStringLiteral("AudioBitRates"), what, false);
        m_records.profiles << p;
    }
}

// The three kinds of entry may be mixed in any order; each goes to its own list, which keeps the
// file's order. Ids are stored as written, so a repeated id gives two records.
void CatalogueSource::readSets(const QString& path)
{
    QDomElement root;
    if (!readDocument(path, &root))
        return;
    for (QDomElement entry = root.firstChildElement(); !entry.isNull();
         entry = entry.nextSiblingElement()) {
        // Read before the kind is known, since all three kinds carry an Id and use it in their
        // label.
        const QString id = entry.firstChildElement(QStringLiteral("Id")).attribute(QStringLiteral("value"));
        if (entry.tagName() == QLatin1String("ProfileSet")) {
            const QString what = QStringLiteral("profile set %1").arg(id);
            const Fields f = fields(entry, { "Id", "Groups" }, what);
            CatalogueProfileSetRecord set;
            set.line = entry.lineNumber();
            set.id = number(f, QStringLiteral("Id"), what, true);
            set.groupIDs = numberList(f, QStringLiteral("Groups"), what);
            m_records.profileSets << set;
        } else if (entry.tagName() == QLatin1String("InputFilter")) {
            const QString what = QStringLiteral("input filter %1").arg(id);
            const Fields f = fields(entry, { "Id", "Name", "Patterns", "Audio" }, what);
            CatalogueInputFilterRecord filter;
            filter.line = entry.lineNumber();
            filter.id = number(f, QStringLiteral("Id"), what, true);
            filter.name = text(f, QStringLiteral("Name"), what, true);
            filter.patterns = text(f, QStringLiteral("Patterns"), what, true);
            filter.audio = number(f, QStringLiteral("Audio"), what, true);
            m_records.inputFilters << filter;
        } else if (entry.tagName() == QLatin1String("InputSet")) {
            const QString what = QStringLiteral("input set %1").arg(id);
            const Fields f = fields(entry, { "Id", "SupportAllFiles", "Filters" }, what);
            CatalogueInputSetRecord set;
            set.line = entry.lineNumber();
            set.id = number(f, QStringLiteral("Id"), what, true);
            set.supportAllFiles = number(f, QStringLiteral("SupportAllFiles"), what, true);
            set.filterIDs = numberList(f, QStringLiteral("Filters"), what);
            m_records.inputSets << set;
        } else {
            error(entry, QStringLiteral("catalogue"), QStringLiteral("unknown entry \"%1\"").arg(entry.tagName()));
        }
    }
}
