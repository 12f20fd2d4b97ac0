/*
 * Builds a video preview with playback controls and four tabs of edit settings, all in code.
 * setupUi creates the widgets from the outside in, stores them in the form's members and ends with
 * fillCombos, which gives the three combo boxes their entries. Most other texts come from
 * retranslateUi, which reads those members and so has to run after setupUi. It leaves the combo
 * boxes alone, so a change of language takes fillCombos as well. The widgets belong to Qt's parent
 * tree, and the members are plain pointers into it. No signals are connected here.
 */
#include "cxvideoeditorform.h"

#include "omautotimeeidt.h"
#include "omslider.h"
#include "omtrimseekingbar.h"
#include "omvideooperationviewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {


// The parent owns the frame. The object name is what findChild and the #name selectors of a style
// sheet match, so changing such a string can break a lookup or a style without a compile error.
QFrame* newFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    return frame;
}

// Creates the button as a child of parent and appends it to the layout, so the order of the calls
// is the order on screen. It has neither text nor icon yet.
QToolButton* newButton(QWidget* parent, QBoxLayout* into, const char* name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    into->addWidget(button);
    return button;
}

// Leaves placing the label to the caller, unlike newButton and newTimeLabel. The default alignment
// pushes the text to the right, up against the field that follows it in the grids below.
QLabel* newLabel(QWidget* parent, const char* name, Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(align);
    return label;
}

// The placeholder time gives the label a sensible width before a real time is set. An indent of -1
// is QLabel's own default and lets Qt work out the distance.
QLabel* newTimeLabel(QWidget* parent, QBoxLayout* into, const char* name, int indent = -1)
{
    QLabel* label = newLabel(parent, name, Qt::AlignLeft | Qt::AlignVCenter);
    label->setText(QStringLiteral("00:00:00"));
    label->setIndent(indent);
    into->addWidget(label);
    return label;
}

// The layout that receives the item owns it, so each call must be handed to exactly one addItem.
// The 20 pixels of width are a wish: the Expanding policy lets the gap grow, and also shrink when
// space is short.
QSpacerItem* hSpacer()
{
    return new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

// Sets no range, so the box starts with QSpinBox's 0 to 99, and a larger value is cut to 99 until
// a wider range is set. A minWidth of 0 means no lower limit on the width beyond the box's own.
QSpinBox* newSpin(QWidget* parent, const char* name, int minWidth = 64)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setMinimumWidth(minWidth);
    return spin;
}

// The range is set before the value because a Qt slider holds a value to the range it has at that
// moment. With Qt's initial 0 to 99, a start value of 100 would end up as 99.
OmSlider* newSlider(QWidget* parent, const char* name, int minimum, int maximum, int value)
{
    auto* slider = new OmSlider(Qt::Horizontal, parent);
    slider->setObjectName(QLatin1String(name));
    slider->setRange(minimum, maximum);
    slider->setValue(value);
    return slider;
}

} // namespace

// Looks an entry up by its data, not by its row or text, so the result depends on neither language
// nor order. If nothing matches, findData gives -1 and the box stays as it is. It does not block
// signals itself; fillCombos does that around its calls.
void CxVideoEditorForm::selectByData(QComboBox* box, int data)
{
    const int row = box->findData(data);
    if (row >= 0)
        box->setCurrentIndex(row);
}

