// Optical drives through the whole program, over a mount table of the test's
// own: the DVD drive submenu, loading a DVD from it, and the disc's entries
// leaving the list when the disc leaves its drive: at once while idle, after
// the dialog while a modal dialog is open, and after the run while converting.
// Damaged and doctored discs give their failure box and the program goes on
// converting; Cancel ends a load that hangs at once.
#include "cxprofilebox.h"
#include "cxvideomodel.h"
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

#include <QAbstractButton>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QProcess>
#include <QtTest>

namespace {

class FakeDriveTable : public OmDriveTable
{
public:
    QList<Volume> volumes() const override { return list; }
    QList<Volume> list;
};


} // namespace

class TstMainDiscs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void driveSubmenuLoadsTheDisc();
    void removalWhileIdleAndUnderADialog();
    void removalDuringAConversion();
    void bluRayDriveAndRemoval();
    void damagedDiscFailsAndTheProgramGoesOn_data();
    void damagedDiscFailsAndTheProgramGoesOn();
    void cancelEndsAHangingLoad_data();
    void cancelEndsAHangingLoad();

private:
    // Loads the DVD through the submenu's action of the first drive.
    bool loadFromMenu(QWidget* frame);
    void setDisc(bool inDrive, QWidget* frame);

    TestHome m_home;
    QString m_disc;
    QString m_bluRay;
    FakeDriveTable m_drives;
};

void TstMainDiscs::initTestCase()
{
    QVERIFY(m_home.isValid());
    QVERIFY(ProgramHarness::prepare(m_home.path("data")));
    m_disc = m_home.path("media/MYDISC");
    QDir(m_disc).removeRecursively();
    QVERIFY(copyTree(QStringLiteral(TRANSCODER_FIXTURE_DIR "/dvd"), m_disc));
    m_bluRay = m_home.path("media/MYBLURAY");
    QDir(m_bluRay).removeRecursively();
    QVERIFY(copyTree(QStringLiteral(TRANSCODER_FIXTURE_DIR "/bd"), m_bluRay));
}

void TstMainDiscs::init()
{
    OmModalScript::clear();
    QVERIFY(ProgramHarness::setProduct(ProgramHarness::defaultParams()));
    m_drives.list = { { m_disc, QStringLiteral("/dev/sr0"), QStringLiteral("MOVIE"), true, true },
                      { m_home.path("media/empty"), QStringLiteral("/dev/sr1"), QString(), true, false },
                      { QStringLiteral("/"), QStringLiteral("/dev/sda1"), QStringLiteral("system"), false, false } };
    OmDriveTable::setCurrent(&m_drives);
}

void TstMainDiscs::cleanup()
{
    OmDriveTable::setCurrent(nullptr);
}

void TstMainDiscs::setDisc(bool inDrive, QWidget* frame)
{
    m_drives.list[0].discReady = inDrive;
    frame->findChild<OmDriveWatcher*>()->check();
}

bool TstMainDiscs::loadFromMenu(QWidget* frame)
{
    auto* menu = frame->findChild<QMenu*>(QStringLiteral("menuLoadDVD"));
    if (!menu)
        return false;
    emit menu->aboutToShow();
    const QList<QAction*> actions = menu->actions();
    if (actions.isEmpty())
        return false;
    // The mode question, then the load's own progress.
    OmModalScript::pushDialogAction(OmModalScript::accept());
    OmModalScript::pushDialogAction(runUntilClosed());
    actions.first()->trigger();
    auto* model = frame->findChild<CxVideoModel*>();
    return model->getDVDItem() != nullptr;
}

void TstMainDiscs::driveSubmenuLoadsTheDisc()
{
    QStringList texts;
    QList<bool> enabled;
    QString listed, emptyTextBox;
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
                 QObject* form = nullptr;
                 for (QFrame* candidate : frame->findChildren<QFrame*>())
                     if (qstrcmp(candidate->metaObject()->className(), "CxVideoForm") == 0)
                         form = candidate;
                 QVERIFY(form);
                 const QString working = QDir::currentPath();
                 QDir::setCurrent(m_disc);
                 OmModalScript::clear();
                 // A drive action's slot called by anything but an action has no drive text.
                 QVERIFY(QMetaObject::invokeMethod(form, "onActLoadDVDDisc"));
                 emptyTextLoaded = model->getDVDItem() != nullptr;
                 QDir::setCurrent(working);
                 emptyTextBox = OmModalScript::log().isEmpty() ? QString() : OmModalScript::log().last().text;
                 QVERIFY(loadFromMenu(frame));
                 listed = model->data(model->index(0, 0)).toString();
                 CxVideoModelItem* next = nullptr;
                 model->removeDVDItem(next);
             }),
             0);
    QCOMPARE(texts, (QStringList { m_disc + "/ (MOVIE)", m_home.path("media/empty") + "/" }));
    QCOMPARE(enabled, (QList<bool> { true, false }));
    QCOMPARE(listed, QStringLiteral("MOVIE"));
    QVERIFY(!emptyTextLoaded);
    QCOMPARE(emptyTextBox, QStringLiteral("The disc is invalid, please choose another one."));
}

