#include "cxvideoeditorex.h"

#include "cxwatermarkpicture.h"
#include "mgpicturefile.h"

#include "cxplaytime.h"
#include "cxprofileitem.h"
#include "cxtranscoder.h"
#include "cxprofilemodel.h"
#include "cxvideomodel.h"
#include "cxvideomodelitem.h"
#include "cxvideomodelitemcontainer.h"
#include "mediaglue.h"
#include "omaccessiblenames.h"
#include "ommessagebox.h"
#include "ommodalscript.h"
#include "omplayseekingbar.h"
#include "omproductinfo.h"
#include "omresourcemgr.h"
#include "omslider.h"
#include "omvideooperationviewer.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

using CxPlayTime::clockText;
using CxPlayTime::wholeSeconds;

namespace {

constexpr int kMinCrop = 16;
constexpr int kIndent = 20;

// Sets a flag for the life of a scope, so that the page's own slots ignore
// the signals the panel raises while it writes into the controls.
class Guard
{
public:
    explicit Guard(bool& flag)
        : m_flag(flag)
        , m_old(flag)
    {
        m_flag = true;
    }
    ~Guard() { m_flag = m_old; }

private:
    bool& m_flag;
    bool m_old;
};

template <typename T>
T* named(QWidget* parent, const char* name)
{
    auto* w = new T(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

QFrame* frame(QWidget* parent, const char* name)
{
    auto* f = named<QFrame>(parent, name);
    f->setFrameShape(QFrame::NoFrame);
    return f;
}

template <typename L>
L* layoutOf(QWidget* w, int spacing = 0, int margins = 0)
{
    auto* l = new L(w);
    l->setSpacing(spacing);
    l->setContentsMargins(margins, margins, margins, margins);
    return l;
}

// A row indented by the page's fixed spacer.
QHBoxLayout* indented(QVBoxLayout* page)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    row->addSpacing(kIndent);
    page->addLayout(row);
    return row;
}

OmSlider* pageSlider(QWidget* parent, const char* name, int min, int max)
{
    auto* s = new OmSlider(Qt::Horizontal, parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(min, max);
    s->setTickPosition(QSlider::TicksAbove);
    s->setTickInterval(25);
    return s;
}

QSpinBox* spinBox(QWidget* parent, const char* name, int min, int max)
{
    auto* s = named<QSpinBox>(parent, name);
    s->setRange(min, max);
    return s;
}

QToolButton* controlButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon)
{
    auto* b = named<QToolButton>(parent, name);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setAutoRaise(true);
    return b;
}

void selectData(QComboBox* combo, int data)
{
    const int row = combo->findData(data);
    if (row >= 0)
        combo->setCurrentIndex(row);
}

QRect inclusiveRect(int left, int top, int width, int height)
{
    return QRect(QPoint(left, top), QPoint(left + width - 1, top + height - 1));
}

// Reduces a ratio by the greatest common divisor; non-positive values stay.
QSize reduceRatio(int width, int height)
{
    if (width <= 0 || height <= 0)
        return QSize(width, height);
    const int d = std::gcd(width, height);
    return QSize(width / d, height / d);
}

bool recordHasVideo(const CIInput* record)
{
    return record && record->mediaInfo.video_count != 0;
}

// The first child of a merged entry whose source has video.
int firstChildWithVideo(CxVideoModelItem* entry)
{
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
    , m_pInput(std::make_unique<CIInput>())
    , m_pOutput(std::make_unique<COOutput>())
{
    std::memset(static_cast<void*>(m_pInput.get()), 0, sizeof(CIInput));
    std::memset(static_cast<void*>(m_pOutput.get()), 0, sizeof(COOutput));
    m_watermark.enabled = false;
    m_watermark.isText = true;
    m_watermark.font = QFont(QStringLiteral("Arial"), 48, QFont::Bold);
    m_watermark.color = QColor(255, 255, 255, 255);
    m_watermark.createTextMarkFile();

    setupUi();
    fillAnaglyphCombo();

    frmOrgVideoViewer->installEventFilter(this);
    frmOutVideoViewer->installEventFilter(this);
    edtWatermarkText->installEventFilter(this);

    btnPause->hide();
    btnPlay->show();
    btnStepFrame->setEnabled(false);
    btnStop->setEnabled(false);
    btnSpeakerOff->hide();
    btnSpeakerOn->show();

    m_p3DMainGroup = new QButtonGroup(this);
    m_p3DMainGroup->addButton(radio3DAnaglyph);
    m_p3DMainGroup->addButton(radio3DSplitScreen);
    m_p3DSplitGroup = new QButtonGroup(this);
    m_p3DSplitGroup->addButton(radio3DSideHalf);
    m_p3DSplitGroup->addButton(radio3DSide);
    m_p3DSplitGroup->addButton(radioTopBottomHalf);
    m_p3DSplitGroup->addButton(radioTopBottom);

    set3DSettings(0, 0, false);
    update3DControls();

    frmOrgVideoContainer->hide();
    btnApplyToAll->hide();
    cmbChildItem->hide();

    const OmProductInfo* product = OmProductInfo::instance();
    const bool profileLocked = OmProductInfo::productSwitch("ProfileChangeDisabled")
                               && product->extendParam(QStringLiteral("profile_item_id"), QString()).toInt() == 473;
    if (profileLocked) {
        showPageWidget(pageCrop);
        btn3D->hide();
        btnAudio->hide();
    } else {
        showPageWidget(page3D);
    }

    connectSignals();
    fillPanel(true);
}

CxVideoEditorEx::~CxVideoEditorEx()
{
    if (m_pPreview) {
        // The last log lines and the stop report must not reach a dialog
        // that is already being destroyed around this panel.
        disconnect(m_pPreview, nullptr, this, nullptr);
        m_pPreview->Stop();
        deletePreview();
    }
    m_watermark.removeTextMarkFile();
}

// --- form ----------------------------------------------------------------------

void CxVideoEditorEx::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CxVideoEditorEx"));
    resize(642, 690);
    auto* columns = layoutOf<QHBoxLayout>(this);

    // Page bar.
    frmEditTypeTabBar = frame(this, "frmEditTypeTabBar");
    auto* bar = layoutOf<QVBoxLayout>(frmEditTypeTabBar, 2, 2);
    for (auto [button, name] : { std::pair { &btn3D, "btn3D" }, { &btnCrop, "btnCrop" }, { &btnEffect, "btnEffect" }, { &btnWatermark, "btnWatermark" }, { &btnAudio, "btnAudio" } }) {
        *button = named<QToolButton>(frmEditTypeTabBar, name);
        (*button)->setCheckable(true);
        (*button)->setToolButtonStyle(Qt::ToolButtonTextOnly);
        (*button)->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        bar->addWidget(*button);
    }
    bar->addItem(new QSpacerItem(20, 240, QSizePolicy::Minimum, QSizePolicy::Expanding));
    columns->addWidget(frmEditTypeTabBar);

    // Pages, Info box and page buttons.
    frmEditCtrlBar = frame(this, "frmEditCtrlBar");
    frmEditCtrlBar->setMinimumWidth(250);
    frmEditCtrlBar->setMaximumWidth(280);
    auto* ctrl = layoutOf<QVBoxLayout>(frmEditCtrlBar, 0, 4);
    stackedWidget = named<QStackedWidget>(frmEditCtrlBar, "stackedWidget");
    page3D = named<QWidget>(stackedWidget, "page3D");
    pageCrop = named<QWidget>(stackedWidget, "pageCrop");
    pageEffect = named<QWidget>(stackedWidget, "pageEffect");
    pageWatermark = named<QWidget>(stackedWidget, "pageWatermark");
    pageAudio = named<QWidget>(stackedWidget, "pageAudio");
    pageNone = named<QWidget>(stackedWidget, "pageNone");
    for (QWidget* page : { page3D, pageCrop, pageEffect, pageWatermark, pageAudio, pageNone })
        stackedWidget->addWidget(page);
    ctrl->addWidget(stackedWidget);

    // 3D page.
    {
        auto* v = layoutOf<QVBoxLayout>(page3D, 6);
        chk3DEnable = named<QCheckBox>(page3D, "chk3DEnable");
        v->addWidget(chk3DEnable);
        radio3DAnaglyph = named<QRadioButton>(page3D, "radio3DAnaglyph");
        v->addWidget(radio3DAnaglyph);
        cmb3DAnaglyph = named<QComboBox>(page3D, "cmb3DAnaglyph");
        indented(v)->addWidget(cmb3DAnaglyph, 1);
        radio3DSplitScreen = named<QRadioButton>(page3D, "radio3DSplitScreen");
        v->addWidget(radio3DSplitScreen);
        radio3DSideHalf = named<QRadioButton>(page3D, "radio3DSideHalf");
        indented(v)->addWidget(radio3DSideHalf);
        radio3DSide = named<QRadioButton>(page3D, "radio3DSide");
        indented(v)->addWidget(radio3DSide);
        radioTopBottomHalf = named<QRadioButton>(page3D, "radioTopBottomHalf");
        indented(v)->addWidget(radioTopBottomHalf);
        radioTopBottom = named<QRadioButton>(page3D, "radioTopBottom");
        indented(v)->addWidget(radioTopBottom);
        label_20 = named<QLabel>(page3D, "label_20");
        v->addWidget(label_20);
        slider3DDepth = pageSlider(page3D, "slider3DDepth", 1, 50);
        spin3DDepth = spinBox(page3D, "spin3DDepth", 1, 50);
        QHBoxLayout* depth = indented(v);
        depth->addWidget(slider3DDepth, 1);
        depth->addWidget(spin3DDepth);
        label_20->setBuddy(slider3DDepth);
        chk3DSwitchLR = named<QCheckBox>(page3D, "chk3DSwitchLR");
        v->addWidget(chk3DSwitchLR);
        v->addStretch(1);
    }

    // Crop page.
    {
        auto* v = layoutOf<QVBoxLayout>(pageCrop, 6);
        label_22 = named<QLabel>(pageCrop, "label_22");
        v->addWidget(label_22);
        spinCropWidth = spinBox(pageCrop, "spinCropWidth", kMinCrop, kMinCrop);
        label_12 = named<QLabel>(pageCrop, "label_12");
        spinCropHeight = spinBox(pageCrop, "spinCropHeight", kMinCrop, kMinCrop);
        QHBoxLayout* size = indented(v);
        size->addWidget(spinCropWidth, 1);
        size->addWidget(label_12);
        size->addWidget(spinCropHeight, 1);
        chkKeepAspectRatio = named<QCheckBox>(pageCrop, "chkKeepAspectRatio");
        indented(v)->addWidget(chkKeepAspectRatio);
        cmbAspectRatioMode = named<QComboBox>(pageCrop, "cmbAspectRatioMode");
        indented(v)->addWidget(cmbAspectRatioMode, 1);
        label_13 = named<QLabel>(pageCrop, "label_13");
        v->addWidget(label_13);
        auto* grid = new QGridLayout;
        grid->setContentsMargins(kIndent, 0, 0, 0);
        label_10 = named<QLabel>(pageCrop, "label_10");
        spinCropLeft = spinBox(pageCrop, "spinCropLeft", 0, 0);
        label_11 = named<QLabel>(pageCrop, "label_11");
        spinCropTop = spinBox(pageCrop, "spinCropTop", 0, 0);
        grid->addWidget(label_10, 0, 0);
        grid->addWidget(spinCropLeft, 0, 1);
        grid->addWidget(label_11, 1, 0);
        grid->addWidget(spinCropTop, 1, 1);
        label_10->setBuddy(spinCropLeft);
        label_11->setBuddy(spinCropTop);
        v->addLayout(grid);
        label_9 = named<QLabel>(pageCrop, "label_9");
        v->addWidget(label_9);
        cmbZoomMode = named<QComboBox>(pageCrop, "cmbZoomMode");
        label_9->setBuddy(cmbZoomMode);
        indented(v)->addWidget(cmbZoomMode, 1);
        v->addStretch(1);
    }

    // Effect page.
    {
        auto* v = layoutOf<QVBoxLayout>(pageEffect, 6);
        auto row = [&](QLabel*& l, const char* labelName, OmSlider*& s, const char* sliderName, QSpinBox*& b,
                       const char* spinName) {
            l = named<QLabel>(pageEffect, labelName);
            v->addWidget(l);
            s = pageSlider(pageEffect, sliderName, -100, 100);
            b = spinBox(pageEffect, spinName, -100, 100);
            QHBoxLayout* h = indented(v);
            h->addWidget(s, 1);
            h->addWidget(b);
            l->setBuddy(s);
        };
        row(label_3, "label_3", sliderBrightness, "sliderBrightness", spinBrightness, "spinBrightness");
        row(label_4, "label_4", sliderContrast, "sliderContrast", spinContrast, "spinContrast");
        row(label_5, "label_5", sliderSaturation, "sliderSaturation", spinSaturation, "spinSaturation");
        row(label_17, "label_17", sliderHue, "sliderHue", spinHue, "spinHue");
        chkDeinterlacing = named<QCheckBox>(pageEffect, "chkDeinterlacing");
        v->addWidget(chkDeinterlacing);
        v->addStretch(1);
    }

    // Watermark page.
    {
        auto* v = layoutOf<QVBoxLayout>(pageWatermark, 6);
        chkWatermarkEnable = named<QCheckBox>(pageWatermark, "chkWatermarkEnable");
        v->addWidget(chkWatermarkEnable);
        radioWatermarkText = named<QRadioButton>(pageWatermark, "radioWatermarkText");
        v->addWidget(radioWatermarkText);
        edtWatermarkText = named<QLineEdit>(pageWatermark, "edtWatermarkText");
        edtWatermarkText->setMaxLength(128);
        btnWatermarkTextFont = named<QToolButton>(pageWatermark, "btnWatermarkTextFont");
        btnWatermarkTextColor = named<QToolButton>(pageWatermark, "btnWatermarkTextColor");
        QHBoxLayout* text = indented(v);
        text->addWidget(edtWatermarkText, 1);
        text->addWidget(btnWatermarkTextFont);
        text->addWidget(btnWatermarkTextColor);
        radioWatermarkPic = named<QRadioButton>(pageWatermark, "radioWatermarkPic");
        v->addWidget(radioWatermarkPic);
        edtWatermarkPic = named<QLineEdit>(pageWatermark, "edtWatermarkPic");
        edtWatermarkPic->setReadOnly(true);
        btnWatermarkPicSel = named<QToolButton>(pageWatermark, "btnWatermarkPicSel");
        QHBoxLayout* pic = indented(v);
        pic->addWidget(edtWatermarkPic, 1);
        pic->addWidget(btnWatermarkPicSel);
        label_2 = named<QLabel>(pageWatermark, "label_2");
        v->addWidget(label_2);
        auto* grid = new QGridLayout;
        grid->setContentsMargins(kIndent, 0, 0, 0);
        int r = 0;
        for (auto [l, ln, s, sn] : { std::tuple { &label_14, "label_14", &spinWatermarkLeft, "spinWatermarkLeft" },
                                     { &label_15, "label_15", &spinWatermarkTop, "spinWatermarkTop" },
                                     { &label_18, "label_18", &spinWatermarkWidth, "spinWatermarkWidth" },
                                     { &label_19, "label_19", &spinWatermarkHeight, "spinWatermarkHeight" },
                                     { &label_16, "label_16", &spinWatermarkTransparent,
                                       "spinWatermarkTransparent" } }) {
            *l = named<QLabel>(pageWatermark, ln);
            *s = spinBox(pageWatermark, sn, 0, 0);
            grid->addWidget(*l, r, 0);
            grid->addWidget(*s, r, 1);
            (*l)->setBuddy(*s);
            ++r;
        }
        spinWatermarkTransparent->setRange(0, 99);
        v->addLayout(grid);
        v->addStretch(1);
    }

    // Audio page.
    {
        auto* v = layoutOf<QVBoxLayout>(pageAudio, 6);
        label = named<QLabel>(pageAudio, "label");
        v->addWidget(label);
        outputVolume = pageSlider(pageAudio, "outputVolume", 0, 200);
        outputVolume->setValue(100);
        spinOutputVolume = spinBox(pageAudio, "spinOutputVolume", 0, 200);
        spinOutputVolume->setSingleStep(1);
        spinOutputVolume->setValue(100);
        spinOutputVolume->setSuffix(QStringLiteral("%"));
        QHBoxLayout* h = indented(v);
        h->addWidget(outputVolume, 1);
        h->addWidget(spinOutputVolume);
        label->setBuddy(outputVolume);
        v->addStretch(1);
    }

    // Info box.
    frmSourceInfo = frame(frmEditCtrlBar, "frmSourceInfo");
    auto* infoFrame = layoutOf<QVBoxLayout>(frmSourceInfo);
    Info = named<QGroupBox>(frmSourceInfo, "Info");
    auto* info = layoutOf<QVBoxLayout>(Info, 2, 6);
    auto line = [&](QLabel*& l, const char* name, bool indent) {
        l = named<QLabel>(Info, name);
        if (indent)
            l->setIndent(10);
        info->addWidget(l);
    };
    line(label_7, "label_7", false);
    line(labelOrgResolution, "labelOrgResolution", true);
    line(labelOrgAspectRatio, "labelOrgAspectRatio", true);
    line(labelOrgChannels, "labelOrgChannels", true);
    line(labelInfoSperator, "labelInfoSperator", false);
    line(label_8, "label_8", false);
    line(labelOutResolution, "labelOutResolution", true);
    line(labelOutLREyeResolution, "labelOutLREyeResolution", true);
    line(labelOutAspectRatio, "labelOutAspectRatio", true);
    line(labelOutChannels, "labelOutChannels", true);
    infoFrame->addWidget(Info);
    ctrl->addWidget(frmSourceInfo);
    ctrl->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));
    frmEditCtrlButtonBox = frame(frmEditCtrlBar, "frmEditCtrlButtonBox");
    auto* box = layoutOf<QHBoxLayout>(frmEditCtrlButtonBox, 4);
    box->addStretch(1);
    btnApplyToAll = named<QToolButton>(frmEditCtrlButtonBox, "btnApplyToAll");
    btnRestoreDefaults = named<QToolButton>(frmEditCtrlButtonBox, "btnRestoreDefaults");
    box->addWidget(btnApplyToAll);
    box->addWidget(btnRestoreDefaults);
    ctrl->addWidget(frmEditCtrlButtonBox);
    columns->addWidget(frmEditCtrlBar);

