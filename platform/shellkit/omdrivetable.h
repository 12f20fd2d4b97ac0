#pragma once

#include "shellkit_global.h"

#include <QList>
#include <QString>

// The mounted volumes as the disc code sees them. The system's table reads
// the mount table, sysfs and the drives' own status; tests put in a table of
// their own with setCurrent.
class SHELLKIT_EXPORT OmDriveTable
{
public:
    struct Volume
    {
        QString root; // mount point, without a trailing "/"
        QString device; // "/dev/sr0"
        QString label; // the volume's name
        bool optical = false; // an optical drive
        bool discReady = false; // the drive reports a disc that can be read
    };

    virtual ~OmDriveTable();
    virtual QList<Volume> volumes() const = 0;

    // The mounted volume holding path: the one with the longest root that is
    // path itself or one of its folders. False when none holds it.
    bool volumeOf(const QString& path, Volume* volume) const;

    // The optical drives named under a sysfs block folder (normally
    // /sys/class/block) whose device is not among mountedDevices: empty
    // drives, or discs not mounted. Such a drive has no mount root, so its
    // root is its device ("/dev/sr0"); it never reports a disc.
    static QList<Volume> unmountedOpticalDrives(const QString& sysBlockDir, const QStringList& mountedDevices);

    // The table in use: the system's unless a test set another. Not owned.
    static OmDriveTable* current();
    static void setCurrent(OmDriveTable* table);
};
