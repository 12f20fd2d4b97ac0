/*
 * Reads a whole file into memory, but only if it is a regular one within a size limit. The type
 * and size are checked on the opened descriptor, so they describe the very file that is read even
 * if the path is replaced meanwhile. Every way out after a successful open closes the descriptor,
 * and on failure the caller's bytes stay untouched.
 */
#include "mgregularfile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool MgRegularFile::isRegular(const QString& path)
{
    // stat follows symbolic links, so a link to a regular file counts as regular.
    struct stat info;
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

bool MgRegularFile::read(const QString& path, qint64 maxBytes, QByteArray* bytes, Fault* fault)
{
    auto fail = [fault](Fault f) {
        if (fault)
            *fault = f;
        return false;
    };
    if (fault)
        *fault = NoFault;
    if (path.isEmpty())
        return fail(Missing);
    // O_NONBLOCK: opening a FIFO for reading returns at once instead of
    // waiting for a writer; fstat then tells what it is.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(errno == ENOENT ? Missing : Unreadable);
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return fail(Unreadable);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(NotRegular);
    }
    if (info.st_size > maxBytes) {
        ::close(fd);
        return fail(TooLarge);
    }
    QByteArray data;
    data.resize(qsizetype(info.st_size));
    qint64 done = 0;
    // One call may deliver less than was asked for, so reading goes on from done until the size is
    // reached.
    while (done < data.size()) {
        const ssize_t n = ::read(fd, data.data() + done, std::size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return fail(Unreadable);
        }
        if (n == 0)
            break; // cut short while we read
        done += n;
    }
    // What grows after the fstat is not read.
    ::close(fd);
    // A file that shrank from 100 to 60 bytes during the read is returned as 60 bytes and counts
    // as success.
    data.resize(qsizetype(done));
    if (bytes)
        *bytes = data;
    return true;
}

QString MgRegularFile::faultText(Fault fault)
{
    switch (fault) {
    case NoFault:
        return QString();
    case Missing:
        return QStringLiteral("does not exist");
    case NotRegular:
        return QStringLiteral("is not a regular file");
    case TooLarge:
        return QStringLiteral("is too large");
    case Unreadable:
        break;
    }
    return QStringLiteral("cannot be read");
}
