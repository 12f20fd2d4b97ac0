// Optical drives through the whole program, over a mount table of the test's
// own: the DVD drive submenu, loading a DVD from it, and the disc's entries
// leaving the list when the disc leaves its drive: at once while idle, after
// the dialog while a modal dialog is open, and after the run while converting.
// The Blu-ray drive submenu with a BDAV-only disc and an empty drive.
// Blu-ray folders from the File menu: converting a playlist and a stream
// file, profiles chosen for their entries, and the list emptied and then
// loaded again, switched, left by its disc or closed.
// Damaged and doctored discs give their failure box and the program goes on
// converting; Cancel ends a load that hangs at once.
#include "cxprofilebox.h"
#include "cxprofilemodel.h"
#include "cxvideomodel.h"
#include "cxtrimitem.h"
#include "cxtrimmediaitem.h"
#include "cxvideomodelitemcontainer.h"
#include "discdamage.h"
#include "loadfixture.h"
#include "mediaglue.h"
#include "ommodalscript.h"
#include "omdrivetable.h"
#include "treecopy.h"
#include "omdrivewatcher.h"
#include "programharness.h"
#include "testhome.h"

#include "cxvideoview.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

namespace {

// Drive table whose entries the tests edit in place. volumes() reads the list anew at each call,
// so an edit counts from the watcher's next check() or the submenu's next opening.
class FakeDriveTable : public OmDriveTable
{
public:
    QList<Volume> volumes() const override { return list; }
    // Public because the tests flip discReady, swap roots and append drives by index.
    QList<Volume> list;
};


} // namespace

// Each test hands ProgramHarness::run() a lambda that drives the window, stores what it saw in
// locals of the test, and compares them after run() has returned. A QVERIFY or QCOMPARE failing
// inside the lambda returns from the lambda alone, so the locals start with values that the later
// checks mostly reject. Qt Test runs init() and cleanup() around each test and each data row.
class TstMainDiscs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void driveSubmenuLoadsTheDisc();
    void loadButtonsTakeTheDriveOrAskForAFolder();
    void removalWhileIdleAndUnderADialog();
    void removalDuringAConversion();
    void bluRayDriveAndRemoval();
    void bluRayFolderConverts_data();
    void bluRayFolderConverts();
    void profilesReachBluRayEntries();
    void bluRayRemovalFollowUps_data();
    void bluRayRemovalFollowUps();
    void discMadeEntriesLeaveWithTheDisc();
    void damagedDiscFailsAndTheProgramGoesOn_data();
    void damagedDiscFailsAndTheProgramGoesOn();
    void cancelEndsAHangingLoad_data();
    void cancelEndsAHangingLoad();

private:
    // Loads the DVD through the submenu's action of the first drive.
    bool loadFromMenu(QWidget* frame);
    // File > Load BD Folder on the generated Blu-ray folder.
    bool loadBDFolder(QWidget* frame);
    // Checks only the row of the disc entry named name and converts it;
    // the output's path, empty when there is none.
    QString convertOnly(QWidget* frame, const QString& name, const QString& destination);
    // Acts on the first drive only, the one init() fills with the DVD.
    void setDisc(bool inDrive, QWidget* frame);

    TestHome m_home;
    // Root of the DVD copy, which is also the first drive's root until a test puts another there.
    QString m_disc;
    QString m_bluRay;
    // OmDriveTable keeps a pointer to this member between init() and cleanup(), so it has to live
    // as long as the test object.
    FakeDriveTable m_drives;
};

void TstMainDiscs::initTestCase()
{
    // A failure in initTestCase() makes Qt Test skip all the tests, so none runs without its home
    // folder or its disc copies.
    QVERIFY(m_home.isValid());
    QVERIFY(ProgramHarness::prepare(m_home.path("data")));
    m_disc = m_home.path("media/MYDISC");
    // A tree already at this place goes first, so that the copy holds the fixture's files and
    // nothing left from before.
    QDir(m_disc).removeRecursively();
    QVERIFY(copyTree(QStringLiteral(TRANSCODER_FIXTURE_DIR "/dvd"), m_disc));
    m_bluRay = m_home.path("media/MYBLURAY");
    QDir(m_bluRay).removeRecursively();
    QVERIFY(copyTree(QStringLiteral(TRANSCODER_FIXTURE_DIR "/bd"), m_bluRay));
}

void TstMainDiscs::init()
{
    // Dialog answers and log entries of one test must not reach the next one's dialogs.
    OmModalScript::clear();
    QVERIFY(ProgramHarness::setProduct(ProgramHarness::defaultParams()));
    // The tests rely on these positions: 0 is the drive with the DVD, 1 an empty optical drive, 2
    // a fixed disk that the submenus must leave out. A drive appended by a test therefore starts
    // at index 3, but its menu action is one place lower, at 2.
    m_drives.list = { { m_disc, QStringLiteral("/dev/sr0"), QStringLiteral("MOVIE"), true, true },
                      { m_home.path("media/empty"), QStringLiteral("/dev/sr1"), QString(), true, false },
                      { QStringLiteral("/"), QStringLiteral("/dev/sda1"), QStringLiteral("system"), false, false } };
    OmDriveTable::setCurrent(&m_drives);
}

void TstMainDiscs::cleanup()
{
    // Qt Test calls cleanup() after a failed test too, so the pointer to m_drives is taken back in
    // either case.
    OmDriveTable::setCurrent(nullptr);
}

void TstMainDiscs::setDisc(bool inDrive, QWidget* frame)
{
    // Only the flag changes: the drive stays in the table with its root and label, as a real drive
    // does when its tray opens.
    m_drives.list[0].discReady = inDrive;
    // Makes the watcher compare the table now, so that the tests don't depend on its own timing.
    // Whether the entries go at once is up to the program: with a modal dialog or a conversion
    // open they stay until it ends.
    frame->findChild<OmDriveWatcher*>()->check();
}