    // Preview block.
    frmVideoPlayer = frame(this, "frmVideoPlayer");
    auto* player = layoutOf<QVBoxLayout>(frmVideoPlayer, 2, 2);
    frmPreview = frame(frmVideoPlayer, "frmPreview");
    auto* preview = layoutOf<QVBoxLayout>(frmPreview, 2);
    frmOrgVideoContainer = frame(frmPreview, "frmOrgVideoContainer");
    {
        auto* v = layoutOf<QVBoxLayout>(frmOrgVideoContainer);
        QFrame* labelFrame = frame(frmOrgVideoContainer, "frmOrgVideoLabel");
        auto* h = layoutOf<QHBoxLayout>(labelFrame);
        lblOriginalPreview = named<QLabel>(labelFrame, "lblOriginalPreview");
        h->addWidget(lblOriginalPreview);
        v->addWidget(labelFrame);
        QFrame* video = frame(frmOrgVideoContainer, "frmOrgVideo");
        auto* hv = layoutOf<QVBoxLayout>(video);
        frmOrgVideoViewer = named<OmVideoOperationViewer>(video, "frmOrgVideoViewer");
        frmOrgVideoViewer->setFocusPolicy(Qt::WheelFocus);
        frmOrgVideoViewer->setMinimumSize(320, 180);
        hv->addWidget(frmOrgVideoViewer);
        v->addWidget(video, 1);
    }
    preview->addWidget(frmOrgVideoContainer, 1);
    frmOutVideoContainer = frame(frmPreview, "frmOutVideoContainer");
    {
        auto* v = layoutOf<QVBoxLayout>(frmOutVideoContainer);
        QFrame* labelFrame = frame(frmOutVideoContainer, "frmOutVideoLabel");
        auto* h = layoutOf<QHBoxLayout>(labelFrame);
        lblOutputPreview = named<QLabel>(labelFrame, "lblOutputPreview");
        h->addWidget(lblOutputPreview);
        h->addStretch(1);
        cmbChildItem = named<QComboBox>(labelFrame, "cmbChildItem");
        cmbChildItem->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        h->addWidget(cmbChildItem, 1);
        v->addWidget(labelFrame);
        QFrame* video = frame(frmOutVideoContainer, "frmOutVideo");
        auto* hv = layoutOf<QVBoxLayout>(video);
        frmOutVideoViewer = named<OmVideoOperationViewer>(video, "frmOutVideoViewer");
        frmOutVideoViewer->setFocusPolicy(Qt::WheelFocus);
        frmOutVideoViewer->setMinimumSize(320, 180);
        hv->addWidget(frmOutVideoViewer);
        v->addWidget(video, 1);
    }
    preview->addWidget(frmOutVideoContainer, 1);
    player->addWidget(frmPreview, 1);

    frmPlayControls = frame(frmVideoPlayer, "frmPlayControls");
    auto* controls = layoutOf<QVBoxLayout>(frmPlayControls, 2);
    QFrame* seek = frame(frmPlayControls, "frmSeekBarBackGround");
    auto* seekLayout = layoutOf<QHBoxLayout>(seek);
    playSeekingBar = named<OmPlaySeekingBar>(seek, "playSeekingBar");
    playSeekingBar->setOrientation(Qt::Horizontal);
    seekLayout->addWidget(playSeekingBar);
    controls->addWidget(seek);
    QFrame* panel = frame(frmPlayControls, "frmControlPanel");
    auto* buttons = layoutOf<QHBoxLayout>(panel, 2);
    btnPlay = controlButton(panel, "btnPlay", QStyle::SP_MediaPlay);
    btnPause = controlButton(panel, "btnPause", QStyle::SP_MediaPause);
    btnStepFrame = controlButton(panel, "btnStepFrame", QStyle::SP_MediaSkipForward);
    btnStop = controlButton(panel, "btnStop", QStyle::SP_MediaStop);
    for (QToolButton* b : { btnPlay, btnPause, btnStepFrame, btnStop })
        buttons->addWidget(b);
    buttons->addStretch(1);
    btnSpeakerOn = controlButton(panel, "btnSpeakerOn", QStyle::SP_MediaVolume);
    btnSpeakerOff = controlButton(panel, "btnSpeakerOff", QStyle::SP_MediaVolumeMuted);
    previewVolumeSlider = new OmSlider(Qt::Horizontal, panel);
    previewVolumeSlider->setObjectName(QStringLiteral("previewVolume"));
    previewVolumeSlider->setRange(0, 100);
    previewVolumeSlider->setValue(50);
    previewVolumeSlider->setMaximumWidth(100);
    buttons->addWidget(btnSpeakerOn);
    buttons->addWidget(btnSpeakerOff);
    buttons->addWidget(previewVolumeSlider);
    buttons->addStretch(1);
    labelPlayPosition = named<QLabel>(panel, "labelPlayPosition");
    labelPlayPosition->setText(QStringLiteral("00:00:00/00:00:00"));
    buttons->addWidget(labelPlayPosition);
    controls->addWidget(panel);
    player->addWidget(frmPlayControls);
    columns->addWidget(frmVideoPlayer, 1);

    // Page buttons first, then the pages' controls in their order.
    QList<QWidget*> order { btn3D, btnCrop, btnEffect, btnWatermark, btnAudio,
                            chk3DEnable, radio3DAnaglyph, cmb3DAnaglyph, radio3DSplitScreen, radio3DSideHalf,
                            radio3DSide, radioTopBottomHalf, radioTopBottom, slider3DDepth, spin3DDepth,
                            chk3DSwitchLR, spinCropWidth, spinCropHeight, chkKeepAspectRatio, cmbAspectRatioMode,
                            spinCropLeft, spinCropTop, cmbZoomMode, sliderBrightness, spinBrightness,
                            sliderContrast, spinContrast, sliderSaturation, spinSaturation, sliderHue, spinHue,
                            chkDeinterlacing, chkWatermarkEnable, radioWatermarkText, edtWatermarkText,
                            btnWatermarkTextFont, btnWatermarkTextColor, radioWatermarkPic, edtWatermarkPic,
                            btnWatermarkPicSel, spinWatermarkLeft, spinWatermarkTop, spinWatermarkWidth,
                            spinWatermarkHeight, spinWatermarkTransparent, outputVolume, spinOutputVolume };
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    retranslateUi();
}

