/*
 * Drives an editing panel with preview that works on private copies of an entry's input and output
 * records. loadItem finds the entry, loadEditData copies its records and hands them to the page
 * objects, and fillPanel brings the widgets in line. The pages share the one input record by
 * pointer; their change signals lead to the push methods, which pass new values to a running
 * preview engine. The entry itself changes only through applySettings or the apply-to-all button.
 * Playback needs prepareViewers first, since initPreview uses the picture sizes worked out there.
 */
#include "cxvideoeditorex.h"

#include "cx3dpage.h"
#include "cxcroppage.h"
#include "cxeffectpage.h"
#include "cxpagetools.h"
#include "cxplaytime.h"
#include "cxpreviewcontrol.h"
#include "cxvideoeditorexform.h"
#include "cxviewerkeys.h"
#include "cxwatermarkpage.h"
#include "cxprofileitem.h"
#include "cxtranscoder.h"
#include "cxprofilemodel.h"
#include "cxvideomodel.h"
#include "cxvideomodelitem.h"
#include "cxvideomodelitemcontainer.h"
#include "mediaglue.h"
#include "omaccessiblenames.h"
#include "ommessagebox.h"
#include "omplayseekingbar.h"
#include "omproductinfo.h"
#include "omresourcemgr.h"
#include "omslider.h"
#include "omvideooperationviewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QImage>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>

#include <algorithm>
#include <cstring>
#include <numeric>

using CxPageTools::Guard;
using CxPageTools::inclusiveRect;
using CxPageTools::selectData;
using CxPlayTime::wholeSeconds;

namespace {

constexpr int kMinCrop = CxVideoEditorExForm::MinCropSide;

// Reduces a ratio by the greatest common divisor; non-positive values stay.
QSize reduceRatio(int width, int height)
{
    if (width <= 0 || height <= 0)
        return QSize(width, height);
    // The guard above keeps the divisor above zero, as gcd(0, 0) is 0. For 1920 and 1080 the
    // divisor is 120, which gives 16:9.
    const int d = std::gcd(width, height);
    return QSize(width / d, height / d);
}

bool recordHasVideo(const CIInput* record)
{
    // A null record counts as having no video, so callers can pass one on without a check of their
    // own.
    return record && record->mediaInfo.video_count != 0;
}

// The first child of a merged entry whose source has video.
int firstChildWithVideo(CxVideoModelItem* entry)
{
    // Skips null children and those that are not media inputs. The result is -1 when no child
    // qualifies, and the caller has to replace that before using it as an index.
    for (int i = 0; i < entry->itemCount(); ++i) {
        CxVideoModelItem* child = entry->item(i);
        if (child && child->itemType() == CxVideoModelItem::Type_MediaInput && recordHasVideo(child->input()))
            return i;
    }
    return -1;
}

// A trim entry that merges its segments owns the one output.
bool isMergingTrimItem(const CxVideoModelItem* entry)
{
    return entry && entry->itemType() == CxVideoModelItem::Type_TrimItem && entry->outputCount(false) > 0;
}

} // namespace

CxVideoEditorEx::CxVideoEditorEx(QWidget* parent)
    : QFrame(parent)
    , ui(std::make_unique<CxVideoEditorExForm>())
    , m_pInput(std::make_unique<CIInput>())
    , m_pOutput(std::make_unique<COOutput>())
{
    // The records are zeroed before the page objects receive their raw pointers. Later loads
    // assign into these same two objects; replacing them would leave the pages with dangling
    // pointers.
    std::memset(static_cast<void*>(m_pInput.get()), 0, sizeof(CIInput));
    std::memset(static_cast<void*>(m_pOutput.get()), 0, sizeof(COOutput));
    ui->setupUi(this);
    // The pages work on widgets of the form, so they can only be created once setupUi has run.
    m_pWatermarkPage = new CxWatermarkPage(this, ui.get(), m_pInput.get(), m_pOutput.get());
    connect(m_pWatermarkPage, &CxWatermarkPage::settingChanged, this, &CxVideoEditorEx::pushWatermark);
    m_pCropPage = new CxCropPage(this, ui.get(), m_pInput.get());
    m_p3DPage = new Cx3DPage(this, ui.get(), m_pInput.get());
    m_pEffectPage = new CxEffectPage(this, ui.get(), m_pInput.get());
    // pushEffect does not announce an edit itself because the preview volume slider uses it too,
    // and moving that slider changes no setting. The signal is therefore sent here. push3D and
    // pushWatermark send it on their own.
    connect(m_pEffectPage, &CxEffectPage::settingChanged, this, [this] {
        pushEffect();
        emit editSettingChanged();
    });
    connect(m_p3DPage, &Cx3DPage::settingChanged, this, &CxVideoEditorEx::push3D);
    connect(m_pCropPage, &CxCropPage::cropChanged, this, [this] {
        pushCrop();
        emit editSettingChanged();
    });
    // An aspect change has nothing to push to the engine from here, so it goes straight out as an
    // edit notice.
    connect(m_pCropPage, &CxCropPage::aspectChanged, this, &CxVideoEditorEx::editSettingChanged);
    // Has to follow the creation of the 3D and crop pages, because retranslateUi calls into both.
    retranslateUi();

    ui->frmOrgVideoViewer->installEventFilter(this);
    ui->frmOutVideoViewer->installEventFilter(this);

    m_pPreviewControl = new CxPreviewControl(this, { ui->btnPlay, ui->btnPause, ui->btnStepFrame, ui->btnStop });
    CxPreviewControl* control = m_pPreviewControl;
    connect(control, &CxPreviewControl::gotOutputOriginal, this, &CxVideoEditorEx::onGotOutputOriginal);
    connect(control, &CxPreviewControl::gotOutputRender, this, &CxVideoEditorEx::onGotOutputRender);
    connect(control, &CxPreviewControl::gotOutputLog, this, &CxVideoEditorEx::gotOutputLog);
    connect(control, &CxPreviewControl::started, this, &CxVideoEditorEx::onPreviewStarted);
    connect(control, &CxPreviewControl::paused, this, &CxVideoEditorEx::onPreviewPaused);
    connect(control, &CxPreviewControl::stopped, this, &CxVideoEditorEx::onPreviewStopped);
    connect(control, &CxPreviewControl::progressChanged, this, &CxVideoEditorEx::onProgressChanged);
    control->showStopped();
    ui->btnSpeakerOff->hide();
    ui->btnSpeakerOn->show();

    ui->frmOrgVideoContainer->hide();
    ui->btnApplyToAll->hide();
    ui->cmbChildItem->hide();

    const OmProductInfo* product = OmProductInfo::instance();
    // Both the product switch and the matching profile id are needed. The panel then opens on the
    // crop page, and the 3D and audio buttons are hidden.
    const bool profileLocked = OmProductInfo::productSwitch("ProfileChangeDisabled")
                               && product->extendParam(QStringLiteral("profile_item_id"), QString()).toInt() == 473;
    if (profileLocked) {
        showPageWidget(ui->pageCrop);
        ui->btn3D->hide();
        ui->btnAudio->hide();
    } else {
        showPageWidget(ui->page3D);
    }

    connectSignals();
    // Puts the widgets into the empty state, with dashes and disabled pages, until loadItem
    // succeeds. It also replaces the plain labels that retranslateUi has just written.
    fillPanel(true);
}

