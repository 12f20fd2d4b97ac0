// The main window's construction, run through the real start: product
// switches, view buttons, the start profile, GPU buttons, drops, what
// closing saves, and the skin's flag colour.
#include "cxprofilebox.h"
#include "cxprofilemodel.h"
#include "fakelistentries.h"
#include "firststartsize.h"
#include "ommodalscript.h"
#include "omproductinfo.h"
#include "omsettings.h"
#include "programharness.h"
#include "testhome.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

using Params = QMap<QString, QString>;
// The alias is needed for the macro, which cannot take a type with a comma in it. The declaration
// lets the map travel as a test data column.
Q_DECLARE_METATYPE(Params)

namespace {

Params with(const QStringList& pairs)
{
    return ProgramHarness::paramsWith(pairs);
}

// Shown as the user would see it: widgets within the window, actions and
// menus by their entry.
bool isShown(QWidget* frame, const QString& name)
{
    // The order matters. A QMenu is a QWidget too, but as a popup it is hidden until opened, so
    // menus are judged by the action that stands for them before the widget search could find
    // them.
    if (auto* menu = frame->findChild<QMenu*>(name))
        return menu->menuAction()->isVisible();
    if (auto* action = frame->findChild<QAction*>(name))
        return action->isVisible();
    // isVisibleTo() also counts hidden parents between the widget and the frame, and does not
    // depend on the frame itself being on screen.
    if (auto* widget = frame->findChild<QWidget*>(name))
        return widget->isVisibleTo(frame);
    // A name that matches nothing counts as not shown.
    return false;
}

// Removes the whole RegisterProfile group from the settings file. sync() writes the removal out at
// once instead of leaving it to the event loop.
void forgetRememberedProfile()
{
    QSettings store(OmSettings::instance()->filePath(), QSettings::IniFormat);
    store.remove("RegisterProfile");
    store.sync();
}

} // namespace

// init() runs before each test function and each data row. It resets what one run could pass to
// the next: the remembered profile, the stored view mode and the product's switches. A test that
// needs other switches sets them after that and before ProgramHarness::run().
class TstMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void switchRules_data();
    void switchRules();
    void discMenus();
    void viewButtons_data();
    void viewButtons();
    void startProfile_data();
    void startProfile();
    void gpuButtons_data();
    void gpuButtons();
    void dropsPassLocalFiles();
    void closingRemembersProfileAndVolume();
    void quittingWithEntriesAsks();
    void skinGivesFlagColour();
    void brokenCatalogueIsReported();
    void firstStartSize_data();
    void firstStartSize();
    void extraWidthGoesToListAndPreview();

private:
    TestHome m_home;
};

void TstMainWindow::initTestCase()
{
    QVERIFY(m_home.isValid());
    QVERIFY(ProgramHarness::prepare(m_home.path("data")));
}

void TstMainWindow::init()
{
    forgetRememberedProfile();
    // -1 stands for "never stored", as in the rows of viewButtons_data().
    OmSettings::instance()->setApplicationParam("VideoView/showMode", -1);
    QVERIFY(ProgramHarness::setProduct(ProgramHarness::defaultParams()));
}

