// The Clip and Edit commands of the running program in products without the
// segment editor: both open the compact edit dialog on the current entry, at
// the Trim and the Effect tab, and an accepted dialog changes the entry.
//
// With TRANSCODER_EDIT_SCREENSHOT set to a file name, the screen is saved
// there while the dialog is open (run under a real display for a person to
// look at).
#include "cxvideoeditdlg.h"
#include "cxvideoeditor.h"
#include "cxvideomodel.h"
#include "cxvideomodelitem.h"
#include "cxvideoview.h"
#include "omautotimeeidt.h"
#include "ommodalscript.h"
#include "programharness.h"
#include "qffpreviewwrapper.h"
#include "testhome.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {
using Harness = ProgramHarness;
} // namespace

// Makes a six second clip with ffmpeg, adds it to the list through the file dialog, then runs two
// commands on that entry, with a callback inside the running program driving everything. Each
// dialog's handling is queued with OmModalScript before the slot that opens the dialog is invoked,
// since the slot returns only once the dialog is done. The dialog actions and the callback write
// what they see into locals of the test method, which are compared after the program has ended.
class TstVideoFormEdit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void clipAndEditOpenTheCompactDialog();

private:
    TestHome m_home;
    QString m_clip;
};

// Qt Test runs this slot before the test functions and skips them if it fails, so the test can
// count on the data directory, the product setting and the clip.
void TstVideoFormEdit::initTestCase()
{
    QVERIFY(m_home.isValid());
    QVERIFY(ProgramHarness::prepare(m_home.path("data")));
    QVERIFY(ProgramHarness::setProduct(ProgramHarness::paramsWith({ "zenithProduct=0" })));
    m_clip = m_home.path("media") + "/six.mp4";
    // ffmpeg does not create missing directories for its output file.
    QDir().mkpath(QFileInfo(m_clip).path());
    QProcess ffmpeg;
    // The six seconds leave room for the section 2 .. 5 that the test cuts. With -nostdin ffmpeg
    // does not wait on the terminal, and -y overwrites without asking.
    ffmpeg.start("ffmpeg", { "-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                             "testsrc=size=320x240:rate=10:duration=6", "-f", "lavfi", "-i",
                             "sine=frequency=440:duration=6", "-c:v", "mpeg4", "-c:a", "aac", "-shortest", m_clip });
    QVERIFY(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);
}

