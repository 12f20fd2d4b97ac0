// The Convert road through the whole program: the messages when there is
// nothing to convert, a run of two clips into a destination that does not
// exist yet with the main window hidden meanwhile, and the disk-space question.
#include "cxvideomodel.h"
#include "cxvideomodelitemcontainer.h"
#include "loadfixture.h"
#include "modallog.h"
#include "cxdesktopservices.h"
#include "cxvideoeditdialog.h"
#include "cxvideoview.h"
#include "cxprofilebox.h"
#include "ommodalscript.h"
#include "omresourcemgr.h"
#include "omsettings.h"
#include "mainwindow.h"
#include "mediaglue_records.h"
#include "programharness.h"
#include "testhome.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QAbstractItemView>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QSettings>
#include <QtTest>

#include <cmath>
#include <cstring>

using modallog::messageTexts;

namespace {

// Returns the container's duration in seconds as ffprobe reports it, or -1 when the tool fails or
// takes too long. No real duration is negative, so the callers' range check rejects that value as
// well.
double probedSeconds(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("ffprobe"), { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                         QStringLiteral("format=duration"), QStringLiteral("-of"),
                                         QStringLiteral("csv=p=0"), file });
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return -1;
    return p.readAllStandardOutput().trimmed().toDouble();
}

// Empties the list, so that no quit question stands in the harness's way.
void removeEntries(CxVideoModel* model)
{
    // Takes the first row until none is left, so shifting row numbers do not matter.
    while (model->rowCount() > 0) {
        CxVideoModelItem* entry = model->itemByModelIndex(model->index(0, 0));
        // The entry leaves the tree before it is deleted. In the other order the model would still
        // refer to freed memory while it announces the removal.
        model->rootItem()->removeItemNotify(entry);
        delete entry;
    }
}

} // namespace

class TstMainConvert : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void refusesWithNothingToConvert();
    void convertsTwoClips();
    void currentEntryRemovedWhileConverting();
    void asksWhenSpaceMayNotSuffice_data();
    void asksWhenSpaceMayNotSuffice();
    void savesBeforeShuttingDown();
    void estimatesTheOutputSize_data();
    void estimatesTheOutputSize();
    void convertsWithThe3DEditOfTheEditDialog();

private:
    // Adds the clips through the list, letting its load dialog run.
    static bool addClips(QWidget* frame, const QStringList& files);

    TestHome m_home;
    // Paths of two separate copies of one fixture, so a test can add two entries with different
    // files.
    QStringList m_clips;
};

void TstMainConvert::initTestCase()
{
    QVERIFY(m_home.isValid());
    QVERIFY(ProgramHarness::prepare(m_home.path("data")));
    for (const char* name : { "one.mp4", "two.mp4" }) {
        const QString target = m_home.path("media/") + QLatin1String(name);
        QVERIFY(QDir().mkpath(QFileInfo(target).path()));
        // QFile::copy() refuses to overwrite, so a copy left from an earlier run has to go first.
        QFile::remove(target);
        QVERIFY(QFile::copy(QStringLiteral(TRANSCODER_FIXTURE_DIR "/h264_aac.mp4"), target));
        m_clips << target;
    }
}

void TstMainConvert::init()
{
    // Answers that an earlier test queued but did not use would otherwise be given to this test's
    // dialogs.
    OmModalScript::clear();
    QVERIFY(ProgramHarness::setProduct(ProgramHarness::defaultParams()));
}

void TstMainConvert::cleanup()
{
    // Runs after a failed test too, so a pretended amount of free space does not reach the next
    // one.
    CxDesktopServices::setFreeBytesFunction({});
}

bool TstMainConvert::addClips(QWidget* frame, const QStringList& files)
{
    auto* model = frame->findChild<CxVideoModel*>();
    if (!model)
        return false;
    // The action is queued before appendFiles(), because the load dialog may open inside that call
    // and needs its script ready.
    OmModalScript::pushDialogAction(runUntilClosed());
    auto* box = frame->findChild<CxProfileBox*>(QStringLiteral("cmbProfile"));
    if (!box)
        return false;
    model->appendFiles(files, false, box->currentItemIndex(), frame);
    // Counts all rows of the model, so the wait means something only when the list was empty
    // before.
    return spinUntil([model, files] { return model->rowCount() >= files.size(); });
}

