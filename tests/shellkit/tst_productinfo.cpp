/*
 * Feeds small ini files to the product parameter reader and compares what it hands back. Each case
 * points TRANSCODER_PRODUCT_FILE at a file, calls reload() on the shared OmProductInfo instance
 * and then queries it; the variable has to be set first, because the instance is common to all
 * cases. Two tables cover on/off switches and awkward text, and the remaining cases read an absent
 * file and the product.ini of the source tree.
 */
#include "omproductinfo.h"
#include "testhome.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Product parameters as the program reads them, from files written here.
class TstProductInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void switchTable_data();
    void switchTable();
    void textSurvivesIniSyntax_data();
    void textSurvivesIniSyntax();
    void missingFileGivesDefaults();
    void shippedFile();

private:
    QString writeProduct(const QByteArray& content);
    TestHome m_home;
    QTemporaryDir m_dir;
    // Numbers the files, so successive calls of writeProduct() give product1.ini, product2.ini and
    // so on, and no row overwrites another's file.
    int m_files = 0;
};

void TstProductInfo::initTestCase()
{
    QVERIFY(m_home.isValid());
    QVERIFY(m_dir.isValid());
}

void TstProductInfo::cleanup()
{
    // Qt Test calls this after each data row as well, so no row inherits the path of the row
    // before it.
    qunsetenv("TRANSCODER_PRODUCT_FILE");
}

// Returns the path, or a null string when the file could not be opened or fully written. The
// variable is set only on success, so callers must check the result before they reload.
QString TstProductInfo::writeProduct(const QByteArray& content)
{
    const QString path = m_dir.filePath(QStringLiteral("product%1.ini").arg(++m_files));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return QString();
    // Closing flushes Qt's write buffer, so reload() finds the whole content when it opens the
    // path.
    file.close();
    qputenv("TRANSCODER_PRODUCT_FILE", QFile::encodeName(path));
    return path;
}

void TstProductInfo::switchTable_data()
{
    QTest::addColumn<QByteArray>("line"); // the [Params] line; empty: key absent
    QTest::addColumn<QString>("text"); // what extendParam gives, "fallback" the default
    QTest::addColumn<bool>("on");

    QTest::newRow("1") << QByteArray("ProfileChangeDisabled=1") << "1" << true;
    // The rows "01", "2" and "1.0" fix the rule together: the text has to read as the integer 1.
    // "01" does, "2" is another number and "1.0" is no integer.
    QTest::newRow("01") << QByteArray("ProfileChangeDisabled=01") << "01" << true;
    // A key with nothing after the equals sign is present: its text is empty and the caller's
    // default is not used, unlike in the "missing" row.
    QTest::newRow("empty") << QByteArray("ProfileChangeDisabled=") << "" << false;
    QTest::newRow("abc") << QByteArray("ProfileChangeDisabled=abc") << "abc" << false;
    QTest::newRow("2") << QByteArray("ProfileChangeDisabled=2") << "2" << false;
    QTest::newRow("1.0") << QByteArray("ProfileChangeDisabled=1.0") << "1.0" << false;
    // With an empty line the section still holds other=1, so only the key is absent and not the
    // whole section.
    QTest::newRow("missing") << QByteArray() << "fallback" << false;
}

void TstProductInfo::switchTable()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, text);
    QFETCH(bool, on);

    QVERIFY(!writeProduct("[Product]\nName=Probe\n[Params]\nother=1\n" + line + "\n").isEmpty());
    OmProductInfo* info = OmProductInfo::instance();
    QVERIFY(info->reload());
    QCOMPARE(info->extendParam(QStringLiteral("ProfileChangeDisabled"), QStringLiteral("fallback")),
             text);
    // The key lookup, the static shortcut and the bare text test must agree. In the "missing" row
    // isSwitchOn() receives "fallback", which is off as well.
    QCOMPARE(info->extendSwitch(QStringLiteral("ProfileChangeDisabled")), on);
    QCOMPARE(OmProductInfo::productSwitch("ProfileChangeDisabled"), on);
    QCOMPARE(OmProductInfo::isSwitchOn(text), on);
    // Keys are case-sensitive: a near miss is a missing key.
    QCOMPARE(info->extendParam(QStringLiteral("profilechangedisabled"), QStringLiteral("none")),
             QStringLiteral("none"));
}