// The order in here matters: members such as the form and the records are destroyed after this
// body but before the QFrame base cleans up its children. A page left to that later cleanup would
// outlive the widgets and the record it points to.
CxVideoEditorEx::~CxVideoEditorEx()
{
    // The last log lines and the stop report must not reach a dialog that is
    // already being destroyed around this panel.
    m_pPreviewControl->release();
    // The page filters and hears widgets of the form; it goes before the form.
    delete m_pWatermarkPage;
    delete m_pCropPage;
    delete m_p3DPage;
    delete m_pEffectPage;
}

// --- form ----------------------------------------------------------------------

void CxVideoEditorEx::retranslateUi()
{
    ui->btn3D->setText(tr("3D"));
    ui->btnCrop->setText(tr("Crop"));
    ui->btnEffect->setText(tr("Effect"));
    ui->btnWatermark->setText(tr("Watermark"));
    ui->btnAudio->setText(tr("Audio"));
    ui->btnApplyToAll->setText(tr("Apply to All"));
    ui->btnRestoreDefaults->setText(tr("Restore Defaults"));
    ui->Info->setTitle(tr("Info"));
    ui->label_7->setText(tr("Original"));
    ui->label_8->setText(tr("Output"));
    // With an entry loaded these labels carry values, so they are left alone here. changeEvent
    // rebuilds them through showSourceInfo and showOutputInfo after this method returns.
    if (!m_bLoaded) {
        for (QLabel* l : { ui->labelOrgResolution, ui->labelOutResolution })
            l->setText(tr("Resolution:"));
        for (QLabel* l : { ui->labelOrgAspectRatio, ui->labelOutAspectRatio })
            l->setText(tr("Aspect Ratio:"));
        for (QLabel* l : { ui->labelOrgChannels, ui->labelOutChannels })
            l->setText(tr("Channels:"));
        ui->labelOutLREyeResolution->setText(tr("Left/Right Eye Size: 1920*1080"));
    }

    m_p3DPage->retranslate();
    m_pCropPage->retranslate(m_bLoaded);

    ui->label_3->setText(tr("Brightness:"));
    ui->label_4->setText(tr("Contrast:"));
    ui->label_5->setText(tr("Saturation:"));
    ui->label_17->setText(tr("Hue:"));
    ui->chkDeinterlacing->setText(tr("Deinterlacing"));
    // The labels name the sliders; the number boxes beside them are named apart.
    ui->spinBrightness->setAccessibleName(tr("Brightness Value"));
    ui->spinContrast->setAccessibleName(tr("Contrast Value"));
    ui->spinSaturation->setAccessibleName(tr("Saturation Value"));
    ui->spinHue->setAccessibleName(tr("Hue Value"));

    ui->chkWatermarkEnable->setText(tr("Enable watermark"));
    ui->radioWatermarkText->setText(tr("Text:"));
    ui->btnWatermarkTextFont->setText(tr("T"));
    ui->btnWatermarkTextFont->setToolTip(tr("Select watermark text font"));
    ui->btnWatermarkTextColor->setText(tr("C"));
    ui->btnWatermarkTextColor->setToolTip(tr("Select watermark text color"));
    ui->radioWatermarkPic->setText(tr("Picture:"));
    ui->btnWatermarkPicSel->setText(tr("..."));
    ui->btnWatermarkPicSel->setToolTip(tr("Select watermark picture"));
    ui->label_2->setText(tr("Watermark Area:"));
    ui->label_14->setText(tr("Left:"));
    ui->label_15->setText(tr("Top:"));
    ui->label_18->setText(tr("Width:"));
    ui->label_19->setText(tr("Height:"));
    ui->label_16->setText(tr("Transparency:"));
    ui->edtWatermarkText->setAccessibleName(tr("Watermark Text"));
    ui->edtWatermarkPic->setAccessibleName(tr("Watermark Picture"));

    ui->label->setText(tr("Volume:"));
    ui->spinOutputVolume->setAccessibleName(tr("Volume Value"));

    ui->lblOriginalPreview->setText(tr("Original Preview"));
    ui->lblOutputPreview->setText(tr("Output Preview"));
    ui->btnPlay->setToolTip(tr("Play"));
    ui->btnPause->setToolTip(tr("Pause"));
    ui->btnStepFrame->setToolTip(tr("Step frame"));
    ui->btnStop->setToolTip(tr("Stop"));
    ui->btnSpeakerOn->setToolTip(tr("Mute"));
    ui->btnSpeakerOff->setToolTip(tr("Enable sound"));
    ui->previewVolumeSlider->setToolTip(tr("%1%").arg(ui->previewVolumeSlider->value()));
    OmAccessibleNames::nameAfterToolTips({ ui->btnPlay, ui->btnPause, ui->btnStepFrame, ui->btnStop, ui->btnSpeakerOn, ui->btnSpeakerOff });
    // Reads the label's text, so it must stay below the line that translates lblOutputPreview.
    ui->frmOutVideoViewer->setAccessibleName(ui->lblOutputPreview->text());
    ui->playSeekingBar->setAccessibleName(tr("Position"));
    ui->previewVolumeSlider->setAccessibleName(tr("Preview Volume"));
}

void CxVideoEditorEx::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        if (m_bLoaded) {
            // A merged or segmented entry has no single source to describe, so null is passed and
            // the source labels show dashes. fillPanel makes the same choice.
            showSourceInfo(m_bMultiChild ? nullptr : m_pInput.get());
            showOutputInfo(m_pInput.get(), m_bHasOutput ? m_pOutput.get() : nullptr);
        }
    }
    QFrame::changeEvent(event);
}

void CxVideoEditorEx::connectSignals()
{
    connect(ui->btn3D, &QToolButton::clicked, this, &CxVideoEditorEx::onShow3DPage);
    connect(ui->btnCrop, &QToolButton::clicked, this, &CxVideoEditorEx::onShowCropPage);
    connect(ui->btnEffect, &QToolButton::clicked, this, &CxVideoEditorEx::onShowEffectPage);
    connect(ui->btnWatermark, &QToolButton::clicked, this, &CxVideoEditorEx::onShowWatermarkPage);
    connect(ui->btnAudio, &QToolButton::clicked, this, &CxVideoEditorEx::onShowAudioPage);
    connect(ui->cmbChildItem, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CxVideoEditorEx::onPreviewChildItemChanged);
    connect(ui->btnApplyToAll, &QToolButton::clicked, this, &CxVideoEditorEx::onBtnApplyToAllClicked);
    connect(ui->btnRestoreDefaults, &QToolButton::clicked, this, &CxVideoEditorEx::onBtnRestoreDefaultsClicked);

    connect(ui->btnPlay, &QToolButton::clicked, this, &CxVideoEditorEx::onBtnPlayClicked);
    connect(ui->btnPause, &QToolButton::clicked, this, &CxVideoEditorEx::onBtnPauseClicked);
    connect(ui->btnStepFrame, &QToolButton::clicked, this, &CxVideoEditorEx::onBtnStepFrameClicked);
    connect(ui->btnStop, &QToolButton::clicked, this, &CxVideoEditorEx::onBtnStopClicked);
    connect(ui->btnSpeakerOn, &QToolButton::clicked, this, &CxVideoEditorEx::onBtnSpeakerOnClicked);
    connect(ui->btnSpeakerOff, &QToolButton::clicked, this, &CxVideoEditorEx::onBtnSpeakerOffClicked);
    connect(ui->previewVolumeSlider, &QSlider::valueChanged, this, &CxVideoEditorEx::onPreviewVolumeChanged);
    // QSlider sends actionTriggered before valueChanged, and only for moves made by the user; a
    // setValue from code sends valueChanged alone. The two slots rely on this to tell a seek from
    // an ordinary progress update.
    connect(ui->playSeekingBar, &QSlider::actionTriggered, this, &CxVideoEditorEx::onPlaySeekingBarPlayPosPreChanged);
    connect(ui->playSeekingBar, &QSlider::valueChanged, this, &CxVideoEditorEx::onPlaySeekingBarPlayPosChanged);
}

