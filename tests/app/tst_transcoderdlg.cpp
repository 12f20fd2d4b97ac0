// The conversion progress dialog over the real driver and engine: a run of
// several entries with its labels, logs and completion, outputs that cannot
// start, stopping, the shut-down countdown, and the dialogs that end a run.
#include "autoshutdowndlg.h"
#include "converterrordlg.h"
#include "convertfixture.h"
#include "cxdesktopservices.h"
#include "cxmissingfilesdlg.h"
#include "cxtranscoder.h"
#include "cxvideomodel.h"
#include "cxvideomodelitemcontainer.h"
#include "fakelistentries.h"
#include "modallog.h"
#include "ommodalscript.h"
#include "omresourcemgr.h"
#include "omsettings.h"
#include "transcoderdlg.h"

#include <QtTest>

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>

#include <memory>
#include <vector>

using namespace convtest;
using namespace modallog;

namespace {

// Polls about every 10 ms while events keep running, so the awaited thing can happen in this same
// thread. The condition is asked once more at the end, so the result reflects the state on return,
// even after a timeout.
bool waitUntil(const std::function<bool()>& done, int ms = 90000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QTest::qWait(10);
    return done();
}

// A file that cannot be opened gives a marker line instead of an empty list, so a comparison can
// tell it from an empty file. Empty lines are dropped, the one after a final line break included.
QStringList readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return { QStringLiteral("<missing>") };
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The next file dialog saves to this path.
OmModalScript::DialogAction saveTo(const QString& path)
{
    // The path is captured by value because the action runs later, when the dialog opens. A failed
    // check in here leaves only this action, not the test function around it.
    return [path](QDialog* d) {
        auto* chooser = qobject_cast<QFileDialog*>(d);
        QVERIFY(chooser);
        chooser->selectFile(path);
        // QFileDialog::accept() is protected but QDialog's is public, so the call goes through the
        // base class; being virtual, it still runs the file dialog's own version.
        static_cast<QDialog*>(chooser)->accept();
    };
}

} // namespace

class TestTranscoderDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void showsTimes_data();
    void showsTimes();
    void readsLengths_data();
    void readsLengths();
    void convertsEntryAfterEntry();
    void endsWithTheWholeLengthConverted();
    void outputThatCannotStartEndsInTheErrorList();
    void stopsOnlyWhenTheUserAgrees_data();
    void stopsOnlyWhenTheUserAgrees();
    void stopsBeforeTheFirstReport_data();
    void stopsBeforeTheFirstReport();
    void shutsDownOnlyWhenTheCountdownEndsAccepted_data();
    void shutsDownOnlyWhenTheCountdownEndsAccepted();
    void countsDown();
    void countdownOpensOnCancel();
    void exportsTheLists();
    void sizesTheRowHeader_data();
    void sizesTheRowHeader();

private:
    RecordEntry* addEntry(const QString& name, const QString& length = QStringLiteral("00:00:02"));
    QModelIndex indexOf(RecordEntry* e) const { return m_model->itemIndex(e, 0); }
    COOutput output(const QString& name) const { return outputFor(m_out->filePath(name)); }
    // Runs the dialog as the main window does, recording what the order label showed.
    // later: the scripts of the dialogs the run opens, in order.
    int run(TranscoderDlg& dlg, const QList<QModelIndex>& list, int total,
            const OmModalScript::DialogAction& duringRun = {},
            const QList<QList<OmModalScript::DialogAction>>& later = {});

    // Made once and kept for the whole class, because the long clip in it takes time to encode.
    // The output folder and the model below are new for each test function and each data row.
    QTemporaryDir m_media;
    QString m_longClip;
    std::unique_ptr<QTemporaryDir> m_out;
    std::unique_ptr<CxVideoModel> m_model;
    // One text for each output that started, so an entry with two outputs shows up twice.
    QStringList m_orders;
};

void TestTranscoderDlg::initTestCase()
{
    OmModalScript::setEnabled(true);
    // Long and slow to encode, so a run can be stopped in the middle.
    m_longClip = m_media.filePath(QStringLiteral("long.mp4"));
    // Needs the ffmpeg program on the path. The clip has 40 seconds at 25 frames each, that is
    // 1000 frames, encoded with the quickest preset because only its length matters.
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                   QStringLiteral("-i"), QStringLiteral("testsrc2=size=640x360:rate=25"), QStringLiteral("-t"),
                   QStringLiteral("40"), QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
                   QStringLiteral("ultrafast"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), m_longClip });
    QVERIFY(ffmpeg.waitForFinished(60000));
    QCOMPARE(ffmpeg.exitCode(), 0);
}

