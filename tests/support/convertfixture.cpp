/*
 * Runs conversions and measures their results for the tests. A test fills an input and an output
 * description, hands them to convert, and gets a Run with what the converter reported through its
 * signals. The written file is then examined from outside: ffprobe and ffmpeg run as separate
 * processes, and their output becomes stream data, pictures, frame numbers or sound samples. The
 * last helpers reduce these to single figures such as loudness, pitch or mean colour, which can be
 * compared with a tolerance.
 */
#include "convertfixture.h"

#include "cxvideomodelitemcontainer.h"

#include <QColor>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTest>

#include <cmath>
#include <cstring>

namespace convtest {

// The item joins the tree only after its file was read, so a failed file leaves the model
// unchanged: the error is logged, the item deleted and null returned.
CxVideoItem* addFile(CxVideoModel* model, const QString& path)
{
    auto* entry = new CxVideoItem(model, nullptr);
    QString error;
    if (!entry->initFromFile(path, error, false, QModelIndex())) {
        qWarning() << error;
        delete entry;
        return nullptr;
    }
    model->rootItem()->insertItemNotify(entry, -1);
    return entry;
}

QString fixture(const QString& name)
{
    return QStringLiteral(TRANSCODER_FIXTURE_DIR "/") + name;
}

// Describes a whole file as input, with its reported video stream and its first audio stream. An
// index of -1 stands for no such stream, and subtitles are left out.
CIInput inputFor(const QString& file)
{
    CIInput in;
    // Clearing comes first because the lines below set only some of the fields.
    mgClear(in);
    mgSetPath(in.path, QStringLiteral("ufile:") + file);
    QFFPreviewWrapper::GetFileInfo(file, &in.mediaInfo);
    in.videoStream = in.mediaInfo.video_count > 0 ? in.mediaInfo.video_index : -1;
    in.audioStream = in.mediaInfo.audio_count > 0 ? in.mediaInfo.audios[0].stream_index : -1;
    in.subtitleStream = -1;
    in.effect.volume = 256;
    return in;
}

// The low bit rates and the ultrafast preset keep test conversions short. Fields not set here stay
// as mgClear left them, and a test can change the result before use.
COOutput outputFor(const QString& target, const QByteArray& format, const QByteArray& video, const QByteArray& audio)
{
    COOutput out;
    mgClear(out);
    mgSetPath(out.path, QStringLiteral("ufile:") + target);
    mgSetText(out.formatName, format);
    mgSetText(out.videoCodec, video);
    mgSetText(out.audioCodec, audio);
    out.frameRate = -1;
    out.videoBitrate = 400000;
    out.audioBitrate = 96000;
    mgSetText(out.extraParams, QByteArray("-preset ultrafast"));
    return out;
}

// Subscribes to the converter's signals and writes them into run. The order list keeps the
// sequence of started, paused and stopped, which the separate counters cannot show. Times are
// milliseconds since this constructor.
Recorder::Recorder(QFFConverterWrapper* c)
{
    m_clock.start();
    connect(c, &QFFConverterWrapper::convertStarted, this, [this] {
        ++run.startedReports;
        run.order << QStringLiteral("started");
    });
    connect(c, &QFFConverterWrapper::convertPaused, this, [this] {
        ++run.pausedReports;
        run.order << QStringLiteral("paused");
    });
    connect(c, &QFFConverterWrapper::convertStopped, this, [this](bool e, bool k) {
        ++run.stops;
        run.error = e;
        run.canceled = k;
        run.order << QStringLiteral("stopped");
        run.stoppedAt = m_clock.elapsed();
    });
    connect(c, &QFFConverterWrapper::progressChanged, this, [this](int s) {
        run.progress << s;
        run.progressAt << m_clock.elapsed();
    });
    connect(c, &QFFConverterWrapper::gotOutputLog, this, [this](const QString& t) { run.log += t; });
    // The counter goes up with each signal, even when no picture can be fetched; run.picture keeps
    // the last one that was.
    connect(c, &QFFConverterWrapper::gotOutputPicture, this, [this, c] {
        ++run.pictures;
        QImage p;
        if (c->retrieveOutputPicture(p))
            run.picture = p;
    });
}

// Waits with the event loop running, so queued signals can still reach the slots above. It ends at
// the first stop report or after ms milliseconds, and false means no stop came.
bool Recorder::waitForStop(int ms)
{
    QElapsedTimer t;
    t.start();
    while (run.stops == 0 && t.elapsed() < ms)
        QTest::qWait(5);
    // Anything that would come after the stop report would be a fault; give it a moment.
    QTest::qWait(20);
    return run.stops > 0;
}

// Runs one conversion from start to end. The recorder is attached before Init and Start so that no
// early signal is missed, and being declared after the converter it is destroyed first. A timeout
// is not reported separately: it shows as run.stops still being 0.
Run convert(const COOutput& output, const std::vector<CIInput>& inputs, int threads, bool pictures,
            const QSize& pictureSize)
{
    QFFConverterWrapper converter;
    Recorder rec(&converter);
    converter.Init(QString(), pictures, pictureSize, threads);
    // Exactly one input makes a plain task; any other number goes in as a merge.
    if (inputs.size() == 1)
        converter.AddTask(&output, inputs.data());
    else
        converter.AddMergeTask(&output, int(inputs.size()), inputs.data());
    rec.run.started = converter.Start();
    rec.waitForStop();
    return rec.run;
}

namespace {

// ok is true only if the tool ended by itself within 60 seconds with exit code 0. The output is
// returned in either case, so callers must look at ok before using it.
QByteArray runTool(const QString& tool, const QStringList& args, bool* ok)
{
    QProcess p;
    p.start(tool, args);
    *ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return p.readAllStandardOutput();
}

// ffprobe's JSON gives durations, sample rates and packet counts as strings but sizes as numbers;
// both forms are read here. A missing value gives 0.
double number(const QJsonValue& v)
{
    return v.isString() ? v.toString().toDouble() : v.toDouble();
}

} // namespace

// Describes the first video and the first audio stream; later ones of the same type are skipped.
// If the tool fails, the result comes back untouched, and ok is set only at the end.
Probe ffprobe(const QString& file)
{
    Probe r;
    bool ok = false;
    // The count_packets option is what makes ffprobe fill nb_read_packets, from which the frame
    // count is taken.
    const QByteArray json = runTool(QStringLiteral("ffprobe"),
                                    { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_packets"),
                                      QStringLiteral("-show_streams"), QStringLiteral("-show_format"),
                                      QStringLiteral("-of"), QStringLiteral("json"), file },
                                    &ok);
    if (!ok)
        return r;
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    r.duration = number(root.value(QLatin1String("format")).toObject().value(QLatin1String("duration")));
    for (const QJsonValue& v : root.value(QLatin1String("streams")).toArray()) {
        const QJsonObject s = v.toObject();
        const QString type = s.value(QLatin1String("codec_type")).toString();
        if (type == QLatin1String("video") && !r.hasVideo) {
            r.hasVideo = true;
            r.videoCodec = s.value(QLatin1String("codec_name")).toString();
            r.width = s.value(QLatin1String("width")).toInt();
            r.height = s.value(QLatin1String("height")).toInt();
            r.sar = s.value(QLatin1String("sample_aspect_ratio")).toString();
            r.dar = s.value(QLatin1String("display_aspect_ratio")).toString();
            r.videoDuration = number(s.value(QLatin1String("duration")));
            r.frames = int(number(s.value(QLatin1String("nb_read_packets"))));
        } else if (type == QLatin1String("audio") && !r.hasAudio) {
            r.hasAudio = true;
            r.audioCodec = s.value(QLatin1String("codec_name")).toString();
            r.audioDuration = number(s.value(QLatin1String("duration")));
            r.sampleRate = int(number(s.value(QLatin1String("sample_rate"))));
            r.channels = s.value(QLatin1String("channels")).toInt();
        }
    }
    r.ok = true;
    return r;
}

// The options put in front let ffmpeg overwrite its target without asking and keep it from reading
// standard input, so it cannot stall a test on a prompt.
bool ffmpeg(const QStringList& args)
{
    bool ok = false;
    runTool(QStringLiteral("ffmpeg"),
            QStringList { QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                          QStringLiteral("-nostdin"), QStringLiteral("-y") }
                + args,
            &ok);
    return ok;
}

// Returns the picture at t seconds, or a null image if there is none, for example past the end.
// Rotation is switched off so that the raw picture has the width and height ffprobe reported.
QImage pictureAt(const QString& file, double t)
{
    const Probe p = ffprobe(file);
    if (!p.hasVideo || p.width <= 0 || p.height <= 0)
        return QImage();
    bool ok = false;
    // With -ss after the input name, ffmpeg decodes from the start and drops frames up to t:
    // slower than seeking, but exact.
    const QByteArray rgb = runTool(QStringLiteral("ffmpeg"),
                                   { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-noautorotate"),
                                     QStringLiteral("-i"), file, QStringLiteral("-ss"), QString::number(t, 'f', 3),
                                     QStringLiteral("-frames:v"),
                                     QStringLiteral("1"), QStringLiteral("-f"), QStringLiteral("rawvideo"),
                                     QStringLiteral("-pix_fmt"), QStringLiteral("rgb24"), QStringLiteral("-") },
                                   &ok);
    // Three bytes a pixel without padding: 640 by 480 needs 921600 bytes.
    const qsizetype size = qsizetype(p.width) * p.height * 3;
    if (!ok || rgb.size() < size)
        return QImage();
    QImage image(p.width, p.height, QImage::Format_RGB888);
    // Copied row by row because QImage pads each line to a multiple of four bytes: a width of 642
    // has 1926 bytes of pixels but a line of 1928.
    for (int y = 0; y < p.height; ++y)
        std::memcpy(image.scanLine(y), rgb.constData() + qsizetype(y) * p.width * 3, std::size_t(p.width) * 3);
    return image;
}

// Reads a number from 0 to 255 out of each frame, drawn as eight upright bands, bright for 1 and
// dark for 0, with the lowest bit at the left. Passthrough timing keeps ffmpeg from repeating or
// dropping frames, so the list shows what the file really holds.
QList<int> frameNumbers(const QString& file)
{
    const Probe p = ffprobe(file);
    if (!p.hasVideo || p.width < 8 || p.height <= 0)
        return {};
    bool ok = false;
    const QByteArray grey = runTool(QStringLiteral("ffmpeg"),
                                    { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-noautorotate"),
                                      QStringLiteral("-i"), file, QStringLiteral("-map"), QStringLiteral("0:v:0"),
                                      QStringLiteral("-fps_mode"), QStringLiteral("passthrough"), QStringLiteral("-f"),
                                      QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"), QStringLiteral("gray"),
                                      QStringLiteral("-") },
                                    &ok);
    QList<int> numbers;
    const qsizetype size = qsizetype(p.width) * p.height;
    // At a width of 640 a band is 80 pixels wide and is sampled at its centre, at 40, 120 and so
    // on. Bright bands 0 and 2 give 1 + 4 = 5. Widths below 8 were refused above, as the band
    // would be 0 wide.
    const int column = p.width / 8;
    // A failed run gives an empty list, and an incomplete last frame is ignored.
    for (qsizetype at = 0; ok && at + size <= grey.size(); at += size) {
        const auto* middle = reinterpret_cast<const uchar*>(grey.constData() + at + qsizetype(p.height / 2) * p.width);
        int n = 0;
        for (int bit = 0; bit < 8; ++bit)
            if (middle[bit * column + column / 2] > 128)
                n |= 1 << bit;
        numbers << n;
    }
    return numbers;
}

// Returns the first channel of the first audio stream as floats at 8000 samples a second, so half
// a second gives about 4000 values and toneFrequency needs 8000 as its rate. A from or length of 0
// or less means from the start or to the end.
std::vector<float> samples(const QString& file, double from, double length)
{
    QStringList args { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), file };
    if (from > 0)
        args << QStringLiteral("-ss") << QString::number(from, 'f', 3);
    if (length > 0)
        args << QStringLiteral("-t") << QString::number(length, 'f', 3);
    // The pan filter picks channel 0 alone; an ordinary mix to mono would blend in the others and
    // hide a fault in one channel.
    args << QStringLiteral("-map") << QStringLiteral("0:a:0") << QStringLiteral("-af")
         << QStringLiteral("pan=mono|c0=c0") << QStringLiteral("-ar") << QStringLiteral("8000") << QStringLiteral("-f")
         << QStringLiteral("f32le") << QStringLiteral("-");
    bool ok = false;
    const QByteArray raw = runTool(QStringLiteral("ffmpeg"), args, &ok);
    std::vector<float> out(std::size_t(raw.size()) / sizeof(float));
    if (ok && !out.empty())
        std::memcpy(out.data(), raw.constData(), out.size() * sizeof(float));
    else
        out.clear();
    return out;
}

