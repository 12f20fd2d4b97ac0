/*
 * Joins the list of input files to its tool bar, the preview player and the edit dialogs. The
 * model's signals choose between the getting-started page and the list, and refresh the buttons.
 * The view's selection sets m_pCurrentItem, on which the availability checks, the preview and the
 * edit commands depend. That is a plain pointer to an item of the model, so the handlers of model
 * changes drop it once the model no longer knows it. Adding, merging and removing stop the preview
 * before they touch the model. Main window, player and input filter are handed in by setters.
 */
#include "cxvideoform.h"

#include "appsettings.h"
#include "cxdiagnosticcommands.h"
#include "cxvideoitempropertydlg.h"
#include "cxfiledrop.h"
#include "cxvideomodel.h"
#include "cxvideomodelitem.h"
#include "cxvideoplayer.h"
#include "cxvideoview.h"
#include "cxfileinputfilter.h"
#include "cxtrimeditdialog.h"
#include "cxvideoeditdialog.h"
#include "cxvideoeditdlg.h"
#include "cxvideoeditor.h"
#include "gettingstartedfrm.h"
#include "mainwindow.h"
#include "mediaglue_records.h"
#include "ommodalscript.h"
#include "omproductinfo.h"
#include "omaccessiblenames.h"
#include "omresourcemgr.h"
#include "omwaitingwidget.h"
#include "ommessagebox.h"

#include <QAction>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* makeBarButton(QWidget* parent, const char* name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    return button;
}

// A layout without spacing or margins, named as the skin and tests know it.
QVBoxLayout* makeTightLayout(QWidget* owner, const char* name)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// Runs a file or folder dialog through the shell's modal seam, so scripted
// runs choose without a window waiting for a click; empty when cancelled.
QStringList chooseFromDialog(QFileDialog& dialog)
{
    if (OmModalScript::execDialog(&dialog) != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

} // namespace

CxVideoForm::CxVideoForm(QWidget* parent)
    : QFrame(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CxVideoForm"));
    resize(485, 232);
    // Creates the widgets that the rest of the constructor uses. The model does not exist yet at
    // this point, so nothing up to its creation below may need it.
    buildForm();
    m_pView->installEventFilter(this);

    const OmProductInfo* info = OmProductInfo::instance();
    m_bZenith = OmProductInfo::productSwitch("zenithProduct");
    const bool fileInput = OmProductInfo::productSwitch("enableVideoInput");
    // Presets the page that runEditCommand hands to the routing table, for this one combination of
    // product switch and profile item; a later Edit command can overwrite it.
    if (OmProductInfo::productSwitch("ProfileChangeDisabled")
        && info->extendParam(QStringLiteral("profile_item_id")).toInt() == 473)
        m_nLastEditPage = 2;

    m_pBtnBDPlaylistMode->hide();
    m_pBtnBDFileMode->hide();
    // Both pages accept drops or neither does: the getting-started page is the target while the
    // list is empty, the view afterwards.
    m_pGettingStarted->setAcceptDrops(fileInput);
    m_pView->setAcceptDrops(fileInput);
    chooseViewMode();
    m_pGettingStarted->setStyleSheet(gettingStartedStyleSheet());

    connect(m_pBtnMerge, &QToolButton::clicked, this, &CxVideoForm::onActMerge);
    connect(m_pBtnRename, &QToolButton::clicked, this, &CxVideoForm::onActRename);
    connect(m_pBtnRemove, &QToolButton::clicked, this, &CxVideoForm::onActRemove);
    connect(m_pBtnRemoveAll, &QToolButton::clicked, this, &CxVideoForm::onActRemoveAll);
    connect(m_pBtnProperties, &QToolButton::clicked, this, &CxVideoForm::onActProperty);
    connect(m_pBtnMoveUp, &QToolButton::clicked, this, &CxVideoForm::onActMoveUp);
    connect(m_pBtnMoveDown, &QToolButton::clicked, this, &CxVideoForm::onActMoveDown);
    connect(m_pBtnBDPlaylistMode, &QToolButton::clicked, this, &CxVideoForm::onBtnBDPlaylistModeClicked);
    connect(m_pBtnBDFileMode, &QToolButton::clicked, this, &CxVideoForm::onBtnBDFileModeClicked);

    m_pModel = new CxVideoModel(this);
    m_pView->setModel(m_pModel);
    m_pModel->setCxVideoView(m_pView);
    // With this policy the view emits customContextMenuRequested instead of showing a menu itself;
    // the form passes the position on through its contextMenu signal.
    m_pView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_pView, &CxVideoView::selectedItemsChanged, this, &CxVideoForm::onCxVideoViewSelectedItemsChanged);
    connect(m_pView, &CxVideoView::fileDropped, this, &CxVideoForm::onCxVideoViewFileDropped);
    connect(m_pView, &CxVideoView::triggerCurItemDelete, this, &CxVideoForm::onViewTriggerCurItemDelete);
    connect(m_pView, &CxVideoView::triggerCurItemPlay, this, &CxVideoForm::onViewTriggerCurItemPlay);
    connect(m_pView, &CxVideoView::triggerCurItemPause, this, &CxVideoForm::onViewTriggerCurItemPause);
    connect(m_pView, &CxVideoView::triggerCurItemStop, this, &CxVideoForm::onViewTriggerCurItemStop);
    connect(m_pView, &CxVideoView::triggerCurItemProfileSetting, this,
            &CxVideoForm::onViewTriggerCurItemProfileSetting);
    connect(m_pView, &CxVideoView::triggerCurItemMoveUp, this, &CxVideoForm::onViewTriggerCurItemMoveUp);
    connect(m_pView, &CxVideoView::triggerCurItemMoveDown, this, &CxVideoForm::onViewTriggerCurItemMoveDown);
    connect(m_pView, &QWidget::customContextMenuRequested, this,
            &CxVideoForm::onCxVideoViewContextMenu);
    connect(m_pModel, &CxVideoModel::filesAppended, this, &CxVideoForm::onFilesAppended);
    // Drops on either page, and those the main window reports, end in the same slot.
    connect(m_pGettingStarted, &GettingStartedFrm::fileDropped, this, &CxVideoForm::onCxVideoViewFileDropped);
    connect(m_pGettingStarted, &QWidget::customContextMenuRequested, this,
            &CxVideoForm::onCxVideoViewContextMenu);
    connect(m_pModel, &QAbstractItemModel::rowsInserted, this, &CxVideoForm::onModelRowsInserted);
    connect(m_pModel, &QAbstractItemModel::rowsRemoved, this, &CxVideoForm::onModelRowsRemoved);
    connect(m_pModel, &QAbstractItemModel::modelReset, this, &CxVideoForm::onModelReset);
    connect(m_pModel, &QAbstractItemModel::dataChanged, this, &CxVideoForm::onModeldataChanged);
    connect(m_pModel, &CxVideoModel::editDataChanged, this, &CxVideoForm::onModelEditDataChanged);
    m_pDiagnostics = new CxDiagnosticCommands(this);

    // No model or selection signal has come in yet, so the first button states are set by hand.
    updateButtons();
}

