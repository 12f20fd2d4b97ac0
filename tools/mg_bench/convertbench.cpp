// The conversion benchmark: makes a 10-second 720p yuv420p input once, then
// converts it in turns with our converter and with the ffmpeg command line,
// with the same settings (x264 veryfast at 2000 kbit/s, AAC at 128 kbit/s,
// 8 threads), checks that both outputs have the same pixel format, profile,
// frames and duration, so that the two did the same work, and prints the
// medians. The last line is "ratio N.NN", our wall time over ffmpeg's.
//
//   mg_bench convert [--runs N] [--threads N] [--dir FOLDER]

#include "benchmarks.h"

#include "mediaglue.h"
#include "mgtext.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

// Times the same conversion in two ways, in this process and through a child ffmpeg, and keeps a
// wall and a processor time for each run. The input is made on first use, probed once and given to
// both sides, which alternate within every run. After the last run the two output files are
// described and compared, and the medians are printed with their ratio. The settings stand in two
// places, the output record and the ffmpeg arguments, and must be changed together or the
// comparison fails or loses its meaning.
struct Timing
{
    double wall = 0.0;
    double cpu = 0.0;
};

// Adds user and system time, seconds and microseconds apart: 1.6 s of user and 0.5 s of system
// time give 1 + 1100000 / 1e6 = 2.1. RUSAGE_SELF takes in all threads of this process;
// RUSAGE_CHILDREN takes in only children that have ended and been waited for.
double cpuSeconds(int who)
{
    rusage u {};
    getrusage(who, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Blocks until ffmpeg ends, for ten minutes at most. The timer starts before the process does, so
// launching it is part of the wall time; wall may be null when nobody needs the time. Whatever
// ffmpeg writes to stderr goes straight to this program's stderr.
bool runFfmpeg(const QStringList& args, double* wall)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    p.start(QStringLiteral("ffmpeg"), args);
    // The wait comes first because the exit status and code mean something only once the process
    // has ended. It also fails when ffmpeg could not be started.
    const bool ok = p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (wall)
        *wall = timer.nsecsElapsed() / 1e9;
    return ok;
}

bool makeInput(const QString& path)
{
    // The size is 0 for a missing file as well as for an empty one, so both are made anew, and a
    // file with content is reused by later runs.
    if (QFileInfo(path).size() > 0)
        return true;
    std::printf("making %s\n", qPrintable(path));
    return runFfmpeg({ QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                       QStringLiteral("-nostdin"), QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                       QStringLiteral("-i"), QStringLiteral("testsrc=size=1280x720:rate=30"), QStringLiteral("-f"),
                       QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=sample_rate=48000"),
                       QStringLiteral("-t"), QStringLiteral("10"), QStringLiteral("-c:v"), QStringLiteral("libx264"),
                       QStringLiteral("-preset"), QStringLiteral("veryfast"), QStringLiteral("-pix_fmt"),
                       QStringLiteral("yuv420p"), QStringLiteral("-c:a"),
                       QStringLiteral("aac"), QStringLiteral("-b:a"), QStringLiteral("128k"), path },
                     nullptr);
}

} // namespace

// Runs one conversion to its end by spinning a local event loop until convertStopped arrives. A
// canceled conversion counts as failed. The wall time is written on failure too; cpuSpent may be
// null, but wallSeconds and log may not.
bool runEngine(const CIInput& input, const QString& target, int threads, double* wallSeconds, double* cpuSpent,
               QString* log)
{
    COOutput out;
    mgClear(out);
    mgSetPath(out.path, QStringLiteral("ufile:") + target);
    mgSetText(out.formatName, QByteArray("mp4"));
    mgSetText(out.videoCodec, QByteArray("libx264"));
    mgSetText(out.audioCodec, QByteArray("aac"));
    out.frameRate = -1;
    // Bits per second, the same as "2000k" in runCommandLine. The sample rate, the channels and
    // the audio bitrate below have their twins there as well.
    out.videoBitrate = 2000000;
    out.sampleRate = 48000;
    out.channels = 2;
    out.audioBitrate = 128000;
    mgSetText(out.extraParams, QByteArray("-preset veryfast"));

    QFFConverterWrapper converter;
    QEventLoop loop;
    // Stays true unless convertStopped reports a clean end, so a loop left in another way counts
    // as a failure.
    bool failed = true;
    QObject::connect(&converter, &QFFConverterWrapper::convertStopped, &loop, [&](bool error, bool canceled) {
        failed = error || canceled;
        loop.quit();
    });
    // The text is appended, so the caller gets the whole log in one string and can print it when
    // the conversion fails.
    QObject::connect(&converter, &QFFConverterWrapper::gotOutputLog, &loop, [log](const QString& text) {
        *log += text;
    });
    converter.Init(QString(), false, QSize(), threads);
    // The converter gets the addresses of both records; they stay alive until this function
    // returns, which is after the loop has ended.
    converter.AddTask(&out, &input);
    // Both clocks are read after Init and AddTask, so that part of the set-up is in neither
    // figure.
    const double cpu = cpuSeconds(RUSAGE_SELF);
    QElapsedTimer timer;
    timer.start();
    converter.Start();
    loop.exec();
    *wallSeconds = timer.nsecsElapsed() / 1e9;
    if (cpuSpent)
        *cpuSpent = cpuSeconds(RUSAGE_SELF) - cpu;
    return !failed;
}

