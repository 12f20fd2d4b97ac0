/*
 * Edits the clips cut from one source media: each row of a list holds a start and an end in whole
 * seconds, and a preview engine plays the source and supplies the pictures. The init method copies
 * the source's input record and fills the rows, then a timer creates the engine once init has
 * returned; the playback and row commands do nothing while there is no engine. The current row,
 * the last known position and the section-playing flag are shared by the slots and decide which
 * buttons are enabled. A range change from a button, the seek bar or the row is carried to the
 * other two, followed by a seek or a thumbnail request. Nothing is written back to the model's
 * entries here: createNewTrimItem turns the rows into a new trim item and hands it to the caller.
 */
#include "cxtrimeditdialog.h"

#include "cxpreviewcontrol.h"

#include "cxtrimitem.h"
#include "cxtrimmediaitem.h"
#include "cxtrimpiecelistview.h"
#include "cxtrimpiecewidget.h"
#include "cxvideomodel.h"
#include "cxvideomodelitem.h"
#include "mediaglue.h"
#include "ommessagebox.h"
#include "omresourcemgr.h"
#include "omslider.h"
#include "omtrimseekingbar.h"
#include "omvideoviewer.h"
#include "shellkit.h"

#include <QEvent>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSpacerItem>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstring>

namespace {

// The engine input's section in whole seconds. An untrimmed record (length
// below half a second) covers the whole media.
void sectionOf(const CIInput& input, int& start, int& end)
{
    // Fractions are cut off, so with a trimStart of 2.6 and a trimLength of 3.5 the section is 2
    // to 6, because 6.1 becomes 6. The sum is taken before the cut; adding two already cut values
    // would give 5.
    const int total = int(input.mediaInfo.duration);
    start = int(input.trimStart);
    end = input.trimLength < 0.5 ? total : int(input.trimStart + input.trimLength);
    // The start is bounded first because it serves as the lower limit for the end. The result
    // keeps 0 <= start <= end <= total even if the record reaches past the media.
    start = qBound(0, start, total);
    end = qBound(start, end, total);
}

} // namespace

// Plain pointers to the widgets that buildForm creates. Each widget gets a Qt parent there, so
// this struct owns none of them and its destruction deletes nothing. The pointers are null until
// buildForm has run.
struct CxTrimEditDialog::Form
{
    QFrame* frmPreview = nullptr;
    QFrame* frmOrgVideo = nullptr;
    OmVideoViewer* wdgOrgVideo = nullptr;
    QFrame* frmPlayControls = nullptr;
    QFrame* frmSeekBarBackGround = nullptr;
    QLabel* labelCurrentTime = nullptr;
    OmTrimSeekingBar* trimSeekingBar = nullptr;
    QLabel* labelTotalTime = nullptr;
    QFrame* frmControlPanel = nullptr;
    QToolButton* btnPlay = nullptr;
    QToolButton* btnPause = nullptr;
    QToolButton* btnStepFrame = nullptr;
    QToolButton* btnPlayTrim = nullptr;
    QToolButton* btnStop = nullptr;
    QToolButton* btnTrimStart = nullptr;
    QLabel* labelTrimStart = nullptr;
    QLabel* labelTrimEnd = nullptr;
    QToolButton* btnTrimEnd = nullptr;
    // Shares its slot with btnPieceNew, so both start the new clip at the engine's position, and
    // both are enabled and disabled together.
    QToolButton* btnPieceNew2 = nullptr;
    QToolButton* btnPieceSplit = nullptr;
    // Visible while the sound is on; a click mutes. Its counterpart btnSpeakerOff takes its place
    // while muted, so one of the two is shown at a time.
    QToolButton* btnSpeakerOn = nullptr;
    QToolButton* btnSpeakerOff = nullptr;
    // The enabled state doubles as the sound-on flag: engineVolume reads a disabled slider as
    // silence, while its value is kept for when the sound returns.
    OmSlider* previewVolume = nullptr;
    QFrame* frmTrimListContainer = nullptr;
    QFrame* frmTrimPieceControlBar = nullptr;
    QLabel* labelPiecesInfo = nullptr;
    QToolButton* btnPieceNew = nullptr;
    QToolButton* btnPieceRemove = nullptr;
    QToolButton* btnPieceMoveUp = nullptr;
    QToolButton* btnPieceMoveDown = nullptr;
    QFrame* frmTrimPieceListContainer = nullptr;
    CxTrimPieceListView* frmTrimPieceList = nullptr;
    QFrame* frmTrimEditBottomBackGround = nullptr;
    QCheckBox* chkMerge = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};

namespace {

// Creates a child and appends it to the layout, so the order of calls in buildForm is the order on
// screen. The object name is what style sheets and lookups can refer to.
QFrame* addFrame(QWidget* parent, QBoxLayout* into, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    into->addWidget(frame);
    return frame;
}

QToolButton* addButton(QWidget* parent, QBoxLayout* into, const char* name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    into->addWidget(button);
    return button;
}

// An indent of -1 is QLabel's own default, so only a caller that passes a value gets a fixed
// indent.
QLabel* addTimeLabel(QWidget* parent, QBoxLayout* into, const char* name, int indent = -1)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setText(QStringLiteral("00:00:00"));
    label->setIndent(indent);
    into->addWidget(label);
    return label;
}

// The layout takes ownership of the spacer. It expands horizontally, and so pushes the groups of
// controls on either side apart.
void addSpacer(QBoxLayout* into)
{
    into->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

} // namespace