// The widgets and the model are children of the form, and Qt deletes them with it.
CxVideoForm::~CxVideoForm() = default;

void CxVideoForm::buildForm()
{
    QVBoxLayout* outer = makeTightLayout(this, "verticalLayout_4");

    m_pStack = new QStackedWidget(this);
    m_pStack->setObjectName(QStringLiteral("stackedContent"));
    outer->addWidget(m_pStack);

    auto* pageGettingStarted = new QWidget(m_pStack);
    pageGettingStarted->setObjectName(QStringLiteral("pageGettingStarted"));
    m_pGettingStarted = new GettingStartedFrm(pageGettingStarted);
    m_pGettingStarted->setObjectName(QStringLiteral("frmGettingStarted"));
    makeTightLayout(pageGettingStarted, "verticalLayout_3")->addWidget(m_pGettingStarted);
    // The order of the pages matters: this one gets index 0 and the list view index 1, and the row
    // handlers switch pages by these numbers.
    m_pStack->addWidget(pageGettingStarted);

    auto* pageView = new QWidget(m_pStack);
    pageView->setObjectName(QStringLiteral("pageCxVideoView"));
    m_pView = new CxVideoView(pageView);
    m_pView->setObjectName(QStringLiteral("cxVideoView"));
    m_pView->setAccessibleName(tr("File List"));
    m_pView->setFrameShape(QFrame::NoFrame);
    m_pView->setFrameShadow(QFrame::Plain);
    makeTightLayout(pageView, "verticalLayout")->addWidget(m_pView);
    m_pStack->addWidget(pageView);
    m_pStack->setCurrentIndex(0);

    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("frmBottomToolBar"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setObjectName(QStringLiteral("horizontalLayout_3"));
    barLayout->setSpacing(0);
    barLayout->setContentsMargins(9, 9, 9, 9);
    // This expanding spacer and the one after the first group share the free width, which keeps
    // that group between them and pushes the two move buttons to the right edge.
    barLayout->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pBtnMerge = makeBarButton(bar, "btnMerge");
    m_pBtnRename = makeBarButton(bar, "btnRename");
    m_pBtnRemove = makeBarButton(bar, "btnRemove");
    m_pBtnRemoveAll = makeBarButton(bar, "btnRemoveAll");
    m_pBtnBDPlaylistMode = makeBarButton(bar, "btnBDPlaylistMode");
    m_pBtnBDFileMode = makeBarButton(bar, "btnBDFileMode");
    m_pBtnProperties = makeBarButton(bar, "btnProperties");
    for (QToolButton* b : { m_pBtnMerge, m_pBtnRename, m_pBtnRemove, m_pBtnRemoveAll,
                            m_pBtnBDPlaylistMode, m_pBtnBDFileMode, m_pBtnProperties })
        barLayout->addWidget(b);
    barLayout->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pBtnMoveUp = makeBarButton(bar, "btnMoveUp");
    m_pBtnMoveDown = makeBarButton(bar, "btnMoveDown");
    barLayout->addWidget(m_pBtnMoveUp);
    barLayout->addWidget(m_pBtnMoveDown);
    outer->addWidget(bar);

    // Sets the texts of the buttons, so all of them must have been created by now.
    retranslate();
}

void CxVideoForm::retranslate()
{
    m_pBtnMerge->setText(tr("Merge"));
    m_pBtnMerge->setToolTip(tr("Merge selected items as one output"));
    m_pBtnRename->setText(tr("Rename"));
    m_pBtnRename->setToolTip(tr("Rename output file"));
    m_pBtnRemove->setText(tr("Remove"));
    m_pBtnRemove->setToolTip(tr("Remove selection"));
    m_pBtnRemoveAll->setText(tr("Clear All"));
    m_pBtnRemoveAll->setToolTip(tr("Clear all input items"));
    m_pBtnBDPlaylistMode->setText(tr("Toggle"));
    m_pBtnBDPlaylistMode->setToolTip(tr("View Blu-ray playlist"));
    m_pBtnBDFileMode->setText(tr("Toggle"));
    m_pBtnBDFileMode->setToolTip(tr("View Blu-ray filelist"));
    m_pBtnProperties->setText(tr("Properties"));
    m_pBtnProperties->setToolTip(tr("View current item's properties"));
    m_pBtnMoveUp->setToolTip(tr("Move current item up"));
    m_pBtnMoveDown->setToolTip(tr("Move current item down"));
    // The move buttons have a tool tip but no text, so a screen reader would have nothing to read
    // out. The call has to follow the setToolTip calls, whose texts it builds on.
    OmAccessibleNames::nameAfterToolTips({ m_pBtnMoveUp, m_pBtnMoveDown });
}

QString CxVideoForm::gettingStartedStyleSheet() const
{
    // Top, right, bottom and left, in the order in which style sheets list border widths. These
    // values hold when the product gives none.
    int widths[4] = { 3, 220, 130, 3 };
    const QString text = OmProductInfo::instance()->extendParam(QStringLiteral("gettingStartedBorder"));
    if (!text.isEmpty()) {
        const QStringList parts = text.split(QLatin1Char(' '), Qt::KeepEmptyParts);
        // Exactly four parts separated by single blanks are accepted. A doubled blank counts as an
        // empty part, so "3  220 130 3" splits into five and the defaults stay. A part that is not
        // a number becomes 0.
        if (parts.size() == 4) {
            for (int i = 0; i < 4; ++i)
                widths[i] = parts.at(i).toInt();
        }
    }
    // The folder comes from the environment in test and build trees: quote it
    // so a blank or a parenthesis in it cannot end the url early.
    QString folder = OmResourceMgr::instance()->productResourceRoot();
    // Backslashes are doubled first. The other way round, the backslash that escapes a quote would
    // itself be doubled and the quote would end the string again.
    folder.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    // Each arg() call replaces every occurrence of its marker, so one width serves the image
    // slice, the border and the padding. The defaults give "border-width: 3px 220px 130px 3px" and
    // the same four numbers as negative padding, which offsets the room the border takes from the
    // contents.
    return QStringLiteral("QFrame#frmGettingStarted {border-image: url(\"%1/getting_start_bg.png\") %2 %3 %4 %5; "
                          "border-width: %2px %3px %4px %5px; padding: -%2px -%3px -%4px -%5px;}")
        .arg(folder)
        .arg(widths[0])
        .arg(widths[1])
        .arg(widths[2])
        .arg(widths[3]);
}

void CxVideoForm::setMainWindow(MainWindow* mainWindow)
{
    m_pMainWindow = mainWindow;
    // UniqueConnection keeps a second call with the same window from connecting twice, which would
    // add each dropped file twice.
    if (mainWindow)
        connect(mainWindow, &MainWindow::fileDropped, this, &CxVideoForm::onCxVideoViewFileDropped,
                Qt::UniqueConnection);
}

void CxVideoForm::setPlayer(CxVideoPlayer* player)
{
    // Has to be set before entries are selected: without a player the selection handler returns
    // before it records the current item.
    m_pPlayer = player;
}

void CxVideoForm::setFileInputFilter(CxFileInputFilter* filter)
{
    m_pFileInputFilter = filter;
}

CxVideoModel* CxVideoForm::videoModel() const
{
    return m_pModel;
}

CxVideoView* CxVideoForm::videoView() const
{
    return m_pView;
}

CxVideoModelItem* CxVideoForm::currentItem() const
{
    return m_pCurrentItem;
}

bool CxVideoForm::hasItems() const
{
    return topLevelItemCount() > 0;
}

int CxVideoForm::topLevelItemCount() const
{
    // Counts top-level rows only; the children of an entry do not add to it.
    return m_pModel ? m_pModel->rowCount() : 0;
}

int CxVideoForm::selectedItemCount() const
{
    return m_pView ? int(m_pView->selectedItems().size()) : 0;
}

bool CxVideoForm::isRemoveCanPerformed() const
{
    return m_pModel && m_pView && m_pModel->isRemoveCanPerformed(m_pView->selectedItems());
}

bool CxVideoForm::isRenameCanPerformed() const
{
    // Renaming needs exactly one output, since the new name could not be assigned to one of
    // several.
    return m_pCurrentItem && m_pCurrentItem->outputCount(false) == 1;
}

bool CxVideoForm::isPropertyCanPerformed() const
{
    return m_pCurrentItem && m_pCurrentItem->input();
}

bool CxVideoForm::isCheckAllCanPerformed() const
{
    return m_pModel && !m_pModel->isAllFirstLevelItemStatus(Qt::Checked);
}

bool CxVideoForm::isUncheckAllCanPerformed() const
{
    return m_pModel && !m_pModel->isAllFirstLevelItemStatus(Qt::Unchecked);
}

bool CxVideoForm::isFirstChildItem(CxVideoModelItem* item) const
{
    return item && item->index() == 0;
}

bool CxVideoForm::isLastChildItem(CxVideoModelItem* item) const
{
    // An item without a parent is never reported as last, so callers decide that case for
    // themselves. In a parent with three items, the one with index 2 is the last.
    return item && item->parentItem() && item->index() == item->parentItem()->itemCount() - 1;
}

bool CxVideoForm::isTrimCanPerformed() const
{
    if (!isEditRouteOpen(EditRoute::EditTrim))
        return false;
    // Two different rules: other products only need a current entry with an input, while zenith
    // products let the model judge the view's current row.
    if (!m_bZenith)
        return m_pCurrentItem && m_pCurrentItem->input();
    if (!m_pModel || !m_pView)
        return false;
    return m_pModel->isTrimCanPerformed(m_pView->currentIndex());
}

bool CxVideoForm::is3DEditCanPerformed() const
{
    return isEditRouteOpen(EditRoute::Edit3D) && selectedItemCount() == 1 && m_pModel
           && m_pModel->is3DEditCanPerformed(m_pCurrentItem);
}

bool CxVideoForm::isVideoEditCanPerformed() const
{
    // The parameter is compared with 1, so a missing or non-numeric value, which toInt turns into
    // 0, leaves video editing available.
    return selectedItemCount() == 1
           && OmProductInfo::instance()->extendParam(QStringLiteral("isOnlyAudioOutput")).toInt() != 1
           && m_pModel && m_pModel->isVideoEditCanPerformed(m_pCurrentItem);
}

bool CxVideoForm::isAudioEditCanPerformed() const
{
    return isEditRouteOpen(EditRoute::EditAudio) && selectedItemCount() == 1 && m_pModel
           && m_pModel->isAudioEditCanPerformed(m_pCurrentItem);
}

bool CxVideoForm::isEditCanPerformed() const
{
    // Edit is offered as soon as one of the three kinds of editing is possible for the entry.
    return isEditRouteOpen(EditRoute::EditAll)
           && (is3DEditCanPerformed() || isVideoEditCanPerformed() || isAudioEditCanPerformed());
}

bool CxVideoForm::isEffectCanPerformed() const
{
    if (!isEditRouteOpen(EditRoute::EditEffect))
        return false;
    if (m_bZenith)
        return isVideoEditCanPerformed();
    return m_pCurrentItem && m_pCurrentItem->input();
}

bool CxVideoForm::isCropCanPerformed() const
{
    if (!isEditRouteOpen(EditRoute::EditCrop))
        return false;
    if (m_bZenith)
        return isVideoEditCanPerformed();
    if (!m_pCurrentItem)
        return false;
    const CIInput* input = m_pCurrentItem->input();
    // The input must contain video, and the product must not be limited to audio output; otherwise
    // there is no picture to crop.
    return input && input->mediaInfo.videoStreamCount != 0
           && OmProductInfo::instance()->extendParam(QStringLiteral("isOnlyAudioOutput")).toInt() != 1;
}

bool CxVideoForm::isWatermarkCanPerformed() const
{
    return isEditRouteOpen(EditRoute::EditWatermark) && isVideoEditCanPerformed();
}

bool CxVideoForm::isMovingItem() const
{
    // True only while moveCurrent runs, when selection changes are a by-product of the move and
    // not the user's choice.
    return m_bMoving;
}

bool CxVideoForm::canPerformConvert() const
{
    return m_pModel && m_pModel->canPerformConvert();
}

bool CxVideoForm::isAllItemsConvertable()
{
    return m_pModel && m_pModel->isAllItemsConvertable(this);
}

bool CxVideoForm::createConvertItemList(const QString& outputFolder, QList<QModelIndex>& list, double& totalSeconds)
{
    if (!m_pModel || !m_pModel->createConvertItemList(list, totalSeconds, this, outputFolder))
        return false;
    // An empty list counts as failure even if the model reported success, so a caller that gets
    // true has at least one entry to convert.
    return !list.isEmpty();
}

bool CxVideoForm::setItemAudioTrack(CxVideoModelItem* item, int stream)
{
    // The model is notified only if the item accepted the stream; a refused one returns false
    // without any notice.
    if (!item || !m_pModel || !item->setAudioTrack(stream))
        return false;
    m_pModel->notifyIndexEditDataChanged(m_pModel->itemIndex(item, 0));
    return true;
}

bool CxVideoForm::setItemSubtitleTrack(CxVideoModelItem* item, int stream)
{
    if (!item || !m_pModel || !item->setSubtitleTrack(stream))
        return false;
    m_pModel->notifyIndexEditDataChanged(m_pModel->itemIndex(item, 0));
    return true;
}

bool CxVideoForm::stopPreview()
{
    if (m_pPlayer)
        m_pPlayer->stopPreview();
    // The result is the same with and without a player, so stopping never blocks a caller that
    // tests it.
    return true;
}

void CxVideoForm::applyProfile2All(const QModelIndex& catalogueIndex, CxVideoModelItem* item)
{
    if (m_pModel)
        m_pModel->applyProfile2All(catalogueIndex, item, this);
}

void CxVideoForm::updateButtons()
{
    const bool hasBD = m_pModel && m_pModel->getBDItem();
    m_pBtnBDPlaylistMode->setEnabled(hasBD);
    m_pBtnBDFileMode->setEnabled(hasBD);
    // During a move the selection passes through intermediate states. These buttons and the main
    // window's actions are left alone until moveCurrent has cleared the flag and calls this method
    // again.
    if (!m_bMoving) {
        m_pBtnMerge->setEnabled(hasItems());
        m_pBtnRemove->setEnabled(isRemoveCanPerformed());
        m_pBtnRemoveAll->setEnabled(hasItems());
        m_pBtnRename->setEnabled(isRenameCanPerformed());
        m_pBtnProperties->setEnabled(isPropertyCanPerformed());
    }
    m_pBtnMoveUp->setEnabled(m_pCurrentItem && m_pCurrentItem->index() != 0);
    // An item without a parent keeps the button enabled wherever it stands; a child loses it at
    // the end of its parent.
    m_pBtnMoveDown->setEnabled(m_pCurrentItem
                               && (!m_pCurrentItem->parentItem() || !isLastChildItem(m_pCurrentItem)));
    if (m_pMainWindow && !m_bMoving)
        m_pMainWindow->updateActions();
}

void CxVideoForm::showPageForRows()
{
    // Used after a reset, which can leave the list either empty or filled. The insert and remove
    // handlers each need only one of the two directions.
    m_pStack->setCurrentIndex(hasItems() ? 1 : 0);
}

void CxVideoForm::onModelRowsInserted(const QModelIndex&, int, int)
{
    if (hasItems())
        m_pStack->setCurrentIndex(1);
    updateButtons();
}

void CxVideoForm::onModelRowsRemoved(const QModelIndex&, int, int)
{
    if (!hasItems())
        m_pStack->setCurrentIndex(0);
    // Has to come before updateButtons, which calls methods of m_pCurrentItem; the removed rows
    // may have taken that item with them.
    dropStaleCurrentItem();
    updateButtons();
}

void CxVideoForm::onModelReset()
{
    showPageForRows();
    dropStaleCurrentItem();
    updateButtons();
}

void CxVideoForm::chooseViewMode()
{
    const int stored = AppSettings::videoViewShowMode();
    int mode = 0;
    // A stored mode counts only if it lies in 1 to 3 and the product lets the user switch;
    // otherwise the product's default is used. Of the resulting values only 1 selects the list, so
    // a missing parameter, read as 0, gives the report view.
    if (stored >= 1 && stored <= 3 && OmProductInfo::productSwitch("switchVideoShowMode"))
        mode = stored;
    else
        mode = OmProductInfo::instance()->extendParam(QStringLiteral("defaultVideoShowMode")).toInt();
    if (mode == 1)
        onViewListMode();
    else
        onViewReportMode();
}

void CxVideoForm::onViewListMode()
{
    m_pView->setViewMode(CxVideoView::ListMode);
    // Also runs from chooseViewMode, so the mode picked at construction is stored too, a product
    // default included. The numbers 1 and 2 are those chooseViewMode reads back.
    AppSettings::setVideoViewShowMode(1);
}

void CxVideoForm::onViewReportMode()
{
    m_pView->setViewMode(CxVideoView::ReportMode);
    AppSettings::setVideoViewShowMode(2);
}

void CxVideoForm::onCUDAFlagChanged(bool enabled)
{
    AppSettings::setCudaEnabled(enabled);
}

void CxVideoForm::onATIFlagChanged(bool enabled)
{
    AppSettings::setAtiEnabled(enabled);
}

void CxVideoForm::onCxVideoViewContextMenu(const QPoint& pos)
{
    emit contextMenu(pos);
}

bool CxVideoForm::eventFilter(QObject* watched, QEvent* event)
{
    // Delete removes the selection; the view still sees the key.
    if (watched == m_pView && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
        onActRemove();
    return QFrame::eventFilter(watched, event);
}

void CxVideoForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QFrame::changeEvent(event);
}

QModelIndex CxVideoForm::currentProfile() const
{
    // Without a main window the index is invalid, and files are then added with no profile chosen
    // here.
    return m_pMainWindow ? m_pMainWindow->currentProfileIndex() : QModelIndex();
}

bool CxVideoForm::addVideoFiles(const QList<QModelIndex>& profileIndexes, bool nameAfterProfile, bool codecPairs)
{
    const QString filter = m_pFileInputFilter ? m_pFileInputFilter->dialogFilterString() : QString();
    const QString last = AppSettings::lastVideoFilePath();
    // The setting holds the full path of a file, so it is cut down to its folder for the dialog to
    // start in.
    QFileDialog dialog(this, tr("Select Video File"), last.isEmpty() ? QString() : QFileInfo(last).path(), filter);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const QStringList files = chooseFromDialog(dialog);
    if (files.isEmpty())
        return false;
    // Stops the preview only after a choice was made; cancelling the dialog leaves it playing.
    stopPreview();
    const bool added = m_pModel->appendFilesWithProfiles(files, false, profileIndexes, nameAfterProfile, codecPairs,
                                                         this, false);
    // Remembered whether or not the model accepted a file, so the next dialog opens where the user
    // last looked.
    AppSettings::setLastVideoFilePath(files.first());
    return added;
}

void CxVideoForm::onActAddVideo()
{
    addVideoFiles({ currentProfile() }, false, false);
}

void CxVideoForm::onActAddFolder()
{
    QFileDialog dialog(this, tr("Select Video Folder"), AppSettings::lastVideoFolder());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    const QStringList chosen = chooseFromDialog(dialog);
    // Covers a cancelled dialog as well as a result with an empty name, so loadFolder is never
    // given an empty path.
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return;
    stopPreview();
    m_pModel->loadFolder(chosen.first(), false, currentProfile(), this);
    AppSettings::setLastVideoFolder(chosen.first());
}

void CxVideoForm::onCxVideoViewFileDropped(const QStringList& files)
{
    // Dropped addresses that are not local files arrive as empty names.
    const QStringList paths = CxFileDrop::localFiles(files);
    // A drop without a single local file ends here and does not disturb a running preview.
    if (paths.isEmpty())
        return;
    stopPreview();
    m_pModel->appendFiles(paths, false, currentProfile(), this);
}

void CxVideoForm::onFilesAppended()
{
    const int rows = m_pModel->rowCount();
    // Makes the last top-level row current. The selection change that follows is what updates the
    // current item, the buttons and the preview.
    if (rows > 0)
        m_pView->setCurrentItem(m_pModel->index(rows - 1, 0));
}

void CxVideoForm::onCxVideoViewSelectedItemsChanged(const QModelIndexList& rows)
{
    if (!m_pPlayer)
        return;
    // Only a single selected row counts as the current entry. With none or several selected, an
    // invalid index goes to the player and to the item lookup.
    const QModelIndex index = rows.size() == 1 ? rows.first() : QModelIndex();
    // A move reselects the same entry at its new place. Handing it to the player again would
    // interrupt the preview, so only the form's own record is renewed.
    if (!m_bMoving)
        m_pPlayer->setCurrentItem(index);
    m_pCurrentItem = m_pModel->itemByModelIndex(index);
    emit currentItemChanged(m_pCurrentItem, false);
    // Comes after the assignment above, because the button states are worked out from
    // m_pCurrentItem.
    updateButtons();
}

void CxVideoForm::onActRemove()
{
    const QModelIndexList rows = m_pView->selectedItems();
    if (rows.isEmpty())
        return;
    stopPreview();
    OmWaitingWidget waiting(this);
    CxVideoModelItem* next = nullptr;
    // The model names the entry to select next. Its index is asked for only now, after the
    // removal, because the rows below the removed ones have moved up.
    if (m_pModel->removeIndexes(rows, next) && next)
        m_pView->setCurrentItem(m_pModel->itemIndex(next, 0));
    waiting.closeDialog();
}

void CxVideoForm::onViewTriggerCurItemDelete()
{
    if (isRemoveCanPerformed())
        m_pBtnRemove->click();
}

void CxVideoForm::onActRemoveAll()
{
    stopPreview();
    m_pModel->removeAll();
}

void CxVideoForm::onActProperty()
{
    const QModelIndexList rows = m_pView->selectedItems();
    if (rows.size() != 1)
        return;
    CxVideoItemPropertyDlg dialog(this);
    dialog.init(rows.first());
    dialog.exec();
}


// List commands.

void CxVideoForm::onActMerge()
{
    const QModelIndexList rows = m_pView->selectedItems();
    // Checked before the preview is stopped, so a selection that cannot be merged costs the user
    // only the message.
    if (!m_pModel->isMergeCanPerformed(rows)) {
        OmMessageBox::information(this, tr("Merge"), tr("Please select two or more files and click \"Merge\"."),
                                  QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    stopPreview();
    if (m_pModel->appendMergedItem(rows)) {
        // The merged entry is appended at top level: with three rows before the merge, the count
        // is now 4 and its row is 3. It is opened so that its parts can be seen.
        const QModelIndex last = m_pModel->index(m_pModel->rowCount() - 1, 0);
        expandIndex(last);
        m_pView->setCurrentItem(last);
    }
}

void CxVideoForm::onActRename()
{
    const QModelIndexList rows = m_pView->selectedItems();
    if (rows.size() != 1)
        return;
    CxVideoModelItem* item = m_pModel->itemByModelIndex(rows.first());
    // Column positions depend on the view, so the output column is looked up by its key. A
    // negative result means there is no cell to edit.
    const int column = m_pModel->keyColumn(CxVideoModelItem::cxvideo_column_output);
    if (!item || column < 0)
        return;
    const QModelIndex cell = m_pModel->itemIndex(item, column);
    // The view takes the focus first, since the command usually comes from a button; edit() then
    // opens the name in place, and the cell is scrolled into sight.
    m_pView->setFocus(Qt::OtherFocusReason);
    m_pView->edit(cell);
    m_pView->scrollTo(cell, QAbstractItemView::EnsureVisible);
}

void CxVideoForm::onActAddOutput()
{
    const QModelIndexList rows = m_pView->selectedItems();
    if (rows.size() != 1)
        return;
    stopPreview();
    m_pModel->addItemOutput(rows.first());
}

void CxVideoForm::onActMoveTop()
{
    moveCurrent(&CxVideoModel::moveTop);
}

void CxVideoForm::onActMoveUp()
{
    moveCurrent(&CxVideoModel::moveUp);
}

void CxVideoForm::onActMoveDown()
{
    moveCurrent(&CxVideoModel::moveDown);
}

void CxVideoForm::onActMoveBottom()
{
    moveCurrent(&CxVideoModel::moveBottom);
}

// A move rebuilds the rows: the expanded ones are opened again at their new
// place, and the selection it causes must not retarget the preview.
void CxVideoForm::moveCurrent(int (CxVideoModel::*move)(const QModelIndex&))
{
    const QModelIndexList rows = m_pView->selectedItems();
    if (rows.size() != 1)
        return;
    const QModelIndex index = rows.first();
    // Items are remembered and not indexes, because the indexes no longer fit once the rows have
    // been rebuilt.
    QList<CxVideoModelItem*> expanded;
    collectExpandedItems(index, expanded);
    // A persistent index follows its row through model changes; the new position returned below is
    // relative to this parent.
    const QPersistentModelIndex parent(index.parent());
    // Set before the model is touched and cleared only after the entry is selected again, so that
    // each selection signal in between is recognised as part of the move.
    m_bMoving = true;
    const int row = (m_pModel->*move)(index);
    // -1 means that nothing moved, so expansion and selection are left as they are.
    if (row != -1) {
        const QModelIndex moved = m_pModel->index(row, 0, parent);
        // The rows are opened before the selection is set, so that an entry inside one of them can
        // be shown.
        expandItems(expanded);
        m_pView->setCurrentItem(moved);
    }
    m_bMoving = false;
    // Catches up on the buttons and main window actions that were skipped while the flag was set.
    updateButtons();
}

void CxVideoForm::onActCheckAll()
{
    m_pModel->checkAll();
    updateButtons();
}

void CxVideoForm::onActUncheckAll()
{
    m_pModel->uncheckAll();
    updateButtons();
}

void CxVideoForm::expandIndex(const QModelIndex& index)
{
    if (index.isValid())
        m_pView->expand(index);
}

void CxVideoForm::expandItem(CxVideoModelItem* item)
{
    // The pointer may be older than the last change of the list, so the model has to confirm it
    // before an index is made from it.
    if (m_pModel->isItemValid(item))
        expandIndex(m_pModel->itemIndex(item, 0));
}

void CxVideoForm::expandItems(const QList<CxVideoModelItem*>& items)
{
    for (CxVideoModelItem* item : items)
        expandItem(item);
}

bool CxVideoForm::collectExpandedItems(const QModelIndex& index, QList<CxVideoModelItem*>& items) const
{
    if (!index.isValid())
        return !items.isEmpty();
    // Expansion and child rows belong to column 0 of a tree, whichever column the index passed in
    // points to.
    const QModelIndex first = index.sibling(index.row(), 0);
    if (m_pView->isExpanded(first)) {
        if (CxVideoModelItem* item = m_pModel->itemByModelIndex(first))
            items.append(item);
    }
    // Collapsed rows are searched too, so an open entry below a closed one keeps its state for
    // when the parent is opened again.
    for (int row = 0; row < m_pModel->rowCount(first); ++row)
        collectExpandedItems(m_pModel->index(row, 0, first), items);
    // Tells whether the list holds anything, entries from before the call included; the recursion
    // ignores the result.
    return !items.isEmpty();
}

void CxVideoForm::selectLastItem()
{
    const int rows = m_pModel->rowCount();
    if (rows > 0)
        m_pView->setCurrentItem(m_pModel->index(rows - 1, 0));
}

// The list view's row buttons.

void CxVideoForm::onViewTriggerCurItemPlay()
{
    if (m_pPlayer)
        m_pPlayer->startPreview();
}

void CxVideoForm::onViewTriggerCurItemPause()
{
    if (m_pPlayer)
        m_pPlayer->pausePreview();
}

void CxVideoForm::onViewTriggerCurItemStop()
{
    if (m_pPlayer)
        m_pPlayer->stopPreview();
}

void CxVideoForm::onViewTriggerCurItemProfileSetting()
{
    if (m_pMainWindow)
        m_pMainWindow->onBtnProfileSettingClicked();
}

void CxVideoForm::onViewTriggerCurItemMoveUp()
{
    // The same condition that updateButtons applies to the button, tested on the current state.
    if (m_pCurrentItem && m_pCurrentItem->index() != 0)
        m_pBtnMoveUp->click();
}

void CxVideoForm::onViewTriggerCurItemMoveDown()
{
    if (m_pCurrentItem && (!m_pCurrentItem->parentItem() || !isLastChildItem(m_pCurrentItem)))
        m_pBtnMoveDown->click();
}

// The preview follows the current entry's changes.

void CxVideoForm::onModeldataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    // Comes first, because everything below uses m_pCurrentItem, and the change may be reported
    // for a list that has already lost it.
    dropStaleCurrentItem();
    updateButtons();
    // Both corners must belong to the current entry; a change that spans several entries does not
    // restart the preview.
    if (!m_pCurrentItem || m_pModel->itemByModelIndex(topLeft) != m_pCurrentItem
        || m_pModel->itemByModelIndex(bottomRight) != m_pCurrentItem)
        return;
    const int column = m_pModel->keyColumn(CxVideoModelItem::cxvideo_column_profile);
    // Passes only if the profile column lies inside the changed range. With the profile in column
    // 3, a change of columns 2 to 4 counts and one of 0 to 2 does not.
    if (column < 0 || column < topLeft.column() || column > bottomRight.column())
        return;
    // The main window stops the preview on this signal: note its state first.
    const int state = m_pPlayer ? m_pPlayer->playerState() : CxVideoPlayer::PlayerStopped;
    emit currentItemProfileChanged(m_pCurrentItem);
    restartPreview(state);
}

void CxVideoForm::onModelEditDataChanged(const QModelIndex& index)
{
    dropStaleCurrentItem();
    updateButtons();
    // The state is read right here, since unlike a profile change nothing has been emitted that
    // could have stopped the player first.
    if (m_pPlayer && m_pCurrentItem && m_pModel->itemByModelIndex(index) == m_pCurrentItem)
        restartPreview(m_pPlayer->playerState());
}

// A paused preview starts again on the changed entry; a playing one stays stopped.
void CxVideoForm::restartPreview(int state)
{
    if (!m_pPlayer || !m_pCurrentItem)
        return;
    m_pPlayer->stopPreview();
    // Set again although the entry is the same, so that the player starts from its changed
    // settings.
    m_pPlayer->setCurrentItem(m_pModel->itemIndex(m_pCurrentItem, 0));
    if (state == CxVideoPlayer::PlayerPaused)
        QTimer::singleShot(1, m_pPlayer, &CxVideoPlayer::startPreview);
}

// The selection change that follows a removal comes after the rows went:
// until then the remembered entry may already be deleted.
void CxVideoForm::dropStaleCurrentItem()
{
    if (!m_pCurrentItem || m_pModel->isItemValid(m_pCurrentItem))
        return;
    // Cleared before the signal goes out, so a slot that asks currentItem() gets null and not the
    // removed entry.
    m_pCurrentItem = nullptr;
    emit currentItemChanged(nullptr, false);
}

// Edit commands.

bool CxVideoForm::isEditRouteOpen(EditRoute::Command command) const
{
    Q_UNUSED(command)
    // Every editor of the routing table is part of this build.
    return true;
}

int CxVideoForm::lastEditPage() const
{
    return m_nLastEditPage;
}

void CxVideoForm::runEditCommand(EditRoute::Command command)
{
    // The edit commands differ only in the value they pass in. The route depends on that command,
    // on the kind of product and on the page last used, and names both the window to open and its
    // page.
    const EditRoute::Route route = EditRoute::route(command, m_bZenith, m_nLastEditPage);
    switch (route.target) {
    case EditRoute::EditDialog: {
        // Only Edit remembers the page the dialog was left at.
        const int shown = openEditDialog(route.page);
        // PageNone and anything below it is not stored, so the remembered page stays one that can
        // be opened.
        if (command == EditRoute::EditAll && shown > EditRoute::PageNone)
            m_nLastEditPage = shown;
        break;
    }
    case EditRoute::CompactDialog:
        openEditDlg(route.page);
        break;
    case EditRoute::SegmentEditor:
        openTrimEditor();
        break;
    }
}

void CxVideoForm::onAct3D()
{
    runEditCommand(EditRoute::Edit3D);
}

void CxVideoForm::onActAudio()
{
    runEditCommand(EditRoute::EditAudio);
}

void CxVideoForm::onActCrop()
{
    runEditCommand(EditRoute::EditCrop);
}

void CxVideoForm::onActEffect()
{
    runEditCommand(EditRoute::EditEffect);
}

void CxVideoForm::onActWatermark()
{
    runEditCommand(EditRoute::EditWatermark);
}

void CxVideoForm::onActEdit()
{
    runEditCommand(EditRoute::EditAll);
}

void CxVideoForm::onActTrim()
{
    runEditCommand(EditRoute::EditTrim);
}

// Stops the preview and hands over its volume; sound on at full volume
// without a player.
bool CxVideoForm::previewVolume(int& volume) const
{
    volume = 100;
    if (!m_pPlayer)
        return true;
    m_pPlayer->stopPreview();
    return m_pPlayer->previewVolume(volume);
}

int CxVideoForm::openEditDialog(int page)
{
    int volume = 100;
    // Stops the form's preview as well as reading its volume, so the two previews do not play at
    // once.
    const bool soundOn = previewVolume(volume);
    const QModelIndex start = m_pView->currentIndex();
    CxVideoEditDialog dialog(this);
    dialog.setPreviewVolume(soundOn, volume);
    // The dialog gets the whole model and a starting row, because the user may end on another
    // entry than the first.
    dialog.init(m_pModel, start, page);
    dialog.adjuestDlgSizeAndShow(m_pMainWindow ? m_pMainWindow->window() : window());
    dialog.exec();
    const bool dialogSound = dialog.previewVolume(volume);
    // Handed back however the dialog was closed, so a volume set inside it carries over to the
    // form's preview.
    if (m_pPlayer)
        m_pPlayer->setPreviewVolume(dialogSound, volume);
    const QModelIndex last = dialog.lastEditItem();
    // Selects the entry the dialog was left at; if it is still the first one, the selection and
    // the preview's target are not touched.
    if (last != start)
        m_pView->setCurrentItem(last);
    // Becomes the remembered page when the Edit command opened the dialog.
    return dialog.showPage();
}

void CxVideoForm::openEditDlg(int tab)
{
    int volume = 100;
    const bool soundOn = previewVolume(volume);
    // Persistent, because the event loop runs while the dialog is open and the list can change
    // meanwhile. The index then follows its row or turns invalid, which is tested before anything
    // is written.
    const QPersistentModelIndex row(m_pView->currentIndex());
    if (!row.isValid())
        return;
    CxVideoEditDlg dialog(this);
    dialog.setPreviewVolume(soundOn, volume);
    dialog.init(row, tab);
    dialog.adjustSize();
    const int result = dialog.exec();
    const bool dialogSound = dialog.previewVolume(volume);
    if (m_pPlayer)
        m_pPlayer->setPreviewVolume(dialogSound, volume);
    // Anything but OK discards the edits. The volume has been handed back by then, as it is not
    // one of them.
    if (result != QDialog::Accepted || !m_pModel->isIndexValid(row))
        return;
    bool applyToAll = false;
    // Writes the edited values to the entry, so the notices to the model have to come after it.
    dialog.GetEditParams(row, applyToAll);
    m_pModel->notifyModelIndexChanged(row);
    m_pModel->notifyIndexEditDataChanged(row);
    // Spreads the settings just stored for the current entry, hence only after GetEditParams. The
    // pointer is tested because dropStaleCurrentItem can have cleared it in the meantime.
    if (applyToAll && m_pCurrentItem)
        m_pModel->applyEffect2All(m_pCurrentItem->input(), true);
}

void CxVideoForm::onAccelLoadFilesWithProfiles()
{
    // The work is done by CxDiagnosticCommands, which also registers the shortcuts that lead to
    // this slot and the three after it.
    m_pDiagnostics->loadFilesWithProfiles(false);
}

void CxVideoForm::onAccelLoadFilesWithH264Profiles()
{
    m_pDiagnostics->loadFilesWithProfiles(true);
}

void CxVideoForm::onCheckMissingFiles()
{
    m_pDiagnostics->checkMissingFiles();
}

void CxVideoForm::onAccelLoadFilesWithMediaInfoOut()
{
    m_pDiagnostics->writeMediaInfoReports();
}

// The segment editor of zenith products.
void CxVideoForm::openTrimEditor()
{
    if (!m_pModel)
        return;
    const QPersistentModelIndex start(m_pView->currentIndex());
    // Tested before the preview is stopped, so a row that cannot be trimmed leaves it running.
    if (!m_pModel->isTrimCanPerformed(start))
        return;
    stopPreview();
    // The starting value if there is no player to ask, in which case the sound is also taken as
    // on.
    int volume = 50;
    const bool soundOn = m_pPlayer ? m_pPlayer->previewVolume(volume) : true;
    CxTrimEditDialog dialog(this);
    dialog.setPreviewVolume(soundOn, volume);
    if (!dialog.init(start))
        return;
    dialog.adjuestDlgSizeAndShow(window());
    const int result = dialog.exec();
    bool dialogSound = dialog.previewVolume(volume);
    if (m_pPlayer)
        m_pPlayer->setPreviewVolume(dialogSound, volume);
    if (result != QDialog::Accepted)
        return;
    CxVideoModelItem* trim = nullptr;
    // Without changes no new entry is built, and the code below only selects what the dialog was
    // working on.
    if (dialog.isModified(false)) {
        bool replaces = false;
        const QModelIndex profile = m_pMainWindow ? m_pMainWindow->currentProfileIndex() : QModelIndex();
        // Supplies the new entry through the first argument and reports through replaces whether
        // it takes the place of the old one or joins the list as a further entry.
        if (dialog.createNewTrimItem(&trim, replaces, profile)) {
            // The row may have gone while the dialog was open, and the old entry is then null.
            CxVideoModelItem* old = start.isValid() ? m_pModel->itemByModelIndex(start) : nullptr;
            const bool inserted = replaces ? m_pModel->editTrimItem(old, trim) : m_pModel->appendTrimItem(trim);
            // An entry the list did not take is still ours.
            if (!inserted && !m_pModel->isItemValid(trim)) {
                // Reached only if the model does not know the item; deleting one it holds would
                // leave a row pointing to freed memory. Clearing the pointer makes the selection
                // below fall back to the entry the dialog was editing.
                delete trim;
                trim = nullptr;
            }
        }
    }
    CxVideoModelItem* parent = trim ? trim : dialog.editTrimItem();
    if (!parent || !m_pModel->isItemValid(parent))
        return;
    const QModelIndex parentIndex = m_pModel->itemIndex(parent, 0);
    // The segments are the children of the trim entry, so the row selected in the dialog is looked
    // up below that parent.
    const QModelIndex child = m_pModel->index(dialog.currentSelItemIndex(), 0, parentIndex);
    if (child.isValid()) {
        // The parent is opened first, so that the selected segment is visible.
        m_pView->expand(parentIndex);
        m_pView->setCurrentItem(child);
    }
}
