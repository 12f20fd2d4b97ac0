/*
 * Checks how a CxMediaInputItem turns a source into its CIInput record and answers from it. Data
 * enters either through loadFile(), which probes generated media on disk, or through
 * loadFromMediaInfo() and loadFromTitleInfo(), which take a ready probe result so that streams,
 * sizes and disc addresses can be invented freely. The tests then read the record through input(),
 * ask for names, cells and pictures, or change a choice and look at the record again. Stream
 * choice also depends on the parent entry's output, and copying starts from a whole CxVideoItem.
 * The message box log is shared between tests and is emptied before each one.
 */
#include "fakelistentries.h"
#include "listfixture.h"

#include "cxmediainputitem.h"
#include "cxvideoitem.h"
#include "mgwatermarkpaths.h"
#include "ommodalscript.h"
#include "omsettings.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>

// Loading from real generated media and from probe results, names, cells,
// stream choice, snapshots and copies of an input.
class TestCxMediaInputItem : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this by name before each test function, and before each data row of the
    // data-driven ones.
    void init();
    void loadFile_data();
    void loadFile();
    void loadFileKeepsRecordOnFailure();
    void pathTooLongIsRefused();
    void loadedRecord();
    void trackInputs();
    void packedRecordKeepsEverything();
    void derivedNames_data();
    void derivedNames();
    void cells();
    void keepOriginalFrameRate();
    void audioTrackChoice();
    void audioTrackChoiceWithTracks();
    void subtitleChoice();
    void snapshotNames();
    void copyWithWatermark();
    void copyWithoutWatermark();

private:
    // One test object serves the whole run, so the items of all test functions share this model.
    // They are locals or owned by local pointers, so they are gone before it is destroyed.
    CxVideoModel m_model;
};

namespace {

// The macro has to expand to a string literal, because it is joined with "/" at compile time.
QString mediaPath(const char* name)
{
    return QStringLiteral(TRANSCODER_FIXTURE_DIR "/") + QLatin1String(name);
}

QString listMediaPath(const char* name)
{
    return QStringLiteral(LIST_MEDIA_DIR "/") + QLatin1String(name);
}

} // namespace

// audioTrackChoice() counts the logged boxes exactly, so entries left by an earlier test would
// break its numbers.
void TestCxMediaInputItem::init()
{
    OmModalScript::setEnabled(true);
    OmModalScript::clear();
}

// An empty error means that the row must load. A width of 0 stands for a source without video, or
// for a row that fails before the width is looked at.
void TestCxMediaInputItem::loadFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("audioRequired");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("width");

    QTest::newRow("missing file") << QStringLiteral("/nonexistent/clip.mp4") << false
                                  << QStringLiteral("File doesn't exist.") << 0;
    QTest::newRow("not media") << mediaPath("garbage.mp4") << false << QStringLiteral("Load file failed.") << 0;
    // This row and the next fix the limit from both sides: 0.9 seconds is refused and exactly 1
    // second passes, so the limit itself is allowed.
    QTest::newRow("0.9 seconds") << listMediaPath("short0.9.wav") << false
                                 << QStringLiteral("File duration is less than 1 second.") << 0;
    QTest::newRow("exactly 1 second") << listMediaPath("one1.0.wav") << false << QString() << 0;
    // Only the width is too small here, which shows that one short side is enough for a refusal
    // even when the other is 200. At 16 x 16 both sides sit on the limit and pass.
    QTest::newRow("15 x 200") << listMediaPath("tiny15x200.mkv") << false
                              << QStringLiteral("Video width or height is less than 16.") << 0;
    QTest::newRow("16 x 16") << listMediaPath("tiny16x16.mkv") << false << QString() << 16;
    // The same file is used in the next row, so only the audioRequired flag decides between the
    // error and a successful load.
    QTest::newRow("no audio, audio required") << listMediaPath("silent.mkv") << true
                                              << QStringLiteral("No audio track found.") << 0;
    QTest::newRow("no audio") << listMediaPath("silent.mkv") << false << QString() << 160;
    QTest::newRow("audio required and present") << mediaPath("h264_aac.mp4") << true << QString() << 320;
}

