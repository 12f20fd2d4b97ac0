/*
 * Drives the main window of the transcoder: the constructor shapes the interface from product
 * switches, loads the profile catalogue and input filter, and only then wires signals. The video
 * form reports its current entry, which is mirrored into the profile, audio and subtitle boxes,
 * and choices made there go back to the entry. Two guard flags keep a box change made by code from
 * being taken for the user's choice. Conversion builds a work list, checks the disk space, hides
 * the window and runs a dialog until it ends. Quitting saves profiles, the remembered profile and
 * the preview volume before the engine's plug-ins are unloaded.
 */
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "appsettings.h"
#include "cxfiledrop.h"
#include "cxdesktopservices.h"
#include "cxfileinputfilter.h"
#include "cxprofilebox.h"
#include "cxprofileitem.h"
#include "cxprofilemodel.h"
#include "cxprofilesettingdlg.h"
#include "cxprofileview.h"
#include "cxvideoform.h"
#include "cxvideomodel.h"
#include "cxvideomodelitem.h"
#include "cxvideoplayer.h"
#include "getpopurl.h"
#include "mediaglue.h"
#include "mediaglue_records.h"
#include "mgtext.h"
#include "omfileutils.h"
#include "ommainwindowbase.h"
#include "ommessagebox.h"
#include "omproductinfo.h"
#include "omresourcemgr.h"
#include "omsettings.h"
#include "omsingleinstance.h"
#include "omwebaddress.h"
#include "optiondialog.h"
#include "shellkit.h"
#include "transcoderdlg.h"
#include "transcoderlog.h"
#include "omsettingkeys.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QCursor>
#include <QMimeData>
#include <QStorageInfo>
#include <QTimer>
#include <QUrl>
#include <QtDebug>

#include <memory>
#include <vector>

namespace {

// Product parameters arrive as text. Callers that need a number use toInt(), so a missing or
// non-numeric value counts as 0 there.
QString productParam(const char* key)
{
    return OmProductInfo::instance()->extendParam(QLatin1String(key));
}

} // namespace

// The order of the steps matters: the product flags are read first, the catalogue is loaded before
// the form's model receives it, and signals are connected last. m_bConstructed is set at the very
// end, because onReplyFinished waits for it.
MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow)
{
    ui->setupUi(this);
    Shellkit::customStyleNoEtchWin8(ui->centralWidget);

    loadPreviewVolume();

    // The object gets no parent here, so the destructor deletes it by hand.
    m_pPopUrl = new GetPopUrl;
    m_pPopUrl->request();
    connect(m_pPopUrl, &GetPopUrl::ReplyFinished, this, &MainWindow::onReplyFinished);

    ui->editDestination->setText(OmFileUtils::makeOSLikePath(OmSettings::instance()->outputVideoDir()));
    // Putting the cursor at the start shows the beginning of a long path instead of its end.
    ui->editDestination->setCursorPosition(0);
    ui->editDestination->deselect();
    ui->editDestination->clearFocus();

    ui->cxVideoForm->setMainWindow(this);
    ui->cxVideoForm->setPlayer(ui->cxVideoPlayer);

    // Read before applySwitchRules() and updateActions(), since both branch on this flag.
    m_bZenithProduct = OmProductInfo::productSwitch("zenithProduct");

    const bool switchShowMode = OmProductInfo::productSwitch("switchVideoShowMode");
    if (!switchShowMode) {
        ui->btnViewList->hide();
        ui->btnViewReport->hide();
    }
    ui->btnViewThumbnail->hide();
    // The exclusive group keeps one view button checked at a time. The thumbnail button belongs to
    // it although it is hidden just above.
    m_pViewButtons = new QButtonGroup(this);
    m_pViewButtons->setExclusive(true);
    m_pViewButtons->addButton(ui->btnViewReport);
    m_pViewButtons->addButton(ui->btnViewList);
    m_pViewButtons->addButton(ui->btnViewThumbnail);
    // A saved mode counts only when it lies in 1 to 3 and the product allows switching; otherwise
    // the product's default is taken. Mode 1 checks the list button and any other value the report
    // button, so a saved 3 ends up as report, and a saved 0 is first replaced by the default.
    int showMode = AppSettings::videoViewShowMode();
    if (showMode < 1 || showMode > 3 || !switchShowMode)
        showMode = productParam("defaultVideoShowMode").toInt();
    (showMode == 1 ? ui->btnViewList : ui->btnViewReport)->setChecked(true);

    ui->actionRename->setShortcut(QKeySequence(Qt::Key_F2));
    ui->actionRemove->setShortcut(QKeySequence::Delete);

    applySwitchRules();
    applyGpuSwitches();

    ui->cmbProfile->show();
    ui->lblProfileIcon->hide();
    ui->lblProfileInfo->hide();
    // The drive submenus were created in applySwitchRules() without a title and get their first
    // one here.
    retranslateMenus();

    // Creates m_pProfileModel and m_pFileInputFilter, which the lines below hand to the form and
    // its model, so it cannot move further down.
    loadCatalogue();

    if (CxVideoModel* model = ui->cxVideoForm->videoModel()) {
        model->setProfileModel(m_pProfileModel);
        model->setFileInputFilter(m_pFileInputFilter);
        ui->cxVideoForm->setFileInputFilter(m_pFileInputFilter);
    }

    // Connected after the buttons and the profile box have received their starting values, so that
    // setting those values does not run the handlers as if the user had acted.
    makeConnections();

    updateActions();
    m_bConstructed = true;
}

MainWindow::~MainWindow()
{
    // The popup helper has no parent to delete it. Deleting ui frees only the structure of
    // pointers; the widgets themselves are children of this window and go with it.
    delete m_pPopUrl;
    delete ui;
}

