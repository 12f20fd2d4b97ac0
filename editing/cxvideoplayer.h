#pragma once

#include "cxvideoeditor_global.h"

#include <QFrame>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSize>

class CxVideoModel;
class CxVideoModelItem;
class OmPlaySeekingBar;
class OmSlider;
class OmVideoViewer;
class CxPreviewControl;
class QFFPreviewWrapper;
class QLabel;
class QToolButton;
struct CIInput;

// The preview in the main window: plays the current list entry with its
// edits, shows its position, takes snapshots through the entry and keeps the
// preview volume. The entry's play state follows the engine's reports.
//
// The entry is held by a persistent index and looked up again before each use,
// so an entry that leaves the list is never touched; the preview then stops.
class CXVIDEOEDITOR_EXPORT CxVideoPlayer : public QFrame
{
    Q_OBJECT
public:
    enum PlayerState { PlayerStopped = 0,
                       PlayerPlaying = 1,
                       PlayerPaused = 2 };
    Q_ENUM(PlayerState)

    explicit CxVideoPlayer(QWidget* parent = nullptr);
    ~CxVideoPlayer() override;

    // Always true; an index without an entry clears the player.
    bool setCurrentItem(const QModelIndex& index);
    PlayerState playerState() const;

    // The slider's value; true while the sound is on.
    bool previewVolume(int& volume) const;
    void setPreviewVolume(bool soundOn, int volume);

public slots:
    void startPreview();
    void pausePreview();
    void stopPreview();

signals:
    void previewStarted();
    void previewPaused();
    void previewStopped(bool bError);

protected:
    QFFPreviewWrapper* engine() const;
    bool initFFPreview();
    bool startFFPreview();
    void updatePlayRangeState();
    void updatePlayPosition(int current, int total);
    // The viewer flags of a 3D code: 1 is 3D; 2 also half size; 3 also top
    // and bottom; 4 all three; any other code none.
    static void getOutput3DScreenInfo(int code, bool& is3D, bool& topBottom, bool& half);
    static void getInput3DScreenInfo(int code, bool& is3D, bool& topBottom, bool& half);

    void changeEvent(QEvent* event) override;

protected slots:
    void onBtnPlayClicked();
    void onBtnPauseClicked();
    void onBtnStepFrameClicked();
    void onBtnStopClicked();
    void onBtnSpeakerOnClicked();
    void onBtnSpeakerOffClicked();
    void onPreviewVolumeChanged();
    void onBtnOpenSnapshotFolder();
    void onBtnSnapClicked();
    void onBtnThumbnailClicked();
    void onPlaySeekingBarPlayPosPreChanged(int action);
    void onPlaySeekingBarPlayPosChanged(int value);
    void onPreviewStarted();
    void onPreviewPaused();
    void onPreviewStopped(bool bError);
    void onProgressChanged(int seconds);
    void onGotOutputPicture();
    void onGotOutputOriginal();
    void onGotOutputRender();

private:
    void setupUi();
    void retranslateUi();
    // The entry on show while it is still in the list.
    CxVideoModelItem* currentItem() const;
    CIInput* currentInput() const;
    int durationSeconds() const;
    int scaledVolume(int volume) const;
    void showIdlePictures();
    void resetControls();
    // Stops and lets go of the preview object; the entry no longer plays.
    void discardPreview();
    void onListChanged();

    // The form.
    QLabel* labelPreview = nullptr;
    QFrame* frmPreviewContainer = nullptr;
    QFrame* frmRender = nullptr;
    OmVideoViewer* wdgRender = nullptr;
    QFrame* frmSource = nullptr;
    OmVideoViewer* wdgSource = nullptr;
    QFrame* frmPlayPos = nullptr;
    QLabel* labelCurrentTime = nullptr;
    OmPlaySeekingBar* sliderPlayPos = nullptr;
    QLabel* labelTotalTime = nullptr;
    QFrame* frmControlBar = nullptr;
    QToolButton* btnPlay = nullptr;
    QToolButton* btnPause = nullptr;
    QToolButton* btnStepFrame = nullptr;
    QToolButton* btnStop = nullptr;
    QToolButton* btnSnap = nullptr;
    QToolButton* btnSnapFolder = nullptr;
    QToolButton* btnThumbnail = nullptr;
    QToolButton* btnSpeakerOn = nullptr;
    QToolButton* btnSpeakerOff = nullptr;
    OmSlider* previewVolumeSlider = nullptr;

    CxPreviewControl* m_preview = nullptr;
    QPointer<CxVideoModel> m_pModel;
    QPersistentModelIndex m_currentIndex;
    bool m_bSeeking = false;
    bool m_bThumbnail = false;
    QSize m_sourceSize;
    QSize m_renderSize;
    bool m_bHasVideo = false;
    bool m_bSoundOn = true;
};
