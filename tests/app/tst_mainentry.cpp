// The program's start and end, run in this process through main_entry:
// splash lines, the window and its profile, the stored window place, the
// early exits and the start and exit pages, and a start and close that
// write nothing to standard error.
#include "cxprofilebox.h"
#include "ommodalscript.h"
#include "omproductinfo.h"
#include "omsettings.h"
#include "omsingleinstance.h"
#include "programharness.h"
#include "shellkit.h"
#include "testhome.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryFile>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

namespace {

// What reaches standard error while it lives: Qt's messages (which the test
// log would otherwise take) and whatever is written to the descriptor itself.
class StderrCapture
{
public:
    // Takes both routes to standard error: Qt's messages through a handler of its own, raw writes
    // by pointing the descriptor at a temporary file.
    StderrCapture()
    {
        // The list is static and outlives each capture, so it is emptied here; otherwise one data
        // row's messages would count against the next.
        s_messages.clear();
        m_previous = qInstallMessageHandler(&StderrCapture::record);
        std::fflush(stderr);
        // This duplicate is the only way back to the real standard error once dup2 has redirected
        // the descriptor.
        m_saved = ::dup(STDERR_FILENO);
        if (m_file.open())
            ::dup2(m_file.handle(), STDERR_FILENO);
    }
    // A failing QCOMPARE returns from the test at once, so the destructor also has to restore the
    // handler and the descriptor.
    ~StderrCapture() { text(); }

    // Ends the capture; what was written, one message a line.
    QString text()
    {
        // m_saved doubles as the "still capturing" flag. The first call restores everything and
        // sets it to -1; a later one, such as the destructor's, only returns the stored text.
        if (m_saved >= 0) {
            // Flushed while the descriptor still points at the file, so that buffered output lands
            // in the capture and not on the real standard error.
            std::fflush(stderr);
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
            m_saved = -1;
            qInstallMessageHandler(m_previous);
            // After dup2 the descriptor and m_file share one file position, which the writes have
            // moved to the end, so reading has to go back to the start.
            m_file.seek(0);
            m_written = QString::fromLocal8Bit(m_file.readAll());
        }
        // Qt's messages come first and raw writes after them, so the order between the two kinds
        // is lost. The result is empty only if both stayed silent.
        return s_messages.join(QLatin1Char('\n')) + m_written;
    }

private:
    // Static because qInstallMessageHandler takes a plain function pointer, which is also why the
    // list is static. Messages are not passed on to the previous handler.
    static void record(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        s_messages << QStringLiteral("%1: %2\n").arg(QLatin1String(context.category), message);
    }

    static QStringList s_messages;
    QtMessageHandler m_previous = nullptr;
    QTemporaryFile m_file;
    QString m_written;
    int m_saved = -1;
};

QStringList StderrCapture::s_messages;

} // namespace

// Each test runs the whole program through ProgramHarness::run, looks at the live window in the
// callback, and afterwards checks the exit code, the settings store or the trace file. QtTest
// calls init() before each test and each data row.
class TstMainEntry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void startShowsSplashThenWindow();
    void closingEmptyListAsksNothing();
    void startAndCloseAreQuiet_data();
    void startAndCloseAreQuiet();
    void windowPlaceComesBack();
    void earlyExits_data();
    void earlyExits();
    void anotherInstanceIsRaised();
    void aboutIcon_data();
    void aboutIcon();
    void webPages_data();
    void webPages();

private:
    QString m_trace;
    TestHome m_home;
};

void TstMainEntry::initTestCase()
{
    QVERIFY(m_home.isValid());
    QVERIFY(ProgramHarness::prepare(m_home.path("data")));
    m_trace = m_home.path("trace.txt");
    qputenv("TRANSCODER_TRACE_FILE", QFile::encodeName(m_trace));
}