// Runs before each data row as well, so no row sees the files, entries or scripted dialogs of the
// one before.
void TestTranscoderDlg::init()
{
    OmModalScript::clear();
    // A run that reaches the power-off without expecting it aborts the test program here instead
    // of turning the machine off. Tests that do expect it install their own function afterwards.
    CxDesktopServices::setPowerOffFunction([] {
        qFatal("the real power-off was reached");
        return false;
    });
    m_out = std::make_unique<QTemporaryDir>();
    QVERIFY(m_out->isValid());
    m_model = std::make_unique<CxVideoModel>();
    // The null pointer ends the list of columns.
    static const char* const columns[] = { CxVideoModelItem::cxvideo_column_name, nullptr };
    m_model->setShownColumns(columns);
    m_orders.clear();
}

// Runs after a failed test too, which is why the settings and the power-off function are put back
// here and not at the end of the tests that change them.
void TestTranscoderDlg::cleanup()
{
    m_model.reset();
    m_out.reset();
    // The timing log lies in this folder; a leftover would add lines to the count in
    // convertsEntryAfterEntry().
    QDir(OmResourceMgr::instance()->testOutputDir()).removeRecursively();
    CxDesktopServices::setPowerOffFunction({});
    OmSettings::instance()->setApplicationParam(QStringLiteral("Conversion/DoneAction"), QStringLiteral("No Action"));
}

// The entry is in the model on return, so indexOf() works on it at once. Inputs and outputs are
// added through the returned pointer before the run starts.
RecordEntry* TestTranscoderDlg::addEntry(const QString& name, const QString& length)
{
    auto* entry = new RecordEntry(m_model.get(), name, length);
    m_model->rootItem()->insertItemNotify(entry, -1);
    return entry;
}

// Returns what exec() gives. That is 0 for each way of ending tried here, stopped or completed, so
// the tests tell the endings apart by files and messages.
int TestTranscoderDlg::run(TranscoderDlg& dlg, const QList<QModelIndex>& list, int total,
                           const OmModalScript::DialogAction& duringRun,
                           const QList<QList<OmModalScript::DialogAction>>& later)
{
    auto* order = dlg.findChild<QLabel*>(QStringLiteral("lblConvertOrder"));
    // Connected before the run starts, or the first output would be missed. The label is read at
    // the moment of the signal because the next output overwrites it.
    QMetaObject::Connection watch = connect(dlg.transcoder(), &CxTranscoder::convertStarted, this, [this, order] {
        m_orders << order->text();
    });
    // Waits inside the modal run until the run closes the dialog itself.
    OmModalScript::pushDialogAction([duringRun](QDialog* d) {
        // An empty action means that nothing is to happen during the run except waiting for its
        // end.
        if (duringRun)
            duringRun(d);
        // The action itself may have closed the dialog, so the wait uses a guarded pointer that
        // turns null should the dialog be destroyed.
        QPointer<QDialog> guard(d);
        waitUntil([guard] { return !guard || !guard->isVisible(); });
    });
    // Queued after the run's own action, since scripts are used up in the order dialogs open. Each
    // inner list holds the steps for one dialog.
    for (const QList<OmModalScript::DialogAction>& script : later)
        OmModalScript::pushDialogScript(script);
    dlg.setOutputDir(m_out->path());
    dlg.setWindowTitle(QStringLiteral("Transcoder"));
    dlg.setVideoModel(m_model.get());
    dlg.setTotalLength(total);
    dlg.setConvertList(list);
    dlg.show();
    // The run is under way before exec() blocks; from there the event loop of the modal dialog
    // drives it.
    dlg.startConvert();
    const int result = dlg.exec();
    // The watcher holds a pointer to a label of this dialog, so it goes when the run is over.
    disconnect(watch);
    return result;
}