void TstMainWindow::switchRules_data()
{
    QTest::addColumn<Params>("params");
    // Names may be those of widgets, actions or menus, since isShown() tries the three kinds in
    // turn. Names on neither list are not checked for that row.
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");

    QTest::newRow("files only")
        << with({ "enableBDInput=0", "enableDVDInput=0" })
        << QStringList({ "btnAddVideo", "actionAddVideo", "actionAddFolder" })
        << QStringList({ "btnLoadDisc", "actionLoadBDFolder", "actionLoadDVDFolder", "actionLoadDVDIFO" });
    QTest::newRow("Blu-ray only")
        << with({ "enableDVDInput=0", "enableVideoInput=0" })
        << QStringList({ "btnLoadDisc", "actionLoadBDFolder", "menuLoadBD" })
        << QStringList({ "btnAddVideo", "actionAddVideo", "actionAddFolder", "actionLoadDVDFolder",
                         "actionLoadDVDIFO" });
    // The three compact rows differ in their inputs alone. With all three, btnEdit stands without
    // btnPreferences; without Blu-ray btnPreferences joins it; with files alone btnEffect,
    // btnTrim2 and btnCrop take the place of btnEdit.
    QTest::newRow("compact editing, three inputs")
        << with({ "zenithProduct=0" })
        << QStringList({ "btnEdit", "menuClip" })
        << QStringList({ "btnPreferences", "btnEffect", "btnTrim2", "btnCrop", "btnTrim", "btn3DEdit",
                         "btnAudioEdit", "action3D", "actionCrop", "actionEffect", "actionWatermark",
                         "actionTrim", "actionAudio" });
    QTest::newRow("compact editing, two inputs")
        << with({ "zenithProduct=0", "enableBDInput=0" })
        << QStringList({ "btnPreferences", "btnEdit" })
        << QStringList({ "btnEffect", "btnTrim2", "btnCrop" });
    QTest::newRow("compact editing, files only")
        << with({ "zenithProduct=0", "enableBDInput=0", "enableDVDInput=0" })
        << QStringList({ "btnPreferences", "btnEffect", "btnTrim2", "btnCrop" })
        << QStringList({ "btnEdit" });
    // An empty list overrides nothing, so this row shows the switches as paramsWith() gives them
    // by itself.
    QTest::newRow("full editing")
        << with({})
        << QStringList({ "btnTrim", "btn3DEdit", "btnEdit", "action3D", "actionCrop", "actionAudio" })
        << QStringList({ "btnPreferences", "btnCrop", "btnEffect", "btnTrim2", "btnAudioEdit", "menuClip",
                         "actionMoveUp", "actionMoveTop", "actionMoveDown", "actionMoveBottom" });
    QTest::newRow("full editing, audio files only")
        << with({ "enableBDInput=0", "enableDVDInput=0", "isOnlyAudioOutput=1" })
        << QStringList({ "btnPreferences", "btnAudioEdit", "btnTrim" })
        << QStringList({ "btn3DEdit", "btnEdit", "btnCrop", "action3D", "actionCrop", "actionWatermark",
                         "actionEffect" });
    // Here ProfileChangeDisabled comes with a profile_item_id. The next row sets the first switch
    // alone and expects the 3D and audio editing to stay.
    QTest::newRow("fixed profile")
        << with({ "ProfileChangeDisabled=1", "profile_item_id=473" })
        << QStringList({ "btnEdit", "actionCrop" })
        << QStringList({ "btn3DEdit", "action3D", "actionAudio" });
    QTest::newRow("profile change off alone is no fixed profile")
        << with({ "ProfileChangeDisabled=1" })
        << QStringList({ "btn3DEdit", "action3D", "actionAudio" })
        << QStringList();
    // Editing goes in both its forms, the single buttons as well as btnEdit and menuClip, while
    // the loading buttons remain.
    QTest::newRow("no editing")
        << with({ "notEnableEdit=1" })
        << QStringList({ "btnLoadDisc", "btnAddVideo" })
        << QStringList({ "btnCrop", "btnEffect", "btnTrim2", "btnTrim", "btn3DEdit", "btnAudioEdit",
                         "btnEdit", "menuClip", "action3D", "actionCrop", "actionEffect",
                         "actionWatermark", "actionTrim", "actionAudio" });
}

void TstMainWindow::switchRules()
{
    QFETCH(Params, params);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);
    // Replaces the default product set by init(). It must come before run(), because the window
    // takes its switches while it is built.
    QVERIFY(ProgramHarness::setProduct(params));
    // Wrong names are collected instead of failing at the first, so one run reports them together.
    // The check itself is made outside the callback, where a failure ends the test.
    QStringList wrong;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 for (const QString& name : shown)
                     if (!isShown(frame, name))
                         wrong << name + " hidden";
                 for (const QString& name : hidden)
                     if (isShown(frame, name))
                         wrong << name + " shown";
             }),
             0);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(", ")));
}

