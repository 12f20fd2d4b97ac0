#include "omfileutils.h"

#include "omtrace.h"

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