void TstMainConvert::refusesWithNothingToConvert()
{
    QStringList texts;
    QStringList titles;
    // The body runs while the program is up, and run() hands back its exit code. A QVERIFY that
    // fails inside the lambda leaves only the lambda, so the results are copied to locals and
    // compared after the program has ended.
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 auto* convert = frame->findChild<QAbstractButton*>(QStringLiteral("btnConvert"));
                 // The click does not return until the message box is closed, so its answer has to
                 // be queued first.
                 OmModalScript::pushButton(QMessageBox::Ok);
                 convert->click();
                 texts = messageTexts();
                 QVERIFY(addClips(frame, { m_clips.first() }));
                 auto* model = frame->findChild<CxVideoModel*>();
                 model->setData(model->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
                 // The first message has already been copied to texts. Starting the log afresh
                 // keeps it from being counted twice below.
                 OmModalScript::clear();
                 OmModalScript::pushButton(QMessageBox::Ok);
                 convert->click();
                 for (const OmModalScript::Entry& e : OmModalScript::log())
                     titles << e.title;
                 texts += messageTexts();
                 // No quit question in the way of the harness.
                 removeEntries(model);
             }),
             0);
    // An empty list and a list with nothing checked lead to different messages, in the order of
    // the two clicks.
    QCOMPARE(texts, (QStringList { QStringLiteral("Please add file(s)."), QStringLiteral("Please check file(s) to convert.") }));
    QCOMPARE(titles, QStringList { QStringLiteral("Conversion") });
}

void TstMainConvert::convertsTwoClips()
{
    const QString destination = m_home.path("out/new folder");
    // The run itself has to create the folder, including the missing parent if there is one.
    QDir(destination).removeRecursively();
    QStringList orders;
    bool hiddenWhileRunning = false;
    bool shownAfterwards = false;
    QStringList texts;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 QVERIFY(addClips(frame, m_clips));
                 frame->findChild<QLineEdit*>(QStringLiteral("editDestination"))->setText(destination);
                 OmModalScript::clear();
                 // Runs while the conversion dialog is open. It only watches, and returns once the
                 // dialog is hidden or destroyed.
                 OmModalScript::pushDialogAction([&](QDialog* d) {
                     hiddenWhileRunning = !frame->isVisible();
                     auto* order = d->findChild<QLabel*>(QStringLiteral("lblConvertOrder"));
                     // The dialog may be deleted while the loop spins. The guard then turns null,
                     // and the label, which belongs to the dialog, is not read any more.
                     QPointer<QDialog> guard(d);
                     spinUntil([&] {
                         // Notes the label only when its text has changed, so the list holds the
                         // steps of the run and not one entry for each poll.
                         if (guard && (orders.isEmpty() || orders.constLast() != order->text()))
                             orders << order->text();
                         return !guard || !guard->isVisible();
                     });
                 });
                 OmModalScript::pushButton(QMessageBox::Ok);
                 frame->findChild<QAbstractButton*>(QStringLiteral("btnConvert"))->click();
                 // The conversion and its closing message have both run inside click(), so by now
                 // the window has to be back.
                 shownAfterwards = frame->isVisible();
                 texts = messageTexts();
                 auto* model = frame->findChild<CxVideoModel*>();
                 removeEntries(model);
             }),
             0);
    QVERIFY(hiddenWhileRunning);
    QVERIFY(shownAfterwards);
    QVERIFY2(orders.contains(QStringLiteral("Current: 1 / Total: 2")), qPrintable(orders.join('|')));
    QVERIFY2(orders.contains(QStringLiteral("Current: 2 / Total: 2")), qPrintable(orders.join('|')));
    QCOMPARE(texts, QStringList { QStringLiteral("Conversion is completed.") });
    const QStringList outputs = QDir(destination).entryList(QDir::Files);
    QCOMPARE(outputs.size(), 2);
    // The fixture lasts about 2 seconds, and 0.3 is allowed for codec padding and rounding. A
    // failed probe gives -1, which is 3 away and fails.
    for (const QString& name : outputs)
        QVERIFY2(qAbs(probedSeconds(QDir(destination).filePath(name)) - 2.0) < 0.3, qPrintable(name));
}