// True when the model holds a DVD afterwards. A DVD listed before the call would give true as
// well, so callers start without one.
bool TstMainDiscs::loadFromMenu(QWidget* frame)
{
    auto* menu = frame->findChild<QMenu*>(QStringLiteral("menuLoadDVD"));
    if (!menu)
        return false;
    // The submenu is filled when it is about to show. No popup is opened here, so the signal is
    // sent by hand, and without it the list of actions would be missing or stale.
    emit menu->aboutToShow();
    const QList<QAction*> actions = menu->actions();
    if (actions.isEmpty())
        return false;
    // The mode question, then the load's own progress.
    OmModalScript::pushDialogAction(OmModalScript::accept());
    // Answers are used in the order they were pushed, so this one must follow the answer to the
    // mode question.
    OmModalScript::pushDialogAction(runUntilClosed());
    // The dialogs run inside trigger(), which is why the model can be asked for the DVD straight
    // after it. A disabled action ignores trigger(), and the result is then false.
    actions.first()->trigger();
    auto* model = frame->findChild<CxVideoModel*>();
    return model->getDVDItem() != nullptr;
}

// Covers what the submenu lists, the refusal of an empty drive text, and the name a loaded DVD
// gets.
void TstMainDiscs::driveSubmenuLoadsTheDisc()
{
    QStringList texts;
    QList<bool> enabled;
    QString listed, emptyTextBox;
    // Starts as true so that a lambda that stops early fails the check instead of passing it.
    bool emptyTextLoaded = true;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 auto* menu = frame->findChild<QMenu*>(QStringLiteral("menuLoadDVD"));
                 QVERIFY(menu);
                 // Listed afresh at each opening.
                 for (int i = 0; i < 2; ++i)
                     emit menu->aboutToShow();
                 for (QAction* action : menu->actions()) {
                     texts << action->text();
                     enabled << action->isEnabled();
                 }
                 // An empty drive text is no disc, whatever the working folder holds.
                 auto* model = frame->findChild<CxVideoModel*>();
                 // Finds the form by its class name through the meta-object, which needs neither
                 // its header nor its object name.
                 QObject* form = nullptr;
                 for (QFrame* candidate : frame->findChildren<QFrame*>())
                     if (qstrcmp(candidate->metaObject()->className(), "CxVideoForm") == 0)
                         form = candidate;
                 QVERIFY(form);
                 // The working folder belongs to the whole process, so it is noted here and put
                 // back before the next load.
                 const QString working = QDir::currentPath();
                 // With the DVD's root as working folder, an empty text taken as a relative path
                 // would find a valid disc, and the test would notice it.
                 QDir::setCurrent(m_disc);
                 OmModalScript::clear();
                 // A drive action's slot called by anything but an action has no drive text.
                 QVERIFY(QMetaObject::invokeMethod(form, "onActLoadDVDDisc"));
                 // Read before the real load below, which puts a DVD into the model.
                 emptyTextLoaded = model->getDVDItem() != nullptr;
                 QDir::setCurrent(working);
                 // last() must not be called on an empty list, so a missing box becomes an empty
                 // text and fails the comparison below.
                 emptyTextBox = OmModalScript::log().isEmpty() ? QString() : OmModalScript::log().last().text;
                 QVERIFY(loadFromMenu(frame));
                 listed = model->data(model->index(0, 0)).toString();
                 // The DVD is the only entry, so removing it leaves an empty list, and the program
                 // can quit without asking whether to keep it.
                 CxVideoModelItem* next = nullptr;
                 model->removeDVDItem(next);
             }),
             0);
    // Two entries after two openings show that the submenu is rebuilt and not added to. The label
    // stands in brackets only where the volume has one, and /dev/sda1 is left out.
    QCOMPARE(texts, (QStringList { m_disc + "/ (MOVIE)", m_home.path("media/empty") + "/" }));
    // The drive without a disc is listed but disabled.
    QCOMPARE(enabled, (QList<bool> { true, false }));
    // The entry is named by the volume's label; the folder itself is called MYDISC.
    QCOMPARE(listed, QStringLiteral("MOVIE"));
    QVERIFY(!emptyTextLoaded);
    QCOMPARE(emptyTextBox, QStringLiteral("The disc is invalid, please choose another one."));
}

// The load buttons take a disc from a drive when one holds it, and open a folder dialog when none
// does.
void TstMainDiscs::loadButtonsTakeTheDriveOrAskForAFolder()
{
    // Gives the Blu-ray button a drive to find, as init() supplies only a DVD.
    m_drives.list.append({ m_bluRay, QStringLiteral("/dev/sr2"), QStringLiteral("FEATURE"), true, true });
    QStringList rows;
    QStringList asked;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 auto* form = frame->findChild<QObject*>(QStringLiteral("cxVideoForm"));
                 auto* model = frame->findChild<CxVideoModel*>();
                 QVERIFY(form);
                 // A drive holds each disc: the buttons load it.
                 OmModalScript::pushDialogAction(OmModalScript::accept());
                 // The DVD takes two answers, the mode question and the progress. The Blu-ray
                 // below takes only the progress.
                 OmModalScript::pushDialogAction(runUntilClosed());
                 QVERIFY(QMetaObject::invokeMethod(form, "onBtnLoadDVD"));
                 OmModalScript::pushDialogAction(runUntilClosed());
                 QVERIFY(QMetaObject::invokeMethod(form, "onBtnLoadBD"));
                 for (int row = 0; row < model->rowCount(); ++row)
                     rows << model->data(model->index(row, 0)).toString();
                 // No disc in any drive: each asks for a folder.
                 m_drives.list = { m_drives.list.at(1), m_drives.list.at(2) };
                 // Lets the program notice the new table, in which the empty drive and the fixed
                 // disk are all that is left.
                 frame->findChild<OmDriveWatcher*>()->check();
                 // Restarts the log, so that it holds just the two folder dialogs when it is read
                 // below.
                 OmModalScript::clear();
                 QVERIFY(QMetaObject::invokeMethod(form, "onBtnLoadDVD"));
                 QVERIFY(QMetaObject::invokeMethod(form, "onBtnLoadBD"));
                 for (const OmModalScript::Entry& e : OmModalScript::log())
                     asked << e.kind + ": " + e.title;
             }),
             0);
    QCOMPARE(rows, (QStringList { "MOVIE", "FEATURE" }));
    QCOMPARE(asked, (QStringList { "dialog: Select DVD Folder", "dialog: Select Blu-ray Folder" }));
}