namespace {

// The first -threads stands before -i and applies to the decoder, the second to the encoder. The
// two -map options take the first video and the first audio stream, to match the streams
// convertBenchmark puts in the engine's record.
bool runCommandLine(const QString& input, const QString& target, int threads, Timing* t)
{
    const QString n = QString::number(threads);
    // The children's total only grows when a child has been waited for, and ffmpeg runs one at a
    // time here, so the difference belongs to this run alone.
    const double cpu = cpuSeconds(RUSAGE_CHILDREN);
    const bool ok = runFfmpeg({ QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                                QStringLiteral("-nostdin"), QStringLiteral("-y"), QStringLiteral("-threads"), n,
                                QStringLiteral("-i"), input, QStringLiteral("-map"), QStringLiteral("0:v:0"),
                                QStringLiteral("-map"), QStringLiteral("0:a:0"), QStringLiteral("-c:v"),
                                QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("veryfast"),
                                QStringLiteral("-b:v"), QStringLiteral("2000k"), QStringLiteral("-threads"), n,
                                QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-ar"),
                                QStringLiteral("48000"), QStringLiteral("-ac"), QStringLiteral("2"),
                                QStringLiteral("-b:a"), QStringLiteral("128k"), QStringLiteral("-f"),
                                QStringLiteral("mp4"), target },
                              &t->wall);
    t->cpu = cpuSeconds(RUSAGE_CHILDREN) - cpu;
    return ok;
}

// What must be equal for two outputs to be the same work.
struct Output
{
    QString pixelFormat;
    QString profile;
    int frames = 0;
    double duration = 0.0;

    bool sameWorkAs(const Output& o) const
    {
        // The duration may differ a little, as containers round it: 10.000 and 10.023 pass, 10.060
        // does not. A single lost picture at 30 fps is only about 0.033 s and would pass that
        // test, but the exact frame count catches it.
        return pixelFormat == o.pixelFormat && profile == o.profile && frames == o.frames
               && std::abs(duration - o.duration) < 0.05;
    }
};

// Fills the record from two probes: the duration comes from the engine's own, the other fields
// from ffprobe. Frames are counted as video packets, which needs no decoding.
bool describe(const QString& file, Output* out)
{
    AVFileMediaInfo info;
    mgClear(info);
    if (!QFFPreviewWrapper::GetFileInfo(file, &info))
        return false;
    out->duration = info.duration;
    QProcess p;
    p.start(QStringLiteral("ffprobe"),
            { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"), QStringLiteral("v:0"),
              QStringLiteral("-count_packets"), QStringLiteral("-show_entries"),
              QStringLiteral("stream=pix_fmt,profile,nb_read_packets"), QStringLiteral("-of"),
              QStringLiteral("default=noprint_wrappers=1"), file });
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return false;
    bool ok = false;
    // Each line has the form key=value, so "nb_read_packets=300" sets frames to 300. The value is
    // everything after the first equals sign, and lines with other keys are passed over.
    for (const QString& line : QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QString key = line.section(QLatin1Char('='), 0, 0).trimmed();
        const QString value = line.section(QLatin1Char('='), 1).trimmed();
        if (key == QLatin1String("pix_fmt"))
            out->pixelFormat = value;
        else if (key == QLatin1String("profile"))
            out->profile = value;
        else if (key == QLatin1String("nb_read_packets"))
            out->frames = value.toInt(&ok);
    }
    // Becomes true only through a packet count that is a number, so a file without a video stream
    // is not taken as described.
    return ok;
}

// Works on its own copy, so the caller's order of runs is kept. An odd count gives the middle
// value, {3, 1, 2} giving 2; an even one gives the mean of the middle two, {4, 1, 2, 3} giving
// 2.5; an empty list gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0.0 : n % 2 ? v[n / 2]
                                : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

} // namespace

