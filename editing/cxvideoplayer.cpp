/*
 * Plays the preview of one list entry at a time and passes the user's controls on to an engine
 * held by m_preview. setCurrentItem picks the entry, and the first Play creates the engine, which
 * is loaded from a private copy of the entry's record. Control goes out as requests such as Play,
 * Pause or SeekPos; the buttons, the entry's play state and the pictures follow when the engine's
 * reports arrive in the onPreview and onGotOutput slots. The flag m_bSeeking separates a bar moved
 * by the user from one moved by a progress report. Choosing another entry first discards the
 * running preview.
 */
#include "cxvideoplayer.h"

#include "cxpreviewcontrol.h"

#include "cxplaytime.h"
#include "cxvideomodel.h"
#include "cxvideomodelitem.h"
#include "mediaglue.h"
#include "omplayseekingbar.h"
#include "omaccessiblenames.h"
#include "omresourcemgr.h"
#include "omsettings.h"
#include "omslider.h"
#include "omvideoviewer.h"

#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

using CxPlayTime::wholeSeconds;

namespace {

// The parent must already have a layout, since the button is appended to it here. The order of the
// calls is therefore the order of the buttons in the bar.
QToolButton* toolButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(parent->style()->standardIcon(icon));
    button->setAutoRaise(true);
    parent->layout()->addWidget(button);
    return button;
}

QFrame* frame(QWidget* parent, const char* name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    return f;
}

// Codes 1 to 4 count as 3D: 1 sets neither of the other flags, 2 sets half, 3 sets topBottom and 4
// sets both. Any other code, 0 included, clears all three, so the callers can reuse their
// variables without resetting them.
void screenInfo(int code, bool& is3D, bool& topBottom, bool& half)
{
    is3D = code >= 1 && code <= 4;
    half = code == 2 || code == 4;
    topBottom = code == 3 || code == 4;
}

} // namespace

// setupUi comes first because everything after it uses the widgets. The starting values are set
// before the signals are connected, so they do not reach the slots.
CxVideoPlayer::CxVideoPlayer(QWidget* parent)
    : QFrame(parent)
{
    setupUi();

    sliderPlayPos->setRange(0, 100);
    sliderPlayPos->setUsableRange(0, 100);
    sliderPlayPos->setValue(0);
    wdgSource->hide();
    // Its frame would still take half of the preview's width.
    frmSource->hide();
    btnThumbnail->hide();
    btnPlay->show();
    btnPlay->setEnabled(false);
    btnPause->hide();
    btnStepFrame->setEnabled(false);
    btnStop->setEnabled(false);
    btnSnap->setEnabled(false);
    btnThumbnail->setEnabled(false);
    sliderPlayPos->setEnabled(false);
    btnSpeakerOn->show();
    btnSpeakerOff->hide();

    m_preview = new CxPreviewControl(this, { btnPlay, btnPause, btnStepFrame, btnStop });
    CxPreviewControl* control = m_preview;
    // These connections go to m_preview and not to an engine, so they are made once and still hold
    // when one engine is released and another created for the next entry.
    connect(control, &CxPreviewControl::gotOutputPicture, this, &CxVideoPlayer::onGotOutputPicture);
    connect(control, &CxPreviewControl::gotOutputOriginal, this, &CxVideoPlayer::onGotOutputOriginal);
    connect(control, &CxPreviewControl::gotOutputRender, this, &CxVideoPlayer::onGotOutputRender);
    connect(control, &CxPreviewControl::started, this, &CxVideoPlayer::onPreviewStarted);
    connect(control, &CxPreviewControl::paused, this, &CxVideoPlayer::onPreviewPaused);
    connect(control, &CxPreviewControl::stopped, this, &CxVideoPlayer::onPreviewStopped);
    connect(control, &CxPreviewControl::progressChanged, this, &CxVideoPlayer::onProgressChanged);
    connect(btnPlay, &QToolButton::clicked, this, &CxVideoPlayer::onBtnPlayClicked);
    connect(btnPause, &QToolButton::clicked, this, &CxVideoPlayer::onBtnPauseClicked);
    connect(btnStepFrame, &QToolButton::clicked, this, &CxVideoPlayer::onBtnStepFrameClicked);
    connect(btnStop, &QToolButton::clicked, this, &CxVideoPlayer::onBtnStopClicked);
    connect(btnSnap, &QToolButton::clicked, this, &CxVideoPlayer::onBtnSnapClicked);
    connect(btnSnapFolder, &QToolButton::clicked, this, &CxVideoPlayer::onBtnOpenSnapshotFolder);
    connect(btnThumbnail, &QToolButton::clicked, this, &CxVideoPlayer::onBtnThumbnailClicked);
    connect(btnSpeakerOn, &QToolButton::clicked, this, &CxVideoPlayer::onBtnSpeakerOnClicked);
    connect(btnSpeakerOff, &QToolButton::clicked, this, &CxVideoPlayer::onBtnSpeakerOffClicked);
    connect(previewVolumeSlider, &QSlider::valueChanged, this, &CxVideoPlayer::onPreviewVolumeChanged);
    connect(sliderPlayPos, &QSlider::actionTriggered, this, &CxVideoPlayer::onPlaySeekingBarPlayPosPreChanged);
    connect(sliderPlayPos, &QSlider::valueChanged, this, &CxVideoPlayer::onPlaySeekingBarPlayPosChanged);

    wdgRender->setShowStaticPicture(true, OmResourceMgr::instance()->previewInitPictruePath());
}

