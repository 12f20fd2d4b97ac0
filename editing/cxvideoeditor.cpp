/*
 * Edits one model entry on a private copy of its record and watermark settings, so that edits
 * reach the entry only when GetEditParams() copies them back. Init() fills the copy and then the
 * controls; afterwards the controls' slots write into the copy and, while a preview engine exists,
 * pass the new value on to it. Paired controls set each other, and the exchange ends because a
 * slot or setter does nothing for a value it already has. The engine is created on demand by
 * InitFFPreview() and released when playback stops. isParamsChanged() compares the copy with the
 * entry.
 */
#include "cxvideoeditor.h"

#include "cxcrophelper.h"
#include "cxpagetools.h"
#include "cxvideoeditorform.h"
#include "cxpreviewcontrol.h"
#include "cxviewerkeys.h"
#include "cxvideomodel.h"
#include "cxwatermarkpicture.h"
#include "mgpicturefile.h"
#include "cxvideomodelitem.h"
#include "mediaglue.h"
#include "mgtext.h"
#include "mgwatermarkpaths.h"
#include "ommessagebox.h"
#include "ommodalscript.h"
#include "omresourcemgr.h"
#include "omslider.h"
#include "omautotimeeidt.h"
#include "omtrimseekingbar.h"
#include "omvideooperationviewer.h"
#include "mgclocktext.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstring>

using CxPageTools::percentFromVolume;
using CxPageTools::volumeFromPercent;

namespace {

// The smallest rectangle given to both viewers. It also sets the lower limits of the crop spin
// boxes; the watermark spin boxes start at 0 instead, since a mark may have no size yet.
const QSize kMinFocus(32, 24);

// The section of a record as the panel edits it, in seconds: an untrimmed
// record covers the whole media; a section shorter than a second or reaching
// past the end is made whole-second sound, so the editors never see end <=
// start. Values already sound are kept as they are, fractions included.
void normalisedSection(const CIInput& input, double& start, double& length)
{
    const int total = int(input.mediaInfo.duration);
    start = input.trimStart;
    // A length under half a second counts as untrimmed and becomes the full duration, fractions
    // included: 10.7 stays 10.7.
    length = input.trimLength < 0.5 ? input.mediaInfo.duration : input.trimLength;
    // Media shorter than a second has no whole-second section, and the bounds below would have a
    // maximum under their minimum.
    if (total < 1)
        return;
    int s = int(start);
    int l = int(length);
    if (l >= 1 && s >= 0 && s + l <= total)
        return;
    // With 10 whole seconds, start 12 and length 4 become start 9 and length 1. The start is
    // bounded first because the room left for the length depends on it.
    s = qBound(0, s, total - 1);
    l = qBound(1, l, total - s);
    start = s;
    length = l;
}

QString pathOfHandle(std::uint32_t handle)
{
    // The record holds a number in place of the path, and this looks the text up. Comparisons of
    // marks are made on the path, not on the number.
    return QString::fromUtf8(MgWatermarkPaths::path(handle));
}

} // namespace

CxVideoEditor::CxVideoEditor(QWidget* parent)
    : QFrame(parent)
    , ui(std::make_unique<CxVideoEditorForm>())
    , m_input(std::make_unique<CIInput>())
{
    // Zeroing makes the accessors usable before Init(): no video streams and a duration of 0. It
    // also requires the record to stay plain data; a member with a constructor would be
    // overwritten by this.
    std::memset(m_input.get(), 0, sizeof(CIInput));
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CxVideoEditor"));
    resize(563, 206);
    m_watermark.font = CxPageTools::defaultMarkFont();
    m_watermark.color = CxPageTools::defaultMarkColor();
    ui->setupUi(this);
    ui->retranslateUi();

    CxVideoEditorForm& f = *ui;
    m_preview = new CxPreviewControl(this, { f.btnPlay, f.btnPause, f.btnStepFrame, f.btnStop });
    CxPreviewControl* control = m_preview;
    connect(control, &CxPreviewControl::gotOutputOriginal, this, &CxVideoEditor::onGotOutputOriginal);
    connect(control, &CxPreviewControl::gotOutputRender, this, &CxVideoEditor::onGotOutputRender);
    connect(control, &CxPreviewControl::gotOutputLog, this, &CxVideoEditor::gotOutputLog);
    connect(control, &CxPreviewControl::started, this, &CxVideoEditor::onPreviewStarted);
    connect(control, &CxPreviewControl::paused, this, &CxVideoEditor::onPreviewPaused);
    connect(control, &CxPreviewControl::stopped, this, &CxVideoEditor::onPreviewStopped);
    connect(control, &CxPreviewControl::progressChanged, this, &CxVideoEditor::onProgressChanged);
    control->showStopped();
    f.btnTrimStart->setEnabled(false);
    f.btnTrimEnd->setEnabled(false);
    f.btnPlayTrim->setEnabled(true);
    // One of the two speaker buttons shows at a time. The start state is sound on, matching an
    // enabled preview volume slider.
    f.btnSpeakerOff->hide();
    for (OmSlider* slider : { f.sliderBrightness, f.sliderContrast, f.sliderSaturation, f.sliderHue, f.outputVolume }) {
        slider->setTickPosition(QSlider::TicksAbove);
        slider->setTickInterval(25);
    }
    for (OmAutoTimeEidt* editor : { f.tmTrimStart, f.tmTrimEnd, f.tmTrimLength }) {
        editor->setDisplayFormat(QStringLiteral("hh:mm:ss"));
        editor->setCurrentSection(QDateTimeEdit::SecondSection);
    }
    f.wdgOrgVideo->installEventFilter(this);
    f.wdgOutVideo->installEventFilter(this);
    f.edtWatermarkText->installEventFilter(this);
    // The connections come last, so the initial values set above do not run the slots.
    connectForm();
}

QFFPreviewWrapper* CxVideoEditor::engine() const
{
    // Null while no preview exists, so each use in this class either tests it or follows a test or
    // a creation.
    return m_preview->engine();
}

CxVideoEditor::~CxVideoEditor()
{
    // The engine goes first, while the form and the record it was started with still exist.
    m_preview->release();
    // The panel's own drawing of the text; the entry keeps its file.
    m_watermark.removeTextMarkFile();
}

