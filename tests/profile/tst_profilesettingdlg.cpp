// The advanced profile settings dialog over a small catalogue: control states,
// value lists and help, the checks of resolution, aspect ratio and audio
// bitrate, the save question, the loop option, 3D and zoom, Save As and Delete.
#include "closerule.h"
#include "cxprofilebox.h"
#include "cxprofileitem.h"
#include "cxprofilemodel.h"
#include "cxprofilerecentgroup.h"
#include "cxprofilesettingdlg.h"
#include "cxprofileusergroup.h"
#include "mediaglue_records.h"
#include "mgtext.h"
#include "ominputdialog.h"
#include "ommodalscript.h"
#include "productparams.h"
#include "settingsfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <memory>

namespace {

using F = SettingsFixture;

// Builds the product parameters for one test: three defaults, then the given "key=value" pairs on
// top. A pair replaces a default of the same key, so "profile_item_id=473" takes the place of "1".
// The split is at the first '=', so a value may hold further ones, and a pair without '=' gives an
// empty value.
QMap<QString, QString> params(const QStringList& pairs = {})
{
    QMap<QString, QString> p { { "enableShow3DSettings", "1" }, { "profile_group_id", "4" }, { "profile_item_id", "1" } };
    for (const QString& pair : pairs)
        p.insert(pair.section('=', 0, 0), pair.section('=', 1));
    return p;
}

// Collects the texts of the message boxes shown so far, in order. Entries of kind "dialog" are
// left out, so a name prompt does not shift the positions the tests compare; tests that need a
// title or kind read the log itself.
QStringList messages()
{
    QStringList texts;
    for (const OmModalScript::Entry& e : OmModalScript::log())
        if (e.kind != QLatin1String("dialog"))
            texts << e.text;
    return texts;
}

// Sets a combo by its item data without the activated signal, which Qt keeps for a user's pick. A
// value the list lacks gives row -1, which clears the choice, and the result is then false.
bool choose(QComboBox* combo, const QVariant& value)
{
    const int row = combo->findData(value);
    combo->setCurrentIndex(row);
    return row >= 0;
}

// A user's pick in a combo: the choice and its activated signal.
void activate(QComboBox* combo, const QVariant& value)
{
    const int row = combo->findData(value);
    combo->setCurrentIndex(row);
    // setCurrentIndex does not emit activated, so the signal that a real pick would bring is sent
    // by hand, after the new row is in place.
    emit combo->activated(row);
}

// Hands a focus event straight to the widget. This needs no active window and also reaches hidden
// or disabled controls; since sendEvent returns only after delivery, the notice can be read on the
// next line.
void focus(QWidget* widget)
{
    QFocusEvent event(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &event);
}

// An entry's records as the list fills them from the MP4 profile, with other
// values than the profile's own.
struct Records
{
    Records()
    {
        // Both records are cleared before any field is set, so fields not named below, such as the
        // edit flags, start empty and the entry counts as 2D.
        mgClear(input);
        mgClear(output);
        mgSetText(output.videoCodec, QByteArray("mpeg4"));
        output.width = 640;
        output.height = 480;
        output.frameRate = 30000;
        output.videoBitrate = 2000000;
        output.displayRatioWidth = 4;
        output.displayRatioHeight = 3;
        mgSetText(output.audioCodec, QByteArray("ac3"));
        output.sampleRate = 48000;
        output.channels = 6;
        output.audioBitrate = 128000;
        input.zoomMode = 1;
    }
    CIInput input;
    COOutput output;
};

// One dialog over the fixture, shown as the application shows it.
struct Dlg
{
    // The records are handed over as pointers into the caller's object, both or neither, so tests
    // declare their Records before the Dlg and let them outlive it. An id the catalogue lacks,
    // such as 999, opens the dialog with no profile chosen.
    explicit Dlg(SettingsFixture& f, int group = F::Video, int id = F::Mp4, const Records* records = nullptr,
                 bool loop = false, bool zoom = false)
        : dialog(new CxProfileSettingDlg)
    {
        dialog->setZoomSettingEnabled(zoom);
        dialog->init(f.model(), f.index(group, id), records ? &records->input : nullptr,
                     records ? &records->output : nullptr, loop);
        // The tests ask isVisible() of child widgets, and Qt answers false for each of them while
        // the window is not shown, so the dialog has to be shown before any check.
        dialog->show();
    }
    // Finds a child by object name and type and gives null when either does not match. The tests
    // use the result directly, so the names they pass must follow the object names in the dialog.
    template <typename T = QWidget>
    T* w(const char* name) const
    {
        return dialog->findChild<T*>(QLatin1String(name));
    }
    QComboBox* combo(const char* name) const { return w<QComboBox>(name); }
    QCheckBox* check(const char* name) const { return w<QCheckBox>(name); }
    QRadioButton* radio(const char* name) const { return w<QRadioButton>(name); }
    QPushButton* button(QDialogButtonBox::StandardButton which) const
    {
        return w<QDialogButtonBox>("buttonBox")->button(which);
    }
    QString notice() const { return w<QTextEdit>("lblNotice")->toPlainText(); }
    // Changes the profile through the profile box, not through the dialog, so the dialog has to
    // follow the box as it does in use.
    void setCurrent(SettingsFixture& f, int group, int id) const
    {
        w<CxProfileBox>("cmbProfile")->setCurrentItemIndex(f.index(group, id));
    }
    // Reads the controls into a fresh item and keeps the verdict in ok, so ok has to be looked at
    // after this call. Reading refused values adds no message: the resolution and bitrate tests
    // call this after Ok and still expect a single one.
    std::unique_ptr<CxProfileItem> settings() const
    {
        auto p = std::make_unique<CxProfileItem>();
        ok = dialog->getUserSettings(p.get());
        return p;
    }
    // The dialog has no parent and dies with this struct. A test may also reset it early, to see
    // what its end does while the fixture lives on.
    std::unique_ptr<CxProfileSettingDlg> dialog;
    // The verdict of the latest settings() call, false before the first. It is mutable because
    // settings() is const.
    mutable bool ok = false;
};

// An application check that turns down every profile; the dialog must then stay open and add no
// message of its own.
bool refuseAll(void*, CxProfileItem*)
{
    return false;
}

// Counts the calls of acceptAll. It lives at file scope because the callback is a plain function
// without state, and init() sets it back to 0. A count of 0 after a refused Ok shows that the
// dialog checks its values before it asks the callback.
int g_callbackCalls = 0;
bool acceptAll(void*, CxProfileItem*)
{
    ++g_callbackCalls;
    return true;
}

// The next input dialog answers with this name.
void pushName(const QString& name)
{
    // The action runs later, when the dialog opens, so the name is captured by value. It has to be
    // queued before the click that opens the dialog, and that dialog must be an OmInputDialog, as
    // the cast does not check it.
    OmModalScript::pushDialogAction([name](QDialog* d) {
        static_cast<OmInputDialog*>(d)->setTextValue(name);
        d->accept();
    });
}

// The test pictures are filled with one colour, so the pixel in the middle tells which picture is
// shown, even after scaling. A label without a picture gives an invalid colour, which equals none
// of the expected ones.
QColor centreColour(const QLabel* label)
{
    const QImage image = label->pixmap().toImage();
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

// The slots share no dialog or catalogue. Each test builds product parameters, then a fixture,
// then a dialog, and this order matters: locals are destroyed in reverse, so the dialog goes
// before the model it works on. Slots ending in _data supply the rows for the slot of the same
// name.
class TstProfileSettingDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void productSwitchesShowAndHide_data();
    void productSwitchesShowAndHide();
    void gifAndAudioOnlyProfilesSetControls();
    void listsShowLabelsAndRecordValues();
    void helpNoticesFollowFocus();
    void resolutionIsChecked_data();
    void resolutionIsChecked();
    void aspectRatioIsRead_data();
    void aspectRatioIsRead();
    void audioBitrateLimits_data();
    void audioBitrateLimits();
    void channelsFollowTheCodec();
    void cancelAsksWhenChanged();
    void closingAsksOnce_data();
    void closingAsksOnce();
    void okRunsChecksAndCallback();
    void loopOptionInExtraParameters();
    void threeDShowsAndReadsBack();
    void threeDPreviewPicture();
    void zoomModeSelection();
    void changesAndRestoreDefaults();
    void saveAsNamesAndIds();
    void saveAsRefusals();
    void deleteShowsNeighbour_data();
    void deleteShowsNeighbour();
    void deleteOnlyUserProfileFallsBack_data();
    void deleteOnlyUserProfileFallsBack();
    void deletedProfileLeavesFiles();
};

void TstProfileSettingDlg::initTestCase()
{
    // One fixed style keeps sizes and states independent of the desktop the test runs on.
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Message boxes are answered by the script; without it a modal box would wait for a user. A
    // failure here makes Qt Test skip all the test functions.
    QVERIFY(OmModalScript::isEnabled());
}

// Runs before each test function and each data row. Rows that expect no message leave their queued
// answer unused, and clearing keeps it from answering a box of the next row.
void TstProfileSettingDlg::init()
{
    OmModalScript::clear();
    g_callbackCalls = 0;
}

// The column "buttons" stands for Save As and Delete and also for the disabled video controls,
// since the locked switch hides both. "audio" and "threeD" stand for the two group boxes.
void TstProfileSettingDlg::productSwitchesShowAndHide_data()
{
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<bool>("buttons");
    QTest::addColumn<bool>("audio");
    QTest::addColumn<bool>("threeD");
    QTest::newRow("defaults") << QStringList {} << true << true << true;
    QTest::newRow("3D off") << QStringList { "enableShow3DSettings=0" } << true << true << false;
    QTest::newRow("video only") << QStringList { "isOnlyVideoOutput=1" } << true << false << true;
    QTest::newRow("locked") << QStringList { "ProfileChangeDisabled=1" } << false << true << true;
    // The 3D group goes away only when the lock and item 473 come together: the row above has the
    // lock alone, the row below the item alone, and both still show 3D, as the
    // enableShow3DSettings default stays 1.
    QTest::newRow("locked 473") << QStringList { "ProfileChangeDisabled=1", "profile_item_id=473" } << false << true
                                << false;
    QTest::newRow("473 unlocked") << QStringList { "profile_item_id=473" } << true << true << true;
}

void TstProfileSettingDlg::productSwitchesShowAndHide()
{
    QFETCH(QStringList, switches);
    QFETCH(bool, buttons);
    QFETCH(bool, audio);
    QFETCH(bool, threeD);
    ProductParams product(params(switches));
    SettingsFixture f;
    // The MP3 profile is used because it disables the video controls, which is what the locked
    // rows need to show that disabled controls are hidden.
    Dlg d(f, F::Audio, F::Mp3);
    QCOMPARE(d.w("btnProfileSaveAs")->isVisible(), buttons);
    QCOMPARE(d.w("btnProfileDelete")->isVisible(), buttons);
    QCOMPARE(d.w("groupBox_2")->isVisible(), audio);
    QCOMPARE(d.w("groupBox_3")->isVisible(), threeD);
    QCOMPARE(d.w<QPushButton>("btnProfileSaveAs")->text(), QStringLiteral("Save as..."));
    QCOMPARE(d.w<QGroupBox>("groupBox")->title(), QStringLiteral("Video Settings"));
    // Locked, the controls an audio-only profile disables go out of sight.
    QVERIFY(!d.combo("cmbVideoCodecs")->isEnabled());
    QCOMPARE(d.combo("cmbVideoCodecs")->isVisible(), buttons);
    QCOMPARE(d.w("label_3")->isVisible(), buttons);
    // isHidden() is true only for a widget hidden itself, not for one whose parent is out of
    // sight, so this holds the two labels hidden on their own account in every row.
    QVERIFY(d.w("lblProfileicon")->isHidden() && d.w("lblProfileinfo")->isHidden());
}

// Walks one dialog from GIF to MP4, MP3 and MKV, so that each step also shows that the limits set
// by the profile before it are lifted again.
void TstProfileSettingDlg::gifAndAudioOnlyProfilesSetControls()
{
    ProductParams product(params());
    SettingsFixture f;
    Dlg d(f, F::Animated, F::Gif);
    QVERIFY(d.check("chkLoop")->isVisible());
    QVERIFY(!d.combo("cmbZoomMode")->isVisible());
    QVERIFY(!d.check("chk3DEnable")->isChecked());
    QVERIFY(!d.check("chk3DEnable")->isEnabled());
    QVERIFY(!d.combo("cmbAudioCodecs")->isEnabled());
    // The combo is not just disabled but empty, so no codec of an earlier profile can be read back
    // from it.
    QCOMPARE(d.combo("cmbAudioCodecs")->count(), 0);

    d.setCurrent(f, F::Video, F::Mp4);
    QVERIFY(!d.check("chkLoop")->isVisible());
    QVERIFY(d.check("chk3DEnable")->isEnabled());
    QVERIFY(d.combo("cmbAudioCodecs")->isEnabled());

    d.setCurrent(f, F::Audio, F::Mp3);
    // The 3D controls are in this list because an audio-only profile has no picture to apply them
    // to. QVERIFY2 prints the name of the control that failed.
    for (const char* name : { "cmbVideoCodecs", "cmbResolutions", "cmbOutputAspectRatio", "cmbFrameRates",
                              "cmbVideoBitrates", "chk3DEnable", "radio3DAnaglyph", "cmb3DAnaglyph",
                              "radio3DSplitScreen", "radio3DSideHalf", "radioTopBottom" })
        QVERIFY2(!d.w(name)->isEnabled(), name);
    QCOMPARE(d.combo("cmbVideoCodecs")->count(), 0);
    d.setCurrent(f, F::Video, F::Mkv);
    // The anaglyph radio button is enabled here because the MKV profile has 3D switched on; for
    // MP4, where 3D is off, it would stay disabled.
    for (const char* name : { "cmbVideoCodecs", "cmbResolutions", "chk3DEnable", "radio3DAnaglyph" })
        QVERIFY2(d.w(name)->isEnabled(), name);
}

void TstProfileSettingDlg::listsShowLabelsAndRecordValues()
{
    ProductParams product(params());
    SettingsFixture f;
    Records r;
    // Replaces the codec that Records sets with one the MP4 profile does not list, for the empty
    // choice checked below.
    mgSetText(r.output.videoCodec, QByteArray("libx265"));
    Dlg d(f, F::Video, F::Mp4, &r);
    QComboBox* res = d.combo("cmbResolutions");
    QCOMPARE(res->itemText(0), QStringLiteral("Keep Original"));
    // "Keep Original" carries the size 0*0, and a profile read with this row has width 0 and
    // height 0.
    QCOMPARE(res->itemData(0).toString(), QStringLiteral("0*0"));
    QComboBox* channels = d.combo("cmbChannels");
    QCOMPARE((QStringList { channels->itemText(0), channels->itemText(1), channels->itemText(2) }),
             (QStringList { "1 Channel Mono", "2 Channels Stereo", "5.1 Channels" }));
    QComboBox* aspect = d.combo("cmbOutputAspectRatio");
    QCOMPARE((QStringList { aspect->itemText(0), aspect->itemText(1), aspect->itemText(2) }),
             (QStringList { "Auto", "4:3", "16:9" }));

    // The records' values for the start profile; a codec they name that the
    // profile does not list leaves its combo without choice.
    QCOMPARE(d.combo("cmbVideoCodecs")->currentIndex(), -1);
    QCOMPARE(res->currentText(), QStringLiteral("640*480"));
    QCOMPARE(aspect->currentText(), QStringLiteral("4:3"));
    QCOMPARE(d.combo("cmbFrameRates")->currentData().toInt(), 30000);
    QCOMPARE(d.combo("cmbAudioCodecs")->currentData().toString(), QStringLiteral("ac3"));
    QCOMPARE(channels->currentData().toInt(), 6);
    // With no row chosen the codec is read back as an empty name; the first entry of the list does
    // not step in.
    QCOMPARE(d.settings()->videoCodecName, QString());

    // The records belong to the start profile alone. MKV shows its own values, and going back to
    // MP4 brings the records' 640*480 and 48000 again, so the dialog must keep them through the
    // change.
    d.setCurrent(f, F::Video, F::Mkv);
    QCOMPARE(res->currentText(), QStringLiteral("1280*720"));
    QCOMPARE(d.combo("cmbVideoCodecs")->currentData().toString(), QStringLiteral("mpeg4"));
    d.setCurrent(f, F::Video, F::Mp4);
    QCOMPARE(res->currentText(), QStringLiteral("640*480"));
    QCOMPARE(d.combo("cmbSampleRates")->currentData().toInt(), 48000);

    // A size the list lacks is put into the edit field.
    r.output.width = 720;
    r.output.height = 576;
    // The records are handed over at init, so the changed size needs a second dialog.
    Dlg typed(f, F::Video, F::Mp4, &r);
    QCOMPARE(typed.combo("cmbResolutions")->currentText(), QStringLiteral("720*576"));
}

void TstProfileSettingDlg::helpNoticesFollowFocus()
{
    ProductParams product(params());
    SettingsFixture f;
    Dlg d(f, F::Video, F::Mp4);
    // Real focus first: shown, the profile box has it; a click into an
    // editable combo's field reaches the combo.
    d.dialog->activateWindow();
    // Qt gives focus only within an active window, so the test waits for the activation. The
    // notices are then polled with QTRY, as real focus changes arrive through the event loop.
    QVERIFY(QTest::qWaitForWindowActive(d.dialog.get()));
    QTRY_COMPARE(d.notice(), QStringLiteral("Select the output format from the \"Profile\" list."));
    // The focus goes to the line edit inside the combo, a widget of its own, and the help of the
    // combo has to appear all the same.
    d.combo("cmbOutputAspectRatio")->lineEdit()->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(d.notice().startsWith(QStringLiteral("The \"Aspect Ratio\" means width to height ratio")));
    focus(d.combo("cmbResolutions"));
    QCOMPARE(d.notice(), QStringLiteral("The \"Resolution\" means the video size in Width(pixels)*Height(pixels).  You "
                                        "can choose a similar size for your playback device screen resolution."));
    focus(d.combo("cmbChannels"));
    QCOMPARE(d.notice(), QStringLiteral("In this setting, you can select the number of channals including 1(Mono), "
                                        "2(Stereo) and 5.1.Note: Your selected audio track input has the same "
                                        "channels when using 5.1 channels or higher audio output."));
    // The loop box is not visible for an MP4 profile and could not take real focus; the sent event
    // reaches it anyway.
    focus(d.check("chkLoop"));
    QCOMPARE(d.notice(), QStringLiteral("The \"Loop Animation\" is a kind of playing mode that the animation will be "
                                        "played repeatly."));
    // The click changes the state of the option and with it the notice, without a new focus event.
    d.check("chkLoop")->click();
    QVERIFY(d.notice().startsWith(QStringLiteral("The \"Loop Animation\" is the animation cycle")));
    // Split screen tells about the layout it holds.
    d.radio("radioTopBottom")->setChecked(true);
    // The layout was set before the focus came, so the text has to be picked from the layout
    // checked at that moment and not from a fixed text for the button.
    focus(d.radio("radio3DSplitScreen"));
    QVERIFY(d.notice().startsWith(QStringLiteral("Top and Bottom 3D video consists of the entire frame")));
    focus(d.w("slider3DDepth"));
    QVERIFY(d.notice().startsWith(QStringLiteral("Adjust 3D Depth")));
}

// A width of -1 marks input that must be refused, while 0 and 0 stand for the original size. Sides
// have to be even, 64 to 1920 wide and 64 to 1280 high: 721*576 lies in the range and fails for
// its odd width, 62*64 and 640*1282 are even and fail for their range.
void TstProfileSettingDlg::resolutionIsChecked_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("keep original") << "Keep Original" << 0 << 0;
    QTest::newRow("largest") << "1920*1280" << 1920 << 1280;
    QTest::newRow("smallest") << "64*64" << 64 << 64;
    QTest::newRow("listed") << "1280*720" << 1280 << 720;
    QTest::newRow("too wide") << "1921*1080" << -1 << -1;
    QTest::newRow("odd") << "721*576" << -1 << -1;
    QTest::newRow("too narrow") << "62*64" << -1 << -1;
    QTest::newRow("too tall") << "640*1282" << -1 << -1;
    // A half-typed size is refused, not read as the entry it replaced.
    QTest::newRow("one number") << "1920" << -1 << -1;
    QTest::newRow("no height") << "1920*" << -1 << -1;
}