void TestTranscoderDlg::showsTimes_data()
{
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("converted");
    QTest::addColumn<double>("elapsed");
    QTest::addColumn<QString>("remaining");
    // The figures fit elapsed * (total - converted) / converted: 50 * 450 / 150 is 150 seconds, or
    // 00:02:30.
    QTest::newRow("a quarter done after 50 s") << 600.0 << 150.0 << 50.0 << QStringLiteral("00:02:30");
    // There is no speed to reckon with yet, and dividing by the converted length would mean
    // dividing by zero; the answer is zero instead.
    QTest::newRow("nothing converted yet") << 600.0 << 0.0 << 50.0 << QStringLiteral("00:00:00");
    QTest::newRow("all converted") << 600.0 << 600.0 << 50.0 << QStringLiteral("00:00:00");
    // 90000 seconds remain, which is 25 hours; the text keeps the hours within one day and shows
    // 1.
    QTest::newRow("wraps after a day") << 90000.0 + 1 << 1.0 << 1.0 << QStringLiteral("01:00:00");
    // 2.9 * 6 / 4 is 4.35, shown as 4. Cutting the elapsed time to 2 first would give 3, so only
    // the result may be cut.
    QTest::newRow("fractions are cut") << 10.0 << 4.0 << 2.9 << QStringLiteral("00:00:04");
}

void TestTranscoderDlg::showsTimes()
{
    QFETCH(double, total);
    QFETCH(double, converted);
    QFETCH(double, elapsed);
    QFETCH(QString, remaining);
    QCOMPARE(TranscoderDlg::timeText(TranscoderDlg::remainingSeconds(total, converted, elapsed)), remaining);
}

void TestTranscoderDlg::readsLengths_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("seconds");
    // 1 * 3600 + 2 * 60 + 3 is 3723.
    QTest::newRow("h:m:s") << QStringLiteral("01:02:03") << 3723;
    QTest::newRow("zero") << QStringLiteral("00:00:00") << 0;
    // Text without a usable time counts as zero seconds, the same as a true 00:00:00, and is not
    // an error.
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("not a time") << QStringLiteral("n/a") << 0;
}

void TestTranscoderDlg::readsLengths()
{
    QFETCH(QString, text);
    QFETCH(int, seconds);
    QCOMPARE(TranscoderDlg::timeStringToSeconds(text), seconds);
}

// The engine's last progress report comes before the end: a finished file
// has converted its whole length, and the dialog's last word says so.
void TestTranscoderDlg::endsWithTheWholeLengthConverted()
{
    RecordEntry* entry = addEntry(QStringLiteral("clip"));
    entry->inputs.push_back(inputFor(fixture(QStringLiteral("h264_aac.mp4"))));
    entry->outputs.push_back(output(QStringLiteral("clip.mp4")));
    TranscoderDlg dlg;
    // The total of 2 seconds matches the default length given by addEntry().
    QCOMPARE(run(dlg, { indexOf(entry) }, 2), 0);
    QCOMPARE(dlg.findChild<QLabel*>(QStringLiteral("lblCurrentLength"))->text(),
             QStringLiteral("Converted length of the current file: 00:00:02 / 00:00:02"));
}

