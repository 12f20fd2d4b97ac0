// The running program's start-up notice, preview page, preferences route and
// the panel's hidden commands with their reports and lists.
#include "cxdiagnosticcommands.h"
#include "cxgpusupport.h"
#include "cxprofileallgroup.h"
#include "cxprofileitem.h"
#include "cxprofilemodel.h"
#include "cxvideomodel.h"
#include "mediaglue_records.h"
#include "modalhelpers.h"
#include "ommodalscript.h"
#include "omsettings.h"
#include "programharness.h"
#include "testhome.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QPushButton>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <cstring>

namespace {

// True only if ffmpeg ended within 60 seconds with exit code 0; a program that cannot be started
// also gives false. -nostdin keeps it from waiting for input and -y lets it overwrite files.
bool ffmpeg(const QStringList& args)
{
    QProcess p;
    p.start("ffmpeg", QStringList { "-hide_banner", "-loglevel", "error", "-nostdin", "-y" } + args);
    return p.waitForFinished(60000) && p.exitCode() == 0;
}

// Returns an action that runs later, when the dialog is open, so the folder is captured by value.
OmModalScript::DialogAction chooseFolder(const QString& folder)
{
    return [folder](QDialog* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        QVERIFY(files);
        files->setDirectory(folder);
        files->selectFile(folder);
        dialog->accept();
    };
}

OmModalScript::DialogAction chooseFiles(const QString& folder, const QString& name)
{
    return [=](QDialog* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        QVERIFY(files);
        files->setDirectory(folder);
        // Types into the name field of Qt's own file dialog, which a native dialog would not have.
        // The quotes are the form in which that field takes a list of names.
        files->findChild<QLineEdit*>("fileNameEdit")->setText('"' + name + '"');
        dialog->accept();
    };
}

// Looks up a command of the panel by its keys, so a test can trigger it without keyboard focus.
// The frame must hold a "cxVideoForm"; the result is null if no action has those keys.
QAction* shortcut(QWidget* frame, QKeySequence keys)
{
    auto* form = frame->findChild<QWidget*>("cxVideoForm");
    for (QAction* a : form->actions())
        if (a->shortcut() == keys)
            return a;
    return nullptr;
}

// Failures come back as a single marker line, so a later comparison shows what went wrong. Each
// line must end in CRLF: "a\r\nb\r\n" splits into "a", "b" and an empty rest, which is dropped,
// leaving two lines.
QStringList reportLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return { QStringLiteral("<missing>") };
    const QByteArray all = f.readAll();
    if (!all.endsWith("\r\n"))
        return { QStringLiteral("<no CRLF at the end>") };
    QStringList lines = QString::fromUtf8(all).split(QStringLiteral("\r\n"));
    lines.removeLast();
    return lines;
}

// With entries in the list, closing asks a question that blocks inside close(), so the Yes has to
// be queued first.
void closeWithEntries(QWidget* frame)
{
    OmModalScript::pushButton(QMessageBox::Yes);
    frame->close();
}

} // namespace

// Modal dialogs block the code that opens them, so each test queues its answers in OmModalScript
// before it triggers a command. The order of the queue must follow the order in which the dialogs
// open.
class TstMainExtras : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void mediaInfoReports();
    void reportPathsStayInTheTarget_data();
    void reportPathsStayInTheTarget();
    void collectFilesSurvivesALinkLoop();
    void missingOutputsAreListed();
    void addWithEveryProfile();
    void gpuNoticeAtStartUp_data();
    void gpuNoticeAtStartUp();
    void previewPageOpensOnceAfterConstruction();
    void acceptedPreferencesReachTheWindow();

private:
    TestHome m_home;
    QString m_media;
    QString m_trace;
};

