#pragma once

// Copies a folder tree for a test: in lower case, as copies of discs often
// are, and leaving out entries of the given names.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

inline bool copyTree(const QString& from, const QString& to, bool lowerCase = false, const QStringList& skip = {})
{
    QDir().mkpath(to);
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (skip.contains(entry.fileName()))
            continue;
        const QString name = lowerCase ? entry.fileName().toLower() : entry.fileName();
        const QString target = to + QLatin1Char('/') + name;
        if (entry.isDir() ? !copyTree(entry.filePath(), target, lowerCase, skip) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}
