/*
 * Checks which sources a profile or an output record accepts and what is said when one is refused.
 * Sources are built in memory by loadSource from made-up stream lists, so no media file is opened.
 * Each test adds its own profile to a shared catalogue, then puts the question to a
 * CxMediaInputItem and compares the answer, the error text and the boxes recorded by
 * OmModalScript. Further tests follow the side effects of a new profile: the audio stream chosen
 * for its channel count and the place of the watermark in its frame.
 */
#include "listfixture.h"

#include "cxmediainputitem.h"
#include "cxmediaoutputitem.h"
#include "cxvideomodel.h"
#include "ommodalscript.h"

#include <QTest>

// The six checks of a source against a profile and against an output record,
// with their two sets of messages, the channel-driven stream choice, and how
// the watermark follows the frame of a new profile.
class TestCxInputChecks : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void checks_data();
    void checks();
    void messageBoxOnlyWhenAsked();
    void channelsChooseTheStream_data();
    void channelsChooseTheStream();
    void outputCheckNeedsAnOutput();
    void watermarkFollowsTheFrame_data();
    void watermarkFollowsTheFrame();

private:
    // The model and catalogue live for the whole run. The items under test are built on the stack
    // with no parent and last for one function call.
    CxVideoModel m_model;
    TestCatalogue m_catalogue;
    // Counts up over all tests and data rows, because profiles stay in the shared catalogue and
    // each needs an id of its own.
    int m_nextId = 1;
};

namespace {

// The values travel through the test tables as int and are cast back before loadSource.
// StereoTracks has a second track with six channels, despite its name.
enum Source { AudioOnly,
              VideoOnly,
              VideoAndStereo,
              VideoAndStereoAnd51,
              WmaPro51,
              StereoTracks,
              WmaProTracks };

// Fills the item with one of the made-up sources. QVERIFY leaves only this function when it fails:
// the calling test runs on, but is already marked as failed.
void loadSource(CxMediaInputItem& item, Source source, int audioStream)
{
    // The messages quote this name without its suffix, as "clip".
    const QString path = QStringLiteral("/v/clip.mp4");
    const QImage none;
    switch (source) {
    case AudioOnly:
        // Each audio entry gives the stream index, the channels and the codec. Here the sound is
        // stream 0; in the sources with a picture it starts at 1.
        QVERIFY(item.loadFromMediaInfo(path, makeMediaInfo(10, 0, 0, { { 0, 2, "mp3" } }), none, false));
        break;
    case VideoOnly:
        QVERIFY(item.loadFromMediaInfo(path, makeMediaInfo(10, 320, 240), none, false));
        break;
    case VideoAndStereo:
        QVERIFY(item.loadFromMediaInfo(path, makeMediaInfo(10, 320, 240, { { 1, 2, "aac" } }), none, false));
        break;
    case VideoAndStereoAnd51:
        QVERIFY(item.loadFromMediaInfo(path, makeMediaInfo(10, 320, 240, { { 1, 2, "aac" }, { 2, 6, "ac3" } }), none,
                                       false));
        break;
    case WmaPro51:
        QVERIFY(item.loadFromMediaInfo(path, makeMediaInfo(10, 320, 240, { { 1, 6, "wmapro_dmo" } }), none, false));
        break;
    // Separate sound files are chosen by their place in this list, so 0 is the stereo file and 1
    // the one with six channels. Embedded streams are chosen by stream index.
    case StereoTracks:
        QVERIFY(item.loadFromTitleInfo(path, makeMediaInfo(10, 320, 240),
                                       { makeTrack(QStringLiteral("/v/a1.wav"), 2), makeTrack(QStringLiteral("/v/a2.wav"), 6) },
                                       none, false));
        break;
    case WmaProTracks:
        QVERIFY(item.loadFromTitleInfo(path, makeMediaInfo(10, 320, 240),
                                       { makeTrack(QStringLiteral("/v/a1.wma"), 6, "wmapro_dmo") }, none, false));
        break;
    }
    // -2 leaves the choice made while loading. Other values are stored unchecked, -1 included,
    // which lets a test select a stream that does not exist.
    if (audioStream != -2)
        item.input()->audioStream = audioStream;
}

} // namespace

void TestCxInputChecks::init()
{
    OmModalScript::setEnabled(true);
    // The log outlives a test function, and several tests expect it to be empty or to hold an
    // exact number of boxes.
    OmModalScript::clear();
    m_model.setProfileModel(&m_catalogue.model);
}