// Builds the source tree the tests share: a/three.mkv, silent.mp4, gone/other.mp4, notes.txt and
// an empty a/deep. It is made once; tests write their results to folders outside it.
void TstMainExtras::initTestCase()
{
    QVERIFY(m_home.isValid());
    QVERIFY(ProgramHarness::prepare(m_home.path("data")));
    m_trace = m_home.path("trace.txt");
    m_media = m_home.path("media");
    QDir().mkpath(m_media + "/src/a/deep");
    QDir().mkpath(m_media + "/src/gone");
    QFile srt(m_media + "/t.srt");
    QVERIFY(srt.open(QIODevice::WriteOnly));
    srt.write("1\n00:00:00,000 --> 00:00:01,000\nhello\n");
    // Closed before ffmpeg runs, so that the subtitle text is on disk when it is read.
    srt.close();
    // Three audio streams with languages and one text stream.
    QVERIFY(ffmpeg({ "-f", "lavfi", "-i", "testsrc=size=160x120:rate=10:duration=1", "-f", "lavfi", "-i",
                     "sine=f=440:d=1", "-f", "lavfi", "-i", "sine=f=550:d=1", "-f", "lavfi", "-i", "sine=f=660:d=1",
                     "-i", m_media + "/t.srt", "-map", "0", "-map", "1", "-map", "2", "-map", "3", "-map", "4",
                     "-c:v", "mpeg4", "-c:a", "aac", "-ac", "2", "-c:s", "srt", "-metadata:s:a:0", "language=eng",
                     "-metadata:s:a:1", "language=ger", "-metadata:s:a:2", "language=fre", "-metadata:s:s:0",
                     "language=spa", m_media + "/src/a/three.mkv" }));
    // A clip with video only, for the report with no audio streams.
    QVERIFY(ffmpeg({ "-f", "lavfi", "-i", "testsrc=size=160x120:rate=10:duration=1", "-c:v", "mpeg4",
                     m_media + "/src/silent.mp4" }));
    // A copy that can be probed, so a missing report for it can only be due to its folder missing
    // below the target.
    QVERIFY(QFile::copy(m_media + "/src/silent.mp4", m_media + "/src/gone/other.mp4"));
    QFile notes(m_media + "/src/notes.txt");
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("not media\n");
}

// The settings are emptied as well, because tests here store a destination and a preview address
// that would otherwise carry over.
void TstMainExtras::init()
{
    QFile::remove(m_trace);
    OmModalScript::clear();
    OmSettings::instance()->clear();
    QVERIFY(ProgramHarness::setProduct(ProgramHarness::defaultParams()));
}

// QtTest runs this after a failed test too, so neither the substituted graphics answers nor the
// trace variable stay behind.
void TstMainExtras::cleanup()
{
    CxGpuSupport::setAnswersFunction({});
    qunsetenv("TRANSCODER_TRACE_FILE");
}

void TstMainExtras::mediaInfoReports()
{
    const QString target = m_home.path("reports");
    QDir().mkpath(target + "/a"); // no "gone" and no "a/deep" below the target
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 // The command asks for the source folder first, then the target, and ends with a
                 // message box.
                 OmModalScript::pushDialogAction(chooseFolder(m_media + "/src"));
                 OmModalScript::pushDialogAction(chooseFolder(target));
                 OmModalScript::pushButton(QMessageBox::Ok);
                 QAction* command = shortcut(frame, QKeySequence("Ctrl+Shift+Alt+I"));
                 // A failed check in here leaves only the lambda; the run goes on to its end, but
                 // the test still counts as failed.
                 QVERIFY(command);
                 command->trigger();
             }),
             0);
    const QList<OmModalScript::Entry> log = OmModalScript::log();
    QVERIFY(!log.isEmpty());
    QCOMPARE(log.last().text, QString("OK!"));

    const QStringList three = reportLines(target + "/a/three.mkv.txt");
    // 24 lines are 8 general ones (0 to 7), 9 for video (8 to 16) and 7 for audio (17 to 23).
    // Three audio streams still give a single audio section.
    QCOMPARE(three.size(), 24);
    QCOMPARE(three.at(0), QString("General"));
    QCOMPARE(three.at(1), QString("Count of video streams\t:\t1"));
    QCOMPARE(three.at(2), QString("Count of audio streams\t:\t3"));
    QCOMPARE(three.at(3), QString("Count of text streams\t:\t1"));
    // The languages stand in stream order with one backslash between them; the doubled one is only
    // C++ escaping.
    QCOMPARE(three.at(4), QString("Audio_Language_List\t:\teng\\ger\\fre"));
    QCOMPARE(three.at(5), QString("Text_Language_List\t:\tspa"));
    // Taken from the file itself, since the encoded size depends on the ffmpeg in use.
    QCOMPARE(three.at(6), QString("File size\t:\t%1").arg(QFileInfo(m_media + "/src/a/three.mkv").size()));
    // Only the leading 1 is checked, as the container may run slightly over one second.
    QVERIFY2(three.at(7).startsWith("Duration\t:\t1"), qPrintable(three.at(7)));
    QCOMPARE(three.at(8), QString("Video"));
    QCOMPARE(three.at(10), QString("Width\t:\t160"));
    QCOMPARE(three.at(11), QString("Height\t:\t120"));
    QCOMPARE(three.at(16), QString("video_codec\t:\tmpeg4"));
    QCOMPARE(three.at(17), QString("Audio"));
    QCOMPARE(three.at(18), QString("Codec\t:\taac"));
    QCOMPARE(three.at(19), QString("Channel(s)\t:\t2"));
    QCOMPARE(three.at(21), QString("Sampling rate\t:\t44100"));

    const QStringList silent = reportLines(target + "/silent.mp4.txt");
    // The same 8 general and 9 video lines make 17; without an audio stream the audio section is
    // left out altogether.
    QCOMPARE(silent.size(), 17);
    QCOMPARE(silent.at(2), QString("Count of audio streams\t:\t0"));
    QCOMPARE(silent.at(4), QString("Audio_Language_List\t:\t"));
    // No report where the sub-folder is missing below the target, none for
    // what cannot be probed, and none beside the target.
    QVERIFY(!QFileInfo::exists(target + "/gone"));
    QVERIFY(!QFileInfo::exists(target + "/notes.txt.txt"));
    // This is the name that results if target and relative path are joined without a slash:
    // "reports" + "silent.mp4.txt".
    QVERIFY(!QFileInfo::exists(m_home.path("reportssilent.mp4.txt")));
}