void TestCxMediaInputItem::loadFile()
{
    QFETCH(QString, path);
    QFETCH(bool, audioRequired);
    QFETCH(QString, error);
    QFETCH(int, width);

    CxMediaInputItem item(&m_model, nullptr);
    QString message;
    const bool loaded = item.loadFile(path, message, audioRequired);
    QCOMPARE(message, error);
    // The return value and the message must agree: success leaves the message empty, and a failure
    // puts a text in it.
    QCOMPARE(loaded, error.isEmpty());
    if (!loaded)
        return;
    QCOMPARE(item.path(), path);
    // The item gives back the plain path, while the record holds it behind a "ufile:" scheme.
    QCOMPARE(mgPathText(item.input()->path), QStringLiteral("ufile:") + path);
    QCOMPARE(item.input()->mediaInfo.width, width);
    // Real files are probed here, so only the lower limit is checked and not an exact length.
    QVERIFY(item.input()->mediaInfo.duration >= 1.0);
    // The one-second WAV loads with width 0 and has no picture to compare. For video the sizes are
    // the same for a 16 x 16 source as for a 320 wide one.
    if (width > 0) {
        // The probe's picture is the thumbnail and, scaled, the decoration.
        QCOMPARE(item.thumbnail().size(), QSize(160, 120));
        QCOMPARE(item.decorationThumbnail().size(), QSize(48, 36));
    }
}

// A refused file still leaves its path in the item, so path() alone doesn't show that a load
// worked. The record must stay blank: no address, no edit flags and no duration.
void TestCxMediaInputItem::loadFileKeepsRecordOnFailure()
{
    CxMediaInputItem item(&m_model, nullptr);
    QString message;
    QVERIFY(!item.loadFile(listMediaPath("short0.9.wav"), message, false));
    QCOMPARE(item.path(), listMediaPath("short0.9.wav"));
    QCOMPARE(mgText(item.input()->path), QByteArray());
    QCOMPARE(item.input()->editFlags, 0);
    QCOMPARE(item.input()->mediaInfo.duration, 0.0);
}

void TestCxMediaInputItem::pathTooLongIsRefused()
{
    QTemporaryDir dir;
    QString folder = dir.path();
    // The size is counted in UTF-8 bytes, not characters. Each round adds 101 bytes, so a 20 byte
    // temporary path grows to 424 after four rounds and stops at 525 after five. Names of 100
    // characters stay within the usual file system limit for a single name, so only the whole path
    // is long.
    while (folder.toUtf8().size() < 520)
        folder += QLatin1Char('/') + QString(100, QLatin1Char('d'));
    const QString path = folder + QStringLiteral("/one.wav");
    QVERIFY(QDir().mkpath(folder));
    // The file really exists and is one that loads elsewhere, so the length of the path is the
    // only reason left for the refusal.
    QVERIFY(QFile::copy(listMediaPath("one1.0.wav"), path));

    CxMediaInputItem item(&m_model, nullptr);
    QString message;
    QVERIFY(!item.loadFile(path, message, false));
    QCOMPARE(message, QStringLiteral("File path is too long."));
    QCOMPARE(mgText(item.input()->path), QByteArray());

    // A cut address would name another file, so the probe result is refused too.
    QVERIFY(!item.loadFromMediaInfo(path, makeMediaInfo(10, 320, 240), QImage(), false));
    QCOMPARE(mgText(item.input()->path), QByteArray());
}

