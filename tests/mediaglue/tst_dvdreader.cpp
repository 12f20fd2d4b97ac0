// The DVD reader and "udvd:" probes over the generated two-title DVD, as a
// folder, as its VIDEO_TS folder, as a lower-case copy and as an ISO image:
// titles, chapters and streams per parse mode, the ids the probes give the
// same streams, cancelling, and nothing written to standard output. Damaged
// and doctored copies fail to load and to probe without harm, the disc reader
// program reads a disc once for a load and its probes, and a reader that
// hangs or crashes is a failed load.
#include "mediaglue.h"
#include "discdamage.h"
#include "mgtext.h"
#include "qffdvdinfowrapper.h"
#include "treecopy.h"

#include <QtEndian>
#include <QtTest>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <thread>

namespace {

// Puts the compile-time fixture folder before the name and checks nothing. A trailing slash is
// kept, so "dvd/" and "dvd" reach the reader as two spellings of one folder, and the tests use
// both.
QString fixture(const QString& name)
{
    return QStringLiteral(TRANSCODER_FIXTURE_DIR "/") + name;
}

// Gives one text per audio stream, joined by commas, such as "1 0x80 en 2ch 48000" for format, id,
// language, channels and rate. A stream whose details cannot be read is left out, so the
// comparison fails on a shorter text.
QString audioText(QFFDVDInfoWrapper& reader, int title)
{
    QStringList streams;
    for (int i = 0; i < reader.get_audio_stream_cnt(title); ++i) {
        dvd_audio_info_s a;
        if (reader.get_audio_stream_info(title, i, &a))
            streams << QString::asprintf("%d 0x%x %s %dch %d", a.format, a.stream_id, mgText(a.lang).constData(),
                                         a.channels, a.sample_frequency);
    }
    return streams.join(QLatin1String(", "));
}

// Gives the title's id, length and chapter lengths, such as "1 6.00s [1.92 1.92 2.16]". The
// argument is an index from 0, not the id: index 0 prints 1 or 1001 depending on the parse mode.
// Two decimals keep floating-point noise out of the comparison.
QString titleText(QFFDVDInfoWrapper& reader, int title)
{
    QStringList parts;
    for (int j = 0; j < reader.get_title_parts_num(title); ++j)
        parts << QString::number(reader.get_title_part_time(title, j), 'f', 2);
    return QStringLiteral("%1 %2s [%3]")
        .arg(reader.get_title_id(title))
        .arg(reader.get_title_time(title), 0, 'f', 2)
        .arg(parts.join(QLatin1Char(' ')));
}

// The lower-case copy a file manager or a case-folding copy makes of a disc.
QString lowerCaseCopy(const QTemporaryDir& dir)
{
    // The copy lives inside the caller's temporary folder and goes away with it. If copying fails
    // the path is empty, and the caller has to notice that through the load.
    const QString root = dir.filePath(QStringLiteral("mydisc"));
    return copyTree(fixture(QStringLiteral("dvd")), root, true) ? root : QString();
}

} // namespace

// Qt Test runs the slots in this order and fills a test's rows from the slot of the same name
// ending in _data. The tests build their own readers and folders, but the disc reader program is
// one setting for the process, so the tests that replace it set it back to an empty path.
class TestDvdReader : public QObject
{
    Q_OBJECT
private slots:
    void titlesByMode_data();
    void titlesByMode();
    void streamsFromTheIfo();
    void probesMatchTheReader_data();
    void probesMatchTheReader();
    void notADvd();
    void cancelStopsTheLoad();
    void nothingOnStandardOutput();
    void damagedCopiesFail_data();
    void damagedCopiesFail();
    void readOnceForALoadAndItsProbes();
    void readerThatHangsOrCrashes();
    void repeatedCellsPlayOnce();
};

