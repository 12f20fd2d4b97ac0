#pragma once

#include "cxcrophelper.h"
#include "cxwatermarkhelper.h"
#include "mediaglue_records.h"

#include <QFrame>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <memory>

class CxPreviewControl;
class CxVideoModel;
class CxVideoModelItem;
class OmPlaySeekingBar;
class OmSlider;
class OmVideoOperationViewer;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFFPreviewWrapper;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;

// The editing panel of the edit dialog: 3D, crop, effect, watermark and
// volume of one list entry, with a preview of the source and of the output.
//
// The panel edits private copies (the input record, the two crop values and a
// watermark helper with its own text picture); nothing reaches the entry
// before applySettings. The entry is held by a persistent index and looked up
// again before each use, so an entry that left the list is never touched.
class CxVideoEditorEx : public QFrame
{
    Q_OBJECT
public:
    enum EditPage { PageNone = 0,
                    Page3D = 1,
                    PageCrop = 2,
                    PageEffect = 3,
                    PageWatermark = 4,
                    PageAudio = 5 };

    explicit CxVideoEditorEx(QWidget* parent = nullptr);
    ~CxVideoEditorEx() override;

    // False for an entry that cannot be edited; the panel is then empty.
    bool loadItem(CxVideoModelItem* entry);
    // The loaded entry while it is still in the list.
    CxVideoModelItem* currentItem() const;
    bool isSettingChanged();
    bool applySettings();
    int currentPage() const;
    bool isPageEnabled(int page) const;
    void setCurrentPage(int page);
    // The slider's value; true while the sound is on.
    bool previewVolume(int& value) const;
    void setPreviewVolume(bool soundOn, int volume);

    void discardPreview();