CxTrimEditDialog::CxTrimEditDialog(QWidget* parent)
    : OmDialogBase(parent)
    , ui(std::make_unique<Form>())
    , m_input(std::make_unique<CIInput>())
{
    // Zeroes the whole record, which requires CIInput to stay plain data: a member with a
    // constructor would be overwritten. Until init copies a real record in, duration() gives 0 and
    // hasVideo() gives false.
    std::memset(m_input.get(), 0, sizeof(CIInput));
    setObjectName(QStringLiteral("CxTrimEditDialog"));
    // The widgets must exist before the texts are set and before the connections below, since both
    // dereference the form's pointers.
    buildForm();
    retranslateUi();

    const QString testDir = OmResourceMgr::instance()->testOutputDir();
    // The log is written only if the test directory exists. Otherwise the file stays closed and
    // onGotOutputLog drops its lines. Append mode keeps what earlier sessions wrote.
    if (QFileInfo(testDir).isDir()) {
        m_logFile.setFileName(QDir(testDir).filePath(QStringLiteral("trim_log.txt")));
        m_logFile.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
    }
    // The control holds the engine and reports its events as signals. It exists from here on, but
    // the engine inside it is created later, by initFfPreview.
    m_preview = new CxPreviewControl(this, { ui->btnPlay, ui->btnPause, nullptr, ui->btnStop });
    CxPreviewControl* control = m_preview;
    connect(control, &CxPreviewControl::gotOutputRender, this, &CxTrimEditDialog::onGotOutputOriginal);
    connect(control, &CxPreviewControl::gotOutputLog, this, &CxTrimEditDialog::onGotOutputLog);
    connect(control, &CxPreviewControl::seekDone, this, &CxTrimEditDialog::onSeekDone);
    connect(control, &CxPreviewControl::started, this, &CxTrimEditDialog::onPreviewStarted);
    connect(control, &CxPreviewControl::paused, this, &CxTrimEditDialog::onPreviewPaused);
    connect(control, &CxPreviewControl::stopped, this, &CxTrimEditDialog::onPreviewStopped);
    connect(control, &CxPreviewControl::progressChanged, this, &CxTrimEditDialog::onProgressChanged);
    control->showStopped();
    // The volume slider starts enabled, meaning sound on, so the button for the muted state has to
    // start hidden.
    ui->btnSpeakerOff->hide();

    connect(ui->btnPlay, &QToolButton::clicked, this, &CxTrimEditDialog::onBtnPlayClicked);
    connect(ui->btnPause, &QToolButton::clicked, this, &CxTrimEditDialog::onBtnPauseClicked);
    connect(ui->btnStepFrame, &QToolButton::clicked, this, &CxTrimEditDialog::onBtnStepFrameClicked);
    connect(ui->btnPlayTrim, &QToolButton::clicked, this, &CxTrimEditDialog::onBtnPlayTrimClicked);
    connect(ui->btnStop, &QToolButton::clicked, this, &CxTrimEditDialog::onBtnStopClicked);
    connect(ui->btnTrimStart, &QToolButton::clicked, this, &CxTrimEditDialog::onBtnTrimStartClicked);
    connect(ui->btnTrimEnd, &QToolButton::clicked, this, &CxTrimEditDialog::onBtnTrimEndClicked);
    // The bar reports trim changes and position changes separately. The first two connections edit
    // the current row; the next two work as a pair that tells a user's seek from other changes of
    // the value.
    connect(ui->trimSeekingBar, &OmTrimSeekingBar::trimStartChanged, this,
            &CxTrimEditDialog::onTrimSeekingBarTrimStartChanged);
    connect(ui->trimSeekingBar, &OmTrimSeekingBar::trimEndChanged, this,
            &CxTrimEditDialog::onTrimSeekingBarTrimEndChanged);
    connect(ui->trimSeekingBar, &OmTrimSeekingBar::actionTriggered, this,
            &CxTrimEditDialog::onTrimSeekingBarPlayPosPreChanged);
    connect(ui->trimSeekingBar, &OmTrimSeekingBar::valueChanged, this,
            &CxTrimEditDialog::onTrimSeekingBarPlayPosChanged);
    connect(ui->btnPieceNew, &QToolButton::clicked, this, &CxTrimEditDialog::onBtnPieceNewClicked);
    connect(ui->btnPieceNew2, &QToolButton::clicked, this, &CxTrimEditDialog::onBtnPieceNewClicked);
    connect(ui->btnPieceSplit, &QToolButton::clicked, this, &CxTrimEditDialog::onBtnPieceSplitClicked);
    connect(ui->btnPieceRemove, &QToolButton::clicked, this, &CxTrimEditDialog::onBtnPieceRemoveClicked);
    connect(ui->btnPieceMoveUp, &QToolButton::clicked, this, &CxTrimEditDialog::onBtnPieceMoveUpClicked);
    connect(ui->btnPieceMoveDown, &QToolButton::clicked, this, &CxTrimEditDialog::onBtnPieceMoveDownClicked);
    connect(ui->btnSpeakerOn, &QToolButton::clicked, this, &CxTrimEditDialog::onBtnSpeakerOnClicked);
    connect(ui->btnSpeakerOff, &QToolButton::clicked, this, &CxTrimEditDialog::onBtnSpeakerOffClicked);
    connect(ui->previewVolume, &OmSlider::valueChanged, this, &CxTrimEditDialog::onPreviewVolumeChanged);
    connect(ui->frmTrimPieceList, &CxTrimPieceListView::currentItemChanged, this,
            &CxTrimEditDialog::onCurrentItemChanged);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &CxTrimEditDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &CxTrimEditDialog::reject);

    postCreateDerivedDialog(true, false, nullptr);
}

CxTrimEditDialog::~CxTrimEditDialog()
{
    // Closed before the engine is released: a log line arriving during the release finds the file
    // closed and is dropped by onGotOutputLog.
    m_logFile.close();
    uninitFfPreview();
}

