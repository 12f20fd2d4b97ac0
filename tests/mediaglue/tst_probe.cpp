// Probes and thumbnails of the generated media: the record against ffprobe's
// own answers for the same files, broken and hostile inputs (probed in a child
// process, so that a crash, a hang or a line on stdout shows), thumbnails, and
// probes from several threads at once.
#include "mediaglue.h"
#include "mgtext.h"

#include "markedcorner.h"

#include <QtTest>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTransform>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The areas expected by the thumbnail tests are worked out for this 4:3 box, so a change here
// means working out each of them again.
const QSize ThumbnailSize(160, 120);
// Neither answer is 0 or 1, so a child that merely returns or exits with a plain error is not
// taken for one that has probed and answered.
constexpr int ChildAnsweredTrue = 10;
constexpr int ChildAnsweredFalse = 11;
// brokenAndHostileInputs passes this as the first argument to its own executable, and main looks
// for it there with the address behind it.
const char* const ChildOption = "--probe-child";

// The directory macro has to be a string literal from the build, because it is joined to the "/"
// at compile time.
QString fixture(const QString& name)
{
    return QStringLiteral(TRANSCODER_FIXTURE_DIR "/") + name;
}

// Fixture names may carry an address form: "ubf:bd/0", "apple:x", "ufile:x".
QString addressOf(const QString& row)
{
    // The prefix up to and including the first colon stays in front and the directory goes behind
    // it: "ubf:bd/0" becomes "ubf:", the fixture directory, then "/bd/0". A plain fixture name
    // must therefore hold no colon.
    const int colon = row.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return fixture(row);
    return row.left(colon + 1) + fixture(row.mid(colon + 1));
}

// The file ffprobe reads for the same row.
QString fileOf(const QString& row)
{
    // The number after the last slash is the stream file's name, padded to five digits: "ubf:bd/1"
    // gives bd/BDMV/STREAM/00001.m2ts.
    if (row.startsWith(QLatin1String("ubf:"))) {
        const QString rest = row.mid(4);
        const int slash = rest.lastIndexOf(QLatin1Char('/'));
        return fixture(QStringLiteral("%1/BDMV/STREAM/%2.m2ts").arg(rest.left(slash)).arg(rest.mid(slash + 1).toInt(), 5, 10, QLatin1Char('0')));
    }
    // The other address forms only put a prefix before the file, so dropping it is enough:
    // "ufile:multi.mkv" is read as multi.mkv.
    const int colon = row.indexOf(QLatin1Char(':'));
    return fixture(colon < 0 ? row : row.mid(colon + 1));
}

// Puts a record on one line, so that expectedRecord can compare it whole and a failure shows every
// printed field. The video part is left out when there is no video, which gives "3.00s | audio
// ..." for a sound file.
QString summary(const AVFileMediaInfo& m)
{
    QString head = QString::asprintf("%.2fs", m.duration);
    if (m.video_count > 0)
        head += QString::asprintf(" video %d #%d %dx%d sar %d:%d dar %d:%d %d/%d %s %s", m.video_count, m.video_index,
                                  m.width, m.height, m.pixel_aspect_num, m.pixel_aspect_den, m.display_aspect_num,
                                  m.display_aspect_den, m.frame_rate_num, m.frame_rate_den,
                                  mgText(m.video_codec).constData(), m.deinterlace ? "interlaced" : "progressive");
    QStringList parts { head };
    // The limit repeats the 64 records that streamRecordsStopAt64 expects, so a wrong, larger
    // count in the record does not lead the loop past them.
    for (int i = 0; i < m.audio_count && i < 64; ++i) {
        const AVAudioStreamInfo a = m.audios[i];
        // An empty language leaves a space at the end, which trimmed() takes off; the expected
        // rows for such tracks end right after the layout. The mgText temporaries live until the
        // whole expression is done, so their pointers hold for asprintf.
        parts << QString::asprintf("audio #%d id 0x%x %s %dHz %dch %s %s", a.stream_index, a.audio_id,
                                   mgText(a.codec).constData(), a.sample_rate, a.channels,
                                   mgText(a.channels_desc).constData(), mgText(a.language).constData())
                     .trimmed();
    }
    for (int i = 0; i < m.subtitle_count && i < 64; ++i) {
        const AVSubtitleStreamInfo t = m.subtitles[i];
        parts << QString::asprintf("sub #%d id 0x%x %s", t.stream_index, t.subtitle_id, mgText(t.language).constData())
                     .trimmed();
    }
    return parts.join(QLatin1String(" | "));
}