// The entry being converted leaves the list while the run goes on (a disc
// notice or a late command): the run ends and nothing touches the entry
// afterwards (run under the address sanitizer to see the difference).
void TstMainConvert::currentEntryRemovedWhileConverting()
{
    const QString destination = m_home.path("out/removed");
    QDir(destination).removeRecursively();
    int rowsAfter = -1;
    bool shownAfterwards = false;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 QVERIFY(addClips(frame, m_clips));
                 auto* view = frame->findChild<QAbstractItemView*>(QStringLiteral("cxVideoView"));
                 auto* model = frame->findChild<CxVideoModel*>();
                 // The remove command works on the current entry, so the first clip, which is
                 // converted first, is made current before the run.
                 view->setCurrentIndex(model->index(0, 0));
                 QTest::qWait(20);
                 frame->findChild<QLineEdit*>(QStringLiteral("editDestination"))->setText(destination);
                 OmModalScript::clear();
                 OmModalScript::pushDialogAction([&](QDialog* d) {
                     QPointer<QDialog> guard(d);
                     // Gives the run a moment to get under way, so that the entry goes in the
                     // middle of it and not before.
                     QTest::qWait(50);
                     // The slot is called by name, and directly, so the entry is gone before the
                     // next line starts waiting for the dialog.
                     QMetaObject::invokeMethod(frame->findChild<QObject*>(QStringLiteral("cxVideoForm")), "onActRemove",
                                               Qt::DirectConnection);
                     spinUntil([&] { return !guard || !guard->isVisible(); });
                 });
                 // Two answers are queued so that a second message would not be left without one.
                 // The test does not look at the texts.
                 OmModalScript::pushButton(QMessageBox::Ok);
                 OmModalScript::pushButton(QMessageBox::Ok);
                 frame->findChild<QAbstractButton*>(QStringLiteral("btnConvert"))->click();
                 // Lets events still waiting after the run be delivered, since a late one is where
                 // a stale pointer to the entry would be used.
                 QTest::qWait(50);
                 shownAfterwards = frame->isVisible();
                 rowsAfter = model->rowCount();
                 removeEntries(model);
             }),
             0);
    QVERIFY(shownAfterwards);
    // Of the two clips only the removed one is missing. The other stays in the list whatever
    // became of the run.
    QCOMPARE(rowsAfter, 1);
}

void TstMainConvert::asksWhenSpaceMayNotSuffice_data()
{
    QTest::addColumn<qint64>("freeBytes");
    QTest::addColumn<bool>("asked");
    QTest::newRow("1 MiB free") << qint64(1) * 1048576 << true;
    QTest::newRow("plenty free") << qint64(10) * 1048576 * 1024 << false;
    // A negative figure means that the free space could not be found out. The run then goes ahead
    // without a question.
    QTest::newRow("unknown") << qint64(-1) << false;
}

void TstMainConvert::asksWhenSpaceMayNotSuffice()
{
    QFETCH(qint64, freeBytes);
    QFETCH(bool, asked);
    // The row's name is part of the path, so the rows do not share a folder.
    const QString destination = m_home.path("out/space ") + QLatin1String(QTest::currentDataTag());
    // Stands in for the real disk until cleanup() resets it. The value is captured by copy, so the
    // function does not depend on this test's locals.
    CxDesktopServices::setFreeBytesFunction([freeBytes](const QString&) { return freeBytes; });
    QStringList texts;
    bool dialogRan = false;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 QVERIFY(addClips(frame, { m_clips.first() }));
                 frame->findChild<QLineEdit*>(QStringLiteral("editDestination"))->setText(destination);
                 OmModalScript::clear();
                 // No to the question, or OK to the completion of the run that follows without it.
                 OmModalScript::pushButton(asked ? QMessageBox::No : QMessageBox::Ok);
                 // Queued in both cases. When the question is answered with No, the action must
                 // stay unused, which dialogRan shows.
                 OmModalScript::pushDialogAction([&](QDialog* d) {
                     dialogRan = true;
                     QPointer<QDialog> guard(d);
                     spinUntil([&] { return !guard || !guard->isVisible(); });
                 });
                 frame->findChild<QAbstractButton*>(QStringLiteral("btnConvert"))->click();
                 texts = messageTexts();
                 auto* model = frame->findChild<CxVideoModel*>();
                 removeEntries(model);
             }),
             0);
    // Holds for the refused run too, so the folder is made before the question is asked.
    QVERIFY(QFileInfo(destination).isDir());
    if (asked) {
        QCOMPARE(texts.size(), 1);
        // Only the end of the text is compared, as what stands before it is not fixed here.
        QVERIFY2(texts.first().endsWith(QStringLiteral(" Disk space may be inadequate,Are you sure to continue?")),
                 qPrintable(texts.first()));
        QVERIFY(!dialogRan);
    } else {
        QVERIFY(dialogRan);
        QVERIFY(!texts.join(' ').contains(QStringLiteral("Disk space")));
    }
}