void CxVideoEditorEx::retranslateUi()
{
    btn3D->setText(tr("3D"));
    btnCrop->setText(tr("Crop"));
    btnEffect->setText(tr("Effect"));
    btnWatermark->setText(tr("Watermark"));
    btnAudio->setText(tr("Audio"));
    btnApplyToAll->setText(tr("Apply to All"));
    btnRestoreDefaults->setText(tr("Restore Defaults"));
    Info->setTitle(tr("Info"));
    label_7->setText(tr("Original"));
    label_8->setText(tr("Output"));
    if (!m_bLoaded) {
        for (QLabel* l : { labelOrgResolution, labelOutResolution })
            l->setText(tr("Resolution:"));
        for (QLabel* l : { labelOrgAspectRatio, labelOutAspectRatio })
            l->setText(tr("Aspect Ratio:"));
        for (QLabel* l : { labelOrgChannels, labelOutChannels })
            l->setText(tr("Channels:"));
        labelOutLREyeResolution->setText(tr("Left/Right Eye Size: 1920*1080"));
    }

    chk3DEnable->setText(tr("Enable 3D Settings"));
    radio3DAnaglyph->setText(tr("Anaglyph"));
    radio3DSplitScreen->setText(tr("Split Screen"));
    radio3DSideHalf->setText(tr("Side by Side(Half-Width)"));
    radio3DSide->setText(tr("Side by Side(Full)"));
    radioTopBottomHalf->setText(tr("Top and Bottom(Half-Height)"));
    radioTopBottom->setText(tr("Top and Bottom(Full)"));
    label_20->setText(tr("Depth:"));
    chk3DSwitchLR->setText(tr("Switch Left Right"));
    cmb3DAnaglyph->setAccessibleName(tr("Anaglyph Colors"));
    spin3DDepth->setAccessibleName(tr("Depth Value"));

    label_22->setText(tr("Crop Area Size:"));
    label_12->setText(tr("X"));
    chkKeepAspectRatio->setText(tr("Keep Aspect Ratio:"));
    label_13->setText(tr("Position of Crop Area:"));
    label_10->setText(tr("Left Margin:"));
    label_11->setText(tr("Top Margin:"));
    label_9->setText(tr("Zoom Mode:"));
    spinCropWidth->setAccessibleName(tr("Crop Area Width"));
    spinCropHeight->setAccessibleName(tr("Crop Area Height"));
    cmbAspectRatioMode->setAccessibleName(tr("Aspect Ratio"));
    {
        Guard guard(m_bCropGuard);
        const int aspect = m_nCropAspectMode;
        cmbAspectRatioMode->clear();
        cmbAspectRatioMode->addItem(tr("Original"), 0);
        cmbAspectRatioMode->addItem(tr("Crop area"), 1);
        cmbAspectRatioMode->addItem(QStringLiteral("16:9"), 2);
        cmbAspectRatioMode->addItem(QStringLiteral("4:3"), 3);
        selectData(cmbAspectRatioMode, aspect);
        const int zoom = m_pInput ? m_pInput->zoomMode : 1;
        cmbZoomMode->clear();
        cmbZoomMode->addItem(tr("Letterbox"), 1);
        cmbZoomMode->addItem(tr("Medium"), 5);
        cmbZoomMode->addItem(tr("Pan & Scan"), 4);
        cmbZoomMode->addItem(tr("Full"), 0);
        selectData(cmbZoomMode, m_bLoaded ? zoom : 1);
    }

    label_3->setText(tr("Brightness:"));
    label_4->setText(tr("Contrast:"));
    label_5->setText(tr("Saturation:"));
    label_17->setText(tr("Hue:"));
    chkDeinterlacing->setText(tr("Deinterlacing"));
    // The labels name the sliders; the number boxes beside them are named apart.
    spinBrightness->setAccessibleName(tr("Brightness Value"));
    spinContrast->setAccessibleName(tr("Contrast Value"));
    spinSaturation->setAccessibleName(tr("Saturation Value"));
    spinHue->setAccessibleName(tr("Hue Value"));

    chkWatermarkEnable->setText(tr("Enable watermark"));
    radioWatermarkText->setText(tr("Text:"));
    btnWatermarkTextFont->setText(tr("T"));
    btnWatermarkTextFont->setToolTip(tr("Select watermark text font"));
    btnWatermarkTextColor->setText(tr("C"));
    btnWatermarkTextColor->setToolTip(tr("Select watermark text color"));
    radioWatermarkPic->setText(tr("Picture:"));
    btnWatermarkPicSel->setText(tr("..."));
    btnWatermarkPicSel->setToolTip(tr("Select watermark picture"));
    label_2->setText(tr("Watermark Area:"));
    label_14->setText(tr("Left:"));
    label_15->setText(tr("Top:"));
    label_18->setText(tr("Width:"));
    label_19->setText(tr("Height:"));
    label_16->setText(tr("Transparency:"));
    edtWatermarkText->setAccessibleName(tr("Watermark Text"));
    edtWatermarkPic->setAccessibleName(tr("Watermark Picture"));

    label->setText(tr("Volume:"));
    spinOutputVolume->setAccessibleName(tr("Volume Value"));

    lblOriginalPreview->setText(tr("Original Preview"));
    lblOutputPreview->setText(tr("Output Preview"));
    btnPlay->setToolTip(tr("Play"));
    btnPause->setToolTip(tr("Pause"));
    btnStepFrame->setToolTip(tr("Step frame"));
    btnStop->setToolTip(tr("Stop"));
    btnSpeakerOn->setToolTip(tr("Mute"));
    btnSpeakerOff->setToolTip(tr("Enable sound"));
    previewVolumeSlider->setToolTip(tr("%1%").arg(previewVolumeSlider->value()));
    OmAccessibleNames::nameAfterToolTips({ btnPlay, btnPause, btnStepFrame, btnStop, btnSpeakerOn, btnSpeakerOff });
    frmOutVideoViewer->setAccessibleName(lblOutputPreview->text());
    playSeekingBar->setAccessibleName(tr("Position"));
    previewVolumeSlider->setAccessibleName(tr("Preview Volume"));
}

void CxVideoEditorEx::fillAnaglyphCombo()
{
    static const struct
    {
        int code;
        const char* text;
    } entries[] = {
        { 10, QT_TR_NOOP("Red/cyan anaglyph, monochrome") },
        { 11, QT_TR_NOOP("Red/cyan anaglyph, half color") },
        { 12, QT_TR_NOOP("Red/cyan anaglyph, full color") },
        { 13, QT_TR_NOOP("Red/cyan anaglyph, high quality Dubois") },
        { 14, QT_TR_NOOP("Green/magenta anaglyph, monochrome") },
        { 15, QT_TR_NOOP("Green/magenta anaglyph, half color") },
        { 16, QT_TR_NOOP("Green/magenta anaglyph, full color") },
        { 17, QT_TR_NOOP("Amber/blue anaglyph, monochrome") },
        { 18, QT_TR_NOOP("Amber/blue anaglyph, half color") },
        { 19, QT_TR_NOOP("Amber/blue anaglyph, full color") },
    };
    Guard guard(m_b3DGuard);
    const QVariant current = cmb3DAnaglyph->currentData();
    cmb3DAnaglyph->clear();
    for (const auto& e : entries) {
        const QString text = tr(e.text);
        cmb3DAnaglyph->addItem(text, e.code);
        cmb3DAnaglyph->setItemData(cmb3DAnaglyph->count() - 1, text, Qt::ToolTipRole);
    }
    selectData(cmb3DAnaglyph, current.isValid() ? current.toInt() : 12);
}

void CxVideoEditorEx::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        fillAnaglyphCombo();
        if (m_bLoaded) {
            showSourceInfo(m_bMultiChild ? nullptr : m_pInput.get());
            showOutputInfo(m_pInput.get(), m_bHasOutput ? m_pOutput.get() : nullptr);
        }
    }
    QFrame::changeEvent(event);
}

void CxVideoEditorEx::connectSignals()
{
    connect(btn3D, &QToolButton::clicked, this, &CxVideoEditorEx::onShow3DPage);
    connect(btnCrop, &QToolButton::clicked, this, &CxVideoEditorEx::onShowCropPage);
    connect(btnEffect, &QToolButton::clicked, this, &CxVideoEditorEx::onShowEffectPage);
    connect(btnWatermark, &QToolButton::clicked, this, &CxVideoEditorEx::onShowWatermarkPage);
    connect(btnAudio, &QToolButton::clicked, this, &CxVideoEditorEx::onShowAudioPage);
    connect(cmbChildItem, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CxVideoEditorEx::onPreviewChildItemChanged);
    connect(btnApplyToAll, &QToolButton::clicked, this, &CxVideoEditorEx::onBtnApplyToAllClicked);
    connect(btnRestoreDefaults, &QToolButton::clicked, this, &CxVideoEditorEx::onBtnRestoreDefaultsClicked);

    connect(btnPlay, &QToolButton::clicked, this, &CxVideoEditorEx::onBtnPlayClicked);
    connect(btnPause, &QToolButton::clicked, this, &CxVideoEditorEx::onBtnPauseClicked);
    connect(btnStepFrame, &QToolButton::clicked, this, &CxVideoEditorEx::onBtnStepFrameClicked);
    connect(btnStop, &QToolButton::clicked, this, &CxVideoEditorEx::onBtnStopClicked);
    connect(btnSpeakerOn, &QToolButton::clicked, this, &CxVideoEditorEx::onBtnSpeakerOnClicked);
    connect(btnSpeakerOff, &QToolButton::clicked, this, &CxVideoEditorEx::onBtnSpeakerOffClicked);
    connect(previewVolumeSlider, &QSlider::valueChanged, this, &CxVideoEditorEx::onPreviewVolumeChanged);
    connect(playSeekingBar, &QSlider::actionTriggered, this, &CxVideoEditorEx::onPlaySeekingBarPlayPosPreChanged);
    connect(playSeekingBar, &QSlider::valueChanged, this, &CxVideoEditorEx::onPlaySeekingBarPlayPosChanged);

    connect(chk3DEnable, &QCheckBox::stateChanged, this, &CxVideoEditorEx::on3DEnableStateChanged);
    connect(radio3DAnaglyph, &QRadioButton::toggled, this, &CxVideoEditorEx::on3DOutputTypeChanged);
    connect(radio3DSplitScreen, &QRadioButton::toggled, this, &CxVideoEditorEx::on3DOutputTypeChanged);
    connect(cmb3DAnaglyph, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CxVideoEditorEx::on3DSettingChanged);
    for (QRadioButton* b : { radio3DSideHalf, radio3DSide, radioTopBottomHalf, radioTopBottom })
        connect(b, &QRadioButton::toggled, this, &CxVideoEditorEx::on3DSettingChanged);
    connect(chk3DSwitchLR, &QCheckBox::stateChanged, this, &CxVideoEditorEx::on3DSettingChanged);
    connect(slider3DDepth, &QSlider::valueChanged, this, &CxVideoEditorEx::onSlider3DDepthChanged);
    connect(spin3DDepth, qOverload<int>(&QSpinBox::valueChanged), this, &CxVideoEditorEx::onSpin3DDepthChanged);

    connect(spinCropLeft, qOverload<int>(&QSpinBox::valueChanged), this, &CxVideoEditorEx::onSpinCropLeftChanged);
    connect(spinCropTop, qOverload<int>(&QSpinBox::valueChanged), this, &CxVideoEditorEx::onSpinCropTopChanged);
    connect(spinCropWidth, qOverload<int>(&QSpinBox::valueChanged), this, &CxVideoEditorEx::onSpinCropWidthChanged);
    connect(spinCropHeight, qOverload<int>(&QSpinBox::valueChanged), this,
            &CxVideoEditorEx::onSpinCropHeightChanged);
    connect(cmbZoomMode, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CxVideoEditorEx::onZoomModeCurrendIndexChanged);
    connect(chkKeepAspectRatio, &QCheckBox::stateChanged, this, &CxVideoEditorEx::onKeepAspectRatioStateChanged);
    connect(cmbAspectRatioMode, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CxVideoEditorEx::onAspectRatioModeCurrentIndexChanged);
    connect(frmOrgVideoViewer, &OmVideoOperationViewer::focusRectChanged, this,
            &CxVideoEditorEx::onOrgVideoFocusRectChanged);

    connect(sliderBrightness, &QSlider::valueChanged, this, &CxVideoEditorEx::onSliderBrightnessChanged);
    connect(spinBrightness, qOverload<int>(&QSpinBox::valueChanged), this, &CxVideoEditorEx::onSpinBrightnessChanged);
    connect(sliderContrast, &QSlider::valueChanged, this, &CxVideoEditorEx::onSliderContrastChanged);
    connect(spinContrast, qOverload<int>(&QSpinBox::valueChanged), this, &CxVideoEditorEx::onSpinContrastChanged);
    connect(sliderSaturation, &QSlider::valueChanged, this, &CxVideoEditorEx::onSliderSaturationChanged);
    connect(spinSaturation, qOverload<int>(&QSpinBox::valueChanged), this,
            &CxVideoEditorEx::onSpinSaturationChanged);
    connect(sliderHue, &QSlider::valueChanged, this, &CxVideoEditorEx::onSliderHueChanged);
    connect(spinHue, qOverload<int>(&QSpinBox::valueChanged), this, &CxVideoEditorEx::onSpinHueChanged);
    connect(chkDeinterlacing, &QCheckBox::stateChanged, this, &CxVideoEditorEx::onEffectSettingChanged);
    connect(outputVolume, &QSlider::valueChanged, this, &CxVideoEditorEx::onSliderOutputVolumeChanged);
    connect(spinOutputVolume, qOverload<int>(&QSpinBox::valueChanged), this,
            &CxVideoEditorEx::onSpinOutputVolumeChanged);

    connect(chkWatermarkEnable, &QCheckBox::stateChanged, this, &CxVideoEditorEx::onChkWatermarkEnableStateChanged);
    connect(radioWatermarkText, &QRadioButton::toggled, this, &CxVideoEditorEx::onRadioWatermarkTextToggled);
    connect(radioWatermarkPic, &QRadioButton::toggled, this, &CxVideoEditorEx::onRadioWatermarkPicToggled);
    connect(edtWatermarkText, &QLineEdit::textEdited, this, &CxVideoEditorEx::onEdtWatermarkTextEdited);
    connect(btnWatermarkTextFont, &QToolButton::clicked, this, &CxVideoEditorEx::onBtnWatermarkTextFontClicked);
    connect(btnWatermarkTextColor, &QToolButton::clicked, this, &CxVideoEditorEx::onBtnWatermarkTextColorClicked);
    connect(btnWatermarkPicSel, &QToolButton::clicked, this, &CxVideoEditorEx::onBtnWatermarkPicSelClicked);
    connect(spinWatermarkLeft, qOverload<int>(&QSpinBox::valueChanged), this,
            &CxVideoEditorEx::onSpinWatermarkLeftChanged);
    connect(spinWatermarkTop, qOverload<int>(&QSpinBox::valueChanged), this,
            &CxVideoEditorEx::onSpinWatermarkTopChanged);
    connect(spinWatermarkWidth, qOverload<int>(&QSpinBox::valueChanged), this,
            &CxVideoEditorEx::onSpinWatermarkWidthChanged);
    connect(spinWatermarkHeight, qOverload<int>(&QSpinBox::valueChanged), this,
            &CxVideoEditorEx::onSpinWatermarkHeightChanged);
    connect(spinWatermarkTransparent, qOverload<int>(&QSpinBox::valueChanged), this,
            &CxVideoEditorEx::onSpinWatermarkTransparentChanged);
    connect(frmOutVideoViewer, &OmVideoOperationViewer::focusRectChanged, this,
            &CxVideoEditorEx::onOutVideoFocusRectChanged);
}