void TestCxInputChecks::checks_data()
{
    // Stored as int, which needs no metatype registration for the enum.
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("audioStream"); // -2 keeps the loaded choice
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("formatName");
    QTest::addColumn<int>("audioFormat");
    QTest::addColumn<int>("channels");
    // An empty message stands for a check that passes, so these two columns hold both the expected
    // text and the expected result.
    QTest::addColumn<QString>("profileMessage");
    QTest::addColumn<QString>("outputMessage");

    // The texts are compared character for character. Names ending in 1 belong to the profile
    // check and those ending in 2 to the output check; the wording differs slightly, so one cannot
    // stand in for the other. The DV text is the same for both.
    const QString psp1 = QStringLiteral(
        "\"clip\" doesn't have a video stream or audio stream, so it cann't be converted with PSP/PS3 mp4 profiles.");
    const QString psp2 = QStringLiteral(
        "\"clip\" doesn't have a video stream or audio stream, so it can't be converted with PSP/PS3 mp4 profiles.");
    const QString gif1 = QStringLiteral("\"clip\" doesn't have a video stream, so it cann't be converted with GIF profiles.");
    const QString gif2 = QStringLiteral("\"clip\" doesn't have a video stream, so it can't be converted with GIF profiles.");
    const QString wma1 = QStringLiteral(
        "For \"clip\", its current audio stream codec is wmapro_dmo and its channel is 5.1 Channels, you cannot specify "
        "1 Channel with the profile output audio.Please click \"Settings\" button and make sure the \"Channels\" option "
        "is not 1 Channel.");
    const QString wma2 = QStringLiteral(
        "For \"clip\", its current audio stream codec is wmapro_dmo and its channel is 5.1 Channels, you cannot specify "
        "1 Channel with the profile output audio. Please click Settings and make sure the Channel is not 1 Channel.");
    const QString dv = QStringLiteral(
        "The file \"clip\" doesn't have video stream, DV Profile needs video stream exsiting, so it can't be converted.");
    const QString audio1 =
        QStringLiteral("\"clip\" doesn't have a audio stream, so it cann't be converted with a audio output profile.");
    const QString audio2 =
        QStringLiteral("\"clip\" doesn't have a audio stream, so it can't be converted with a audio output profile.");
    const QString channels1 = QStringLiteral(
        "For \"clip\". Make sure your selected audio track input has the same channels when using 5.1 channels or "
        "higher audio output.");
    const QString channels2 = QStringLiteral(
        "For \"clip\". make sure your selected audio track input has the same channels when using 5.1 channels or "
        "higher audio output.");
    const QString ok;
    const QString mp4 = QStringLiteral(".mp4");

    // This check needs both picture and sound, so either one missing gives the same message. The
    // format name decides: the same .mp4 suffix with format "mp4" accepts a source with sound
    // only.
    QTest::newRow("psp, sound only") << int(AudioOnly) << -2 << mp4 << QStringLiteral("psp") << 0 << 2 << psp1 << psp2;
    QTest::newRow("psp, picture only") << int(VideoOnly) << -2 << mp4 << QStringLiteral("psp") << 0 << 2 << psp1 << psp2;
    QTest::newRow("other mp4, sound only") << int(AudioOnly) << -2 << mp4 << QStringLiteral("mp4") << 0 << 2 << ok << ok;
    QTest::newRow("gif, sound only") << int(AudioOnly) << -2 << QStringLiteral(".gif") << QStringLiteral("gif") << 0 << 0 << gif1 << gif2;
    // Only the step from 5.1 down to one channel is refused for this codec; two channels pass.
    QTest::newRow("wma pro 5.1 to mono") << int(WmaPro51) << -2 << mp4 << QStringLiteral("mp4") << 0 << 1 << wma1 << wma2;
    QTest::newRow("wma pro 5.1 to stereo") << int(WmaPro51) << -2 << mp4 << QStringLiteral("mp4") << 0 << 2 << ok << ok;
    // Stream 9 does not exist, yet the codec check still finds the 5.1 stream. The next row shows
    // the same for a separate track with the choice at -1.
    QTest::newRow("wma pro, unmatched choice") << int(WmaPro51) << 9 << mp4 << QStringLiteral("mp4") << 0 << 1 << wma1 << wma2;
    QTest::newRow("wma pro track to mono") << int(WmaProTracks) << -1 << mp4 << QStringLiteral("mp4") << 0 << 1 << wma1 << wma2;
    QTest::newRow("dv, sound only") << int(AudioOnly) << -2 << QStringLiteral(".dv") << QStringLiteral("dv") << 0 << 2 << dv << dv;
    QTest::newRow("audio output, no sound") << int(VideoOnly) << -2 << QStringLiteral(".mp3") << QStringLiteral("mp3") << 1 << 2 << audio1 << audio2;
    // The picture file has no sound of its own; the separate tracks are enough for an audio
    // output.
    QTest::newRow("audio output, tracks") << int(StereoTracks) << -2 << QStringLiteral(".mp3") << QStringLiteral("mp3") << 1 << 2 << ok << ok;
    // The chosen stream counts, not the best one: the 5.1 stream is present, but stream 1 with two
    // channels is selected.
    QTest::newRow("5.1 output, stereo chosen") << int(VideoAndStereoAnd51) << 1 << mp4 << QStringLiteral("mp4") << 0 << 6 << channels1
                                               << channels2;
    QTest::newRow("5.1 output, 5.1 chosen") << int(VideoAndStereoAnd51) << 2 << mp4 << QStringLiteral("mp4") << 0 << 6 << ok << ok;
    // Unlike the codec check, the channel check lets a choice that matches no stream pass, even
    // though the only stream is stereo.
    QTest::newRow("5.1 output, no matching choice") << int(VideoAndStereo) << 7 << mp4 << QStringLiteral("mp4") << 0 << 6 << ok << ok;
    QTest::newRow("5.1 output, stereo track") << int(StereoTracks) << 0 << mp4 << QStringLiteral("mp4") << 0 << 6 << channels1
                                              << channels2;
    QTest::newRow("5.1 output, 5.1 track") << int(StereoTracks) << 1 << mp4 << QStringLiteral("mp4") << 0 << 6 << ok << ok;
    // The first check that fails speaks.
    QTest::newRow("psp before audio output") << int(VideoOnly) << -2 << mp4 << QStringLiteral("psp") << 1 << 6 << psp1 << psp2;
}