void TstMainWindow::discMenus()
{
    QStringList fileMenu;
    QStringList discButton;
    bool dropDown = false;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 auto* file = frame->findChild<QMenu*>("menuFile");
                 for (QAction* a : file->actions())
                     fileMenu << (a->isSeparator() ? "-" : a->menu() ? a->menu()->objectName()
                                                                     : a->objectName());
                 auto* button = frame->findChild<QToolButton*>("btnLoadDisc");
                 // In this mode the arrow opens the menu while the button keeps a click of its
                 // own.
                 dropDown = button->popupMode() == QToolButton::MenuButtonPopup;
                 // Unlike the file menu above, submenus are listed by title here. The & in the
                 // expected texts marks the shortcut letter and is part of the title.
                 for (QAction* a : button->menu()->actions())
                     discButton << (a->isSeparator() ? "-" : a->menu() ? a->menu()->title()
                                                                       : a->objectName());
             }),
             0);
    QCOMPARE(fileMenu, QStringList({ "menuLoadBD", "actionLoadBDFolder", "-", "menuLoadDVD",
                                     "actionLoadDVDFolder", "actionLoadDVDIFO", "-", "actionAddVideo",
                                     "actionAddFolder", "-", "actionProperties" }));
    QVERIFY(dropDown);
    QCOMPARE(discButton, QStringList({ "Load BD &Disc", "actionLoadBDFolder", "-", "Load DVD Di&sc",
                                       "actionLoadDVDFolder", "actionLoadDVDIFO" }));
}

void TstMainWindow::viewButtons_data()
{
    // In both stored and defaultMode, 1 means the list and 2 the report. A stored 3 also ends as
    // the report, while -1 and 4 fall back to the default.
    QTest::addColumn<QString>("switchMode");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("defaultMode");
    QTest::addColumn<QString>("checked");
    QTest::newRow("never stored, list by default") << "1" << -1 << "1"
                                                   << "btnViewList";
    QTest::newRow("never stored, report by default") << "1" << -1 << "2"
                                                     << "btnViewReport";
    QTest::newRow("stored report") << "1" << 2 << "1"
                                   << "btnViewReport";
    QTest::newRow("stored thumbnails show as report") << "1" << 3 << "1"
                                                      << "btnViewReport";
    // 4 is above the known modes, so the default "1" decides and the list is checked.
    QTest::newRow("stored out of range") << "1" << 4 << "1"
                                         << "btnViewList";
    // The two sources disagree on purpose: the stored 1 would give the list, the default 2 gives
    // the report. Seeing the report proves that the store was passed over.
    QTest::newRow("switching off ignores the store") << "0" << 1 << "2"
                                                     << "btnViewReport";
    QTest::newRow("empty default") << "1" << -1 << ""
                                   << "btnViewReport";
}

void TstMainWindow::viewButtons()
{
    QFETCH(QString, switchMode);
    QFETCH(int, stored);
    QFETCH(QString, defaultMode);
    QFETCH(QString, checked);
    QVERIFY(ProgramHarness::setProduct(with({ "switchVideoShowMode=" + switchMode,
                                              "defaultVideoShowMode=" + defaultMode })));
    // Overwrites the -1 written by init(), and has to be in the settings before the program
    // starts.
    OmSettings::instance()->setApplicationParam("VideoView/showMode", stored);
    QString checkedName;
    // Starts as the value that fails, so the check below cannot pass unless the callback has run.
    bool thumbnailShown = true;
    bool modeButtonsShown = false;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 for (const char* name : { "btnViewList", "btnViewReport", "btnViewThumbnail" })
                     if (frame->findChild<QAbstractButton*>(name)->isChecked())
                         checkedName = QLatin1String(name);
                 thumbnailShown = isShown(frame, "btnViewThumbnail");
                 modeButtonsShown = isShown(frame, "btnViewList") && isShown(frame, "btnViewReport");
             }),
             0);
    QCOMPARE(checkedName, checked);
    QVERIFY(!thumbnailShown);
    QCOMPARE(modeButtonsShown, switchMode == "1");
}