CxVideoPlayer::~CxVideoPlayer()
{
    // Quietly: nobody is left to hear the report.
    m_preview->release();
}

void CxVideoPlayer::setupUi()
{
    setObjectName(QStringLiteral("CxVideoPlayer"));
    resize(320, 75);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    labelPreview = new QLabel(this);
    labelPreview->setObjectName(QStringLiteral("labelPreview"));
    layout->addWidget(labelPreview);

    frmPreviewContainer = frame(this, "frmPreviewContainer");
    auto* container = new QHBoxLayout(frmPreviewContainer);
    container->setContentsMargins(0, 0, 0, 0);
    frmRender = frame(frmPreviewContainer, "frmRender");
    // A layout built with a widget as its parent installs itself there, so no pointer is kept and
    // the next line reaches it through layout().
    new QVBoxLayout(frmRender);
    frmRender->layout()->setContentsMargins(0, 0, 0, 0);
    wdgRender = new OmVideoViewer(frmRender);
    wdgRender->setObjectName(QStringLiteral("wdgRender"));
    wdgRender->setMinimumWidth(320);
    frmRender->layout()->addWidget(wdgRender);
    frmSource = frame(frmPreviewContainer, "frmSource");
    new QVBoxLayout(frmSource);
    frmSource->layout()->setContentsMargins(0, 0, 0, 0);
    wdgSource = new OmVideoViewer(frmSource);
    wdgSource->setObjectName(QStringLiteral("wdgSource"));
    wdgSource->setMinimumWidth(320);
    frmSource->layout()->addWidget(wdgSource);
    container->addWidget(frmRender);
    container->addWidget(frmSource);
    layout->addWidget(frmPreviewContainer, 1);

    frmPlayPos = frame(this, "frmPlayPos");
    auto* position = new QHBoxLayout(frmPlayPos);
    position->setContentsMargins(0, 0, 0, 0);
    labelCurrentTime = new QLabel(frmPlayPos);
    labelCurrentTime->setObjectName(QStringLiteral("labelCurrentTime"));
    sliderPlayPos = new OmPlaySeekingBar(frmPlayPos);
    sliderPlayPos->setObjectName(QStringLiteral("sliderPlayPos"));
    sliderPlayPos->setOrientation(Qt::Horizontal);
    sliderPlayPos->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    labelTotalTime = new QLabel(frmPlayPos);
    labelTotalTime->setObjectName(QStringLiteral("labelTotalTime"));
    position->addWidget(labelCurrentTime);
    position->addWidget(sliderPlayPos, 1);
    position->addWidget(labelTotalTime);
    layout->addWidget(frmPlayPos);

    frmControlBar = frame(this, "frmControlBar");
    // This layout must exist before the first toolButton call, which adds to it.
    auto* controls = new QHBoxLayout(frmControlBar);
    controls->setContentsMargins(0, 0, 0, 0);
    btnPlay = toolButton(frmControlBar, "btnPlay", QStyle::SP_MediaPlay);
    btnPause = toolButton(frmControlBar, "btnPause", QStyle::SP_MediaPause);
    btnStepFrame = toolButton(frmControlBar, "btnStepFrame", QStyle::SP_MediaSkipForward);
    btnStop = toolButton(frmControlBar, "btnStop", QStyle::SP_MediaStop);
    btnSnap = toolButton(frmControlBar, "btnSnap", QStyle::SP_DialogSaveButton);
    btnSnapFolder = toolButton(frmControlBar, "btnSnapFolder", QStyle::SP_DirOpenIcon);
    btnThumbnail = toolButton(frmControlBar, "btnThumbnail", QStyle::SP_FileDialogContentsView);
    btnSpeakerOn = toolButton(frmControlBar, "btnSpeakerOn", QStyle::SP_MediaVolume);
    btnSpeakerOff = toolButton(frmControlBar, "btnSpeakerOff", QStyle::SP_MediaVolumeMuted);
    previewVolumeSlider = new OmSlider(Qt::Horizontal, frmControlBar);
    // The object name differs from the member's name; a style sheet or a findChild call has to use
    // "previewVolume".
    previewVolumeSlider->setObjectName(QStringLiteral("previewVolume"));
    previewVolumeSlider->setRange(0, 100);
    previewVolumeSlider->setValue(100);
    controls->addWidget(previewVolumeSlider);
    controls->addStretch(1);
    layout->addWidget(frmControlBar);

    // Comes last, as it writes to the labels, buttons and sliders created above.
    retranslateUi();
}