// Gives an empty object when ffprobe cannot be started, takes more than a minute or exits with an
// error. agreesWithFfprobe must check for that before it compares anything.
QJsonObject ffprobe(const QString& path)
{
    QProcess p;
    // Messages go to stderr, which QProcess keeps apart by default, so stdout holds the JSON
    // alone.
    p.start(QStringLiteral("ffprobe"), { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_streams"),
                                         QStringLiteral("-show_format"), QStringLiteral("-of"), QStringLiteral("json"), path });
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QJsonObject();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// Without exactly two parts the outputs keep what the caller put in them. With two parts they are
// overwritten even when the answer is false: "0:1" returns false and leaves 0 and 1 behind.
bool parseRatio(const QJsonValue& v, QChar separator, int* num, int* den)
{
    const QStringList parts = v.toString().split(separator);
    if (parts.size() != 2)
        return false;
    *num = parts[0].toInt();
    *den = parts[1].toInt();
    return *num > 0 && *den > 0;
}

// Two zeros have a divisor of 0, and the test for more than 1 keeps that from becoming a division
// by zero. For 720x576 at 16:15 the sums are 11520 and 8640, whose divisor 2880 leaves 4:3.
void reduce(int* num, int* den)
{
    const int g = std::gcd(*num, *den);
    if (g > 1) {
        *num /= g;
        *den /= g;
    }
}

// A stream without tags, or without this one, gives an empty text, which then has to match an
// empty text in the record.
QByteArray tag(const QJsonObject& stream, const char* key)
{
    return stream.value(QLatin1String("tags")).toObject().value(QLatin1String(key)).toString().toUtf8();
}

// ffprobe lists an embedded cover as a video stream and marks it only by this disposition.
bool isCoverArt(const QJsonObject& stream)
{
    return stream.value(QLatin1String("disposition")).toObject().value(QLatin1String("attached_pic")).toInt() == 1;
}

// Keeps ffprobe's order, which the audio and subtitle comparisons need: they match entry i here
// with record i. Covers are left out because the record does not count them as video.
QList<QJsonObject> streamsOf(const QJsonObject& probe, const QString& type)
{
    QList<QJsonObject> out;
    for (const QJsonValue& v : probe.value(QLatin1String("streams")).toArray()) {
        const QJsonObject s = v.toObject();
        if (s.value(QLatin1String("codec_type")).toString() == type && !(type == QLatin1String("video") && isCoverArt(s)))
            out << s;
    }
    return out;
}

// ffprobe writes ids only for containers that have them.
void compareId(const QJsonObject& stream, int id)
{
    // The id is a hexadecimal text such as "0x101", and base 16 accepts the prefix. Where ffprobe
    // gives no id nothing is compared here; the rows of expectedRecord_data pin the 0x0 for such
    // files.
    if (stream.contains(QLatin1String("id")))
        QCOMPARE(id, stream.value(QLatin1String("id")).toString().toInt(nullptr, 16));
}

// A failed QCOMPARE returns from this function only, not from the test that called it, so the
// caller has to ask whether the test has failed. The same holds for the audio and subtitle
// comparisons.
void compareVideo(const AVFileMediaInfo& info, const QJsonObject& probe)
{
    const QList<QJsonObject> video = streamsOf(probe, QStringLiteral("video"));
    QCOMPARE(info.video_count, int(video.size()));
    if (video.isEmpty())
        return;
    QJsonObject v;
    // video_index counts all streams of the file, not just the video ones, so the stream is looked
    // up by its index. In the DVD fixture the only video is stream 1.
    for (const QJsonObject& s : video)
        if (s.value(QLatin1String("index")).toInt() == info.video_index)
            v = s;
    QVERIFY2(!v.isEmpty(), "video_index names a video stream");
    QCOMPARE(info.width, v.value(QLatin1String("width")).toInt());
    QCOMPARE(info.height, v.value(QLatin1String("height")).toInt());
    QCOMPARE(mgText(info.video_codec), v.value(QLatin1String("codec_name")).toString().toUtf8());

    int sarNum = 1, sarDen = 1;
    // Set again after a failure because parseRatio may have stored a zero already. A missing or
    // unknown ratio is expected as 1:1 in the record.
    if (!parseRatio(v.value(QLatin1String("sample_aspect_ratio")), QLatin1Char(':'), &sarNum, &sarDen))
        sarNum = sarDen = 1;
    QCOMPARE(info.pixel_aspect_num, sarNum);
    QCOMPARE(info.pixel_aspect_den, sarDen);
    // The shape worked out from size and pixel aspect stands when ffprobe prints no display
    // aspect: 320x240 with square pixels reduces to 4:3. A printed one replaces it.
    int darNum = info.width * sarNum, darDen = info.height * sarDen;
    reduce(&darNum, &darDen);
    parseRatio(v.value(QLatin1String("display_aspect_ratio")), QLatin1Char(':'), &darNum, &darDen);
    QCOMPARE(info.display_aspect_num, darNum);
    QCOMPARE(info.display_aspect_den, darDen);

    int rateNum = 0, rateDen = 0;
    // An average rate of "0/0" is refused by parseRatio, and the stream's base rate is expected
    // instead.
    if (!parseRatio(v.value(QLatin1String("avg_frame_rate")), QLatin1Char('/'), &rateNum, &rateDen))
        parseRatio(v.value(QLatin1String("r_frame_rate")), QLatin1Char('/'), &rateNum, &rateDen);
    QCOMPARE(info.frame_rate_num, rateNum);
    QCOMPARE(info.frame_rate_den, rateDen);

    // Only these five orders are compared. With an unknown or missing order the record's flag is
    // left unchecked.
    const QString order = v.value(QLatin1String("field_order")).toString();
    if (order == QLatin1String("progressive"))
        QCOMPARE(info.deinterlace, 0);
    else if (QStringList { "tt", "bb", "tb", "bt" }.contains(order))
        QCOMPARE(info.deinterlace, 1);
    // ffprobe writes bit rates and sample rates as JSON strings but sizes and channel counts as
    // numbers, hence the extra toString() here.
    if (v.contains(QLatin1String("bit_rate")))
        QCOMPARE(info.video_bit_rate, v.value(QLatin1String("bit_rate")).toString().toInt());
}

void compareAudio(const AVFileMediaInfo& info, const QJsonObject& probe)
{
    const QList<QJsonObject> audio = streamsOf(probe, QStringLiteral("audio"));
    // ffprobe lists every track while the record stops at 64, so the larger count is cut before
    // the comparison. Once this has passed, audio[i] is in range for the loop below.
    QCOMPARE(info.audio_count, int(qMin<qsizetype>(audio.size(), 64)));
    for (int i = 0; i < info.audio_count; ++i) {
        const AVAudioStreamInfo a = info.audios[i];
        const QJsonObject& s = audio[i];
        QCOMPARE(a.stream_index, s.value(QLatin1String("index")).toInt());
        compareId(s, a.audio_id);
        QCOMPARE(a.sample_rate, s.value(QLatin1String("sample_rate")).toString().toInt());
        QCOMPARE(a.channels, s.value(QLatin1String("channels")).toInt());
        QCOMPARE(mgText(a.codec), s.value(QLatin1String("codec_name")).toString().toUtf8());
        QCOMPARE(mgText(a.language), tag(s, "language"));
        if (s.contains(QLatin1String("bit_rate")))
            QCOMPARE(a.bit_rate, s.value(QLatin1String("bit_rate")).toString().toInt());
        // Without a layout ffprobe says nothing; the record then names the usual one.
        const QByteArray layout = s.value(QLatin1String("channel_layout")).toString().toUtf8();
        // More than two channels without a layout are not compared, since ffprobe offers nothing
        // to hold the record's name against.
        if (!layout.isEmpty())
            QCOMPARE(mgText(a.channels_desc), layout);
        else if (a.channels <= 2)
            QCOMPARE(mgText(a.channels_desc), QByteArray(a.channels == 1 ? "mono" : "stereo"));
    }
}

void compareSubtitles(const AVFileMediaInfo& info, const QJsonObject& probe)
{
    const QList<QJsonObject> subtitles = streamsOf(probe, QStringLiteral("subtitle"));
    // The same limit of 64 as for sound, and the same reason why the index below stays in range.
    QCOMPARE(info.subtitle_count, int(qMin<qsizetype>(subtitles.size(), 64)));
    for (int i = 0; i < info.subtitle_count; ++i) {
        const AVSubtitleStreamInfo t = info.subtitles[i];
        QCOMPARE(t.stream_index, subtitles[i].value(QLatin1String("index")).toInt());
        compareId(subtitles[i], t.subtitle_id);
        QCOMPARE(mgText(t.language), tag(subtitles[i], "language"));
    }
}

// Needs an image with at least one pixel, because the others are compared with the top left one.
// thumbnail() checks the size first.
bool isUniform(const QImage& image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

// The mask drops the alpha byte: black in an RGB32 image reads as 0xff000000, which would not
// compare equal to 0.
bool rowIsBlack(const QImage& image, int y)
{
    for (int x = 0; x < image.width(); ++x)
        if ((image.pixel(x, y) & 0xffffff) != 0)
            return false;
    return true;
}

// What one call answered: ok is its return value, and taken says whether it made a thumbnail. The
// picture stays null when none was made.
struct ProbeResult
{
    bool ok = false;
    bool taken = false;
    AVFileMediaInfo info;
    QImage picture;
};

ProbeResult probeWithThumbnail(const QString& address)
{
    ProbeResult r;
    // The record has no initial value of its own, and probesFromManyThreadsAgree compares it byte
    // by byte, so it is cleared before each probe.
    mgClear(r.info);
    r.ok = QFFPreviewWrapper::GetFileInfoAndThumbnail(address, &r.info, ThumbnailSize, r.picture, r.taken);
    return r;
}

// Runs in the child process and hands the answer back as the exit code. Output still waiting in
// the stdout buffer is pushed out first, so that the parent's check for an empty stdout sees it.
int probeChild(const char* address)
{
    const ProbeResult r = probeWithThumbnail(QString::fromLocal8Bit(address));
    std::fflush(stdout);
    return r.ok ? ChildAnsweredTrue : ChildAnsweredFalse;
}

// Each entry is both compared with ffprobe and probed from many threads, so a file added here must
// be readable by the probe and by ffprobe alike.
const QStringList GoodFixtures = {
    "h264_aac.mp4",
    "h264_720p.mp4",
    "tone.mp3",
    "tone.wav",
    "tone_cover.mp3",
    "video_only.avi",
    "truncated_half.ts",
    "damaged_middle.mp4",
    "multi.mkv",
    "many_tracks.mkv",
    "interlaced.mpg",
    "anamorphic_51.mp4",
    "album.wav",
    "ubf:bd/0",
    "ubf:bd/1",
    "dvd/VIDEO_TS/VTS_01_1.VOB",
};

} // namespace

// Qt Test pairs each test with the _data slot of the same name and runs initTestCase before them
// all. The rows for broken inputs rely on the files it makes.
class TestProbe : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void agreesWithFfprobe_data();
    void agreesWithFfprobe();
    void expectedRecord_data();
    void expectedRecord();
    void streamRecordsStopAt64();

    void brokenAndHostileInputs_data();
    void brokenAndHostileInputs();

    void thumbnail_data();
    void thumbnail();
    void rotatedClipsAreUpright_data();
    void rotatedClipsAreUpright();
    void pictureFiles_data();
    void pictureFiles();

    void probesFromManyThreadsAgree();

private:
    // Lives as long as the test object and is deleted with it. pictureFiles also writes its images
    // here.
    QTemporaryDir m_hostile;
};

