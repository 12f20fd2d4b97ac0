/*
 * Checks which paths OmResourceMgr gives for shared resources and per-user files, and how it
 * handles zoom, language and skin. All cases use the one shared instance; TestHome supplies the
 * user folders, and TRANSCODER_DATA_DIR leads to a temporary folder that the cases fill with
 * splash, catalogue and skin files. cleanup() resets zoom and data root after each row, while
 * language and skin stay as last set, so a case that depends on them sets them itself.
 */
#include "omresourcemgr.h"
#include "testhome.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Where resources and per-user files are found, zoom, language and skin.
class TstResourceMgr : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void zoom_data();
    void zoom();
    void dataRootFollowsEnvironment();
    void dataRootBesideProgram();
    void perUserPaths();
    void longLanguage_data();
    void longLanguage();
    void languageLoadsTranslation();
    void skinAppliesStyleSheet();
    void unsafeNamesRefused_data();
    void unsafeNamesRefused();

private:
    bool writeFile(const QString& path, const QByteArray& content);
    TestHome m_home;
    QTemporaryDir m_data;
};

void TstResourceMgr::initTestCase()
{
    QVERIFY(m_home.isValid());
    QVERIFY(m_data.isValid());
    qputenv("TRANSCODER_DATA_DIR", QFile::encodeName(m_data.path()));
}

// A failing QCOMPARE leaves its test function at once, so the reset is done here, where it runs
// whatever the outcome. Two cases replace or remove the data folder variable, and the later ones
// need it back.
void TstResourceMgr::cleanup()
{
    qunsetenv("TRANSCODER_ZOOM_DPI");
    OmResourceMgr::instance()->setZoomDPI(0);
    qputenv("TRANSCODER_DATA_DIR", QFile::encodeName(m_data.path()));
}

// Makes the parent folders first and overwrites an existing file. A failed mkpath() needs no
// check, since open() then fails and the result is false. The file is closed on return, so the
// content is complete when the caller uses it.
bool TstResourceMgr::writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

void TstResourceMgr::zoom_data()
{
    QTest::addColumn<QByteArray>("env"); // empty: unset
    QTest::addColumn<double>("setter"); // 0: not called
    QTest::addColumn<double>("expected");

    QTest::newRow("default") << QByteArray() << 0.0 << 1.0;
    QTest::newRow("env 1.5") << QByteArray("1.5") << 0.0 << 1.5;
    QTest::newRow("env not a number") << QByteArray("abc") << 0.0 << 1.0;
    QTest::newRow("env negative") << QByteArray("-2") << 0.0 << 1.0;
    QTest::newRow("env zero") << QByteArray("0") << 0.0 << 1.0;
    QTest::newRow("setter") << QByteArray() << 1.25 << 1.25;
    // A factor set by the program wins over the environment: 2.0 is expected although the variable
    // says 1.5. After the reset at the end of zoom() the same row must give 1.5.
    QTest::newRow("setter beats env") << QByteArray("1.5") << 2.0 << 2.0;
}

void TstResourceMgr::zoom()
{
    QFETCH(QByteArray, env);
    QFETCH(double, setter);
    QFETCH(double, expected);

    if (!env.isEmpty())
        qputenv("TRANSCODER_ZOOM_DPI", env);
    OmResourceMgr* res = OmResourceMgr::instance();
    if (setter > 0)
        res->setZoomDPI(setter);
    QCOMPARE(res->getZoomDPI(), expected);

    // 0 hands the factor back to the environment (or the default).
    res->setZoomDPI(0);
    const double envValue = env.toDouble();
    QCOMPARE(res->getZoomDPI(), envValue > 0 ? envValue : 1.0);
}