void CxVideoEditor::connectForm()
{
    CxVideoEditorForm& f = *ui;
    connect(f.btnShowSource, &QToolButton::toggled, this, &CxVideoEditor::on_showSourceClicked);
    connect(f.btnShowRender, &QToolButton::toggled, this, &CxVideoEditor::on_showRenderClicked);
    connect(f.btnShowAudio, &QToolButton::toggled, this, &CxVideoEditor::on_showAudioClicked);
    connect(f.cmbAspectRatio, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CxVideoEditor::on_aspectRatioChanged);
    connect(f.btnPlay, &QToolButton::clicked, this, &CxVideoEditor::on_play);
    connect(f.btnPause, &QToolButton::clicked, this, &CxVideoEditor::on_pause);
    connect(f.btnStepFrame, &QToolButton::clicked, this, &CxVideoEditor::on_stepFrame);
    connect(f.btnPlayTrim, &QToolButton::clicked, this, &CxVideoEditor::on_playTrim);
    connect(f.btnStop, &QToolButton::clicked, this, &CxVideoEditor::on_stop);
    connect(f.btnSpeakerOn, &QToolButton::clicked, this, &CxVideoEditor::on_speakerOn);
    connect(f.btnSpeakerOff, &QToolButton::clicked, this, &CxVideoEditor::on_speakerOff);
    connect(f.btnTrimStart, &QToolButton::clicked, this, &CxVideoEditor::on_trimStart);
    connect(f.btnTrimEnd, &QToolButton::clicked, this, &CxVideoEditor::on_trimEnd);
    // The first signal marks a move made by the user and the second carries the new value;
    // on_playPosChanged() needs the mark to tell such a move from progress updates.
    connect(f.trimSeekingBar, &OmTrimSeekingBar::actionTriggered, this, &CxVideoEditor::on_playPosPreChanged);
    connect(f.trimSeekingBar, &OmTrimSeekingBar::valueChanged, this, &CxVideoEditor::on_playPosChanged);
    // Two sets of slots differ only in spelling: onTrimStartChanged() and onTrimEndChanged() serve
    // the bar, while on_trimStartChanged() and on_trimEndChanged() serve the time editors and hold
    // the rules.
    connect(f.trimSeekingBar, &OmTrimSeekingBar::trimStartChanged, this, &CxVideoEditor::onTrimStartChanged);
    connect(f.trimSeekingBar, &OmTrimSeekingBar::trimEndChanged, this, &CxVideoEditor::onTrimEndChanged);

    // The sliders share one slot that reads all of them at once. The spin boxes further down
    // merely forward their value to their slider.
    for (OmSlider* slider : { f.sliderBrightness, f.sliderContrast, f.sliderSaturation, f.sliderHue, f.outputVolume,
                              f.previewVolume })
        connect(slider, &OmSlider::valueChanged, this, &CxVideoEditor::on_effectChanged);
    connect(f.chkDeinterlacing, &QCheckBox::stateChanged, this, &CxVideoEditor::on_effectChanged);
    connect(f.spxBrightness, qOverload<int>(&QSpinBox::valueChanged), this, &CxVideoEditor::on_brightnessChanged);
    connect(f.spxContrast, qOverload<int>(&QSpinBox::valueChanged), this, &CxVideoEditor::on_contrastChanged);
    connect(f.spxSaturation, qOverload<int>(&QSpinBox::valueChanged), this, &CxVideoEditor::on_saturationChanged);
    connect(f.spxHue, qOverload<int>(&QSpinBox::valueChanged), this, &CxVideoEditor::on_hueChanged);
    connect(f.spxOutputVolume, qOverload<int>(&QSpinBox::valueChanged), this, &CxVideoEditor::on_volumeChanged);

    connect(f.tmTrimStart, &OmAutoTimeEidt::secondsChanged, this, &CxVideoEditor::on_trimStartChanged);
    connect(f.tmTrimEnd, &OmAutoTimeEidt::secondsChanged, this, &CxVideoEditor::on_trimEndChanged);
    connect(f.tmTrimLength, &OmAutoTimeEidt::secondsChanged, this, &CxVideoEditor::on_trimLengthChanged);

    connect(f.spinCropLeft, qOverload<int>(&QSpinBox::valueChanged), this, &CxVideoEditor::on_cropLeftChanged);
    connect(f.spinCropTop, qOverload<int>(&QSpinBox::valueChanged), this, &CxVideoEditor::on_cropTopChanged);
    connect(f.spinCropWidth, qOverload<int>(&QSpinBox::valueChanged), this, &CxVideoEditor::on_cropWidthChanged);
    connect(f.spinCropHeight, qOverload<int>(&QSpinBox::valueChanged), this, &CxVideoEditor::on_cropHeightChanged);
    connect(f.cmbZoomMode, qOverload<int>(&QComboBox::currentIndexChanged), this, &CxVideoEditor::on_cropChanged);
    connect(f.chkKeepAspectRatio, &QCheckBox::stateChanged, this, &CxVideoEditor::onKeepAspectRatioStateChanged);
    connect(f.cmbAspectRatioMode, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CxVideoEditor::onAspectRatioModeCurrentIndexChanged);
    connect(f.wdgOrgVideo, &OmVideoOperationViewer::focusRectChanged, this,
            &CxVideoEditor::onOrgVideoFocusRectChanged);

    connect(f.chkWatermarkEnable, &QCheckBox::stateChanged, this, &CxVideoEditor::on_chkWatermarkEnableStateChanged);
    connect(f.radioWatermarkText, &QRadioButton::toggled, this, &CxVideoEditor::on_radioWatermarkTextToggled);
    connect(f.radioWatermarkPic, &QRadioButton::toggled, this, &CxVideoEditor::on_radioWatermarkPicToggled);
    connect(f.edtWatermarkText, &QLineEdit::textEdited, this, &CxVideoEditor::on_edtWatermarkTextEdited);
    connect(f.btnWatermarkTextFont, &QToolButton::clicked, this, &CxVideoEditor::on_btnWatermarkTextFontClicked);
    connect(f.btnWatermarkTextColor, &QToolButton::clicked, this, &CxVideoEditor::on_btnWatermarkTextColorClicked);
    connect(f.btnWatermarkPicSel, &QToolButton::clicked, this, &CxVideoEditor::on_btnWatermarkPicSelClicked);
    connect(f.spinWatermarkLeft, qOverload<int>(&QSpinBox::valueChanged), this,
            &CxVideoEditor::on_spinWatermarkLeftChanged);
    connect(f.spinWatermarkTop, qOverload<int>(&QSpinBox::valueChanged), this,
            &CxVideoEditor::on_spinWatermarkTopChanged);
    connect(f.spinWatermarkWidth, qOverload<int>(&QSpinBox::valueChanged), this,
            &CxVideoEditor::on_spinWatermarkWidthChanged);
    connect(f.spinWatermarkHeight, qOverload<int>(&QSpinBox::valueChanged), this,
            &CxVideoEditor::on_spinWatermarkHeightChanged);
    connect(f.spinWatermarkTransparent, qOverload<int>(&QSpinBox::valueChanged), this,
            &CxVideoEditor::on_spinWatermarkTransparentChanged);
    connect(f.wdgOutVideo, &OmVideoOperationViewer::focusRectChanged, this,
            &CxVideoEditor::onOutVideoFocusRectChanged);
}

// State ---------------------------------------------------------------------

CxVideoModelItem* CxVideoEditor::validItem() const
{
    // The entry can be removed from the model while the panel shows it, so the model is asked
    // whether the remembered pointer still belongs to it.
    if (!m_pModel || !m_pItem || !m_pModel->isItemValid(m_pItem))
        return nullptr;
    return m_pItem;
}

bool CxVideoEditor::hasVideo() const
{
    return m_input->mediaInfo.videoStreamCount != 0;
}

int CxVideoEditor::duration() const
{
    return int(m_input->mediaInfo.duration);
}

int CxVideoEditor::trimStartSeconds() const
{
    // The record may hold fractions, and the editors see the whole part. A start of 1.6 and a
    // length of 2.6 show as 1 and 2, so the shown end is 3.
    return int(m_input->trimStart);
}

int CxVideoEditor::trimLengthSeconds() const
{
    return int(m_input->trimLength);
}

int CxVideoEditor::previewEngineVolume() const
{
    // A disabled slider means muted. Otherwise the preview level scales the output volume: a
    // slider at 50 with a record volume of 200 gives 100.
    return ui->previewVolume->isEnabled() ? ui->previewVolume->value() * m_input->effect.volume / 100 : 0;
}

bool CxVideoEditor::Init(const QModelIndex& index, int tab)
{
    auto* model = qobject_cast<CxVideoModel*>(const_cast<QAbstractItemModel*>(index.model()));
    if (!model)
        return false;
    CxVideoModelItem* item = model->itemByModelIndex(index);
    if (!item)
        return false;
    CIInput* input = item->input();
    CxCropHelper* crop = item->cxCropHelper();
    CxWatermarkHelper* watermark = item->cxWatermarkHelper();
    // All lookups come before the panel's own state changes, so a failed call leaves the
    // previously loaded entry in place.
    if (!input || !crop || !watermark)
        return false;
    if (watermark->textMarkFile.isEmpty())
        watermark->createTextMarkFile();
    // An entry without an output of its own is measured on its parent's first output; with
    // neither, loading fails.
    COOutput* output = item->outputCount(false) != 0 ? item->output(0, false) : nullptr;
    if (!output && item->parentItem())
        output = item->parentItem()->output(0, false);
    if (!output)
        return false;
    m_pModel = model;
    m_pItem = item;
    m_index = index;

    m_bKeepAspect = crop->keepAspect;
    m_nCropAspectMode = crop->aspectMode;
    // Every field but the picture file: the panel draws into its own copy,
    // which replaces the entry's only on write-back.
    const QString ownFile = m_watermark.textMarkFile;
    m_watermark = *watermark;
    m_watermark.textMarkFile = ownFile;
    // Starts from the entry's stored drawing, since loading may not draw the text anew: setText()
    // does not emit textEdited, and a radio button that is already checked does not toggle.
    if (m_watermark.createTextMarkFile())
        m_watermark.copyTextMarkFile(*watermark);
    if (!m_watermark.color.isValid())
        m_watermark.color = QColor(255, 255, 255, 255);

    *m_input = *input;
    // Only the copy is made sound. isParamsChanged() treats the entry's values the same way, so
    // merely opening an entry with odd trim values does not count as an edit.
    normalisedSection(*input, m_input->trimStart, m_input->trimLength);

    // The output frame; a profile that keeps the source size or makes sound
    // only measures on the source picture.
    m_bOutputHasSize = output->audioFormat != 1 && output->width > 0 && output->height > 0;
    // The watermark rectangle is measured in pixels of this frame, whereas the crop rectangle is
    // measured in pixels of the source picture.
    m_nFrameWidth = m_bOutputHasSize ? output->width : m_input->mediaInfo.width;
    m_nFrameHeight = m_bOutputHasSize ? output->height : m_input->mediaInfo.height;
    m_nOutputRatioWidth = output->displayRatioWidth;
    m_nOutputRatioHeight = output->displayRatioHeight;

    CxVideoEditorForm& f = *ui;
    f.tabVideoEdit->setCurrentIndex(qBound(0, tab, f.tabVideoEdit->count() - 1));
    // The bar gets its range before the section and the position, which both have to lie inside
    // it.
    f.trimSeekingBar->setRange(0, duration());
    f.trimSeekingBar->setTrimStartEnd(trimStartSeconds(), trimStartSeconds() + trimLengthSeconds(), 1);
    UpdatePlayPos(0, duration());

    loadEffect();
    loadTrim();
    loadCrop();
    loadWatermark();
    if (hasVideo()) {
        // The rectangles can be edited before the preview runs.
        QSize sourceHint, renderHint;
        // The hints matter only to the engine, so they are ignored here. The call comes after the
        // load functions, because it draws the rectangles they have put in the record.
        setupViewers(&sourceHint, &renderHint);
        f.wdgOutVideo->setShowFocusZone(m_watermark.enabled);
        f.wdgOrgVideo->setShowFocusZone(true);
    } else {
        // Without video there is no picture to crop or mark: those tabs and the picture settings
        // are switched off, and both viewers show a fixed image. Trim and volume remain usable.
        f.tabVideoEdit->setTabEnabled(TabCrop, false);
        f.tabVideoEdit->setTabEnabled(TabWatermark, false);
        enableVideoEffect(false);
        const QString picture = OmResourceMgr::instance()->previewAudioPicturePath();
        for (OmVideoOperationViewer* viewer : { f.wdgOrgVideo, f.wdgOutVideo }) {
            viewer->setShowFocusZone(false);
            viewer->setShowStaticPicture(true, picture);
        }
    }
    return true;
}

