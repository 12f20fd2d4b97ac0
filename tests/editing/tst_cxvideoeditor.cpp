// The compact editing panel over real list entries and the real engine: its
// form, loading, the trim, effect, crop and watermark rules, the preview
// controls, write-back and change detection, and an entry edited here
// converting with its section and crop.
#include "convertfixture.h"
#include "cxcrophelper.h"
#include "cxtranscoder.h"
#include "cxvideoeditor.h"
#include "cxvideoitem.h"
#include "cxvideomodel.h"
#include "cxvideomodelitemcontainer.h"
#include "cxwatermarkhelper.h"
#include "mgwatermarkpaths.h"
#include "ommodalscript.h"
#include "omautotimeeidt.h"
#include "omtrimseekingbar.h"
#include "omvideooperationviewer.h"

#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

using namespace convtest;

namespace {

// Stands in for the panel in every test: it makes the inherited event filter callable from outside
// and looks widgets up by object name, so the tests drive the same controls a user would.
class Panel : public CxVideoEditor
{
public:
    using CxVideoEditor::CxVideoEditor;
    using CxVideoEditor::eventFilter;
    // Searched for on each call and null while no preview wrapper exists; previewControls waits
    // for that null after a stop.
    QFFPreviewWrapper* preview() const { return findChild<QFFPreviewWrapper*>(); }
    template <typename T>
    T* w(const char* name) const
    {
        // Name and type must both match, and a base class will do: trimSeekingBar is fetched as
        // OmTrimSeekingBar in some tests and as QSlider in another. A miss prints the name before
        // the caller meets the null pointer.
        T* widget = findChild<T*>(QLatin1String(name));
        if (!widget)
            qWarning("no %s", name);
        return widget;
    }
    QSpinBox* spin(const char* name) const { return w<QSpinBox>(name); }
    OmAutoTimeEidt* time(const char* name) const { return w<OmAutoTimeEidt>(name); }
    QToolButton* button(const char* name) const { return w<QToolButton>(name); }
    QString text(const char* name) const { return w<QLabel>(name)->text(); }
    QTabWidget* tabs() const { return w<QTabWidget>("tabVideoEdit"); }
};

// A file that cannot be opened gives an empty array, the same result as an empty file.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each test adds media to a fresh model, opens a Panel on the entry, works the widgets, then
// compares three places: the widgets, the panel's working copy and the entry itself. The working
// copy follows each edit at once, while the entry changes when GetEditParams writes back. The
// temporary folder and the generated clip are made once and shared by the whole run.
class TestCxVideoEditor : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the tests, and init and cleanup around each test and each data
    // row.
    void initTestCase();
    void init();
    void cleanup();

    void buildsItsForm();
    // A slot ending in _data fills the table for the test of the same name, which then runs once
    // per row.
    void loadsTheSection_data();
    void loadsTheSection();
    void trimRules();
    void durationsPastADay();
    void volumeMapping_data();
    void volumeMapping();
    void effectResetAndAudioStream();
    void cropRules();
    void cropKeysAndReset();
    void watermarkRules();
    void textPictureSizing();
    void cancelledTextLeavesTheEntrysPicture();
    void anUnwritableTextPictureShowsNoMark();
    void frameOfTheSourceWhenTheOutputHasNone_data();
    void frameOfTheSourceWhenTheOutputHasNone();
    void writeBackAndChanges();
    void refusesEntriesThatLeft();
    void audioOnlyInputAndAudioMode();
    void previewControls();
    void trimmedAndCroppedEntryConverts();

private:
    // The entry belongs to the current m_model, so the pointer must not be kept past cleanup. Null
    // when the file was not added.
    CxVideoItem* addFile(const QString& path);
    // Null when the panel refuses the entry, so callers check the result before using it.
    std::unique_ptr<Panel> open(CxVideoModelItem* entry, int tab = 0);

    // Holds the generated clip, pictures and conversion targets; its contents are deleted along
    // with this object.
    std::unique_ptr<QTemporaryDir> m_out;
    std::unique_ptr<CxVideoModel> m_model;
    // Path of the 320 x 240, four-second clip with sound that most picture tests load; written
    // once and not modified by the tests.
    QString m_halves;
};

void TestCxVideoEditor::initTestCase()
{
    // Sends the standard paths to test locations, so that a run does not touch the user's own
    // settings and data.
    QStandardPaths::setTestModeEnabled(true);
    m_out = std::make_unique<QTemporaryDir>();
    // Red left half, blue right half: a crop shows in the decoded colours.
    m_halves = m_out->filePath(QStringLiteral("halves.mp4"));
    // The box starts at x = 160 and is 160 wide, so columns 0 to 159 stay red and 160 to 319 turn
    // blue. A failure here makes Qt Test skip the tests, as most of them need the clip.
    QVERIFY(ffmpeg({ "-f", "lavfi", "-i",
                     "color=c=red:s=320x240:r=25:d=4,drawbox=x=160:y=0:w=160:h=240:color=blue:t=fill", "-f", "lavfi",
                     "-i", "sine=frequency=440:sample_rate=48000:duration=4", "-c:v", "libx264", "-preset",
                     "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", m_halves }));
}

void TestCxVideoEditor::init()
{
    // Scripted dialog answers and the message log are global, so they are cleared before each
    // test; the count of warnings in the unwritable picture test depends on it.
    OmModalScript::setEnabled(true);
    OmModalScript::clear();
    m_model = std::make_unique<CxVideoModel>();
    // The list ends with a null pointer instead of carrying a length, and being static it outlives
    // this call.
    static const char* const columns[] = { CxVideoModelItem::cxvideo_column_name, nullptr };
    m_model->setShownColumns(columns);
}

void TestCxVideoEditor::cleanup()
{
    m_model.reset();
}

CxVideoItem* TestCxVideoEditor::addFile(const QString& path)
{
    // The qualified name is needed: an unqualified call would find this member first and not the
    // fixture's function.
    CxVideoItem* entry = convtest::addFile(m_model.get(), path);
    // Gives the first output known settings. Tests that need another frame size or target change
    // the output after this call, before opening the panel or converting.
    if (entry)
        *entry->output(0, false) = outputFor(m_out->filePath(QStringLiteral("out.mp4")));
    return entry;
}

std::unique_ptr<Panel> TestCxVideoEditor::open(CxVideoModelItem* entry, int tab)
{
    auto panel = std::make_unique<Panel>();
    // A fixed starting volume, which previewControls expects to find again after muting.
    panel->setPreviewVolume(true, 50);
    // The index is looked up afresh from the entry, and the tab number is the page to start on.
    if (!panel->Init(m_model->itemIndex(entry, 0), tab))
        return nullptr;
    panel->resize(700, 460);
    panel->show();
    // The caller holds the panel, so the end of its scope closes it without a write-back; the
    // cancel test is built on that.
    return panel;
}