void TstProfileSettingDlg::resolutionIsChecked()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(int, height);
    ProductParams product(params());
    SettingsFixture f;
    Dlg d(f);
    // The callback accepts everything, so only the dialog's own checks can keep it open.
    d.dialog->setCheckProfileUsableCallBack(&acceptAll, nullptr);
    QComboBox* res = d.combo("cmbResolutions");
    // "Keep Original" is picked as row 0, as it stands for a list entry; the other texts go
    // through the edit field even where the list has them, so the typed text itself is read.
    if (text == QLatin1String("Keep Original"))
        res->setCurrentIndex(0);
    else
        res->setEditText(text);
    // Queued for the refusal message; rows with a valid size leave it unused.
    OmModalScript::pushButton(QMessageBox::Ok);
    d.button(QDialogButtonBox::Ok)->click();
    const auto p = d.settings();
    if (width < 0) {
        // The whole list is compared, so a second message from the read in settings() would fail
        // the test as well.
        QCOMPARE(messages(), QStringList { "Please input valid resolution. Both width and height must be multiples of "
                                           "2, and range from 64*64 to 1920*1280." });
        QVERIFY(d.dialog->isVisible());
        QVERIFY(!d.ok);
        QCOMPARE(g_callbackCalls, 0);
    } else {
        QVERIFY(messages().isEmpty());
        QCOMPARE(d.dialog->result(), int(QDialog::Accepted));
        QVERIFY(d.ok);
        QCOMPARE(p->width, width);
        QCOMPARE(p->height, height);
    }
}

