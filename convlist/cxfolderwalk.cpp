/*
 * Lists one folder at a time with enter() and walks a whole tree with visit(), which calls itself
 * for each subfolder. The set of entered folders lives as long as the object, so one object stands
 * for one walk, and a second walk over the same tree needs a new one. The static functions
 * classify paths and do not touch that set.
 */
#include "cxfolderwalk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <dirent.h>

CxFolderWalk::Result CxFolderWalk::enter(const QString& folder, QFileInfoList& entries)
{
    entries.clear();
    const QFileInfo info(folder);
    if (!info.isDir())
        return Missing;
    const QString real = info.canonicalFilePath();
    if (real.isEmpty())
        return Missing;
    // The canonical path has its links resolved: a link inside /a/b that points to /a gives /a
    // again, which is already in the set. The insert comes before any child is visited, so
    // ancestors still being walked are caught too.
    if (m_entered.contains(real))
        return Seen;
    m_entered.insert(real);
    entries = QDir(folder).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot,
                                         QDir::Name | QDir::DirsLast);
    // Qt's listing skips names that are no valid text; they are walked too,
    // among the files by name, so that the add can say why it leaves them out.
    const QStringList undecodable = undecodableNames(folder);
    // Each name goes before the first folder or the first greater file name. The position is
    // searched anew each time because an insert invalidates iterators.
    for (const QString& name : undecodable) {
        const auto at = std::find_if(entries.begin(), entries.end(), [&name](const QFileInfo& entry) {
            return entry.isDir() || entry.fileName() > name;
        });
        entries.insert(at, QFileInfo(QDir(folder).filePath(name)));
    }
    return Listed;
}

bool CxFolderWalk::visit(const QString& folder, const FileVisitor& onFile, const Proceed& proceed,
                         bool missingSubfolderStops)
{
    QFileInfoList entries;
    switch (enter(folder, entries)) {
    case Missing:
        return false;
    // A folder seen before counts as done, so it does not stop the folders around it.
    case Seen:
        return true;
    case Listed:
        break;
    }
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            // When missingSubfolderStops is not set, a stop inside the subfolder still ends the
            // walk here if proceed() below says no again.
            if (!visit(entry.filePath(), onFile, proceed, missingSubfolderStops) && missingSubfolderStops)
                return false;
        } else {
            onFile(entry);
        }
        if (!proceed())
            return false;
    }
    return true;
}

QStringList CxFolderWalk::undecodableNames(const QString& folder)
{
    QStringList names;
    DIR* listing = ::opendir(QFile::encodeName(folder).constData());
    if (!listing)
        return names;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        // Invalid bytes turn into replacement characters, which encode to other bytes than the
        // original, so the round trip fails for just these names. The dot test also skips "." and
        // "..".
        if (name.startsWith('.') || QString::fromUtf8(name).toUtf8() == name)
            continue;
        names.append(QFile::decodeName(name));
    }
    ::closedir(listing);
    names.sort();
    return names;
}

bool CxFolderWalk::isUndecodableName(const QString& path)
{
    // A valid name may itself hold the replacement character, but then the file exists. A broken
    // link with such a name does not exist for QFileInfo, hence the separate link test.
    return path.contains(QChar::ReplacementCharacter) && !QFileInfo(path).isSymLink() && !QFileInfo::exists(path);
}

bool CxFolderWalk::isAppleAddress(const QString& path)
{
    return path.startsWith(QLatin1String("apple:"), Qt::CaseInsensitive);
}

QString CxFolderWalk::extensionOf(const QString& path)
{
    if (isAppleAddress(path)) {
        const int dot = path.lastIndexOf(QLatin1Char('.'));
        return dot < 0 ? path : path.mid(dot + 1);
    }
    return QFileInfo(path).suffix();
}