void TestCxVideoEditor::buildsItsForm()
{
    // No Init here: these are the states and texts of a panel that has no entry yet.
    Panel p;
    QCOMPARE(p.objectName(), QStringLiteral("CxVideoEditor"));
    QCOMPARE(p.tabs()->count(), 4);
    const QStringList tabs = { "Effect", "Trim", "Crop", "Watermark" };
    const QStringList pages = { "pageEffect", "pageTrim", "pageCrop", "pageWatermark" };
    // The order matters beyond looks, since other tests address the pages by number: 1 is Trim, 2
    // is Crop and 3 is Watermark.
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(p.tabs()->tabText(i), tabs[i]);
        QCOMPARE(p.tabs()->widget(i)->objectName(), pages[i]);
    }
    QCOMPARE(p.tabs()->currentIndex(), 0);
    const QList<QPair<const char*, const char*>> tips = {
        { "btnPlay", "Play" }, { "btnPause", "Pause" }, { "btnStepFrame", "Step frame" }, { "btnPlayTrim", "Play section" }, { "btnStop", "Stop" }, { "btnTrimStart", "Set start point" }, { "btnTrimEnd", "Set end point" }, { "btnSpeakerOn", "Mute" }, { "btnSpeakerOff", "Enable sound" }, { "btnShowSource", "Show original picture" }, { "btnShowRender", "Show rendered picture" }, { "btnWatermarkTextFont", "Select watermark text font" }, { "btnWatermarkTextColor", "Select watermark text color" }, { "btnWatermarkPicSel", "Select watermark picture" }
    };
    for (const auto& tip : tips)
        QCOMPARE(p.button(tip.first)->toolTip(), QLatin1String(tip.second));
    // The loop passes the frame's name as the failure message, as the condition alone would not
    // tell which one is absent.
    for (const char* frame : { "frmVideoPlayer", "frmVideoEditorHeader", "frmPreviewTitle", "frmPreview", "frmOrgVideo",
                               "frmOutVideo", "frmPlayControls", "frmSeekBarBackGround", "frmControlPanel" })
        QVERIFY2(p.findChild<QFrame*>(QLatin1String(frame)), frame);
    QVERIFY(p.w<OmVideoOperationViewer>("wdgOrgVideo") && p.w<OmVideoOperationViewer>("wdgOutVideo"));
    QVERIFY(p.w<OmTrimSeekingBar>("trimSeekingBar"));
    QVERIFY(p.w<QFrame>("frmVideoEditorHeader")->isHidden());
    QCOMPARE(p.text("lblOriginalPreview"), QStringLiteral("Original Preview"));
    QCOMPARE(p.text("lblOutputPreview"), QStringLiteral("Output Preview"));
    // With nothing playing there is no frame to step and nothing to stop, but a section can be
    // started.
    QVERIFY(!p.button("btnStepFrame")->isEnabled() && !p.button("btnStop")->isEnabled());
    QVERIFY(p.button("btnPlayTrim")->isEnabled());
    // Each pair shows one button at a time: Play or Pause, sound on or off. isHidden is used
    // because the panel is not shown here, and isVisible would be false for all its children.
    QVERIFY(p.button("btnPause")->isHidden() && p.button("btnSpeakerOff")->isHidden());
    QCOMPARE(p.w<QSlider>("previewVolume")->value(), 50);
    QCOMPARE(p.w<QSlider>("outputVolume")->maximum(), 200);
    QCOMPARE(p.spin("spxOutputVolume")->suffix(), QStringLiteral("%"));
    QCOMPARE(p.w<QCheckBox>("chkApplyToAll")->text(), QStringLiteral("Apply to all"));
    QCOMPARE(p.w<QCheckBox>("chkKeepAspectRatio")->text(), QStringLiteral("Keep Aspect Ratio:"));
    QComboBox* zoom = p.w<QComboBox>("cmbZoomMode");
    QCOMPARE(zoom->count(), 4);
    // The number is what goes into zoomMode and is not the row: Letterbox is row 0 but stores 1,
    // Full is row 3 and stores 0. Code that selects a mode must therefore go through findData.
    const QList<QPair<QString, int>> zooms = { { "Letterbox", 1 }, { "Medium", 5 }, { "Pan & Scan", 4 }, { "Full", 0 } };
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(zoom->itemText(i), zooms[i].first);
        QCOMPARE(zoom->itemData(i).toInt(), zooms[i].second);
    }
    QCOMPARE(p.w<QComboBox>("cmbAspectRatioMode")->itemText(3), QStringLiteral("4:3"));
    QCOMPARE(p.time("tmTrimStart")->displayFormat(), QStringLiteral("hh:mm:ss"));
    QCOMPARE(p.w<QLineEdit>("edtWatermarkText")->maxLength(), 128);
    QVERIFY(p.w<QLineEdit>("edtWatermarkPic")->isReadOnly());
}

void TestCxVideoEditor::loadsTheSection_data()
{
    // The stored trim is in fractional seconds, the editors work in whole ones, hence doubles
    // going in and integers coming out. The clip used is ten seconds long.
    QTest::addColumn<double>("trimStart");
    QTest::addColumn<double>("trimLength");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    // A stored length of 0 stands for everything up to the end, so the editors show 0 to 10.
    QTest::newRow("untrimmed: the whole media") << 0.0 << 0.0 << 0 << 10;
    QTest::newRow("a section") << 2.0 << 5.0 << 2 << 5;
    // Below a second the end would meet the start; a section at the very end
    // still keeps a second.
    QTest::newRow("shorter than a second") << 3.0 << 0.7 << 3 << 1;
    // A start of 10 plus the least length of 1 would pass the end of the media, so the start is
    // moved back to 9 and the section is 9 to 10.
    QTest::newRow("at the end, short") << 10.0 << 0.6 << 9 << 1;
}