// The numerator -1 marks refused input, and 0 and 0 stand for Auto. Other input is expected as a
// fraction in lowest terms: 400:300 divided by 100 is 4:3, and 1.85 is 185/100, divided by 5 is
// 37:20.
void TstProfileSettingDlg::aspectRatioIsRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");
    QTest::newRow("Auto") << "Auto" << 0 << 0;
    QTest::newRow("4:3") << "4:3" << 4 << 3;
    QTest::newRow("400:300") << "400:300" << 4 << 3;
    // 1.33 and 1.77 are the usual short forms of 4:3 and 16:9 and are read as those; taken
    // literally they would stay 133:100 and 177:100. The near value 1.78 gets no such treatment
    // and becomes 178/100, thus 89:50.
    QTest::newRow("1.33") << "1.33" << 4 << 3;
    QTest::newRow("1.33:1") << "1.33:1" << 4 << 3;
    QTest::newRow("1.77") << "1.77" << 16 << 9;
    QTest::newRow("1.77:1") << "1.77:1" << 16 << 9;
    QTest::newRow("1.85:1") << "1.85:1" << 37 << 20;
    QTest::newRow("0.5") << "0.5" << 1 << 2;
    QTest::newRow("1.78") << "1.78" << 89 << 50;
    QTest::newRow("2.35:1") << "2.35:1" << 47 << 20;
    QTest::newRow("1.66:1") << "1.66:1" << 83 << 50;
    QTest::newRow("1.4") << "1.4" << 7 << 5;
    QTest::newRow("0.7") << "0.7" << 7 << 10;
    // Two decimals count and the rest is cut off, not rounded: rounding would give 178/100, thus
    // 89:50. The cut value is also not taken for the short form 1.77, so the result is 177:100 and
    // not 16:9.
    QTest::newRow("1.777 truncated") << "1.777" << 177 << 100;
    // Zero is no usable ratio, a colon needs a number on both sides, and more than two parts are
    // refused, not cut to the first two.
    QTest::newRow("0") << "0" << -1 << -1;
    QTest::newRow("4:") << "4:" << -1 << -1;
    QTest::newRow("three parts") << "4:3:2" << -1 << -1;
}