// --- pages -----------------------------------------------------------------------

void CxVideoEditorEx::showPageWidget(QWidget* page)
{
    if (!page)
        return;
    stackedWidget->setCurrentWidget(page);
    btn3D->setChecked(page == page3D);
    btnCrop->setChecked(page == pageCrop);
    btnEffect->setChecked(page == pageEffect);
    btnWatermark->setChecked(page == pageWatermark);
    btnAudio->setChecked(page == pageAudio);
    frmOrgVideoContainer->setVisible(page == pageCrop || page == pageEffect);
    btnApplyToAll->setVisible(page == pageEffect || page == pageWatermark);
}

void CxVideoEditorEx::onShow3DPage() { showPageWidget(page3D); }
void CxVideoEditorEx::onShowCropPage() { showPageWidget(pageCrop); }
void CxVideoEditorEx::onShowEffectPage() { showPageWidget(pageEffect); }
void CxVideoEditorEx::onShowWatermarkPage() { showPageWidget(pageWatermark); }
void CxVideoEditorEx::onShowAudioPage() { showPageWidget(pageAudio); }

int CxVideoEditorEx::currentPage() const
{
    QWidget* page = stackedWidget->currentWidget();
    if (page == page3D)
        return Page3D;
    if (page == pageCrop)
        return PageCrop;
    if (page == pageEffect)
        return PageEffect;
    if (page == pageWatermark)
        return PageWatermark;
    if (page == pageAudio)
        return PageAudio;
    return PageNone;
}

bool CxVideoEditorEx::isPageEnabled(int page) const
{
    switch (page) {
    case Page3D:
        return page3D->isEnabled();
    case PageCrop:
        return pageCrop->isEnabled();
    case PageEffect:
        return pageEffect->isEnabled();
    case PageWatermark:
        return pageWatermark->isEnabled();
    case PageAudio:
        return pageAudio->isEnabled();
    default:
        return false;
    }
}

void CxVideoEditorEx::setCurrentPage(int page)
{
    switch (page) {
    case Page3D:
        showPageWidget(page3D);
        break;
    case PageCrop:
        showPageWidget(pageCrop);
        break;
    case PageEffect:
        showPageWidget(pageEffect);
        break;
    case PageWatermark:
        showPageWidget(pageWatermark);
        break;
    case PageAudio:
        showPageWidget(pageAudio);
        break;
    default:
        break;
    }
}

void CxVideoEditorEx::updatePageStates(bool none)
{
    CxVideoModelItem* entry = none ? nullptr : currentItem();
    const bool can3D = entry && m_pModel->is3DEditCanPerformed(entry);
    const bool canVideo = entry && m_pModel->isVideoEditCanPerformed(entry);
    const bool canAudio = entry && m_pModel->isAudioEditCanPerformed(entry);
    btn3D->setEnabled(can3D);
    page3D->setEnabled(can3D);
    for (QWidget* w : { static_cast<QWidget*>(btnCrop), static_cast<QWidget*>(btnEffect),
                        static_cast<QWidget*>(btnWatermark), pageCrop, pageEffect, pageWatermark })
        w->setEnabled(canVideo);
    btnAudio->setEnabled(canAudio);
    pageAudio->setEnabled(canAudio);

    QWidget* shown = stackedWidget->currentWidget();
    if ((can3D || canVideo || canAudio) && (!shown->isEnabled() || shown == pageNone)) {
        if (can3D)
            showPageWidget(page3D);
        else if (canVideo)
            showPageWidget(pageCrop);
        else
            showPageWidget(pageAudio);
    }
    const bool enabled = stackedWidget->currentWidget()->isEnabled() && stackedWidget->currentWidget() != pageNone;
    btnApplyToAll->setEnabled(enabled);
    btnRestoreDefaults->setEnabled(enabled);
}

// --- the entry ---------------------------------------------------------------------

CxVideoModelItem* CxVideoEditorEx::currentItem() const
{
    if (!m_pModel || !m_itemIndex.isValid())
        return nullptr;
    CxVideoModelItem* entry = m_pModel->itemByModelIndex(m_itemIndex);
    return entry && m_pModel->isItemValid(entry) ? entry : nullptr;
}

bool CxVideoEditorEx::resolveEditSource(CxVideoModelItem* entry, int& childIndex, EditSource& source) const
{
    source = EditSource();
    if (!entry)
        return false;
    CxVideoModelItem* edited = entry;
    if (!entry->input()) {
        const int count = entry->itemCount();
        if (entry->itemType() == CxVideoModelItem::Type_MergedItem) {
            if (childIndex < 0 || childIndex >= count) {
                childIndex = firstChildWithVideo(entry);
                if (childIndex < 0)
                    childIndex = 0;
            }
        } else if (isMergingTrimItem(entry)) {
            if (childIndex < 0 || childIndex >= count)
                childIndex = 0;
        } else {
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
    if (owner->outputCount(false) == 0) {
        CxVideoModelItem* parent = owner->parentItem();
        const bool mergedChild = owner->itemType() == CxVideoModelItem::Type_MediaInput && parent
                                 && parent->itemType() == CxVideoModelItem::Type_MergedItem;
        const bool trimSegment = owner->itemType() == CxVideoModelItem::Type_TrimMediaItem && isMergingTrimItem(parent);
        if (!mergedChild && !trimSegment)
            return false;
        owner = parent;
    }
    source.output = owner->output(0, false);
    return source.input && source.crop && source.watermark && source.output;
}

bool CxVideoEditorEx::loadEditData()
{
    CxVideoModelItem* entry = currentItem();
    if (!entry)
        return false;
    std::memset(static_cast<void*>(m_pOutput.get()), 0, sizeof(COOutput));
    m_bHasOutput = false;
    EditSource source;
    if (!resolveEditSource(entry, m_nChildIndex, source))
        return false;
    m_bMultiChild = source.multiChild;
    *m_pOutput = *source.output;
    m_bHasOutput = true;

    *m_pInput = *source.input;
    if (m_pInput->trimLength < 0.5)
        m_pInput->trimLength = m_pInput->mediaInfo.duration;
    m_bKeepAspect = source.crop->keepAspect;
    m_nCropAspectMode = source.crop->aspectMode;

    m_pInput->watermark.imagePath = 0;
    const CxWatermarkHelper& theirs = *source.watermark;
    m_watermark.enabled = theirs.enabled;
    m_watermark.isText = theirs.isText;
    m_watermark.text = theirs.text;
    m_watermark.font = theirs.font;
    m_watermark.color = theirs.color;
    const bool copied = m_watermark.copyTextMarkFile(theirs);
    m_watermark.picturePath = theirs.picturePath;
    m_bTextMarkFailed = false;
    // Without a picture of its own the entry's text is drawn again, so the
    // previous entry's text never shows here; the rectangle stays as stored.
    if (!copied && m_watermark.isText && !m_watermark.text.isEmpty()) {
        m_bColorPick = true;
        makeTextMarkPicture();
        m_bColorPick = false;
    }
    setActiveWatermarkPath();
    m_watermark.takePlaceFrom(theirs);
    return true;
}

void CxVideoEditorEx::setActiveWatermarkPath()
{
    m_pInput->watermark.imagePath = 0;
    m_watermark.activePath.clear();
    if (!m_watermark.enabled)
        return;
    if (m_watermark.isText) {
        if (!m_watermark.text.isEmpty() && !m_watermark.textMarkFile.isEmpty() && !m_bTextMarkFailed)
            m_pInput->watermark.imagePath = m_watermark.setActivePath(m_watermark.textMarkFile);
    } else if (!m_watermark.picturePath.isEmpty()) {
        m_pInput->watermark.imagePath = m_watermark.setActivePath(m_watermark.picturePath);
    }
}

bool CxVideoEditorEx::loadItem(CxVideoModelItem* entry)
{
    if (!entry || !entry->model())
        return false;
    CxVideoModel* model = entry->model();
    if (m_pModel != model) {
        if (m_pModel)
            m_pModel->disconnect(this);
        m_pModel = model;
        // An entry that leaves the list takes its edits with it.
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this] {
            if (m_bLoaded && !currentItem()) {
                discardPreview();
                fillPanel(true);
            }
        });
    }
    m_itemIndex = QPersistentModelIndex(model->itemIndex(entry, 0));
    m_nChildIndex = -1;
    m_bMultiChild = false;
    {
        Guard guard(m_bChildListGuard);
        cmbChildItem->clear();
    }
    const bool loaded = m_itemIndex.isValid() && loadEditData();
    if (loaded && m_bMultiChild) {
        Guard guard(m_bChildListGuard);
        for (int i = 0; i < entry->itemCount(); ++i) {
            CxVideoModelItem* child = entry->item(i);
            const QString name = child ? child->name() : QString();
            cmbChildItem->addItem(name);
            cmbChildItem->setItemData(i, name, Qt::ToolTipRole);
        }
        cmbChildItem->setCurrentIndex(m_nChildIndex);
    }
    fillPanel(!loaded);
    return loaded;
}

void CxVideoEditorEx::fillPanel(bool empty)
{
    m_bLoaded = !empty;
    if (empty) {
        updatePageStates(true);
        const QString dash = QStringLiteral(" -");
        labelOrgResolution->setText(tr("Resolution:") + dash);
        labelOrgAspectRatio->setText(tr("Aspect Ratio:") + dash);
        labelOrgChannels->setText(tr("Channels:") + dash);
        labelOutResolution->setText(tr("Resolution:") + dash);
        labelOutLREyeResolution->setText(tr("Left/Right Eye Size:") + dash);
        labelOutAspectRatio->setText(tr("Aspect Ratio:") + dash);
        labelOutChannels->setText(tr("Channels:") + dash);
        cmbChildItem->hide();
        btnPlay->setEnabled(false);
        playSeekingBar->setRange(0, 1);
        playSeekingBar->setUsableRange(0, 0);
        playSeekingBar->setValue(0);
        playSeekingBar->setEnabled(false);
        labelPlayPosition->setText(QStringLiteral("00:00:00/00:00:00"));
        for (OmVideoOperationViewer* v : { frmOrgVideoViewer, frmOutVideoViewer }) {
            v->setShowFocusZone(false);
            v->setShowStaticPicture(false);
        }
        return;
    }
    updatePageStates(false);
    showSourceInfo(m_bMultiChild ? nullptr : m_pInput.get());
    showOutputInfo(m_pInput.get(), m_pOutput.get());
    cmbChildItem->setVisible(m_bMultiChild);
    btnPlay->setEnabled(true);
    prepareSeekingBar();
    set3DSettings(m_pInput->video3D.outputType, m_pInput->video3D.depth, m_pInput->video3D.switchLeftRight != 0);
    update3DControls();
    fillCropPage();
    fillEffectPage();
    m_nOutputWidth = m_pOutput->width;
    m_nOutputHeight = m_pOutput->height;
    if (m_pOutput->audioFormat == 1 || m_nOutputWidth == 0 || m_nOutputHeight == 0) {
        m_nOutputWidth = sourceWidth();
        m_nOutputHeight = sourceHeight();
    }
    fillWatermarkPage();
    fillAudioPage();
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
        labelOrgResolution->setText(tr("Resolution:") + QStringLiteral(" %1*%2").arg(info.width).arg(info.height));
        if (info.display_aspect_num != 0 && info.display_aspect_den != 0)
            labelOrgAspectRatio->setText(tr("Aspect Ratio:")
                                         + QStringLiteral(" %1:%2").arg(info.display_aspect_num).arg(info.display_aspect_den));
        else
            labelOrgAspectRatio->setText(tr("Aspect Ratio:") + dash);
    } else {
        labelOrgResolution->setText(tr("Resolution:") + dash);
        labelOrgAspectRatio->setText(tr("Aspect Ratio:") + dash);
    }
    QString channels = dash;
    if (record && record->audioStream != -1) {
        if (record->hasTitleTracks) {
            // The stream number picks a title track; one outside the list has none.
            const int track = record->audioStream;
            const int count = qBound(0, record->titleTrackCount, 8);
            if (track >= 0 && track < count && record->titleTracks[track].mediaInfo.audio_count > 0)
                channels = QStringLiteral(" %1").arg(record->titleTracks[track].mediaInfo.audios[0].channels);
        } else {
            const int count = qBound(0, record->mediaInfo.audio_count, 64);
            for (int i = 0; i < count; ++i) {
                // The list keeps the container's stream index as the stream number.
                if (record->mediaInfo.audios[i].stream_index == record->audioStream) {
                    channels = QStringLiteral(" %1").arg(record->mediaInfo.audios[i].channels);
                    break;
                }
            }
        }
    }
    labelOrgChannels->setText(tr("Channels:") + channels);
}