void TstMainExtras::reportPathsStayInTheTarget_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("report");
    // The source prefix "/s" is replaced by "/t" and ".txt" is added to the full name, so
    // "/s/a/b.mp4" gives "/t/a/b.mp4.txt".
    QTest::newRow("below") << "/s"
                           << "/s/a/b.mp4"
                           << "/t/a/b.mp4.txt";
    // A slash at the end of the source must neither double nor swallow the one in the result.
    QTest::newRow("source with slash") << "/s/"
                                       << "/s/b.mp4"
                                       << "/t/b.mp4.txt";
    // A file that does not lie below the source gets an empty path, meaning no report.
    QTest::newRow("outside") << "/s"
                             << "/x/b.mp4"
                             << "";
    // The literal holds one backslash, an ordinary character in a Unix file name; turning it into
    // a separator would move the report to another folder.
    QTest::newRow("backslash kept") << "/s"
                                    << "/s/a\\b.mp4"
                                    << "/t/a\\b.mp4.txt";
}

void TstMainExtras::reportPathsStayInTheTarget()
{
    QFETCH(QString, source);
    QFETCH(QString, file);
    QFETCH(QString, report);
    QCOMPARE(CxDiagnosticCommands::reportPath(source, "/t", file), report);
}

void TstMainExtras::collectFilesSurvivesALinkLoop()
{
    const QString root = m_home.path("loop");
    QDir().mkpath(root + "/b");
    QFile(m_media + "/src/silent.mp4").copy(root + "/b/z.mp4");
    QFile(m_media + "/src/silent.mp4").copy(root + "/a.mp4");
    // The link leads from inside the tree back to its root, so a walk that followed it would find
    // the same files again at every turn.
    QVERIFY(QFile::link(root, root + "/b/back"));
    QStringList files;
    CxDiagnosticCommands::collectFiles(files, root);
    // The order counts too: the file directly in the root comes before the one in the sub-folder.
    QCOMPARE(files, QStringList({ root + "/a.mp4", root + "/b/z.mp4" }));
    QStringList none;
    CxDiagnosticCommands::collectFiles(none, root + "/nothing");
    QVERIFY(none.isEmpty());
}