void CxVideoEditor::loadEffect()
{
    CxVideoEditorForm& f = *ui;
    // Taken as a copy because the first setValue() runs on_effectChanged(), which overwrites the
    // record with all sliders, including those still showing the previous entry.
    const CIEffect effect = m_input->effect;
    f.sliderBrightness->setValue(int(effect.brightness));
    f.sliderContrast->setValue(int(effect.contrast));
    f.sliderSaturation->setValue(int(effect.saturation));
    f.sliderHue->setValue(int(effect.hue));
    f.chkDeinterlacing->setChecked(effect.deinterlace != 0);
    // Stream -1 stands for no sound, so there is no output volume to set.
    const bool sound = m_input->audioStream != -1;
    f.outputVolume->setEnabled(sound);
    f.spxOutputVolume->setEnabled(sound);
    f.outputVolume->setValue(percentFromVolume(effect.volume));
}

void CxVideoEditor::loadTrim()
{
    CxVideoEditorForm& f = *ui;
    const int total = duration();
    // Start and length are read before the editors are touched, since the editors' signals lead to
    // slots that write the record.
    const int start = trimStartSeconds();
    const int length = trimLengthSeconds();
    for (OmAutoTimeEidt* editor : { f.tmTrimStart, f.tmTrimEnd, f.tmTrimLength })
        editor->setSecondsRange(0, total);
    // The record already holds these values, so the slots run by the editors find nothing new and
    // return.
    f.tmTrimStart->setSeconds(start);
    f.tmTrimEnd->setSeconds(start + length);
    f.tmTrimLength->setSeconds(length);
    UpdateTrimRange();
}

void CxVideoEditor::loadCrop()
{
    CxVideoEditorForm& f = *ui;
    const int w = m_input->mediaInfo.width;
    const int h = m_input->mediaInfo.height;
    const CICrop crop = m_input->crop;
    // The member already has this value, so the check box's slot returns early; the same holds for
    // the aspect mode below.
    f.chkKeepAspectRatio->setChecked(m_bKeepAspect);
    f.cmbAspectRatioMode->setEnabled(m_bKeepAspect);
    CxVideoEditorForm::selectByData(f.cmbAspectRatioMode, m_nCropAspectMode);
    CxVideoEditorForm::selectByData(f.cmbZoomMode, m_input->zoomMode);
    // False means loading and true means normal editing. While it is false, the crop slots stop
    // before they reach the viewer or the record, so range changes that clamp an old value do no
    // harm.
    m_bLoadingGuard = false;
    // For a width of 1920 the left edge runs from 0 to 1888 and the width from 32 to 1920. A
    // source narrower than the minimum, say 20, gets a left edge fixed at 0 and a width fixed at
    // 20.
    f.spinCropLeft->setRange(0, qMax(0, w - kMinFocus.width()));
    f.spinCropWidth->setRange(qMin(kMinFocus.width(), qMax(0, w)), qMax(0, w));
    f.spinCropTop->setRange(0, qMax(0, h - kMinFocus.height()));
    f.spinCropHeight->setRange(qMin(kMinFocus.height(), qMax(0, h)), qMax(0, h));
    f.spinCropLeft->setValue(crop.x);
    f.spinCropWidth->setValue(crop.width);
    f.spinCropTop->setValue(crop.y);
    f.spinCropHeight->setValue(crop.height);
    m_bLoadingGuard = true;
}

void CxVideoEditor::loadWatermark()
{
    CxVideoEditorForm& f = *ui;
    const AVWaterMark stored = m_input->watermark;
    // The loaded rectangle stays as stored: drawing the text while loading
    // does not size it.
    m_bLoadingMark = true;
    f.chkWatermarkEnable->setChecked(m_watermark.enabled);
    // Both buttons are set, because the checked button of an exclusive group cannot be unchecked
    // directly; it goes off when the other one is checked.
    f.radioWatermarkText->setChecked(m_watermark.isText);
    f.radioWatermarkPic->setChecked(!m_watermark.isText);
    f.edtWatermarkText->setText(m_watermark.text);
    f.edtWatermarkPic->setText(m_watermark.picturePath);
    m_input->watermark.x = stored.x;
    m_input->watermark.y = stored.y;
    m_input->watermark.width = stored.width;
    m_input->watermark.height = stored.height;
    // The table takes its values from the saved copy, not from the record: setRange() may clamp a
    // spin box that still shows the previous entry, and its slot then writes the clamped number
    // into the record.
    const struct
    {
        QSpinBox* spin;
        int maximum;
        int value;
    } spins[] = {
        { f.spinWatermarkLeft, m_nFrameWidth, stored.x },
        { f.spinWatermarkTop, m_nFrameHeight, stored.y },
        { f.spinWatermarkWidth, m_nFrameWidth, stored.width },
        { f.spinWatermarkHeight, m_nFrameHeight, stored.height }
    };
    for (const auto& s : spins) {
        s.spin->setRange(0, qMax(0, s.maximum));
        s.spin->setValue(s.value);
    }
    f.spinWatermarkTransparent->setValue(stored.transparency);
    // Written directly as well, so that a value clamped by the spin box does not replace the
    // stored one.
    m_input->watermark.transparency = stored.transparency;
    m_bLoadingMark = false;
    UpdateWatermarkUsability();
    // The checks above ran while the controls were only partly loaded; this settles the mark's
    // path and handle from the final state.
    on_watermarkChanged();
}

void CxVideoEditor::setupViewers(QSize* sourceHint, QSize* renderHint)
{
    CxVideoEditorForm& f = *ui;
    const AVFileMediaInfo& info = m_input->mediaInfo;
    const QSize source(info.width, info.height);
    const CICrop& crop = m_input->crop;
    *sourceHint = f.wdgOrgVideo->calcVideoHint(source, info.displayRatioWidth, info.displayRatioHeight);
    f.wdgOrgVideo->setInputVideo(*sourceHint, false, false, false);
    f.wdgOrgVideo->setLogicVideo(source, info.displayRatioWidth, info.displayRatioHeight,
                                 QRect(QPoint(crop.x, crop.y), QPoint(crop.x + crop.width - 1, crop.y + crop.height - 1)),
                                 kMinFocus);
    // The viewer gets its ratio rule after its picture and rectangle are known; true marks this as
    // set-up and not as a change by the user.
    onProcKeepAspectRatio(true);

    const AVWaterMark& mark = m_input->watermark;
    // QRect counts its right and bottom edges as inside, hence the -1: x 10 with width 100 spans
    // 10 to 109. A width of 0 gives an empty rectangle.
    const QRect markRect(QPoint(mark.x, mark.y), QPoint(mark.x + mark.width - 1, mark.y + mark.height - 1));
    QSize frame = source;
    int ratioW = info.displayRatioWidth;
    int ratioH = info.displayRatioHeight;
    // The render side is laid out on the output frame when the profile has one, else on the source
    // picture and its display ratio.
    if (m_bOutputHasSize) {
        frame = QSize(m_nFrameWidth, m_nFrameHeight);
        ratioW = m_nOutputRatioWidth;
        ratioH = m_nOutputRatioHeight;
    }
    *renderHint = f.wdgOutVideo->calcVideoHint(frame, ratioW, ratioH);
    f.wdgOutVideo->setInputVideo(*renderHint, false, false, false);
    f.wdgOutVideo->setLogicVideo(frame, ratioW, ratioH, markRect, kMinFocus);
}