void TstMainConvert::estimatesTheOutputSize_data()
{
    QTest::addColumn<int>("videoBitRate"); // 0: "Auto"
    QTest::addColumn<QSize>("outputSize"); // empty: the source's
    QTest::addColumn<int>("audioFormat");
    QTest::addColumn<int>("sourceBitRate");
    // The sign only carries the trim case through the table. The test itself turns it into a
    // positive trim length.
    QTest::addColumn<QList<double>>("lengths"); // seconds of each input; negative: trimmed to that
    // In the first row 1,000,000 bits a second are 125,000 bytes, and with 16,000 for audio
    // 141,000. The 10.7 seconds count as 10, which makes 1,410,000.
    QTest::addColumn<qint64>("bytes");
    // A default QSize is -1 by -1, not 0 by 0, so these rows hand over a negative width and height
    // to mean the source's size.
    const QSize same;
    // 128 kb/s of audio is 16,000 bytes a second.
    QTest::newRow("fixed rates, whole seconds") << 1000000 << same << 0 << 0 << QList<double> { 10.7 } << qint64(1410000);
    // A trim length of 4.2 seconds counts as 4, so fractions are dropped here as well.
    QTest::newRow("trim length") << 1000000 << same << 0 << 0 << QList<double> { -4.2 } << qint64(4 * 141000);
    // Each input is cut to whole seconds before adding: 1 + 1 = 2. Adding first would give 3.2 and
    // so 3 seconds, or 423,000 bytes in place of 282,000.
    QTest::newRow("seconds summed input by input")
        << 1000000 << same << 0 << 0 << QList<double> { 1.6, 1.6 } << qint64(2 * 141000);
    // 2,000,000 bits a second are 250,000 bytes, over 10 seconds 2,500,000. Audio adds 160,000.
    QTest::newRow("Auto: the source's rate") << 0 << same << 0 << 2000000 << QList<double> { 10 }
                                             << qint64(2500000 + 160000);
    // 320 by 240 is a quarter of the source's 640 by 480, so the video share falls from 2,500,000
    // to 625,000 bytes.
    QTest::newRow("Auto: scaled by the area") << 0 << QSize(320, 240) << 0 << 2000000 << QList<double> { 10 }
                                              << qint64(625000 + 160000);
    // The expected 250,000 bytes in 10 seconds amount to 200,000 bits a second for the video.
    QTest::newRow("Auto: the encoder's default without a source rate")
        << 0 << same << 0 << 0 << QList<double> { 10 } << qint64(250000 + 160000);
    // The source still reports a video rate here, but an audio output must not count it.
    QTest::newRow("audio only") << 0 << same << 1 << 2000000 << QList<double> { 10 } << qint64(160000);
}