// --- pages -----------------------------------------------------------------------

void CxVideoEditorEx::showPageWidget(QWidget* page)
{
    if (!page)
        return;
    // Page, button checks and the visibility of the side widgets are changed together here.
    // Switching the stacked widget directly would leave the buttons showing another page.
    ui->stackedWidget->setCurrentWidget(page);
    ui->btn3D->setChecked(page == ui->page3D);
    ui->btnCrop->setChecked(page == ui->pageCrop);
    ui->btnEffect->setChecked(page == ui->pageEffect);
    ui->btnWatermark->setChecked(page == ui->pageWatermark);
    ui->btnAudio->setChecked(page == ui->pageAudio);
    // The source viewer is shown only beside the crop and effect pages, and the apply-to-all
    // button only on the effect and watermark pages, the two that onBtnApplyToAllClicked can
    // handle.
    ui->frmOrgVideoContainer->setVisible(page == ui->pageCrop || page == ui->pageEffect);
    ui->btnApplyToAll->setVisible(page == ui->pageEffect || page == ui->pageWatermark);
}

void CxVideoEditorEx::onShow3DPage() { showPageWidget(ui->page3D); }
void CxVideoEditorEx::onShowCropPage() { showPageWidget(ui->pageCrop); }
void CxVideoEditorEx::onShowEffectPage() { showPageWidget(ui->pageEffect); }
void CxVideoEditorEx::onShowWatermarkPage() { showPageWidget(ui->pageWatermark); }
void CxVideoEditorEx::onShowAudioPage() { showPageWidget(ui->pageAudio); }

int CxVideoEditorEx::currentPage() const
{
    // Maps the shown widget back to its page number. The placeholder page and anything unexpected
    // give PageNone, which setCurrentPage in turn ignores.
    QWidget* page = ui->stackedWidget->currentWidget();
    if (page == ui->page3D)
        return Page3D;
    if (page == ui->pageCrop)
        return PageCrop;
    if (page == ui->pageEffect)
        return PageEffect;
    if (page == ui->pageWatermark)
        return PageWatermark;
    if (page == ui->pageAudio)
        return PageAudio;
    return PageNone;
}

bool CxVideoEditorEx::isPageEnabled(int page) const
{
    switch (page) {
    case Page3D:
        return ui->page3D->isEnabled();
    case PageCrop:
        return ui->pageCrop->isEnabled();
    case PageEffect:
        return ui->pageEffect->isEnabled();
    case PageWatermark:
        return ui->pageWatermark->isEnabled();
    case PageAudio:
        return ui->pageAudio->isEnabled();
    default:
        return false;
    }
}

void CxVideoEditorEx::setCurrentPage(int page)
{
    // Does not check whether the page is enabled, so a caller that cares asks isPageEnabled first.
    // Unknown numbers leave the current page in place.
    switch (page) {
    case Page3D:
        showPageWidget(ui->page3D);
        break;
    case PageCrop:
        showPageWidget(ui->pageCrop);
        break;
    case PageEffect:
        showPageWidget(ui->pageEffect);
        break;
    case PageWatermark:
        showPageWidget(ui->pageWatermark);
        break;
    case PageAudio:
        showPageWidget(ui->pageAudio);
        break;
    default:
        break;
    }
}

// The enabled state set here doubles as the record of what may be edited: isSettingChanged,
// applySettings and the resets consult it. QWidget::isEnabled is also false while a parent is
// disabled, so those methods have to run while the panel itself is enabled.
void CxVideoEditorEx::updatePageStates(bool none)
{
    CxVideoModelItem* entry = none ? nullptr : currentItem();
    // currentItem returns null when there is no model, so a non-null entry makes the model pointer
    // usable here.
    const bool can3D = entry && m_pModel->is3DEditCanPerformed(entry);
    const bool canVideo = entry && m_pModel->isVideoEditCanPerformed(entry);
    const bool canAudio = entry && m_pModel->isAudioEditCanPerformed(entry);
    ui->btn3D->setEnabled(can3D);
    ui->page3D->setEnabled(can3D);
    for (QWidget* w : { static_cast<QWidget*>(ui->btnCrop), static_cast<QWidget*>(ui->btnEffect),
                        static_cast<QWidget*>(ui->btnWatermark), ui->pageCrop, ui->pageEffect, ui->pageWatermark })
        w->setEnabled(canVideo);
    ui->btnAudio->setEnabled(canAudio);
    ui->pageAudio->setEnabled(canAudio);

    QWidget* shown = ui->stackedWidget->currentWidget();
    // Leaves the user's page alone as long as it is still usable. Otherwise the first permitted
    // one is taken in the order 3D, crop, audio: with only audio editing possible, a panel
    // standing on the 3D page moves to the audio page.
    if ((can3D || canVideo || canAudio) && (!shown->isEnabled() || shown == ui->pageNone)) {
        if (can3D)
            showPageWidget(ui->page3D);
        else if (canVideo)
            showPageWidget(ui->pageCrop);
        else
            showPageWidget(ui->pageAudio);
    }
    // Evaluated after the possible switch above, so the two buttons follow the page that is now
    // shown. With nothing editable the old page stays visible and both are disabled.
    const bool enabled = ui->stackedWidget->currentWidget()->isEnabled() && ui->stackedWidget->currentWidget() != ui->pageNone;
    ui->btnApplyToAll->setEnabled(enabled);
    ui->btnRestoreDefaults->setEnabled(enabled);
}

// --- the entry ---------------------------------------------------------------------

CxVideoModelItem* CxVideoEditorEx::currentItem() const
{
    if (!m_pModel || !m_itemIndex.isValid())
        return nullptr;
    // Methods that need the entry later on look it up here instead of keeping a pointer. The
    // persistent index follows the row as the list changes and turns invalid when the row is
    // removed.
    CxVideoModelItem* entry = m_pModel->itemByModelIndex(m_itemIndex);
    return entry && m_pModel->isItemValid(entry) ? entry : nullptr;
}

// Finds the records behind an entry without copying them. The input, crop and watermark come from
// the entry or from one of its children, the output from the entry or its parent. childIndex is
// both input and result: an index out of range is replaced by the default child. After a false
// return the source may be partly filled and must not be used.
bool CxVideoEditorEx::resolveEditSource(CxVideoModelItem* entry, int& childIndex, EditSource& source) const
{
    source = EditSource();
    if (!entry)
        return false;
    CxVideoModelItem* edited = entry;
    if (!entry->input()) {
        const int count = entry->itemCount();
        if (entry->itemType() == CxVideoModelItem::Type_MergedItem) {
            // A merged entry starts with its first child that has video, so that there is a
            // picture to edit. When none has video, child 0 is used. With an audio file first and
            // a film second, the index becomes 1.
            if (childIndex < 0 || childIndex >= count) {
                childIndex = firstChildWithVideo(entry);
                if (childIndex < 0)
                    childIndex = 0;
            }
        } else if (isMergingTrimItem(entry)) {
            if (childIndex < 0 || childIndex >= count)
                childIndex = 0;
        } else {
            // An entry without an input record that is neither merged nor a merging trim has
            // nothing to edit here.
            return false;
        }
        edited = entry->item(childIndex);
        if (!edited)
            return false;
        source.multiChild = true;
    }
    source.input = edited->input();
    source.crop = edited->cxCropHelper();
    source.watermark = edited->cxWatermarkHelper();

    CxVideoModelItem* owner = entry;
    // The child of a merge or the segment of a merging trim may have no output of its own, since
    // the parent produces the single result. The parent's output is used in those two cases; any
    // other entry without an output is refused.
    if (owner->outputCount(false) == 0) {
        CxVideoModelItem* parent = owner->parentItem();
        const bool mergedChild = owner->itemType() == CxVideoModelItem::Type_MediaInput && parent
                                 && parent->itemType() == CxVideoModelItem::Type_MergedItem;
        const bool trimSegment = owner->itemType() == CxVideoModelItem::Type_TrimMediaItem && isMergingTrimItem(parent);
        if (!mergedChild && !trimSegment)
            return false;
        owner = parent;
    }
    // Only the first output is used, so the sizes and formats shown in the panel describe that
    // one.
    source.output = owner->output(0, false);
    return source.input && source.crop && source.watermark && source.output;
}