// Preview -------------------------------------------------------------------

bool CxVideoEditor::InitFFPreview(bool trimmed)
{
    // An engine that exists is kept with the section it was started with; the argument matters
    // only when a new one is made.
    if (engine())
        return true;
    m_preview->create();

    CIInput& in = *m_input;
    // The engine receives the panel's own record, changed for the length of its Init() call. These
    // saved values are put back below whether it succeeds or not, so the changes never count as
    // edits.
    const double trimStart = in.trimStart;
    const double trimLength = in.trimLength;
    const int volume = in.effect.volume;
    const AVWaterMark mark = in.watermark;
    if (!trimmed) {
        // A length of 0 stands for the whole media, as it does in normalisedSection().
        in.trimStart = 0;
        in.trimLength = 0;
    }
    in.effect.volume = previewEngineVolume();

    // Placeholder sizes, used as they are when there is no video.
    QSize sourceHint(100, 100), renderHint(100, 100), sourceSize(100, 100);
    if (hasVideo()) {
        setupViewers(&sourceHint, &renderHint);
        // Rounds the width down to a multiple of 8 and the height to a multiple of 4: 1366 by 766
        // becomes 1360 by 764.
        sourceSize = QSize(in.mediaInfo.width & ~7, in.mediaInfo.height & ~3);
    }
    ui->wdgOutVideo->setMaskUnfocusZone(false);
    ui->wdgOutVideo->setShowFocusZone(m_watermark.enabled && hasVideo());
    if (hasVideo()) {
        // A frame of no size (a broken probe) scales by 1.
        m_dWatermarkScaleX = m_nFrameWidth > 0 ? double(renderHint.width()) / m_nFrameWidth : 1.0;
        m_dWatermarkScaleY = m_nFrameHeight > 0 ? double(renderHint.height()) / m_nFrameHeight : 1.0;
        // The engine takes the mark in pixels of the preview picture. A frame 1920 wide shown 480
        // wide scales by 0.25, so x 100 becomes 25. The factors are kept for
        // on_watermarkChanged(), which sends later edits.
        in.watermark.x = int(in.watermark.x * m_dWatermarkScaleX);
        in.watermark.width = int(in.watermark.width * m_dWatermarkScaleX);
        in.watermark.y = int(in.watermark.y * m_dWatermarkScaleY);
        in.watermark.height = int(in.watermark.height * m_dWatermarkScaleY);
    }
    const WId window = this->window() ? this->window()->effectiveWinId() : WId(0);
    const bool ok = engine()->Init(hasVideo(), sourceHint, renderHint, sourceSize, false, window, &in);
    // Done before the trim values are put back, so the position starts at 0 for the whole media
    // and at the section's start for a trimmed preview.
    UpdatePlayPos(int(in.trimStart), duration());
    in.trimStart = trimStart;
    in.trimLength = trimLength;
    in.effect.volume = volume;
    in.watermark = mark;
    return ok;
}

void CxVideoEditor::on_play()
{
    // With an engine present this plays on where it stands; a new one covers the whole media.
    if (!engine() && !InitFFPreview(false))
        return;
    engine()->Play();
}

void CxVideoEditor::on_playTrim()
{
    if (!engine() && !InitFFPreview(true))
        return;
    engine()->Play();
}

void CxVideoEditor::on_pause()
{
    if (engine())
        engine()->Pause();
}

void CxVideoEditor::on_stop()
{
    if (engine())
        engine()->Stop();
}

void CxVideoEditor::on_stepFrame()
{
    if (engine())
        engine()->SeekNext();
}

void CxVideoEditor::onPreviewStarted()
{
    // The entry may have been removed, or the engine released, by the time the signal arrives.
    if (!validItem() || !engine())
        return;
    CxVideoEditorForm& f = *ui;
    m_preview->showStarted(hasVideo());
    // The section is fixed when the engine starts, so this button stays off until the preview
    // stops.
    f.btnPlayTrim->setEnabled(false);
    int position = 0;
    engine()->GetProgress(position);
    // A button is enabled only where its edge could go: for a section from 5 to 15 and position 3,
    // the start can be set but the end cannot.
    f.btnTrimEnd->setEnabled(trimStartSeconds() < position);
    f.btnTrimStart->setEnabled(position < int(m_input->trimStart + m_input->trimLength));
}

void CxVideoEditor::onPreviewPaused()
{
    m_preview->showPaused();
}

void CxVideoEditor::onPreviewStopped(bool bError)
{
    Q_UNUSED(bError)
    CxVideoEditorForm& f = *ui;
    UpdatePlayPos(0, duration());
    m_preview->showStopped();
    // Must follow UpdatePlayPos(), which enables this button for position 0.
    f.btnTrimStart->setEnabled(false);
    f.btnTrimEnd->setEnabled(false);
    f.btnPlayTrim->setEnabled(true);
    // No nested event loop here: the dialog could be closed under this slot.
    if (!f.wdgOrgVideo->isShowStaticPicture()) {
        f.wdgOrgVideo->clearVideo();
        f.wdgOutVideo->clearVideo();
    }
    // The engine goes last, once the controls show the stopped state. The next play request builds
    // one with the settings current at that time.
    m_preview->release(true);
}

void CxVideoEditor::onProgressChanged(int nProgress)
{
    // While the user moves the handle, progress reports must not pull it back.
    if (!m_bSeekDrag)
        UpdatePlayPos(nProgress, duration());
}

void CxVideoEditor::onGotOutputOriginal()
{
    QImage picture;
    // The signal only announces a picture, which is fetched here; without an engine or a picture
    // the viewer keeps what it shows.
    if (engine() && engine()->retrieveOutputOriginal(picture))
        ui->wdgOrgVideo->onUpdateVideo(picture);
}

void CxVideoEditor::onGotOutputRender()
{
    QImage picture;
    if (engine() && engine()->retrieveOutputRender(picture))
        ui->wdgOutVideo->onUpdateVideo(picture);
}

void CxVideoEditor::on_playPosPreChanged(int nAction)
{
    Q_UNUSED(nAction)
    if (engine())
        m_bSeekDrag = true;
}

void CxVideoEditor::on_playPosChanged(int nPlayPos)
{
    // UpdatePlayPos() changes the bar as well; without this test each progress report would make
    // the engine seek to where it already is.
    if (!m_bSeekDrag)
        return;
    m_bSeekDrag = false;
    if (engine())
        engine()->SeekPos(nPlayPos);
}

void CxVideoEditor::UpdatePlayPos(int position, int total)
{
    CxVideoEditorForm& f = *ui;
    // Runs on_playPosChanged() too, which returns because no user move is marked.
    f.trimSeekingBar->setValue(position);
    f.labelCurrentTime->setText(tr("%1").arg(mgClockText(position)));
    f.labelTotalTime->setText(tr("%1").arg(mgClockText(total)));
    f.btnTrimEnd->setEnabled(trimStartSeconds() < position);
    f.btnTrimStart->setEnabled(position < trimStartSeconds() + trimLengthSeconds());
}

void CxVideoEditor::on_speakerOn()
{
    ui->btnSpeakerOn->hide();
    ui->btnSpeakerOff->show();
    // The enabled state of the slider is the mute switch. Its value stays, so switching the sound
    // on again brings back the old level.
    ui->previewVolume->setEnabled(false);
    on_effectChanged();
}

void CxVideoEditor::on_speakerOff()
{
    ui->btnSpeakerOff->hide();
    ui->btnSpeakerOn->show();
    ui->previewVolume->setEnabled(true);
    on_effectChanged();
}

void CxVideoEditor::setPreviewVolume(bool soundOn, int value)
{
    ui->previewVolume->setValue(value);
    ui->btnSpeakerOn->setVisible(soundOn);
    ui->btnSpeakerOff->setVisible(!soundOn);
    ui->previewVolume->setEnabled(soundOn);
    // Needed although setValue() may have run it already: that happened before the enabled state
    // changed, and an unchanged value sends no signal at all.
    on_effectChanged();
}

bool CxVideoEditor::previewVolume(int& value) const
{
    // The level is handed out while muted too; the return value tells whether the sound is on.
    value = ui->previewVolume->value();
    return ui->previewVolume->isEnabled();
}

// Write-back and comparison --------------------------------------------------

