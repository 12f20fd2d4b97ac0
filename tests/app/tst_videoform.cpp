// The central list panel inside the running program: the getting-started
// page and its rows, the view mode, adding files, folders and drops, the
// list commands, the edit routes and how the preview follows the entry.
#include "modallog.h"
#include "cxdvditem.h"
#include "cxprofileallgroup.h"
#include "cxprofilebox.h"
#include "cxprofileitem.h"
#include "cxprofilegroup.h"
#include "cxprofilemodel.h"
#include "cxprofileview.h"
#include "cxvideoitemoperationdelegate.h"
#include "cxvideoitemprofiledelegate.h"
#include "cxvideomodel.h"
#include "cxvideomodelitem.h"
#include "cxvideoplayer.h"
#include "cxvideoview.h"
#include "editroute.h"
#include "ommodalscript.h"
#include "omsettings.h"
#include "programharness.h"
#include "testhome.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QSettings>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <cmath>

// The editors this build holds; controls leading to a missing one stay off.
#if __has_include("cxvideoeditdialog.h")
constexpr bool kHasEditDialog = true;
#else
// __has_include asks whether the header can be found on the include path. Turning the answer into
// a constant lets one expectation serve both kinds of build: editControlsFollowTheRoutes compares
// btn3DEdit with this value and so expects it off when the header is absent.
constexpr bool kHasEditDialog = false;
#endif
#if __has_include("cxvideoeditdlg.h")
// Found out separately from the edit dialog, so a build may have either editor without the other.
constexpr bool kHasCompactDialog = true;
#else
constexpr bool kHasCompactDialog = false;
#endif

using Params = QMap<QString, QString>;
// Needed for a Params column in addColumn and QFETCH. The alias is there because the macro takes
// one argument, and the comma in QMap<QString, QString> would split it into two.
Q_DECLARE_METATYPE(Params)

namespace {

Params with(const QStringList& pairs)
{
    return ProgramHarness::paramsWith(pairs);
}

QVariant stored(const QString& key)
{
    // Reads through a QSettings of its own on the settings file instead of asking OmSettings, so a
    // test sees what was stored. A missing key gives an invalid QVariant, which reads as 0 or as
    // an empty string.
    QSettings store(OmSettings::instance()->filePath(), QSettings::IniFormat);
    return store.value(key);
}

bool spinUntil(const std::function<bool()>& done)
{
    // Runs a nested event loop so the program goes on working while the test waits. The condition
    // is tried every 5 ms and may run many times, so it should only look at state. The result is
    // false if it still does not hold after 60 seconds.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    // Only keeps a broken build from hanging the suite.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    poll.start(5);
    // Checked once before the loop starts, so a condition that already holds costs no wait.
    if (!done())
        loop.exec();
    // Asked again because the loop also ends on the time limit, and the caller must be able to
    // tell the two apart.
    return done();
}

// Lets the add's progress run until the list closes it.
using modallog::runUntilClosed;

// Picks these names in the folder, as a user typing them would; records the
// folder the dialog opened in.
OmModalScript::DialogAction choose(const QString& folder, const QStringList& names, QString* openedIn = nullptr)
{
    // Everything is captured by value because the action runs later, when the dialog opens and the
    // caller's temporaries are gone. The openedIn pointer is copied too, so the string it points
    // to must live until then.
    return [=](QDialog* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        QVERIFY(files);
        if (openedIn)
            *openedIn = files->directory().absolutePath();
        // Comes after the opening folder was recorded, which this call would overwrite.
        files->setDirectory(folder);
        if (names.isEmpty()) {
            // Without names the folder itself is the choice, as the Add Folder dialog needs.
            files->selectFile(folder);
        } else {
            QStringList quoted;
            for (const QString& name : names)
                quoted << '"' + name + '"';
            // Qt's file dialog takes several names in one line when each is quoted, as in
            // "one.mp4" "two.mp4". The field exists only in Qt's own dialog, not in a native one.
            files->findChild<QLineEdit*>("fileNameEdit")->setText(quoted.join(' '));
        }
        dialog->accept();
    };
}

// Gathers the widgets a test drives, looked up once by object name. The pointers are borrowed from
// the frame, so a Panel is of use only inside the run callback, while the frame exists.
struct Panel
{
    QWidget* frame = nullptr;
    QStackedWidget* stack = nullptr;
    CxVideoView* view = nullptr;
    QObject* form = nullptr;

    explicit Panel(QWidget* f)
        : frame(f)
        , stack(f->findChild<QStackedWidget*>("stackedContent"))
        , view(f->findChild<CxVideoView*>("cxVideoView"))
        , form(f->findChild<QObject*>("cxVideoForm"))
    {
    }
    int rows() const { return view->model()->rowCount(); }
    // Calls the slot by name through the meta-object, so the form's class need not be known here.
    // The direct connection means the slot, and any dialog it runs, has finished when this
    // returns. The name must match the slot exactly, as the result of the call is not looked at.
    void invoke(const char* slot) const { QMetaObject::invokeMethod(form, slot, Qt::DirectConnection); }
};

// Under a real display, TRANSCODER_SHOT_DIR asks for pictures of the screen
// at the named steps, for people to look at; nothing is checked in them.
void screenShot(const char* name)
{
    // Without the variable it returns at once, so normal runs do not pay the half second that lets
    // the window finish painting.
    const QString folder = qEnvironmentVariable("TRANSCODER_SHOT_DIR");
    if (folder.isEmpty())
        return;
    QTest::qWait(500);
    QGuiApplication::primaryScreen()->grabWindow(0).save(folder + '/' + QLatin1String(name) + ".png");
}

// Quitting with entries in the list asks first.
void closeWithEntries(QWidget* frame)
{
    // Queued before close(), which asks its question while it runs. If the list is empty and
    // nothing is asked, the answer stays in the queue until init clears it.
    OmModalScript::pushButton(QMessageBox::Yes);
    frame->close();
}

void dropOn(QWidget* target, const QMimeData* data)
{
    // The enter event has to come first, because Qt delivers a drop only to a widget that took the
    // enter before it. sendEvent works at once, so the events and the data can live on the stack.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}

// gettingStartedRows walks this array and compares the visible names in its order, so the expected
// lists in the data rows must follow the same order. A row of the page that is not named here goes
// unchecked.
const char* const noteRows[] = { "frmVideoNote1", "frmOnlyVideoNote", "frmDVDNote1", "frmBDNote1", "frmMediaNote1",
                                 "frmEditNote2", "frmEditNote3", "frmEditNote4", "frmEditNote", "frmEditNote1",
                                 "frmNoEdit2", "frmHaveEdit3", "frmNoEdit3", "frmHaveEdit4" };

} // namespace

// Drives the list panel through its slots, buttons and signals inside the running program. A test
// sets the product parameters, hands run a callback that works on the frame and records what it
// sees in local variables, and compares them once the program has ended. Checks are kept mainly
// outside the callback because a failing QVERIFY returns only from the lambda it stands in. The
// media files are made once and shared by the tests, which must not change them.
class TstVideoForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void gettingStartedRows_data();
    void gettingStartedRows();
    void gettingStartedBorder_data();
    void gettingStartedBorder();
    void viewMode_data();
    void viewMode();
    void addFilesAndRemembersFolder();
    void fakeFileIsReportedAndNothingAdded();
    void addDialogShowsMediaUnderItsDefaultFilter();
    void addFolderTakesSupportedFilesRecursively();
    void drops_data();
    void drops();
    void contextMenuPassesPosition();
    void removeFollowsTheSelection();
    void propertiesShowTheCurrentEntry();
    void listCommands();
    void twoSelectedRowsDeleteOnce();
    void viewRowButtons();
    void rowButtonsStandOutOnTheSelectedRow();
    void rowProfilePopupFitsTheCatalogue();
    void editRoutes_data();
    void editRoutes();
    void editControlsFollowTheRoutes_data();
    void editControlsFollowTheRoutes();
    void previewFollowsTheCurrentEntry();
    void removeCurrentWhilePlaying();

private:
    bool makeClip(const QString& path, int seconds = 1);
    bool addMedia(const Panel& panel, const QStringList& names);

    TestHome m_home;
    QString m_media;
    // Where the built data lives, taken from the environment before the harness sets up its own
    // data folder. rowProfilePopupFitsTheCatalogue copies the shipped catalogue from here.
    QString m_builtData;
};

