/*
 * Checks the settings store inside one process and between two. main() has two ways through: with
 * --child as first argument it runs a single command in childMain() and exits, otherwise it runs
 * the test class, whose runChild() starts this same executable with that flag and returns what it
 * printed. The child inherits the environment, so both work on the same test home. Stored values
 * stay from case to case, so the order of the cases matters where defaults are expected.
 */
#include "omresourcemgr.h"
#include "omsettings.h"
#include "testhome.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

// The settings store, across processes: the test starts itself as the child.
class TstSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void secondProcessReads_data();
    void secondProcessReads();
    // Expects untouched defaults, so it has to stay ahead of the cases that store a snapshot
    // format, an update interval or a snapshot folder. Qt Test runs the slots in the order
    // declared here.
    void typedDefaults();
    void typedValuesCheckTheirRange_data();
    void typedValuesCheckTheirRange();
    void registerProfile();
    void snapshotFolderMustBeAFolder_data();
    void snapshotFolderMustBeAFolder();
    void tempDirIsPrivate();
    void tempDirRefusesPlantedNames_data();
    void tempDirRefusesPlantedNames();

private:
    QString runChild(const QStringList& args);
    TestHome m_home;
};

// Child commands: "write <key> <type> <value>", "read <key>", "temp".
static int childMain(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Drops the program path and "--child", so args[0] is the command.
    const QStringList args = app.arguments().mid(2);
    OmSettings* settings = OmSettings::instance();
    if (args.value(0) == "write" && args.size() == 4) {
        // Starts as text and is converted for "bool" and "int", so the store receives a typed
        // value as it would from the program. Other type names, such as "text", leave the string
        // as it is.
        QVariant value = args[3];
        if (args[2] == "bool")
            value = args[3] == "true";
        else if (args[2] == "int")
            value = args[3].toInt();
        return settings->setApplicationParam(args[1], value) ? 0 : 1;
    }
    if (args.value(0) == "read" && args.size() == 2) {
        // The marker lets the parent tell a key that was never stored from one stored with an
        // empty value.
        const QVariant value = settings->applicationParam(args[1], QStringLiteral("<default>"));
        // No newline is added, because the parent compares the output as a whole.
        std::fputs(value.toString().toUtf8().constData(), stdout);
        return 0;
    }
    if (args.value(0) == "temp") {
        std::fputs(QFile::encodeName(settings->outputTempDir()).constData(), stdout);
        return 0;
    }
    // An unknown command or a wrong number of arguments. 1 means that the store did not accept the
    // value; runChild() treats each nonzero code as a failure.
    return 2;
}

void TstSettings::initTestCase()
{
    QVERIFY(m_home.isValid());
    // Makes sure that the store lies inside the test home before anything is written. If this
    // fails, Qt Test runs none of the cases, and the settings of the real user stay untouched.
    QCOMPARE(OmSettings::instance()->filePath(), m_home.path("config/transcoder/transcoder.conf"));
}

// Returns the child's standard output, or "<failed>" when it did not start, ran over a minute,
// crashed or gave a nonzero code. No case expects that text, so the failure shows up in the
// caller's comparison.
QString TstSettings::runChild(const QStringList& args)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), QStringList { "--child" } + args);
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit
        || child.exitCode() != 0) {
        qWarning("child %s failed: %s", qPrintable(args.join(' ')), child.readAllStandardError().constData());
        return QStringLiteral("<failed>");
    }
    return QString::fromUtf8(child.readAllStandardOutput());
}

void TstSettings::secondProcessReads_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("readBack");

    QTest::newRow("bool") << "DVD/ShowModeSel"
                          << "bool"
                          << "true"
                          << "true";
    QTest::newRow("int") << "Conversion/CPUAffinity"
                         << "int"
                         << "15"
                         << "15";
    // In an ini file a bare comma can split a value into a list and a semicolon can start a
    // comment, so the text survives only if it is protected when written.
    QTest::newRow("text with commas") << "Urls/PreviewUrl"
                                      << "text"
                                      << "a,b;c"
                                      << "a,b;c";
    QTest::newRow("text with ini syntax") << "Group/Odd"
                                          << "text"
                                          << "[x]=\"y\" @z"
                                          << "[x]=\"y\" @z";
}