void CxVideoEditorEx::showOutputInfo(const CIInput* record, const COOutput* output)
{
    const QString dash = QStringLiteral(" -");
    if (!output || output->audioFormat == 1) {
        labelOutResolution->setText(tr("Resolution:") + dash);
        labelOutAspectRatio->setText(tr("Aspect Ratio:") + dash);
        labelOutLREyeResolution->setText(tr("Left/Right Eye Size:") + dash);
        labelOutLREyeResolution->setVisible(!output || output->audioFormat != 2);
        labelOutChannels->setText(tr("Channels:") + dash);
        return;
    }
    const int w = output->width;
    const int h = output->height;
    const bool sized = w != 0 || h != 0;
    const int type = record->video3D.outputType;
    const bool active3D = (record->editFlags & Edit3D) && type != 0;
    const QString size = QStringLiteral(" %1*%2");
    if (active3D && sized) {
        const QSize frame(type == 1 ? 2 * w : w, type == 3 ? 2 * h : h);
        const QSize eye(type == 2 ? w / 2 : w, type == 4 ? h / 2 : h);
        labelOutResolution->setText(tr("Resolution:") + size.arg(frame.width()).arg(frame.height()));
        labelOutLREyeResolution->setText(tr("Left/Right Eye Size:") + size.arg(eye.width()).arg(eye.height()));
    } else if (active3D) {
        labelOutResolution->setText(tr("Resolution:") + size.arg(sourceWidth()).arg(sourceHeight()));
        labelOutLREyeResolution->setText(tr("Left/Right Eye Size:") + dash);
    } else {
        labelOutResolution->setText(tr("Resolution:")
                                    + (sized ? size.arg(w).arg(h) : size.arg(sourceWidth()).arg(sourceHeight())));
        labelOutLREyeResolution->setText(tr("Left/Right Eye Size:") + dash);
    }
    labelOutLREyeResolution->setVisible(output->audioFormat != 2);
    if (!sized) {
        labelOutAspectRatio->setText(tr("Aspect Ratio:")
                                     + QStringLiteral(" %1:%2")
                                           .arg(record->mediaInfo.display_aspect_num)
                                           .arg(record->mediaInfo.display_aspect_den));
    } else {
        const QSize ratio = reduceRatio(w, h);
        labelOutAspectRatio->setText(tr("Aspect Ratio:") + QStringLiteral(" %1:%2").arg(ratio.width()).arg(ratio.height()));
    }
    labelOutChannels->setVisible(output->audioFormat != 2);
    labelOutChannels->setText(tr("Channels:") + QStringLiteral(" %1").arg(output->channels));
}

bool CxVideoEditorEx::isSettingChanged()
{
    CxVideoModelItem* entry = currentItem();
    if (!m_bLoaded || !entry)
        return false;
    int child = m_nChildIndex;
    EditSource source;
    if (!resolveEditSource(entry, child, source))
        return false;
    const CIInput& theirs = *source.input;
    const CIInput& ours = *m_pInput;
    if (page3D->isEnabled()
        && (ours.video3D.outputType != theirs.video3D.outputType || ours.video3D.depth != theirs.video3D.depth
            || ours.video3D.switchLeftRight != theirs.video3D.switchLeftRight))
        return true;
    if (pageCrop->isEnabled()) {
        if (ours.crop.left != theirs.crop.left || ours.crop.top != theirs.crop.top
            || ours.crop.width != theirs.crop.width || ours.crop.height != theirs.crop.height
            || ours.zoomMode != theirs.zoomMode || m_bKeepAspect != source.crop->keepAspect
            || (m_bKeepAspect && m_nCropAspectMode != source.crop->aspectMode))
            return true;
    }
    if (pageEffect->isEnabled()
        && (ours.effect.brightness != theirs.effect.brightness || ours.effect.contrast != theirs.effect.contrast
            || ours.effect.hue != theirs.effect.hue || ours.effect.saturation != theirs.effect.saturation
            || ours.effect.deinterlace != theirs.effect.deinterlace))
        return true;
    if (pageWatermark->isEnabled()) {
        const CxWatermarkHelper& mark = *source.watermark;
        const AVWaterMark& a = ours.watermark;
        const AVWaterMark& b = theirs.watermark;
        if (m_watermark.enabled != mark.enabled || a.x != b.x || a.y != b.y || a.width != b.width
            || a.height != b.height || a.transparency != b.transparency)
            return true;
        if (m_watermark.enabled) {
            if (m_watermark.isText != mark.isText)
                return true;
            if (!m_watermark.isText && m_watermark.picturePath != mark.picturePath)
                return true;
            if (m_watermark.isText
                && (m_watermark.text != mark.text || m_watermark.font != mark.font || m_watermark.color != mark.color))
                return true;
        }
    }
    if (pageAudio->isEnabled() && ours.effect.volume != theirs.effect.volume)
        return true;
    return false;
}

void CxVideoEditorEx::updateWatermarkFractions()
{
    // A broken probe gives no frame: the fractions stay as they were.
    if (m_nOutputWidth <= 0 || m_nOutputHeight <= 0)
        return;
    const AVWaterMark& mark = m_pInput->watermark;
    m_watermark.x = double(mark.x) / m_nOutputWidth;
    m_watermark.y = double(mark.y) / m_nOutputHeight;
    m_watermark.width = double(mark.width) / m_nOutputWidth;
    m_watermark.height = double(mark.height) / m_nOutputHeight;
}

bool CxVideoEditorEx::applySettings()
{
    CxVideoModelItem* entry = currentItem();
    if (!m_bLoaded || !entry)
        return false;
    auto copy = std::make_unique<CIInput>(*m_pInput);
    int flags = 0;
    if (page3D->isEnabled())
        flags |= Edit3D;
    if (pageCrop->isEnabled())
        flags |= EditCrop;
    if (pageEffect->isEnabled() || pageAudio->isEnabled())
        flags |= EditEffect;
    if (pageWatermark->isEnabled()) {
        flags |= EditWatermark;
        updateWatermarkFractions();
    }
    copy->editFlags = flags;
    CxCropHelper crop;
    crop.keepAspect = m_bKeepAspect;
    crop.aspectMode = m_nCropAspectMode;
    return entry->updateInputData(copy.get(), &crop, &m_watermark);
}

void CxVideoEditorEx::onBtnApplyToAllClicked()
{
    if (!m_pModel || !m_bLoaded)
        return;
    QWidget* page = stackedWidget->currentWidget();
    if (!page || !page->isEnabled())
        return;
    if (OmMessageBox::question(this, tr("Edit"), tr("Are you sure you want to apply the settings to all items?"),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::Cancel)
        != QMessageBox::Yes)
        return;
    if (page == pageEffect) {
        m_pModel->applyEffect2All(m_pInput.get(), false);
    } else if (page == pageWatermark) {
        updateWatermarkFractions();
        m_pModel->applyWatermark2All(m_pInput.get(), &m_watermark);
    } else {
        return;
    }
    emit editSettingChanged();
}

void CxVideoEditorEx::onBtnRestoreDefaultsClicked()
{
    QWidget* page = stackedWidget->currentWidget();
    if (!page || !page->isEnabled())
        return;
    if (page == page3D)
        on3DSettingReset();
    else if (page == pageCrop)
        onCropSettingReset();
    else if (page == pageEffect)
        onEffectSettingReset();
    else if (page == pageWatermark)
        onWatermarkSettingReset();
    else if (page == pageAudio)
        onAudioSettingReset();
}

void CxVideoEditorEx::onAllSettingReset()
{
    if (page3D->isEnabled())
        on3DSettingReset();
    if (pageCrop->isEnabled())
        onCropSettingReset();
    if (pageEffect->isEnabled())
        onEffectSettingReset();
    if (pageWatermark->isEnabled())
        onWatermarkSettingReset();
    if (pageAudio->isEnabled())
        onAudioSettingReset();
}

void CxVideoEditorEx::onPreviewChildItemChanged(int nIndex)
{
    if (m_bChildListGuard || !m_bMultiChild || nIndex == m_nChildIndex || nIndex < 0)
        return;
    int depth = 0;
    bool swap = false;
    const int type = read3DSettings(depth, swap);
    discardPreview();
    m_nChildIndex = nIndex;
    const bool loaded = loadEditData();
    m_pInput->video3D.outputType = type;
    m_pInput->video3D.depth = depth;
    m_pInput->video3D.switchLeftRight = swap ? 1 : 0;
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
    playSeekingBar->setRange(0, duration);
    playSeekingBar->setUsableRange(start, start + wholeSeconds(m_pInput->trimLength));
    playSeekingBar->setValue(start);
    updatePlayPosition(start, duration);
    playSeekingBar->setEnabled(false);
}

void CxVideoEditorEx::prepareViewers()
{
    m_sourceHint = m_outputHint = m_previewVideoSize = QSize(100, 100);
    frmOrgVideoViewer->reset();
    frmOutVideoViewer->reset();
    const AVFileMediaInfo& info = m_pInput->mediaInfo;
    const QSize sourceFrame(info.width, info.height);
    const bool video = hasVideo();
    if (video) {
        m_sourceHint = frmOrgVideoViewer->calcVideoHint(frmOutVideoViewer->width(), sourceFrame,
                                                        info.display_aspect_num, info.display_aspect_den);
        bool is3D = false, topBottom = false, half = false;
        CxTranscoder::getOutput3DScreenInfo(m_pInput->video3D.inputType, is3D, topBottom, half);
        frmOrgVideoViewer->setInputVideo(m_sourceHint, is3D, topBottom, half);
        const CICrop& c = m_pInput->crop;
        frmOrgVideoViewer->setLogicVideo(sourceFrame, info.display_aspect_num, info.display_aspect_den,
                                         inclusiveRect(c.left, c.top, c.width, c.height), QSize(kMinCrop, kMinCrop));
        onProcKeepAspectRatio(true);
        m_previewVideoSize = QSize(info.width & ~7, info.height & ~3);
    }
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
            logic = QSize(m_nOutputWidth, m_nOutputHeight);
            aspectW = m_pOutput->displayRatioWidth;
            aspectH = m_pOutput->displayRatioHeight;
            if (aspectW == 0 || aspectH == 0) {
                aspectW = info.display_aspect_num;
                aspectH = info.display_aspect_den;
            }
        }
        m_outputHint = frmOutVideoViewer->calcVideoHint(logic, aspectW, aspectH);
        frmOutVideoViewer->setInputVideo(m_outputHint, is3D, topBottom, half);
        const AVWaterMark& w = m_pInput->watermark;
        frmOutVideoViewer->setLogicVideo(logic, aspectW, aspectH, inclusiveRect(w.x, w.y, w.width, w.height),
                                         QSize(kMinCrop, kMinCrop));
    }
    frmOutVideoViewer->setMaskUnfocusZone(false);
    if (video) {
        frmOrgVideoViewer->setShowFocusZone(true);
        frmOutVideoViewer->setShowFocusZone(m_watermark.enabled);
        frmOrgVideoViewer->setShowStaticPicture(false);
        frmOutVideoViewer->setShowStaticPicture(false);
    } else {
        frmOrgVideoViewer->setShowFocusZone(false);
        frmOutVideoViewer->setShowFocusZone(false);
        QString picture = OmResourceMgr::instance()->productResourceRoot() + QStringLiteral("/audiopreview_edit.png");
        if (!QFileInfo::exists(picture))
            picture = OmResourceMgr::instance()->previewAudioPicturePath();
        frmOrgVideoViewer->setShowStaticPicture(true, picture);
        const bool outputHasVideo = m_bMultiChild && (m_pOutput->audioFormat == 0 || m_pOutput->audioFormat == 2);
        if (outputHasVideo)
            frmOutVideoViewer->setShowStaticPicture(false);
        else
            frmOutVideoViewer->setShowStaticPicture(true, picture);
    }
}

void CxVideoEditorEx::createPreview()
{
    if (m_pPreview)
        return;
    m_pPreview = new QFFPreviewWrapper(this);
    connect(m_pPreview, &QFFPreviewWrapper::gotOutputOriginal, this, &CxVideoEditorEx::onGotOutputOriginal);
    connect(m_pPreview, &QFFPreviewWrapper::gotOutputRender, this, &CxVideoEditorEx::onGotOutputRender);
    connect(m_pPreview, &QFFPreviewWrapper::gotOutputLog, this, &CxVideoEditorEx::gotOutputLog);
    connect(m_pPreview, &QFFPreviewWrapper::previewStarted, this, &CxVideoEditorEx::onPreviewStarted);
    connect(m_pPreview, &QFFPreviewWrapper::previewPaused, this, &CxVideoEditorEx::onPreviewPaused);
    connect(m_pPreview, &QFFPreviewWrapper::previewStopped, this, &CxVideoEditorEx::onPreviewStopped);
    connect(m_pPreview, &QFFPreviewWrapper::progressChanged, this, &CxVideoEditorEx::onProgressChanged);
}

