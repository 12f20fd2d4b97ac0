#include "cxvideoeditor.h"

#include "cxcrophelper.h"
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

namespace {

const QSize kMinFocus(32, 24);

// Whole seconds as "hh:mm:ss"; the hours go on past 23.
QString durationText(int seconds)
{
    seconds = qMax(0, seconds);
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// A percentage as the engine's volume (256 = 100 %), rounded up.
int volumeFromPercent(int percent)
{
    const int scaled = percent * 256;
    return scaled / 100 + (scaled % 100 != 0 ? 1 : 0);
}

// The section of a record as the panel edits it, in seconds: an untrimmed
// record covers the whole media; a section shorter than a second or reaching
// past the end is made whole-second sound, so the editors never see end <=
// start. Values already sound are kept as they are, fractions included.
void normalisedSection(const CIInput& input, double& start, double& length)
{
    const int total = int(input.mediaInfo.duration);
    start = input.trimStart;
    length = input.trimLength < 0.5 ? input.mediaInfo.duration : input.trimLength;
    if (total < 1)
        return;
    int s = int(start);
    int l = int(length);
    if (l >= 1 && s >= 0 && s + l <= total)
        return;
    s = qBound(0, s, total - 1);
    l = qBound(1, l, total - s);
    start = s;
    length = l;
}

QString pathOfHandle(std::uint32_t handle)
{
    return QString::fromUtf8(MgWatermarkPaths::path(handle));
}

QFrame* newFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    return frame;
}

QToolButton* newButton(QWidget* parent, QBoxLayout* into, const char* name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    into->addWidget(button);
    return button;
}

QLabel* newLabel(QWidget* parent, const char* name, Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(align);
    return label;
}

QLabel* newTimeLabel(QWidget* parent, QBoxLayout* into, const char* name, int indent = -1)
{
    QLabel* label = newLabel(parent, name, Qt::AlignLeft | Qt::AlignVCenter);
    label->setText(QStringLiteral("00:00:00"));
    label->setIndent(indent);
    into->addWidget(label);
    return label;
}

QSpacerItem* hSpacer()
{
    return new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

QSpinBox* newSpin(QWidget* parent, const char* name, int minWidth = 64)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setMinimumWidth(minWidth);
    return spin;
}

OmSlider* newSlider(QWidget* parent, const char* name, int minimum, int maximum, int value)
{
    auto* slider = new OmSlider(Qt::Horizontal, parent);
    slider->setObjectName(QLatin1String(name));
    slider->setRange(minimum, maximum);
    slider->setValue(value);
    return slider;
}

void selectByData(QComboBox* box, int data)
{
    const int row = box->findData(data);
    if (row >= 0)
        box->setCurrentIndex(row);
}

} // namespace

struct CxVideoEditor::Form
{
    QFrame* frmVideoPlayer = nullptr;
    QFrame* frmVideoEditorHeader = nullptr;
    QToolButton* btnShowSource = nullptr;
    QToolButton* btnShowRender = nullptr;
    QToolButton* btnShowAudio = nullptr;
    QComboBox* cmbAspectRatio = nullptr;
    QFrame* frmPreviewTitle = nullptr;
    QLabel* lblOriginalPreview = nullptr;
    QLabel* lblOutputPreview = nullptr;
    QFrame* frmPreview = nullptr;
    QFrame* frmOrgVideo = nullptr;
    OmVideoOperationViewer* wdgOrgVideo = nullptr;
    QFrame* frmOutVideo = nullptr;
    OmVideoOperationViewer* wdgOutVideo = nullptr;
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
    QToolButton* btnSpeakerOn = nullptr;
    QToolButton* btnSpeakerOff = nullptr;
    OmSlider* previewVolume = nullptr;
    QTabWidget* tabVideoEdit = nullptr;
    QWidget* pageEffect = nullptr;
    QWidget* pageTrim = nullptr;
    QWidget* pageCrop = nullptr;
    QWidget* pageWatermark = nullptr;
    // Effect
    QLabel* label_3 = nullptr;
    QLabel* label_4 = nullptr;
    QLabel* label_5 = nullptr;
    QLabel* label_17 = nullptr;
    QLabel* label = nullptr;
    OmSlider* sliderBrightness = nullptr;
    OmSlider* sliderContrast = nullptr;
    OmSlider* sliderSaturation = nullptr;
    OmSlider* sliderHue = nullptr;
    OmSlider* outputVolume = nullptr;
    QSpinBox* spxBrightness = nullptr;
    QSpinBox* spxContrast = nullptr;
    QSpinBox* spxSaturation = nullptr;
    QSpinBox* spxHue = nullptr;
    QSpinBox* spxOutputVolume = nullptr;
    QCheckBox* chkDeinterlacing = nullptr;
    QCheckBox* chkApplyToAll = nullptr;
    // Trim
    QLabel* label_6 = nullptr;
    QLabel* label_7 = nullptr;
    QLabel* label_8 = nullptr;
    OmAutoTimeEidt* tmTrimStart = nullptr;
    OmAutoTimeEidt* tmTrimEnd = nullptr;
    OmAutoTimeEidt* tmTrimLength = nullptr;
    // Crop
    QCheckBox* chkKeepAspectRatio = nullptr;
    QComboBox* cmbAspectRatioMode = nullptr;
    QComboBox* cmbZoomMode = nullptr;
    QLabel* label_9 = nullptr;
    QLabel* label_10 = nullptr;
    QLabel* label_11 = nullptr;
    QLabel* label_12 = nullptr;
    QLabel* label_13 = nullptr;
    QSpinBox* spinCropLeft = nullptr;
    QSpinBox* spinCropTop = nullptr;
    QSpinBox* spinCropWidth = nullptr;
    QSpinBox* spinCropHeight = nullptr;
    // Watermark
    QCheckBox* chkWatermarkEnable = nullptr;
    QRadioButton* radioWatermarkText = nullptr;
    QRadioButton* radioWatermarkPic = nullptr;
    QLineEdit* edtWatermarkText = nullptr;
    QLineEdit* edtWatermarkPic = nullptr;
    QToolButton* btnWatermarkTextFont = nullptr;
    QToolButton* btnWatermarkTextColor = nullptr;
    QToolButton* btnWatermarkPicSel = nullptr;
    QLabel* label_14 = nullptr;
    QLabel* label_15 = nullptr;
    QLabel* label_16 = nullptr;
    QLabel* label_18 = nullptr;
    QLabel* label_19 = nullptr;
    QSpinBox* spinWatermarkLeft = nullptr;
    QSpinBox* spinWatermarkTop = nullptr;
    QSpinBox* spinWatermarkWidth = nullptr;
    QSpinBox* spinWatermarkHeight = nullptr;
    QSpinBox* spinWatermarkTransparent = nullptr;
};

CxVideoEditor::CxVideoEditor(QWidget* parent)
    : QFrame(parent)
    , ui(std::make_unique<Form>())
    , m_input(std::make_unique<CIInput>())
{
    std::memset(m_input.get(), 0, sizeof(CIInput));
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CxVideoEditor"));
    resize(563, 206);
    QFont font(QStringLiteral("Arial"), 48, QFont::Bold);
    m_watermark.font = font;
    m_watermark.color = QColor(255, 255, 255, 255);
    buildForm();
    retranslateUi();

    Form& f = *ui;
    f.btnPause->hide();
    f.btnStepFrame->setEnabled(false);
    f.btnStop->setEnabled(false);
    f.btnTrimStart->setEnabled(false);
    f.btnTrimEnd->setEnabled(false);
    f.btnPlayTrim->setEnabled(true);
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
    connectForm();
}