void TestCxVideoEditor::loadsTheSection()
{
    QFETCH(double, trimStart);
    QFETCH(double, trimLength);
    CxVideoItem* entry = addFile(fixture("long_small.mp4"));
    QVERIFY(entry);
    // Set before opening, because the panel takes its copy of the input when it loads the entry.
    entry->input()->trimStart = trimStart;
    entry->input()->trimLength = trimLength;
    auto p = open(entry, CxVideoEditor::TabTrim);
    QVERIFY(p);
    QCOMPARE(p->tabs()->currentIndex(), 1);
    QFETCH(int, start);
    QFETCH(int, length);
    QCOMPARE(p->time("tmTrimStart")->seconds(), start);
    QCOMPARE(p->time("tmTrimEnd")->seconds(), start + length);
    QCOMPARE(p->time("tmTrimLength")->seconds(), length);
    // QTime wraps after a day, which does no harm with these few seconds; durationsPastADay
    // compares with literal texts instead.
    QCOMPARE(p->text("labelTrimStart"), QTime(0, 0).addSecs(start).toString("hh:mm:ss"));
    QCOMPARE(p->text("labelTrimEnd"), QTime(0, 0).addSecs(start + length).toString("hh:mm:ss"));
    QCOMPARE(p->text("labelTotalTime"), QStringLiteral("00:00:10"));
    auto* bar = p->w<OmTrimSeekingBar>("trimSeekingBar");
    QCOMPARE(bar->trimStart(), start);
    QCOMPARE(bar->trimEnd(), start + length);
    // Rounding for display is no edit: a stored 0.7 shown as 1 second must not make an unopened,
    // untouched page report a change.
    QVERIFY(!p->isParamsChanged());
}

void TestCxVideoEditor::trimRules()
{
    CxVideoItem* entry = addFile(fixture("long_small.mp4"));
    QVERIFY(entry);
    entry->input()->trimStart = 2;
    entry->input()->trimLength = 4; // 2 .. 6 of 10
    auto p = open(entry, CxVideoEditor::TabTrim);
    QVERIFY(p);
    OmAutoTimeEidt* start = p->time("tmTrimStart");
    OmAutoTimeEidt* end = p->time("tmTrimEnd");
    OmAutoTimeEidt* length = p->time("tmTrimLength");
    // Reads both ends after each edit. The steps below build on one another, so moving or removing
    // one changes the expected values after it.
    auto section = [&] { return qMakePair(start->seconds(), end->seconds()); };

    start->setSeconds(7); // past the end: one second before it
    QCOMPARE(section(), qMakePair(5, 6));
    QCOMPARE(length->seconds(), 1);
    start->setSeconds(1); // the end stays, the length grows
    QCOMPARE(section(), qMakePair(1, 6));
    QCOMPARE(length->seconds(), 5);
    end->setSeconds(1); // at the start: one second after it
    QCOMPARE(section(), qMakePair(1, 2));
    end->setSeconds(8);
    QCOMPARE(section(), qMakePair(1, 8));
    QCOMPARE(length->seconds(), 7);
    // A length of zero is raised to one second, and the end follows it: 1 + 1 = 2.
    length->setSeconds(0);
    QCOMPARE(length->seconds(), 1);
    QCOMPARE(end->seconds(), 2);
    // With the start at 1 of 10 seconds there are 9 left, so the end lands exactly on 10.
    length->setSeconds(10); // past the media: cut to duration - start
    QCOMPARE(length->seconds(), 9);
    QCOMPARE(end->seconds(), 10);
    // The corrected values, not the ones typed, must reach the working copy, as that is what gets
    // written back.
    QCOMPARE(p->workingInput()->trimStart, 1.0);
    QCOMPARE(p->workingInput()->trimLength, 9.0);
    QCOMPARE(p->text("labelTrimEnd"), QStringLiteral("00:00:10"));
    auto* bar = p->w<OmTrimSeekingBar>("trimSeekingBar");
    QCOMPARE(bar->trimStart(), 1);
    QCOMPARE(bar->trimEnd(), 10);

    // A handle moved on the bar moves the editors.
    emit bar->trimStartChanged(4);
    // The bar carries one end at a time; the other stays where the last edit put it, here at 10.
    QCOMPARE(section(), qMakePair(4, 10));
    emit bar->trimEndChanged(7);
    QCOMPARE(section(), qMakePair(4, 7));
    QVERIFY(p->isParamsChanged());
    // Reset goes to the whole media and not to the 2 to 6 that the entry was opened with.
    p->resetCurrentPage();
    QCOMPARE(section(), qMakePair(0, 10));
    QCOMPARE(length->seconds(), 10);
}

void TestCxVideoEditor::durationsPastADay()
{
    CxVideoItem* entry = addFile(fixture("long_small.mp4"));
    QVERIFY(entry);
    // A recording of 25 hours, as the probe would report it.
    entry->input()->mediaInfo.duration = 90000;
    // Untrimmed, so the end and the length must take the full 90000 seconds, beyond the 86400 that
    // a QTime can hold.
    entry->input()->trimStart = 0;
    entry->input()->trimLength = 0;
    auto p = open(entry, CxVideoEditor::TabTrim);
    QVERIFY(p);
    QCOMPARE(p->time("tmTrimEnd")->seconds(), 90000);
    QCOMPARE(p->time("tmTrimLength")->text(), QStringLiteral("25:00:00"));
    QCOMPARE(p->text("labelTotalTime"), QStringLiteral("25:00:00"));
    // One minute past the day boundary. What remains is 90000 - 86460 = 3540 seconds, and the
    // label must read 24:01:00 and not start again at 00:01:00.
    p->time("tmTrimStart")->setSeconds(86400 + 60);
    QCOMPARE(p->time("tmTrimLength")->seconds(), 90000 - 86460);
    QCOMPARE(p->text("labelTrimStart"), QStringLiteral("24:01:00"));
    QCOMPARE(p->workingInput()->trimStart, 86460.0);
}

void TestCxVideoEditor::volumeMapping_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("stored");
    // The stored scale has 256 as full volume, so one percent is 2.56 units.
    QTest::newRow("100 %") << 100 << 256;
    QTest::newRow("50 %") << 50 << 128;
    // 1 x 2.56 is 2.56, stored as 3. Rounding up is what brings it back on loading: 3 x 100 / 256
    // = 1.17, cut to 1, while a stored 2 would load as 0.
    QTest::newRow("1 % rounds up") << 1 << 3;
    QTest::newRow("200 %") << 200 << 512;
    QTest::newRow("0 %") << 0 << 0;
}

void TestCxVideoEditor::volumeMapping()
{
    QFETCH(int, percent);
    QFETCH(int, stored);
    CxVideoItem* entry = addFile(fixture("long_small.mp4"));
    QVERIFY(entry);
    auto p = open(entry);
    QVERIFY(p);
    p->spin("spxOutputVolume")->setValue(percent);
    // Slider and spin box show one value; setting either must carry the other along.
    QCOMPARE(p->w<QSlider>("outputVolume")->value(), percent);
    QCOMPARE(p->workingInput()->effect.volume, stored);
    // Loaded back: the stored value as a percentage, truncated.
    entry->input()->effect.volume = stored;
    // A second panel, since the first keeps the copy it took when it was opened and would not see
    // the entry change.
    auto q = open(entry);
    QCOMPARE(q->spin("spxOutputVolume")->value(), percent);
}