void TstProfileSettingDlg::aspectRatioIsRead()
{
    QFETCH(QString, text);
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    ProductParams product(params());
    SettingsFixture f;
    Dlg d(f);
    d.dialog->setCheckProfileUsableCallBack(&acceptAll, nullptr);
    QComboBox* aspect = d.combo("cmbOutputAspectRatio");
    // Auto is chosen as the first row; each other text is typed, so that it passes through the
    // parser.
    if (text == QLatin1String("Auto"))
        aspect->setCurrentIndex(0);
    else
        aspect->setEditText(text);
    OmModalScript::pushButton(QMessageBox::Ok);
    d.button(QDialogButtonBox::Ok)->click();
    const auto p = d.settings();
    if (numerator < 0) {
        QCOMPARE(messages(), QStringList { "Please input valid output aspect ratio. Valid input like \"16:9\", "
                                           "\"1.77:1\" or \"1.77\"." });
        QVERIFY(d.dialog->isVisible());
    } else {
        QVERIFY(messages().isEmpty());
        QVERIFY(d.ok);
        QCOMPARE(p->displayRatioWidth, numerator);
        QCOMPARE(p->displayRatioHeight, denominator);
    }
}

// An empty message marks a combination that must be accepted. Bitrates are in bits per second
// while the messages speak of kbps, so 528000 is the 528 of the text.
void TstProfileSettingDlg::audioBitrateLimits_data()
{
    QTest::addColumn<QString>("codec");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bitrate");
    QTest::addColumn<QString>("message");
    // The AAC limits fit 6 bits for each sample and channel: 6 * 44100 * 2 = 529200, so 528000
    // passes and 530000 is refused. For 16000 Hz mono it is 6 * 16000 = 96000, the 96 kbps of the
    // message.
    QTest::newRow("aac 44.1k stereo 528") << "aac" << 44100 << 2 << 528000 << "";
    QTest::newRow("aac 44.1k stereo 530") << "aac" << 44100 << 2 << 530000 << "Audio Bitrate is larger than 528 kbps.";
    QTest::newRow("aac 16k mono 128") << "aac" << 16000 << 1 << 128000 << "Audio Bitrate is larger than 96 kbps.";
    // The limit grows with the channels: 6 * 22050 * 6 = 793800 lies above 640000, so 5.1 passes.
    QTest::newRow("aac 22.05k 5.1 640") << "aac" << 22050 << 6 << 640000 << "";
    // At 8000 Hz no limit applies; by the calculation of the other AAC rows, 6 * 8000 = 48000
    // would have refused this.
    QTest::newRow("aac 8k no rule") << "aac" << 8000 << 1 << 640000 << "";
    // The AC3 limits depend on the sample rate: 32 to 448 kbps at 48000 Hz, while 16 kbps is
    // accepted at 22050 Hz and the upper end is 224 kbps at 16000 Hz.
    QTest::newRow("ac3 48k 640") << "ac3" << 48000 << 2 << 640000 << "Audio Bitrate is larger than 448 kbps.";
    QTest::newRow("ac3 48k 16") << "ac3" << 48000 << 2 << 16000 << "Audio Bitrate is smaller than 32 kbps.";
    QTest::newRow("ac3 22.05k 16") << "ac3" << 22050 << 2 << 16000 << "";
    QTest::newRow("ac3 16k 528") << "ac3" << 16000 << 2 << 528000 << "Audio Bitrate is larger than 224 kbps.";
    // At 22050 Hz the step of 16 holds for the higher rates only: 56 passes though 56 / 16 = 3.5,
    // while 72 / 16 = 4.5 is refused and 80 / 16 = 5 passes. 176 is 11 * 16 and so fails for the
    // upper limit alone.
    QTest::newRow("mp2 22.05k 56") << "mp2" << 22050 << 2 << 56000 << "";
    QTest::newRow("mp2 22.05k 72") << "mp2" << 22050 << 2 << 72000 << "Audio Bitrate must be multiples of 16.";
    QTest::newRow("mp2 22.05k 80") << "mp2" << 22050 << 2 << 80000 << "";
    QTest::newRow("mp2 22.05k 176") << "mp2" << 22050 << 2 << 176000 << "Audio Bitrate is larger than 160 kbps.";
    // At 44100 Hz 24 kbps breaks two rules, being below 32 and no multiple of 16, and the message
    // names the multiple, so that check comes first. 16 is a multiple and gets the message about
    // the lower limit.
    QTest::newRow("mp2 44.1k 24") << "mp2" << 44100 << 2 << 24000 << "Audio Bitrate must be multiples of 16.";
    QTest::newRow("mp2 44.1k 16") << "mp2" << 44100 << 2 << 16000 << "Audio Bitrate is smaller than 32 kbps.";
    QTest::newRow("mp2 48k 528") << "mp2" << 48000 << 2 << 528000 << "Audio Bitrate is larger than 384 kbps.";
    // For MP3 there is no limit here, so even 640 kbps passes.
    QTest::newRow("mp3 any") << "libmp3lame" << 44100 << 2 << 640000 << "";
}

void TstProfileSettingDlg::audioBitrateLimits()
{
    QFETCH(QString, codec);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, bitrate);
    QFETCH(QString, message);
    ProductParams product(params());
    SettingsFixture f;
    Dlg d(f);
    d.dialog->setCheckProfileUsableCallBack(&acceptAll, nullptr);
    // Each choice is verified, since a value missing in the list would clear the combo and the row
    // would then test another combination. choose() sends no activated signal, so the combination
    // is judged by Ok and not by the answer to a pick.
    QVERIFY(choose(d.combo("cmbAudioCodecs"), codec));
    QVERIFY(choose(d.combo("cmbSampleRates"), rate));
    QVERIFY(choose(d.combo("cmbChannels"), channels));
    QVERIFY(choose(d.combo("cmbAudioBitrates"), bitrate));
    OmModalScript::pushButton(QMessageBox::Ok);
    d.button(QDialogButtonBox::Ok)->click();
    const auto p = d.settings();
    if (message.isEmpty()) {
        QVERIFY2(messages().isEmpty(), qPrintable(messages().join('|')));
        QCOMPARE(d.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(p->audioCodecName, codec);
        QCOMPARE(p->audioBitRate, bitrate);
        QCOMPARE(p->channel, channels);
        QCOMPARE(p->sampleRate, rate);
    } else {
        QCOMPARE(messages(), QStringList { message });
        // The kind tells a plain notice from a question; value(0) gives an empty entry if nothing
        // was logged, so a missing message fails here and does not crash.
        QCOMPARE(OmModalScript::log().value(0).kind, QStringLiteral("information"));
        QVERIFY(d.dialog->isVisible());
        QVERIFY(!d.ok);
    }
}

// Follows one dialog through picks of codec and channels. Changing the codec adjusts the channels
// without a word, while picking channels the codec cannot carry brings a message and the earlier
// choice back.
void TstProfileSettingDlg::channelsFollowTheCodec()
{
    ProductParams product(params());
    SettingsFixture f;
    Dlg d(f);
    QComboBox* codecs = d.combo("cmbAudioCodecs");
    QComboBox* channels = d.combo("cmbChannels");
    const QString refusal = QStringLiteral("The Channels you selected does not support the Audio Encoder.");

    activate(channels, 6); // aac carries 5.1
    QVERIFY(messages().isEmpty());
    QCOMPARE(channels->currentData().toInt(), 6);
    activate(codecs, QStringLiteral("libmp3lame")); // silently one row down
    QVERIFY(messages().isEmpty());
    QCOMPARE(channels->currentData().toInt(), 2);
    OmModalScript::pushButton(QMessageBox::Ok);
    // Picked by hand, 5.1 is refused under MP3: the message comes and the combo returns to the 2
    // channels it had.
    activate(channels, 6);
    QCOMPARE(messages(), QStringList { refusal });
    QCOMPARE(channels->currentData().toInt(), 2);
    activate(codecs, QStringLiteral("ac3"));
    activate(channels, 6);
    // AC3 carries 5.1, so the log still holds just the one refusal from the MP3 pick.
    QCOMPARE(messages().size(), 1);

    // A list of 5.1 alone keeps its only row.
    OmModalScript::clear();
    d.setCurrent(f, F::Audio, F::Only51);
    // MP3 does not carry 5.1, but there is no lower row to move to, so row 0 stays chosen and the
    // choice must not become -1.
    activate(d.combo("cmbAudioCodecs"), QStringLiteral("libmp3lame"));
    QCOMPARE(channels->currentIndex(), 0);
    OmModalScript::pushButton(QMessageBox::Ok);
    activate(channels, 6);
    QCOMPARE(messages(), QStringList { refusal });
    QCOMPARE(channels->currentIndex(), 0);

    // Without any channel the AAC rule has nothing to divide by.
    OmModalScript::clear();
    d.setCurrent(f, F::Video, F::NoChannels);
    QCOMPARE(channels->count(), 0);
    // The left side runs settings() first, so ok is already the verdict of this same read.
    QVERIFY(d.settings()->channel == 0 && d.ok);
}