// Three ways to name the disc times three parse modes give nine rows. Modes 1 and 3 expect the ids
// 1 and 2, mode 2 expects 1001 and 1002. The lengths are the same in each mode, and the chapters
// add up to the title: 1.92 + 1.92 + 2.16 = 6.00.
void TestDvdReader::titlesByMode_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("titles");
    const QStringList navigator { QStringLiteral("1 6.00s [1.92 1.92 2.16]"), QStringLiteral("2 4.00s [1.92 2.08]") };
    const QStringList parser { QStringLiteral("1001 6.00s [1.92 1.92 2.16]"), QStringLiteral("1002 4.00s [1.92 2.08]") };
    for (const char* root : { "dvd/", "dvd/VIDEO_TS", "dvd.iso" }) {
        QTest::addRow("%s navigator", root) << fixture(QLatin1String(root)) << 1 << navigator;
        QTest::addRow("%s parser", root) << fixture(QLatin1String(root)) << 2 << parser;
        QTest::addRow("%s deep", root) << fixture(QLatin1String(root)) << 3 << navigator;
    }
}

// Follows the order a caller has to keep: load the disc, choose the parse mode, then open a title
// set, which is what fills the title list.
void TestDvdReader::titlesByMode()
{
    QFETCH(QString, root);
    QFETCH(int, mode);
    QFETCH(QStringList, titles);
    QFFDVDInfoWrapper reader;
    // The spy has to be connected before loadDVD, because the signal is sent during the load and
    // would otherwise be missed.
    QSignalSpy menus(&reader, &QFFDVDInfoWrapper::displayDVDMenu);
    QVERIFY(reader.authorizeDVD(root));
    QVERIFY(reader.loadDVD(root));
    QCOMPARE(menus.count(), 1);
    QCOMPARE(menus.at(0).at(0).toInt(), 1);
    QCOMPARE(menus.at(0).at(1).toInt(), 1);
    reader.set_parse_mode(mode);
    QVERIFY(reader.load_ifo(1));
    // The disc has no second title set. Opening it must fail, and the first one must still open
    // afterwards, so the titles compared below come from a load that follows a failed one.
    QVERIFY(!reader.load_ifo(2));
    QVERIFY(reader.load_ifo(1));
    QStringList found;
    for (int t = 0; t < reader.get_title_num(); ++t)
        found << titleText(reader, t);
    QCOMPARE(found, titles);
    // Indexes outside the list are answered with a fallback value: 2 is one past the last title
    // and gives the id -1, and -1 gives the length 0.0.
    QCOMPARE(reader.get_title_id(2), -1);
    QCOMPARE(reader.get_title_time(-1), 0.0);
    // Releasing the source empties the title list of the same reader object.
    reader.releaseSrc();
    QCOMPARE(reader.get_title_num(), 0);
}

void TestDvdReader::streamsFromTheIfo()
{
    // The folder is declared before the loop because the lower-case copy must exist for as long as
    // the readers use it. Both spellings of the file names have to give identical streams.
    QTemporaryDir dir;
    for (const QString& root : { fixture(QStringLiteral("dvd/")), lowerCaseCopy(dir) }) {
        QFFDVDInfoWrapper reader;
        QVERIFY2(reader.loadDVD(root), qPrintable(root));
        QVERIFY(reader.load_ifo(1));
        QCOMPARE(reader.get_title_num(), 2);
        for (int t = 0; t < 2; ++t) {
            // Both titles carry the same two streams. The ids 0x80 and 0x1c0 are the ones
            // probesMatchTheReader expects from the probe, which is how the two views of a disc
            // are matched.
            QCOMPARE(audioText(reader, t), QStringLiteral("1 0x80 en 2ch 48000, 2 0x1c0 de 2ch 48000"));
            QCOMPARE(reader.get_subp_stream_cnt(t), 0);
        }
        // Index 2 is one past the last of the two streams and must be refused.
        dvd_audio_info_s none;
        QVERIFY(!reader.get_audio_stream_info(0, 2, &none));
        dvd_video_info_s video;
        QVERIFY(reader.get_video_info(&video));
        QCOMPARE(video.width, 720);
        QCOMPARE(video.height, 576);
        QCOMPARE(video.video_format, 1);
    }
}