bool TstVideoForm::makeClip(const QString& path, int seconds)
{
    QDir().mkpath(QFileInfo(path).path());
    QProcess ffmpeg;
    // Needs the ffmpeg tool on the search path. The clip is 160x120 at 10 frames a second in
    // MPEG-4, the size and codec that propertiesShowTheCurrentEntry expects to read back. With -y
    // and -nostdin the tool never stops to ask a question.
    ffmpeg.start("ffmpeg", { "-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                             QString("testsrc=size=160x120:rate=10:duration=%1").arg(seconds), "-c:v", "mpeg4", path });
    // waitForFinished comes first because the exit code means nothing until the process has ended;
    // it is also false when ffmpeg could not be started or took over 60 seconds.
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0 && QFileInfo::exists(path);
}

void TstVideoForm::initTestCase()
{
    // QSignalSpy stores signal arguments as QVariant, so this pointer type must be registered
    // before twoSelectedRowsDeleteOnce can read it from a recorded signal.
    qRegisterMetaType<CxVideoModelItem*>();
    QVERIFY(m_home.isValid());
    m_builtData = qEnvironmentVariable("TRANSCODER_DATA_DIR");
    QVERIFY(ProgramHarness::prepare(m_home.path("data")));
    m_media = m_home.path("media");
    QVERIFY(makeClip(m_media + "/one.mp4"));
    QVERIFY(QFile::copy(m_media + "/one.mp4", m_media + "/two.mp4"));
    QVERIFY(QFile::copy(m_media + "/one.mp4", m_media + "/three.mp4"));
    // Long enough to be still playing while a test looks.
    QVERIFY(makeClip(m_media + "/long.mp4", 30));
    // The name has a supported suffix but the content is no media, so the file gets past the
    // dialog's filter and must be refused when it is opened.
    QFile fake(m_media + "/fake.mp4");
    QVERIFY(fake.open(QIODevice::WriteOnly));
    fake.write("not a video at all\n");
    fake.close();
    // A folder tree with supported files at two depths and files it skips.
    QVERIFY(QDir().mkpath(m_media + "/tree/sub/deeper"));
    QVERIFY(QFile::copy(m_media + "/one.mp4", m_media + "/tree/top.mp4"));
    QVERIFY(makeClip(m_media + "/tree/sub/deeper/low.mkv"));
    QFile notes(m_media + "/tree/sub/notes.txt");
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("notes\n");
    notes.close();
    // A playable clip under a suffix the folder test expects to be skipped. As its content is
    // good, it can be left out only by name.
    QVERIFY(QFile::copy(m_media + "/one.mp4", m_media + "/tree/sub/clip.flv"));
}

void TstVideoForm::init()
{
    OmModalScript::clear();
    // A mode of -1 stands for never stored, which makes the product's default apply. Settings
    // outlive a run, so a mode or folder left by one test would otherwise steer the next.
    OmSettings::instance()->setApplicationParam("VideoView/showMode", -1);
    OmSettings::instance()->setApplicationParam("Edit/LastVideoFilePath", QString());
    OmSettings::instance()->setApplicationParam("Edit/LastVideoFolder", QString());
    // Puts the default product back before each row. Tests that need other parameters call
    // setProduct again, before they start the program.
    QVERIFY(ProgramHarness::setProduct(ProgramHarness::defaultParams()));
}

void TstVideoForm::gettingStartedRows_data()
{
    QTest::addColumn<Params>("params");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("hidden"); // parts of visible rows

    // Put into the rows that test a product without zenith; the rows without it leave that
    // parameter at the harness default.
    const QString base = "zenithProduct=0";
    QTest::newRow("files only")
        << with({ base, "enableDVDInput=0", "enableBDInput=0" })
        << QStringList({ "frmVideoNote1", "frmEditNote2", "frmHaveEdit3", "frmHaveEdit4" }) << QStringList();
    QTest::newRow("files, audio output")
        << with({ base, "enableDVDInput=0", "enableBDInput=0", "isOnlyAudioOutput=1" })
        << QStringList({ "frmVideoNote1", "frmEditNote3", "frmHaveEdit3", "frmHaveEdit4" }) << QStringList();
    QTest::newRow("both discs, no files")
        << with({ base, "enableVideoInput=0" })
        << QStringList({ "frmDVDNote1", "frmEditNote4", "frmHaveEdit3", "frmHaveEdit4" }) << QStringList();
    QTest::newRow("files and Blu-ray, zenith")
        << with({ "enableDVDInput=0" })
        << QStringList({ "frmMediaNote1", "frmEditNote", "frmHaveEdit3", "frmHaveEdit4" }) << QStringList();
    QTest::newRow("files and DVD without editing")
        << with({ base, "enableBDInput=0", "notEnableEdit=1" })
        << QStringList({ "frmMediaNote1", "frmNoEdit2", "frmNoEdit3" }) << QStringList();
    // With all three inputs switched off the page is expected to fall back to showing the notes
    // for files, DVD, Blu-ray and mixed media together, rather than none.
    QTest::newRow("no input named")
        << with({ base, "enableVideoInput=0", "enableDVDInput=0", "enableBDInput=0" })
        << QStringList({ "frmVideoNote1", "frmDVDNote1", "frmBDNote1", "frmMediaNote1", "frmEditNote4",
                         "frmHaveEdit3", "frmHaveEdit4" })
        << QStringList();
    // Here the rows themselves are visible while two labels inside them must not be, which is why
    // hidden parts have a column of their own.
    QTest::newRow("fixed profile")
        << with({ "ProfileChangeDisabled=1", "profile_item_id=473" })
        << QStringList({ "frmOnlyVideoNote", "frmMediaNote1", "frmEditNote", "frmHaveEdit3", "frmHaveEdit4" })
        << QStringList({ "label_4", "lblBtn3D" });
}

void TstVideoForm::gettingStartedRows()
{
    QFETCH(Params, params);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, hidden);
    QVERIFY(ProgramHarness::setProduct(params));
    QStringList shown;
    QStringList hiddenShown;
    QString heading;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 auto* page = frame->findChild<QWidget*>("frmGettingStarted");
                 for (const char* name : noteRows) {
                     // isVisibleTo asks whether the row would show if the page did, so the answer
                     // does not depend on the page or the window being on screen at that moment.
                     if (page->findChild<QWidget*>(name)->isVisibleTo(page))
                         shown << name;
                 }
                 for (const QString& name : hidden) {
                     if (page->findChild<QWidget*>(name)->isVisibleTo(page))
                         hiddenShown << name;
                 }
                 heading = page->findChild<QLabel*>("lblGettingStarted")->text();
             }),
             0);
    QCOMPARE(shown, rows);
    QCOMPARE(hiddenShown, QStringList());
    QCOMPARE(heading, QString("Getting Started"));
}

void TstVideoForm::gettingStartedBorder_data()
{
    QTest::addColumn<QString>("border");
    QTest::addColumn<QString>("widths");
    // The text is used only when splitting it at single blanks gives exactly four parts; otherwise
    // the widths 3, 220, 130 and 3 apply.
    QTest::newRow("four numbers") << "1 2 3 4"
                                  << "border-width: 1px 2px 3px 4px;";
    QTest::newRow("empty") << ""
                           << "border-width: 3px 220px 130px 3px;";
    QTest::newRow("three numbers") << "1 2 3"
                                   << "border-width: 3px 220px 130px 3px;";
    QTest::newRow("five numbers") << "1 2 3 4 5"
                                  << "border-width: 3px 220px 130px 3px;";
    // The second blank yields an empty part, so this text counts as five parts and falls back to
    // the default.
    QTest::newRow("double blank") << "1  2 3 4"
                                  << "border-width: 3px 220px 130px 3px;";
    // Only the number of parts decides about the fallback. There are four here, so the text is
    // used, and the x that is no number becomes 0.
    QTest::newRow("not a number") << "1 x 3 4"
                                  << "border-width: 1px 0px 3px 4px;";
}