CxVideoEditor::~CxVideoEditor()
{
    if (m_pPreview) {
        disconnect(m_pPreview, nullptr, this, nullptr);
        delete m_pPreview;
        m_pPreview = nullptr;
    }
    // The panel's own drawing of the text; the entry keeps its file.
    m_watermark.removeTextMarkFile();
}

void CxVideoEditor::buildForm()
{
    Form& f = *ui;
    auto* top = new QVBoxLayout(this);
    top->setSpacing(0);
    top->setContentsMargins(0, 0, 0, 0);

    f.frmVideoPlayer = newFrame(this, "frmVideoPlayer");
    top->addWidget(f.frmVideoPlayer, 1);
    auto* player = new QVBoxLayout(f.frmVideoPlayer);
    player->setSpacing(0);
    player->setContentsMargins(0, 0, 0, 0);

    f.frmVideoEditorHeader = newFrame(f.frmVideoPlayer, "frmVideoEditorHeader");
    player->addWidget(f.frmVideoEditorHeader);
    auto* header = new QHBoxLayout(f.frmVideoEditorHeader);
    f.btnShowSource = newButton(f.frmVideoEditorHeader, header, "btnShowSource");
    f.btnShowRender = newButton(f.frmVideoEditorHeader, header, "btnShowRender");
    f.btnShowAudio = newButton(f.frmVideoEditorHeader, header, "btnShowAudio");
    for (QToolButton* b : { f.btnShowSource, f.btnShowRender, f.btnShowAudio }) {
        b->setCheckable(true);
        b->setChecked(true);
        b->hide();
    }
    header->addItem(hSpacer());
    f.cmbAspectRatio = new QComboBox(f.frmVideoEditorHeader);
    f.cmbAspectRatio->setObjectName(QStringLiteral("cmbAspectRatio"));
    f.cmbAspectRatio->hide();
    header->addWidget(f.cmbAspectRatio);
    f.frmVideoEditorHeader->hide();

    f.frmPreviewTitle = newFrame(f.frmVideoPlayer, "frmPreviewTitle");
    player->addWidget(f.frmPreviewTitle);
    auto* titles = new QHBoxLayout(f.frmPreviewTitle);
    f.lblOriginalPreview = newLabel(f.frmPreviewTitle, "lblOriginalPreview", Qt::AlignCenter);
    f.lblOutputPreview = newLabel(f.frmPreviewTitle, "lblOutputPreview", Qt::AlignCenter);
    titles->addWidget(f.lblOriginalPreview);
    titles->addWidget(f.lblOutputPreview);

    f.frmPreview = newFrame(f.frmVideoPlayer, "frmPreview");
    player->addWidget(f.frmPreview, 1);
    auto* previews = new QHBoxLayout(f.frmPreview);
    previews->addItem(hSpacer());
    f.frmOrgVideo = newFrame(f.frmPreview, "frmOrgVideo");
    previews->addWidget(f.frmOrgVideo, 10);
    previews->addItem(hSpacer());
    f.frmOutVideo = newFrame(f.frmPreview, "frmOutVideo");
    previews->addWidget(f.frmOutVideo, 10);
    previews->addItem(hSpacer());
    const struct
    {
        QFrame* frame;
        OmVideoOperationViewer** viewer;
        const char* name;
    } viewers[] = {
        { f.frmOrgVideo, &f.wdgOrgVideo, "wdgOrgVideo" }, { f.frmOutVideo, &f.wdgOutVideo, "wdgOutVideo" }
    };
    for (const auto& v : viewers) {
        auto* layout = new QVBoxLayout(v.frame);
        layout->setContentsMargins(0, 0, 0, 0);
        *v.viewer = new OmVideoOperationViewer(v.frame);
        (*v.viewer)->setObjectName(QLatin1String(v.name));
        (*v.viewer)->setFocusPolicy(Qt::WheelFocus);
        (*v.viewer)->setMinimumSize(240, 180);
        layout->addWidget(*v.viewer);
    }

    f.frmPlayControls = newFrame(f.frmVideoPlayer, "frmPlayControls");
    player->addWidget(f.frmPlayControls);
    auto* controls = new QVBoxLayout(f.frmPlayControls);
    controls->setContentsMargins(0, 0, 0, 0);
    f.frmSeekBarBackGround = newFrame(f.frmPlayControls, "frmSeekBarBackGround");
    f.frmSeekBarBackGround->setFrameShape(QFrame::NoFrame);
    controls->addWidget(f.frmSeekBarBackGround);
    auto* seek = new QHBoxLayout(f.frmSeekBarBackGround);
    f.labelCurrentTime = newTimeLabel(f.frmSeekBarBackGround, seek, "labelCurrentTime");
    f.trimSeekingBar = new OmTrimSeekingBar(f.frmSeekBarBackGround);
    f.trimSeekingBar->setObjectName(QStringLiteral("trimSeekingBar"));
    seek->addWidget(f.trimSeekingBar, 1);
    f.labelTotalTime = newTimeLabel(f.frmSeekBarBackGround, seek, "labelTotalTime");

    f.frmControlPanel = newFrame(f.frmPlayControls, "frmControlPanel");
    controls->addWidget(f.frmControlPanel);
    auto* panel = new QHBoxLayout(f.frmControlPanel);
    QWidget* p = f.frmControlPanel;
    panel->addItem(hSpacer());
    f.btnPlay = newButton(p, panel, "btnPlay");
    f.btnPause = newButton(p, panel, "btnPause");
    f.btnStepFrame = newButton(p, panel, "btnStepFrame");
    f.btnPlayTrim = newButton(p, panel, "btnPlayTrim");
    f.btnStop = newButton(p, panel, "btnStop");
    panel->addItem(hSpacer());
    f.btnTrimStart = newButton(p, panel, "btnTrimStart");
    f.labelTrimStart = newTimeLabel(p, panel, "labelTrimStart", 4);
    f.labelTrimEnd = newTimeLabel(p, panel, "labelTrimEnd", 4);
    f.btnTrimEnd = newButton(p, panel, "btnTrimEnd");
    panel->addItem(hSpacer());
    f.btnSpeakerOn = newButton(p, panel, "btnSpeakerOn");
    f.btnSpeakerOff = newButton(p, panel, "btnSpeakerOff");
    f.previewVolume = newSlider(p, "previewVolume", 0, 100, 50);
    f.previewVolume->setMaximumWidth(100);
    panel->addWidget(f.previewVolume);
    panel->addItem(hSpacer());

    f.tabVideoEdit = new QTabWidget(this);
    f.tabVideoEdit->setObjectName(QStringLiteral("tabVideoEdit"));
    top->addWidget(f.tabVideoEdit);
    const struct
    {
        QWidget** page;
        const char* name;
    } pages[] = {
        { &f.pageEffect, "pageEffect" }, { &f.pageTrim, "pageTrim" }, { &f.pageCrop, "pageCrop" }, { &f.pageWatermark, "pageWatermark" }
    };
    for (const auto& page : pages) {
        *page.page = new QWidget;
        (*page.page)->setObjectName(QLatin1String(page.name));
        f.tabVideoEdit->addTab(*page.page, QString());
    }
    f.tabVideoEdit->setCurrentIndex(0);

    // Effect: three rows of label, slider and spin box in two groups.
    {
        QWidget* e = f.pageEffect;
        auto* grid = new QGridLayout(e);
        grid->setObjectName(QStringLiteral("gridLayout"));
        const struct
        {
            QLabel** label;
            const char* labelName;
            OmSlider** slider;
            const char* sliderName;
            QSpinBox** spin;
            const char* spinName;
            int row;
            int column;
        } cells[] = {
            { &f.label_3, "label_3", &f.sliderBrightness, "sliderBrightness", &f.spxBrightness, "spxBrightness", 0, 0 },
            { &f.label_4, "label_4", &f.sliderContrast, "sliderContrast", &f.spxContrast, "spxContrast", 0, 4 },
            { &f.label_5, "label_5", &f.sliderSaturation, "sliderSaturation", &f.spxSaturation, "spxSaturation", 1, 0 },
            { &f.label_17, "label_17", &f.sliderHue, "sliderHue", &f.spxHue, "spxHue", 1, 4 },
            { &f.label, "label", &f.outputVolume, "outputVolume", &f.spxOutputVolume, "spxOutputVolume", 2, 0 }
        };
        for (const auto& c : cells) {
            const bool volume = c.slider == &f.outputVolume;
            *c.label = newLabel(e, c.labelName);
            *c.slider = newSlider(e, c.sliderName, volume ? 0 : -100, volume ? 200 : 100, volume ? 100 : 0);
            *c.spin = newSpin(e, c.spinName, 0);
            (*c.spin)->setRange(volume ? 0 : -100, volume ? 200 : 100);
            if (volume) {
                (*c.spin)->setSingleStep(1);
                (*c.spin)->setValue(100);
                (*c.spin)->setSuffix(QStringLiteral("%"));
            }
            grid->addWidget(*c.label, c.row, c.column);
            grid->addWidget(*c.slider, c.row, c.column + 1);
            grid->addWidget(*c.spin, c.row, c.column + 2);
        }
        f.chkDeinterlacing = new QCheckBox(e);
        f.chkDeinterlacing->setObjectName(QStringLiteral("chkDeinterlacing"));
        grid->addWidget(f.chkDeinterlacing, 0, 8);
        f.chkApplyToAll = new QCheckBox(e);
        f.chkApplyToAll->setObjectName(QStringLiteral("chkApplyToAll"));
        grid->addWidget(f.chkApplyToAll, 2, 8);
        for (int column : { 3, 7, 9 }) {
            grid->addItem(hSpacer(), 0, column, 3, 1);
            grid->setColumnStretch(column, 1);
        }
        grid->setColumnStretch(1, 4);
        grid->setColumnStretch(5, 4);
    }

    // Trim: start, end and length in one row.
    {
        QWidget* t = f.pageTrim;
        auto* row = new QHBoxLayout(t);
        const struct
        {
            QLabel** label;
            const char* labelName;
            OmAutoTimeEidt** editor;
            const char* editorName;
        } cells[] = {
            { &f.label_6, "label_6", &f.tmTrimStart, "tmTrimStart" },
            { &f.label_7, "label_7", &f.tmTrimEnd, "tmTrimEnd" },
            { &f.label_8, "label_8", &f.tmTrimLength, "tmTrimLength" }
        };
        for (const auto& c : cells) {
            *c.label = newLabel(t, c.labelName);
            *c.editor = new OmAutoTimeEidt(t);
            (*c.editor)->setObjectName(QLatin1String(c.editorName));
            row->addWidget(*c.label);
            row->addWidget(*c.editor);
            row->addItem(hSpacer());
        }
    }

    // Crop.
    {
        QWidget* c = f.pageCrop;
        auto* grid = new QGridLayout(c);
        grid->setObjectName(QStringLiteral("gridLayout_3"));
        f.chkKeepAspectRatio = new QCheckBox(c);
        f.chkKeepAspectRatio->setObjectName(QStringLiteral("chkKeepAspectRatio"));
        f.cmbAspectRatioMode = new QComboBox(c);
        f.cmbAspectRatioMode->setObjectName(QStringLiteral("cmbAspectRatioMode"));
        f.cmbAspectRatioMode->setMinimumWidth(120);
        f.cmbZoomMode = new QComboBox(c);
        f.cmbZoomMode->setObjectName(QStringLiteral("cmbZoomMode"));
        f.cmbZoomMode->setMinimumWidth(120);
        f.label_9 = newLabel(c, "label_9", Qt::AlignLeft | Qt::AlignVCenter);
        f.label_10 = newLabel(c, "label_10");
        f.label_11 = newLabel(c, "label_11");
        f.label_12 = newLabel(c, "label_12");
        f.label_13 = newLabel(c, "label_13");
        f.spinCropLeft = newSpin(c, "spinCropLeft");
        f.spinCropTop = newSpin(c, "spinCropTop");
        f.spinCropWidth = newSpin(c, "spinCropWidth");
        f.spinCropHeight = newSpin(c, "spinCropHeight");
        grid->addWidget(f.chkKeepAspectRatio, 0, 0);
        grid->addWidget(f.cmbAspectRatioMode, 1, 0);
        grid->addWidget(f.label_10, 0, 3);
        grid->addWidget(f.spinCropLeft, 0, 4);
        grid->addWidget(f.label_11, 0, 6);
        grid->addWidget(f.spinCropTop, 0, 7);
        grid->addWidget(f.label_12, 1, 3);
        grid->addWidget(f.spinCropWidth, 1, 4);
        grid->addWidget(f.label_13, 1, 6);
        grid->addWidget(f.spinCropHeight, 1, 7);
        grid->addWidget(f.label_9, 0, 9);
        grid->addWidget(f.cmbZoomMode, 1, 9);
        for (int column : { 2, 8, 10 })
            grid->addItem(hSpacer(), 0, column, 2, 1);
    }

    // Watermark.
    {
        QWidget* w = f.pageWatermark;
        auto* grid = new QGridLayout(w);
        grid->setObjectName(QStringLiteral("gridLayout_2"));
        f.chkWatermarkEnable = new QCheckBox(w);
        f.chkWatermarkEnable->setObjectName(QStringLiteral("chkWatermarkEnable"));
        grid->addWidget(f.chkWatermarkEnable, 0, 0, 1, 3);
        f.radioWatermarkText = new QRadioButton(w);
        f.radioWatermarkText->setObjectName(QStringLiteral("radioWatermarkText"));
        f.edtWatermarkText = new QLineEdit(w);
        f.edtWatermarkText->setObjectName(QStringLiteral("edtWatermarkText"));
        f.edtWatermarkText->setMinimumWidth(160);
        f.edtWatermarkText->setMaxLength(128);
        auto* textButtons = new QHBoxLayout;
        f.btnWatermarkTextFont = newButton(w, textButtons, "btnWatermarkTextFont");
        f.btnWatermarkTextColor = newButton(w, textButtons, "btnWatermarkTextColor");
        grid->addWidget(f.radioWatermarkText, 1, 0);
        grid->addWidget(f.edtWatermarkText, 1, 1);
        grid->addLayout(textButtons, 1, 2);
        f.radioWatermarkPic = new QRadioButton(w);
        f.radioWatermarkPic->setObjectName(QStringLiteral("radioWatermarkPic"));
        f.edtWatermarkPic = new QLineEdit(w);
        f.edtWatermarkPic->setObjectName(QStringLiteral("edtWatermarkPic"));
        f.edtWatermarkPic->setReadOnly(true);
        f.edtWatermarkPic->setMinimumWidth(160);
        auto* picButtons = new QHBoxLayout;
        f.btnWatermarkPicSel = newButton(w, picButtons, "btnWatermarkPicSel");
        grid->addWidget(f.radioWatermarkPic, 2, 0);
        grid->addWidget(f.edtWatermarkPic, 2, 1);
        grid->addLayout(picButtons, 2, 2);
        f.label_14 = newLabel(w, "label_14");
        f.label_15 = newLabel(w, "label_15");
        f.label_18 = newLabel(w, "label_18");
        f.label_19 = newLabel(w, "label_19");
        f.label_16 = newLabel(w, "label_16");
        f.spinWatermarkLeft = newSpin(w, "spinWatermarkLeft", 0);
        f.spinWatermarkTop = newSpin(w, "spinWatermarkTop", 0);
        f.spinWatermarkWidth = newSpin(w, "spinWatermarkWidth", 0);
        f.spinWatermarkHeight = newSpin(w, "spinWatermarkHeight", 0);
        f.spinWatermarkTransparent = newSpin(w, "spinWatermarkTransparent", 0);
        grid->addWidget(f.label_14, 0, 4);
        grid->addWidget(f.spinWatermarkLeft, 0, 5);
        grid->addWidget(f.label_15, 0, 6);
        grid->addWidget(f.spinWatermarkTop, 0, 7);
        grid->addWidget(f.label_18, 1, 4);
        grid->addWidget(f.spinWatermarkWidth, 1, 5);
        grid->addWidget(f.label_19, 1, 6);
        grid->addWidget(f.spinWatermarkHeight, 1, 7);
        grid->addWidget(f.label_16, 2, 4, 1, 3);
        grid->addWidget(f.spinWatermarkTransparent, 2, 7);
        for (int column : { 3, 8 }) {
            grid->addItem(hSpacer(), 0, column, 3, 1);
            grid->setColumnStretch(column, 1);
        }
        grid->setColumnStretch(1, 10);
    }
    fillCombos();
}

