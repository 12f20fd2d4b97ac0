#pragma once

#include "cxvideoeditor_global.h"

#include <QFileInfoList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// The order and the rules in which an add walks a folder tree, shared by the
// count before the load and by the loader so that both see the same files:
// folders and files without hidden or system entries, files first, each by
// name. A folder that the walk already entered, reached again through a
// link, is not entered twice, so a link back to an ancestor cannot make the
// walk endless.
class CXVIDEOEDITOR_EXPORT CxFolderWalk
{
public:
    enum Result {
        Missing, // not a folder (any more)
        Seen, // entered before in this walk
        Listed
    };

    Result enter(const QString& folder, QFileInfoList& entries);

    // Visits every file below folder in walk order. After each entry, a file
    // or a whole subfolder, proceed() decides whether the walk goes on. A
    // subfolder that cannot be walked (stopped, or gone) ends the walk of the
    // folders around it when missingSubfolderStops is set. False when the
    // folder is missing or the walk was stopped.
    using FileVisitor = std::function<void(const QFileInfo&)>;
    using Proceed = std::function<bool()>;
    bool visit(const QString& folder, const FileVisitor& onFile, const Proceed& proceed, bool missingSubfolderStops);

    // The extension an add tests: the suffix of a file, and for an "apple:"
    // address the text after its last "." (all of it without one).
    static QString extensionOf(const QString& path);
    static bool isAppleAddress(const QString& path);
    // A name the file system holds that is no valid text: it was read with
    // replacement characters, and the path it became names nothing. Such
    // files are walked too, so that the add can say why it leaves them out.
    static bool isUndecodableName(const QString& path);

private:
    // The entries of folder, but hidden ones, whose names are no valid text,
    // as read with replacement characters.
    static QStringList undecodableNames(const QString& folder);

    QSet<QString> m_entered;
};