// Runs through each answer to the save question, once by the Cancel button and once by closing the
// window, and expects the same outcome from both.
void TstProfileSettingDlg::cancelAsksWhenChanged()
{
    ProductParams product(params());
    SettingsFixture f;
    Records r;
    const QString question = QStringLiteral("You have changed some settings. Do you want to save?");
    {
        // Unchanged: closes at once.
        Dlg d(f, F::Video, F::Mp4, &r);
        QVERIFY(!d.dialog->isModified());
        d.button(QDialogButtonBox::Cancel)->click();
        QVERIFY(messages().isEmpty());
        QVERIFY(!d.dialog->isVisible());
        QCOMPARE(d.dialog->result(), int(QDialog::Rejected));
    }
    // One answer and its outcome: valid tells whether the values pass the checks, open whether the
    // dialog stays. The result is looked at only when the dialog has closed; -1 fills the place
    // otherwise.
    struct Case
    {
        QMessageBox::StandardButton answer;
        bool valid;
        bool open;
        int result;
    };
    // Yes saves and accepts only when the values pass. With a refused resolution the same answer
    // leaves the dialog open, so that nothing typed is lost.
    const Case cases[] = { { QMessageBox::No, true, false, QDialog::Rejected },
                           { QMessageBox::Cancel, true, true, -1 },
                           { QMessageBox::Yes, true, false, QDialog::Accepted },
                           { QMessageBox::Yes, false, true, -1 } };
    for (const Case& c : cases) {
        for (bool viaClose : { false, true }) {
            // init() runs once for the whole test function, so the log and leftover answers of the
            // round before are cleared here.
            OmModalScript::clear();
            Dlg d(f, F::Video, F::Mp4, &r);
            d.dialog->setCheckProfileUsableCallBack(&acceptAll, nullptr);
            // The records hold a video bitrate of 2000000, so this one choice makes the dialog
            // count as changed.
            choose(d.combo("cmbVideoBitrates"), 1000000);
            if (!c.valid)
                d.combo("cmbResolutions")->setEditText(QStringLiteral("63*64"));
            QVERIFY(d.dialog->isModified());
            OmModalScript::pushButton(c.answer);
            // A second answer, used only when Yes meets the refused resolution and its message
            // follows the question.
            OmModalScript::pushButton(QMessageBox::Ok);
            if (viaClose)
                d.dialog->close();
            else
                d.button(QDialogButtonBox::Cancel)->click();
            // All rounds share the same lines, so the tag tells which answer, validity and way of
            // closing failed.
            const QString tag = QStringLiteral("answer %1 valid %2 close %3").arg(c.answer).arg(c.valid).arg(viaClose);
            QVERIFY2(messages().value(0) == question, qPrintable(tag));
            QCOMPARE(OmModalScript::log().value(0).title, QStringLiteral("Profile Settings"));
            QVERIFY2(d.dialog->isVisible() == c.open, qPrintable(tag));
            if (!c.open)
                QVERIFY2(d.dialog->result() == c.result, qPrintable(tag));
            if (!c.valid)
                QVERIFY(messages().value(1).startsWith(QStringLiteral("Please input valid resolution.")));
        }
    }
}

void TstProfileSettingDlg::closingAsksOnce_data()
{
    // The rows, with their columns "way" and "answer", come from the shared closing rule, as does
    // the closing itself in the test below.
    closerule::addRows();
}

void TstProfileSettingDlg::closingAsksOnce()
{
    QFETCH(int, way);
    QFETCH(int, answer);
    ProductParams product(params());
    SettingsFixture f;
    Records r;
    Dlg d(f, F::Video, F::Mp4, &r);
    d.dialog->setCheckProfileUsableCallBack(&acceptAll, nullptr);
    choose(d.combo("cmbVideoBitrates"), 1000000);
    QCOMPARE(closerule::close(d.dialog.get(), way, QMessageBox::StandardButton(answer),
                              d.button(QDialogButtonBox::Cancel)),
             1);
    // Only the answer Cancel keeps the dialog open; Yes ends it as accepted and No as rejected.
    QCOMPARE(d.dialog->isVisible(), answer == QMessageBox::Cancel);
    if (answer != QMessageBox::Cancel)
        QCOMPARE(d.dialog->result(), int(answer == QMessageBox::Yes ? QDialog::Accepted : QDialog::Rejected));
}