void TestProbe::initTestCase()
{
    QVERIFY2(QFile::exists(fixture(QStringLiteral(".stamp"))), "the media fixtures are made by the fixture script");
    QVERIFY(m_hostile.isValid());
    const QDir dir(m_hostile.path());
    // Opening a pipe that nobody writes to blocks, so a probe that tried it would hang and run
    // into the time limit of brokenAndHostileInputs.
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.mp4"))).constData(), 0600) == 0);
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("pipe.mp4")), dir.filePath(QStringLiteral("link_to_pipe.mp4"))));
    QVERIFY(dir.mkdir(QStringLiteral("folder.mp4")));

    // True only if every byte was taken; an empty text passes with 0 of 0. The file is closed when
    // f goes out of scope, so its content is complete before a probe reads it.
    const auto write = [&](const QString& name, const QByteArray& text) {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
    };
    QVERIFY(write(QStringLiteral("empty.mp4"), QByteArray()));
    // The second entry is a local file that can be probed by itself. A reader that followed the
    // list and skipped the unreachable first entry would answer true and fail the row.
    QVERIFY(write(QStringLiteral("remote.m3u8"),
                  "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\nhttp://127.0.0.1:9/a.ts\n#EXTINF:2,\n"
                      + QFile::encodeName(fixture(QStringLiteral("truncated_half.ts"))) + "\n#EXT-X-ENDLIST\n"));
    // The listed file is a good one, so the expected false can only come from refusing the list
    // itself.
    QVERIFY(write(QStringLiteral("list.ffconcat"),
                  "ffconcat version 1.0\nfile '" + QFile::encodeName(fixture(QStringLiteral("h264_aac.mp4"))) + "'\n"));
    QVERIFY(write(QStringLiteral("session.sdp"), "v=0\no=- 0 0 IN IP4 127.0.0.1\ns=x\nc=IN IP4 127.0.0.1\nt=0 0\n"
                                                 "m=video 9 RTP/AVP 96\na=rtpmap:96 H264/90000\n"));
}

