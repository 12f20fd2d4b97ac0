// Plays a 1080p H.264 file through the preview at its own frame rate and
// prints what it cost: the pictures shown and skipped, and the processor time
// of the run against that of decoding the same file alone with the same
// decoder settings, so the difference is what the preview adds.
//
// With --edit it pauses on a picture instead and changes the brightness
// again and again, printing the time from each change to its new picture
// (the median of --changes changes).
//
//   mg_preview_bench [--hint WxH] [--rounds N] [--source WxH] [--folder DIR] [--edit [--changes N]] [FILE]
//
// Without FILE a 10 s 30 fps H.264 + AAC file of the --source size (1920x1080
// unless told) is made once in the folder (ffmpeg must be installed).

#include "mediaglue.h"
#include "mgaddress.h"
#include "mgtext.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include <sys/resource.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

// Sets the processor time of a preview against that of plain decoding, or times how fast a paused
// preview answers an edit. In each round the file is first decoded with FFmpeg directly and then
// played in an event loop until the preview stops; the medians of both are subtracted at the end.
// Processor time is read for the whole process, so the decoder's and the preview's threads are
// included and the two must not run at once. The edit mode shares the input record but waits for
// single pictures instead.
double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

bool makeInput(const QString& path, const QSize& size)
{
    // Existence is enough of a test because the final name appears only by the rename at the end,
    // after ffmpeg has succeeded.
    if (QFileInfo::exists(path))
        return true;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 { "-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                   QStringLiteral("testsrc2=size=%1x%2:rate=30").arg(size.width()).arg(size.height()), "-f", "lavfi", "-i", "sine=sample_rate=48000", "-t", "10",
                   "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "128k",
                   path + ".part.mp4" });
    // Waits ten minutes at most, and also fails when ffmpeg cannot be started.
    if (!ffmpeg.waitForFinished(600000) || ffmpeg.exitCode() != 0) {
        std::fprintf(stderr, "mg_preview_bench: ffmpeg failed: %s\n", ffmpeg.readAllStandardError().constData());
        return false;
    }
    // An encode that was cut short leaves only the .part.mp4 file, which the next run overwrites
    // through -y. That name still ends in .mp4 because ffmpeg picks the container by it.
    return QFile::rename(path + ".part.mp4", path);
}

struct DecodeFigures
{
    int frames = 0;
    double cpu = 0.0;
    double wall = 0.0;
};

// The preview's decoder, alone: same codec, same threads, every frame.
DecodeFigures decodeOnly(const QString& path)
{
    DecodeFigures f;
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return f;
    avformat_find_stream_info(fmt, nullptr);
    const int index = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVCodec* codec = avcodec_find_decoder(fmt->streams[index]->codecpar->codec_id);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(ctx, fmt->streams[index]->codecpar);
    // The count may be reported as 0, which becomes 1; 2 cores give 2 threads and 16 give 4.
    ctx->thread_count = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    avcodec_open2(ctx, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // Read after the file and decoder are open, so the figures cover reading and decoding only.
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    // One packet may yield no picture or several, so this takes pictures until the decoder returns
    // an error code, which it also does when it merely needs more input or has reached the end.
    auto drain = [&] {
        while (avcodec_receive_frame(ctx, frame) >= 0) {
            ++f.frames;
            av_frame_unref(frame);
        }
    };
    while (av_read_frame(fmt, packet) >= 0) {
        if (packet->stream_index == index && avcodec_send_packet(ctx, packet) >= 0)
            drain();
        // Done for packets of other streams too, since av_read_frame hands over a new reference
        // each time.
        av_packet_unref(packet);
    }
    // A null packet tells the decoder that the input has ended. It then gives out the pictures it
    // still held for reordering or threading; without this the frame count would come out short.
    avcodec_send_packet(ctx, nullptr);
    drain();
    f.cpu = cpuSeconds() - cpu0;
    f.wall = wall.elapsed() / 1000.0;
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&ctx);
    avformat_close_input(&fmt);
    return f;
}