QString CxVideoEditor::itemSidePath() const
{
    const QString path = pathOfHandle(m_input->watermark.imagePath);
    // The panel and the entry each have their own file for the drawn text. When the panel shows
    // its file, the entry's name for it is returned, since comparing the two raw paths would
    // report a change for an untouched text.
    if (path.isEmpty() || path != m_watermark.textMarkFile || !m_pItem)
        return path;
    const CxWatermarkHelper* helper = m_pItem->cxWatermarkHelper();
    return helper ? helper->textMarkFile : path;
}

bool CxVideoEditor::GetEditParams(const QModelIndex& index, bool& applyToAll)
{
    auto* model = qobject_cast<CxVideoModel*>(const_cast<QAbstractItemModel*>(index.model()));
    if (!model || !model->isIndexValid(index))
        return false;
    CxVideoModelItem* item = model->itemByModelIndex(index);
    if (!item || !model->isItemValid(item) || !item->input() || !item->cxCropHelper() || !item->cxWatermarkHelper())
        return false;
    // The record is taken over whole, then the picture handle is replaced below, because the
    // copied one may refer to the panel's own text file.
    CIInput* target = item->input();
    *target = *m_input;
    item->cxCropHelper()->keepAspect = m_bKeepAspect;
    item->cxCropHelper()->aspectMode = m_nCropAspectMode;

    CxWatermarkHelper& mark = *item->cxWatermarkHelper();
    // Copied field by field and not as a whole, so that the entry keeps its own text file name;
    // the drawing itself is copied into that file below.
    mark.enabled = m_watermark.enabled;
    mark.isText = m_watermark.isText;
    mark.text = m_watermark.text;
    mark.font = m_watermark.font;
    mark.color = m_watermark.color;
    mark.picturePath = m_watermark.picturePath;
    // The drawing replaces the entry's picture only now.
    if (mark.textMarkFile.isEmpty())
        mark.createTextMarkFile();
    mark.copyTextMarkFile(m_watermark);
    // The panel's handle is 0 when its text could not be drawn to a file, so such a text is not
    // written back as a visible mark.
    const bool textShown = mark.isText && !mark.text.isEmpty() && !mark.textMarkFile.isEmpty()
                           && m_input->watermark.imagePath != 0;
    const bool pictureShown = !mark.isText && !mark.picturePath.isEmpty();
    if (mark.enabled && (textShown || pictureShown)) {
        target->watermark.imagePath = mark.setActivePath(mark.isText ? mark.textMarkFile : mark.picturePath);
        // Fractions of a frame of no size would be meaningless: kept.
        if (m_nFrameWidth > 0 && m_nFrameHeight > 0) {
            // The helper stores the rectangle as fractions of the frame: x 480 in a frame 1920
            // wide is 0.25. The record keeps pixels.
            mark.x = double(m_input->watermark.x) / m_nFrameWidth;
            mark.y = double(m_input->watermark.y) / m_nFrameHeight;
            mark.width = double(m_input->watermark.width) / m_nFrameWidth;
            mark.height = double(m_input->watermark.height) / m_nFrameHeight;
        } else {
            target->watermark.imagePath = 0;
        }
    } else {
        // Without a visible mark, path and handle are cleared together, as on_watermarkChanged()
        // does for the panel's copy.
        mark.activePath.clear();
        target->watermark.imagePath = 0;
    }
    // Only reports the check box; this call writes the one entry it was given.
    applyToAll = ui->chkApplyToAll->isChecked();
    return true;
}

bool CxVideoEditor::isParamsChanged() const
{
    CxVideoModelItem* item = validItem();
    if (!item || !item->input() || !item->cxCropHelper() || !item->cxWatermarkHelper())
        return false;
    const CIInput& a = *item->input();
    const CIInput& b = *m_input;
    if (a.crop.x != b.crop.x || a.crop.y != b.crop.y || a.crop.width != b.crop.width || a.crop.height != b.crop.height
        || a.zoomMode != b.zoomMode)
        return true;
    const CxCropHelper& crop = *item->cxCropHelper();
    // The aspect mode counts only while the ratio is kept, since it has no effect otherwise.
    if (crop.keepAspect != m_bKeepAspect || (m_bKeepAspect && crop.aspectMode != m_nCropAspectMode))
        return true;
    if (a.effect.brightness != b.effect.brightness || a.effect.contrast != b.effect.contrast
        || a.effect.hue != b.effect.hue || a.effect.saturation != b.effect.saturation
        || a.effect.deinterlace != b.effect.deinterlace || a.effect.volume != b.effect.volume)
        return true;
    double start = 0, length = 0;
    // The entry's trim goes through the same rounding as at loading, so exact comparison works: an
    // untouched section gives identical numbers.
    normalisedSection(a, start, length);
    if (start != b.trimStart || length != b.trimLength)
        return true;
    if (pathOfHandle(a.watermark.imagePath) != itemSidePath() || a.watermark.x != b.watermark.x
        || a.watermark.y != b.watermark.y || a.watermark.width != b.watermark.width
        || a.watermark.height != b.watermark.height || a.watermark.transparency != b.watermark.transparency)
        return true;
    const CxWatermarkHelper& mark = *item->cxWatermarkHelper();
    // Text, font and colour need their own test because a redrawn text keeps its file path.
    return mark.enabled != m_watermark.enabled || mark.text != m_watermark.text
           || mark.picturePath != m_watermark.picturePath || mark.font != m_watermark.font
           || mark.color != m_watermark.color;
}

void CxVideoEditor::setAudioMode()
{
    // Removing a tab shifts the indexes of those after it, so the order of these two calls
    // matters.
    ui->tabVideoEdit->removeTab(TabWatermark);
    ui->tabVideoEdit->removeTab(TabCrop);
    enableVideoEffect(false);
}

void CxVideoEditor::resetCurrentPage()
{
    // Compared by page and not by index, because setAudioMode() removes tabs and so moves the
    // others.
    QWidget* page = ui->tabVideoEdit->currentWidget();
    if (page == ui->pageEffect)
        on_effectReset();
    else if (page == ui->pageTrim)
        on_trimReset();
    else if (page == ui->pageCrop)
        on_cropReset();
    else if (page == ui->pageWatermark)
        on_watermarkReset();
}

void CxVideoEditor::resetAll()
{
    on_effectReset();
    on_trimReset();
    on_cropReset();
    on_watermarkReset();
}

// Effect tab ----------------------------------------------------------------

void CxVideoEditor::enableVideoEffect(bool enable)
{
    CxVideoEditorForm& f = *ui;
    // The volume controls are left out, so sound can still be edited without a picture.
    for (QWidget* w : std::initializer_list<QWidget*> { f.sliderBrightness, f.sliderContrast, f.sliderSaturation,
                                                        f.sliderHue, f.spxBrightness, f.spxContrast, f.spxSaturation,
                                                        f.spxHue, f.chkDeinterlacing })
        w->setEnabled(enable);
}

void CxVideoEditor::on_effectChanged()
{
    CxVideoEditorForm& f = *ui;
    f.previewVolume->setToolTip(tr("%1%").arg(f.previewVolume->value()));
    CIEffect& effect = m_input->effect;
    // The sliders are the source for the record, and the spin boxes are set from them. A spin box
    // then sets its slider to the value it already has, which sends no signal, so the exchange
    // ends.
    effect.brightness = f.sliderBrightness->value();
    effect.contrast = f.sliderContrast->value();
    effect.saturation = f.sliderSaturation->value();
    effect.hue = f.sliderHue->value();
    f.spxHue->setValue(f.sliderHue->value());
    f.spxContrast->setValue(f.sliderContrast->value());
    f.spxBrightness->setValue(f.sliderBrightness->value());
    f.spxSaturation->setValue(f.sliderSaturation->value());
    effect.deinterlace = f.chkDeinterlacing->isChecked() ? 1 : 0;
    f.spxOutputVolume->setValue(f.outputVolume->value());
    effect.volume = volumeFromPercent(f.outputVolume->value());
    if (engine()) {
        // The engine gets a copy with the preview level in it; the record has to keep the output
        // volume.
        CIEffect shown = effect;
        shown.volume = previewEngineVolume();
        engine()->SetEffect(&shown);
    }
}

void CxVideoEditor::on_brightnessChanged(int nVal)
{
    ui->sliderBrightness->setValue(nVal);
}

void CxVideoEditor::on_contrastChanged(int nVal)
{
    ui->sliderContrast->setValue(nVal);
}

void CxVideoEditor::on_saturationChanged(int nVal)
{
    ui->sliderSaturation->setValue(nVal);
}

void CxVideoEditor::on_hueChanged(int nVal)
{
    ui->sliderHue->setValue(nVal);
}

void CxVideoEditor::on_volumeChanged(int nVal)
{
    ui->outputVolume->setValue(nVal);
}