// Builds three stacked areas in the content frame (picture, play controls, clip list) and a fourth
// in the button frame. It is called once, from the constructor, before anything else touches the
// form.
void CxTrimEditDialog::buildForm()
{
    Form& f = *ui;
    Shellkit::customStyleNoEtchWin8(clientFrame());
    QFrame* content = contentFrame();
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setObjectName(QStringLiteral("verticalLayout"));
    contentLayout->setContentsMargins(0, 0, 0, 0);

    f.frmPreview = addFrame(content, contentLayout, "frmPreview");
    auto* previewLayout = new QVBoxLayout(f.frmPreview);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    f.frmOrgVideo = addFrame(f.frmPreview, previewLayout, "frmOrgVideo");
    auto* orgLayout = new QVBoxLayout(f.frmOrgVideo);
    orgLayout->setContentsMargins(0, 0, 0, 0);
    f.wdgOrgVideo = new OmVideoViewer(f.frmOrgVideo);
    f.wdgOrgVideo->setObjectName(QStringLiteral("wdgOrgVideo"));
    f.wdgOrgVideo->setFocusPolicy(Qt::WheelFocus);
    f.wdgOrgVideo->setMinimumSize(480, 270);
    orgLayout->addWidget(f.wdgOrgVideo);
    // Gives the picture area the spare height when the dialog grows; the other areas have no
    // stretch of their own.
    contentLayout->setStretch(0, 1);

    f.frmPlayControls = addFrame(content, contentLayout, "frmPlayControls");
    auto* controlsLayout = new QVBoxLayout(f.frmPlayControls);
    controlsLayout->setContentsMargins(0, 0, 0, 0);
    f.frmSeekBarBackGround = addFrame(f.frmPlayControls, controlsLayout, "frmSeekBarBackGround");
    f.frmSeekBarBackGround->setFrameShape(QFrame::NoFrame);
    auto* seekLayout = new QHBoxLayout(f.frmSeekBarBackGround);
    f.labelCurrentTime = addTimeLabel(f.frmSeekBarBackGround, seekLayout, "labelCurrentTime");
    f.trimSeekingBar = new OmTrimSeekingBar(f.frmSeekBarBackGround);
    f.trimSeekingBar->setObjectName(QStringLiteral("trimSeekingBar"));
    // The stretch of 1 lets the seek bar fill the row between the two time labels.
    seekLayout->addWidget(f.trimSeekingBar, 1);
    f.labelTotalTime = addTimeLabel(f.frmSeekBarBackGround, seekLayout, "labelTotalTime");

    f.frmControlPanel = addFrame(f.frmPlayControls, controlsLayout, "frmControlPanel");
    auto* panel = new QHBoxLayout(f.frmControlPanel);
    QWidget* p = f.frmControlPanel;
    f.btnPlay = addButton(p, panel, "btnPlay");
    f.btnPause = addButton(p, panel, "btnPause");
    f.btnStepFrame = addButton(p, panel, "btnStepFrame");
    f.btnPlayTrim = addButton(p, panel, "btnPlayTrim");
    f.btnStop = addButton(p, panel, "btnStop");
    addSpacer(panel);
    f.btnTrimStart = addButton(p, panel, "btnTrimStart");
    f.labelTrimStart = addTimeLabel(p, panel, "labelTrimStart", 4);
    f.labelTrimEnd = addTimeLabel(p, panel, "labelTrimEnd", 4);
    f.btnTrimEnd = addButton(p, panel, "btnTrimEnd");
    f.btnPieceNew2 = addButton(p, panel, "btnPieceNew2");
    f.btnPieceSplit = addButton(p, panel, "btnPieceSplit");
    addSpacer(panel);
    f.btnSpeakerOn = addButton(p, panel, "btnSpeakerOn");
    f.btnSpeakerOff = addButton(p, panel, "btnSpeakerOff");
    f.previewVolume = new OmSlider(Qt::Horizontal, p);
    f.previewVolume->setObjectName(QStringLiteral("previewVolume"));
    f.previewVolume->setRange(0, 100);
    // Set before the slider is connected, so no slot runs for it. A value of 50 becomes 128 on the
    // engine's scale.
    f.previewVolume->setValue(50);
    f.previewVolume->setMaximumWidth(100);
    panel->addWidget(f.previewVolume);

    f.frmTrimListContainer = addFrame(content, contentLayout, "frmTrimListContainer");
    auto* listLayout = new QVBoxLayout(f.frmTrimListContainer);
    listLayout->setContentsMargins(0, 0, 0, 0);
    f.frmTrimPieceControlBar = addFrame(f.frmTrimListContainer, listLayout, "frmTrimPieceControlBar");
    auto* bar = new QHBoxLayout(f.frmTrimPieceControlBar);
    addSpacer(bar);
    f.labelPiecesInfo = new QLabel(f.frmTrimPieceControlBar);
    f.labelPiecesInfo->setObjectName(QStringLiteral("labelPiecesInfo"));
    bar->addWidget(f.labelPiecesInfo);
    addSpacer(bar);
    f.btnPieceNew = addButton(f.frmTrimPieceControlBar, bar, "btnPieceNew");
    f.btnPieceRemove = addButton(f.frmTrimPieceControlBar, bar, "btnPieceRemove");
    f.btnPieceMoveUp = addButton(f.frmTrimPieceControlBar, bar, "btnPieceMoveUp");
    f.btnPieceMoveDown = addButton(f.frmTrimPieceControlBar, bar, "btnPieceMoveDown");
    f.frmTrimPieceListContainer = addFrame(f.frmTrimListContainer, listLayout, "frmTrimPieceListContainer");
    auto* pieceLayout = new QVBoxLayout(f.frmTrimPieceListContainer);
    pieceLayout->setContentsMargins(0, 0, 0, 0);
    f.frmTrimPieceList = new CxTrimPieceListView(f.frmTrimPieceListContainer);
    f.frmTrimPieceList->setObjectName(QStringLiteral("frmTrimPieceList"));
    f.frmTrimPieceList->setMinimumHeight(200);
    pieceLayout->addWidget(f.frmTrimPieceList);

    // The bottom part goes into the shell's button area.
    buttonFrame()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* bottomLayout = new QVBoxLayout(buttonFrame());
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    f.frmTrimEditBottomBackGround = addFrame(buttonFrame(), bottomLayout, "frmTrimEditBottomBackGround");
    auto* bottom = new QHBoxLayout(f.frmTrimEditBottomBackGround);
    f.chkMerge = new QCheckBox(f.frmTrimEditBottomBackGround);
    f.chkMerge->setObjectName(QStringLiteral("chkMerge"));
    f.chkMerge->setChecked(false);
    bottom->addWidget(f.chkMerge);
    f.buttonBox = new QDialogButtonBox(Qt::Horizontal, f.frmTrimEditBottomBackGround);
    f.buttonBox->setObjectName(QStringLiteral("buttonBox"));
    f.buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    bottom->addWidget(f.buttonBox);

    // Keyboard order, which differs from the order of creation. Each entry is chained to the one
    // before it, so a new control has to be inserted here at the place where Tab should reach it.
    QWidget* order[] = { f.wdgOrgVideo, f.btnPlay, f.btnPause, f.btnStepFrame, f.btnPlayTrim, f.btnStop,
                         f.btnTrimStart, f.btnTrimEnd, f.btnPieceNew2, f.btnPieceSplit, f.btnSpeakerOn,
                         f.btnSpeakerOff, f.previewVolume, f.btnPieceNew, f.btnPieceRemove, f.btnPieceMoveUp,
                         f.btnPieceMoveDown, f.chkMerge, f.buttonBox };
    // Starts at 1 because each step links a pair, the previous widget and this one.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Runs from the constructor and again on every language change, so it may only set texts and must
// not create widgets or connections.
void CxTrimEditDialog::retranslateUi()
{
    Form& f = *ui;
    setWindowTitle(tr("Clip"));
    // QT_TR_NOOP merely marks the strings for the translation tools and returns them unchanged.
    // The lookup happens in the loop below through tr(), which therefore uses the language in
    // force at the time of the call.
    const struct
    {
        QToolButton* button;
        const char* tip;
    } tips[] = {
        { f.btnPlay, QT_TR_NOOP("Play") },
        { f.btnPause, QT_TR_NOOP("Pause") },
        { f.btnStepFrame, QT_TR_NOOP("Step frame") },
        { f.btnPlayTrim, QT_TR_NOOP("Play section") },
        { f.btnStop, QT_TR_NOOP("Stop") },
        { f.btnTrimStart, QT_TR_NOOP("Set start point") },
        { f.btnTrimEnd, QT_TR_NOOP("Set end point") },
        { f.btnPieceNew2, QT_TR_NOOP("New clip") },
        { f.btnPieceSplit, QT_TR_NOOP("Split") },
        { f.btnSpeakerOn, QT_TR_NOOP("Mute") },
        { f.btnSpeakerOff, QT_TR_NOOP("Enable sound") },
        { f.btnPieceNew, QT_TR_NOOP("New clip") },
        { f.btnPieceRemove, QT_TR_NOOP("Remove") },
        { f.btnPieceMoveUp, QT_TR_NOOP("Move up") },
        { f.btnPieceMoveDown, QT_TR_NOOP("Move down") },
    };
    for (const auto& tip : tips) {
        tip.button->setToolTip(tr(tip.tip));
        tip.button->setText(tr(tip.tip));
    }
    f.chkMerge->setText(tr("Merge into one file"));
    // The two "New clip" buttons are told apart by where they take the clip from.
    f.btnPieceNew2->setAccessibleName(tr("New clip from start and end points"));
    f.wdgOrgVideo->setAccessibleName(tr("Original video"));
    f.trimSeekingBar->setAccessibleName(tr("Position"));
    f.previewVolume->setAccessibleName(tr("Preview Volume"));
    f.frmTrimPieceList->setAccessibleName(tr("Clips"));
    f.frmTrimPieceList->retranslateUi();
    // The segment summary contains translated words, so it has to be composed again in the new
    // language.
    updatePiecesInfo();
}

// May return null, for instance before postDialogInit has selected a row, so callers test the
// result before using it.
CxTrimPieceWidget* CxTrimEditDialog::currentRow() const
{
    return m_pCurItem;
}

// Drops the fraction: a media of 12.9 seconds counts as 12. Rows, seek bar and limits all use this
// value, so they agree on where the media ends.
int CxTrimEditDialog::duration() const
{
    return int(m_input->mediaInfo.duration);
}

bool CxTrimEditDialog::hasVideo() const
{
    return m_input->mediaInfo.videoStreamCount != 0;
}

// The final call is needed because the slider is enabled or disabled after its value was set, and
// engineVolume depends on both. Without it the engine could keep the volume worked out from the
// old state.
void CxTrimEditDialog::setPreviewVolume(bool soundOn, int volume)
{
    ui->previewVolume->setValue(volume);
    ui->btnSpeakerOn->setVisible(soundOn);
    ui->btnSpeakerOff->setVisible(!soundOn);
    ui->previewVolume->setEnabled(soundOn);
    onPreviewVolumeChanged();
}

// The return value tells whether the sound is on. The volume is filled in either way, so a caller
// can store the level of a muted preview too.
bool CxTrimEditDialog::previewVolume(int& volume) const
{
    volume = ui->previewVolume->value();
    return ui->previewVolume->isEnabled();
}

// Accepts a trim item, one segment of a trim item, or a plain media entry. Returns false if the
// index does not lead to a usable input record. On success either m_pEditTrimItem or m_pSrcItem is
// set, and the later save logic branches on which.
bool CxTrimEditDialog::init(const QModelIndex& index)
{
    // An index gives out its model as const, but the dialog needs the model later to create items,
    // hence the cast.
    auto* model = qobject_cast<CxVideoModel*>(const_cast<QAbstractItemModel*>(index.model()));
    if (!model)
        return false;
    CxVideoModelItem* entry = model->itemByModelIndex(index);
    if (!entry)
        return false;
    m_pModel = model;
    CxTrimPieceListView* list = ui->frmTrimPieceList;
    const int type = entry->itemType();
    if (type == CxVideoModelItem::Type_TrimItem || type == CxVideoModelItem::Type_TrimMediaItem) {
        // For a segment the whole parent trim item is opened, not just that segment, so its
        // sibling clips are shown as well.
        auto* trim = qobject_cast<CxTrimItem*>(type == CxVideoModelItem::Type_TrimItem ? entry : entry->parentItem());
        if (!trim || !trim->sourceInput())
            return false;
        *m_input = *trim->sourceInput();
        // Opening a segment preselects its row; opening the trim item itself preselects the first
        // one.
        const int chosen = type == CxVideoModelItem::Type_TrimMediaItem ? trim->itemIndex(entry) : 0;
        for (int i = 0; i < trim->itemCount(); ++i) {
            auto* segment = qobject_cast<CxTrimMediaItem*>(trim->item(i));
            if (!segment || !segment->input())
                continue;
            int start = 0, end = 0;
            // The section comes from the segment's own record, while the row's upper limit is the
            // duration of the shared source.
            sectionOf(*segment->input(), start, end);
            // The row keeps a link to its segment. isModified uses it to detect changes, and
            // createNewTrimItem to carry the segment's settings over.
            CxTrimPieceWidget* row = list->appendItem(duration(), start, end, 1, segment);
            row->setThumbnail(segment->thumbnail(), true);
        }
        m_pEditTrimItem = trim;
        // The row is only remembered here. Selecting it waits for postDialogInit, when there is an
        // engine to seek. The qMax covers an index that was not found.
        m_pInitialItem = list->item(qMax(0, chosen));
        ui->chkMerge->setChecked(trim->isMergeIntoOne());
    } else {
        if (!entry->input())
            return false;
        *m_input = *entry->input();
        int start = 0, end = 0;
        sectionOf(*m_input, start, end);
        // A media entry starts as one row with its current section and no segment behind it.
        CxTrimPieceWidget* row = list->appendItem(duration(), start, end, 1, nullptr);
        // The false marks the picture as a stand-alone default and not a frame, so postDialogInit
        // knows to ask for the real one.
        row->setThumbnail(hasVideo() ? model->imgThumbVideoImage() : model->imgThumbAudioImage(), false);
        m_pSrcItem = entry;
        m_pInitialItem = row;
    }

    ui->trimSeekingBar->setRange(0, duration());
    // Until a row is selected the handles span the whole media; onCurrentItemChanged then moves
    // them to that row's range.
    ui->trimSeekingBar->setTrimStartEnd(0, duration(), 1);
    updatePlayPosition(0, duration());
    ui->btnStepFrame->setEnabled(hasVideo());
    // Without video no picture is taken from the engine, so the static one set here remains for
    // the whole session.
    if (!hasVideo())
        showIdlePicture();
    updatePiecesInfo();
    // Lets init return to its caller before the engine is created. The timer is bound to this
    // object, so it does not fire if the dialog is destroyed first.
    QTimer::singleShot(1, this, &CxTrimEditDialog::postDialogInit);
    return true;
}

void CxTrimEditDialog::showIdlePicture()
{
    OmResourceMgr* resources = OmResourceMgr::instance();
    if (hasVideo()) {
        ui->wdgOrgVideo->setShowStaticPicture(true, resources->previewInitPictruePath());
        return;
    }
    const QString clip = resources->productResourceRoot() + QStringLiteral("/audiopreview_clip.png");
    // The clip picture is preferred, and the general audio picture is used when that file is not
    // there.
    ui->wdgOrgVideo->setShowStaticPicture(true, QFileInfo::exists(clip) ? clip
                                                                        : resources->previewAudioPicturePath());
}

// Creates the engine and then selects the initial row. The order matters, since selecting a row
// reads the engine's position and the thumbnail request may seek. A second call finds the engine
// and returns.
void CxTrimEditDialog::postDialogInit()
{
    if (engine())
        return;
    initFfPreview();
    CxTrimPieceWidget* row = m_pInitialItem;
    m_pInitialItem = nullptr;
    // The pointer was stored before the timer ran, so it is checked against the list before it is
    // dereferenced.
    if (ui->frmTrimPieceList->containsItem(row)) {
        ui->frmTrimPieceList->setCurrentItem(row);
        // A row of a media entry still shows the default picture: its first
        // frame is asked for, and taken only once the seek is answered.
        if (m_pSrcItem && !row->isFrame())
            requestStartThumbnail(row, row->start());
    }
}

QFFPreviewWrapper* CxTrimEditDialog::engine() const
{
    return m_preview->engine();
}

// Returns false if an engine already exists, and otherwise the result of the engine's Init. It
// adjusts the dialog's own copy of the record; the model entry is not touched.
bool CxTrimEditDialog::initFfPreview()
{
    if (engine())
        return false;
    m_preview->create();

    // A plain view of the source.
    CIInput& in = *m_input;
    const AVFileMediaInfo& info = in.mediaInfo;
    // Picture settings are neutralised so that the clip is chosen on the source itself.
    // applyVolume later sends this same effect block, so these values hold for the whole session.
    in.effect.brightness = 0;
    in.effect.contrast = 0;
    in.effect.hue = 0;
    in.effect.saturation = 0;
    in.effect.volume = 256;
    in.effect.deinterlace = info.deinterlaceHint;
    in.crop.left = 0;
    in.crop.top = 0;
    // The crop rectangle is set to the full frame of the source.
    in.crop.width = info.width;
    in.crop.height = info.height;
    in.zoomMode = 1;
    in.watermark.imagePath = 0;
    in.watermark.transparency = 50;
    in.video3D.inputType = 0;
    in.video3D.outputType = 0;
    in.video3D.depth = 0;
    in.video3D.switchLeftRight = 0;
    in.editFlags = 0x7001E;

    // The preview plays the whole file at the preview volume; the copy keeps
    // its section and full volume.
    const double trimStart = in.trimStart;
    const double trimLength = in.trimLength;
    in.trimStart = 0;
    in.trimLength = 0;
    in.effect.volume = engineVolume();
    QSize hint(100, 100);
    // The sizes of 100 by 100 are used just for media without video; with video both are replaced
    // below.
    QSize engineSize(100, 100);
    if (hasVideo()) {
        hint = ui->wdgOrgVideo->calcVideoHint(QSize(info.width, info.height), info.displayRatioWidth,
                                              info.displayRatioHeight);
        ui->wdgOrgVideo->setInputVideo(hint, false, false, false);
        // Clears the low bits, rounding the width down to a multiple of 8 and the height to a
        // multiple of 4. A source of 1366 by 770 gives 1360 by 768.
        engineSize = QSize(info.width & ~7, info.height & ~3);
    }
    const WId window = this->window() ? this->window()->effectiveWinId() : WId(0);
    const bool ok = engine()->Init(hasVideo(), hint, hint, engineSize, false, window, &in);
    // Restored because isModified reads the section from this record. Left at zero, an entry that
    // came with a trimmed section would look changed although its row was not.
    in.trimStart = trimStart;
    in.trimLength = trimLength;
    in.effect.volume = 256;
    engine()->PauseAfterPlay();
    updatePiecesInfo();
    return ok;
}

void CxTrimEditDialog::uninitFfPreview()
{
    m_preview->release();
}

// Scales 0 to 100 onto 0 to 256 in integers, multiplying first to keep precision: 75 gives 192 and
// 33 gives 84. Dividing first would make everything below 100 zero.
int CxTrimEditDialog::engineVolume() const
{
    return ui->previewVolume->isEnabled() ? ui->previewVolume->value() * 256 / 100 : 0;
}

void CxTrimEditDialog::applyVolume()
{
    if (!engine())
        return;
    // Works on a copy, so the record keeps its full volume of 256 and the preview level does not
    // leak into it. Without an engine nothing is lost, because initFfPreview reads the slider
    // itself.
    CIEffect effect = m_input->effect;
    effect.volume = engineVolume();
    engine()->SetEffect(&effect);
}

// Whole seconds, and 0 while there is no engine. The commands that edit ranges ask for this value
// anew instead of relying on m_nPosition, which is the position of the last button update.
int CxTrimEditDialog::enginePosition() const
{
    int seconds = 0;
    if (engine())
        engine()->GetProgress(seconds);
    return seconds;
}

// Playback ------------------------------------------------------------------

void CxTrimEditDialog::onBtnPlayClicked()
{
    if (!engine())
        return;
    // Sent before the start, so playback begins at the slider's present level.
    applyVolume();
    engine()->Play();
}

// Second half of onBtnPlayTrimClicked, run from its timer. It takes the ordinary play path, with
// its engine check, as the engine may have gone in between.
void CxTrimEditDialog::postBtnPlayTrimClicked()
{
    onBtnPlayClicked();
}

void CxTrimEditDialog::onBtnPauseClicked()
{
    if (engine())
        engine()->Pause();
}

void CxTrimEditDialog::onBtnStepFrameClicked()
{
    if (engine())
        engine()->SeekNext();
}

void CxTrimEditDialog::onBtnStopClicked()
{
    if (engine())
        engine()->Stop();
}

void CxTrimEditDialog::onBtnPlayTrimClicked()
{
    CxTrimPieceWidget* row = currentRow();
    if (!engine() || !row)
        return;
    // Raised before the button update, which reads it to lock the row commands. It stays up until
    // onPreviewStopped, and onProgressChanged uses it to end the run at the row's end.
    m_bPlayingTrim = true;
    updatePieceCtrlButtonState();
    engine()->SeekPos(row->start());
    // Shows the start position at once, without waiting for the engine's first progress report.
    onProgressChanged(row->start());
    // Play is issued from the event loop, after the seek has been requested and this slot has
    // returned.
    QTimer::singleShot(1, this, &CxTrimEditDialog::postBtnPlayTrimClicked);
}

void CxTrimEditDialog::onPreviewStarted()
{
    m_preview->showStarted(false);
    // A section cannot be started while the engine is running; the paused and stopped slots enable
    // the button again.
    ui->btnPlayTrim->setEnabled(false);
}

void CxTrimEditDialog::onPreviewPaused()
{
    m_preview->showPaused();
    // The paused first picture is a run of its own: a section may start from it.
    ui->btnPlayTrim->setEnabled(true);
}

void CxTrimEditDialog::onPreviewStopped(bool error)
{
    m_preview->showStopped();
    ui->btnPlayTrim->setEnabled(true);
    // Cleared before the button update so that the row commands come back. It applies to every
    // stop, whether at the row's end, by the user or after an error.
    m_bPlayingTrim = false;
    updatePieceCtrlButtonState();
    if (error) {
        // A source that cannot be played would stop again at once: no new
        // start, the idle picture stays and Play remains for the user.
        showIdlePicture();
        return;
    }
    // The restart is posted so that it happens outside the handling of the engine's own stop
    // signal.
    QTimer::singleShot(1, this, &CxTrimEditDialog::postPreviewStopped);
}

// Brings the preview back to a paused start and resets bar, labels and buttons to position 0. A
// seek in progress keeps the bar where the user put it.
void CxTrimEditDialog::postPreviewStopped()
{
    if (engine())
        engine()->PauseAfterPlay();
    if (!m_bSeeking)
        updatePlayPosition(0, duration());
    updateBtnTrimStartEndState(0);
}

void CxTrimEditDialog::onProgressChanged(int seconds)
{
    // While the user is moving the bar, progress reports must not pull it back. The buttons are
    // still updated.
    if (!m_bSeeking)
        updatePlayPosition(seconds, duration());
    updateBtnTrimStartEndState(seconds);
    // Ends a section run: for a row from 10 to 20, the first report of 20 or more stops the
    // engine. The comparison is not for equality because a report may skip a second. Ordinary
    // playback runs past the row's end.
    if (m_bPlayingTrim && m_pCurItem && seconds >= m_pCurItem->end() && engine())
        engine()->Stop();
}

void CxTrimEditDialog::updatePlayPosition(int position, int total)
{
    // Keeps the programmatic move from reaching onTrimSeekingBarPlayPosChanged, where it could be
    // taken for a seek.
    const QSignalBlocker blocker(ui->trimSeekingBar);
    ui->trimSeekingBar->setValue(position);
    ui->labelCurrentTime->setText(CxTrimPieceWidget::timeText(position));
    ui->labelTotalTime->setText(CxTrimPieceWidget::timeText(total));
}

// First half of a user's seek: the bar's action signal raises the flag, and the value change that
// follows performs the seek.
void CxTrimEditDialog::onTrimSeekingBarPlayPosPreChanged(int)
{
    m_bSeeking = true;
}

void CxTrimEditDialog::onTrimSeekingBarPlayPosChanged(int value)
{
    // Value changes without a preceding action did not come from the user and cause no seek.
    if (!m_bSeeking)
        return;
    // Lowered before the seek so that the progress it brings about moves the bar again.
    m_bSeeking = false;
    if (engine())
        engine()->SeekPos(value);
}

// Volume --------------------------------------------------------------------

void CxTrimEditDialog::onPreviewVolumeChanged()
{
    // Also runs when only the mute state changed; the tooltip then keeps showing the stored level,
    // such as 50%, while applyVolume sends 0.
    ui->previewVolume->setToolTip(QStringLiteral("%1%").arg(ui->previewVolume->value()));
    applyVolume();
}

void CxTrimEditDialog::onBtnSpeakerOnClicked()
{
    ui->btnSpeakerOn->hide();
    ui->btnSpeakerOff->show();
    // Disabling the slider is what mutes; it has to come before the call below, which reads that
    // state.
    ui->previewVolume->setEnabled(false);
    onPreviewVolumeChanged();
}

void CxTrimEditDialog::onBtnSpeakerOffClicked()
{
    ui->btnSpeakerOff->hide();
    ui->btnSpeakerOn->show();
    ui->previewVolume->setEnabled(true);
    onPreviewVolumeChanged();
}

// The current row -----------------------------------------------------------

void CxTrimEditDialog::onCurrentItemChanged(CxTrimPieceWidget* item)
{
    // Returning early for the same row also prevents its signals from being connected twice.
    if (item == m_pCurItem)
        return;
    // The previous row may just have been removed and deleted, so it is touched only if the list
    // still has it. The disconnect is needed because the row slots act on the current row,
    // whichever row sent the signal.
    if (m_pCurItem && ui->frmTrimPieceList->containsItem(m_pCurItem))
        disconnect(m_pCurItem, nullptr, this, nullptr);
    // A section run belongs to the row it was started for, so changing rows ends it.
    if (m_bPlayingTrim && engine())
        engine()->Stop();
    // Must be set before the calls below, since they read the current row. It also makes any trim
    // signal from the bar compare equal to the new row and stop there.
    m_pCurItem = item;
    if (item) {
        ui->trimSeekingBar->setTrimStartEnd(item->start(), item->end(), 1);
        updateBtnTrimStartEndState(enginePosition());
        updateTrimRangeLabel();
        connect(item, &CxTrimPieceWidget::trimStartChanged, this,
                &CxTrimEditDialog::onCurSelPieceWdgTrimStartChanged);
        connect(item, &CxTrimPieceWidget::trimEndChanged, this, &CxTrimEditDialog::onCurSelPieceWdgTrimEndChanged);
    }
    updatePieceCtrlButtonState();
}

// Takes the position and sets which range commands make sense. For a row from 10 to 20: at 15
// split, start and end are all enabled; at 5 only start is, which extends the row to the left; at
// 25 only end is, which extends it to the right; at 10 start and split are off.
void CxTrimEditDialog::updateBtnTrimStartEndState(int p)
{
    // Stored even without a current row, because updatePieceCtrlButtonState uses it to judge the
    // room for a new clip.
    m_nPosition = p;
    CxTrimPieceWidget* row = currentRow();
    if (!row)
        return;
    const int s = row->start();
    const int e = row->end();
    ui->btnPieceSplit->setEnabled(!m_bPlayingTrim && p - s >= 1 && e - p >= 1);
    ui->btnTrimStart->setEnabled(p < e && p != s);
    ui->btnTrimEnd->setEnabled(p > s && p != e);
    updatePieceCtrlButtonState();
}

void CxTrimEditDialog::updatePieceCtrlButtonState()
{
    Form& f = *ui;
    // While a section plays, the list must stay as it is, since the stop test reads the current
    // row's end.
    if (m_bPlayingTrim) {
        for (QToolButton* b : { f.btnPieceNew, f.btnPieceNew2, f.btnPieceRemove, f.btnPieceMoveUp, f.btnPieceMoveDown })
            b->setEnabled(false);
        return;
    }
    // A new clip needs at least a second of media after the position.
    const bool room = duration() - m_nPosition >= 1;
    f.btnPieceNew->setEnabled(room);
    f.btnPieceNew2->setEnabled(room);
    const CxTrimPieceListView* list = f.frmTrimPieceList;
    const int count = list->itemCount();
    // The checks on this index below also cover a current row that is not in the list.
    const int at = list->itemIndex(m_pCurItem);
    // The last remaining row cannot be removed. onBtnPieceRemoveClicked relies on this state
    // instead of counting again.
    f.btnPieceRemove->setEnabled(count > 1);
    f.btnPieceMoveUp->setEnabled(count >= 2 && at > 0);
    // With three rows, index 0 can only move down, index 2 only up, and index 1 both ways.
    f.btnPieceMoveDown->setEnabled(count >= 2 && at >= 0 && at < count - 1);
}

// Not tied to any signal, so each operation that changes a range or the number of rows has to call
// it.
void CxTrimEditDialog::updatePiecesInfo()
{
    const CxTrimPieceListView* list = ui->frmTrimPieceList;
    ui->labelPiecesInfo->setText(tr("%1 Segment(s) / Total Duration %2")
                                     .arg(list->itemCount())
                                     .arg(CxTrimPieceWidget::timeText(list->totalDuration())));
}

void CxTrimEditDialog::updateTrimRangeLabel()
{
    if (CxTrimPieceWidget* row = currentRow()) {
        ui->labelTrimStart->setText(CxTrimPieceWidget::timeText(row->start()));
        ui->labelTrimEnd->setText(CxTrimPieceWidget::timeText(row->end()));
    }
}

// Changing the current row's range ------------------------------------------

void CxTrimEditDialog::onBtnTrimStartClicked()
{
    CxTrimPieceWidget* row = currentRow();
    if (!engine() || !row)
        return;
    const int p = enginePosition();
    // The start must stay below the end. A position before the present start is allowed and
    // lengthens the row.
    if (p == row->start() || p >= row->end())
        return;
    // The row is changed first and the bar afterwards. When the bar then reports the same value,
    // onTrimSeekingBarTrimStartChanged sees no difference and returns.
    row->onTrimStartChanged(p);
    updateBtnTrimStartEndState(p);
    updateTrimRangeLabel();
    ui->trimSeekingBar->onTrimStartChanged(p);
    updatePiecesInfo();
    // The row's picture shows its start, so a new start needs a new picture. The end button has no
    // such step.
    requestStartThumbnail(row, p);
}

void CxTrimEditDialog::onBtnTrimEndClicked()
{
    CxTrimPieceWidget* row = currentRow();
    if (!engine() || !row)
        return;
    const int p = enginePosition();
    // Mirror of the start rule: the end must stay above the start, and a position past the present
    // end lengthens the row.
    if (p == row->end() || p <= row->start())
        return;
    row->onTrimEndChanged(p);
    updateBtnTrimStartEndState(p);
    updateTrimRangeLabel();
    ui->trimSeekingBar->onTrimEndChanged(p);
    updatePiecesInfo();
}

void CxTrimEditDialog::onTrimSeekingBarTrimStartChanged(int v)
{
    CxTrimPieceWidget* row = currentRow();
    // Equality means the row already holds the value, which is so when the change began in the row
    // or a button. This breaks the loop between bar and row.
    if (!row || v == row->start())
        return;
    row->onTrimStartChanged(v);
    updateBtnTrimStartEndState(v);
    updateTrimRangeLabel();
    updatePiecesInfo();
    // The row and labels are already updated here; without an engine just the seek is left out.
    if (!engine())
        return;
    // A seek is made in both cases so that the preview follows the handle. The row goes along as
    // the cookie only if it still needs its frame; if another row could lend one, a plain seek is
    // enough.
    if (hasVideo() && !retrieveThumbnailFromOtherPiece(row))
        engine()->SeekPosWithCookie(v, row);
    else
        engine()->SeekPos(v);
}

void CxTrimEditDialog::onTrimSeekingBarTrimEndChanged(int v)
{
    CxTrimPieceWidget* row = currentRow();
    if (!row || v == row->end())
        return;
    row->onTrimEndChanged(v);
    updateBtnTrimStartEndState(v);
    updateTrimRangeLabel();
    // A plain seek shows the user the new end point; no thumbnail depends on it.
    if (engine())
        engine()->SeekPos(v);
    updatePiecesInfo();
}

// Handles a change made in the row itself. The row already holds the value, so what remains is to
// update buttons, labels and bar and to seek, with the cookie if a frame is needed.
void CxTrimEditDialog::onCurSelPieceWdgTrimStartChanged(int v)
{
    CxTrimPieceWidget* row = currentRow();
    if (!engine() || !row)
        return;
    updateBtnTrimStartEndState(v);
    updateTrimRangeLabel();
    ui->trimSeekingBar->onTrimStartChanged(v);
    updatePiecesInfo();
    if (!hasVideo() || retrieveThumbnailFromOtherPiece(row))
        engine()->SeekPos(v);
    else
        engine()->SeekPosWithCookie(v, row);
}

void CxTrimEditDialog::onCurSelPieceWdgTrimEndChanged(int v)
{
    if (!engine() || !currentRow())
        return;
    updateBtnTrimStartEndState(v);
    updateTrimRangeLabel();
    // The bar is brought in line with the row; a signal it may send in return is stopped by the
    // equality test in its slot.
    ui->trimSeekingBar->onTrimEndChanged(v);
    engine()->SeekPos(v);
    updatePiecesInfo();
}

// Thumbnails ----------------------------------------------------------------

void CxTrimEditDialog::onGotOutputOriginal(double t)
{
    QImage picture;
    // Without video the static audio picture stays on show.
    if (!engine() || !hasVideo() || !engine()->retrieveOutputRender(picture))
        return;
    // Real pictures replace the idle one, which may have been put up after a failed run.
    ui->wdgOrgVideo->setShowStaticPicture(false);
    ui->wdgOrgVideo->onUpdateVideo(picture);
    // Kept at thumbnail size for reuse by later requests. The picture is stretched to 160 by 120
    // whatever its proportions, and scaled the fast way because this runs for each rendered
    // picture.
    m_cacheImage = picture.scaled(160, 120, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    m_cacheTime = t;
    // The waiting row may have been removed between the seek and this picture; the list check
    // comes before any access to it.
    if (m_pPendingItem && !ui->frmTrimPieceList->containsItem(m_pPendingItem))
        m_pPendingItem = nullptr;
    // If the picture is too early for the row's start, the row keeps waiting for a later one.
    if (m_pPendingItem && isCachedImageUsable(m_pPendingItem->start())) {
        m_pPendingItem->setThumbnail(m_cacheImage, true);
        m_pPendingItem = nullptr;
    }
}

void CxTrimEditDialog::onSeekDone(void* cookie)
{
    // Only a row still in the list may wait for the frame; the next picture
    // is the one at the seek's target.
    if (ui->frmTrimPieceList->containsItem(cookie))
        m_pPendingItem = static_cast<CxTrimPieceWidget*>(cookie);
}

// A frame may lie up to 0.2 seconds before the wanted time. For a start of 10, a frame at 9.85 is
// accepted and one at 9.7 is not. The slack is there because a frame's time rarely falls exactly
// on a whole second.
bool CxTrimEditDialog::isFrameUsableFor(bool hasFrame, double frameTime, double x)
{
    return hasFrame && x - 0.2 <= frameTime;
}

bool CxTrimEditDialog::isCachedImageUsable(double x) const
{
    return isFrameUsableFor(!m_cacheImage.isNull(), m_cacheTime, x);
}

// All rows show the same source and have whole-second starts, so an equal start means an equal
// picture. Only real frames are lent, not default pictures. Returns true if the row got its
// picture.
bool CxTrimEditDialog::retrieveThumbnailFromOtherPiece(CxTrimPieceWidget* item)
{
    const CxTrimPieceListView* list = ui->frmTrimPieceList;
    for (int i = 0; i < list->itemCount(); ++i) {
        CxTrimPieceWidget* other = list->item(i);
        if (other != item && other->start() == item->start() && other->isFrame()) {
            item->setThumbnail(other->thumbnail(), true);
            return true;
        }
    }
    return false;
}

// Tries the sources from cheap to costly: another row, the cached picture, then a seek that is
// answered through onSeekDone and onGotOutputOriginal. That last way moves the preview's position.
// For audio the row keeps its default picture.
void CxTrimEditDialog::requestStartThumbnail(CxTrimPieceWidget* item, int position)
{
    if (!hasVideo() || retrieveThumbnailFromOtherPiece(item))
        return;
    if (isCachedImageUsable(position))
        item->setThumbnail(m_cacheImage, true);
    else if (engine())
        engine()->SeekPosWithCookie(position, item);
}

// Row commands --------------------------------------------------------------

void CxTrimEditDialog::onBtnPieceNewClicked()
{
    if (m_bPlayingTrim || !engine())
        return;
    createNewPieceImpl(enginePosition());
}

// Adds a row from p to the end of the media, placed after the current one. With 60 seconds of
// media and p at 45 it covers 45 to 60; 59 is the last position accepted. Callers must have
// checked that the engine exists, since it is used here without a test.
void CxTrimEditDialog::createNewPieceImpl(int p)
{
    // A row shorter than a second would be read as the whole media.
    if (duration() - p < 1)
        return;
    CxTrimPieceListView* list = ui->frmTrimPieceList;
    CxTrimPieceWidget* row = list->insertItemAfter(m_pCurItem, duration(), p, duration(), 1, nullptr);
    if (!hasVideo()) {
        row->setThumbnail(m_pModel ? m_pModel->imgThumbAudioImage() : QImage(), false);
    } else if (!retrieveThumbnailFromOtherPiece(row)) {
        if (isCachedImageUsable(p)) {
            row->setThumbnail(m_cacheImage, true);
        } else {
            // A default picture fills the row until the seek below delivers the frame.
            row->setThumbnail(m_pModel ? m_pModel->imgThumbVideoImage() : QImage(), false);
            engine()->SeekPosWithCookie(p, row);
        }
    }
    // Makes the new row current, which through onCurrentItemChanged moves the handles, labels and
    // connections over to it.
    list->setCurrentItem(row);
    updatePiecesInfo();
}

void CxTrimEditDialog::onBtnPieceSplitClicked()
{
    CxTrimPieceWidget* row = currentRow();
    if (m_bPlayingTrim || !engine() || !row)
        return;
    const int p = enginePosition();
    // The position must be at least a second away from both ends, the same limit that enables the
    // button. It is tested again because the engine may have moved on since the last button
    // update.
    if (p - row->start() < 1 || row->end() - p < 1)
        return;
    row->onTrimEndChanged(p);
    createNewPieceImpl(p);
}

void CxTrimEditDialog::onBtnPieceRemoveClicked()
{
    CxTrimPieceWidget* row = currentRow();
    // The Delete key also leads here without going through the button, so the button's state is
    // checked to keep the last row from being removed.
    if (m_bPlayingTrim || !engine() || !row || !ui->btnPieceRemove->isEnabled())
        return;
    // Done before the removal, so that no later picture is delivered to a deleted row.
    if (m_pPendingItem == row)
        m_pPendingItem = nullptr;
    ui->frmTrimPieceList->removeItem(row, true);
    updatePiecesInfo();
}

void CxTrimEditDialog::onBtnPieceMoveUpClicked()
{
    if (m_bPlayingTrim || !engine() || !currentRow())
        return;
    ui->frmTrimPieceList->moveItemUp(currentRow());
    // The row keeps its selection but has a new index, so the up and down buttons must be worked
    // out again.
    updatePieceCtrlButtonState();
}

void CxTrimEditDialog::onBtnPieceMoveDownClicked()
{
    if (m_bPlayingTrim || !engine() || !currentRow())
        return;
    ui->frmTrimPieceList->moveItemDown(currentRow());
    updatePieceCtrlButtonState();
}

// Delete acts on the current row with the same checks as the button and is consumed here; other
// keys go on to the base class.
void CxTrimEditDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        onBtnPieceRemoveClicked();
        event->accept();
        return;
    }
    OmDialogBase::keyPressEvent(event);
}