// The delivered pictures are counted here from signals, while shown and skipped are read from the
// engine's log and stay -1 when the log has no such line.
struct PreviewFigures
{
    int delivered = 0;
    int shown = -1;
    int skipped = -1;
    double cpu = 0.0;
    double wall = 0.0;
    bool error = false;
    QString header; // the engine's line on what plays and on which clock
};

// The input record of a file as the list makes it, edits at their defaults.
std::unique_ptr<CIInput> inputFor(const QString& path)
{
    auto input = std::make_unique<CIInput>();
    mgClear(*input);
    mgSetPath(input->path, MgAddress::inputAddress(path));
    if (!QFFPreviewWrapper::GetFileInfo(path, &input->mediaInfo))
        return nullptr;
    const AVFileMediaInfo& info = input->mediaInfo;
    input->editFlags = EditLoadedDefault;
    input->effect.volume = 256;
    // The crop covers the whole picture, so nothing is cut off.
    input->crop.width = info.width;
    input->crop.height = info.height;
    input->zoomMode = 1;
    input->watermark.transparency = 50;
    input->videoStream = info.video_index;
    input->audioStream = info.audio_count > 0 ? info.audios[0].stream_index : -1;
    return input;
}

PreviewFigures preview(const QString& path, const QSize& hint)
{
    PreviewFigures f;
    // Declared before the wrapper, which gets a plain pointer to it, so the record is destroyed
    // after the wrapper.
    const std::unique_ptr<CIInput> input = inputFor(path);
    if (!input) {
        f.error = true;
        return f;
    }
    const AVFileMediaInfo& info = input->mediaInfo;

    QFFPreviewWrapper wrapper;
    QString log;
    QEventLoop loop;
    QObject::connect(&wrapper, &QFFPreviewWrapper::gotOutputRender, [&] {
        QImage picture;
        // The picture is fetched as a viewer would do it, so that cost is in the measured time;
        // only signals that yield a picture are counted.
        if (wrapper.retrieveOutputRender(picture))
            ++f.delivered;
    });
    QObject::connect(&wrapper, &QFFPreviewWrapper::gotOutputLog, [&](const QString& text) { log += text; });
    QObject::connect(&wrapper, &QFFPreviewWrapper::previewStopped, [&](bool error) {
        f.error = error;
        loop.quit();
    });
    // The masks round the picture size down, the width to a multiple of 8 and the height to one of
    // 4: 1920x1080 stays as it is, 1366x766 becomes 1360x764.
    if (!wrapper.Init(false, QSize(), hint, QSize(info.width & ~7, info.height & ~3), false, 0, input.get())) {
        f.error = true;
        return f;
    }
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    wrapper.Play();
    // Ends the wait after two minutes even if previewStopped never comes. Bound to the loop, the
    // timer does nothing once the loop is gone.
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
    f.cpu = cpuSeconds() - cpu0;
    f.wall = wall.elapsed() / 1000.0;
    // Handles events still queued when the loop was left, so that late log text is in the string
    // before it is searched.
    QCoreApplication::processEvents();
    // The text must match the engine's log line to the letter: "298 pictures shown, 2 skipped"
    // gives 298 and 2.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("(\\d+) pictures shown, (\\d+) skipped")).match(log);
    if (m.hasMatch()) {
        f.shown = m.captured(1).toInt();
        f.skipped = m.captured(2).toInt();
    }
    for (const QString& line : log.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("preview of ")))
            f.header = line;
    return f;
}

