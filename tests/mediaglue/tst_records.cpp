// Text fields, engine addresses and watermark handles of the engine records.
#include "mediaglue_records.h"
#include "mgaddress.h"
#include "mgtext.h"
#include "mgwatermarkpaths.h"

#include <QtTest>

#include <cstring>
#include <thread>
#include <vector>

// Qt Test runs the private slots one by one. A slot whose name ends in _data fills a table, and
// the slot of the same name without that ending runs once for each row; the other slots run once.
// There is no set-up slot, so each test builds its own records, and the watermark table behind
// MgWatermarkPaths is the one thing the tests share.
class TestRecords : public QObject
{
    Q_OBJECT
private slots:
    void inputAddress_data();
    void inputAddress();
    void toFilePath_data();
    void toFilePath();
    void discTests_data();
    void discTests();
    void discAddresses();
    void outputAddress();

    void pathRefusedWhenTooLong_data();
    void pathRefusedWhenTooLong();
    void textCutOnCharacterBoundary_data();
    void textCutOnCharacterBoundary();
    void unterminatedFieldIsReadWithinBounds();
    void clearedRecordsAreZero();
    void misalignedTitleTrackSurvivesCopy();

    void watermarkHandles();
    void watermarkHandlesFromManyThreads();
};

void TestRecords::inputAddress_data()
{
    // Column names and types must match the QFETCH calls in inputAddress(), because Qt looks the
    // values up by name at run time.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain file") << "/m/a.mp4"
                                << "ufile:/m/a.mp4";
    QTest::newRow("dvd title") << "udvd:/media/dvd//3"
                               << "udvd:/media/dvd//3";
    // The disc prefix counts only in lower case here, so this spelling is treated as a plain file
    // name and gains "ufile:". MgAddress::isDVDPath() accepts the same capitals.
    QTest::newRow("dvd in capitals") << "UDVD:/media/dvd//3"
                                     << "ufile:UDVD:/media/dvd//3";
    QTest::newRow("bd playlist") << "ubd:/media/bd/800"
                                 << "ubd:/media/bd/800";
    QTest::newRow("bd playlist in capitals") << "UBD:/media/bd/800"
                                             << "ufile:UBD:/media/bd/800";
    // Unlike "UBD:", this prefix is recognised in capitals and the address is kept exactly as
    // typed.
    QTest::newRow("bd stream file in capitals") << "UBF:/media/bd/12"
                                                << "UBF:/media/bd/12";
    QTest::newRow("apple any case") << "Apple:/x/clip.mov"
                                    << "Apple:/x/clip.mov";
    // inputAddress() does not look for an existing "ufile:", so applying it twice adds two
    // prefixes. Call it once for each path.
    QTest::newRow("already ufile") << "ufile:/m/a.mp4"
                                   << "ufile:ufile:/m/a.mp4";
}

void TestRecords::inputAddress()
{
    QFETCH(QString, path);
    QFETCH(QString, stored);
    QCOMPARE(MgAddress::inputAddress(path), stored);
}

void TestRecords::toFilePath_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("path");
    QTest::newRow("file") << "ufile:/m/a.mp4"
                          << "/m/a.mp4";
    QTest::newRow("only the leading prefix") << "ufile:/m/ufile:b.mp4"
                                             << "/m/ufile:b.mp4";
    // Exactly one prefix is removed, which makes this the inverse of the "already ufile" row of
    // inputAddress(): a file really named "ufile:..." survives the round trip.
    QTest::newRow("twice prefixed loses one") << "ufile:ufile:/m/a.mp4"
                                              << "ufile:/m/a.mp4";
    QTest::newRow("dvd stays") << "udvd:/media/dvd//3"
                               << "udvd:/media/dvd//3";
    QTest::newRow("no prefix") << "/m/a.mp4"
                               << "/m/a.mp4";
    QTest::newRow("prefix not at start") << "/m/ufile:a"
                                         << "/m/ufile:a";
}