int convertBenchmark(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Our converter against the ffmpeg command line."));
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Runs of each."), QStringLiteral("N"),
                                        QStringLiteral("5"));
    const QCommandLineOption threadsOption(QStringLiteral("threads"), QStringLiteral("Threads of each."),
                                           QStringLiteral("N"), QStringLiteral("8"));
    const QCommandLineOption dirOption(QStringLiteral("dir"), QStringLiteral("Folder for the input and outputs."),
                                       QStringLiteral("FOLDER"), QDir::temp().filePath(QStringLiteral("mg_bench")));
    parser.addOptions({ runsOption, threadsOption, dirOption });
    parser.process(arguments);
    // A text that is no number converts to 0, which is raised to 1 like any smaller value; the
    // same goes for the threads.
    const int runs = std::max(1, parser.value(runsOption).toInt());
    const int threads = std::max(1, parser.value(threadsOption).toInt());
    const QDir dir(parser.value(dirOption));
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "mg_bench: cannot make %s\n", qPrintable(dir.path()));
        return 2;
    }

    const QString input = dir.filePath(QStringLiteral("bench720-420.mp4"));
    if (!makeInput(input)) {
        std::fprintf(stderr, "mg_bench: cannot make %s (is ffmpeg installed?)\n", qPrintable(input));
        return 2;
    }
    CIInput record;
    mgClear(record);
    mgSetPath(record.path, QStringLiteral("ufile:") + input);
    // An audio stream is required because audios[0] is read just below and the ffmpeg command maps
    // 0:a:0.
    if (!QFFPreviewWrapper::GetFileInfo(input, &record.mediaInfo) || record.mediaInfo.audio_count < 1) {
        std::fprintf(stderr, "mg_bench: cannot probe %s\n", qPrintable(input));
        return 2;
    }
    record.videoStream = record.mediaInfo.video_index;
    record.audioStream = record.mediaInfo.audios[0].stream_index;
    record.subtitleStream = -1;
    record.effect.volume = 256;

    const QString ours = dir.filePath(QStringLiteral("engine.mp4"));
    const QString theirs = dir.filePath(QStringLiteral("ffmpeg.mp4"));
    std::vector<double> engineWall, engineCpu, ffmpegWall, ffmpegCpu;
    // One engine run and one ffmpeg run per pass, so a slow change in the machine's load falls on
    // both series. The first failure ends the benchmark without medians.
    for (int i = 0; i < runs; ++i) {
        Timing e, f;
        QString log;
        if (!runEngine(record, ours, threads, &e.wall, &e.cpu, &log)) {
            std::fprintf(stderr, "mg_bench: our conversion failed:\n%s", qPrintable(log));
            return 1;
        }
        if (!runCommandLine(input, theirs, threads, &f)) {
            std::fprintf(stderr, "mg_bench: the ffmpeg conversion failed\n");
            return 1;
        }
        std::printf("run %d: engine %.3f s (cpu %.2f s) | ffmpeg %.3f s (cpu %.2f s)\n", i + 1, e.wall, e.cpu, f.wall,
                    f.cpu);
        // Output to a file or pipe is buffered, and the flush lets each run be seen as it ends.
        std::fflush(stdout);
        engineWall.push_back(e.wall);
        engineCpu.push_back(e.cpu);
        ffmpegWall.push_back(f.wall);
        ffmpegCpu.push_back(f.cpu);
    }

    Output our, their;
    // Every run overwrites the same two files, so these are the outputs of the last one.
    if (!describe(ours, &our) || !describe(theirs, &their)) {
        std::fprintf(stderr, "mg_bench: cannot read the outputs\n");
        return 1;
    }
    std::printf("pixel format: engine %s, ffmpeg %s | profile: engine %s, ffmpeg %s\n", qPrintable(our.pixelFormat),
                qPrintable(their.pixelFormat), qPrintable(our.profile), qPrintable(their.profile));
    std::printf("frames: engine %d, ffmpeg %d | duration: engine %.3f s, ffmpeg %.3f s\n", our.frames, their.frames,
                our.duration, their.duration);
    // A difference does not hold back the figures: they are printed after the warning, and only
    // the exit code tells a script not to use them.
    const bool same = our.sameWorkAs(their);
    if (!same)
        std::printf("the outputs differ: the timings do not compare like with like\n");
    // The ratio is taken between the two medians, not as the median of each run's ratio: 1.2 s
    // against 1.0 s prints 1.20, and above 1 the engine is the slower one.
    const double e = median(engineWall), f = median(ffmpegWall);
    std::printf("engine %.2f s (cpu %.1f s) | ffmpeg %.2f s (cpu %.1f s) | ratio %.2f\n", e, median(engineCpu), f,
                median(ffmpegCpu), f > 0 ? e / f : 0.0);
    return same ? 0 : 1;
}
