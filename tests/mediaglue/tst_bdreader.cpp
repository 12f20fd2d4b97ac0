// The Blu-ray reader and "ubd:"/"ubf:" sources over the generated BDMV
// folder: playlists with their lengths whatever they are (the loader applies
// its own rule), streams whose ids are the probes' ids, stream files with and
// without clip information, the disc cache, and playlists converted and
// previewed.
#include "convertfixture.h"
#include "discdamage.h"
#include "discpreview.h"
#include "mediaglue.h"
#include "mgtext.h"
#include "previewfixture.h"
#include "qffbdinfowrapper.h"
#include "treecopy.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace convtest;

namespace {

QString bdRoot()
{
    return fixture(QStringLiteral("bd"));
}

// Makes one text per stream, such as "0x1100 ac3 eng", so that a whole list compares at once. An
// index the getter refuses is left out, which makes the list shorter than expected and fails the
// comparison.
QStringList streamTexts(const std::function<bool(int, BDStreamInfo*)>& get, int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i) {
        BDStreamInfo info;
        if (get(i, &info))
            texts << QString::asprintf("0x%x %s %s", info.stream_id, mgText(info.codec).constData(),
                                       mgText(info.lang).constData());
    }
    return texts;
}

} // namespace

// The tests share one temporary folder, and those that change a disc first copy the fixture into a
// subfolder of their own. The fixture itself has to stay as it is, since the other tests read it.
class TestBdReader : public QObject
{
    Q_OBJECT
private slots:
    void playlistsAndStreams();
    void streamFiles();
    void probesMatchTheReader_data();
    void probesMatchTheReader();
    void notABluRay();
    void cacheKeepsAndResets();
    void convertsAPlaylist();
    void twoClipsPlayAsOne();
    void cancelLeavesNothing();
    void previewPlaysAndSeeks();
    void noSeekingWithoutASeekMap();
    void damagedCopiesFail_data();
    void damagedCopiesFail();
    void lengthsThatDoNotHoldAreLeftOut();
    void noJavaVmForJavaMenus();

private:
    QTemporaryDir m_dir;
};

void TestBdReader::playlistsAndStreams()
{
    QFFBDInfoWrapper reader;
    QVERIFY(reader.openBDDisc(bdRoot()));
    QStringList ids;
    for (int i = 0; i < reader.getPlaylistCount(); ++i)
        ids << reader.getPlaylistID(i);
    // The order in which the reader lists playlists is not part of the check.
    ids.sort();
    QCOMPARE(ids, (QStringList { "00001.mpls", "00002.mpls", "00800.mpls" }));
    // The index just past the last playlist answers an empty name.
    QCOMPARE(reader.getPlaylistID(3), QString());

    QFFBDInfoWrapper::PlaylistHandle main = nullptr, shorter = nullptr, none = nullptr;
    QVERIFY(reader.openPlaylist(QStringLiteral("00800.mpls"), main));
    QVERIFY(reader.openPlaylist(QStringLiteral("00001.mpls"), shorter));
    // One name has the right form but no such playlist, the other has no number at all. Both must
    // be refused while two other playlists are open.
    QVERIFY(!reader.openPlaylist(QStringLiteral("00777.mpls"), none));
    QVERIFY(!reader.openPlaylist(QStringLiteral("x.mpls"), none));
    // Two handles of one reader are read side by side, so opening the second must not disturb the
    // first.
    QVERIFY(qAbs(reader.getPlaylistDuration(main) - 12.0) < 0.05);
    QVERIFY(qAbs(reader.getPlaylistDuration(shorter) - 5.0) < 0.05);
    QCOMPARE(reader.getPlaylistVideoStreamCount(main), 1);
    QCOMPARE(reader.getPlaylistSubtitleStreamCount(main), 0);
    QCOMPARE(streamTexts([&](int i, BDStreamInfo* s) { return reader.getPlaylistAudioStreamInfo(main, i, s); },
                         reader.getPlaylistAudioStreamCount(main)),
             (QStringList { "0x1100 ac3 eng", "0x1101 ac3 deu" }));
    QCOMPARE(reader.getPlaylistAudioStreamCount(shorter), 1);
    reader.closePlaylist(main);
    reader.closePlaylist(shorter);
    QCOMPARE(reader.getPlaylistDuration(main), 0.0); // a closed handle is no handle
}