void TestRecords::toFilePath()
{
    QFETCH(QString, address);
    QFETCH(QString, path);
    QCOMPARE(MgAddress::toFilePath(address), path);
}

void TestRecords::discTests_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("dvd");
    QTest::addColumn<bool>("bd");
    QTest::newRow("dvd") << "udvd:/d//1" << true << false;
    // These tests ignore case, so a path can be a disc here and still be stored as a file by
    // inputAddress().
    QTest::newRow("dvd capitals") << "UDVD:/d//1" << true << false;
    QTest::newRow("bd playlist") << "ubd:/b/800" << false << true;
    QTest::newRow("bd file capitals") << "UBF:/b/12" << false << true;
    QTest::newRow("file") << "ufile:/m/a.mp4" << false << false;
    QTest::newRow("apple") << "apple:/x" << false << false;
}

void TestRecords::discTests()
{
    QFETCH(QString, path);
    QFETCH(bool, dvd);
    QFETCH(bool, bd);
    QCOMPARE(MgAddress::isDVDPath(path), dvd);
    QCOMPARE(MgAddress::isBDPath(path), bd);
}

void TestRecords::discAddresses()
{
    // The DVD root keeps its closing "/", so a double "/" precedes the title.
    QCOMPARE(MgAddress::dvdTitleAddress("/media/dvd/", 3), QString("udvd:/media/dvd//3"));
    // The chapter follows the title after a colon: title 3, chapter 2 gives "3:2".
    QCOMPARE(MgAddress::dvdChapterAddress("/media/dvd/", 3, 2), QString("udvd:/media/dvd//3:2"));
    // Leading zeros do not make the number octal: "00012" is 12. Since 0 is a valid number,
    // failure is reported as -1, and callers must test for a negative result, not for zero.
    QCOMPARE(MgAddress::bdFileNumber("00800.mpls"), 800);
    QCOMPARE(MgAddress::bdFileNumber("00012.m2ts"), 12);
    QCOMPARE(MgAddress::bdFileNumber("00000.mpls"), 0);
    QCOMPARE(MgAddress::bdFileNumber("abc.mpls"), -1);
    QCOMPARE(MgAddress::bdFileNumber(".mpls"), -1);
    QCOMPARE(MgAddress::bdFileNumber("-1.mpls"), -1);
    // For Blu-ray the root may end in "/" or not: this call has one, the next has none, and both
    // addresses hold a single "/" before the number.
    QCOMPARE(MgAddress::bdPlaylistAddress("/media/bd/", 800), QString("ubd:/media/bd/800"));
    QCOMPARE(MgAddress::bdStreamFileAddress("/media/bd", 12), QString("ubf:/media/bd/12"));
}

void TestRecords::outputAddress()
{
    // The extension brings its own dot, the folder gets its "/" added, and the brackets in the
    // name are stored unescaped.
    QCOMPARE(MgAddress::outputAddress("/out", "clip(1)", ".mp4"), QString("ufile:/out/clip(1).mp4"));
}

void TestRecords::pathRefusedWhenTooLong_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<bool>("stored");
    // 511 bytes and the closing zero fill 512 bytes exactly, so 511 is the longest path that is
    // accepted.
    QTest::newRow("fits with terminator") << 511 << true;
    QTest::newRow("no room for terminator") << 512 << false;
    QTest::newRow("600 bytes") << 600 << false;
}