// Turns product switches into visible or hidden controls, once, from the constructor. Apart from
// btnPreferences in the zenith branch, the rules only hide things, so a control hidden by one
// block stays hidden whatever later blocks do. The drive submenus made here are shared with the
// disc button's menu and the context menu.
void MainWindow::applySwitchRules()
{
    const bool bdInput = OmProductInfo::productSwitch("enableBDInput");
    const bool dvdInput = OmProductInfo::productSwitch("enableDVDInput");
    const bool videoInput = OmProductInfo::productSwitch("enableVideoInput");
    const bool onlyAudio = OmProductInfo::productSwitch("isOnlyAudioOutput");
    const bool notEnableEdit = OmProductInfo::productSwitch("notEnableEdit");
    // Needs both the switch and profile item 473. The result is used only in the zenith branch
    // further down.
    const bool fixedProfile = OmProductInfo::productSwitch("ProfileChangeDisabled")
                              && productParam("profile_item_id").toInt() == 473;
    // Counts the enabled kinds of input, from 0 to 3. Blu-ray and DVD without video files give 2,
    // for example, which selects the layout for several kinds below.
    const int inputKinds = int(bdInput) + int(dvdInput) + int(videoInput);

    // A drive submenu goes into the File menu before its kind's folder entry.
    auto driveMenu = [this](const char* name, QAction* before, void (MainWindow::*aboutToShow)()) {
        auto* menu = new QMenu(this);
        menu->setObjectName(QLatin1String(name));
        ui->menuFile->insertMenu(before, menu);
        connect(menu, &QMenu::aboutToShow, this, aboutToShow);
        return menu;
    };
    if (bdInput) {
        // This separator goes in front of the DVD folder entry. The DVD submenu is later inserted
        // before that same entry, so it lands between the separator and the folder entry and the
        // group stays together.
        ui->menuFile->insertSeparator(ui->actionLoadDVDFolder);
        m_pMenuLoadBD = driveMenu("menuLoadBD", ui->actionLoadBDFolder, &MainWindow::onLoadBDMenuAboutToShow);
    } else {
        ui->actionLoadBDFolder->setVisible(false);
    }
    if (dvdInput) {
        ui->menuFile->insertSeparator(ui->actionAddVideo);
        m_pMenuLoadDVD = driveMenu("menuLoadDVD", ui->actionLoadDVDFolder, &MainWindow::onLoadDVDMenuAboutToShow);
    } else {
        ui->actionLoadDVDFolder->setVisible(false);
        ui->actionLoadDVDIFO->setVisible(false);
    }
    // The disc button's menu reuses the submenus and actions of the File menu, so enabling, hiding
    // or renaming one of them shows in both places.
    if (bdInput || dvdInput) {
        auto* discMenu = new QMenu(this);
        if (bdInput) {
            discMenu->addMenu(m_pMenuLoadBD);
            discMenu->addAction(ui->actionLoadBDFolder);
        }
        if (bdInput && dvdInput)
            discMenu->addSeparator();
        if (dvdInput) {
            discMenu->addMenu(m_pMenuLoadDVD);
            discMenu->addAction(ui->actionLoadDVDFolder);
            discMenu->addAction(ui->actionLoadDVDIFO);
        }
        ui->btnLoadDisc->setMenu(discMenu);
        // MenuButtonPopup keeps the button itself clickable beside its menu arrow;
        // makeConnections() ties that click to onBtnLoadDisc.
        ui->btnLoadDisc->setPopupMode(QToolButton::MenuButtonPopup);
        ui->btnLoadDisc->setFocus();
    } else {
        ui->btnLoadDisc->hide();
    }
    if (videoInput) {
        // Drops are accepted only for products that take video files; without this call the drag
        // and drop handlers of this window receive nothing.
        setAcceptDrops(true);
        ui->menuFile->insertSeparator(ui->actionProperties);
        auto* addMenu = new QMenu(this);
        addMenu->addAction(ui->actionAddVideo);
        addMenu->addAction(ui->actionAddFolder);
        ui->btnAddVideo->setMenu(addMenu);
        ui->btnAddVideo->setPopupMode(QToolButton::MenuButtonPopup);
        ui->btnAddVideo->setFocus();
    } else {
        ui->actionAddVideo->setVisible(false);
        ui->actionAddFolder->setVisible(false);
        ui->btnAddVideo->hide();
    }
    // The buttons and the menu actions are separate objects, so both have to be hidden. The Clip
    // menu is hidden through its menuAction(), which is the entry shown in the menu bar.
    if (notEnableEdit) {
        for (QWidget* w : { static_cast<QWidget*>(ui->btnCrop), static_cast<QWidget*>(ui->btnEffect),
                            static_cast<QWidget*>(ui->btnTrim2), static_cast<QWidget*>(ui->btnTrim),
                            static_cast<QWidget*>(ui->btn3DEdit), static_cast<QWidget*>(ui->btnAudioEdit),
                            static_cast<QWidget*>(ui->btnEdit) })
            w->hide();
        ui->menuClip->menuAction()->setVisible(false);
        for (QAction* a : { ui->action3D, ui->actionCrop, ui->actionEffect, ui->actionWatermark,
                            ui->actionTrim, ui->actionAudio })
            a->setVisible(false);
    }
    // The two product families show different sets of editing buttons. The zenith one keeps
    // btnTrim, btnEdit and btn3DEdit, unless another rule hides them, and drops btnCrop, btnEffect
    // and btnTrim2. updateActions() has a matching branch that enables the buttons of each set.
    if (m_bZenithProduct) {
        ui->btnPreferences->setVisible(inputKinds == 1 && onlyAudio);
        ui->btnCrop->hide();
        ui->btnEffect->hide();
        ui->btnTrim2->hide();
        ui->menuClip->menuAction()->setVisible(false);
        for (QAction* a : { ui->actionMoveUp, ui->actionMoveTop, ui->actionMoveDown, ui->actionMoveBottom })
            a->setVisible(false);
        if (fixedProfile) {
            ui->btn3DEdit->hide();
            ui->action3D->setVisible(false);
            ui->actionAudio->setVisible(false);
        }
    } else {
        ui->btnTrim->hide();
        ui->btn3DEdit->hide();
        ui->btnAudioEdit->hide();
        for (QAction* a : { ui->action3D, ui->actionCrop, ui->actionEffect, ui->actionWatermark,
                            ui->actionTrim, ui->actionAudio })
            a->setVisible(false);
        // With several kinds of input the single Edit button stands in for the separate effect,
        // trim and crop buttons. With one kind, or none, the separate buttons stay and Edit is
        // hidden.
        if (inputKinds > 1) {
            ui->btnEffect->hide();
            ui->btnTrim2->hide();
            ui->btnCrop->hide();
        } else {
            ui->btnEdit->hide();
        }
        if (inputKinds == 3)
            ui->btnPreferences->hide();
    }
    // Applied after the product branch, so an audio-only product loses the picture controls
    // whichever set it was given. Other products lose the audio edit button instead.
    if (onlyAudio) {
        ui->action3D->setVisible(false);
        ui->actionCrop->setVisible(false);
        ui->actionWatermark->setVisible(false);
        ui->btn3DEdit->hide();
        if (m_bZenithProduct) {
            ui->actionEffect->setVisible(false);
            ui->btnEdit->hide();
        }
        ui->btnCrop->hide();
    } else {
        ui->btnAudioEdit->hide();
    }
}

// Sets up the two GPU buttons. Showing one depends on the product switch, while enabling it
// depends on what the system supports, so a product can show a button that this machine cannot
// use. The check marks come from the saved settings.
void MainWindow::applyGpuSwitches()
{
    const bool cuda = OmProductInfo::productSwitch("showCUDAControls");
    const bool ati = OmProductInfo::productSwitch("showATIControls");
    // True when exactly one of the two buttons is shown. That button is then marked with a dynamic
    // property, which sets it apart from a button in a pair.
    const bool single = cuda != ati;
    if (cuda) {
        ui->btnCUDAFlag->setEnabled(Mediaglue::isCUDASystemSupported());
        ui->btnCUDAFlag->setChecked(AppSettings::cudaEnabled());
        if (single)
            ui->btnCUDAFlag->setProperty("singleButton", QStringLiteral("1"));
    } else {
        ui->btnCUDAFlag->hide();
    }
    if (ati) {
        ui->btnATIFlag->setEnabled(Mediaglue::isATISystemSupported());
        ui->btnATIFlag->setChecked(AppSettings::atiEnabled());
        if (single)
            ui->btnATIFlag->setProperty("singleButton", QStringLiteral("1"));
    } else {
        ui->btnATIFlag->hide();
    }
    // With neither button shown, their container is hidden too, so no empty frame is left behind.
    if (!cuda && !ati)
        ui->frmCudaAtiContainer->hide();
}