void TstVideoFormEdit::clipAndEditOpenTheCompactDialog()
{
    // None of these start values is an expected result, so a step that was not reached fails the
    // checks at the end. Tab 0 is a valid answer, hence -1 and not 0.
    int clipTab = -1, editTab = -1;
    double trimStart = -1, trimLength = -1, hue = -1;
    bool compactClip = false, compactEdit = false;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 auto* view = frame->findChild<CxVideoView*>("cxVideoView");
                 QObject* form = frame->findChild<QObject*>("cxVideoForm");
                 OmModalScript::pushDialogAction([&](QDialog* dialog) {
                     // The bare name is resolved against this directory. The child lookup below
                     // needs Qt's own file dialog, as a native one has no such line edit.
                     qobject_cast<QFileDialog*>(dialog)->setDirectory(QFileInfo(m_clip).path());
                     dialog->findChild<QLineEdit*>("fileNameEdit")->setText("\"six.mp4\"");
                     dialog->accept();
                 });
                 // Adding a file brings up a second dialog after the file dialog, so the two
                 // actions are queued in that order.
                 OmModalScript::pushDialogAction(Harness::runUntilClosed());
                 QMetaObject::invokeMethod(form, "onActAddVideo", Qt::DirectConnection);
                 // Both commands work on the current entry, so a row in the model is not enough:
                 // the view must have made it current too.
                 if (!Harness::spinUntil([&] { return view->model()->rowCount() == 1 && view->currentItem().isValid(); }))
                     return;

                 // Clip: the section 2 .. 5, then OK.
                 OmModalScript::pushDialogAction([&](QDialog* dialog) {
                     compactClip = qobject_cast<CxVideoEditDlg*>(dialog) != nullptr;
                     clipTab = dialog->findChild<QTabWidget*>("tabVideoEdit")->currentIndex();
                     // The preview is not there as soon as the dialog opens; the times are set
                     // only once it exists.
                     QVERIFY(Harness::spinUntil([&] { return dialog->findChild<QFFPreviewWrapper*>() != nullptr; }, 10000));
                     dialog->findChild<OmAutoTimeEidt*>("tmTrimStart")->setSeconds(2);
                     dialog->findChild<OmAutoTimeEidt*>("tmTrimEnd")->setSeconds(5);
                     const QString shot = qEnvironmentVariable("TRANSCODER_EDIT_SCREENSHOT");
                     if (!shot.isEmpty()) {
                         QTest::qWait(1500);
                         QGuiApplication::primaryScreen()->grabWindow(0).save(shot);
                         // And the Watermark tab with a text mark on the output.
                         dialog->findChild<QTabWidget*>("tabVideoEdit")->setCurrentIndex(CxVideoEditor::TabWatermark);
                         // These edits are accepted together with the trim in a screenshot run.
                         // The checks read only tabs, trim and hue, so they hold with or without
                         // them.
                         dialog->findChild<QCheckBox*>("chkWatermarkEnable")->setChecked(true);
                         QTest::keyClicks(dialog->findChild<QLineEdit*>("edtWatermarkText"), "Sample");
                         QTest::qWait(1500);
                         // The second picture goes beside the first: shots/a.png gives
                         // shots/watermark-a.png.
                         QGuiApplication::primaryScreen()->grabWindow(0).save(QFileInfo(shot).path() + "/watermark-"
                                                                              + QFileInfo(shot).fileName());
                     }
                     dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
                 });
                 // A direct call runs the slot to its end here, dialog included, so the entry can
                 // be read on the next lines.
                 QMetaObject::invokeMethod(form, "onActTrim", Qt::DirectConnection);
                 auto* model = qobject_cast<CxVideoModel*>(view->model());
                 // The pointer is used again after the Edit command, which relies on that command
                 // changing this item in place and not replacing it.
                 CxVideoModelItem* item = model->itemByModelIndex(view->currentIndex());
                 trimStart = item->input()->trimStart;
                 trimLength = item->input()->trimLength;

                 // Edit: the Effect tab; a hue, then Escape and Yes keeps it.
                 OmModalScript::pushDialogAction([&](QDialog* dialog) {
                     compactEdit = qobject_cast<CxVideoEditDlg*>(dialog) != nullptr;
                     editTab = dialog->findChild<QTabWidget*>("tabVideoEdit")->currentIndex();
                     dialog->findChild<QSpinBox*>("spxHue")->setValue(-30);
                     // Escape is delivered synchronously and the question opens within that call,
                     // so its answer has to be queued first.
                     OmModalScript::pushButton(QMessageBox::Yes);
                     QTest::keyClick(dialog, Qt::Key_Escape);
                 });
                 QMetaObject::invokeMethod(form, "onActEdit", Qt::DirectConnection);
                 hue = item->input()->effect.hue;
                 // Closing the frame asks a question as well, answered the same way.
                 OmModalScript::pushButton(QMessageBox::Yes);
                 frame->close();
             }),
             0);
    QVERIFY(compactClip);
    QVERIFY(compactEdit);
    QCOMPARE(clipTab, 1);
    QCOMPARE(editTab, 0);
    QCOMPARE(trimStart, 2.0);
    // The entry keeps a start and a length, not an end: 5 - 2 = 3.
    QCOMPARE(trimLength, 3.0);
    QCOMPARE(hue, -30.0);
}

QTEST_MAIN(TstVideoFormEdit)
#include "tst_videoformedit.moc"