// The figure the disk-space question weighs; "Auto" video used to count nothing.
void TstMainConvert::estimatesTheOutputSize()
{
    QFETCH(int, videoBitRate);
    QFETCH(QSize, outputSize);
    QFETCH(int, audioFormat);
    QFETCH(int, sourceBitRate);
    QFETCH(QList<double>, lengths);
    QFETCH(qint64, bytes);
    COOutput output;
    // The record is filled in by hand, so everything not set below has to be zero and not whatever
    // was in memory.
    std::memset(&output, 0, sizeof output);
    qstrncpy(output.formatName, "mp4", sizeof output.formatName);
    qstrncpy(output.videoCodec, "mpeg4", sizeof output.videoCodec);
    output.videoBitrate = videoBitRate;
    output.audioBitrate = 128000;
    output.audioFormat = audioFormat;
    output.width = outputSize.width();
    output.height = outputSize.height();
    std::vector<CIInput> inputs(std::size_t(lengths.size()));
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        CIInput& in = inputs[i];
        std::memset(&in, 0, sizeof in);
        const double length = lengths.at(int(i));
        in.mediaInfo.duration = std::abs(length);
        // Zero stands for an untrimmed input. In the trimmed row the duration gets the same
        // length, 4.2 seconds.
        in.trimLength = length < 0 ? -length : 0;
        in.mediaInfo.video_count = audioFormat == 1 ? 0 : 1;
        in.mediaInfo.width = 640;
        in.mediaInfo.height = 480;
        in.mediaInfo.video_bit_rate = sourceBitRate;
    }
    // The estimate is called on the class with plain records, so this test needs neither a window
    // nor real media files.
    QCOMPARE(MainWindow::estimatedOutputBytes(output, inputs.data(), int(inputs.size())), bytes);
}

void TstMainConvert::savesBeforeShuttingDown()
{
    OmResourceMgr* res = OmResourceMgr::instance();
    // Both files are removed first, so finding them at the power-off proves that this run wrote
    // them.
    QFile::remove(res->userProfilePath());
    QFile::remove(res->recentProfilePath());
    {
        // The inner block matters: QSettings writes its changes at the latest when it is
        // destroyed, so the group is gone from the file before the program starts.
        QSettings store(OmSettings::instance()->filePath(), QSettings::IniFormat);
        store.remove("RegisterProfile");
    }
    OmSettings::instance()->setApplicationParam(QStringLiteral("Conversion/DoneAction"), QStringLiteral("Shut Down"));
    QStringList seenAtPowerOff;
    QByteArray geometry;
    // Replaces the real power-off and records what is already stored at that moment. Checking
    // after the program has ended would not do, since an ordinary exit could have saved the same
    // things later.
    CxDesktopServices::setPowerOffFunction([&] {
        if (QFileInfo::exists(res->userProfilePath()))
            seenAtPowerOff << QStringLiteral("user profiles");
        if (QFileInfo::exists(res->recentProfilePath()))
            seenAtPowerOff << QStringLiteral("recent profiles");
        // Only g, p and c receive values of their own. The shared i takes the rest, because the
        // return value alone matters here.
        int g = 0, p = 0, i = 0;
        QString c;
        if (OmSettings::instance()->registerProfile(g, p, c, i, i, i, i, i, i, c, i, i, i))
            seenAtPowerOff << QStringLiteral("remembered profile");
        // The geometry is captured by reference and filled in during the run. Without the test for
        // empty, two missing values would compare equal and pass.
        if (!geometry.isEmpty()
            && OmSettings::instance()->applicationParam(QStringLiteral("MainWindow/Geometry")).toByteArray() == geometry)
            seenAtPowerOff << QStringLiteral("window geometry");
        return true;
    });
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 QVERIFY(addClips(frame, { m_clips.first() }));
                 // A size of its own, to be found stored at the shut-down.
                 frame->resize(917, 633);
                 // Lets the resize take effect before the geometry is read, so that the expected
                 // value is the one the window really has.
                 QCoreApplication::processEvents();
                 geometry = frame->saveGeometry();
                 frame->findChild<QLineEdit*>(QStringLiteral("editDestination"))->setText(m_home.path("out/shutdown"));
                 OmModalScript::clear();
                 // Two dialogs are scripted in the order they come: this one waits out the
                 // conversion, and the next presses btnOK on the dialog that follows the run.
                 OmModalScript::pushDialogAction([](QDialog* d) {
                     QPointer<QDialog> guard(d);
                     spinUntil([&] { return !guard || !guard->isVisible(); });
                 });
                 OmModalScript::pushDialogAction([](QDialog* d) {
                     d->findChild<QAbstractButton*>(QStringLiteral("btnOK"))->click();
                 });
                 frame->findChild<QAbstractButton*>(QStringLiteral("btnConvert"))->click();
                 auto* model = frame->findChild<CxVideoModel*>();
                 removeEntries(model);
             }),
             0);
    // The function refers to locals of this test, so it has to be removed before they go out of
    // scope. The stored action is put back too, or later conversions would ask to shut down.
    CxDesktopServices::setPowerOffFunction({});
    OmSettings::instance()->setApplicationParam(QStringLiteral("Conversion/DoneAction"), QStringLiteral("No Action"));
    // The exact list also shows that the power-off was asked for once: a second call would append
    // the names again.
    QCOMPARE(seenAtPowerOff, (QStringList { QStringLiteral("user profiles"), QStringLiteral("recent profiles"),
                                            QStringLiteral("remembered profile"), QStringLiteral("window geometry") }));
}

