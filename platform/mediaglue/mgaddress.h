#pragma once

#include "mediaglue_global.h"

#include <QString>

// The text forms under which sources and targets are handed to the engine:
// "ufile:" for a file, "udvd:" for a DVD title or chapter, "ubd:" and "ubf:" for
// Blu-ray playlists and stream files, "apple:" for a source the engine reads itself.
class MEDIAGLUE_EXPORT MgAddress
{
public:
    static const char* const FilePrefix; // "ufile:"

    // The form an input item stores: "udvd:" and "ubd:" (exact case) and "ubf:"
    // and "apple:" (any case) stay as they are, everything else gets "ufile:".
    static QString inputAddress(const QString& path);
    // "ufile:" + folder + "/" + base name + extension.
    static QString outputAddress(const QString& folder, const QString& baseName, const QString& extension);
    // Back to a file path: removes one leading "ufile:"; other prefixes stay.
    static QString toFilePath(const QString& address);

    static bool isDVDPath(const QString& path); // "udvd:", any case
    static bool isBDPath(const QString& path); // "ubd:" or "ubf:", any case

    static QString dvdTitleAddress(const QString& dvdRootWithSlash, int title);
    static QString dvdChapterAddress(const QString& dvdRootWithSlash, int title, int chapter);
    // The number of a Blu-ray file name: "00800.mpls" gives 800; -1 when the
    // part before the first "." is not a decimal number.
    static int bdFileNumber(const QString& fileName);
    static QString bdPlaylistAddress(const QString& discRoot, int playlist);
    static QString bdStreamFileAddress(const QString& discRoot, int clip);
};
