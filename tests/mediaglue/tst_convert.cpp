// Conversions of generated media through the engine's converter, each output
// checked by ffprobe and by decoding it: sizes and aspects, the zoom modes,
// crop, effects, volume, watermark, 3D, trims, merges, stream choices, the
// failures that must leave nothing behind, and the task's life (cancel, pause,
// progress, pictures). MG_TEST_THREADS sets the thread count (4 by default).
#include "convertfixture.h"
#include "markedcorner.h"
#include "mgpicturefile.h"
#include "mgwatermarkpaths.h"

#include <QtTest>

#include <QCryptographicHash>
#include <QBuffer>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace convtest;

namespace {

// Unset, non-numeric, zero and negative settings all come out as 0 or less and fall back to 4, so
// the engine gets a positive thread count from here.
int threads()
{
    const int n = qEnvironmentVariableIntValue("MG_TEST_THREADS");
    return n > 0 ? n : 4;
}

// An unreadable file gives an empty array, which cannot equal the 32 bytes of a real SHA-256. A
// file that vanished during a failed conversion therefore fails the comparison with the digest
// taken before it.
QByteArray digest(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Mean difference per colour channel on the 0 to 255 scale, over the whole picture or the part of
// area inside it. Missing pictures and pictures of unequal size give 1e9, which fails the "less
// than" checks. A "greater than" check passes on it, so pair such a check with an upper bound, as
// burnsInTheChosenSubtitles does with its top half. The area has to overlap the picture, because
// the sum is divided by the pixels in the overlap.
double meanAbsDiff(const QImage& a, const QImage& b, const QRect& area = QRect())
{
    if (a.size() != b.size() || a.isNull())
        return 1e9;
    const QRect r = area.isNull() ? a.rect() : area.intersected(a.rect());
    double sum = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    // Two pixels that differ by 30 in one channel of one of them give 30 / (3 * 2) = 5. The
    // leading 3.0 makes the whole product floating point.
    return sum / (3.0 * r.width() * r.height());
}

// Each channel has to be within the tolerance on its own; the errors are not added up. (200, 50,
// 10) passes for red at a tolerance of 60, with distances 55, 50 and 10, and fails at the default
// 40. The slack is needed because the colours have been through lossy encoding and a YUV
// conversion.
bool near(const QColor& c, const QColor& expected, int tolerance = 40)
{
    return std::abs(c.red() - expected.red()) <= tolerance && std::abs(c.green() - expected.green()) <= tolerance
           && std::abs(c.blue() - expected.blue()) <= tolerance;
}

QString colourText(const QColor& c)
{
    return QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// "I"/"P"/"B" of every video frame, in order.
QStringList pictureTypes(const QString& file)
{
    // Asks ffprobe for one CSV line per decoded picture of the first video stream. The result of
    // the wait is not looked at: when ffprobe fails or is missing the list comes back empty, so
    // callers have to check its size before they read anything into its contents.
    QProcess p;
    p.start(QStringLiteral("ffprobe"), { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                                         QStringLiteral("v:0"), QStringLiteral("-show_entries"),
                                         QStringLiteral("frame=pict_type"), QStringLiteral("-of"),
                                         QStringLiteral("csv=p=0"), file });
    p.waitForFinished(60000);
    QStringList types;
    // ffprobe may put further fields or a bare comma after the type, so a line such as "I," is cut
    // down to "I".
    for (const QString& line : QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        types << line.section(QLatin1Char(','), 0, 0);
    return types;
}

// A folder nobody may write into, also not the super-user; false when this
// machine cannot make one.
bool makeReadOnly(const QString& folder)
{
    // An ordinary user is held back by dropping the write bit. Root passes over permission bits,
    // so for root the folder gets the immutable attribute, which stops entries from being created,
    // renamed or removed in it.
    if (::geteuid() != 0)
        return QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // chattr needs a file system that knows the attribute and the right to set it.
    // QProcess::execute gives the exit code, or a negative value when the program cannot start, so
    // 0 alone counts as success.
    return QProcess::execute(QStringLiteral("chattr"), { QStringLiteral("+i"), folder }) == 0;
}

// Undoes makeReadOnly. The immutable attribute has to go first, since the permissions of an
// immutable folder cannot be changed. Until this has run, the temporary folder around it cannot be
// deleted either.
void makeWritable(const QString& folder)
{
    if (::geteuid() == 0)
        QProcess::execute(QStringLiteral("chattr"), { QStringLiteral("-i"), folder });
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Replaces an existing file of that name. A short write counts as a failure, as the tests compare
// the content afterwards.
bool writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

// Equal neighbours are allowed: 0, 1, 1, 2 passes, while 0, 2, 1 fails at its third value. Empty
// and one-element lists pass too, so the tests also check the last value or the number of reports.
bool monotonic(const QList<int>& values)
{
    for (int i = 1; i < values.size(); ++i)
        if (values[i] < values[i - 1])
            return false;
    return true;
}

} // namespace

// Qt Test runs the private slots in the order declared here, and a slot named like another plus
// "_data" supplies the rows for that one. Sources shared between tests live in one folder for the
// whole run, while outputs go to a folder that init() replaces before each row. That is why tests
// can compare the complete list of files in the output folder: whatever a conversion leaves there
// shows up.
class TestConvert : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the tests; when it fails, Qt Test runs none of them.
    void initTestCase();
    // Runs before each test function and again before each data row, so no row sees the files of
    // the one before.
    void init();

    void keepsTheSourceSize();
    void keepsTheDisplayAspectOfAnamorphicSources();
    void turnsRotatedSourcesUpright_data();
    void turnsRotatedSourcesUpright();
    void writesTheUsualFormats_data();
    void writesTheUsualFormats();
    void zoomModesFitThePicture_data();
    void zoomModesFitThePicture();
    void cropsToTheRegion_data();
    void cropsToTheRegion();
    void appliesEffectsAndVolume_data();
    void appliesEffectsAndVolume();
    void placesTheWatermark_data();
    void placesTheWatermark();
    void buildsThe3DLayouts_data();
    void buildsThe3DLayouts();
    void convertsTheTrimmedSection();
    void mergesInputsOntoOneTimeline();
    void keepsEveryPictureOfAVariableRate_data();
    void keepsEveryPictureOfAVariableRate();
    void choosesTheStreams_data();
    void choosesTheStreams();
    void choosesTheAudioTrackByItsId_data();
    void choosesTheAudioTrackByItsId();
    void burnsInTheChosenSubtitles();
    void convertsACueTrack();
    void appliesExtraParameters();
    void finishesDamagedInputsWithTheErrorsLogged();
    void sourceThatEndsEarlyIsAnError_data();
    void sourceThatEndsEarlyIsAnError();
    void failuresLeaveNothingBehind_data();
    void failuresLeaveNothingBehind();
    void temporaryOutputFitsAndLeftoversGo();
    void startWithoutATaskStillReportsAStop();
    void refusesBrokenRecords_data();
    void refusesBrokenRecords();
    void takesOneTaskAndOneStart();
    void cancelRemovesThePartialFile_data();
    void cancelRemovesThePartialFile();
    void pauseHoldsProgressUntilContinue();
    void deliversPicturesWhenAskedTo();
    void progressRisesWithLookAheadEncoders_data();
    void progressRisesWithLookAheadEncoders();
    void destroyingARunningConverterStopsIt();

private:
    // Valid after init() and until the next row starts; the folder is deleted with its contents
    // then.
    QString out(const QString& name) const { return m_out.filePath(name); }
    // Files put here stay for the later tests of the run. A name used here must therefore mean the
    // same content in each test that uses it.
    QString media(const QString& name) const { return m_media.filePath(name); }

    // The folder is removed from disk when the test object is destroyed.
    QTemporaryDir m_mediaDir;
    QDir m_media;
    // Held by pointer so that init() can swap in a new folder; the old one is deleted from disk as
    // its object goes.
    std::unique_ptr<QTemporaryDir> m_outDir;
    // This holds a path and does not own the folder, so it has to be set again whenever m_outDir
    // changes.
    QDir m_out;
};

// Builds the two sources that several tests share. In quad.mp4 each tile is 160x120, so the
// quadrants meet at (160, 120) of a 320x240 picture. Its green is "lime", full (0, 255, 0):
// ffmpeg's "green" is half as bright and would miss the threshold in buildsThe3DLayouts. The
// generators have no end of their own, so -t 2 sets the length. The -streamid options fix the PIDs
// that choosesTheAudioTrackByItsId looks for.
void TestConvert::initTestCase()
{
    QVERIFY(m_mediaDir.isValid());
    // media() gives usable paths from here on, so this has to come before the first generated
    // file.
    m_media = QDir(m_mediaDir.path());
    // Four flat quadrants (blue, green / red, white) with a tone: colours that
    // crop, zoom and watermark checks can tell apart.
    QVERIFY(ffmpeg({ QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("color=c=blue:s=160x120:r=25,format=yuv420p[a];color=c=lime:s=160x120:r=25[b];"
                                    "color=c=red:s=160x120:r=25[c];color=c=white:s=160x120:r=25[d];"
                                    "[a][b][c][d]xstack=inputs=4:layout=0_0|w0_0|0_h0|w0_h0"),
                     QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("sine=frequency=500:sample_rate=44100"), QStringLiteral("-t"), QStringLiteral("2"),
                     QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
                     QStringLiteral("ultrafast"), QStringLiteral("-crf"), QStringLiteral("18"), QStringLiteral("-pix_fmt"),
                     QStringLiteral("yuv420p"), QStringLiteral("-c:a"), QStringLiteral("aac"), media("quad.mp4") }));
    // Two audio tracks under their own PIDs: 440 Hz, then 880 Hz.
    QVERIFY(ffmpeg({ QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("testsrc2=size=320x240:rate=25"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                     QStringLiteral("-i"), QStringLiteral("sine=frequency=440:sample_rate=48000"), QStringLiteral("-f"),
                     QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=frequency=880:sample_rate=48000"),
                     QStringLiteral("-t"), QStringLiteral("2"), QStringLiteral("-map"), QStringLiteral("0:v"),
                     QStringLiteral("-map"), QStringLiteral("1:a"), QStringLiteral("-map"), QStringLiteral("2:a"),
                     QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
                     QStringLiteral("ultrafast"), QStringLiteral("-c:a"), QStringLiteral("mp2"), QStringLiteral("-streamid"),
                     QStringLiteral("0:0x100"), QStringLiteral("-streamid"), QStringLiteral("1:0x101"),
                     QStringLiteral("-streamid"), QStringLiteral("2:0x102"), media("tracks.ts") }));
}

// The new folder is made before the old one is released, so the two never share a name. The QDir
// is pointed at it last, once the folder is known to be valid.
void TestConvert::init()
{
    m_outDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_outDir->isValid());
    m_out = QDir(m_outDir->path());
}

// The plain case: no edit and no size set by the test. It checks the reports (one start, one stop,
// rising progress) as well as the file, and the other tests rely on these basics without repeating
// them.
void TestConvert::keepsTheSourceSize()
{
    const QString target = out(QStringLiteral("keep.mp4"));
    const Run r = convert(outputFor(target), { inputFor(fixture(QStringLiteral("h264_aac.mp4"))) }, threads());
    QVERIFY2(!r.error && !r.canceled && r.stops == 1, qPrintable(r.log));
    QCOMPARE(r.startedReports, 1);
    QVERIFY(monotonic(r.progress));
    QCOMPARE(r.progress.value(0), 0);
    // Progress counts whole seconds of converted media and not percent, so a clip of two seconds
    // ends at 2.
    QCOMPARE(r.progress.last(), 2);
    const Probe p = ffprobe(target);
    QVERIFY(p.hasVideo && p.hasAudio);
    QCOMPARE(p.videoCodec, QStringLiteral("h264"));
    QCOMPARE(p.audioCodec, QStringLiteral("aac"));
    QCOMPARE(QSize(p.width, p.height), QSize(320, 240));
    QVERIFY2(std::abs(p.duration - 2.0) < 0.1, qPrintable(QString::number(p.duration)));
    // Two seconds at 25 fps make 50 pictures. An exact count shows that the pictures still held in
    // the decoder and encoder at the end were written too, and that none was doubled.
    QCOMPARE(p.frames, 50);
    // The list includes hidden names, so a temporary file that was not renamed or removed would
    // appear beside the output.
    QCOMPARE(filesIn(m_out.path()), QStringList { QStringLiteral("keep.mp4") });
}

void TestConvert::keepsTheDisplayAspectOfAnamorphicSources()
{
    // 720x576 with 64:45 pixels shows at 16:9; taking its pixel proportions would squeeze it to 5:4.
    const QString target = out(QStringLiteral("anamorphic.mp4"));
    const Run r = convert(outputFor(target), { inputFor(fixture(QStringLiteral("anamorphic_51.mp4"))) }, threads());
    QVERIFY2(!r.error && r.stops == 1, qPrintable(r.log));
    const Probe p = ffprobe(target);
    // The stored size stays as it is and the pixel shape carries the difference: 720 * 64 / 45 =
    // 1024, and 1024:576 is 16:9.
    QCOMPARE(QSize(p.width, p.height), QSize(720, 576));
    QCOMPARE(p.dar, QStringLiteral("16:9"));
    QCOMPARE(p.sar, QStringLiteral("64:45"));
}

// The crops follow from one patch of 76x40 at the top left of the coded 320x180 picture. Turned by
// 90 degrees it becomes 40 wide and 76 high at the right edge, so x is 180 - 40 = 140. By 180
// degrees it sits at 320 - 76 = 244 and 180 - 40 = 140. By 270 degrees it is at the left, with y
// at 320 - 76 = 244.
void TestConvert::turnsRotatedSourcesUpright_data()
{
    QTest::addColumn<int>("angle");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("corner"); // where the coded top left is shown
    QTest::addColumn<QRect>("crop"); // in displayed pixels; the red corner alone
    QTest::newRow("90") << 90 << QSize(180, 320) << "top right" << QRect(140, 0, 40, 76);
    QTest::newRow("180") << 180 << QSize(320, 180) << "bottom right" << QRect(244, 140, 76, 40);
    QTest::newRow("270") << 270 << QSize(180, 320) << "bottom left" << QRect(0, 244, 40, 76);
}

// Converts each source twice: first whole, to see that the pixels were turned the right way, then
// cropped, to see that the crop rectangle is applied after the turn.
void TestConvert::turnsRotatedSourcesUpright()
{
    QFETCH(int, angle);
    QFETCH(QSize, size);
    QFETCH(QString, corner);
    QFETCH(QRect, crop);
    const CIInput source = inputFor(fixture(QStringLiteral("rotate_%1.mp4").arg(angle)));
    // The probed record already has width and height swapped for 90 and 270 degrees. Crops and
    // output sizes are given in these displayed dimensions.
    QCOMPARE(QSize(source.mediaInfo.width, source.mediaInfo.height), size);

    const QString target = out(QStringLiteral("upright.mp4"));
    Run r = convert(outputFor(target), { source }, threads());
    QVERIFY2(!r.error && r.stops == 1, qPrintable(r.log));
    const Probe p = ffprobe(target);
    QCOMPARE(QSize(p.width, p.height), size);
    // The pixels are turned; the output carries no rotation of its own.
    QProcess side;
    // If the output kept a rotation in addition to its turned pixels, players would turn the
    // picture a second time.
    side.start(QStringLiteral("ffprobe"), { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                            QStringLiteral("stream_side_data"), target });
    QVERIFY(side.waitForFinished(30000));
    QVERIFY2(!side.readAllStandardOutput().contains("rotation"), "no display matrix");
    QCOMPARE(markedCorner(pictureAt(target, 0.5)), corner);

    // A crop is in displayed pixels: the red corner alone.
    CIInput cropped = source;
    // The flag is added to whatever the record already carries; without it the rectangle below is
    // ignored, as the last row of cropsToTheRegion shows.
    cropped.editFlags |= EditCrop;
    cropped.crop.x = crop.x();
    cropped.crop.y = crop.y();
    cropped.crop.width = crop.width();
    cropped.crop.height = crop.height();
    // Mode 0 fills the frame without bars. Black bars would darken the mean colour that is checked
    // below.
    cropped.zoomMode = 0;
    const QString part = out(QStringLiteral("corner.mp4"));
    COOutput o = outputFor(part);
    o.width = crop.width();
    o.height = crop.height();
    r = convert(o, { cropped }, threads());
    QVERIFY2(!r.error && r.stops == 1, qPrintable(r.log));
    // The mean covers the entire cropped picture. A crop measured in coded instead of displayed
    // pixels would take in other parts of the picture and pull the mean away from red.
    const QColor mean = meanColour(pictureAt(part, 0.5));
    QVERIFY2(near(mean, Qt::red, 60), qPrintable(colourText(mean)));
}

// The format, video and audio columns hold the names handed to the engine, and the last two what
// ffprobe reads back. These often differ: libxvid writes mpeg4, libx265 writes hevc and flv is
// reported as flv1. The rate is in thousandths of a frame per second, so 29970 means 29.97 fps.
void TestConvert::writesTheUsualFormats_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QByteArray>("video");
    QTest::addColumn<QByteArray>("audio");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("rate");
    QTest::addColumn<QByteArray>("extra");
    QTest::addColumn<QString>("videoCodec"); // as ffprobe names them
    QTest::addColumn<QString>("audioCodec");
    QTest::newRow("avi mpeg4 mp3") << "a.avi" << QByteArray("avi") << QByteArray("mpeg4") << QByteArray("libmp3lame")
                                   << QSize(320, 240) << -1 << QByteArray() << "mpeg4"
                                   << "mp3";
    QTest::newRow("avi xvid") << "x.avi" << QByteArray("avi") << QByteArray("libxvid") << QByteArray("mp3")
                              << QSize(320, 240) << -1 << QByteArray() << "mpeg4"
                              << "mp3";
    QTest::newRow("mpeg-2 at 29.97") << "m.mpg" << QByteArray("mpeg") << QByteArray("mpeg2video") << QByteArray("mp2")
                                     << QSize(352, 240) << 29970 << QByteArray() << "mpeg2video"
                                     << "mp2";
    QTest::newRow("flv") << "f.flv" << QByteArray("flv") << QByteArray("flv") << QByteArray("libmp3lame")
                         << QSize(320, 240) << -1 << QByteArray() << "flv1"
                         << "mp3";
    QTest::newRow("asf wmv") << "w.wmv" << QByteArray("asf") << QByteArray("wmv2") << QByteArray("wmav2")
                             << QSize(320, 240) << -1 << QByteArray() << "wmv2"
                             << "wmav2";
    // AMR is asked for and AAC is expected, so this row pins a substitution made by the engine.
    // H.263 allows just a few fixed picture sizes, of which 176x144 is one.
    QTest::newRow("3gp h263 amr") << "p.3gp" << QByteArray("3gp") << QByteArray("h263")
                                  << QByteArray("libopencore_amrnb") << QSize(176, 144) << 15000 << QByteArray()
                                  << "h263"
                                  << "aac";
    // The encoder name is the engine's own label; what has to arrive in the file is the codec that
    // ffprobe calls prores.
    QTest::newRow("mov prores pcm") << "q.mov" << QByteArray("mov") << QByteArray("qtv_prores_proxy")
                                    << QByteArray("pcm_s16le") << QSize(320, 240) << -1 << QByteArray() << "prores"
                                    << "pcm_s16le";
    // The extra options put libvpx in its fastest mode; the row is about the container and the
    // codecs, not about quality.
    QTest::newRow("webm vp8 vorbis") << "v.webm" << QByteArray("webm") << QByteArray("libvpx") << QByteArray("libvorbis")
                                     << QSize(320, 240) << -1 << QByteArray("-deadline realtime -cpu-used 8") << "vp8"
                                     << "vorbis";
    QTest::newRow("mkv hevc ac3") << "h.mkv" << QByteArray("matroska") << QByteArray("libx265") << QByteArray("ac3")
                                  << QSize(320, 240) << -1 << QByteArray("-preset ultrafast") << "hevc"
                                  << "ac3";
    // GIF holds no sound. The empty audio codec in the last column makes the test switch sound off
    // and then expect no audio stream.
    QTest::newRow("gif") << "g.gif" << QByteArray("gif") << QByteArray("gif") << QByteArray() << QSize(160, 120) << 10000
                         << QByteArray("-loop 0") << "gif" << QString();
    // With format and both encoders left empty, the engine has to choose them from the .mkv
    // ending. The expected H.264 and Vorbis are its choice, since the row names neither.
    QTest::newRow("format from the name") << "n.mkv" << QByteArray() << QByteArray() << QByteArray() << QSize(320, 240)
                                          << -1 << QByteArray() << "h264"
                                          << "vorbis";
}

// One source goes through each row, so a difference between rows comes from the format and not
// from the input.
void TestConvert::writesTheUsualFormats()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, format);
    QFETCH(QByteArray, video);
    QFETCH(QByteArray, audio);
    QFETCH(QSize, size);
    QFETCH(int, rate);
    QFETCH(QByteArray, extra);
    QFETCH(QString, videoCodec);
    QFETCH(QString, audioCodec);
    const QString target = out(file);
    COOutput o = outputFor(target, format, video, audio);
    o.width = size.width();
    o.height = size.height();
    o.frameRate = rate;
    o.videoBitrate = 500000;
    mgSetText(o.extraParams, extra);
    // 2 is the setting for no sound; choosesTheStreams checks that value by itself.
    if (audioCodec.isEmpty())
        o.audioFormat = 2;
    const Run r = convert(o, { inputFor(fixture(QStringLiteral("h264_aac.mp4"))) }, threads());
    QVERIFY2(!r.error && r.stops == 1, qPrintable(r.log));
    const Probe p = ffprobe(target);
    QCOMPARE(p.videoCodec, videoCodec);
    QCOMPARE(p.audioCodec, audioCodec);
    QCOMPARE(QSize(p.width, p.height), size);
    // The margin is wider than in keepsTheSourceSize because at the 10 fps of the GIF row a single
    // picture already lasts 0.1 s.
    QVERIFY2(std::abs(p.duration - 2.0) < 0.15, qPrintable(QString::number(p.duration)));
    QCOMPARE(filesIn(m_out.path()), QStringList { file });
}

