#pragma once

#include "shellkit_global.h"

#include <QString>
#include <QStringList>

class QWidget;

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
    // The same, and when no file manager opens it the user is told which
    // folder it was, in a box over parent.
    static bool openLocalFolderOrTell(QWidget* parent, const QString& path);

    // The name of dir's sub-folder called name in any letter case (copies of
    // discs are often in lower case); empty when there is none.
    static QString folderInAnyCase(const QString& dir, const QString& name);

    // Optical drives, through the mounted volumes (OmDriveTable), and the
    // optical drives without a mounted disc.
    // Whether path lies on a volume of an optical drive.
    static bool isCDDriver(const QString& path);
    // Whether that drive holds a readable disc with a DVD's VIDEO_TS, or a
    // Blu-ray's BDMV or BDAV, folder at its root (in any case).
    static bool isDVDDiscInDriver(const QString& path);
    static bool isBDDiscInDriver(const QString& path);
    // The volume's label when path is the root of a mounted volume; else
    // empty, so that a folder on a disk is named after itself.
    static QString getCDVolumeName(const QString& path);
    // The optical drives: the mount roots of their volumes (an empty drive's
    // device), with a trailing "/".
    static QStringList getCDDrivers();
    // The mount root of the volume holding path, empty when none does: what
    // identifies a disc's drive when it leaves.
    static QString driveOf(const QString& path);
};