void TestBdReader::streamFiles()
{
    // A copy without clip information lists the file's own streams.
    const QString bare = m_dir.filePath(QStringLiteral("bare"));
    QVERIFY(copyTree(bdRoot(), bare, false, { QStringLiteral("CLIPINF") }));
    const QString bdav = m_dir.filePath(QStringLiteral("bdav"));
    // The contents of BDMV under the other folder name, with clip information, so the languages
    // are expected just as on the full disc.
    QVERIFY(copyTree(bdRoot() + "/BDMV", bdav + "/BDAV"));
    struct Case
    {
        QString root;
        QStringList audio;
    };
    // The languages come from the clip information. Without it the ids and codecs are still found
    // in the stream, but the language becomes "und".
    for (const Case& c : { Case { bdRoot(), { "0x1100 ac3 eng", "0x1101 ac3 deu" } },
                           Case { bdav, { "0x1100 ac3 eng", "0x1101 ac3 deu" } },
                           Case { bare, { "0x1100 ac3 und", "0x1101 ac3 und" } } }) {
        QFFBDInfoWrapper reader;
        QVERIFY2(reader.openBDFile(c.root, QStringLiteral("00000.m2ts")), qPrintable(c.root));
        QCOMPARE(reader.getBDFileVideoStreamCount(), 1);
        QCOMPARE(streamTexts([&](int i, BDStreamInfo* s) { return reader.getBDFileAudioStreamInfo(i, s); },
                             reader.getBDFileAudioStreamCount()),
                 c.audio);
        QCOMPARE(reader.getBDFileSubtitleStreamCount(), 0);
        reader.closeBDFile();
        // After closing, the counts fall back to 0 rather than keep the old file's streams. The
        // same reader then refuses a file the disc does not have.
        QCOMPARE(reader.getBDFileAudioStreamCount(), 0);
        QVERIFY(!reader.openBDFile(c.root, QStringLiteral("00042.m2ts")));
    }
}

void TestBdReader::probesMatchTheReader_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<double>("duration");
    QTest::addColumn<int>("audio");
    QTest::newRow("playlist 800") << "ubd:" + bdRoot() + "/800" << 12.0 << 2;
    // A short playlist is probed like the others: no minimum length is applied at this level.
    QTest::newRow("playlist 1, under 10 s") << "ubd:" + bdRoot() + "/1" << 5.0 << 1;
    // Longer than the 12 s of stream file 0, so the length has to cover both clips.
    QTest::newRow("playlist 2, two clips") << "ubd:" + bdRoot() + "/2" << 17.0 << 2;
    QTest::newRow("stream file 0") << "ubf:" + bdRoot() + "/0" << 12.0 << 2;
}

void TestBdReader::probesMatchTheReader()
{
    QFETCH(QString, address);
    QFETCH(double, duration);
    QFETCH(int, audio);
    AVFileMediaInfo info;
    QImage picture;
    bool taken = false;
    // One call gives both the information and a picture. Whether a picture was made is told apart
    // from the result, hence the check of taken at the end.
    QVERIFY(QFFPreviewWrapper::GetFileInfoAndThumbnail(address, &info, QSize(160, 120), picture, taken));
    QVERIFY2(qAbs(info.duration - duration) < 0.1, qPrintable(QString::number(info.duration)));
    QCOMPARE(info.video_count, 1);
    QCOMPARE(mgText(info.video_codec), QByteArray("h264"));
    QCOMPARE(info.audio_count, audio);
    // The same number the reader lists as "0x1100", so a track chosen from the reader's list can
    // be found again in the probe.
    QCOMPARE(info.audios[0].audio_id, 0x1100);
    if (audio > 1)
        QCOMPARE(info.audios[1].audio_id, 0x1101);
    QVERIFY(taken);
}

void TestBdReader::notABluRay()
{
    QFFBDInfoWrapper reader;
    // The temporary folder itself holds no BDMV, even when other tests have put whole discs into
    // its subfolders.
    QVERIFY(!reader.openBDDisc(m_dir.path()));
    QCOMPARE(reader.getPlaylistCount(), 0);
    AVFileMediaInfo info;
    QVERIFY(!QFFPreviewWrapper::GetFileInfo("ubd:" + m_dir.path() + "/800", &info));
    // The disc is good here, but it has no playlist 5.
    QVERIFY(!QFFPreviewWrapper::GetFileInfo("ubd:" + bdRoot() + "/5", &info));
}