bool CxVideoEditorEx::loadEditData()
{
    CxVideoModelItem* entry = currentItem();
    if (!entry)
        return false;
    // Cleared before the first step that can fail, and m_bHasOutput with it, so no output of an
    // earlier entry is shown. The input copy is different: on failure it keeps its old content,
    // and callers must call fillPanel(true).
    std::memset(static_cast<void*>(m_pOutput.get()), 0, sizeof(COOutput));
    m_bHasOutput = false;
    EditSource source;
    if (!resolveEditSource(entry, m_nChildIndex, source))
        return false;
    m_bMultiChild = source.multiChild;
    *m_pOutput = *source.output;
    m_bHasOutput = true;

    *m_pInput = *source.input;
    // A trim length below half a second is taken as no trim and replaced by the full duration. A
    // record with length 0 and a duration of 95 seconds gets 95, which gives the seeking bar a
    // usable range.
    if (m_pInput->trimLength < 0.5)
        m_pInput->trimLength = m_pInput->mediaInfo.duration;
    // The pages hold a pointer to the input copy, so it is filled before they load their helper
    // settings.
    m_pCropPage->load(*source.crop);

    m_pWatermarkPage->load(*source.watermark);
    return true;
}

bool CxVideoEditorEx::loadItem(CxVideoModelItem* entry)
{
    if (!entry || !entry->model())
        return false;
    CxVideoModel* model = entry->model();
    // The connection is made only when the model changes. Connecting on each load would run the
    // handler several times for one removal.
    if (m_pModel != model) {
        if (m_pModel)
            m_pModel->disconnect(this);
        m_pModel = model;
        // An entry that leaves the list takes its edits with it.
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this] {
            // Qt has already invalidated the persistent indexes of removed rows when rowsRemoved
            // arrives, so currentItem is null exactly when the edited entry is gone. Removals of
            // other rows pass without effect.
            if (m_bLoaded && !currentItem()) {
                discardPreview();
                fillPanel(true);
            }
        });
    }
    m_itemIndex = QPersistentModelIndex(model->itemIndex(entry, 0));
    // An index of -1 makes resolveEditSource choose the default child instead of keeping the one
    // picked for the previous entry.
    m_nChildIndex = -1;
    m_bMultiChild = false;
    {
        // Clearing the box can emit currentIndexChanged, which would otherwise be handled as a
        // choice by the user. The guard ends with this block, before the records are loaded.
        Guard guard(m_bChildListGuard);
        ui->cmbChildItem->clear();
    }
    const bool loaded = m_itemIndex.isValid() && loadEditData();
    if (loaded && m_bMultiChild) {
        Guard guard(m_bChildListGuard);
        for (int i = 0; i < entry->itemCount(); ++i) {
            CxVideoModelItem* child = entry->item(i);
            // A null child still gets a row, with an empty name, so that row numbers in the box
            // stay equal to child indexes.
            const QString name = child ? child->name() : QString();
            ui->cmbChildItem->addItem(name);
            ui->cmbChildItem->setItemData(i, name, Qt::ToolTipRole);
        }
        // loadEditData has resolved the child by now, so the box shows the one whose records were
        // copied.
        ui->cmbChildItem->setCurrentIndex(m_nChildIndex);
    }
    fillPanel(!loaded);
    return loaded;
}

void CxVideoEditorEx::fillPanel(bool empty)
{
    // The flag tells the other methods whether the copied records may be used. Play, apply and the
    // change check all refuse to work while it is false.
    m_bLoaded = !empty;
    if (empty) {
        updatePageStates(true);
        const QString dash = QStringLiteral(" -");
        ui->labelOrgResolution->setText(tr("Resolution:") + dash);
        ui->labelOrgAspectRatio->setText(tr("Aspect Ratio:") + dash);
        ui->labelOrgChannels->setText(tr("Channels:") + dash);
        ui->labelOutResolution->setText(tr("Resolution:") + dash);
        ui->labelOutLREyeResolution->setText(tr("Left/Right Eye Size:") + dash);
        ui->labelOutAspectRatio->setText(tr("Aspect Ratio:") + dash);
        ui->labelOutChannels->setText(tr("Channels:") + dash);
        ui->cmbChildItem->hide();
        ui->btnPlay->setEnabled(false);
        ui->playSeekingBar->setRange(0, 1);
        ui->playSeekingBar->setUsableRange(0, 0);
        ui->playSeekingBar->setValue(0);
        ui->playSeekingBar->setEnabled(false);
        ui->labelPlayPosition->setText(QStringLiteral("00:00:00/00:00:00"));
        for (OmVideoOperationViewer* v : { ui->frmOrgVideoViewer, ui->frmOutVideoViewer }) {
            v->setShowFocusZone(false);
            v->setShowStaticPicture(false);
        }
        return;
    }
    updatePageStates(false);
    showSourceInfo(m_bMultiChild ? nullptr : m_pInput.get());
    showOutputInfo(m_pInput.get(), m_pOutput.get());
    ui->cmbChildItem->setVisible(m_bMultiChild);
    ui->btnPlay->setEnabled(true);
    // Needs the final trim length from loadEditData, which has already replaced a missing trim by
    // the full duration.
    prepareSeekingBar();
    m_p3DPage->set3DSettings(m_pInput->video3D.outputType, m_pInput->video3D.depth, m_pInput->video3D.switchLeftRight != 0);
    m_p3DPage->update3DControls();
    m_pCropPage->fill();
    m_pEffectPage->fillEffectPage();
    // The watermark is placed within the output frame. When the output has no picture of its own
    // or lacks either side, the source size stands in: a 0 by 0 output of a 1280 by 720 source
    // gives a 1280 by 720 frame.
    if (m_pOutput->audioFormat == 1 || m_pOutput->width == 0 || m_pOutput->height == 0)
        m_pWatermarkPage->setFrameSize(sourceWidth(), sourceHeight());
    else
        m_pWatermarkPage->setFrameSize(m_pOutput->width, m_pOutput->height);
    m_pWatermarkPage->fill();
    m_pEffectPage->fillAudioPage();
    // Comes after the watermark page is filled, because the viewers take their frame size and the
    // enabled state of the mark from that page.
    prepareViewers();
}

bool CxVideoEditorEx::hasVideo() const
{
    return recordHasVideo(m_pInput.get());
}

int CxVideoEditorEx::sourceWidth() const
{
    return m_pInput->mediaInfo.width;
}

int CxVideoEditorEx::sourceHeight() const
{
    return m_pInput->mediaInfo.height;
}

