// What the engine opens for each address form.
#include "address.h"

#include <QtTest>

#include <QDir>
#include <QTemporaryDir>

using mg::Address;

// Lets a Kind travel in a QVariant, which the "kind" column and its QFETCH need.
Q_DECLARE_METATYPE(Address::Kind)

class TestAddress : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void streamFileFolder();
};

void TestAddress::parse_data()
{
    // parse() fetches these columns by name. A row has to stream seven values in this order and
    // with these types, or the test stops on the mismatch.
    QTest::addColumn<QString>("address");
    QTest::addColumn<Address::Kind>("kind");
    QTest::addColumn<QString>("root");
    QTest::addColumn<int>("title");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("number"); // playlist or clip
    QTest::addColumn<QString>("file");

    // A number of -1 stands for an address that names no playlist or clip, since 0 is a playlist
    // of its own further down.
    const auto F = Address::File, D = Address::Dvd, P = Address::BdPlaylist, B = Address::BdFile,
               X = Address::Invalid;
    QTest::newRow("ufile") << "ufile:/x/a.mp4" << F << "" << 0 << 0 << -1 << "/x/a.mp4";
    QTest::newRow("plain path") << "/x/a.mp4" << F << "" << 0 << 0 << -1 << "/x/a.mp4";
    QTest::newRow("ufile in capitals") << "UFILE:/x/a.mp4" << F << "" << 0 << 0 << -1 << "/x/a.mp4";
    // One prefix is taken off and the rest is a path as it stands, even when it looks like another
    // prefix.
    QTest::newRow("only one ufile removed") << "ufile:ufile:/x" << F << "" << 0 << 0 << -1 << "ufile:/x";
    // What follows "ufile:" is not searched for a disc form, whereas the same "UDVD:" at the start
    // of an address is a DVD.
    QTest::newRow("stored capital dvd is a file") << "ufile:UDVD:/m/dvd//3" << F << "" << 0 << 0 << -1
                                                  << "UDVD:/m/dvd//3";
    QTest::newRow("protocol-looking path is a file") << "concat:/a|/b" << F << "" << 0 << 0 << -1 << "concat:/a|/b";
    QTest::newRow("apple") << "apple:/x/clip.mov" << F << "" << 0 << 0 << -1 << "/x/clip.mov";
    QTest::newRow("apple any case") << "Apple:/x/clip.mov" << F << "" << 0 << 0 << -1 << "/x/clip.mov";

    QTest::newRow("dvd title") << "udvd:/media/dvd//3" << D << "/media/dvd" << 3 << 0 << -1 << "";
    // The part after the colon is the chapter. Without a colon the chapter is 0, as in the row
    // before.
    QTest::newRow("dvd chapter") << "udvd:/media/dvd//3:2" << D << "/media/dvd" << 3 << 2 << -1 << "";
    QTest::newRow("dvd root without slash") << "udvd:/media/dvd/3" << D << "/media/dvd" << 3 << 0 << -1 << "";
    // The run of slashes before the number belongs to neither part: "/media/dvd///12:1" gives root
    // "/media/dvd", title 12 and chapter 1.
    QTest::newRow("dvd many slashes") << "udvd:/media/dvd///12:1" << D << "/media/dvd" << 12 << 1 << -1 << "";
    QTest::newRow("dvd iso root") << "udvd:/m/film.iso//1" << D << "/m/film.iso" << 1 << 0 << -1 << "";
    QTest::newRow("dvd parser title") << "udvd:/m/dvd//1002:1" << D << "/m/dvd" << 1002 << 1 << -1 << "";
    QTest::newRow("dvd in capitals") << "UDVD:/m/dvd//2" << D << "/m/dvd" << 2 << 0 << -1 << "";

    QTest::newRow("bd playlist") << "ubd:/media/bd/800" << P << "/media/bd" << 0 << 0 << 800 << "";
    // Zero is a valid playlist number, unlike a DVD title, which is refused below when it is 0.
    QTest::newRow("bd playlist zero") << "ubd:/media/bd/0" << P << "/media/bd" << 0 << 0 << 0 << "";
    QTest::newRow("bd zero padded") << "ubd:/media/bd/00800" << P << "/media/bd" << 0 << 0 << 800 << "";
    // The clip number is padded to five digits for the file name, so 12 becomes 00012.m2ts, while
    // the number itself stays 12.
    QTest::newRow("bd stream file") << "ubf:/media/bd/12" << B << "/media/bd" << 0 << 0 << 12
                                    << "/media/bd/BDMV/STREAM/00012.m2ts";
    QTest::newRow("bd stream file capitals") << "UBF:/media/bd//7" << B << "/media/bd" << 0 << 0 << 7
                                             << "/media/bd/BDMV/STREAM/00007.m2ts";

    // From here on the addresses are refused. parse() compares just the kind and isValid() for
    // them, so the other columns are fillers.
    QTest::newRow("empty") << "" << X << "" << 0 << 0 << -1 << "";
    QTest::newRow("ufile alone") << "ufile:" << X << "" << 0 << 0 << -1 << "";
    QTest::newRow("dvd without number") << "udvd:/media/dvd//" << X << "" << 0 << 0 << -1 << "";
    QTest::newRow("dvd letters") << "udvd:/x//a" << X << "" << 0 << 0 << -1 << "";
    QTest::newRow("dvd title zero") << "udvd:/x//0" << X << "" << 0 << 0 << -1 << "";
    // A sign is refused although a usual number conversion would take "+3".
    QTest::newRow("dvd signed") << "udvd:/x//+3" << X << "" << 0 << 0 << -1 << "";
    QTest::newRow("dvd bad chapter") << "udvd:/x//3:" << X << "" << 0 << 0 << -1 << "";
    QTest::newRow("dvd no slash") << "udvd:3" << X << "" << 0 << 0 << -1 << "";
    QTest::newRow("bd not decimal") << "ubd:/media/bd/0x20" << X << "" << 0 << 0 << -1 << "";
    // Six digits are one more than the five of a disc's file names; the zero-padded 00800 above
    // still passes.
    QTest::newRow("bd too long") << "ubd:/media/bd/123456" << X << "" << 0 << 0 << -1 << "";
    QTest::newRow("apple remote") << "apple:http://example.invalid/a.mov" << X << "" << 0 << 0 << -1 << "";
    // The NUL is joined in as a QChar, because a plain C string in the row would end there and
    // test "/x/a.mp4" instead.
    QTest::newRow("nul inside") << QStringLiteral("/x/a.mp4") + QChar(0) + QStringLiteral("b") << X << "" << 0
                                << 0 << -1 << "";
}