// The source is 320x240 and the frame 320x180, so a picture that is not distorted either leaves
// columns free at the sides or loses rows at the top and bottom. The second column says how many
// columns stay black on each side.
void TestConvert::zoomModesFitThePicture_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("bar"); // black columns on each side
    // A 4:3 picture into a 16:9 frame of square pixels.
    QTest::newRow("full") << 0 << 0;
    // Scaled to the full height of 180, the picture is 180 * 4 / 3 = 240 wide, which leaves (320 -
    // 240) / 2 = 40 on each side.
    QTest::newRow("letterbox") << 1 << 40;
    // Filling the width of 320 at the same shape takes 240 rows, 60 more than the frame has, so no
    // bars are left.
    QTest::newRow("pan and scan") << 4 << 0;
    // Halfway between the two: a width of 280 lies in the middle of 240 and 320 and leaves bars of
    // 20.
    QTest::newRow("medium") << 5 << 20;
    QTest::newRow("unknown mode is letterbox") << 3 << 40;
}

void TestConvert::zoomModesFitThePicture()
{
    QFETCH(int, mode);
    QFETCH(int, bar);
    const QString target = out(QStringLiteral("zoom.mp4"));
    CIInput in = inputFor(media(QStringLiteral("quad.mp4")));
    // The zoom mode is part of the crop edit. No rectangle is set here, so the quadrants are
    // expected in full, apart from what the mode itself cuts off.
    in.editFlags = EditCrop;
    in.zoomMode = mode;
    COOutput o = outputFor(target);
    o.width = 320;
    o.height = 180;
    // 16:9 over 320x180 gives square pixels, so the widths worked out for the rows are also widths
    // in stored pixels.
    o.displayRatioWidth = 16;
    o.displayRatioHeight = 9;
    const Run r = convert(o, { in }, threads());
    QVERIFY2(!r.error && r.stops == 1, qPrintable(r.log));
    const Probe p = ffprobe(target);
    QCOMPARE(QSize(p.width, p.height), QSize(320, 180));
    QCOMPARE(p.dar, QStringLiteral("16:9"));
    const QImage frame = pictureAt(target, 1.0);
    QVERIFY(!frame.isNull());
    // Four columns on each side of the bar's edge are left out, since scaling and compression blur
    // it. With a bar of 40, columns 0 to 35 and 284 to 319 must be dark and columns 44 to 51
    // bright. The strips run over the full height because blue alone has a low luma, about 29 of
    // 255 by the BT.601 weights, and the red below it lifts the mean above 40.
    if (bar > 0) {
        QVERIFY2(meanLuma(frame, QRect(0, 0, bar - 4, 180)) < 20, "no bar on the left");
        QVERIFY2(meanLuma(frame, QRect(320 - bar + 4, 0, bar - 4, 180)) < 20, "no bar on the right");
        QVERIFY2(meanLuma(frame, QRect(bar + 4, 0, 8, 180)) > 40, "the bar is too wide");
    } else {
        QVERIFY2(meanLuma(frame, QRect(0, 0, 4, 180)) > 40, "a bar where the picture should reach the edge");
    }
    // Rows 2 to 7 lie right under the upper edge, so a bar across the top would show here as black
    // in place of blue.
    const QColor top = meanColour(frame, QRect(bar + 10, 2, 40, 6));
    QVERIFY2(near(top, Qt::blue), qPrintable(colourText(top)));
}

