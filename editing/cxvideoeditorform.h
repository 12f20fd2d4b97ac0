/*
 * Keeps the controls of an editing panel as public pointers, so the code that uses the form
 * reaches a button or spin box directly. The form is not a widget itself: setupUi receives the
 * widget that the controls are built for. Until the pointers are assigned they are null, so
 * setupUi has to come before the other non-static calls and before any use of a member. The text
 * and combo functions take no arguments and work on the stored pointers, so they can run again
 * when the language changes.
 */
#pragma once

#include <QString>

// Forward declarations are enough because the class holds and passes pointers. A source file that
// calls a control's methods has to include that control's header itself.
class OmAutoTimeEidt;
class OmSlider;
class OmTrimSeekingBar;
class OmVideoOperationViewer;
class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QWidget;

// The form of the compact editing panel (CxVideoEditor): its widgets, laid
// out, and their texts, in the panel's translation context.
class CxVideoEditorForm
{
public:
    void setupUi(QWidget* owner);
    void retranslateUi();
    // The combo boxes' entries, again on the one chosen before.
    void fillCombos();
    // Chooses the entry holding data, when there is one.
    static void selectByData(QComboBox* box, int data);

    // The pointers are raw and the class has no destructor, so deleting a form leaves its widgets
    // alone. A copied form would point to the same widgets, not to new ones.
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
    // Brightness, contrast, saturation, hue and output volume each have a slider here and a spin
    // box below. The same value is thus on show twice, and the two have to be kept in step.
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
    // Two of these three times settle the third: a start of 10 s and an end of 25 s mean a length
    // of 15 s.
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