// Closing -------------------------------------------------------------------

bool CxTrimEditDialog::hasUnsavedChanges()
{
    // With the range check on, a media entry whose single row still has its original section
    // raises no question.
    return isModified(true);
}

QString CxTrimEditDialog::saveQuestionTitle() const
{
    return tr("Clip");
}

QString CxTrimEditDialog::saveQuestionText() const
{
    return tr("You have changed some settings, do you want to save?");
}

void CxTrimEditDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    OmDialogBase::changeEvent(event);
}

void CxTrimEditDialog::onGotOutputLog(const QString& line)
{
    if (!m_logFile.isOpen() || !m_logFile.isWritable())
        return;
    m_logFile.write(line.toLocal8Bit());
    // Flushed line by line so that the log is complete up to the last message if the program ends
    // abruptly.
    m_logFile.flush();
}

// Result --------------------------------------------------------------------

int CxTrimEditDialog::currentSelItemIndex() const
{
    return ui->frmTrimPieceList->itemIndex(m_pCurItem);
}

// Null when the dialog was opened on a media entry; editSrcItem then has the entry instead.
CxVideoModelItem* CxTrimEditDialog::editTrimItem() const
{
    return m_pEditTrimItem.data();
}

CxVideoModelItem* CxTrimEditDialog::editSrcItem() const
{
    return m_pSrcItem.data();
}