void TestAddress::parse()
{
    QFETCH(QString, address);
    QFETCH(Address::Kind, kind);
    QFETCH(QString, root);
    QFETCH(int, title);
    QFETCH(int, chapter);
    QFETCH(int, number);
    QFETCH(QString, file);

    const Address a = Address::parse(address);
    QCOMPARE(a.kind, kind);
    QCOMPARE(a.isValid(), kind != Address::Invalid);
    // The remaining fields of a refused address are not part of what is checked.
    if (kind == Address::Invalid)
        return;
    QCOMPARE(a.root, root);
    QCOMPARE(a.title, title);
    QCOMPARE(a.chapter, chapter);
    // One column serves two fields: the clip for "ubf:" rows and the playlist for the others, so
    // file and DVD rows also check that the playlist stays -1.
    QCOMPARE(kind == Address::BdFile ? a.clip : a.playlist, number);
    QCOMPARE(a.file, file);
}

// A stream file is looked for under BDAV when only that folder has it.
void TestAddress::streamFileFolder()
{
    // The lookup depends on what exists on disk, so the test builds its own disc and adds folders
    // between the calls.
    QTemporaryDir disc;
    QVERIFY(disc.isValid());
    QDir root(disc.path());
    QVERIFY(root.mkpath(QStringLiteral("BDAV/STREAM")));
    QFile clip(root.filePath(QStringLiteral("BDAV/STREAM/00003.m2ts")));
    QVERIFY(clip.open(QIODevice::WriteOnly));
    clip.close();

    // There is no BDMV folder yet, so clip 3 is found under BDAV.
    QCOMPARE(Address::parse(QStringLiteral("ubf:%1/3").arg(disc.path())).file, clip.fileName());
    // Clip 4 is in neither folder. The address is still parsed, with the BDMV path as its answer.
    QCOMPARE(Address::parse(QStringLiteral("ubf:%1/4").arg(disc.path())).file,
             root.filePath(QStringLiteral("BDMV/STREAM/00004.m2ts")));

    // With 00003.m2ts now in both folders, the same address has to switch to BDMV, which shows
    // that BDMV goes first and that the earlier answer is not kept.
    QVERIFY(root.mkpath(QStringLiteral("BDMV/STREAM")));
    QFile bdmv(root.filePath(QStringLiteral("BDMV/STREAM/00003.m2ts")));
    QVERIFY(bdmv.open(QIODevice::WriteOnly));
    bdmv.close();
    QCOMPARE(Address::parse(QStringLiteral("ubf:%1/3").arg(disc.path())).file, bdmv.fileName());
}

// No application object is created; parsing addresses and looking up files work without one.
QTEST_APPLESS_MAIN(TestAddress)
#include "tst_address.moc"