// Creates the input filter and the profile model and fills both from one database. A failed filter
// load does not stop the profile load; both are tried and a single message covers either failure.
// The two objects exist afterwards even when loading failed, so later code can use the pointers.
void MainWindow::loadCatalogue()
{
    OmResourceMgr* res = OmResourceMgr::instance();
    const QString database = res->profileDBPath();

    bool loaded = true;
    m_pFileInputFilter = new CxFileInputFilter(this);
    if (!m_pFileInputFilter->loadFileInputFilterFromDB(database, productParam("input_set_id").toInt())) {
        qCWarning(lcTranscoder, "Cannot read the input formats from %s", qPrintable(database));
        loaded = false;
    }

    m_pProfileModel = new CxProfileModel(this);
    if (!m_pProfileModel->loadProfileFromDB(database, productParam("profile_set_id").toInt(),
                                            res->profileIconDir(), res->userProfilePath(),
                                            res->recentProfilePath())) {
        qCWarning(lcTranscoder, "Cannot read the profile catalogue %s", qPrintable(database));
        loaded = false;
    }
    // Starting with an empty catalogue or a filter that refuses every file
    // would look like a working program that cannot do anything.
    if (!loaded)
        OmMessageBox::critical(this, OmProductInfo::instance()->productName(),
                               tr("Failed to load the profile catalogue."),
                               QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
    // A profile's GPU mark needs both the product switch and a system that supports it, the same
    // two conditions that applyGpuSwitches() uses for showing and enabling the button.
    m_pProfileModel->setCUDAShow(OmProductInfo::productSwitch("showCUDAControls") && Mediaglue::isCUDASystemSupported());
    m_pProfileModel->setATIShow(OmProductInfo::productSwitch("showATIControls") && Mediaglue::isATISystemSupported());
    connect(m_pProfileModel, &CxProfileModel::userprofileDelete, this, &MainWindow::curProfileDelete);

    // Chosen once the catalogue is loaded, because the remembered ids are looked up in it. The
    // same index becomes the model's default and the box's first selection, so the two start out
    // equal.
    const QModelIndex start = startProfileIndex();
    m_pProfileModel->setDefaultIndex(start);
    ui->cmbProfile->setProfileModel(m_pProfileModel, start);
}

// The last resort for a profile: the pair of group and item that the product names. The result can
// still be invalid when the catalogue does not hold that pair.
QModelIndex MainWindow::productDefaultProfileIndex() const
{
    if (!m_pProfileModel)
        return QModelIndex();
    return m_pProfileModel->indexByGroupIDAndProfileID(productParam("profile_group_id").toInt(),
                                                       productParam("profile_item_id").toInt());
}

// Picks the profile to start with: the one saved by saveProfiles() at the last quit if it can
// still be found, otherwise the product's default. It uses m_pProfileModel without a null check,
// so the model has to exist first.
QModelIndex MainWindow::startProfileIndex() const
{
    int groupId = 2;
    int profileId = 473;
    QString videoCodec;
    QString audioCodec;
    int width = 0, height = 0, frameRate = 0, videoBitrate = 0, ratioWidth = 0, ratioHeight = 0;
    int sampleRate = 0, audioBitrate = 0, channels = 0;
    // Only a pair that was really remembered and still names a profile counts:
    // a fresh install, or a profile the catalogue no longer has, falls back
    // to the product's default instead of leaving the box empty.
    const bool remembered = OmSettings::instance()->registerProfile(
        groupId, profileId, videoCodec, width, height, frameRate, videoBitrate, ratioWidth,
        ratioHeight, audioCodec, sampleRate, audioBitrate, channels);
    // Group and profile ids each take 16 bits of a model index's internal id, as saveProfiles()
    // unpacks them, hence the upper limit of 65535. Zero and negative ids are refused as well. The
    // group is looked up before the pair is turned into an index.
    if (remembered && groupId >= 1 && groupId <= 65535 && profileId >= 1 && profileId <= 65535
        && m_pProfileModel->groupByID(groupId)) {
        const QModelIndex index = m_pProfileModel->indexByGroupIDAndProfileID(groupId, profileId);
        if (m_pProfileModel->profileByModelIndex(index))
            return index;
    }
    return productDefaultProfileIndex();
}

// Commands on list entries go straight from the action or button to the form; the slots of this
// window handle the profile, track and destination controls, the menus and the conversion. It must
// run once, as a second run would make every handler fire twice.
void MainWindow::makeConnections()
{
    CxVideoForm* form = ui->cxVideoForm;
    connect(ui->btnConvert, &QPushButton::clicked, this, &MainWindow::onPrepareConvertStart);
    connect(form, &CxVideoForm::currentItemChanged, this, &MainWindow::onCurrentItemChanged);
    connect(form, &CxVideoForm::currentItemProfileChanged, this, &MainWindow::onCurrentItemProfileChanged);
    // activated() is emitted for a choice made by the user and not when code changes the index, so
    // restoring the current track does not write it back to the entry.
    connect(ui->cmbAudioTrack, qOverload<int>(&QComboBox::activated), this,
            &MainWindow::onAudioTrackSelectChanged);
    connect(ui->cmbSubtitle, qOverload<int>(&QComboBox::activated), this,
            &MainWindow::onSubtitleSelectChanged);
    connect(ui->cmbProfile, &CxProfileBox::currentItemIndexChanged, this, &MainWindow::onProfileItemChanged);
    connect(ui->btnProfileSetting, &QPushButton::clicked, this, &MainWindow::onBtnProfileSettingClicked);
    connect(ui->btnProfileApplyToAll, &QPushButton::clicked, this,
            &MainWindow::onBtnProfileApplyToAllClicked);
    connect(ui->btnDestinationBrowse, &QPushButton::clicked, this,
            &MainWindow::onBtnDestinationBrowseClicked);
    connect(ui->btnDestinationFolderOpen, &QPushButton::clicked, this,
            &MainWindow::onBtnDestinationFolderOpenClicked);

    connect(ui->actionLoadBDFolder, &QAction::triggered, form, &CxVideoForm::onActLoadBDFolder);
    connect(ui->actionLoadDVDFolder, &QAction::triggered, form, &CxVideoForm::onActLoadDVDFolder);
    connect(ui->actionLoadDVDIFO, &QAction::triggered, form, &CxVideoForm::onActLoadDVDIfos);
    connect(ui->actionAddVideo, &QAction::triggered, form, &CxVideoForm::onActAddVideo);
    connect(ui->actionAddFolder, &QAction::triggered, form, &CxVideoForm::onActAddFolder);
    connect(ui->actionProperties, &QAction::triggered, form, &CxVideoForm::onActProperty);
    connect(ui->actionRename, &QAction::triggered, form, &CxVideoForm::onActRename);
    connect(ui->actionMoveTop, &QAction::triggered, form, &CxVideoForm::onActMoveTop);
    connect(ui->actionMoveUp, &QAction::triggered, form, &CxVideoForm::onActMoveUp);
    connect(ui->actionMoveDown, &QAction::triggered, form, &CxVideoForm::onActMoveDown);
    connect(ui->actionMoveBottom, &QAction::triggered, form, &CxVideoForm::onActMoveBottom);
    connect(ui->actionRemove, &QAction::triggered, form, &CxVideoForm::onActRemove);
    connect(ui->actionClearAll, &QAction::triggered, form, &CxVideoForm::onActRemoveAll);
    connect(ui->actionMerge, &QAction::triggered, form, &CxVideoForm::onActMerge);
    connect(ui->actionCheckAll, &QAction::triggered, form, &CxVideoForm::onActCheckAll);
    connect(ui->actionUncheckAll, &QAction::triggered, form, &CxVideoForm::onActUncheckAll);
    connect(ui->action3D, &QAction::triggered, form, &CxVideoForm::onAct3D);
    connect(ui->actionCrop, &QAction::triggered, form, &CxVideoForm::onActCrop);
    connect(ui->actionEffect, &QAction::triggered, form, &CxVideoForm::onActEffect);
    connect(ui->actionWatermark, &QAction::triggered, form, &CxVideoForm::onActWatermark);
    connect(ui->actionAudio, &QAction::triggered, form, &CxVideoForm::onActAudio);
    connect(ui->actionTrim, &QAction::triggered, form, &CxVideoForm::onActTrim);
    connect(ui->actionCrop2, &QAction::triggered, form, &CxVideoForm::onActCrop);
    connect(ui->actionEffect2, &QAction::triggered, form, &CxVideoForm::onActEffect);
    connect(ui->actionWatermark2, &QAction::triggered, form, &CxVideoForm::onActWatermark);
    connect(ui->actionTrim2, &QAction::triggered, form, &CxVideoForm::onActTrim);
    connect(ui->actionOptions, &QAction::triggered, this, &MainWindow::onActionOptionsClicked);
    connect(form, &CxVideoForm::cmdActPreferences, this, &MainWindow::onActionOptionsClicked);
    connect(ui->menuFile, &QMenu::aboutToShow, this, &MainWindow::onMenuFileAboutToShow);
    // The Edit and Clip menus share one handler, which refreshes the actions of both. The enabled
    // states are worked out when a menu opens, not each time the list changes.
    connect(ui->menuEdit, &QMenu::aboutToShow, this, &MainWindow::onMenuEditAboutToShow);
    connect(ui->menuClip, &QMenu::aboutToShow, this, &MainWindow::onMenuEditAboutToShow);
    connect(ui->menuTools, &QMenu::aboutToShow, this, &MainWindow::onMenuToolsAboutToShow);
    connect(this, &MainWindow::stateConvertChanged, this, &MainWindow::onStateConvertChanged);
    connect(form, &CxVideoForm::contextMenu, this, &MainWindow::onCxVideoViewContextMenu);

    connect(ui->btnLoadDisc, &QToolButton::clicked, form, &CxVideoForm::onBtnLoadDisc);
    connect(ui->btnAddVideo, &QToolButton::clicked, form, &CxVideoForm::onActAddVideo);
    connect(ui->btn3DEdit, &QToolButton::clicked, form, &CxVideoForm::onAct3D);
    connect(ui->btnEdit, &QToolButton::clicked, form, &CxVideoForm::onActEdit);
    connect(ui->btnTrim, &QToolButton::clicked, form, &CxVideoForm::onActTrim);
    connect(ui->btnEffect, &QToolButton::clicked, form, &CxVideoForm::onActEffect);
    connect(ui->btnTrim2, &QToolButton::clicked, form, &CxVideoForm::onActTrim);
    connect(ui->btnCrop, &QToolButton::clicked, form, &CxVideoForm::onActCrop);
    connect(ui->btnAudioEdit, &QToolButton::clicked, form, &CxVideoForm::onActAudio);
    connect(ui->btnPreferences, &QToolButton::clicked, this, &MainWindow::onActionOptionsClicked);
    // toggled() also fires when code changes the check mark. That is how a change accepted in the
    // options dialog reaches the form through setChecked(). The view buttons below use clicked(),
    // which does not fire for setChecked().
    connect(ui->btnCUDAFlag, &QToolButton::toggled, form, &CxVideoForm::onCUDAFlagChanged);
    connect(ui->btnATIFlag, &QToolButton::toggled, form, &CxVideoForm::onATIFlagChanged);
    connect(ui->btnViewList, &QToolButton::clicked, form, &CxVideoForm::onViewListMode);
    connect(ui->btnViewReport, &QToolButton::clicked, form, &CxVideoForm::onViewReportMode);
    connect(ui->cxVideoPlayer, &CxVideoPlayer::previewStarted, this, &MainWindow::onPreviewStarted);
    connect(ui->cxVideoPlayer, &CxVideoPlayer::previewPaused, this, &MainWindow::onPreviewPaused);
    connect(ui->cxVideoPlayer, &CxVideoPlayer::previewStopped, this, &MainWindow::onPreviewStopped);
}

// A null frame is ignored and leaves an earlier one in place. The frame is optional, so its users
// in this class test the pointer first.
void MainWindow::setFrameWindow(OmMainWindowBase* frame)
{
    if (frame)
        m_pFrameWindow = frame;
}

OmMainWindowBase* MainWindow::frameWindow() const
{
    return m_pFrameWindow.data();
}

CxVideoForm* MainWindow::videoForm() const
{
    return ui->cxVideoForm;
}

CxVideoPlayer* MainWindow::videoPlayer() const
{
    return ui->cxVideoPlayer;
}

CxProfileModel* MainWindow::profileModel() const
{
    return m_pProfileModel;
}

CxFileInputFilter* MainWindow::fileInputFilter() const
{
    return m_pFileInputFilter;
}

int MainWindow::listItemCount() const
{
    return ui->cxVideoForm->topLevelItemCount();
}

// False while the constructor is still running, for example while loadCatalogue() shows its error
// message.
bool MainWindow::isConstructed() const
{
    return m_bConstructed;
}

// Tries the box's selection first, then the model's default, then the product's default. Each of
// the first two must still resolve to a profile in the catalogue, so an index whose profile is
// gone is passed over.
QModelIndex MainWindow::currentProfileIndex() const
{
    if (!m_pProfileModel)
        return QModelIndex();
    const QModelIndex boxIndex = ui->cmbProfile->currentItemIndex();
    if (m_pProfileModel->profileByModelIndex(boxIndex))
        return boxIndex;
    const QModelIndex defaultIndex = m_pProfileModel->defaultIndex();
    if (m_pProfileModel->profileByModelIndex(defaultIndex))
        return defaultIndex;
    return productDefaultProfileIndex();
}

// Runs when a user profile is deleted and moves the box to the default if it was showing that
// profile.
void MainWindow::curProfileDelete(const QModelIndex& index)
{
    if (!m_pProfileModel)
        return;
    const QModelIndex current = ui->cmbProfile->currentItemIndex();
    // Only the low 16 bits, the profile id, are compared, so the same profile listed under another
    // group matches too: 0x000201D9 and 0x000501D9 both name profile 473. The box is changed
    // without a guard, so a change it reports is handled like the user's own choice and reaches
    // the current entry.
    if (current.isValid() && (index.internalId() & 0xFFFF) == (current.internalId() & 0xFFFF))
        ui->cmbProfile->setCurrentItemIndex(m_pProfileModel->defaultIndex());
}

QColor MainWindow::profileFlagColor() const
{
    return m_pProfileModel ? m_pProfileModel->flagColor() : QColor();
}

void MainWindow::setProfileFlagColor(const QColor& color)
{
    if (m_pProfileModel)
        m_pProfileModel->setFlagColor(color);
}

// Changes the box from code with one guard lowered, so that onProfileItemChanged() can tell.
// Lowering m_bProfileBoxHandling makes that slot stop after ending the preview; lowering
// m_bProfileBoxToItem lets it update the model's default but not the entry. This works because the
// slot runs inside setCurrentItemIndex(); over a queued connection it would see the guard already
// restored.
void MainWindow::setProfileBoxIndex(const QModelIndex& index, bool* guard)
{
    // The earlier value is put back rather than true, so a nested call does not raise a guard that
    // an outer call still needs lowered.
    const bool saved = *guard;
    *guard = false;
    ui->cmbProfile->setCurrentItemIndex(index);
    *guard = saved;
}

CxVideoModelItem* MainWindow::currentItem() const
{
    // Gone with its entry, and checked against the list for an entry taken
    // out but not deleted yet.
    CxVideoModel* model = ui->cxVideoForm->videoModel();
    return m_pCurrentItem && model && model->isItemValid(m_pCurrentItem) ? m_pCurrentItem.data() : nullptr;
}

// Recomputes the enabled state of the boxes and buttons from the current entry and the form's
// selection. Call it after anything that changes either; a null entry or input simply disables the
// track boxes. Menu actions are handled separately, when their menus open.
void MainWindow::updateActions()
{
    CxVideoForm* form = ui->cxVideoForm;
    CxVideoModelItem* current = currentItem();
    CIInput* input = current ? current->input() : nullptr;
    // Either title tracks or plain audio streams are enough, matching the two ways
    // onCurrentItemChanged() fills this box.
    ui->cmbAudioTrack->setEnabled(input
                                  && (input->titleTrackCount > 0 || input->mediaInfo.audioStreamCount > 0));
    ui->cmbSubtitle->setEnabled(input && input->mediaInfo.textStreamCount > 0);
    // The profile can be chosen when the current entry has exactly one output, or when nothing is
    // selected, in which case the choice only sets the model's default for later use.
    const bool profileChoice = (current && current->outputCount(false) == 1)
                               || form->selectedItemCount() == 0;
    ui->cmbProfile->setEnabled(profileChoice);
    ui->btnProfileSetting->setEnabled(profileChoice);
    ui->btnProfileApplyToAll->setEnabled(profileChoice);
    ui->btnConvert->setEnabled(true);
    if (m_bZenithProduct) {
        ui->btn3DEdit->setEnabled(form->is3DEditCanPerformed());
        ui->btnEdit->setEnabled(form->isEditCanPerformed());
        ui->btnTrim->setEnabled(form->isTrimCanPerformed());
        ui->btnAudioEdit->setEnabled(form->isAudioEditCanPerformed());
    } else {
        ui->btnEdit->setEnabled(form->isEffectCanPerformed());
        ui->btnEffect->setEnabled(form->isEffectCanPerformed());
        ui->btnTrim2->setEnabled(form->isTrimCanPerformed());
        ui->btnCrop->setEnabled(form->isCropCanPerformed());
    }
}

void MainWindow::onMenuFileAboutToShow()
{
    // A hidden window disables its menus. That is the case during a conversion, when
    // onPrepareConvertStart() hides the top window. The state is set again at each opening, so the
    // menu recovers once the window is back.
    ui->menuFile->setEnabled(isVisible());
    if (!isVisible())
        return;
    ui->actionProperties->setEnabled(ui->cxVideoForm->isPropertyCanPerformed());
}

void MainWindow::onMenuEditAboutToShow()
{
    ui->menuEdit->setEnabled(isVisible());
    ui->menuClip->setEnabled(isVisible());
    if (!isVisible())
        return;
    CxVideoForm* form = ui->cxVideoForm;
    CxVideoModelItem* current = currentItem();
    ui->actionTrim->setEnabled(form->isTrimCanPerformed());
    ui->actionTrim2->setEnabled(form->isTrimCanPerformed());
    ui->action3D->setEnabled(form->is3DEditCanPerformed());
    ui->actionCrop->setEnabled(form->isCropCanPerformed());
    ui->actionCrop2->setEnabled(form->isCropCanPerformed());
    ui->actionEffect->setEnabled(form->isEffectCanPerformed());
    ui->actionEffect2->setEnabled(form->isEffectCanPerformed());
    ui->actionWatermark->setEnabled(form->isWatermarkCanPerformed());
    ui->actionWatermark2->setEnabled(form->isWatermarkCanPerformed());
    ui->actionAudio->setEnabled(form->isAudioEditCanPerformed());
    ui->actionRename->setEnabled(form->isRenameCanPerformed());
    // Moving up needs an entry above it and moving down one below. An only child is both first and
    // last, so all four move actions are disabled for it.
    const bool canMoveUp = current && !form->isFirstChildItem(current);
    const bool canMoveDown = current && !form->isLastChildItem(current);
    ui->actionMoveTop->setEnabled(canMoveUp);
    ui->actionMoveUp->setEnabled(canMoveUp);
    ui->actionMoveDown->setEnabled(canMoveDown);
    ui->actionMoveBottom->setEnabled(canMoveDown);
    ui->actionRemove->setEnabled(form->isRemoveCanPerformed());
    ui->actionClearAll->setEnabled(form->hasItems());
    ui->actionMerge->setEnabled(form->topLevelItemCount() != 0);
    ui->actionCheckAll->setEnabled(form->isCheckAllCanPerformed());
    ui->actionUncheckAll->setEnabled(form->isUncheckAllCanPerformed());
}

void MainWindow::onMenuToolsAboutToShow()
{
    ui->menuTools->setEnabled(isVisible());
}

// The context menu holds the same action objects as the File, Edit and Clip menus, so the handlers
// of those menus bring it up to date.
void MainWindow::onContextMenuAboutToShow()
{
    onMenuFileAboutToShow();
    onMenuEditAboutToShow();
}

// The options cannot be opened while a conversion runs. The signal comes from
// onPrepareConvertStart(), once with true and once with false.
void MainWindow::onStateConvertChanged(bool converting)
{
    ui->actionOptions->setEnabled(!converting);
}

void MainWindow::onPreviewStarted()
{
    updateActions();
}

void MainWindow::onPreviewPaused()
{
}

void MainWindow::onPreviewStopped(bool)
{
    updateActions();
}

// Receives changes of the profile box, whether made by the user or by code. The preview stops in
// every case; the guards then decide whether the choice goes to the current entry and to the
// model's default.
void MainWindow::onProfileItemChanged(const QModelIndex& index)
{
    ui->cxVideoForm->stopPreview();
    if (!m_bProfileBoxHandling || !m_pProfileModel)
        return;
    CxVideoModelItem* current = currentItem();
    if (current && m_bProfileBoxToItem) {
        QString message;
        // When the entry refuses the profile, the box goes back to the one the entry still has.
        // The guard is lowered for that step, because otherwise the correction would come back
        // here as a new choice. The default is left alone.
        if (!current->setProfileIndex(index, nullptr, false, false, message)) {
            setProfileBoxIndex(current->profileIndex(), &m_bProfileBoxHandling);
            return;
        }
    }
    // Reached without a current entry as well, so a profile picked while the list is empty is kept
    // as the model's default.
    m_pProfileModel->setDefaultIndex(index);
}

// The opposite direction: the entry's profile changed and the box follows. Changes of entries
// other than the current one are ignored. The guard on writing to the entry is lowered, since the
// entry already has this profile, while the default is still updated.
void MainWindow::onCurrentItemProfileChanged(CxVideoModelItem* pItem)
{
    if (!pItem || pItem != m_pCurrentItem)
        return;
    ui->cxVideoForm->stopPreview();
    setProfileBoxIndex(pItem->profileIndex(), &m_bProfileBoxToItem);
}

void MainWindow::onBtnDestinationBrowseClicked()
{
    const QString current = ui->editDestination->text();
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Select Output Folder"), current,
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    // An empty result means the dialog was cancelled. The dialog returns forward slashes while the
    // field holds the system's form, so the path is converted before comparing.
    if (folder.isEmpty() || QDir::toNativeSeparators(folder) == current)
        return;
    if (OmFileUtils::isFolderPathWritable(folder)) {
        ui->editDestination->setText(OmFileUtils::makeOSLikePath(folder));
        return;
    }
    OmMessageBox::information(this, OmProductInfo::instance()->productName(),
                              tr("\"%1\" is not writable, Please select another one.")
                                  .arg(OmFileUtils::makeOSLikePath(folder)),
                              QMessageBox::Ok, QMessageBox::NoButton);
}

void MainWindow::onReplyFinished()
{
    // The reply can arrive before construction has ended, for instance while an error message in
    // loadCatalogue() keeps events running. The slot then tries again every 100 ms until
    // m_bConstructed is set.
    if (!m_bConstructed) {
        QTimer::singleShot(100, this, &MainWindow::onReplyFinished);
        return;
    }
    const QString address = m_pPopUrl ? m_pPopUrl->takePreviewUrl() : QString();
    if (!address.isEmpty())
        OmWebAddress::open(address);
}

void MainWindow::onActionOptionsClicked()
{
    QWidget* top = window();
    OptionDialog dialog(top);
    dialog.loadSettings();
    // Shown once off screen so that it has its real size before it is centred.
    dialog.move(-10000, -10000);
    dialog.setModal(true);
    dialog.show();
    // Handling the pending events lets the layout settle, so width() and height() below are the
    // real ones. With the window at x = 100 and 1000 wide, a dialog 600 wide goes to 100 + (1000 -
    // 600) / 2 = 300.
    QCoreApplication::processEvents();
    dialog.move(top->x() + (top->width() - dialog.width()) / 2, top->y() + (top->height() - dialog.height()) / 2);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Accepting the dialog puts the folder from the settings into the field, in place of whatever
    // was chosen there before.
    ui->editDestination->setText(OmFileUtils::makeOSLikePath(OmSettings::instance()->outputVideoDir()));
    ui->editDestination->setCursorPosition(0);
    // A button disabled for lack of system support keeps its mark. For an enabled one, a changed
    // mark emits toggled() and so tells the form about the new setting.
    if (ui->btnCUDAFlag->isEnabled())
        ui->btnCUDAFlag->setChecked(AppSettings::cudaEnabled());
    if (ui->btnATIFlag->isEnabled())
        ui->btnATIFlag->setChecked(AppSettings::atiEnabled());
}

void MainWindow::onBtnDestinationFolderOpenClicked()
{
    const QString folder = QDir::fromNativeSeparators(ui->editDestination->text());
    // An empty path must stop here, because QDir would take it for the current directory.
    if (folder.isEmpty())
        return;
    if (!QDir(folder).exists() && !QDir().mkpath(folder)) {
        qCWarning(lcTranscoder, "Cannot create the output folder %s", qPrintable(folder));
        OmFileUtils::openLocalFolderOrTell(this, folder);
        return;
    }
    OmFileUtils::openLocalFolderOrTell(this, folder);
}

// Reads the two values that savePreviewVolume() writes. Without saved settings the sound is on at
// volume 100.
void MainWindow::loadPreviewVolume()
{
    OmSettings* settings = OmSettings::instance();
    const bool enabled = settings->applicationParam(QLatin1String(OmSettingKeys::PreviewSoundOn), true).toBool();
    const int volume = settings->applicationParam(QLatin1String(OmSettingKeys::PreviewVolume), 100).toInt();
    ui->cxVideoPlayer->setPreviewVolume(enabled, volume);
}

void MainWindow::savePreviewVolume()
{
    int volume = 100;
    const bool enabled = ui->cxVideoPlayer->previewVolume(volume);
    OmSettings* settings = OmSettings::instance();
    settings->setApplicationParam(QLatin1String(OmSettingKeys::PreviewSoundOn), enabled);
    settings->setApplicationParam(QLatin1String(OmSettingKeys::PreviewVolume), volume);
}

// Writes the user and recent profile files and remembers the box's current profile for
// startProfileIndex(). The result covers the two files only; having no profile to remember does
// not count as a failure. It is called on quitting and also before a shut-down at the end of a
// conversion.
bool MainWindow::saveProfiles()
{
    bool written = true;
    CxVideoModel* model = ui->cxVideoForm->videoModel();
    CxProfileModel* catalogue = model ? model->profileModel() : nullptr;
    if (catalogue) {
        OmResourceMgr* res = OmResourceMgr::instance();
        written = catalogue->saveUserProfiles(res->userProfilePath());
        // The call stands before && so that the recent profiles are written even when saving the
        // user profiles failed.
        written = catalogue->saveRecentUsedProfiles(res->recentProfilePath()) && written;
    }
    if (!m_pProfileModel)
        return written;
    // The internal id carries the group in its upper 16 bits and the profile in its lower 16. For
    // example, 0x000201D9 splits into group 2 and profile 473. An invalid index has id 0, which
    // gives 0 for both.
    const quint32 id = quint32(ui->cmbProfile->currentItemIndex().internalId());
    const int groupId = int((id >> 16) & 0xFFFF);
    const int profileId = int(id & 0xFFFF);
    // The profile is looked up by its own id, and its main settings are stored beside the pair of
    // ids. When no profile has that id, the earlier remembered one stays as it was.
    if (const CxProfileItem* p = m_pProfileModel->profileByID(profileId)) {
        OmSettings::instance()->setRegisterProfile(
            groupId, profileId, p->videoCodecName, p->width, p->height, p->frameRate,
            p->videoBitRate, p->displayRatioWidth, p->displayRatioHeight, p->audioCodecName,
            p->sampleRate, p->audioBitRate, p->channel);
    }
    return written;
}

// Asks only when the list holds entries; an empty list quits without a question. Any answer but
// Yes cancels and saves nothing. On the way out everything is saved, and a failed save does not
// hold up the quit, as saveOnQuit() has already told the user. The parent is the window over which
// the messages appear.
bool MainWindow::confirmQuit(QWidget* parent, const QString& question)
{
    if (listItemCount() > 0
        && OmMessageBox::question(parent, OmProductInfo::instance()->productName(), question,
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
                                  QMessageBox::Cancel)
               != QMessageBox::Yes)
        return false;
    saveOnQuit(parent);
    return true;
}

// Performs the steps of quitting in a fixed order: end the preview, save, then unload the engine's
// plug-ins. The warning comes last, so the volume is stored and the plug-ins are gone before the
// user has to answer it.
bool MainWindow::saveOnQuit(QWidget* messageParent)
{
    // The engine's plug-ins go last, so no preview may still hold them.
    ui->cxVideoForm->stopPreview();
    const bool written = saveProfiles();
    savePreviewVolume();
    Mediaglue::unLoadSEPlugin();
    if (!written)
        OmMessageBox::warning(messageParent, OmProductInfo::instance()->productName(),
                              tr("Failed to save the user defined profiles."), QMessageBox::Ok,
                              QMessageBox::Ok);
    return written;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (confirmQuit(this, tr("Are you sure to quit?")))
        event->accept();
    else
        event->ignore();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    CxFileDrop::acceptDrag(event);
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event)
{
    CxFileDrop::acceptDrag(event);
}

// Takes the paths from the event and passes the local files on through fileDropped(); this window
// adds nothing to the list itself. A drop without local files emits no signal.
void MainWindow::dropEvent(QDropEvent* event)
{
    QStringList paths;
    if (!CxFileDrop::takeDrop(event, paths))
        return;
    // Only local files can be added.
    const QStringList files = CxFileDrop::localFiles(paths);
    if (!files.isEmpty())
        emit fileDropped(files);
}

// Puts the focus on the destination field whenever the window appears, replacing the focus that
// applySwitchRules() gave to a button.
void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    ui->editDestination->setFocus();
}