int CxVideoEditorEx::previewScaledVolume() const
{
    if (!previewVolumeSlider->isEnabled())
        return 0;
    return previewVolumeSlider->value() * m_pInput->effect.volume / 100;
}

bool CxVideoEditorEx::initPreview()
{
    if (!m_pPreview)
        return false;
    const int savedVolume = m_pInput->effect.volume;
    const AVWaterMark savedMark = m_pInput->watermark;
    m_pInput->effect.volume = previewScaledVolume();
    const bool video = hasVideo();
    if (video) {
        // Without a frame size the rectangle is taken as it is.
        m_dWatermarkScaleX = m_nOutputWidth > 0 ? double(m_outputHint.width()) / m_nOutputWidth : 1.0;
        m_dWatermarkScaleY = m_nOutputHeight > 0 ? double(m_outputHint.height()) / m_nOutputHeight : 1.0;
        AVWaterMark& mark = m_pInput->watermark;
        mark.x = int(mark.x * m_dWatermarkScaleX);
        mark.width = int(mark.width * m_dWatermarkScaleX);
        mark.y = int(mark.y * m_dWatermarkScaleY);
        mark.height = int(mark.height * m_dWatermarkScaleY);
    }
    const bool ok = m_pPreview->Init(video, m_sourceHint, m_outputHint, m_previewVideoSize, false,
                                     window() ? window()->winId() : WId(0), m_pInput.get());
    m_pInput->effect.volume = savedVolume;
    if (video)
        m_pInput->watermark = savedMark;
    return ok;
}

void CxVideoEditorEx::deletePreview()
{
    if (!m_pPreview)
        return;
    m_pPreview->disconnect(this);
    delete m_pPreview;
    m_pPreview = nullptr;
}

void CxVideoEditorEx::discardPreview()
{
    if (m_pPreview) {
        m_pPreview->Stop();
        deletePreview();
    }
    m_bSeekDrag = false;
}

void CxVideoEditorEx::onBtnPlayClicked()
{
    if (!m_bLoaded || !currentItem())
        return;
    createPreview();
    if (m_pPreview->cxPreviewState() == QFFPreviewWrapper::PreviewIdle)
        initPreview();
    m_pPreview->Play();
}

void CxVideoEditorEx::startPreview()
{
    if (btnPlay->isEnabled())
        onBtnPlayClicked();
}

void CxVideoEditorEx::onBtnPauseClicked()
{
    if (m_pPreview)
        m_pPreview->Pause();
}

void CxVideoEditorEx::pausePreview()
{
    if (btnPause->isEnabled())
        onBtnPauseClicked();
}

void CxVideoEditorEx::onBtnStopClicked()
{
    if (m_pPreview)
        m_pPreview->Stop();
}

void CxVideoEditorEx::stopPreview()
{
    if (btnStop->isEnabled())
        onBtnStopClicked();
}

void CxVideoEditorEx::onBtnStepFrameClicked()
{
    if (m_pPreview)
        m_pPreview->SeekNext();
}

void CxVideoEditorEx::onPreviewStarted()
{
    if (!m_bLoaded)
        return;
    btnPlay->hide();
    btnPause->show();
    btnStepFrame->setEnabled(hasVideo());
    btnStop->setEnabled(true);
    playSeekingBar->setEnabled(true);
}

void CxVideoEditorEx::onPreviewPaused()
{
    btnPause->hide();
    btnPlay->show();
}

void CxVideoEditorEx::onPreviewStopped(bool)
{
    updatePlayPosition(trimStartSeconds(), durationSeconds());
    btnPause->hide();
    btnPlay->show();
    btnStepFrame->setEnabled(false);
    btnStop->setEnabled(false);
    playSeekingBar->setEnabled(false);
    // No nested event loop here: the dialog could close under this slot.
    if (!frmOrgVideoViewer->isShowStaticPicture()) {
        frmOrgVideoViewer->clearVideo();
        frmOutVideoViewer->clearVideo();
    }
}

void CxVideoEditorEx::onProgressChanged(int nProgress)
{
    if (!m_bSeekDrag)
        updatePlayPosition(nProgress, durationSeconds());
}

void CxVideoEditorEx::onPlaySeekingBarPlayPosPreChanged(int)
{
    if (m_pPreview)
        m_bSeekDrag = true;
}

void CxVideoEditorEx::onPlaySeekingBarPlayPosChanged(int nPlayPos)
{
    if (!m_bSeekDrag)
        return;
    m_bSeekDrag = false;
    if (m_pPreview)
        m_pPreview->SeekPos(nPlayPos);
}

void CxVideoEditorEx::onGotOutputOriginal()
{
    QImage picture;
    if (m_pPreview && m_pPreview->retrieveOutputOriginal(picture))
        frmOrgVideoViewer->onUpdateVideo(picture);
}

void CxVideoEditorEx::onGotOutputRender()
{
    QImage picture;
    if (m_pPreview && m_pPreview->retrieveOutputRender(picture))
        frmOutVideoViewer->onUpdateVideo(picture);
}

void CxVideoEditorEx::updatePlayPosition(int position, int total)
{
    const bool seeking = m_bSeekDrag;
    m_bSeekDrag = false;
    playSeekingBar->setValue(position);
    m_bSeekDrag = seeking;
    labelPlayPosition->setText(QStringLiteral("%1/%2").arg(clockText(position), clockText(total)));
}

bool CxVideoEditorEx::previewVolume(int& value) const
{
    value = previewVolumeSlider->value();
    return previewVolumeSlider->isEnabled();
}

void CxVideoEditorEx::setPreviewVolume(bool soundOn, int volume)
{
    previewVolumeSlider->setValue(volume);
    btnSpeakerOn->setVisible(soundOn);
    btnSpeakerOff->setVisible(!soundOn);
    previewVolumeSlider->setEnabled(soundOn);
    onPreviewVolumeChanged();
}

void CxVideoEditorEx::pushEffect()
{
    if (!m_pPreview)
        return;
    CIEffect effect = m_pInput->effect;
    effect.volume = previewScaledVolume();
    m_pPreview->SetEffect(&effect);
}

void CxVideoEditorEx::pushCrop()
{
    if (m_pPreview)
        m_pPreview->SetCropAndZoom(&m_pInput->crop, m_pInput->zoomMode);
}

void CxVideoEditorEx::onPreviewVolumeChanged()
{
    previewVolumeSlider->setToolTip(tr("%1%").arg(previewVolumeSlider->value()));
    pushEffect();
}

void CxVideoEditorEx::onBtnSpeakerOnClicked()
{
    btnSpeakerOn->hide();
    btnSpeakerOff->show();
    previewVolumeSlider->setEnabled(false);
    onPreviewVolumeChanged();
}

void CxVideoEditorEx::onBtnSpeakerOffClicked()
{
    btnSpeakerOff->hide();
    btnSpeakerOn->show();
    previewVolumeSlider->setEnabled(true);
    onPreviewVolumeChanged();
}

// --- 3D page ---------------------------------------------------------------------------

int CxVideoEditorEx::read3DSettings(int& depth, bool& switchLeftRight) const
{
    if (!chk3DEnable->isChecked()) {
        depth = 0;
        switchLeftRight = false;
        return 0;
    }
    int type = 0;
    if (radio3DAnaglyph->isChecked()) {
        type = cmb3DAnaglyph->currentData().toInt();
    } else if (radio3DSplitScreen->isChecked()) {
        if (radio3DSide->isChecked())
            type = 1;
        else if (radio3DSideHalf->isChecked())
            type = 2;
        else if (radioTopBottom->isChecked())
            type = 3;
        else if (radioTopBottomHalf->isChecked())
            type = 4;
    }
    depth = spin3DDepth->value();
    switchLeftRight = chk3DSwitchLR->isChecked();
    return type;
}

void CxVideoEditorEx::set3DSettings(int type, int depth, bool switchLeftRight)
{
    Guard guard(m_b3DGuard);
    chk3DEnable->setChecked(type >= 1);
    if (type <= 0) {
        selectData(cmb3DAnaglyph, 12);
        radio3DSplitScreen->setChecked(true);
        radio3DSideHalf->setChecked(true);
        slider3DDepth->setValue(5);
        spin3DDepth->setValue(5);
        chk3DSwitchLR->setChecked(false);
        return;
    }
    if (type >= 10 && type <= 19) {
        radio3DAnaglyph->setChecked(true);
        selectData(cmb3DAnaglyph, type);
        radio3DSideHalf->setChecked(true);
    } else if (type >= 1 && type <= 4) {
        radio3DSplitScreen->setChecked(true);
        QRadioButton* layouts[] = { radio3DSide, radio3DSideHalf, radioTopBottom, radioTopBottomHalf };
        layouts[type - 1]->setChecked(true);
        selectData(cmb3DAnaglyph, 12);
    }
    slider3DDepth->setValue(depth);
    spin3DDepth->setValue(slider3DDepth->value());
    chk3DSwitchLR->setChecked(switchLeftRight);
}

void CxVideoEditorEx::update3DControls()
{
    const bool enabled = chk3DEnable->isChecked();
    radio3DAnaglyph->setEnabled(enabled);
    radio3DSplitScreen->setEnabled(enabled);
    cmb3DAnaglyph->setEnabled(enabled && radio3DAnaglyph->isChecked());
    const bool split = enabled && radio3DSplitScreen->isChecked();
    for (QRadioButton* b : { radio3DSideHalf, radio3DSide, radioTopBottomHalf, radioTopBottom })
        b->setEnabled(split);
    slider3DDepth->setEnabled(enabled);
    spin3DDepth->setEnabled(enabled);
    chk3DSwitchLR->setEnabled(enabled);
}

void CxVideoEditorEx::on3DEnableStateChanged(int)
{
    update3DControls();
    on3DSettingChanged();
}

void CxVideoEditorEx::on3DOutputTypeChanged()
{
    update3DControls();
    on3DSettingChanged();
}

void CxVideoEditorEx::onSlider3DDepthChanged(int value)
{
    if (m_b3DGuard)
        return;
    {
        Guard guard(m_b3DGuard);
        spin3DDepth->setValue(value);
    }
    on3DSettingChanged();
}

void CxVideoEditorEx::onSpin3DDepthChanged(int value)
{
    if (m_b3DGuard)
        return;
    {
        Guard guard(m_b3DGuard);
        slider3DDepth->setValue(value);
    }
    on3DSettingChanged();
}

void CxVideoEditorEx::on3DSettingChanged()
{
    if (m_b3DGuard)
        return;
    AVVideo3D& v3d = m_pInput->video3D;
    if (chk3DEnable->isChecked()) {
        m_pInput->editFlags |= Edit3D;
        int depth = 0;
        bool swap = false;
        v3d.outputType = read3DSettings(depth, swap);
        v3d.depth = depth;
        v3d.switchLeftRight = swap ? 1 : 0;
    } else {
        m_pInput->editFlags &= ~Edit3D;
        v3d.outputType = 0;
        v3d.depth = 0;
        v3d.switchLeftRight = 0;
    }
    if (m_pPreview)
        m_pPreview->SetV3D(&v3d);
    if (m_bLoaded)
        showOutputInfo(m_pInput.get(), m_bHasOutput ? m_pOutput.get() : nullptr);
    bool is3D = false, topBottom = false, half = false;
    if (m_pInput->editFlags & Edit3D)
        CxTranscoder::getOutput3DScreenInfo(v3d.outputType, is3D, topBottom, half);
    frmOutVideoViewer->update3DInput(is3D, topBottom, half);
    emit editSettingChanged();
}

void CxVideoEditorEx::on3DSettingReset()
{
    CxVideoModelItem* entry = currentItem();
    if (!entry || !m_pModel || !m_pModel->profileModel())
        return;
    const CxProfileItem* profile = m_pModel->profileModel()->profileByModelIndex(entry->profileIndex());
    if (!profile)
        return;
    set3DSettings(profile->a3DOutput, profile->a3DDepth, profile->a3DSwitchLR);
    update3DControls();
    on3DSettingChanged();
}

// --- crop page ----------------------------------------------------------------------

void CxVideoEditorEx::fillCropPage()
{
    Guard guard(m_bCropGuard);
    const int w = sourceWidth();
    const int h = sourceHeight();
    chkKeepAspectRatio->setChecked(m_bKeepAspect);
    cmbAspectRatioMode->setEnabled(m_bKeepAspect);
    selectData(cmbAspectRatioMode, m_nCropAspectMode);
    selectData(cmbZoomMode, m_pInput->zoomMode);
    spinCropLeft->setRange(0, qMax(0, w - kMinCrop));
    spinCropWidth->setRange(kMinCrop, qMax(kMinCrop, w));
    spinCropTop->setRange(0, qMax(0, h - kMinCrop));
    spinCropHeight->setRange(kMinCrop, qMax(kMinCrop, h));
    const CICrop& c = m_pInput->crop;
    spinCropLeft->setValue(c.left);
    spinCropWidth->setValue(c.width);
    spinCropTop->setValue(c.top);
    spinCropHeight->setValue(c.height);
    frmOrgVideoViewer->onFocusRectChanged(inclusiveRect(c.left, c.top, c.width, c.height));
}