// Takes the DVD out in two situations and also empties another drive, which must not touch the
// DVD's entry.
void TstMainDiscs::removalWhileIdleAndUnderADialog()
{
    // -1 is no possible row count, so a step that was never reached can't pass for an empty list.
    int rowsAfterEject = -1, rowsUnderDialog = -1, rowsAfterDialog = -1, rowsAfterOtherDrive = -1;
    int arrivals = -1;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 auto* model = frame->findChild<CxVideoModel*>();
                 // SIGNAL() takes the name as text and matches it at run time, so it has to be
                 // spelled exactly like the signal, or the spy counts nothing.
                 QSignalSpy arrived(frame, SIGNAL(DeviecArriveal()));
                 QVERIFY(loadFromMenu(frame));
                 // Another drive emptied: nothing of this disc goes.
                 m_drives.list[1].discReady = true;
                 // Each state needs a check of its own: a disc that came and went between two
                 // checks would not be seen at all.
                 frame->findChild<OmDriveWatcher*>()->check();
                 m_drives.list[1].discReady = false;
                 frame->findChild<OmDriveWatcher*>()->check();
                 rowsAfterOtherDrive = model->rowCount();
                 setDisc(false, frame);
                 rowsAfterEject = model->rowCount();

                 // The second arrival the spy counts, after the disc put into the other drive
                 // above. The disc present at the start is not counted.
                 setDisc(true, frame);
                 arrivals = int(arrived.count());
                 QVERIFY(loadFromMenu(frame));
                 QDialog dialog(frame);
                 dialog.setModal(true);
                 dialog.show();
                 // The removal is put off only while a modal dialog is active, so the disc must
                 // not leave before this dialog is.
                 QTRY_VERIFY(QApplication::activeModalWidget() == &dialog);
                 setDisc(false, frame);
                 // Gives a removal that wrongly doesn't wait for the dialog time to happen, so
                 // that the row count below would show it.
                 QTest::qWait(300);
                 rowsUnderDialog = model->rowCount();
                 dialog.close();
                 // The put-off removal runs from the event loop some time after the dialog has
                 // closed, so the count is polled.
                 QTRY_COMPARE(model->rowCount(), 0);
                 rowsAfterDialog = model->rowCount();
             }),
             0);
    QCOMPARE(rowsAfterOtherDrive, 1);
    QCOMPARE(arrivals, 2); // the other drive's disc, then this one's
    QCOMPARE(rowsAfterEject, 0);
    QCOMPARE(rowsUnderDialog, 1);
    QCOMPARE(rowsAfterDialog, 0);
}

// Ejects the DVD while its title is being converted: the run has to finish with its full output,
// and the entry goes only afterwards.
void TstMainDiscs::removalDuringAConversion()
{
    const QString destination = m_home.path("out");
    // An output left from before would be counted with this run's, so the folder starts empty.
    QDir(destination).removeRecursively();
    QDir().mkpath(destination);
    int rowsDuringRun = -1;
    bool ranWhileEjected = false;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 auto* model = frame->findChild<CxVideoModel*>();
                 QVERIFY(loadFromMenu(frame));
                 // Only the 4-second title.
                 const QModelIndex disc = model->index(0, 0);
                 // Unchecking the disc takes its titles along. Row 1, checked next, is the second
                 // title, hence Title_2 in the output's name.
                 model->setData(disc, Qt::Unchecked, Qt::CheckStateRole);
                 model->setData(model->index(1, 0, disc), Qt::Checked, Qt::CheckStateRole);
                 frame->findChild<QLineEdit*>(QStringLiteral("editDestination"))->setText(destination);
                 OmModalScript::clear();
                 // Runs while the progress dialog is open, which puts the eject in the middle of
                 // the conversion.
                 OmModalScript::pushDialogAction([&](QDialog* d) {
                     setDisc(false, frame);
                     rowsDuringRun = model->rowCount();
                     // The dialog may be deleted while events are processed below. The guard then
                     // turns null, and isVisible() isn't called on a dead object.
                     QPointer<QDialog> guard(d);
                     // Becomes true only if the dialog closes before spinUntil() gives up, so a
                     // conversion stuck after the eject fails the test.
                     ranWhileEjected = spinUntil([&] { return !guard || !guard->isVisible(); });
                 });
                 // Answers the message box that follows the progress dialog.
                 OmModalScript::pushButton(QMessageBox::Ok);
                 frame->findChild<QAbstractButton*>(QStringLiteral("btnConvert"))->click();
                 // The removal held back during the run comes through the event loop after it.
                 QTRY_COMPARE(model->rowCount(), 0);
             }),
             0);
    // The entry was still listed right after the eject.
    QCOMPARE(rowsDuringRun, 1);
    QVERIFY(ranWhileEjected);
    // The test catalogue's extension is "mp4", written without a dot.
    const QStringList outputs = QDir(destination).entryList(QDir::Files);
    // Disc name, title and extension make up the file name, and the comparison also demands that
    // no other file was written.
    QCOMPARE(outputs, QStringList { QStringLiteral("MOVIE_Title_2.mp4") });
    QProcess probe;
    // With csv=p=0 ffprobe prints the bare number, which converts without any parsing.
    probe.start(QStringLiteral("ffprobe"), { "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0",
                                             QDir(destination).filePath(outputs.first()) });
    QVERIFY(probe.waitForFinished(30000));
    const double seconds = probe.readAllStandardOutput().trimmed().toDouble();
    // Allows 0.15 seconds either way: 4.1 passes, 4.2 fails. If ffprobe printed nothing, the text
    // converts to 0 and fails as well. A run cut short by the eject would show here.
    QVERIFY2(qAbs(seconds - 4.0) < 0.15, qPrintable(QString::number(seconds)));
}

