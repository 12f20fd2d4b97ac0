/*
 * Keeps an output under a random temporary name in the target's folder until it is complete, then
 * renames it. create() opens the folder and makes the locked file, openContext() hands out FFmpeg
 * I/O contexts over that one descriptor, and commit() or remove() ends the file's life. Names are
 * resolved against the open folder descriptor, so the rename stays within the folder create()
 * opened. Contexts must be closed before commit() or remove(), since both close the descriptor the
 * contexts use. An m_fd of -1 means there is no file, which makes remove() harmless to repeat.
 */
#include "outputfile.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace mg {

namespace {

// ".mg" + 8 letters or digits + ".part": 16 bytes, within any folder's limit.
constexpr char Prefix[] = ".mg";
constexpr char Suffix[] = ".part";
constexpr int RandomLength = 8;
constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr int BufferSize = 1 << 16;

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Where one I/O context is in the file.
struct Cursor
{
    // Each context has a position of its own and uses pread and pwrite, so several can be open on
    // one descriptor without moving each other.
    int fd = -1;
    int64_t position = 0;
};

// A pread of 0 bytes is the end of the file, which FFmpeg expects as AVERROR_EOF. A call broken
// off by a signal is repeated; a short read is passed on as it is.
int readBytes(void* opaque, uint8_t* buffer, int size)
{
    auto* c = static_cast<Cursor*>(opaque);
    for (;;) {
        const ssize_t n = ::pread(c->fd, buffer, size_t(size), c->position);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return AVERROR(errno);
        if (n == 0)
            return AVERROR_EOF;
        c->position += n;
        return int(n);
    }
}

// A short write is carried on: if 4096 of 65536 bytes are taken, the next call writes the other
// 61440 from buffer + 4096. FFmpeg sees either the whole block written or an error.
int writeBytes(void* opaque, uint8_t* buffer, int size)
{
    auto* c = static_cast<Cursor*>(opaque);
    int done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(c->fd, buffer + done, size_t(size - done), c->position);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return AVERROR(errno);
        done += int(n);
        c->position += n;
    }
    return done;
}

// Moves only the cursor, never the descriptor's own offset. AVSEEK_SIZE asks for the file's size
// and leaves the position alone; AVSEEK_FORCE is a hint and is masked out first. From the end of a
// 1000-byte file an offset of -100 gives 900; a result below zero is refused and changes nothing.
int64_t seekBytes(void* opaque, int64_t offset, int whence)
{
    auto* c = static_cast<Cursor*>(opaque);
    struct stat st;
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        return ::fstat(c->fd, &st) == 0 ? int64_t(st.st_size) : AVERROR(errno);
    case SEEK_SET:
        break;
    case SEEK_CUR:
        offset += c->position;
        break;
    case SEEK_END:
        if (::fstat(c->fd, &st) != 0)
            return AVERROR(errno);
        offset += st.st_size;
        break;
    default:
        return AVERROR(EINVAL);
    }
    if (offset < 0)
        return AVERROR(EINVAL);
    c->position = offset;
    return offset;
}

// Device and inode together identify a file, whatever name led to it.
bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

OutputFile::~OutputFile()
{
    remove();
    if (m_folder >= 0)
        ::close(m_folder);
}

bool OutputFile::isTemporaryName(const QByteArray& name)
{
    const int prefix = int(sizeof Prefix - 1), suffix = int(sizeof Suffix - 1);
    // The length must be exactly 3 + 8 + 5 = 16 bytes, as in .mgabc12345.part.
    if (name.size() != prefix + RandomLength + suffix || !name.startsWith(Prefix) || !name.endsWith(Suffix))
        return false;
    // strchr also finds the zero that ends Letters, so a zero byte in the name is ruled out
    // separately.
    for (int i = prefix; i < prefix + RandomLength; ++i)
        if (!std::strchr(Letters, name[i]) || name[i] == 0)
            return false;
    return true;
}