// An invalid centre colour means that the centre is not checked: with the whole picture in the
// frame it covers all four quadrants and has no single colour. The bottom-right corner is white in
// the source, so it tells the whole picture from the blue top-left part.
void TestConvert::cropsToTheRegion_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QRect>("crop");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QColor>("centre");
    QTest::addColumn<QColor>("corner"); // the bottom-right corner
    QTest::newRow("top left, full") << int(EditCrop) << QRect(0, 0, 160, 120) << 0 << QColor(Qt::blue) << QColor(Qt::blue);
    QTest::newRow("bottom right, letterbox") << int(EditCrop) << QRect(160, 120, 160, 120) << 1 << QColor(Qt::white)
                                             << QColor(Qt::white);
    QTest::newRow("empty crop is the whole frame") << int(EditCrop) << QRect(0, 0, 0, 0) << 1 << QColor() << QColor(Qt::white);
    // The rectangle stays filled in while its flag is off. A converter that looked at the
    // rectangle alone would show blue in the corner.
    QTest::newRow("crop flag off") << 0 << QRect(0, 0, 160, 120) << 0 << QColor() << QColor(Qt::white);
}

void TestConvert::cropsToTheRegion()
{
    QFETCH(int, flags);
    QFETCH(QRect, crop);
    QFETCH(int, mode);
    QFETCH(QColor, centre);
    QFETCH(QColor, corner);
    const QString target = out(QStringLiteral("crop.mp4"));
    CIInput in = inputFor(media(QStringLiteral("quad.mp4")));
    in.editFlags = flags;
    in.crop = CICrop { { crop.x() }, { crop.y() }, crop.width(), crop.height() };
    in.zoomMode = mode;
    COOutput o = outputFor(target);
    o.width = 320;
    o.height = 240;
    // The frame has the same 4:3 shape as the 160x120 crop, so letterboxing adds no bars and the
    // corner sample lies on the picture in both modes.
    o.displayRatioWidth = 4;
    o.displayRatioHeight = 3;
    const Run r = convert(o, { in }, threads());
    QVERIFY2(!r.error && r.stops == 1, qPrintable(r.log));
    const QImage frame = pictureAt(target, 1.0);
    QCOMPARE(frame.size(), QSize(320, 240));
    if (centre.isValid()) {
        // Stays 40 pixels away from all edges, so a neighbouring quadrant that bleeds in by a
        // pixel or two does not count.
        const QColor c = meanColour(frame, QRect(40, 40, 240, 160));
        QVERIFY2(near(c, centre), qPrintable(colourText(c)));
    }
    const QColor c = meanColour(frame, QRect(280, 200, 30, 30));
    QVERIFY2(near(c, corner), qPrintable(colourText(c)));
}

// A volume of 256 leaves the sound alone, 128 halves it and 0 turns it off. The brightness rows
// keep 256 and expect a level of 1.0, so a picture effect that altered the sound would be noticed
// as well.
void TestConvert::appliesEffectsAndVolume_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<double>("brightness");
    QTest::addColumn<int>("volume");
    QTest::addColumn<double>("lumaChange"); // least change of the mean luma, signed
    QTest::addColumn<double>("level"); // RMS against the untouched output
    QTest::newRow("brightness up") << int(EditEffect) << 100.0 << 256 << 40.0 << 1.0;
    QTest::newRow("brightness down") << int(EditEffect) << -100.0 << 256 << -40.0 << 1.0;
    QTest::newRow("volume halved") << int(EditEffect) << 0.0 << 128 << 0.0 << 0.5;
    QTest::newRow("volume off") << int(EditEffect) << 0.0 << 0 << 0.0 << 0.0;
    // Both values are set but the flag is not, so the output has to match the untouched one in
    // picture and sound.
    QTest::newRow("effect flag off") << 0 << 100.0 << 128 << 0.0 << 1.0;
}

void TestConvert::appliesEffectsAndVolume()
{
    QFETCH(int, flags);
    QFETCH(double, brightness);
    QFETCH(int, volume);
    QFETCH(double, lumaChange);
    QFETCH(double, level);
    const QString plain = out(QStringLiteral("plain.mp4"));
    const QString edited = out(QStringLiteral("edited.mp4"));
    const CIInput source = inputFor(fixture(QStringLiteral("h264_aac.mp4")));
    // The comparison is with a converted copy and not with the source, so that encoding losses
    // fall on both sides alike.
    QVERIFY(!convert(outputFor(plain), { source }, threads()).error);
    CIInput in = source;
    in.editFlags = flags;
    in.effect.brightness = brightness;
    in.effect.volume = volume;
    const Run r = convert(outputFor(edited), { in }, threads());
    QVERIFY2(!r.error && r.stops == 1, qPrintable(r.log));

    const double before = meanLuma(pictureAt(plain, 1.0));
    const double after = meanLuma(pictureAt(edited, 1.0));
    // The sign picks the direction of the test: 40 asks for a rise of more than 40 and -40 for a
    // fall of more than 40. Zero asks for no change, with 3 left for encoder noise.
    if (lumaChange > 0)
        QVERIFY2(after - before > lumaChange, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(after)));
    else if (lumaChange < 0)
        QVERIFY2(after - before < lumaChange, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(after)));
    else
        QVERIFY2(std::abs(after - before) < 3, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(after)));

    // 1.5 seconds from 0.2 s on. This leaves out the start and end, where the audio encoder's
    // delay and padding would lower the level.
    const double loud = rms(samples(plain, 0.2, 1.5));
    const double quiet = rms(samples(edited, 0.2, 1.5));
    // Guards the division below and makes sure there was sound to compare with in the first place.
    QVERIFY(loud > 0.05);
    // Silence is tested apart because its logarithm is not finite. For the others the measured
    // ratio is divided by the wanted one: 0.1 against 0.2 at a level of 0.5 gives 1, which is 0
    // dB. Half a decibel allows about 6 percent either way.
    if (level == 0.0)
        QVERIFY2(quiet < 1e-3, qPrintable(QString::number(quiet)));
    else // within half a decibel
        QVERIFY2(std::abs(20 * std::log10(quiet / loud / level)) < 0.5,
                 qPrintable(QStringLiteral("%1 / %2").arg(quiet).arg(loud)));
}

// An invalid inside colour marks the rows that must fail. The rows for the offered formats come
// from the application's own list, so a suffix added there is tested without a change here,
// provided ffmpeg can write it.
void TestConvert::placesTheWatermark_data()
{
    QTest::addColumn<QString>("picture"); // a suffix, "missing", "fifo", "mp3" or "" for no handle
    QTest::addColumn<int>("transparency");
    QTest::addColumn<QColor>("inside"); // at (30, 30)
    QTest::newRow("opaque") << QStringLiteral("png") << 0 << QColor(255, 0, 0);
    // Half red over the blue quadrant: (255 + 0) / 2 and (0 + 255) / 2 give about 128 in red and
    // blue.
    QTest::newRow("half transparent") << QStringLiteral("png") << 50 << QColor(128, 0, 128);
    QTest::newRow("no picture") << QString() << 0 << QColor(Qt::blue);
    // Every format the editors offer draws.
    for (const QString& suffix : MgPictureFile::suffixes())
        QTest::newRow(qPrintable(QStringLiteral("offered: .") + suffix)) << suffix << 0 << QColor(255, 0, 0);
    // A picture that cannot be drawn fails the task, with the reason.
    QTest::newRow("missing picture") << QStringLiteral("missing") << 0 << QColor();
    // Opening a FIFO for reading normally waits until somebody writes to it, and nobody does here.
    // The engine has to refuse it instead of hanging.
    QTest::newRow("a FIFO") << QStringLiteral("fifo") << 0 << QColor();
    // The ending promises a picture and the content is sound, so this shows that the content
    // decides.
    QTest::newRow("sound named .png") << QStringLiteral("mp3") << 0 << QColor();
    // At four bytes a pixel, 60000 by 60000 would take 14.4 GB. The claimed size has to be refused
    // even though the file itself is tiny.
    QTest::newRow("claims 60000x60000") << QStringLiteral("huge") << 0 << QColor();
}