void TstProductInfo::textSurvivesIniSyntax_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("text");

    // Qt's own ini reader would split a bare comma value into a list, so this checks that one
    // string comes back.
    QTest::newRow("commas") << QByteArray("3,220,130,3") << "3,220,130,3";
    QTest::newRow("spaces") << QByteArray("3 220 130 3") << "3 220 130 3";
    // Only the first equals sign separates key and value; the later ones belong to the URL.
    QTest::newRow("query url") << QByteArray("https://example.org/q?id=1&lang=en")
                               << "https://example.org/q?id=1&lang=en";
    // The quotes keep the semicolon from starting a comment, and they are not part of the text
    // returned.
    QTest::newRow("quoted semicolon") << QByteArray("\"a;b\"") << "a;b";
}

void TstProductInfo::textSurvivesIniSyntax()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, text);

    QVERIFY(!writeProduct("[Params]\nvalue=" + value + "\n").isEmpty());
    OmProductInfo* info = OmProductInfo::instance();
    QVERIFY(info->reload());
    QCOMPARE(info->extendParam(QStringLiteral("value")), text);
}

void TstProductInfo::missingFileGivesDefaults()
{
    qputenv("TRANSCODER_PRODUCT_FILE", QFile::encodeName(m_dir.filePath(QStringLiteral("absent.ini"))));
    OmProductInfo* info = OmProductInfo::instance();
    // Has to be registered before reload(); Qt Test also fails the case if the warning never
    // comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("missing or unreadable")));
    QVERIFY(!info->reload());
    // Earlier cases loaded files into the same instance, so these checks also show that a failed
    // reload keeps none of their values.
    QCOMPARE(info->extendParam(QStringLiteral("zenithProduct")), QString());
    QVERIFY(!info->extendSwitch(QStringLiteral("zenithProduct")));
    QCOMPARE(info->productName(), QStringLiteral("Transcoder"));
    QCOMPARE(info->defaultLanguage(), QStringLiteral("en"));
    QCOMPARE(info->defaultSkin(), QStringLiteral("default"));
    QVERIFY(!info->isUpdateEnabled());
}

// The file the program ships: comments must not swallow values, and the
// switches must suit a build without GPU encoders or web services.
void TstProductInfo::shippedFile()
{
    qputenv("TRANSCODER_PRODUCT_FILE", TRANSCODER_SOURCE_DIR "/data/product.ini");
    OmProductInfo* info = OmProductInfo::instance();
    QVERIFY(info->reload());
    QCOMPARE(info->productName(), QStringLiteral("Transcoder"));
    QVERIFY(!info->productVersion().isEmpty());
    QVERIFY(!info->companyName().isEmpty());
    QVERIFY(!info->foundingYear().isEmpty());
    QVERIFY(!info->isSupportAutoUpdate());
    QVERIFY(!info->isUpdateEnabled());

    const char* on[] = { "zenithProduct", "enableVideoInput", "enableDVDInput", "enableBDInput" };
    for (const char* key : on)
        QVERIFY2(info->extendSwitch(QLatin1String(key)), key);
    const char* ids[] = { "input_set_id", "profile_set_id", "profile_group_id", "profile_item_id" };
    // toInt() gives 0 for a missing or non-numeric value, so the test for a positive number covers
    // both.
    for (const char* key : ids)
        QVERIFY2(info->extendParam(QLatin1String(key)).toInt() > 0, key);
    const char* off[] = { "showCUDAControls", "showATIControls", "ProfileChangeDisabled",
                          "isOnlyAudioOutput", "isOnlyVideoOutput", "notEnableEdit" };
    // A missing key would count as off too; the second check, with "absent" as default, proves
    // that the file really lists the key.
    for (const char* key : off) {
        QVERIFY2(!info->extendSwitch(QLatin1String(key)), key);
        QVERIFY2(info->extendParam(QLatin1String(key), QStringLiteral("absent")) != QLatin1String("absent"), key);
    }
    // These keys must be listed with no value: a key left out would give "absent" instead of the
    // empty string.
    const char* empty[] = { "QueryUrlPrefix", "PreviewUrl", "previewPostUrl", "previewPostUrlEx",
                            "aboutCUDAUrl", "aboutATIUrl", "about3DUrl", "ProcessorsCount",
                            "gettingStartedBorder", "isAboutIconShow" };
    for (const char* key : empty)
        QCOMPARE(info->extendParam(QLatin1String(key), QStringLiteral("absent")), QString());
}

QTEST_GUILESS_MAIN(TstProductInfo)
#include "tst_productinfo.moc"
