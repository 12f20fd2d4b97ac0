/*
 * Splits an engine address into the kind of source and the parts needed to open it. Address::parse
 * tries the known schemes in turn and hands the rest to the parser for files, DVD titles or
 * Blu-ray items. Those set the kind only once the parts have passed their checks, so an early
 * return leaves the address Invalid.
 */
#include "address.h"

#include <QFileInfo>

namespace mg {

namespace {

// Disc numbers are short decimal numbers; signs, spaces and other digits are refused.
bool parseNumber(const QString& text, int maxDigits, int* value)
{
    // The digit limit, at most 6 here, also keeps the sum below well inside an int.
    if (text.isEmpty() || text.size() > maxDigits)
        return false;
    int n = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        n = n * 10 + (c.unicode() - '0');
    }
    *value = n;
    return true;
}

// "/media/dvd//" becomes "/media/dvd", while a lone "/" is kept as the root directory.
QString withoutTrailingSlashes(QString root)
{
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root;
}

bool takeScheme(const QString& address, const char* scheme, QString* rest)
{
    const QLatin1String prefix(scheme);
    if (!address.startsWith(prefix, Qt::CaseInsensitive))
        return false;
    *rest = address.mid(prefix.size());
    return true;
}

// "<root>/<number>": the number follows the last "/".
bool splitRootAndNumber(const QString& rest, QString* root, QString* number)
{
    // The slash stays with the left part, so "/3" gives root "/" and number "3" instead of an
    // empty root.
    const int slash = rest.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return false;
    *root = withoutTrailingSlashes(rest.left(slash + 1));
    *number = rest.mid(slash + 1);
    return !root->isEmpty();
}

Address parseDvd(const QString& rest)
{
    Address a;
    QString root, numbers;
    if (!splitRootAndNumber(rest, &root, &numbers))
        return a;
    const int colon = numbers.indexOf(QLatin1Char(':'));
    int title = 0, chapter = 0;
    // Parser-mode titles are numbered vts * 1000 + pgc, so titles take up to six digits.
    if (!parseNumber(colon < 0 ? numbers : numbers.left(colon), 6, &title) || title < 1)
        return a;
    // A colon needs a number after it: "3:" is refused, while "3:0" means the same as "3".
    if (colon >= 0 && !parseNumber(numbers.mid(colon + 1), 4, &chapter))
        return a;
    a.kind = Address::Dvd;
    a.root = root;
    a.title = title;
    a.chapter = chapter;
    return a;
}

Address parseBd(const QString& rest, bool streamFile)
{
    Address a;
    QString root, number;
    int n = 0;
    if (!splitRootAndNumber(rest, &root, &number) || !parseNumber(number, 5, &n))
        return a;
    a.root = root;
    if (!streamFile) {
        a.kind = Address::BdPlaylist;
        a.playlist = n;
        return a;
    }
    a.kind = Address::BdFile;
    a.clip = n;
    // Clip 12 becomes "00012.m2ts", padded to five digits as the stream files are named.
    const QString name = QStringLiteral("%1.m2ts").arg(n, 5, 10, QLatin1Char('0'));
    const QString bdmv = root + QLatin1String("/BDMV/STREAM/") + name;
    const QString bdav = root + QLatin1String("/BDAV/STREAM/") + name;
    // BDAV is chosen only when its file exists and the BDMV one does not. With neither there, the
    // BDMV path is returned, so a valid address does not prove that the file exists.
    a.file = (!QFileInfo::exists(bdmv) && QFileInfo::exists(bdav)) ? bdav : bdmv;
    return a;
}

Address fileAddress(const QString& path)
{
    Address a;
    // A zero character would end the path early in C file functions, which would then open another
    // file.
    if (path.isEmpty() || path.contains(QChar(0)))
        return a;
    a.kind = Address::File;
    a.file = path;
    return a;
}

} // namespace

Address Address::parse(const QString& address)
{
    QString rest;
    if (takeScheme(address, "ufile:", &rest))
        return fileAddress(rest);
    if (takeScheme(address, "udvd:", &rest))
        return parseDvd(rest);
    if (takeScheme(address, "ubd:", &rest))
        return parseBd(rest, false);
    if (takeScheme(address, "ubf:", &rest))
        return parseBd(rest, true);
    if (takeScheme(address, "apple:", &rest)) {
        // Only a local file may follow; the engine reads QuickTime files itself.
        if (!rest.startsWith(QLatin1Char('/')))
            return Address();
        return fileAddress(rest);
    }
    // Text with none of these schemes is a path as it stands; an unknown prefix simply stays part
    // of the file name.
    return fileAddress(address);
}

} // namespace mg