void TstMainWindow::startProfile_data()
{
    QTest::addColumn<int>("group"); // 0 with profile 0: nothing remembered
    QTest::addColumn<int>("profile");
    // The id packs the group into the upper 16 bits and the profile into the lower ones. The
    // product's 3 and 1 give 3 * 65536 + 1 = 196609; the remembered pair 3 and 3 gives 196611.
    QTest::addColumn<quint32>("shownId");
    const quint32 productDefault = (3u << 16) | 1u;
    QTest::newRow("nothing remembered") << 0 << 0 << productDefault;
    // Unlike the row before it, this one does store a pair. Group 0 is still not taken as a
    // remembered profile.
    QTest::newRow("remembered group 0") << 0 << 3 << productDefault;
    QTest::newRow("remembered pair") << 3 << 3 << ((3u << 16) | 3u);
    // Group 1 holds the same profile 3 as group 3 does. The box must come back in the group that
    // was remembered, so the id is 65539 and not 196611.
    QTest::newRow("remembered in All Profiles") << 1 << 3 << ((1u << 16) | 3u);
    QTest::newRow("group the catalogue lacks") << 99 << 3 << productDefault;
    QTest::newRow("profile the catalogue lacks") << 3 << 999 << productDefault;
    // 70000 does not fit into 16 bits: cut to them it would turn into group 4464. The product
    // default is expected instead.
    QTest::newRow("group above the range") << 70000 << 3 << productDefault;
}

void TstMainWindow::startProfile()
{
    QFETCH(int, group);
    QFETCH(int, profile);
    QFETCH(quint32, shownId);
    // For 0 and 0 nothing is written, so the store stays as init() left it, without a remembered
    // profile.
    if (group != 0 || profile != 0)
        OmSettings::instance()->setRegisterProfile(group, profile, "libx264", 640, 480, 25000, 1000, 0, 0,
                                                   "aac", 44100, 128, 2);
    quint32 boxId = 0;
    quint32 defaultId = 0;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 auto* box = frame->findChild<CxProfileBox*>("cmbProfile");
                 boxId = quint32(box->currentItemIndex().internalId());
                 defaultId = quint32(box->profileModel()->defaultIndex().internalId());
             }),
             0);
    QCOMPARE(boxId, shownId);
    // The box and the model's default index must agree, so a remembered profile has to reach the
    // model too and not just the selection.
    QCOMPARE(defaultId, shownId);
}

void TstMainWindow::gpuButtons_data()
{
    QTest::addColumn<QString>("cuda");
    QTest::addColumn<QString>("ati");
    QTest::newRow("none") << "0"
                          << "0";
    QTest::newRow("only NVIDIA") << "1"
                                 << "0";
    QTest::newRow("only AMD") << "0"
                              << "1";
    QTest::newRow("both") << "1"
                          << "1";
}

void TstMainWindow::gpuButtons()
{
    QFETCH(QString, cuda);
    QFETCH(QString, ati);
    QVERIFY(ProgramHarness::setProduct(with({ "showCUDAControls=" + cuda, "showATIControls=" + ati })));
    // True when exactly one of the two switches is on. With both on, or both off, the strings are
    // equal and no button should be marked as single.
    const bool single = cuda != ati;
    QStringList wrong;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 const QPair<const char*, QString> buttons[] = { { "btnCUDAFlag", cuda }, { "btnATIFlag", ati } };
                 for (const auto& [name, on] : buttons) {
                     auto* button = frame->findChild<QAbstractButton*>(name);
                     if (isShown(frame, name) != (on == "1"))
                         wrong << QString(name) + " visibility";
                     // A button that is switched off has just its visibility checked; the state of
                     // a hidden button is left open.
                     if (on != "1")
                         continue;
                     // This engine has no GPU encoders, so a shown switch cannot be used.
                     if (button->isEnabled())
                         wrong << QString(name) + " enabled";
                     // The property is compared as the text "1", so an unset property reads as an
                     // empty string and counts as not single.
                     if ((button->property("singleButton").toString() == "1") != single)
                         wrong << QString(name) + " singleButton";
                 }
             }),
             0);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(", ")));
}