// Prepares the picture that the row names, converts with it at a fixed place, and then either
// expects the failure with its reason or compares one patch inside the mark with one outside.
void TestConvert::placesTheWatermark()
{
    QFETCH(QString, picture);
    QFETCH(int, transparency);
    QFETCH(QColor, inside);
    QString mark;
    if (picture == QLatin1String("missing")) {
        mark = media(QStringLiteral("none.png"));
    } else if (picture == QLatin1String("fifo")) {
        mark = out(QStringLiteral("fifo.png"));
        QFile::remove(mark);
        QVERIFY(::mkfifo(QFile::encodeName(mark).constData(), 0600) == 0);
    } else if (picture == QLatin1String("mp3")) {
        mark = out(QStringLiteral("sound.png"));
        // ffmpeg picks the format from the ending, so the sound is written as .mp3 first and then
        // renamed. QFile::rename does not replace an existing file, hence the removal in between.
        QVERIFY(ffmpeg({ QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                         QStringLiteral("sine=d=0.5"), mark + QStringLiteral(".mp3") }));
        QFile::remove(mark);
        QVERIFY(QFile::rename(mark + QStringLiteral(".mp3"), mark));
    } else if (picture == QLatin1String("huge")) {
        // A whole PNG of 8 by 8 whose header claims 60000 by 60000.
        mark = out(QStringLiteral("huge.png"));
        QImage small(8, 8, QImage::Format_RGB32);
        small.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && small.save(&buffer, "PNG"));
        // In a PNG the signature takes 8 bytes and the length and name of the first chunk another
        // 8, so the width starts at byte 16 and the height at byte 20. Both are big-endian, and
        // 0xEA60 is 60000.
        const char claim[] = { 0, 0, char(0xEA), 0x60, 0, 0, char(0xEA), 0x60 };
        bytes.replace(16, 8, QByteArray(claim, 8));
        QVERIFY(writeFile(mark, bytes));
    } else if (!picture.isEmpty()) {
        mark = media(QStringLiteral("mark.") + picture);
        QVERIFY(ffmpeg({ QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                         QStringLiteral("color=red:s=40x40"), QStringLiteral("-frames:v"), QStringLiteral("1"), mark }));
    }
    const QString target = out(QStringLiteral("mark.mp4"));
    QFile::remove(target);
    CIInput in = inputFor(media(QStringLiteral("quad.mp4")));
    in.editFlags = EditWatermark;
    // The record gets the value that intern() returns for the UTF-8 path. In the row without a
    // picture the field keeps what inputFor set, while the watermark flag is still on.
    if (!mark.isEmpty())
        in.watermark.imagePath = MgWatermarkPaths::intern(mark.toUtf8());
    // The mark covers pixels 10 to 49 in both directions. The patch at 26 to 33 lies around its
    // middle, and the one at (100, 80) is outside it but still in the blue quadrant.
    in.watermark.x = 10;
    in.watermark.y = 10;
    in.watermark.width = 40;
    in.watermark.height = 40;
    in.watermark.transparency = transparency;
    const Run r = convert(outputFor(target), { in }, threads());
    if (!inside.isValid()) {
        QVERIFY2(r.error && r.stops == 1, qPrintable(r.log));
        // The log has to name the picture, as the user cannot tell from a failed conversion which
        // of the files was at fault.
        QVERIFY2(r.log.contains(QStringLiteral("the watermark picture ") + mark), qPrintable(r.log));
        QVERIFY(!QFileInfo::exists(target));
        return;
    }
    QVERIFY2(!r.error && r.stops == 1, qPrintable(r.log));
    const QImage frame = pictureAt(target, 1.0);
    const QColor c = meanColour(frame, QRect(26, 26, 8, 8));
    QVERIFY2(near(c, inside), qPrintable(colourText(c)));
    const QColor outside = meanColour(frame, QRect(100, 80, 8, 8));
    QVERIFY2(near(outside, Qt::blue), qPrintable(colourText(outside)));
}

// A null point means that just the size is checked. The half-size layouts squeeze the views, so
// the sample position of the full ones does not apply to them.
void TestConvert::buildsThe3DLayouts_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("switched");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("second"); // where the second view's (144, 60) lies
    // The second view is the first moved 32 pixels left, so at x = 144 of the
    // blue quadrant it already shows the green one.
    QTest::newRow("1 side by side") << int(Edit3D) << 1 << false << QSize(640, 240) << QPoint(320 + 144, 60);
    // Switching exchanges the halves: the second view is now on the left, at x = 144 instead of
    // 320 + 144 = 464.
    QTest::newRow("1 switched") << int(Edit3D) << 1 << true << QSize(640, 240) << QPoint(144, 60);
    QTest::newRow("2 half width") << int(Edit3D) << 2 << false << QSize(320, 240) << QPoint();
    QTest::newRow("3 top and bottom") << int(Edit3D) << 3 << false << QSize(320, 480) << QPoint(144, 240 + 60);
    QTest::newRow("4 half height") << int(Edit3D) << 4 << false << QSize(320, 240) << QPoint();
    // Both views share one frame here, so the size does not grow and the sample point has no
    // offset.
    QTest::newRow("12 anaglyph") << int(Edit3D) << 12 << false << QSize(320, 240) << QPoint(144, 60);
    QTest::newRow("3D flag off") << 0 << 1 << false << QSize(320, 240) << QPoint();
}

// Compares one spot in both views. At x = 144 the first view is still blue; the second shows what
// lies at 144 + 32 = 176, past the border at 160, and is green. Seeing both colours proves that
// there are two different views in the right order.
void TestConvert::buildsThe3DLayouts()
{
    QFETCH(int, flags);
    QFETCH(int, code);
    QFETCH(bool, switched);
    QFETCH(QSize, size);
    QFETCH(QPoint, second);
    const QString target = out(QStringLiteral("3d.mp4"));
    CIInput in = inputFor(media(QStringLiteral("quad.mp4")));
    in.editFlags = flags;
    in.video3D.outputType = code;
    in.video3D.depth = 40;
    in.video3D.switchLeftRight = switched ? 1 : 0;
    const Run r = convert(outputFor(target), { in }, threads());
    QVERIFY2(!r.error && r.stops == 1, qPrintable(r.log));
    const Probe p = ffprobe(target);
    QCOMPARE(QSize(p.width, p.height), size);
    if (second.isNull())
        return;
    const QImage frame = pictureAt(target, 1.0);
    // The spot is judged by channel limits and not by a full colour, which serves the anaglyph
    // too: red comes from the first view (blue there, so 0) and green and blue from the second
    // (255 and 0).
    const QColor there = meanColour(frame, QRect(second, QSize(4, 4)));
    // Anaglyphs take red from the first view and green and blue from the second.
    QVERIFY2(there.green() > 150 && there.blue() < 100, qPrintable(colourText(there)));
    // An anaglyph has no separate place for the first view, so there is nothing more to look at.
    if (code != 12) {
        // The first view lies where the second does not. The side-by-side layout is the one used
        // with switching, so the offset of 320 is enough; in the top-and-bottom layout the first
        // view is the upper one.
        const QPoint first = switched ? QPoint(320 + 144, 60) : QPoint(144, 60);
        const QColor here = meanColour(frame, QRect(first, QSize(4, 4)));
        QVERIFY2(near(here, Qt::blue), qPrintable(colourText(here)));
    }
}

// Cuts one second out of the middle of a two-second clip. Length, progress and the first picture
// are checked apart, because a cut of the right length could still start at the wrong place.
void TestConvert::convertsTheTrimmedSection()
{
    const QString source = fixture(QStringLiteral("h264_aac.mp4"));
    const QString target = out(QStringLiteral("trim.mp4"));
    CIInput in = inputFor(source);
    in.trimStart = 0.5;
    in.trimLength = 1.0;
    const Run r = convert(outputFor(target), { in }, threads());
    QVERIFY2(!r.error && r.stops == 1, qPrintable(r.log));
    const Probe p = ffprobe(target);
    // One picture at 25 fps lasts 0.04 s, so the video may be one picture off. The audio below
    // gets a little more, since AAC comes in blocks of 1024 samples, about 23 ms at 44.1 kHz.
    QVERIFY2(std::abs(p.videoDuration - 1.0) <= 0.041, qPrintable(QString::number(p.videoDuration)));
    QVERIFY2(std::abs(p.audioDuration - 1.0) <= 0.05, qPrintable(QString::number(p.audioDuration)));
    // Progress counts the seconds of the section and not the position in the source.
    QCOMPARE(r.progress.last(), 1);
    // The first picture is the source's at half a second, not its first.
    const QImage first = pictureAt(target, 0.0);
    // 0.5 s falls inside picture 12, which starts at 0.48 s. The first picture that starts within
    // the section is number 13, at 0.52 s.
    const double atStart = meanAbsDiff(first, pictureAt(source, 0.52));
    const double atZero = meanAbsDiff(first, pictureAt(source, 0.0));
    // The two distances are compared with each other because encoding leaves some difference even
    // to the right picture.
    QVERIFY2(atStart * 3 < atZero, qPrintable(QStringLiteral("%1 vs %2").arg(atStart).arg(atZero)));
}

void TestConvert::mergesInputsOntoOneTimeline()
{
    // Video without sound, sound without video, then a larger video at another
    // rate with another sample rate: one 320x240 file with sound all along.
    const QString target = out(QStringLiteral("merge.mp4"));
    // The order is the order in time: 2 s, then 3 s, then 2 s, with joins at 2 and 5 seconds. The
    // first input also sets the picture size, as no size is given for the output.
    const std::vector<CIInput> inputs { inputFor(fixture(QStringLiteral("video_only.avi"))),
                                        inputFor(fixture(QStringLiteral("tone.mp3"))),
                                        inputFor(fixture(QStringLiteral("h264_720p.mp4"))) };
    const Run r = convert(outputFor(target), inputs, threads());
    QVERIFY2(!r.error && r.stops == 1, qPrintable(r.log));
    QVERIFY(monotonic(r.progress));
    QCOMPARE(r.progress.last(), 7);
    const Probe p = ffprobe(target);
    QCOMPARE(QSize(p.width, p.height), QSize(320, 240));
    QVERIFY2(std::abs(p.videoDuration - 7.0) < 0.1, qPrintable(QString::number(p.videoDuration)));
    QVERIFY2(std::abs(p.audioDuration - 7.0) < 0.1, qPrintable(QString::number(p.audioDuration)));
    // 2 s at 25 fps, 3 s of black at 25 fps, and the last input keeps its own 30 fps.
    QVERIFY2(std::abs(p.frames - 185) <= 2, qPrintable(QString::number(p.frames)));

    // The sound windows (0.2 to 1.8 s, 2.3 to 4.7 s and 5.3 to 6.7 s) stay clear of the joins. The
    // first input has no sound, so silence has to be filled in; without it the later tones would
    // come too early.
    QVERIFY(rms(samples(target, 0.2, 1.6)) < 0.01); // the silent video
    const std::vector<float> tone = samples(target, 2.3, 2.4);
    QVERIFY(rms(tone) > 0.05);
    QVERIFY2(std::abs(toneFrequency(tone) - 1000) < 30, qPrintable(QString::number(toneFrequency(tone))));
    const std::vector<float> last = samples(target, 5.3, 1.4);
    QVERIFY(rms(last) > 0.05);
    QVERIFY2(std::abs(toneFrequency(last) - 440) < 20, qPrintable(QString::number(toneFrequency(last))));

    // One picture from each input. The middle one has to exist and be black, because the
    // sound-only input still takes its three seconds on the video track.
    QVERIFY(meanLuma(pictureAt(target, 1.0)) > 40);
    QVERIFY(meanLuma(pictureAt(target, 3.5)) < 20); // black under the tone
    QVERIFY(meanLuma(pictureAt(target, 6.0)) > 40);
}