void TestCxVideoEditor::effectResetAndAudioStream()
{
    CxVideoItem* entry = addFile(fixture("interlaced.mpg"));
    QVERIFY(entry);
    // The reset further down turns deinterlacing back on, which proves something only if the media
    // asks for it.
    QVERIFY(entry->input()->mediaInfo.deinterlaceHint != 0);
    // Loads as 300 x 100 / 256 = 117.19, cut to 117. The brightness of 20.7 is cut to 20 in the
    // same way.
    entry->input()->effect.volume = 300;
    entry->input()->effect.brightness = 20.7;
    entry->input()->effect.deinterlace = 0;
    auto p = open(entry);
    QVERIFY(p);
    QCOMPARE(p->spin("spxOutputVolume")->value(), 117);
    QCOMPARE(p->spin("spxBrightness")->value(), 20);
    QVERIFY(!p->w<QCheckBox>("chkDeinterlacing")->isChecked());
    p->spin("spxContrast")->setValue(-40);
    QCOMPARE(p->w<QSlider>("sliderContrast")->value(), -40);
    QCOMPARE(p->workingInput()->effect.contrast, -40.0);
    // Ticked first, so that the reset has something to clear.
    p->w<QCheckBox>("chkApplyToAll")->setChecked(true);
    p->resetCurrentPage();
    QCOMPARE(p->workingInput()->effect.brightness, 0.0);
    QCOMPARE(p->workingInput()->effect.contrast, 0.0);
    // Back to 256, which is 100 %, and not to the 300 the entry came with.
    QCOMPARE(p->workingInput()->effect.volume, 256);
    // Deinterlacing as the media asks for it; Apply to all unchecked.
    QVERIFY(p->w<QCheckBox>("chkDeinterlacing")->isChecked());
    QCOMPARE(p->workingInput()->effect.deinterlace, 1);
    QVERIFY(!p->w<QCheckBox>("chkApplyToAll")->isChecked());

    // No audio stream chosen: the volume cannot be edited, the rest can.
    entry->input()->audioStream = -1;
    // Opened anew because the chosen stream is read from the entry; the panel above still holds
    // its earlier copy.
    auto q = open(entry);
    QVERIFY(!q->w<QSlider>("outputVolume")->isEnabled());
    QVERIFY(!q->spin("spxOutputVolume")->isEnabled());
    QVERIFY(q->w<QSlider>("sliderHue")->isEnabled());
}

void TestCxVideoEditor::cropRules()
{
    CxVideoItem* entry = addFile(m_halves); // 320 x 240
    QVERIFY(entry);
    auto p = open(entry, CxVideoEditor::TabCrop);
    QVERIFY(p);
    QSpinBox* left = p->spin("spinCropLeft");
    QSpinBox* top = p->spin("spinCropTop");
    QSpinBox* width = p->spin("spinCropWidth");
    QSpinBox* height = p->spin("spinCropHeight");
    // The smallest crop here is 32 x 24, a tenth of each side. The left edge therefore stops at
    // 288, where the narrowest crop still fits.
    QCOMPARE(left->maximum(), 320 - 32);
    QCOMPARE(height->minimum(), 24);
    // An entry without a crop shows the full frame instead of zeros.
    QCOMPARE(width->value(), 320);
    QVERIFY(p->w<QCheckBox>("chkKeepAspectRatio")->isChecked());
    auto crop = [&] {
        const CICrop& c = p->workingInput()->crop;
        return QRect(c.x, c.y, c.width, c.height);
    };
    // Free proportions first: with the ratio kept, setting the width would change the height too
    // and the rectangles below would differ.
    p->w<QCheckBox>("chkKeepAspectRatio")->setChecked(false);
    QVERIFY(!p->w<QComboBox>("cmbAspectRatioMode")->isEnabled());
    width->setValue(100);
    QCOMPARE(crop(), QRect(0, 0, 100, 240));
    // 250 + 100 is past 320, so the position gives way and the width is kept: 320 - 100 = 220.
    left->setValue(250); // would reach past the frame
    QCOMPARE(left->value(), 220);
    QCOMPARE(crop(), QRect(220, 0, 100, 240));
    // Here the size gives way instead: from 220 there are 100 columns left, so 150 is cut to 100
    // and the left edge stays.
    width->setValue(150); // past the right edge: cut to fit
    QCOMPARE(width->value(), 100);
    height->setValue(120);
    top->setValue(60);
    QCOMPARE(crop(), QRect(220, 60, 100, 120));
    // The viewer's rectangle must be in source pixels, the same units as the crop.
    QCOMPARE(p->w<OmVideoOperationViewer>("wdgOrgVideo")->focusRect(), QRect(220, 60, 100, 120));

    // Keep aspect by 16:9 as displayed (square pixels here): the height follows.
    p->w<QCheckBox>("chkKeepAspectRatio")->setChecked(true);
    QComboBox* mode = p->w<QComboBox>("cmbAspectRatioMode");
    mode->setCurrentIndex(mode->findData(2));
    // The height is a whole number of pixels, so the ratio can be off a little; 16 in this product
    // is one pixel of height.
    QVERIFY(std::abs(crop().height() * 16 - crop().width() * 9) <= 16);
    // The left edge goes back first to make room: from 220 a width of 160 would be cut again. Then
    // 160 x 9 / 16 gives the height of 90.
    left->setValue(0);
    width->setValue(160);
    QCOMPARE(crop().width(), 160);
    QCOMPARE(height->value(), 90);
    QCOMPARE(crop().height(), 90);

    // A rectangle dragged in the viewer: the spin boxes follow.
    emit p->w<OmVideoOperationViewer>("wdgOrgVideo")->focusRectChanged(QRect(QPoint(10, 20), QPoint(169, 109)));
    // Both corners given to QRect are inside it, so the size is 169 - 10 + 1 = 160 by 109 - 20 + 1
    // = 90. That is already 16:9, and the drag passes through unchanged.
    QCOMPARE(crop(), QRect(10, 20, 160, 90));
    QCOMPARE(left->value(), 10);
    QCOMPARE(top->value(), 20);
    QComboBox* zoom = p->w<QComboBox>("cmbZoomMode");
    zoom->setCurrentIndex(zoom->findData(0));
    QCOMPARE(p->workingInput()->zoomMode, 0);
}