// Lists five optical drives in the Blu-ray submenu, loads a DVD and a Blu-ray, and lets both leave
// in a single check.
void TstMainDiscs::bluRayDriveAndRemoval()
{
    m_drives.list.append({ m_bluRay, QStringLiteral("/dev/sr2"), QStringLiteral("FEATURE"), true, true });
    // A recorded disc with only BDAV, and a drive without a disc, mounted nowhere.
    const QString recorded = m_home.path("media/RECORDED");
    // The bare folder BDAV/STREAM, without any file in it, is enough for the submenu to offer the
    // disc.
    QVERIFY(QDir().mkpath(recorded + "/BDAV/STREAM"));
    m_drives.list.append({ recorded, QStringLiteral("/dev/sr3"), QString(), true, true });
    m_drives.list.append({ QStringLiteral("/dev/sr4"), QStringLiteral("/dev/sr4"), QString(), true, false });
    QStringList texts;
    QList<bool> enabled;
    QStringList rows, rowsAfterDvdEject;
    int rowsAfterEject = -1;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 auto* model = frame->findChild<CxVideoModel*>();
                 auto* menu = frame->findChild<QMenu*>(QStringLiteral("menuLoadBD"));
                 QVERIFY(menu);
                 emit menu->aboutToShow();
                 for (QAction* action : menu->actions()) {
                     texts << action->text();
                     enabled << action->isEnabled();
                 }
                 QVERIFY(loadFromMenu(frame));
                 OmModalScript::pushDialogAction(runUntilClosed());
                 // Action 2 is the Blu-ray at table index 3, because the fixed disk at index 2 has
                 // no action.
                 menu->actions().at(2)->trigger();
                 for (int row = 0; row < model->rowCount(); ++row)
                     rows << model->data(model->index(row, 0)).toString();
                 // Both discs leave at once: both go.
                 m_drives.list[0].discReady = false;
                 m_drives.list[3].discReady = false;
                 // One check finds both drives empty, so the program has to handle two removals
                 // together.
                 frame->findChild<OmDriveWatcher*>()->check();
                 rowsAfterEject = model->rowCount();
             }),
             0);
    QCOMPARE(texts, (QStringList { m_disc + "/ (MOVIE)", m_home.path("media/empty") + "/", m_bluRay + "/ (FEATURE)",
                                   recorded + "/", "/dev/sr4/" }));
    // The first drive is ready but holds a DVD, so this submenu disables it. The disc with only
    // BDAV is enabled.
    QCOMPARE(enabled, (QList<bool> { false, false, true, true, false }));
    QCOMPARE(rows, (QStringList { "MOVIE", "FEATURE" }));
    QCOMPARE(rowsAfterEject, 0);
}

// Answers the folder dialog and the load's progress. As with loadFromMenu(), a Blu-ray listed
// before the call would give true too.
bool TstMainDiscs::loadBDFolder(QWidget* frame)
{
    auto* action = frame->findChild<QAction*>(QStringLiteral("actionLoadBDFolder"));
    if (!action)
        return false;
    // QVERIFY in here leaves only this action. The dialog is then not accepted with a folder, and
    // the caller sees the failure through the false result.
    OmModalScript::pushDialogAction([this](QDialog* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        QVERIFY(files);
        files->setDirectory(m_bluRay);
        files->selectFile(m_bluRay);
        dialog->accept();
    });
    OmModalScript::pushDialogAction(runUntilClosed());
    action->trigger();
    // The dialogs have run inside trigger(), so the model already shows how the load ended.
    return frame->findChild<CxVideoModel*>()->getBDItem() != nullptr;
}

// Needs a loaded Blu-ray. The result is also empty when more than one file was written, so a path
// stands for exactly one output.
QString TstMainDiscs::convertOnly(QWidget* frame, const QString& name, const QString& destination)
{
    auto* model = frame->findChild<CxVideoModel*>();
    const QModelIndex disc = model->itemIndex(model->getBDItem(), 0);
    // Clears the check marks of all the disc's entries first, so that only rows with the wanted
    // name are converted.
    model->setData(disc, Qt::Unchecked, Qt::CheckStateRole);
    for (int row = 0; row < model->rowCount(disc); ++row)
        if (model->data(model->index(row, 0, disc)).toString() == name)
            model->setData(model->index(row, 0, disc), Qt::Checked, Qt::CheckStateRole);
    // Deletes the destination with everything in it, so callers must pass a folder that belongs to
    // the test.
    QDir(destination).removeRecursively();
    QDir().mkpath(destination);
    frame->findChild<QLineEdit*>(QStringLiteral("editDestination"))->setText(destination);
    // Leaves the log to this conversion alone; bluRayFolderConverts() reads its boxes from it
    // afterwards.
    OmModalScript::clear();
    OmModalScript::pushDialogAction(runUntilClosed());
    OmModalScript::pushButton(QMessageBox::Ok);
    frame->findChild<QAbstractButton*>(QStringLiteral("btnConvert"))->click();
    // click() returns after the progress and the closing message, so the folder is complete when
    // it is listed.
    const QStringList outputs = QDir(destination).entryList(QDir::Files);
    return outputs.size() == 1 ? QDir(destination).filePath(outputs.first()) : QString();
}

namespace {

// "duration,video streams,audio streams" of a file as ffprobe reads it.
QString probeShape(const QString& path)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), { "-v", "error", "-show_entries", "format=duration:stream=codec_type", "-of",
                                             "json", path });
    // Also covers a missing ffprobe: the empty result matches no expected shape.
    if (!probe.waitForFinished(30000))
        return QString();
    // Output that isn't JSON gives an empty object, and the result is then "0,0,0".
    const QJsonObject json = QJsonDocument::fromJson(probe.readAllStandardOutput()).object();
    int video = 0, audio = 0;
    for (const QJsonValue& stream : json.value("streams").toArray()) {
        // The comparison adds 1 for a match and 0 otherwise.
        video += stream.toObject().value("codec_type").toString() == "video";
        audio += stream.toObject().value("codec_type").toString() == "audio";
    }
    const double seconds = json.value("format").toObject().value("duration").toString().toDouble();
    // Rounds to whole seconds to allow for small differences in length: 11.96 seconds with one
    // stream of each kind gives "12,1,1".
    return QStringLiteral("%1,%2,%3").arg(qRound(seconds)).arg(video).arg(audio);
}

} // namespace

