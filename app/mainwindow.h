#pragma once

#include "transcoder_global.h"

#include <QColor>
#include <QList>
#include <QMainWindow>
#include <QModelIndex>
#include <QPointer>

class CxFileInputFilter;
struct CIInput;
struct COOutput;
class CxProfileItem;
class CxProfileModel;
class CxVideoForm;
class CxVideoModelItem;
class CxVideoPlayer;
class GetPopUrl;
class OmMainWindowBase;
class QAction;
class QButtonGroup;
class QMenu;
class QTimer;

namespace Ui {
class MainWindow;
}

// The application's content window inside the frame: the central list
// panel, the preview player, the profile box with the catalogue, the track
// choices, the destination, the GPU switches, the menus and Convert.
class MainWindow : public QMainWindow
{
    Q_OBJECT
    Q_PROPERTY(QColor profileFlagColor READ profileFlagColor WRITE setProfileFlagColor)
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // A null frame is ignored.
    void setFrameWindow(OmMainWindowBase* frame);
    OmMainWindowBase* frameWindow() const;

    // The profile for new list entries: the box's, else the catalogue's
    // default, else the product's default profile.
    QModelIndex currentProfileIndex() const;
    void updateActions();

    CxVideoForm* videoForm() const;
    CxVideoPlayer* videoPlayer() const;
    CxProfileModel* profileModel() const;
    CxFileInputFilter* fileInputFilter() const;
    int listItemCount() const;
    bool isConstructed() const;

    // Closing: with entries in the list the user is asked first; then what
    // closing saves is saved. False when the user keeps the window.
    bool confirmQuit(QWidget* parent, const QString& question);
    // What closing saves: the profile files and the remembered profile, the
    // preview volume; the preview stops first so the engine can let go.
    // False when the profile files could not be written (the user was told).
    bool saveOnQuit(QWidget* messageParent);
    bool saveProfiles();
    void savePreviewVolume();
    void loadPreviewVolume();
    void retranslateMenus();

    // Whether the run's estimated output fits the destination, asking the
    // user when it may not. Unknown free space goes on without asking.
    bool checkDiskSpace(const QString& folder, const QList<QModelIndex>& list);
    // An entry's output size in bytes: its length (trim, else media length,
    // whole seconds summed input by input) times the output's bit rates; a
    // video bit rate on "Auto" counts the source's, scaled by the output
    // picture's area, else the encoder's default.
    TRANSCODER_EXPORT static qint64 estimatedOutputBytes(const COOutput& output, const CIInput* inputs, int count);

    // The usability test the profile settings dialog runs on accepting: the
    // current entry's own check, with its messages; true without an entry.
    static bool checkProfileUsable(void* userData, CxProfileItem* profile);

    QColor profileFlagColor() const;
    void setProfileFlagColor(const QColor& color);

signals:
    void fileDropped(const QStringList& files);
    void stateConvertChanged(bool converting);

public slots:
    void onActLoadDVDDisc();
    void onActLoadBDDisc();
    // The mount roots whose discs left their drives. The entries go at once,
    // or once the conversion or any other modal dialog has ended.
    void onDiscMoveComplete(const QStringList& roots);
    void onPrepareConvertStart();
    void onCurrentItemChanged(CxVideoModelItem* pItem, bool bDataChanged);
    void onCurrentItemProfileChanged(CxVideoModelItem* pItem);
    void onAudioTrackSelectChanged(int position);
    void onSubtitleSelectChanged(int position);
    void onProfileItemChanged(const QModelIndex& index);
    void onBtnProfileSettingClicked();
    void onBtnProfileApplyToAllClicked();
    void onBtnDestinationBrowseClicked();
    void onBtnDestinationFolderOpenClicked();
    void onActionOptionsClicked();
    // The edit dialog on the current entry, open at an edit page.
    void onMenuFileAboutToShow();
    void onMenuEditAboutToShow();
    void onMenuToolsAboutToShow();
    void onContextMenuAboutToShow();
    void onPreviewStarted();
    void onPreviewPaused();
    void onPreviewStopped(bool bError);
    void curProfileDelete(const QModelIndex& index);
    void postConvertRemoveDiscItems();
    void onLoadDVDMenuAboutToShow();
    void onLoadBDMenuAboutToShow();
    void onCxVideoViewContextMenu(const QPoint& pos);
    void onStateConvertChanged(bool converting);
    void onReplyFinished();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applySwitchRules();
    void applyGpuSwitches();
    void loadCatalogue();
    QModelIndex startProfileIndex() const;
    QModelIndex productDefaultProfileIndex() const;
    void makeConnections();
    void setProfileBoxIndex(const QModelIndex& index, bool* guard);
    // The current entry while it is still one of the list's, else null.
    CxVideoModelItem* currentItem() const;

    Ui::MainWindow* ui;
    QPointer<OmMainWindowBase> m_pFrameWindow;
    // The entry the window's controls show; it may go while a box runs.
    QPointer<CxVideoModelItem> m_pCurrentItem;
    bool m_bConstructed = false;
    CxProfileModel* m_pProfileModel = nullptr;
    CxFileInputFilter* m_pFileInputFilter = nullptr;
    bool m_bZenithProduct = false;
    // Whether profile-box changes are handled at all, and whether they go to
    // the current entry (off while the box only follows the entry).
    bool m_bProfileBoxHandling = true;
    bool m_bProfileBoxToItem = true;
    QList<QAction*> m_dvdDriveActions;
    QList<QAction*> m_bdDriveActions;
    bool m_bConverting = false;
    QList<QStringList> m_queuedDiscMasks;
    QTimer* m_pDiscRetry = nullptr;
    QMenu* m_pContextMenu = nullptr;
    QMenu* m_pMenuLoadDVD = nullptr;
    QMenu* m_pMenuLoadBD = nullptr;
    QButtonGroup* m_pViewButtons = nullptr;
    GetPopUrl* m_pPopUrl = nullptr;
};