void TestTranscoderDlg::convertsEntryAfterEntry()
{
    // The first entry has two outputs, both counted as entry 1; a removed entry is skipped but counted.
    QVERIFY(QDir().mkpath(OmResourceMgr::instance()->testOutputDir()));
    const CIInput clip = inputFor(fixture(QStringLiteral("h264_aac.mp4")));
    RecordEntry* first = addEntry(QStringLiteral("first"));
    first->inputs.push_back(clip);
    first->outputs.push_back(output(QStringLiteral("first-a.mp4")));
    first->outputs.push_back(output(QStringLiteral("first-b.mp4")));
    RecordEntry* gone = addEntry(QStringLiteral("gone"));
    // The clip does run for two seconds; only the entry claims no length, which leaves the dialog
    // without a base for a percentage.
    RecordEntry* second = addEntry(QStringLiteral("second"), QStringLiteral("00:00:00"));
    second->inputs.push_back(clip);
    second->outputs.push_back(output(QStringLiteral("second.mp4")));
    // The indexes are taken while all three entries are still in the model, as the removal on the
    // next line takes the middle one out.
    const QList<QModelIndex> list { indexOf(first), indexOf(gone), indexOf(second) };
    m_model->rootItem()->removeItemNotify(gone);
    // Out of the list, but the run still holds its index; it goes after the dialog.
    const std::unique_ptr<RecordEntry> goneOwner(gone);

    TranscoderDlg dlg;
    bool busyShown = false;
    // Looked at as each output starts, because the busy bar is gone or hidden again by the time
    // run() returns. It counts as visible only while the dialog itself is shown.
    connect(dlg.transcoder(), &CxTranscoder::convertStarted, this, [&] {
        if (dlg.findChild<QWidget*>(QStringLiteral("label_2"))->isVisible())
            busyShown = true;
    });
    QCOMPARE(run(dlg, list, 6), 0);

    QCOMPARE(dlg.errorFileList(), QStringList());
    // All three files must hold picture and sound and last 2 seconds, give or take 0.3 for
    // container and frame rounding.
    for (const char* name : { "first-a.mp4", "first-b.mp4", "second.mp4" }) {
        const Probe p = ffprobe(m_out->filePath(QLatin1String(name)));
        QVERIFY2(p.ok && p.hasVideo && p.hasAudio, name);
        QVERIFY2(qAbs(p.duration - 2.0) < 0.3, name);
    }
    // The number is the place in the list, not a count of finished outputs: 1 comes twice for the
    // two outputs, 2 is skipped with the removed entry, and the total stays at 3.
    QCOMPARE(m_orders, (QStringList { QStringLiteral("Current: 1 / Total: 3"), QStringLiteral("Current: 1 / Total: 3"),
                                      QStringLiteral("Current: 3 / Total: 3") }));
    // The entry whose length reads 00:00:00 has only the busy bar.
    QVERIFY(busyShown);
    QCOMPARE(first->percentages.isEmpty(), false);
    // Exactly one message: the skipped entry raises neither an error nor a question.
    QCOMPARE(messageTexts(), QStringList { QStringLiteral("Conversion is completed.") });
    QCOMPARE(dlg.findChild<QProgressBar*>(QStringLiteral("progressTotal"))->value(), 100);

    QFileInfo log(OmResourceMgr::instance()->convertOutputLogPath());
    QVERIFY(log.size() > 0);
    const QStringList timing = readLines(OmResourceMgr::instance()->testOutputDir() + "/convert_log.txt");
    // One line for each output written, not for each entry: two for the first and one for the
    // last.
    QCOMPARE(timing.size(), 3);
    // A line is the full path, then the time taken in seconds with three decimals, such as
    // "/out/first-a.mp4: 0.412s".
    const QRegularExpression line(QStringLiteral("^.+/first-a\\.mp4: [0-9]+\\.[0-9]{3}s$"));
    QVERIFY2(line.match(timing.at(0)).hasMatch(), qPrintable(timing.at(0)));
}