// Meant for an owner that has no layout yet, since a Qt widget takes only one. A second call would
// also overwrite the members with new widgets while the old ones stayed in the owner.
void CxVideoEditorForm::setupUi(QWidget* owner)
{
    // A reference to this object, not a copy, so an assignment through f sets the member itself.
    CxVideoEditorForm& f = *this;
    auto* top = new QVBoxLayout(owner);
    top->setSpacing(0);
    top->setContentsMargins(0, 0, 0, 0);

    f.frmVideoPlayer = newFrame(owner, "frmVideoPlayer");
    // The stretch of 1 sends spare height to the player; the tab widget added to the same layout
    // further down has none.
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
        // Hidden one by one as well as through the header. Showing frmVideoEditorHeader later
        // therefore does not bring the buttons back; each needs a show() of its own.
        b->hide();
    }
    header->addItem(hSpacer());
    // Hidden like the buttons, yet it holds a real value: fillCombos fills it and keeps its
    // choice, so its current data can be read without it ever being shown.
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
    // The one row of the player with a stretch factor, so the pictures take the spare height while
    // header, titles and controls keep theirs.
    player->addWidget(f.frmPreview, 1);
    auto* previews = new QHBoxLayout(f.frmPreview);
    previews->addItem(hSpacer());
    f.frmOrgVideo = newFrame(f.frmPreview, "frmOrgVideo");
    // Both video frames get the same factor of 10 and the spacers none, so the two pictures share
    // the spare width evenly.
    previews->addWidget(f.frmOrgVideo, 10);
    previews->addItem(hSpacer());
    f.frmOutVideo = newFrame(f.frmPreview, "frmOutVideo");
    previews->addWidget(f.frmOutVideo, 10);
    previews->addItem(hSpacer());
    const struct
    {
        // The frame is copied into the table by value, so both frames must have been created
        // above. The viewer is held by address instead, which lets the loop write the new widget
        // into the form's member.
        QFrame* frame;
        OmVideoOperationViewer** viewer;
        const char* name;
    } viewers[] = {
        { f.frmOrgVideo, &f.wdgOrgVideo, "wdgOrgVideo" }, { f.frmOutVideo, &f.wdgOutVideo, "wdgOutVideo" }
    };
    for (const auto& v : viewers) {
        // Without margins the viewer fills its frame to the edge. WheelFocus lets it take the
        // keyboard by Tab, by click and by wheel. The minimum of 240 by 180 is a 4:3 area, so the
        // pair asks for at least 480 pixels of width plus the gaps.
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
    // Only the bar has a stretch factor in this row, so it takes the spare width and the two time
    // labels stay at its ends.
    seek->addWidget(f.trimSeekingBar, 1);
    f.labelTotalTime = newTimeLabel(f.frmSeekBarBackGround, seek, "labelTotalTime");

    f.frmControlPanel = newFrame(f.frmPlayControls, "frmControlPanel");
    controls->addWidget(f.frmControlPanel);
    auto* panel = new QHBoxLayout(f.frmControlPanel);
    QWidget* p = f.frmControlPanel;
    // From here each call appends to the panel, so moving a line moves the control. The four
    // spacers split the row into three groups: playback, trim points and sound.
    panel->addItem(hSpacer());
    f.btnPlay = newButton(p, panel, "btnPlay");
    f.btnPause = newButton(p, panel, "btnPause");
    f.btnStepFrame = newButton(p, panel, "btnStepFrame");
    f.btnPlayTrim = newButton(p, panel, "btnPlayTrim");
    f.btnStop = newButton(p, panel, "btnStop");
    panel->addItem(hSpacer());
    f.btnTrimStart = newButton(p, panel, "btnTrimStart");
    // The indent of 4 sets the time 4 pixels in from the left edge of its label, so that it does
    // not touch its left neighbour.
    f.labelTrimStart = newTimeLabel(p, panel, "labelTrimStart", 4);
    f.labelTrimEnd = newTimeLabel(p, panel, "labelTrimEnd", 4);
    f.btnTrimEnd = newButton(p, panel, "btnTrimEnd");
    panel->addItem(hSpacer());
    // The names tell the state and the tooltips the action: btnSpeakerOn gets "Mute" in
    // retranslateUi, btnSpeakerOff "Enable sound". Both are added and neither is hidden here, so
    // showing just one of them is up to the code that uses the form; the same goes for btnPlay and
    // btnPause.
    f.btnSpeakerOn = newButton(p, panel, "btnSpeakerOn");
    f.btnSpeakerOff = newButton(p, panel, "btnSpeakerOff");
    // Runs from 0 to 100 and starts in the middle, while outputVolume on the effect page goes up
    // to 200. They are two independent settings.
    f.previewVolume = newSlider(p, "previewVolume", 0, 100, 50);
    f.previewVolume->setMaximumWidth(100);
    panel->addWidget(f.previewVolume);
    panel->addItem(hSpacer());

    f.tabVideoEdit = new QTabWidget(owner);
    f.tabVideoEdit->setObjectName(QStringLiteral("tabVideoEdit"));
    top->addWidget(f.tabVideoEdit);
    const struct
    {
        // The order of the table is the order of the tabs: effect is index 0, trim 1, crop 2 and
        // watermark 3. Code that works with tab numbers depends on it.
        QWidget** page;
        const char* name;
    } pages[] = {
        { &f.pageEffect, "pageEffect" }, { &f.pageTrim, "pageTrim" }, { &f.pageCrop, "pageCrop" }, { &f.pageWatermark, "pageWatermark" }
    };
    for (const auto& page : pages) {
        *page.page = new QWidget;
        (*page.page)->setObjectName(QLatin1String(page.name));
        // The page was made without a parent; addTab hands it to the tab widget, which owns it
        // from then on. The title stays empty until retranslateUi sets it.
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
            // Label, slider and spin box are held by address because the members are still unset
            // when the table is built. The column is that of the label; the slider and the spin
            // box take the next two. Contrast, with column 4, thus fills columns 4, 5 and 6 of row
            // 0.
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
            // Compares the addresses of members, not of widgets, so it works before outputVolume
            // has been created. Volume runs from 0 to 200 and starts at 100; the other four run
            // from -100 to 100 and start at 0.
            const bool volume = c.slider == &f.outputVolume;
            *c.label = newLabel(e, c.labelName);
            *c.slider = newSlider(e, c.sliderName, volume ? 0 : -100, volume ? 200 : 100, volume ? 100 : 0);
            *c.spin = newSpin(e, c.spinName, 0);
            (*c.spin)->setRange(volume ? 0 : -100, volume ? 200 : 100);
            // Slider and spin box are not connected here, so they have to start out equal. Volume
            // needs its 100 set, and only after setRange, since the initial upper limit of 99
            // would cut it. The other boxes already stand at 0, like their sliders.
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
            // Each spacer spans all three rows, so it keeps its column open beside every row.
            // Columns 3 and 7 part the groups, and 9 lies to the right of the check boxes in
            // column 8.
            grid->addItem(hSpacer(), 0, column, 3, 1);
            grid->setColumnStretch(column, 1);
        }
        // Columns 1 and 5 hold the sliders. With 4 for each of them and 1 for each of the three
        // spacers, a slider column has 4 of 11 shares of the stretch.
        grid->setColumnStretch(1, 4);
        grid->setColumnStretch(5, 4);
    }

    // Trim: start, end and length in one row.
    {
        QWidget* t = f.pageTrim;
        auto* row = new QHBoxLayout(t);
        const struct
        {
            // The three editors are independent widgets. Nothing here ties the length to start and
            // end, so the code that handles their changes has to keep the three in agreement.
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
            // Every group is followed by a spacer, the last one too, so the spare width goes
            // between the groups and to the right end.
            row->addWidget(*c.label);
            row->addWidget(*c.editor);
            row->addItem(hSpacer());
        }
    }

    // Crop.
    {
        QWidget* c = f.pageCrop;
        // Position stands in row 0 and size in row 1, each as label and box in columns 3 and 4,
        // then 6 and 7. The aspect ratio controls are to the left in column 0, the zoom mode to
        // the right in column 9.
        auto* grid = new QGridLayout(c);
        grid->setObjectName(QStringLiteral("gridLayout_3"));
        f.chkKeepAspectRatio = new QCheckBox(c);
        f.chkKeepAspectRatio->setObjectName(QStringLiteral("chkKeepAspectRatio"));
        f.cmbAspectRatioMode = new QComboBox(c);
        f.cmbAspectRatioMode->setObjectName(QStringLiteral("cmbAspectRatioMode"));
        // The box is still empty here, as its entries come with fillCombos at the end of setupUi.
        // The 120 pixels are a lower limit that holds whatever the entries are.
        f.cmbAspectRatioMode->setMinimumWidth(120);
        f.cmbZoomMode = new QComboBox(c);
        f.cmbZoomMode->setObjectName(QStringLiteral("cmbZoomMode"));
        f.cmbZoomMode->setMinimumWidth(120);
        f.label_9 = newLabel(c, "label_9", Qt::AlignLeft | Qt::AlignVCenter);
        f.label_10 = newLabel(c, "label_10");
        f.label_11 = newLabel(c, "label_11");
        f.label_12 = newLabel(c, "label_12");
        f.label_13 = newLabel(c, "label_13");
        // The boxes keep QSpinBox's limits of 0 to 99 here, so the real limits must be set before
        // a larger crop value is written. Creation order is also Qt's default Tab order: left,
        // top, width, height.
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
        // Both radio buttons of this page have the same parent, which is enough for Qt to make
        // them exclusive: checking one clears the other. Neither is checked here, so the first
        // choice has to come from the code that uses the form.
        f.radioWatermarkText = new QRadioButton(w);
        f.radioWatermarkText->setObjectName(QStringLiteral("radioWatermarkText"));
        f.edtWatermarkText = new QLineEdit(w);
        f.edtWatermarkText->setObjectName(QStringLiteral("edtWatermarkText"));
        f.edtWatermarkText->setMinimumWidth(160);
        // The limit also holds for text that is pasted or set by code: QLineEdit cuts whatever
        // goes beyond 128 characters.
        f.edtWatermarkText->setMaxLength(128);
        // Made without a parent, as the addLayout call below hands it to the grid. The buttons are
        // children of the page from the start, so they do not depend on that step.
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
        // Typing is blocked, but setText still works and the text can still be selected and
        // copied. The content therefore comes from code, not from the keyboard.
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
        // The 0 drops the 64 pixel minimum that the crop page uses, so these boxes may be as
        // narrow as their own size hint allows. As there, the range is still 0 to 99.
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
        // The label spans columns 4 to 6, which puts its spin box in column 7, in line with those
        // for top and height above it.
        grid->addWidget(f.label_16, 2, 4, 1, 3);
        grid->addWidget(f.spinWatermarkTransparent, 2, 7);
        for (int column : { 3, 8 }) {
            grid->addItem(hSpacer(), 0, column, 3, 1);
            grid->setColumnStretch(column, 1);
        }
        // Column 1 holds the two text fields. Its 10 against 1 for each of the two spacer columns
        // gives the fields 10 of 12 shares of the stretch.
        grid->setColumnStretch(1, 10);
    }
    // Has to come last: the boxes it fills are created in two places, the header and the crop
    // page, and it uses all three without a null check.
    fillCombos();
}

