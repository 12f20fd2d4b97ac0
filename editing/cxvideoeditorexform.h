/*
 * Gathers the widget pointers of one dialog panel in a plain class that has no base class and
 * keeps no state besides them. The members are public and start out null, so code that holds the
 * form reads and drives the widgets directly, and only once they have been assigned. There is no
 * destructor: letting go of the form deletes no widget. The members fall into blocks: the bar with
 * its pages and Info box, the controls of five pages, and the preview.
 */
#pragma once

// Forward declarations are enough here because the class holds nothing but pointers. A source file
// that calls into one of these widgets, or passes it on as a QWidget, needs the real header.
class OmPlaySeekingBar;
class OmSlider;
class OmVideoOperationViewer;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class QWidget;

// The form of the edit dialog's panel (CxVideoEditorEx): the page bar, the
// pages, the Info box and the preview block, laid out. The panel gives the
// texts.
class CxVideoEditorExForm
{
public:
    // The smallest crop and watermark side, in pixels.
    static constexpr int MinCropSide = 16;

    // The members below are null until they are assigned, so no widget may be reached through the
    // form before that.
    void setupUi(QWidget* owner);

    // Page bar, control column, Info box.
    QFrame* frmEditTypeTabBar = nullptr;
    QToolButton* btn3D = nullptr;
    QToolButton* btnCrop = nullptr;
    QToolButton* btnEffect = nullptr;
    QToolButton* btnWatermark = nullptr;
    QToolButton* btnAudio = nullptr;
    QFrame* frmEditCtrlBar = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    QWidget* page3D = nullptr;
    QWidget* pageCrop = nullptr;
    QWidget* pageEffect = nullptr;
    QWidget* pageWatermark = nullptr;
    QWidget* pageAudio = nullptr;
    // The one page member with no matching button among the five above.
    QWidget* pageNone = nullptr;
    QFrame* frmSourceInfo = nullptr;
    QGroupBox* Info = nullptr;
    QLabel* label_7 = nullptr;
    QLabel* labelOrgResolution = nullptr;
    QLabel* labelOrgAspectRatio = nullptr;
    QLabel* labelOrgChannels = nullptr;
    QLabel* labelInfoSperator = nullptr;
    QLabel* label_8 = nullptr;
    QLabel* labelOutResolution = nullptr;
    QLabel* labelOutLREyeResolution = nullptr;
    QLabel* labelOutAspectRatio = nullptr;
    QLabel* labelOutChannels = nullptr;
    QFrame* frmEditCtrlButtonBox = nullptr;
    QToolButton* btnApplyToAll = nullptr;
    QToolButton* btnRestoreDefaults = nullptr;

    // 3D page.
    QCheckBox* chk3DEnable = nullptr;
    QRadioButton* radio3DAnaglyph = nullptr;
    QComboBox* cmb3DAnaglyph = nullptr;
    QRadioButton* radio3DSplitScreen = nullptr;
    QRadioButton* radio3DSideHalf = nullptr;
    QRadioButton* radio3DSide = nullptr;
    QRadioButton* radioTopBottomHalf = nullptr;
    QRadioButton* radioTopBottom = nullptr;
    QLabel* label_20 = nullptr;
    // The slider and the spin box beside it are separate widgets, as are the pairs on the effect
    // and audio pages. Nothing in this class keeps their values equal, so code that sets one has
    // to see to the other.
    OmSlider* slider3DDepth = nullptr;
    QSpinBox* spin3DDepth = nullptr;
    QCheckBox* chk3DSwitchLR = nullptr;

    // Crop page.
    QLabel* label_22 = nullptr;
    QSpinBox* spinCropWidth = nullptr;
    QLabel* label_12 = nullptr;
    QSpinBox* spinCropHeight = nullptr;
    QCheckBox* chkKeepAspectRatio = nullptr;
    QComboBox* cmbAspectRatioMode = nullptr;
    QLabel* label_13 = nullptr;
    QLabel* label_10 = nullptr;
    QSpinBox* spinCropLeft = nullptr;
    QLabel* label_11 = nullptr;
    QSpinBox* spinCropTop = nullptr;
    QLabel* label_9 = nullptr;
    QComboBox* cmbZoomMode = nullptr;

    // Effect page.
    QLabel* label_3 = nullptr;
    OmSlider* sliderBrightness = nullptr;
    QSpinBox* spinBrightness = nullptr;
    QLabel* label_4 = nullptr;
    OmSlider* sliderContrast = nullptr;
    QSpinBox* spinContrast = nullptr;
    QLabel* label_5 = nullptr;
    OmSlider* sliderSaturation = nullptr;
    QSpinBox* spinSaturation = nullptr;
    QLabel* label_17 = nullptr;
    OmSlider* sliderHue = nullptr;
    QSpinBox* spinHue = nullptr;
    QCheckBox* chkDeinterlacing = nullptr;

    // Watermark page.
    QCheckBox* chkWatermarkEnable = nullptr;
    QRadioButton* radioWatermarkText = nullptr;
    QLineEdit* edtWatermarkText = nullptr;
    QToolButton* btnWatermarkTextFont = nullptr;
    QToolButton* btnWatermarkTextColor = nullptr;
    QRadioButton* radioWatermarkPic = nullptr;
    QLineEdit* edtWatermarkPic = nullptr;
    QToolButton* btnWatermarkPicSel = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* label_14 = nullptr;
    QSpinBox* spinWatermarkLeft = nullptr;
    QLabel* label_15 = nullptr;
    QSpinBox* spinWatermarkTop = nullptr;
    QLabel* label_18 = nullptr;
    QSpinBox* spinWatermarkWidth = nullptr;
    QLabel* label_19 = nullptr;
    QSpinBox* spinWatermarkHeight = nullptr;
    QLabel* label_16 = nullptr;
    QSpinBox* spinWatermarkTransparent = nullptr;

    // Audio page.
    QLabel* label = nullptr;
    // Not the same control as previewVolumeSlider in the preview block; the class does not tie the
    // two together.
    OmSlider* outputVolume = nullptr;
    QSpinBox* spinOutputVolume = nullptr;

    // Preview block.
    QFrame* frmVideoPlayer = nullptr;
    QFrame* frmPreview = nullptr;
    QFrame* frmOrgVideoContainer = nullptr;
    QLabel* lblOriginalPreview = nullptr;
    // An OmVideoOperationViewer in spite of the frm prefix. The QFrame of this pair is
    // frmOrgVideoContainer.
    OmVideoOperationViewer* frmOrgVideoViewer = nullptr;
    QFrame* frmOutVideoContainer = nullptr;
    QLabel* lblOutputPreview = nullptr;
    QComboBox* cmbChildItem = nullptr;
    OmVideoOperationViewer* frmOutVideoViewer = nullptr;
    QFrame* frmPlayControls = nullptr;
    OmPlaySeekingBar* playSeekingBar = nullptr;
    // Play and pause are two buttons, not one that changes its face, and so are the speaker
    // buttons below. The class keeps no flag that tells which of a pair applies.
    QToolButton* btnPlay = nullptr;
    QToolButton* btnPause = nullptr;
    QToolButton* btnStepFrame = nullptr;
    QToolButton* btnStop = nullptr;
    QToolButton* btnSpeakerOn = nullptr;
    QToolButton* btnSpeakerOff = nullptr;
    OmSlider* previewVolumeSlider = nullptr;
    QLabel* labelPlayPosition = nullptr;
};
