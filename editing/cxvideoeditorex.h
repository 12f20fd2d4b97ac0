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

class Cx3DPage;
class CxCropPage;
class CxEffectPage;
class CxPreviewControl;
class CxVideoEditorExForm;
class CxVideoModel;
class CxVideoModelItem;
class CxWatermarkPage;
class QFFPreviewWrapper;

// The editing panel of the edit dialog: 3D, crop, effect, watermark and
// volume of one list entry, with a preview of the source and of the output.
//
// The panel edits private copies: the input record, which its pages (3D,
// crop, effect and audio, watermark) are bound to, the crop page's two crop
// values and the watermark page's helper with its own text picture; nothing
// reaches the entry before applySettings. The entry is held by a persistent
// index and looked up again before each use, so an entry that left the list
// is never touched.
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

    // The 3D reset reads the entry's profile; the other pages reset themselves.
    void on3DSettingReset();

private:
    struct EditSource
    {
        CIInput* input = nullptr;
        CxCropHelper* crop = nullptr;
        CxWatermarkHelper* watermark = nullptr;
        COOutput* output = nullptr;
        bool multiChild = false;
    };

    void retranslateUi();
    void connectSignals();

    // Item loading and apply.
    bool resolveEditSource(CxVideoModelItem* entry, int& childIndex, EditSource& source) const;
    bool loadEditData();
    void fillPanel(bool empty);
    void updatePageStates(bool none);
    void showPageWidget(QWidget* page);
    void showSourceInfo(const CIInput* record);
    void showOutputInfo(const CIInput* record, const COOutput* output);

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
    void push3D();
    void pushWatermark();
    int durationSeconds() const;
    int trimStartSeconds() const;

    // The working record's source.
    bool hasVideo() const;
    int sourceWidth() const;
    int sourceHeight() const;

    std::unique_ptr<CxVideoEditorExForm> ui;

    // State.
    CxPreviewControl* m_pPreviewControl = nullptr;
    CxWatermarkPage* m_pWatermarkPage = nullptr;
    CxCropPage* m_pCropPage = nullptr;
    Cx3DPage* m_p3DPage = nullptr;
    CxEffectPage* m_pEffectPage = nullptr;
    QPointer<CxVideoModel> m_pModel;
    QPersistentModelIndex m_itemIndex;
    bool m_bLoaded = false;
    std::unique_ptr<CIInput> m_pInput;
    // A copy of the output record the entry converts to; cleared when none.
    std::unique_ptr<COOutput> m_pOutput;
    bool m_bHasOutput = false;
    int m_nChildIndex = -1;
    bool m_bMultiChild = false;
    double m_dWatermarkScaleX = 1.0;
    double m_dWatermarkScaleY = 1.0;
    QSize m_sourceHint { -1, -1 };
    QSize m_outputHint { -1, -1 };
    QSize m_previewVideoSize { -1, -1 };
    bool m_bSeekDrag = false;
    bool m_bChildListGuard = false;
};