void CxVideoEditor::fillCombos()
{
    Form& f = *ui;
    const int aspect = f.cmbAspectRatio->count() ? f.cmbAspectRatio->currentData().toInt() : 1;
    const int zoom = f.cmbZoomMode->count() ? f.cmbZoomMode->currentData().toInt() : 1;
    const int mode = f.cmbAspectRatioMode->count() ? f.cmbAspectRatioMode->currentData().toInt() : 0;
    // Refilled under blocked signals and back on the entry shown before: a
    // language change is no choice of the user's.
    for (QComboBox* box : { f.cmbAspectRatio, f.cmbZoomMode, f.cmbAspectRatioMode }) {
        box->blockSignals(true);
        box->clear();
    }
    f.cmbAspectRatio->addItem(QStringLiteral("4:3"), 1);
    f.cmbAspectRatio->addItem(QStringLiteral("16:9"), 2);
    f.cmbZoomMode->addItem(tr("Letterbox"), 1);
    f.cmbZoomMode->addItem(tr("Medium"), 5);
    f.cmbZoomMode->addItem(tr("Pan & Scan"), 4);
    f.cmbZoomMode->addItem(tr("Full"), 0);
    f.cmbAspectRatioMode->addItem(tr("Original"), 0);
    f.cmbAspectRatioMode->addItem(tr("Crop area"), 1);
    f.cmbAspectRatioMode->addItem(QStringLiteral("16:9"), 2);
    f.cmbAspectRatioMode->addItem(QStringLiteral("4:3"), 3);
    selectByData(f.cmbAspectRatio, aspect);
    selectByData(f.cmbZoomMode, zoom);
    selectByData(f.cmbAspectRatioMode, mode);
    for (QComboBox* box : { f.cmbAspectRatio, f.cmbZoomMode, f.cmbAspectRatioMode })
        box->blockSignals(false);
}