void TstProfileSettingDlg::okRunsChecksAndCallback()
{
    ProductParams product(params());
    SettingsFixture f;
    {
        // Without a callback Ok still runs the dialog's own checks: the
        // refused value keeps the dialog open with its message.
        Dlg d(f);
        d.combo("cmbResolutions")->setEditText(QStringLiteral("63*64"));
        d.button(QDialogButtonBox::Ok)->click();
        QVERIFY(d.dialog->isVisible());
        QVERIFY(messages().value(0).startsWith(QStringLiteral("Please input valid resolution.")));
        // Reads directly into a local item, since the verdict alone matters: the typed 63*64 is
        // still in the field and must be refused here too.
        CxProfileItem p;
        QVERIFY(!d.dialog->getUserSettings(&p));
        OmModalScript::clear();
        // The same dialog goes on after a refusal: a corrected size lets the next Ok through.
        d.combo("cmbResolutions")->setEditText(QStringLiteral("640*480"));
        d.button(QDialogButtonBox::Ok)->click();
        QCOMPARE(d.dialog->result(), int(QDialog::Accepted));
        QVERIFY(messages().isEmpty());
    }
    {
        Dlg d(f);
        d.dialog->setCheckProfileUsableCallBack(&refuseAll, nullptr);
        d.button(QDialogButtonBox::Ok)->click();
        QVERIFY(d.dialog->isVisible());
        QVERIFY(messages().isEmpty());
    }
    {
        // The callback sees the dialog's values.
        Dlg d(f);
        // Static because the callback is a plain function pointer, which only a lambda without
        // captures converts to; a static variable can be used without capturing it.
        static int seenBitrate = 0;
        d.dialog->setCheckProfileUsableCallBack(
            [](void* data, CxProfileItem* p) {
                seenBitrate = p->videoBitRate;
                // Accepts only if the pointer registered with the callback arrives, so the
                // Accepted result below also shows that the user data is handed through.
                return data != nullptr;
            },
            &f);
        choose(d.combo("cmbVideoBitrates"), 2000000);
        d.button(QDialogButtonBox::Ok)->click();
        QCOMPARE(seenBitrate, 2000000);
        QCOMPARE(d.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(d.dialog->selectedItemIndex(), f.index(F::Video, F::Mp4));
    }
}

// For an animation the loop box is written into the extra parameters: checked gives "-loop 0",
// unchecked "-loop 1". The rest of the stored text, here "-fs 9", stays, and the option appears
// once however often the box changes.
void TstProfileSettingDlg::loopOptionInExtraParameters()
{
    ProductParams product(params());
    SettingsFixture f;
    Dlg gif(f, F::Animated, F::Gif, nullptr, true);
    QVERIFY(gif.check("chkLoop")->isChecked());
    QCOMPARE(gif.settings()->extraParam, QStringLiteral(" -fs 9 -loop 0"));
    gif.check("chkLoop")->setChecked(false);
    QCOMPARE(gif.settings()->extraParam, QStringLiteral(" -fs 9 -loop 1"));

    // The stored text is changed while the dialog is open and the next read follows it, so the
    // extra parameters come from the profile in the model and not from a copy taken at the start.
    // With nothing stored the loop option stands alone.
    f.profile(F::Gif)->extraParam.clear();
    QCOMPARE(gif.settings()->extraParam, QStringLiteral(" -loop 1"));
    gif.check("chkLoop")->setChecked(true);
    QCOMPARE(gif.settings()->extraParam, QStringLiteral(" -loop 0"));

    // Other profiles get no loop option; what they store is read as it is,
    // even a loop option of their own, and Cancel asks nothing.
    Dlg mp4(f);
    QVERIFY(!mp4.check("chkLoop")->isVisible());
    QCOMPARE(mp4.settings()->extraParam, QString());
    f.profile(F::Mp4)->extraParam = QStringLiteral(" -x 1 -loop 0");
    QCOMPARE(mp4.settings()->extraParam, QStringLiteral(" -x 1 -loop 0"));
    const Records records;
    // The loop flag is passed as true to a profile that has no loop option; it must not count as a
    // change.
    Dlg looping(f, F::Video, F::Mp4, &records, true);
    QVERIFY(!looping.dialog->isModified());
}

// Covers 3D from a profile without it, from a profile with it, with a depth outside the range and
// from records. What the controls show must come back from settings().
void TstProfileSettingDlg::threeDShowsAndReadsBack()
{
    ProductParams product(params());
    SettingsFixture f;
    {
        Dlg d(f);
        QVERIFY(!d.check("chk3DEnable")->isChecked());
        // With 3D off the controls still hold a complete choice: split screen, side by side half,
        // the first kind of anaglyph and depth 5. Switching 3D on therefore starts from a defined
        // layout.
        QVERIFY(d.radio("radio3DSplitScreen")->isChecked());
        QVERIFY(d.radio("radio3DSideHalf")->isChecked());
        QCOMPARE(d.combo("cmb3DAnaglyph")->currentText(), QStringLiteral("Red/cyan anaglyph, full color"));
        QCOMPARE(d.w<QSpinBox>("spin3DDepth")->value(), 5);
        for (const char* name : { "radio3DAnaglyph", "radio3DSplitScreen", "radio3DSide", "slider3DDepth",
                                  "chk3DSwitchLR", "cmb3DAnaglyph" })
            QVERIFY2(!d.w(name)->isEnabled(), name);
        d.check("chk3DEnable")->setChecked(true);
        QVERIFY(d.radio("radio3DSide")->isEnabled());
        // The anaglyph list needs more than 3D being on: it is enabled with its own radio button,
        // and split screen is chosen here.
        QVERIFY(!d.combo("cmb3DAnaglyph")->isEnabled());
        d.radio("radioTopBottomHalf")->setChecked(true);
        d.w<QSlider>("slider3DDepth")->setValue(33);
        // Slider and spin box show the same depth, so moving one has to move the other.
        QCOMPARE(d.w<QSpinBox>("spin3DDepth")->value(), 33);
        d.check("chk3DSwitchLR")->setChecked(true);
        auto p = d.settings();
        QCOMPARE(p->a3DOutput, 4);
        QCOMPARE(p->a3DDepth, 33);
        QVERIFY(p->a3DSwitchLR);
        d.check("chk3DEnable")->setChecked(false);
        p = d.settings();
        // With 3D off, layout, depth and switched sides are read as 0 whatever the controls still
        // hold, here layout 4, depth 33 and swapped sides.
        QVERIFY(p->a3DOutput == 0 && p->a3DDepth == 0 && !p->a3DSwitchLR);
    }
    {
        Dlg d(f, F::Video, F::Mkv);
        QVERIFY(d.check("chk3DEnable")->isChecked());
        QVERIFY(d.radio("radio3DAnaglyph")->isChecked());
        QCOMPARE(d.combo("cmb3DAnaglyph")->currentText(), QStringLiteral("Red/cyan anaglyph, high quality Dubois"));
        QCOMPARE(d.combo("cmb3DAnaglyph")->itemData(3, Qt::ToolTipRole).toString(),
                 QStringLiteral("Red/cyan anaglyph, high quality Dubois"));
        QCOMPARE(d.w<QSpinBox>("spin3DDepth")->value(), 20);
        const auto p = d.settings();
        // The data of the anaglyph list starts at 10, so output type 13 is the row with index 3,
        // the one whose tooltip was compared above.
        QCOMPARE(p->a3DOutput, 13);
        QCOMPARE(p->a3DDepth, 20);
        // A language change fills the anaglyph list again, from its start.
        QEvent change(QEvent::LanguageChange);
        QApplication::sendEvent(d.dialog.get(), &change);
        QCOMPARE(d.combo("cmb3DAnaglyph")->count(), 10);
        QCOMPARE(d.combo("cmb3DAnaglyph")->currentData().toInt(), 10);
        // The choice falls from 13 to 10 when the list is filled again, and the value read back
        // goes with it.
        QCOMPARE(d.settings()->a3DOutput, 10);
        QCOMPARE(d.check("chk3DEnable")->text(), QStringLiteral("Enable 3D Settings"));
        QCOMPARE(d.dialog->windowTitle(), QStringLiteral("Profile Settings"));
    }
    {
        // The depth is shown and read back inside 1 to 50.
        Dlg d(f, F::Video, F::DeepAnaglyph);
        QCOMPARE(d.w<QSpinBox>("spin3DDepth")->value(), 1);
        QCOMPARE(d.settings()->a3DDepth, 1);
        QCOMPARE(d.settings()->a3DOutput, 11);
    }
    {
        // Records of a 2D entry show 3D off whatever the profile says.
        Records r;
        // The cleared edit flags mark the entry as 2D, and that wins over the MKV profile, which
        // has 3D on.
        Dlg d(f, F::Video, F::Mkv, &r);
        QVERIFY(!d.check("chk3DEnable")->isChecked());
        QCOMPARE(d.settings()->a3DOutput, 0);
        // Records carrying 3D show theirs.
        r.input.editFlags = Edit3D;
        r.input.video3D.outputType = 1;
        r.input.video3D.depth = 7;
        r.input.video3D.switchLeftRight = 1;
        Dlg d3(f, F::Video, F::Mp4, &r);
        QVERIFY(d3.radio("radio3DSide")->isChecked());
        const auto p = d3.settings();
        QVERIFY(p->a3DOutput == 1 && p->a3DDepth == 7 && p->a3DSwitchLR);
    }
}

// Gives two layouts a picture of one colour each and follows the preview as the layout changes.
void TstProfileSettingDlg::threeDPreviewPicture()
{
    ProductParams product(params());
    SettingsFixture f;
    QTemporaryDir dir;
    // Writes a small picture of one colour into the temporary directory and returns its path. The
    // files go away with the directory at the end of the test.
    const auto picture = [&](const char* name, const QColor& colour) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir.filePath(QLatin1String(name));
        image.save(path);
        return path;
    };
    Dlg d(f);
    d.dialog->setImage3D_SBS_TB_HALF(picture("tb_half.png", Qt::green));
    // Set by property name to check that the name is declared: setProperty with an unknown name
    // would only add a dynamic property, and the getter below would not return the path.
    d.dialog->setProperty("image3D_SBS_LR_HALF", picture("sbs_half.png", Qt::blue));
    QCOMPARE(d.dialog->image3D_SBS_LR_HALF(), dir.filePath("sbs_half.png"));
    auto* preview = d.w<QLabel>("label3DPreview");
    d.check("chk3DEnable")->setChecked(true);
    // Side by side half is the layout chosen at the start, so its blue picture comes first.
    QCOMPARE(centreColour(preview), QColor(Qt::blue));
    d.radio("radioTopBottomHalf")->setChecked(true);
    QCOMPARE(centreColour(preview), QColor(Qt::green));
    // The file has 40 by 30 pixels; the picture shown must have been scaled to the size of the
    // label.
    QCOMPARE(preview->pixmap().size(), preview->size());
    // Turning 3D off keeps the picture of the chosen layout.
    d.check("chk3DEnable")->setChecked(false);
    QCOMPARE(centreColour(preview), QColor(Qt::green));
    // A layout without a picture shows none.
    d.check("chk3DEnable")->setChecked(true);
    d.radio("radioTopBottom")->setChecked(true);
    QVERIFY(preview->pixmap().isNull());
}