void TestBdReader::cacheKeepsAndResets()
{
    // A disc kept by the cache serves only the same files: a folder gone, or
    // a playlist turned into a FIFO since, is refused, cache or not.
    const QString root = m_dir.filePath(QStringLiteral("cached"));
    QVERIFY(copyTree(bdRoot(), root));
    AVFileMediaInfo info;
    // Turned on before the first opening, so that the disc can be kept when the reader goes out of
    // scope at the end of the block.
    QFFBDInfoWrapper::initBDCache(true);
    {
        QFFBDInfoWrapper reader;
        QVERIFY(reader.openBDDisc(root));
        QVERIFY(QFFPreviewWrapper::GetFileInfo("ubd:" + root + "/800", &info));
    }
    const QString moved = m_dir.filePath(QStringLiteral("moved"));
    // The disc is whole but no longer at its address. An answer under the old path could come just
    // from the cache.
    QVERIFY(QDir().rename(root, moved));
    {
        QFFBDInfoWrapper reader;
        QVERIFY(!reader.openBDDisc(root));
        QVERIFY(!QFFPreviewWrapper::GetFileInfo("ubd:" + root + "/800", &info));
    }
    QVERIFY(QDir().rename(moved, root));
    // Once the same folder is back, the address works again: the refusal before was not
    // remembered.
    QVERIFY(QFFPreviewWrapper::GetFileInfo("ubd:" + root + "/800", &info));
    // Playlist 1 is damaged but playlist 800 is asked for below, so the check has to cover the
    // whole disc and not just the playlist in use.
    QVERIFY(discdamage::replaceByFifo(root + "/BDMV/PLAYLIST/00001.mpls"));
    {
        QFFBDInfoWrapper reader;
        QVERIFY(!reader.openBDDisc(root));
        QVERIFY(!QFFPreviewWrapper::GetFileInfo("ubd:" + root + "/800", &info));
    }
    // Cleared and turned off for the tests that follow; opening the fixture then shows that a
    // reader still works without the cache.
    QFFBDInfoWrapper::resetBDCache();
    QFFBDInfoWrapper::initBDCache(false);
    QFFBDInfoWrapper reader;
    QVERIFY(reader.openBDDisc(bdRoot()));
}

void TestBdReader::convertsAPlaylist()
{
    CIInput in;
    QVERIFY(fillLoadedInput(in, "ubd:" + bdRoot() + "/800"));
    // The second track is chosen by its stream index, which is what CIInput takes, not by its disc
    // id 0x1101.
    in.audioStream = in.mediaInfo.audios[1].stream_index; // the German track, 880 Hz
    const QString target = m_dir.filePath(QStringLiteral("playlist.mp4"));
    const Run run = convert(outputFor(target), { in }, 4);
    // A finished conversion reports its stop exactly once and without an error.
    QVERIFY2(run.started && run.stops == 1 && !run.error, qPrintable(run.log));
    const Probe out = ffprobe(target);
    QVERIFY(out.ok && out.hasVideo && out.hasAudio);
    QVERIFY2(qAbs(out.duration - 12.0) < 0.15, qPrintable(QString::number(out.duration)));
    // Two seconds of sound from second 2 on. The window of 850 to 910 Hz keeps well away from the
    // 440 Hz that the first track gives in the next test.
    QVERIFY2(qAbs(toneFrequency(samples(target, 2.0, 2.0)) - 880.0) < 30.0, "the chosen track is converted");
}