void TestCxVideoEditor::cropKeysAndReset()
{
    CxVideoItem* entry = addFile(m_halves);
    QVERIFY(entry);
    entry->input()->crop = CICrop { { 10 }, { 10 }, 100, 100 };
    // Free proportions, so that no ratio has a say in the 100 x 100 rectangle.
    entry->cxCropHelper()->keepAspect = false;
    auto p = open(entry, CxVideoEditor::TabCrop);
    QVERIFY(p);
    auto* viewer = p->w<OmVideoOperationViewer>("wdgOrgVideo");
    // An arrow key moves the rectangle by one source pixel: one step right makes 11, two steps
    // down make 12.
    QTest::keyClick(viewer, Qt::Key_Right);
    QTest::keyClick(viewer, Qt::Key_Down);
    QTest::keyClick(viewer, Qt::Key_Down);
    QCOMPARE(p->workingInput()->crop.x, 11);
    QCOMPARE(p->workingInput()->crop.y, 12);
    // Keys other than the arrows must leave the rectangle alone.
    QTest::keyClick(viewer, Qt::Key_A);
    QTest::keyClick(viewer, Qt::Key_PageDown);
    QCOMPARE(p->workingInput()->crop.x, 11);
    QCOMPARE(p->workingInput()->crop.y, 12);
    QCOMPARE(p->workingInput()->crop.width, 100);
    QVERIFY(p->isParamsChanged());

    // Resetting gives the full frame and the default modes, not the 100 x 100 crop the entry was
    // opened with.
    p->resetCurrentPage();
    const CICrop& c = p->workingInput()->crop;
    QCOMPARE(QRect(c.x, c.y, c.width, c.height), QRect(0, 0, 320, 240));
    QVERIFY(p->w<QCheckBox>("chkKeepAspectRatio")->isChecked());
    QCOMPARE(p->w<QComboBox>("cmbAspectRatioMode")->currentText(), QStringLiteral("Original"));
    QCOMPARE(p->w<QComboBox>("cmbZoomMode")->currentText(), QStringLiteral("Letterbox"));
    QCOMPARE(p->workingInput()->zoomMode, 1);
    // The other tabs are left alone.
    QCOMPARE(p->workingInput()->trimLength, entry->input()->trimLength);
}

void TestCxVideoEditor::watermarkRules()
{
    CxVideoItem* entry = addFile(m_halves);
    QVERIFY(entry);
    // A frame other than the 320 x 240 source, to show that the mark is placed in the output's
    // pixels.
    COOutput* out = entry->output(0, false);
    out->width = 640;
    out->height = 480;
    auto p = open(entry, CxVideoEditor::TabWatermark);
    QVERIFY(p);
    QCOMPARE(p->outputFrameSize(), QSize(640, 480));
    QCOMPARE(p->spin("spinWatermarkLeft")->maximum(), 640);
    QCOMPARE(p->spin("spinWatermarkHeight")->maximum(), 480);
    // Disabled: the controls are off and there is no picture.
    QVERIFY(!p->w<QRadioButton>("radioWatermarkText")->isEnabled());
    // Text is the kind chosen at first, so ticking the box enables the text field and leaves the
    // picture field off.
    p->w<QCheckBox>("chkWatermarkEnable")->setChecked(true);
    QVERIFY(p->w<QLineEdit>("edtWatermarkText")->isEnabled());
    QVERIFY(!p->w<QLineEdit>("edtWatermarkPic")->isEnabled());
    // Enabled with an empty text: still no picture.
    QCOMPARE(p->workingInput()->watermark.imagePath, 0u);
    QTest::keyClicks(p->w<QLineEdit>("edtWatermarkText"), "Hi");
    // imagePath is a number and not a path: 0 means no picture, any other value is turned into a
    // file name by MgWatermarkPaths. Here it must lead to the picture the panel drew from the
    // text.
    QVERIFY(p->workingInput()->watermark.imagePath != 0);
    QCOMPARE(QString::fromUtf8(MgWatermarkPaths::path(p->workingInput()->watermark.imagePath)),
             p->workingWatermark().textMarkFile);
    QVERIFY(QImage(p->workingWatermark().textMarkFile).width() > 0);

    // The width is set first because the limit on the left edge depends on it. 600 + 100 passes
    // 640 and the box ends at 0, unlike the crop's left edge, which moves to the last place that
    // fits; 500 + 100 is accepted.
    p->spin("spinWatermarkWidth")->setValue(100);
    p->spin("spinWatermarkLeft")->setValue(600); // the mark would leave the frame
    QCOMPARE(p->spin("spinWatermarkLeft")->value(), 0);
    p->spin("spinWatermarkLeft")->setValue(500);
    QCOMPARE(p->workingInput()->watermark.x, 500);
    // Moving the top edge alone is a change.
    QVERIFY(p->isParamsChanged());
    p->spin("spinWatermarkTransparent")->setValue(30);
    QCOMPARE(p->workingInput()->watermark.transparency, 30);

    // Return in the text never reaches a default button.
    QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // A result of true tells Qt that the key was consumed, so it goes neither to the field nor on
    // to a dialog around the panel.
    QVERIFY(p->eventFilter(p->w<QLineEdit>("edtWatermarkText"), &ret));

    p->resetCurrentPage();
    QVERIFY(!p->w<QCheckBox>("chkWatermarkEnable")->isChecked());
    QVERIFY(p->w<QRadioButton>("radioWatermarkText")->isChecked());
    QCOMPARE(p->w<QLineEdit>("edtWatermarkText")->text(), QString());
    QCOMPARE(p->spin("spinWatermarkTransparent")->value(), 50);
    // Clearing the text and the tick must also drop the picture, or the conversion would still
    // have a mark to draw.
    QCOMPARE(p->workingInput()->watermark.imagePath, 0u);
    QCOMPARE(p->workingWatermark().font.pointSize(), 48);
    QCOMPARE(p->workingWatermark().color, QColor(255, 255, 255));
}

