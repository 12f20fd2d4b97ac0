/*
 * Lists the mounted volumes plus the optical drives that have none, and finds the volume a path
 * lies on. The system's table walks Qt's mounted volumes and passes the devices it saw to
 * unmountedOpticalDrives, which adds the remaining drives. volumeOf works on whatever volumes()
 * returns, so replacing the table changes its answers too. No list is kept, so a call sees the
 * state of that moment.
 */
#include "omdrivetable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// "/media/disc/" becomes "/media/disc", while a lone "/" survives because of the size check.
// volumeOf relies on this form when it appends its own slash.
QString withoutTrailingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// A block device is optical when the kernel calls its SCSI type 5 (CD/DVD)
// or names it as it names optical drives.
bool isOpticalDevice(const QString& device, const QString& sysBlockDir = QStringLiteral("/sys/class/block"))
{
    const QString name = QFileInfo(device).fileName();
    // Sources without a device node, such as tmpfs, stop here.
    if (!device.startsWith(QLatin1String("/dev/")) || name.isEmpty())
        return false;
    QFile type(QStringLiteral("%1/%2/device/type").arg(sysBlockDir, name));
    // The sysfs value ends in a line break, hence the trimming before the comparison.
    if (type.open(QIODevice::ReadOnly) && type.readAll().trimmed() == "5")
        return true;
    return name.startsWith(QLatin1String("sr"));
}

bool driveHasDisc(const QString& device)
{
    // Non-blocking: an empty tray must not make the caller wait.
    const int fd = ::open(QFile::encodeName(device).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A failed ioctl returns -1, which differs from CDS_DISC_OK and so counts as no disc.
    const int status = ::ioctl(fd, CDROM_DRIVE_STATUS, CDSL_CURRENT);
    ::close(fd);
    return status == CDS_DISC_OK;
}

class SystemDriveTable : public OmDriveTable
{
public:
    QList<Volume> volumes() const override
    {
        QList<Volume> list;
        QStringList mounted;
        for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
            if (!storage.isValid())
                continue;
            Volume v;
            v.root = withoutTrailingSlash(storage.rootPath());
            v.device = QString::fromLocal8Bit(storage.device());
            v.label = storage.name();
            v.optical = isOpticalDevice(v.device);
            // The drive is asked last, so the devices of other volumes are not opened.
            v.discReady = v.optical && storage.isReady() && driveHasDisc(v.device);
            list.append(v);
            mounted << v.device;
        }
        return list + unmountedOpticalDrives(QStringLiteral("/sys/class/block"), mounted);
    }
};

OmDriveTable* s_current = nullptr;

} // namespace

OmDriveTable::~OmDriveTable() = default;

bool OmDriveTable::volumeOf(const QString& path, Volume* volume) const
{
    const QString clean = QDir::cleanPath(path);
    if (clean.isEmpty())
        return false;
    // The longest root wins: for "/media/disc/VIDEO_TS" both "/" (1) and "/media/disc" (11) hold
    // the path, and 11 is kept. The slash appended above stops "/media/disc" from claiming
    // "/media/disc2". With equal roots the first stays, and without a match *volume is left
    // untouched.
    int best = -1;
    for (const Volume& v : volumes()) {
        const bool holds = clean == v.root || v.root == QLatin1String("/")
                           || clean.startsWith(v.root + QLatin1Char('/'));
        if (holds && v.root.size() > best) {
            best = int(v.root.size());
            *volume = v;
        }
    }
    return best >= 0;
}

QList<OmDriveTable::Volume> OmDriveTable::unmountedOpticalDrives(const QString& sysBlockDir,
                                                                 const QStringList& mountedDevices)
{
    QList<Volume> drives;
    const QStringList names = QDir(sysBlockDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QString& name : names) {
        Volume v;
        v.device = QStringLiteral("/dev/") + name;
        if (mountedDevices.contains(v.device) || !isOpticalDevice(v.device, sysBlockDir))
            continue;
        v.root = v.device;
        v.optical = true;
        drives.append(v);
    }
    return drives;
}

OmDriveTable* OmDriveTable::current()
{
    // Built on the first call and kept until the program ends; setCurrent(nullptr) brings it back
    // into use.
    static SystemDriveTable system;
    return s_current ? s_current : &system;
}

void OmDriveTable::setCurrent(OmDriveTable* table)
{
    s_current = table;
}