void CxVideoEditor::retranslateUi()
{
    Form& f = *ui;
    f.btnShowSource->setToolTip(tr("Show original picture"));
    f.btnShowRender->setToolTip(tr("Show rendered picture"));
    f.lblOriginalPreview->setText(tr("Original Preview"));
    f.lblOutputPreview->setText(tr("Output Preview"));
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
        { f.btnSpeakerOn, QT_TR_NOOP("Mute") },
        { f.btnSpeakerOff, QT_TR_NOOP("Enable sound") },
    };
    for (const auto& tip : tips) {
        tip.button->setToolTip(tr(tip.tip));
        tip.button->setText(tr(tip.tip));
    }
    f.tabVideoEdit->setTabText(f.tabVideoEdit->indexOf(f.pageEffect), tr("Effect"));
    f.tabVideoEdit->setTabText(f.tabVideoEdit->indexOf(f.pageTrim), tr("Trim"));
    f.tabVideoEdit->setTabText(f.tabVideoEdit->indexOf(f.pageCrop), tr("Crop"));
    f.tabVideoEdit->setTabText(f.tabVideoEdit->indexOf(f.pageWatermark), tr("Watermark"));
    f.label_3->setText(tr("Brightness:"));
    f.label_4->setText(tr("Contrast:"));
    f.label_5->setText(tr("Saturation:"));
    f.label_17->setText(tr("Hue:"));
    f.label->setText(tr("Volume:"));
    f.chkDeinterlacing->setText(tr("Deinterlacing"));
    f.chkApplyToAll->setText(tr("Apply to all"));
    f.label_6->setText(tr("Start Time:"));
    f.label_7->setText(tr("End Time:"));
    f.label_8->setText(tr("Select Length:"));
    f.chkKeepAspectRatio->setText(tr("Keep Aspect Ratio:"));
    f.label_9->setText(tr("Zoom Mode:"));
    f.label_10->setText(tr("Left:"));
    f.label_11->setText(tr("Top:"));
    f.label_12->setText(tr("Width:"));
    f.label_13->setText(tr("Height:"));
    f.chkWatermarkEnable->setText(tr("Enable watermark"));
    f.radioWatermarkText->setText(tr("Text:"));
    f.radioWatermarkPic->setText(tr("Picture:"));
    f.btnWatermarkTextFont->setText(QStringLiteral("T"));
    f.btnWatermarkTextFont->setToolTip(tr("Select watermark text font"));
    f.btnWatermarkTextColor->setText(QStringLiteral("C"));
    f.btnWatermarkTextColor->setToolTip(tr("Select watermark text color"));
    f.btnWatermarkPicSel->setText(QStringLiteral("..."));
    f.btnWatermarkPicSel->setToolTip(tr("Select watermark picture"));
    f.label_14->setText(tr("Left:"));
    f.label_15->setText(tr("Top:"));
    f.label_18->setText(tr("Width:"));
    f.label_19->setText(tr("Height:"));
    f.label_16->setText(tr("Transparency:"));
    f.previewVolume->setToolTip(tr("%1%").arg(f.previewVolume->value()));
}