// Three outputs fail for different reasons: an unknown encoder, no input, and a folder that cannot
// be one. The good entry comes last, so it is converted only if the run carries on past all of
// them.
void TestTranscoderDlg::outputThatCannotStartEndsInTheErrorList()
{
    const CIInput clip = inputFor(fixture(QStringLiteral("h264_aac.mp4")));
    RecordEntry* bad = addEntry(QStringLiteral("bad"));
    bad->inputs.push_back(clip);
    bad->outputs.push_back(outputFor(m_out->filePath(QStringLiteral("bad.mp4")), "mp4", "no_such_encoder"));
    RecordEntry* empty = addEntry(QStringLiteral("no inputs"));
    empty->outputs.push_back(output(QStringLiteral("empty.mp4")));
    // A destination folder that became a file meanwhile.
    const QString notFolder = m_out->filePath(QStringLiteral("was-a-folder"));
    {
        QFile f(notFolder);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    RecordEntry* gone = addEntry(QStringLiteral("gone"));
    gone->inputs.push_back(clip);
    // Its path leads through the plain file created above, so no folder can be made or opened
    // there.
    gone->outputs.push_back(output(QStringLiteral("was-a-folder/gone.mp4")));
    RecordEntry* good = addEntry(QStringLiteral("good"));
    good->inputs.push_back(clip);
    good->outputs.push_back(output(QStringLiteral("good.mp4")));

    const QString exported = m_out->filePath(QStringLiteral("error.txt"));
    QStringList shown;
    // If the list view is not found, nothing is collected and the size check after the run fails,
    // instead of a crash in here.
    auto listAndExport = [&shown](QDialog* d) {
        auto* view = d->findChild<QListView*>(QStringLiteral("convertErrorList"));
        for (int i = 0; view && i < view->model()->rowCount(); ++i)
            shown << view->model()->index(i, 0).data().toString();
        // The click opens the file dialog and returns only when that is closed, so the saveTo()
        // script runs inside it. The accept() that follows in this dialog's script then closes the
        // error list.
        d->findChild<QPushButton*>(QStringLiteral("btnExport"))->click();
    };
    TranscoderDlg dlg;
    // The script in run() gives up after 90 seconds by itself; staying below 60 shows that the
    // dialog closed on its own.
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(run(dlg, { indexOf(bad), indexOf(empty), indexOf(gone), indexOf(good) }, 8, {},
                 { { listAndExport, OmModalScript::accept() }, { saveTo(exported) } }),
             0);
    // Well before the wait of the run's script gives up.
    QVERIFY(clock.elapsed() < 60000);

    // In the order of the run and by file name alone, without the folder.
    const QStringList failed { QStringLiteral("bad.mp4"), QStringLiteral("empty.mp4"), QStringLiteral("gone.mp4") };
    QCOMPARE(dlg.errorFileList(), failed);
    // The list says why beside each name; the exported file keeps the names alone.
    QCOMPARE(shown.size(), failed.size());
    for (int i = 0; i < failed.size(); ++i) {
        QVERIFY2(shown.at(i).startsWith(failed.at(i) + QStringLiteral(": ")), qPrintable(shown.at(i)));
        // The 2 stands for the colon and the space: "bad.mp4" has 7 characters, so its line needs
        // more than 9, which means that some reason follows.
        QVERIFY2(shown.at(i).size() > failed.at(i).size() + 2, qPrintable(shown.at(i)));
    }
    QCOMPARE(shown.at(1), QStringLiteral("empty.mp4: The conversion cannot start: the entry has no input."));
    // Place 2 is the third failure, the output whose folder is a file; its reason must name that
    // folder.
    QVERIFY2(dlg.errorReasonList().at(2).contains(QStringLiteral("was-a-folder")), qPrintable(dlg.errorReasonList().at(2)));
    QCOMPARE(readLines(exported), failed);
    QVERIFY(ffprobe(m_out->filePath(QStringLiteral("good.mp4"))).ok);
    // A run with failures ends in the error list and must not claim completion as well.
    QVERIFY(!messageTexts().contains(QStringLiteral("Conversion is completed.")));
}

// There is no row for closing with No; closing is tried only with Yes, where the dialog goes away
// in the middle of the conversion.
void TestTranscoderDlg::stopsOnlyWhenTheUserAgrees_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("byClosing");
    QTest::newRow("No lets the run finish") << false << false;
    QTest::newRow("Yes stops it") << true << false;
    QTest::newRow("closing with Yes ends it at once") << true << true;
}