void TstMainDiscs::bluRayFolderConverts_data()
{
    // QFETCH finds the columns by name and checks their types, so both must agree with the test
    // below.
    QTest::addColumn<bool>("streamFiles");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("shape");
    // The 12-second playlist of one clip; the 5-second clip as a stream file.
    QTest::newRow("playlist") << false << "Playlist_800"
                              << "MYBLURAY_Playlist_800.mp4"
                              << "12,1,1";
    QTest::newRow("stream file") << true << "m2ts_1"
                                 << "MYBLURAY_m2ts_1.mp4"
                                 << "5,1,1";
}

// Converts one entry of a Blu-ray folder in each load mode, starting from the playlists that a
// load shows first.
void TstMainDiscs::bluRayFolderConverts()
{
    QFETCH(bool, streamFiles);
    QFETCH(QString, entry);
    QFETCH(QString, output);
    QFETCH(QString, shape);
    QString written;
    QStringList boxes;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 auto* model = frame->findChild<CxVideoModel*>();
                 QVERIFY(loadBDFolder(frame));
                 if (streamFiles) {
                     // The switch to stream files loads the disc again and shows a progress
                     // dialog, which needs its answer queued before the click.
                     OmModalScript::pushDialogAction(runUntilClosed());
                     frame->findChild<QAbstractButton*>(QStringLiteral("btnBDFileMode"))->click();
                     // Mode 0 stands for the stream files.
                     QCOMPARE(model->bdLoadMode(), 0);
                 }
                 written = convertOnly(frame, entry, m_home.path("out-bd"));
                 // Leaves out the progress dialog, so that only texts of message boxes are
                 // searched for a refusal.
                 for (const OmModalScript::Entry& e : OmModalScript::log())
                     if (e.kind != QLatin1String("dialog"))
                         boxes << e.text;
                 // Entries left in the list would bring up a question on quitting.
                 model->removeAll();
             }),
             0);
    // No "items without profile" refusal, one output of the entry's length.
    QCOMPARE(boxes.filter(QStringLiteral("without profile")), QStringList());
    QCOMPARE(QFileInfo(written).fileName(), output);
    // The length proves that the right entry was converted: the playlist has 12 seconds, the
    // stream file 5.
    QCOMPARE(probeShape(written), shape);
}

// Sets profiles in three ways, through a row's own combo, Apply to All and the Settings dialog,
// and checks after each that the right entries changed.
void TstMainDiscs::profilesReachBluRayEntries()
{
    // Profiles are kept as the internal ids of their indexes, because the model behind the indexes
    // is gone once run() has returned.
    quintptr rowChoice = 0, allChoice = 0;
    QList<quintptr> afterRow, afterAll, afterSettings;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 auto* model = frame->findChild<CxVideoModel*>();
                 QVERIFY(loadBDFolder(frame));
                 const QModelIndex disc = model->itemIndex(model->getBDItem(), 0);
                 // Reads the profile ids of the disc's entries in row order. It is called after
                 // each change, so the three lists can be compared.
                 const auto profiles = [&] {
                     QList<quintptr> ids;
                     for (int row = 0; row < model->rowCount(disc); ++row)
                         ids << model->itemByModelIndex(model->index(row, 0, disc))->profileIndex().internalId();
                     return ids;
                 };
                 auto* box = frame->findChild<CxProfileBox*>(QStringLiteral("cmbProfile"));
                 // Two profiles of the catalogue other than the one the disc was loaded with.
                 QList<QModelIndex> others;
                 // The catalogue has two levels, groups and the profiles in them, hence the nested
                 // loops.
                 CxProfileModel* catalogue = box->profileModel();
                 for (int g = 0; g < catalogue->rowCount(); ++g)
                     for (int p = 0; p < catalogue->rowCount(catalogue->index(g, 0)); ++p)
                         if (catalogue->index(p, 0, catalogue->index(g, 0)) != box->currentItemIndex())
                             others << catalogue->index(p, 0, catalogue->index(g, 0));
                 // first() and last() have to be two different profiles; with a single one the
                 // checks below could not tell the steps apart.
                 QVERIFY(others.size() >= 2);
                 const QModelIndex other = others.first();
                 rowChoice = other.internalId();

                 // The row's own combo in the Profile column.
                 auto* view = frame->findChild<CxVideoView*>();
                 // The view's columns are found by key, and a negative number means that the
                 // column isn't there.
                 const int column = model->keyColumn(CxVideoModelItem::cxvideo_column_profile);
                 QVERIFY(column >= 0);
                 // Opens the cell's editor, which the view creates as a child of its viewport.
                 // That is where the loop below looks for it.
                 view->edit(model->index(0, column, disc));
                 CxProfileBox* rowBox = nullptr;
                 // Combos that exist but are hidden are passed over, since only the opened editor
                 // belongs to the row.
                 for (CxProfileBox* candidate : view->viewport()->findChildren<CxProfileBox*>())
                     if (candidate->isVisible())
                         rowBox = candidate;
                 QVERIFY(rowBox);
                 rowBox->setCurrentItemIndex(other);
                 afterRow = profiles();

                 // The main combo on the second entry, then Apply to All.
                 view->setCurrentItem(model->index(1, 0, disc));
                 const QModelIndex third = others.last();
                 allChoice = third.internalId();
                 // Affects the current entry, here the second. The button below then carries the
                 // choice to the first one too.
                 box->setCurrentItemIndex(third);
                 OmModalScript::clear();
                 frame->findChild<QAbstractButton*>(QStringLiteral("btnProfileApplyToAll"))->click();
                 afterAll = profiles();

                 // The Settings dialog on the first entry.
                 view->setCurrentItem(model->index(0, 0, disc));
                 // Queued before the click on Settings, because that click returns only when the
                 // dialog has closed.
                 OmModalScript::pushDialogAction([&](QDialog* d) {
                     auto* dialogBox = d->findChild<CxProfileBox*>(QStringLiteral("cmbProfile"));
                     QVERIFY(dialogBox);
                     dialogBox->setCurrentItemIndex(other);
                     // Pressing Ok, and not just closing the dialog, is what hands its choice over
                     // to the entry.
                     d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
                 });
                 frame->findChild<QAbstractButton*>(QStringLiteral("btnProfileSetting"))->click();
                 afterSettings = profiles();
                 model->removeAll();
             }),
             0);
    QCOMPARE(afterRow.size(), 2);
    // With R for rowChoice and A for allChoice, the two entries go from (R, old) to (A, A) to (R,
    // A). R was picked to differ from the profile used at loading, so the second entry can't equal
    // it by chance.
    QCOMPARE(afterRow.first(), rowChoice);
    QVERIFY(afterRow.last() != rowChoice);
    QCOMPARE(afterAll, (QList<quintptr> { allChoice, allChoice }));
    QCOMPARE(afterSettings, (QList<quintptr> { rowChoice, allChoice }));
}