void TstMainExtras::missingOutputsAreListed()
{
    const QString out = m_home.path("check");
    QDir().mkpath(out);
    QStringList info;
    QStringList rows;
    int headerWidth = 0;
    const QString exported = m_home.path("loadError-here.txt");
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 auto* model = frame->findChild<QWidget*>("cxVideoForm")->findChild<CxVideoModel*>();
                 // Adding a file opens two dialogs: the chooser, and a second one that
                 // runUntilClosed() handles.
                 OmModalScript::pushDialogAction(chooseFiles(m_media + "/src", "silent.mp4"));
                 OmModalScript::pushDialogAction(runUntilClosed());
                 QMetaObject::invokeMethod(frame->findChild<QObject*>("cxVideoForm"), "onActAddVideo");
                 // The entry may appear only after the call has returned, so this keeps events
                 // running until it is there, for up to 60 seconds.
                 QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), 1, 60000);
                 // This folder is empty, so the output of the single entry has to be reported as
                 // missing.
                 OmModalScript::pushDialogAction(chooseFolder(out));
                 // The first step reads the dialog and clicks export, the second closes it.
                 // Everything needed is copied out here, because the dialog is gone by the time
                 // the checks run.
                 OmModalScript::pushDialogScript({ [&](QDialog* d) {
                                                      info << d->windowTitle() << d->findChild<QLabel*>("lblInfo")->text();
                                                      auto* table = d->findChild<QTableWidget*>("tblFailedFiles");
                                                      for (int r = 0; r < table->rowCount(); ++r)
                                                          rows << table->item(r, 0)->text() + "|" + table->item(r, 1)->text();
                                                      headerWidth = table->verticalHeader()->minimumWidth();
                                                      d->findChild<QPushButton*>("btnExport")->click();
                                                  },
                                                   OmModalScript::accept() });
                 // Answers the save dialog that the export click opens inside the running list
                 // dialog; it must be queued before the check below starts.
                 OmModalScript::pushDialogAction([exported](QDialog* save) {
                     qobject_cast<QFileDialog*>(save)->selectFile(exported);
                     save->accept();
                 });
                 // The slot is called directly and returns only when its dialogs are done, so the
                 // window can be closed right after it.
                 QVERIFY(QMetaObject::invokeMethod(frame->findChild<QObject*>("cxVideoForm"), "onCheckMissingFiles"));
                 closeWithEntries(frame);
             }),
             0);
    QCOMPARE(info, QStringList({ "MissingFiles", "Failed: 1" }));
    QCOMPARE(rows.size(), 1);
    // Only the start of the name is fixed, because the rest depends on the profile.
    QVERIFY2(rows.first().startsWith("silent") && rows.first().endsWith("|No File."), qPrintable(rows.first()));
    QCOMPARE(headerWidth, 18);
    QFile f(exported);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The export holds the same row with a tab where the test put its "|", and one line feed at
    // the end.
    QCOMPARE(QString::fromUtf8(f.readAll()), rows.first().replace('|', '\t') + "\n");
}

void TstMainExtras::addWithEveryProfile()
{
    int profiles = 0, rows = 0;
    QStringList codecs;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 auto* model = frame->findChild<QWidget*>("cxVideoForm")->findChild<CxVideoModel*>();
                 CxProfileAllGroup* all = model->profileModel()->groupAll();
                 // Counted before the command runs, as the number of rows to expect from one file.
                 profiles = all->itemCount();
                 OmModalScript::pushDialogAction(chooseFiles(m_media + "/src", "silent.mp4"));
                 OmModalScript::pushDialogAction(runUntilClosed());
                 shortcut(frame, QKeySequence("Ctrl+Shift+Alt+P"))->trigger();
                 QTest::qWait(200);
                 // Waits for at least that many rows; a surplus then shows up in the comparison
                 // after the run.
                 QTRY_VERIFY_WITH_TIMEOUT(model->rowCount() >= profiles, 60000);
                 rows = model->rowCount();
                 OmModalScript::pushDialogAction(chooseFiles(m_media + "/src", "silent.mp4"));
                 OmModalScript::pushDialogAction(runUntilClosed());
                 // The panel's slot runs what its key runs.
                 QVERIFY(QMetaObject::invokeMethod(frame->findChild<QObject*>("cxVideoForm"),
                                                   "onAccelLoadFilesWithH264Profiles"));
                 // One more row than before is enough to show that the slot also loads files.
                 QTRY_VERIFY_WITH_TIMEOUT(model->rowCount() > rows, 60000);
                 // Read after both commands, because they are what changes the codec of the
                 // profiles.
                 for (int i = 0; i < all->itemCount(); ++i)
                     codecs << all->item(i)->videoCodecName;
                 closeWithEntries(frame);
             }),
             0);
    // With a single profile, adding once per profile would look the same as adding once.
    QVERIFY(profiles >= 2);
    // One file, once per profile of "All Profiles".
    QCOMPARE(rows, profiles);
    // Every fixture profile offers libx264: each now encodes with it.
    codecs.removeDuplicates();
    QCOMPARE(codecs, QStringList("libx264"));
}

void TstMainExtras::gpuNoticeAtStartUp_data()
{
    QTest::addColumn<QString>("showAti");
    QTest::addColumn<bool>("hardware");
    QTest::addColumn<bool>("shown");
    // The notice needs both the product's controls and the hardware; each of the other rows takes
    // one of them away.
    QTest::newRow("due") << "1" << true << true;
    QTest::newRow("no AMD controls") << "0" << true << false;
    QTest::newRow("no hardware") << "1" << false << false;
}