void TestCxVideoEditor::textPictureSizing()
{
    CxVideoItem* entry = addFile(m_halves);
    QVERIFY(entry);
    // A 720 x 576 frame shown at 16:9, so its pixels are not square and the text's width needs
    // correcting.
    COOutput* out = entry->output(0, false);
    out->width = 720;
    out->height = 576;
    out->displayRatioWidth = 16;
    out->displayRatioHeight = 9;
    auto p = open(entry, CxVideoEditor::TabWatermark);
    QVERIFY(p);
    p->w<QCheckBox>("chkWatermarkEnable")->setChecked(true);
    QTest::keyClicks(p->w<QLineEdit>("edtWatermarkText"), "Watermark");
    // Measured with the panel's own font, as the size of a text differs between machines and
    // cannot be written down as a number.
    const QRect r = QFontMetrics(p->workingWatermark().font).boundingRect(QStringLiteral("Watermark"));
    // Pixels wider than square on the frame: the width shrinks by p.
    const double ratio = (16.0 * 576) / (9.0 * 720);
    // The ratio is 9216 / 6480 = 1.42, so a text 200 pixels wide takes int(140.6) = 140 columns of
    // the frame. The frame size caps both sides.
    QCOMPARE(p->workingInput()->watermark.width, qMin(int(r.width() / ratio), 720));
    QCOMPARE(p->workingInput()->watermark.height, qMin(r.height(), 576));
    const QImage drawn(p->workingWatermark().textMarkFile);
    // The picture file keeps the text's full measured size; the correction applies to the box it
    // is placed in.
    QCOMPARE(drawn.size(), r.size());
    QVERIFY(drawn.hasAlphaChannel());

    // A picture: at most a quarter of the frame, proportions not kept.
    const QString picture = m_out->filePath(QStringLiteral("wide.png"));
    QImage wide(1000, 100, QImage::Format_ARGB32);
    wide.fill(Qt::green);
    QVERIFY(wide.save(picture));
    // Queued before the click, because the dialog is modal and the click does not return until it
    // has closed.
    OmModalScript::pushDialogAction([&](QDialog* dialog) {
        qobject_cast<QFileDialog*>(dialog)->selectFile(picture);
        dialog->accept();
    });
    p->w<QRadioButton>("radioWatermarkPic")->setChecked(true);
    p->button("btnWatermarkPicSel")->click();
    QCOMPARE(p->w<QLineEdit>("edtWatermarkPic")->text(), picture);
    // A quarter of the frame is 180 x 144. The width of 1000 is cut to 180, while the height of
    // 100 is already below 144 and stays.
    QCOMPARE(p->workingInput()->watermark.width, 180);
    QCOMPARE(p->workingInput()->watermark.height, 100);
    QCOMPARE(QString::fromUtf8(MgWatermarkPaths::path(p->workingInput()->watermark.imagePath)), picture);
}

void TestCxVideoEditor::cancelledTextLeavesTheEntrysPicture()
{
    CxVideoItem* entry = addFile(m_halves);
    QVERIFY(entry);
    QString panelFile;
    // A reference and not a copy, so the checks after the write-back see the new values.
    const CxWatermarkHelper& mark = *entry->cxWatermarkHelper();
    {
        auto p = open(entry, CxVideoEditor::TabWatermark);
        QVERIFY(p);
        QVERIFY(!mark.textMarkFile.isEmpty());
        panelFile = p->workingWatermark().textMarkFile;
        // The panel draws into a file of its own. If the two shared one, typing would change the
        // entry's picture before anything was accepted.
        QVERIFY(panelFile != mark.textMarkFile);
        p->w<QCheckBox>("chkWatermarkEnable")->setChecked(true);
        QTest::keyClicks(p->w<QLineEdit>("edtWatermarkText"), "Cancelled");
        // Shows that the panel did draw, without which the next check would prove nothing.
        QVERIFY(QFileInfo(panelFile).size() > 0);
        // Not accepted: the entry's picture stays as it was.
        QCOMPARE(QFileInfo(mark.textMarkFile).size(), 0);
    }
    // The panel's picture is deleted with the panel, so cancelled edits leave no files behind.
    QVERIFY(!QFile::exists(panelFile));
    QCOMPARE(mark.text, QString());

    auto p = open(entry, CxVideoEditor::TabWatermark);
    p->w<QCheckBox>("chkWatermarkEnable")->setChecked(true);
    QTest::keyClicks(p->w<QLineEdit>("edtWatermarkText"), "Kept");
    bool all = true;
    QVERIFY(p->GetEditParams(m_model->itemIndex(entry, 0), all));
    // The picture's contents are copied into the entry's file, and the entry's number must point
    // to that file: the panel's own will be gone once the panel closes.
    QCOMPARE(fileBytes(mark.textMarkFile), fileBytes(p->workingWatermark().textMarkFile));
    QCOMPARE(QString::fromUtf8(MgWatermarkPaths::path(entry->input()->watermark.imagePath)), mark.textMarkFile);
    QCOMPARE(mark.text, QStringLiteral("Kept"));
    QVERIFY(mark.enabled);
    // After a write-back the entry and the working copy agree again, so the same edit is not
    // reported twice.
    QVERIFY(!p->isParamsChanged());
}

void TestCxVideoEditor::anUnwritableTextPictureShowsNoMark()
{
    CxVideoItem* entry = addFile(m_halves);
    QVERIFY(entry);
    auto p = open(entry, CxVideoEditor::TabWatermark);
    QVERIFY(p);
    // A folder in the picture's place: the drawing cannot be saved.
    const QString file = p->workingWatermark().textMarkFile;
    // Removing has to succeed, which also shows that the file exists from the moment the panel
    // opens.
    QVERIFY(QFile::remove(file));
    QVERIFY(QDir().mkdir(file));
    p->w<QCheckBox>("chkWatermarkEnable")->setChecked(true);
    QTest::keyClicks(p->w<QLineEdit>("edtWatermarkText"), "Hi");
    // A failed save leaves the number at 0, so no mark is drawn in place of a broken or stale one.
    QCOMPARE(p->workingInput()->watermark.imagePath, 0u);
    int warnings = 0;
    for (const OmModalScript::Entry& e : OmModalScript::log())
        if (e.kind == QLatin1String("warning")) {
            ++warnings;
            QCOMPARE(e.text, QStringLiteral("Failed to create the text watermark."));
        }
    // Two characters were typed, yet the user is told once.
    QCOMPARE(warnings, 1);
    // The panel is closed before the folder that took its picture's place is removed.
    p.reset();
    QDir().rmdir(file);
}

void TestCxVideoEditor::frameOfTheSourceWhenTheOutputHasNone_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("audioFormat");
    // A size of 0 x 0 on the output means that the source's size is kept.
    QTest::newRow("keeps the source size") << 0 << 0 << 0;
    // The output has a size here, but with audioFormat set it has no picture, so 640 x 480 must be
    // ignored.
    QTest::newRow("audio only") << 640 << 480 << 1;
}