void CxVideoEditor::on_effectReset()
{
    CxVideoEditorForm& f = *ui;
    for (OmSlider* slider : { f.sliderBrightness, f.sliderContrast, f.sliderSaturation, f.sliderHue })
        slider->setValue(0);
    // The default comes from the probed media and not from a fixed value.
    f.chkDeinterlacing->setChecked(m_input->mediaInfo.deinterlaceHint != 0);
    f.chkApplyToAll->setChecked(false);
    f.outputVolume->setValue(100);
    // Called once more in case no control changed and therefore no signal ran it.
    on_effectChanged();
}

// Trim tab ------------------------------------------------------------------

void CxVideoEditor::setTrimEditor(const char* name, int seconds)
{
    // The editor is found by its object name, and an unknown name is ignored without a message;
    // renaming an editor in the form needs the same change in the calls to this method.
    auto* editor = findChild<OmAutoTimeEidt*>(QLatin1String(name));
    if (editor)
        editor->setSeconds(qMax(0, seconds));
}

void CxVideoEditor::UpdateTrimRange()
{
    const int start = trimStartSeconds();
    ui->labelTrimStart->setText(tr("%1").arg(mgClockText(start)));
    ui->labelTrimEnd->setText(tr("%1").arg(mgClockText(start + trimLengthSeconds())));
}

void CxVideoEditor::on_trimStartChanged(int seconds)
{
    const int start = trimStartSeconds();
    const int end = start + trimLengthSeconds();
    // The end stays put and at least one second remains. For a section from 5 to 15, a start of 20
    // is set back to 14, which runs this slot again with the corrected value.
    if (seconds + 1 > end) {
        setTrimEditor("tmTrimStart", end - 1);
        return;
    }
    if (seconds == start)
        return;
    // Written before the length editor is set, because on_trimLengthChanged() checks against the
    // start. With 15 seconds of media and a section from 5 to 15, a start of 0 needs length 15,
    // which would not fit behind the old start.
    m_input->trimStart = seconds;
    ui->trimSeekingBar->onTrimStartChanged(seconds);
    setTrimEditor("tmTrimLength", end - seconds);
}

void CxVideoEditor::on_trimEndChanged(int seconds)
{
    const int start = trimStartSeconds();
    if (seconds - 1 < start) {
        setTrimEditor("tmTrimEnd", start + 1);
        return;
    }
    if (seconds == start + trimLengthSeconds())
        return;
    // The start stays put and the length takes up the change; the length editor's slot writes it
    // to the record. With a start of 5, an end of 3 has been raised to 6 above.
    setTrimEditor("tmTrimLength", seconds - start);
    ui->trimSeekingBar->onTrimEndChanged(seconds);
}

void CxVideoEditor::on_trimLengthChanged(int seconds)
{
    const int start = trimStartSeconds();
    // With 10 seconds of media and a start of 6, a length of 7 becomes 4.
    if (seconds + start > duration()) {
        setTrimEditor("tmTrimLength", duration() - start);
        return;
    }
    if (seconds < 1) {
        setTrimEditor("tmTrimLength", 1);
        return;
    }
    if (seconds == trimLengthSeconds())
        return;
    // Edits of the start and the end arrive here too, through the length editor. The record is
    // written first, so on_trimEndChanged() finds the end already matching and returns.
    m_input->trimLength = seconds;
    setTrimEditor("tmTrimEnd", seconds + start);
    UpdateTrimRange();
    ui->trimSeekingBar->onTrimLengthChanged(seconds);
}

void CxVideoEditor::onTrimStartChanged(int value)
{
    if (value == trimStartSeconds())
        return;
    // A drag on the bar goes through the editor, so it obeys the same rules as typed values. The
    // bar's own echo of that change is stopped by the test above.
    setTrimEditor("tmTrimStart", value);
    if (engine())
        engine()->SeekPos(value);
}

void CxVideoEditor::onTrimEndChanged(int value)
{
    if (value == trimStartSeconds() + trimLengthSeconds())
        return;
    setTrimEditor("tmTrimEnd", value);
    if (engine())
        engine()->SeekPos(value);
}

void CxVideoEditor::on_trimStart()
{
    int position = 0;
    // Takes the current preview position as the new start; an idle engine has no position to
    // offer.
    if (engine() && engine()->GetProgress(position) != QFFPreviewWrapper::PreviewIdle)
        setTrimEditor("tmTrimStart", position);
}

void CxVideoEditor::on_trimEnd()
{
    int position = 0;
    if (engine() && engine()->GetProgress(position) != QFFPreviewWrapper::PreviewIdle)
        setTrimEditor("tmTrimEnd", position);
}

void CxVideoEditor::on_trimReset()
{
    // The start goes to 0 first: a full-length section fits only from there, and
    // on_trimLengthChanged() would shorten it otherwise.
    setTrimEditor("tmTrimStart", 0);
    setTrimEditor("tmTrimEnd", duration());
    setTrimEditor("tmTrimLength", duration());
    UpdateTrimRange();
}

// Crop tab ------------------------------------------------------------------

// One crop edge moved from its spin box: horizontal for left, else top.
void CxVideoEditor::cropPositionChanged(int nVal, bool horizontal)
{
    CICrop& crop = m_input->crop;
    // A reference into the record, so assigning it below is the edit itself.
    int& position = horizontal ? crop.x : crop.y;
    const int size = horizontal ? crop.width : crop.height;
    const int frame = horizontal ? m_input->mediaInfo.width : m_input->mediaInfo.height;
    QSpinBox* spin = horizontal ? ui->spinCropLeft : ui->spinCropTop;
    if (nVal == position)
        return;
    // The size is kept and the position gives way: a crop 800 wide in a 1920 frame can start no
    // further right than 1120. Setting the spin box runs this slot again with that value.
    if (nVal + size > frame) {
        spin->setValue(frame - size);
        return;
    }
    if (!m_bLoadingGuard)
        return;
    OmVideoOperationViewer* viewer = ui->wdgOrgVideo;
    if (horizontal)
        viewer->onFocusLeftChanged(nVal);
    else
        viewer->onFocusTopChanged(nVal);
    // The viewer has the last word on the rectangle. What it accepted goes into the record, and if
    // it did not move, the spin box is set back.
    const QRect r = viewer->focusRect();
    const int accepted = horizontal ? r.left() : r.top();
    if (accepted == position) {
        spin->setValue(position);
        return;
    }
    position = accepted;
    on_cropChanged();
}

// The crop width (horizontal) or height from its spin box; with keep aspect
// the viewer may change the other dimension too.
void CxVideoEditor::cropSizeChanged(int nVal, bool horizontal)
{
    CICrop& crop = m_input->crop;
    int& size = horizontal ? crop.width : crop.height;
    int& other = horizontal ? crop.height : crop.width;
    const int position = horizontal ? crop.x : crop.y;
    const int frame = horizontal ? m_input->mediaInfo.width : m_input->mediaInfo.height;
    const int minimum = horizontal ? kMinFocus.width() : kMinFocus.height();
    QSpinBox* spin = horizontal ? ui->spinCropWidth : ui->spinCropHeight;
    QSpinBox* otherSpin = horizontal ? ui->spinCropHeight : ui->spinCropWidth;
    if (nVal == size)
        return;
    if (nVal < minimum) {
        spin->setValue(minimum);
        return;
    }
    // The position is kept and the size gives way: from left edge 1500 in a 1920 frame, at most
    // 420 remain.
    if (position + nVal > frame) {
        spin->setValue(frame - position);
        return;
    }
    if (!m_bLoadingGuard)
        return;
    OmVideoOperationViewer* viewer = ui->wdgOrgVideo;
    if (horizontal)
        viewer->onFocusWidthChanged(nVal);
    else
        viewer->onFocusHeightChanged(nVal);
    const QRect r = viewer->focusRect();
    const int accepted = horizontal ? r.width() : r.height();
    // With a kept ratio the other dimension follows: at 16 to 9, a width of 1600 brings a height
    // of 900.
    const int follower = horizontal ? r.height() : r.width();
    if (accepted == size) {
        spin->setValue(size);
        return;
    }
    size = accepted;
    if (follower != other) {
        other = follower;
        // The follower is already settled with the viewer, so its spin box only shows it; without
        // the guard its slot could send it through the viewer again.
        m_bLoadingGuard = false;
        otherSpin->setValue(other);
        m_bLoadingGuard = true;
    }
    on_cropChanged();
}

void CxVideoEditor::on_cropLeftChanged(int nVal)
{
    cropPositionChanged(nVal, true);
}

void CxVideoEditor::on_cropTopChanged(int nVal)
{
    cropPositionChanged(nVal, false);
}