void TestCxMediaInputItem::loadedRecord()
{
    // Each audio entry gives the stream index, the channel count and the codec. The indexes 3 and
    // 5 differ from the positions 0 and 1 on purpose, so that the two can't be mixed up unnoticed.
    AVFileMediaInfo info = makeMediaInfo(12.5, 720, 576, { { 3, 2, "aac" }, { 5, 6, "ac3" } });
    info.video_index = 1;
    info.deinterlace = 1;
    CxMediaInputItem item(&m_model, nullptr);
    QVERIFY(item.loadFromMediaInfo(QStringLiteral("/v/clip.mp4"), info, QImage(), false));
    const CIInput& record = *item.input();
    QCOMPARE(mgPathText(record.path), QStringLiteral("ufile:/v/clip.mp4"));
    // Bits 1 to 4 and 16 to 18 are set, and bit 0 is clear. The whole value is compared, so a flag
    // too many fails just like a missing one.
    QCOMPARE(record.editFlags, 0x7001E);
    QCOMPARE(record.effect.volume, 256);
    // Taken over from the flag set in the probe result above.
    QCOMPARE(record.effect.deinterlace, 1);
    // A fresh record is trimmed to the full source length, and the crop below covers the full
    // picture.
    QCOMPARE(record.trimLength, 12.5);
    QCOMPARE(record.crop.x, 0);
    QCOMPARE(record.crop.width, 720);
    QCOMPARE(record.crop.height, 576);
    QCOMPARE(record.zoomMode, 1);
    // The field is a number that MgWatermarkPaths translates to a path; 0 means that there is no
    // picture.
    QCOMPARE(record.watermark.imagePath, 0u);
    QCOMPARE(record.watermark.transparency, 50);
    QCOMPARE(record.videoStream, 1);
    // The first audio stream is chosen, stored by its stream index 3 and not by its position 0.
    QCOMPARE(record.audioStream, 3);
    QCOMPARE(record.subtitleStream, -1);

    // Disc addresses stay as the loader gave them.
    CxMediaInputItem title(&m_model, nullptr);
    QVERIFY(title.loadFromMediaInfo(QStringLiteral("udvd:/media/dvd//3"), makeMediaInfo(60, 0, 0, { { 0, 2, "ac3" } }),
                                    QImage(), false));
    QCOMPARE(mgPathText(title.input()->path), QStringLiteral("udvd:/media/dvd//3"));
    // A source of size 0 x 0 has no video stream to choose, which the record shows as -1.
    QCOMPARE(title.input()->videoStream, -1);
}

// Separate track files change what audioStream means: with them it is a position in the track
// list, without them a stream index of the media itself.
void TestCxMediaInputItem::trackInputs()
{
    QList<CITitleTrack> tracks;
    for (int i = 0; i < 9; ++i)
        tracks << makeTrack(QStringLiteral("/card/AUDIO/A001_%1.MXF").arg(i), 2);
    CxMediaInputItem item(&m_model, nullptr);
    QVERIFY(item.loadFromTitleInfo(QStringLiteral("/card/VIDEO/A001.MXF"), makeMediaInfo(10, 720, 576), tracks,
                                   QImage(), false));
    // The record holds eight; the ninth is left out rather than written past the end.
    QCOMPARE(item.input()->titleTrackCount, 8);
    QCOMPARE(item.input()->hasTitleTracks, 1);
    QCOMPARE(item.input()->audioStream, 0);
    // The tracks keep their order and the first eight stay: slot 7 holds the file made with number
    // 7, and number 8 is the one dropped.
    QCOMPARE(mgPathText(item.input()->titleTracks[7].path), QStringLiteral("ufile:/card/AUDIO/A001_7.MXF"));

    CxMediaInputItem plain(&m_model, nullptr);
    // An empty track list falls back to the media's own audio, so the stream index 4 is stored.
    QVERIFY(plain.loadFromTitleInfo(QStringLiteral("/v/a.mp4"), makeMediaInfo(10, 320, 240, { { 4, 2, "aac" } }), {},
                                    QImage(), false));
    QCOMPARE(plain.input()->hasTitleTracks, 0);
    QCOMPARE(plain.input()->audioStream, 4);
}