void TestRecords::pathRefusedWhenTooLong()
{
    QFETCH(int, bytes);
    QFETCH(bool, stored);
    CIInput in;
    mgClear(in);
    // An earlier value is stored first, so that a refusal can be seen to leave the field as it was
    // instead of emptying or cutting it.
    QVERIFY(mgSetPath(in.path, "ufile:/previous"));
    // The leading "/" is one of the bytes, hence bytes - 1 letters.
    const QString path = "/" + QString(bytes - 1, QLatin1Char('a'));
    QCOMPARE(mgSetPath(in.path, path), stored);
    QCOMPARE(mgPathText(in.path), stored ? path : QString("ufile:/previous"));
    // Holds in both outcomes: after 511 bytes this is the terminator, and after a refusal it is
    // still the zero left by mgClear().
    QCOMPARE(in.path[511], '\0');

    // Multi-byte characters count by their UTF-8 bytes, not by characters.
    const QString wide = "/" + QString(300, QChar(0x00E9)); // 601 bytes
    // Its 301 characters would pass if characters were counted, but 1 + 300 * 2 = 601 bytes do
    // not.
    QVERIFY(!mgSetPath(in.path, wide));
}

void TestRecords::textCutOnCharacterBoundary_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // A 32-byte field keeps at most 31 bytes.
    QTest::newRow("ascii fits") << "libx264"
                                << "libx264";
    QTest::newRow("ascii 40 bytes") << QString(40, 'c') << QString(31, 'c');
    // 20 two-byte characters: 15 fit (30 bytes), the 16th would split.
    QTest::newRow("two-byte characters") << QString(20, QChar(0x00E9)) << QString(15, QChar(0x00E9));
    // "ab" then three-byte characters: 2 + 9*3 = 29 fits, the 10th would need 32.
    QTest::newRow("three-byte characters")
        << "ab" + QString(13, QChar(0x4E2D)) << "ab" + QString(9, QChar(0x4E2D));
    // A four-byte character astride the limit is dropped whole.
    QTest::newRow("four-byte at the edge")
        << QString(29, 'x') + QString::fromUcs4(U"\U0001F600") << QString(29, 'x');
}

void TestRecords::textCutOnCharacterBoundary()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    COOutput out;
    // A non-zero fill makes leftovers visible: every zero found behind the text must have been
    // written by mgSetText().
    std::memset(&out, 0x7F, sizeof(out));
    mgSetText(out.videoCodec, text);
    const QByteArray stored = mgText(out.videoCodec);
    QVERIFY(stored.size() <= 31);
    QCOMPARE(QString::fromUtf8(stored), expected);
    // Decoding replaces a broken sequence with U+FFFD, which encodes to other bytes, so a
    // character cut in half would not survive this round trip.
    QVERIFY(QString::fromUtf8(stored).toUtf8() == stored); // valid UTF-8
    // Starts at the first byte after the text, so it covers both the terminator and the padding up
    // to the end of the field.
    for (std::size_t i = std::size_t(stored.size()); i < sizeof(out.videoCodec); ++i)
        QCOMPARE(out.videoCodec[i], '\0');
    QCOMPARE(out.audioFormat, 0x7F7F7F7F); // the neighbour field is untouched
}

void TestRecords::unterminatedFieldIsReadWithinBounds()
{
    AVFileMediaInfo info;
    mgClear(info);
    // All 32 bytes are used and no terminator is left, so mgText() has to stop at the size of the
    // array.
    std::memset(info.video_codec, 'h', sizeof(info.video_codec));
    info.video_bit_rate = 0x41414141; // would read as "AAAA" on an overread
    QCOMPARE(mgText(info.video_codec), QByteArray(32, 'h'));
    QCOMPARE(mgText(info.audios[0].language), QByteArray());
}

void TestRecords::clearedRecordsAreZero()
{
    // Checking raw bytes instead of fields also covers any padding between members, which a
    // field-by-field reset would leave at 0xAB.
    std::vector<unsigned char> raw(sizeof(CIInput), 0xAB);
    auto* in = reinterpret_cast<CIInput*>(raw.data());
    mgClear(*in);
    for (unsigned char b : raw)
        QCOMPARE(int(b), 0);
}

