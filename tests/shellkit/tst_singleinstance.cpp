#include "omsingleinstance.h"
#include "testhome.h"

#include <QApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

#include <QLockFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// One program per user: the test holds the guard and starts itself again.
class TstSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void secondStartRaisesTheFirst();
    void releaseLetsTheNextOneRun();
    void crashedInstanceDoesNotLockOut();
    void sharedFallbackFolderMustBePrivate_data();
    void sharedFallbackFolderMustBePrivate();
    void noUsableRuntimeFolderStillOneInstance_data();
    void noUsableRuntimeFolderStillOneInstance();

private:
    int runChild(const char* mode = "--child");
    TestHome m_home;
};

// Exit code 1: this start may run; 0: another instance runs.
static int childMain(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool runnable = OmSingleInstance::instance()->isAppRunnabled();
    OmSingleInstance::release();
    return runnable ? 1 : 0;
}

void TstSingleInstance::initTestCase()
{
    QVERIFY(m_home.isValid());
}

int TstSingleInstance::runChild(const char* mode)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), { QString::fromLatin1(mode) });
    // Keep serving the guard's socket while the child runs.
    QDeadlineTimer deadline(60000);
    while (child.state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(20);
    if (child.state() != QProcess::NotRunning) {
        child.kill();
        child.waitForFinished();
        return -1;
    }
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}

void TstSingleInstance::secondStartRaisesTheFirst()
{
    OmSingleInstance* guard = OmSingleInstance::instance();
    QVERIFY(guard->isAppRunnabled());
    QVERIFY2(guard->isAppRunnabled(), "asking twice keeps the answer");

    QWidget window;
    window.setWindowTitle("Frame");
    window.show();
    window.showMinimized();
    guard->setTopLevelWidget(&window);
    QSignalSpy raised(guard, &OmSingleInstance::raiseRequested);

    QCOMPARE(runChild(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(raised.count(), 1, 10000);
    QVERIFY(window.isVisible());
    QVERIFY(!window.isMinimized());
}

void TstSingleInstance::releaseLetsTheNextOneRun()
{
    OmSingleInstance::release();
    QCOMPARE(runChild(), 1);
    // And a new guard in this process takes the place again.
    QVERIFY(OmSingleInstance::instance()->isAppRunnabled());
    QCOMPARE(runChild(), 0);
    OmSingleInstance::release();
}

void TstSingleInstance::crashedInstanceDoesNotLockOut()
{
    QCOMPARE(runChild("--crash"), 3);
    // It died holding the guard: its lock file is still there.
    QVERIFY(QFile::exists(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/transcoder.lock"));
    QCOMPARE(runChild(), 1);
}

void TstSingleInstance::sharedFallbackFolderMustBePrivate_data()
{
    QTest::addColumn<QString>("planted");
    QTest::newRow("made first by another user") << "owned";
    QTest::newRow("a link to another folder") << "link";
    QTest::newRow("open to everyone") << "mode";
}

// Without a runtime folder the guard lives in the shared temporary folder,
// where anyone can make the folder first and hold a lock in it.
void TstSingleInstance::sharedFallbackFolderMustBePrivate()
{
    QFETCH(QString, planted);
    if (planted == "owned" && ::geteuid() != 0)
        QSKIP("handing a folder to another user needs the superuser");
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // Qt's own runtime folder cannot be made there, so the guard falls back.
    const passwd* user = ::getpwuid(::getuid());
    QVERIFY(user);
    QFile blocker(tmp.filePath(QStringLiteral("runtime-") + QString::fromLocal8Bit(user->pw_name)));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const QString shared = tmp.filePath(QStringLiteral("transcoder-%1").arg(::getuid()));
    const QString elsewhere = tmp.filePath("elsewhere");
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(::chmod(QFile::encodeName(elsewhere).constData(), 0700) == 0);
    QString guardFolder = shared;
    if (planted == "link") {
        QVERIFY(QFile::link(elsewhere, shared));
        guardFolder = elsewhere;
    } else {
        QVERIFY(QDir().mkpath(shared));
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), planted == "mode" ? 0777 : 0700) == 0);
        if (planted == "owned")
            QVERIFY(::chown(QFile::encodeName(shared).constData(), 65534, 65534) == 0);
    }
    // A live holder of the lock there.
    QLockFile held(guardFolder + "/transcoder.lock");
    QVERIFY(held.tryLock(0));

    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    const int code = runChild();
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    qputenv("TMPDIR", savedTmp);
    QCOMPARE(code, 1);
    const QStringList own = QDir(tmp.path()).entryList({ QStringLiteral("transcoder-%1-*").arg(::getuid()) });
    QCOMPARE(own.size(), 1);
    struct stat info
    {};
    QVERIFY(::lstat(QFile::encodeName(tmp.filePath(own.first())).constData(), &info) == 0);
    QVERIFY(S_ISDIR(info.st_mode));
    QCOMPARE(info.st_uid, ::getuid());
    QCOMPARE(info.st_mode & 07777, mode_t(0700));
}

void TstSingleInstance::noUsableRuntimeFolderStillOneInstance_data()
{
    QTest::addColumn<bool>("firstBroken");
    QTest::addColumn<bool>("secondBroken");
    QTest::newRow("the second start has no runtime folder") << false << true;
    QTest::newRow("the first start had none") << true << false;
    QTest::newRow("neither has one") << true << true;
}

// Where no lock can be made in the runtime folder (nor in the temporary
// one), the guard lives in the data folder: two instances would both write
// the profile file.
void TstSingleInstance::noUsableRuntimeFolderStillOneInstance()
{
    QFETCH(bool, firstBroken);
    QFETCH(bool, secondBroken);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // A plain file where folders are wanted: nothing can be made below it.
    const QString file = tmp.filePath("not-a-folder");
    QFile blocker(file);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTmp = qgetenv("TMPDIR");
    auto breakFolders = [&](bool broken) {
        qputenv("XDG_RUNTIME_DIR", broken ? QFile::encodeName(file + "/run") : savedRuntime);
        qputenv("TMPDIR", broken ? QFile::encodeName(file + "/tmp") : savedTmp);
    };
    breakFolders(firstBroken);
    const bool firstRuns = OmSingleInstance::instance()->isAppRunnabled();
    breakFolders(secondBroken);
    const int second = runChild();
    breakFolders(false);
    OmSingleInstance::release();
    QVERIFY(firstRuns);
    QCOMPARE(second, 0);
    // With the first gone the next start runs again.
    breakFolders(secondBroken);
    const int third = runChild();
    breakFolders(false);
    QCOMPARE(third, 1);
}

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0)
        return childMain(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--crash") == 0) {
        QCoreApplication app(argc, argv);
        const bool runnable = OmSingleInstance::instance()->isAppRunnabled();
        std::_Exit(runnable ? 3 : 4);
    }
    QApplication app(argc, argv);
    TstSingleInstance test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstance.moc"