void TestTranscoderDlg::stopsOnlyWhenTheUserAgrees()
{
    QFETCH(bool, yes);
    QFETCH(bool, byClosing);
    RecordEntry* entry = addEntry(QStringLiteral("long"), QStringLiteral("00:00:40"));
    entry->inputs.push_back(inputFor(m_longClip));
    COOutput out = output(QStringLiteral("long-out.mp4"));
    // Slow enough that the run is still going when Stop is pressed.
    mgSetText(out.extraParams, QByteArray(yes ? "-preset veryslow" : "-preset ultrafast"));
    entry->outputs.push_back(out);

    // Held by pointer so that it can be destroyed at a chosen moment, right after run() returns.
    auto dlg = std::make_unique<TranscoderDlg>();
    QCOMPARE(run(*dlg, { indexOf(entry) }, 40,
                 [yes, byClosing](QDialog* d) {
                     auto* stop = d->findChild<QPushButton*>(QStringLiteral("btnConvertStop"));
                     // Waiting runs the event loop, so the conversion moves on meanwhile;
                     // stopsBeforeTheFirstReport() does without this wait for that reason.
                     QVERIFY(waitUntil([stop] { return stop->isEnabled(); }, 30000));
                     // For a look at the dialog mid-run (run under a real X server).
                     const QString shot = qEnvironmentVariable("TRANSCODER_TEST_SCREENSHOT");
                     if (yes && !shot.isEmpty()) {
                         QTest::qWait(1500);
                         d->screen()->grabWindow(d->winId()).save(shot);
                     }
                     // The answer is queued before the click, because the question is modal and
                     // the click does not return until it has been answered.
                     OmModalScript::pushButton(yes ? QMessageBox::Yes : QMessageBox::No);
                     if (byClosing)
                         d->close();
                     else
                         stop->click();
                 }),
             0);
    // The owner destroys the dialog right after its run, mid-conversion when it was closed.
    dlg.reset();
    const QStringList texts = messageTexts();
    // value() gives an empty string when the list is too short, so a question that was not asked
    // fails the comparison instead of stopping the program.
    QCOMPARE(texts.value(0), QStringLiteral("Are you sure to stop conversion?"));
    const QString target = m_out->filePath(QStringLiteral("long-out.mp4"));
    if (yes) {
        // After Yes the question is the only message; a stopped run does not report completion.
        QCOMPARE(texts.size(), 1);
        QVERIFY(!QFileInfo::exists(target));
        // The folder must hold no files at all, so a partial output left under another name would
        // be noticed too.
        QCOMPARE(QDir(m_out->path()).entryList(QDir::Files), QStringList());
    } else {
        QCOMPARE(texts.value(1), QStringLiteral("Conversion is completed."));
        // After No the output has the full 40 seconds of the clip, so asking has cut nothing off.
        QVERIFY(qAbs(ffprobe(target).duration - 40.0) < 0.5);
    }
}

void TestTranscoderDlg::stopsBeforeTheFirstReport_data()
{
    QTest::addColumn<bool>("byClosing");
    QTest::newRow("Stop") << false;
    QTest::newRow("closing") << true;
}

void TestTranscoderDlg::stopsBeforeTheFirstReport()
{
    QFETCH(bool, byClosing);
    {
        // Before any output has started: Yes ends the dialog at once.
        TranscoderDlg idle;
        // Only shown, with neither startConvert() nor exec(), so there is no run to stop and the
        // dialog can close at once.
        idle.show();
        QVERIFY(idle.findChild<QPushButton*>(QStringLiteral("btnConvertStop"))->isEnabled());
        OmModalScript::pushButton(QMessageBox::Yes);
        if (byClosing)
            idle.close();
        else
            QTest::keyClick(&idle, Qt::Key_Escape);
        // Checked directly after the event without any waiting: the dialog has to be gone by the
        // time the question returns.
        QVERIFY(!idle.isVisible());
        QCOMPARE(messageTexts(), QStringList { QStringLiteral("Are you sure to stop conversion?") });
    }
    // Removes the question logged by the idle dialog; otherwise the check at the end would find it
    // twice.
    OmModalScript::clear();
    RecordEntry* entry = addEntry(QStringLiteral("early"), QStringLiteral("00:00:40"));
    entry->inputs.push_back(inputFor(m_longClip));
    COOutput out = output(QStringLiteral("early-out.mp4"));
    // The slow preset keeps the first progress report far enough away for the stop to come before
    // it.
    mgSetText(out.extraParams, QByteArray("-preset veryslow"));
    entry->outputs.push_back(out);
    TranscoderDlg dlg;
    int reports = 0;
    // Remains -1 if the action did not run at all, so the check for 0 below proves that it did.
    int reportsAtStop = -1;
    connect(dlg.transcoder(), &CxTranscoder::progressChanged, this, [&reports] { ++reports; });
    QCOMPARE(run(dlg, { indexOf(entry) }, 40,
                 [&](QDialog* d) {
                     auto* stop = d->findChild<QPushButton*>(QStringLiteral("btnConvertStop"));
                     // Checked at once, without waiting: a wait would run events and might let the
                     // first report in.
                     QVERIFY(stop->isEnabled());
                     // Noted before the click, since events go on while the question is open and
                     // reports may arrive then.
                     reportsAtStop = reports;
                     OmModalScript::pushButton(QMessageBox::Yes);
                     if (byClosing)
                         d->close();
                     else
                         stop->click();
                 }),
             0);
    QCOMPARE(reportsAtStop, 0);
    QCOMPARE(messageTexts(), QStringList { QStringLiteral("Are you sure to stop conversion?") });
    QVERIFY(!QFileInfo::exists(m_out->filePath(QStringLiteral("early-out.mp4"))));
}