void TstVideoForm::gettingStartedBorder()
{
    QFETCH(QString, border);
    QFETCH(QString, widths);
    QVERIFY(ProgramHarness::setProduct(with({ "gettingStartedBorder=" + border })));
    QString sheet;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 sheet = frame->findChild<QWidget*>("frmGettingStarted")->styleSheet();
             }),
             0);
    // The sheet carries more than the border, so the test looks for the fragment and prints the
    // whole sheet if it is missing.
    QVERIFY2(sheet.contains(widths), qPrintable(sheet));
    QVERIFY2(sheet.contains("/getting_start_bg.png\")"), qPrintable(sheet));
}

void TstVideoForm::viewMode_data()
{
    QTest::addColumn<QString>("switchMode");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("defaultMode");
    QTest::addColumn<int>("mode");
    // Each row gives the switch, the stored mode, the default and the mode expected at the start.
    // A stored 3 opens as 2, a stored 4 gives way to the default 1, and with switching off a
    // stored 1 loses to the default 2.
    QTest::newRow("never stored, list default") << "1" << -1 << "1" << 1;
    QTest::newRow("never stored, empty default") << "1" << -1 << "" << 2;
    QTest::newRow("stored thumbnails open as report") << "1" << 3 << "1" << 2;
    QTest::newRow("stored out of range") << "1" << 4 << "1" << 1;
    QTest::newRow("switching off ignores the store") << "0" << 1 << "2" << 2;
}

void TstVideoForm::viewMode()
{
    QFETCH(QString, switchMode);
    QFETCH(int, stored);
    QFETCH(QString, defaultMode);
    QFETCH(int, mode);
    QVERIFY(ProgramHarness::setProduct(with({ "switchVideoShowMode=" + switchMode,
                                              "defaultVideoShowMode=" + defaultMode })));
    // Written before the program starts, because the stored mode is what it is expected to open
    // with. It replaces the -1 set by init.
    OmSettings::instance()->setApplicationParam("VideoView/showMode", stored);
    int opened = 0;
    QVariant writtenAtStart;
    int afterList = 0;
    int afterReport = 0;
    QVariant writtenAtEnd;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 Panel panel(frame);
                 opened = panel.view->viewMode();
                 // The leading colons are needed: the fetched variable named stored hides the
                 // function of the same name.
                 writtenAtStart = ::stored("VideoView/showMode");
                 panel.invoke("onViewListMode");
                 afterList = panel.view->viewMode();
                 panel.invoke("onViewReportMode");
                 afterReport = panel.view->viewMode();
                 writtenAtEnd = ::stored("VideoView/showMode");
             }),
             0);
    QCOMPARE(opened, mode);
    // The start writes back the mode it really opened with, so a stored 3 has become 2 and a
    // stored 4 the default before the user does anything.
    QCOMPARE(writtenAtStart.toInt(), mode);
    QCOMPARE(afterList, int(CxVideoView::ListMode));
    QCOMPARE(afterReport, int(CxVideoView::ReportMode));
    QCOMPARE(writtenAtEnd.toInt(), 2);
}

void TstVideoForm::addFilesAndRemembersFolder()
{
    int page = -1;
    QStringList names;
    int currentRow = -1;
    QString secondOpenedIn;
    int rowsAfterCancel = -1;
    QVariant remembered;
    QVariant rememberedAfterCancel;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 Panel panel(frame);
                 screenShot("getting-started");
                 // Queued actions are used up in the order the dialogs open: this one answers the
                 // file dialog, the next one the progress dialog of the add.
                 OmModalScript::pushDialogAction(choose(m_media, { "one.mp4", "two.mp4" }));
                 OmModalScript::pushDialogAction(runUntilClosed());
                 panel.invoke("onActAddVideo");
                 // Waits for the current entry as well as for the rows, because both are read
                 // below. If they do not arrive the frame is closed, since run would otherwise not
                 // return.
                 if (!spinUntil([&] { return panel.rows() == 2 && panel.view->currentItem().isValid(); })) {
                     closeWithEntries(frame);
                     return;
                 }
                 page = panel.stack->currentIndex();
                 for (int row = 0; row < panel.rows(); ++row)
                     names << panel.view->model()->index(row, 0).data().toString();
                 currentRow = panel.view->currentItem().row();
                 remembered = stored("Edit/LastVideoFilePath");
                 screenShot("list-report-mode");
                 panel.invoke("onViewListMode");
                 screenShot("list-list-mode");
                 panel.invoke("onViewReportMode");

                 // The next dialog opens where the last files came from; cancelling
                 // it adds and stores nothing.
                 OmModalScript::pushDialogAction([&](QDialog* dialog) {
                     secondOpenedIn = qobject_cast<QFileDialog*>(dialog)->directory().absolutePath();
                     dialog->reject();
                 });
                 // The add stored one.mp4, so two.mp4 is put in its place: if cancelling stored
                 // anything, the later comparison with two.mp4 would show it. The folder stays the
                 // same, so the dialog must still open there.
                 OmSettings::instance()->setApplicationParam("Edit/LastVideoFilePath", m_media + "/two.mp4");
                 panel.invoke("onActAddVideo");
                 QTest::qWait(50);
                 rowsAfterCancel = panel.rows();
                 rememberedAfterCancel = stored("Edit/LastVideoFilePath");
                 closeWithEntries(frame);
             }),
             0);
    QCOMPARE(page, 1);
    QCOMPARE(names.size(), 2);
    QVERIFY2(names.at(0).contains("one") && names.at(1).contains("two"), qPrintable(names.join(',')));
    // Row 1 is the second of the two files: the last one added becomes current.
    QCOMPARE(currentRow, 1);
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link, which would make two names of one file look different.
    QCOMPARE(QFileInfo(remembered.toString()).canonicalFilePath(), QFileInfo(m_media + "/one.mp4").canonicalFilePath());
    QCOMPARE(QFileInfo(secondOpenedIn).canonicalFilePath(), QFileInfo(m_media).canonicalFilePath());
    QCOMPARE(rowsAfterCancel, 2);
    QCOMPARE(rememberedAfterCancel.toString(), m_media + "/two.mp4");
}

void TstVideoForm::fakeFileIsReportedAndNothingAdded()
{
    QString info;
    QStringList failed;
    int rows = -1;
    int page = -1;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 Panel panel(frame);
                 bool reported = false;
                 OmModalScript::pushDialogAction(choose(m_media, { "fake.mp4" }));
                 OmModalScript::pushDialogAction(runUntilClosed());
                 // A third dialog after the file choice and the progress: the report of what could
                 // not be added. It is answered here so that its title and table can be read.
                 OmModalScript::pushDialogAction([&](QDialog* dialog) {
                     reported = true;
                     info = dialog->windowTitle();
                     auto* table = dialog->findChild<QTableWidget*>("tblFailedFiles");
                     // If the table is not found the loop does not run, and the list of failed
                     // names stays empty and fails the comparison instead of crashing.
                     for (int row = 0; table && row < table->rowCount(); ++row)
                         failed << QFileInfo(table->item(row, 0)->text()).fileName();
                     dialog->accept();
                 });
                 panel.invoke("onActAddVideo");
                 // The result can be ignored: on a timeout info and failed stay empty and the
                 // checks after the run fail.
                 spinUntil([&] { return reported; });
                 QTest::qWait(50);
                 rows = panel.rows();
                 page = panel.stack->currentIndex();
             }),
             0);
    QCOMPARE(info, QString("Add File"));
    QCOMPARE(failed, QStringList({ "fake.mp4" }));
    QCOMPARE(rows, 0);
    QCOMPARE(page, 0);
}