void TestProbe::agreesWithFfprobe_data()
{
    QTest::addColumn<QString>("row");
    for (const QString& name : GoodFixtures)
        QTest::newRow(name.toUtf8().constData()) << name;
    // These two rows read files that are also listed plainly, so an address form must lead to the
    // same record as the bare name.
    QTest::newRow("apple address") << "apple:h264_aac.mp4";
    QTest::newRow("ufile address") << "ufile:multi.mkv";
}

void TestProbe::agreesWithFfprobe()
{
    QFETCH(QString, row);
    AVFileMediaInfo info;
    mgClear(info);
    QVERIFY(QFFPreviewWrapper::GetFileInfo(addressOf(row), &info));
    const QJsonObject probe = ffprobe(fileOf(row));
    QVERIFY2(!probe.isEmpty(), "ffprobe reads the fixture");

    const double duration = probe.value(QLatin1String("format")).toObject().value(QLatin1String("duration")).toString().toDouble();
    QVERIFY2(qAbs(info.duration - duration) < 0.001, qPrintable(QStringLiteral("%1 s, ffprobe %2 s").arg(info.duration).arg(duration)));
    compareVideo(info, probe);
    // A failed comparison in compareVideo has only left that function. Without this check the test
    // would go on comparing a record already known to be wrong.
    if (QTest::currentTestFailed())
        return;
    compareAudio(info, probe);
    if (QTest::currentTestFailed())
        return;
    compareSubtitles(info, probe);
}