// Trace, scripted answers, icon flag and product are put back, so that a parameter set by one data
// row does not reach the next.
void TstMainEntry::init()
{
    QFile::remove(m_trace);
    OmModalScript::clear();
    Shellkit::setAboutIcnShow(true);
    QVERIFY(ProgramHarness::setProduct(ProgramHarness::defaultParams()));
}

void TstMainEntry::startShowsSplashThenWindow()
{
    bool shown = false;
    QString destination;
    quintptr profileId = 0;
    QStringList menus;
    bool clientHoldsContent = false;
    // The callback copies what it finds into locals, because the frame's widgets must not be
    // touched once run() has returned.
    const int code = ProgramHarness::run([&](QWidget* frame) {
        auto* client = frame->findChild<QFrame*>("omMainWindowClient");
        // The second search starts at the client, so it succeeds only if the main window really
        // lies inside it.
        clientHoldsContent = client && client->findChild<QMainWindow*>("MainWindow");
        if (auto* bar = frame->findChild<QMenuBar*>("menuBar"))
            for (QAction* a : bar->actions())
                if (a->isVisible())
                    menus << a->text();
        if (auto* box = frame->findChild<CxProfileBox*>("cmbProfile"))
            profileId = box->currentItemIndex().internalId();
        if (auto* edit = frame->findChild<QLineEdit*>("editDestination"))
            destination = edit->text();
    },
                                         &shown);
    QCOMPARE(code, 0);
    QVERIFY(shown);
    QVERIFY(clientHoldsContent);
    // The product's Clip menu goes with full editing.
    QCOMPARE(menus, QStringList({ "&File", "&Edit", "&Tools", "&Help" }));
    // The expected id is 3 * 65536 + 1 = 196609: 3 in the upper part, 1 in the lower 16 bits.
    QCOMPARE(profileId, quintptr((3 << 16) | 1));
    QCOMPARE(destination, QDir::toNativeSeparators(OmSettings::instance()->outputVideoDir()));

    QStringList lines = ProgramHarness::traceLines(m_trace);
    // Any six lower-case hex digits after a # become "C", so the skin's colours may change without
    // breaking the comparison, while the text around them must match exactly.
    const QRegularExpression colour("#[0-9a-f]{6}");
    for (QString& line : lines)
        line.replace(colour, "C");
    const QStringList expected = {
        "splash message: <font color = C>Loading language...</font>",
        "splash rights: <font color = C>Copyright <span style=\"font-family:'DejaVu Sans'\">&#169;</span> 2024 Transcoder developers</font>",
        "splash version: <b><font color = C>Version: 0.1.0</font>",
        "splash message: <font color = C>Shellkit initializing...</font>",
        "splash message: <font color = C>Loading skin...</font>",
        "splash message: <font color = C>Preparing main window...</font>",
    };
    QCOMPARE(lines.mid(0, expected.size()), expected);
    // value() gives an empty string past the end, so a trace with only the six splash lines fails
    // here instead of being read out of range.
    QVERIFY(lines.value(expected.size()).startsWith("shown: MainWindowBase "));
    QCOMPARE(lines.last(), QString("exit: 0"));

    // The engine's disc reader is told where a helper library would lie.
    QCOMPARE(qEnvironmentVariable("DVDREAD_DVDCSS"),
             QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath() + "/libdiscaid.so");
}

void TstMainEntry::closingEmptyListAsksNothing()
{
    // With the stored place emptied first, a non-empty value after the run must have been written
    // by that run.
    OmSettings::instance()->setApplicationParam("MainWindow/Geometry", QByteArray());
    OmSettings::instance()->setApplicationParam("Preview/volume", 55);
    QCOMPARE(ProgramHarness::run([](QWidget*) {}), 0);
    QCOMPARE(OmModalScript::log().size(), 0);
    QVERIFY(!OmSettings::instance()->applicationParam("MainWindow/Geometry").toByteArray().isEmpty());
    // What closing saves went through: the player's volume came back to the store.
    QCOMPARE(OmSettings::instance()->applicationParam("Preview/volume").toInt(), 55);
    // A missing key gives an invalid QVariant, so this checks that the key was written, whatever
    // its value.
    QVERIFY(OmSettings::instance()->applicationParam("Preview/enableVolume").isValid());
}