// Serves both the first fill and a refill. It notes the data of each current entry, empties and
// refills the boxes, then looks the noted values up again. With "Pan & Scan" chosen, zoom is 4;
// after the refill findData finds 4 in row 2 and selects it, whatever the text is by then.
void CxVideoEditorForm::fillCombos()
{
    CxVideoEditorForm& f = *this;
    // Must be read before clear() below. On the first call the boxes are empty and the fallbacks
    // apply: 1, 1 and 0, which select "4:3", "Letterbox" and "Original".
    const int aspect = f.cmbAspectRatio->count() ? f.cmbAspectRatio->currentData().toInt() : 1;
    const int zoom = f.cmbZoomMode->count() ? f.cmbZoomMode->currentData().toInt() : 1;
    const int mode = f.cmbAspectRatioMode->count() ? f.cmbAspectRatioMode->currentData().toInt() : 0;
    // Refilled under blocked signals and back on the entry shown before: a
    // language change is no choice of the user's.
    for (QComboBox* box : { f.cmbAspectRatio, f.cmbZoomMode, f.cmbAspectRatioMode }) {
        box->blockSignals(true);
        // Clearing moves the current index to -1, and the first addItem moves it to 0. Unblocked,
        // each box would report both steps as changes before the old choice is back.
        box->clear();
    }
    // The number is the entry's identity, and it differs between the boxes: "4:3" is 1 here but 3
    // in cmbAspectRatioMode, while "16:9" is 2 in both. Never carry a value from one box over to
    // the other.
    f.cmbAspectRatio->addItem(QStringLiteral("4:3"), 1);
    f.cmbAspectRatio->addItem(QStringLiteral("16:9"), 2);
    // Data and row differ here: rows 0 to 3 carry 1, 5, 4 and 0. Code must use currentData and
    // selectByData, not currentIndex; then the rows can be reordered without changing what a
    // choice means.
    f.cmbZoomMode->addItem(QCoreApplication::translate("CxVideoEditor", "Letterbox"), 1);
    f.cmbZoomMode->addItem(QCoreApplication::translate("CxVideoEditor", "Medium"), 5);
    f.cmbZoomMode->addItem(QCoreApplication::translate("CxVideoEditor", "Pan & Scan"), 4);
    f.cmbZoomMode->addItem(QCoreApplication::translate("CxVideoEditor", "Full"), 0);
    f.cmbAspectRatioMode->addItem(QCoreApplication::translate("CxVideoEditor", "Original"), 0);
    f.cmbAspectRatioMode->addItem(QCoreApplication::translate("CxVideoEditor", "Crop area"), 1);
    f.cmbAspectRatioMode->addItem(QStringLiteral("16:9"), 2);
    f.cmbAspectRatioMode->addItem(QStringLiteral("4:3"), 3);
    // The refilled boxes stand on row 0 at this point, so a value that matches no entry leaves the
    // first one selected.
    selectByData(f.cmbAspectRatio, aspect);
    selectByData(f.cmbZoomMode, zoom);
    selectByData(f.cmbAspectRatioMode, mode);
    // Signals held back until now are dropped, not sent late. Code that depends on a choice must
    // read it after the first fill. The block is lifted outright, so a caller's own block on these
    // boxes does not outlast the call.
    for (QComboBox* box : { f.cmbAspectRatio, f.cmbZoomMode, f.cmbAspectRatioMode })
        box->blockSignals(false);
}