void TestDvdReader::probesMatchTheReader_data()
{
    // An address is "udvd:", the disc's path, a slash, then the title and optionally a colon and a
    // chapter. The durations are those titlesByMode expects: "1:3" is the third chapter of title 1
    // with 2.16 s, and "1002" is the parser's number for title 2 with 4.0 s.
    QTest::addColumn<QString>("address");
    QTest::addColumn<double>("duration");
    const QString folder = QStringLiteral("udvd:") + fixture(QStringLiteral("dvd/")) + QLatin1Char('/');
    const QString iso = QStringLiteral("udvd:") + fixture(QStringLiteral("dvd.iso")) + QLatin1Char('/');
    QTest::newRow("title 1") << folder + QStringLiteral("1") << 6.0;
    QTest::newRow("title 2") << folder + QStringLiteral("2") << 4.0;
    QTest::newRow("chain 1002") << folder + QStringLiteral("1002") << 4.0;
    QTest::newRow("title 1 chapter 2") << folder + QStringLiteral("1:2") << 1.92;
    QTest::newRow("title 1 chapter 3") << folder + QStringLiteral("1:3") << 2.16;
    QTest::newRow("title 2 chapter 2") << folder + QStringLiteral("2:2") << 2.08;
    QTest::newRow("iso title 2") << iso + QStringLiteral("2") << 4.0;
    QTest::newRow("iso title 1 chapter 1") << iso + QStringLiteral("1:1") << 1.92;
    // One title of two VOBs, each with its own clock.
    const QString joined = QStringLiteral("udvd:") + fixture(QStringLiteral("dvd_joined/")) + QLatin1Char('/');
    // The second VOB holds 6.0 of the title's 10.0 seconds, so it begins at 4.0 s. A length taken
    // from clock values across the two VOBs would not add up to this.
    QTest::newRow("joined title") << joined + QStringLiteral("1") << 10.0;
    QTest::newRow("joined title, second VOB") << joined + QStringLiteral("1:2") << 6.0;
}

void TestDvdReader::probesMatchTheReader()
{
    QFETCH(QString, address);
    QFETCH(double, duration);
    AVFileMediaInfo info;
    QImage picture;
    // Starts as false so that the check further down proves the call itself reported a picture.
    bool taken = false;
    QVERIFY(QFFPreviewWrapper::GetFileInfoAndThumbnail(address, &info, QSize(160, 120), picture, taken));
    QCOMPARE(info.duration, duration);
    QCOMPARE(info.video_count, 1);
    QCOMPARE(info.width, 720);
    QCOMPARE(mgText(info.video_codec), QByteArray("mpeg2video"));
    // The demuxer lists streams as they come; the loader matches them by id.
    QStringList audio;
    for (int i = 0; i < info.audio_count; ++i)
        audio << QString::asprintf("0x%x %s", info.audios[i].audio_id, mgText(info.audios[i].codec).constData());
    // This sorts text, not numbers: "0x1c0" comes before "0x80" because the character 1 precedes
    // 8, although 0x80 is the smaller id. The expected list is written in that order.
    audio.sort();
    QCOMPARE(audio, QStringList({ QStringLiteral("0x1c0 mp2"), QStringLiteral("0x80 ac3") }));
    QVERIFY(taken);
    // The picture has exactly the size asked for, not the 720 pixels' width of the video or a size
    // derived from it.
    QCOMPARE(picture.size(), QSize(160, 120));
}

// An existing but empty folder is no disc, and the calls after the failed load must fail as well.
void TestDvdReader::notADvd()
{
    QTemporaryDir dir;
    QFFDVDInfoWrapper reader;
    QVERIFY(!reader.loadDVD(dir.path() + QLatin1Char('/')));
    QVERIFY(!reader.load_ifo(1));
    // With no title set open the call has to return false before it writes through the pointer,
    // which is null here.
    QVERIFY(!reader.get_video_info(nullptr));
    AVFileMediaInfo info;
    // The addresses fail for different reasons: an empty folder, title 3 on a disc of two titles,
    // chapter 9 of a title with three chapters, and 3001, which is none of the disc's ids 1, 2,
    // 1001 and 1002.
    for (const QString& address : { QStringLiteral("udvd:%1//1").arg(dir.path()),
                                    QStringLiteral("udvd:%1//3").arg(fixture(QStringLiteral("dvd"))),
                                    QStringLiteral("udvd:%1//1:9").arg(fixture(QStringLiteral("dvd"))),
                                    QStringLiteral("udvd:%1//3001").arg(fixture(QStringLiteral("dvd"))) })
        QVERIFY2(!QFFPreviewWrapper::GetFileInfo(address, &info), qPrintable(address));
}