// The source lasts 60 / 30 + 60 / 15 = 6 seconds. Containers that store a time for each picture
// can hold the 120 pictures as they are. At a constant 30 fps the slower half needs each picture
// twice: 60 + 2 * 60 = 180.
void TestConvert::keepsEveryPictureOfAVariableRate_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("video");
    QTest::addColumn<int>("rate"); // the profile's, per mille; 0 keeps the source's
    QTest::addColumn<int>("frames"); // written; -1: each source picture once
    // vfr_numbered.mp4: pictures 0-59 at 30 fps, 60-119 at 15 fps (20.1 fps on average).
    QTest::newRow("mp4 keeps the times") << QStringLiteral("vfr.mp4") << QByteArray("libx264") << 0 << -1;
    QTest::newRow("matroska keeps the times") << QStringLiteral("vfr.mkv") << QByteArray("libx264") << 0 << -1;
    QTest::newRow("webm keeps the times") << QStringLiteral("vfr.webm") << QByteArray("libvpx") << 0 << -1;
    // AVI stores one fixed rate. Taking the average of about 20 fps would drop pictures from the
    // fast half, so the fastest rate has to be used.
    QTest::newRow("avi at the fastest rate") << QStringLiteral("vfr.avi") << QByteArray("mpeg4") << 0 << 180;
    QTest::newRow("a set rate of 30 fps") << QStringLiteral("cfr.mp4") << QByteArray("libx264") << 30000 << 180;
}

// Reads the number painted in each picture of the output, so a dropped, repeated or misplaced
// picture can be named and not just counted.
void TestConvert::keepsEveryPictureOfAVariableRate()
{
    QFETCH(QString, target);
    QFETCH(QByteArray, video);
    QFETCH(int, rate);
    QFETCH(int, frames);
    // The other formats have the same name as their ending; .mkv is the exception, as its muxer is
    // called matroska.
    const QByteArray format = target.endsWith(QLatin1String(".mkv")) ? "matroska" : target.section('.', -1).toLatin1();
    COOutput o = outputFor(out(target), format, video, "aac");
    if (rate > 0)
        o.frameRate = rate;
    // High quality settings keep the numbers in the pictures legible for frameNumbers().
    mgSetText(o.extraParams, video == "libx264" ? QByteArray("-preset ultrafast -qp 10") : QByteArray("-q:v 2"));
    const Run r = convert(o, { inputFor(fixture(QStringLiteral("vfr_numbered.mp4"))) }, threads());
    QVERIFY2(!r.error && r.stops == 1, qPrintable(r.log));
    const QList<int> numbers = frameNumbers(out(target));
    QList<int> seen; // each number once, in the order shown
    // Folds neighbouring repeats: 59, 60, 60, 61, 61 becomes 59, 60, 61. A number that comes back
    // later stays in the list, so pictures out of order fail the comparison just as missing ones
    // do.
    for (int n : numbers)
        if (seen.isEmpty() || seen.last() != n)
            seen << n;
    QList<int> all;
    for (int n = 0; n < 120; ++n)
        all << n;
    QString shown;
    for (int n : numbers)
        shown += QString::number(n) + QLatin1Char(' ');
    QVERIFY2(seen == all, qPrintable(shown));
    // Where the times are kept, repeats are wrong too, so the unfolded list has to match. At a
    // constant rate the number of pictures is checked, with one to spare at the end.
    if (frames < 0)
        QCOMPARE(numbers, all);
    else
        QVERIFY2(std::abs(numbers.size() - frames) <= 1, qPrintable(QString::number(numbers.size())));
    QVERIFY2(std::abs(ffprobe(out(target)).duration - 6.0) < 0.1, qPrintable(QString::number(ffprobe(out(target)).duration)));
}

// In the audioFormat column 1 means sound alone, 2 means no sound and 0 leaves both streams in.
// The same result can be asked for through the extra options -an and -vn or by choosing no audio
// stream, and each way has its row.
void TestConvert::choosesTheStreams_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("audioFormat");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QByteArray>("extra");
    QTest::addColumn<int>("audioStream"); // -2: as probed
    QTest::addColumn<bool>("video");
    QTest::addColumn<bool>("audio");
    QTest::newRow("audio only") << QStringLiteral("h264_aac.mp4") << 1 << QByteArray("mp3") << QByteArray() << -2
                                << false << true;
    QTest::newRow("no audio") << QStringLiteral("h264_aac.mp4") << 2 << QByteArray("mp4") << QByteArray() << -2 << true
                              << false;
    QTest::newRow("-an") << QStringLiteral("h264_aac.mp4") << 0 << QByteArray("mp4") << QByteArray("-an") << -2 << true
                         << false;
    QTest::newRow("-vn") << QStringLiteral("h264_aac.mp4") << 0 << QByteArray("mp4") << QByteArray("-vn") << -2 << false
                         << true;
    QTest::newRow("no audio chosen") << QStringLiteral("h264_aac.mp4") << 0 << QByteArray("mp4") << QByteArray() << -1
                                     << true << false;
    // Cover art is stored in the file as a video stream with one picture. Treating it as video
    // would give the song a video track.
    QTest::newRow("cover art is no video") << QStringLiteral("tone_cover.mp3") << 0 << QByteArray("mp4") << QByteArray()
                                           << -2 << false << true;
}

void TestConvert::choosesTheStreams()
{
    QFETCH(QString, source);
    QFETCH(int, audioFormat);
    QFETCH(QByteArray, format);
    QFETCH(QByteArray, extra);
    QFETCH(int, audioStream);
    QFETCH(bool, video);
    QFETCH(bool, audio);
    const QString target = out(QStringLiteral("streams.") + QString::fromLatin1(format));
    COOutput o = outputFor(target, format, format == "mp3" ? "" : "libx264", format == "mp3" ? "libmp3lame" : "aac");
    o.audioFormat = audioFormat;
    mgSetText(o.extraParams, extra);
    CIInput in = inputFor(fixture(source));
    // -1 is a real value that means "no audio stream", so the rows use -2 to keep the stream that
    // the probe chose.
    if (audioStream != -2)
        in.audioStream = audioStream;
    const Run r = convert(o, { in }, threads());
    QVERIFY2(!r.error && r.stops == 1, qPrintable(r.log));
    const Probe p = ffprobe(target);
    QCOMPARE(p.hasVideo, video);
    QCOMPARE(p.hasAudio, audio);
    // The MP3 source lasts three seconds and the others two. Leaving a stream out must not shorten
    // the rest.
    QVERIFY2(std::abs(p.duration - (source.endsWith(QLatin1String(".mp3")) ? 3.0 : 2.0)) < 0.1,
             qPrintable(QString::number(p.duration)));
}

void TestConvert::choosesTheAudioTrackByItsId_data()
{
    QTest::addColumn<int>("audioStream");
    QTest::addColumn<bool>("relabel"); // the record says the stream has the other track's id
    QTest::addColumn<bool>("titleTrack"); // the audio comes from a file of its own
    QTest::addColumn<double>("frequency");
    // tracks.ts: stream 1 (PID 0x101) at 440 Hz, stream 2 (PID 0x102) at 880 Hz.
    QTest::newRow("first track") << 1 << false << false << 440.0;
    QTest::newRow("second track") << 2 << false << false << 880.0;
    // Stream 1 was 440 Hz when the record was made, but the record gives it the id 0x102. The
    // engine has to follow the id to the 880 Hz track.
    QTest::newRow("the container id wins over the index") << 1 << true << false << 880.0;
    // tone.mp3 plays at 1000 Hz.
    QTest::newRow("title track") << 0 << false << true << 1000.0;
    // With a title track, -1 does not mean silence as it does in choosesTheStreams; the first
    // stream of the separate file is used.
    QTest::newRow("no track chosen takes the first") << -1 << false << true << 1000.0;
}

// The tracks differ in pitch alone, so the frequency heard in the output tells which one was
// taken.
void TestConvert::choosesTheAudioTrackByItsId()
{
    QFETCH(int, audioStream);
    QFETCH(bool, relabel);
    QFETCH(bool, titleTrack);
    QFETCH(double, frequency);
    const QString target = out(QStringLiteral("track.mp4"));
    CIInput in = inputFor(media(QStringLiteral("tracks.ts")));
    // These two checks secure the ground for the rest: if the probe lost a track or its PID, the
    // rows below would prove nothing.
    QCOMPARE(in.mediaInfo.audio_count, 2);
    QCOMPARE(in.mediaInfo.audios[1].audio_id, 0x102);
    in.audioStream = audioStream;
    // The other entry's id is cleared so that a single entry claims 0x102 and the lookup has one
    // answer.
    if (relabel) {
        // As when a demuxer lists the streams in another order on the second open.
        in.mediaInfo.audios[0].audio_id = in.mediaInfo.audios[1].audio_id;
        in.mediaInfo.audios[1].audio_id = 0;
    }
    if (titleTrack) {
        const CIInput track = inputFor(fixture(QStringLiteral("tone.mp3")));
        // The flag and the count are set together with the first entry, which needs both the path
        // and the probed record of the file. The records hold fixed-size arrays, so they are
        // copied as raw bytes.
        in.hasTitleTracks = 1;
        in.titleTrackCount = 1;
        std::memcpy(in.titleTracks[0].path, track.path, sizeof track.path);
        std::memcpy(static_cast<void*>(&in.titleTracks[0].mediaInfo), &track.mediaInfo, sizeof track.mediaInfo);
    }
    const Run r = convert(outputFor(target), { in }, threads());
    QVERIFY2(!r.error && r.stops == 1, qPrintable(r.log));
    // The allowance of 5 percent is 22 Hz at 440 and 50 Hz at 1000, far less than the distance
    // between the tones.
    const double f = toneFrequency(samples(target, 0.3, 1.2));
    QVERIFY2(std::abs(f - frequency) < frequency * 0.05, qPrintable(QString::number(f)));
}