// A listed input keeps its record packed and its picture as JPEG: what
// comes back is the same record, byte for byte, and a picture of the size
// and look of the probe's.
void TestCxMediaInputItem::packedRecordKeepsEverything()
{
    QList<CITitleTrack> tracks;
    for (int i = 0; i < 3; ++i)
        tracks << makeTrack(QStringLiteral("/card/AUDIO/A001_%1.MXF").arg(i), 2);
    QImage picture(160, 120, QImage::Format_RGB32);
    // A single flat colour survives JPEG with little loss, which lets the check below use a narrow
    // tolerance.
    picture.fill(QColor(200, 40, 40));
    CxMediaInputItem item(&m_model, nullptr);
    QVERIFY(item.loadFromTitleInfo(QStringLiteral("/card/VIDEO/A001.MXF"),
                                   makeMediaInfo(10, 720, 576, { { 1, 2, "aac" }, { 2, 6, "ac3" } }), tracks,
                                   picture, true));
    // Values that loading doesn't produce are set before packing. A record rebuilt from the probe
    // result, and not really restored, would then fail the comparison.
    item.input()->trimStart = 2.5;
    item.input()->crop.width = 700;
    const QStringList paths = item.sourceFilePaths();
    // The media file itself and its three tracks.
    QCOMPARE(paths.size(), 4);
    QCOMPARE(paths.last(), QStringLiteral("/card/AUDIO/A001_2.MXF"));
    auto before = std::make_unique<CIInput>();
    // A byte copy is needed because plain assignment needn't carry over padding bytes, which
    // memcmp() below compares as well. It has to be taken before packRecord().
    std::memcpy(static_cast<void*>(before.get()), item.input(), sizeof(CIInput));

    item.packRecord();
    // Answered without unpacking, then unpacked on first use.
    QCOMPARE(item.sourceFilePaths(), paths);
    // The record is asked for again through input() after packing, and not read through a pointer
    // kept from before.
    QVERIFY(std::memcmp(before.get(), item.input(), sizeof(CIInput)) == 0);
    const QImage back = item.thumbnail();
    QCOMPARE(back.size(), QSize(160, 120));
    const QColor centre = back.pixelColor(80, 60);
    // JPEG is lossy, so each channel may be off by up to 7: a red of 193 to 207 passes for 200.
    QVERIFY2(qAbs(centre.red() - 200) < 8 && qAbs(centre.green() - 40) < 8 && qAbs(centre.blue() - 40) < 8,
             qPrintable(centre.name()));
    QCOMPARE(item.decorationThumbnail().size(), QSize(48, 36));

    // Packed again after changes, the changes stay.
    item.input()->trimLength = 4.0;
    item.packRecord();
    QCOMPARE(item.input()->trimLength, 4.0);
    // Set before the first packing and not touched since, so it has now gone through two rounds.
    QCOMPARE(item.input()->trimStart, 2.5);
    // A picture set later replaces the packed one.
    QImage other(32, 24, QImage::Format_RGB32);
    other.fill(Qt::blue);
    item.setThumbnail(other);
    // An exact comparison is right here, because this picture has not been packed since it was
    // set.
    QCOMPARE(item.thumbnail(), other);
}

// Disc and stream addresses get a name built from their last part, and the tooltip repeats it. A
// plain file is named after its file name, and the tooltip shows the full path.
void TestCxMediaInputItem::derivedNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("toolTip");

    // The part after the last slash, "3:2", holds title and chapter, giving Chapter_3_2. Without
    // the colon, as in the next row, it is a title.
    QTest::newRow("chapter") << QStringLiteral("udvd:/media/dvd//3:2") << QStringLiteral("Chapter_3_2")
                             << QStringLiteral("Chapter_3_2");
    QTest::newRow("title") << QStringLiteral("udvd:/media/dvd//3") << QStringLiteral("Title_3")
                           << QStringLiteral("Title_3");
    QTest::newRow("playlist") << QStringLiteral("ubd:/movies/MyBluRay/800") << QStringLiteral("Playlist_800")
                              << QStringLiteral("Playlist_800");
    // The scheme is in capitals here, so recognising it must not depend on lower case.
    QTest::newRow("stream file") << QStringLiteral("UBF:/b/12") << QStringLiteral("m2ts_12")
                                 << QStringLiteral("m2ts_12");
    // Only the last suffix is cut, so the dot inside the name stays.
    QTest::newRow("file") << QStringLiteral("/v/My.Movie.mp4") << QStringLiteral("My.Movie")
                          << QStringLiteral("/v/My.Movie.mp4");
}

void TestCxMediaInputItem::derivedNames()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(QString, toolTip);
    const QString key = QString::fromLatin1(CxVideoModelItem::cxvideo_column_name);

    CxMediaInputItem item(&m_model, nullptr);
    // The probe result is handed in, so the addresses in the table need not exist on the machine.
    QVERIFY(item.loadFromMediaInfo(path, makeMediaInfo(10, 320, 240), QImage(), false));
    QCOMPARE(item.name(), name);
    QCOMPARE(item.columnData(key, Qt::DisplayRole).toString(), name);
    QCOMPARE(item.columnData(key, Qt::ToolTipRole).toString(), toolTip);
    // A name a loader set wins.
    item.setName(QStringLiteral("MYDISC_Title_1"));
    QCOMPARE(item.name(), QStringLiteral("MYDISC_Title_1"));
}

