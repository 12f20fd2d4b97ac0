// The probe benchmark: probes every file given (or every file of the folders
// given) with a thumbnail, first one at a time on one thread, then on N
// threads at once, and prints the time per probe and the files per second.
//
//   mg_bench probe [--threads N] [--rounds R] [--no-thumbnails] [--save FOLDER] PATH...

#include "benchmarks.h"

#include "mediaglue.h"
#include "mgtext.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// Measures probing twice over the same list of files: first file by file on the calling thread,
// with a line for each, then with a pool of threads that share one job counter. Folders are
// expanded to files before anything is timed. Each file gets one untimed probe first, whose
// outcome fills the table and the saved thumbnails, so the parallel part always runs on files
// already probed.
const QSize ThumbnailSize(160, 120);

// The picture is meant to be used only when taken is true; ok tells of the probe itself.
struct Outcome
{
    bool ok = false;
    bool taken = false;
    QImage picture;
};

// Keeps all its state in locals, since the pool calls it from several threads at once. Without
// thumbnails taken stays false, so the table shows "no".
Outcome probeOnce(const QString& path, bool thumbnails)
{
    Outcome o;
    AVFileMediaInfo info;
    mgClear(info);
    if (thumbnails)
        o.ok = QFFPreviewWrapper::GetFileInfoAndThumbnail(path, &info, ThumbnailSize, o.picture, o.taken);
    else
        o.ok = QFFPreviewWrapper::GetFileInfo(path, &info);
    return o;
}

// Takes the files directly inside a folder, sorted by name, and does not go down into subfolders.
// The order of the arguments is kept, and a file named twice is probed twice.
QStringList collect(const QStringList& paths)
{
    QStringList files;
    for (const QString& p : paths) {
        const QFileInfo fi(p);
        if (fi.isDir()) {
            const QFileInfoList entries = QDir(p).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
            for (const QFileInfo& e : entries)
                files << e.absoluteFilePath();
        } else if (fi.isFile()) {
            files << fi.absoluteFilePath();
        } else {
            std::fprintf(stderr, "mg_bench: skipping %s (not a file or folder)\n", qPrintable(p));
        }
    }
    return files;
}

} // namespace

int probeBenchmark(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Probe and thumbnail throughput of the media engine."));
    parser.addHelpOption();
    const QCommandLineOption threadsOption(QStringLiteral("threads"), QStringLiteral("Threads for the parallel run."),
                                           QStringLiteral("N"), QStringLiteral("8"));
    const QCommandLineOption roundsOption(QStringLiteral("rounds"), QStringLiteral("Times every file is probed."),
                                          QStringLiteral("R"), QStringLiteral("20"));
    const QCommandLineOption plainOption(QStringLiteral("no-thumbnails"), QStringLiteral("Probe without thumbnails."));
    const QCommandLineOption saveOption(QStringLiteral("save"), QStringLiteral("Write each thumbnail as a PNG here."),
                                        QStringLiteral("FOLDER"));
    parser.addOptions({ threadsOption, roundsOption, plainOption, saveOption });
    parser.addPositionalArgument(QStringLiteral("path"), QStringLiteral("Files or folders to probe."), QStringLiteral("PATH..."));
    parser.process(arguments);

    const int threads = std::max(1, parser.value(threadsOption).toInt());
    const int rounds = std::max(1, parser.value(roundsOption).toInt());
    const bool thumbnails = !parser.isSet(plainOption);
    const QStringList files = collect(parser.positionalArguments());
    // Also guards the average and the modulo below, which divide by the number of files.
    if (files.isEmpty()) {
        std::fprintf(stderr, "mg_bench: nothing to probe\n");
        return 2;
    }

    // One warm-up probe per file, so the page cache and FFmpeg's tables are ready.
    std::printf("%-40s %6s %6s %10s\n", "file", "probe", "thumb", "ms/probe");
    double singleTotal = 0;
    for (const QString& f : files) {
        const Outcome first = probeOnce(f, thumbnails);
        // The full file name is kept before ".png", so a.mp4 and a.mkv in one folder get separate
        // pictures.
        if (parser.isSet(saveOption) && first.taken)
            first.picture.save(QDir(parser.value(saveOption)).filePath(QFileInfo(f).fileName() + QStringLiteral(".png")));
        QElapsedTimer timer;
        timer.start();
        for (int r = 0; r < rounds; ++r)
            probeOnce(f, thumbnails);
        // Nanoseconds to milliseconds per round: 50,000,000 ns over 20 rounds is 2.5 ms.
        const double ms = timer.nsecsElapsed() / 1e6 / rounds;
        singleTotal += ms;
        std::printf("%-40s %6s %6s %10.2f\n", qPrintable(QFileInfo(f).fileName()), first.ok ? "true" : "false",
                    first.taken ? "yes" : "no", ms);
    }
    // The total is a sum of averages, one per file. Two files at 2 ms and 6 ms give 8, so 4.00 ms
    // per probe and 1000 * 2 / 8 = 250 files/s.
    std::printf("one thread: %.2f ms per probe on average, %.0f files/s\n", singleTotal / files.size(),
                1000.0 * files.size() / singleTotal);

    const int jobs = int(files.size()) * rounds;
    std::atomic<int> next { 0 };
    QElapsedTimer timer;
    timer.start();
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            // Every number is handed out once, and the modulo walks the list in rounds: with 3
            // files and 20 rounds there are 60 jobs, and job 3 is the first file again. Each
            // thread ends on the first number that is not below jobs.
            for (int j = next++; j < jobs; j = next++)
                probeOnce(files[j % files.size()], thumbnails);
        });
    // The threads use locals of this function by reference, so they must end before it returns.
    // The time read afterwards includes starting and joining them.
    for (std::thread& t : pool)
        t.join();
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("%d threads: %d probes%s in %.3f s = %.0f files/s\n", threads, jobs,
                thumbnails ? " with thumbnails" : "", seconds, jobs / seconds);
    return 0;
}