// One process writes and exits; a later one reads what was written.
void TstSettings::secondProcessReads()
{
    QFETCH(QString, key);
    QFETCH(QString, type);
    QFETCH(QString, value);
    QFETCH(QString, readBack);

    // Shows that the key is not stored yet, so the value read at the end can only come from the
    // write in between.
    QCOMPARE(runChild({ "read", key }), QStringLiteral("<default>"));
    // A successful write prints nothing, so the empty string stands for success here.
    QCOMPARE(runChild({ "write", key, type, value }), QString());
    QCOMPARE(runChild({ "read", key }), readBack);
}

void TstSettings::typedDefaults()
{
    OmSettings* s = OmSettings::instance();
    const QString movies = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    QCOMPARE(s->defaultOutputRootDir(), movies + "/Transcoder");
    QCOMPARE(s->defaultSnapshotDir(), pictures + "/Transcoder");
    QCOMPARE(s->outputVideoDir(), s->defaultOutputRootDir());
    QCOMPARE(s->snapshotDir(), s->defaultSnapshotDir());
    QCOMPARE(s->snapshotFormat(), QStringLiteral("PNG"));
    QCOMPARE(s->appAutoUpdateEnabled(), false);
    QCOMPARE(s->appUpdateCheckInterval(), 7);
    QCOMPARE(s->currentLanguage("en"), QStringLiteral("en"));
    QCOMPARE(s->currentSkin("default"), QStringLiteral("default"));
    QCOMPARE(s->ffpresetDir(), OmResourceMgr::instance()->presetDir());
    // For a key that was never stored the caller's own default comes back.
    QCOMPARE(s->applicationParam("Never/Stored", 42).toInt(), 42);

    s->setOutputVideoDir("/srv/videos");
    s->setCurrentLanguage("de");
    s->setAppAutoUpdateEnabled(true);
    QCOMPARE(s->outputVideoDir(), QStringLiteral("/srv/videos"));
    QCOMPARE(s->currentLanguage("en"), QStringLiteral("de"));
    QCOMPARE(s->appAutoUpdateEnabled(), true);
    // The child reads the file while this process is still running, so the setter's value must be
    // on disk by now and not only when the program ends.
    QCOMPARE(runChild({ "read", "Output/VideoDir" }), QStringLiteral("/srv/videos"));
}

void TstSettings::typedValuesCheckTheirRange_data()
{
    QTest::addColumn<QString>("storedFormat");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QVariant>("storedInterval");
    QTest::addColumn<int>("interval");

    QTest::newRow("upper") << "JPEG"
                           << "JPEG" << QVariant(30) << 30;
    QTest::newRow("lower case") << "bmp"
                                << "BMP" << QVariant(1) << 1;
    // Both values are refused and replaced by the defaults. The rows above keep 1 and 30 while 3
    // lies between them, so the interval is checked against set choices and not against a lowest
    // and highest value.
    QTest::newRow("unknown") << "GIF"
                             << "PNG" << QVariant(3) << 7;
    QTest::newRow("garbage") << ""
                             << "PNG" << QVariant("weekly") << 7;
}

