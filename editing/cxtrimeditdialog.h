#pragma once

#include "cxvideoeditor_global.h"
#include "omdialogbase.h"

#include <QFile>
#include <QImage>
#include <QPointer>

#include <memory>

class CxTrimItem;
class CxTrimPieceListView;
class CxTrimPieceWidget;
class CxVideoModel;
class CxVideoModelItem;
class OmSlider;
class OmTrimSeekingBar;
class OmVideoViewer;
class QCheckBox;
class QDialogButtonBox;
class CxPreviewControl;
class QFFPreviewWrapper;
class QLabel;
class QModelIndex;
class QToolButton;
struct CIInput;

// The segment editor: cuts one list entry into segments while the source
// plays in a preview. Opened on a media entry it starts with one segment over
// the entry's trim range; opened on a trim entry or one of its segments it
// shows the entry's segments and merge choice. The dialog never changes the
// list: after acceptance the caller asks for a new trim entry and puts it in.
//
// Entries are looked up again before they are used, so an entry that left
// the list during the modal run is never touched.
class CXVIDEOEDITOR_EXPORT CxTrimEditDialog : public OmDialogBase
{
    Q_OBJECT
public:
    explicit CxTrimEditDialog(QWidget* parent = nullptr);
    ~CxTrimEditDialog() override;

    void setPreviewVolume(bool soundOn, int volume);
    bool init(const QModelIndex& index);
    bool previewVolume(int& volume) const;
    // withRangeCheck false: any dialog on a media entry counts as a change.
    bool isModified(bool withRangeCheck) const;
    // A new trim entry, in no model, with one segment per row; replaces tells
    // whether it takes the edited trim entry's place. False, nothing built,
    // for a null or filled item, or when the entries left the list.
    bool createNewTrimItem(CxVideoModelItem** item, bool& replaces, const QModelIndex& profile);
    int currentSelItemIndex() const;
    CxVideoModelItem* editTrimItem() const;
    CxVideoModelItem* editSrcItem() const;

protected slots:
    void postDialogInit();
    void onCurrentItemChanged(CxTrimPieceWidget* item);
    void onBtnPlayClicked();
    void onBtnPauseClicked();
    void onBtnStepFrameClicked();
    void onBtnPlayTrimClicked();
    void postBtnPlayTrimClicked();
    void onBtnStopClicked();
    void onPreviewStarted();
    void onPreviewPaused();
    void onPreviewStopped(bool error);
    void postPreviewStopped();
    void onProgressChanged(int seconds);
    void onBtnTrimStartClicked();
    void onBtnTrimEndClicked();
    void onTrimSeekingBarTrimStartChanged(int start);
    void onTrimSeekingBarTrimEndChanged(int end);
    void onBtnPieceNewClicked();
    void onBtnPieceSplitClicked();
    void onBtnPieceRemoveClicked();
    void onBtnPieceMoveUpClicked();
    void onBtnPieceMoveDownClicked();
    void onBtnSpeakerOnClicked();
    void onBtnSpeakerOffClicked();
    void onPreviewVolumeChanged();
    void onTrimSeekingBarPlayPosPreChanged(int action);
    void onTrimSeekingBarPlayPosChanged(int value);
    void onCurSelPieceWdgTrimStartChanged(int start);
    void onCurSelPieceWdgTrimEndChanged(int end);
    void onGotOutputOriginal(double t);
    void onGotOutputLog(const QString& line);
    void onSeekDone(void* cookie);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool hasUnsavedChanges() override;
    QString saveQuestionTitle() const override;
    QString saveQuestionText() const override;

    void updateBtnTrimStartEndState(int position);
    void updatePieceCtrlButtonState();
    void updatePiecesInfo();
    void updateTrimRangeLabel();
    void updatePlayPosition(int position, int total);
    void createNewPieceImpl(int position);
    bool isCachedImageUsable(double x) const;
    // The usability rule of a cached frame: a frame up to 0.2 s before x, or
    // any frame at or after it.
    static bool isFrameUsableFor(bool hasFrame, double frameTime, double x);
    bool retrieveThumbnailFromOtherPiece(CxTrimPieceWidget* item);
    int duration() const;
    bool hasVideo() const;
    // The preview's volume: the slider's percent of 256, 0 when muted.
    int engineVolume() const;

private:
    struct Form;
    void buildForm();
    void retranslateUi();
    QFFPreviewWrapper* engine() const;
    bool initFfPreview();
    void uninitFfPreview();
    void applyVolume();
    int enginePosition() const;
    // Gives a row the frame at its start: another row's, the cached one, or
    // one asked from the preview.
    void requestStartThumbnail(CxTrimPieceWidget* item, int position);
    void showIdlePicture();
    CxTrimPieceWidget* currentRow() const;

    std::unique_ptr<Form> ui;
    CxPreviewControl* m_preview = nullptr;
    std::unique_ptr<CIInput> m_input;
    QPointer<CxTrimItem> m_pEditTrimItem;
    QPointer<CxVideoModelItem> m_pSrcItem;
    QPointer<CxVideoModel> m_pModel;
    CxTrimPieceWidget* m_pCurItem = nullptr;
    CxTrimPieceWidget* m_pPendingItem = nullptr;
    CxTrimPieceWidget* m_pInitialItem = nullptr;
    bool m_bSeeking = false;
    bool m_bPlayingTrim = false;
    int m_nPosition = 0;
    QImage m_cacheImage;
    double m_cacheTime = -1.0;
    QFile m_logFile;
};