// The Add File dialog as the user sees it: Qt's own dialog, its first
// filter chosen, listing the folder through its own model.
void TstVideoForm::addDialogShowsMediaUnderItsDefaultFilter()
{
    QVERIFY(ProgramHarness::setProduct(with({ "input_set_id=2" })));
    const QString folder = m_home.path("shown");
    QVERIFY(QDir().mkpath(folder));
    // All five files have the same valid content, so notes.txt can only be kept out by its name.
    for (const char* name : { "clip.mp4", "clip.m4v", "clip.mkv", "clip.avi", "notes.txt" })
        QVERIFY(QFile::copy(m_media + "/one.mp4", folder + '/' + QLatin1String(name)));
    QString filter;
    QStringList listed;
    bool native = true;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 Panel panel(frame);
                 OmModalScript::pushDialogAction([&](QDialog* dialog) {
                     auto* files = qobject_cast<QFileDialog*>(dialog);
                     QVERIFY(files);
                     // Qt's own dialog is built from widgets, among them a list view of this name;
                     // a native dialog has none.
                     native = !files->findChild<QListView*>("listView");
                     files->setDirectory(folder);
                     filter = files->selectedNameFilter();
                     auto* list = files->findChild<QListView*>("listView");
                     QVERIFY(list);
                     const auto names = [list] {
                         QStringList shown;
                         const QModelIndex root = list->rootIndex();
                         for (int row = 0; row < list->model()->rowCount(root); ++row)
                             shown << list->model()->index(row, 0, root).data().toString();
                         // Sorted so that the comparison does not depend on the order in which the
                         // file model delivers its rows.
                         shown.sort();
                         return shown;
                     };
                     // The model reads the folder in the background.
                     spinUntil([&] { return names().size() >= 4; });
                     // The wait above ends at four names. This pause gives a fifth one, such as
                     // notes.txt, time to turn up and fail the test.
                     QTest::qWait(100);
                     listed = names();
                     screenShot("add-file-dialog");
                     dialog->reject();
                 });
                 panel.invoke("onActAddVideo");
             }),
             0);
    QVERIFY(!native);
    QVERIFY2(filter.startsWith("All Supported Files ("), qPrintable(filter));
    // Qt splits the patterns of a name filter at blanks. A semicolon would join them into one long
    // pattern that matches none of the files.
    QVERIFY2(!filter.contains(';'), qPrintable(filter));
    QCOMPARE(listed, QStringList({ "clip.avi", "clip.m4v", "clip.mkv", "clip.mp4" }));
}

void TstVideoForm::addFolderTakesSupportedFilesRecursively()
{
    // An input set without "all files": the folder walk keeps to its patterns.
    QVERIFY(ProgramHarness::setProduct(with({ "input_set_id=2" })));
    QStringList names;
    QVariant remembered;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 Panel panel(frame);
                 OmModalScript::pushDialogAction(choose(m_media + "/tree", {}));
                 OmModalScript::pushDialogAction(runUntilClosed());
                 panel.invoke("onActAddFolder");
                 spinUntil([&] { return panel.rows() >= 2; });
                 // Two rows are enough to end the wait above; the pause lets a wrongly taken
                 // clip.flv or notes.txt still arrive and be counted.
                 QTest::qWait(300);

                 for (int row = 0; row < panel.rows(); ++row)
                     names << panel.view->model()->index(row, 0).data().toString();
                 remembered = stored("Edit/LastVideoFolder");
                 closeWithEntries(frame);
             }),
             0);
    names.sort();
    QCOMPARE(names.size(), 2);
    QVERIFY2(names.at(0).contains("low") && names.at(1).contains("top"), qPrintable(names.join(',')));
    QCOMPARE(QFileInfo(remembered.toString()).canonicalFilePath(), QFileInfo(m_media + "/tree").canonicalFilePath());
}

void TstVideoForm::drops_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("rows");
    // Three targets with three kinds of data make nine rows. Only local files are expected to add
    // an entry, whichever part of the window they are dropped on.
    for (const char* target : { "list", "gettingStarted", "mainWindow" }) {
        QTest::newRow(qPrintable(QString("%1, files").arg(target))) << target << "files" << 1;
        QTest::newRow(qPrintable(QString("%1, text").arg(target))) << target << "text" << 0;
        QTest::newRow(qPrintable(QString("%1, web address").arg(target))) << target << "web" << 0;
    }
}

void TstVideoForm::drops()
{
    QFETCH(QString, target);
    QFETCH(QString, kind);
    QFETCH(int, rows);
    int added = -1;
    int page = -1;
    int asked = -1;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 Panel panel(frame);
                 // For the list it is the viewport that takes the drop, because item views receive
                 // their drag events there and not on the outer widget.
                 QWidget* on = target == "list"             ? panel.view->viewport()
                               : target == "gettingStarted" ? frame->findChild<QWidget*>("frmGettingStarted")
                                                            : frame->findChild<QMainWindow*>("MainWindow");
                 QMimeData data;
                 // The text is the path of a real clip, so the row shows that a path given as
                 // plain text is not taken for a file. The files kind mixes a local file with a
                 // web address and still expects one row.
                 if (kind == "text")
                     data.setText(m_media + "/one.mp4");
                 else if (kind == "web")
                     data.setUrls({ QUrl("http://example.org/two.mp4") });
                 else
                     data.setUrls({ QUrl::fromLocalFile(m_media + "/one.mp4"), QUrl("http://example.org/two.mp4") });
                 OmModalScript::pushDialogAction(runUntilClosed());
                 dropOn(on, &data);
                 if (rows > 0)
                     spinUntil([&] { return panel.rows() >= rows; });
                 // Gives an entry that should not come time to appear, which matters for the rows
                 // that expect none.
                 QTest::qWait(100);
                 added = panel.rows();
                 page = panel.stack->currentIndex();
                 // The log is read before closeWithEntries, whose question on closing could add an
                 // entry of its own.
                 asked = int(OmModalScript::log().size());
                 closeWithEntries(frame);
             }),
             0);
    QCOMPARE(added, rows);
    QCOMPARE(page, rows > 0 ? 1 : 0);
    // Nothing to add reaches no add at all: no progress, no failure report.
    if (rows == 0)
        QCOMPARE(asked, 0);
}

void TstVideoForm::contextMenuPassesPosition()
{
    QList<QPoint> asked;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 Panel panel(frame);
                 // The text form of the signal is used because the form is held as a plain QObject
                 // pointer, whose type does not show the signal to the compiler.
                 QSignalSpy spy(panel.form, SIGNAL(contextMenu(QPoint)));
                 emit frame->findChild<QWidget*>("frmGettingStarted")->customContextMenuRequested(QPoint(5, 7));
                 emit panel.view->customContextMenuRequested(QPoint(11, 13));
                 for (const QList<QVariant>& args : spy)
                     asked << args.at(0).toPoint();
             }),
             0);
    // The points must arrive exactly as the widgets sent them, not mapped to other coordinates.
    QCOMPARE(asked, QList<QPoint>({ QPoint(5, 7), QPoint(11, 13) }));
}

void TstVideoForm::removeFollowsTheSelection()
{
    QStringList left;
    int currentAfterDelete = -1;
    bool enabledWithSelection = false;
    bool enabledWithout = true;
    bool enabledWhenEmpty = true;
    int pageWhenEmpty = -1;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 Panel panel(frame);
                 auto* remove = frame->findChild<QToolButton*>("btnRemove");
                 QVERIFY(remove);
                 OmModalScript::pushDialogAction(choose(m_media, { "one.mp4", "two.mp4" }));
                 OmModalScript::pushDialogAction(runUntilClosed());
                 panel.invoke("onActAddVideo");
                 if (!spinUntil([&] { return panel.rows() == 2 && panel.view->currentItem().isValid(); })) {
                     closeWithEntries(frame);
                     return;
                 }
                 enabledWithSelection = remove->isEnabled();
                 // Removing is tied to the selection, not to the list having entries: two rows are
                 // still there when the button must be off.
                 panel.view->clearSelection();
                 QTest::qWait(20);
                 enabledWithout = remove->isEnabled();
                 // The Delete key on the list removes the selected row; the next one becomes current.
                 panel.view->setCurrentItem(panel.view->model()->index(0, 0));
                 QTest::qWait(20);
                 screenShot("remove-enabled");
                 QTest::keyClick(panel.view, Qt::Key_Delete);
                 for (int row = 0; row < panel.rows(); ++row)
                     left << panel.view->model()->index(row, 0).data().toString();
                 currentAfterDelete = panel.view->currentItem().row();
                 panel.invoke("onActRemoveAll");
                 QTest::qWait(20);
                 enabledWhenEmpty = remove->isEnabled();
                 pageWhenEmpty = panel.stack->currentIndex();
                 // No answer is queued for this close because the list is empty by now and nothing
                 // is asked.
                 frame->close();
             }),
             0);
    QVERIFY(enabledWithSelection);
    QVERIFY(!enabledWithout);
    QCOMPARE(left.size(), 1);
    QVERIFY2(left.first().contains("two"), qPrintable(left.join(',')));
    // Row 0 was removed, so the entry that followed it has moved up into row 0 and is current
    // there.
    QCOMPARE(currentAfterDelete, 0);
    QVERIFY(!enabledWhenEmpty);
    QCOMPARE(pageWhenEmpty, 0);
}

