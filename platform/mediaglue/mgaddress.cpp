/*
 * Builds and takes apart the prefixed addresses by which sources and targets are named. It works
 * on the text alone and never looks at the disk, so an address may name something that does not
 * exist. For input addresses toFilePath undoes inputAddress: a path that already starts with
 * "ufile:" gets a second prefix, and just one is removed.
 */
#include "mgaddress.h"

#include <QDir>

const char* const MgAddress::FilePrefix = "ufile:";

QString MgAddress::inputAddress(const QString& path)
{
    if (path.startsWith(QLatin1String("udvd:")) || path.startsWith(QLatin1String("ubd:"))
        || path.startsWith(QLatin1String("ubf:"), Qt::CaseInsensitive)
        || path.startsWith(QLatin1String("apple:"), Qt::CaseInsensitive))
        return path;
    return QLatin1String(FilePrefix) + path;
}

QString MgAddress::outputAddress(const QString& folder, const QString& baseName, const QString& extension)
{
    return QLatin1String(FilePrefix) + folder + QLatin1Char('/') + baseName + extension;
}

QString MgAddress::toFilePath(const QString& address)
{
    if (address.startsWith(QLatin1String(FilePrefix)))
        return address.mid(int(qstrlen(FilePrefix)));
    return address;
}

bool MgAddress::isDVDPath(const QString& path)
{
    return path.startsWith(QLatin1String("udvd:"), Qt::CaseInsensitive);
}

bool MgAddress::isBDPath(const QString& path)
{
    return path.startsWith(QLatin1String("ubd:"), Qt::CaseInsensitive)
           || path.startsWith(QLatin1String("ubf:"), Qt::CaseInsensitive);
}

QString MgAddress::dvdTitleAddress(const QString& dvdRootWithSlash, int title)
{
    return QStringLiteral("udvd:%1/%2").arg(dvdRootWithSlash).arg(title);
}

QString MgAddress::dvdChapterAddress(const QString& dvdRootWithSlash, int title, int chapter)
{
    return QStringLiteral("udvd:%1/%2:%3").arg(dvdRootWithSlash).arg(title).arg(chapter);
}

int MgAddress::bdFileNumber(const QString& fileName)
{
    const QString stem = fileName.section(QLatin1Char('.'), 0, 0);
    if (stem.isEmpty())
        return -1;
    // The digits are checked by hand because toInt would also take a sign, as in "+5.mpls". Its ok
    // flag then catches numbers too large for an int, so "99999999999.mpls" gives -1 too.
    for (const QChar c : stem)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    bool ok = false;
    const int n = stem.toInt(&ok, 10);
    return ok ? n : -1;
}

static QString bdRoot(const QString& discRoot)
{
    QString root = QDir::fromNativeSeparators(discRoot);
    // Trailing slashes go because the address formats add their own: "/media/disc/" with playlist
    // 800 becomes "ubd:/media/disc/800". A lone "/" is kept, so the root directory does not turn
    // into an empty path.
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root;
}

QString MgAddress::bdPlaylistAddress(const QString& discRoot, int playlist)
{
    return QStringLiteral("ubd:%1/%2").arg(bdRoot(discRoot)).arg(playlist);
}

QString MgAddress::bdStreamFileAddress(const QString& discRoot, int clip)
{
    return QStringLiteral("ubf:%1/%2").arg(bdRoot(discRoot)).arg(clip);
}
