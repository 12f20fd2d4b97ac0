// The installed program as a user starts it: the launcher, a second start
// while the first runs, closing, and the window place at the next start.
#include "omsettings.h"
#include "testhome.h"

#include <QApplication>
#include <QProcess>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace {

// A file that does not exist yet gives an empty list, the same as one without lines.
// waitForTrace() relies on that to poll before the program has written anything.
QStringList readTrace(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// Waits until a line of the trace starts with prefix; the line, or empty.
QString waitForTrace(const QString& path, const QString& prefix, QProcess* process = nullptr)
{
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        // The whole file is read again on each round, and the first matching line from its start
        // wins, even if it was written before the wait began.
        for (const QString& line : readTrace(path))
            if (line.startsWith(prefix))
                return line;
        // A program that has ended writes no more, so the wait stops here instead of using up the
        // full minute.
        if (process && process->state() == QProcess::NotRunning)
            return QString();
        // Besides pausing, this runs the event loop, which lets QProcess notice that its child has
        // ended.
        QTest::qWait(20);
    }
    return QString();
}

} // namespace

class TstProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void launcherRefusesBrokenInstall_data();
    void launcherRefusesBrokenInstall();
    void secondStartRaisesTheFirst();
    void windowPlaceComesBack();

private:
    // Returns at once, without waiting for the window; callers watch the trace for that. The
    // caller owns the process, and destroying a QProcess that still runs kills it, so a test that
    // fails halfway leaves no program behind.
    std::unique_ptr<QProcess> start(const QString& trace);
    TestHome m_home;
};

void TstProgram::initTestCase()
{
    QVERIFY(m_home.isValid());
    QVERIFY(QFileInfo(LAUNCHER_PATH).isExecutable());
}

std::unique_ptr<QProcess> TstProgram::start(const QString& trace)
{
    auto process = std::make_unique<QProcess>();
    // A process environment replaces the inherited one as a whole, so it starts from the test's
    // own and adds the trace file to it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TRANSCODER_TRACE_FILE", trace);
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(LAUNCHER_PATH, {});
    return process;
}

void TstProgram::launcherRefusesBrokenInstall_data()
{
    QTest::addColumn<bool>("withLibrary");
    QTest::addColumn<QString>("message");
    QTest::newRow("program library missing") << false << "is missing";
    QTest::newRow("another library in its place") << true << "no main_entry";
}

void TstProgram::launcherRefusesBrokenInstall()
{
    QFETCH(bool, withLibrary);
    QFETCH(QString, message);
    // A folder for each row: QFile::copy() does not overwrite, and the first row needs a lib
    // folder with nothing in it.
    const QString root = m_home.path(withLibrary ? "install-b" : "install-a");
    QVERIFY(QDir().mkpath(root + "/bin") && QDir().mkpath(root + "/lib"));
    QVERIFY(QFile::copy(LAUNCHER_PATH, root + "/bin/transcoder"));
    // The foreign library takes the expected file name, so the launcher finds a file there and has
    // to fail on what is inside it.
    if (withLibrary)
        QVERIFY(QFile::copy(OTHER_LIBRARY_PATH, root + "/lib/" PLUGIN_NAME));
    QProcess launcher;
    launcher.start(root + "/bin/transcoder", {});
    QVERIFY(launcher.waitForFinished(30000));
    // Refusing must be an orderly exit with an error code; a crash would also give a failure, but
    // not this one.
    QCOMPARE(launcher.exitStatus(), QProcess::NormalExit);
    QVERIFY(launcher.exitCode() != 0);
    const QString err = QString::fromLocal8Bit(launcher.readAllStandardError());
    QVERIFY2(err.contains(message) && err.startsWith("transcoder: "), qPrintable(err));
}

void TstProgram::secondStartRaisesTheFirst()
{
    const QString traceFirst = m_home.path("first.txt");
    const QString traceSecond = m_home.path("second.txt");
    auto first = start(traceFirst);
    // The second start has to meet a first one that is fully up. An empty line here means a
    // timeout or a first program that ended early.
    QVERIFY(!waitForTrace(traceFirst, "shown: MainWindowBase", first.get()).isEmpty());

    auto second = start(traceSecond);
    QVERIFY(second->waitForFinished(30000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    // It showed nothing of its own, and the first one came forward.
    QCOMPARE(readTrace(traceSecond), QStringList());
    // Waits for the short prefix but compares the full line, so raising a different window fails.
    QCOMPARE(waitForTrace(traceFirst, "raise", first.get()), QString("raise: MainWindowBase"));

    // Asked to end, the first closes its window the ordinary way: an empty
    // list needs no question, so it is gone with 0.
    const QString store = OmSettings::instance()->filePath();
    // With the old store gone, the geometry found below can only have been written while the first
    // program was closing.
    QFile::remove(store);
    // On Unix this sends SIGTERM. A program that merely died of it would be reported as CrashExit,
    // so the normal exit checked below shows that the request was handled.
    first->terminate();
    QVERIFY(first->waitForFinished(30000));
    QCOMPARE(first->exitStatus(), QProcess::NormalExit);
    QCOMPARE(first->exitCode(), 0);
    QCOMPARE(readTrace(traceFirst).last(), QString("exit: 0"));
    QFile written(store);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray contents = written.readAll();
    QVERIFY2(contents.contains("[MainWindow]\nGeometry="), contents.constData());
}

// Leaves a known geometry in the settings store, then starts the program and reads from its trace
// the size its window came up with.
void TstProgram::windowPlaceComesBack()
{
    {
        // The place a user left the window at, as the store keeps it.
        QWidget placed;
        placed.setGeometry(36, 48, 900, 700);
        OmSettings::instance()->setApplicationParam("MainWindow/Geometry", placed.saveGeometry());
    }
    const QString trace = m_home.path("place.txt");
    auto program = start(trace);
    const QString shown = waitForTrace(trace, "shown: MainWindowBase", program.get());
    // Only the size is compared, since a window manager may shift the position. The plus sign
    // closes the height, so 900x7001 would not pass.
    QVERIFY2(shown.startsWith("shown: MainWindowBase 900x700+"), qPrintable(shown));
    program->terminate();
    QVERIFY(program->waitForFinished(30000));
    QCOMPARE(program->exitCode(), 0);
}

QTEST_MAIN(TstProgram)
#include "tst_program.moc"