void TstProfileSettingDlg::zoomModeSelection()
{
    ProductParams product(params());
    {
        SettingsFixture f;
        Dlg d(f);
        QVERIFY(!d.combo("cmbZoomMode")->isVisible());
        // With the zoom setting off the list stays empty and the mode is read as 0.
        QCOMPARE(d.combo("cmbZoomMode")->count(), 0);
        QCOMPARE(d.dialog->getzoomSetting(), 0);
    }
    SettingsFixture f(2);
    // Mode 5 is stored for the second user profile only, so the first one can show what happens
    // without a stored mode.
    f.model()->addprofileextdata(F::FirstUser + 1, 5);
    {
        Dlg d(f, F::User, F::FirstUser + 1, nullptr, false, true);
        QVERIFY(d.combo("cmbZoomMode")->isVisible());
        QCOMPARE(d.combo("cmbZoomMode")->currentText(), QStringLiteral("Medium"));
        QCOMPARE(d.dialog->getzoomSetting(), 5);
        // A user profile without a stored mode has Letterbox.
        d.setCurrent(f, F::User, F::FirstUser);
        QCOMPARE(d.dialog->getzoomSetting(), 1);
        // A profile outside the user group has no stored mode either and shows the same Letterbox.
        d.setCurrent(f, F::Video, F::Mp4);
        QCOMPARE(d.combo("cmbZoomMode")->currentText(), QStringLiteral("Letterbox"));
    }
    {
        Records r;
        // The records' mode 4 must win over the 5 stored for this profile, and being the start
        // value it is no change.
        r.input.zoomMode = 4;
        Dlg d(f, F::User, F::FirstUser + 1, &r, false, true);
        QCOMPARE(d.combo("cmbZoomMode")->currentText(), QStringLiteral("Pan & Scan"));
        QVERIFY(!d.dialog->isModified());
        choose(d.combo("cmbZoomMode"), 0);
        QVERIFY(d.dialog->isModified());
        // An animation has no zoom choice, even with the zoom setting on.
        d.setCurrent(f, F::Animated, F::Gif);
        QVERIFY(!d.combo("cmbZoomMode")->isVisible());
    }
}

// What counts as a change is measured against the records the dialog was opened with, not against
// the profile's own values.
void TstProfileSettingDlg::changesAndRestoreDefaults()
{
    ProductParams product(params());
    SettingsFixture f;
    Records r;
    {
        Dlg d(f, F::Video, F::Mp4, &r);
        QVERIFY(!d.dialog->isModified());
        d.setCurrent(f, F::Video, F::Mkv);
        QVERIFY(d.dialog->isModified());
        // Coming back to the start profile brings the records' values back, so the dialog counts
        // as unchanged again.
        d.setCurrent(f, F::Video, F::Mp4);
        QVERIFY(!d.dialog->isModified());
        d.check("chk3DEnable")->setChecked(true); // a 2D entry made 3D
        QVERIFY(d.dialog->isModified());

        // Restoring shows the profile's own values, not the records': the codec goes from the
        // records' mpeg4 to libx264 and the size from 640*480 to the original.
        d.w<QDialogButtonBox>("buttonBox")->button(QDialogButtonBox::RestoreDefaults)->click();
        QVERIFY(!d.check("chk3DEnable")->isChecked());
        QCOMPARE(d.combo("cmbVideoCodecs")->currentData().toString(), QStringLiteral("libx264"));
        QCOMPARE(d.combo("cmbResolutions")->currentText(), QStringLiteral("Keep Original"));
        QCOMPARE(d.combo("cmbOutputAspectRatio")->currentText(), QStringLiteral("Auto"));
        QCOMPARE(d.combo("cmbAudioCodecs")->currentData().toString(), QStringLiteral("aac"));
        QCOMPARE(d.combo("cmbChannels")->currentData().toInt(), 2);
        QVERIFY(d.dialog->isModified()); // the records held other values
    }
    {
        // Without records nothing is ever a change.
        Dlg d(f);
        d.setCurrent(f, F::Video, F::Mkv);
        QVERIFY(!d.dialog->isModified());
    }
    {
        // No profile chosen: nothing to ask about, nothing to restore.
        Dlg d(f, F::Video, 999, &r);
        QVERIFY(!d.dialog->isModified());
        d.w<QDialogButtonBox>("buttonBox")->button(QDialogButtonBox::RestoreDefaults)->click();
        d.button(QDialogButtonBox::Cancel)->click();
        QVERIFY(messages().isEmpty());
        QVERIFY(!d.dialog->isVisible());
    }
}

// Saves twice from one dialog and checks the name rules, the identifiers given out and where the
// new profile appears.
void TstProfileSettingDlg::saveAsNamesAndIds()
{
    ProductParams product(params());
    SettingsFixture f;
    Dlg d(f);
    QVERIFY(!d.w("btnProfileDelete")->isEnabled());
    // Two values are changed; the saved profile must carry them and take the others, such as the
    // codec libx264, from its source.
    choose(d.combo("cmbResolutions"), QStringLiteral("640*480"));
    choose(d.combo("cmbAudioBitrates"), 80000);

    // The proposed name is the source's own, so it is taken; Ok asks again.
    OmModalScript::pushDialogAction(OmModalScript::accept());
    OmModalScript::pushButton(QMessageBox::Ok);
    pushName(QStringLiteral("test mp4")); // differs only in case
    d.w<QPushButton>("btnProfileSaveAs")->click();
    QCOMPARE(messages(), QStringList { "The name you specified already exists, please input another one." });
    // The log holds the name prompt at 0 and the message at 1, both with the same title;
    // messages() leaves the prompt out.
    QCOMPARE(OmModalScript::log().value(1).title, QStringLiteral("Save As..."));
    QCOMPARE(OmModalScript::log().value(0).title, QStringLiteral("Save As..."));

    // With no user profile yet, the first one saved gets the identifier FirstUser, and the second
    // save below gets the next one.
    CxProfileItem* saved = f.model()->profileByID(F::FirstUser);
    QVERIFY(saved);
    QCOMPARE(saved->name(), QStringLiteral("test mp4"));
    QCOMPARE(saved->width, 640);
    QCOMPARE(saved->audioBitRate, 80000);
    QCOMPARE(saved->videoCodecName, QStringLiteral("libx264"));
    QVERIFY(f.model()->isUserProfile(saved));
    QCOMPARE(d.dialog->selectedItemIndex(), f.index(F::User, F::FirstUser));
    QVERIFY(d.w("btnProfileDelete")->isEnabled());
    // Saving also puts the profile at the head of the recently used ones, as a pair of group and
    // profile id.
    QCOMPARE(f.model()->groupRecentUsed()->entryAt(0), qMakePair(int(F::User), int(F::FirstUser)));
    QCOMPARE(d.combo("cmbResolutions")->currentText(), QStringLiteral("640*480"));
    // The zoom setting is off in this dialog, so mode 0 is stored with the profile, and not the 1
    // that a profile without a stored mode reads as.
    QCOMPARE(f.model()->getprofileextdata(F::FirstUser), 0);

    OmModalScript::clear();
    pushName(QStringLiteral("second"));
    d.w<QPushButton>("btnProfileSaveAs")->click();
    QVERIFY(messages().isEmpty());
    QVERIFY(f.model()->profileByID(F::FirstUser + 1));
    QCOMPARE(f.model()->profileByID(F::FirstUser + 1)->name(), QStringLiteral("second"));

    // Cancelled, the dialog's outcome leaves the saved profiles in place.
    d.button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(f.model()->groupUserDefined()->itemCount(), 2);
}

void TstProfileSettingDlg::saveAsRefusals()
{
    ProductParams product(params());
    {
        SettingsFixture f;
        Dlg d(f);
        // A blank name is asked again; Cancel on the warning ends it.
        pushName(QStringLiteral("   "));
        // Ok on the warning opens the name prompt again, which then gets the empty name; a name of
        // blanks and an empty one are refused with the same message.
        OmModalScript::pushButton(QMessageBox::Ok);
        pushName(QString());
        OmModalScript::pushButton(QMessageBox::Cancel);
        d.w<QPushButton>("btnProfileSaveAs")->click();
        QCOMPARE(messages(), (QStringList { "Please input the new profile's name.", "Please input the new profile's name." }));
        QCOMPARE(f.model()->groupUserDefined()->itemCount(), 0);

        // Refused values take no identifier.
        OmModalScript::clear();
        // The height of 99 is odd, so the values are refused although the name is fine.
        d.combo("cmbResolutions")->setEditText(QStringLiteral("100*99"));
        pushName(QStringLiteral("odd"));
        OmModalScript::pushButton(QMessageBox::Ok);
        d.w<QPushButton>("btnProfileSaveAs")->click();
        QVERIFY(messages().value(0).startsWith(QStringLiteral("Please input valid resolution.")));
        QCOMPARE(f.model()->groupUserDefined()->itemCount(), 0);
        choose(d.combo("cmbResolutions"), QStringLiteral("1280*720"));
        pushName(QStringLiteral("good"));
        d.w<QPushButton>("btnProfileSaveAs")->click();
        // The refused attempt used up its name but no identifier, so this first real save still
        // gets FirstUser.
        QVERIFY(f.model()->profileByID(F::FirstUser));
        QCOMPARE(f.model()->profileByID(F::FirstUser)->name(), QStringLiteral("good"));
    }
    {
        // Without a User Defined group there is nowhere to save.
        OmModalScript::clear();
        SettingsFixture f(0, false);
        Dlg d(f);
        QVERIFY(!d.w("btnProfileSaveAs")->isEnabled());
        // The button is disabled and a click would do nothing, so the slot is called by its name.
        // It must stop before the name prompt, which is why the whole log and not just messages()
        // has to be empty.
        QMetaObject::invokeMethod(d.dialog.get(), "onBtnProfileSaveAsClicked");
        QCOMPARE(OmModalScript::log().size(), 0);
        QCOMPARE(f.model()->groupRecentUsed()->entryCount(), 0);
    }
}