// Compares the rows with what the dialog was opened on. For a media entry, passing false for
// withRangeCheck counts even an untouched section as a change; when a trim item is edited the
// argument has no effect.
bool CxTrimEditDialog::isModified(bool withRangeCheck) const
{
    const CxTrimPieceListView* list = ui->frmTrimPieceList;
    const bool merge = ui->chkMerge->isChecked();
    if (!m_pEditTrimItem) {
        if (merge || !withRangeCheck)
            return true;
        int start = 0, end = 0;
        sectionOf(*m_input, start, end);
        const CxTrimPieceWidget* row = list->item(0);
        // Unchanged means one row with exactly the section that init gave it. The fractions are
        // cut by the same function on both sides, so a record starting at 2.6 still matches its
        // row at 2.
        return !(list->itemCount() == 1 && row->start() == start && row->end() == end);
    }
    CxTrimItem* trim = m_pEditTrimItem;
    if (merge != trim->isMergeIntoOne() || list->itemCount() != trim->itemCount())
        return true;
    for (int i = 0; i < list->itemCount(); ++i) {
        const CxTrimPieceWidget* row = list->item(i);
        CxVideoModelItem* segment = row->segment();
        // Segments are compared by identity at the same index, so a swapped order counts as a
        // change even if all the ranges are equal. A row created in the dialog has no segment and
        // counts as a change too.
        if (!segment || segment != trim->item(i) || !segment->input())
            return true;
        int start = 0, end = 0;
        sectionOf(*segment->input(), start, end);
        if (row->start() != start || row->end() != end)
            return true;
    }
    return false;
}