void CxVideoEditorEx::showSourceInfo(const CIInput* record)
{
    const QString dash = QStringLiteral(" -");
    if (recordHasVideo(record)) {
        const AVFileMediaInfo& info = record->mediaInfo;
        ui->labelOrgResolution->setText(tr("Resolution:") + QStringLiteral(" %1*%2").arg(info.width).arg(info.height));
        if (info.display_aspect_num != 0 && info.display_aspect_den != 0)
            ui->labelOrgAspectRatio->setText(tr("Aspect Ratio:")
                                             + QStringLiteral(" %1:%2").arg(info.display_aspect_num).arg(info.display_aspect_den));
        else
            ui->labelOrgAspectRatio->setText(tr("Aspect Ratio:") + dash);
    } else {
        ui->labelOrgResolution->setText(tr("Resolution:") + dash);
        ui->labelOrgAspectRatio->setText(tr("Aspect Ratio:") + dash);
    }
    QString channels = dash;
    // A stream number of -1 means that no audio stream is chosen, and the dash stays.
    if (record && record->audioStream != -1) {
        if (record->hasTitleTracks) {
            // The stream number picks a title track; one outside the list has none.
            const int track = record->audioStream;
            // The count is limited to 0 to 8 before it bounds the index, so a wrong value in the
            // record cannot lead the lookup past that many title tracks.
            const int count = qBound(0, record->titleTrackCount, 8);
            if (track >= 0 && track < count && record->titleTracks[track].mediaInfo.audio_count > 0)
                channels = QStringLiteral(" %1").arg(record->titleTracks[track].mediaInfo.audios[0].channels);
        } else {
            const int count = qBound(0, record->mediaInfo.audio_count, 64);
            // The search goes by container stream number, not by position. In a file with video as
            // stream 0 and sound as stream 1, an audioStream of 1 matches the entry at audios[0].
            for (int i = 0; i < count; ++i) {
                // The list keeps the container's stream index as the stream number.
                if (record->mediaInfo.audios[i].stream_index == record->audioStream) {
                    channels = QStringLiteral(" %1").arg(record->mediaInfo.audios[i].channels);
                    break;
                }
            }
        }
    }
    ui->labelOrgChannels->setText(tr("Channels:") + channels);
}

void CxVideoEditorEx::showOutputInfo(const CIInput* record, const COOutput* output)
{
    const QString dash = QStringLiteral(" -");
    // Without an output, or for one in this format, the labels get dashes and the record is not
    // touched. Beyond this branch the record is read without a check, so it must not be null.
    if (!output || output->audioFormat == 1) {
        ui->labelOutResolution->setText(tr("Resolution:") + dash);
        ui->labelOutAspectRatio->setText(tr("Aspect Ratio:") + dash);
        ui->labelOutLREyeResolution->setText(tr("Left/Right Eye Size:") + dash);
        ui->labelOutLREyeResolution->setVisible(!output || output->audioFormat != 2);
        ui->labelOutChannels->setText(tr("Channels:") + dash);
        return;
    }
    const int w = output->width;
    const int h = output->height;
    // A size of 0 by 0 means that the output follows the source, so the source's resolution and
    // display aspect are shown below.
    const bool sized = w != 0 || h != 0;
    const int type = record->video3D.outputType;
    // A stored 3D type counts only while the Edit3D flag is set as well.
    const bool active3D = (record->editFlags & Edit3D) && type != 0;
    const QString size = QStringLiteral(" %1*%2");
    if (active3D && sized) {
        // Types 1 and 3 double one side of the frame and keep the full size for each eye; types 2
        // and 4 keep the frame and halve one side for each eye. For 1920 by 1080, type 1 gives a
        // 3840 by 1080 frame with 1920 by 1080 per eye, and type 4 gives a 1920 by 1080 frame with
        // 1920 by 540 per eye.
        const QSize frame(type == 1 ? 2 * w : w, type == 3 ? 2 * h : h);
        const QSize eye(type == 2 ? w / 2 : w, type == 4 ? h / 2 : h);
        ui->labelOutResolution->setText(tr("Resolution:") + size.arg(frame.width()).arg(frame.height()));
        ui->labelOutLREyeResolution->setText(tr("Left/Right Eye Size:") + size.arg(eye.width()).arg(eye.height()));
    } else if (active3D) {
        ui->labelOutResolution->setText(tr("Resolution:") + size.arg(sourceWidth()).arg(sourceHeight()));
        ui->labelOutLREyeResolution->setText(tr("Left/Right Eye Size:") + dash);
    } else {
        ui->labelOutResolution->setText(tr("Resolution:")
                                        + (sized ? size.arg(w).arg(h) : size.arg(sourceWidth()).arg(sourceHeight())));
        ui->labelOutLREyeResolution->setText(tr("Left/Right Eye Size:") + dash);
    }
    ui->labelOutLREyeResolution->setVisible(output->audioFormat != 2);
    if (!sized) {
        ui->labelOutAspectRatio->setText(tr("Aspect Ratio:")
                                         + QStringLiteral(" %1:%2")
                                               .arg(record->mediaInfo.display_aspect_num)
                                               .arg(record->mediaInfo.display_aspect_den));
    } else {
        // The ratio comes from the pixel size alone: 1280 by 1024 is shown as 5:4.
        const QSize ratio = reduceRatio(w, h);
        ui->labelOutAspectRatio->setText(tr("Aspect Ratio:") + QStringLiteral(" %1:%2").arg(ratio.width()).arg(ratio.height()));
    }
    ui->labelOutChannels->setVisible(output->audioFormat != 2);
    ui->labelOutChannels->setText(tr("Channels:") + QStringLiteral(" %1").arg(output->channels));
}

bool CxVideoEditorEx::isSettingChanged()
{
    CxVideoModelItem* entry = currentItem();
    if (!m_bLoaded || !entry)
        return false;
    // resolveEditSource may correct the index it is given. Working on a local copy keeps a mere
    // question from switching the panel to another child.
    int child = m_nChildIndex;
    EditSource source;
    if (!resolveEditSource(entry, child, source))
        return false;
    const CIInput& theirs = *source.input;
    const CIInput& ours = *m_pInput;
    if (ui->page3D->isEnabled()
        && (ours.video3D.outputType != theirs.video3D.outputType || ours.video3D.depth != theirs.video3D.depth
            || ours.video3D.switchLeftRight != theirs.video3D.switchLeftRight))
        return true;
    if (ui->pageCrop->isEnabled() && m_pCropPage->isChanged(theirs, *source.crop))
        return true;
    // Volume is part of the same effect record but is left out here. It is compared under the
    // audio page below, since the two pages can be enabled independently.
    if (ui->pageEffect->isEnabled()
        && (ours.effect.brightness != theirs.effect.brightness || ours.effect.contrast != theirs.effect.contrast
            || ours.effect.hue != theirs.effect.hue || ours.effect.saturation != theirs.effect.saturation
            || ours.effect.deinterlace != theirs.effect.deinterlace))
        return true;
    if (ui->pageWatermark->isEnabled() && m_pWatermarkPage->isChanged(theirs, *source.watermark))
        return true;
    if (ui->pageAudio->isEnabled() && ours.effect.volume != theirs.effect.volume)
        return true;
    return false;
}