void TestDvdReader::cancelStopsTheLoad()
{
    QFFDVDInfoWrapper reader;
    // The cancel is set before the load starts, so loadDVD must respect a flag it finds and not
    // clear it on entry.
    reader.setUserCanceled(true);
    QVERIFY(!reader.loadDVD(fixture(QStringLiteral("dvd/"))));
    // Without clearing the flag the next load would stop for the old reason and never show that a
    // cancel during the load works.
    reader.setUserCanceled(false);
    // A cancel that arrives while the title sets are read.
    connect(&reader, &QFFDVDInfoWrapper::displayDVDMenu, &reader, [&] { reader.setUserCanceled(true); });
    // The signal is used as a hook into the middle of the load. A cancelled load leaves no disc
    // behind, so opening a title set afterwards fails too.
    QVERIFY(!reader.loadDVD(fixture(QStringLiteral("dvd/"))));
    QVERIFY(!reader.load_ifo(1));
}

// libdvdread's own logger writes to standard output; the engine's does not.
void TestDvdReader::nothingOnStandardOutput()
{
    // The test program starts itself as a child, and this variable tells the child to do the work
    // and the parent to judge it. The child checks no results: it is there for whatever the load
    // and the probe print.
    if (qEnvironmentVariableIsSet("MG_DVD_CHILD")) {
        QFFDVDInfoWrapper reader;
        reader.loadDVD(fixture(QStringLiteral("dvd.iso")));
        reader.load_ifo(1);
        AVFileMediaInfo info;
        QFFPreviewWrapper::GetFileInfo(QStringLiteral("udvd:%1//1:2").arg(fixture(QStringLiteral("dvd"))), &info);
        // C code may have left text in the buffer of standard output. Flushing sends it to the
        // parent's pipe.
        std::fflush(stdout);
        return;
    }
    QProcess child;
    // The variable is added to a copy of the current environment, so the child keeps settings such
    // as library paths.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MG_DVD_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                { QStringLiteral("nothingOnStandardOutput"), QStringLiteral("-silent") });
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0);
    // The output is searched for the libraries' names instead of being required to be empty,
    // because Qt Test prints its own status lines to standard output.
    const QByteArray out = child.readAllStandardOutput();
    QVERIFY2(!out.contains("css") && !out.contains("libdvdread") && !out.contains("libdvdnav"), out.constData());
}

void TestDvdReader::damagedCopiesFail_data()
{
    // A row is three words: the kind of damage, a length in bytes and the file. A FIFO has no
    // length, so its 0 only keeps the file name in third place. The cuts fall at the end of the
    // first 2048-byte sector, inside the second one, and one byte before the end of the second.
    QTest::addColumn<QString>("damage");
    QTest::newRow("VIDEO_TS.IFO cut at 2048") << "cut 2048 VIDEO_TS.IFO";
    QTest::newRow("VIDEO_TS.IFO cut at 3000") << "cut 3000 VIDEO_TS.IFO";
    QTest::newRow("VIDEO_TS.IFO cut at 4095") << "cut 4095 VIDEO_TS.IFO";
    QTest::newRow("VTS_01_0.IFO a FIFO") << "fifo 0 VTS_01_0.IFO";
    QTest::newRow("a VOB a FIFO") << "fifo 0 VTS_01_1.VOB";
    QTest::newRow("VIDEO_TS.BUP a FIFO") << "fifo 0 VIDEO_TS.BUP";
}