void CxVideoEditor::on_cropWidthChanged(int nVal)
{
    cropSizeChanged(nVal, true);
}

void CxVideoEditor::on_cropHeightChanged(int nVal)
{
    cropSizeChanged(nVal, false);
}

void CxVideoEditor::on_cropChanged()
{
    // Also the slot of the zoom box, so the mode is read here whatever caused the call; the engine
    // gets crop and mode together.
    m_input->zoomMode = ui->cmbZoomMode->currentData().toInt();
    if (engine())
        engine()->SetCropAndZoom(&m_input->crop, m_input->zoomMode);
}

void CxVideoEditor::onOrgVideoFocusRectChanged(const QRect& rcCrop)
{
    CxVideoEditorForm& f = *ui;
    // The rectangle comes from the viewer, so the spin boxes must not send it back there. The
    // record is filled before they are set, so their slots find matching values.
    m_bLoadingGuard = false;
    CICrop& crop = m_input->crop;
    crop.x = rcCrop.left();
    crop.y = rcCrop.top();
    crop.width = rcCrop.right() - rcCrop.left() + 1;
    crop.height = rcCrop.bottom() - rcCrop.top() + 1;
    // The order keeps every step inside the spin boxes' ranges.
    if (rcCrop.left() < f.spinCropLeft->value()) {
        f.spinCropLeft->setValue(crop.x);
        f.spinCropWidth->setValue(crop.width);
    } else {
        f.spinCropWidth->setValue(crop.width);
        f.spinCropLeft->setValue(crop.x);
    }
    if (rcCrop.top() < f.spinCropTop->value()) {
        f.spinCropTop->setValue(crop.y);
        f.spinCropHeight->setValue(crop.height);
    } else {
        f.spinCropHeight->setValue(crop.height);
        f.spinCropTop->setValue(crop.y);
    }
    m_bLoadingGuard = true;
    on_cropChanged();
}

void CxVideoEditor::onKeepAspectRatioStateChanged(int nState)
{
    const bool keep = nState != Qt::Unchecked;
    // Loading sets the check box to the value the member already has; returning here keeps that
    // from reshaping the stored crop.
    if (keep == m_bKeepAspect)
        return;
    ui->cmbAspectRatioMode->setEnabled(keep);
    m_bKeepAspect = keep;
    onProcKeepAspectRatio(false);
}

void CxVideoEditor::onAspectRatioModeCurrentIndexChanged(int nIndex)
{
    const int mode = ui->cmbAspectRatioMode->itemData(nIndex).toInt();
    if (mode == m_nCropAspectMode)
        return;
    m_nCropAspectMode = mode;
    onProcKeepAspectRatio(false);
}

void CxVideoEditor::onProcKeepAspectRatio(bool bInit)
{
    OmVideoOperationViewer* viewer = ui->wdgOrgVideo;
    const CICrop& crop = m_input->crop;
    CxPageTools::applyKeepAspect(viewer, m_bKeepAspect, m_nCropAspectMode,
                                 QSize(m_input->mediaInfo.width, m_input->mediaInfo.height),
                                 QSize(crop.width, crop.height), bInit);
}

void CxVideoEditor::on_cropReset()
{
    CxVideoEditorForm& f = *ui;
    f.chkKeepAspectRatio->setChecked(true);
    CxVideoEditorForm::selectByData(f.cmbAspectRatioMode, CropAspectOriginal);
    // The position goes to 0 before the size: with the left edge still at 100, a full width of
    // 1920 would be cut to 1820.
    f.spinCropLeft->setValue(0);
    f.spinCropTop->setValue(0);
    f.spinCropWidth->setValue(m_input->mediaInfo.width);
    f.spinCropHeight->setValue(m_input->mediaInfo.height);
    CxVideoEditorForm::selectByData(f.cmbZoomMode, 1);
    on_cropChanged();
}

// Watermark tab -------------------------------------------------------------

void CxVideoEditor::UpdateWatermarkUsability()
{
    CxPageTools::updateWatermarkControls(*ui);
}

void CxVideoEditor::on_chkWatermarkEnableStateChanged(int state)
{
    m_watermark.enabled = state != Qt::Unchecked;
    ui->wdgOutVideo->setShowFocusZone(m_watermark.enabled && hasVideo());
    UpdateWatermarkUsability();
    on_watermarkChanged();
}

void CxVideoEditor::on_radioWatermarkTextToggled(bool checked)
{
    // Switching between text and picture toggles both radio buttons. Both slots set the same mode,
    // and only the one that became checked prepares its picture.
    m_watermark.isText = checked;
    UpdateWatermarkUsability();
    if (checked)
        GenTextMarkFile();
    on_watermarkChanged();
}

void CxVideoEditor::on_radioWatermarkPicToggled(bool checked)
{
    m_watermark.isText = !checked;
    UpdateWatermarkUsability();
    if (checked)
        PrepareImageMarkFile();
    on_watermarkChanged();
}

void CxVideoEditor::on_edtWatermarkTextEdited(const QString& text)
{
    // Runs for typing only; setText() and clear() do not send textEdited, so loading and resetting
    // have to set the text themselves.
    m_watermark.text = text;
    GenTextMarkFile();
    on_watermarkChanged();
}

// One value of the watermark rectangle from its spin box: a value that would
// push the mark past the frame snaps back.
void CxVideoEditor::watermarkRectChanged(QSpinBox* spin, int& value, int nVal, int fixed, int frame,
                                         void (OmVideoOperationViewer::*follow)(int))
{
    if (nVal == value)
        return;
    // Unlike a crop edge, a value that does not fit goes back to the previous one and not to the
    // nearest possible: in a frame 1280 wide with a mark 200 wide, left 1100 is refused and the
    // old left stays.
    if (nVal + fixed > frame) {
        spin->setValue(value);
        return;
    }
    // Stored before the viewer is told, so that if it reports the rectangle back, this value
    // counts as unchanged.
    value = nVal;
    on_watermarkChanged();
    (ui->wdgOutVideo->*follow)(nVal);
}

void CxVideoEditor::on_spinWatermarkLeftChanged(int nVal)
{
    AVWaterMark& m = m_input->watermark;
    watermarkRectChanged(ui->spinWatermarkLeft, m.x, nVal, m.width, m_nFrameWidth,
                         &OmVideoOperationViewer::onFocusLeftChanged);
}

void CxVideoEditor::on_spinWatermarkTopChanged(int nVal)
{
    AVWaterMark& m = m_input->watermark;
    watermarkRectChanged(ui->spinWatermarkTop, m.y, nVal, m.height, m_nFrameHeight,
                         &OmVideoOperationViewer::onFocusTopChanged);
}

void CxVideoEditor::on_spinWatermarkWidthChanged(int nVal)
{
    AVWaterMark& m = m_input->watermark;
    watermarkRectChanged(ui->spinWatermarkWidth, m.width, nVal, m.x, m_nFrameWidth,
                         &OmVideoOperationViewer::onFocusWidthChanged);
}

void CxVideoEditor::on_spinWatermarkHeightChanged(int nVal)
{
    AVWaterMark& m = m_input->watermark;
    watermarkRectChanged(ui->spinWatermarkHeight, m.height, nVal, m.y, m_nFrameHeight,
                         &OmVideoOperationViewer::onFocusHeightChanged);
}

void CxVideoEditor::on_spinWatermarkTransparentChanged(int nVal)
{
    m_input->watermark.transparency = nVal;
    on_watermarkChanged();
}

void CxVideoEditor::onOutVideoFocusRectChanged(const QRect& rcWater)
{
    CxVideoEditorForm& f = *ui;
    // The spin boxes' slots write the record and apply the frame limits. The edges are inclusive,
    // so left 10 and right 109 make a width of 100.
    f.spinWatermarkLeft->setValue(rcWater.left());
    f.spinWatermarkTop->setValue(rcWater.top());
    f.spinWatermarkWidth->setValue(rcWater.right() - rcWater.left() + 1);
    f.spinWatermarkHeight->setValue(rcWater.bottom() - rcWater.top() + 1);
}

void CxVideoEditor::on_watermarkChanged()
{
    AVWaterMark& mark = m_input->watermark;
    const CxWatermarkHelper& w = m_watermark;
    // Stays empty when the mark is off, has no text or picture, or its text could not be drawn;
    // the handle is then 0 and no mark shows.
    QString path;
    if (w.enabled && w.isText && !w.text.isEmpty() && !w.textMarkFile.isEmpty() && !m_bTextMarkFailed)
        path = w.textMarkFile;
    else if (w.enabled && !w.isText && !w.picturePath.isEmpty())
        path = w.picturePath;
    mark.imagePath = path.isEmpty() ? 0 : m_watermark.setActivePath(path);
    if (path.isEmpty())
        m_watermark.activePath.clear();
    if (!engine())
        return;
    // The record keeps pixels of the output frame. The engine gets a copy in preview pixels, using
    // the factors InitFFPreview() worked out.
    AVWaterMark shown = mark;
    shown.x = int(mark.x * m_dWatermarkScaleX);
    shown.width = int(mark.width * m_dWatermarkScaleX);
    shown.y = int(mark.y * m_dWatermarkScaleY);
    shown.height = int(mark.height * m_dWatermarkScaleY);
    engine()->SetWaterMark(&shown);
}