    // Maps between the volume shown (percent) and the one stored (256 = 100 %).
    static int volumeFromPercent(int percent);
    static int percentFromVolume(int volume);

public slots:
    void startPreview();
    void pausePreview();
    void stopPreview();
    void onAllSettingReset();
    void onPreviewVolumeChanged();

signals:
    void editSettingChanged();
    void gotOutputLog(const QString& strLog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

protected slots:
    void onShow3DPage();
    void onShowCropPage();
    void onShowEffectPage();
    void onShowWatermarkPage();
    void onShowAudioPage();
    void onPreviewChildItemChanged(int nIndex);
    void onBtnApplyToAllClicked();
    void onBtnRestoreDefaultsClicked();

    // Preview.
    void onBtnPlayClicked();
    void onBtnPauseClicked();
    void onBtnStepFrameClicked();
    void onBtnStopClicked();
    void onBtnSpeakerOnClicked();
    void onBtnSpeakerOffClicked();
    void onPreviewStarted();
    void onPreviewPaused();
    void onPreviewStopped(bool bError);
    void onProgressChanged(int nProgress);
    void onPlaySeekingBarPlayPosPreChanged(int nAction);
    void onPlaySeekingBarPlayPosChanged(int nPlayPos);
    void onGotOutputOriginal();
    void onGotOutputRender();

    // 3D.
    void on3DEnableStateChanged(int state);
    void on3DOutputTypeChanged();
    void on3DSettingChanged();
    void onSlider3DDepthChanged(int value);
    void onSpin3DDepthChanged(int value);
    void on3DSettingReset();

    // Crop.
    void onSpinCropLeftChanged(int nVal);
    void onSpinCropTopChanged(int nVal);
    void onSpinCropWidthChanged(int nVal);
    void onSpinCropHeightChanged(int nVal);
    void onZoomModeCurrendIndexChanged(int nIndex);
    void onKeepAspectRatioStateChanged(int nState);
    void onAspectRatioModeCurrentIndexChanged(int nIndex);
    void onProcKeepAspectRatio(bool bInit);
    void onOrgVideoFocusRectChanged(const QRect& rcCrop);
    void onCropSettingChanged();
    void onCropSettingReset();

    // Effect and audio.
    void onSliderBrightnessChanged(int value);
    void onSpinBrightnessChanged(int value);
    void onSliderContrastChanged(int value);
    void onSpinContrastChanged(int value);
    void onSliderSaturationChanged(int value);
    void onSpinSaturationChanged(int value);
    void onSliderHueChanged(int value);
    void onSpinHueChanged(int value);
    void onEffectSettingChanged();
    void onEffectSettingReset();
    void onSpinOutputVolumeChanged(int value);
    void onSliderOutputVolumeChanged(int value);
    void onAudioSettingChanged();
    void onAudioSettingReset();

    // Watermark.
    void onChkWatermarkEnableStateChanged(int state);
    void onRadioWatermarkTextToggled(bool checked);
    void onRadioWatermarkPicToggled(bool checked);
    void onEdtWatermarkTextEdited(const QString& text);
    void onBtnWatermarkTextFontClicked();
    void onBtnWatermarkTextColorClicked();
    void onBtnWatermarkPicSelClicked();
    void onSpinWatermarkLeftChanged(int value);
    void onSpinWatermarkTopChanged(int value);
    void onSpinWatermarkWidthChanged(int value);
    void onSpinWatermarkHeightChanged(int value);
    void onSpinWatermarkTransparentChanged(int value);
    void onOutVideoFocusRectChanged(const QRect& rcWater);
    void onWatermarkSettingChanged();
    void onWatermarkSettingReset();

private:
    struct EditSource
    {
        CIInput* input = nullptr;
        CxCropHelper* crop = nullptr;
        CxWatermarkHelper* watermark = nullptr;
        COOutput* output = nullptr;
        bool multiChild = false;
    };

    void setupUi();
    void retranslateUi();
    void fillAnaglyphCombo();
    void connectSignals();

    // Item loading and apply.
    bool resolveEditSource(CxVideoModelItem* entry, int& childIndex, EditSource& source) const;
    bool loadEditData();
    void fillPanel(bool empty);
    void updatePageStates(bool none);
    void showPageWidget(QWidget* page);
    void showSourceInfo(const CIInput* record);
    void showOutputInfo(const CIInput* record, const COOutput* output);
    void setActiveWatermarkPath();
    void updateWatermarkFractions();

    // Preview.
    QFFPreviewWrapper* engine() const;
    void createPreview();
    bool initPreview();
    void deletePreview();
    void prepareViewers();
    void prepareSeekingBar();
    void updatePlayPosition(int position, int total);
    int previewScaledVolume() const;
    void pushEffect();
    void pushCrop();
    int durationSeconds() const;
    int trimStartSeconds() const;

    // Pages.
    int read3DSettings(int& depth, bool& switchLeftRight) const;
    void set3DSettings(int type, int depth, bool switchLeftRight);
    void update3DControls();
    void fillCropPage();
    void fillEffectPage();
    void fillAudioPage();
    void fillWatermarkPage();
    void updateWatermarkControls();
    bool makeTextMarkPicture();
    bool fitPictureMark();
    void setWatermarkSize(int width, int height);
    void showWatermarkRect();
    bool hasVideo() const;
    int sourceWidth() const;
    int sourceHeight() const;

    // Form: page bar, control column, Info box.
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
    OmSlider* slider3DDepth = nullptr;
    QSpinBox* spin3DDepth = nullptr;
    QCheckBox* chk3DSwitchLR = nullptr;
    QButtonGroup* m_p3DMainGroup = nullptr;
    QButtonGroup* m_p3DSplitGroup = nullptr;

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
    OmSlider* outputVolume = nullptr;
    QSpinBox* spinOutputVolume = nullptr;

    // Preview block.
    QFrame* frmVideoPlayer = nullptr;
    QFrame* frmPreview = nullptr;
    QFrame* frmOrgVideoContainer = nullptr;
    QLabel* lblOriginalPreview = nullptr;
    OmVideoOperationViewer* frmOrgVideoViewer = nullptr;
    QFrame* frmOutVideoContainer = nullptr;
    QLabel* lblOutputPreview = nullptr;
    QComboBox* cmbChildItem = nullptr;
    OmVideoOperationViewer* frmOutVideoViewer = nullptr;
    QFrame* frmPlayControls = nullptr;
    OmPlaySeekingBar* playSeekingBar = nullptr;
    QToolButton* btnPlay = nullptr;
    QToolButton* btnPause = nullptr;
    QToolButton* btnStepFrame = nullptr;
    QToolButton* btnStop = nullptr;
    QToolButton* btnSpeakerOn = nullptr;
    QToolButton* btnSpeakerOff = nullptr;
    OmSlider* previewVolumeSlider = nullptr;
    QLabel* labelPlayPosition = nullptr;

    // State.
    CxPreviewControl* m_pPreviewControl = nullptr;
    QPointer<CxVideoModel> m_pModel;
    QPersistentModelIndex m_itemIndex;
    bool m_bLoaded = false;
    std::unique_ptr<CIInput> m_pInput;
    // A copy of the output record the entry converts to; cleared when none.
    std::unique_ptr<COOutput> m_pOutput;
    bool m_bHasOutput = false;
    int m_nChildIndex = -1;
    bool m_bMultiChild = false;
    bool m_bKeepAspect = true;
    int m_nCropAspectMode = CropAspectOriginal;
    CxWatermarkHelper m_watermark;
    double m_dWatermarkScaleX = 1.0;
    double m_dWatermarkScaleY = 1.0;
    bool m_bColorPick = false;
    bool m_bTextMarkFailed = false;
    int m_nOutputWidth = 0;
    int m_nOutputHeight = 0;
    QSize m_sourceHint { -1, -1 };
    QSize m_outputHint { -1, -1 };
    QSize m_previewVideoSize { -1, -1 };
    bool m_bSeekDrag = false;
    bool m_b3DGuard = false;
    bool m_bCropGuard = false;
    bool m_bEffectGuard = false;
    bool m_bWatermarkGuard = false;
    bool m_bAudioGuard = false;
    bool m_bChildListGuard = false;
};