// Converts the same source without and with subtitles and compares pictures at the same times.
// What differs between the two must then come from the titles and not from the encoder.
void TestConvert::burnsInTheChosenSubtitles()
{
    // multi.mkv shows "Hello" from 0.2 s to 1.2 s.
    const QString plain = out(QStringLiteral("plain.mp4"));
    const QString titled = out(QStringLiteral("titled.mp4"));
    CIInput in = inputFor(fixture(QStringLiteral("multi.mkv")));
    QVERIFY(!convert(outputFor(plain), { in }, threads()).error);
    QCOMPARE(in.mediaInfo.subtitle_count, 1);
    // The choice is made by the stream's index in the file and not by its place in the list of
    // subtitles.
    in.subtitleStream = in.mediaInfo.subtitles[0].stream_index;
    const Run r = convert(outputFor(titled), { in }, threads());
    QVERIFY2(!r.error && r.stops == 1, qPrintable(r.log));
    // The text is expected in the lowest third, rows 160 to 239. The upper half has to stay the
    // same, which rules out a picture that changed as a whole and also the case of a missing
    // picture.
    const QRect bottom(0, 160, 320, 80), top(0, 0, 320, 120);
    const QImage a = pictureAt(plain, 0.7), b = pictureAt(titled, 0.7);
    QVERIFY2(meanAbsDiff(a, b, bottom) > 3, qPrintable(QString::number(meanAbsDiff(a, b, bottom))));
    QVERIFY2(meanAbsDiff(a, b, top) < 2, qPrintable(QString::number(meanAbsDiff(a, b, top))));
    // Gone once the line ends, before the next one.
    QVERIFY(meanAbsDiff(pictureAt(plain, 1.24), pictureAt(titled, 1.24), bottom) < 2);
}

// The album lasts 9 seconds, with changes of tone at 3.0 and 6.5 s. The track in the middle has a
// neighbour on each side, so a cut that is off in either direction picks up 500 or 1500 Hz.
void TestConvert::convertsACueTrack()
{
    // Three tones as three tracks of one file; the second starts at 3 s and lasts 3.5 s.
    const QString album = media(QStringLiteral("steps.wav"));
    QVERIFY(ffmpeg({ QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("sine=frequency=500:sample_rate=44100:duration=3"), QStringLiteral("-f"),
                     QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("sine=frequency=1000:sample_rate=44100:duration=3.5"), QStringLiteral("-f"),
                     QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("sine=frequency=1500:sample_rate=44100:duration=2.5"), QStringLiteral("-filter_complex"),
                     QStringLiteral("concat=n=3:v=0:a=1"), album }));
    const QString target = out(QStringLiteral("track2.m4a"));
    CIInput in = inputFor(album);
    // The offset says where the track starts in the file, and the duration below where it ends:
    // 3.0 + 3.5 = 6.5 s. Both are needed, since the file itself goes on after the track.
    in.trimOffset = 3.0;
    in.mediaInfo.duration = 3.5; // a track's record carries its own length
    // "ipod" is ffmpeg's name for the muxer that writes .m4a files.
    COOutput o = outputFor(target, "ipod", "", "aac");
    o.audioFormat = 1;
    const Run r = convert(o, { in }, threads());
    QVERIFY2(!r.error && r.stops == 1, qPrintable(r.log));
    const Probe p = ffprobe(target);
    QVERIFY(!p.hasVideo);
    QVERIFY2(std::abs(p.audioDuration - 3.5) < 0.05, qPrintable(QString::number(p.audioDuration)));
    // One window near each end. The second covers 2.9 to 3.4 s of the output, which is 5.9 to 6.4
    // s of the album, just before the next tone begins.
    const double start = toneFrequency(samples(target, 0.1, 0.5)), end = toneFrequency(samples(target, 2.9, 0.5));
    QVERIFY2(std::abs(start - 1000) < 30 && std::abs(end - 1000) < 30,
             qPrintable(QStringLiteral("%1 %2").arg(start).arg(end)));
}

// Mixes options that must take effect with some that must not: the filter, the pass number and the
// unknown flag are left out and named in the log, and the rest reaches the encoder and the muxer.
void TestConvert::appliesExtraParameters()
{
    const QString target = out(QStringLiteral("extra.mp4"));
    COOutput o = outputFor(target);
    mgSetText(o.extraParams, QByteArray("-preset ultrafast -g 10 -bf 0 -vf scale=10:10 -pass 1 -flags2 cudae "
                                        "-profile:v baseline -movflags +faststart"));
    const Run r = convert(o, { inputFor(fixture(QStringLiteral("h264_aac.mp4"))) }, threads());
    QVERIFY2(!r.error && r.stops == 1, qPrintable(r.log));
    const QStringList types = pictureTypes(target);
    QCOMPARE(types.size(), 50);
    // With -g 10 the key pictures are numbers 0, 10, 20, 30 and 40. They fall exactly there
    // because the ultrafast preset switches off x264's scene detection, which could otherwise
    // start a group early.
    for (int i = 0; i < types.size(); ++i) {
        QVERIFY2(types[i] != QLatin1String("B"), "a B-frame with -bf 0");
        if (i % 10 == 0)
            QCOMPARE(types[i], QStringLiteral("I"));
    }
    QCOMPARE(ffprobe(target).width, 320); // the filter option was not applied
    QProcess profile;
    profile.start(QStringLiteral("ffprobe"), { QStringLiteral("-v"), QStringLiteral("error"),
                                               QStringLiteral("-select_streams"), QStringLiteral("v:0"),
                                               QStringLiteral("-show_entries"), QStringLiteral("stream=profile"),
                                               QStringLiteral("-of"), QStringLiteral("csv=p=0"), target });
    QVERIFY(profile.waitForFinished(60000));
    // What x264 calls baseline is reported by ffprobe under this name.
    QCOMPARE(QString::fromLatin1(profile.readAllStandardOutput()).trimmed(), QStringLiteral("Constrained Baseline"));
    // The muxer's option: the index moved in front of the media data.
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Both names have to be in the first 64 kB. If "mdat" is not among them its position is -1,
    // which no position of "moov" is below, and the check fails.
    const QByteArray head = file.read(65536);
    QVERIFY2(head.contains("moov") && head.indexOf("moov") < head.indexOf("mdat"), qPrintable(r.log));
    QVERIFY2(r.log.contains(QLatin1String("-vf")) && r.log.contains(QLatin1String("-pass"))
                 && r.log.contains(QLatin1String("cudae")),
             qPrintable(r.log));

    // A value the encoder refuses only when it opens costs the parameters, not the conversion.
    mgSetText(o.extraParams, QByteArray("-preset ultrafast -tune nonsense"));
    // The same record runs again with the same target, so this also replaces a finished output.
    // The 50 pictures below come from the second run.
    const Run refused = convert(o, { inputFor(fixture(QStringLiteral("h264_aac.mp4"))) }, threads());
    QVERIFY2(!refused.error && refused.stops == 1, qPrintable(refused.log));
    QVERIFY2(refused.log.contains(QLatin1String("refused the extra parameters")), qPrintable(refused.log));
    QCOMPARE(ffprobe(target).frames, 50);
}

// Bad data in the middle of a file is no reason to stop: the run has to end without the error
// flag, with the decoder's complaints in the log.
void TestConvert::finishesDamagedInputsWithTheErrorsLogged()
{
    const QString target = out(QStringLiteral("damaged.mp4"));
    const Run r = convert(outputFor(target), { inputFor(fixture(QStringLiteral("damaged_middle.mp4"))) }, threads());
    QVERIFY2(!r.error && !r.canceled && r.stops == 1, qPrintable(r.log));
    // This is how ffmpeg's log marks a message from its H.264 decoder, so the damage was really
    // met and not skipped unnoticed.
    QVERIFY2(r.log.contains(QLatin1String("[h264 @")), qPrintable(r.log));
    const Probe p = ffprobe(target);
    QVERIFY(p.hasVideo && p.hasAudio);
    // Some loss is accepted; the limit shows that the conversion went on after the damaged place.
    QVERIFY2(p.duration > 1.5, qPrintable(QString::number(p.duration)));
}

// The two rows stand on either side of a limit: a file that breaks off halfway is an error, while
// one that lacks its last few pictures is accepted as complete.
void TestConvert::sourceThatEndsEarlyIsAnError_data()
{
    QTest::addColumn<int>("kept"); // bytes of the 3-second file left
    QTest::addColumn<bool>("error");
    QTest::newRow("half the file") << 90000 << true;
    QTest::newRow("the last frames missing") << 185000 << false;
}

// Writes the first bytes of a good file as a new one and converts that. Matroska suits this,
// because it can be read from the start without an index at the end.
void TestConvert::sourceThatEndsEarlyIsAnError()
{
    QFETCH(int, kept);
    QFETCH(bool, error);
    const QString whole = media(QStringLiteral("three.mkv"));
    // Made by the first row and reused by the next, since the media folder outlives a row.
    if (!QFile::exists(whole))
        QVERIFY(ffmpeg({ QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                         QStringLiteral("testsrc2=size=320x240:rate=25"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                         QStringLiteral("-i"), QStringLiteral("sine=sample_rate=44100"), QStringLiteral("-t"),
                         QStringLiteral("3"), QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
                         QStringLiteral("ultrafast"), QStringLiteral("-crf"), QStringLiteral("30"), QStringLiteral("-c:a"),
                         QStringLiteral("aac"), whole }));
    QFile file(whole);
    // Makes sure that something is cut off in both rows; for the larger one the file has to exceed
    // 190000 bytes.
    QVERIFY(file.open(QIODevice::ReadOnly) && file.size() > kept + 5000);
    const QString cut = out(QStringLiteral("cut.mkv"));
    QVERIFY(writeFile(cut, file.read(kept)));
    const CIInput in = inputFor(cut);
    // The length comes from the header, which survives the cut. The engine can see the early end
    // because this promise of 3 seconds is not kept.
    QVERIFY2(std::abs(in.mediaInfo.duration - 3.0) < 0.1, qPrintable(QString::number(in.mediaInfo.duration)));

    const QString target = out(QStringLiteral("partial.mp4"));
    const Run r = convert(outputFor(target), { in }, threads());
    QCOMPARE(r.stops, 1);
    QCOMPARE(r.error, error);
    // What could be read is kept under the output's own name either way.
    const Probe p = ffprobe(target);
    QVERIFY(p.hasVideo && p.hasAudio);
    if (error) {
        QVERIFY2(p.duration > 0.5 && p.duration < 2.0, qPrintable(QString::number(p.duration)));
        // The message gives the end in whole seconds, rounded: an output of 1.4 s is reported as
        // 00:00:01. One digit is enough, as the duration was checked to be below 2.
        const QString text = QStringLiteral("The source file ends at 00:00:0%1 of 00:00:03; it may be damaged or "
                                            "incomplete.")
                                 .arg(std::lround(p.duration));
        QVERIFY2(r.log.contains(text), qPrintable(r.log));
    }
    QCOMPARE(filesIn(m_out.path()), (QStringList { QStringLiteral("cut.mkv"), QStringLiteral("partial.mp4") }));
}

// Each row names a way to fail, set up by the branch of that name in the test, and a piece of text
// that the log must contain. The text shows that the run failed for the intended reason and not
// for another.
void TestConvert::failuresLeaveNothingBehind_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("reason"); // in the log
    QTest::newRow("unknown encoder") << QStringLiteral("encoder") << QStringLiteral("nosuchcodec");
    QTest::newRow("unreadable input") << QStringLiteral("garbage") << QStringLiteral("garbage.mp4");
    QTest::newRow("missing input") << QStringLiteral("missing") << QStringLiteral("No such file");
    QTest::newRow("folder not writable") << QStringLiteral("readonly") << QStringLiteral("cannot write in the output folder");
    QTest::newRow("folder missing") << QStringLiteral("nofolder") << QStringLiteral("does not exist");
    QTest::newRow("output is the input") << QStringLiteral("same") << QStringLiteral("is one of the inputs");
    QTest::newRow("disk full") << QStringLiteral("full") << QStringLiteral("File too large");
    QTest::newRow("no stream to write") << QStringLiteral("nostream") << QStringLiteral("no stream");
    // Values no encoder takes end the task at once instead of converting for ever.
    QTest::newRow("frame rate of 2147483647") << QStringLiteral("rate") << QStringLiteral("frame rate of 2147483.647 fps is out of range");
    QTest::newRow("-r 5000") << QStringLiteral("extrarate") << QStringLiteral("frame rate of 5000.000 fps is out of range");
    QTest::newRow("picture too large") << QStringLiteral("size") << QStringLiteral("picture size 100000x80000 is out of range");
    QTest::newRow("sample rate too high") << QStringLiteral("samplerate") << QStringLiteral("sample rate of 2000000 Hz is out of range");
}