void TestCxInputChecks::checks()
{
    QFETCH(int, source);
    QFETCH(int, audioStream);
    QFETCH(QString, extension);
    QFETCH(QString, formatName);
    QFETCH(int, audioFormat);
    QFETCH(int, channels);
    QFETCH(QString, profileMessage);
    QFETCH(QString, outputMessage);

    CxProfileItem* profile = m_catalogue.add(m_nextId++, QStringLiteral("P"), extension, formatName);
    profile->audioFormat = audioFormat;
    profile->channel = channels;
    CxMediaInputItem item(&m_model, nullptr);
    loadSource(item, Source(source), audioStream);
    // Taken after loading, since for -2 the loaded choice is not known beforehand.
    const int chosen = item.input()->audioStream;

    QString error;
    // The first flag lets the check change the audio stream, the second lets it show a message
    // box. Both are off, so the choice must be unchanged and the log empty afterwards.
    QCOMPARE(item.checkProfileUsablity(profile, false, false, error), profileMessage.isEmpty());
    QCOMPARE(error, profileMessage);
    QCOMPARE(item.input()->audioStream, chosen);

    CxMediaOutputItem output(&m_model, nullptr);
    // The output record gets its settings from the profile, so both checks face the same demands.
    QVERIFY(output.setProfileIndex(m_catalogue.index(profile), profile, true, true, error));
    // The text of the first check must go: the DV row expects the same message twice, and a
    // leftover would hide a second check that wrote nothing.
    error.clear();
    QCOMPARE(item.checkOutputItemUsablity(&output, error), outputMessage.isEmpty());
    QCOMPARE(error, outputMessage);
    QVERIFY(OmModalScript::log().isEmpty());
}

void TestCxInputChecks::messageBoxOnlyWhenAsked()
{
    CxProfileItem* gif = m_catalogue.add(m_nextId++, QStringLiteral("GIF"), QStringLiteral(".gif"), QStringLiteral("gif"));
    CxMediaInputItem item(&m_model, nullptr);
    loadSource(item, AudioOnly, -2);
    QString error;
    // With the box allowed, the text in it and the text handed back must be the same.
    QVERIFY(!item.checkProfileUsablity(gif, false, true, error));
    const QList<OmModalScript::Entry> boxes = OmModalScript::log();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().kind, QStringLiteral("critical"));
    QCOMPARE(boxes.first().title, QStringLiteral("Profile"));
    QCOMPARE(boxes.first().text, error);

    // The entry's check before a new profile shows the box unless told to be silent.
    CxMediaOutputItem output(&m_model, nullptr);
    // The fourth argument means silent, the reverse of the box flag above. The log stays at one
    // box here and grows to two when the call is repeated with false.
    QVERIFY(!item.onPrevOutputItemChanged(&output, gif, false, true, error));
    QCOMPARE(OmModalScript::log().size(), 1);
    QVERIFY(!item.onPrevOutputItemChanged(&output, gif, false, false, error));
    QCOMPARE(OmModalScript::log().size(), 2);
    // A missing output or profile is refused before anything is compared.
    QVERIFY(!item.onPrevOutputItemChanged(nullptr, gif, false, false, error));
    QVERIFY(!item.onPrevOutputItemChanged(&output, nullptr, false, false, error));
}