void TestTranscoderDlg::shutsDownOnlyWhenTheCountdownEndsAccepted_data()
{
    QTest::addColumn<bool>("shutDownNow");
    QTest::addColumn<bool>("powerOffAnswer");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("shut down now") << true << true << QStringList();
    // The answer does not matter in this row, because the power-off is not asked for after Cancel.
    QTest::newRow("cancel") << false << true << QStringList();
    QTest::newRow("power-off refused")
        << true << false
        << QStringList { QStringLiteral("The computer could not be shut down."), QStringLiteral("Conversion is completed.") };
}

void TestTranscoderDlg::shutsDownOnlyWhenTheCountdownEndsAccepted()
{
    QFETCH(bool, shutDownNow);
    QFETCH(bool, powerOffAnswer);
    QFETCH(QStringList, messages);
    // Has to be set before the dialog is built; the box is checked right after construction,
    // before any run.
    OmSettings::instance()->setApplicationParam(QStringLiteral("Conversion/DoneAction"), QStringLiteral("Shut Down"));
    RecordEntry* entry = addEntry(QStringLiteral("clip"));
    entry->inputs.push_back(inputFor(fixture(QStringLiteral("h264_aac.mp4"))));
    entry->outputs.push_back(output(QStringLiteral("clip.mp4")));

    // Declared before the dialog, so it outlives it: both functions below write into it by
    // reference. Sharing one list also records the order, save first and power-off second.
    QStringList calls;
    CxDesktopServices::setPowerOffFunction([&calls, powerOffAnswer] {
        calls << QStringLiteral("powerOff");
        return powerOffAnswer;
    });
    TranscoderDlg dlg;
    QVERIFY(dlg.findChild<QCheckBox*>(QStringLiteral("chkShutdown"))->isChecked());
    connect(&dlg, &TranscoderDlg::aboutToShutDown, this, [&calls] { calls << QStringLiteral("save"); });
    QString countdownText;
    auto countdown = [&countdownText, shutDownNow](QDialog* d) {
        // Read before the button is pressed, while the countdown still shows its starting value.
        countdownText = d->findChild<QLabel*>(QStringLiteral("lblShutDownCount"))->text();
        d->findChild<QPushButton*>(QString::fromLatin1(shutDownNow ? "btnOK" : "btnCancel"))->click();
    };
    QCOMPARE(run(dlg, { indexOf(entry) }, 2, {}, { { countdown } }), 0);

    QCOMPARE(dialogClasses().value(0), QStringLiteral("AutoShutDownDlg"));
    QCOMPARE(countdownText, QStringLiteral("System will be shut down in 20 second(s)."));
    // A refused power-off has the same two calls as a granted one: the save comes before the
    // answer is known and is not taken back.
    const QStringList expected = shutDownNow ? QStringList { QStringLiteral("save"), QStringLiteral("powerOff") } : QStringList();
    QCOMPARE(calls, expected);
    QCOMPARE(messageTexts(), messages);
}

// Nobody presses a button here: the countdown has to run from 2 to its end and accept the dialog
// by itself. The bar fills from 0 to its maximum while the number falls.
void TestTranscoderDlg::countsDown()
{
    AutoShutDownDlg dlg;
    dlg.setCountdown(2);
    auto* bar = dlg.findChild<QProgressBar*>(QStringLiteral("progressCounter"));
    auto* label = dlg.findChild<QLabel*>(QStringLiteral("lblShutDownCount"));
    QCOMPARE(label->text(), QStringLiteral("System will be shut down in 2 second(s)."));
    QCOMPARE(bar->value(), 0);
    QStringList seen;
    OmModalScript::pushDialogAction([&](QDialog* d) {
        // The condition also collects: each look adds the text if it differs from the last one
        // seen, so polling many times a second still gives one item per number. The first is the
        // text for 2, the second the text for 1.
        waitUntil([&] {
            if (seen.isEmpty() || seen.constLast() != label->text())
                seen << label->text();
            return !d->isVisible();
        },
                  10000);
    });
    QCOMPARE(dlg.exec(), int(QDialog::Accepted));
    QCOMPARE(seen.value(1), QStringLiteral("System will be shut down in 1 second(s)."));
    QCOMPARE(bar->value(), bar->maximum());
}