void CxVideoPlayer::retranslateUi()
{
    labelPreview->setText(tr("Preview"));
    // The times are numbers: they stay as they are.
    if (labelCurrentTime->text().isEmpty())
        labelCurrentTime->setText(tr("00:00:00"));
    if (labelTotalTime->text().isEmpty())
        labelTotalTime->setText(tr("00:00:00"));
    btnPlay->setToolTip(tr("Play"));
    btnPause->setToolTip(tr("Pause"));
    btnStepFrame->setToolTip(tr("Step frame"));
    btnStop->setToolTip(tr("Stop"));
    btnSnap->setToolTip(tr("Snapshot"));
    btnSnapFolder->setToolTip(tr("Open snapshot folder"));
    btnThumbnail->setToolTip(tr("Save snapshot as thumbnail"));
    btnSpeakerOn->setToolTip(tr("Mute "));
    btnSpeakerOff->setToolTip(tr("Enable sound"));
    // arg() replaces %1 and leaves the last percent sign, so a value of 80 reads "80%".
    previewVolumeSlider->setToolTip(tr("%1%").arg(previewVolumeSlider->value()));
    // Has to follow the tool tips above, because the accessible names are taken from them.
    OmAccessibleNames::nameAfterToolTips({ btnPlay, btnPause, btnStepFrame, btnStop, btnSnap, btnSnapFolder,
                                           btnThumbnail, btnSpeakerOn, btnSpeakerOff });
    sliderPlayPos->setAccessibleName(tr("Position"));
    previewVolumeSlider->setAccessibleName(tr("Preview Volume"));
}

void CxVideoPlayer::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QFrame::changeEvent(event);
}

// --- the entry ---------------------------------------------------------------