// Breaks one thing, converts, and compares the folder before and after. An older file stands under
// the output's name, so the test also shows that a failed run leaves it untouched; output
// therefore must not go into the final file directly.
void TestConvert::failuresLeaveNothingBehind()
{
    QFETCH(QString, failure);
    QFETCH(QString, reason);
    QString folder = m_out.path();
    QString target = out(QStringLiteral("target.mp4"));
    CIInput in = inputFor(fixture(QStringLiteral("h264_720p.mp4")));
    COOutput o = outputFor(target);
    QByteArray before("an older file of the same name");

    if (failure == QLatin1String("encoder")) {
        mgSetText(o.videoCodec, QByteArray("nosuchcodec"));
    } else if (failure == QLatin1String("garbage")) {
        in = inputFor(fixture(QStringLiteral("garbage.mp4")));
        mgSetPath(in.path, QStringLiteral("ufile:") + fixture(QStringLiteral("garbage.mp4")));
        // The probe finds nothing in this file. With a stream and a length filled in, the record
        // looks convertible and the failure comes when the file is opened.
        in.mediaInfo.video_count = 1; // as a stale record would say
        in.mediaInfo.duration = 2;
    } else if (failure == QLatin1String("missing")) {
        // The rest of the record is from a real file, so the missing path is the one thing wrong.
        mgSetPath(in.path, QStringLiteral("ufile:") + media(QStringLiteral("gone.mp4")));
    } else if (failure == QLatin1String("readonly")) {
        folder = out(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(folder));
        target = folder + QStringLiteral("/target.mp4");
        // The older file has to be written before the folder is locked, since nothing can be
        // created in it afterwards.
        QVERIFY(writeFile(target, before));
        if (!makeReadOnly(folder))
            QSKIP("this machine cannot make a folder read-only for this user");
        mgSetPath(o.path, QStringLiteral("ufile:") + target);
    } else if (failure == QLatin1String("nofolder")) {
        // Just the output record points to the missing folder. The older file is still written to
        // the usual target, and the folder that is compared stays the normal one.
        mgSetPath(o.path, QStringLiteral("ufile:") + out(QStringLiteral("none/target.mp4")));
    } else if (failure == QLatin1String("same")) {
        // Input and output are the same file here. The digest replaces the text in "before", as
        // this content is the one that has to survive.
        QVERIFY(QFile::copy(fixture(QStringLiteral("h264_720p.mp4")), target));
        before = digest(target);
        in = inputFor(target);
    } else if (failure == QLatin1String("full")) {
        // -crf 0 makes x264 lossless, which lets the output grow past the limit set further down.
        mgSetText(o.extraParams, QByteArray("-preset ultrafast -crf 0"));
    } else if (failure == QLatin1String("rate")) {
        o.frameRate = 2147483647;
    } else if (failure == QLatin1String("extrarate")) {
        mgSetText(o.extraParams, QByteArray("-r 5000"));
    } else if (failure == QLatin1String("size")) {
        o.width = 100000;
        o.height = 80000;
    } else if (failure == QLatin1String("samplerate")) {
        o.sampleRate = 2000000;
    } else if (failure == QLatin1String("nostream")) {
        in = inputFor(fixture(QStringLiteral("tone.mp3")));
        o.audioFormat = 2;
    }
    // The two exceptions already have their older file, and writing here would fail in the locked
    // folder or destroy the input.
    if (failure != QLatin1String("readonly") && failure != QLatin1String("same"))
        QVERIFY(writeFile(target, before));
    // Taken after the setup and before the conversion, so it holds the older file and nothing made
    // by the engine.
    const QStringList present = filesIn(folder);

    Run r;
    if (failure == QLatin1String("full")) {
        // Files may grow to 100 kB: the output cannot be written whole.
        std::signal(SIGXFSZ, SIG_IGN);
        // By default the signal for passing this limit ends the process. With the signal ignored,
        // the write fails with "File too large", as it would fail on a full disk.
        rlimit old {};
        getrlimit(RLIMIT_FSIZE, &old);
        // Copying the old values keeps the hard limit as it was. If that were lowered too, an
        // ordinary user could not raise the limit again.
        rlimit small = old;
        small.rlim_cur = 100000;
        setrlimit(RLIMIT_FSIZE, &small);
        r = convert(o, { in }, threads());
        // The limit holds for the whole process, so it is lifted before the checks: a failing
        // check leaves the function at once.
        setrlimit(RLIMIT_FSIZE, &old);
    } else {
        r = convert(o, { in }, threads());
    }
    // Undone before the checks for the same reason; a folder left locked could not be removed at
    // the end of the row.
    if (failure == QLatin1String("readonly"))
        makeWritable(folder);

    QCOMPARE(r.stops, 1);
    QVERIFY2(r.error && !r.canceled, qPrintable(r.log));
    QVERIFY2(r.log.contains(reason), qPrintable(r.log));
    QCOMPARE(filesIn(folder), present);
    if (failure == QLatin1String("same"))
        QCOMPARE(digest(target), before);
    else if (failure != QLatin1String("nofolder")) {
        // The content is read back because the list of names would not notice a file that had been
        // emptied or replaced.
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }
}

void TestConvert::temporaryOutputFitsAndLeftoversGo()
{
    // Unfinished files of killed runs, files that only look alike, a live
    // writer's file (its lock held) and a link in the temporary form.
    const QStringList stale { QStringLiteral(".mg0a1b2c3d.part"), QStringLiteral(".mgzzzzzzzz.part") };
    const QStringList kept { QStringLiteral(".mg0a1b2c3d.part.mp4"), QStringLiteral(".mgABCDEFGH.part"),
                             QStringLiteral("clip.mp4.part"), QStringLiteral(".mg0a1b2c3.part"),
                             QStringLiteral(".mglive0000.part"), QStringLiteral(".mglink0000.part") };
    for (const QString& name : stale + kept)
        if (name != QLatin1String(".mglink0000.part"))
            QVERIFY(writeFile(out(name), "x"));
    // The link points to a file that stays as well, so following it and deleting its target would
    // also be noticed.
    QVERIFY(QFile::link(out(QStringLiteral("clip.mp4.part")), out(QStringLiteral(".mglink0000.part"))));
    // flock() works on a descriptor opened for reading. Its lock belongs to this one opening of
    // the file, so the engine is refused the lock even though it runs in the same process. The
    // descriptor has to stay open until the conversion is over.
    const int live = ::open(QFile::encodeName(out(QStringLiteral(".mglive0000.part"))).constData(), O_RDONLY);
    QVERIFY(live >= 0 && ::flock(live, LOCK_EX | LOCK_NB) == 0);

    // The longest name the file system takes (255 bytes) still converts.
    const QString name = QString(251, QLatin1Char('n')) + QStringLiteral(".mp4");
    // 251 + 4 = 255 bytes. A temporary name made by adding ".part" to this one would be 260 bytes
    // long and could not be created.
    const QString target = out(name);
    const Run r = convert(outputFor(target), { inputFor(fixture(QStringLiteral("h264_aac.mp4"))) }, threads());
    ::close(live);
    QVERIFY2(!r.error && r.stops == 1, qPrintable(r.log));
    QCOMPARE(ffprobe(target).frames, 50);
    // The leftovers are gone, the others are still there, and the output has been added. The list
    // is sorted to match the order in which filesIn() returns names.
    QStringList expected = kept;
    expected << name;
    expected.sort();
    QCOMPARE(filesIn(m_out.path()), expected);
}

// A caller that waits for the stop report must not wait for ever when Start() refuses. The report
// comes through the event loop after the call has returned, so the caller's handler does not run
// in the middle of its own Start().
void TestConvert::startWithoutATaskStillReportsAStop()
{
    QFFConverterWrapper converter;
    // Connected before Start(), so that no report is missed.
    Recorder rec(&converter);
    QVERIFY(converter.Init(QString(), false, QSize(), threads()));
    QVERIFY(!converter.Start());
    QCOMPARE(rec.run.stops, 0); // never from inside the call
    QVERIFY(rec.waitForStop(5000));
    QCOMPARE(rec.run.stops, 1);
    QVERIFY(rec.run.error && !rec.run.canceled);
    // A repeated attempt is refused without a second report. The short wait runs the event loop,
    // in which a queued one would arrive.
    QVERIFY(!converter.Start());
    QTest::qWait(50);
    QCOMPARE(rec.run.stops, 1);
}

void TestConvert::refusesBrokenRecords_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("output without file prefix") << QStringLiteral("prefix");
    QTest::newRow("output path without end") << QStringLiteral("output");
    QTest::newRow("extra parameters without end") << QStringLiteral("extra");
    QTest::newRow("input path without end") << QStringLiteral("input");
    QTest::newRow("empty input path") << QStringLiteral("empty");
    QTest::newRow("no inputs") << QStringLiteral("count");
    QTest::newRow("no output") << QStringLiteral("null");
}