void CxVideoEditor::connectForm()
{
    Form& f = *ui;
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
    connect(f.trimSeekingBar, &OmTrimSeekingBar::actionTriggered, this, &CxVideoEditor::on_playPosPreChanged);
    connect(f.trimSeekingBar, &OmTrimSeekingBar::valueChanged, this, &CxVideoEditor::on_playPosChanged);
    connect(f.trimSeekingBar, &OmTrimSeekingBar::trimStartChanged, this, &CxVideoEditor::onTrimStartChanged);
    connect(f.trimSeekingBar, &OmTrimSeekingBar::trimEndChanged, this, &CxVideoEditor::onTrimEndChanged);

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
    return int(m_input->trimStart);
}

int CxVideoEditor::trimLengthSeconds() const
{
    return int(m_input->trimLength);
}

int CxVideoEditor::previewEngineVolume() const
{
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
    if (!input || !crop || !watermark)
        return false;
    if (watermark->textMarkFile.isEmpty())
        watermark->createTextMarkFile();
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
    if (m_watermark.createTextMarkFile())
        m_watermark.copyTextMarkFile(*watermark);
    if (!m_watermark.color.isValid())
        m_watermark.color = QColor(255, 255, 255, 255);

    *m_input = *input;
    normalisedSection(*input, m_input->trimStart, m_input->trimLength);

    // The output frame; a profile that keeps the source size or makes sound
    // only measures on the source picture.
    m_bOutputHasSize = output->audioFormat != 1 && output->width > 0 && output->height > 0;
    m_nFrameWidth = m_bOutputHasSize ? output->width : m_input->mediaInfo.width;
    m_nFrameHeight = m_bOutputHasSize ? output->height : m_input->mediaInfo.height;
    m_nOutputRatioWidth = output->displayRatioWidth;
    m_nOutputRatioHeight = output->displayRatioHeight;

    Form& f = *ui;
    f.tabVideoEdit->setCurrentIndex(qBound(0, tab, f.tabVideoEdit->count() - 1));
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
        setupViewers(&sourceHint, &renderHint);
        f.wdgOutVideo->setShowFocusZone(m_watermark.enabled);
        f.wdgOrgVideo->setShowFocusZone(true);
    } else {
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
    Form& f = *ui;
    const CIEffect effect = m_input->effect;
    f.sliderBrightness->setValue(int(effect.brightness));
    f.sliderContrast->setValue(int(effect.contrast));
    f.sliderSaturation->setValue(int(effect.saturation));
    f.sliderHue->setValue(int(effect.hue));
    f.chkDeinterlacing->setChecked(effect.deinterlace != 0);
    const bool sound = m_input->audioStream != -1;
    f.outputVolume->setEnabled(sound);
    f.spxOutputVolume->setEnabled(sound);
    f.outputVolume->setValue((effect.volume * 100) >> 8);
}

void CxVideoEditor::loadTrim()
{
    Form& f = *ui;
    const int total = duration();
    const int start = trimStartSeconds();
    const int length = trimLengthSeconds();
    for (OmAutoTimeEidt* editor : { f.tmTrimStart, f.tmTrimEnd, f.tmTrimLength })
        editor->setSecondsRange(0, total);
    f.tmTrimStart->setSeconds(start);
    f.tmTrimEnd->setSeconds(start + length);
    f.tmTrimLength->setSeconds(length);
    UpdateTrimRange();
}

void CxVideoEditor::loadCrop()
{
    Form& f = *ui;
    const int w = m_input->mediaInfo.width;
    const int h = m_input->mediaInfo.height;
    const CICrop crop = m_input->crop;
    f.chkKeepAspectRatio->setChecked(m_bKeepAspect);
    f.cmbAspectRatioMode->setEnabled(m_bKeepAspect);
    selectByData(f.cmbAspectRatioMode, m_nCropAspectMode);
    selectByData(f.cmbZoomMode, m_input->zoomMode);
    m_bLoadingGuard = false;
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
    Form& f = *ui;
    const AVWaterMark stored = m_input->watermark;
    // The loaded rectangle stays as stored: drawing the text while loading
    // does not size it.
    m_bLoadingMark = true;
    f.chkWatermarkEnable->setChecked(m_watermark.enabled);
    f.radioWatermarkText->setChecked(m_watermark.isText);
    f.radioWatermarkPic->setChecked(!m_watermark.isText);
    f.edtWatermarkText->setText(m_watermark.text);
    f.edtWatermarkPic->setText(m_watermark.picturePath);
    m_input->watermark.x = stored.x;
    m_input->watermark.y = stored.y;
    m_input->watermark.width = stored.width;
    m_input->watermark.height = stored.height;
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
    m_input->watermark.transparency = stored.transparency;
    m_bLoadingMark = false;
    UpdateWatermarkUsability();
    on_watermarkChanged();
}

void CxVideoEditor::setupViewers(QSize* sourceHint, QSize* renderHint)
{
    Form& f = *ui;
    const AVFileMediaInfo& info = m_input->mediaInfo;
    const QSize source(info.width, info.height);
    const CICrop& crop = m_input->crop;
    *sourceHint = f.wdgOrgVideo->calcVideoHint(source, info.displayRatioWidth, info.displayRatioHeight);
    f.wdgOrgVideo->setInputVideo(*sourceHint, false, false, false);
    f.wdgOrgVideo->setLogicVideo(source, info.displayRatioWidth, info.displayRatioHeight,
                                 QRect(QPoint(crop.x, crop.y), QPoint(crop.x + crop.width - 1, crop.y + crop.height - 1)),
                                 kMinFocus);
    onProcKeepAspectRatio(true);

    const AVWaterMark& mark = m_input->watermark;
    const QRect markRect(QPoint(mark.x, mark.y), QPoint(mark.x + mark.width - 1, mark.y + mark.height - 1));
    QSize frame = source;
    int ratioW = info.displayRatioWidth;
    int ratioH = info.displayRatioHeight;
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
    if (m_pPreview)
        return true;
    m_pPreview = new QFFPreviewWrapper(this);
    connect(m_pPreview, &QFFPreviewWrapper::gotOutputOriginal, this, &CxVideoEditor::onGotOutputOriginal);
    connect(m_pPreview, &QFFPreviewWrapper::gotOutputRender, this, &CxVideoEditor::onGotOutputRender);
    connect(m_pPreview, &QFFPreviewWrapper::gotOutputLog, this, &CxVideoEditor::gotOutputLog);
    connect(m_pPreview, &QFFPreviewWrapper::previewStarted, this, &CxVideoEditor::onPreviewStarted);
    connect(m_pPreview, &QFFPreviewWrapper::previewPaused, this, &CxVideoEditor::onPreviewPaused);
    connect(m_pPreview, &QFFPreviewWrapper::previewStopped, this, &CxVideoEditor::onPreviewStopped);
    connect(m_pPreview, &QFFPreviewWrapper::progressChanged, this, &CxVideoEditor::onProgressChanged);

    CIInput& in = *m_input;
    const double trimStart = in.trimStart;
    const double trimLength = in.trimLength;
    const int volume = in.effect.volume;
    const AVWaterMark mark = in.watermark;
    if (!trimmed) {
        in.trimStart = 0;
        in.trimLength = 0;
    }
    in.effect.volume = previewEngineVolume();

    QSize sourceHint(100, 100), renderHint(100, 100), sourceSize(100, 100);
    if (hasVideo()) {
        setupViewers(&sourceHint, &renderHint);
        sourceSize = QSize(in.mediaInfo.width & ~7, in.mediaInfo.height & ~3);
    }
    ui->wdgOutVideo->setMaskUnfocusZone(false);
    ui->wdgOutVideo->setShowFocusZone(m_watermark.enabled && hasVideo());
    if (hasVideo()) {
        // A frame of no size (a broken probe) scales by 1.
        m_dWatermarkScaleX = m_nFrameWidth > 0 ? double(renderHint.width()) / m_nFrameWidth : 1.0;
        m_dWatermarkScaleY = m_nFrameHeight > 0 ? double(renderHint.height()) / m_nFrameHeight : 1.0;
        in.watermark.x = int(in.watermark.x * m_dWatermarkScaleX);
        in.watermark.width = int(in.watermark.width * m_dWatermarkScaleX);
        in.watermark.y = int(in.watermark.y * m_dWatermarkScaleY);
        in.watermark.height = int(in.watermark.height * m_dWatermarkScaleY);
    }
    const WId window = this->window() ? this->window()->effectiveWinId() : WId(0);
    const bool ok = m_pPreview->Init(hasVideo(), sourceHint, renderHint, sourceSize, false, window, &in);
    UpdatePlayPos(int(in.trimStart), duration());
    in.trimStart = trimStart;
    in.trimLength = trimLength;
    in.effect.volume = volume;
    in.watermark = mark;
    return ok;
}