void TestTranscoderDlg::countdownOpensOnCancel()
{
    // Return and Space right after the countdown appears cancel it.
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Space }) {
        AutoShutDownDlg dlg;
        dlg.setCountdown(20);
        bool cancelFocused = false;
        bool cancelDefault = false;
        OmModalScript::pushDialogAction([&](QDialog* d) {
            auto* cancel = d->findChild<QPushButton*>(QStringLiteral("btnCancel"));
            cancelFocused = d->focusWidget() == cancel;
            // Both buttons are looked at, so that the other one being default as well does not go
            // unnoticed.
            cancelDefault = cancel->isDefault() && !d->findChild<QPushButton*>(QStringLiteral("btnOK"))->isDefault();
            // Space presses the button that has the focus and Return the default one, so Cancel
            // must be both for either key to cancel.
            QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, key);
        });
        QCOMPARE(dlg.exec(), int(QDialog::Rejected));
        QVERIFY(cancelFocused);
        QVERIFY(cancelDefault);
    }
}

// In each part the script for the file dialog is queued before the click, because the click blocks
// until that dialog is closed.
void TestTranscoderDlg::exportsTheLists()
{
    const QString errors = m_out->filePath(QStringLiteral("error.txt"));
    ConvertErrorDlg errorDlg;
    // The accented name shows that the list is written as UTF-8, which is how readLines() decodes
    // it.
    errorDlg.setErrorFileList({ QStringLiteral("a.mp4"), QStringLiteral("b é.mp4"), QStringLiteral("c.mp3") });
    QCOMPARE(errorDlg.findChild<QListView*>(QStringLiteral("convertErrorList"))->model()->rowCount(), 3);
    OmModalScript::pushDialogAction(saveTo(errors));
    errorDlg.findChild<QPushButton*>(QStringLiteral("btnExport"))->click();
    QCOMPARE(readLines(errors), (QStringList { QStringLiteral("a.mp4"), QStringLiteral("b é.mp4"), QStringLiteral("c.mp3") }));

    const QString missing = m_out->filePath(QStringLiteral("loadError.txt"));
    cxMissingFilesdlg missingDlg;
    missingDlg.setFileList({ QStringLiteral("/x/gone.avi") }, { QStringLiteral("No File.") });
    OmModalScript::pushDialogAction(saveTo(missing));
    missingDlg.findChild<QPushButton*>(QStringLiteral("btnExport"))->click();
    // Here the reason does go into the file, set off from the path by a tab, unlike the export of
    // conversion errors.
    QCOMPARE(readLines(missing), QStringList { QStringLiteral("/x/gone.avi\tNo File.") });

    // A target that cannot be written: the user is told and nothing else changes.
    OmModalScript::clear();
    // The folders on this path do not exist and the export is not to create them, so opening the
    // file fails.
    OmModalScript::pushDialogAction(saveTo(m_out->filePath(QStringLiteral("no/such/folder/error.txt"))));
    OmModalScript::pushButton(QMessageBox::Ok);
    errorDlg.findChild<QPushButton*>(QStringLiteral("btnExport"))->click();
    QCOMPARE(messageTexts(), QStringList { QStringLiteral("Failed to export the list.") });
    // The list exported earlier still has its three lines after the failed attempt.
    QCOMPARE(readLines(errors).size(), 3);
}

// The width grows by 10 for each further digit of the row count: 18 for one digit, 28 for two, 38
// for three. No rows are treated as one digit, and 9 and 10 sit on either side of the first step.
void TestTranscoderDlg::sizesTheRowHeader_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("width");
    QTest::newRow("0") << 0 << 18;
    QTest::newRow("9") << 9 << 18;
    QTest::newRow("10") << 10 << 28;
    QTest::newRow("100") << 100 << 38;
}

void TestTranscoderDlg::sizesTheRowHeader()
{
    QFETCH(int, rows);
    QFETCH(int, width);
    QCOMPARE(cxMissingFilesdlg::rowHeaderWidth(rows), width);
}

QTEST_MAIN(TestTranscoderDlg)
#include "tst_transcoderdlg.moc"
