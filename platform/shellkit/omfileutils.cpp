/*
 * Tests, opens and searches folders, and answers questions about optical drives. The drive
 * questions go to the current OmDriveTable, whose volumeOf maps a path to its volume; the disc
 * tests then look for a known folder at that volume's root. Nothing is remembered between calls.
 */
#include "omfileutils.h"

#include "omdrivetable.h"
#include "ommessagebox.h"
#include "omproductinfo.h"
#include "omtrace.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUrl>

QString OmFileUtils::makeOSLikePath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

bool OmFileUtils::isFolderPathWritable(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(QDir::fromNativeSeparators(path));
    if (!info.isDir())
        return false;
    // Qt replaces the X's with random characters, so the probe does not hit an existing file, and
    // its destructor removes it on return.
    QTemporaryFile probe(info.absoluteFilePath() + QStringLiteral("/.transcoder-write-XXXXXX"));
    return probe.open();
}

bool OmFileUtils::openLocalFolder(const QString& path)
{
    const QFileInfo info(QDir::fromNativeSeparators(path));
    if (path.isEmpty() || !info.isDir())
        return false;
    // The folder was tested first, so a missing one fails in the same way with the trace on or
    // off.
    if (OmTrace::isEnabled()) {
        OmTrace::write(QStringLiteral("folder"), info.absoluteFilePath());
        return true;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

bool OmFileUtils::openLocalFolderOrTell(QWidget* parent, const QString& path)
{
    if (openLocalFolder(path))
        return true;
    OmMessageBox::warning(parent, OmProductInfo::instance()->productName(),
                          QCoreApplication::translate("OmFileUtils", "The folder %1 could not be opened.")
                              .arg(makeOSLikePath(QDir::fromNativeSeparators(path))),
                          QMessageBox::Ok, QMessageBox::Ok);
    return false;
}

QString OmFileUtils::folderInAnyCase(const QString& dir, const QString& name)
{
    // Sorting makes the choice repeatable when a case-sensitive file system holds both "bdmv" and
    // "BDMV". The name is returned as it is on disk, so a caller can build a working path from it.
    const QStringList folders = QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& folder : folders)
        if (folder.compare(name, Qt::CaseInsensitive) == 0)
            return folder;
    return QString();
}

namespace {

// One of the folders is enough. An empty drive is turned away first, since its root is a device
// such as "/dev/sr0" and has no folders to list.
bool discInDrive(const QString& path, std::initializer_list<const char*> folders)
{
    OmDriveTable::Volume volume;
    if (!OmDriveTable::current()->volumeOf(path, &volume) || !volume.optical || !volume.discReady)
        return false;
    for (const char* folder : folders)
        if (!OmFileUtils::folderInAnyCase(volume.root, QLatin1String(folder)).isEmpty())
            return true;
    return false;
}

} // namespace

bool OmFileUtils::isCDDriver(const QString& path)
{
    OmDriveTable::Volume volume;
    return OmDriveTable::current()->volumeOf(path, &volume) && volume.optical;
}

bool OmFileUtils::isDVDDiscInDriver(const QString& path)
{
    return discInDrive(path, { "VIDEO_TS" });
}

bool OmFileUtils::isBDDiscInDriver(const QString& path)
{
    // A disc recorded with only BDAV is read as a Blu-ray as well.
    return discInDrive(path, { "BDMV", "BDAV" });
}

QString OmFileUtils::getCDVolumeName(const QString& path)
{
    OmDriveTable::Volume volume;
    // The path is cleaned for the comparison: "/media/disc/" gives the label,
    // "/media/disc/VIDEO_TS" gives an empty string.
    if (!OmDriveTable::current()->volumeOf(path, &volume) || volume.root != QDir::cleanPath(path))
        return QString();
    return volume.label;
}

QStringList OmFileUtils::getCDDrivers()
{
    QStringList roots;
    // A root of "/" already ends in a slash and is not given a second one.
    for (const OmDriveTable::Volume& v : OmDriveTable::current()->volumes())
        if (v.optical)
            roots << (v.root.endsWith(QLatin1Char('/')) ? v.root : v.root + QLatin1Char('/'));
    return roots;
}

QString OmFileUtils::driveOf(const QString& path)
{
    OmDriveTable::Volume volume;
    // This root has no trailing slash (except "/" itself), as in OmDriveWatcher::discRemoved, so
    // the two compare directly; entries of getCDDrivers do not.
    return OmDriveTable::current()->volumeOf(path, &volume) ? volume.root : QString();
}