void TstVideoForm::propertiesShowTheCurrentEntry()
{
    QStringList seen;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 Panel panel(frame);
                 OmModalScript::pushDialogAction(choose(m_media, { "one.mp4" }));
                 OmModalScript::pushDialogAction(runUntilClosed());
                 panel.invoke("onActAddVideo");
                 if (!spinUntil([&] { return panel.rows() == 1 && panel.view->currentItem().isValid(); })) {
                     closeWithEntries(frame);
                     return;
                 }
                 // The same recorder serves both dialogs and notes the class name too, so the two
                 // lists match only if the button and the menu item open the same kind of dialog
                 // with the same values.
                 auto record = [&seen](QDialog* dialog) {
                     seen << QString::fromLatin1(dialog->metaObject()->className())
                          << dialog->findChild<QLabel*>("lblVideoCodec")->text()
                          << dialog->findChild<QLabel*>("lblResolution")->text();
                     dialog->accept();
                 };
                 // Both the panel's button and the File menu's item open it.
                 OmModalScript::pushDialogAction(record);
                 frame->findChild<QToolButton*>("btnProperties")->click();
                 OmModalScript::pushDialogAction(record);
                 frame->findChild<QAction*>("actionProperties")->trigger();
                 closeWithEntries(frame);
             }),
             0);
    // Codec and size are those makeClip gives to the clip.
    const QStringList one = { "CxVideoItemPropertyDlg", "mpeg4", "160*120" };
    QCOMPARE(seen, one + one);
}

namespace {

void selectRows(CxVideoView* view, const QList<int>& rows)
{
    // Works on the selection model directly, so several rows can be selected without choosing a
    // current one. The Rows flag extends each selection over all columns, and the short wait lets
    // the panel react before the test goes on.
    QItemSelectionModel* selection = view->selectionModel();
    selection->clearSelection();
    for (int row : rows)
        selection->select(view->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::qWait(20);
}

// The open cell editor of the list, if any.
QLineEdit* cellEditor(CxVideoView* view)
{
    // Editors are children of the viewport. A closed one may linger there hidden until Qt deletes
    // it, so only a visible one counts as open.
    for (QLineEdit* edit : view->viewport()->findChildren<QLineEdit*>())
        if (edit->isVisible())
            return edit;
    return nullptr;
}

QStringList informationBoxes()
{
    QStringList boxes;
    // Other kinds of boxes are passed over, so progress and file dialogs in the log do not disturb
    // the comparison.
    for (const OmModalScript::Entry& e : OmModalScript::log())
        if (e.kind == QLatin1String("information"))
            boxes << e.title + '|' + e.text;
    return boxes;
}

CxVideoPlayer::PlayerState playerState(QWidget* frame)
{
    return frame->findChild<CxVideoPlayer*>()->playerState();
}

} // namespace

// Adds these media through Add File and waits until they are listed; when
// that fails, the frame is closed and false returned.
bool TstVideoForm::addMedia(const Panel& panel, const QStringList& names)
{
    OmModalScript::pushDialogAction(choose(m_media, names));
    OmModalScript::pushDialogAction(runUntilClosed());
    panel.invoke("onActAddVideo");
    // The row count is compared with the number of names, so the list must be empty before the
    // call. On false the frame has been closed already, and the caller has to return without
    // touching it.
    if (spinUntil([&] { return panel.rows() == names.size() && panel.view->currentItem().isValid(); }))
        return true;
    closeWithEntries(panel.frame);
    return false;
}

// Merge, moves, rename (also F2), add output and check all on a list of three.
void TstVideoForm::listCommands()
{
    QStringList boxes;
    int rowsAfterMerge = -1;
    bool mergedExpanded = false;
    int currentAfterMerge = -1;
    QList<int> movedTo;
    QList<bool> movedExpanded;
    bool moveUpEnabledAtTop = true;
    QKeySequence renameKey;
    bool editorForOne = false;
    bool editorOnOutputCell = false;
    bool editorForTwo = true;
    int outputsBefore = -1;
    int outputsAfter = -1;
    QList<int> checks;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 Panel panel(frame);
                 if (!addMedia(panel, { "one.mp4", "two.mp4", "three.mp4" }))
                     return;
                 auto* model = qobject_cast<CxVideoModel*>(panel.view->model());
                 auto* merge = frame->findChild<QToolButton*>("btnMerge");

                 // One row cannot be merged: the user is told how.
                 panel.view->setCurrentItem(model->index(0, 0));
                 QTest::qWait(20);
                 // Queued before the click because the information box opens while the click is
                 // being handled.
                 OmModalScript::pushButton(QMessageBox::Ok);
                 merge->click();
                 boxes = informationBoxes();
                 // Two rows: a merged entry at the end, open and current.
                 selectRows(panel.view, { 0, 1 });
                 merge->click();
                 rowsAfterMerge = panel.rows();
                 // A plain QModelIndex does not follow its row when rows move, so merged is used
                 // only up to the first move; after that the current item is asked instead.
                 const QModelIndex merged = model->index(panel.rows() - 1, 0);
                 mergedExpanded = panel.view->isExpanded(merged);
                 currentAfterMerge = panel.view->currentItem().row();
                 screenShot("merged");

                 // The open merged entry keeps open wherever it moves.
                 auto moved = [&] {
                     // Expected in turn: to the top gives row 0, up from there stays at 0, down
                     // gives 1, to the bottom gives 3. The entry is looked up again each time
                     // because its index changes with the move.
                     const QModelIndex current = panel.view->currentItem();
                     movedTo << current.row();
                     movedExpanded << panel.view->isExpanded(current);
                 };
                 panel.view->setCurrentItem(merged);
                 QTest::qWait(20);
                 panel.invoke("onActMoveTop");
                 moved();
                 moveUpEnabledAtTop = frame->findChild<QToolButton*>("btnMoveUp")->isEnabled();
                 panel.invoke("onActMoveUp");
                 moved();
                 frame->findChild<QToolButton*>("btnMoveDown")->click();
                 moved();
                 panel.invoke("onActMoveBottom");
                 moved();

                 // Rename opens the Output Name cell of the single selected row.
                 const int outputColumn = model->keyColumn(CxVideoModelItem::cxvideo_column_output);
                 // The moves took the merged entry to the top and back to the end, so the order is
                 // one, two, three, merged again and row 1 is a plain entry.
                 panel.view->setCurrentItem(model->index(1, 0));
                 QTest::qWait(20);
                 // F2 is the Rename entry's shortcut (pressed for real it needs an
                 // active window, which the offscreen platform does not give).
                 auto* rename = frame->findChild<QAction*>("actionRename");
                 renameKey = rename->shortcut();
                 rename->trigger();
                 QTest::qWait(20);
                 QLineEdit* editor = cellEditor(panel.view);
                 editorForOne = editor != nullptr;
                 // The editor has no link to its cell that could be asked for, so its centre must
                 // lie within the rectangle of the Output Name cell. A column that does not exist
                 // is ruled out first.
                 editorOnOutputCell = editor && outputColumn >= 0
                                      && panel.view->visualRect(model->index(1, outputColumn))
                                             .contains(editor->geometry().center());
                 if (editor)
                     QTest::keyClick(editor, Qt::Key_Escape);
                 QTest::qWait(20);
                 // With two rows selected it would be unclear which one to rename, so no editor
                 // may open.
                 selectRows(panel.view, { 1, 2 });
                 panel.invoke("onActRename");
                 QTest::qWait(20);
                 editorForTwo = cellEditor(panel.view) != nullptr;

                 // A second output for the single selected entry.
                 panel.view->setCurrentItem(model->index(2, 0));
                 QTest::qWait(20);
                 CxVideoModelItem* item = model->itemByModelIndex(model->index(2, 0));
                 outputsBefore = item->outputCount(false);
                 panel.invoke("onActAddOutput");
                 // The item pointer was taken before the command, so the model is asked whether it
                 // still knows the item before it is read again. A lost item gives -1.
                 outputsAfter = model->isItemValid(item) ? item->outputCount(false) : -1;

                 panel.invoke("onActUncheckAll");
                 for (int row = 0; row < panel.rows(); ++row)
                     checks << model->index(row, 0).data(Qt::CheckStateRole).toInt();
                 panel.invoke("onActCheckAll");
                 for (int row = 0; row < panel.rows(); ++row)
                     checks << model->index(row, 0).data(Qt::CheckStateRole).toInt();
                 closeWithEntries(frame);
             }),
             0);
    QCOMPARE(boxes, QStringList { "Merge|Please select two or more files and click \"Merge\"." });
    QCOMPARE(rowsAfterMerge, 4);
    QVERIFY(mergedExpanded);
    QCOMPARE(currentAfterMerge, 3);
    QCOMPARE(movedTo, QList<int>({ 0, 0, 1, 3 }));
    QCOMPARE(movedExpanded, QList<bool>({ true, true, true, true }));
    QVERIFY(!moveUpEnabledAtTop);
    QCOMPARE(renameKey, QKeySequence(Qt::Key_F2));
    QVERIFY(editorForOne);
    QVERIFY(editorOnOutputCell);
    QVERIFY(!editorForTwo);
    QCOMPARE(outputsBefore, 1);
    QCOMPARE(outputsAfter, 2);
    // Four rows unchecked, then four checked: Qt::Unchecked is 0 and Qt::Checked is 2.
    QCOMPARE(checks, QList<int>({ 0, 0, 0, 0, 2, 2, 2, 2 }));
}