void TstMainDiscs::bluRayRemovalFollowUps_data()
{
    QTest::addColumn<bool>("clearAll");
    QTest::addColumn<QString>("then");
    // Two ways of emptying the list times four things that follow give eight rows, such as "clear
    // all, disc leaves".
    for (const bool clearAll : { true, false })
        for (const char* then : { "load folder again", "mode switch", "disc leaves", "program closes" })
            QTest::addRow("%s, %s", clearAll ? "clear all" : "row removed", then) << clearAll << QString(then);
}

// Empties the list while the model has one load mode shown and one kept aside, then checks that
// what follows doesn't bring back or trip over the removed disc.
void TstMainDiscs::bluRayRemovalFollowUps()
{
    QFETCH(bool, clearAll);
    QFETCH(QString, then);
    // Appended last, so that the last menu action and the last table entry both mean this disc.
    m_drives.list.append({ m_bluRay, QStringLiteral("/dev/sr2"), QStringLiteral("FEATURE"), true, true });
    QStringList rowsAfter;
    bool windowShown = false;
    const int code = ProgramHarness::run(
        [&](QWidget* frame) {
            auto* model = frame->findChild<CxVideoModel*>();
            auto* menu = frame->findChild<QMenu*>(QStringLiteral("menuLoadBD"));
            QVERIFY(menu);
            emit menu->aboutToShow();
            // The disc from its drive, then its stream files too: one mode kept aside.
            OmModalScript::pushDialogAction(runUntilClosed());
            menu->actions().last()->trigger();
            QVERIFY(model->getBDItem());
            OmModalScript::pushDialogAction(runUntilClosed());
            frame->findChild<QAbstractButton*>(QStringLiteral("btnBDFileMode"))->click();
            QCOMPARE(model->bdLoadMode(), 0);
            if (clearAll) {
                frame->findChild<QAction*>(QStringLiteral("actionClearAll"))->trigger();
            } else {
                auto* view = frame->findChild<CxVideoView*>();
                // Remove works on the current entry, so the disc's own row is made current first.
                view->setCurrentItem(model->itemIndex(model->getBDItem(), 0));
                frame->findChild<QAction*>(QStringLiteral("actionRemove"))->trigger();
            }
            QCOMPARE(model->rowCount(), 0);
            // Only the questions of the step that follows are of interest.
            OmModalScript::clear();
            if (then == QLatin1String("load folder again")) {
                QVERIFY(loadBDFolder(frame));
                // Nothing of the disc was listed any more: no replace question.
                for (const OmModalScript::Entry& e : OmModalScript::log())
                    QCOMPARE(e.kind, QStringLiteral("dialog"));
            } else if (then == QLatin1String("mode switch")) {
                // After Clear All the button is off; its slot still finds nothing to show.
                QObject* form = frame->findChild<QObject*>(QStringLiteral("cxVideoForm"));
                OmModalScript::pushDialogAction(runUntilClosed());
                // Called directly because a click on a disabled button does nothing. After a
                // removed row the same call does list the disc again.
                QVERIFY(QMetaObject::invokeMethod(form, "onBtnBDPlaylistModeClicked"));
            } else if (then == QLatin1String("disc leaves")) {
                // The disc leaves although none of its entries is listed, so the program must cope
                // with a removal that finds nothing to remove.
                m_drives.list.last().discReady = false;
                frame->findChild<OmDriveWatcher*>()->check();
            }
            for (int row = 0; row < model->rowCount(); ++row)
                rowsAfter << model->data(model->index(row, 0)).toString();
            // For "program closes" the model is left as the removal made it, so that quitting
            // itself is tested in that state.
            if (then != QLatin1String("program closes"))
                model->removeAll();
            // After Clear All the mode switch may show no dialog, and the answer queued for it
            // must not be left for a later one.
            OmModalScript::clear();
        },
        &windowShown);
    QVERIFY(windowShown);
    QCOMPARE(code, 0);
    // Loading the folder lists the disc in both cases. The mode switch lists it only after a
    // removed row; after Clear All nothing is left to switch to.
    const bool listed = then == QLatin1String("load folder again") || (then == QLatin1String("mode switch") && !clearAll);
    // The folder is the drive's root: the entry has the volume's name.
    QCOMPARE(rowsAfter, listed ? QStringList { QStringLiteral("FEATURE") } : QStringList());
}

