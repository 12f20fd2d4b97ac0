/*
 * Runs the edit dialog: a list of model entries beside one editing panel that holds a single entry
 * at a time. init() remembers the model, the start row and the page, and postInit() later loads
 * that entry and only then starts listening to the list's selection. From then on each move to
 * another entry settles unsaved changes first, then drops the old preview, loads the new entry and
 * restarts the preview timer. The Apply button follows the panel's own report of whether its
 * settings differ. Log text from the panel is appended to a file that is open only when the output
 * folder exists.
 */
#include "cxvideoeditdialog.h"

#include "cxeditdialogvideoview.h"
#include "cxvideoedititemdelegate.h"
#include "cxvideoeditorex.h"
#include "cxvideomodel.h"
#include "cxvideomodelitem.h"
#include "ommessagebox.h"
#include "omproductinfo.h"
#include "omresourcemgr.h"
#include "shellkit.h"

#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QFrame* plainFrame(QWidget* parent, const char* name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::NoFrame);
    return f;
}

} // namespace

CxVideoEditDialog::CxVideoEditDialog(QWidget* parent)
    : OmDialogBase(parent)
{
    // Has to come first: it creates the buttons and the panel that the connections below use.
    setupUi();
    btnApply->setEnabled(false);

    const QString folder = OmResourceMgr::instance()->testOutputDir();
    if (!folder.isEmpty() && QDir(folder).exists()) {
        // Append mode keeps the text of earlier sessions. A failed open only prints a warning; the
        // file then stays closed and onGotOutputLog() drops what it receives.
        m_logFile.setFileName(folder + QStringLiteral("/edit_log.txt"));
        if (!m_logFile.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            qWarning("Cannot open %s: %s", qPrintable(m_logFile.fileName()), qPrintable(m_logFile.errorString()));
    }

    // A QTimer repeats by default, so onItemChangeAotuPlay() stops it on the first timeout to get
    // one preview start per loaded entry.
    m_pAutoPreviewTimer = new QTimer(this);
    connect(btnRestoreAll, &QPushButton::clicked, this, &CxVideoEditDialog::onBtnRestoreAllClicked);
    connect(btnApply, &QPushButton::clicked, this, &CxVideoEditDialog::onBtnApplyClicked);
    connect(btnClose, &QPushButton::clicked, this, &CxVideoEditDialog::onBtnCloseClicked);
    connect(frmEditor, &CxVideoEditorEx::gotOutputLog, this, &CxVideoEditDialog::onGotOutputLog);
    connect(frmEditor, &CxVideoEditorEx::editSettingChanged, this, &CxVideoEditDialog::onEditSettingChanged);
    connect(m_pAutoPreviewTimer, &QTimer::timeout, this, &CxVideoEditDialog::onItemChangeAotuPlay);
    postCreateDerivedDialog(true, false, nullptr);
}

CxVideoEditDialog::~CxVideoEditDialog()
{
    m_logFile.close();
}

void CxVideoEditDialog::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CxVideoEditDialog"));
    resize(539, 192);
    Shellkit::customStyleNoEtchWin8(clientFrame());
    // Relies on the base class having given the client frame a layout already; there is no null
    // check here.
    clientFrame()->layout()->setContentsMargins(0, 0, 0, 0);
    clientFrame()->layout()->setSpacing(0);
    // The buttons sit under the panel, not in the base's button row.
    buttonFrame()->hide();
    auto* content = new QVBoxLayout(contentFrame());
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);

    frmDialogInnerCkuent = plainFrame(contentFrame(), "frmDialogInnerCkuent");
    content->addWidget(frmDialogInnerCkuent);
    auto* inner = new QHBoxLayout(frmDialogInnerCkuent);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);

    frmVideoItemView = plainFrame(frmDialogInnerCkuent, "frmVideoItemView");
    auto* list = new QVBoxLayout(frmVideoItemView);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    videoItemView = new CxEditDialogVideoView(frmVideoItemView);
    videoItemView->setObjectName(QStringLiteral("videoItemView"));
    videoItemView->setAccessibleName(tr("Items"));
    videoItemView->setFrameShape(QFrame::NoFrame);
    videoItemView->setFrameShadow(QFrame::Plain);
    videoItemView->setMinimumWidth(180);
    list->addWidget(videoItemView);
    inner->addWidget(frmVideoItemView);

    frmMainZone = plainFrame(frmDialogInnerCkuent, "frmMainZone");
    auto* main = new QVBoxLayout(frmMainZone);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    frmEditor = new CxVideoEditorEx(frmMainZone);
    frmEditor->setObjectName(QStringLiteral("frmEditor"));
    main->addWidget(frmEditor, 1);
    frmRightButtonBoxBackGround = plainFrame(frmMainZone, "frmRightButtonBoxBackGround");
    auto* buttons = new QHBoxLayout(frmRightButtonBoxBackGround);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    // The expanding spacer takes the spare width, which pushes the three buttons to the right
    // edge.
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnRestoreAll = new QPushButton(frmRightButtonBoxBackGround);
    btnRestoreAll->setObjectName(QStringLiteral("btnRestoreAll"));
    btnApply = new QPushButton(frmRightButtonBoxBackGround);
    btnApply->setObjectName(QStringLiteral("btnApply"));
    btnApply->setDefault(true);
    btnClose = new QPushButton(frmRightButtonBoxBackGround);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(btnRestoreAll);
    buttons->addWidget(btnApply);
    buttons->addWidget(btnClose);
    main->addWidget(frmRightButtonBoxBackGround);
    // The stretch of 1 gives extra width to the panel, while the list is added without stretch and
    // has a minimum width of 180.
    inner->addWidget(frmMainZone, 1);

    retranslateUi();
}

