/*
 * Checks the property dialog of a video list entry through its labels and its text export. A test
 * fills the CIInput of a fake entry, hands the entry's model index to the dialog's init(), then
 * compares label texts and the lines of the exported file. The export asks for its target in a
 * modal file dialog, so exportTo() queues a scripted answer before it clicks the button. The
 * script and its log are cleared before each test function, while the model and the temporary
 * directory last for the whole run, so entries pile up in the model.
 */
#include "cxvideoitempropertydlg.h"
#include "cxvideomodel.h"
#include "fakelistentries.h"
#include "mgwatermarkpaths.h"
#include "ommodalscript.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Kept apart from the audio labels because an entry without video must leave exactly these at
// "N/A" while the audio labels are filled.
const char* const videoLabels[] = { "lblVideoCodec", "lblResolution", "lblAspectRatio", "lblFrameRate",
                                    "lblVideoBitrate" };
const char* const audioLabels[] = { "lblAudioCodec", "lblSampleRate", "lblChannels", "lblAudioBitrate" };

// Fills one audio record. The index is the id that CIInput::audioStream is matched against, not
// the record's place in the array: the record at place 1 may well carry id 2.
void setAudio(AVAudioStreamInfo& stream, int index, const char* codec, int rate, const char* channels, int bitRate)
{
    stream.stream_index = index;
    mgSetText(stream.codec, QByteArray(codec));
    stream.sample_rate = rate;
    mgSetText(stream.channels_desc, QByteArray(channels));
    stream.bit_rate = bitRate;
}

} // namespace

class TestCxVideoItemPropertyDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void frameRates_data();
    void frameRates();
    void labelsStartAsNotAvailable();
    void showsAndExportsAVideoEntry();
    void audioOnlyEntry();
    void titleTrackAudio_data();
    void titleTrackAudio();
    void exportCancelledOrFailed();

private:
    // The name must be the object name of an existing QLabel below the dialog, since the pointer
    // found is used without a check.
    QString label(const CxVideoItemPropertyDlg& dialog, const char* name) const
    {
        return dialog.findChild<QLabel*>(QLatin1String(name))->text();
    }
    // Runs the export into target and returns the file's lines.
    QStringList exportTo(CxVideoItemPropertyDlg& dialog, const QString& target, QString* suggested = nullptr);
    FakeEntry* addEntry(const QString& path);

    QTemporaryDir m_dir;
    CxVideoModel m_model;
};

void TestCxVideoItemPropertyDlg::initTestCase()
{
    // When a check fails in initTestCase(), Qt Test skips the test functions, so none of them runs
    // without a folder to export into.
    QVERIFY(m_dir.isValid());
    OmModalScript::setEnabled(true);
}

void TestCxVideoItemPropertyDlg::init()
{
    // exportCancelledOrFailed() counts log entries from zero, so nothing may be left over from the
    // test before.
    OmModalScript::clear();
}

// Gives the entry its input before the model gets it. The returned pointer lets a test go on
// changing that input after the insertion; the dialog sees the values that are set by the time its
// init() runs.
FakeEntry* TestCxVideoItemPropertyDlg::addEntry(const QString& path)
{
    auto* entry = new FakeEntry(&m_model, QStringLiteral("entry"));
    entry->makeInput(path);
    m_model.rootItem()->insertItemNotify(entry, -1);
    return entry;
}

QStringList TestCxVideoItemPropertyDlg::exportTo(CxVideoItemPropertyDlg& dialog, const QString& target,
                                                 QString* suggested)
{
    // Must be queued before the click below, which returns only after the connected slots have
    // run. The lambda holds its own copy of the target, but only a pointer to the caller's string,
    // which must still exist when the dialog comes up.
    OmModalScript::pushDialogAction([target, suggested](QDialog* save) {
        auto* files = qobject_cast<QFileDialog*>(save);
        // Read before selectFile() replaces the selection, so this is the name the dialog proposed
        // by itself.
        if (suggested)
            *suggested = files->selectedFiles().value(0);
        files->selectFile(target);
        // Past the dialog's own overwrite question.
        save->done(QDialog::Accepted);
    });
    dialog.findChild<QPushButton*>(QStringLiteral("btnExport"))->click();
    QFile file(target);
    // An empty list means that the file could not be opened. A file that exists but is empty takes
    // the "unterminated" way below instead.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    // Every line ends with a new-line character, the last one too.
    if (!text.endsWith(QLatin1Char('\n')))
        return { QStringLiteral("unterminated") };
    // The final new-line is cut off first because split() would turn it into an extra empty entry:
    // "a\nb\n" would give three parts instead of two.
    return text.left(text.size() - 1).split(QLatin1Char('\n'));
}

