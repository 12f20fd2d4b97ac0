#pragma once

// Damage done to copies of the generated discs, as half-copied, scratched or
// doctored discs have it, and disc reader programs that misbehave.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/stat.h>

namespace discdamage {

inline bool replaceByFifo(const QString& path)
{
    return QFile::remove(path) && ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// The number of play items of a playlist made 0; its marks still point at them.
inline bool emptyPlaylist(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray data = file.readAll();
    if (data.size() < 40)
        return false;
    const quint32 list = quint32(uchar(data[8])) << 24 | quint32(uchar(data[9])) << 16 | quint32(uchar(data[10])) << 8
                         | uchar(data[11]);
    if (qsizetype(list) + 8 > data.size())
        return false;
    data[qsizetype(list) + 6] = 0;
    data[qsizetype(list) + 7] = 0;
    file.seek(0);
    return file.write(data) == data.size();
}

// A shell script standing in for the disc reader program.
inline bool writeScript(const QString& path, const QByteArray& body)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write("#!/bin/sh\n" + body + '\n');
    file.close();
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace discdamage