void TstMainEntry::startAndCloseAreQuiet_data()
{
    QTest::addColumn<QString>("showMode");
    QTest::newRow("list view") << "1";
    QTest::newRow("report view") << "2";
}

void TstMainEntry::startAndCloseAreQuiet()
{
    QFETCH(QString, showMode);
    QVERIFY(ProgramHarness::setProduct(
        ProgramHarness::paramsWith({ "switchVideoShowMode=0", "defaultVideoShowMode=" + showMode })));
    bool shown = false;
    // Created after the product is set, so that only the start and the close are listened to.
    StderrCapture capture;
    const int code = ProgramHarness::run([](QWidget*) {}, &shown);
    // Ends the capture before the checks, so that a failure is reported on the real standard
    // error.
    const QString written = capture.text();
    QCOMPARE(code, 0);
    QVERIFY(shown);
    QVERIFY2(written.isEmpty(), qPrintable(written));
}

void TstMainEntry::windowPlaceComesBack()
{
    // Taller than the window's contents ask for, so that sizing the window
    // after restoring it would show.
    QRect placed;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 placed = QRect(12, 20, frame->width(), frame->height() + 150);
                 frame->setGeometry(placed);
                 // Read back because the window may settle on another geometry than the one asked
                 // for; the second run is compared with what it really had.
                 placed = frame->geometry();
             }),
             0);
    QRect restored;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) { restored = frame->geometry(); }), 0);
    QCOMPARE(restored.size(), placed.size());
    // The position may be off by 4 pixels in all: 2 across and 2 down pass, 3 and 2 do not. The
    // size gets no such allowance.
    QVERIFY((restored.topLeft() - placed.topLeft()).manhattanLength() <= 4);
}

void TstMainEntry::earlyExits_data()
{
    QTest::addColumn<bool>("popUrl");
    QTest::addColumn<bool>("updatePasses");
    QTest::newRow("start only opens a web address") << true << true;
    QTest::newRow("forced update check fails") << false << false;
}

void TstMainEntry::earlyExits()
{
    QFETCH(bool, popUrl);
    QFETCH(bool, updatePasses);
    Shellkit::setAppUsedToPopUrl(popUrl);
    Shellkit::setForceUpdatedCheckResult(updatePasses);
    // Starts as true, so run() itself has to report that no window appeared.
    bool shown = true;
    const int code = ProgramHarness::run([](QWidget*) {}, &shown);
    // Put back before the checks, since a failing check returns at once and would leave the flags
    // set for later tests.
    Shellkit::setAppUsedToPopUrl(false);
    Shellkit::setForceUpdatedCheckResult(true);
    QCOMPARE(code, 0);
    QVERIFY(!shown);
    QCOMPARE(ProgramHarness::traceLines(m_trace), QStringList());
    // Nothing was left holding the guard: the next start runs.
    QVERIFY(ProgramHarness::run([](QWidget*) {}, &shown) == 0 && shown);
}

void TstMainEntry::anotherInstanceIsRaised()
{
    // The first instance is a child holding the guard; this process starts second.
    QProcess first;
    // The child's errors go to the test's output, while its standard output stays readable for the
    // two handshake lines.
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(QCoreApplication::applicationFilePath(), { "--hold" });
    // The run below must not begin until the child has the guard, or this process could take it
    // first.
    QVERIFY(first.waitForReadyRead(20000));
    QCOMPARE(first.readLine().trimmed(), QByteArray("holding"));

    bool shown = true;
    QCOMPARE(ProgramHarness::run([](QWidget*) {}, &shown), 0);
    QVERIFY(!shown);
    QVERIFY(first.waitForReadyRead(20000));
    QCOMPARE(first.readLine().trimmed(), QByteArray("raised"));
    QVERIFY(first.waitForFinished(20000));
    QVERIFY(ProgramHarness::traceLines(m_trace).filter("splash").isEmpty());
}