void TestCxVideoEditor::frameOfTheSourceWhenTheOutputHasNone()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, audioFormat);
    CxVideoItem* entry = addFile(m_halves);
    QVERIFY(entry);
    COOutput* out = entry->output(0, false);
    out->width = width;
    out->height = height;
    out->audioFormat = audioFormat;
    auto p = open(entry, CxVideoEditor::TabWatermark);
    QVERIFY(p);
    // Both rows fall back to the 320 x 240 of the source, so the mark can still be placed.
    QCOMPARE(p->outputFrameSize(), QSize(320, 240));
    QCOMPARE(p->spin("spinWatermarkWidth")->maximum(), 320);
    p->w<QCheckBox>("chkWatermarkEnable")->setChecked(true);
    QTest::keyClicks(p->w<QLineEdit>("edtWatermarkText"), "x");
    // The order keeps each step inside the frame whatever size the text came out at: the edge goes
    // to 0, the size is set, then the edge moves, ending at 160 + 80 = 240 of 320.
    p->spin("spinWatermarkLeft")->setValue(0);
    p->spin("spinWatermarkWidth")->setValue(80);
    p->spin("spinWatermarkLeft")->setValue(160);
    p->spin("spinWatermarkHeight")->setValue(60);
    p->spin("spinWatermarkTop")->setValue(120);
    bool all = false;
    QVERIFY(p->GetEditParams(m_model->itemIndex(entry, 0), all));
    const CxWatermarkHelper& mark = *entry->cxWatermarkHelper();
    // The entry's helper keeps the mark as parts of the frame and not in pixels: 160 / 320 and 120
    // / 240 give 0.5, 80 / 320 and 60 / 240 give 0.25.
    QCOMPARE(mark.x, 0.5);
    QCOMPARE(mark.y, 0.5);
    QCOMPARE(mark.width, 0.25);
    QCOMPARE(mark.height, 0.25);
}

void TestCxVideoEditor::writeBackAndChanges()
{
    CxVideoItem* entry = addFile(m_halves);
    QVERIFY(entry);
    // A copy taken before the panel opens, to tell later what the edit changed and what it left
    // alone.
    const CIInput before = *entry->input();
    auto p = open(entry, CxVideoEditor::TabTrim);
    QVERIFY(p);
    QVERIFY(!p->isParamsChanged());
    p->time("tmTrimStart")->setSeconds(1);
    // Hue sits on the Effect page while Trim is shown: edits count and are written whichever page
    // is in front.
    p->spin("spxHue")->setValue(30);
    p->w<QCheckBox>("chkApplyToAll")->setChecked(true);
    p->w<QCheckBox>("chkKeepAspectRatio")->setChecked(false);
    QVERIFY(p->isParamsChanged());
    // The entry is untouched until the write-back.
    QCOMPARE(entry->input()->trimStart, before.trimStart);
    QCOMPARE(entry->input()->effect.hue, 0.0);
    QVERIFY(entry->cxCropHelper()->keepAspect);
    // Starts as the opposite of the expected answer, so a true afterwards can come only from the
    // panel.
    bool all = false;
    QVERIFY(p->GetEditParams(m_model->itemIndex(entry, 0), all));
    QVERIFY(all);
    QCOMPARE(entry->input()->trimStart, 1.0);
    // The entry was untrimmed, so moving the start to 1 leaves 4 - 1 = 3 seconds, now stored as an
    // explicit length.
    QCOMPARE(entry->input()->trimLength, 3.0);
    QCOMPARE(entry->input()->effect.hue, 30.0);
    QCOMPARE(entry->input()->editFlags, before.editFlags);
    QVERIFY(!entry->cxCropHelper()->keepAspect);
    QVERIFY(!p->isParamsChanged());
}

void TestCxVideoEditor::refusesEntriesThatLeft()
{
    CxVideoItem* entry = addFile(m_halves);
    QVERIFY(entry);
    auto p = open(entry);
    QVERIFY(p);
    // A persistent index follows its row and turns invalid when the row is removed, which is how a
    // caller would still hold it.
    const QPersistentModelIndex index = m_model->itemIndex(entry, 0);
    p->spin("spxHue")->setValue(30);
    QVERIFY(p->isParamsChanged());
    // From here on the entry pointer is not used any more.
    m_model->rootItem()->removeAll(true);
    // The edit to the hue is still in the panel, but with the entry gone there is nothing to save,
    // and the answer changes to no.
    QVERIFY(!p->isParamsChanged());
    bool all = false;
    QVERIFY(!p->GetEditParams(index, all));
    QVERIFY(!p->GetEditParams(QModelIndex(), all));
    Panel empty;
    // Without a valid index Init returns false, the result that open turns into a null pointer.
    QVERIFY(!empty.Init(QModelIndex(), 0));
}

void TestCxVideoEditor::audioOnlyInputAndAudioMode()
{
    CxVideoItem* tone = addFile(fixture("tone.wav"));
    QVERIFY(tone);
    auto p = open(tone);
    QVERIFY(p);
    // Crop and Watermark need a picture, which a sound file does not have; Trim works on time
    // alone and stays.
    QVERIFY(!p->tabs()->isTabEnabled(2));
    QVERIFY(!p->tabs()->isTabEnabled(3));
    QVERIFY(p->tabs()->isTabEnabled(1));
    // On the Effect page the picture controls go off while the volume can still be edited.
    QVERIFY(!p->w<QSlider>("sliderBrightness")->isEnabled());
    QVERIFY(!p->w<QCheckBox>("chkDeinterlacing")->isEnabled());
    QVERIFY(p->w<QSlider>("outputVolume")->isEnabled());
    QVERIFY(p->w<OmVideoOperationViewer>("wdgOrgVideo")->isShowStaticPicture());
    QVERIFY(p->w<OmVideoOperationViewer>("wdgOutVideo")->isShowStaticPicture());
    p->on_play();
    // Playing starts in the background, so the button is polled while events run instead of being
    // read at once.
    QTRY_VERIFY_WITH_TIMEOUT(p->button("btnStop")->isEnabled(), 10000);
    // Unlike with a video, stepping stays off during playback because there are no frames.
    QVERIFY(!p->button("btnStepFrame")->isEnabled());
    p->on_stop();

    CxVideoItem* video = addFile(m_halves);
    auto q = open(video, CxVideoEditor::TabWatermark);
    QVERIFY(q);
    // Opened on Watermark on purpose: the page in front is among those being taken away.
    q->setAudioMode();
    QCOMPARE(q->tabs()->count(), 2);
    QCOMPARE(q->tabs()->tabText(0), QStringLiteral("Effect"));
    QCOMPARE(q->tabs()->tabText(1), QStringLiteral("Trim"));
    // This entry has a picture, so it is the audio mode and not the media that switches the
    // control off.
    QVERIFY(!q->w<QSlider>("sliderHue")->isEnabled());
    QVERIFY(q->w<QCheckBox>("chkApplyToAll")->isEnabled());
    // The removed tabs' controls still reset.
    q->spin("spinCropLeft")->setValue(5);
    // The crop controls are still found by name after their page has gone, and a reset of all
    // pages must cover them too.
    q->resetAll();
    QCOMPARE(q->workingInput()->crop.x, 0);
}