void TstProfileSettingDlg::deleteShowsNeighbour_data()
{
    QTest::addColumn<int>("deleted");
    QTest::addColumn<int>("shown");
    // The profile after the deleted one is shown next; only the last one has none after it and
    // falls back to the one before.
    QTest::newRow("last of three") << int(F::FirstUser + 2) << int(F::FirstUser + 1);
    QTest::newRow("first of three") << int(F::FirstUser) << int(F::FirstUser + 1);
    QTest::newRow("middle of three") << int(F::FirstUser + 1) << int(F::FirstUser + 2);
}

void TstProfileSettingDlg::deleteShowsNeighbour()
{
    QFETCH(int, deleted);
    QFETCH(int, shown);
    ProductParams product(params());
    SettingsFixture f(3);
    // Stores a zoom mode for the profile that will go, to see that it is removed along with it.
    f.model()->addprofileextdata(deleted, 4);
    Records r;
    Dlg d(f, F::User, deleted, &r);
    QVERIFY(d.w("btnProfileDelete")->isEnabled());
    QSignalSpy removed(f.model(), &CxProfileModel::userprofileDelete);
    OmModalScript::pushButton(QMessageBox::No);
    d.w<QPushButton>("btnProfileDelete")->click();
    // Answering No leaves the profile in the model.
    QVERIFY(f.model()->profileByID(deleted));
    // The fixture numbers its names from 1, so FirstUser + 2 is "Mine 3".
    QCOMPARE(messages(), QStringList { QStringLiteral("Delete user defined profile \"Mine %1\", are you sure?")
                                           .arg(deleted - F::FirstUser + 1) });

    OmModalScript::pushButton(QMessageBox::Yes);
    d.w<QPushButton>("btnProfileDelete")->click();
    // Shown at once; removed a moment later.
    QCOMPARE(d.dialog->selectedItemIndex(), f.index(F::User, shown));
    QCOMPARE(d.w<CxProfileBox>("cmbProfile")->currentItemIndex(), f.index(F::User, shown));
    QVERIFY(f.model()->profileByID(deleted));
    // The removal waits for the event loop, so it is polled for. The indexes below are asked of
    // the fixture anew, because removing an earlier profile moves the later ones up.
    QTRY_VERIFY(!f.model()->profileByID(deleted));
    QCOMPARE(removed.size(), 1);
    QCOMPARE(f.model()->defaultIndex(), f.index(F::User, shown));
    QCOMPARE(d.dialog->selectedItemIndex(), f.index(F::User, shown));
    // The stored mode 4 is gone and the model answers with 1, as for a profile that never had a
    // mode.
    QCOMPARE(f.model()->getprofileextdata(deleted), 1);
    // The records belonged to the deleted profile, so showing another one counts as a change.
    QVERIFY(d.dialog->isModified());
}

void TstProfileSettingDlg::deleteOnlyUserProfileFallsBack_data()
{
    QTest::addColumn<bool>("defaultIsUser");
    QTest::addColumn<QString>("productGroup");
    QTest::addColumn<QString>("productItem");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("shown");
    // The product's default, group 5 and item 41, exists but is not asked for, because the
    // catalogue's own default is not the profile being deleted.
    QTest::newRow("catalogue default") << false << "5"
                                       << "41" << int(F::Video) << int(F::Mp4);
    // Here the deleted profile is itself the default, so the product's default takes over; 5 and
    // 41 are the MP3 profile.
    QTest::newRow("product default") << true << "5"
                                     << "41" << int(F::Audio) << int(F::Mp3);
    // The product names a group and item the catalogue lacks, so the choice ends at the MP4
    // profile.
    QTest::newRow("product default missing") << true << "44"
                                             << "99" << int(F::Video) << int(F::Mp4);
}

void TstProfileSettingDlg::deleteOnlyUserProfileFallsBack()
{
    QFETCH(bool, defaultIsUser);
    QFETCH(QString, productGroup);
    QFETCH(QString, productItem);
    QFETCH(int, group);
    QFETCH(int, shown);
    ProductParams product(params({ "profile_group_id=" + productGroup, "profile_item_id=" + productItem }));
    SettingsFixture f(1);
    // Makes the only user profile the default, so deleting it also takes away the default that the
    // dialog could fall back to.
    if (defaultIsUser)
        f.model()->setDefaultIndex(f.index(F::User, F::FirstUser));
    Dlg d(f, F::User, F::FirstUser);
    OmModalScript::pushButton(QMessageBox::Yes);
    d.w<QPushButton>("btnProfileDelete")->click();
    // The dialog and the model's default have moved on before the profile is removed, so neither
    // is left pointing at it.
    QCOMPARE(d.dialog->selectedItemIndex(), f.index(group, shown));
    QCOMPARE(f.model()->defaultIndex(), f.index(group, shown));
    // The dialog ends before the removal was due: it still happens.
    d.dialog.reset();
    // No event loop has run since the click, so a pending timer cannot have done this; the end of
    // the dialog itself must carry out the removal, and it is checked without polling.
    QVERIFY(!f.model()->profileByID(F::FirstUser));
    QCOMPARE(f.model()->groupUserDefined()->itemCount(), 0);
}

void TstProfileSettingDlg::deletedProfileLeavesFiles()
{
    ProductParams product(params());
    QTemporaryDir dir;
    SettingsFixture f(2);
    // Puts the profile among the recently used ones first, so that the file written below shows
    // whether deleting took it out of there too.
    f.model()->addRecentUsedProfile(f.index(F::User, F::FirstUser));
    Dlg d(f, F::User, F::FirstUser);
    OmModalScript::pushButton(QMessageBox::Yes);
    d.w<QPushButton>("btnProfileDelete")->click();
    // Waits until the removal is done, so that the Save As below works on the model without the
    // profile.
    QTRY_VERIFY(!f.model()->profileByID(F::FirstUser));
    // The '&' in the name has to be escaped in the file, which is checked below as "&amp;".
    pushName(QStringLiteral("Kept & saved"));
    d.w<QPushButton>("btnProfileSaveAs")->click();
    const QString users = dir.filePath("UserProfileSet");
    const QString recent = dir.filePath("RecentUsedProfileSet");
    QVERIFY(f.model()->saveUserProfiles(users));
    QVERIFY(f.model()->saveRecentUsedProfiles(recent));
    QFile file(users);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("Kept &amp; saved"));
    QVERIFY(text.contains("Mine 2"));
    QVERIFY(!text.contains("Mine 1"));
    QFile recentFile(recent);
    QVERIFY(recentFile.open(QIODevice::ReadOnly));
    // The id is searched together with the closing quote, so a longer number that merely begins
    // with the same digits does not match. The profile just saved is in this list too, so it must
    // not have been given the deleted identifier again.
    QVERIFY(!recentFile.readAll().contains(QByteArray::number(int(F::FirstUser)) + '"'));
}

// With the widget headers included, this main creates a QApplication, which the dialogs need. The
// moc file is included below because the class with Q_OBJECT is declared in a source file and not
// in a header.
QTEST_MAIN(TstProfileSettingDlg)
#include "tst_profilesettingdlg.moc"