void TstResourceMgr::dataRootFollowsEnvironment()
{
    OmResourceMgr* res = OmResourceMgr::instance();
    const QString root = QFileInfo(m_data.path()).absoluteFilePath();
    QCOMPARE(res->dataRoot(), root);
    QCOMPARE(res->productResourceRoot(), root + "/resources");
    QCOMPARE(res->profileDBPath(), root + "/profile.db");
    QCOMPARE(res->profileIconDir(), root + "/profileicons");
    QCOMPARE(res->skinDir(), root + "/skins");
    QCOMPARE(res->languageDir(), root + "/translations");
    QCOMPARE(res->presetDir(), root + "/presets");
    QCOMPARE(res->appIconPath(), root + "/resources/app_icon.png");
    QCOMPARE(res->previewAudioPicturePath(), root + "/resources/preview_audio.png");

    // The splash picture of a language falls back to the English one.
    QVERIFY(writeFile(root + "/resources/splash_de.png", "x"));
    // The file holds just "x", so the choice rests on the file being there and not on a readable
    // picture. splash_en.png is not written by this test, yet its path is the expected answer for
    // "fr": the fallback is returned without a check that it exists.
    QCOMPARE(res->splashImagePath("de"), root + "/resources/splash_de.png");
    QCOMPARE(res->splashImagePath("fr"), root + "/resources/splash_en.png");
    // A code that would climb out of the resource folder gets the English picture as well.
    QCOMPARE(res->splashImagePath("../../etc/passwd"), root + "/resources/splash_en.png");

    // A relative override is taken from the working folder, and the result is clean.
    qputenv("TRANSCODER_DATA_DIR", "some/../relative/");
    // With /work as the working folder the expected root is /work/relative: "some/.." cancels out
    // and the trailing slash goes. cleanPath() works on the text alone, so the folder "some" need
    // not exist.
    QCOMPARE(res->dataRoot(), QDir::cleanPath(QDir::currentPath() + "/relative"));
}

void TstResourceMgr::dataRootBesideProgram()
{
    // Without the variable the root follows from the program's own place: a program in
    // /opt/app/bin gives /opt/app/share/transcoder.
    qunsetenv("TRANSCODER_DATA_DIR");
    const QString expected = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/transcoder");
    QCOMPARE(OmResourceMgr::instance()->dataRoot(), expected);
}

void TstResourceMgr::perUserPaths()
{
    OmResourceMgr* res = OmResourceMgr::instance();
    const QString userData = m_home.path("data/transcoder");
    // Holds only while nothing has asked for the folder yet, so a case placed before this one must
    // not call userDataDir().
    QVERIFY(!QFileInfo::exists(userData));
    QCOMPARE(res->userDataDir(), userData);
    QVERIFY2(QFileInfo(userData).isDir(), "the user data folder is made on first request");
    QCOMPARE(res->userProfilePath(), userData + "/UserProfileSet.xml");
    QCOMPARE(res->recentProfilePath(), userData + "/RecentUsedProfileSet.xml");

    QCOMPARE(res->testOutputDir(), userData + "/test");
    QVERIFY2(!QFileInfo::exists(res->testOutputDir()), "diagnostics stay off until the user makes the folder");

    const QString log = res->convertOutputLogPath();
    QCOMPARE(log, m_home.path("cache/transcoder/convert_output.log"));
    // The log file itself need not exist, but its folder must, so that a writer can open the log
    // straight away.
    QVERIFY(QFileInfo(log).absoluteDir().exists());
}

void TstResourceMgr::longLanguage_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");

    // Two- and three-letter codes lead to the same name. Some languages have two three-letter
    // codes, such as fre and fra for French, and both must be known.
    QTest::newRow("639-1") << "en"
                           << "English";
    QTest::newRow("639-2") << "eng"
                           << "English";
    QTest::newRow("639-2 bibliographic") << "fre"
                                         << "French";
    QTest::newRow("639-2 terminology") << "fra"
                                       << "French";
    QTest::newRow("639-2 ger") << "ger"
                               << "German";
    QTest::newRow("upper case") << "DE"
                                << "German";
    // An unknown code gives an empty name and is not echoed back, so a caller can tell that there
    // is no name to show.
    QTest::newRow("unknown") << "xqz"
                             << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TstResourceMgr::longLanguage()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QCOMPARE(OmResourceMgr::instance()->longLanguage(code), name);
}