void TestCxVideoItemPropertyDlg::frameRates_data()
{
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");
    QTest::addColumn<QString>("text");

    // A whole quotient is shown without decimals, also when it has to be reduced first, as 50/2.
    // Others get three decimals: 30000/1001 is 29.97003 and becomes "29.970", with the trailing
    // zero kept.
    QTest::newRow("25/1") << 25 << 1 << "25 fps";
    QTest::newRow("30000/1001") << 30000 << 1001 << "29.970 fps";
    QTest::newRow("50/2") << 50 << 2 << "25 fps";
    QTest::newRow("24000/1001") << 24000 << 1001 << "23.976 fps";
    // A zero denominator must give an empty text and not a division.
    QTest::newRow("no denominator") << 25 << 0 << "";
}

void TestCxVideoItemPropertyDlg::frameRates()
{
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    QFETCH(QString, text);
    QCOMPARE(CxVideoItemPropertyDlg::frameRateText(numerator, denominator), text);
}

void TestCxVideoItemPropertyDlg::labelsStartAsNotAvailable()
{
    CxVideoItemPropertyDlg dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Properties"));
    QVERIFY(!dialog.init(QModelIndex()));
    // Built by hand because addEntry() would give it an input. An entry without one is refused
    // just like an invalid index.
    auto* noInput = new FakeEntry(&m_model, QStringLiteral("no input"));
    m_model.rootItem()->insertItemNotify(noInput, -1);
    QVERIFY(!dialog.init(m_model.itemIndex(noInput, 0)));
    for (const char* name : videoLabels)
        QCOMPARE(label(dialog, name), QStringLiteral("N/A"));
    for (const char* name : audioLabels)
        QCOMPARE(label(dialog, name), QStringLiteral("N/A"));
    // Nothing to export but the keys.
    const QStringList lines = exportTo(dialog, m_dir.filePath(QStringLiteral("empty.txt")));
    QCOMPARE(lines.size(), 28);
    // One tab, standing at the end, means a key with an empty value. The "N/A" of the labels must
    // not get into the file.
    for (const QString& line : lines)
        QVERIFY2(line.endsWith(QLatin1Char('\t')) && line.count(QLatin1Char('\t')) == 1, qPrintable(line));
}

