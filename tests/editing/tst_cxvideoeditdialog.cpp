// The edit dialog on a list of real entries: the page it opens on, what Apply
// writes into an entry by the pages that are enabled, the save question when
// the row changes or the dialog closes, the automatic preview and its log, the
// rules of the 3D, crop, effect, audio and watermark pages, Apply to All, and
// an entry that leaves the list while the dialog is open.

#include "closerule.h"
#include "editdialogfixture.h"
#include "loadfixture.h"
#include "cxcrophelper.h"
#include "cxwatermarkhelper.h"
#include "mgwatermarkpaths.h"
#include "omplayseekingbar.h"
#include "omresourcemgr.h"
#include "omslider.h"
#include "omvideooperationviewer.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

namespace {

// Looks for an entry of the kind "question" whose text matches exactly. It tells that the question
// came up at some point in the log, not how often or when.
bool questionAsked(const QString& text)
{
    for (const OmModalScript::Entry& e : OmModalScript::log())
        if (e.kind == QLatin1String("question") && e.text == text)
            return true;
    return false;
}

// Whether the viewer shows a picture: a good part of the pixels where the
// picture is drawn, read back from the widget, is not black.
bool showsPicture(OmVideoOperationViewer* viewer)
{
    // Without an area for the picture there is nothing to grab, and this counts as no picture.
    const QRect area = viewer->videoRect();
    if (area.isEmpty())
        return false;
    const QImage shot = viewer->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    int lit = 0;
    // Every second pixel in both directions is sampled, about a quarter of the area.
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            if (qGray(shot.pixel(x, y)) > 40)
                ++lit;
    // lit * 4 estimates the lit pixels of the whole area, and the factor 10 asks for more than a
    // tenth of it. For 320 by 240, 76800 pixels, more than 1920 samples must be lit.
    return lit * 4 * 10 > shot.width() * shot.height();
}

// questionAsked compares for equality, so this must match the dialog's wording to the letter.
const QString kSaveQuestion = QStringLiteral("You have changed some settings, do you want to save?");

} // namespace

// Each test sets up an EditStage, adds entries to its model, opens the dialog on one of them and
// drives the widgets by object name through s.part. Modal boxes run inside the call that opens
// them, so their answers are queued in OmModalScript before that call. Results are read from the
// entry's input record and its crop and watermark helpers, which the pages write on Apply. After
// another s.open the widgets are looked up again, because earlier pointers may belong to the
// previous dialog.
class TestCxVideoEditDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void opensAtTheAskedPageOrTheFirstEnabledOne();
    void aLockedProfileOpensOnCrop_data();
    void aLockedProfileOpensOnCrop();
    void applyWritesWhatTheEnabledPagesHold();
    void rowChangeAsksWhetherToSave();
    void closingAsksOnlyAfterChanges();
    void closingAsksOnce_data();
    void closingAsksOnce();
    void previewStartsByItselfOnlyWhenSwitchedOn_data();
    void previewStartsByItselfOnlyWhenSwitchedOn();
    void writesTheEditLogOnlyIntoAnExistingTestFolder();
    void seekingByTheBarMovesThePreview();
    void aFocusedViewerPassesTabAndEscapeOn();
    void theOutputPreviewKeepsItsPicture();
    void threeDPageShowsAndWritesTheCodes();
    void infoBoxFollowsTheOutputAnd3D();
    void cropPageKeepsTheRectangleInTheFrame();
    void effectAndAudioValues();
    void textWatermarkIsDrawnIntoThePanelsOwnPicture();
    void watermarkSizingAndDialogs();
    void aFrameWithoutSizeKeepsTheWatermarkFractions();
    void applyToAllHandsEffectsAndWatermarks();
    void entryLeavingTheListIsNotTouched();
};

// Fusion draws the same on every platform, so sizes such as the list's row height do not depend on
// the desktop's own style.
void TestCxVideoEditDialog::initTestCase()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
}

void TestCxVideoEditDialog::opensAtTheAskedPageOrTheFirstEnabledOne()
{
    EditStage s;
    CxVideoItem* video = s.add(mediaFixture("h264_aac.mp4"));
    CxVideoItem* audio = s.add(mediaFixture("tone.mp3"));

    CxVideoEditDialog* d = s.open(video, CxVideoEditDialog::PageWatermark);
    QCOMPARE(d->objectName(), QStringLiteral("CxVideoEditDialog"));
    QCOMPARE(d->windowTitle(), QStringLiteral("Edit"));
    QCOMPARE(d->showPage(), int(CxVideoEditDialog::PageWatermark));
    // Nothing has been changed yet, so there is nothing to apply, while Restore All is available
    // from the start.
    QVERIFY(!s.part<QPushButton>("btnApply")->isEnabled());
    QVERIFY(s.part<QPushButton>("btnApply")->isDefault());
    QVERIFY(s.part<QPushButton>("btnRestoreAll")->isEnabled());
    QVERIFY(s.part<QToolButton>("btnApplyToAll")->isVisible());
    QVERIFY(!s.part<QFrame>("frmOrgVideoContainer")->isVisible());
    QCOMPARE(d->lastEditItem(), s.model.itemIndex(video, 0));
    QCOMPARE(s.part<QLabel>("labelOrgResolution")->text(), QStringLiteral("Resolution: 320*240"));
    QCOMPARE(s.part<QLabel>("labelPlayPosition")->text(), QStringLiteral("00:00:00/00:00:02"));
    // Only the file name column shows, rows of 24 pixels.
    auto* list = s.part<QTreeView>("videoItemView");
    QVERIFY(list->isHeaderHidden());
    QVERIFY(list->isColumnHidden(1));
    QCOMPARE(list->visualRect(s.model.itemIndex(video, 0)).height(), 24);
    // The two parts swap with the page: the source picture shows on the crop page but not on the
    // watermark page, and Apply to All the other way round.
    s.part<QToolButton>("btnCrop")->click();
    QCOMPARE(d->showPage(), int(CxVideoEditDialog::PageCrop));
    QVERIFY(s.part<QFrame>("frmOrgVideoContainer")->isVisible());
    QVERIFY(!s.part<QToolButton>("btnApplyToAll")->isVisible());

    // An entry with sound only has neither a 3D nor a watermark page to offer. The dialog falls
    // back from the page asked for to Audio, the first one enabled, and the source viewer shows a
    // still picture.
    d = s.open(audio, CxVideoEditDialog::PageWatermark);
    QCOMPARE(d->showPage(), int(CxVideoEditDialog::PageAudio));
    QVERIFY(!s.part<QToolButton>("btnWatermark")->isEnabled());
    QVERIFY(!s.part<QToolButton>("btn3D")->isEnabled());
    QVERIFY(s.part<OmVideoOperationViewer>("frmOrgVideoViewer")->isShowStaticPicture());
    QVERIFY(!s.part<OmVideoOperationViewer>("frmOutVideoViewer")->isShowFocusZone());
}