void TstMainDiscs::removalWhileIdleAndUnderADialog()
{
    int rowsAfterEject = -1, rowsUnderDialog = -1, rowsAfterDialog = -1, rowsAfterOtherDrive = -1;
    int arrivals = -1;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 auto* model = frame->findChild<CxVideoModel*>();
                 QSignalSpy arrived(frame, SIGNAL(DeviecArriveal()));
                 QVERIFY(loadFromMenu(frame));
                 // Another drive emptied: nothing of this disc goes.
                 m_drives.list[1].discReady = true;
                 frame->findChild<OmDriveWatcher*>()->check();
                 m_drives.list[1].discReady = false;
                 frame->findChild<OmDriveWatcher*>()->check();
                 rowsAfterOtherDrive = model->rowCount();
                 setDisc(false, frame);
                 rowsAfterEject = model->rowCount();

                 setDisc(true, frame);
                 arrivals = int(arrived.count());
                 QVERIFY(loadFromMenu(frame));
                 QDialog dialog(frame);
                 dialog.setModal(true);
                 dialog.show();
                 QTRY_VERIFY(QApplication::activeModalWidget() == &dialog);
                 setDisc(false, frame);
                 QTest::qWait(300);
                 rowsUnderDialog = model->rowCount();
                 dialog.close();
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

void TstMainDiscs::removalDuringAConversion()
{
    const QString destination = m_home.path("out");
    QDir(destination).removeRecursively();
    QDir().mkpath(destination);
    int rowsDuringRun = -1;
    bool ranWhileEjected = false;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 auto* model = frame->findChild<CxVideoModel*>();
                 QVERIFY(loadFromMenu(frame));
                 // Only the 4-second title.
                 const QModelIndex disc = model->index(0, 0);
                 model->setData(disc, Qt::Unchecked, Qt::CheckStateRole);
                 model->setData(model->index(1, 0, disc), Qt::Checked, Qt::CheckStateRole);
                 frame->findChild<QLineEdit*>(QStringLiteral("editDestination"))->setText(destination);
                 OmModalScript::clear();
                 OmModalScript::pushDialogAction([&](QDialog* d) {
                     setDisc(false, frame);
                     rowsDuringRun = model->rowCount();
                     QPointer<QDialog> guard(d);
                     ranWhileEjected = spinUntil([&] { return !guard || !guard->isVisible(); });
                 });
                 OmModalScript::pushButton(QMessageBox::Ok);
                 frame->findChild<QAbstractButton*>(QStringLiteral("btnConvert"))->click();
                 QTRY_COMPARE(model->rowCount(), 0);
             }),
             0);
    QCOMPARE(rowsDuringRun, 1);
    QVERIFY(ranWhileEjected);
    // The test catalogue's extension is "mp4", written without a dot.
    const QStringList outputs = QDir(destination).entryList(QDir::Files);
    QCOMPARE(outputs, QStringList { QStringLiteral("MOVIE_Title_2.mp4") });
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), { "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0",
                                             QDir(destination).filePath(outputs.first()) });
    QVERIFY(probe.waitForFinished(30000));
    const double seconds = probe.readAllStandardOutput().trimmed().toDouble();
    QVERIFY2(qAbs(seconds - 4.0) < 0.15, qPrintable(QString::number(seconds)));
}

