// Termination signals reach the program as a Qt signal, so the window closes
// the ordinary way; a repeat while that is under way ends the process.
#include "omterminationwatcher.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <cstdio>

class TstTermination : public QObject
{
    Q_OBJECT

private slots:
    void signalsArriveOnTheEventLoop();
    void terminateClosesAChildNormally();
    void repeatWhileHandlingEndsTheProcess();
};

void TstTermination::signalsArriveOnTheEventLoop()
{
    // The instance has to exist before the first raise: with no handler in place, SIGTERM would
    // end the test process itself.
    OmTerminationWatcher* watcher = OmTerminationWatcher::instance();
    QSignalSpy spy(watcher, &OmTerminationWatcher::terminationRequested);
    std::raise(SIGTERM);
    // The count is polled with the event loop running, because the signal is expected through the
    // loop and not from inside raise.
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), int(SIGTERM));
    // Handled, so the next one is an ordinary request again.
    std::raise(SIGINT);
    // The spy keeps its earlier entry, so the second request brings the count to 2 and sits at
    // index 1.
    QTRY_COMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toInt(), int(SIGINT));
    OmTerminationWatcher::release();
}

// Returns a child that has already printed something, which it does only from inside its event
// loop, so its watcher is connected before the caller sends a signal. The caller owns the process;
// null means it did not start or stayed silent for 20 seconds.
static QProcess* startChild(const char* mode)
{
    auto* child = new QProcess;
    child->start(QCoreApplication::applicationFilePath(), { "--child", mode });
    if (!child->waitForStarted() || !child->waitForReadyRead(20000)) {
        delete child;
        return nullptr;
    }
    return child;
}

void TstTermination::terminateClosesAChildNormally()
{
    std::unique_ptr<QProcess> child(startChild("quit"));
    QVERIFY(child);
    child->terminate();
    QVERIFY(child->waitForFinished(20000));
    QCOMPARE(child->exitStatus(), QProcess::NormalExit);
    // 5 is the code the child's slot passes to exit, so it proves the slot ran.
    QCOMPARE(child->exitCode(), 5);
}

void TstTermination::repeatWhileHandlingEndsTheProcess()
{
    std::unique_ptr<QProcess> child(startChild("repeat"));
    QVERIFY(child);
    child->terminate();
    QVERIFY(child->waitForFinished(20000));
    // On Unix, QProcess reports a process killed by a signal as CrashExit; reaching exit(5) would
    // give NormalExit.
    QCOMPARE(child->exitStatus(), QProcess::CrashExit);
}

static int childMain(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool repeat = qstrcmp(argv[2], "repeat") == 0;
    QObject::connect(OmTerminationWatcher::instance(), &OmTerminationWatcher::terminationRequested,
                     &app, [repeat] {
                         if (repeat)
                             std::raise(SIGTERM); // as if the user asked again at once
                         QCoreApplication::exit(5);
                     });
    // A zero timer fires once exec is running. The flush is needed because stdout is a pipe here
    // and would hold the short line back in its buffer.
    QTimer::singleShot(0, [] {
        std::printf("ready\n");
        std::fflush(stdout);
    });
    return app.exec();
}

int main(int argc, char** argv)
{
    // More than two arguments are required because childMain reads argv[2].
    if (argc > 2 && qstrcmp(argv[1], "--child") == 0)
        return childMain(argc, argv);
    QCoreApplication app(argc, argv);
    TstTermination test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_termination.moc"