void CxVideoEditor::on_play()
{
    if (!m_pPreview && !InitFFPreview(false))
        return;
    m_pPreview->Play();
}

void CxVideoEditor::on_playTrim()
{
    if (!m_pPreview && !InitFFPreview(true))
        return;
    m_pPreview->Play();
}

void CxVideoEditor::on_pause()
{
    if (m_pPreview)
        m_pPreview->Pause();
}

void CxVideoEditor::on_stop()
{
    if (m_pPreview)
        m_pPreview->Stop();
}

void CxVideoEditor::on_stepFrame()
{
    if (m_pPreview)
        m_pPreview->SeekNext();
}

void CxVideoEditor::onPreviewStarted()
{
    if (!validItem() || !m_pPreview)
        return;
    Form& f = *ui;
    f.btnPlay->hide();
    f.btnPause->show();
    f.btnStepFrame->setEnabled(hasVideo());
    f.btnPlayTrim->setEnabled(false);
    f.btnStop->setEnabled(true);
    int position = 0;
    m_pPreview->GetProgress(position);
    f.btnTrimEnd->setEnabled(trimStartSeconds() < position);
    f.btnTrimStart->setEnabled(position < int(m_input->trimStart + m_input->trimLength));
}

void CxVideoEditor::onPreviewPaused()
{
    ui->btnPause->hide();
    ui->btnPlay->show();
}

void CxVideoEditor::onPreviewStopped(bool bError)
{
    Q_UNUSED(bError)
    Form& f = *ui;
    UpdatePlayPos(0, duration());
    f.btnPause->hide();
    f.btnPlay->show();
    f.btnStepFrame->setEnabled(false);
    f.btnStop->setEnabled(false);
    f.btnTrimStart->setEnabled(false);
    f.btnTrimEnd->setEnabled(false);
    f.btnPlayTrim->setEnabled(true);
    // No nested event loop here: the dialog could be closed under this slot.
    if (!f.wdgOrgVideo->isShowStaticPicture()) {
        f.wdgOrgVideo->clearVideo();
        f.wdgOutVideo->clearVideo();
    }
    if (m_pPreview) {
        disconnect(m_pPreview, nullptr, this, nullptr);
        m_pPreview->deleteLater();
        m_pPreview = nullptr;
    }
}

void CxVideoEditor::onProgressChanged(int nProgress)
{
    if (!m_bSeekDrag)
        UpdatePlayPos(nProgress, duration());
}

void CxVideoEditor::onGotOutputOriginal()
{
    QImage picture;
    if (m_pPreview && m_pPreview->retrieveOutputOriginal(picture))
        ui->wdgOrgVideo->onUpdateVideo(picture);
}

void CxVideoEditor::onGotOutputRender()
{
    QImage picture;
    if (m_pPreview && m_pPreview->retrieveOutputRender(picture))
        ui->wdgOutVideo->onUpdateVideo(picture);
}

void CxVideoEditor::on_playPosPreChanged(int nAction)
{
    Q_UNUSED(nAction)
    if (m_pPreview)
        m_bSeekDrag = true;
}

void CxVideoEditor::on_playPosChanged(int nPlayPos)
{
    if (!m_bSeekDrag)
        return;
    m_bSeekDrag = false;
    if (m_pPreview)
        m_pPreview->SeekPos(nPlayPos);
}

void CxVideoEditor::UpdatePlayPos(int position, int total)
{
    Form& f = *ui;
    f.trimSeekingBar->setValue(position);
    f.labelCurrentTime->setText(tr("%1").arg(durationText(position)));
    f.labelTotalTime->setText(tr("%1").arg(durationText(total)));
    f.btnTrimEnd->setEnabled(trimStartSeconds() < position);
    f.btnTrimStart->setEnabled(position < trimStartSeconds() + trimLengthSeconds());
}

void CxVideoEditor::on_speakerOn()
{
    ui->btnSpeakerOn->hide();
    ui->btnSpeakerOff->show();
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
    on_effectChanged();
}

bool CxVideoEditor::previewVolume(int& value) const
{
    value = ui->previewVolume->value();
    return ui->previewVolume->isEnabled();
}

// Write-back and comparison --------------------------------------------------

QString CxVideoEditor::itemSidePath() const
{
    const QString path = pathOfHandle(m_input->watermark.imagePath);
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
    CIInput* target = item->input();
    *target = *m_input;
    item->cxCropHelper()->keepAspect = m_bKeepAspect;
    item->cxCropHelper()->aspectMode = m_nCropAspectMode;

    CxWatermarkHelper& mark = *item->cxWatermarkHelper();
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
    const bool textShown = mark.isText && !mark.text.isEmpty() && !mark.textMarkFile.isEmpty()
                           && m_input->watermark.imagePath != 0;
    const bool pictureShown = !mark.isText && !mark.picturePath.isEmpty();
    if (mark.enabled && (textShown || pictureShown)) {
        target->watermark.imagePath = mark.setActivePath(mark.isText ? mark.textMarkFile : mark.picturePath);
        // Fractions of a frame of no size would be meaningless: kept.
        if (m_nFrameWidth > 0 && m_nFrameHeight > 0) {
            mark.x = double(m_input->watermark.x) / m_nFrameWidth;
            mark.y = double(m_input->watermark.y) / m_nFrameHeight;
            mark.width = double(m_input->watermark.width) / m_nFrameWidth;
            mark.height = double(m_input->watermark.height) / m_nFrameHeight;
        } else {
            target->watermark.imagePath = 0;
        }
    } else {
        mark.activePath.clear();
        target->watermark.imagePath = 0;
    }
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
    if (crop.keepAspect != m_bKeepAspect || (m_bKeepAspect && crop.aspectMode != m_nCropAspectMode))
        return true;
    if (a.effect.brightness != b.effect.brightness || a.effect.contrast != b.effect.contrast
        || a.effect.hue != b.effect.hue || a.effect.saturation != b.effect.saturation
        || a.effect.deinterlace != b.effect.deinterlace || a.effect.volume != b.effect.volume)
        return true;
    double start = 0, length = 0;
    normalisedSection(a, start, length);
    if (start != b.trimStart || length != b.trimLength)
        return true;
    if (pathOfHandle(a.watermark.imagePath) != itemSidePath() || a.watermark.x != b.watermark.x
        || a.watermark.y != b.watermark.y || a.watermark.width != b.watermark.width
        || a.watermark.height != b.watermark.height || a.watermark.transparency != b.watermark.transparency)
        return true;
    const CxWatermarkHelper& mark = *item->cxWatermarkHelper();
    return mark.enabled != m_watermark.enabled || mark.text != m_watermark.text
           || mark.picturePath != m_watermark.picturePath || mark.font != m_watermark.font
           || mark.color != m_watermark.color;
}