void TstMainWindow::dropsPassLocalFiles()
{
    QList<QStringList> dropped;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 auto* mainWindow = frame->findChild<QMainWindow*>("MainWindow");
                 // The signal is named as text because the window is held here as a plain
                 // QMainWindow, which does not declare it.
                 QSignalSpy spy(mainWindow, SIGNAL(fileDropped(QStringList)));
                 // As a drag would come: entering first, which picks the target, then the drop.
                 auto drop = [&](QMimeData* data) {
                     QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
                     QCoreApplication::sendEvent(mainWindow, &enter);
                     QDropEvent event(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
                     QCoreApplication::sendEvent(mainWindow, &event);
                 };
                 QMimeData files;
                 // A web address sits between two local files: it must be left out, and the other
                 // two must keep their order.
                 files.setUrls({ QUrl::fromLocalFile("/media/a clip.mp4"), QUrl("http://example.org/b.mp4"),
                                 QUrl::fromLocalFile("/media/c.mkv") });
                 drop(&files);
                 // A path given as plain text is not a URL, so it must not count as a dropped
                 // file.
                 QMimeData text;
                 text.setText("/media/d.mp4");
                 drop(&text);
                 QMimeData webOnly;
                 webOnly.setUrls({ QUrl("https://example.org/e.mp4") });
                 drop(&webOnly);
                 for (const QList<QVariant>& args : spy)
                     dropped << args.at(0).toStringList();
             }),
             0);
    // A single emission for three drops: the text and the web address must give no signal at all,
    // not one with an empty list.
    QCOMPARE(dropped, QList<QStringList>({ { "/media/a clip.mp4", "/media/c.mkv" } }));
}

void TstMainWindow::closingRemembersProfileAndVolume()
{
    // The callback just selects a profile. The saving happens while run() brings the program to
    // its end, so the settings are read after it.
    QCOMPARE(ProgramHarness::run([](QWidget* frame) {
                 auto* box = frame->findChild<CxProfileBox*>("cmbProfile");
                 box->setCurrentItemIndex(box->profileModel()->indexByGroupIDAndProfileID(3, 3));
             }),
             0);
    int group = 0, profile = 0, width = 0, height = 0, rate = 0, vbr = 0, rw = 0, rh = 0, sr = 0, abr = 0, ch = 0;
    QString vcodec, acodec;
    // Returns whether a profile is remembered and fills the arguments. The codec, size and sample
    // rate checked below show that the profile's values were stored along with its two ids.
    QVERIFY(OmSettings::instance()->registerProfile(group, profile, vcodec, width, height, rate, vbr, rw, rh,
                                                    acodec, sr, abr, ch));
    QCOMPARE(group, 3);
    QCOMPARE(profile, 3);
    QCOMPARE(vcodec, QString("mpeg4"));
    QCOMPARE(width, 640);
    QCOMPARE(acodec, QString("aac"));
    QCOMPARE(sr, 44100);
    // Just the presence of the two volume settings is checked, not their values.
    QVERIFY(OmSettings::instance()->applicationParam("Preview/volume").isValid());
    QVERIFY(OmSettings::instance()->applicationParam("Preview/enableVolume").isValid());

    // And the next start shows it.
    quint32 boxId = 0;
    // The second start sits in the same test because init() would forget the remembered profile
    // between two tests.
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 boxId = quint32(frame->findChild<CxProfileBox*>("cmbProfile")->currentItemIndex().internalId());
             }),
             0);
    QCOMPARE(boxId, (3u << 16) | 3u);
}