void TestDvdReader::damagedCopiesFail()
{
    QFETCH(QString, damage);
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("disc"));
    QVERIFY(copyTree(fixture(QStringLiteral("dvd")), root));
    const QStringList words = damage.split(QLatin1Char(' '));
    const QString file = root + QStringLiteral("/VIDEO_TS/") + words[2];
    if (words[0] == QLatin1String("cut"))
        QVERIFY(QFile::resize(file, words[1].toInt()));
    else
        QVERIFY(discdamage::replaceByFifo(file));
    // The clock starts after the copying, so it covers the load, the title set and the probe
    // together. Opening a FIFO for reading normally waits for a writer, and none comes here, so
    // code that simply opened the file would hang.
    QElapsedTimer clock;
    clock.start();
    QFFDVDInfoWrapper reader;
    QVERIFY(!reader.loadDVD(root + QLatin1Char('/')));
    QVERIFY(!reader.load_ifo(1));
    AVFileMediaInfo info;
    QVERIFY(!QFFPreviewWrapper::GetFileInfo(QStringLiteral("udvd:%1//1").arg(root), &info));
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
}

// The reader program runs once for a load and the probes after it, and again
// once a structure file changed.
void TestDvdReader::readOnceForALoadAndItsProbes()
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("disc"));
    QVERIFY(copyTree(fixture(QStringLiteral("dvd")), root));
    // The log and the script lie beside the disc folder, not in it, so that counting does not
    // change the disc being watched.
    const QString runs = dir.filePath(QStringLiteral("runs"));
    const QString counting = dir.filePath(QStringLiteral("counting-reader"));
    // The script adds one line to the log and then becomes the real reader through exec, with the
    // same arguments, output and exit code. The real program's path has to be fetched before
    // setDiscReaderProgram below, or the script would start itself.
    QVERIFY(discdamage::writeScript(counting, "echo run >> '" + QFile::encodeName(runs) + "'\nexec '"
                                                  + QFile::encodeName(Mediaglue::discReaderProgram()) + "' \"$@\""));
    // A log that cannot be opened counts as no runs, which is the state before the first one.
    const auto runCount = [&] {
        QFile file(runs);
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
    };
    Mediaglue::setDiscReaderProgram(counting);
    QFFDVDInfoWrapper reader;
    QVERIFY(reader.loadDVD(root + QLatin1Char('/')));
    QVERIFY(reader.load_ifo(1));
    AVFileMediaInfo info;
    for (const char* title : { "1", "2", "1:2" })
        QVERIFY(QFFPreviewWrapper::GetFileInfo(QStringLiteral("udvd:%1//%2").arg(root, QLatin1String(title)), &info));
    const int afterLoad = runCount();
    // A changed IFO is read again before this process opens it.
    QFile ifo(root + QStringLiteral("/VIDEO_TS/VTS_01_0.IFO"));
    QVERIFY(ifo.open(QIODevice::ReadWrite));
    const QByteArray bytes = ifo.readAll();
    // The old bytes go back unchanged with 2048 zero bytes behind them. The structures still
    // describe the same titles, so title 2 opens as before, but the file is longer than when the
    // disc was last read.
    ifo.seek(0);
    ifo.write(bytes + QByteArray(2048, '\0'));
    ifo.close();
    QVERIFY(QFFPreviewWrapper::GetFileInfo(QStringLiteral("udvd:%1//2").arg(root), &info));
    // The normal program is put back before the counts are compared, because a failed comparison
    // leaves the function at once. For the same reason the first count is kept in afterLoad and
    // compared late.
    Mediaglue::setDiscReaderProgram(QString());
    QCOMPARE(afterLoad, 1);
    QCOMPARE(runCount(), 2);
}