void CxVideoEditor::setAudioMode()
{
    ui->tabVideoEdit->removeTab(TabWatermark);
    ui->tabVideoEdit->removeTab(TabCrop);
    enableVideoEffect(false);
}

void CxVideoEditor::resetCurrentPage()
{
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
    Form& f = *ui;
    for (QWidget* w : std::initializer_list<QWidget*> { f.sliderBrightness, f.sliderContrast, f.sliderSaturation,
                                                        f.sliderHue, f.spxBrightness, f.spxContrast, f.spxSaturation,
                                                        f.spxHue, f.chkDeinterlacing })
        w->setEnabled(enable);
}

void CxVideoEditor::on_effectChanged()
{
    Form& f = *ui;
    f.previewVolume->setToolTip(tr("%1%").arg(f.previewVolume->value()));
    CIEffect& effect = m_input->effect;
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
    if (m_pPreview) {
        CIEffect shown = effect;
        shown.volume = previewEngineVolume();
        m_pPreview->SetEffect(&shown);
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
    Form& f = *ui;
    for (OmSlider* slider : { f.sliderBrightness, f.sliderContrast, f.sliderSaturation, f.sliderHue })
        slider->setValue(0);
    f.chkDeinterlacing->setChecked(m_input->mediaInfo.deinterlaceHint != 0);
    f.chkApplyToAll->setChecked(false);
    f.outputVolume->setValue(100);
    on_effectChanged();
}

// Trim tab ------------------------------------------------------------------

void CxVideoEditor::setTrimEditor(const char* name, int seconds)
{
    auto* editor = findChild<OmAutoTimeEidt*>(QLatin1String(name));
    if (editor)
        editor->setSeconds(qMax(0, seconds));
}

void CxVideoEditor::UpdateTrimRange()
{
    const int start = trimStartSeconds();
    ui->labelTrimStart->setText(tr("%1").arg(durationText(start)));
    ui->labelTrimEnd->setText(tr("%1").arg(durationText(start + trimLengthSeconds())));
}

void CxVideoEditor::on_trimStartChanged(int seconds)
{
    const int start = trimStartSeconds();
    const int end = start + trimLengthSeconds();
    if (seconds + 1 > end) {
        setTrimEditor("tmTrimStart", end - 1);
        return;
    }
    if (seconds == start)
        return;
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
    setTrimEditor("tmTrimLength", seconds - start);
    ui->trimSeekingBar->onTrimEndChanged(seconds);
}

void CxVideoEditor::on_trimLengthChanged(int seconds)
{
    const int start = trimStartSeconds();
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
    m_input->trimLength = seconds;
    setTrimEditor("tmTrimEnd", seconds + start);
    UpdateTrimRange();
    ui->trimSeekingBar->onTrimLengthChanged(seconds);
}

void CxVideoEditor::onTrimStartChanged(int value)
{
    if (value == trimStartSeconds())
        return;
    setTrimEditor("tmTrimStart", value);
    if (m_pPreview)
        m_pPreview->SeekPos(value);
}

void CxVideoEditor::onTrimEndChanged(int value)
{
    if (value == trimStartSeconds() + trimLengthSeconds())
        return;
    setTrimEditor("tmTrimEnd", value);
    if (m_pPreview)
        m_pPreview->SeekPos(value);
}

void CxVideoEditor::on_trimStart()
{
    int position = 0;
    if (m_pPreview && m_pPreview->GetProgress(position) != QFFPreviewWrapper::PreviewIdle)
        setTrimEditor("tmTrimStart", position);
}

void CxVideoEditor::on_trimEnd()
{
    int position = 0;
    if (m_pPreview && m_pPreview->GetProgress(position) != QFFPreviewWrapper::PreviewIdle)
        setTrimEditor("tmTrimEnd", position);
}

void CxVideoEditor::on_trimReset()
{
    setTrimEditor("tmTrimStart", 0);
    setTrimEditor("tmTrimEnd", duration());
    setTrimEditor("tmTrimLength", duration());
    UpdateTrimRange();
}

void CxVideoEditor::on_trimChanged()
{
    UpdateTrimRange();
}

// Crop tab ------------------------------------------------------------------

// One crop edge moved from its spin box: horizontal for left, else top.
void CxVideoEditor::cropPositionChanged(int nVal, bool horizontal)
{
    CICrop& crop = m_input->crop;
    int& position = horizontal ? crop.x : crop.y;
    const int size = horizontal ? crop.width : crop.height;
    const int frame = horizontal ? m_input->mediaInfo.width : m_input->mediaInfo.height;
    QSpinBox* spin = horizontal ? ui->spinCropLeft : ui->spinCropTop;
    if (nVal == position)
        return;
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
    const int follower = horizontal ? r.height() : r.width();
    if (accepted == size) {
        spin->setValue(size);
        return;
    }
    size = accepted;
    if (follower != other) {
        other = follower;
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
    m_input->zoomMode = ui->cmbZoomMode->currentData().toInt();
    if (m_pPreview)
        m_pPreview->SetCropAndZoom(&m_input->crop, m_input->zoomMode);
}

void CxVideoEditor::onOrgVideoFocusRectChanged(const QRect& rcCrop)
{
    Form& f = *ui;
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
    switch (m_nCropAspectMode) {
    case CropAspectOriginal:
        viewer->setFocusZoneKeepAspectRatioByLogic(m_bKeepAspect, m_input->mediaInfo.width, m_input->mediaInfo.height,
                                                   bInit);
        break;
    case CropAspectCropArea:
        viewer->setFocusZoneKeepAspectRatioByLogic(m_bKeepAspect, crop.width, crop.height, bInit);
        break;
    case CropAspect16x9:
        viewer->setFocusZoneKeepAspectRatioByView(m_bKeepAspect, 16, 9, bInit);
        break;
    case CropAspect4x3:
        viewer->setFocusZoneKeepAspectRatioByView(m_bKeepAspect, 4, 3, bInit);
        break;
    default:
        break;
    }
}

void CxVideoEditor::on_cropReset()
{
    Form& f = *ui;
    f.chkKeepAspectRatio->setChecked(true);
    selectByData(f.cmbAspectRatioMode, CropAspectOriginal);
    f.spinCropLeft->setValue(0);
    f.spinCropTop->setValue(0);
    f.spinCropWidth->setValue(m_input->mediaInfo.width);
    f.spinCropHeight->setValue(m_input->mediaInfo.height);
    selectByData(f.cmbZoomMode, 1);
    on_cropChanged();
}

// Watermark tab -------------------------------------------------------------

void CxVideoEditor::UpdateWatermarkUsability()
{
    Form& f = *ui;
    const bool e = f.chkWatermarkEnable->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*> { f.radioWatermarkText, f.radioWatermarkPic, f.spinWatermarkLeft,
                                                        f.spinWatermarkTop, f.spinWatermarkWidth, f.spinWatermarkHeight,
                                                        f.spinWatermarkTransparent })
        w->setEnabled(e);
    const bool text = e && f.radioWatermarkText->isChecked();
    f.edtWatermarkText->setEnabled(text);
    f.btnWatermarkTextFont->setEnabled(text);
    f.btnWatermarkTextColor->setEnabled(text);
    const bool picture = e && f.radioWatermarkPic->isChecked();
    f.edtWatermarkPic->setEnabled(picture);
    f.btnWatermarkPicSel->setEnabled(picture);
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
    if (nVal + fixed > frame) {
        spin->setValue(value);
        return;
    }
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
    Form& f = *ui;
    f.spinWatermarkLeft->setValue(rcWater.left());
    f.spinWatermarkTop->setValue(rcWater.top());
    f.spinWatermarkWidth->setValue(rcWater.right() - rcWater.left() + 1);
    f.spinWatermarkHeight->setValue(rcWater.bottom() - rcWater.top() + 1);
}

void CxVideoEditor::on_watermarkChanged()
{
    AVWaterMark& mark = m_input->watermark;
    const CxWatermarkHelper& w = m_watermark;
    QString path;
    if (w.enabled && w.isText && !w.text.isEmpty() && !w.textMarkFile.isEmpty() && !m_bTextMarkFailed)
        path = w.textMarkFile;
    else if (w.enabled && !w.isText && !w.picturePath.isEmpty())
        path = w.picturePath;
    mark.imagePath = path.isEmpty() ? 0 : m_watermark.setActivePath(path);
    if (path.isEmpty())
        m_watermark.activePath.clear();
    if (!m_pPreview)
        return;
    AVWaterMark shown = mark;
    shown.x = int(mark.x * m_dWatermarkScaleX);
    shown.width = int(mark.width * m_dWatermarkScaleX);
    shown.y = int(mark.y * m_dWatermarkScaleY);
    shown.height = int(mark.height * m_dWatermarkScaleY);
    m_pPreview->SetWaterMark(&shown);
}

void CxVideoEditor::on_watermarkReset()
{
    Form& f = *ui;
    f.chkWatermarkEnable->setChecked(false);
    // The state goes back to text mode, and so does what the page shows.
    f.radioWatermarkText->setChecked(true);
    f.edtWatermarkText->clear();
    f.edtWatermarkPic->clear();
    f.spinWatermarkLeft->setValue(0);
    f.spinWatermarkTop->setValue(0);
    f.spinWatermarkWidth->setValue(0);
    f.spinWatermarkHeight->setValue(0);
    f.spinWatermarkTransparent->setValue(50);
    m_watermark.enabled = false;
    m_watermark.isText = true;
    m_watermark.text.clear();
    m_watermark.font = QFont(QStringLiteral("Arial"), 48, QFont::Bold);
    m_watermark.color = QColor(255, 255, 255, 255);
    m_watermark.picturePath.clear();
    UpdateWatermarkUsability();
    on_watermarkChanged();
}

bool CxVideoEditor::GenTextMarkFile()
{
    const QString& text = m_watermark.text;
    const QRect r = QFontMetrics(m_watermark.font).boundingRect(text);
    int tw = text.isEmpty() ? 0 : r.width();
    int th = text.isEmpty() ? 0 : r.height();
    QImage image(tw, th, QImage::Format_ARGB32);
    if (!image.isNull()) {
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRect(0, 0, tw, th), QColor(0, 0, 0, 0));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setFont(m_watermark.font);
        painter.setPen(m_watermark.color);
        painter.drawText(QRect(0, 0, tw, th), Qt::AlignLeft | Qt::AlignVCenter, text);
        painter.end();
        // A mark that could not be written must not show an old picture.
        m_bTextMarkFailed = m_watermark.textMarkFile.isEmpty() || !image.save(m_watermark.textMarkFile, "PNG");
        if (m_bTextMarkFailed && !m_bMarkWarned) {
            m_bMarkWarned = true;
            OmMessageBox::warning(this, tr("Edit"), tr("Failed to create the text watermark."));
        }
    }
    if (m_bColorPick || m_bLoadingMark)
        return true;
    if (m_nOutputRatioWidth != 0 && m_nOutputRatioHeight != 0 && m_nFrameWidth > 0 && m_nFrameHeight > 0) {
        const double p = double(m_nOutputRatioWidth) * m_nFrameHeight / (double(m_nOutputRatioHeight) * m_nFrameWidth);
        if (p > 1)
            tw = int(tw / p);
        else
            th = int(th * p);
    }
    ui->spinWatermarkWidth->setValue(qMin(tw, m_nFrameWidth - m_input->watermark.x));
    ui->spinWatermarkHeight->setValue(qMin(th, m_nFrameHeight - m_input->watermark.y));
    return true;
}