// The lock needs both parameters, the disabled profile change and the profile id 473. Each of the
// last two rows breaks one of these conditions.
void TestCxVideoEditDialog::aLockedProfileOpensOnCrop_data()
{
    QTest::addColumn<QByteArray>("params");
    QTest::addColumn<bool>("locked");
    QTest::newRow("locked to 473") << QByteArray("ProfileChangeDisabled=1\nprofile_item_id=473") << true;
    QTest::newRow("another profile") << QByteArray("ProfileChangeDisabled=1\nprofile_item_id=474") << false;
    QTest::newRow("not locked") << QByteArray("profile_item_id=473") << false;
}

void TestCxVideoEditDialog::aLockedProfileOpensOnCrop()
{
    QFETCH(QByteArray, params);
    QFETCH(bool, locked);
    QTemporaryDir folder;
    // The parameters must be in place before the dialog is opened. Locals are destroyed in reverse
    // order, so this object goes before the folder whose path it was given.
    ProductParams product(folder.path(), params);
    EditStage s;
    CxVideoEditDialog* d = s.open(s.add(mediaFixture("h264_aac.mp4")), CxVideoEditDialog::PageNone);
    // PageNone leaves the choice to the dialog. It normally takes the 3D page, but with the lock
    // that page is hidden and the crop page comes up instead.
    QCOMPARE(d->showPage(), int(locked ? CxVideoEditDialog::PageCrop : CxVideoEditDialog::Page3D));
    QCOMPARE(s.part<QToolButton>("btn3D")->isVisible(), !locked);
    QCOMPARE(s.part<QToolButton>("btnAudio")->isVisible(), !locked);
}

void TestCxVideoEditDialog::applyWritesWhatTheEnabledPagesHold()
{
    EditStage s;
    CxVideoItem* video = s.add(mediaFixture("h264_aac.mp4"));
    CxVideoItem* audio = s.add(mediaFixture("tone.mp3"));
    s.open(video, CxVideoEditDialog::Page3D);
    auto* apply = s.part<QPushButton>("btnApply");

    s.part<QCheckBox>("chk3DEnable")->setChecked(true);
    QVERIFY(apply->isEnabled());
    // Only the width is set. The height follows from the source's 320 by 240, so 160 gives 120.
    s.part<QSpinBox>("spinCropWidth")->setValue(160);
    s.part<QSpinBox>("spinBrightness")->setValue(30);
    QCOMPARE(s.part<OmSlider>("sliderBrightness")->value(), 30);
    s.part<QSpinBox>("spinOutputVolume")->setValue(33);
    QCOMPARE(video->input()->effect.brightness, 0.0); // nothing before Apply
    apply->click();
    QVERIFY(!apply->isEnabled());

    // This points at the entry's own record, not at a copy, so the checks after the next Apply
    // read the new values through it.
    const CIInput* record = video->input();
    QVERIFY(record->editFlags & Edit3D);
    // Only the 3D switch was set. The type and depth come from the controls' preset choices, half
    // side by side and a depth of 5.
    QCOMPARE(record->video3D.outputType, 2);
    QCOMPARE(record->video3D.depth, 5);
    QCOMPARE(record->crop.width, 160);
    QCOMPARE(record->crop.height, 120); // the source's proportions kept
    QCOMPARE(record->effect.brightness, 30.0);
    // A stored volume of 256 is 100 percent. 33 percent is 84.48 and is stored as 85, rounded up,
    // so that it reads back as 33: 85 * 100 / 256 = 33.2, whereas 84 would give 32.8 and be cut to
    // 32.
    QCOMPARE(record->effect.volume, 85);

    // Opened again, the dialog shows what the entry holds now.
    s.open(video, CxVideoEditDialog::PageAudio);
    QCOMPARE(s.part<QSpinBox>("spinOutputVolume")->value(), 33);
    QCOMPARE(s.part<QSpinBox>("spinCropWidth")->value(), 160);
    QVERIFY(s.part<QCheckBox>("chk3DEnable")->isChecked());
    // Loading the stored values into the controls must not count as a change.
    QVERIFY(!s.part<QPushButton>("btnApply")->isEnabled());

    // Restore All resets every page; Apply then writes the defaults.
    s.part<QPushButton>("btnRestoreAll")->click();
    // A reset changes only the controls and counts as an edit. The entry gets the defaults with
    // the click on Apply that follows.
    QVERIFY(s.part<QPushButton>("btnApply")->isEnabled());
    s.part<QPushButton>("btnApply")->click();
    QCOMPARE(record->video3D.outputType, 0);
    QCOMPARE(record->crop.width, 320);
    QCOMPARE(record->crop.height, 240);
    QCOMPARE(record->zoomMode, 1);
    QCOMPARE(record->effect.brightness, 0.0);
    QCOMPARE(record->effect.volume, 256);

    // An audio entry takes only its volume.
    s.open(audio, CxVideoEditDialog::PageAudio);
    s.part<QSpinBox>("spinOutputVolume")->setValue(200);
    s.part<QPushButton>("btnApply")->click();
    // Volumes above 100 percent are allowed: 200 * 256 / 100 = 512.
    QCOMPARE(audio->input()->effect.volume, 512);
    QVERIFY(!(audio->input()->editFlags & Edit3D));
}