// Hand-edited files hold anything; the typed values stay within their choices.
void TstSettings::typedValuesCheckTheirRange()
{
    QFETCH(QString, storedFormat);
    QFETCH(QString, format);
    QFETCH(QVariant, storedInterval);
    QFETCH(int, interval);

    OmSettings* s = OmSettings::instance();
    // The untyped setter takes the value without the range check, which puts the store in the
    // state a hand edit would leave.
    QVERIFY(s->setApplicationParam("Snapshot/Format", storedFormat));
    QVERIFY(s->setApplicationParam("Update/CheckInterval", storedInterval));
    QCOMPARE(s->snapshotFormat(), format);
    QCOMPARE(s->appUpdateCheckInterval(), interval);

    // The setters refuse what the getters would not give back.
    s->setSnapshotFormat("JPEG");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Ignoring the snapshot format"));
    s->setSnapshotFormat("TIFF");
    QCOMPARE(s->snapshotFormat(), QStringLiteral("JPEG"));
    s->setAppUpdateCheckInterval(30);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Ignoring the update interval"));
    // 5 is refused and the 30 stored just before stays, in the same way as "TIFF" leaves "JPEG" in
    // place.
    s->setAppUpdateCheckInterval(5);
    QCOMPARE(s->appUpdateCheckInterval(), 30);
}

void TstSettings::snapshotFolderMustBeAFolder_data()
{
    QTest::addColumn<QString>("stored"); // under the test home
    QTest::addColumn<bool>("kept");
    QTest::newRow("a folder") << "home/Shots" << true;
    QTest::newRow("not made yet") << "home/Later" << true;
    QTest::newRow("a file") << "home/shot.desktop" << false;
    // The empty text is only a sign for the test, which then stores the relative path
    // Pictures/Shots.
    QTest::newRow("relative") << "" << false;
}

// The folder is opened with the desktop's opener: a file there would be run.
void TstSettings::snapshotFolderMustBeAFolder()
{
    QFETCH(QString, stored);
    QFETCH(bool, kept);
    // Runs again for each row; mkpath() also succeeds when the folder is already there.
    QVERIFY(QDir().mkpath(m_home.path("home/Shots")));
    QFile planted(m_home.path("home/shot.desktop"));
    QVERIFY(planted.open(QIODevice::WriteOnly));
    planted.close();
    const QString path = stored.isEmpty() ? QStringLiteral("Pictures/Shots") : m_home.path(stored);
    OmSettings* s = OmSettings::instance();
    // The setter takes the path in each row. The check belongs to the getter, which is why the
    // warning is registered only after this call.
    s->setSnapshotDir(path);
    if (!kept)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is not a folder"));
    QCOMPARE(s->snapshotDir(), kept ? path : s->defaultSnapshotDir());
    // Clears the stored path, so no row leaves its folder to the next one or to a later case.
    s->setSnapshotDir(QString());
}

void TstSettings::registerProfile()
{
    OmSettings* s = OmSettings::instance();
    // -5 and "untouched" are markers that the stored profile does not contain. They show whether a
    // call that returns false has written to its output arguments.
    int group = -5, profile = -5, width = -5, height = -5, rate = -5, vbit = -5, darW = -5,
        darH = -5, sample = -5, abit = -5, channels = -5;
    QString vcodec = "untouched", acodec = "untouched";
    // Nothing has been stored yet, so the read must report false; it has to come before the setter
    // below.
    QVERIFY(!s->registerProfile(group, profile, vcodec, width, height, rate, vbit, darW, darH,
                                acodec, sample, abit, channels));
    QCOMPARE(group, -5);
    QCOMPARE(vcodec, QStringLiteral("untouched"));

    s->setRegisterProfile(3, 10002, "libx264", 1280, 720, 29970, 2000000, 16, 9, "aac", 48000,
                          128000, 2);
    QVERIFY(s->registerProfile(group, profile, vcodec, width, height, rate, vbit, darW, darH,
                               acodec, sample, abit, channels));
    // The eleven numbers all differ, so two fields swapped between setter and getter would show up
    // in the comparison.
    const QList<int> ints { group, profile, width, height, rate, vbit, darW, darH, sample, abit, channels };
    QCOMPARE(ints, (QList<int> { 3, 10002, 1280, 720, 29970, 2000000, 16, 9, 48000, 128000, 2 }));
    QCOMPARE(vcodec, QStringLiteral("libx264"));
    QCOMPARE(acodec, QStringLiteral("aac"));
    QCOMPARE(runChild({ "read", "RegisterProfile/FrameRate" }), QStringLiteral("29970"));
}