bool CxVideoEditor::PrepareImageMarkFile()
{
    if (m_bLoadingMark)
        return true;
    const QImage image = m_watermark.picturePath.isEmpty() ? QImage() : MgPictureFile::read(m_watermark.picturePath);
    const int pw = qMin(m_nFrameWidth - m_input->watermark.x, image.isNull() ? 0 : image.width());
    const int ph = qMin(m_nFrameHeight - m_input->watermark.y, image.isNull() ? 0 : image.height());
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
    if (!chosen.isValid() || chosen.rgb() == initial.rgb())
        return;
    m_watermark.color = QColor(chosen.red(), chosen.green(), chosen.blue(), 255);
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
    if (chosen.isEmpty() || CxWatermarkPicture::accept(this, chosen).isNull())
        return;
    m_watermark.picturePath = chosen;
    ui->edtWatermarkPic->setText(chosen);
    PrepareImageMarkFile();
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
    const auto ratio = OmVideoViewer::AspectRatio(ui->cmbAspectRatio->itemData(index).toInt());
    ui->wdgOrgVideo->setAspectRatio(ratio);
    ui->wdgOutVideo->setAspectRatio(ratio);
    updateGeometry();
}

bool CxVideoEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool source = watched == ui->wdgOrgVideo;
        if (source || watched == ui->wdgOutVideo) {
            QSpinBox* horizontal = source ? ui->spinCropLeft : ui->spinWatermarkLeft;
            QSpinBox* vertical = source ? ui->spinCropTop : ui->spinWatermarkTop;
            switch (key->key()) {
            case Qt::Key_Left: horizontal->setValue(horizontal->value() - 1); break;
            case Qt::Key_Right: horizontal->setValue(horizontal->value() + 1); break;
            case Qt::Key_Up: vertical->setValue(vertical->value() - 1); break;
            case Qt::Key_Down: vertical->setValue(vertical->value() + 1); break;
            default: break;
            }
            return true;
        }
        if (watched == ui->edtWatermarkText && key->key() == Qt::Key_Return)
            return true;
    }
    return QFrame::eventFilter(watched, event);
}

void CxVideoEditor::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        fillCombos();
    }
}