void TstMainExtras::gpuNoticeAtStartUp()
{
    QFETCH(QString, showAti);
    QFETCH(bool, hardware);
    QFETCH(bool, shown);
    QVERIFY(ProgramHarness::setProduct(ProgramHarness::paramsWith({ "showATIControls=" + showAti })));
    // Replaces the query of the real machine, so the outcome does not depend on its graphics card.
    // The flag is captured by value because the function stays installed until cleanup().
    CxGpuSupport::setAnswersFunction([hardware] { return CxGpuSupport::Answers { false, false, hardware }; });
    QString title;
    // Queued in all rows; where no notice appears it stays unused, and init() clears it before the
    // next one.
    OmModalScript::pushDialogAction([&title](QDialog* d) {
        title = d->windowTitle();
        d->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
    });
    QCOMPARE(ProgramHarness::run([](QWidget*) {}), 0);
    int notices = 0;
    // Each match adds 1, so a notice that came up twice would fail as well.
    for (const OmModalScript::Entry& e : OmModalScript::log())
        notices += e.text == "ATISupportNotifyDlg";
    QCOMPARE(notices, shown ? 1 : 0);
    if (shown)
        QCOMPARE(title, QString("Transcoder"));
}

void TstMainExtras::previewPageOpensOnceAfterConstruction()
{
    QTcpServer server;
    // Without a port given, the system picks a free one, which is then built into the product's
    // query address below.
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const QByteArray body = "<r><urls><PreviewUrl>http://127.0.0.1:1/page</PreviewUrl></urls></r>";
    // The server shares the program's thread, so it can answer only while events are being
    // processed.
    connect(&server, &QTcpServer::newConnection, &server, [&] {
        QTcpSocket* s = server.nextPendingConnection();
        connect(s, &QTcpSocket::readyRead, s, [s, body] {
            // The request is read and dropped; each one gets the same answer.
            s->readAll();
            s->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size())
                     + "\r\nConnection: close\r\n\r\n" + body);
            s->disconnectFromHost();
        });
    });
    QVERIFY(ProgramHarness::setProduct(ProgramHarness::paramsWith(
        { QString("QueryUrlPrefix=http://127.0.0.1:%1/q?id=").arg(server.serverPort()) })));
    // Only this test needs the trace, so the variable is set here and removed in cleanup().
    qputenv("TRANSCODER_TRACE_FILE", QFile::encodeName(m_trace));
    // Leaves 1.5 seconds for the query, the answer and the opening of the page, and for a second
    // opening to show itself if there were one.
    QCOMPARE(ProgramHarness::run([](QWidget*) { QTest::qWait(1500); }), 0);
    QCOMPARE(ProgramHarness::traceLines(m_trace).filter("url:"), QStringList("url: http://127.0.0.1:1/page"));
    QCOMPARE(OmSettings::instance()->applicationParam("Urls/PreviewUrl").toString(), QString("http://127.0.0.1:1/page"));
}

void TstMainExtras::acceptedPreferencesReachTheWindow()
{
    const QString chosen = m_home.path("kept-destination");
    QDir().mkpath(chosen);
    QString shownAfter;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 // Three steps on the same preferences dialog: look at it, choose the folder,
                 // accept.
                 OmModalScript::pushDialogScript(
                     { [](QDialog* d) {
                          QCOMPARE(d->windowTitle(), QString("Preferences"));
                          // Under a real display, TRANSCODER_SHOT_DIR asks for a picture to look at.
                          const QString shots = qEnvironmentVariable("TRANSCODER_SHOT_DIR");
                          if (!shots.isEmpty()) {
                              // Gives the dialog half a second to be painted; the picture below
                              // takes the whole screen.
                              QTest::qWait(500);
                              QGuiApplication::primaryScreen()->grabWindow(0).save(shots + "/preferences.png");
                          }
                      },
                       [chosen](QDialog* d) {
                           // The folder chooser runs inside the preferences.
                           answerFolderChooser(chosen);
                           // The click blocks until the chooser closes, which is why its answer is
                           // queued beforehand.
                           d->findChild<QPushButton*>("btnOutputFolderBrowse")->click();
                       },
                       [](QDialog* d) { d->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click(); } });
                 QMetaObject::invokeMethod(frame->findChild<QObject*>("MainWindow"), "onActionOptionsClicked");
                 // The slot returns only after the dialog was accepted, so the field must already
                 // show the new folder, with no restart in between.
                 shownAfter = frame->findChild<QLineEdit*>("editDestination")->text();
             }),
             0);
    QCOMPARE(shownAfter, chosen);
    // The next start shows it again.
    QString shownNext;
    // Settings are cleared only between tests, so this second start still finds what the first one
    // stored.
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 shownNext = frame->findChild<QLineEdit*>("editDestination")->text();
             }),
             0);
    QCOMPARE(shownNext, chosen);
}

// This program has no second role to play as a child process, so the stock main() is enough.
QTEST_MAIN(TstMainExtras)
#include "tst_mainextras.moc"