// Two selected rows: no current entry, nothing for the player, and one press
// of Delete removes both.
void TstVideoForm::twoSelectedRowsDeleteOnce()
{
    bool currentCleared = false;
    bool playEnabled = true;
    bool renameEnabled = true;
    bool audioEnabled = true;
    int removals = -1;
    QStringList left;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 Panel panel(frame);
                 if (!addMedia(panel, { "one.mp4", "two.mp4", "three.mp4" }))
                     return;
                 // Connected after the media were added, so changes made by the adding are not
                 // recorded.
                 QSignalSpy changed(panel.form, SIGNAL(currentItemChanged(CxVideoModelItem*, bool)));
                 selectRows(panel.view, { 0, 1 });
                 screenShot("two-selected");
                 // Only the last signal counts, because selecting row by row may send others on
                 // the way. It has to carry a null item and false.
                 currentCleared = !changed.isEmpty() && changed.last().at(0).value<CxVideoModelItem*>() == nullptr
                                  && !changed.last().at(1).toBool();
                 playEnabled = frame->findChild<CxVideoPlayer*>()->findChild<QToolButton*>("btnPlay")->isEnabled();
                 renameEnabled = frame->findChild<QToolButton*>("btnRename")->isEnabled();
                 audioEnabled = frame->findChild<QWidget*>("cmbAudioTrack")->isEnabled();
                 QSignalSpy waits(panel.view->model(), SIGNAL(rowsAboutToBeRemoved(QModelIndex, int, int)));
                 QTest::keyClick(panel.view, Qt::Key_Delete);
                 QTest::qWait(20);
                 removals = int(waits.size());
                 for (int row = 0; row < panel.rows(); ++row)
                     left << panel.view->model()->index(row, 0).data().toString();
                 closeWithEntries(frame);
             }),
             0);
    QVERIFY(currentCleared);
    QVERIFY(!playEnabled);
    QVERIFY(!renameEnabled);
    QVERIFY(!audioEnabled);
    // The two rows are neighbours and may go in one removal or one by one. More than two removals
    // would mean that one key press was handled twice.
    QVERIFY2(removals >= 1 && removals <= 2, qPrintable(QString::number(removals)));
    QCOMPARE(left.size(), 1);
    QVERIFY2(left.first().contains("three"), qPrintable(left.join(',')));
}

// The buttons on the current row of the list: play, pause and stop drive the
// preview; the moves and delete act as the panel's own buttons do.
void TstVideoForm::viewRowButtons()
{
    QList<int> states;
    QStringList order;
    int rowsAfterDelete = -1;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 Panel panel(frame);
                 if (!addMedia(panel, { "long.mp4", "one.mp4", "two.mp4" }))
                     return;
                 QAbstractItemModel* model = panel.view->model();
                 panel.view->setCurrentItem(model->index(0, 0));
                 QTest::qWait(20);
                 // The view's signals are emitted directly, as a press on the buttons in the row
                 // would do, so the test needs no button positions.
                 emit panel.view->triggerCurItemPlay();
                 states << playerState(frame);
                 emit panel.view->triggerCurItemPause();
                 // Pausing is not immediate, so the state is awaited; play and stop are expected
                 // to show at once.
                 spinUntil([&] { return playerState(frame) == CxVideoPlayer::PlayerPaused; });
                 states << playerState(frame);
                 emit panel.view->triggerCurItemStop();
                 states << playerState(frame);

                 // Starting from long, one, two: up changes nothing at the top, then each step
                 // down moves long by one row, giving one, two, long with row 2 current.
                 emit panel.view->triggerCurItemMoveUp();
                 emit panel.view->triggerCurItemMoveDown();
                 emit panel.view->triggerCurItemMoveDown();
                 for (int row = 0; row < panel.rows(); ++row)
                     order << model->index(row, 0).data().toString();
                 order << QString::number(panel.view->currentItem().row());
                 // One more step down at the end must do nothing, so the delete that follows still
                 // removes long and two rows remain.
                 emit panel.view->triggerCurItemMoveDown();
                 emit panel.view->triggerCurItemDelete();
                 QTest::qWait(20);
                 rowsAfterDelete = panel.rows();
                 closeWithEntries(frame);
             }),
             0);
    QCOMPARE(states, QList<int>({ CxVideoPlayer::PlayerPlaying, CxVideoPlayer::PlayerPaused,
                                  CxVideoPlayer::PlayerStopped }));
    QCOMPARE(order, QStringList({ "one", "two", "long", "2" }));
    QCOMPARE(rowsAfterDelete, 2);
}

namespace {

// WCAG's contrast ratio of two colours.
double contrast(const QColor& a, const QColor& b)
{
    // Each channel is made linear and weighted by how bright it looks. Black on white gives (1 +
    // 0.05) / (0 + 0.05) = 21 and equal colours give 1. The lighter one always goes on top, so the
    // order of the arguments does not matter.
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

int columnOf(QAbstractItemView* view, const char* delegateClass)
{
    // Finds the column by the class of its delegate, so the tests do not depend on the order of
    // the columns. The result is -1 when no column has such a delegate, and callers must check for
    // that.
    for (int column = 0; column < view->model()->columnCount(); ++column) {
        QAbstractItemDelegate* delegate = view->itemDelegateForColumn(column);
        if (delegate && delegate->inherits(delegateClass))
            return column;
    }
    return -1;
}

} // namespace

void TstVideoForm::rowButtonsStandOutOnTheSelectedRow()
{
    // Each button of the selected row has pixels that stand out from the
    // row's background as non-text controls must (3:1), in the list of the
    // active window (the selected blue) and while another window is active.
    QStringList faint;
    int checked = 0;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 Panel panel(frame);
                 if (!addMedia(panel, { "one.mp4", "two.mp4", "three.mp4" }))
                     return;
                 panel.invoke("onViewListMode");
                 QAbstractItemModel* model = panel.view->model();
                 panel.view->setCurrentItem(model->index(1, 0));
                 const int column = columnOf(panel.view, "CxVideoItemOperationDelegate");
                 QVERIFY(column >= 0);
                 // The cast is allowed because columnOf found this column by that very class name.
                 auto* delegate =
                     static_cast<CxVideoItemOperationDelegate*>(panel.view->itemDelegateForColumn(column));
                 const QModelIndex index = model->index(1, column);
                 // A plain second window that takes the activation away from the frame in the
                 // second pass.
                 QWidget other;
                 for (const bool active : { true, false }) {
                     QWidget* focus = active ? frame : &other;
                     focus->show();
                     focus->activateWindow();
                     QVERIFY(QTest::qWaitForWindowActive(focus));
                     // The rows show the active picture while the list has the focus.
                     if (active)
                         panel.view->setFocus(Qt::OtherFocusReason);
                     // The pointer is moved outside the frame so that no button is painted in its
                     // hover state.
                     QCursor::setPos(frame->mapToGlobal(QPoint(-50, -50)));
                     QTest::qWait(50);
                     screenShot(active ? "list-selected-row" : "list-selected-row-inactive");
                     const QRect cell = panel.view->visualRect(index);
                     QRect rects[CxVideoItemOperationDelegate::ButtonCount];
                     QVERIFY(delegate->buttonRects(index, cell, rects));
                     const QImage shot = panel.view->viewport()->grab().toImage();
                     // The grabbed image is in device pixels while the rectangles are in widget
                     // units, so each point is multiplied by this ratio before its colour is read.
                     const qreal ratio = shot.devicePixelRatio();
                     // The row's own background, right of the buttons.
                     const QColor background =
                         shot.pixelColor(QPoint(cell.right() - 3, cell.center().y()) * ratio);
                     for (int b = 0; b < CxVideoItemOperationDelegate::ButtonCount; ++b) {
                         // Buttons this row does not show have no valid rectangle and are left out
                         // of the count.
                         if (!rects[b].isValid())
                             continue;
                         double best = 1;
                         // The best pixel decides, not the average: a thin icon covers little of
                         // its rectangle but still has to reach a ratio of 3 somewhere.
                         for (int y = rects[b].top(); y <= rects[b].bottom(); ++y)
                             for (int x = rects[b].left(); x <= rects[b].right(); ++x)
                                 best = qMax(best, contrast(shot.pixelColor(QPoint(x, y) * ratio), background));
                         ++checked;
                         if (best < 3.0)
                             faint << QStringLiteral("button %1 %2: %3").arg(b).arg(active ? "active" : "inactive").arg(best);
                     }
                 }
                 closeWithEntries(frame);
             }),
             0);
    // Guards against a pass that measured nothing, which would leave faint empty as well. With the
    // same buttons in both passes this is four in each.
    QCOMPARE(checked, 8);
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join('\n')));
}