CxVideoModelItem* CxVideoPlayer::currentItem() const
{
    // Null means no model, an index whose row is gone, or an entry the model no longer accepts.
    // The callers test for it, so a slot that runs late, after the entry was removed, does nothing
    // to it.
    if (!m_pModel || !m_currentIndex.isValid())
        return nullptr;
    CxVideoModelItem* entry = m_pModel->itemByModelIndex(m_currentIndex);
    return entry && m_pModel->isItemValid(entry) ? entry : nullptr;
}

// The record belongs to the entry. The player reads it and makes a copy when it needs other
// values.
CIInput* CxVideoPlayer::currentInput() const
{
    CxVideoModelItem* entry = currentItem();
    return entry ? entry->input() : nullptr;
}

int CxVideoPlayer::durationSeconds() const
{
    const CIInput* input = currentInput();
    return input ? wholeSeconds(input->mediaInfo.duration) : 0;
}

// Makes index the entry on show. An invalid index, or one from another kind of model, empties the
// player instead, and the result is true in that case too.
bool CxVideoPlayer::setCurrentItem(const QModelIndex& index)
{
    auto* model = qobject_cast<CxVideoModel*>(const_cast<QAbstractItemModel*>(index.model()));
    CxVideoModelItem* entry = nullptr;
    if (index.row() >= 0 && index.column() >= 0 && model)
        entry = model->itemByModelIndex(index);

    // Must run while m_currentIndex still names the old entry, which is marked as stopped through
    // it. After the switch the old entry would stay marked as playing.
    discardPreview();

    if (m_pModel != model) {
        // Drops all connections from the old model to this player. Without it, going from one list
        // to another and back would call onListChanged twice for each change.
        if (m_pModel)
            m_pModel->disconnect(this);
        m_pModel = model;
        if (model) {
            connect(model, &QAbstractItemModel::rowsRemoved, this, &CxVideoPlayer::onListChanged);
            connect(model, &QAbstractItemModel::modelReset, this, &CxVideoPlayer::onListChanged);
            connect(model, &QAbstractItemModel::layoutChanged, this, &CxVideoPlayer::onListChanged);
        }
    }
    // A persistent index follows its row when others are inserted or moved, and turns invalid when
    // the row is removed. onListChanged relies on this.
    m_currentIndex = entry ? QPersistentModelIndex(index) : QPersistentModelIndex();
    // Left set, m_bSeeking would hold back the progress of the new entry, and m_bThumbnail would
    // turn its first snapshot into a thumbnail.
    m_bSeeking = false;
    m_bThumbnail = false;
    showIdlePictures();

    const CIInput* input = currentInput();
    if (input) {
        btnPlay->setEnabled(true);
        updatePlayPosition(0, wholeSeconds(input->mediaInfo.duration));
    } else {
        btnPlay->setEnabled(false);
        updatePlayPosition(0, 0);
    }
    updatePlayRangeState();
    return true;
}

// Changes to other rows leave the index valid and end here without effect. The second half of the
// test skips a player that is already empty. Passing an empty index also drops the model and its
// connections, until the next setCurrentItem.
void CxVideoPlayer::onListChanged()
{
    // The entry on show left the list: its preview goes with it.
    if (!m_currentIndex.isValid() && (engine() || btnPlay->isEnabled()))
        setCurrentItem(QModelIndex());
}

// Having no engine counts as stopped, and so does any engine state other than playing or paused.
CxVideoPlayer::PlayerState CxVideoPlayer::playerState() const
{
    if (!engine())
        return PlayerStopped;
    switch (engine()->cxPreviewState()) {
    case QFFPreviewWrapper::PreviewPlaying:
        return PlayerPlaying;
    case QFFPreviewWrapper::PreviewPaused:
        return PlayerPaused;
    default:
        return PlayerStopped;
    }
}