int OutputFile::removeStale(const QString& folder)
{
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return 0;
    // fdopendir takes over the descriptor it is given and closedir closes it, so the listing gets
    // a duplicate and dir stays usable for the calls below.
    const int listed = ::dup(dir);
    DIR* entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!entries) {
        if (listed >= 0)
            ::close(listed);
        ::close(dir);
        return 0;
    }
    int removed = 0;
    while (const dirent* e = ::readdir(entries)) {
        const QByteArray name(e->d_name);
        if (!isTemporaryName(name))
            continue;
        // Only a regular file of ours, and only when no writer holds its lock:
        // a writer keeps it for its whole life, and a killed one lets go.
        // Nothing else of that name is even opened.
        struct stat opened, named;
        if (::fstatat(dir, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode)
            || named.st_uid != ::geteuid() || !(named.st_mode & S_IWUSR))
            continue;
        // The name may have changed hands since the check: O_NOFOLLOW refuses a link and
        // O_NONBLOCK keeps a FIFO from stalling the open. The checks are then repeated on the
        // descriptor itself.
        const int fd = ::openat(dir, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A finished conversion whose rename failed is read-only: kept.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid()
            && (opened.st_mode & S_IWUSR)
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::fstatat(dir, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(opened, named)
            && ::unlinkat(dir, name.constData(), 0) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(entries);
    ::close(dir);
    return removed;
}

// Makes the temporary file for a target and leaves it open and locked. An uncommitted file of an
// earlier call is removed first. On failure the folder may stay open; the next call or the
// destructor closes it.
bool OutputFile::create(const QString& target, QString* error)
{
    remove();
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    if (m_folder >= 0)
        ::close(m_folder);
    m_folder = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0) {
        *error = errno == ENOENT || errno == ENOTDIR
                     ? QStringLiteral("the output folder %1 does not exist").arg(folder)
                     : QStringLiteral("cannot open the output folder %1: %2").arg(folder, systemError(errno));
        return false;
    }
    m_targetName = QFile::encodeName(info.fileName());
    // A name already taken, or a file lost to a cleaner, costs one attempt and a new random name;
    // any other error of the open ends the search at once.
    for (int attempt = 0; attempt < 32; ++attempt) {
        QByteArray name(Prefix);
        for (int i = 0; i < RandomLength; ++i)
            name += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
        name += Suffix;
        const int fd = ::openat(m_folder, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            *error = QStringLiteral("cannot write in the output folder %1: %2").arg(folder, systemError(errno));
            return false;
        }
        // A cleaner of another run may have taken the new file for a stale one
        // between its creation and the lock: then the name is no longer ours.
        struct stat opened, named;
        // The lock comes before the comparison: once it is held, a cleaner's own flock fails, so a
        // name that still leads to this inode stays ours.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &opened) != 0
            || ::fstatat(m_folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(opened, named)) {
            ::close(fd);
            continue;
        }
        // The read-only mark tells a kept finished file: a live one is writable.
        if (!(opened.st_mode & S_IWUSR))
            ::fchmod(fd, (opened.st_mode & 07777) | S_IWUSR);
        m_fd = fd;
        m_name = name;
        m_path = QDir::cleanPath(folder + QLatin1Char('/') + QFile::decodeName(name));
        return true;
    }
    *error = QStringLiteral("cannot find a free temporary name in %1").arg(folder);
    return false;
}

AVIOContext* OutputFile::openContext(bool write)
{
    if (m_fd < 0)
        return nullptr;
    // Reopening for writing starts the same inode afresh, so the lock and the temporary name stay
    // valid.
    if (write && ::ftruncate(m_fd, 0) != 0)
        return nullptr;
    auto* buffer = static_cast<unsigned char*>(av_malloc(BufferSize));
    auto* cursor = new Cursor { m_fd, 0 };
    AVIOContext* context = buffer ? avio_alloc_context(buffer, BufferSize, write ? 1 : 0, cursor, &readBytes,
                                                       write ? &writeBytes : nullptr, &seekBytes)
                                  : nullptr;
    // av_free accepts null, so this covers both a failed buffer and a failed context.
    if (!context) {
        av_free(buffer);
        delete cursor;
        return nullptr;
    }
    return context;
}

// Flushes what a writing context still buffers, then frees the cursor, the buffer and the context.
// The buffer is taken from the context because FFmpeg may have replaced the one allocated in
// openContext(). The caller's pointer becomes null; the descriptor stays open.
void OutputFile::closeContext(AVIOContext** context)
{
    if (!context || !*context)
        return;
    if ((*context)->write_flag)
        avio_flush(*context);
    delete static_cast<Cursor*>((*context)->opaque);
    av_freep(&(*context)->buffer);
    avio_context_free(context);
}

bool OutputFile::commit(QString* error)
{
    if (m_fd < 0) {
        *error = QStringLiteral("the output file is not open");
        return false;
    }
    // The rename replaces an existing target in one step. The descriptor, and with it the lock, is
    // let go only afterwards, so no cleaner finds the finished file unlocked under its temporary
    // name.
    if (::renameat(m_folder, m_name.constData(), m_folder, m_targetName.constData()) != 0) {
        *error = systemError(errno);
        keepFinished(error);
        return false;
    }
    ::close(m_fd);
    m_fd = -1;
    m_name.clear();
    return true;
}

void OutputFile::keepFinished(QString* error)
{
    // The work is done: it is never thrown away. First a visible name beside
    // the target; where the folder takes no new name at all, the temporary
    // one, marked read-only so that no cleaner takes it for a stale file.
    const QFileInfo target(QFile::decodeName(m_targetName));
    // The extension is kept at the end: clip.mp4 becomes something like "clip (unsaved
    // k3x9ab).mp4".
    const QString suffix = target.suffix().isEmpty() ? QString() : QLatin1Char('.') + target.suffix();
    QByteArray kept;
    for (int attempt = 0; attempt < 8 && kept.isEmpty(); ++attempt) {
        QByteArray letters;
        for (int i = 0; i < 6; ++i)
            letters += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
        const QByteArray name = QFile::encodeName(target.completeBaseName() + QStringLiteral(" (unsaved ")
                                                  + QString::fromLatin1(letters) + QLatin1Char(')') + suffix);
        // renameat2 with RENAME_NOREPLACE is not everywhere: a hard link never replaces.
        if (::linkat(m_folder, m_name.constData(), m_folder, name.constData(), 0) == 0) {
            ::unlinkat(m_folder, m_name.constData(), 0);
            kept = name;
        } else if (errno != EEXIST) {
            // Only a name already in use is worth another try; a folder or file system that
            // refuses the link would refuse the next one too.
            break;
        }
    }
    // Without the owner's write bit, removeStale() passes the file over even though its lock is
    // released below.
    if (kept.isEmpty()) {
        ::fchmod(m_fd, 0444);
        kept = m_name;
    }
    const QString folder = QFileInfo(m_path).absolutePath();
    m_path = QDir::cleanPath(folder + QLatin1Char('/') + QFile::decodeName(kept));
    *error += QStringLiteral("; the converted file is kept as %1").arg(m_path);
    ::close(m_fd);
    // With the descriptor marked closed, a later remove() or the destructor leaves the kept file
    // alone.
    m_fd = -1;
    m_name.clear();
}

// Does nothing once commit() has run, whether the rename worked or the file was kept. The name
// goes before the descriptor is closed, so the lock covers the file until it is gone.
void OutputFile::remove()
{
    if (m_fd < 0)
        return;
    ::unlinkat(m_folder, m_name.constData(), 0);
    ::close(m_fd);
    m_fd = -1;
    m_name.clear();
}

} // namespace mg