// The values the fixtures were made with, independent of any reader.
void TestProbe::expectedRecord_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("expected");
    QTest::newRow("h264 aac") << "h264_aac.mp4"
                              << "2.00s video 1 #0 320x240 sar 1:1 dar 4:3 25/1 h264 progressive | audio #1 id 0x2 aac 44100Hz 2ch stereo und";
    QTest::newRow("wav without layout") << "tone.wav"
                                        << "3.00s | audio #0 id 0x0 pcm_s16le 44100Hz 2ch stereo";
    QTest::newRow("cover art is no video") << "tone_cover.mp3"
                                           << "3.03s | audio #0 id 0x0 mp3 44100Hz 2ch stereo";
    QTest::newRow("video only") << "video_only.avi"
                                << "2.00s video 1 #0 320x240 sar 1:1 dar 4:3 25/1 mpeg4 progressive";
    QTest::newRow("languages and subtitles") << "multi.mkv"
                                             << "2.04s video 1 #0 320x240 sar 1:1 dar 4:3 25/1 h264 progressive"
                                                " | audio #1 id 0x0 aac 48000Hz 2ch stereo eng | audio #2 id 0x0 ac3 44100Hz 1ch mono ger | sub #3 id 0x0 fre";
    QTest::newRow("interlaced") << "interlaced.mpg"
                                << "1.00s video 1 #0 720x576 sar 16:15 dar 4:3 25/1 mpeg2video interlaced";
    // The shape follows from size and pixel aspect: 720 x 64 to 576 x 45 is 46080 to 25920, which
    // is 16:9.
    QTest::newRow("anamorphic 5.1") << "anamorphic_51.mp4"
                                    << "1.00s video 1 #0 720x576 sar 64:45 dar 16:9 25/1 h264 progressive | audio #1 id 0x2 aac 48000Hz 6ch 5.1 und";
    QTest::newRow("half a transport stream") << "truncated_half.ts"
                                             << "2.14s video 1 #0 320x240 sar 1:1 dar 4:3 25/1 h264 progressive | audio #1 id 0x101 aac 48000Hz 1ch mono";
    // With square pixels 720x576 is 5:4, and thumbnail_data expects the narrower picture that
    // follows from it.
    QTest::newRow("blu-ray stream file") << "ubf:bd/0"
                                         << "12.01s video 1 #0 720x576 sar 1:1 dar 5:4 25/1 h264 progressive"
                                            " | audio #1 id 0x1100 ac3 48000Hz 2ch stereo eng | audio #2 id 0x1101 ac3 48000Hz 2ch stereo deu";
    // Both titles of the set in one programme stream: its clock restarts, so 4 s, not 10.
    QTest::newRow("dvd programme stream ids") << "dvd/VIDEO_TS/VTS_01_1.VOB"
                                              << "4.01s video 1 #1 720x576 sar 64:45 dar 16:9 25/1 mpeg2video progressive"
                                                 " | audio #2 id 0x80 ac3 48000Hz 2ch stereo | audio #3 id 0x1c0 mp2 48000Hz 2ch stereo";
}