// Can be repeated after each change of language, as it only overwrites texts. It uses the members
// without a null check, hence setupUi first. Where no translation is found, translate returns the
// English source text.
void CxVideoEditorForm::retranslateUi()
{
    CxVideoEditorForm& f = *this;
    f.btnShowSource->setToolTip(QCoreApplication::translate("CxVideoEditor", "Show original picture"));
    f.btnShowRender->setToolTip(QCoreApplication::translate("CxVideoEditor", "Show rendered picture"));
    f.lblOriginalPreview->setText(QCoreApplication::translate("CxVideoEditor", "Original Preview"));
    f.lblOutputPreview->setText(QCoreApplication::translate("CxVideoEditor", "Output Preview"));
    const struct
    {
        // QT_TRANSLATE_NOOP leaves the string as it is and only marks it for Qt's extraction tool,
        // which could not see it through the variable in the loop. The context must be the same in
        // both places, or the lookup finds nothing.
        QToolButton* button;
        const char* tip;
    } tips[] = {
        { f.btnPlay, QT_TRANSLATE_NOOP("CxVideoEditor", "Play") },
        { f.btnPause, QT_TRANSLATE_NOOP("CxVideoEditor", "Pause") },
        { f.btnStepFrame, QT_TRANSLATE_NOOP("CxVideoEditor", "Step frame") },
        { f.btnPlayTrim, QT_TRANSLATE_NOOP("CxVideoEditor", "Play section") },
        { f.btnStop, QT_TRANSLATE_NOOP("CxVideoEditor", "Stop") },
        { f.btnTrimStart, QT_TRANSLATE_NOOP("CxVideoEditor", "Set start point") },
        { f.btnTrimEnd, QT_TRANSLATE_NOOP("CxVideoEditor", "Set end point") },
        { f.btnSpeakerOn, QT_TRANSLATE_NOOP("CxVideoEditor", "Mute") },
        { f.btnSpeakerOff, QT_TRANSLATE_NOOP("CxVideoEditor", "Enable sound") },
    };
    for (const auto& tip : tips) {
        tip.button->setToolTip(QCoreApplication::translate("CxVideoEditor", tip.tip));
        // The text also gives a button its name for screen readers, so these buttons need no entry
        // in the names table at the end.
        tip.button->setText(QCoreApplication::translate("CxVideoEditor", tip.tip));
    }
    // The tab is found by its page, not by a fixed number, so the titles stay right if the order
    // of the pages in setupUi changes.
    f.tabVideoEdit->setTabText(f.tabVideoEdit->indexOf(f.pageEffect), QCoreApplication::translate("CxVideoEditor", "Effect"));
    f.tabVideoEdit->setTabText(f.tabVideoEdit->indexOf(f.pageTrim), QCoreApplication::translate("CxVideoEditor", "Trim"));
    f.tabVideoEdit->setTabText(f.tabVideoEdit->indexOf(f.pageCrop), QCoreApplication::translate("CxVideoEditor", "Crop"));
    f.tabVideoEdit->setTabText(f.tabVideoEdit->indexOf(f.pageWatermark), QCoreApplication::translate("CxVideoEditor", "Watermark"));
    f.label_3->setText(QCoreApplication::translate("CxVideoEditor", "Brightness:"));
    f.label_4->setText(QCoreApplication::translate("CxVideoEditor", "Contrast:"));
    f.label_5->setText(QCoreApplication::translate("CxVideoEditor", "Saturation:"));
    f.label_17->setText(QCoreApplication::translate("CxVideoEditor", "Hue:"));
    f.label->setText(QCoreApplication::translate("CxVideoEditor", "Volume:"));
    f.chkDeinterlacing->setText(QCoreApplication::translate("CxVideoEditor", "Deinterlacing"));
    f.chkApplyToAll->setText(QCoreApplication::translate("CxVideoEditor", "Apply to all"));
    f.label_6->setText(QCoreApplication::translate("CxVideoEditor", "Start Time:"));
    f.label_7->setText(QCoreApplication::translate("CxVideoEditor", "End Time:"));
    f.label_8->setText(QCoreApplication::translate("CxVideoEditor", "Select Length:"));
    f.chkKeepAspectRatio->setText(QCoreApplication::translate("CxVideoEditor", "Keep Aspect Ratio:"));
    f.label_9->setText(QCoreApplication::translate("CxVideoEditor", "Zoom Mode:"));
    f.label_10->setText(QCoreApplication::translate("CxVideoEditor", "Left:"));
    f.label_11->setText(QCoreApplication::translate("CxVideoEditor", "Top:"));
    f.label_12->setText(QCoreApplication::translate("CxVideoEditor", "Width:"));
    f.label_13->setText(QCoreApplication::translate("CxVideoEditor", "Height:"));
    f.chkWatermarkEnable->setText(QCoreApplication::translate("CxVideoEditor", "Enable watermark"));
    f.radioWatermarkText->setText(QCoreApplication::translate("CxVideoEditor", "Text:"));
    f.radioWatermarkPic->setText(QCoreApplication::translate("CxVideoEditor", "Picture:"));
    // The faces of these three buttons are the same in every language; the translated tooltip says
    // what each one does.
    f.btnWatermarkTextFont->setText(QStringLiteral("T"));
    f.btnWatermarkTextFont->setToolTip(QCoreApplication::translate("CxVideoEditor", "Select watermark text font"));
    f.btnWatermarkTextColor->setText(QStringLiteral("C"));
    f.btnWatermarkTextColor->setToolTip(QCoreApplication::translate("CxVideoEditor", "Select watermark text color"));
    f.btnWatermarkPicSel->setText(QStringLiteral("..."));
    f.btnWatermarkPicSel->setToolTip(QCoreApplication::translate("CxVideoEditor", "Select watermark picture"));
    f.label_14->setText(QCoreApplication::translate("CxVideoEditor", "Left:"));
    f.label_15->setText(QCoreApplication::translate("CxVideoEditor", "Top:"));
    f.label_18->setText(QCoreApplication::translate("CxVideoEditor", "Width:"));
    f.label_19->setText(QCoreApplication::translate("CxVideoEditor", "Height:"));
    f.label_16->setText(QCoreApplication::translate("CxVideoEditor", "Transparency:"));
    // Only %1 is replaced and the last percent sign stays, so a value of 50 gives "50%". The value
    // is read once, at this call; a later move of the slider needs the tooltip set again.
    f.previewVolume->setToolTip(QCoreApplication::translate("CxVideoEditor", "%1%").arg(f.previewVolume->value()));

    // What a screen reader says for controls without a label of their own,
    // or whose label stands beside two of them (a slider and its number).
    const struct
    {
        // A plain QWidget pointer lets viewers, sliders, boxes and the tab widget share one table.
        // The conversion needs their full class definitions, which is one reason for the includes
        // above.
        QWidget* control;
        const char* name;
    } names[] = {
        { f.wdgOrgVideo, QT_TRANSLATE_NOOP("CxVideoEditor", "Original video") },
        { f.wdgOutVideo, QT_TRANSLATE_NOOP("CxVideoEditor", "Output video") },
        { f.trimSeekingBar, QT_TRANSLATE_NOOP("CxVideoEditor", "Position") },
        { f.previewVolume, QT_TRANSLATE_NOOP("CxVideoEditor", "Preview Volume") },
        { f.tabVideoEdit, QT_TRANSLATE_NOOP("CxVideoEditor", "Edit") },
        { f.sliderBrightness, QT_TRANSLATE_NOOP("CxVideoEditor", "Brightness") },
        { f.spxBrightness, QT_TRANSLATE_NOOP("CxVideoEditor", "Brightness Value") },
        { f.sliderContrast, QT_TRANSLATE_NOOP("CxVideoEditor", "Contrast") },
        { f.spxContrast, QT_TRANSLATE_NOOP("CxVideoEditor", "Contrast Value") },
        { f.sliderSaturation, QT_TRANSLATE_NOOP("CxVideoEditor", "Saturation") },
        { f.spxSaturation, QT_TRANSLATE_NOOP("CxVideoEditor", "Saturation Value") },
        { f.sliderHue, QT_TRANSLATE_NOOP("CxVideoEditor", "Hue") },
        { f.spxHue, QT_TRANSLATE_NOOP("CxVideoEditor", "Hue Value") },
        { f.outputVolume, QT_TRANSLATE_NOOP("CxVideoEditor", "Volume") },
        { f.spxOutputVolume, QT_TRANSLATE_NOOP("CxVideoEditor", "Volume Value") },
        { f.tmTrimStart, QT_TRANSLATE_NOOP("CxVideoEditor", "Start Time") },
        { f.tmTrimEnd, QT_TRANSLATE_NOOP("CxVideoEditor", "End Time") },
        { f.tmTrimLength, QT_TRANSLATE_NOOP("CxVideoEditor", "Select Length") },
        { f.cmbAspectRatioMode, QT_TRANSLATE_NOOP("CxVideoEditor", "Aspect Ratio") },
        { f.cmbZoomMode, QT_TRANSLATE_NOOP("CxVideoEditor", "Zoom Mode") },
        { f.spinCropLeft, QT_TRANSLATE_NOOP("CxVideoEditor", "Crop Left") },
        { f.spinCropTop, QT_TRANSLATE_NOOP("CxVideoEditor", "Crop Top") },
        { f.spinCropWidth, QT_TRANSLATE_NOOP("CxVideoEditor", "Crop Width") },
        { f.spinCropHeight, QT_TRANSLATE_NOOP("CxVideoEditor", "Crop Height") },
        { f.edtWatermarkText, QT_TRANSLATE_NOOP("CxVideoEditor", "Watermark Text") },
        { f.edtWatermarkPic, QT_TRANSLATE_NOOP("CxVideoEditor", "Watermark Picture") },
        { f.spinWatermarkLeft, QT_TRANSLATE_NOOP("CxVideoEditor", "Watermark Left") },
        { f.spinWatermarkTop, QT_TRANSLATE_NOOP("CxVideoEditor", "Watermark Top") },
        { f.spinWatermarkWidth, QT_TRANSLATE_NOOP("CxVideoEditor", "Watermark Width") },
        { f.spinWatermarkHeight, QT_TRANSLATE_NOOP("CxVideoEditor", "Watermark Height") },
        { f.spinWatermarkTransparent, QT_TRANSLATE_NOOP("CxVideoEditor", "Watermark Transparency") },
    };
    // These strings are translated apart from the visible labels, which carry a colon. "Hue:"
    // stands beside two controls, and the names tell them apart: "Hue" for the slider, "Hue Value"
    // for the spin box. A new control that shares a label needs its own entry in the table.
    for (const auto& entry : names)
        entry.control->setAccessibleName(QCoreApplication::translate("CxVideoEditor", entry.name));
}