// Entries built from a disc's titles depend on the disc too: the trim entry goes with it, while
// the merged entry stays with its part from the file.
void TstMainDiscs::discMadeEntriesLeaveWithTheDisc()
{
    const QString clip = m_home.path("media/clip.mp4");
    // Copies the clip only when it isn't there yet.
    QVERIFY(QFileInfo::exists(clip) || copyMedia(QStringLiteral("h264_aac.mp4"), clip));
    QStringList rows, mergedRows, boxes;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 auto* model = frame->findChild<CxVideoModel*>();
                 auto* box = frame->findChild<CxProfileBox*>(QStringLiteral("cmbProfile"));
                 QVERIFY(loadFromMenu(frame));
                 OmModalScript::pushDialogAction(runUntilClosed());
                 model->appendFiles({ clip }, false, box->currentItemIndex(), frame);
                 // The file's entry may arrive after appendFiles() has returned, and the merge
                 // below needs it at row 1.
                 QVERIFY(spinUntil([model] { return model->rowCount() == 2; }));
                 // A merged entry of a title and the file, through the window's Merge.
                 const QModelIndex disc = model->index(0, 0);
                 const QModelIndex title = model->index(0, 0, disc);
                 auto* view = frame->findChild<CxVideoView*>();
                 // The first call replaces the selection and the second adds to it, so that Merge
                 // sees the title and the file together.
                 view->selectionModel()->select(title, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                 view->selectionModel()->select(model->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
                 frame->findChild<QAction*>(QStringLiteral("actionMerge"))->trigger();
                 // The merged entry is added at row 2 and its sources stay, at rows 0 and 1.
                 QCOMPARE(model->rowCount(), 3);
                 // A trim entry cut from a chapter of the title.
                 const QModelIndex chapters = model->index(model->rowCount(title) - 1, 0, title);
                 CxVideoModelItem* chapter = model->itemByModelIndex(model->index(0, 0, chapters));
                 // Built by hand instead of through the trim window. The segment gets its parent
                 // and its source before it joins the trim entry, which goes into the model last,
                 // when it is complete.
                 auto* trim = new CxTrimItem(model, nullptr);
                 QVERIFY(trim->initFromMediaItem(chapter, true, box->currentItemIndex()));
                 auto* segment = new CxTrimMediaItem(model, trim);
                 segment->setParentItem(trim);
                 QVERIFY(segment->initFromMediaItem(chapter, 0.2, 1.2, box->currentItemIndex()));
                 trim->appendItem(segment);
                 QVERIFY(model->appendTrimItem(trim));

                 // The DVD leaves its drive.
                 setDisc(false, frame);
                 for (int row = 0; row < model->rowCount(); ++row)
                     rows << model->data(model->index(row, 0)).toString();
                 // The disc's row is gone, so the merged entry has moved up from row 2 to row 1.
                 const QModelIndex merged = model->index(1, 0);
                 for (int row = 0; row < model->rowCount(merged); ++row)
                     mergedRows << model->data(model->index(row, 0, merged)).toString();
                 QVERIFY(!model->hasDVDItem());
                 // The reader has to go along with the entry, or the model would hold on to a disc
                 // that is no longer in the drive.
                 QVERIFY(!model->dvdReader());
                 // The next DVD loads without the question.
                 setDisc(true, frame);
                 OmModalScript::clear();
                 QVERIFY(loadFromMenu(frame));
                 for (const OmModalScript::Entry& e : OmModalScript::log())
                     boxes << e.kind;
                 model->removeAll();
             }),
             0);
    // The trim entry is missing because its only segment was cut from the disc.
    QCOMPARE(rows, (QStringList { "clip", "Merge" }));
    // The merged entry keeps its part from the file and loses the title.
    QCOMPARE(mergedRows.filter(QStringLiteral("clip")).size(), 1);
    QCOMPARE(mergedRows.filter(QStringLiteral("Title")), QStringList());
    QVERIFY(!boxes.contains(QStringLiteral("question")));
}

void TstMainDiscs::damagedDiscFailsAndTheProgramGoesOn_data()
{
    // In the damage column the first word says how, and the rest is the file's path below the
    // disc's root.
    QTest::addColumn<bool>("bluRay");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("failure");
    QTest::newRow("VIDEO_TS.IFO cut") << false << "cut VIDEO_TS/VIDEO_TS.IFO"
                                      << "Failed to load DVD.";
    QTest::newRow("VTS_01_0.IFO a FIFO") << false << "fifo VIDEO_TS/VTS_01_0.IFO"
                                         << "Failed to load DVD.";
    QTest::newRow("playlist without play items") << true << "empty BDMV/PLAYLIST/00800.mpls"
                                                 << "Failed to load Blu-ray.";
    QTest::newRow("playlist a FIFO") << true << "fifo BDMV/PLAYLIST/00001.mpls"
                                     << "Failed to load Blu-ray.";
}