// For an even count this takes the upper of the middle two, so {1, 2, 3, 4} gives 3.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Milliseconds from each brightness change of a paused preview to its
// picture; empty when the preview failed.
std::vector<double> editLatencies(const QString& path, const QSize& hint, int changes)
{
    std::vector<double> latencies;
    const std::unique_ptr<CIInput> input = inputFor(path);
    if (!input)
        return latencies;
    const AVFileMediaInfo& info = input->mediaInfo;
    QFFPreviewWrapper wrapper;
    QEventLoop loop;
    int pictures = 0;
    bool failed = false;
    // Counts every picture besides waking the loop. A quit has no effect on a loop that is not
    // running, so the waiting code must go by the count.
    QObject::connect(&wrapper, &QFFPreviewWrapper::gotOutputRender, [&] {
        ++pictures;
        loop.quit();
    });
    // A paused preview is not expected to stop by itself, so any stop before the end counts as a
    // failure, whatever its error flag says.
    QObject::connect(&wrapper, &QFFPreviewWrapper::previewStopped, [&](bool) {
        failed = true;
        loop.quit();
    });
    if (!wrapper.Init(false, QSize(), hint, QSize(info.width & ~7, info.height & ~3), false, 0, input.get()))
        return latencies;
    // Waits until the count differs from the one the caller noted, or until 20 s have passed. A
    // picture that came before the call is seen at once without entering the loop. The timer is
    // local, so it cannot fire into a later wait.
    auto waitForPicture = [&](int seen) {
        QTimer timeout;
        timeout.setSingleShot(true);
        QObject::connect(&timeout, &QTimer::timeout, &loop, [&] {
            failed = true;
            loop.quit();
        });
        timeout.start(20000);
        while (pictures == seen && !failed)
            loop.exec();
        return !failed;
    };
    // Starts in the middle of the file; the first picture must arrive before any edit is timed.
    wrapper.SeekPos(int(info.duration / 2));
    wrapper.PauseAfterPlay();
    if (!waitForPicture(0))
        return latencies;
    // Let the reader fill its queue, as it has when the user gets to a slider.
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    // A picture that arrives meanwhile also quits this loop, so the 300 ms are an upper limit.
    loop.exec();
    CIEffect effect = input->effect;
    for (int i = 0; i < changes; ++i) {
        // Gives 10, 30.5, 11, 31.5 and so on. Even steps give whole numbers and odd ones end in
        // .5, and both series rise, so no value comes twice and every call is a real change.
        effect.brightness = 10 + (i % 2) * 20 + i * 0.5;
        // Noted before the change is sent; read afterwards, it might already include the new
        // picture, and the wait would then be for one more.
        const int seen = pictures;
        QElapsedTimer timer;
        timer.start();
        wrapper.SetEffect(&effect);
        // Drops the times gathered so far, so main reports a failure rather than a median of fewer
        // changes.
        if (!waitForPicture(seen))
            return {};
        latencies.push_back(timer.nsecsElapsed() / 1e6);
    }
    wrapper.Stop();
    return latencies;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({ "hint", "Size of the rendered pictures.", "WxH", "640x360" });
    parser.addOption({ "rounds", "Runs of each kind.", "N", "3" });
    parser.addOption({ "folder", "Where the generated input is kept.", "DIR",
                       QDir::tempPath() + QStringLiteral("/mg_preview_bench") });
    parser.addOption({ "source", "Size of the generated input.", "WxH", "1920x1080" });
    parser.addOption({ "edit", "Time edits of a paused preview instead of playing." });
    parser.addOption({ "changes", "Edits timed with --edit.", "N", "30" });
    parser.addPositionalArgument("file", "A video to play instead of the generated one.");
    parser.process(app);

    const QStringList size = parser.value("hint").split('x');
    // A missing or unreadable part becomes 0, so "640" gives 640x0, which isEmpty rejects below.
    const QSize hint(size.value(0).toInt(), size.value(1).toInt());
    const QStringList sourceSize = parser.value("source").split('x');
    const QSize source(sourceSize.value(0).toInt(), sourceSize.value(1).toInt());
    const int rounds = std::max(1, parser.value("rounds").toInt());
    if (hint.isEmpty() || source.isEmpty()) {
        std::fprintf(stderr, "mg_preview_bench: bad --hint or --source\n");
        return 1;
    }
    QString file = parser.positionalArguments().value(0);
    if (file.isEmpty()) {
        // The first size kept its old name, so that a made file is reused.
        const QString name = source == QSize(1920, 1080) ? QStringLiteral("bench1080.mp4")
                                                         : QStringLiteral("bench%1x%2.mp4").arg(source.width()).arg(source.height());
        file = parser.value("folder") + QLatin1Char('/') + name;
        if (!makeInput(file, source))
            return 1;
    }

    AVFileMediaInfo info;
    mgClear(info);
    if (!QFFPreviewWrapper::GetFileInfo(file, &info) || info.video_count == 0) {
        std::fprintf(stderr, "mg_preview_bench: %s has no video\n", qPrintable(file));
        return 1;
    }
    // The rate is a fraction: 30000 / 1001 prints as 29.970. A denominator of 0 prints as 0.
    const double fps = info.frame_rate_den > 0 ? double(info.frame_rate_num) / info.frame_rate_den : 0.0;
    std::printf("input %s: %dx%d %s %.3f fps, %.2f s; pictures at %dx%d; %u cores\n", qPrintable(file), info.width,
                info.height, info.video_codec, fps, info.duration, hint.width(), hint.height(),
                std::thread::hardware_concurrency());

    if (parser.isSet("edit")) {
        const int changes = std::max(1, parser.value("changes").toInt());
        std::vector<double> latencies = editLatencies(file, hint, changes);
        if (latencies.empty()) {
            std::fprintf(stderr, "mg_preview_bench: the paused preview did not answer the edits\n");
            return 1;
        }
        // Sorted for front and back, the fastest and the slowest; the median sorts a copy of its
        // own.
        std::sort(latencies.begin(), latencies.end());
        std::printf("edit to picture, paused, %d changes: median %.1f ms, fastest %.1f ms, slowest %.1f ms\n",
                    int(latencies.size()), median(latencies), latencies.front(), latencies.back());
        return 0;
    }

    std::vector<double> decodeCpu, previewCpu, previewWall;
    int worstSkipped = 0, fewestShown = -1, frames = 0;
    // Decoding and preview take turns, one after the other, because both are measured by the
    // processor time of the whole process.
    for (int i = 0; i < rounds; ++i) {
        const DecodeFigures d = decodeOnly(file);
        const PreviewFigures p = preview(file, hint);
        if (p.error) {
            std::fprintf(stderr, "mg_preview_bench: the preview failed\n");
            return 1;
        }
        if (i == 0)
            std::printf("%s\n", qPrintable(p.header));
        frames = d.frames;
        decodeCpu.push_back(d.cpu);
        previewCpu.push_back(p.cpu);
        previewWall.push_back(p.wall);
        // A round without figures in the log has -1 here, which cannot lower the maximum.
        worstSkipped = std::max(worstSkipped, p.skipped);
        // A negative value means no figure yet, so the first round's is taken as it is instead of
        // being compared with -1.
        fewestShown = fewestShown < 0 ? p.shown : std::min(fewestShown, p.shown);
        std::printf("round %d: decode only %d frames, cpu %.2f s in %.2f s | preview shown %d, skipped %d, "
                    "delivered %d, cpu %.2f s in %.2f s\n",
                    i + 1, d.frames, d.cpu, d.wall, p.shown, p.skipped, p.delivered, p.cpu, p.wall);
    }
    const double dc = median(decodeCpu), pc = median(previewCpu), pw = median(previewWall);
    // What the preview adds in scaling, timing and handing over pictures, as seconds of processor
    // time. It can come out slightly negative when the two medians are close.
    const double extra = pc - dc;
    // The share is taken of the playing time: 3.5 s for the preview less 2.0 s for decoding, over
    // 10 s of playing, prints as 15% of a core.
    std::printf("decoding %d frames costs %.2f s of cpu; the preview %.2f s over %.2f s: %.0f%% of a core "
                "beyond decoding | shown %d of %d, skipped at most %d\n",
                frames, dc, pc, pw, pw > 0 ? 100.0 * extra / pw : 0.0, fewestShown, frames, worstSkipped);
    return 0;
}
