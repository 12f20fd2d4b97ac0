/*
 * Decides whether a disc folder or image may be opened in this process. A walk over the disc's
 * folders refuses special files and builds a fingerprint from the structure files; a separate
 * reader program then reads the disc under time and output limits, and a second walk must give the
 * same fingerprint. Successful results go into a small list shared by all threads behind one lock,
 * where a later request with the same root, kind and fingerprint finds them. The reader program
 * has to mark itself with setReaderProcess before it vets a disc, so that it stops after the walk.
 */
#include "discguard.h"

#include "avlog.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <list>
#include <mutex>

#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>

extern "C" {
#include <libavutil/log.h>
}

namespace mg {

namespace {

// Counted over all folders of one walk together, subfolders included.
constexpr int MaxEntries = 50000;
constexpr int MaxDepth = 6;
// A reader that prints nothing for this long is taken to hang.
constexpr int SilenceMs = 10000;
// Holds even for a reader that keeps printing and so never falls silent.
constexpr int TotalMs = 180000;
constexpr qint64 MaxOutput = 32 * 1024 * 1024;
constexpr int KeptDiscs = 16;
const char* const ReaderName = "transcoder-discreader";

// A disc the reader got through. Root and kind name it; the fingerprint tells whether the records
// still fit what is on disk.
struct Vetted
{
    QString root;
    DiscKind kind;
    QByteArray fingerprint;
    QByteArray records;
};

// The lock guards the other three members, which callers on different threads read and change.
struct State
{
    std::mutex lock;
    std::list<Vetted> vetted; // most recent first
    bool inReader = false;
    QString program;
};

State& state()
{
    static State s;
    return s;
}

// What one walk gathers: the fingerprint when it succeeds, the reason when it fails. The entry
// count lives here so that it carries across recursive calls.
struct Walk
{
    QByteArray fingerprint; // "name size mtime" of each structure file, sorted
    QString why;
    int entries = 0;
};

// Picks the files that enter the fingerprint; the others are still checked for being regular. The
// relative path must begin with a slash for the stream test to work at the top level:
// "/BDMV/STREAM/00001.m2ts" is left out, "/BDMV/PLAYLIST/00000.mpls" is taken.
bool isStructureFile(DiscKind kind, const QByteArray& relative, const QByteArray& name)
{
    if (kind == DiscKind::Dvd) {
        const QByteArray upper = name.toUpper();
        return upper.endsWith(".IFO") || upper.endsWith(".BUP");
    }
    // Everything of a Blu-ray folder but its stream files.
    return !relative.contains("/STREAM/");
}

// What lstat says; links are followed once, to a regular file or a folder.
bool statEntry(const QByteArray& path, struct stat* st)
{
    if (::lstat(path.constData(), st) != 0)
        return false;
    // For a link, stat overwrites the link's own data with that of its target, so callers judge
    // the target. A dangling link fails here.
    if (S_ISLNK(st->st_mode) && ::stat(path.constData(), st) != 0)
        return false;
    return true;
}

QString kindText(const struct stat& st)
{
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("a FIFO");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("a socket");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QStringLiteral("a device");
    return QStringLiteral("not a regular file");
}

// Walks one folder and its subfolders, adding a line for each structure file. On failure it sets
// the reason and returns false, which ends the walk at the levels above as well. Failures inside
// the loop leave by break, not return, so that closedir is still reached.
bool walkFolder(const QByteArray& folder, const QByteArray& relative, DiscKind kind, int depth, Walk* walk,
                QList<QByteArray>* lines)
{
    DIR* dir = ::opendir(folder.constData());
    if (!dir) {
        walk->why = QStringLiteral("%1 cannot be read").arg(QFile::decodeName(folder));
        return false;
    }
    bool ok = true;
    while (dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        if (++walk->entries > MaxEntries) {
            walk->why = QStringLiteral("%1 holds too many files").arg(QFile::decodeName(folder));
            ok = false;
            break;
        }
        const QByteArray path = folder + '/' + name;
        const QByteArray rel = relative.isEmpty() ? name : relative + '/' + name;
        struct stat st;
        if (!statEntry(path, &st)) {
            walk->why = QStringLiteral("%1 cannot be read").arg(QFile::decodeName(path));
            ok = false;
            break;
        }
        if (S_ISDIR(st.st_mode)) {
            if (depth >= MaxDepth)
                continue;
            if (!walkFolder(path, rel, kind, depth + 1, walk, lines)) {
                ok = false;
                break;
            }
            continue;
        }
        if (!S_ISREG(st.st_mode)) {
            walk->why = QStringLiteral("%1 is %2").arg(QFile::decodeName(path), kindText(st));
            ok = false;
            break;
        }
        // A line reads like "VIDEO_TS/VIDEO_TS.IFO 12288 1000.5": path, size, then seconds and
        // nanoseconds of the last change. Two versions of equal size written within one second
        // thus still differ.
        if (isStructureFile(kind, '/' + rel, name))
            lines->append(rel + ' ' + QByteArray::number(qint64(st.st_size)) + ' '
                          + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.'
                          + QByteArray::number(qint64(st.st_mtim.tv_nsec)));
    }
    ::closedir(dir);
    return ok;
}

// The folders of a disc root the libraries read.
QList<QByteArray> discFolders(const QByteArray& root, DiscKind kind)
{
    QList<QByteArray> folders;
    const QList<QByteArray> names = kind == DiscKind::Dvd
                                        ? QList<QByteArray> { "VIDEO_TS", "video_ts" }
                                        : QList<QByteArray> { "BDMV", "BDAV", "CERTIFICATE", "AACS" };
    for (const QByteArray& name : names) {
        struct stat st;
        // lstat does not follow links, so a broken link with one of these names is still listed,
        // and walkDisc then refuses the disc instead of passing over it.
        if (::lstat((root + '/' + name).constData(), &st) == 0)
            folders << name;
    }
    if (folders.isEmpty() && kind == DiscKind::Dvd)
        folders << QByteArray(); // the VIDEO_TS folder itself
    return folders;
}

// Walks whatever the root is. An image file has no folders to check, so its own size and time are
// the fingerprint; a folder is searched through the subfolders discFolders names.
bool walkDisc(const QString& root, DiscKind kind, Walk* walk)
{
    const QByteArray path = QFile::encodeName(root);
    struct stat st;
    if (path.isEmpty() || !statEntry(path, &st)) {
        walk->why = QStringLiteral("%1 cannot be read").arg(root);
        return false;
    }
    if (S_ISREG(st.st_mode)) { // a disc image
        walk->fingerprint = "image " + QByteArray::number(qint64(st.st_size)) + ' '
                            + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.'
                            + QByteArray::number(qint64(st.st_mtim.tv_nsec));
        return true;
    }
    if (!S_ISDIR(st.st_mode)) {
        walk->why = QStringLiteral("%1 is %2").arg(root, kindText(st));
        return false;
    }
    // A Blu-ray root with none of the known folders leaves this list empty and still passes, with
    // an empty fingerprint; vet then leaves the verdict to the reader program.
    QList<QByteArray> lines;
    for (const QByteArray& folder : discFolders(path, kind)) {
        const QByteArray at = folder.isEmpty() ? path : path + '/' + folder;
        if (!folder.isEmpty()) {
            struct stat sub;
            if (!statEntry(at, &sub)) {
                walk->why = QStringLiteral("%1 cannot be read").arg(QFile::decodeName(at));
                return false;
            }
            if (!S_ISDIR(sub.st_mode)) {
                walk->why = QStringLiteral("%1 is %2").arg(QFile::decodeName(at), kindText(sub));
                return false;
            }
        }
        if (!walkFolder(at, folder, kind, 0, walk, &lines))
            return false;
    }
    // readdir gives no fixed order. Without sorting, an unchanged disc could yield another
    // fingerprint and be read again.
    std::sort(lines.begin(), lines.end());
    walk->fingerprint = lines.join('\n');
    return true;
}

QString programBeside(const QString& folder)
{
    const QString path = QDir(folder).filePath(QLatin1String(ReaderName));
    return QFileInfo(path).isExecutable() ? path : QString();
}

// The folder this library was loaded from.
QString libraryFolder()
{
    Dl_info info;
    // dladdr finds the loaded object that contains the given address; a function of this very file
    // therefore leads to this library, not to the main program.
    if (dladdr(reinterpret_cast<void*>(&programBeside), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

void logReaderLines(const QByteArray& text)
{
    for (const QByteArray& line : text.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        // The text goes in as an argument, not as the format, so percent signs in the reader's
        // output do no harm.
        if (!trimmed.isEmpty())
            logLine(AV_LOG_WARNING, "disc reader: %s", trimmed.constData());
    }
}

// Runs the reader program once and collects its output. The result starts as not ok and turns ok
// only at the very end, so the early returns need only set a reason.
DiscGuard::Result runReader(const QString& root, DiscKind kind, const std::atomic<bool>* cancel,
                            const std::function<void(const QByteArray&)>& progress)
{
    DiscGuard::Result result;
    const QString program = DiscGuard::readerProgram();
    if (program.isEmpty()) {
        result.why = QStringLiteral("the disc reader program %1 is missing").arg(QLatin1String(ReaderName));
        return result;
    }
    QProcess reader;
    reader.setProgram(program);
    // The arguments reach the program without a shell, so spaces or quotes in the root need no
    // escaping.
    reader.setArguments({ kind == DiscKind::Dvd ? QStringLiteral("dvd") : QStringLiteral("bd"), root });
    reader.setStandardInputFile(QProcess::nullDevice());
    reader.start();
    if (!reader.waitForStarted(10000)) {
        result.why = QStringLiteral("the disc reader program %1 does not start").arg(program);
        return result;
    }
    QElapsedTimer total, quiet;
    total.start();
    quiet.start();
    QByteArray out, err;
    qsizetype scanned = 0;
    // Takes what has arrived and reports complete progress lines. scanned is the start of the
    // first line not yet ended: with "P 1\nP 2" received, "P 1" is reported, scanned becomes 4,
    // and "P 2" waits for its newline. Output on either channel restarts the silence clock.
    auto drain = [&] {
        const QByteArray got = reader.readAllStandardOutput();
        const QByteArray errors = reader.readAllStandardError();
        if (!got.isEmpty() || !errors.isEmpty())
            quiet.restart();
        out += got;
        err += errors;
        // Only the tail of the error text is kept, so a chatty reader cannot fill memory.
        if (err.size() > 65536)
            err = err.right(32768);
        for (qsizetype nl = out.indexOf('\n', scanned); nl >= 0; nl = out.indexOf('\n', scanned)) {
            if (progress && out.at(scanned) == 'P')
                progress(out.mid(scanned, nl - scanned));
            scanned = nl + 1;
        }
    };
    auto stop = [&](const QString& why) {
        reader.kill();
        reader.waitForFinished(2000);
        result.why = why;
    };
    for (;;) {
        // The short wait sets the pace of the loop: output, cancel and the limits are looked at
        // about every 20 ms.
        const bool finished = reader.waitForFinished(20);
        drain();
        // Tested before cancel and the limits, so a reader that has just ended is judged by its
        // exit and output.
        if (finished || reader.state() == QProcess::NotRunning)
            break;
        if (cancel && cancel->load()) {
            stop(QStringLiteral("cancelled"));
            return result;
        }
        if (quiet.elapsed() > SilenceMs || total.elapsed() > TotalMs) {
            // The message names the limit that was hit: 10 s for silence, 180 s for the whole run.
            stop(QStringLiteral("the disc reader did not answer within %1 s on %2")
                     .arg((quiet.elapsed() > SilenceMs ? SilenceMs : TotalMs) / 1000)
                     .arg(root));
            logReaderLines(err);
            return result;
        }
        if (out.size() > MaxOutput) {
            stop(QStringLiteral("the disc reader wrote too much on %1").arg(root));
            return result;
        }
    }
    // Takes output still buffered after the loop; the end mark tested below may be in it.
    drain();
    logReaderLines(err);
    if (reader.exitStatus() == QProcess::CrashExit) {
        result.why = QStringLiteral("the disc reader crashed on %1").arg(root);
        return result;
    }
    // Exit code 0 alone is not enough: the output must also close with a line ending in "E", or
    // records cut short would pass as complete.
    if (reader.exitCode() != 0 || !out.endsWith("E\n")) {
        result.why = reader.exitCode() == 2 ? QStringLiteral("%1 holds no readable disc").arg(root)
                                            : QStringLiteral("the disc reader failed on %1 (exit code %2)")
                                                  .arg(root)
                                                  .arg(reader.exitCode());
        return result;
    }
    result.ok = true;
    result.records = out;
    return result;
}

} // namespace

QString cleanDiscRoot(const QString& root)
{
    QString path = root;
    // "/disc//" becomes "/disc", while "/" stays as it is. Spellings that differ only in closing
    // slashes thus share one kept entry.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

bool DiscGuard::filesAreRegular(const QString& root, DiscKind kind, QString* why)
{
    Walk walk;
    const bool ok = walkDisc(cleanDiscRoot(root), kind, &walk);
    if (!ok && why)
        *why = walk.why;
    return ok;
}

// Walks first, then looks for a kept result, and starts the reader only when there is none. The
// walk is repeated on each call, since the fingerprint is what shows that a kept result is still
// good.
DiscGuard::Result DiscGuard::vet(const QString& rootPath, DiscKind kind, const std::atomic<bool>* cancel,
                                 const std::function<void(const QByteArray&)>& progress)
{
    installLogRouting();
    Result result;
    const QString root = cleanDiscRoot(rootPath);
    Walk walk;
    if (!walkDisc(root, kind, &walk)) {
        result.why = walk.why;
        return result;
    }
    State& s = state();
    {
        std::lock_guard<std::mutex> guard(s.lock);
        result.fingerprint = walk.fingerprint;
        // Inside the reader program the walk is the whole check; going on would have the reader
        // start another reader. The records stay empty in this case.
        if (s.inReader) {
            result.ok = true;
            return result;
        }
        for (auto it = s.vetted.begin(); it != s.vetted.end(); ++it) {
            if (it->root == root && it->kind == kind && it->fingerprint == walk.fingerprint) {
                // splice moves the entry to the front without copying it, and the iterator stays
                // valid for the lines below. The order decides which disc is dropped first.
                s.vetted.splice(s.vetted.begin(), s.vetted, it);
                result.ok = true;
                result.records = it->records;
                return result;
            }
        }
    }
    // The lock is not held here, since a run may take minutes. Two threads may therefore read the
    // same disc at once; the removal before the insertion below keeps it to one entry.
    result = runReader(root, kind, cancel, progress);
    // runReader returned a fresh result, which wiped the fingerprint set earlier.
    result.fingerprint = walk.fingerprint;
    if (!result.ok)
        return result;
    // The files read must still be those walked before.
    Walk after;
    if (!walkDisc(root, kind, &after) || after.fingerprint != walk.fingerprint) {
        result.ok = false;
        // An empty reason means the second walk succeeded but gave another fingerprint.
        result.why = after.why.isEmpty() ? QStringLiteral("%1 changed while it was read").arg(root) : after.why;
        return result;
    }
    std::lock_guard<std::mutex> guard(s.lock);
    // Drops the entry for an older state of this disc, which could no longer match.
    s.vetted.remove_if([&](const Vetted& v) { return v.root == root && v.kind == kind; });
    s.vetted.push_front({ root, kind, walk.fingerprint, result.records });
    while (int(s.vetted.size()) > KeptDiscs)
        s.vetted.pop_back();
    return result;
}

void DiscGuard::forget()
{
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    // Results already handed out are copies and stay usable; the next vet of a disc runs the
    // reader again.
    s.vetted.clear();
}

void DiscGuard::setReaderProcess(bool inReader)
{
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.inReader = inReader;
}

void DiscGuard::setReaderProgram(const QString& path)
{
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.program = path;
}

// A program set by hand wins and is returned without a check that it exists. Otherwise the folders
// are searched in order at each call, and an empty string means that none holds an executable
// reader.
QString DiscGuard::readerProgram()
{
    {
        State& s = state();
        std::lock_guard<std::mutex> guard(s.lock);
        if (!s.program.isEmpty())
            return s.program;
    }
    QString found;
    // applicationDirPath needs an application object, which a host that merely loads this library
    // may not have.
    if (QCoreApplication::instance())
        found = programBeside(QCoreApplication::applicationDirPath());
    if (found.isEmpty()) {
        // The installed and the built tree keep the programs in bin/ beside lib/.
        const QString libs = libraryFolder();
        if (!libs.isEmpty())
            found = programBeside(libs + QStringLiteral("/../bin"));
        if (found.isEmpty() && !libs.isEmpty())
            found = programBeside(libs);
    }
#ifdef TRANSCODER_BUILD_PROGRAMS
    // Tests and tools of the build tree run from folders of their own.
    if (found.isEmpty())
        found = programBeside(QStringLiteral(TRANSCODER_BUILD_PROGRAMS));
#endif
    return found;
}

} // namespace mg