// Fits the bar to the entry, in whole seconds. With a duration of 120, a trim start of 30 and a
// trim length of 20, the bar runs from 0 to 120, the usable part from 30 to 50, and the handle
// stands at 30.
void CxVideoPlayer::updatePlayRangeState()
{
    const CIInput* input = currentInput();
    if (!input) {
        sliderPlayPos->setRange(0, 100);
        sliderPlayPos->setUsableRange(0, 100);
        sliderPlayPos->setValue(0);
        return;
    }
    const int duration = wholeSeconds(input->mediaInfo.duration);
    int length = wholeSeconds(input->trimLength);
    // A trim length below one whole second counts as no trim, and the full duration is taken.
    if (length < 1)
        length = duration;
    const int start = wholeSeconds(input->trimStart);
    // The range goes first because setValue clamps to it: a start of 150 set under the empty
    // player's range of 0 to 100 would end at 100.
    sliderPlayPos->setRange(0, duration);
    sliderPlayPos->setUsableRange(start, start + length);
    sliderPlayPos->setValue(start);
}

// Writes the two labels and leaves the bar alone; callers move that themselves.
void CxVideoPlayer::updatePlayPosition(int current, int total)
{
    labelCurrentTime->setText(mgClockText(current));
    labelTotalTime->setText(mgClockText(total));
}

// Input and output codes are read by the same rule, so a change in screenInfo affects both
// viewers.
void CxVideoPlayer::getOutput3DScreenInfo(int code, bool& is3D, bool& topBottom, bool& half)
{
    screenInfo(code, is3D, topBottom, half);
}

void CxVideoPlayer::getInput3DScreenInfo(int code, bool& is3D, bool& topBottom, bool& half)
{
    screenInfo(code, is3D, topBottom, half);
}

void CxVideoPlayer::showIdlePictures()
{
    const QString idle = OmResourceMgr::instance()->previewInitPictruePath();
    wdgRender->setShowStaticPicture(true, idle);
    wdgSource->setShowStaticPicture(true, idle);
}

void CxVideoPlayer::resetControls()
{
    m_preview->showStopped();
    btnSnap->setEnabled(false);
    btnThumbnail->setEnabled(false);
    sliderPlayPos->setEnabled(false);
}

void CxVideoPlayer::discardPreview()
{
    if (!engine())
        return;
    // A running preview reports its stop before Stop returns, which resets
    // the controls and the entry's play state.
    if (engine()->cxPreviewState() != QFFPreviewWrapper::PreviewIdle)
        engine()->Stop();
    // We may be inside one of its own reports.
    m_preview->release(true);
    // An engine that was already idle got no Stop above and so sent no report. In that case this
    // reset is the one that puts the controls back.
    resetControls();
    if (CxVideoModelItem* entry = currentItem())
        entry->setPlayState(CxVideoModelItem::PlayStateStopped);
}

// --- playing -------------------------------------------------------------------

void CxVideoPlayer::startPreview()
{
    // A disabled play button refuses this call just as it would refuse a click.
    if (!btnPlay->isEnabled() || !currentItem())
        return;
    onBtnPlayClicked();
}

// Play starts from three situations. Without an engine one is created, an idle engine is loaded
// with the entry, and a paused one goes straight on to Play, so it resumes without a second Init.
void CxVideoPlayer::onBtnPlayClicked()
{
    if (!currentItem())
        return;
    if (!engine())
        initFFPreview();
    if (engine()->cxPreviewState() == QFFPreviewWrapper::PreviewIdle)
        startFFPreview();
    // Play after a failed start reports a stop with error.
    engine()->Play();
}

void CxVideoPlayer::pausePreview()
{
    if (btnPause->isEnabled() && engine())
        engine()->Pause();
}

// Sends the request and changes nothing else. The buttons and the entry's play state follow in
// onPreviewPaused.
void CxVideoPlayer::onBtnPauseClicked()
{
    if (engine())
        engine()->Pause();
}

void CxVideoPlayer::onBtnStepFrameClicked()
{
    if (engine())
        engine()->SeekNext();
}

void CxVideoPlayer::onBtnStopClicked()
{
    if (engine())
        engine()->Stop();
}

// Unlike the stop button, which keeps the engine for the next Play, this also releases it.
void CxVideoPlayer::stopPreview()
{
    if (!engine())
        return;
    if (btnStop->isEnabled())
        engine()->Stop();
    discardPreview();
}

