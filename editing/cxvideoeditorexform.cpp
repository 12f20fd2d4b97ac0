/*
 * Builds the widget tree of the editing panel in code: a column of page buttons, a middle column
 * with the stacked pages, the Info box and two buttons, and a wide column with the two viewers and
 * the play controls. The helpers in the unnamed namespace create one named widget or layout each,
 * and setupUi calls them from top to bottom, storing the results in the form's members. A
 * container has to exist before its children, since the parent passed to a helper fixes both
 * ownership and place. The tab order comes last because it needs the finished controls. No signals
 * are connected and no captions set here, so sliders and their spin boxes are still independent
 * when setupUi returns.
 */
#include "cxvideoeditorexform.h"

#include "omplayseekingbar.h"
#include "omslider.h"
#include "omvideooperationviewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// Used both as the leading gap of a box row and as the left margin of the grids, so that the two
// kinds of rows line up on a page.
constexpr int kIndent = 20;

// T needs a constructor that takes just the parent, which then owns the widget. The object name is
// what style sheets and findChild match, so renaming one can silently break such a lookup.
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

// Passing the widget to the layout's constructor installs it as that widget's layout. A widget
// holds only one, so call this once per widget. The explicit zeros replace the spacing and margins
// that the style would otherwise supply.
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
    // Created without a parent; addLayout below hands it to the page's layout, and widgets added
    // to it later become children of the page.
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    // Goes in first, so whatever the caller adds to the returned row lands to the right of the
    // gap.
    row->addSpacing(kIndent);
    page->addLayout(row);
    return row;
}

// Does not go through named() because the orientation is passed to the constructor as well. The
// tick interval of 25 cuts both -100..100 and 0..200 into eight equal steps; on 1..50 it does not
// come out even.
OmSlider* pageSlider(QWidget* parent, const char* name, int min, int max)
{
    auto* s = new OmSlider(Qt::Horizontal, parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(min, max);
    s->setTickPosition(QSlider::TicksAbove);
    s->setTickInterval(25);
    return s;
}

// setRange also pulls the current value into the range: a new box holds 0, so with a minimum of 1
// it starts at 1. Equal limits pin the box to that single value until the range is widened.
QSpinBox* spinBox(QWidget* parent, const char* name, int min, int max)
{
    auto* s = named<QSpinBox>(parent, name);
    s->setRange(min, max);
    return s;
}

// The icon is taken from the parent's style once, at creation, so a later change of style does not
// replace it.
QToolButton* controlButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon)
{
    auto* b = named<QToolButton>(parent, name);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setAutoRaise(true);
    return b;
}

} // namespace