void TstVideoForm::rowProfilePopupFitsTheCatalogue()
{
    // The shipped catalogue, with its real names and descriptions.
    const QString catalogue = ProgramHarness::dataDir() + "/profile.db";
    const QString kept = m_home.path("fixture-profile.db");
    // QFile::rename does not overwrite an existing file, so a leftover of that name has to go
    // first.
    QFile::remove(kept);
    QVERIFY(QFile::rename(catalogue, kept));
    QVERIFY(QFile::copy(m_builtData + "/profile.db", catalogue));
    QVERIFY(ProgramHarness::setProduct(ProgramHarness::paramsWith({ "profile_group_id=4", "profile_item_id=1" })));
    // Runs on every way out from here on, including a failed check. It is needed because init in
    // this class does not build the catalogue again, so later tests would otherwise run on the
    // shipped one.
    const auto restore = qScopeGuard([&] {
        QFile::remove(catalogue);
        QFile::rename(kept, catalogue);
        ProgramHarness::setProduct(ProgramHarness::defaultParams());
    });
    QStringList cut;
    int profiles = 0;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 Panel panel(frame);
                 if (!addMedia(panel, { "one.mp4" }))
                     return;
                 panel.invoke("onViewListMode");
                 QAbstractItemModel* model = panel.view->model();
                 const int column = columnOf(panel.view, "CxVideoItemProfileDelegate");
                 QVERIFY(column >= 0);
                 const QModelIndex index = model->index(0, column);
                 panel.view->setCurrentItem(model->index(0, 0));
                 // A click on the profile cell opens its box, so emitting the signal stands in for
                 // the mouse.
                 emit panel.view->clicked(index);
                 CxProfileBox* box = nullptr;
                 // The viewport may hold more than one profile box, and the one whose popup is
                 // open is the visible one.
                 for (CxProfileBox* candidate : panel.view->viewport()->findChildren<CxProfileBox*>())
                     if (candidate->isVisible())
                         box = candidate;
                 QVERIFY(box);
                 CxProfileView* browser = box->profileView();
                 QVERIFY(browser && QTest::qWaitForWindowExposed(browser->window()));
                 screenShot("row-profile-popup");
                 auto* groups = browser->findChild<QAbstractItemView*>("lstGroup");
                 auto* items = browser->findChild<QAbstractItemView*>("lstItem");
                 CxProfileModel* catalogue = browser->profileModel();
                 QFont bold = groups->font();
                 bold.setWeight(QFont::Bold);
                 const int arrow = catalogue->moreIcon().width();
                 for (int i = 0; i < catalogue->rootGroup()->groupCount(); ++i) {
                     const CxProfileGroup* group = catalogue->rootGroup()->groupByIndex(i);
                     // The width a group row needs: icon, a gap of 10, the name in bold and the
                     // arrow. With an icon of 24, a name of 80 and an arrow of 8 that is 122, and
                     // a narrower viewport would cut the name.
                     const int needed = group->icon().width() + 10 + QFontMetrics(bold).horizontalAdvance(group->name()) + arrow;
                     if (needed > groups->viewport()->width())
                         cut << group->name();
                 }
                 CxProfileAllGroup* all = catalogue->groupAll();
                 profiles = all->itemCount();
                 for (int i = 0; i < profiles; ++i) {
                     const CxProfileItem* profile = all->item(i);
                     const int needed = profile->iconLarge().width() + 10
                                        + QFontMetrics(items->font()).horizontalAdvance(profile->description());
                     if (needed > items->viewport()->width())
                         cut << profile->description();
                 }
                 box->hidePopup();
                 closeWithEntries(frame);
             }),
             0);
    // An empty catalogue would have nothing to cut and pass the next check, so a fair number of
    // profiles is asked for first.
    QVERIFY(profiles > 10);
    QVERIFY2(cut.isEmpty(), qPrintable("cut: " + cut.join('\n')));
}

void TstVideoForm::editRoutes_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("zenith");
    QTest::addColumn<int>("target");
    // Pairs each command with its route in a zenith product and in any other. 3D and audio go to
    // the edit dialog in both; trim opens the segment editor only in the zenith product.
    QTest::addColumn<int>("page");
    namespace R = EditRoute;
    const struct
    {
        const char* name;
        R::Command command;
        R::Route zenith;
        R::Route other;
    } rows[] = {
        { "3D", R::Edit3D, { R::EditDialog, R::Page3D }, { R::EditDialog, R::Page3D } },
        { "Audio", R::EditAudio, { R::EditDialog, R::PageAudio }, { R::EditDialog, R::PageAudio } },
        { "Crop", R::EditCrop, { R::EditDialog, R::PageCrop }, { R::CompactDialog, R::TabCrop } },
        { "Effect", R::EditEffect, { R::EditDialog, R::PageEffect }, { R::CompactDialog, R::TabEffect } },
        { "Watermark", R::EditWatermark, { R::EditDialog, R::PageWatermark }, { R::CompactDialog, R::TabWatermark } },
        { "Edit", R::EditAll, { R::EditDialog, 4 }, { R::CompactDialog, R::TabEffect } },
        { "Trim", R::EditTrim, { R::SegmentEditor, 0 }, { R::CompactDialog, R::TabTrim } },
    };
    // Seven commands for two kinds of product make fourteen rows. Enum values are stored as int so
    // that the columns need no registered types.
    for (const auto& r : rows) {
        QTest::addRow("%s zenith", r.name) << int(r.command) << true << int(r.zenith.target) << r.zenith.page;
        QTest::addRow("%s other", r.name) << int(r.command) << false << int(r.other.target) << r.other.page;
    }
}

// Edit goes to the page the edit dialog was last left at (4 here).
void TstVideoForm::editRoutes()
{
    QFETCH(int, command);
    QFETCH(bool, zenith);
    QFETCH(int, target);
    QFETCH(int, page);
    // A plain function call, so no program is started. The 4 is the page last used: only Edit in a
    // zenith product is expected to return it, the other rows name a page of their own.
    const EditRoute::Route route = EditRoute::route(EditRoute::Command(command), zenith, 4);
    QCOMPARE(int(route.target), target);
    QCOMPARE(route.page, page);
}

void TstVideoForm::editControlsFollowTheRoutes_data()
{
    QTest::addColumn<QString>("zenith");
    QTest::newRow("zenith") << "1";
    QTest::newRow("other") << "0";
}