void TstMainDiscs::bluRayDriveAndRemoval()
{
    m_drives.list.append({ m_bluRay, QStringLiteral("/dev/sr2"), QStringLiteral("FEATURE"), true, true });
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
                 menu->actions().last()->trigger();
                 for (int row = 0; row < model->rowCount(); ++row)
                     rows << model->data(model->index(row, 0)).toString();
                 // Both discs leave at once: both go.
                 m_drives.list[0].discReady = false;
                 m_drives.list[3].discReady = false;
                 frame->findChild<OmDriveWatcher*>()->check();
                 rowsAfterEject = model->rowCount();
             }),
             0);
    QCOMPARE(texts, (QStringList { m_disc + "/ (MOVIE)", m_home.path("media/empty") + "/", m_bluRay + "/ (FEATURE)" }));
    QCOMPARE(enabled, (QList<bool> { false, false, true }));
    QCOMPARE(rows, (QStringList { "MOVIE", "FEATURE" }));
    QCOMPARE(rowsAfterEject, 0);
}

void TstMainDiscs::damagedDiscFailsAndTheProgramGoesOn_data()
{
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

void TstMainDiscs::damagedDiscFailsAndTheProgramGoesOn()
{
    QFETCH(bool, bluRay);
    QFETCH(QString, damage);
    QFETCH(QString, failure);
    const QString root = m_home.path("media/damaged_%1").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
    QDir(root).removeRecursively();
    QVERIFY(copyTree(QStringLiteral(TRANSCODER_FIXTURE_DIR) + (bluRay ? "/bd" : "/dvd"), root));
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
                 for (const OmModalScript::Entry& entry : OmModalScript::log())
                     if (entry.kind == QLatin1String("information"))
                         box = entry.text;

                 // The program goes on: a file converts.
                 OmModalScript::clear();
                 OmModalScript::pushDialogAction(runUntilClosed());
                 auto* profiles = frame->findChild<CxProfileBox*>(QStringLiteral("cmbProfile"));
                 model->appendFiles({ QStringLiteral(TRANSCODER_FIXTURE_DIR "/h264_aac.mp4") }, false,
                                    profiles->currentItemIndex(), frame);
                 QVERIFY(spinUntil([model] { return model->rowCount() >= 1; }));
                 frame->findChild<QLineEdit*>(QStringLiteral("editDestination"))->setText(destination);
                 OmModalScript::clear();
                 OmModalScript::pushDialogAction([](QDialog* d) {
                     QPointer<QDialog> guard(d);
                     spinUntil([&] { return !guard || !guard->isVisible(); });
                 });
                 OmModalScript::pushButton(QMessageBox::Ok);
                 frame->findChild<QAbstractButton*>(QStringLiteral("btnConvert"))->click();
                 for (const OmModalScript::Entry& entry : OmModalScript::log())
                     if (entry.kind == QLatin1String("message"))
                         done = entry.text;
                 // A list left with entries asks to be kept on quitting.
                 while (model->rowCount() > 0) {
                     CxVideoModelItem* entry = model->itemByModelIndex(model->index(0, 0));
                     model->rootItem()->removeItemNotify(entry);
                     delete entry;
                 }
             }),
             0);
    QVERIFY(!listed);
    QCOMPARE(box, failure);
    QVERIFY2(failedAfter < 10000, qPrintable(QString::number(failedAfter)));
    QCOMPARE(done, QStringLiteral("Conversion is completed."));
    const QStringList outputs = QDir(destination).entryList(QDir::Files);
    QCOMPARE(outputs.size(), 1);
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
    QVERIFY(discdamage::writeScript(hanging, "exec sleep 60"));
    // A copy of its own, which no reader has read in this process before.
    const QString root = m_home.path(bluRay ? "media/hanging_bd" : "media/hanging_dvd");
    QDir(root).removeRecursively();
    QVERIFY(copyTree(bluRay ? m_bluRay : m_disc, root));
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
                 const auto cancelLater = [&](QDialog* d) {
                     QPointer<QDialog> guard(d);
                     QTest::qWait(500);
                     clock.start();
                     if (auto* cancel = d->findChild<QAbstractButton*>(QStringLiteral("btnCancel")))
                         cancel->click();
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
                     OmModalScript::pushDialogAction(cancelLater);
                     menu->actions().first()->trigger();
                     listed = model->getDVDItem() != nullptr;
                 }
             }),
             0);
    Mediaglue::setDiscReaderProgram(QString());
    QVERIFY(!listed);
    QVERIFY2(cancelTook >= 0 && cancelTook < 1000, qPrintable(QString::number(cancelTook)));
}

QTEST_MAIN(TstMainDiscs)
#include "tst_maindiscs.moc"