bool CxVideoEditorEx::applySettings()
{
    CxVideoModelItem* entry = currentItem();
    if (!m_bLoaded || !entry)
        return false;
    // The flags are rebuilt in a copy, so the panel's own record keeps the flags that the 3D
    // display and the preview read while editing goes on.
    auto copy = std::make_unique<CIInput>(*m_pInput);
    int flags = 0;
    // The flags state which pages are available for the entry, not which ones were changed. An
    // untouched but enabled page is therefore written back too.
    if (ui->page3D->isEnabled())
        flags |= Edit3D;
    if (ui->pageCrop->isEnabled())
        flags |= EditCrop;
    // Picture effects and volume share one record, so either page is enough to include it.
    if (ui->pageEffect->isEnabled() || ui->pageAudio->isEnabled())
        flags |= EditEffect;
    if (ui->pageWatermark->isEnabled()) {
        flags |= EditWatermark;
        // Must run before mark() is handed over below, so that the mark's fractions match the
        // rectangle as it was last edited.
        m_pWatermarkPage->updateFractions();
    }
    copy->editFlags = flags;
    CxCropHelper crop = m_pCropPage->helper();
    // The settings go to the entry itself, even when the panel was filled from one of its
    // children. The result of the update is passed on to the caller.
    return entry->updateInputData(copy.get(), &crop, &m_pWatermarkPage->mark());
}

void CxVideoEditorEx::onBtnApplyToAllClicked()
{
    if (!m_pModel || !m_bLoaded)
        return;
    QWidget* page = ui->stackedWidget->currentWidget();
    if (!page || !page->isEnabled())
        return;
    // Any answer other than Yes ends the method without a change.
    if (OmMessageBox::question(this, tr("Edit"), tr("Are you sure you want to apply the settings to all items?"),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::Cancel)
        != QMessageBox::Yes)
        return;
    if (page == ui->pageEffect) {
        m_pModel->applyEffect2All(m_pInput.get(), false);
    } else if (page == ui->pageWatermark) {
        // Brings the fractions up to date before the mark is shared, as applySettings does.
        // Entries may have different frame sizes, for which a rectangle in pixels alone would not
        // fit.
        m_pWatermarkPage->updateFractions();
        m_pModel->applyWatermark2All(m_pInput.get(), &m_pWatermarkPage->mark());
    } else {
        return;
    }
    emit editSettingChanged();
}

void CxVideoEditorEx::onBtnRestoreDefaultsClicked()
{
    // Resets only the page on display, while onAllSettingReset goes through all enabled ones. The
    // effect page object serves both the effect and the audio page, with one reset for each.
    QWidget* page = ui->stackedWidget->currentWidget();
    if (!page || !page->isEnabled())
        return;
    if (page == ui->page3D)
        on3DSettingReset();
    else if (page == ui->pageCrop)
        m_pCropPage->onCropSettingReset();
    else if (page == ui->pageEffect)
        m_pEffectPage->onEffectSettingReset();
    else if (page == ui->pageWatermark)
        m_pWatermarkPage->onWatermarkSettingReset();
    else if (page == ui->pageAudio)
        m_pEffectPage->onAudioSettingReset();
}

void CxVideoEditorEx::onAllSettingReset()
{
    if (ui->page3D->isEnabled())
        on3DSettingReset();
    if (ui->pageCrop->isEnabled())
        m_pCropPage->onCropSettingReset();
    if (ui->pageEffect->isEnabled())
        m_pEffectPage->onEffectSettingReset();
    if (ui->pageWatermark->isEnabled())
        m_pWatermarkPage->onWatermarkSettingReset();
    if (ui->pageAudio->isEnabled())
        m_pEffectPage->onAudioSettingReset();
}

void CxVideoEditorEx::onPreviewChildItemChanged(int nIndex)
{
    if (m_bChildListGuard || !m_bMultiChild || nIndex == m_nChildIndex || nIndex < 0)
        return;
    int depth = 0;
    bool swap = false;
    // The 3D choice is kept when another child is shown, while the other settings are read afresh
    // from that child. It has to be fetched before loadEditData overwrites the record.
    const int type = m_p3DPage->read3DSettings(depth, swap);
    // The running preview was set up from the previous child's record, so it is stopped and
    // released before that record changes.
    discardPreview();
    m_nChildIndex = nIndex;
    const bool loaded = loadEditData();
    m_pInput->video3D.outputType = type;
    m_pInput->video3D.depth = depth;
    m_pInput->video3D.switchLeftRight = swap ? 1 : 0;
    // The flag has to agree with the type, because showOutputInfo and prepareViewers ignore the
    // type when the flag is not set.
    if (type != 0)
        m_pInput->editFlags |= Edit3D;
    else
        m_pInput->editFlags &= ~Edit3D;
    fillPanel(!loaded);
}

// --- preview -------------------------------------------------------------------------

int CxVideoEditorEx::durationSeconds() const
{
    return wholeSeconds(m_pInput->mediaInfo.duration);
}

int CxVideoEditorEx::trimStartSeconds() const
{
    return wholeSeconds(m_pInput->trimStart);
}

void CxVideoEditorEx::prepareSeekingBar()
{
    const int duration = durationSeconds();
    const int start = trimStartSeconds();
    // The range is set before the value, since a slider clamps its value to the current range.
    // With a duration of 100, a start of 10 and a length of 30 seconds, the bar spans 0 to 100,
    // allows 10 to 40 and stands at 10.
    ui->playSeekingBar->setRange(0, duration);
    ui->playSeekingBar->setUsableRange(start, start + wholeSeconds(m_pInput->trimLength));
    ui->playSeekingBar->setValue(start);
    updatePlayPosition(start, duration);
    // The bar stays locked until onPreviewStarted, as there is no engine to seek in before
    // playback.
    ui->playSeekingBar->setEnabled(false);
}