void CxVideoEditorEx::onProcKeepAspectRatio(bool bInit)
{
    if (!m_pInput)
        return;
    switch (m_nCropAspectMode) {
    case CropAspectOriginal:
        frmOrgVideoViewer->setFocusZoneKeepAspectRatioByLogic(m_bKeepAspect, sourceWidth(), sourceHeight(), bInit);
        break;
    case CropAspectCropArea:
        frmOrgVideoViewer->setFocusZoneKeepAspectRatioByLogic(m_bKeepAspect, m_pInput->crop.width,
                                                              m_pInput->crop.height, bInit);
        break;
    case CropAspect16x9:
        frmOrgVideoViewer->setFocusZoneKeepAspectRatioByView(m_bKeepAspect, 16, 9, bInit);
        break;
    case CropAspect4x3:
        frmOrgVideoViewer->setFocusZoneKeepAspectRatioByView(m_bKeepAspect, 4, 3, bInit);
        break;
    default:
        break;
    }
}

void CxVideoEditorEx::onKeepAspectRatioStateChanged(int nState)
{
    const bool checked = nState == Qt::Checked;
    if (m_bCropGuard || checked == m_bKeepAspect)
        return;
    cmbAspectRatioMode->setEnabled(checked);
    m_bKeepAspect = checked;
    onProcKeepAspectRatio(false);
    emit editSettingChanged();
}

void CxVideoEditorEx::onAspectRatioModeCurrentIndexChanged(int nIndex)
{
    if (m_bCropGuard || nIndex < 0)
        return;
    const int mode = cmbAspectRatioMode->itemData(nIndex).toInt();
    if (mode == m_nCropAspectMode)
        return;
    m_nCropAspectMode = mode;
    onProcKeepAspectRatio(false);
    emit editSettingChanged();
}

void CxVideoEditorEx::onSpinCropLeftChanged(int nVal)
{
    CICrop& c = m_pInput->crop;
    if (m_bCropGuard || nVal == c.left)
        return;
    if (nVal + c.width > sourceWidth()) {
        spinCropLeft->setValue(sourceWidth() - c.width);
        return;
    }
    frmOrgVideoViewer->onFocusLeftChanged(nVal);
    const QRect r = frmOrgVideoViewer->focusRect();
    if (r.left() == c.left) {
        spinCropLeft->setValue(c.left);
        return;
    }
    c.left = r.left();
    onCropSettingChanged();
}

void CxVideoEditorEx::onSpinCropTopChanged(int nVal)
{
    CICrop& c = m_pInput->crop;
    if (m_bCropGuard || nVal == c.top)
        return;
    if (nVal + c.height > sourceHeight()) {
        spinCropTop->setValue(sourceHeight() - c.height);
        return;
    }
    frmOrgVideoViewer->onFocusTopChanged(nVal);
    const QRect r = frmOrgVideoViewer->focusRect();
    if (r.top() == c.top) {
        spinCropTop->setValue(c.top);
        return;
    }
    c.top = r.top();
    onCropSettingChanged();
}

void CxVideoEditorEx::onSpinCropWidthChanged(int nVal)
{
    CICrop& c = m_pInput->crop;
    if (m_bCropGuard || nVal == c.width)
        return;
    if (nVal < kMinCrop) {
        spinCropWidth->setValue(kMinCrop);
        return;
    }
    if (c.left + nVal > sourceWidth()) {
        spinCropWidth->setValue(sourceWidth() - c.left);
        return;
    }
    frmOrgVideoViewer->onFocusWidthChanged(nVal);
    const QRect r = frmOrgVideoViewer->focusRect();
    if (r.width() == c.width) {
        spinCropWidth->setValue(c.width);
        return;
    }
    c.width = r.width();
    {
        Guard guard(m_bCropGuard);
        spinCropWidth->setValue(c.width);
        if (r.height() != c.height) {
            c.height = r.height();
            spinCropHeight->setValue(c.height);
        }
    }
    onCropSettingChanged();
}

void CxVideoEditorEx::onSpinCropHeightChanged(int nVal)
{
    CICrop& c = m_pInput->crop;
    if (m_bCropGuard || nVal == c.height)
        return;
    if (nVal < kMinCrop) {
        spinCropHeight->setValue(kMinCrop);
        return;
    }
    if (c.top + nVal > sourceHeight()) {
        spinCropHeight->setValue(sourceHeight() - c.top);
        return;
    }
    frmOrgVideoViewer->onFocusHeightChanged(nVal);
    const QRect r = frmOrgVideoViewer->focusRect();
    if (r.height() == c.height) {
        spinCropHeight->setValue(c.height);
        return;
    }
    c.height = r.height();
    {
        Guard guard(m_bCropGuard);
        spinCropHeight->setValue(c.height);
        if (r.width() != c.width) {
            c.width = r.width();
            spinCropWidth->setValue(c.width);
        }
    }
    onCropSettingChanged();
}

void CxVideoEditorEx::onOrgVideoFocusRectChanged(const QRect& rcCrop)
{
    if (m_bCropGuard)
        return;
    {
        Guard guard(m_bCropGuard);
        CICrop& c = m_pInput->crop;
        c.left = rcCrop.left();
        c.top = rcCrop.top();
        c.width = rcCrop.right() - rcCrop.left() + 1;
        c.height = rcCrop.bottom() - rcCrop.top() + 1;
        spinCropLeft->setValue(c.left);
        spinCropTop->setValue(c.top);
        spinCropWidth->setValue(c.width);
        spinCropHeight->setValue(c.height);
    }
    pushCrop();
    emit editSettingChanged();
}

void CxVideoEditorEx::onCropSettingChanged()
{
    if (m_bCropGuard)
        return;
    pushCrop();
    emit editSettingChanged();
}

void CxVideoEditorEx::onZoomModeCurrendIndexChanged(int nIndex)
{
    if (m_bCropGuard || nIndex < 0)
        return;
    m_pInput->zoomMode = cmbZoomMode->itemData(nIndex).toInt();
    pushCrop();
    emit editSettingChanged();
}

void CxVideoEditorEx::onCropSettingReset()
{
    {
        Guard guard(m_bCropGuard);
        const int w = sourceWidth();
        const int h = sourceHeight();
        m_pInput->crop.left = 0;
        m_pInput->crop.top = 0;
        m_pInput->crop.width = w;
        m_pInput->crop.height = h;
        m_pInput->zoomMode = 1;
        m_bKeepAspect = true;
        m_nCropAspectMode = CropAspectOriginal;
        chkKeepAspectRatio->setChecked(true);
        cmbAspectRatioMode->setEnabled(true);
        selectData(cmbAspectRatioMode, CropAspectOriginal);
        onProcKeepAspectRatio(true);
        spinCropLeft->setValue(0);
        spinCropTop->setValue(0);
        spinCropWidth->setValue(w);
        spinCropHeight->setValue(h);
        frmOrgVideoViewer->onFocusRectChanged(QRect(0, 0, w, h));
        selectData(cmbZoomMode, 1);
    }
    pushCrop();
    emit editSettingChanged();
}

// --- effect and audio pages --------------------------------------------------------------

int CxVideoEditorEx::volumeFromPercent(int percent)
{
    return (percent * 256 + 99) / 100;
}

int CxVideoEditorEx::percentFromVolume(int volume)
{
    return (volume * 100) >> 8;
}

void CxVideoEditorEx::fillEffectPage()
{
    Guard guard(m_bEffectGuard);
    const CIEffect& e = m_pInput->effect;
    sliderBrightness->setValue(int(e.brightness));
    spinBrightness->setValue(int(e.brightness));
    sliderContrast->setValue(int(e.contrast));
    spinContrast->setValue(int(e.contrast));
    sliderSaturation->setValue(int(e.saturation));
    spinSaturation->setValue(int(e.saturation));
    sliderHue->setValue(int(e.hue));
    spinHue->setValue(int(e.hue));
    chkDeinterlacing->setChecked(e.deinterlace != 0);
}

void CxVideoEditorEx::fillAudioPage()
{
    Guard guard(m_bAudioGuard);
    const int percent = percentFromVolume(m_pInput->effect.volume);
    outputVolume->setValue(percent);
    spinOutputVolume->setValue(percent);
}

namespace {

// One slider and spin box pair: the other control follows under the page's
// guard, then the page's change handler runs once.
template <typename B, typename F>
void follow(bool& guard, B* other, int value, F changed)
{
    if (guard)
        return;
    {
        Guard g(guard);
        other->setValue(value);
    }
    changed();
}

} // namespace

void CxVideoEditorEx::onSliderBrightnessChanged(int value)
{
    follow(m_bEffectGuard, spinBrightness, value, [this] { onEffectSettingChanged(); });
}

void CxVideoEditorEx::onSpinBrightnessChanged(int value)
{
    follow(m_bEffectGuard, sliderBrightness, value, [this] { onEffectSettingChanged(); });
}

void CxVideoEditorEx::onSliderContrastChanged(int value)
{
    follow(m_bEffectGuard, spinContrast, value, [this] { onEffectSettingChanged(); });
}

void CxVideoEditorEx::onSpinContrastChanged(int value)
{
    follow(m_bEffectGuard, sliderContrast, value, [this] { onEffectSettingChanged(); });
}

void CxVideoEditorEx::onSliderSaturationChanged(int value)
{
    follow(m_bEffectGuard, spinSaturation, value, [this] { onEffectSettingChanged(); });
}

void CxVideoEditorEx::onSpinSaturationChanged(int value)
{
    follow(m_bEffectGuard, sliderSaturation, value, [this] { onEffectSettingChanged(); });
}

void CxVideoEditorEx::onSliderHueChanged(int value)
{
    follow(m_bEffectGuard, spinHue, value, [this] { onEffectSettingChanged(); });
}

void CxVideoEditorEx::onSpinHueChanged(int value)
{
    follow(m_bEffectGuard, sliderHue, value, [this] { onEffectSettingChanged(); });
}

void CxVideoEditorEx::onEffectSettingChanged()
{
    if (m_bEffectGuard)
        return;
    CIEffect& e = m_pInput->effect;
    e.brightness = sliderBrightness->value();
    e.contrast = sliderContrast->value();
    e.saturation = sliderSaturation->value();
    e.hue = sliderHue->value();
    e.deinterlace = chkDeinterlacing->isChecked() ? 1 : 0;
    pushEffect();
    emit editSettingChanged();
}

void CxVideoEditorEx::onEffectSettingReset()
{
    {
        Guard guard(m_bEffectGuard);
        for (QAbstractSlider* s : { static_cast<QAbstractSlider*>(sliderBrightness), static_cast<QAbstractSlider*>(sliderContrast),
                                    static_cast<QAbstractSlider*>(sliderSaturation), static_cast<QAbstractSlider*>(sliderHue) })
            s->setValue(0);
        for (QSpinBox* s : { spinBrightness, spinContrast, spinSaturation, spinHue })
            s->setValue(0);
        chkDeinterlacing->setChecked(m_pInput->mediaInfo.deinterlace != 0);
    }
    onEffectSettingChanged();
}

void CxVideoEditorEx::onSliderOutputVolumeChanged(int value)
{
    follow(m_bAudioGuard, spinOutputVolume, value, [this] { onAudioSettingChanged(); });
}

void CxVideoEditorEx::onSpinOutputVolumeChanged(int value)
{
    follow(m_bAudioGuard, outputVolume, value, [this] { onAudioSettingChanged(); });
}

void CxVideoEditorEx::onAudioSettingChanged()
{
    if (m_bAudioGuard)
        return;
    m_pInput->effect.volume = volumeFromPercent(outputVolume->value());
    pushEffect();
    emit editSettingChanged();
}

void CxVideoEditorEx::onAudioSettingReset()
{
    {
        Guard guard(m_bAudioGuard);
        outputVolume->setValue(100);
        spinOutputVolume->setValue(100);
    }
    onAudioSettingChanged();
}

// --- watermark page -----------------------------------------------------------------------

void CxVideoEditorEx::fillWatermarkPage()
{
    Guard guard(m_bWatermarkGuard);
    chkWatermarkEnable->setChecked(m_watermark.enabled);
    if (m_watermark.isText)
        radioWatermarkText->setChecked(true);
    else
        radioWatermarkPic->setChecked(true);
    edtWatermarkText->setText(m_watermark.text);
    edtWatermarkPic->setText(m_watermark.picturePath);
    const int w = qMax(0, m_nOutputWidth);
    const int h = qMax(0, m_nOutputHeight);
    spinWatermarkLeft->setRange(0, w);
    spinWatermarkWidth->setRange(0, w);
    spinWatermarkTop->setRange(0, h);
    spinWatermarkHeight->setRange(0, h);
    const AVWaterMark& mark = m_pInput->watermark;
    spinWatermarkLeft->setValue(mark.x);
    spinWatermarkTop->setValue(mark.y);
    spinWatermarkWidth->setValue(mark.width);
    spinWatermarkHeight->setValue(mark.height);
    spinWatermarkTransparent->setValue(mark.transparency);
    showWatermarkRect();
    frmOutVideoViewer->setShowFocusZone(m_watermark.enabled);
    updateWatermarkControls();
}