void TstMainEntry::aboutIcon_data()
{
    QTest::addColumn<QString>("param");
    QTest::addColumn<bool>("shown");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("one") << "1" << true;
    // Text that is not a number must hide the entry just as 0 does.
    QTest::newRow("zero") << "0" << false;
    QTest::newRow("not a number") << "abc" << false;
}

void TstMainEntry::aboutIcon()
{
    QFETCH(QString, param);
    QFETCH(bool, shown);
    auto params = ProgramHarness::defaultParams();
    params["isAboutIconShow"] = param;
    QVERIFY(ProgramHarness::setProduct(params));
    // Starts as the opposite of what is expected, so an action that is not found fails the test.
    bool visible = !shown;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 if (auto* about = frame->findChild<QAction*>("actionAbout"))
                     visible = about->isVisible();
             }),
             0);
    QCOMPARE(visible, shown);
}

void TstMainEntry::webPages_data()
{
    QTest::addColumn<QString>("startPage");
    QTest::addColumn<QString>("exitPage");
    QTest::addColumn<QStringList>("opened"); // in order, around the window's lines
    QTest::newRow("blanks open nothing") << "   "
                                         << "  " << QStringList({ "shown", "exit" });
    // The blanks around the address must be gone from the traced line.
    QTest::newRow("start page after the window")
        << " http://127.0.0.1:9/start "
        << "" << QStringList({ "shown", "url: http://127.0.0.1:9/start", "exit" });
    QTest::newRow("exit page at the end")
        << ""
        << "https://127.0.0.1:9/bye" << QStringList({ "shown", "url: https://127.0.0.1:9/bye", "exit" });
    QTest::newRow("other schemes refused")
        << "javascript:alert(1)"
        << "file:///etc/passwd" << QStringList({ "shown", "exit" });
}

void TstMainEntry::webPages()
{
    QFETCH(QString, startPage);
    QFETCH(QString, exitPage);
    QFETCH(QStringList, opened);
    auto params = ProgramHarness::defaultParams();
    params["previewPostUrl"] = startPage;
    params["previewPostUrlEx"] = exitPage;
    QVERIFY(ProgramHarness::setProduct(params));
    QCOMPARE(ProgramHarness::run([](QWidget*) {}), 0);
    QStringList seen;
    // The tails of the "shown" and "exit" lines do not matter here, so they shrink to one word;
    // addresses are kept whole and splash lines dropped.
    for (const QString& line : ProgramHarness::traceLines(m_trace)) {
        if (line.startsWith("shown:"))
            seen << "shown";
        else if (line.startsWith("exit:"))
            seen << "exit";
        else if (line.startsWith("url:"))
            seen << line;
    }
    QCOMPARE(seen, opened);
}

// The first instance for anotherInstanceIsRaised: holds the guard until a
// second start asks it to come forward.
static int holdGuard(int argc, char** argv)
{
    QApplication app(argc, argv);
    OmSingleInstance* guard = OmSingleInstance::instance();
    if (!guard->isAppRunnabled())
        return 1;
    QObject::connect(guard, &OmSingleInstance::raiseRequested, [] {
        std::printf("raised\n");
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    std::printf("holding\n");
    // Standard output is a pipe here and would be buffered; without the flush the parent would
    // wait in vain. The line comes after the signal is connected, so a request cannot arrive
    // unheard.
    std::fflush(stdout);
    // Ends the child if the parent never asks, so that it does not linger with the guard.
    QTimer::singleShot(30000, [] { QCoreApplication::exit(2); });
    const int code = app.exec();
    OmSingleInstance::release();
    return code;
}

int main(int argc, char** argv)
{
    // Checked before QtTest sees the arguments, which is why this program has its own main().
    if (argc > 1 && qstrcmp(argv[1], "--hold") == 0)
        return holdGuard(argc, argv);
    QApplication app(argc, argv);
    TstMainEntry test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainentry.moc"
