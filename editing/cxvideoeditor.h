#pragma once

#include "cxvideoeditor_global.h"
#include "cxwatermarkhelper.h"
#include "mediaglue_records.h"

#include <QFrame>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <memory>

class CxVideoModel;
class CxVideoModelItem;
class OmVideoOperationViewer;
class CxPreviewControl;
class CxVideoEditorForm;
class QFFPreviewWrapper;
class QSpinBox;

// The compact editing panel: one trim section, the picture effects and
// volume, the crop and a text or picture watermark of one list entry, with a
// live preview of the source and of the rendered picture.
//
// The panel edits private copies of the entry's input record, crop and
// watermark settings; only GetEditParams changes the entry. A text watermark
// is drawn into the panel's own picture file, which replaces the entry's
// picture only on write-back, so a cancelled edit leaves the entry's mark as
// it was. The entry is looked up again before every use: one that left the
// list while the panel was open is never touched.
class CXVIDEOEDITOR_EXPORT CxVideoEditor : public QFrame
{
    Q_OBJECT
public:
    // The tabs, in the order Init takes them.
    enum EditorTab { TabEffect = 0,
                     TabTrim = 1,
                     TabCrop = 2,
                     TabWatermark = 3 };
    Q_ENUM(EditorTab)

    explicit CxVideoEditor(QWidget* parent = nullptr);
    ~CxVideoEditor() override;

    bool Init(const QModelIndex& index, int tab);
    bool GetEditParams(const QModelIndex& index, bool& applyToAll);
    bool isParamsChanged() const;
    void setAudioMode();
    void resetCurrentPage();
    void resetAll();
    bool previewVolume(int& value) const;
    void setPreviewVolume(bool soundOn, int value);

    // The record being edited, as the next write-back would leave it.
    const CIInput* workingInput() const { return m_input.get(); }
    const CxWatermarkHelper& workingWatermark() const { return m_watermark; }
    QSize outputFrameSize() const { return QSize(m_nFrameWidth, m_nFrameHeight); }

signals:
    void gotOutputLog(const QString& strLog);

public slots:
    void on_play();
    void on_pause();
    void on_stepFrame();
    void on_playTrim();
    void on_stop();
    void on_speakerOn();
    void on_speakerOff();
    void onPreviewStarted();
    void onPreviewPaused();
    void onPreviewStopped(bool bError);
    void onProgressChanged(int nProgress);
    void on_playPosPreChanged(int nAction);
    void on_playPosChanged(int nPlayPos);
    void onGotOutputOriginal();
    void onGotOutputRender();

    // Effect tab.
    void on_effectChanged();
    void on_brightnessChanged(int nVal);
    void on_contrastChanged(int nVal);
    void on_saturationChanged(int nVal);
    void on_hueChanged(int nVal);
    void on_volumeChanged(int nVal);
    void on_effectReset();

    // Trim tab, in whole seconds.
    void on_trimStartChanged(int seconds);
    void on_trimEndChanged(int seconds);
    void on_trimLengthChanged(int seconds);
    void onTrimStartChanged(int value);
    void onTrimEndChanged(int value);
    void on_trimStart();
    void on_trimEnd();
    void on_trimReset();

    // Crop tab.
    void on_cropLeftChanged(int nVal);
    void on_cropTopChanged(int nVal);
    void on_cropWidthChanged(int nVal);
    void on_cropHeightChanged(int nVal);
    void on_cropChanged();
    void onKeepAspectRatioStateChanged(int nState);
    void onAspectRatioModeCurrentIndexChanged(int nIndex);
    void onProcKeepAspectRatio(bool bInit);
    void onOrgVideoFocusRectChanged(const QRect& rcCrop);
    void on_cropReset();

    // Watermark tab.
    void on_chkWatermarkEnableStateChanged(int state);
    void on_radioWatermarkTextToggled(bool checked);
    void on_radioWatermarkPicToggled(bool checked);
    void on_edtWatermarkTextEdited(const QString& text);
    void on_btnWatermarkTextFontClicked();
    void on_btnWatermarkTextColorClicked();
    void on_btnWatermarkPicSelClicked();
    void on_spinWatermarkLeftChanged(int nVal);
    void on_spinWatermarkTopChanged(int nVal);
    void on_spinWatermarkWidthChanged(int nVal);
    void on_spinWatermarkHeightChanged(int nVal);
    void on_spinWatermarkTransparentChanged(int nVal);
    void onOutVideoFocusRectChanged(const QRect& rcWater);
    void on_watermarkChanged();
    void on_watermarkReset();

protected slots:
    void on_showSourceClicked(bool checked);
    void on_showRenderClicked(bool checked);
    void on_showAudioClicked(bool checked);
    void on_aspectRatioChanged(int index);

protected:
    bool InitFFPreview(bool trimmed);
    void UpdatePlayPos(int position, int total);
    void UpdateTrimRange();
    void UpdateWatermarkUsability();
    bool GenTextMarkFile();
    // known: the size of the picture when the caller has read it already.
    bool PrepareImageMarkFile(QSize known = QSize());
    void enableVideoEffect(bool enable);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFFPreviewWrapper* engine() const;
    void connectForm();
    CxVideoModelItem* validItem() const;
    bool hasVideo() const;
    int duration() const;
    int trimStartSeconds() const;
    int trimLengthSeconds() const;
    // The preview's volume: the entry's volume scaled by the preview slider,
    // 0 while the preview sound is off.
    int previewEngineVolume() const;
    // Gives both viewers their logical frames and rectangles.
    void setupViewers(QSize* sourceHint, QSize* renderHint);
    // The path the entry's record would point at after write-back.
    QString itemSidePath() const;
    void loadEffect();
    void loadTrim();
    void loadCrop();
    void loadWatermark();
    void setTrimEditor(const char* name, int seconds);
    void cropPositionChanged(int nVal, bool horizontal);
    void cropSizeChanged(int nVal, bool horizontal);
    void watermarkRectChanged(QSpinBox* spin, int& value, int nVal, int fixed, int frame,
                              void (OmVideoOperationViewer::*follow)(int));

    std::unique_ptr<CxVideoEditorForm> ui;
    CxPreviewControl* m_preview = nullptr;
    QPointer<CxVideoModelItem> m_pItem;
    QPointer<CxVideoModel> m_pModel;
    QPersistentModelIndex m_index;
    std::unique_ptr<CIInput> m_input;
    bool m_bLoadingGuard = true;
    bool m_bKeepAspect = true;
    int m_nCropAspectMode = 0;
    CxWatermarkHelper m_watermark;
    double m_dWatermarkScaleX = 1.0;
    double m_dWatermarkScaleY = 1.0;
    bool m_bColorPick = false;
    bool m_bLoadingMark = false;
    int m_nFrameWidth = 0;
    int m_nFrameHeight = 0;
    int m_nOutputRatioWidth = 0;
    int m_nOutputRatioHeight = 0;
    bool m_bOutputHasSize = false;
    bool m_bSeekDrag = false;
    bool m_bMarkWarned = false;
    bool m_bTextMarkFailed = false;
};