void TestProbe::expectedRecord()
{
    QFETCH(QString, row);
    QFETCH(QString, expected);
    AVFileMediaInfo info;
    mgClear(info);
    QVERIFY(QFFPreviewWrapper::GetFileInfo(addressOf(row), &info));
    QCOMPARE(summary(info), expected);
}

void TestProbe::streamRecordsStopAt64()
{
    // The guard has no alignment need, so it begins right behind the record and a write past the
    // record's end changes it.
    struct Guarded
    {
        AVFileMediaInfo info;
        char guard[256];
    } g;
    // The record is filled with the pattern too and not cleared, so the counts and indexes checked
    // below must have been written by the call. 0x5a is positive as a signed or unsigned char,
    // which lets the later comparison work with either.
    std::memset(&g, 0x5a, sizeof g);
    QVERIFY(QFFPreviewWrapper::GetFileInfo(fixture(QStringLiteral("many_tracks.mkv")), &g.info));
    QCOMPARE(g.info.audio_count, 64);
    QCOMPARE(g.info.subtitle_count, 64);
    // The tracks alternate audio, subtitle: the first 64 of each kind are listed.
    for (int i = 0; i < 64; ++i) {
        // Record 0 is stream 0 for sound and 1 for subtitles; record 63 is stream 126 and 127. The
        // fixture therefore needs at least 128 tracks.
        QCOMPARE(g.info.audios[i].stream_index, 2 * i);
        QCOMPARE(g.info.subtitles[i].stream_index, 2 * i + 1);
    }
    for (const char c : g.guard)
        QCOMPARE(int(c), 0x5a);
}

void TestProbe::brokenAndHostileInputs_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("answer");
    const QDir hostile(m_hostile.path());
    const auto h = [&](const char* name) { return hostile.filePath(QLatin1String(name)); };

    QTest::newRow("no moov") << fixture("truncated.mp4") << false;
    QTest::newRow("random bytes") << fixture("garbage.mp4") << false;
    QTest::newRow("empty file") << h("empty.mp4") << false;
    QTest::newRow("missing file") << fixture("no_such_file.mp4") << false;
    QTest::newRow("folder") << h("folder.mp4") << false;
    QTest::newRow("fifo") << h("pipe.mp4") << false;
    QTest::newRow("link to fifo") << h("link_to_pipe.mp4") << false;
    // This device never reaches an end, so a probe that read on until one would not return.
    QTest::newRow("device") << "/dev/zero" << false;
    QTest::newRow("remote playlist") << h("remote.m3u8") << false;
    QTest::newRow("concatenation list") << h("list.ffconcat") << false;
    QTest::newRow("session description") << h("session.sdp") << false;
    // Both parts are a good file, so an answer of true would mean that the protocol had been
    // followed. The file url below works the same way.
    QTest::newRow("concat protocol") << "concat:" + fixture("h264_aac.mp4") + "|" + fixture("h264_aac.mp4") << false;
    QTest::newRow("network url") << "http://127.0.0.1:9/a.mp4" << false;
    QTest::newRow("file url") << "file:" + fixture("h264_aac.mp4") << false;
    QTest::newRow("invalid dvd address") << "udvd:/x//a" << false;
    QTest::newRow("empty address") << "" << false;
    QTest::newRow("bare ufile") << "ufile:" << false;

    // Damaged but readable: true, with the streams that are there.
    QTest::newRow("half a transport stream") << fixture("truncated_half.ts") << true;
    QTest::newRow("damaged middle") << fixture("damaged_middle.mp4") << true;
    QTest::newRow("sound file and picture") << fixture("h264_aac.mp4") << true;
}

void TestProbe::brokenAndHostileInputs()
{
    QFETCH(QString, address);
    QFETCH(bool, answer);
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(), { QLatin1String(ChildOption), address });
    QVERIFY2(child.waitForFinished(60000), "the probe returns");
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    // Only stdout has to stay empty. Decoder messages on stderr are kept apart by the separate
    // channels and do not fail the row.
    QCOMPARE(child.readAllStandardOutput(), QByteArray());
    QCOMPARE(child.exitCode(), answer ? ChildAnsweredTrue : ChildAnsweredFalse);
}