void TestCxVideoItemPropertyDlg::showsAndExportsAVideoEntry()
{
    // The prefix "ufile:" appears twice on purpose. Only the leading one is removed for the
    // export, which leaves "/media/ufile:clips/holiday.mp4".
    FakeEntry* entry = addEntry(QStringLiteral("ufile:/media/ufile:clips/holiday.mp4"));
    CIInput& input = *entry->input();
    AVFileMediaInfo& info = input.mediaInfo;
    info.videoStreamCount = 1;
    mgSetText(info.videoCodecName, QByteArray("h264"));
    info.width = 1280;
    info.height = 720;
    info.displayRatioWidth = 16;
    info.displayRatioHeight = 9;
    info.frameRateNumerator = 30000;
    info.frameRateDenominator = 1001;
    // Chosen to tell cutting from rounding: 1499999 must give 1499 kbps, where rounding would give
    // 1500. The 384999 of the second audio stream does the same with 384.
    info.videoBitrate = 1499999;
    info.audioStreamCount = 2;
    setAudio(info.audioStreams[0], 1, "mp3", 44100, "stereo", 128000);
    setAudio(info.audioStreams[1], 2, "aac", 48000, "5.1", 384999);
    // Matches the id of the second record, so the audio labels show aac. Taken as an array
    // position, 2 would lie past the two records.
    input.audioStream = 2;
    input.trimLength = 125.48;
    input.trimStart = 0;
    input.trimOffset = 1.5;
    // In the order brightness, contrast, hue, saturation, volume, deinterlace. The tiny hue makes
    // the export use exponent notation, "1e-07".
    input.effect = { 0.25, -10, 1e-7, 100, 256, 1 };
    input.crop = { { 8 }, { 6 }, 640, 360 };
    input.zoomMode = 4;
    input.watermark.imagePath = MgWatermarkPaths::intern("/pictures/logo \xc3\xa9.png");
    input.watermark.left = 10;
    input.watermark.top = 20;
    input.watermark.width = 30;
    input.watermark.height = 40;
    input.watermark.transparency = 50;

    CxVideoItemPropertyDlg dialog;
    QVERIFY(dialog.init(m_model.itemIndex(entry, 0)));
    QCOMPARE(label(dialog, "lblVideoCodec"), QStringLiteral("h264"));
    QCOMPARE(label(dialog, "lblResolution"), QStringLiteral("1280*720"));
    QCOMPARE(label(dialog, "lblAspectRatio"), QStringLiteral("16:9"));
    QCOMPARE(label(dialog, "lblFrameRate"), QStringLiteral("29.970 fps"));
    QCOMPARE(label(dialog, "lblVideoBitrate"), QStringLiteral("1499 kbps"));
    QCOMPARE(label(dialog, "lblAudioCodec"), QStringLiteral("aac"));
    QCOMPARE(label(dialog, "lblSampleRate"), QStringLiteral("48000 Hz"));
    QCOMPARE(label(dialog, "lblChannels"), QStringLiteral("5.1"));
    QCOMPARE(label(dialog, "lblAudioBitrate"), QStringLiteral("384 kbps"));

    QString suggested;
    const QStringList lines = exportTo(dialog, m_dir.filePath(QStringLiteral("property.txt")), &suggested);
    QCOMPARE(QFileInfo(suggested).fileName(), QStringLiteral("property.txt"));
    // The order is part of the check, and audioOnlyEntry() picks lines by their position in it.
    // The aspect ratio has a label but no line here.
    const QStringList expected = {
        "Video Encoder\th264",
        "Resolution\t1280*720",
        "Frame Rate\t29.970 fps",
        "Video Bitrate\t1499 kbps",
        "Audio Encoder\taac",
        "Sample Rate\t48000 Hz",
        "Channels\t5.1",
        "Audio Bitrate\t384 kbps",
        "In File\t/media/ufile:clips/holiday.mp4",
        "Trim Length\t125.48",
        "Trim Time Start\t0",
        "Trim Time Offset\t1.5",
        "Effect Brightness\t0.25",
        "Effect Contrast\t-10",
        "Effect Hue\t1e-07",
        "Effect Saturation\t100",
        "Effect Volume\t256",
        "Effect Deinterlace\t1",
        "Crop H\t360",
        "Crop W\t640",
        "Crop X\t8",
        "Crop Y\t6",
        "Mark Transparency\t50",
        "Mark W\t30",
        "Mark X\t10",
        "Mark Y\t20",
        "Mark File\t/pictures/logo \u00e9.png",
        "Zoom\t4",
    };
    QCOMPARE(lines, expected);

    // A stream id that matches no record takes the first one.
    input.audioStream = 9;
    // A second dialog, so that the text checked cannot be a leftover of the first init().
    CxVideoItemPropertyDlg again;
    again.init(m_model.itemIndex(entry, 0));
    QCOMPARE(label(again, "lblAudioCodec"), QStringLiteral("mp3"));
}