void TestCxInputChecks::channelsChooseTheStream_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("audioStream");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("chosen");

    QTest::newRow("first 5.1 stream") << int(VideoAndStereoAnd51) << 1 << 6 << 2;
    // No stream has eight channels, so the choice stays at 1. The check still passes without a
    // message, whereas with the stream change turned off a stereo choice is refused for 5.1
    // output.
    QTest::newRow("none has the channels") << int(VideoAndStereoAnd51) << 1 << 8 << 1;
    QTest::newRow("first 5.1 track") << int(StereoTracks) << 0 << 6 << 1;
    // For two channels the selection is left alone, even though the chosen stream is the 5.1 one
    // and a stereo stream is present.
    QTest::newRow("stereo needs no choice") << int(VideoAndStereoAnd51) << 2 << 2 << 2;
}

void TestCxInputChecks::channelsChooseTheStream()
{
    QFETCH(int, source);
    QFETCH(int, audioStream);
    QFETCH(int, channels);
    QFETCH(int, chosen);

    CxProfileItem* profile = m_catalogue.add(m_nextId++, QStringLiteral("Surround"));
    profile->channel = channels;
    CxMediaInputItem item(&m_model, nullptr);
    loadSource(item, Source(source), audioStream);
    QString error;
    // The first flag is on here, so the check may move the selection to a stream with the
    // profile's channel count before it judges the source.
    QVERIFY(item.checkProfileUsablity(profile, true, false, error));
    QVERIFY(error.isEmpty());
    QCOMPARE(item.input()->audioStream, chosen);
}

void TestCxInputChecks::outputCheckNeedsAnOutput()
{
    CxMediaInputItem item(&m_model, nullptr);
    loadSource(item, AudioOnly, -2);
    // An item of another type is refused just like a null pointer. Neither writes an error text,
    // so callers cannot count on a message for each refusal.
    CxMediaInputItem notAnOutput(&m_model, nullptr);
    QString error;
    QVERIFY(!item.checkOutputItemUsablity(&notAnOutput, error));
    QVERIFY(!item.checkOutputItemUsablity(nullptr, error));
    QVERIFY(error.isEmpty());
    // A null profile shows no box although one is allowed, as the empty log below confirms.
    QVERIFY(!item.checkProfileUsablity(nullptr, false, true, error));
    QVERIFY(OmModalScript::log().isEmpty());
}

void TestCxInputChecks::watermarkFollowsTheFrame_data()
{
    QTest::addColumn<int>("audioFormat");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QRect>("mark");

    // The mark starts at half the frame and covers a quarter of each side: 640 x 480 gives (320,
    // 240) and 160 x 120, and 1920 x 1080 gives (960, 540) and 480 x 270.
    QTest::newRow("profile frame") << 0 << 640 << 480 << QRect(320, 240, 160, 120);
    QTest::newRow("audio output keeps the source frame") << 1 << 640 << 480 << QRect(960, 540, 480, 270);
    // A profile size of 0 x 0 keeps the frame of the source.
    QTest::newRow("source size profile") << 0 << 0 << 0 << QRect(960, 540, 480, 270);
}

void TestCxInputChecks::watermarkFollowsTheFrame()
{
    QFETCH(int, audioFormat);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QRect, mark);

    CxMediaInputItem item(&m_model, nullptr);
    QVERIFY(item.loadFromMediaInfo(QStringLiteral("/v/hd.mp4"), makeMediaInfo(10, 1920, 1080, { { 1, 2, "aac" } }),
                                   QImage(), false));
    // Position and size are fractions of the frame, which is what allows the mark to be placed
    // again for another frame size.
    const CxWatermarkHelper picture = pictureMark(0.5, 0.5, 0.25, 0.25);
    // The edit is made on a copy of the record and handed back through updateInputData, with the
    // watermark flag set to say which edit applies.
    CIInput edited = *item.input();
    edited.editFlags = EditWatermark;
    QVERIFY(item.updateInputData(&edited, nullptr, &picture));
    // Confirms that the mark was stored; otherwise the rectangle below would say nothing about how
    // it follows the frame.
    QVERIFY(item.input()->watermark.imagePath != 0);

    CxProfileItem* profile = m_catalogue.add(m_nextId++, QStringLiteral("Frame"));
    profile->audioFormat = audioFormat;
    profile->width = width;
    profile->height = height;
    CxMediaOutputItem output(&m_model, nullptr);
    QString error;
    // The pixel rectangle is worked out again during this call, so the profile's audio format and
    // size must be set before it.
    QVERIFY(item.onPrevOutputItemChanged(&output, profile, false, true, error));
    const AVWaterMark& placed = item.input()->watermark;
    QCOMPARE(QRect(placed.x, placed.y, placed.width, placed.height), mark);
}

QTEST_MAIN(TestCxInputChecks)
#include "tst_cxinputchecks.moc"