// Silence and an empty list both give 0; a full-scale sine gives about 0.707.
double rms(const std::vector<float>& s)
{
    if (s.empty())
        return 0.0;
    double sum = 0.0;
    for (float v : s)
        sum += double(v) * v;
    return std::sqrt(sum / double(s.size()));
}

// A tone changes sign twice in each period: 880 changes in 8000 samples at a rate of 8000 are 440
// periods in one second, so 440 Hz. Zero counts as positive, so pure silence gives 0. The figure
// is meaningful for a single clean tone only.
double toneFrequency(const std::vector<float>& s, int rate)
{
    if (s.size() < 2)
        return 0.0;
    int crossings = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        if ((s[i - 1] < 0) != (s[i] < 0))
            ++crossings;
    return crossings / 2.0 / (double(s.size()) / rate);
}

// The weights add up to 1, so the result stays within 0 to 255. An area outside the image gives 0,
// like black.
double meanLuma(const QImage& image, const QRect& area)
{
    const QColor c = meanColour(image, area);
    return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue();
}

QColor meanColour(const QImage& image, const QRect& area)
{
    // A null area means the whole image; any other is cut to the image so that no pixel outside it
    // is read. An empty remainder gives an invalid colour.
    const QRect r = area.isNull() ? image.rect() : area.intersected(image.rect());
    if (r.isEmpty())
        return QColor();
    double red = 0, green = 0, blue = 0;
    // QRect's bottom and right are the last row and column inside it, hence the inclusive loops.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            red += qRed(p);
            green += qGreen(p);
            blue += qBlue(p);
        }
    const double n = double(r.width()) * r.height();
    // Adding 0.5 before the cut to int rounds to the nearest value: 127.5 becomes 128.
    return QColor(int(red / n + 0.5), int(green / n + 0.5), int(blue / n + 0.5));
}

// Hidden files are listed too, so leftovers with a leading dot show up. Sorting by name gives a
// fixed order for comparison.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace convtest
