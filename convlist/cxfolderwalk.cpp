#include "cxfolderwalk.h"

#include <QDir>
#include <QFileInfo>

CxFolderWalk::Result CxFolderWalk::enter(const QString& folder, QFileInfoList& entries)
{
    entries.clear();
    const QFileInfo info(folder);
    if (!info.isDir())
        return Missing;
    const QString real = info.canonicalFilePath();
    if (real.isEmpty())
        return Missing;
    if (m_entered.contains(real))
        return Seen;
    m_entered.insert(real);
    entries = QDir(folder).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot,
                                         QDir::Name | QDir::DirsLast);
    return Listed;
}

bool CxFolderWalk::visit(const QString& folder, const FileVisitor& onFile, const Proceed& proceed,
                         bool missingSubfolderStops)
{
    QFileInfoList entries;
    switch (enter(folder, entries)) {
    case Missing:
        return false;
    case Seen:
        return true;
    case Listed:
        break;
    }
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            if (!visit(entry.filePath(), onFile, proceed, missingSubfolderStops) && missingSubfolderStops)
                return false;
        } else {
            onFile(entry);
        }
        if (!proceed())
            return false;
    }
    return true;
}

bool CxFolderWalk::isAppleAddress(const QString& path)
{
    return path.startsWith(QLatin1String("apple:"), Qt::CaseInsensitive);
}

QString CxFolderWalk::extensionOf(const QString& path)
{
    if (isAppleAddress(path)) {
        const int dot = path.lastIndexOf(QLatin1Char('.'));
        return dot < 0 ? path : path.mid(dot + 1);
    }
    return QFileInfo(path).suffix();
}