// Builds a real catalogue: a small .ts source is compiled with lrelease into the language folder
// under the name transcoder_de.qm, then the language is switched and a text is looked up through
// Qt.
void TstResourceMgr::languageLoadsTranslation()
{
    OmResourceMgr* res = OmResourceMgr::instance();
    const QString tsPath = m_data.filePath("probe.ts");
    // The literal is broken after \xa4 on purpose: a hex escape takes in every hex digit that
    // follows, so the "c" of "che" would become part of it.
    QVERIFY(writeFile(tsPath,
                      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                      "<TS version=\"2.1\" language=\"de\"><context><name>Probe</name>"
                      "<message><source>Loading skin...</source><translation>Lade Oberfl\xc3\xa4"
                      "che...</translation></message>"
                      "</context></TS>\n"));
    // The folder has to exist before lrelease can write the catalogue into it.
    QDir().mkpath(res->languageDir());
    const QString qmPath = res->languageDir() + "/transcoder_de.qm";
    QProcess lrelease;
    lrelease.start(LRELEASE_PATH, { "-silent", tsPath, "-qm", qmPath });
    // Also false when lrelease could not be started; the exit code means something only after this
    // has passed.
    QVERIFY(lrelease.waitForFinished(60000));
    QCOMPARE(lrelease.exitCode(), 0);

    QSignalSpy changed(res, &OmResourceMgr::languageChanged);
    res->setCurrentLanguage("de");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(res->currentLanguage(), QStringLiteral("de"));
    // Qt finds a translation by context and source text together, so both must match the .ts
    // content above exactly.
    QCOMPARE(QCoreApplication::translate("Probe", "Loading skin..."), QString::fromUtf8("Lade Oberfl\xc3\xa4"
                                                                                        "che..."));

    // The source language has no catalogue: switching back drops the German one.
    res->setCurrentLanguage("en");
    QCOMPARE(changed.count(), 2);
    QCOMPARE(QCoreApplication::translate("Probe", "Loading skin..."), QStringLiteral("Loading skin..."));
}

void TstResourceMgr::skinAppliesStyleSheet()
{
    OmResourceMgr* res = OmResourceMgr::instance();
    QVERIFY(writeFile(res->skinDir() + "/probe/style.qss", "QFrame#omDialogExClient { border: 0; }"));
    QSignalSpy changed(res, &OmResourceMgr::skinChanged);
    res->setCurrentSkin("probe");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(res->currentSkin(), QStringLiteral("probe"));
    QCOMPARE(res->currentSkinDir(), res->skinDir() + "/probe");
    // The sheet must reach the application exactly as it stands in the file.
    QCOMPARE(qApp->styleSheet(), QStringLiteral("QFrame#omDialogExClient { border: 0; }"));
    // The list holds one entry, so the folder of a skin chosen earlier must not remain in the
    // search path.
    QCOMPARE(QDir::searchPaths("skin"), QStringList { res->skinDir() + "/probe" });

    // A skin without a sheet leaves the look as it is.
    res->setCurrentSkin("bare");
    QCOMPARE(qApp->styleSheet(), QStringLiteral("QFrame#omDialogExClient { border: 0; }"));
}

void TstResourceMgr::unsafeNamesRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("parent") << "../probe";
    QTest::newRow("absolute") << "/tmp/probe";
    QTest::newRow("nested") << "a/b";
    // Has no slash, so a check for separators alone would let it pass.
    QTest::newRow("dots") << "..";
}

// Names come from the per-user settings file and become file names.
void TstResourceMgr::unsafeNamesRefused()
{
    QFETCH(QString, name);
    OmResourceMgr* res = OmResourceMgr::instance();
    // Sets a known state for each row, as the instance keeps the values of the previous one. No
    // folder named "good" is made here, yet the name is accepted: a skin is refused for the form
    // of its name, not for missing files.
    res->setCurrentSkin("good");
    res->setCurrentLanguage("en");
    // Registered before the call that warns. The case fails if the warning does not come, so a
    // silent refusal would be noticed too.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Ignoring the skin name"));
    res->setCurrentSkin(name);
    QCOMPARE(res->currentSkin(), QStringLiteral("good"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Ignoring the language code"));
    res->setCurrentLanguage(name);
    QCOMPARE(res->currentLanguage(), QStringLiteral("en"));
}

// The skin case reads qApp->styleSheet(), which needs a full QApplication.
QTEST_MAIN(TstResourceMgr)
#include "tst_resourcemgr.moc"
