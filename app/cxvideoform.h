#pragma once

#include "editroute.h"

#include <QFrame>
#include <QList>
#include <QModelIndex>
#include <QPoint>
#include <QPointer>
#include <QStringList>

class CxDiagnosticCommands;
class CxFileInputFilter;
class CxVideoModel;
class CxVideoModelItem;
class CxVideoPlayer;
class CxVideoView;
class GettingStartedFrm;
class MainWindow;
class QStackedWidget;
class QToolButton;

// The central list panel: the getting-started page while the list is empty,
// otherwise the conversion list above its tool bar. It owns the list model
// and answers the main window's questions about what can be done now.
class CxVideoForm : public QFrame
{
    Q_OBJECT
public:
    explicit CxVideoForm(QWidget* parent = nullptr);
    ~CxVideoForm() override;

    void setMainWindow(MainWindow* mainWindow);
    void setPlayer(CxVideoPlayer* player);
    void setFileInputFilter(CxFileInputFilter* filter);
    CxVideoModel* videoModel() const;
    CxVideoView* videoView() const;
    CxVideoModelItem* currentItem() const;

    bool hasItems() const;
    int topLevelItemCount() const;
    int selectedItemCount() const;
    bool isRemoveCanPerformed() const;
    bool isRenameCanPerformed() const;
    bool isPropertyCanPerformed() const;
    bool isCheckAllCanPerformed() const;
    bool isUncheckAllCanPerformed() const;
    bool isFirstChildItem(CxVideoModelItem* item) const;
    bool isLastChildItem(CxVideoModelItem* item) const;
    bool isTrimCanPerformed() const;
    bool is3DEditCanPerformed() const;
    bool isVideoEditCanPerformed() const;
    bool isAudioEditCanPerformed() const;
    bool isEditCanPerformed() const;
    bool isEffectCanPerformed() const;
    bool isCropCanPerformed() const;
    bool isWatermarkCanPerformed() const;
    bool isMovingItem() const;

    // Whether the editor the command leads to can open in this program.
    bool isEditRouteOpen(EditRoute::Command command) const;
    int lastEditPage() const;

    // The edit dialog at a page; returns the page shown when it closed.
    int openEditDialog(int page);
    // The compact edit dialog at a tab.
    void openEditDlg(int tab);
    // A disc left the drive with this unit mask: its entries leave the list.

    void expandIndex(const QModelIndex& index);
    void expandItem(CxVideoModelItem* item);
    void expandItems(const QList<CxVideoModelItem*>& items);
    bool collectExpandedItems(const QModelIndex& index, QList<CxVideoModelItem*>& items) const;
    void selectLastItem();

    bool canPerformConvert() const;
    bool isAllItemsConvertable();
    // The rows to convert, prepared for outputFolder; false when the list
    // refused or nothing is to be converted.
    bool createConvertItemList(const QString& outputFolder, QList<QModelIndex>& list, double& totalSeconds);
    bool setItemAudioTrack(CxVideoModelItem* item, int stream);
    bool setItemSubtitleTrack(CxVideoModelItem* item, int stream);

    // Stops the preview when a player is registered.
    bool stopPreview();
    void applyProfile2All(const QModelIndex& catalogueIndex, CxVideoModelItem* item);

    // The file dialog, then an add with these profiles; false when the
    // dialog was cancelled or the list refused the request.
    bool addVideoFiles(const QList<QModelIndex>& profileIndexes, bool nameAfterProfile, bool codecPairs);
    void updateButtons();

    // Discs. A root is the folder holding VIDEO_TS (or BDMV, BDAV), with "/"
    // separators and a trailing "/"; empty when no folder up from start holds one.
    static QString findDVDRoot(const QString& start);
    static QString findBDRoot(const QString& start);
    bool findDVDDrive(QString& root) const;
    bool findBDDrive(QString& drive) const;
    bool loadDVD(const QString& drive);
    // mode 1 reads the playlists, 0 the stream files.
    bool loadBD(const QString& drive, int mode);
    // Takes the entries of a disc out of the list when its drive is one of
    // roots (the mount roots whose discs left).
    void removeDiscItem(const QStringList& roots);
    QString dvdDrive() const { return m_strDVDDrive; }
    QString bdDrive() const { return m_strBDDrive; }

signals:
    void currentItemChanged(CxVideoModelItem* pItem, bool bDataChanged);
    void currentItemProfileChanged(CxVideoModelItem* pItem);
    void contextMenu(const QPoint& pos);
    void cmdActPreferences();

public slots:
    void onViewListMode();
    void onViewReportMode();
    void onCUDAFlagChanged(bool enabled);
    void onATIFlagChanged(bool enabled);
    void onModelRowsInserted(const QModelIndex& parent, int first, int last);
    void onModelRowsRemoved(const QModelIndex& parent, int first, int last);
    void onModelReset();
    void onCxVideoViewContextMenu(const QPoint& pos);