void TestCxMediaInputItem::cells()
{
    const auto cell = [](CxMediaInputItem& item, const char* key, int role = Qt::DisplayRole) {
        return item.columnData(QString::fromLatin1(key), role);
    };
    CxMediaInputItem item(&m_model, nullptr);
    QVERIFY(item.loadFromMediaInfo(QStringLiteral("/v/long.mkv"), makeMediaInfo(3725.9, 1920, 1080), QImage(), false));
    // 3725.9 seconds are 1 hour, 2 minutes and 5.9 seconds. The fraction is cut off, not rounded
    // up to 06.
    QCOMPARE(cell(item, CxVideoModelItem::cxvideo_column_duration).toString(), QStringLiteral("01:02:05"));
    QCOMPARE(cell(item, CxVideoModelItem::cxvideo_column_trimmed_length).toString(), QStringLiteral("01:02:05"));
    QCOMPARE(cell(item, CxVideoModelItem::cxvideo_column_resolution).toString(), QStringLiteral("1920*1080"));
    QCOMPARE(cell(item, CxVideoModelItem::cxvideo_column_filepath, Qt::ToolTipRole).toString(),
             QStringLiteral("/v/long.mkv"));
    // 129 is Qt::AlignLeft (1) combined with Qt::AlignVCenter (128).
    QCOMPARE(cell(item, CxVideoModelItem::cxvideo_column_trimmed_length, Qt::TextAlignmentRole).toInt(), 129);

    // Below half a second the trim length means the whole source.
    item.input()->trimLength = 0.4;
    QCOMPARE(cell(item, CxVideoModelItem::cxvideo_column_trimmed_length).toString(), QStringLiteral("01:02:05"));
    // The user role gives the length as a number of seconds with its fraction, following the same
    // half-second rule as the text.
    QCOMPARE(cell(item, CxVideoModelItem::cxvideo_column_trimmed_length, Qt::UserRole).toDouble(), 3725.9);
    item.input()->trimLength = 90.5;
    QCOMPARE(cell(item, CxVideoModelItem::cxvideo_column_trimmed_length).toString(), QStringLiteral("00:01:30"));
    QCOMPARE(cell(item, CxVideoModelItem::cxvideo_column_trimmed_length, Qt::UserRole).toDouble(), 90.5);
    // Trimming must not change the cell for the source's own duration.
    QCOMPARE(cell(item, CxVideoModelItem::cxvideo_column_duration).toString(), QStringLiteral("01:02:05"));

    // An input has nothing to show in these columns and answers with an invalid QVariant, which is
    // different from an empty text.
    for (const char* key : { CxVideoModelItem::cxvideo_column_profile, CxVideoModelItem::cxvideo_column_output,
                             CxVideoModelItem::cxvideo_column_3dflags, CxVideoModelItem::cxvideo_column_status })
        QVERIFY(!cell(item, key).isValid());
    QVERIFY(!item.setColumnData(QString::fromLatin1(CxVideoModelItem::cxvideo_column_name), 0, Qt::CheckStateRole));
    QCOMPARE(item.columnFlags(QString::fromLatin1(CxVideoModelItem::cxvideo_column_name)), Qt::NoItemFlags);

    CxMediaInputItem audio(&m_model, nullptr);
    QVERIFY(audio.loadFromMediaInfo(QStringLiteral("/a/x.wav"), makeMediaInfo(5, 0, 0, { { 0, 2, "pcm" } }), QImage(),
                                    false));
    // Without video the cell is empty and doesn't read "0*0".
    QCOMPARE(cell(audio, CxVideoModelItem::cxvideo_column_resolution).toString(), QString());
}