void TestProbe::thumbnail_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QRect>("area"); // where the picture lands; black around it
    const QRect full(0, 0, 160, 120);
    // 16:9 at the full width of 160 is 90 rows high, and the 30 left over are split into 15 above
    // and 15 below.
    const QRect wide(0, 15, 160, 90);
    QTest::newRow("4:3 fills the box") << "h264_aac.mp4" << true << full;
    QTest::newRow("720p is letterboxed") << "h264_720p.mp4" << true << wide;
    QTest::newRow("anamorphic 16:9") << "anamorphic_51.mp4" << true << wide;
    QTest::newRow("interlaced 4:3 PAL") << "interlaced.mpg" << true << full;
    QTest::newRow("mpeg-4 in avi") << "video_only.avi" << true << full;
    // 5:4 at the full height of 120 is 150 wide. The 10 columns left over are split into 4 on the
    // left and 6 on the right, not 5 and 5.
    QTest::newRow("5:4 is pillarboxed") << "ubf:bd/0" << true << QRect(4, 0, 150, 120);
    QTest::newRow("damaged middle") << "damaged_middle.mp4" << true << full;
    QTest::newRow("audio only") << "tone.mp3" << false << QRect();
    QTest::newRow("cover art only") << "tone_cover.mp3" << false << QRect();
    QTest::newRow("wav") << "tone.wav" << false << QRect();
}

void TestProbe::thumbnail()
{
    QFETCH(QString, row);
    QFETCH(bool, taken);
    QFETCH(QRect, area);
    const ProbeResult r = probeWithThumbnail(addressOf(row));
    QVERIFY(r.ok);
    QCOMPARE(r.taken, taken);
    if (!taken) {
        QVERIFY2(r.picture.isNull(), "the picture is left alone");
        return;
    }
    QCOMPARE(r.picture.size(), ThumbnailSize);
    QCOMPARE(r.picture.format(), QImage::Format_RGB32);
    QVERIFY(!isUniform(r.picture));
    for (int y = 0; y < r.picture.height(); ++y)
        for (int x = 0; x < r.picture.width(); ++x)
            if (!area.contains(x, y) && (r.picture.pixel(x, y) & 0xffffff) != 0)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 outside the picture is not black").arg(x).arg(y)));
    // The picture reaches every edge of its area.
    const QImage inside = r.picture.copy(area);
    QVERIFY(!rowIsBlack(inside, 0));
    QVERIFY(!rowIsBlack(inside, inside.height() - 1));
    // A quarter turn makes the left and right columns into rows, so rowIsBlack can check those two
    // edges as well.
    const QImage turned = inside.transformed(QTransform().rotate(90));
    QVERIFY(!rowIsBlack(turned, 0));
    QVERIFY(!rowIsBlack(turned, turned.height() - 1));
}

void TestProbe::rotatedClipsAreUpright_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("aspect");
    // Upright, 180x320 at a height of 120 is 67.5 wide, expected as 68, and (160 - 68) / 2 puts it
    // at column 46.
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QString>("corner"); // where the coded top left is shown
    // Coded 320x180; the thumbnail box is 160x120.
    QTest::newRow("90") << "rotate_90.mp4" << QSize(180, 320) << "9:16" << QRect(46, 0, 68, 120) << "top right";
    QTest::newRow("180") << "rotate_180.mp4" << QSize(320, 180) << "16:9" << QRect(0, 15, 160, 90) << "bottom right";
    QTest::newRow("270") << "rotate_270.mp4" << QSize(180, 320) << "9:16" << QRect(46, 0, 68, 120) << "bottom left";
}

void TestProbe::rotatedClipsAreUpright()
{
    QFETCH(QString, row);
    QFETCH(QSize, size);
    QFETCH(QString, aspect);
    QFETCH(QRect, area);
    QFETCH(QString, corner);
    const ProbeResult r = probeWithThumbnail(addressOf(row));
    QVERIFY(r.ok && r.taken);
    // The record gives the size as shown, so a quarter turn swaps the coded 320x180 and a half
    // turn keeps it.
    QCOMPARE(QSize(r.info.width, r.info.height), size);
    QCOMPARE(QStringLiteral("%1:%2").arg(r.info.display_aspect_num).arg(r.info.display_aspect_den), aspect);
    QCOMPARE(r.picture.size(), ThumbnailSize);
    QCOMPARE(markedCorner(r.picture, area), corner);
    // Black bars beside an upright picture.
    if (area.x() > 0)
        QCOMPARE(r.picture.pixel(area.x() / 2, 60) & 0xffffff, 0u);
}