void TestDvdReader::readerThatHangsOrCrashes()
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("disc"));
    QVERIFY(copyTree(fixture(QStringLiteral("dvd")), root));
    const QString crashing = dir.filePath(QStringLiteral("crashing-reader"));
    // The script prints a line before it kills itself, so the crash comes after output has begun.
    // Output alone must not count as a successful read.
    QVERIFY(discdamage::writeScript(crashing, "echo 'D 1'\nkill -SEGV $$"));
    const QString hanging = dir.filePath(QStringLiteral("hanging-reader"));
    // With exec the sleeping process is the one that was started, so ending it leaves no separate
    // sleep running behind a shell.
    QVERIFY(discdamage::writeScript(hanging, "echo 'P 1 1'\nexec sleep 60"));

    Mediaglue::setDiscReaderProgram(crashing);
    QFFDVDInfoWrapper reader;
    QVERIFY(!reader.loadDVD(root + QLatin1Char('/')));
    AVFileMediaInfo info;
    QVERIFY(!QFFPreviewWrapper::GetFileInfo(QStringLiteral("udvd:%1//1").arg(root), &info));

    Mediaglue::setDiscReaderProgram(hanging);
    QElapsedTimer clock;
    // loadDVD blocks this thread, so the cancel has to come from another one. The wait of 300 ms
    // lets the load get going, and the clock starts just before the cancel so that the wait is not
    // measured.
    std::thread canceller([&] {
        QThread::msleep(300);
        clock.start();
        reader.setUserCanceled(true);
    });
    QVERIFY(!reader.loadDVD(root + QLatin1Char('/')));
    const qint64 took = clock.elapsed();
    canceller.join();
    Mediaglue::setDiscReaderProgram(QString());
    // The script would sleep for 60 seconds, so a return within one second of the cancel shows
    // that the load did not wait for it.
    QVERIFY2(took < 1000, qPrintable(QString::number(took)));
    // The cancel flag stays set until it is cleared. After that the same reader object must load
    // the same disc, so neither the crash nor the cancel is remembered against it.
    reader.setUserCanceled(false);
    QVERIFY(reader.loadDVD(root + QLatin1Char('/')));
}

// A chain that plays one cell twice: the title is its distinct cells, in
// every mode, and the chapter that only replays plays nothing.
void TestDvdReader::repeatedCellsPlayOnce()
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("disc"));
    QVERIFY(copyTree(fixture(QStringLiteral("dvd")), root));
    QFile ifo(root + QStringLiteral("/VIDEO_TS/VTS_01_0.IFO"));
    QVERIFY(ifo.open(QIODevice::ReadWrite));
    QByteArray bytes = ifo.readAll();
    // Numbers in an IFO are stored with the high byte first. The helpers take byte offsets from
    // the start of the file.
    const auto u32 = [&](qsizetype at) { return qFromBigEndian<quint32>(bytes.constData() + at); };
    const auto u16 = [&](qsizetype at) { return qFromBigEndian<quint16>(bytes.constData() + at); };
    // Finds the first chain's cells in three steps. The number at 0xCC counts sectors of 2048
    // bytes from the start of the file, the first chain's offset counts from the start of the
    // chain table, and the cell table's offset counts from the start of the chain. Mixing up these
    // bases would patch unrelated bytes.
    const qsizetype chains = qsizetype(u32(0xCC)) * 2048;
    const qsizetype chain = chains + u32(chains + 8 + 4);
    const qsizetype cells = chain + u16(chain + 0xE8);
    // Stops the test before anything is overwritten if the chain is not the one the patch was
    // written for.
    QCOMPARE(int(uchar(bytes[chain + 3])), 3);
    bytes.replace(cells + 24, 24, bytes.mid(cells, 24)); // the second cell is the first again
    // Replacing 24 bytes by 24 bytes leaves the length as it was, so writing from the start covers
    // the whole file.
    ifo.seek(0);
    ifo.write(bytes);
    ifo.close();

    for (int mode : { 1, 2, 3 }) {
        QFFDVDInfoWrapper reader;
        QVERIFY(reader.loadDVD(root + QLatin1Char('/')));
        reader.set_parse_mode(mode);
        QVERIFY(reader.load_ifo(1));
        const QString id = mode == 2 ? QStringLiteral("1001") : QStringLiteral("1");
        // The repeated chapter keeps its place with a length of zero, so later chapters keep their
        // numbers. The title is 1.92 + 0.00 + 2.16 = 4.08 s instead of 6.00 s.
        QCOMPARE(titleText(reader, 0), id + QStringLiteral(" 4.08s [1.92 0.00 2.16]"));
    }
    AVFileMediaInfo info;
    // The probe has to agree with the reader about the shortened title, here within 0.05 s.
    QVERIFY(QFFPreviewWrapper::GetFileInfo(QStringLiteral("udvd:%1//1").arg(root), &info));
    QVERIFY2(qAbs(info.duration - 4.08) < 0.05, qPrintable(QString::number(info.duration)));
}

QTEST_GUILESS_MAIN(TestDvdReader)
#include "tst_dvdreader.moc"