// The clips of a playlist each start their own clock; the output runs on
// through the second with the first clip's sound and picture after it.
void TestBdReader::twoClipsPlayAsOne()
{
    CIInput in;
    QVERIFY(fillLoadedInput(in, "ubd:" + bdRoot() + "/2"));
    const QString target = m_dir.filePath(QStringLiteral("twoclips.mp4"));
    const Run run = convert(outputFor(target), { in }, 4);
    QVERIFY2(run.started && run.stops == 1 && !run.error, qPrintable(run.log));
    const Probe out = ffprobe(target);
    // Picture and sound are measured apart, because the length of the whole file would hide one of
    // them ending with the first clip.
    QVERIFY2(qAbs(out.videoDuration - 17.0) < 0.15, qPrintable(QString::number(out.videoDuration)));
    QVERIFY2(qAbs(out.audioDuration - 17.0) < 0.15, qPrintable(QString::number(out.audioDuration)));
    // Sound all through: the first clip's tone, then the second's.
    for (double at : { 4.0, 14.0 }) {
        const std::vector<float> tone = samples(target, at, 2.0);
        // The first clip ends at 12 s, so second 4 lies in it and second 14 in the next. The level
        // is checked as well, since silence has no tone worth measuring.
        QVERIFY2(rms(tone) > 0.05 && qAbs(toneFrequency(tone) - 440.0) < 30.0, qPrintable(QString::number(at)));
    }
    // Progress counts in seconds of the whole playlist. Starting again with the second clip's
    // clock would end it near 5.
    QVERIFY(run.progress.last() >= 16);

    // Second 14 is about 2 s into the second clip by that clip's own clock. The preview has to
    // report the place within the playlist, so a position near 2 fails.
    const DiscPreviewRun preview = playAndSeek(in, 14);
    QVERIFY2(preview.afterSeek >= 13.8 && preview.afterSeek < 14.3, qPrintable(QString::number(preview.afterSeek)));
    QVERIFY(preview.stopped && !preview.failed);
    // Playback goes on to the end of the second clip, to within 0.3 s of the 17 s.
    QVERIFY2(preview.last > 16.7, qPrintable(QString::number(preview.last)));
}