void TestRecords::misalignedTitleTrackSurvivesCopy()
{
    auto in = std::make_unique<CIInput>();
    mgClear(*in);
    // Track 1 starts 7,788 bytes after track 0, so its duration is only 4-aligned.
    QCOMPARE(int((offsetof(CIInput, titleTracks) + sizeof(CITitleTrack) + offsetof(CITitleTrack, mediaInfo)) % 8), 4);
    in->titleTracks[1].mediaInfo.duration = 12.5;
    // Track 7 starts 7 * 7,788 = 54,516 bytes after track 0, so a copy that stopped early would
    // lose this value.
    in->titleTracks[7].mediaInfo.audios[63].channels = 6;
    auto copy = std::make_unique<CIInput>();
    std::memcpy(copy.get(), in.get(), sizeof(CIInput));
    // QCOMPARE binds its arguments to references, and a reference to double must not point to a
    // 4-aligned address. Reading into locals first avoids that.
    const double d = copy->titleTracks[1].mediaInfo.duration;
    const int ch = copy->titleTracks[7].mediaInfo.audios[63].channels;
    QCOMPARE(d, 12.5);
    QCOMPARE(ch, 6);
}

void TestRecords::watermarkHandles()
{
    // Handle 0 means no path, so a record zeroed by mgClear() starts without a watermark.
    QCOMPARE(MgWatermarkPaths::intern(QByteArray()), 0u);
    QCOMPARE(MgWatermarkPaths::path(0), QByteArray());
    const std::uint32_t a = MgWatermarkPaths::intern("/tmp/mark.png");
    const std::uint32_t b = MgWatermarkPaths::intern("/tmp/other.png");
    QVERIFY(a != 0 && b != 0 && a != b);
    // Interning a known path again returns its first handle, so equal paths can be compared by
    // handle.
    QCOMPARE(MgWatermarkPaths::intern("/tmp/mark.png"), a);
    QCOMPARE(MgWatermarkPaths::path(a), QByteArray("/tmp/mark.png"));
    QCOMPARE(MgWatermarkPaths::path(0xFFFFFFF0u), QByteArray()); // a stale handle is no watermark

    // A copy of a record keeps a usable watermark after the original is gone.
    AVWaterMark copy;
    {
        auto in = std::make_unique<CIInput>();
        mgClear(*in);
        // The record holds only a 32-bit handle while the path bytes stay in the table. That is
        // why the plain struct copy below remains usable once the record is freed.
        in->watermark.imagePath = MgWatermarkPaths::intern(QString::fromUtf8("/tmp/\xC3\xA9t\xC3\xA9.png").toUtf8());
        copy = in->watermark;
    }
    QCOMPARE(QString::fromUtf8(MgWatermarkPaths::path(copy.imagePath)), QString::fromUtf8("/tmp/\xC3\xA9t\xC3\xA9.png"));
}

void TestRecords::watermarkHandlesFromManyThreads()
{
    std::vector<std::thread> threads;
    // Sized before the threads start and never resized, so each thread can write its own element
    // without a lock.
    std::vector<std::uint32_t> seen(8);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t, &seen] {
            // All eight threads add the same 200 paths in the same order, which makes them compete
            // to insert the same entry.
            for (int i = 0; i < 200; ++i)
                MgWatermarkPaths::intern(QByteArray("/w/") + QByteArray::number(i));
            seen[std::size_t(t)] = MgWatermarkPaths::intern("/w/shared.png");
        });
    // Joining must come before the comparisons, since only then are all writes to seen finished
    // and visible here.
    for (auto& th : threads)
        th.join();
    for (std::uint32_t h : seen)
        QCOMPARE(h, seen[0]);
    QCOMPARE(MgWatermarkPaths::path(MgWatermarkPaths::intern("/w/199")), QByteArray("/w/199"));
}

// No application object is created, so tests added here must not rely on one, for example for an
// event loop.
QTEST_APPLESS_MAIN(TestRecords)
#include "tst_records.moc"
