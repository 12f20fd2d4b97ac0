// The Clip command of the running program: in zenith products it opens the
// segment editor on the current entry and puts the trim entry it builds into
// the list; editing that entry again replaces it in its row.
#include "cxtrimeditdialog.h"
#include "qffpreviewwrapper.h"
#include "cxvideoview.h"
#include "ommodalscript.h"
#include "programharness.h"
#include "testhome.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>


// Makes a four second clip, adds it to the list and runs the same command twice, first on the
// plain entry and then on the entry that came out of it. The list is a tree: the source stays in
// top row 0, the new entry is row 1, and its segments are child rows. Dialog actions are queued
// before each slot is invoked, because the slot blocks while its dialog is open. Row counts and
// the current index are copied into locals during the run and compared once the program has ended.
class TstVideoFormTrim : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void clipMakesAndEditsATrimEntry();

private:
    TestHome m_home;
    QString m_clip;
};

void TstVideoFormTrim::initTestCase()
{
    QVERIFY(m_home.isValid());
    QVERIFY(ProgramHarness::prepare(m_home.path("data")));
    // The default parameters select a product with the segment editor, which the cast to
    // CxTrimEditDialog confirms.
    QVERIFY(ProgramHarness::setProduct(ProgramHarness::defaultParams()));
    m_clip = m_home.path("media") + "/four.mp4";
    QDir().mkpath(QFileInfo(m_clip).path());
    QProcess ffmpeg;
    // The length matters: the middle of the four seconds is the 2 s at which the test splits.
    ffmpeg.start("ffmpeg", { "-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                             "testsrc=size=160x120:rate=10:duration=4", "-c:v", "mpeg4", m_clip });
    QVERIFY(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);
}

void TstVideoFormTrim::clipMakesAndEditsATrimEntry()
{
    // -1 can be neither a row count nor a valid row, so a value still at -1 shows that its step
    // was not reached.
    int rowsAfterFirst = -1, rowsAfterSecond = -1, segmentsFirst = -1, segmentsSecond = -1;
    QString currentParentName;
    int currentRow = -1;
    int firstCurrent = -1;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 auto* view = frame->findChild<CxVideoView*>("cxVideoView");
                 QObject* form = frame->findChild<QObject*>("cxVideoForm");
                 OmModalScript::pushDialogAction([&](QDialog* dialog) {
                     qobject_cast<QFileDialog*>(dialog)->setDirectory(QFileInfo(m_clip).path());
                     dialog->findChild<QLineEdit*>("fileNameEdit")->setText("\"four.mp4\"");
                     dialog->accept();
                 });
                 OmModalScript::pushDialogAction(ProgramHarness::runUntilClosed());
                 QMetaObject::invokeMethod(form, "onActAddVideo", Qt::DirectConnection);
                 // Waits for the row and for the view to make it current, since the Clip command
                 // takes the current entry.
                 if (!ProgramHarness::spinUntil([&] { return view->model()->rowCount() == 1 && view->currentItem().isValid(); }))
                     return;

                 // Split the entry at 2 s into two segments, then OK.
                 OmModalScript::pushDialogAction([](QDialog* dialog) {
                     QVERIFY(qobject_cast<CxTrimEditDialog*>(dialog));
                     QVERIFY(ProgramHarness::spinUntil([&] { return dialog->findChild<QFFPreviewWrapper*>() != nullptr; }, 10000));
                     auto* bar = dialog->findChild<QSlider*>("trimSeekingBar");
                     auto* split = dialog->findChild<QToolButton*>("btnPieceSplit");
                     // A click at half the width of the bar seeks to half of the clip, 4 s / 2 = 2
                     // s.
                     QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 6));
                     // The split button becomes enabled only some time after the click, and
                     // click() on a disabled button does nothing.
                     QVERIFY(ProgramHarness::spinUntil([&] { return split->isEnabled(); }, 10000));
                     split->click();
                     dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
                 });
                 QMetaObject::invokeMethod(form, "onActTrim", Qt::DirectConnection);
                 QAbstractItemModel* model = view->model();
                 rowsAfterFirst = model->rowCount();
                 // Row 0 is still the source, so the new entry is looked for in row 1.
                 const QModelIndex trim = model->index(1, 0);
                 segmentsFirst = model->rowCount(trim);
                 // The row counts only if the current index lies under the new entry; a current
                 // row elsewhere gives -1 and fails the check, even if its number happened to be
                 // 1.
                 firstCurrent = view->currentIndex().parent() == trim ? view->currentIndex().row() : -1;

                 // Again on the trim entry, merged into one: the entry is replaced in its row.
                 view->setCurrentItem(trim);
                 OmModalScript::pushDialogAction([](QDialog* dialog) {
                     QVERIFY(ProgramHarness::spinUntil([&] { return dialog->findChild<QFFPreviewWrapper*>() != nullptr; }, 10000));
                     dialog->findChild<QCheckBox*>("chkMerge")->setChecked(true);
                     dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
                 });
                 QMetaObject::invokeMethod(form, "onActTrim", Qt::DirectConnection);
                 // Runs the event loop for 20 ms, so that events posted by the command are handled
                 // before the state is read.
                 QTest::qWait(20);
                 rowsAfterSecond = model->rowCount();
                 // The index is built anew, as the one in trim was taken before the entry was
                 // replaced and may no longer be valid.
                 segmentsSecond = model->rowCount(model->index(1, 0));
                 const QModelIndex current = view->currentIndex();
                 currentRow = current.row();
                 // The parent's name tells whether the current row is a segment of the trim entry;
                 // for a top level row it would be empty.
                 currentParentName = current.parent().data().toString();
                 OmModalScript::pushButton(QMessageBox::Yes);
                 frame->close();
             }),
             0);
    QCOMPARE(rowsAfterFirst, 2);
    QCOMPARE(segmentsFirst, 2);
    // A second entry added instead of replaced would give 3 rows here.
    QCOMPARE(rowsAfterSecond, 2);
    // Merging does not reduce the child rows: both segments are still listed under the entry.
    QCOMPARE(segmentsSecond, 2);
    // The segment current in the dialog is the view's current row: the split
    // off part, then the first segment of the edited entry.
    QCOMPARE(firstCurrent, 1);
    QCOMPARE(currentRow, 0);
    QVERIFY2(currentParentName.startsWith("Clip-"), qPrintable(currentParentName));
}

QTEST_MAIN(TstVideoFormTrim)
#include "tst_videoformtrim.moc"