void CxVideoEditor::on_watermarkReset()
{
    CxVideoEditorForm& f = *ui;
    f.chkWatermarkEnable->setChecked(false);
    // The state goes back to text mode, and so does what the page shows.
    f.radioWatermarkText->setChecked(true);
    f.edtWatermarkText->clear();
    f.edtWatermarkPic->clear();
    // The rectangle is cleared after the radio button is set, because checking that button can
    // draw the text and give the mark a size.
    f.spinWatermarkLeft->setValue(0);
    f.spinWatermarkTop->setValue(0);
    f.spinWatermarkWidth->setValue(0);
    f.spinWatermarkHeight->setValue(0);
    f.spinWatermarkTransparent->setValue(50);
    m_watermark.enabled = false;
    m_watermark.isText = true;
    // Clearing the text box does not run its slot, so the stored text is cleared by hand.
    m_watermark.text.clear();
    m_watermark.font = CxPageTools::defaultMarkFont();
    m_watermark.color = CxPageTools::defaultMarkColor();
    m_watermark.picturePath.clear();
    UpdateWatermarkUsability();
    on_watermarkChanged();
}

bool CxVideoEditor::GenTextMarkFile()
{
    const QString& text = m_watermark.text;
    // The picture is as large as the text's bounding box. An empty text gives a null image:
    // nothing is drawn or saved, and the mark's size becomes 0.
    const QRect r = QFontMetrics(m_watermark.font).boundingRect(text);
    int tw = text.isEmpty() ? 0 : r.width();
    int th = text.isEmpty() ? 0 : r.height();
    QImage image(tw, th, QImage::Format_ARGB32);
    if (!image.isNull()) {
        QPainter painter(&image);
        // A new QImage has undefined contents. Source mode replaces them with full transparency,
        // whereas painting a transparent colour in the normal mode would leave them as they are.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRect(0, 0, tw, th), QColor(0, 0, 0, 0));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setFont(m_watermark.font);
        painter.setPen(m_watermark.color);
        painter.drawText(QRect(0, 0, tw, th), Qt::AlignLeft | Qt::AlignVCenter, text);
        painter.end();
        // A mark that could not be written must not show an old picture.
        m_bTextMarkFailed = m_watermark.textMarkFile.isEmpty() || !image.save(m_watermark.textMarkFile, "PNG");
        // The warning comes once, not on each typed letter. The failure itself stays in
        // m_bTextMarkFailed, which on_watermarkChanged() reads; the return value is true either
        // way.
        if (m_bTextMarkFailed && !m_bMarkWarned) {
            m_bMarkWarned = true;
            OmMessageBox::warning(this, tr("Edit"), tr("Failed to create the text watermark."));
        }
    }
    // A new colour does not change the text's extent, and a loaded mark keeps its stored
    // rectangle, so neither may resize it.
    if (m_bColorPick || m_bLoadingMark)
        return true;
    CxPageTools::fitToDisplayAspect(tw, th, m_nOutputRatioWidth, m_nOutputRatioHeight, m_nFrameWidth, m_nFrameHeight);
    // Limited to the room right of and below the mark: in a frame 1280 wide with x at 1200, a text
    // 150 wide gets 80.
    ui->spinWatermarkWidth->setValue(qMin(tw, m_nFrameWidth - m_input->watermark.x));
    ui->spinWatermarkHeight->setValue(qMin(th, m_nFrameHeight - m_input->watermark.y));
    return true;
}

bool CxVideoEditor::PrepareImageMarkFile(QSize known)
{
    if (m_bLoadingMark)
        return true;
    // A caller that has just read the picture passes its size, which saves reading the file again.
    // No path, like an unreadable size, counts as 0 by 0.
    const QSize size = known.isValid()                     ? known
                       : m_watermark.picturePath.isEmpty() ? QSize()
                                                           : MgPictureFile::read(m_watermark.picturePath).size();
    const int pw = qMin(m_nFrameWidth - m_input->watermark.x, size.isValid() ? size.width() : 0);
    const int ph = qMin(m_nFrameHeight - m_input->watermark.y, size.isValid() ? size.height() : 0);
    // Each side is held to a quarter of the frame: a picture of 800 by 600 at the origin of a 1920
    // by 1080 frame starts as 480 by 270.
    ui->spinWatermarkWidth->setValue(qMin(m_nFrameWidth / 4, pw));
    ui->spinWatermarkHeight->setValue(qMin(m_nFrameHeight / 4, ph));
    return true;
}

void CxVideoEditor::on_btnWatermarkTextFontClicked()
{
    QFontDialog dialog(m_watermark.font, this);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setWindowTitle(tr("Select watermark text font"));
    if (OmModalScript::execDialog(&dialog) != QDialog::Accepted)
        return;
    m_watermark.font = dialog.selectedFont();
    // Drawing with the new font also sizes the mark anew, as the text's extent has changed.
    GenTextMarkFile();
    on_watermarkChanged();
}

void CxVideoEditor::on_btnWatermarkTextColorClicked()
{
    const QColor initial = m_watermark.color;
    QColorDialog dialog(initial, this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (OmModalScript::execDialog(&dialog) != QDialog::Accepted)
        return;
    const QColor chosen = dialog.selectedColor();
    // rgb() leaves out the alpha value, so choosing the same colour again changes nothing. The new
    // colour is stored opaque; the mark's transparency has its own field.
    if (!chosen.isValid() || chosen.rgb() == initial.rgb())
        return;
    m_watermark.color = QColor(chosen.red(), chosen.green(), chosen.blue(), 255);
    // Set around the drawing so that GenTextMarkFile() keeps the rectangle, which the user may
    // have resized.
    m_bColorPick = true;
    GenTextMarkFile();
    on_watermarkChanged();
    m_bColorPick = false;
}

void CxVideoEditor::on_btnWatermarkPicSelClicked()
{
    const QStringList list = CxWatermarkPicture::nameFilters();
    QFileDialog dialog(this, tr("Select Picture"), m_watermark.picturePath, list.join(QStringLiteral(";;")));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (OmModalScript::execDialog(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString chosen = dialog.selectedFiles().first();
    if (chosen.isEmpty())
        return;
    const QImage picture = CxWatermarkPicture::accept(this, chosen);
    // A null image means the picture was not accepted; the previous path and size then stay.
    if (picture.isNull())
        return;
    m_watermark.picturePath = chosen;
    ui->edtWatermarkPic->setText(chosen);
    PrepareImageMarkFile(picture.size());
    on_watermarkChanged();
}

// Header, keys and language --------------------------------------------------

void CxVideoEditor::on_showSourceClicked(bool checked)
{
    ui->frmOrgVideo->setVisible(checked);
}

void CxVideoEditor::on_showRenderClicked(bool checked)
{
    ui->frmOutVideo->setVisible(checked);
}

void CxVideoEditor::on_showAudioClicked(bool checked)
{
    Q_UNUSED(checked)
}

void CxVideoEditor::on_aspectRatioChanged(int index)
{
    // Affects only how the two viewers show their pictures; the record, and so the output, is left
    // alone.
    const auto ratio = OmVideoViewer::AspectRatio(ui->cmbAspectRatio->itemData(index).toInt());
    ui->wdgOrgVideo->setAspectRatio(ratio);
    ui->wdgOutVideo->setAspectRatio(ratio);
    updateGeometry();
}

bool CxVideoEditor::eventFilter(QObject* watched, QEvent* event)
{
    // The viewers' events are offered together with the spin boxes of the matching rectangle, so a
    // move by key obeys the same limits as a typed value.
    if (watched == ui->wdgOrgVideo)
        return CxViewerKeys::nudge(event, ui->spinCropLeft, ui->spinCropTop);
    if (watched == ui->wdgOutVideo)
        return CxViewerKeys::nudge(event, ui->spinWatermarkLeft, ui->spinWatermarkTop);
    // Return is swallowed here; otherwise it would travel on to the dialog and press its default
    // button while a text is being typed.
    if (watched == ui->edtWatermarkText && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return)
        return true;
    return QFrame::eventFilter(watched, event);
}

void CxVideoEditor::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi();
        ui->fillCombos();
    }
}