// Still pictures are one-frame videos: the file named is read, whatever its
// name looks like, and full-range JPEG colours are kept.
void TestProbe::pictureFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("grey");
    QTest::newRow("jpeg") << "dark.jpg"
                          << "JPEG" << 40;
    QTest::newRow("jpeg, light") << "light.jpg"
                                 << "JPEG" << 230;
    QTest::newRow("png named like a sequence") << "100%d.png"
                                               << "PNG" << 40;
}

void TestProbe::pictureFiles()
{
    QFETCH(QString, name);
    QFETCH(QString, format);
    QFETCH(int, grey);
    const QString path = QDir(m_hostile.path()).filePath(name);
    QImage source(200, 100, QImage::Format_RGB32);
    source.fill(qRgb(grey, grey, grey));
    // Quality 100 keeps the JPEG's grey close to the source, which the narrow tolerance below
    // depends on.
    QVERIFY(source.save(path, format.toLatin1().constData(), 100));

    const ProbeResult r = probeWithThumbnail(path);
    QVERIFY(r.ok);
    QCOMPARE(r.info.video_count, 1);
    QCOMPARE(r.info.width, 200);
    QCOMPARE(r.info.height, 100);
    QVERIFY(r.taken);
    // 200x100 becomes 160x80 and covers rows 20 to 99, so rows 19 and 100 are the bars' nearest
    // rows to it.
    QVERIFY(rowIsBlack(r.picture, 19));
    QVERIFY(rowIsBlack(r.picture, 100));
    const QRgb centre = r.picture.pixel(80, 60);
    // Taking full-range colours for limited ones would turn 40 into about 28 and 230 into about
    // 249, both well outside a tolerance of 3.
    QVERIFY2(qAbs(qRed(centre) - grey) <= 3 && qAbs(qGreen(centre) - grey) <= 3 && qAbs(qBlue(centre) - grey) <= 3,
             qPrintable(QStringLiteral("centre is %1").arg(centre, 8, 16)));
}

// Eight loader threads probing at once get what one thread gets.
void TestProbe::probesFromManyThreadsAgree()
{
    // Filled in the order of GoodFixtures by one thread before any other starts, so index k means
    // the same file in both and the threads only read it.
    std::vector<ProbeResult> reference;
    for (const QString& row : GoodFixtures)
        reference.push_back(probeWithThumbnail(addressOf(row)));

    // Damaged inputs log decode errors from every thread; they are expected here.
    QLoggingCategory::setFilterRules(QStringLiteral("transcoder.mediaglue=false"));
    constexpr int Threads = 8;
    std::atomic<int> mismatches { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        // t is copied because the loop changes it while the threads run. The rest is shared by
        // reference, which holds because all threads are joined before the function ends.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 2; ++round) {
                for (int i = 0; i < int(GoodFixtures.size()); ++i) {
                    // Each thread starts at a different file, so different files are probed side
                    // by side, and each still gets through the whole list: with 16 entries thread
                    // 3 begins at 3 and ends at 2.
                    const int k = (i + t) % int(GoodFixtures.size());
                    const ProbeResult r = probeWithThumbnail(addressOf(GoodFixtures[k]));
                    const ProbeResult& e = reference[std::size_t(k)];
                    // Threads only count mismatches, and the one QCOMPARE runs on the main thread
                    // after the join. The byte comparison covers every field of the record,
                    // padding included.
                    if (r.ok != e.ok || r.taken != e.taken || r.picture != e.picture
                        || std::memcmp(&r.info, &e.info, sizeof r.info) != 0)
                        ++mismatches;
                }
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    // An empty rule set takes the filter away again, so later tests log as before.
    QLoggingCategory::setFilterRules(QString());
    QCOMPARE(mismatches.load(), 0);
}

int main(int argc, char** argv)
{
    // Decided before Qt Test sees the arguments, since it would not know this option. The child
    // probes without a QCoreApplication and runs no tests.
    if (argc == 3 && std::strcmp(argv[1], ChildOption) == 0)
        return probeChild(argv[2]);
    QCoreApplication app(argc, argv);
    TestProbe test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_probe.moc"