void TstMainConvert::convertsWithThe3DEditOfTheEditDialog()
{
    const QString destination = m_home.path("out/3d");
    QDir(destination).removeRecursively();
    int page = -1;
    int frameWidth = 0;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 QVERIFY(addClips(frame, { m_clips.first() }));
                 auto* model = frame->findChild<CxVideoModel*>();
                 // The clip is made current before the edit action is triggered, so that the
                 // dialog has an entry to work on.
                 frame->findChild<CxVideoView*>()->setCurrentIndex(model->index(0, 0));
                 frame->findChild<QLineEdit*>(QStringLiteral("editDestination"))->setText(destination);
                 OmModalScript::clear();
                 // Belongs to the edit dialog that action3D opens. The actions are used in order,
                 // so the one for the conversion is queued only after the trigger has returned.
                 OmModalScript::pushDialogAction([&](QDialog* d) {
                     auto* edit = qobject_cast<CxVideoEditDialog*>(d);
                     QVERIFY(edit);
                     QTest::qWait(20);
                     // Read before anything is changed, to show which page the action itself
                     // opened.
                     page = edit->showPage();
                     edit->findChild<QCheckBox*>(QStringLiteral("chk3DEnable"))->setChecked(true);
                     edit->findChild<QRadioButton*>(QStringLiteral("radio3DSide"))->setChecked(true);
                     // Apply comes before Close, so that the 3D setting is handed over before the
                     // dialog goes away.
                     edit->findChild<QPushButton*>(QStringLiteral("btnApply"))->click();
                     edit->findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
                 });
                 frame->findChild<QAction*>(QStringLiteral("action3D"))->trigger();
                 CxVideoModelItem* entry = model->itemByModelIndex(model->index(0, 0));
                 const COOutput* out = entry->output(0, false);
                 // An output width of 0 or less means the source's width is kept, so the expected
                 // figure falls back to the input's.
                 frameWidth = out->width > 0 ? out->width : entry->input()->mediaInfo.width;
                 OmModalScript::pushDialogAction(runUntilClosed());
                 OmModalScript::pushButton(QMessageBox::Ok);
                 frame->findChild<QAbstractButton*>(QStringLiteral("btnConvert"))->click();
                 removeEntries(model);
             }),
             0);
    QCOMPARE(page, int(CxVideoEditDialog::Page3D));
    const QStringList outputs = QDir(destination).entryList(QDir::Files);
    QCOMPARE(outputs.size(), 1);
    QProcess p;
    // Asks for the width of the first video stream alone, so the output is a single number.
    p.start(QStringLiteral("ffprobe"), { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                                         QStringLiteral("v:0"), QStringLiteral("-show_entries"),
                                         QStringLiteral("stream=width"), QStringLiteral("-of"),
                                         QStringLiteral("csv=p=0"), QDir(destination).filePath(outputs.constFirst()) });
    QVERIFY(p.waitForFinished(30000));
    // Side by side puts two full-width pictures next to each other: a frame 640 wide comes out
    // 1280 wide. This proves that the edit reached the converted file and not just the dialog.
    QCOMPARE(p.readAllStandardOutput().trimmed().toInt(), 2 * frameWidth);
}

QTEST_MAIN(TstMainConvert)
#include "tst_mainconvert.moc"