void TestCxVideoEditDialog::rowChangeAsksWhetherToSave()
{
    EditStage s;
    CxVideoItem* a = s.add(mediaFixture("h264_aac.mp4"));
    CxVideoItem* b = s.add(mediaFixture("long_small.mp4"));
    CxVideoEditDialog* d = s.open(a, CxVideoEditDialog::PageEffect);
    auto* list = s.part<QTreeView>("videoItemView");
    auto* brightness = s.part<QSpinBox>("spinBrightness");
    const QModelIndex rowA = s.model.itemIndex(a, 0);
    const QModelIndex rowB = s.model.itemIndex(b, 0);

    // Moving without a change asks nothing.
    list->selectionModel()->select(rowB, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // An empty log shows that no box of any kind was opened by the move.
    QVERIFY(OmModalScript::log().isEmpty());
    QCOMPARE(s.part<QLabel>("labelOrgResolution")->text(), QStringLiteral("Resolution: 160*120"));
    list->selectionModel()->select(rowA, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

    brightness->setValue(20);
    // The question opens inside select() and blocks there, so the answer has to be queued first.
    // The same order holds for the other answers below.
    OmModalScript::pushButton(QMessageBox::Cancel);
    list->selectionModel()->select(rowB, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QVERIFY(questionAsked(kSaveQuestion));
    QCOMPARE(OmModalScript::log().constLast().title, QStringLiteral("Edit"));
    // Cancel takes the move back: the dialog stays on the first row with the unsaved 20 still in
    // the control, and the entry is not written.
    QCOMPARE(d->lastEditItem(), rowA);
    QCOMPARE(brightness->value(), 20);
    QCOMPARE(a->input()->effect.brightness, 0.0);

    OmModalScript::pushButton(QMessageBox::No);
    list->selectionModel()->select(rowB, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // No drops the edit. The second row is loaded with its own brightness of 0, and the first
    // entry keeps its old value.
    QCOMPARE(d->lastEditItem(), rowB);
    QCOMPARE(brightness->value(), 0);
    QCOMPARE(a->input()->effect.brightness, 0.0);

    brightness->setValue(40);
    OmModalScript::pushButton(QMessageBox::Yes);
    list->selectionModel()->select(rowA, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Yes writes to the row being left, not to the one being selected. The 40 has to reach b
    // before the controls are loaded from a.
    QCOMPARE(b->input()->effect.brightness, 40.0);
    QCOMPARE(d->lastEditItem(), rowA);
    // No answer may be left over, which shows that each queued one was used by a question.
    QCOMPARE(OmModalScript::pendingButtons(), 0);
}

void TestCxVideoEditDialog::closingAsksOnlyAfterChanges()
{
    EditStage s;
    CxVideoItem* a = s.add(mediaFixture("h264_aac.mp4"));
    CxVideoEditDialog* d = s.open(a, CxVideoEditDialog::PageEffect);
    s.part<QPushButton>("btnClose")->click();
    QVERIFY(!d->isVisible());
    // Closing without a change asks nothing and counts as rejected.
    QCOMPARE(d->result(), int(QDialog::Rejected));
    QVERIFY(OmModalScript::log().isEmpty());

    d = s.open(a, CxVideoEditDialog::PageEffect);
    s.part<QSpinBox>("spinContrast")->setValue(-10);
    OmModalScript::pushButton(QMessageBox::Cancel);
    // Escape, close() and the Close button all have to pass through the same question. Cancel
    // keeps the dialog open, so one changed dialog can be tried in all three ways.
    QTest::keyClick(d, Qt::Key_Escape);
    QVERIFY(d->isVisible());
    OmModalScript::pushButton(QMessageBox::Cancel);
    d->close();
    QVERIFY(d->isVisible());
    OmModalScript::pushButton(QMessageBox::Yes);
    s.part<QPushButton>("btnClose")->click();
    QVERIFY(!d->isVisible());
    // The result tells the caller whether the edit was saved: Yes writes the entry and then closes
    // as accepted.
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QCOMPARE(a->input()->effect.contrast, -10.0);
}

// The ways of closing and the answers come from the closerule helper, which fills the columns way
// and answer fetched by the test.
void TestCxVideoEditDialog::closingAsksOnce_data()
{
    closerule::addRows();
}

void TestCxVideoEditDialog::closingAsksOnce()
{
    QFETCH(int, way);
    QFETCH(int, answer);
    EditStage s;
    CxVideoItem* a = s.add(mediaFixture("h264_aac.mp4"));
    CxVideoEditDialog* d = s.open(a, CxVideoEditDialog::PageEffect);
    s.part<QSpinBox>("spinContrast")->setValue(-10);
    QCOMPARE(closerule::close(d, way, QMessageBox::StandardButton(answer), s.part<QPushButton>("btnClose")), 1);
    // The outcome depends on the answer alone, whichever way was used: Cancel leaves the dialog
    // open and the entry at 0, Yes writes -10 and accepts, and any other answer leaves 0 and
    // rejects.
    QCOMPARE(d->isVisible(), answer == QMessageBox::Cancel);
    QCOMPARE(a->input()->effect.contrast, answer == QMessageBox::Yes ? -10.0 : 0.0);
    if (answer != QMessageBox::Cancel)
        QCOMPARE(d->result(), int(answer == QMessageBox::Yes ? QDialog::Accepted : QDialog::Rejected));
}

// Only the value 1 switches the automatic preview on. Another number or an empty value leaves it
// off.
void TestCxVideoEditDialog::previewStartsByItselfOnlyWhenSwitchedOn_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("starts");
    QTest::newRow("1") << QByteArray("1") << true;
    QTest::newRow("2") << QByteArray("2") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestCxVideoEditDialog::previewStartsByItselfOnlyWhenSwitchedOn()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, starts);
    QTemporaryDir folder;
    // The parameter is set before the stage and the dialog exist, so it is already in force when
    // the dialog opens.
    ProductParams params(folder.path(), "isEditDialogAutoPreview=" + value);
    EditStage s;
    CxVideoItem* a = s.add(mediaFixture("long_small.mp4"));
    CxVideoItem* b = s.add(mediaFixture("h264_aac.mp4"));
    s.open(a, CxVideoEditDialog::PageEffect);
    auto* stop = s.part<QToolButton>("btnStop");
    // Stop is enabled only while a preview runs. After 600 ms it must still be off, even with the
    // automatic start switched on, which shows that the start is delayed.
    QTest::qWait(600);
    QVERIFY(!stop->isEnabled());
    if (starts) {
        QTRY_VERIFY_WITH_TIMEOUT(stop->isEnabled(), 3000);
        // A new row plays one second after the change.
        s.part<QTreeView>("videoItemView")
            ->selectionModel()
            ->select(s.model.itemIndex(b, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // The change of row ends the running preview at once. Without this check the wait below
        // could be met by the old preview still playing.
        QVERIFY(!stop->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(stop->isEnabled(), 3000);
    } else {
        // 600 + 1200 = 1800 ms have passed by then, more than the one second after which a preview
        // would start by itself.
        QTest::qWait(1200);
        QVERIFY(!stop->isEnabled());
        QVERIFY(s.part<QToolButton>("btnPlay")->isVisible());
    }
}

void TestCxVideoEditDialog::writesTheEditLogOnlyIntoAnExistingTestFolder()
{
    const QString folder = OmResourceMgr::instance()->testOutputDir();
    const QString log = folder + QStringLiteral("/edit_log.txt");
    // The folder may remain from an earlier run, and the first half of the test needs it to be
    // missing.
    QDir(folder).removeRecursively();
    {
        EditStage s;
        s.open(s.add(mediaFixture("h264_aac.mp4")), CxVideoEditDialog::PageEffect);
        s.part<QToolButton>("btnPlay")->click();
        QTRY_VERIFY_WITH_TIMEOUT(s.part<QToolButton>("btnPlay")->isVisible(), 10000);
    }
    // Opening the dialog and pressing Play must not create the folder or the log in it.
    QVERIFY(!QFileInfo::exists(log));

    // The folder's existence is the switch: the same steps now have to leave a log behind.
    QVERIFY(QDir().mkpath(folder));
    {
        EditStage s;
        s.open(s.add(mediaFixture("h264_aac.mp4")), CxVideoEditDialog::PageEffect);
        auto* stop = s.part<QToolButton>("btnStop");
        s.part<QToolButton>("btnPlay")->click();
        // The start is awaited before the end. Stop is also disabled before playback begins, so
        // the second wait alone could pass at once.
        QTRY_VERIFY_WITH_TIMEOUT(stop->isEnabled(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!stop->isEnabled(), 10000);
        // After a stop the bar and the time return to the trim start.
        QCOMPARE(s.part<OmPlaySeekingBar>("playSeekingBar")->value(), 0);
        QCOMPARE(s.part<QLabel>("labelPlayPosition")->text(), QStringLiteral("00:00:00/00:00:02"));
    }
    // The block above has ended, so its stage is gone before the log is read.
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.size() > 0);
    QDir(folder).removeRecursively();
}

void TestCxVideoEditDialog::seekingByTheBarMovesThePreview()
{
    EditStage s;
    s.open(s.add(mediaFixture("long_small.mp4")), CxVideoEditDialog::PageCrop);
    auto* bar = s.part<OmPlaySeekingBar>("playSeekingBar");
    auto* position = s.part<QLabel>("labelPlayPosition");
    // The seeking bar works only while a preview is there to be moved, so it is disabled before
    // Play and again after Stop.
    QVERIFY(!bar->isEnabled());
    // The bar counts whole seconds, one step for each second of the ten second clip.
    QCOMPARE(bar->maximum(), 10);
    s.part<QToolButton>("btnPlay")->click();
    QTRY_VERIFY_WITH_TIMEOUT(bar->isEnabled(), 5000);
    QVERIFY(s.part<QToolButton>("btnStepFrame")->isEnabled());
    s.part<QToolButton>("btnPause")->click();
    // Pausing is finished when the Play button shows again. The seek below is then made on a
    // paused preview and must hold when playback resumes.
    QTRY_VERIFY_WITH_TIMEOUT(s.part<QToolButton>("btnPlay")->isVisible(), 5000);
    // A user action, then the value: one seek to that whole second.
    emit bar->actionTriggered(QAbstractSlider::SliderMove);
    bar->setValue(7);
    s.part<QToolButton>("btnPlay")->click();
    // Playback goes on while the label is polled, so the next second is accepted too.
    QTRY_VERIFY_WITH_TIMEOUT(position->text().startsWith(QStringLiteral("00:00:07")) || position->text().startsWith(QStringLiteral("00:00:08")), 5000);
    // The first eight characters are the running position. What follows is the total, which a seek
    // must not change.
    QCOMPARE(position->text().mid(8), QStringLiteral("/00:00:10"));
    // Values set by the panel itself never seek.
    s.part<QToolButton>("btnStop")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!bar->isEnabled(), 5000);
    QCOMPARE(bar->value(), 0);
}

void TestCxVideoEditDialog::aFocusedViewerPassesTabAndEscapeOn()
{
    EditStage s;
    CxVideoEditDialog* d = s.open(s.add(mediaFixture("h264_aac.mp4")), CxVideoEditDialog::PageCrop);
    d->activateWindow();
    // A widget has the keyboard focus only in the active window, so every hasFocus check below
    // depends on this.
    QVERIFY(QTest::qWaitForWindowActive(d));
    // A width of 160 leaves room to the right, without which the Right key could not move the
    // rectangle. It is also the unsaved change that makes Escape ask at the end.
    s.part<QSpinBox>("spinCropWidth")->setValue(160);
    auto* left = s.part<QSpinBox>("spinCropLeft");
    for (const char* name : { "frmOrgVideoViewer", "frmOutVideoViewer" }) {
        auto* viewer = s.part<OmVideoOperationViewer>(name);
        for (Qt::Key key : { Qt::Key_Tab, Qt::Key_Backtab }) {
            viewer->setFocus(Qt::OtherFocusReason);
            QVERIFY(viewer->hasFocus());
            // Backtab arrives as Shift+Tab, so the modifier is sent along with it.
            QTest::keyClick(viewer, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            // The viewer must hand the key on for focus to move. If it kept the key, keyboard
            // users could not leave it.
            QVERIFY2(!viewer->hasFocus(), name);
            QVERIFY(d->isVisible());
        }
    }
    // The arrow keys still move the crop rectangle.
    auto* source = s.part<OmVideoOperationViewer>("frmOrgVideoViewer");
    source->setFocus(Qt::OtherFocusReason);
    // The step is measured from the current value, so the check does not rely on where the
    // rectangle starts.
    const int before = left->value();
    QTest::keyClick(source, Qt::Key_Right);
    QCOMPARE(left->value(), before + 1);
    QVERIFY(source->hasFocus());
    // Escape closes the dialog, by its one close rule.
    OmModalScript::pushButton(QMessageBox::No);
    QTest::keyClick(source, Qt::Key_Escape);
    QVERIFY(!d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Rejected));
    QVERIFY(questionAsked(kSaveQuestion));
}

void TestCxVideoEditDialog::theOutputPreviewKeepsItsPicture()
{
    EditStage s;
    CxVideoEditDialog* d = s.open(s.add(mediaFixture("h264_aac.mp4")), CxVideoEditDialog::PageCrop);
    auto* output = s.part<OmVideoOperationViewer>("frmOutVideoViewer");
    auto* stop = s.part<QToolButton>("btnStop");
    // Before any playback the output is dark, which shows that showsPicture can fail and that the
    // later checks mean something.
    QVERIFY(!showsPicture(output));
    s.part<QToolButton>("btnPlay")->click();
    QTRY_VERIFY_WITH_TIMEOUT(stop->isEnabled(), 5000);
    // Stop may be enabled before the first frame is drawn, so the picture gets a wait of its own.
    QTRY_VERIFY_WITH_TIMEOUT(showsPicture(output), 5000);
    // Played to its end (two seconds).
    QTRY_VERIFY_WITH_TIMEOUT(!stop->isEnabled(), 10000);
    // A short run of the event loop lets late events from the end of playback arrive. One of them
    // clearing the viewer would show up in the next check.
    QTest::qWait(100);
    QVERIFY(showsPicture(output));
    // Larger, as after maximising, and on another page.
    d->resize(d->size() + QSize(300, 200));
    QTest::qWait(100);
    QVERIFY(showsPicture(output));
    // No new frames arrive after the end, so the viewer has to redraw its last picture by itself
    // when the page and with it the layout changes.
    s.part<QToolButton>("btnWatermark")->click();
    QTest::qWait(100);
    QVERIFY(showsPicture(output));
    d->resize(d->size() - QSize(300, 200));
    QTest::qWait(100);
    QVERIFY(showsPicture(output));

    // Paused, the same through a resize and page switches.
    d = s.open(s.add(mediaFixture("long_small.mp4")), CxVideoEditDialog::PageCrop);
    // The pointer is fetched again, because the dialog has been opened anew for the other entry.
    output = s.part<OmVideoOperationViewer>("frmOutVideoViewer");
    s.part<QToolButton>("btnPlay")->click();
    QTRY_VERIFY_WITH_TIMEOUT(showsPicture(output), 5000);
    s.part<QToolButton>("btnPause")->click();
    QTRY_VERIFY_WITH_TIMEOUT(s.part<QToolButton>("btnPlay")->isVisible(), 5000);
    for (const char* page : { "btnWatermark", "btnEffect", "btnCrop" }) {
        s.part<QToolButton>(page)->click();
        // The dialog grows on each page as well, so every round combines a page switch with a
        // resize. The button's name is reported if the picture is lost.
        d->resize(d->size() + QSize(40, 30));
        QTest::qWait(100);
        QVERIFY2(showsPicture(output), page);
    }
}

void TestCxVideoEditDialog::threeDPageShowsAndWritesTheCodes()
{
    EditStage s;
    CxVideoItem* entry = s.add(mediaFixture("h264_aac.mp4"));
    s.open(entry, CxVideoEditDialog::Page3D);
    auto* enable = s.part<QCheckBox>("chk3DEnable");
    auto* combo = s.part<QComboBox>("cmb3DAnaglyph");
    auto* depth = s.part<QSpinBox>("spin3DDepth");
    QCOMPARE(combo->count(), 10);
    QVERIFY(!enable->isChecked());
    QCOMPARE(combo->currentText(), QStringLiteral("Red/cyan anaglyph, full color"));
    QVERIFY(s.part<QRadioButton>("radio3DSplitScreen")->isChecked());
    QVERIFY(s.part<QRadioButton>("radio3DSideHalf")->isChecked());
    QCOMPARE(depth->value(), 5);
    // The anaglyph list needs two things, 3D switched on and the anaglyph mode chosen. At first
    // neither holds.
    QVERIFY(!combo->isEnabled());

    // Anaglyph with a depth; the pair of depth controls follow each other.
    enable->setChecked(true);
    s.part<QRadioButton>("radio3DAnaglyph")->setChecked(true);
    QVERIFY(combo->isEnabled());
    // The split screen choices are off while anaglyph is chosen, so the two modes cannot be mixed.
    QVERIFY(!s.part<QRadioButton>("radio3DSide")->isEnabled());
    // The item is found by the code stored with it, not by its position. With ten items, 14 could
    // not be an index.
    combo->setCurrentIndex(combo->findData(14));
    s.part<OmSlider>("slider3DDepth")->setValue(20);
    QCOMPARE(depth->value(), 20);
    s.part<QPushButton>("btnApply")->click();
    QCOMPARE(entry->input()->video3D.outputType, 14);
    QCOMPARE(entry->input()->video3D.depth, 20);

    s.open(entry, CxVideoEditDialog::Page3D);
    QVERIFY(s.part<QRadioButton>("radio3DAnaglyph")->isChecked());
    // The stored code 14 has to lead back to the same item, which checks the way from the entry to
    // the controls.
    QCOMPARE(s.part<QComboBox>("cmb3DAnaglyph")->currentText(), QStringLiteral("Green/magenta anaglyph, monochrome"));
    QCOMPARE(s.part<QSpinBox>("spin3DDepth")->value(), 20);

    // Switched off: type, depth and switch 0, the flag cleared.
    s.part<QCheckBox>("chk3DEnable")->setChecked(false);
    s.part<QPushButton>("btnApply")->click();
    QCOMPARE(entry->input()->video3D.outputType, 0);
    QCOMPARE(entry->input()->video3D.depth, 0);
    QVERIFY(!(entry->input()->editFlags & Edit3D));

    // A stored depth of 0 shows the controls' minimum.
    entry->input()->video3D.outputType = 3;
    entry->input()->video3D.depth = 0;
    s.open(entry, CxVideoEditDialog::Page3D);
    // The spin box cannot show 0, so it shows 1, its lowest value.
    QCOMPARE(s.part<QSpinBox>("spin3DDepth")->value(), 1);
    QVERIFY(s.part<QRadioButton>("radioTopBottom")->isChecked());

    // Restore Defaults takes the profile's values: this one has no 3D.
    s.part<QToolButton>("btnRestoreDefaults")->click();
    QVERIFY(!s.part<QCheckBox>("chk3DEnable")->isChecked());
    // The depth returns to its preset of 5 even though the profile has no 3D, so switching 3D on
    // again starts from a usable value.
    QCOMPARE(s.part<QSpinBox>("spin3DDepth")->value(), 5);
}

void TestCxVideoEditDialog::infoBoxFollowsTheOutputAnd3D()
{
    EditStage s;
    CxProfileItem* hd = s.addProfile(2, 1280, 720);
    // The 3D settings are put into the profile before the entry is added with it. The dialog must
    // then show full side by side without any click.
    hd->a3DOutput = 1;
    hd->a3DDepth = 10;
    CxProfileItem* pal = s.addProfile(3, 720, 576);
    CxVideoItem* a = s.add(mediaFixture("h264_aac.mp4"), hd);
    CxVideoItem* b = s.add(mediaFixture("h264_aac.mp4"), pal);

    s.open(a, CxVideoEditDialog::Page3D);
    QVERIFY(s.part<QRadioButton>("radio3DSide")->isChecked());
    // Full side by side puts two whole pictures next to each other: 2 * 1280 = 2560 wide, with the
    // height unchanged.
    QCOMPARE(s.part<QLabel>("labelOutResolution")->text(), QStringLiteral("Resolution: 2560*720"));
    QCOMPARE(s.part<QLabel>("labelOutLREyeResolution")->text(), QStringLiteral("Left/Right Eye Size: 1280*720"));
    // The ratio is that of a single picture, 1280:720 = 16:9, not that of the doubled width of
    // 2560.
    QCOMPARE(s.part<QLabel>("labelOutAspectRatio")->text(), QStringLiteral("Aspect Ratio: 16:9"));
    QCOMPARE(s.part<QLabel>("labelOutChannels")->text(), QStringLiteral("Channels: 2"));
    s.part<QRadioButton>("radioTopBottomHalf")->setChecked(true);
    QCOMPARE(s.part<QLabel>("labelOutResolution")->text(), QStringLiteral("Resolution: 1280*720"));
    // The half form keeps the frame at 1280 by 720 and shares its height between the eyes, 720 / 2
    // = 360.
    QCOMPARE(s.part<QLabel>("labelOutLREyeResolution")->text(), QStringLiteral("Left/Right Eye Size: 1280*360"));
    QVERIFY(s.part<OmVideoOperationViewer>("frmOutVideoViewer")->isTopBottom());

    s.open(b, CxVideoEditDialog::Page3D);
    // Without a ratio given in the profile, it is reduced from the size: 720:576 divided by 144 is
    // 5:4.
    QCOMPARE(s.part<QLabel>("labelOutAspectRatio")->text(), QStringLiteral("Aspect Ratio: 5:4"));
    // This profile has no 3D output, so there is no size for each eye to show.
    QCOMPARE(s.part<QLabel>("labelOutLREyeResolution")->text(), QStringLiteral("Left/Right Eye Size: -"));
    QCOMPARE(s.part<QLabel>("labelOrgChannels")->text(), QStringLiteral("Channels: 2"));
}

void TestCxVideoEditDialog::cropPageKeepsTheRectangleInTheFrame()
{
    EditStage s;
    CxVideoItem* entry = s.add(mediaFixture("h264_720p.mp4"));
    s.open(entry, CxVideoEditDialog::PageCrop);
    auto* left = s.part<QSpinBox>("spinCropLeft");
    auto* top = s.part<QSpinBox>("spinCropTop");
    auto* width = s.part<QSpinBox>("spinCropWidth");
    auto* height = s.part<QSpinBox>("spinCropHeight");
    auto* viewer = s.part<OmVideoOperationViewer>("frmOrgVideoViewer");
    // The smallest crop is 16 pixels wide, so the left margin ends at 1280 - 16 = 1264.
    QCOMPARE(left->maximum(), 1264);
    QCOMPARE(width->minimum(), 16);
    QCOMPARE(width->maximum(), 1280);
    QCOMPARE(width->value(), 1280);
    QVERIFY(viewer->isShowFocusZone());

    // No room to the right: the margin goes back.
    left->setValue(10);
    // 10 + 1280 = 1290 would reach past the frame, so the margin returns to 0 and the width is
    // kept.
    QCOMPARE(left->value(), 0);

    // Proportions of 16:9 by view: the height follows the width.
    s.part<QComboBox>("cmbAspectRatioMode")->setCurrentIndex(2);
    width->setValue(640);
    // 640 * 9 / 16 = 360.
    QCOMPARE(height->value(), 360);
    // The focus rectangle is in pixels of the source video, not of the widget, so it equals the
    // values in the controls.
    QCOMPARE(viewer->focusRect(), QRect(0, 0, 640, 360));

    // Arrow keys on the source picture move by one pixel; letters do nothing.
    QTest::keyClick(viewer, Qt::Key_Right);
    QTest::keyClick(viewer, Qt::Key_Down);
    QTest::keyClick(viewer, Qt::Key_A);
    // Only the two arrow keys had an effect: one pixel to the right, one down, and nothing for the
    // letter.
    QCOMPARE(left->value(), 1);
    QCOMPARE(top->value(), 1);
    QCOMPARE(viewer->focusRect().topLeft(), QPoint(1, 1));
    s.part<QComboBox>("cmbZoomMode")->setCurrentIndex(3);
    s.part<QPushButton>("btnApply")->click();
    QCOMPARE(entry->input()->crop.left, 1);
    QCOMPARE(entry->input()->crop.width, 640);
    QCOMPARE(entry->input()->crop.height, 360);
    // The stored zoom mode is a code of its own and not the list position: index 3 is written as
    // 0.
    QCOMPARE(entry->input()->zoomMode, 0);
    // The chosen proportions are kept in the entry's crop helper, beside the crop rectangle in the
    // input record.
    QCOMPARE(entry->cxCropHelper()->aspectMode, 2);

    s.part<QToolButton>("btnRestoreDefaults")->click();
    QCOMPARE(width->value(), 1280);
    QCOMPARE(height->value(), 720);
    QCOMPARE(left->value(), 0);
    QCOMPARE(s.part<QComboBox>("cmbAspectRatioMode")->currentText(), QStringLiteral("Original"));
    QCOMPARE(s.part<QComboBox>("cmbZoomMode")->currentText(), QStringLiteral("Letterbox"));
    QVERIFY(s.part<QCheckBox>("chkKeepAspectRatio")->isChecked());
    QCOMPARE(viewer->focusRect(), QRect(0, 0, 1280, 720));
}

void TestCxVideoEditDialog::effectAndAudioValues()
{
    // The page numbers are part of the dialog's interface, so a reordered enum fails here.
    QCOMPARE(CxVideoEditDialog::PageAudio, 5);
    EditStage s;
    CxVideoItem* progressive = s.add(mediaFixture("h264_aac.mp4"));
    CxVideoItem* interlaced = s.add(mediaFixture("interlaced.mpg"));
    progressive->input()->effect.volume = 300;
    s.open(progressive, CxVideoEditDialog::PageAudio);
    // 300 * 100 / 256 = 117.2, shown as 117.
    QCOMPARE(s.part<QSpinBox>("spinOutputVolume")->value(), 117);
    s.part<OmSlider>("outputVolume")->setValue(0);
    QCOMPARE(s.part<QSpinBox>("spinOutputVolume")->value(), 0);
    s.part<QPushButton>("btnApply")->click();
    QCOMPARE(progressive->input()->effect.volume, 0);
    s.part<QSpinBox>("spinOutputVolume")->setValue(1);
    s.part<QPushButton>("btnApply")->click();
    // One percent is 2.56 and is stored as 3, rounded up. Zero stays 0, as checked before.
    QCOMPARE(progressive->input()->effect.volume, 3);

    s.part<QToolButton>("btnEffect")->click();
    s.part<QCheckBox>("chkDeinterlacing")->setChecked(true);
    s.part<QSpinBox>("spinHue")->setValue(-40);
    s.part<QToolButton>("btnRestoreDefaults")->click();
    // Restoring takes deinterlacing from the source, not from a fixed default: off for this
    // progressive clip, on for the interlaced one below.
    QVERIFY(!s.part<QCheckBox>("chkDeinterlacing")->isChecked());
    QCOMPARE(s.part<OmSlider>("sliderHue")->value(), 0);

    s.open(interlaced, CxVideoEditDialog::PageEffect);
    // The fixture has to be recognised as interlaced, or the check after the reset would say
    // nothing.
    QVERIFY(interlaced->input()->mediaInfo.deinterlace != 0);
    s.part<QToolButton>("btnRestoreDefaults")->click();
    QVERIFY(s.part<QCheckBox>("chkDeinterlacing")->isChecked());
}

void TestCxVideoEditDialog::textWatermarkIsDrawnIntoThePanelsOwnPicture()
{
    EditStage s;
    CxProfileItem* hd = s.addProfile(2, 1280, 720, 16, 9);
    CxVideoItem* entry = s.add(mediaFixture("h264_aac.mp4"), hd);
    CxWatermarkHelper* theirs = entry->cxWatermarkHelper();
    // The bytes of the entry's own text picture are kept for comparison. Until Apply, typing may
    // change only the picture that the panel draws for itself.
    const QByteArray before = fileBytes(theirs->textMarkFile);
    CxVideoEditDialog* d = s.open(entry, CxVideoEditDialog::PageWatermark);
    auto* text = s.part<QLineEdit>("edtWatermarkText");
    QVERIFY(!text->isEnabled());
    s.part<QCheckBox>("chkWatermarkEnable")->setChecked(true);
    QVERIFY(text->isEnabled());
    QVERIFY(s.part<OmVideoOperationViewer>("frmOutVideoViewer")->isShowFocusZone());
    s.part<QSpinBox>("spinWatermarkLeft")->setValue(0);
    QTest::keyClicks(text, QStringLiteral("Hi"));
    // Return in the text field neither applies nor closes.
    QTest::keyClick(text, Qt::Key_Return);
    QVERIFY(d->isVisible());
    // Neither the typing nor Return may have reached the entry: its helper is still switched off
    // and its picture file is unchanged.
    QVERIFY(!theirs->enabled);
    QCOMPARE(fileBytes(theirs->textMarkFile), before);

    // The size is read before Apply, so the picture written for the entry can be compared with
    // what the controls showed.
    const int w = s.part<QSpinBox>("spinWatermarkWidth")->value();
    const int h = s.part<QSpinBox>("spinWatermarkHeight")->value();
    QVERIFY(w > 20 && h > 20);
    s.part<QPushButton>("btnApply")->click();
    QVERIFY(theirs->enabled);
    QCOMPARE(theirs->text, QStringLiteral("Hi"));
    const QImage mark(theirs->textMarkFile);
    QCOMPARE(mark.size(), QSize(w, h)); // square pixels: the picture's own size
    QVERIFY(mark.hasAlphaChannel());
    // The corner is fully transparent, so only the letters cover the video and not a box around
    // them.
    QCOMPARE(qAlpha(mark.pixel(0, 0)), 0);
    QCOMPARE(entry->input()->watermark.width, w);
    QVERIFY(entry->input()->watermark.imagePath != 0);
    // The input record holds the watermark in pixels, while the helper keeps it as a fraction of
    // the frame, here 1280 wide.
    QCOMPARE(theirs->width, double(w) / 1280);

    // An empty text shows nothing even while enabled.
    s.open(entry, CxVideoEditDialog::PageWatermark);
    QCOMPARE(s.part<QLineEdit>("edtWatermarkText")->text(), QStringLiteral("Hi"));
    s.part<QLineEdit>("edtWatermarkText")->selectAll();
    QTest::keyClick(s.part<QLineEdit>("edtWatermarkText"), Qt::Key_Backspace);
    s.part<QPushButton>("btnApply")->click();
    QVERIFY(theirs->enabled);
    // An imagePath of 0 means that no picture is drawn. The switch stays on, so new text brings
    // the watermark back without enabling it again.
    QCOMPARE(entry->input()->watermark.imagePath, 0u);

    // The reset goes back to text mode and shows it.
    s.part<QRadioButton>("radioWatermarkPic")->setChecked(true);
    s.part<QToolButton>("btnRestoreDefaults")->click();
    QVERIFY(s.part<QRadioButton>("radioWatermarkText")->isChecked());
    QVERIFY(!s.part<QRadioButton>("radioWatermarkPic")->isChecked());
    QVERIFY(!s.part<QCheckBox>("chkWatermarkEnable")->isChecked());
    QCOMPARE(s.part<QSpinBox>("spinWatermarkTransparent")->value(), 50);
    // With the watermark off after the reset, the output viewer has no rectangle left to move.
    QVERIFY(!s.part<OmVideoOperationViewer>("frmOutVideoViewer")->isShowFocusZone());
}

void TestCxVideoEditDialog::watermarkSizingAndDialogs()
{
    EditStage s;
    QTemporaryDir folder;
    // 720 by 576 shown as 4:3 has pixels that are wider than high, so a text picture made for
    // square pixels needs fewer columns.
    CxProfileItem* pal = s.addProfile(2, 720, 576, 4, 3);
    CxProfileItem* hd = s.addProfile(3, 1280, 720);
    CxVideoItem* entry = s.add(mediaFixture("h264_aac.mp4"), pal);
    s.open(entry, CxVideoEditDialog::PageWatermark);
    s.part<QCheckBox>("chkWatermarkEnable")->setChecked(true);
    QTest::keyClicks(s.part<QLineEdit>("edtWatermarkText"), QStringLiteral("Mark"));
    s.part<QPushButton>("btnApply")->click();
    const QImage mark(entry->cxWatermarkHelper()->textMarkFile);
    // x = 576 * 4 / (720 * 3) = 16/15: the width shrinks.
    QCOMPARE(s.part<QSpinBox>("spinWatermarkWidth")->value(), int(mark.width() / (16.0 / 15.0)));
    // Only the width is corrected. A text picture 160 wide would get 160 / (16 / 15) = 150 pixels,
    // with its height as drawn.
    QCOMPARE(s.part<QSpinBox>("spinWatermarkHeight")->value(), mark.height());

    // A colour redraws the text but keeps the rectangle.
    s.part<QSpinBox>("spinWatermarkWidth")->setValue(30);
    OmModalScript::pushDialogAction([](QDialog* dialog) {
        auto* colours = qobject_cast<QColorDialog*>(dialog);
        // This also fails when another kind of dialog opens, since the cast then gives null.
        // QVERIFY returns from the lambda only, not from the test.
        QVERIFY(colours);
        colours->setCurrentColor(QColor(255, 0, 0));
        colours->accept();
    });
    s.part<QToolButton>("btnWatermarkTextColor")->click();
    // The width set by hand survives, because a colour does not change the size of the text.
    QCOMPARE(s.part<QSpinBox>("spinWatermarkWidth")->value(), 30);
    s.part<QPushButton>("btnApply")->click();
    QCOMPARE(entry->cxWatermarkHelper()->color, QColor(255, 0, 0));
    const QImage red(entry->cxWatermarkHelper()->textMarkFile);
    // One opaque and clearly red pixel is enough. The smoothed edges of the letters are partly
    // transparent and would not match.
    bool sawRed = false;
    for (int y = 0; y < red.height() && !sawRed; ++y)
        for (int x = 0; x < red.width() && !sawRed; ++x)
            sawRed = qAlpha(red.pixel(x, y)) == 255 && qRed(red.pixel(x, y)) > 200 && qGreen(red.pixel(x, y)) < 50;
    QVERIFY(sawRed);

    // A font resizes it.
    OmModalScript::pushDialogAction([](QDialog* dialog) {
        auto* fonts = qobject_cast<QFontDialog*>(dialog);
        QVERIFY(fonts);
        QFont small = fonts->currentFont();
        small.setPointSize(12);
        fonts->setCurrentFont(small);
        fonts->accept();
    });
    s.part<QToolButton>("btnWatermarkTextFont")->click();
    QVERIFY(s.part<QSpinBox>("spinWatermarkHeight")->value() < mark.height());
    // A new font changes the size of the text, so the width of 30 set by hand is replaced by a
    // measured one.
    QVERIFY(s.part<QSpinBox>("spinWatermarkWidth")->value() > 30);

    // A picture of 2000 by 1000 on 1280 by 720 at the origin gets a quarter each way.
    CxVideoItem* hdEntry = s.add(mediaFixture("h264_aac.mp4"), hd);
    const QString picture = folder.filePath(QStringLiteral("logo.png"));
    QImage big(2000, 1000, QImage::Format_ARGB32);
    big.fill(Qt::blue);
    QVERIFY(big.save(picture));
    s.open(hdEntry, CxVideoEditDialog::PageWatermark);
    s.part<QCheckBox>("chkWatermarkEnable")->setChecked(true);
    s.part<QRadioButton>("radioWatermarkPic")->setChecked(true);
    OmModalScript::pushDialogAction([picture](QDialog* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        QVERIFY(files);
        QVERIFY(files->nameFilters().constFirst().startsWith(QStringLiteral("All Supported Images (*.jpg *.JPG")));
        files->selectFile(picture);
        // QFileDialog declares accept() as protected, while it is public in QDialog. Through the
        // base type the call is allowed and still runs the file dialog's own version.
        static_cast<QDialog*>(files)->accept();
    });
    s.part<QToolButton>("btnWatermarkPicSel")->click();
    QCOMPARE(s.part<QLineEdit>("edtWatermarkPic")->text(), picture);
    // 1280 / 4 = 320, and the height 720 / 4 = 180. The rectangle follows the frame's proportions,
    // not the 2:1 of the picture.
    QCOMPARE(s.part<QSpinBox>("spinWatermarkWidth")->value(), 320);
    QCOMPARE(s.part<QSpinBox>("spinWatermarkHeight")->value(), 180);
    // The box keeps the rectangle inside the frame.
    s.part<QSpinBox>("spinWatermarkLeft")->setValue(1000);
    // 1000 + 320 = 1320 would pass the right edge at 1280, so the margin goes back to 0 and not to
    // the nearest place that fits.
    QCOMPARE(s.part<QSpinBox>("spinWatermarkLeft")->value(), 0);
    s.part<QSpinBox>("spinWatermarkLeft")->setValue(960);
    // 960 + 320 = 1280 ends exactly at the edge and is accepted.
    QCOMPARE(s.part<QSpinBox>("spinWatermarkLeft")->value(), 960);
    s.part<QPushButton>("btnApply")->click();
    QCOMPARE(hdEntry->input()->watermark.x, 960);
    QCOMPARE(hdEntry->cxWatermarkHelper()->picturePath, picture);
    // imagePath is a number, not text. MgWatermarkPaths turns it back into the file's path in
    // UTF-8.
    QCOMPARE(MgWatermarkPaths::path(hdEntry->input()->watermark.imagePath), picture.toUtf8());
}

void TestCxVideoEditDialog::aFrameWithoutSizeKeepsTheWatermarkFractions()
{
    // A probe that found a video stream but no picture size, and a profile
    // that keeps the source's size: there is no frame to measure in.
    EditStage s;
    CxProfileItem* keep = s.addProfile(2, 0, 0);
    AVFileMediaInfo info = makeMediaInfo(5.0, 0, 0, { { 1, 2, "aac" } });
    // The info describes a 5 second source with no picture size. Setting the count makes it one
    // with video, which keeps the watermark page enabled.
    info.video_count = 1;
    auto* entry = new CxVideoItem(&s.model, nullptr);
    QVERIFY(entry->initFromMediaInfo(mediaFixture("h264_aac.mp4"), s.catalogue.index(keep), info, QImage(), false));
    s.model.rootItem()->insertItemNotify(entry, -1);
    CxWatermarkHelper* theirs = entry->cxWatermarkHelper();
    // The fractions are copied before the dialog opens, because theirs points at the helper that
    // Apply writes to.
    const double x = theirs->x, width = theirs->width;
    s.open(entry, CxVideoEditDialog::PageWatermark);
    QVERIFY(s.part<QWidget>("pageWatermark")->isEnabled());
    s.part<QCheckBox>("chkWatermarkEnable")->setChecked(true);
    QTest::keyClicks(s.part<QLineEdit>("edtWatermarkText"), QStringLiteral("Hi"));
    QCOMPARE(s.part<QSpinBox>("spinWatermarkWidth")->value(), 0);
    s.part<QPushButton>("btnApply")->click();
    QVERIFY(theirs->enabled);
    // Fractions come from dividing pixels by the frame size, which is 0 here. The old values have
    // to stay, since there is nothing to work them out from.
    QCOMPARE(theirs->x, x);
    QCOMPARE(theirs->width, width);
    // 0.0 / 0 would give NaN, which a comparison with a plain number could miss. isfinite rules
    // out both NaN and infinity.
    QVERIFY(std::isfinite(theirs->height));
}

void TestCxVideoEditDialog::applyToAllHandsEffectsAndWatermarks()
{
    EditStage s;
    CxVideoItem* a = s.add(mediaFixture("h264_aac.mp4"));
    CxVideoItem* b = s.add(mediaFixture("long_small.mp4"));
    CxVideoItem* sound = s.add(mediaFixture("tone.mp3"));
    // A volume that differs from the default shows whether Apply to All overwrites it.
    b->input()->effect.volume = 300;
    s.open(a, CxVideoEditDialog::PageEffect);
    s.part<QSpinBox>("spinBrightness")->setValue(25);
    s.part<QSpinBox>("spinSaturation")->setValue(-5);
    OmModalScript::pushButton(QMessageBox::No);
    s.part<QToolButton>("btnApplyToAll")->click();
    QVERIFY(questionAsked(QStringLiteral("Are you sure you want to apply the settings to all items?")));
    // After No the other entry is untouched, and the edit stays in the controls for the second
    // try.
    QCOMPARE(b->input()->effect.brightness, 0.0);
    OmModalScript::pushButton(QMessageBox::Yes);
    s.part<QToolButton>("btnApplyToAll")->click();
    // The entry being shown is written along with the others, without a click on Apply.
    QCOMPARE(a->input()->effect.brightness, 25.0);
    QCOMPARE(b->input()->effect.brightness, 25.0);
    QCOMPARE(b->input()->effect.saturation, -5.0);
    QCOMPARE(b->input()->effect.volume, 300); // without the volume
    // The sound entry keeps its default volume, as the effects go to entries with a picture.
    QCOMPARE(sound->input()->effect.volume, 256);

    // The open page decides what is handed on: the effects before, the watermark from here.
    s.part<QToolButton>("btnWatermark")->click();
    s.part<QCheckBox>("chkWatermarkEnable")->setChecked(true);
    QTest::keyClicks(s.part<QLineEdit>("edtWatermarkText"), QStringLiteral("All"));
    OmModalScript::pushButton(QMessageBox::Yes);
    s.part<QToolButton>("btnApplyToAll")->click();
    QVERIFY(b->cxWatermarkHelper()->enabled);
    QCOMPARE(b->cxWatermarkHelper()->text, QStringLiteral("All"));
    QVERIFY(b->input()->watermark.imagePath != 0);
    // The other entry needs a readable text picture under its own file name, not just the text and
    // the switch.
    QVERIFY(QImage(b->cxWatermarkHelper()->textMarkFile).width() > 0);
    QVERIFY(!sound->cxWatermarkHelper()->enabled);
}

void TestCxVideoEditDialog::entryLeavingTheListIsNotTouched()
{
    EditStage s;
    CxVideoItem* a = s.add(mediaFixture("h264_aac.mp4"));
    CxVideoItem* b = s.add(mediaFixture("long_small.mp4"));
    CxVideoItem* c = s.add(mediaFixture("tone.mp3"));
    CxVideoEditDialog* d = s.open(a, CxVideoEditDialog::PageEffect);
    // The entry leaves in the worst state for the dialog: with an unsaved change and with its
    // preview started.
    s.part<QSpinBox>("spinBrightness")->setValue(10);
    s.part<QToolButton>("btnPlay")->click();
    // The selection moves on to the next row, which is loaded without a question.
    QVERIFY(s.model.rootItem()->removeItemNotify(a));
    // Removing does not delete the entry, the caller does. The dialog must have let go of it by
    // the time removeItemNotify returns, or it would read freed memory.
    delete a;
    // There is nothing left to save into, so the change is dropped without a question. The control
    // then shows the 0 of the next entry and not the 10 typed before.
    QVERIFY(!questionAsked(kSaveQuestion));
    QCOMPARE(d->lastEditItem(), s.model.itemIndex(b, 0));
    QCOMPARE(s.part<QLabel>("labelOrgResolution")->text(), QStringLiteral("Resolution: 160*120"));
    QCOMPARE(s.part<QSpinBox>("spinBrightness")->value(), 0);

    // Another entry going changes nothing; the last one going empties the panel.
    s.part<QSpinBox>("spinBrightness")->setValue(10);
    QVERIFY(s.model.rootItem()->removeItemNotify(c));
    delete c;
    // The unsaved value survives, since the removed entry was not the one being edited.
    QCOMPARE(s.part<QSpinBox>("spinBrightness")->value(), 10);
    QVERIFY(s.model.rootItem()->removeItemNotify(b));
    delete b;
    QVERIFY(!s.part<QToolButton>("btnPlay")->isEnabled());
    QVERIFY(!s.part<QWidget>("pageEffect")->isEnabled());
    // With no entry left, Apply must do nothing and Close must not ask, although a value was
    // changed just before the last entry went.
    s.part<QPushButton>("btnApply")->click();
    s.part<QPushButton>("btnClose")->click();
    QVERIFY(!d->isVisible());
    QVERIFY(!questionAsked(kSaveQuestion));
}

QTEST_MAIN(TestCxVideoEditDialog)
#include "tst_cxvideoeditdialog.moc"