void CxVideoEditDialog::retranslateUi()
{
    setWindowTitle(tr("Edit"));
    btnRestoreAll->setText(tr("Restore All"));
    btnApply->setText(tr("Apply"));
    btnClose->setText(tr("Close"));
}

void CxVideoEditDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    OmDialogBase::changeEvent(event);
}

void CxVideoEditDialog::setPreviewVolume(bool soundOn, int volume)
{
    frmEditor->setPreviewVolume(soundOn, volume);
}

bool CxVideoEditDialog::previewVolume(int& volume) const
{
    return frmEditor->previewVolume(volume);
}

bool CxVideoEditDialog::init(CxVideoModel* model, const QModelIndex& index, int page)
{
    if (!model)
        return false;
    // The model is held by a guarded pointer and the row by a persistent index, because both are
    // used again later: the model may be destroyed, and rows may move, before postInit() runs.
    m_pModel = model;
    // The view moves the selection while rows are still being removed; the
    // entry that goes cannot keep its edits, so nobody is asked about them.
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { m_bRowsRemoving = true; });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { m_bRowsRemoving = false; });
    m_startIndex = QPersistentModelIndex(index);
    m_nStartPage = page;
    initVideoItemView(model);
    // With the dialog as context object, the call is dropped if the dialog is destroyed before the
    // timer fires.
    QTimer::singleShot(1, this, &CxVideoEditDialog::postInit);
    return true;
}

bool CxVideoEditDialog::initVideoItemView(CxVideoModel* model)
{
    if (!model)
        return false;
    videoItemView->setHeaderHidden(true);
    videoItemView->setSelectionBehavior(QAbstractItemView::SelectRows);
    videoItemView->setSelectionMode(QAbstractItemView::SingleSelection);
    videoItemView->setModel(model);
    const int nameColumn = model->keyColumn(CxVideoModelItem::cxvideo_column_name);
    for (int column = 0; column < model->columnCount(); ++column) {
        // The view does not take ownership of a delegate, so the dialog is passed as its parent
        // and deletes it. All columns but the name are hidden.
        if (column == nameColumn)
            videoItemView->setItemDelegateForColumn(column, new CxVideoEditItemDelegate(videoItemView, this));
        else
            videoItemView->setColumnHidden(column, true);
    }
    // Closes everything first and then opens the top-level rows, so that exactly one level of
    // children shows and deeper levels stay closed.
    videoItemView->collapseAll();
    for (int row = 0; row < model->rowCount(); ++row)
        videoItemView->expand(model->index(row, 0));
    return true;
}

void CxVideoEditDialog::updateRestoreAll()
{
    // One possible kind of edit (3D, video or audio) is enough to enable the button; without a
    // loaded entry or a model it is disabled.
    CxVideoModelItem* entry = frmEditor->currentItem();
    btnRestoreAll->setEnabled(m_pModel && entry
                              && (m_pModel->is3DEditCanPerformed(entry) || m_pModel->isVideoEditCanPerformed(entry)
                                  || m_pModel->isAudioEditCanPerformed(entry)));
}

void CxVideoEditDialog::startAutoPreview()
{
    // Starting a running timer begins its second anew, so moving quickly through the list previews
    // only the last entry. Rows chosen at 0 ms and 600 ms give a single start at about 1600 ms.
    if (OmProductInfo::productSwitch("isEditDialogAutoPreview"))
        m_pAutoPreviewTimer->start(1000);
}