// Uses lstat(), which reports on a link itself and not on its target, so a link to a folder does
// not pass as a folder. Returns 0 when the path cannot be examined, and S_ISDIR then fails as
// well.
static mode_t modeOf(const QString& path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode;
}

void TstSettings::tempDirIsPrivate()
{
    // The name carries the effective user id, so for user 1000 it ends in transcoder-1000 and
    // users sharing a temporary folder do not meet on one name.
    const QString expected = m_home.path("tmp") + QStringLiteral("/transcoder-%1").arg(::geteuid());
    QCOMPARE(OmSettings::instance()->outputTempDir(), expected);
    QVERIFY(S_ISDIR(modeOf(expected)));
    // The mask removes the file type but keeps the setuid, setgid and sticky bits, so the mode
    // must be exactly 0700.
    QCOMPARE(modeOf(expected) & 07777, mode_t(0700));

    // An existing folder of ours that others could enter is closed again.
    QVERIFY(QFile::setPermissions(expected, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                | QFileDevice::ExeOther));
    // The folder now has mode 0705. A new process must accept it, since it belongs to the same
    // user, return the same name and set it back to 0700.
    QCOMPARE(runChild({ "temp" }), expected);
    QCOMPARE(modeOf(expected) & 07777, mode_t(0700));
}

void TstSettings::tempDirRefusesPlantedNames_data()
{
    QTest::addColumn<QString>("planted");
    QTest::newRow("symlink") << "symlink";
    QTest::newRow("file") << "file";
    QTest::newRow("foreign folder") << "foreign";
}

// Someone else may have taken the usual name first; the pictures must not
// go where that one decides.
void TstSettings::tempDirRefusesPlantedNames()
{
    QFETCH(QString, planted);

    // Each row gets a temporary folder of its own, so the planted name cannot disturb the folder
    // used by tempDirIsPrivate().
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString name = tmp.filePath(QStringLiteral("transcoder-%1").arg(::geteuid()));
    const QString target = tmp.filePath("elsewhere");
    QVERIFY(QDir().mkpath(target));
    if (planted == "symlink") {
        QVERIFY(QFile::link(target, name));
    } else if (planted == "file") {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        // Only root may give a folder away, so for other users this row is skipped and not failed.
        if (::geteuid() != 0)
            QSKIP("making a folder of another user needs root");
        QVERIFY(QDir().mkdir(name));
        // Here the test runs as user 0, so an owner with another id makes the folder foreign.
        QCOMPARE(::chown(QFile::encodeName(name).constData(), 65534, 65534), 0);
    }

    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    const QString chosen = runChild({ "temp" });
    // Put back before the checks, since a failing one leaves the function at once and later cases
    // would inherit the changed folder.
    qputenv("TMPDIR", oldTmp);

    // The child must still choose a folder beside the planted name, with the same beginning but a
    // different ending. "<failed>" is caught here too.
    QVERIFY2(chosen.startsWith(tmp.path() + "/transcoder-"), qPrintable(chosen));
    QVERIFY(chosen != name);
    QVERIFY(S_ISDIR(modeOf(chosen)));
    QCOMPARE(modeOf(chosen) & 07777, mode_t(0700));
    // Shows for the link row that nothing was created behind the link.
    QVERIFY(QDir(target).isEmpty());
}

int main(int argc, char** argv)
{
    // Decided before any application object exists, because childMain() creates its own and a
    // process may have only one. It also keeps --child away from Qt Test's argument parser.
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0)
        return childMain(argc, argv);
    QCoreApplication app(argc, argv);
    TstSettings test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settings.moc"