void TestBdReader::cancelLeavesNothing()
{
    CIInput in;
    QVERIFY(fillLoadedInput(in, "ubd:" + bdRoot() + "/800"));
    const QString folder = m_dir.filePath(QStringLiteral("cancel"));
    QDir().mkpath(folder);
    QFFConverterWrapper converter;
    // Attached before the start, so that no progress or stop report is missed.
    Recorder recorder(&converter);
    QVERIFY(converter.Init(QString(), false, QSize(), 2));
    COOutput out = outputFor(folder + "/cancelled.mp4");
    mgSetText(out.extraParams, QByteArray("-preset medium"));
    QVERIFY(converter.AddTask(&out, &in));
    QVERIFY(converter.Start());
    // Waits for the first progress report, so that the stop meets a conversion already at work and
    // not one still being set up.
    QTRY_VERIFY(!recorder.run.progress.isEmpty());
    QVERIFY(converter.Stop());
    // Stop() merely asks for the end; the folder can be judged once the stop has been reported.
    QVERIFY(recorder.waitForStop());
    QCOMPARE(recorder.run.stops, 1);
    QVERIFY(recorder.run.canceled);
    // Hidden files are listed too, so a partial file under a dotted name would also be found.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestBdReader::previewPlaysAndSeeks()
{
    CIInput in;
    QVERIFY(fillLoadedInput(in, "ubd:" + bdRoot() + "/1"));
    // Plays from the start, seeks to second 3 and plays on to the end. The run holds the position
    // at each of these points.
    const DiscPreviewRun run = playAndSeek(in, 3);
    QVERIFY(run.initialised);
    QVERIFY(run.first >= 0 && run.first < 0.1);
    // The picture after the seek may lie up to 0.2 s before the target or 0.3 s after it.
    QVERIFY2(run.afterSeek >= 2.8 && run.afterSeek < 3.3, qPrintable(QString::number(run.afterSeek)));
    QVERIFY(run.stopped && !run.failed);
    // Measured against the probed length, so the probe and the preview have to agree on where the
    // playlist ends.
    QVERIFY2(run.last > in.mediaInfo.duration - 0.3, qPrintable(QString::number(run.last)));
}

// libbluray crashes seeking in a clip without a seek map: such a playlist is
// read straight through, and a seek is refused rather than tried.
void TestBdReader::noSeekingWithoutASeekMap()
{
    const QString root = m_dir.filePath(QStringLiteral("nomap"));
    QVERIFY(copyTree(bdRoot(), root));
    QFile clip(root + "/BDMV/CLIPINF/00000.clpi");
    QVERIFY(clip.open(QIODevice::ReadWrite));
    QByteArray bytes = clip.readAll();
    // The four bytes at offset 16 give the place of the CPI section, highest byte first. The check
    // after it keeps the edit inside the file.
    const int cpi = int(qFromBigEndian<quint32>(bytes.constData() + 16));
    QVERIFY(cpi > 0 && cpi + 4 < bytes.size());
    // Four bytes replace four, so the size and the places of the other sections stay valid and
    // nothing but the section's length becomes zero.
    bytes.replace(cpi, 4, QByteArray(4, '\0')); // an empty CPI: no seek map
    // Reading has left the position at the end, so without going back the changed bytes would be
    // appended instead of written over the old ones.
    QVERIFY(clip.seek(0) && clip.write(bytes) == bytes.size());
    clip.close();

    CIInput in;
    QVERIFY(fillLoadedInput(in, "ubd:" + root + "/800"));
    // The length does not depend on the seek map and stays right without it.
    QVERIFY(qAbs(in.mediaInfo.duration - 12.0) < 0.05);
    // Where the position lands after the refused seek is not checked. What counts is that playback
    // starts, survives the request and reaches the end.
    const DiscPreviewRun run = playAndSeek(in, 5);
    QVERIFY(run.initialised);
    QVERIFY(run.stopped && !run.failed);
    QVERIFY2(run.last > 11.5, qPrintable(QString::number(run.last)));
}

void TestBdReader::damagedCopiesFail_data()
{
    // The first word is the kind of damage, the rest the file below BDMV. Playlist 800 fails in
    // all rows; the second column tells whether the disc and its playlist 1 still open.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("loads"); // the disc still lists its other playlists
    QTest::newRow("playlist without play items") << "empty PLAYLIST/00800.mpls" << false;
    // A FIFO anywhere among the disc's files makes the whole disc refused, even in a file that
    // playlist 800 does not name.
    QTest::newRow("index.bdmv a FIFO") << "fifo index.bdmv" << false;
    QTest::newRow("playlist a FIFO") << "fifo PLAYLIST/00001.mpls" << false;
    QTest::newRow("clip information a FIFO") << "fifo CLIPINF/00000.clpi" << false;
    QTest::newRow("stream file a FIFO") << "fifo STREAM/00001.m2ts" << false;
    // A file cut short costs the playlist that needs it, while the disc still opens with the rest.
    QTest::newRow("clip information cut") << "cut CLIPINF/00000.clpi" << true;
    QTest::newRow("playlist cut") << "cut PLAYLIST/00800.mpls" << true;
}

void TestBdReader::damagedCopiesFail()
{
    QFETCH(QString, damage);
    QFETCH(bool, loads);
    // The row's name is part of the folder, so each row damages a fresh copy.
    const QString root = m_dir.filePath(QStringLiteral("damaged_%1").arg(QTest::currentDataTag()));
    QVERIFY(copyTree(bdRoot(), root));
    // "cut PLAYLIST/00800.mpls" gives the file PLAYLIST/00800.mpls here and the word "cut" in the
    // next line.
    const QString file = root + "/BDMV/" + damage.section(' ', 1);
    const QString how = damage.section(' ', 0, 0);
    if (how == "fifo")
        QVERIFY(discdamage::replaceByFifo(file));
    else if (how == "cut")
        QVERIFY(QFile::resize(file, 100));
    else
        QVERIFY(discdamage::emptyPlaylist(file));
    // Opening a FIFO that nobody writes to blocks. The limit of 10 s at the end covers the reader
    // and both probes, so a wait that ends in a timeout fails as well.
    QElapsedTimer clock;
    clock.start();
    QFFBDInfoWrapper reader;
    QCOMPARE(reader.openBDDisc(root), loads);
    QFFBDInfoWrapper::PlaylistHandle handle = nullptr;
    QVERIFY(!reader.openPlaylist(QStringLiteral("00800.mpls"), handle));
    AVFileMediaInfo info;
    QVERIFY(!QFFPreviewWrapper::GetFileInfo("ubd:" + root + "/800", &info));
    // Playlist 1 has to work exactly when the disc opens, which shows that the damage stays with
    // playlist 800.
    QCOMPARE(QFFPreviewWrapper::GetFileInfo("ubd:" + root + "/1", &info), loads);
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
}

// A playlist playing one 12 s clip three times claims 36 s its clips do not
// hold: it is not listed, and not opened by address either.
void TestBdReader::lengthsThatDoNotHoldAreLeftOut()
{
    const QString root = m_dir.filePath(QStringLiteral("looping"));
    QVERIFY(copyTree(bdRoot(), root));
    QProcess join;
    // Adds a playlist 3 made of clip 0 three times. The test needs python3 and fails when the
    // script does not end well within a minute.
    join.start(QStringLiteral("python3"), { QStringLiteral(TRANSCODER_SOURCE_DIR "/tests/fixtures/mkbdmv.py"), root,
                                            "--join", "3", "0", "0", "0" });
    QVERIFY(join.waitForFinished(60000) && join.exitCode() == 0);
    QFFBDInfoWrapper reader;
    QVERIFY(reader.openBDDisc(root));
    QStringList ids;
    for (int i = 0; i < reader.getPlaylistCount(); ++i)
        ids << reader.getPlaylistID(i);
    ids.sort();
    // The same three names as on the untouched disc; the added 00003.mpls is missing.
    QCOMPARE(ids, (QStringList { "00001.mpls", "00002.mpls", "00800.mpls" }));
    AVFileMediaInfo info;
    QVERIFY(!QFFPreviewWrapper::GetFileInfo("ubd:" + root + "/3", &info));
    // Playlist 2 also joins clips, but its length is really there, so joining alone is no ground
    // for refusal.
    QVERIFY(QFFPreviewWrapper::GetFileInfo("ubd:" + root + "/2", &info));
}

// The disc's first play and its title as Java objects: neither the reader
// program nor this process loads a Java VM for them.
void TestBdReader::noJavaVmForJavaMenus()
{
    const QString root = m_dir.filePath(QStringLiteral("java"));
    QVERIFY(copyTree(bdRoot(), root));
    QFile index(root + "/BDMV/index.bdmv");
    QVERIFY(index.open(QIODevice::ReadWrite));
    QByteArray bytes = index.readAll();
    // The four bytes at offset 8 tell where the index table starts, highest byte first.
    const int indexes = qFromBigEndian<quint32>(bytes.constData() + 8);
    // Past the 4 bytes of the table's length comes the first play entry. Its 12 bytes, 12 more for
    // the top menu and 2 for the number of titles lead to title 1, at indexes + 30.
    for (int object : { indexes + 4, indexes + 4 + 12 + 12 + 2 }) // first play, title 1
        bytes[object] = char(0x80);
    index.seek(0);
    index.write(bytes);
    index.close();

    // The test starts its own program again with this variable set. That child opens and probes
    // the disc and returns here; without the return it would start further children without end.
    if (qEnvironmentVariableIsSet("MG_BD_JAVA_CHILD")) {
        QFFBDInfoWrapper reader;
        QVERIFY(reader.openBDDisc(root));
        AVFileMediaInfo info;
        QVERIFY(QFFPreviewWrapper::GetFileInfo("ubd:" + root + "/800", &info));
        return;
    }
    // The loader, and the reader program by itself, tell what they load.
    const auto loadsNoJava = [](const QString& program, const QStringList& args, QProcessEnvironment env) {
        QProcess child;
        // Makes the dynamic loader report on standard error the libraries it loads and
        // initialises, including those opened while the program runs.
        env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
        child.setProcessEnvironment(env);
        child.start(program, args);
        // A child that hangs, crashes or fails its own checks counts as a failure, so an early end
        // cannot pass for a run without Java.
        if (!child.waitForFinished(60000) || child.exitCode() != 0)
            return false;
        bool bluray = false;
        for (const QByteArray& line : child.readAllStandardError().split('\n')) {
            // libbluray has to appear in the report. Otherwise a missing libjvm would prove
            // nothing, as the disc code might not have run or the loader might have reported
            // nothing.
            bluray = bluray || (line.contains("calling init:") && line.contains("libbluray"));
            if (line.contains("calling init:") && line.contains("libjvm"))
                return false;
        }
        return bluray;
    };
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The reader program is run directly on the disc, so its loads are seen apart from those of
    // the test process.
    QVERIFY(loadsNoJava(Mediaglue::discReaderProgram(), { QStringLiteral("bd"), root }, env));
    env.insert(QStringLiteral("MG_BD_JAVA_CHILD"), QStringLiteral("1"));
    // The argument makes the child run just this one test, in a process where no earlier test has
    // loaded anything.
    QVERIFY(loadsNoJava(QCoreApplication::applicationFilePath(), { QStringLiteral("noJavaVmForJavaMenus") }, env));
}

QTEST_MAIN(TestBdReader)
#include "tst_bdreader.moc"