QFFPreviewWrapper* CxVideoPlayer::engine() const
{
    return m_preview->engine();
}

bool CxVideoPlayer::initFFPreview()
{
    m_preview->create();
    return true;
}

// Multiplies before dividing, as these are integers: 80 with the slider at 50 gives 4000 / 100 =
// 40, while 50 / 100 first would give 0. With the sound off the result is 0 wherever the slider
// stands.
int CxVideoPlayer::scaledVolume(int volume) const
{
    return m_bSoundOn ? volume * previewVolumeSlider->value() / 100 : 0;
}

// Loads the entry into the engine without playing it. It returns false, before anything has
// changed, when the engine, the entry's record or an output is missing.
bool CxVideoPlayer::startFFPreview()
{
    CxVideoModelItem* entry = currentItem();
    const CIInput* record = entry ? entry->input() : nullptr;
    if (!engine() || !record)
        return false;
    // The entry's own first output wins, and the first output of its parent is the fallback.
    const COOutput* output = nullptr;
    if (entry->outputCount(false) > 0)
        output = entry->output(0, false);
    else if (CxVideoModelItem* parent = entry->parentItem(); parent && parent->outputCount(false) > 0)
        output = parent->output(0, false);
    if (!output)
        return false;

    // The engine reads its own copy during Init: the entry's record never
    // holds the preview's volume or scaled watermark, not even for a moment.
    auto input = std::make_unique<CIInput>(*record);
    const AVFileMediaInfo& info = input->mediaInfo;
    // These sizes stay in force for an entry without video, which has no picture to measure.
    m_sourceSize = QSize(100, 100);
    m_renderSize = QSize(100, 100);
    m_bHasVideo = info.video_count != 0;
    bool is3D = false, topBottom = false, half = false;
    if (m_bHasVideo) {
        const QSize video(info.width, info.height);
        m_sourceSize = wdgSource->calcVideoHint(video, info.display_aspect_num, info.display_aspect_den);
        getInput3DScreenInfo(input->video3D.inputType, is3D, topBottom, half);
        wdgSource->setInputVideo(m_sourceSize, is3D, topBottom, half);

        const bool outputSize = output->audioFormat != 1 && output->width != 0 && output->height != 0;
        // The size in which the watermark is measured: the output's when one is set, otherwise the
        // source's. For a 1920x1080 source with an output of 1280x720 it is 1280x720.
        const QSize reference = outputSize ? QSize(output->width, output->height) : video;
        m_renderSize = outputSize
                           ? wdgRender->calcVideoHint(reference, output->displayRatioWidth, output->displayRatioHeight)
                           : wdgRender->calcVideoHint(video, info.display_aspect_num, info.display_aspect_den);
        // Without the Edit3D flag the code is 0, which clears the three flags and shows the render
        // as a flat picture.
        getOutput3DScreenInfo((input->editFlags & Edit3D) ? input->video3D.outputType : 0, is3D, topBottom, half);
        wdgRender->setInputVideo(m_renderSize, is3D, topBottom, half);

        // The watermark's rectangle is in output pixels; the engine wants it
        // in rendered pixels. A broken probe has no size to scale by.
        AVWaterMark& mark = input->watermark;
        // A zero size would be divided by below, and the resulting factor could not be converted
        // to int.
        if (reference.width() > 0 && reference.height() > 0) {
            // The cast keeps the division from being done in integers, where a shrinking factor
            // would become 0. From 1280x720 to 640x360 both factors are 0.5, so x = 100 becomes 50
            // and a width of 201 becomes 100, as int() cuts off the fraction.
            const double sx = double(m_renderSize.width()) / reference.width();
            const double sy = double(m_renderSize.height()) / reference.height();
            mark.x = int(mark.x * sx);
            mark.width = int(mark.width * sx);
            mark.y = int(mark.y * sy);
            mark.height = int(mark.height * sy);
        } else {
            mark.imagePath = 0;
        }
    }
    input->effect.volume = scaledVolume(record->effect.volume);

    // Clearing the low bits rounds the width down to a multiple of 8 and the height to a multiple
    // of 4: 1366x770 becomes 1360x768.
    const QSize videoSize = m_bHasVideo ? QSize(info.width & ~7, info.height & ~3) : QSize(100, 100);
    // effectiveWinId asks for the id without forcing a native window into being, as winId would.
    const WId window = this->window() ? this->window()->effectiveWinId() : WId(0);
    // The copy is freed when this function returns, so the pointer is good for the length of this
    // call and not beyond it.
    engine()->Init(false, QSize(0, 0), m_renderSize, videoSize, false, window, input.get());

    // Frames can be seen only once the static picture is off. Sound alone brings no frames, so
    // both viewers get the audio picture in place of the idle one.
    if (m_bHasVideo) {
        wdgRender->setShowStaticPicture(false);
        wdgSource->setShowStaticPicture(false);
    } else {
        const QString audio = OmResourceMgr::instance()->previewAudioPicturePath();
        wdgRender->setShowStaticPicture(true, audio);
        wdgSource->setShowStaticPicture(true, audio);
    }
    return true;
}

