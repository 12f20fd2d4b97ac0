#include "omsingleinstance.h"
#include "testhome.h"

#include <QApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

#include <cstdlib>

// One program per user: the test holds the guard and starts itself again.
class TstSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void secondStartRaisesTheFirst();
    void releaseLetsTheNextOneRun();
    void crashedInstanceDoesNotLockOut();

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