void TstMainWindow::quittingWithEntriesAsks()
{
    // The log is kept across runs, so entries of earlier tests would upset the count of two
    // questions below.
    OmModalScript::clear();
    int pageWithEntry = -1;
    bool keptAfterNo = false;
    bool goneAfterYes = false;
    // Starts as true, the failing value, so that a callback cut short cannot pass for "nothing
    // saved".
    bool rememberedAfterNo = true;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 auto* model = frame->findChild<CxVideoModel*>();
                 model->rootItem()->insertItemNotify(new FakeEntry(model, "clip"), -1);
                 pageWithEntry = frame->findChild<QStackedWidget*>("stackedContent")->currentIndex();

                 // The answer is queued before close(), which does not return until the question
                 // has been answered.
                 OmModalScript::pushButton(QMessageBox::No);
                 frame->close();
                 keptAfterNo = frame->isVisible();
                 int g = 0, p = 0, i = 0;
                 QString c;
                 // The values are of no interest, so one variable takes several of them; the
                 // return value alone tells whether something was saved.
                 rememberedAfterNo = OmSettings::instance()->registerProfile(g, p, c, i, i, i, i, i, i, c, i, i, i);

                 OmModalScript::pushButton(QMessageBox::Yes);
                 frame->close();
                 goneAfterYes = !frame->isVisible();
             }),
             0);
    QCOMPARE(pageWithEntry, 1);
    QVERIFY(keptAfterNo);
    QVERIFY(!rememberedAfterNo);
    QVERIFY(goneAfterYes);
    const QList<OmModalScript::Entry> asked = OmModalScript::log();
    // One question for each close(). The second is answered with Yes, and ending the program
    // afterwards must not ask again.
    QCOMPARE(asked.size(), 2);
    for (const OmModalScript::Entry& e : asked) {
        QCOMPARE(e.kind, QString("question"));
        QCOMPARE(e.title, QString("Transcoder"));
        QCOMPARE(e.text, QString("Are you sure to quit?"));
        QCOMPARE(e.buttons, int(QMessageBox::Yes | QMessageBox::No));
    }
    int g = 0, p = 0, i = 0;
    QString c;
    // A refused close saved nothing, as checked above; the one that went through must have saved
    // the profile.
    QVERIFY(OmSettings::instance()->registerProfile(g, p, c, i, i, i, i, i, i, c, i, i, i));
}

void TstMainWindow::skinGivesFlagColour()
{
    QColor fromWindow;
    QColor inCatalogue;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 auto* mainWindow = frame->findChild<QMainWindow*>("MainWindow");
                 fromWindow = mainWindow->property("profileFlagColor").value<QColor>();
                 inCatalogue = frame->findChild<CxProfileBox*>("cmbProfile")->profileModel()->flagColor();
             }),
             0);
    // The window's colour is held against a fixed value first. Two colours that were never set
    // would equal each other and pass the second comparison alone.
    QCOMPARE(fromWindow, QColor("#e8742c"));
    QCOMPARE(inCatalogue, fromWindow);
}