// --- engine reports ------------------------------------------------------------

void CxVideoPlayer::onPreviewStarted()
{
    // m_bHasVideo was set when the entry was loaded. An entry with sound alone can be played and
    // seeked but offers no snapshot.
    m_preview->showStarted(m_bHasVideo);
    btnSnap->setEnabled(m_bHasVideo);
    btnThumbnail->setEnabled(m_bHasVideo);
    sliderPlayPos->setEnabled(true);
    if (CxVideoModelItem* entry = currentItem())
        entry->setPlayState(CxVideoModelItem::PlayStatePlaying);
    emit previewStarted();
}

// Snapshot, thumbnail and position bar are not touched here, so they keep working on a paused
// picture.
void CxVideoPlayer::onPreviewPaused()
{
    m_preview->showPaused();
    if (CxVideoModelItem* entry = currentItem())
        entry->setPlayState(CxVideoModelItem::PlayStatePaused);
    emit previewPaused();
}

// Reached after a stop by the user and after a failed start alike; bError is passed on to the
// listeners and changes nothing here.
void CxVideoPlayer::onPreviewStopped(bool bError)
{
    const CIInput* input = currentInput();
    updatePlayPosition(0, durationSeconds());
    resetControls();
    // A position report still on its way must not move the bar afterwards.
    m_bSeeking = false;
    // Back to the start of the trimmed part, or to 0 without an entry. As m_bSeeking is now false,
    // moving the bar does not send a seek.
    sliderPlayPos->setValue(input ? wholeSeconds(input->trimStart) : 0);
    showIdlePictures();
    wdgRender->update();
    wdgSource->update();
    if (CxVideoModelItem* entry = currentItem())
        entry->setPlayState(CxVideoModelItem::PlayStateStopped);
    // Comes last, when controls and play state are settled, because a listener may choose another
    // entry or drop the engine from here.
    emit previewStopped(bError);
}

void CxVideoPlayer::onProgressChanged(int seconds)
{
    // While the user moves the bar, a report would pull the handle back to the old position.
    if (m_bSeeking)
        return;
    // This emits valueChanged like a move by the user. The seek is left out because m_bSeeking is
    // false; otherwise each report would make the engine seek to where it already is.
    sliderPlayPos->setValue(seconds);
    updatePlayPosition(seconds, durationSeconds());
}

// The report carries no picture, so it is fetched here. The engine is tested first, since it may
// have been released since the report was sent.
void CxVideoPlayer::onGotOutputOriginal()
{
    QImage picture;
    if (engine() && engine()->retrieveOutputOriginal(picture))
        wdgSource->onUpdateVideo(picture);
}