// Switches the texts when the language changes. retranslateUi() covers what the form file defines;
// the submenus made in code and the texts in the track boxes need the two calls after it. Passing
// true forces the boxes to be rebuilt although the entry is still the same.
void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && ui) {
        ui->retranslateUi(this);
        retranslateMenus();
        onCurrentItemChanged(m_pCurrentItem, true);
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::retranslateMenus()
{
    // The submenus exist only for the kinds of disc the product enables, so each is tested first.
    if (m_pMenuLoadBD)
        m_pMenuLoadBD->setTitle(tr("Load BD &Disc"));
    if (m_pMenuLoadDVD)
        m_pMenuLoadDVD->setTitle(tr("Load DVD Di&sc"));
}

// Makes an entry the current one and rebuilds the profile, audio and subtitle boxes from it. A
// null entry empties the track boxes and shows the model's default profile. The same entry without
// changed data needs no more than updateActions(), which spares the rebuild.
void MainWindow::onCurrentItemChanged(CxVideoModelItem* pItem, bool bDataChanged)
{
    // While the form is moving an entry, its changes of selection are ignored and the current
    // entry stays as it is.
    if (ui->cxVideoForm->isMovingItem())
        return;
    if (pItem == m_pCurrentItem && !bDataChanged) {
        updateActions();
        return;
    }
    m_pCurrentItem = pItem;
    CIInput* input = nullptr;
    QMap<int, CI_AudioInfo>* audioMap = nullptr;
    QMap<int, CI_Subtitle>* subtitleMap = nullptr;
    QModelIndex profile;
    if (pItem) {
        input = pItem->input();
        pItem->getAudioInputsEx(&audioMap);
        pItem->getSubtitleEx(&subtitleMap);
        // An entry without outputs of its own shows its parent's profile. The valid profile found
        // becomes the model's default, so it stays in the box after the entry is deselected, when
        // the default is read below.
        if (pItem->outputCount(false) != 0)
            profile = pItem->profileIndex();
        else if (pItem->parentItem())
            profile = pItem->parentItem()->profileIndex();
        if (m_pProfileModel && profile.isValid())
            m_pProfileModel->setDefaultIndex(profile);
    } else if (m_pProfileModel) {
        profile = m_pProfileModel->defaultIndex();
    }
    // The guard keeps a box change from being written back to the entry. An invalid profile leaves
    // the box as it was.
    if (profile.isValid())
        setProfileBoxIndex(profile, &m_bProfileBoxHandling);

    // Filling the choices must not reach the entry as the user's choice.
    const QSignalBlocker audioBlocker(ui->cmbAudioTrack);
    const QSignalBlocker subtitleBlocker(ui->cmbSubtitle);
    ui->cmbAudioTrack->clear();
    ui->cmbSubtitle->clear();
    if (!input) {
        updateActions();
        return;
    }
    OmResourceMgr* res = OmResourceMgr::instance();
    // The codes sit in fixed-size arrays, so qstrnlen() bounds the read by the array's size in
    // case no terminating zero is present. A code without a known name becomes "Unknown".
    auto languageName = [res](const char* code, std::size_t size) {
        const QString name = res->longLanguage(QString::fromUtf8(code, int(qstrnlen(code, size))));
        return name.isEmpty() ? tr("Unknown") : name;
    };
    auto text = [](const char* value, std::size_t size) { return QString::fromUtf8(value, int(qstrnlen(value, size))); };
    // Builds the label of an audio stream. Details from the disc's track map win when it knows the
    // stream's id; otherwise the stream's own fields are used. Ids are shown in hexadecimal, so
    // 128 appears as 0x80.
    auto audioText = [&](const AVAudioStreamInfo& stream) {
        // Disc track maps are keyed by the stream number the disc gives it.
        const int id = stream.audio_id;
        if (audioMap && audioMap->contains(id)) {
            const CI_AudioInfo info = audioMap->value(id);
            return tr("%1 %2 %3ch (0x%4)")
                .arg(languageName(info.language, sizeof(info.language)), text(info.codec, sizeof(info.codec)))
                .arg(stream.channels)
                .arg(QString::number(info.id, 16))
                .trimmed();
        }
        return tr("%1 %2 %3 (0x%4)")
            .arg(languageName(stream.language, sizeof(stream.language)),
                 text(stream.channels_desc, sizeof(stream.channels_desc)), text(stream.codec, sizeof(stream.codec)),
                 QString::number(id, 16))
            .trimmed();
    };
    // The number stored with each item depends on the input. With title tracks it is the position
    // of the title, labelled by its first audio stream; otherwise it is the stream_index of the
    // audio stream. input->audioStream has to use the same numbering for findData() below to find
    // it. The counts are capped at 8 titles and 64 streams.
    if (input->hasTitleTracks && input->titleTrackCount > 0) {
        const int count = std::min(input->titleTrackCount, 8);
        for (int i = 0; i < count; ++i) {
            const AVFileMediaInfo& info = input->titleTracks[i].mediaInfo;
            if (info.audioStreamCount > 0)
                ui->cmbAudioTrack->addItem(audioText(info.audioStreams[0]), i);
            else
                ui->cmbAudioTrack->addItem(tr("Unknown"), i);
        }
    } else {
        const int count = std::min(input->mediaInfo.audioStreamCount, 64);
        for (int i = 0; i < count; ++i) {
            const AVAudioStreamInfo stream = input->mediaInfo.audioStreams[i];
            ui->cmbAudioTrack->addItem(audioText(stream), stream.stream_index);
        }
    }
    // "No Audio" needs a video stream to be left over, a product that is not limited to audio, and
    // an entry that allows it for this profile. It is stored as -1.
    if (input->mediaInfo.videoStreamCount > 0 && productParam("isOnlyAudioOutput") != QLatin1String("1")
        && pItem->isDisableAudioCanPerformed(profile))
        ui->cmbAudioTrack->addItem(tr("No Audio"), -1);
    // findData() returns -1 when no item carries the input's track, which leaves the box without a
    // selection.
    ui->cmbAudioTrack->setCurrentIndex(ui->cmbAudioTrack->findData(input->audioStream));

    const int subtitles = std::min(input->mediaInfo.textStreamCount, 64);
    for (int i = 0; i < subtitles; ++i) {
        const AVSubtitleStreamInfo stream = input->mediaInfo.textStreams[i];
        const int number = stream.subtitle_id;
        QString language = languageName(stream.language, sizeof(stream.language));
        int shownId = number;
        // The disc's map may replace the language and the number shown, but the item still stores
        // stream_index, so the choice sent to the entry does not depend on the label.
        if (subtitleMap && subtitleMap->contains(number)) {
            const CI_Subtitle info = subtitleMap->value(number);
            language = languageName(info.language, sizeof(info.language));
            shownId = info.id;
        }
        ui->cmbSubtitle->addItem(tr("%1 (0x%2)").arg(language, QString::number(shownId, 16)).trimmed(),
                                 stream.stream_index);
    }
    // Offered for every input, even one without subtitles, and stored as -1 like the missing audio
    // track.
    ui->cmbSubtitle->addItem(tr("No Subtitle"), -1);
    ui->cmbSubtitle->setCurrentIndex(ui->cmbSubtitle->findData(input->subtitleStream));
    updateActions();
}

// Sends the number stored with the item to the entry, not the item's position: a title position, a
// stream index, or -1 for no audio. currentItem() is used so that an entry already taken out of
// the list is not changed.
void MainWindow::onAudioTrackSelectChanged(int position)
{
    CxVideoModelItem* current = currentItem();
    if (!current || position < 0)
        return;
    ui->cxVideoForm->setItemAudioTrack(current, ui->cmbAudioTrack->itemData(position).toInt());
}

void MainWindow::onSubtitleSelectChanged(int position)
{
    CxVideoModelItem* current = currentItem();
    if (!current || position < 0)
        return;
    ui->cxVideoForm->setItemSubtitleTrack(current, ui->cmbSubtitle->itemData(position).toInt());
}

// Reached only through list entries, discs, the conversion road and the
// preferences, which arrive with their own handling.

void MainWindow::onBtnProfileApplyToAllClicked()
{
    ui->cxVideoForm->applyProfile2All(ui->cmbProfile->currentItemIndex(), m_pCurrentItem);
}

// Opens the settings dialog for the box's profile and, once it is accepted with changes, applies
// the result to the box and the current entry. Without an entry the dialog works on the profile
// alone, and only the box and the default change.
void MainWindow::onBtnProfileSettingClicked()
{
    ui->cxVideoForm->stopPreview();
    // The dialog runs its own event loop, during which the entry can be deleted. The QPointer
    // turns null then and is tested again afterwards.
    QPointer<CxVideoModelItem> entry(m_pCurrentItem);
    // Copies: the dialog reads them through its whole run, whatever the list
    // does to the entry meanwhile.
    auto input = std::make_unique<CIInput>();
    auto output = std::make_unique<COOutput>();
    mgClear(*input);
    mgClear(*output);
    CIInput* related = nullptr;
    COOutput* relatedOutput = nullptr;
    CxVideoModel* model = ui->cxVideoForm->videoModel();
    // All the parts must be present, or the dialog gets null for both records rather than cleared
    // structures that look like real data.
    const bool records =
        entry && model && model->getProfileRelatedInputOutput(entry, related, relatedOutput) && related && relatedOutput;
    if (records) {
        *input = *related;
        *output = *relatedOutput;
    }
    // Whether looping is on is read from the text of the first output's extra parameters, where
    // "-loop 0" stands for it.
    const COOutput* first = entry ? entry->output(0, false) : nullptr;
    const bool loop = first && mgText(first->extraParams).contains("-loop 0");

    CxProfileSettingDlg dialog(this);
    dialog.init(m_pProfileModel, ui->cmbProfile->currentItemIndex(), records ? input.get() : nullptr,
                records ? output.get() : nullptr, loop);
    dialog.setCheckProfileUsableCallBack(&MainWindow::checkProfileUsable, this);
    dialog.adjuestDlgSizeAndShow(window());
    if (dialog.exec() != QDialog::Accepted || !dialog.isModified())
        return;
    // The box changes first, with writing to the entry held back, so the entry receives the
    // profile once, together with the user's settings, in the last step. Otherwise it would first
    // take the plain profile.
    const QModelIndex selected = dialog.selectedItemIndex();
    if (!CxProfileView::isSameEntry(selected, ui->cmbProfile->currentItemIndex()))
        setProfileBoxIndex(selected, &m_bProfileBoxToItem);
    // The settings belong to the entry the dialog was opened for. When that entry is gone, or
    // another became current meanwhile, they are not applied.
    if (!entry || entry != m_pCurrentItem)
        return;
    CxProfileItem settings;
    dialog.getUserSettings(&settings);
    QString message;
    entry->setProfileIndex(selected, &settings, false, false, message);
}

// A static callback for the settings dialog, which hands back this window as userData. Without a
// current entry there is nothing a profile could conflict with, so it is accepted.
bool MainWindow::checkProfileUsable(void* userData, CxProfileItem* profile)
{
    auto* window = static_cast<MainWindow*>(userData);
    if (!window || !window->m_pCurrentItem)
        return true;
    QString message;
    return window->m_pCurrentItem->checkProfileUsablity(profile, false, true, message);
}

// Estimates the size of one output made from several inputs joined together. A fixed video rate is
// multiplied by the total length; an automatic one is worked out for each input. At 4,000,000
// bit/s video and 192,000 bit/s audio, a minute takes 60 * 524,000 = 31,440,000 bytes.
qint64 MainWindow::estimatedOutputBytes(const COOutput& output, const CIInput* inputs, int count)
{
    qint64 seconds = 0;
    qint64 videoBitRate = output.videoBitrate;
    const bool autoRate = videoBitRate <= 0 && output.audioFormat != 1;
    const qint64 fallbackRate =
        autoRate ? Mediaglue::defaultVideoBitRate(output.videoCodec, output.formatName) : 0;
    qint64 videoBits = 0;
    for (int i = 0; i < count; ++i) {
        const CIInput& in = inputs[i];
        // A trim length under half a second counts as no trim, and the full duration is used.
        const double length = in.trimLength < 0.5 ? in.mediaInfo.duration : in.trimLength;
        const qint64 before = seconds;
        // The running total is cut to whole seconds after each input, so two inputs of 10.6 s make
        // 10 and then 20.
        seconds = qint64(double(seconds) + length);
        if (!autoRate)
            continue;
        // "Auto" encodes near the source's rate, scaled by the picture's area;
        // a source that tells none gets the encoder's default.
        const AVFileMediaInfo& media = in.mediaInfo;
        qint64 rate = fallbackRate;
        if (media.video_bit_rate > 0) {
            const qint64 sourceArea = qint64(media.width) * media.height;
            const qint64 width = output.width > 0 ? output.width : media.width;
            const qint64 height = output.height > 0 ? output.height : media.height;
            // A source of 8,000,000 bit/s at 1920x1080 converted to 1280x720 gives 8,000,000 *
            // 921,600 / 2,073,600 = 3,555,555 bit/s. A source without a known size keeps its rate
            // unscaled, which also avoids a division by zero.
            rate = sourceArea > 0 ? qint64(double(media.video_bit_rate) * double(width * height) / double(sourceArea))
                                  : qint64(media.video_bit_rate);
        }
        // An input without video adds to the length, and so to the audio part, but not to the
        // video bits.
        if (media.video_count > 0)
            videoBits += (seconds - before) * rate;
    }
    if (!autoRate)
        return seconds * ((qint64(output.videoBitrate) + qint64(output.audioBitrate)) / 8);
    return videoBits / 8 + seconds * (qint64(output.audioBitrate) / 8);
}

// Adds up the estimates for the whole conversion list and compares them with the free space at the
// destination. It returns true to go on, either because there is room, because the free space is
// unknown, or because the user agreed. Entries without an output or inputs add nothing.
bool MainWindow::checkDiskSpace(const QString& folder, const QList<QModelIndex>& list)
{
    CxVideoModel* model = ui->cxVideoForm->videoModel();
    qint64 estimate = 0;
    for (const QModelIndex& index : list) {
        CxVideoModelItem* entry = model ? model->itemByModelIndex(index) : nullptr;
        const COOutput* output = entry ? entry->output(0, true) : nullptr;
        if (!output)
            continue;
        // The first call, without a buffer, returns the number of inputs and the second fills the
        // buffer. The smaller of the two counts is used, so the estimate does not read beyond the
        // vector.
        const int count = entry->inputList(nullptr, 0);
        if (count <= 0)
            continue;
        std::vector<CIInput> inputs(static_cast<std::size_t>(count));
        const int got = entry->inputList(inputs.data(), count);
        estimate += estimatedOutputBytes(*output, inputs.data(), std::min(got, count));
    }
    // canonicalPath() is empty for a folder that does not exist; the path as given is used then.
    const QString path = QDir(folder).canonicalPath().isEmpty() ? folder : QDir(folder).canonicalPath();
    const qint64 free = CxDesktopServices::freeBytes(path);
    if (free < 0) {
        qCWarning(lcTranscoder, "Free space of %s unknown; converting without the check.", qPrintable(path));
        return true;
    }
    // Both sides are cut to whole mebibytes and must differ by at least 2. With 500.9 free and
    // 498.9 needed, 500 - 498 = 2 passes without a question; with 499.9 needed, 500 - 499 = 1
    // makes it ask.
    if (free / 1048576 - estimate / 1048576 >= 2)
        return true;
    const QString mount = QStorageInfo(path).rootPath().isEmpty() ? path : QStorageInfo(path).rootPath();
    return OmMessageBox::question(this, OmProductInfo::instance()->productName(),
                                  tr("%1 Disk space may be inadequate,Are you sure to continue?").arg(mount),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

// Runs a whole conversion, from the checks to the return of the main window. Everything that can
// call it off comes before the window is hidden, so those early returns have no state to undo.
// From then on, each step that changes the window's state has its counterpart after exec().
void MainWindow::onPrepareConvertStart()
{
    CxVideoForm* form = ui->cxVideoForm;
    CxVideoModel* model = form->videoModel();
    const QString title = tr("Conversion");
    if (!form->canPerformConvert() || !model) {
        OmMessageBox::information(this, title,
                                  form->topLevelItemCount() != 0 ? tr("Please check file(s) to convert.")
                                                                 : tr("Please add file(s)."),
                                  QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    // This window shows no message of its own for this case; it just stops before anything is
    // changed.
    if (!form->isAllItemsConvertable())
        return;
    form->stopPreview();
    const QString folder = ui->editDestination->text();
    if (!QDir(folder).exists() && !QDir().mkpath(folder))
        qCWarning(lcTranscoder, "Cannot create the destination %s", qPrintable(folder));

    const QString product = OmProductInfo::instance()->productName();
    auto dlg = std::make_unique<TranscoderDlg>();
    dlg->setOutputDir(folder);
    dlg->setWindowTitle(product);
    QList<QModelIndex> list;
    // createConvertItemList() fills both the list and the total length, which the dialog receives
    // further down as whole units.
    double total = 0;
    if (!model->createConvertItemList(list, total, this, folder) || list.isEmpty())
        return;
    if (!checkDiskSpace(folder, list))
        return;

    QWidget* top = window();
    top->hide();
    m_bConverting = true;
    emit stateConvertChanged(true);
    if (m_pFrameWindow)
        m_pFrameWindow->setMainWindowInteractionEnabled(false);
    // While the main window is hidden, the progress dialog takes its place as the program's
    // top-level window.
    OmSingleInstance::instance()->setTopLevelWidget(dlg.get());
    // A shut-down at the end must not lose what quitting would have saved.
    connect(dlg.get(), &TranscoderDlg::aboutToShutDown, this, [this] {
        saveProfiles();
        savePreviewVolume();
        if (m_pFrameWindow)
            m_pFrameWindow->saveWindowPos();
    });
    dlg->setWindowTitle(product);
    dlg->setVideoModel(model);
    dlg->setTotalLength(int(total));
    dlg->adjustSize();
    dlg->setModal(true);
    dlg->setConvertList(list);
    dlg->show();
    dlg->startConvert();
    dlg->setModal(false);
    dlg->exec();

    // The timer fires after control is back in the event loop, so disc entries are removed once
    // this function has finished and the main window is shown again.
    QTimer::singleShot(1, this, &MainWindow::postConvertRemoveDiscItems);
    emit stateConvertChanged(false);
    if (m_pFrameWindow)
        m_pFrameWindow->setMainWindowInteractionEnabled(true);
    m_bConverting = false;
    top->show();
    // The dialog is destroyed when this function returns, so the single-instance object must be
    // pointed back at the main window before that.
    OmSingleInstance::instance()->setTopLevelWidget(top);
}

// Builds the menu at the first request and reuses it afterwards, so the product switches are read
// once for it. The actions and drive submenus are those of the main menus, which keeps texts and
// enabled states the same in both.
void MainWindow::onCxVideoViewContextMenu(const QPoint&)
{
    if (!m_pContextMenu) {
        m_pContextMenu = new QMenu(this);
        m_pContextMenu->setObjectName(QStringLiteral("menuContext"));
        if (OmProductInfo::productSwitch("enableBDInput")) {
            if (m_pMenuLoadBD)
                m_pContextMenu->addMenu(m_pMenuLoadBD);
            m_pContextMenu->addAction(ui->actionLoadBDFolder);
            m_pContextMenu->addSeparator();
        }
        if (OmProductInfo::productSwitch("enableDVDInput")) {
            if (m_pMenuLoadDVD)
                m_pContextMenu->addMenu(m_pMenuLoadDVD);
            m_pContextMenu->addAction(ui->actionLoadDVDFolder);
            m_pContextMenu->addAction(ui->actionLoadDVDIFO);
            m_pContextMenu->addSeparator();
        }
        if (OmProductInfo::productSwitch("enableVideoInput")) {
            m_pContextMenu->addAction(ui->actionAddVideo);
            m_pContextMenu->addAction(ui->actionAddFolder);
            m_pContextMenu->addSeparator();
        }
        m_pContextMenu->addAction(ui->actionRename);
        m_pContextMenu->addSeparator();
        m_pContextMenu->addActions({ ui->actionMoveTop, ui->actionMoveUp, ui->actionMoveDown, ui->actionMoveBottom });
        m_pContextMenu->addSeparator();
        m_pContextMenu->addActions({ ui->actionRemove, ui->actionClearAll });
        m_pContextMenu->addSeparator();
        m_pContextMenu->addAction(ui->actionMerge);
        m_pContextMenu->addSeparator();
        m_pContextMenu->addActions({ ui->actionCheckAll, ui->actionUncheckAll });
        m_pContextMenu->addSeparator();
        m_pContextMenu->addAction(ui->actionProperties);
        connect(m_pContextMenu, &QMenu::aboutToShow, this, &MainWindow::onContextMenuAboutToShow);
    }
    // The position passed by the signal is not used; the menu opens at the mouse cursor, in the
    // global coordinates popup() expects. popup() returns at once, without waiting for a choice.
    m_pContextMenu->popup(QCursor::pos());
}