// Builds a new item from the rows. The caller must pass a pointer to a null pointer; on success it
// receives the item and has to add it to the model itself, with replaces telling whether it takes
// the place of the edited one. On failure neither output is changed.
bool CxTrimEditDialog::createNewTrimItem(CxVideoModelItem** item, bool& replaces, const QModelIndex& profile)
{
    if (!item || *item || !m_pModel)
        return false;
    CxVideoModel* model = m_pModel;
    CxTrimItem* edited = m_pEditTrimItem;
    CxVideoModelItem* source = m_pSrcItem;
    // The entries may have left the list while the dialog was open.
    if (edited ? !model->isItemValid(edited) : (!source || !model->isItemValid(source)))
        return false;
    const bool merge = ui->chkMerge->isChecked();
    auto* trim = new CxTrimItem(model, nullptr);
    // The new item is filled before its segments, because a segment may be initialised from it
    // below. The third argument is true only if the item was merged before and still is.
    bool ok = edited ? trim->initFromTrimItem(edited, merge, merge && edited->isMergeIntoOne(), profile)
                     : trim->initFromMediaItem(source, merge, profile);
    trim->setThumbnail(merge ? model->imgThumbTrimMergeImage() : model->imgThumbTrimImage());
    trim->setDecorationThumbnail(merge ? model->imgThumbTrimMergeImageSmall() : model->imgThumbTrimImageSmall());

    const CxTrimPieceListView* list = ui->frmTrimPieceList;
    // The segments' own output is carried over only if neither the old nor the new item is merged.
    const bool keepOutput = edited && !merge && !edited->isMergeIntoOne();
    for (int i = 0; ok && i < list->itemCount(); ++i) {
        const CxTrimPieceWidget* row = list->item(i);
        auto* segment = new CxTrimMediaItem(model, trim);
        segment->setParentItem(trim);
        const double start = row->start();
        const double end = row->end();
        CxTrimMediaItem* from = row->segment();
        // A row tied to a segment still in the model takes over that segment's settings. Other
        // rows of an edited item start from the new trim item, and rows of a media entry from the
        // source. The range comes from the row in all three cases.
        if (edited && from && model->isItemValid(from))
            ok = segment->initFromSegment(from, start, end, keepOutput, profile);
        else if (edited)
            ok = segment->initFromTrimItem(trim, start, end, profile);
        else
            ok = segment->initFromMediaItem(source, start, end, profile);
        // A real frame becomes the segment's picture; otherwise the default for video or audio is
        // used, with a small version for the decoration.
        if (hasVideo() && row->isFrame()) {
            segment->setThumbnail(row->thumbnail());
            segment->setDecorationThumbnail(row->thumbnail());
        } else {
            segment->setThumbnail(hasVideo() ? model->imgThumbVideoImage() : model->imgThumbAudioImage());
            segment->setDecorationThumbnail(hasVideo() ? model->imgThumbVideoImageSmall()
                                                       : model->imgThumbAudioImageSmall());
        }
        trim->appendItem(segment);
    }
    // A failed segment ends the loop, and the partly built item is discarded as a whole, so the
    // caller does not get an item with some clips left out.
    if (!ok || trim->itemCount() == 0) {
        delete trim;
        return false;
    }
    replaces = edited != nullptr;
    *item = trim;
    return true;
}