// Damages a copy of a disc, expects the load to fail in limited time with its box, and then
// converts a plain file in the same run of the program.
void TstMainDiscs::damagedDiscFailsAndTheProgramGoesOn()
{
    QFETCH(bool, bluRay);
    QFETCH(QString, damage);
    QFETCH(QString, failure);
    // Each row gets a folder of its own, such as media/damaged_VIDEO_TS.IFO_cut, so the damage
    // never reaches the copies the other tests use.
    const QString root = m_home.path("media/damaged_%1").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
    QDir(root).removeRecursively();
    QVERIFY(copyTree(QStringLiteral(TRANSCODER_FIXTURE_DIR) + (bluRay ? "/bd" : "/dvd"), root));
    // "cut VIDEO_TS/VIDEO_TS.IFO" splits at the first space into "cut" and the path; later spaces
    // would stay in the path.
    const QString how = damage.section(QLatin1Char(' '), 0, 0);
    const QString file = root + QLatin1Char('/') + damage.section(QLatin1Char(' '), 1);
    if (how == QLatin1String("cut"))
        QVERIFY(QFile::resize(file, 3000));
    else if (how == QLatin1String("fifo"))
        QVERIFY(discdamage::replaceByFifo(file));
    else
        QVERIFY(discdamage::emptyPlaylist(file));
    if (bluRay)
        m_drives.list.append({ root, QStringLiteral("/dev/sr2"), QStringLiteral("DAMAGED"), true, true });
    else
        m_drives.list[0].root = root;

    const QString destination = m_home.path("out/after_%1").arg(how);
    // Both FIFO rows share the folder "after_fifo", so it is emptied before each.
    QDir(destination).removeRecursively();
    QDir().mkpath(destination);
    qint64 failedAfter = -1;
    QString box, done;
    bool listed = true;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 auto* model = frame->findChild<CxVideoModel*>();
                 OmModalScript::clear();
                 QElapsedTimer clock;
                 clock.start();
                 if (bluRay) {
                     auto* menu = frame->findChild<QMenu*>(QStringLiteral("menuLoadBD"));
                     emit menu->aboutToShow();
                     OmModalScript::pushDialogAction(runUntilClosed());
                     menu->actions().last()->trigger();
                     listed = model->getBDItem() != nullptr;
                 } else {
                     listed = loadFromMenu(frame);
                 }
                 failedAfter = clock.elapsed();
                 // Picks the failure out of the log, which also holds the load's dialogs.
                 for (const OmModalScript::Entry& entry : OmModalScript::log())
                     if (entry.kind == QLatin1String("information"))
                         box = entry.text;

                 // The program goes on: a file converts.
                 OmModalScript::clear();
                 OmModalScript::pushDialogAction(runUntilClosed());
                 auto* profiles = frame->findChild<CxProfileBox*>(QStringLiteral("cmbProfile"));
                 model->appendFiles({ QStringLiteral(TRANSCODER_FIXTURE_DIR "/h264_aac.mp4") }, false,
                                    profiles->currentItemIndex(), frame);
                 // One row is enough, as the failed disc has left none in the list.
                 QVERIFY(spinUntil([model] { return model->rowCount() >= 1; }));
                 frame->findChild<QLineEdit*>(QStringLiteral("editDestination"))->setText(destination);
                 OmModalScript::clear();
                 OmModalScript::pushDialogAction(runUntilClosed());
                 OmModalScript::pushButton(QMessageBox::Ok);
                 frame->findChild<QAbstractButton*>(QStringLiteral("btnConvert"))->click();
                 for (const OmModalScript::Entry& entry : OmModalScript::log())
                     if (entry.kind == QLatin1String("message"))
                         done = entry.text;
                 // A list left with entries asks to be kept on quitting.
                 model->removeAll();
             }),
             0);
    QVERIFY(!listed);
    QCOMPARE(box, failure);
    // Ten seconds are the limit for giving up, which matters for the FIFO rows, where the read
    // itself would never end.
    QVERIFY2(failedAfter < 10000, qPrintable(QString::number(failedAfter)));
    QCOMPARE(done, QStringLiteral("Conversion is completed."));
    const QStringList outputs = QDir(destination).entryList(QDir::Files);
    QCOMPARE(outputs.size(), 1);
    // A file that was created but hardly written would not count as a conversion.
    QVERIFY(QFileInfo(QDir(destination).filePath(outputs.first())).size() > 1000);
}

void TstMainDiscs::cancelEndsAHangingLoad_data()
{
    QTest::addColumn<bool>("bluRay");
    QTest::newRow("DVD") << false;
    QTest::newRow("Blu-ray") << true;
}

// A disc reader that never answers stands for a disc the libraries hang on.
void TstMainDiscs::cancelEndsAHangingLoad()
{
    QFETCH(bool, bluRay);
    const QString hanging = m_home.path("hanging-reader");
    // exec puts sleep in the shell's place, so that stopping the process stops the sleep as well
    // and leaves no child behind. Its 60 seconds are far beyond the limit checked at the end.
    QVERIFY(discdamage::writeScript(hanging, "exec sleep 60"));
    // A copy of its own, which no reader has read in this process before.
    const QString root = m_home.path(bluRay ? "media/hanging_bd" : "media/hanging_dvd");
    QDir(root).removeRecursively();
    QVERIFY(copyTree(bluRay ? m_bluRay : m_disc, root));
    // Holds for the whole process, so it has to be set back after the run.
    Mediaglue::setDiscReaderProgram(hanging);
    if (bluRay)
        m_drives.list.append({ root, QStringLiteral("/dev/sr2"), QStringLiteral("FEATURE"), true, true });
    else
        m_drives.list[0].root = root;
    qint64 cancelTook = -1;
    bool listed = true;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 auto* model = frame->findChild<CxVideoModel*>();
                 OmModalScript::clear();
                 QElapsedTimer clock;
                 // Shared by both kinds of disc. It lets the load run for half a second, clicks
                 // Cancel and measures the time until the dialog has closed.
                 const auto cancelLater = [&](QDialog* d) {
                     QPointer<QDialog> guard(d);
                     QTest::qWait(500);
                     // Started only now, so that the half second of waiting doesn't count as time
                     // taken by Cancel.
                     clock.start();
                     if (auto* cancel = d->findChild<QAbstractButton*>(QStringLiteral("btnCancel")))
                         cancel->click();
                     // The dialog may be deleted on closing, which the guard reports as null.
                     spinUntil([&] { return !guard || !guard->isVisible(); });
                     cancelTook = clock.elapsed();
                 };
                 if (bluRay) {
                     auto* menu = frame->findChild<QMenu*>(QStringLiteral("menuLoadBD"));
                     emit menu->aboutToShow();
                     OmModalScript::pushDialogAction(cancelLater);
                     menu->actions().last()->trigger();
                     listed = model->getBDItem() != nullptr;
                 } else {
                     auto* menu = frame->findChild<QMenu*>(QStringLiteral("menuLoadDVD"));
                     emit menu->aboutToShow();
                     OmModalScript::pushDialogAction(OmModalScript::accept());
                     // The DVD's mode question comes first and is accepted; Cancel is meant for
                     // the progress dialog after it.
                     OmModalScript::pushDialogAction(cancelLater);
                     menu->actions().first()->trigger();
                     listed = model->getDVDItem() != nullptr;
                 }
             }),
             0);
    // Set back before the checks, since a failing one returns at once and would leave later loads
    // with the hanging reader.
    Mediaglue::setDiscReaderProgram(QString());
    QVERIFY(!listed);
    // -1 would mean that the progress dialog never came up, and from 1000 ms on the load is not
    // counted as ending at once.
    QVERIFY2(cancelTook >= 0 && cancelTook < 1000, qPrintable(QString::number(cancelTook)));
}

// Supplies main() with the application object that the widgets need. The moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstMainDiscs)
#include "tst_maindiscs.moc"
