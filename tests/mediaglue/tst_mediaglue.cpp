// The engine's process-wide queries.
#include "mediaglue.h"

#include <QtTest>

// Asks the engine's static queries with no engine object set up. Qt Test calls codecPackages once
// for each row that codecPackages_data adds, while the encoder queries take no input and must
// answer no.
class TestMediaglue : public QObject
{
    Q_OBJECT
private slots:
    void noGpuEncoding();
    void codecPackages_data();
    void codecPackages();
};

void TestMediaglue::noGpuEncoding()
{
    QVERIFY(!Mediaglue::isCUDASystemSupported());
    QVERIFY(!Mediaglue::isATISystemSupported());
    QVERIFY(!Mediaglue::isATIHardwareSupported());
}

void TestMediaglue::codecPackages_data()
{
    QTest::addColumn<QString>("codec");
    QTest::addColumn<bool>("exists");
    QTest::newRow("prores proxy") << "qtv_prores_proxy" << true;
    QTest::newRow("prores 4444") << "qtv_prores_4444" << true;
    // The qtv_prores_ beginning, shared with the rows above, is not enough: the whole name has to
    // be known.
    QTest::newRow("unknown prores flavour") << "qtv_prores_raw" << false;
    QTest::newRow("dv") << "qtv_dvcpro50_pal" << true;
    QTest::newRow("hdv") << "qtv_hdv_1080i50" << true;
    QTest::newRow("xdcam hd422") << "qtv_xdcam_hd422_1080i50" << true;
    QTest::newRow("imx") << "qtv_imx_50_pal" << true;
    QTest::newRow("apple intermediate") << "qtv_aic" << false;
    QTest::newRow("not a qtv name") << "libx264" << false;
    QTest::newRow("prefix case matters") << "QTV_dv" << false;
    QTest::newRow("empty") << "" << false;
}

void TestMediaglue::codecPackages()
{
    QFETCH(QString, codec);
    QFETCH(bool, exists);
    QCOMPARE(Mediaglue::isCPVideoCodecExist(codec), exists);
    // Asked again with UTF-8 bytes, so that a caller holding a plain C string gets the same answer
    // as one holding a QString.
    QCOMPARE(Mediaglue::isCPVideoCodecExist(codec.toUtf8().constData()), exists);
}

QTEST_APPLESS_MAIN(TestMediaglue)
#include "tst_mediaglue.moc"