void TestCxMediaInputItem::keepOriginalFrameRate()
{
    AVFileMediaInfo info = makeMediaInfo(10, 640, 480);
    info.frame_rate_num = 30000;
    info.frame_rate_den = 1001;
    CxMediaInputItem item(&m_model, nullptr);
    QVERIFY(item.loadFromMediaInfo(QStringLiteral("/v/ntsc.mp4"), info, QImage(), false));
    // The rate is given in thousandths of a frame per second: 30000 * 1000 / 1001 is 29970.03, cut
    // to 29970.
    QCOMPARE(item.getKeepOriginalFrameRateValue(), 29970);
    // A zero denominator must give 0 and not a division by zero. The second call sees the change,
    // so the value is worked out from the record and not remembered from loading.
    item.input()->mediaInfo.frame_rate_den = 0;
    QCOMPARE(item.getKeepOriginalFrameRateValue(), 0);
}

// The result of setAudioTrack() doesn't say whether the record changed. False can mean that
// nothing was done, or that the stream was stored but doesn't suit the output or has no output to
// be checked against.
void TestCxMediaInputItem::audioTrackChoice()
{
    FakeEntry entry(&m_model, QStringLiteral("entry"));
    entry.makeOutput().channels = 6;
    CxMediaInputItem item(&m_model, nullptr);
    // The wanted channel count comes from the parent entry's output. Without this link the calls
    // below would end like those on the orphan.
    item.setParentItem(&entry);
    QVERIFY(item.loadFromMediaInfo(QStringLiteral("/v/multi.mkv"),
                                   makeMediaInfo(10, 320, 240, { { 1, 2, "aac" }, { 3, 6, "ac3" } }), QImage(),
                                   false));
    QCOMPARE(item.input()->audioStream, 1);

    QVERIFY(!item.setAudioTrack(1)); // already chosen
    QVERIFY(!item.setAudioTrack(7)); // no such stream
    QCOMPARE(item.input()->audioStream, 1);
    QVERIFY(OmModalScript::log().isEmpty());
    QVERIFY(item.setAudioTrack(3)); // six channels for a six-channel output
    // -1 switches the audio off, and this is accepted without a warning.
    QVERIFY(item.setAudioTrack(-1));
    QCOMPARE(item.input()->audioStream, -1);

    // A stereo stream cannot feed the six-channel output: warned, but kept.
    QVERIFY(!item.setAudioTrack(1));
    QCOMPARE(item.input()->audioStream, 1);
    const QList<OmModalScript::Entry> boxes = OmModalScript::log();
    // Exactly one box shows that the accepted choices before it, including -1, didn't raise one.
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().kind, QStringLiteral("critical"));
    QCOMPARE(boxes.first().title, QStringLiteral("Warning"));
    QCOMPARE(boxes.first().text,
             QStringLiteral("Your current audio output is 5.1 channels or higher, conversion can't be performed."));

    // With a stereo output the six-channel stream is accepted: more source channels than output
    // channels are fine, and the log stays at one box.
    entry.output(0, false)->channels = 2;
    QVERIFY(item.setAudioTrack(3));
    QCOMPARE(OmModalScript::log().size(), 1);

    // Without an entry above it the choice is stored but not confirmed.
    CxMediaInputItem orphan(&m_model, nullptr);
    QVERIFY(orphan.loadFromMediaInfo(QStringLiteral("/v/m.mkv"),
                                     makeMediaInfo(10, 320, 240, { { 1, 2, "aac" }, { 3, 6, "ac3" } }), QImage(),
                                     false));
    QVERIFY(!orphan.setAudioTrack(3));
    QCOMPARE(orphan.input()->audioStream, 3);
}

void TestCxMediaInputItem::audioTrackChoiceWithTracks()
{
    FakeEntry entry(&m_model, QStringLiteral("entry"));
    entry.makeOutput().channels = 2;
    CxMediaInputItem item(&m_model, nullptr);
    item.setParentItem(&entry);
    // The media info lists no audio streams, so the choices can only be matched against the two
    // tracks.
    QVERIFY(item.loadFromTitleInfo(QStringLiteral("/card/VIDEO/A001.MXF"), makeMediaInfo(10, 720, 576),
                                   { makeTrack(QStringLiteral("/card/AUDIO/A001_1.MXF"), 2),
                                     makeTrack(QStringLiteral("/card/AUDIO/A001_2.MXF"), 2) },
                                   QImage(), false));
    QVERIFY(item.setAudioTrack(1)); // a position in the track list
    // Two tracks give the positions 0 and 1, so 2 is past the end. It is refused and the earlier
    // choice stays.
    QVERIFY(!item.setAudioTrack(2));
    QCOMPARE(item.input()->audioStream, 1);
}