// A control whose editor is in the program is enabled for a video entry; one
// leading to an editor this build lacks is not, so no enabled control idles.
void TstVideoForm::editControlsFollowTheRoutes()
{
    QFETCH(QString, zenith);
    QVERIFY(ProgramHarness::setProduct(with({ "zenithProduct=" + zenith })));
    const bool editDialog = kHasEditDialog;
    const bool compactDialog = kHasCompactDialog;
    QMap<QString, bool> enabled;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 Panel panel(frame);
                 if (!addMedia(panel, { "long.mp4" }))
                     return;
                 QTest::qWait(20);
                 // Products without the segment editor show the Clip menu instead.
                 emit frame->findChild<QMenu*>(zenith == "1" ? "menuEdit" : "menuClip")->aboutToShow();
                 // Controls of both kinds of product are recorded in one go, but only those that
                 // belong to the product under test are compared below.
                 for (const char* name : { "btn3DEdit", "btnEdit", "btnTrim", "btnTrim2", "btnEffect", "btnCrop" })
                     enabled[name] = frame->findChild<QWidget*>(name)->isEnabled();
                 for (const char* name : { "actionTrim", "action3D", "actionCrop", "actionEffect", "actionWatermark",
                                           "actionTrim2", "actionCrop2", "actionEffect2", "actionWatermark2" })
                     enabled[name] = frame->findChild<QAction*>(name)->isEnabled();
                 closeWithEntries(frame);
             }),
             0);
    if (zenith == "1") {
        // Trim leads to the segment editor in this product, which depends on neither of the two
        // constants, so it must be enabled in each build.
        QCOMPARE(enabled["btnTrim"], true);
        QCOMPARE(enabled["actionTrim"], true);
        QCOMPARE(enabled["btn3DEdit"], editDialog);
        QCOMPARE(enabled["btnEdit"], editDialog);
        QCOMPARE(enabled["action3D"], editDialog);
        QCOMPARE(enabled["actionCrop"], editDialog);
        QCOMPARE(enabled["actionEffect"], editDialog);
        QCOMPARE(enabled["actionWatermark"], editDialog);
    } else {
        QCOMPARE(enabled["btnTrim2"], compactDialog);
        QCOMPARE(enabled["btnEffect"], compactDialog);
        QCOMPARE(enabled["btnCrop"], compactDialog);
        // btnEdit exists in both kinds of product but leads to a different editor in each, so here
        // it follows the compact dialog instead of the edit dialog.
        QCOMPARE(enabled["btnEdit"], compactDialog);
        QCOMPARE(enabled["actionTrim2"], compactDialog);
        QCOMPARE(enabled["actionCrop2"], compactDialog);
        QCOMPARE(enabled["actionEffect2"], compactDialog);
        QCOMPARE(enabled["actionWatermark2"], compactDialog);
    }
}

// A profile change of the current entry restarts a paused preview and stops
// a playing one; a change elsewhere in the row leaves the preview alone.
void TstVideoForm::previewFollowsTheCurrentEntry()
{
    bool paused = false;
    int stateRightAfter = -1;
    bool restarted = false;
    int stoppedAfterPlaying = -1;
    int profileSignals = -1;
    int stateAfterOtherColumn = -1;
    bool editRestarted = false;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 Panel panel(frame);
                 if (!addMedia(panel, { "long.mp4" }))
                     return;
                 auto* model = qobject_cast<CxVideoModel*>(panel.view->model());
                 CxVideoModelItem* item = model->itemByModelIndex(model->index(0, 0));
                 // Spied on throughout, so that the later change of the output column, which comes
                 // after the count is taken, cannot blur the expected two signals.
                 QSignalSpy profileChanged(panel.form, SIGNAL(currentItemProfileChanged(CxVideoModelItem*)));
                 panel.invoke("onViewTriggerCurItemPlay");
                 if (!spinUntil([&] { return playerState(frame) == CxVideoPlayer::PlayerPlaying; })) {
                     closeWithEntries(frame);
                     return;
                 }
                 panel.invoke("onViewTriggerCurItemPause");
                 paused = spinUntil([&] { return playerState(frame) == CxVideoPlayer::PlayerPaused; });
                 // Announces a change of the profile column without making one, which is enough
                 // because the panel reacts to the notice.
                 model->itemDataChanged(item, QString::fromLatin1(CxVideoModelItem::cxvideo_column_profile));
                 // Read at once: the preview stops within the call and starts again only when
                 // events are processed, so both halves can be seen separately.
                 stateRightAfter = playerState(frame);
                 restarted = spinUntil([&] { return playerState(frame) == CxVideoPlayer::PlayerPlaying; });
                 model->itemDataChanged(item, QString::fromLatin1(CxVideoModelItem::cxvideo_column_profile));
                 // The preview was playing this time and must stay stopped, so the wait gives an
                 // unwanted restart time to happen.
                 QTest::qWait(200);
                 stoppedAfterPlaying = playerState(frame);
                 profileSignals = int(profileChanged.size());

                 // The last change left the preview stopped. It is played and paused again because
                 // a restart is expected only from the paused state.
                 panel.invoke("onViewTriggerCurItemPlay");
                 spinUntil([&] { return playerState(frame) == CxVideoPlayer::PlayerPlaying; });
                 panel.invoke("onViewTriggerCurItemPause");
                 spinUntil([&] { return playerState(frame) == CxVideoPlayer::PlayerPaused; });
                 model->itemDataChanged(item, QString::fromLatin1(CxVideoModelItem::cxvideo_column_output));
                 QTest::qWait(50);
                 stateAfterOtherColumn = playerState(frame);
                 // A change of its edits restarts the paused preview as well.
                 model->notifyIndexEditDataChanged(model->index(0, 0));
                 editRestarted = spinUntil([&] { return playerState(frame) == CxVideoPlayer::PlayerPlaying; });
                 panel.invoke("onViewTriggerCurItemStop");
                 closeWithEntries(frame);
             }),
             0);
    QVERIFY(paused);
    QCOMPARE(stateRightAfter, int(CxVideoPlayer::PlayerStopped));
    QVERIFY(restarted);
    QCOMPARE(stoppedAfterPlaying, int(CxVideoPlayer::PlayerStopped));
    QCOMPARE(profileSignals, 2);
    QCOMPARE(stateAfterOtherColumn, int(CxVideoPlayer::PlayerPaused));
    QVERIFY(editRestarted);
}

// Removing the playing entry, then clearing the list under a playing preview:
// the panel, the main window and the player let go of the entries (run under
// the address sanitizer to see the difference).
void TstVideoForm::removeCurrentWhilePlaying()
{
    int rowsAfterRemove = -1;
    int stateAfterRemove = -1;
    int stateAfterClear = -1;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 Panel panel(frame);
                 if (!addMedia(panel, { "long.mp4", "one.mp4" }))
                     return;
                 QAbstractItemModel* model = panel.view->model();
                 panel.view->setCurrentItem(model->index(0, 0));
                 QTest::qWait(20);
                 panel.invoke("onViewTriggerCurItemPlay");
                 spinUntil([&] { return playerState(frame) == CxVideoPlayer::PlayerPlaying; });
                 // Removes the entry while the player still has it open, so the panel has to
                 // release the player before the item is gone.
                 frame->findChild<QToolButton*>("btnRemove")->click();
                 QTest::qWait(300);
                 rowsAfterRemove = panel.rows();
                 stateAfterRemove = playerState(frame);
                 // With long.mp4 removed, row 0 is now one.mp4.
                 panel.view->setCurrentItem(model->index(0, 0));
                 QTest::qWait(20);
                 panel.invoke("onViewTriggerCurItemPlay");
                 // That clip lasts only a second, so a short fixed wait is used to clear the list
                 // while it is still running.
                 QTest::qWait(100);
                 frame->findChild<QToolButton*>("btnRemoveAll")->click();
                 QTest::qWait(300);
                 stateAfterClear = playerState(frame);
                 // Opening the menu makes the window work out its entries again, now without any
                 // current item; a pointer kept to the removed one would be used here.
                 emit frame->findChild<QMenu*>("menuEdit")->aboutToShow();
                 frame->close();
             }),
             0);
    QCOMPARE(rowsAfterRemove, 1);
    QCOMPARE(stateAfterRemove, int(CxVideoPlayer::PlayerStopped));
    QCOMPARE(stateAfterClear, int(CxVideoPlayer::PlayerStopped));
}

// A disc leaving its drive takes its entry along; another drive's notice, or a
// second notice for the same drive, changes nothing.

QTEST_MAIN(TstVideoForm)
#include "tst_videoform.moc"
