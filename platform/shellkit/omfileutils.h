#pragma once

#include "shellkit_global.h"

#include <QString>

// File and folder helpers of the shell.
class SHELLKIT_EXPORT OmFileUtils
{
public:
    // The path with the platform's own separators, for showing to the user.
    static QString makeOSLikePath(const QString& path);
    // True when a file can be created in the folder. Tried for real, since
    // permission bits say nothing for root and little for network mounts.
    static bool isFolderPathWritable(const QString& path);
    // Shows the folder in the desktop's file browser; with the trace on it is
    // only written to the trace ("folder: <path>"). False when it is no folder.
    static bool openLocalFolder(const QString& path);
};