void TestCxMediaInputItem::subtitleChoice()
{
    AVFileMediaInfo info = makeMediaInfo(10, 320, 240);
    // The count goes with the filled array entries. The stream index 4 differs from the position
    // 0, and the choice below is made by index.
    info.subtitle_count = 1;
    info.subtitles[0].stream_index = 4;
    CxMediaInputItem item(&m_model, nullptr);
    QVERIFY(item.loadFromMediaInfo(QStringLiteral("/v/s.mkv"), info, QImage(), false));
    QVERIFY(!item.setSubtitleTrack(-1)); // none is chosen already
    // An unknown index is refused. Choosing the current stream again further down also gives
    // false, since nothing changes.
    QVERIFY(!item.setSubtitleTrack(5));
    QVERIFY(item.setSubtitleTrack(4));
    QCOMPARE(item.input()->subtitleStream, 4);
    QVERIFY(!item.setSubtitleTrack(4));
    QVERIFY(item.setSubtitleTrack(-1));
    QCOMPARE(item.input()->subtitleStream, -1);
}

void TestCxMediaInputItem::snapshotNames()
{
    QTemporaryDir dir;
    // None of these folders exist yet, so saving has to create the whole chain.
    const QString folder = dir.filePath(QStringLiteral("not/yet/there"));
    OmSettings::instance()->setSnapshotDir(folder);
    // Given in capitals, but the pattern below expects a lower-case suffix.
    OmSettings::instance()->setSnapshotFormat(QStringLiteral("PNG"));
    QImage picture(32, 24, QImage::Format_RGB32);
    picture.fill(Qt::red);

    CxMediaInputItem item(&m_model, nullptr);
    QVERIFY(item.loadFromMediaInfo(QStringLiteral("/v/clip.mp4"), makeMediaInfo(10, 320, 240), QImage(), false));
    // A name from a sheet or a disc must not leave the snapshot folder.
    item.setName(QStringLiteral("../a/b:c"));
    item.saveSnapshotPicture(picture, false);
    // The second save also makes the picture the item's thumbnail. It usually falls in the same
    // second as the first and must then get a name of its own instead of overwriting it.
    item.saveSnapshotPicture(picture, true);
    // The cleaned name begins with dots, which makes the files hidden on Unix, so they would be
    // missing from the list without QDir::Hidden.
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QCOMPARE(files.size(), 2);
    // "../a/b:c" loses its slashes and colon and becomes "..abc". Fourteen digits of time follow,
    // and "(1)" appears only when both saves got the same time.
    const QRegularExpression pattern(QStringLiteral("^\\.\\.abc_\\d{14}(\\(1\\))?\\.png$"));
    for (const QString& file : files)
        QVERIFY2(pattern.match(file).hasMatch(), qPrintable(file));
    QCOMPARE(item.thumbnail().size(), QSize(32, 24));
    // The 32 x 24 picture is smaller than the decoration, so it is scaled up here.
    QCOMPARE(item.decorationThumbnail().size(), QSize(48, 36));

    // Nothing of this name survives the cleaning, so the file name starts with "snapshot" instead.
    // The filter below keeps the two earlier files out of the count.
    item.setName(QStringLiteral("???"));
    item.saveSnapshotPicture(picture, false);
    files = QDir(folder).entryList({ QStringLiteral("snapshot_*.png") }, QDir::Files);
    QCOMPARE(files.size(), 1);
}