// Call it once, on an owner that has no layout yet. Every widget ends up below owner in the parent
// chain and is deleted with it, so the form's pointers must not be used after that or deleted
// separately.
void CxVideoEditorExForm::setupUi(QWidget* owner)
{
    // A name the caller has already given is kept.
    if (owner->objectName().isEmpty())
        owner->setObjectName(QStringLiteral("CxVideoEditorEx"));
    owner->resize(642, 690);
    // Of the three columns only the last is added with a stretch factor, so extra window width
    // goes to the preview.
    auto* columns = layoutOf<QHBoxLayout>(owner);

    // Page bar.
    frmEditTypeTabBar = frame(owner, "frmEditTypeTabBar");
    auto* bar = layoutOf<QVBoxLayout>(frmEditTypeTabBar, 2, 2);
    // The entries hold addresses of the members, so assigning through button fills the form
    // itself. Only the first entry spells out std::pair; the rest take its type and must therefore
    // match it. Nothing here makes the checkable buttons exclusive: checking one does not uncheck
    // the others.
    for (auto [button, name] : { std::pair { &btn3D, "btn3D" }, { &btnCrop, "btnCrop" }, { &btnEffect, "btnEffect" }, { &btnWatermark, "btnWatermark" }, { &btnAudio, "btnAudio" } }) {
        *button = named<QToolButton>(frmEditTypeTabBar, name);
        (*button)->setCheckable(true);
        (*button)->setToolButtonStyle(Qt::ToolButtonTextOnly);
        (*button)->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        bar->addWidget(*button);
    }
    // Takes up the spare height so the buttons stay at the top. The 240 is only a preferred
    // height, and the spacer can shrink below it.
    bar->addItem(new QSpacerItem(20, 240, QSizePolicy::Minimum, QSizePolicy::Expanding));
    columns->addWidget(frmEditTypeTabBar);

    // Pages, Info box and page buttons.
    frmEditCtrlBar = frame(owner, "frmEditCtrlBar");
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
    // The order sets the stack indexes, which differ from EditPage: page3D is index 0 while Page3D
    // is 1, and pageNone is index 5 while PageNone is 0. Select a page by its widget, not by the
    // enum value. The first one added, page3D, is current until another is chosen.
    for (QWidget* page : { page3D, pageCrop, pageEffect, pageWatermark, pageAudio, pageNone })
        stackedWidget->addWidget(page);
    ctrl->addWidget(stackedWidget);

    // 3D page.
    {
        auto* v = layoutOf<QVBoxLayout>(page3D, 6);
        chk3DEnable = named<QCheckBox>(page3D, "chk3DEnable");
        v->addWidget(chk3DEnable);
        // Qt makes radio buttons with the same parent mutually exclusive by default, and the six
        // on this page all have page3D as parent. Treating the indented ones as a separate choice
        // takes button groups, and none are created here.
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
        // Slider and spin box get the same limits, so a value copied from one to the other is not
        // clamped.
        slider3DDepth = pageSlider(page3D, "slider3DDepth", 1, 50);
        spin3DDepth = spinBox(page3D, "spin3DDepth", 1, 50);
        QHBoxLayout* depth = indented(v);
        depth->addWidget(slider3DDepth, 1);
        depth->addWidget(spin3DDepth);
        // With a buddy set, a mnemonic in the label's text moves the focus to the slider, as a
        // label cannot take it itself.
        label_20->setBuddy(slider3DDepth);
        chk3DSwitchLR = named<QCheckBox>(page3D, "chk3DSwitchLR");
        v->addWidget(chk3DSwitchLR);
        // The stack is as tall as its tallest page needs, so this stretch keeps the controls of a
        // shorter page together at the top.
        v->addStretch(1);
    }

    // Crop page.
    {
        auto* v = layoutOf<QVBoxLayout>(pageCrop, 6);
        label_22 = named<QLabel>(pageCrop, "label_22");
        v->addWidget(label_22);
        // Minimum and maximum are equal, so width and height are fixed at MinCropSide until the
        // ranges are widened. setValue with a real crop size before that would be clamped back to
        // MinCropSide.
        spinCropWidth = spinBox(pageCrop, "spinCropWidth", CxVideoEditorExForm::MinCropSide, CxVideoEditorExForm::MinCropSide);
        label_12 = named<QLabel>(pageCrop, "label_12");
        spinCropHeight = spinBox(pageCrop, "spinCropHeight", CxVideoEditorExForm::MinCropSide, CxVideoEditorExForm::MinCropSide);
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
        // A grid cannot use indented(), so its left margin provides the same offset.
        grid->setContentsMargins(kIndent, 0, 0, 0);
        label_10 = named<QLabel>(pageCrop, "label_10");
        // The 0..0 range holds the offsets at 0 until it is widened; set the range before the
        // value.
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
        // The pointer parameters are references to the form's members, so each call fills three of
        // them and appends a label and an indented slider row to the page.
        auto row = [&](QLabel*& l, const char* labelName, OmSlider*& s, const char* sliderName, QSpinBox*& b,
                       const char* spinName) {
            l = named<QLabel>(pageEffect, labelName);
            v->addWidget(l);
            // The range is symmetric around 0, so the starting value of 0 sits in the middle of
            // the slider.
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
        // The limit applies to text set from code too: QLineEdit cuts anything longer to 128
        // characters.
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
        // The user can select and copy the text but not type into it; setText still works from
        // code.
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
        // The position in this list is the grid row: left is row 0, transparency row 4. As with
        // the page buttons, the entries are member addresses and the first fixes the type. Each
        // spin box starts with the range 0..0.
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
        // Only this box has limits that do not depend on a picture or video size, so it gets them
        // here, replacing the loop's 0..0. A value of 100 cannot be entered.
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
        // Has to follow the range set in pageSlider: a slider's default maximum is 99, so an
        // earlier setValue(100) would have left 99. The unit is percent, not the stored scale on
        // which 256 means 100 %.
        outputVolume->setValue(100);
        spinOutputVolume = spinBox(pageAudio, "spinOutputVolume", 0, 200);
        spinOutputVolume->setSingleStep(1);
        spinOutputVolume->setValue(100);
        // The suffix is only shown; value() still returns the plain number.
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
    // Appends one label to the Info box, so the order of the calls is the order on screen. Lines
    // with indent set are the values under the heading above them, label_7 for the source and
    // label_8 for the output.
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
    // The leading stretch pushes both buttons to the right edge.
    box->addStretch(1);
    btnApplyToAll = named<QToolButton>(frmEditCtrlButtonBox, "btnApplyToAll");
    btnRestoreDefaults = named<QToolButton>(frmEditCtrlButtonBox, "btnRestoreDefaults");
    box->addWidget(btnApplyToAll);
    box->addWidget(btnRestoreDefaults);
    ctrl->addWidget(frmEditCtrlButtonBox);
    columns->addWidget(frmEditCtrlBar);

    // Preview block.
    frmVideoPlayer = frame(owner, "frmVideoPlayer");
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
        // WheelFocus covers tab, click and wheel, so the viewer can get keyboard input after any
        // of them.
        frmOrgVideoViewer->setFocusPolicy(Qt::WheelFocus);
        frmOrgVideoViewer->setMinimumSize(320, 180);
        hv->addWidget(frmOrgVideoViewer);
        v->addWidget(video, 1);
    }
    // Both viewer containers have stretch 1 and share the height equally. A box layout ignores
    // hidden widgets, so hiding one container gives the other all the space.
    preview->addWidget(frmOrgVideoContainer, 1);
    frmOutVideoContainer = frame(frmPreview, "frmOutVideoContainer");
    {
        auto* v = layoutOf<QVBoxLayout>(frmOutVideoContainer);
        QFrame* labelFrame = frame(frmOutVideoContainer, "frmOutVideoLabel");
        auto* h = layoutOf<QHBoxLayout>(labelFrame);
        lblOutputPreview = named<QLabel>(labelFrame, "lblOutputPreview");
        h->addWidget(lblOutputPreview);
        // This stretch and the combo box have the same factor, so the box takes about half the
        // spare width and stays at the right.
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
    // Both speaker buttons are placed in the row and nothing here hides either of them, so showing
    // only the one that fits the sound state is up to the caller.
    btnSpeakerOn = controlButton(panel, "btnSpeakerOn", QStyle::SP_MediaVolume);
    btnSpeakerOff = controlButton(panel, "btnSpeakerOff", QStyle::SP_MediaVolumeMuted);
    previewVolumeSlider = new OmSlider(Qt::Horizontal, panel);
    // The object name differs from the member name, so style sheets and findChild must use
    // "previewVolume".
    previewVolumeSlider->setObjectName(QStringLiteral("previewVolume"));
    // A separate scale from outputVolume, which runs to 200: this slider belongs to the preview
    // controls and cannot go above 100.
    previewVolumeSlider->setRange(0, 100);
    previewVolumeSlider->setValue(50);
    previewVolumeSlider->setMaximumWidth(100);
    buttons->addWidget(btnSpeakerOn);
    buttons->addWidget(btnSpeakerOff);
    buttons->addWidget(previewVolumeSlider);
    buttons->addStretch(1);
    labelPlayPosition = named<QLabel>(panel, "labelPlayPosition");
    // Position and total before anything is loaded; it also gives the label a realistic width from
    // the start.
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
    // Each call places one widget directly after its predecessor, so the pairs must be linked from
    // front to back; starting at 1 gives the first pair (btn3D, btnCrop). A new page control
    // belongs in the list at its visual position, otherwise it is reached outside its page's
    // sequence. The viewers and play controls are not in the list.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}