void TestCxVideoEditor::previewControls()
{
    CxVideoItem* entry = addFile(fixture("long_small.mp4"));
    QVERIFY(entry);
    // The section is 2 to 8; the end of 8 is checked again after the start has been moved.
    entry->input()->trimStart = 2;
    entry->input()->trimLength = 6;
    auto p = open(entry);
    QVERIFY(p);
    p->on_play();
    QVERIFY(p->preview());
    // Waits for playback to get going. The button states checked next belong to a running preview.
    QTRY_VERIFY_WITH_TIMEOUT(p->button("btnStop")->isEnabled(), 10000);
    QVERIFY(p->button("btnPlay")->isHidden());
    QVERIFY(p->button("btnStepFrame")->isEnabled());
    QVERIFY(!p->button("btnPlayTrim")->isEnabled());
    // The output viewer gets a picture only after the first frame has been rendered, so this is
    // waited for separately.
    QTRY_VERIFY_WITH_TIMEOUT(p->w<OmVideoOperationViewer>("wdgOutVideo")->hasVideo(), 10000);
    QVERIFY(p->w<OmVideoOperationViewer>("wdgOrgVideo")->hasVideo());
    // After the start: the start point can be set there, once past it the end.
    QTRY_VERIFY_WITH_TIMEOUT(p->w<QSlider>("trimSeekingBar")->value() >= 3, 10000);
    QVERIFY(p->button("btnTrimEnd")->isEnabled());
    p->on_pause();
    // Pausing also takes effect later; the return of the Play button marks it.
    QTRY_VERIFY(!p->button("btnPlay")->isHidden());
    QVERIFY(!p->button("btnPlayTrim")->isEnabled());
    // Clicked while paused, so the position cannot move on between the click and the reading it is
    // compared with.
    p->button("btnTrimStart")->click();
    int position = -1;
    p->preview()->GetProgress(position);
    QCOMPARE(p->time("tmTrimStart")->seconds(), position);
    QCOMPARE(p->time("tmTrimEnd")->seconds(), 8);
    p->on_stop();
    QVERIFY(!p->button("btnStop")->isEnabled());
    QVERIFY(!p->button("btnTrimStart")->isEnabled() && !p->button("btnTrimEnd")->isEnabled());
    QVERIFY(p->button("btnPlayTrim")->isEnabled());
    // The buttons change within on_stop, but the preview object goes away later, so its end is
    // waited for.
    QTRY_VERIFY(!p->preview());
    QVERIFY(!p->w<OmVideoOperationViewer>("wdgOrgVideo")->hasVideo());

    // Sound off: the preview's volume goes with it, the entry keeps its own.
    p->button("btnSpeakerOn")->click();
    int volume = 0;
    // The result tells whether the sound is on, and the level comes back through the argument.
    // Muting keeps the 50, so that it can be restored.
    QVERIFY(!p->previewVolume(volume));
    QCOMPARE(volume, 50);
    // The preview's level is separate from the volume used for converting, which stays at 100 %.
    QCOMPARE(p->workingInput()->effect.volume, 256);
    p->setPreviewVolume(true, 33);
    QVERIFY(p->previewVolume(volume));
    QCOMPARE(volume, 33);
    QCOMPARE(p->w<QSlider>("previewVolume")->toolTip(), QStringLiteral("33%"));
}

void TestCxVideoEditor::trimmedAndCroppedEntryConverts()
{
    CxVideoItem* entry = addFile(m_halves);
    QVERIFY(entry);
    {
        // The panel is closed before the conversion starts, so what is converted is what reached
        // the entry.
        auto p = open(entry, CxVideoEditor::TabTrim);
        QVERIFY(p);
        p->time("tmTrimStart")->setSeconds(1);
        p->time("tmTrimEnd")->setSeconds(3);
        p->tabs()->setCurrentIndex(CxVideoEditor::TabCrop);
        // Without this the height would follow the width and the crop would not be the full right
        // half.
        p->w<QCheckBox>("chkKeepAspectRatio")->setChecked(false);
        // The width comes first: at the full 320 there is no room for the left edge to move. With
        // 160 it can go to 160, and 160 + 160 fills the frame exactly.
        p->spin("spinCropWidth")->setValue(160);
        p->spin("spinCropLeft")->setValue(160); // the blue half
        bool all = false;
        QVERIFY(p->GetEditParams(m_model->itemIndex(entry, 0), all));
    }
    const QString target = m_out->filePath(QStringLiteral("edited.mp4"));
    *entry->output(0, false) = outputFor(target);
    CxTranscoder driver;
    driver.setConvertThreadCount(2);
    int stops = 0;
    // Starts as failed, so that a success has to be reported by the signal.
    bool failed = true;
    connect(&driver, &CxTranscoder::convertStopped, this, [&](bool error, bool) {
        ++stops;
        failed = error;
    });
    QVERIFY(driver.setCurrentItem(m_model->itemIndex(entry, 0), 0));
    driver.onConvert();
    // The wait keeps the event loop running, which lets the stop signal arrive while the
    // conversion works.
    QTRY_VERIFY_WITH_TIMEOUT(stops == 1, 60000);
    QVERIFY(!failed);
    const Probe probe = ffprobe(target);
    QVERIFY(probe.ok && probe.hasVideo && probe.hasAudio);
    // Seconds 1 to 3 make 2 seconds. The margin allows for audio and video frames that do not end
    // exactly on the cut.
    QVERIFY2(std::abs(probe.duration - 2.0) < 0.2, qPrintable(QString::number(probe.duration)));
    // The middle of the result, which is second 2 of the source.
    const QImage picture = pictureAt(target, 1.0);
    QVERIFY(!picture.isNull());
    // A mean over 20 x 20 pixels and wide limits, because lossy encoding shifts single pixels and
    // the exact blue.
    const QColor centre = meanColour(picture, QRect(picture.width() / 2 - 10, picture.height() / 2 - 10, 20, 20));
    QVERIFY2(centre.blue() > 180 && centre.red() < 60, qPrintable(centre.name()));
    // Nothing of the red half is left anywhere.
    for (int x = 0; x < picture.width(); x += 8)
        for (int y = 0; y < picture.height(); y += 8) {
            // Sampled every 8 pixels. The test is for red as such, strong red with little blue, so
            // the blue half passes, and so would black borders around the narrow picture.
            const QColor c = picture.pixelColor(x, y);
            QVERIFY2(!(c.red() > 150 && c.blue() < 80), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
}

// Supplies main with an application object, which widgets need. The .moc file is included below
// because the test class is declared in this source file and not in a header.
QTEST_MAIN(TestCxVideoEditor)
#include "tst_cxvideoeditor.moc"