// A catalogue that cannot be read is said so, instead of an empty profile box
// that looks like a working program.
void TstMainWindow::brokenCatalogueIsReported()
{
    // A directory of its own, so the catalogue in m_home that the other tests use stays intact.
    QTemporaryDir data;
    QVERIFY(data.isValid());
    QFile broken(data.filePath("profile.db"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("this is not a database");
    broken.close();
    const QByteArray saved = qgetenv("TRANSCODER_DATA_DIR");
    qputenv("TRANSCODER_DATA_DIR", QFile::encodeName(data.path()));
    OmModalScript::clear();
    const int code = ProgramHarness::run([](QWidget* frame) { frame->close(); });
    // Put back before the first check after the run. A failing QCOMPARE returns at once and would
    // otherwise leave the following tests with the broken catalogue.
    qputenv("TRANSCODER_DATA_DIR", saved);
    // The program must still start and end normally; the broken catalogue is reported, not treated
    // as fatal.
    QCOMPARE(code, 0);
    bool reported = false;
    // The whole log is searched, so other boxes shown during the start do not matter.
    for (const OmModalScript::Entry& e : OmModalScript::log())
        reported = reported || (e.kind == "critical" && e.text == "Failed to load the profile catalogue.");
    QVERIFY(reported);
}

void TstMainWindow::firstStartSize_data()
{
    // The expected sizes fit one rule: three quarters of the screen, but at least 1200x760, then
    // at most the screen less 16 in width and 48 in height, and in the end never below the hint.
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("hint");
    QTest::addColumn<QSize>("size");

    // Three quarters would be 1200x750, so the height is raised to 760.
    QTest::newRow("1600x1000") << QSize(1600, 1000) << QSize(900, 500) << QSize(1200, 760);
    // Three quarters would be 960x600, raised to 1200x760; the height is then cut to 800 - 48 =
    // 752.
    QTest::newRow("1280x800") << QSize(1280, 800) << QSize(900, 500) << QSize(1200, 752);
    // Three quarters of this screen, 1440x810, already exceed the lower bound and stay within the
    // upper one.
    QTest::newRow("1920x1080") << QSize(1920, 1080) << QSize(900, 500) << QSize(1440, 810);
    QTest::newRow("2560x1440") << QSize(2560, 1440) << QSize(900, 500) << QSize(1920, 1080);
    // A small screen gets what it has, but never less than the window needs.
    QTest::newRow("1024x600") << QSize(1024, 600) << QSize(900, 500) << QSize(1008, 552);
    // The screen would leave 784x432, which is below the hint on both sides, so the hint wins even
    // though the window is then larger than the screen.
    QTest::newRow("800x480") << QSize(800, 480) << QSize(900, 500) << QSize(900, 500);
}

void TstMainWindow::firstStartSize()
{
    QFETCH(QSize, screen);
    QFETCH(QSize, hint);
    QFETCH(QSize, size);
    // The leading :: is required: inside the class the plain name means this slot, which hides the
    // free function.
    QCOMPARE(::firstStartSize(hint, QRect(QPoint(0, 0), screen)), size);
}

void TstMainWindow::extraWidthGoesToListAndPreview()
{
    QList<int> list;
    QList<int> preview;
    QList<QRect> tipsOverArt;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 QWidget* form = frame->findChild<QWidget*>("cxVideoForm");
                 QWidget* page = frame->findChild<QWidget*>("frmGettingStarted");
                 QWidget* tips = frame->findChild<QWidget*>("frmOperateTips");
                 QWidget* pane = frame->findChild<QWidget*>("frmRightPane");
                 QWidget* player = frame->findChild<QWidget*>("wdgRender");
                 for (const int width : { 1000, 1500 }) {
                     frame->resize(width, 680);
                     // Lets the event loop run, so that the layouts have settled on the new width
                     // before they are measured.
                     QTest::qWait(50);
                     list << form->width();
                     preview << pane->width();
                     // The preview picture fills its pane.
                     QVERIFY(player->width() >= pane->width() - 2);
                     // The page's picture has its drawing in the bottom right corner.
                     const QRect art(page->width() - 220, page->height() - 130, 220, 130);
                     // The tips are mapped into the page's coordinates, the ones the picture's
                     // corner is given in. Without an overlap intersected() gives a null QRect,
                     // which is what the check after the run expects for both widths.
                     tipsOverArt << QRect(tips->mapTo(page, QPoint(0, 0)), tips->size()).intersected(art);
                 }
             }),
             0);
    // A check that fails inside the loop leaves the callback early, so the count is verified
    // before at(1) is used.
    QCOMPARE(list.size(), 2);
    QCOMPARE(tipsOverArt, (QList<QRect> { QRect(), QRect() }));
    // Of the 500 extra pixels the list must gain at least 160 and the preview at least 120. How
    // the remaining 220 are shared out is left to the layout.
    QVERIFY2(list.at(1) - list.at(0) >= 160, qPrintable(QString::number(list.at(1) - list.at(0))));
    QVERIFY2(preview.at(1) - preview.at(0) >= 120, qPrintable(QString::number(preview.at(1) - preview.at(0))));
}

QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