void TestCxVideoItemPropertyDlg::audioOnlyEntry()
{
    FakeEntry* entry = addEntry(QStringLiteral("ufile:/media/song.flac"));
    AVFileMediaInfo& info = entry->input()->mediaInfo;
    info.videoStreamCount = 0;
    info.audioStreamCount = 1;
    // A bit rate of 0 on a stream that exists is exported as "0 kbps", unlike the empty value
    // written when there is no stream.
    setAudio(info.audioStreams[0], 0, "flac", 96000, "stereo", 0);
    entry->input()->audioStream = 0;

    CxVideoItemPropertyDlg dialog;
    QVERIFY(dialog.init(m_model.itemIndex(entry, 0)));
    for (const char* name : videoLabels)
        QCOMPARE(label(dialog, name), QStringLiteral("N/A"));
    QCOMPARE(label(dialog, "lblAudioCodec"), QStringLiteral("flac"));
    const QStringList lines = exportTo(dialog, m_dir.filePath(QStringLiteral("audio.txt")));
    QCOMPARE(lines.mid(0, 5), (QStringList { "Video Encoder\t", "Resolution\t", "Frame Rate\t", "Video Bitrate\t",
                                             "Audio Encoder\tflac" }));
    QCOMPARE(lines.at(7), QStringLiteral("Audio Bitrate\t0 kbps"));
    QCOMPARE(lines.at(26), QStringLiteral("Mark File\t"));
}

// With title tracks, audioStream is the position of a track and not a stream id: 2 takes the third
// track, -1 falls back to the first, and 9 lies past the three tracks and gives "N/A".
void TestCxVideoItemPropertyDlg::titleTrackAudio_data()
{
    QTest::addColumn<int>("audioStream");
    QTest::addColumn<QString>("codec");

    QTest::newRow("third track") << 2 << "ac3";
    QTest::newRow("none chosen") << -1 << "mp2";
    QTest::newRow("past the tracks") << 9 << "N/A";
}

void TestCxVideoItemPropertyDlg::titleTrackAudio()
{
    QFETCH(int, audioStream);
    QFETCH(QString, codec);
    FakeEntry* entry = addEntry(QStringLiteral("ufile:/media/title.vob"));
    CIInput& input = *entry->input();
    input.mediaInfo.audioStreamCount = 1;
    // The entry's own stream has a codec that no row expects, so a dialog that read it instead of
    // the title tracks would fail every row.
    setAudio(input.mediaInfo.audioStreams[0], 0, "pcm", 48000, "stereo", 1536000);
    input.hasTitleTracks = 1;
    input.titleTrackCount = 3;
    const char* codecs[] = { "mp2", "dts", "ac3" };
    for (int i = 0; i < 3; ++i) {
        input.titleTracks[i].mediaInfo.audioStreamCount = 1;
        // Every track's stream has id 0, so only the position of the track can tell them apart.
        setAudio(input.titleTracks[i].mediaInfo.audioStreams[0], 0, codecs[i], 48000, "stereo", 192000);
    }
    input.audioStream = audioStream;
    CxVideoItemPropertyDlg dialog;
    QVERIFY(dialog.init(m_model.itemIndex(entry, 0)));
    QCOMPARE(label(dialog, "lblAudioCodec"), codec);
}

void TestCxVideoItemPropertyDlg::exportCancelledOrFailed()
{
    FakeEntry* entry = addEntry(QStringLiteral("ufile:/media/a.mp4"));
    CxVideoItemPropertyDlg dialog;
    dialog.init(m_model.itemIndex(entry, 0));
    OmModalScript::pushDialogAction(OmModalScript::reject());
    dialog.findChild<QPushButton*>(QStringLiteral("btnExport"))->click();
    // Just the file dialog was logged; cancelling it brings up no warning.
    QCOMPARE(OmModalScript::log().size(), 1);

    // A file that cannot be written is reported, and one that was there stays.
    const QString missing = m_dir.filePath(QStringLiteral("no/such/folder/property.txt"));
    QVERIFY(exportTo(dialog, missing).isEmpty());
    QList<OmModalScript::Entry> log = OmModalScript::log();
    // The log was not cleared in between: the cancelled dialog, the second file dialog and the
    // warning make three.
    QCOMPARE(log.size(), 3);
    QCOMPARE(log.last().kind, QStringLiteral("warning"));
    QCOMPARE(log.last().text, QStringLiteral("Failed to save the file \"%1\".").arg(missing));
    QVERIFY(!QFile::exists(missing));

    const QString existing = m_dir.filePath(QStringLiteral("kept.txt"));
    QFile old(existing);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    // Closed so that the old content is on disk before the export opens the same path.
    old.close();
    QCOMPARE(exportTo(dialog, existing).size(), 28);
}

QTEST_MAIN(TestCxVideoItemPropertyDlg)
#include "tst_cxvideoitempropertydlg.moc"