    void onActAddVideo();
    void onActAddFolder();
    void onCxVideoViewFileDropped(const QStringList& files);
    void onFilesAppended();
    void onCxVideoViewSelectedItemsChanged(const QModelIndexList& rows);
    void onBtnLoadDisc();
    void onBtnLoadDVD();
    void onBtnLoadBD();
    void onActLoadDVDFolder();
    void onActLoadDVDIfos();
    void onActLoadDVDDisc();
    void onActLoadBDDisc();
    void onBtnBDPlaylistModeClicked();
    void onBtnBDFileModeClicked();
    void onActLoadBDFolder();
    void onActRemove();
    void onActRemoveAll();
    void onViewTriggerCurItemDelete();
    void onActMerge();
    void onActRename();
    void onActProperty();
    void onActMoveTop();
    void onActMoveUp();
    void onActMoveDown();
    void onActMoveBottom();
    void onActCheckAll();
    void onActUncheckAll();
    void onActEffect();
    void onActTrim();
    void onActCrop();
    void onActWatermark();
    void onAct3D();
    void onActAudio();
    void onActEdit();
    void onActAddOutput();

    void onModeldataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void onModelEditDataChanged(const QModelIndex& index);
    void onViewTriggerCurItemPlay();
    void onViewTriggerCurItemPause();
    void onViewTriggerCurItemStop();
    void onViewTriggerCurItemProfileSetting();
    void onViewTriggerCurItemMoveUp();
    void onViewTriggerCurItemMoveDown();

    void onAccelLoadFilesWithProfiles();
    void onAccelLoadFilesWithH264Profiles();
    void onCheckMissingFiles();
    void onAccelLoadFilesWithMediaInfoOut();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void retranslate();
    void showPageForRows();
    void chooseViewMode();
    QModelIndex currentProfile() const;
    QString gettingStartedStyleSheet() const;
    // The product's rule for the stored DVD loading mode: mode and whether to ask.
    static void dvdLoadingMode(int& mode, bool& showModes);
    // Expands a loaded disc's row and makes its first child current.
    void showLoadedDisc(CxVideoModelItem* disc);
    void runEditCommand(EditRoute::Command command);
    void openTrimEditor();
    bool previewVolume(int& volume) const;
    void restartPreview(int state);
    void moveCurrent(int (CxVideoModel::*move)(const QModelIndex&));
    void dropStaleCurrentItem();

    QStackedWidget* m_pStack = nullptr;
    GettingStartedFrm* m_pGettingStarted = nullptr;
    CxVideoView* m_pView = nullptr;
    QToolButton* m_pBtnMerge = nullptr;
    QToolButton* m_pBtnRename = nullptr;
    QToolButton* m_pBtnRemove = nullptr;
    QToolButton* m_pBtnRemoveAll = nullptr;
    QToolButton* m_pBtnBDPlaylistMode = nullptr;
    QToolButton* m_pBtnBDFileMode = nullptr;
    QToolButton* m_pBtnProperties = nullptr;
    QToolButton* m_pBtnMoveUp = nullptr;
    QToolButton* m_pBtnMoveDown = nullptr;

    CxVideoPlayer* m_pPlayer = nullptr;
    CxVideoModel* m_pModel = nullptr;
    QPointer<CxVideoModelItem> m_pCurrentItem;
    CxFileInputFilter* m_pFileInputFilter = nullptr;
    bool m_bZenith = false;
    MainWindow* m_pMainWindow = nullptr;
    CxDiagnosticCommands* m_pDiagnostics = nullptr;
    bool m_bMoving = false;
    int m_nLastEditPage = 1;
    // The mount roots of the loaded discs' drives, empty when not on a drive.
    QString m_strDVDDrive;
    QString m_strBDDrive;
};
