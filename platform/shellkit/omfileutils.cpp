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
    QTemporaryFile probe(info.absoluteFilePath() + QStringLiteral("/.transcoder-write-XXXXXX"));
    return probe.open();
}

bool OmFileUtils::openLocalFolder(const QString& path)
{
    const QFileInfo info(QDir::fromNativeSeparators(path));
    if (path.isEmpty() || !info.isDir())
        return false;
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

namespace {

bool hasRootFolder(const QString& root, const QString& name)
{
    const QDir dir(root);
    const QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& folder : folders)
        if (folder.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool discInDrive(const QString& path, const char* folder)
{
    OmDriveTable::Volume volume;
    return OmDriveTable::current()->volumeOf(path, &volume) && volume.optical && volume.discReady
           && hasRootFolder(volume.root, QLatin1String(folder));
}

} // namespace

bool OmFileUtils::isCDDriver(const QString& path)
{
    OmDriveTable::Volume volume;
    return OmDriveTable::current()->volumeOf(path, &volume) && volume.optical;
}

bool OmFileUtils::isDVDDiscInDriver(const QString& path)
{
    return discInDrive(path, "VIDEO_TS");
}

bool OmFileUtils::isBDDiscInDriver(const QString& path)
{
    return discInDrive(path, "BDMV");
}

QString OmFileUtils::getCDVolumeName(const QString& path)
{
    OmDriveTable::Volume volume;
    if (!OmDriveTable::current()->volumeOf(path, &volume) || volume.root != QDir::cleanPath(path))
        return QString();
    return volume.label;
}

QStringList OmFileUtils::getCDDrivers()
{
    QStringList roots;
    for (const OmDriveTable::Volume& v : OmDriveTable::current()->volumes())
        if (v.optical)
            roots << (v.root.endsWith(QLatin1Char('/')) ? v.root : v.root + QLatin1Char('/'));
    return roots;
}

QString OmFileUtils::driveOf(const QString& path)
{
    OmDriveTable::Volume volume;
    return OmDriveTable::current()->volumeOf(path, &volume) ? volume.root : QString();
}