void TestCxMediaInputItem::copyWithWatermark()
{
    // Held by pointer so that the source can be destroyed in the middle of the test while the copy
    // lives on.
    auto source = std::make_unique<CxVideoItem>(&m_model, nullptr);
    // The path itself contains "ufile:", which tells removing the leading scheme apart from
    // replacing the text wherever it occurs.
    QVERIFY(source->inputItem()->loadFromMediaInfo(QStringLiteral("/a/ufile:b/c.mp4"),
                                                   makeMediaInfo(10, 1920, 1080, { { 1, 2, "aac" } }), QImage(), false));
    QMap<int, CI_AudioInfo>* audios = nullptr;
    // This hands out the item's own map, so the insert below changes the source directly.
    source->getAudioInputsEx(&audios);
    QVERIFY(audios);
    CI_AudioInfo info;
    mgClear(info);
    info.id = 0x80;
    audios->insert(0x80, info);

    CxWatermarkHelper mark;
    mark.enabled = true;
    mark.isText = true;
    mark.text = QStringLiteral("hello");
    QVERIFY(mark.createTextMarkFile());
    // Known bytes are put in the file so that the comparison further down proves that the content
    // was copied, and not just the name.
    QVERIFY(touchFile(mark.textMarkFile, "PNG bytes"));
    mark.x = 0.1;
    mark.width = 0.5;
    // The edit is made on a copy of the record, and the source changes only through
    // updateInputData().
    CIInput edited = *source->input();
    edited.editFlags = EditWatermark;
    QVERIFY(source->updateInputData(&edited, nullptr, &mark));
    // The helper's own file is gone before copyFrom() runs. The copy can still find the bytes only
    // if the source took a file of its own.
    mark.removeTextMarkFile();
    QVERIFY(source->input()->watermark.imagePath != 0);

    CxMediaInputItem copy(&m_model, nullptr);
    QVERIFY(copy.copyFrom(source.get()));
    // Only the leading scheme is removed.
    QCOMPARE(copy.path(), QStringLiteral("/a/ufile:b/c.mp4"));
    QCOMPARE(copy.name(), QStringLiteral("c"));
    const CxWatermarkHelper* own = copy.cxWatermarkHelper();
    // Read before the source is destroyed, because its helper goes with it.
    const QString sourceFile = source->cxWatermarkHelper()->textMarkFile;
    QVERIFY(own->enabled);
    QCOMPARE(own->width, 0.5);
    QVERIFY(own->textMarkFile != sourceFile);
    QCOMPARE(fileBytes(own->textMarkFile), QByteArray("PNG bytes"));
    // The number in the copied record must lead to the copy's file. One still pointing at the
    // source's file would name a picture that disappears below.
    QCOMPARE(MgWatermarkPaths::path(copy.input()->watermark.imagePath), own->textMarkFile.toUtf8());
    QMap<int, CI_AudioInfo>* copiedAudios = nullptr;
    copy.getAudioInputsEx(&copiedAudios);
    QCOMPARE(copiedAudios->size(), 1);

    // Removing the source entry takes its picture, not the copy's.
    source.reset();
    QVERIFY(!QFileInfo::exists(sourceFile));
    QVERIFY(QFileInfo::exists(own->textMarkFile));
}

void TestCxMediaInputItem::copyWithoutWatermark()
{
    CxVideoItem source(&m_model, nullptr);
    QVERIFY(source.inputItem()->loadFromMediaInfo(QStringLiteral("/v/plain.mp4"), makeMediaInfo(10, 320, 240),
                                                  QImage(), false));
    // The text is set but the watermark is not enabled, so copyFrom() must leave the copy with the
    // default text, font and colour.
    source.cxWatermarkHelper()->text = QStringLiteral("not taken");
    CxMediaInputItem copy(&m_model, nullptr);
    QVERIFY(copy.copyFrom(&source));
    QCOMPARE(copy.input()->watermark.imagePath, 0u);
    const CxWatermarkHelper* own = copy.cxWatermarkHelper();
    QVERIFY(!own->enabled);
    QVERIFY(own->text.isEmpty());
    QCOMPARE(own->font.family(), QStringLiteral("Arial"));
    QCOMPARE(own->font.pointSize(), 48);
    QVERIFY(own->font.bold());
    QCOMPARE(own->color, QColor(255, 255, 255, 255));
    QVERIFY(own->textMarkFile.isEmpty());

    FakeEntry noInput(&m_model, QStringLiteral("no input"));
    // An entry that has no input to copy from gives false.
    QVERIFY(!copy.copyFrom(&noInput));
}

// Supplies main() with an application object. The moc include below it is needed because a class
// with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestCxMediaInputItem)
#include "tst_cxmediainputitem.moc"