void CxVideoPlayer::onGotOutputRender()
{
    QImage picture;
    if (engine() && engine()->retrieveOutputRender(picture))
        wdgRender->onUpdateVideo(picture);
}

void CxVideoPlayer::onGotOutputPicture()
{
    CxVideoModelItem* entry = currentItem();
    if (!entry || !engine())
        return;
    QImage picture;
    if (engine()->retrieveOutputPicture(picture))
        entry->saveSnapshotPicture(picture, m_bThumbnail);
    // Cleared even if no picture could be fetched, so the next plain snapshot is not taken for a
    // thumbnail.
    m_bThumbnail = false;
}

// --- seeking, sound and snapshots -----------------------------------------------

void CxVideoPlayer::onPlaySeekingBarPlayPosPreChanged(int)
{
    // The slider emits actionTriggered for a user's move before its value changes, and not for
    // setValue from code. The flag is therefore set by the time valueChanged arrives.
    m_bSeeking = true;
}

void CxVideoPlayer::onPlaySeekingBarPlayPosChanged(int value)
{
    if (!engine() || !m_bSeeking)
        return;
    // One move by the user gives one seek. Clearing the flag before the call lets progress reports
    // through again, even those sent during the seek.
    m_bSeeking = false;
    engine()->SeekPos(value);
}

// Sends a copy of the entry's effect with the volume scaled by slider and mute, so what is heard
// changes while the entry keeps its own volume. Without an engine just the tool tip is renewed,
// and the next start picks up the slider.
void CxVideoPlayer::onPreviewVolumeChanged()
{
    if (engine()) {
        if (const CIInput* input = currentInput()) {
            CIEffect effect = input->effect;
            effect.volume = scaledVolume(input->effect.volume);
            engine()->SetEffect(&effect);
        }
    }
    previewVolumeSlider->setToolTip(tr("%1%").arg(previewVolumeSlider->value()));
}

// The button is named for the state it shows: it is visible while the sound is on, and clicking it
// mutes. The slider is disabled but keeps its value, so the old loudness returns later.
void CxVideoPlayer::onBtnSpeakerOnClicked()
{
    btnSpeakerOn->hide();
    btnSpeakerOff->show();
    previewVolumeSlider->setEnabled(false);
    // Must be set before the next call, which reads it through scaledVolume.
    m_bSoundOn = false;
    onPreviewVolumeChanged();
}

void CxVideoPlayer::onBtnSpeakerOffClicked()
{
    btnSpeakerOff->hide();
    btnSpeakerOn->show();
    previewVolumeSlider->setEnabled(true);
    m_bSoundOn = true;
    onPreviewVolumeChanged();
}

// Gives the slider's value even when muted, with the sound's state as the result. Both can be
// handed to setPreviewVolume to restore the same setting.
bool CxVideoPlayer::previewVolume(int& volume) const
{
    volume = previewVolumeSlider->value();
    return m_bSoundOn;
}

void CxVideoPlayer::setPreviewVolume(bool soundOn, int volume)
{
    previewVolumeSlider->setValue(volume);
    // Goes through the click handlers so that the buttons, the slider and m_bSoundOn change
    // together. They also send the volume again, now with the right sound state.
    if (soundOn)
        onBtnSpeakerOffClicked();
    else
        onBtnSpeakerOnClicked();
}

void CxVideoPlayer::onBtnSnapClicked()
{
    if (engine())
        engine()->Snap();
}

void CxVideoPlayer::onBtnThumbnailClicked()
{
    if (!engine())
        return;
    // Set before Snap, because the picture may be reported while the call is still running and
    // onGotOutputPicture reads the flag then.
    m_bThumbnail = true;
    engine()->Snap();
}

void CxVideoPlayer::onBtnOpenSnapshotFolder()
{
    const QString folder = OmSettings::instance()->snapshotDir();
    // A folder that is not there yet cannot be shown; the first snapshot makes it anyway.
    QDir().mkpath(folder);
    // fromLocalFile builds a proper file URL from the path, also when it holds spaces or a drive
    // letter.
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}