void CxVideoEditDialog::postInit()
{
    if (!m_pModel)
        return;
    videoItemView->scrollTo(m_startIndex);
    // The start row may have gone since init(); the index is then invalid and the panel stays
    // without an entry.
    CxVideoModelItem* entry = m_startIndex.isValid() ? m_pModel->itemByModelIndex(m_startIndex) : nullptr;
    if (entry)
        frmEditor->loadItem(entry);
    startAutoPreview();
    updateRestoreAll();
    btnApply->setEnabled(false);
    QItemSelectionModel* selection = videoItemView->selectionModel();
    // The row is selected before the connection below is made, so this first selection does not
    // run onViewSelectionChanged() and cannot raise the save question.
    if (m_startIndex.isValid())
        selection->select(m_startIndex, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    connect(selection, &QItemSelectionModel::selectionChanged, this, &CxVideoEditDialog::onViewSelectionChanged,
            Qt::UniqueConnection);
    // The wanted page may not be available for this entry; the panel then keeps the page it has.
    if (frmEditor->isPageEnabled(m_nStartPage))
        frmEditor->setCurrentPage(m_nStartPage);
}

void CxVideoEditDialog::onViewSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // An empty selection, as when it is cleared, leaves the loaded entry in the panel.
    if (!m_pModel || selected.indexes().isEmpty())
        return;
    CxVideoModelItem* entry = m_pModel->itemByModelIndex(selected.indexes().constFirst());
    const QModelIndex previous = deselected.indexes().isEmpty() ? QModelIndex() : deselected.indexes().constFirst();
    // Selecting the entry that is already loaded must not reload it, since that would throw away
    // edits in progress.
    if (!entry || entry == frmEditor->currentItem())
        return;
    switch (m_bRowsRemoving ? QMessageBox::No : askToSaveChanges()) {
    case QMessageBox::Yes:
        // The panel still holds the old entry here, so its edits go there; after loadItem() below
        // they would be gone.
        frmEditor->applySettings();
        break;
    case QMessageBox::Cancel: {
        QItemSelectionModel* selection = videoItemView->selectionModel();
        // Putting the old row back changes the selection again. With the signals blocked this slot
        // does not run a second time, but the view does not hear of the change either, hence the
        // explicit repaint below.
        const QSignalBlocker blocker(selection);
        selection->clearSelection();
        if (previous.isValid())
            selection->select(previous, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The current index is separate from the selection; it is moved back too, without touching
        // the selection, so that keyboard moves continue from the old row.
        selection->setCurrentIndex(previous, QItemSelectionModel::NoUpdate);
        videoItemView->viewport()->update();
        return;
    }
    default:
        break;
    }
    // Reached after Yes, after No and while rows are being removed. The preview of the old entry
    // is dropped before the panel switches.
    frmEditor->discardPreview();
    frmEditor->loadItem(entry);
    startAutoPreview();
    updateRestoreAll();
    btnApply->setEnabled(false);
}

bool CxVideoEditDialog::hasUnsavedChanges()
{
    // Asks the panel each time instead of looking at the Apply button, so the answer does not
    // depend on the button's state.
    return frmEditor->isSettingChanged();
}

QString CxVideoEditDialog::saveQuestionTitle() const
{
    return tr("Edit");
}

QString CxVideoEditDialog::saveQuestionText() const
{
    return tr("You have changed some settings, do you want to save?");
}

void CxVideoEditDialog::saveChanges()
{
    // Unlike onBtnApplyClicked(), this also closes the dialog with an accepted result.
    frmEditor->applySettings();
    accept();
}

void CxVideoEditDialog::onBtnApplyClicked()
{
    if (frmEditor->isSettingChanged())
        frmEditor->applySettings();
    btnApply->setEnabled(false);
}

void CxVideoEditDialog::onBtnRestoreAllClicked()
{
    // Resets the panel's settings; nothing is applied by this method itself.
    frmEditor->onAllSettingReset();
}

void CxVideoEditDialog::onBtnCloseClicked()
{
    reject();
}

void CxVideoEditDialog::onEditSettingChanged()
{
    btnApply->setEnabled(frmEditor->isSettingChanged());
}

void CxVideoEditDialog::onItemChangeAotuPlay()
{
    // Stopping the timer here makes it fire once per start. The slot is public, so it may also be
    // called while the timer is not running.
    if (m_pAutoPreviewTimer->isActive())
        m_pAutoPreviewTimer->stop();
    frmEditor->startPreview();
}

void CxVideoEditDialog::onGotOutputLog(const QString& strLog)
{
    if (!m_logFile.isOpen() || !m_logFile.isWritable())
        return;
    m_logFile.write(strLog.toLocal8Bit());
    // Flushing after each piece puts the log on disk even if the process ends abruptly during a
    // preview.
    m_logFile.flush();
}

QModelIndex CxVideoEditDialog::lastEditItem() const
{
    QItemSelectionModel* selection = videoItemView->selectionModel();
    if (selection) {
        const QModelIndexList rows = selection->selectedRows(0);
        if (!rows.isEmpty())
            return rows.constFirst();
    }
    // The start index is persistent, so it has become invalid if that row was removed meanwhile.
    return m_startIndex;
}

int CxVideoEditDialog::showPage() const
{
    return frmEditor->currentPage();
}