void CxVideoEditorEx::prepareViewers()
{
    // Fallback sizes for entries without video: initPreview passes all three to the engine in that
    // case too.
    m_sourceHint = m_outputHint = m_previewVideoSize = QSize(100, 100);
    ui->frmOrgVideoViewer->reset();
    ui->frmOutVideoViewer->reset();
    const AVFileMediaInfo& info = m_pInput->mediaInfo;
    const QSize sourceFrame(info.width, info.height);
    const bool video = hasVideo();
    if (video) {
        m_sourceHint = ui->frmOrgVideoViewer->calcVideoHint(ui->frmOutVideoViewer->width(), sourceFrame,
                                                            info.display_aspect_num, info.display_aspect_den);
        bool is3D = false, topBottom = false, half = false;
        CxTranscoder::getOutput3DScreenInfo(m_pInput->video3D.inputType, is3D, topBottom, half);
        ui->frmOrgVideoViewer->setInputVideo(m_sourceHint, is3D, topBottom, half);
        const CICrop& c = m_pInput->crop;
        ui->frmOrgVideoViewer->setLogicVideo(sourceFrame, info.display_aspect_num, info.display_aspect_den,
                                             inclusiveRect(c.left, c.top, c.width, c.height), QSize(kMinCrop, kMinCrop));
        m_pCropPage->onProcKeepAspectRatio(true);
        // Rounds the width down to a multiple of 8 and the height to a multiple of 4. A 1366 by
        // 766 source gives 1360 by 764.
        m_previewVideoSize = QSize(info.width & ~7, info.height & ~3);
    }
    // A merged entry can produce video even though the child being edited has none. The output
    // viewer is then prepared as well, while the source viewer shows the audio picture set further
    // down.
    if (video || (m_bMultiChild && m_pOutput->audioFormat == 0)) {
        bool is3D = false, topBottom = false, half = false;
        if (m_pInput->editFlags & Edit3D)
            CxTranscoder::getOutput3DScreenInfo(m_pInput->video3D.outputType, is3D, topBottom, half);
        QSize logic;
        int aspectW = 0, aspectH = 0;
        if (m_pOutput->audioFormat == 1) {
            logic = sourceFrame;
            aspectW = info.display_aspect_num;
            aspectH = info.display_aspect_den;
        } else {
            logic = QSize(m_pWatermarkPage->frameWidth(), m_pWatermarkPage->frameHeight());
            aspectW = m_pOutput->displayRatioWidth;
            aspectH = m_pOutput->displayRatioHeight;
            // If either half of the output's display ratio is missing, both are taken from the
            // source, so that the pair stays consistent.
            if (aspectW == 0 || aspectH == 0) {
                aspectW = info.display_aspect_num;
                aspectH = info.display_aspect_den;
            }
        }
        // This size is also the basis for the watermark scale that initPreview computes.
        m_outputHint = ui->frmOutVideoViewer->calcVideoHint(logic, aspectW, aspectH);
        ui->frmOutVideoViewer->setInputVideo(m_outputHint, is3D, topBottom, half);
        const AVWaterMark& w = m_pInput->watermark;
        ui->frmOutVideoViewer->setLogicVideo(logic, aspectW, aspectH, inclusiveRect(w.x, w.y, w.width, w.height),
                                             QSize(kMinCrop, kMinCrop));
    }
    ui->frmOutVideoViewer->setMaskUnfocusZone(false);
    if (video) {
        ui->frmOrgVideoViewer->setShowFocusZone(true);
        // The rectangle in the output viewer stands for the watermark, so it appears only while
        // the mark is enabled.
        ui->frmOutVideoViewer->setShowFocusZone(m_pWatermarkPage->mark().enabled);
        ui->frmOrgVideoViewer->setShowStaticPicture(false);
        ui->frmOutVideoViewer->setShowStaticPicture(false);
    } else {
        ui->frmOrgVideoViewer->setShowFocusZone(false);
        ui->frmOutVideoViewer->setShowFocusZone(false);
        QString picture = OmResourceMgr::instance()->productResourceRoot() + QStringLiteral("/audiopreview_edit.png");
        // A picture supplied by the product takes precedence, and the general one is used when
        // that file does not exist.
        if (!QFileInfo::exists(picture))
            picture = OmResourceMgr::instance()->previewAudioPicturePath();
        ui->frmOrgVideoViewer->setShowStaticPicture(true, picture);
        const bool outputHasVideo = m_bMultiChild && (m_pOutput->audioFormat == 0 || m_pOutput->audioFormat == 2);
        if (outputHasVideo)
            ui->frmOutVideoViewer->setShowStaticPicture(false);
        else
            ui->frmOutVideoViewer->setShowStaticPicture(true, picture);
    }
}

QFFPreviewWrapper* CxVideoEditorEx::engine() const
{
    return m_pPreviewControl->engine();
}

void CxVideoEditorEx::createPreview()
{
    m_pPreviewControl->create();
}

int CxVideoEditorEx::previewScaledVolume() const
{
    // A disabled slider means that the preview is muted. The slider keeps its position meanwhile,
    // so unmuting restores the earlier level.
    if (!ui->previewVolumeSlider->isEnabled())
        return 0;
    // Multiplies before dividing, because 50 / 100 in whole numbers would already be 0. A slider
    // at 50 and a record volume of 80 give 40.
    return ui->previewVolumeSlider->value() * m_pInput->effect.volume / 100;
}

bool CxVideoEditorEx::initPreview()
{
    if (!engine())
        return false;
    // Volume and watermark are changed in the record only for the Init call and put back
    // afterwards. Without that, applySettings would write preview values into the entry, and each
    // new start would scale them once more.
    const int savedVolume = m_pInput->effect.volume;
    const AVWaterMark savedMark = m_pInput->watermark;
    m_pInput->effect.volume = previewScaledVolume();
    const bool video = hasVideo();
    // The mark is stored in output frame pixels, but the engine draws into a picture of the size
    // m_outputHint. With a 1920 wide frame and a 480 wide picture the factor is 0.25, so a left
    // edge of 100 becomes 25. pushWatermark reuses the factors for later changes.
    if (video) {
        // Without a frame size the rectangle is taken as it is.
        m_dWatermarkScaleX = m_pWatermarkPage->frameWidth() > 0 ? double(m_outputHint.width()) / m_pWatermarkPage->frameWidth() : 1.0;
        m_dWatermarkScaleY = m_pWatermarkPage->frameHeight() > 0 ? double(m_outputHint.height()) / m_pWatermarkPage->frameHeight() : 1.0;
        AVWaterMark& mark = m_pInput->watermark;
        mark.x = int(mark.x * m_dWatermarkScaleX);
        mark.width = int(mark.width * m_dWatermarkScaleX);
        mark.y = int(mark.y * m_dWatermarkScaleY);
        mark.height = int(mark.height * m_dWatermarkScaleY);
    }
    const bool ok = engine()->Init(video, m_sourceHint, m_outputHint, m_previewVideoSize, false,
                                   window() ? window()->winId() : WId(0), m_pInput.get());
    m_pInput->effect.volume = savedVolume;
    if (video)
        m_pInput->watermark = savedMark;
    return ok;
}

void CxVideoEditorEx::deletePreview()
{
    m_pPreviewControl->release();
}

void CxVideoEditorEx::discardPreview()
{
    if (engine()) {
        engine()->Stop();
        deletePreview();
    }
    // A drag begun on the old preview must not turn into a seek in the next one.
    m_bSeekDrag = false;
}

void CxVideoEditorEx::onBtnPlayClicked()
{
    if (!m_bLoaded || !currentItem())
        return;
    createPreview();
    // Only an idle engine is initialised from the record. In any other state, such as after a
    // pause, Play goes on with the existing setup.
    if (engine()->cxPreviewState() == QFFPreviewWrapper::PreviewIdle)
        initPreview();
    engine()->Play();
}

void CxVideoEditorEx::startPreview()
{
    // For callers outside the panel. The button's state decides whether the action is possible at
    // the moment, and pausePreview and stopPreview follow the same rule.
    if (ui->btnPlay->isEnabled())
        onBtnPlayClicked();
}

void CxVideoEditorEx::onBtnPauseClicked()
{
    if (engine())
        engine()->Pause();
}

void CxVideoEditorEx::pausePreview()
{
    if (ui->btnPause->isEnabled())
        onBtnPauseClicked();
}

void CxVideoEditorEx::onBtnStopClicked()
{
    if (engine())
        engine()->Stop();
}

void CxVideoEditorEx::stopPreview()
{
    if (ui->btnStop->isEnabled())
        onBtnStopClicked();
}

void CxVideoEditorEx::onBtnStepFrameClicked()
{
    if (engine())
        engine()->SeekNext();
}

void CxVideoEditorEx::onPreviewStarted()
{
    // A start report that arrives after the entry was removed must not unlock the controls of an
    // empty panel.
    if (!m_bLoaded)
        return;
    m_pPreviewControl->showStarted(hasVideo());
    ui->playSeekingBar->setEnabled(true);
}

void CxVideoEditorEx::onPreviewPaused()
{
    m_pPreviewControl->showPaused();
}

void CxVideoEditorEx::onPreviewStopped(bool)
{
    // Returns the bar to the trim start, which is where prepareSeekingBar had placed it before
    // playback.
    updatePlayPosition(trimStartSeconds(), durationSeconds());
    m_pPreviewControl->showStopped();
    ui->playSeekingBar->setEnabled(false);
    // The viewers keep the last picture: a black frame after the end tells
    // the user nothing about the edits. Loading another entry clears them.
}

void CxVideoEditorEx::onProgressChanged(int nProgress)
{
    // While the user moves the bar, progress reports are dropped so that they do not pull the
    // handle away.
    if (!m_bSeekDrag)
        updatePlayPosition(nProgress, durationSeconds());
}