// Breaks one field per row. The task has to be refused when it is added, and Start() then behaves
// as it does without a task.
void TestConvert::refusesBrokenRecords()
{
    // A text that fills its field to the end has lost its end: converting it
    // would read or write something else than what was asked for.
    QFETCH(QString, fault);
    COOutput o = outputFor(out(QStringLiteral("x.mp4")));
    CIInput in = inputFor(fixture(QStringLiteral("h264_aac.mp4")));
    int count = 1;
    // A path is expected to begin with "ufile:". The rows that overwrite a path start at offset 6,
    // behind that prefix, so the missing end is the single fault in them.
    if (fault == QLatin1String("prefix"))
        mgSetPath(o.path, out(QStringLiteral("x.mp4")));
    else if (fault == QLatin1String("output"))
        std::memset(o.path + 6, 'a', sizeof o.path - 6);
    else if (fault == QLatin1String("extra"))
        std::memset(o.extraParams, ' ', sizeof o.extraParams);
    else if (fault == QLatin1String("input"))
        std::memset(in.path + 6, 'a', sizeof in.path - 6);
    else if (fault == QLatin1String("empty"))
        in.path[0] = '\0';
    else if (fault == QLatin1String("count"))
        count = 0;
    QFFConverterWrapper converter;
    Recorder rec(&converter);
    QVERIFY(converter.Init(QString(), false, QSize(), threads()));
    // The null output and the count of zero are passed together with an otherwise valid record.
    QVERIFY(!converter.AddMergeTask(fault == QLatin1String("null") ? nullptr : &o, count, &in));
    QVERIFY(!converter.Start());
    QVERIFY(rec.waitForStop(5000));
    QVERIFY(rec.run.error);
    QVERIFY2(rec.run.log.startsWith(QLatin1String("nothing to convert")), qPrintable(rec.run.log));
    QCOMPARE(filesIn(m_out.path()), QStringList());
}

// A converter object serves one conversion. A second task, a second start and a late Init() are
// each refused, and the first task still has to finish as if nothing had happened. No Init() comes
// before the task here, so the defaults must be enough to convert.
void TestConvert::takesOneTaskAndOneStart()
{
    QFFConverterWrapper second;
    const COOutput good = outputFor(out(QStringLiteral("y.mp4")));
    const CIInput source = inputFor(fixture(QStringLiteral("h264_aac.mp4")));
    QVERIFY(second.AddTask(&good, &source));
    QVERIFY(!second.AddTask(&good, &source));
    // Listens from before the start; the single stop counted at the end belongs to the accepted
    // Start().
    Recorder twice(&second);
    QVERIFY(second.Start());
    QVERIFY(!second.Start());
    QVERIFY(!second.Init(QString(), false, QSize(), 1));
    QVERIFY(twice.waitForStop());
    QCOMPARE(twice.run.stops, 1);
    QVERIFY(!twice.run.error);
}

void TestConvert::cancelRemovesThePartialFile_data()
{
    QTest::addColumn<bool>("paused");
    QTest::newRow("right after the start") << false;
    QTest::newRow("while paused") << true;
}

// Cancelling has to end in one stop report that is marked as canceled and not as an error, with
// the older file of the same name intact and no temporary file beside it.
void TestConvert::cancelRemovesThePartialFile()
{
    QFETCH(bool, paused);
    const QString target = out(QStringLiteral("target.mp4"));
    const QByteArray before("an older file of the same name");
    QVERIFY(writeFile(target, before));
    const COOutput o = outputFor(target);
    const CIInput in = inputFor(fixture(QStringLiteral("h264_720p.mp4")));
    QFFConverterWrapper converter;
    Recorder rec(&converter);
    converter.Init(QString(), false, QSize(), threads());
    QVERIFY(converter.AddTask(&o, &in));
    QVERIFY(converter.Start());
    if (paused) {
        QVERIFY(converter.Pause());
        // Pause() returns before the engine has stopped working. Waiting for the report makes sure
        // that the cancel really meets a paused conversion, which has to wake up in order to end.
        QTRY_COMPARE_WITH_TIMEOUT(rec.run.pausedReports, 1, 10000);
    }
    QVERIFY(converter.Stop());
    QVERIFY(rec.waitForStop());
    // Leaves time for a second stop report, which would be an error.
    QTest::qWait(100);
    QCOMPARE(rec.run.stops, 1);
    QVERIFY2(!rec.run.error && rec.run.canceled, qPrintable(rec.run.log));
    QCOMPARE(filesIn(m_out.path()), QStringList { QStringLiteral("target.mp4") });
    QFile f(target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    // There is nothing left to stop after the end, and the call says so.
    QVERIFY(!converter.Stop());
}

// Follows the state through a whole life: 0 with a task added, 1 running, 2 paused and 3 finished.
void TestConvert::pauseHoldsProgressUntilContinue()
{
    const QString target = out(QStringLiteral("paused.mp4"));
    const COOutput o = outputFor(target);
    const CIInput in = inputFor(fixture(QStringLiteral("h264_aac.mp4")));
    QFFConverterWrapper converter;
    Recorder rec(&converter);
    converter.Init(QString(), false, QSize(), threads());
    QVERIFY(converter.AddTask(&o, &in));
    QCOMPARE(converter.cxConverterState(), 0);
    QVERIFY(converter.Start());
    QCOMPARE(converter.cxConverterState(), 1);
    QVERIFY(converter.Pause());
    // The state and the progress count are read after the paused report, because the engine may
    // still be busy with a picture between the call and the report.
    QTRY_COMPARE_WITH_TIMEOUT(rec.run.pausedReports, 1, 10000);
    QCOMPARE(converter.cxConverterState(), 2);
    // If work went on during the pause, reports would add up in the 300 ms that follow.
    const int reports = rec.run.progress.size();
    QTest::qWait(300);
    QCOMPARE(rec.run.progress.size(), reports);
    QVERIFY(converter.Continue());
    QVERIFY(rec.waitForStop());
    QVERIFY2(!rec.run.error && !rec.run.canceled, qPrintable(rec.run.log));
    // Going on after a pause is reported as another start, so listeners must not take "started"
    // for the beginning of a new conversion.
    QCOMPARE(rec.run.order, (QStringList { QStringLiteral("started"), QStringLiteral("paused"), QStringLiteral("started"),
                                           QStringLiteral("stopped") }));
    QVERIFY(monotonic(rec.run.progress));
    QCOMPARE(rec.run.progress.last(), 2);
    QCOMPARE(converter.cxConverterState(), 3);
}

// These encoders take in many pictures before they give out the first; VP9 is told to hold up to
// 25. Progress tied to the encoder's output would stand still at first and then jump.
void TestConvert::progressRisesWithLookAheadEncoders_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("video");
    QTest::addColumn<QByteArray>("audio");
    QTest::addColumn<QByteArray>("extra");
    QTest::newRow("VP9") << QStringLiteral("vp9.webm") << QByteArray("libvpx-vp9") << QByteArray("libopus")
                         << QByteArray("-cpu-used 4 -lag-in-frames 25");
    QTest::newRow("H.265") << QStringLiteral("hevc.mp4") << QByteArray("libx265") << QByteArray("aac")
                           << QByteArray("-preset medium");
}

// Looks at the times of the reports as well as their values, since progress that comes all at once
// at the end would be rising too.
void TestConvert::progressRisesWithLookAheadEncoders()
{
    QFETCH(QString, target);
    QFETCH(QByteArray, video);
    QFETCH(QByteArray, audio);
    QFETCH(QByteArray, extra);
    COOutput o = outputFor(out(target), target.endsWith(QLatin1String(".webm")) ? "webm" : "mp4", video, audio);
    mgSetText(o.extraParams, extra);
    o.width = 320;
    o.height = 240;
    const Run r = convert(o, { inputFor(fixture(QStringLiteral("long_small.mp4"))) }, threads());
    QVERIFY2(!r.error && r.stops == 1, qPrintable(r.log));
    QVERIFY(monotonic(r.progress));
    // Every second of the clip, and the converted length at the end is the whole clip.
    QCOMPARE(r.progress.last(), 10);
    QVERIFY2(r.progress.size() >= 8, qPrintable(QString::number(r.progress.size())));
    QList<qint64> times = r.progressAt;
    // The stop is added as the last time, so a long silence between the final report and the end
    // counts as a gap.
    times << r.stoppedAt;
    QString gaps;
    for (int i = 1; i < times.size(); ++i)
        gaps += QStringLiteral(" %1").arg(times[i] - times[i - 1]);
    // Steady: no wait between reports is longer than a second or a quarter of
    // the whole run (a slow machine takes longer for every second alike).
    const qint64 allowed = std::max<qint64>(1000, r.stoppedAt / 4);
    for (int i = 1; i < times.size(); ++i)
        QVERIFY2(times[i] - times[i - 1] <= allowed, qPrintable(gaps));
}

// Covers three settings: pictures on, off, and off but switched on before the start. The pictures
// have the size that was asked for and not that of the video.
void TestConvert::deliversPicturesWhenAskedTo()
{
    const QString target = out(QStringLiteral("pictures.mp4"));
    const Run r = convert(outputFor(target), { inputFor(fixture(QStringLiteral("h264_720p.mp4"))) }, threads(), true,
                          QSize(160, 90));
    QVERIFY2(!r.error, qPrintable(r.log));
    QVERIFY(r.pictures >= 1);
    QCOMPARE(r.picture.size(), QSize(160, 90));
    // Rules out a black or empty picture that merely has the right size.
    QVERIFY(meanLuma(r.picture) > 20);

    // A size alone must not bring pictures; the switch decides.
    const Run none = convert(outputFor(out(QStringLiteral("none.mp4"))),
                             { inputFor(fixture(QStringLiteral("h264_720p.mp4"))) }, threads(), false, QSize(160, 90));
    QCOMPARE(none.pictures, 0);

    // Off at the start and switched on: pictures come.
    const COOutput o = outputFor(out(QStringLiteral("later.mp4")));
    const CIInput in = inputFor(fixture(QStringLiteral("h264_720p.mp4")));
    QFFConverterWrapper converter;
    Recorder rec(&converter);
    converter.Init(QString(), false, QSize(160, 90), threads());
    QVERIFY(converter.AddTask(&o, &in));
    // Flips the setting given to Init(), here from off to on.
    converter.TogglePreview();
    QVERIFY(converter.Start());
    QVERIFY(rec.waitForStop());
    QVERIFY(rec.run.pictures >= 1);
}

// The converter goes out of scope while it is working. Its destructor has to end the work and
// remove the unfinished output before it returns, because nothing is left afterwards to do so.
void TestConvert::destroyingARunningConverterStopsIt()
{
    const QString target = out(QStringLiteral("destroyed.mp4"));
    const COOutput o = outputFor(target);
    const CIInput in = inputFor(fixture(QStringLiteral("h264_720p.mp4")));
    // Declared outside the block so that the slots, which refer to it, stay valid for as long as
    // the converter can send signals.
    int reports = 0;
    {
        QFFConverterWrapper converter;
        connect(&converter, &QFFConverterWrapper::convertStopped, this, [&] { ++reports; });
        connect(&converter, &QFFConverterWrapper::progressChanged, this, [&] { ++reports; });
        converter.Init(QString(), true, QSize(80, 45), threads());
        QVERIFY(converter.AddTask(&o, &in));
        QVERIFY(converter.Start());
        // Gives the conversion time to begin, so that the destructor meets a running one.
        QTest::qWait(30);
    }
    // Runs the event loop once more. Events still queued from the destroyed converter would be
    // delivered now and must do no harm.
    QTest::qWait(50);
    // The folder has to be empty: neither a temporary file nor the target itself may exist.
    QCOMPARE(filesIn(m_out.path()), QStringList());
    Q_UNUSED(reports);
}

// Supplies main() with an application object, which the reports need for their event loop. The moc
// output is included below because the class with Q_OBJECT is defined in a source file and not in
// a header.
QTEST_MAIN(TestConvert)
#include "tst_convert.moc"