void CxVideoEditorEx::showWatermarkRect()
{
    const AVWaterMark& mark = m_pInput->watermark;
    frmOutVideoViewer->onFocusRectChanged(inclusiveRect(mark.x, mark.y, mark.width, mark.height));
}

void CxVideoEditorEx::updateWatermarkControls()
{
    const bool enabled = chkWatermarkEnable->isChecked();
    radioWatermarkText->setEnabled(enabled);
    radioWatermarkPic->setEnabled(enabled);
    for (QSpinBox* s : { spinWatermarkLeft, spinWatermarkTop, spinWatermarkWidth, spinWatermarkHeight,
                         spinWatermarkTransparent })
        s->setEnabled(enabled);
    const bool text = enabled && radioWatermarkText->isChecked();
    edtWatermarkText->setEnabled(text);
    btnWatermarkTextFont->setEnabled(text);
    btnWatermarkTextColor->setEnabled(text);
    const bool picture = enabled && radioWatermarkPic->isChecked();
    edtWatermarkPic->setEnabled(picture);
    btnWatermarkPicSel->setEnabled(picture);
}

void CxVideoEditorEx::onWatermarkSettingChanged()
{
    if (m_bWatermarkGuard)
        return;
    setActiveWatermarkPath();
    if (m_pPreview) {
        AVWaterMark scaled = m_pInput->watermark;
        scaled.x = int(scaled.x * m_dWatermarkScaleX);
        scaled.width = int(scaled.width * m_dWatermarkScaleX);
        scaled.y = int(scaled.y * m_dWatermarkScaleY);
        scaled.height = int(scaled.height * m_dWatermarkScaleY);
        m_pPreview->SetWaterMark(&scaled);
    } else {
        frmOutVideoViewer->update();
    }
    emit editSettingChanged();
}

void CxVideoEditorEx::onChkWatermarkEnableStateChanged(int state)
{
    if (m_bWatermarkGuard)
        return;
    m_watermark.enabled = state == Qt::Checked;
    frmOutVideoViewer->setShowFocusZone(m_watermark.enabled);
    updateWatermarkControls();
    onWatermarkSettingChanged();
}

void CxVideoEditorEx::onRadioWatermarkTextToggled(bool checked)
{
    if (m_bWatermarkGuard)
        return;
    m_watermark.isText = checked;
    updateWatermarkControls();
    if (checked)
        makeTextMarkPicture();
    onWatermarkSettingChanged();
}

void CxVideoEditorEx::onRadioWatermarkPicToggled(bool checked)
{
    if (m_bWatermarkGuard)
        return;
    m_watermark.isText = !checked;
    updateWatermarkControls();
    if (checked)
        fitPictureMark();
    onWatermarkSettingChanged();
}

void CxVideoEditorEx::onEdtWatermarkTextEdited(const QString& text)
{
    if (text == m_watermark.text)
        return;
    m_watermark.text = text;
    makeTextMarkPicture();
    onWatermarkSettingChanged();
}

void CxVideoEditorEx::setWatermarkSize(int width, int height)
{
    AVWaterMark& mark = m_pInput->watermark;
    mark.width = width;
    mark.height = height;
    Guard guard(m_bWatermarkGuard);
    showWatermarkRect();
    spinWatermarkWidth->setValue(width);
    spinWatermarkHeight->setValue(height);
}

bool CxVideoEditorEx::makeTextMarkPicture()
{
    const QFontMetrics metrics(m_watermark.font);
    const QRect bounds = metrics.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop,
                                              m_watermark.text);
    const int w = m_watermark.text.isEmpty() ? 0 : bounds.width();
    const int h = m_watermark.text.isEmpty() ? 0 : bounds.height();
    if (w > 0 && h > 0 && !m_watermark.textMarkFile.isEmpty()) {
        QImage image(w, h, QImage::Format_ARGB32);
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(image.rect(), QColor(0, 0, 0, 0));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setFont(m_watermark.font);
        painter.setPen(m_watermark.color);
        painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignVCenter, m_watermark.text);
        painter.end();
        // A picture that could not be written must not be shown stale.
        m_bTextMarkFailed = !image.save(m_watermark.textMarkFile, "PNG");
        if (m_bTextMarkFailed)
            qWarning("Cannot write the text watermark %s", qPrintable(m_watermark.textMarkFile));
    }
    if (m_bColorPick)
        return true;
    const int frameW = m_nOutputWidth;
    const int frameH = m_nOutputHeight;
    int width = w;
    int height = h;
    const int aspectW = m_pOutput->displayRatioWidth;
    const int aspectH = m_pOutput->displayRatioHeight;
    if (aspectW != 0 && aspectH != 0 && frameW > 0 && frameH > 0) {
        const double x = double(frameH) * aspectW / (double(frameW) * aspectH);
        if (x > 1.0)
            width = int(w / x);
        else
            height = int(h * x);
    }
    const AVWaterMark& mark = m_pInput->watermark;
    width = qMax(0, qMin(width, frameW - mark.x));
    height = qMax(0, qMin(height, frameH - mark.y));
    setWatermarkSize(width, height);
    return true;
}

bool CxVideoEditorEx::fitPictureMark()
{
    const AVWaterMark& mark = m_pInput->watermark;
    // Read through the checked reader: a FIFO or a device must not block here.
    const QSize size = m_watermark.picturePath.isEmpty() ? QSize() : MgPictureFile::read(m_watermark.picturePath).size();
    int width = 0;
    int height = 0;
    if (size.isValid() && !m_watermark.picturePath.isEmpty()) {
        width = qMax(0, std::min({ size.width(), m_nOutputWidth - mark.x, m_nOutputWidth / 4 }));
        height = qMax(0, std::min({ size.height(), m_nOutputHeight - mark.y, m_nOutputHeight / 4 }));
    }
    setWatermarkSize(width, height);
    return true;
}

void CxVideoEditorEx::onBtnWatermarkTextFontClicked()
{
    QFontDialog dialog(m_watermark.font, this);
    dialog.setOption(QFontDialog::DontUseNativeDialog, OmModalScript::isEnabled());
    if (OmModalScript::execDialog(&dialog) != QDialog::Accepted)
        return;
    QFont chosen = m_watermark.font;
    const QFont picked = dialog.selectedFont();
    chosen.setFamily(picked.family());
    chosen.setPointSize(picked.pointSize() > 0 ? picked.pointSize() : chosen.pointSize());
    chosen.setWeight(picked.weight());
    chosen.setItalic(picked.italic());
    if (chosen == m_watermark.font)
        return;
    m_watermark.font = chosen;
    makeTextMarkPicture();
    onWatermarkSettingChanged();
}

void CxVideoEditorEx::onBtnWatermarkTextColorClicked()
{
    const QColor start = m_watermark.color;
    QColorDialog dialog(start, this);
    dialog.setOption(QColorDialog::DontUseNativeDialog, OmModalScript::isEnabled());
    if (OmModalScript::execDialog(&dialog) != QDialog::Accepted)
        return;
    QColor chosen = dialog.selectedColor();
    if (!chosen.isValid())
        return;
    chosen.setAlpha(255);
    if (chosen == start || chosen == m_watermark.color)
        return;
    m_watermark.color = chosen;
    m_bColorPick = true;
    makeTextMarkPicture();
    onWatermarkSettingChanged();
    m_bColorPick = false;
}

void CxVideoEditorEx::onBtnWatermarkPicSelClicked()
{
    const QStringList filters = CxWatermarkPicture::nameFilters();
    QFileDialog dialog(this, tr("Select Picture"), m_watermark.picturePath);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    if (!m_watermark.picturePath.isEmpty())
        dialog.selectFile(m_watermark.picturePath);
    if (OmModalScript::isEnabled())
        dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (OmModalScript::execDialog(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    if (path.isEmpty() || path == m_watermark.picturePath || CxWatermarkPicture::accept(this, path).isNull())
        return;
    m_watermark.picturePath = path;
    edtWatermarkPic->setText(path);
    fitPictureMark();
    onWatermarkSettingChanged();
}

void CxVideoEditorEx::onSpinWatermarkLeftChanged(int value)
{
    AVWaterMark& mark = m_pInput->watermark;
    if (m_bWatermarkGuard || value == mark.x)
        return;
    if (value + mark.width > m_nOutputWidth) {
        spinWatermarkLeft->setValue(mark.x);
        return;
    }
    mark.x = value;
    {
        Guard guard(m_bWatermarkGuard);
        frmOutVideoViewer->onFocusLeftChanged(value);
    }
    onWatermarkSettingChanged();
}

void CxVideoEditorEx::onSpinWatermarkTopChanged(int value)
{
    AVWaterMark& mark = m_pInput->watermark;
    if (m_bWatermarkGuard || value == mark.y)
        return;
    if (value + mark.height > m_nOutputHeight) {
        spinWatermarkTop->setValue(mark.y);
        return;
    }
    mark.y = value;
    {
        Guard guard(m_bWatermarkGuard);
        frmOutVideoViewer->onFocusTopChanged(value);
    }
    onWatermarkSettingChanged();
}

void CxVideoEditorEx::onSpinWatermarkWidthChanged(int value)
{
    AVWaterMark& mark = m_pInput->watermark;
    if (m_bWatermarkGuard || value == mark.width)
        return;
    if (mark.x + value > m_nOutputWidth) {
        spinWatermarkWidth->setValue(mark.width);
        return;
    }
    mark.width = value;
    {
        Guard guard(m_bWatermarkGuard);
        showWatermarkRect();
    }
    onWatermarkSettingChanged();
}

void CxVideoEditorEx::onSpinWatermarkHeightChanged(int value)
{
    AVWaterMark& mark = m_pInput->watermark;
    if (m_bWatermarkGuard || value == mark.height)
        return;
    if (mark.y + value > m_nOutputHeight) {
        spinWatermarkHeight->setValue(mark.height);
        return;
    }
    mark.height = value;
    {
        Guard guard(m_bWatermarkGuard);
        showWatermarkRect();
    }
    onWatermarkSettingChanged();
}

void CxVideoEditorEx::onSpinWatermarkTransparentChanged(int value)
{
    if (m_bWatermarkGuard || value == m_pInput->watermark.transparency)
        return;
    m_pInput->watermark.transparency = value;
    onWatermarkSettingChanged();
}

void CxVideoEditorEx::onOutVideoFocusRectChanged(const QRect& rcWater)
{
    if (m_bWatermarkGuard)
        return;
    AVWaterMark& mark = m_pInput->watermark;
    mark.x = rcWater.left();
    mark.y = rcWater.top();
    mark.width = rcWater.right() - rcWater.left() + 1;
    mark.height = rcWater.bottom() - rcWater.top() + 1;
    {
        Guard guard(m_bWatermarkGuard);
        spinWatermarkLeft->setValue(mark.x);
        spinWatermarkTop->setValue(mark.y);
        spinWatermarkWidth->setValue(mark.width);
        spinWatermarkHeight->setValue(mark.height);
    }
    onWatermarkSettingChanged();
}

void CxVideoEditorEx::onWatermarkSettingReset()
{
    {
        Guard guard(m_bWatermarkGuard);
        AVWaterMark& mark = m_pInput->watermark;
        mark.x = mark.y = mark.width = mark.height = 0;
        mark.transparency = 50;
        mark.imagePath = 0;
        m_watermark.enabled = false;
        m_watermark.isText = true;
        m_watermark.text.clear();
        m_watermark.font = QFont(QStringLiteral("Arial"), 48, QFont::Bold);
        m_watermark.color = QColor(255, 255, 255, 255);
        m_watermark.picturePath.clear();
        m_bTextMarkFailed = false;
        chkWatermarkEnable->setChecked(false);
        // The pair is exclusive: unchecking both would leave Picture shown
        // while the mark is back in text mode.
        radioWatermarkText->setChecked(true);
        edtWatermarkText->clear();
        edtWatermarkPic->clear();
        spinWatermarkLeft->setValue(0);
        spinWatermarkTop->setValue(0);
        spinWatermarkWidth->setValue(0);
        spinWatermarkHeight->setValue(0);
        spinWatermarkTransparent->setValue(50);
        frmOutVideoViewer->onFocusRectChanged(QRect(0, 0, 0, 0));
        frmOutVideoViewer->setShowFocusZone(false);
        updateWatermarkControls();
    }
    onWatermarkSettingChanged();
}

// --- keys ----------------------------------------------------------------------------------

bool CxVideoEditorEx::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto arrows = [key](QSpinBox* horizontal, QSpinBox* vertical) {
            switch (key) {
            case Qt::Key_Left:
                horizontal->setValue(horizontal->value() - 1);
                break;
            case Qt::Key_Right:
                horizontal->setValue(horizontal->value() + 1);
                break;
            case Qt::Key_Up:
                vertical->setValue(vertical->value() - 1);
                break;
            case Qt::Key_Down:
                vertical->setValue(vertical->value() + 1);
                break;
            default:
                break;
            }
            return true;
        };
        if (watched == frmOrgVideoViewer)
            return arrows(spinCropLeft, spinCropTop);
        if (watched == frmOutVideoViewer)
            return arrows(spinWatermarkLeft, spinWatermarkTop);
        if (watched == edtWatermarkText && (key == Qt::Key_Return || key == Qt::Key_Enter))
            return true;
    }
    return QFrame::eventFilter(watched, event);
}