void CxVideoEditorEx::onPlaySeekingBarPlayPosPreChanged(int)
{
    // Without an engine there is nothing to seek in, so the flag stays off and the bar's next
    // value change is ignored.
    if (engine())
        m_bSeekDrag = true;
}

void CxVideoEditorEx::onPlaySeekingBarPlayPosChanged(int nPlayPos)
{
    // Progress updates also change the bar's value and end here. Only a move by the user gets past
    // this check, and it causes a single seek because the flag is cleared at once.
    if (!m_bSeekDrag)
        return;
    m_bSeekDrag = false;
    if (engine())
        engine()->SeekPos(nPlayPos);
}

void CxVideoEditorEx::onGotOutputOriginal()
{
    QImage picture;
    // The signal carries no picture; the frame is fetched from the engine here. A signal that
    // arrives after the release finds no engine and is ignored.
    if (engine() && engine()->retrieveOutputOriginal(picture))
        ui->frmOrgVideoViewer->onUpdateVideo(picture);
}

void CxVideoEditorEx::onGotOutputRender()
{
    QImage picture;
    if (engine() && engine()->retrieveOutputRender(picture))
        ui->frmOutVideoViewer->onUpdateVideo(picture);
}

void CxVideoEditorEx::updatePlayPosition(int position, int total)
{
    const bool seeking = m_bSeekDrag;
    // setValue triggers onPlaySeekingBarPlayPosChanged. With the flag still set, that slot would
    // take this update for a user's seek and send the engine to this position, so the flag is
    // lifted for the call and then restored.
    m_bSeekDrag = false;
    ui->playSeekingBar->setValue(position);
    m_bSeekDrag = seeking;
    ui->labelPlayPosition->setText(QStringLiteral("%1/%2").arg(mgClockText(position), mgClockText(total)));
}

bool CxVideoEditorEx::previewVolume(int& value) const
{
    // The slider value is delivered even while the sound is off, and the return value tells
    // whether it is on. setPreviewVolume takes the same pair to restore the state.
    value = ui->previewVolumeSlider->value();
    return ui->previewVolumeSlider->isEnabled();
}

void CxVideoEditorEx::setPreviewVolume(bool soundOn, int volume)
{
    ui->previewVolumeSlider->setValue(volume);
    ui->btnSpeakerOn->setVisible(soundOn);
    ui->btnSpeakerOff->setVisible(!soundOn);
    ui->previewVolumeSlider->setEnabled(soundOn);
    // Called explicitly because switching the sound on or off changes no slider value and sends no
    // signal. It has to come after setEnabled, as the scaled volume depends on that state.
    onPreviewVolumeChanged();
}

void CxVideoEditorEx::pushEffect()
{
    if (!engine())
        return;
    // The preview volume goes into a copy, so the volume being edited stays as the user set it.
    CIEffect effect = m_pInput->effect;
    effect.volume = previewScaledVolume();
    engine()->SetEffect(&effect);
}

void CxVideoEditorEx::pushCrop()
{
    // Crop values are passed in source pixels as stored, unlike the watermark, which is scaled to
    // the preview picture first.
    if (engine())
        engine()->SetCropAndZoom(&m_pInput->crop, m_pInput->zoomMode);
}

void CxVideoEditorEx::push3D()
{
    const AVVideo3D& v3d = m_pInput->video3D;
    if (engine())
        engine()->SetV3D(&v3d);
    // The 3D type affects the frame and eye sizes on display, so the output labels are rebuilt
    // along with the preview.
    if (m_bLoaded)
        showOutputInfo(m_pInput.get(), m_bHasOutput ? m_pOutput.get() : nullptr);
    bool is3D = false, topBottom = false, half = false;
    if (m_pInput->editFlags & Edit3D)
        CxTranscoder::getOutput3DScreenInfo(v3d.outputType, is3D, topBottom, half);
    ui->frmOutVideoViewer->update3DInput(is3D, topBottom, half);
    emit editSettingChanged();
}

void CxVideoEditorEx::pushWatermark()
{
    if (engine()) {
        // Uses the factors from the last initPreview and scales a copy, so the record stays in
        // output frame pixels. Fractions are cut off: a width of 201 at a factor of 0.25 becomes
        // 50.
        AVWaterMark scaled = m_pInput->watermark;
        scaled.x = int(scaled.x * m_dWatermarkScaleX);
        scaled.width = int(scaled.width * m_dWatermarkScaleX);
        scaled.y = int(scaled.y * m_dWatermarkScaleY);
        scaled.height = int(scaled.height * m_dWatermarkScaleY);
        engine()->SetWaterMark(&scaled);
    } else {
        // With no engine to deliver a new frame, the viewer is asked to repaint itself so that the
        // change becomes visible.
        ui->frmOutVideoViewer->update();
    }
    emit editSettingChanged();
}

void CxVideoEditorEx::onPreviewVolumeChanged()
{
    ui->previewVolumeSlider->setToolTip(tr("%1%").arg(ui->previewVolumeSlider->value()));
    pushEffect();
}

void CxVideoEditorEx::onBtnSpeakerOnClicked()
{
    // The buttons are named after the state they show: btnSpeakerOn is visible while sound is on,
    // and clicking it mutes. The slider has to be disabled before the last call, because
    // previewScaledVolume reads that state.
    ui->btnSpeakerOn->hide();
    ui->btnSpeakerOff->show();
    ui->previewVolumeSlider->setEnabled(false);
    onPreviewVolumeChanged();
}

void CxVideoEditorEx::onBtnSpeakerOffClicked()
{
    ui->btnSpeakerOff->hide();
    ui->btnSpeakerOn->show();
    ui->previewVolumeSlider->setEnabled(true);
    onPreviewVolumeChanged();
}

// --- 3D page ---------------------------------------------------------------------------

void CxVideoEditorEx::on3DSettingReset()
{
    CxVideoModelItem* entry = currentItem();
    if (!entry || !m_pModel || !m_pModel->profileModel())
        return;
    // The 3D defaults come from the profile chosen for the entry rather than from fixed values.
    // Without a profile the current settings stay.
    const CxProfileItem* profile = m_pModel->profileModel()->profileByModelIndex(entry->profileIndex());
    if (!profile)
        return;
    m_p3DPage->set3DSettings(profile->a3DOutput, profile->a3DDepth, profile->a3DSwitchLR);
    m_p3DPage->update3DControls();
    // fillPanel makes the same two calls without this one, since loading is not an edit. A reset
    // is, so the page is told to process the new values as a change.
    m_p3DPage->on3DSettingChanged();
}

// --- effect and audio pages --------------------------------------------------------------

int CxVideoEditorEx::volumeFromPercent(int percent)
{
    return CxPageTools::volumeFromPercent(percent);
}

int CxVideoEditorEx::percentFromVolume(int volume)
{
    return CxPageTools::percentFromVolume(volume);
}

// --- keys ----------------------------------------------------------------------------------

bool CxVideoEditorEx::eventFilter(QObject* watched, QEvent* event)
{
    // Key moves in a viewer act on the position boxes of the crop or the watermark, so they follow
    // the same route as a value typed there. The result says whether the event has been used up.
    if (watched == ui->frmOrgVideoViewer)
        return CxViewerKeys::nudge(event, ui->spinCropLeft, ui->spinCropTop);
    if (watched == ui->frmOutVideoViewer)
        return CxViewerKeys::nudge(event, ui->spinWatermarkLeft, ui->spinWatermarkTop);
    return QFrame::eventFilter(watched, event);
}
