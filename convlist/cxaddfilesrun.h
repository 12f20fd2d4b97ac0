#pragma once

#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

class CxAddFileProcessingDlg;
class CxCUEItem;
class CxFolderWalk;
class CxLoadFilesThread;
class CxVideoItem;
class CxVideoModel;
class CxVideoModelItem;

// The add-files flow of one list: the request waiting to start, the modal
// progress dialog, the pre-count, the loader thread and what it reported.
// The list's own add methods and slots hand their work to it; it keeps the
// windows out of the item model.
class CxAddFilesRun
{
public:
    struct Request
    {
        QStringList paths;
        bool audioRequired = false;
        QList<QModelIndex> profileIndexes;
        QPointer<QWidget> dialogParent;
        bool singleFile = false;
        bool nameOutputsAfterProfile = false;
        bool codecPairs = false;
    };

    explicit CxAddFilesRun(CxVideoModel* model);
    ~CxAddFilesRun();

    // Stores the request; the run starts one event-loop turn later, or after
    // the add running now.
    void request(const Request& request);
    bool outputNameWithProfileName() const;

    void run();
    void onLoadSingleFileStarted(const QString& path);
    void onGotSingleFileInfo(const QString& path, bool loaded, const QString& error, CxVideoItem* entry);
    void onLoadedCUEFile(CxCUEItem* entry);
    void onLoadFileThreadFinished();
    void onUserCancel();

    bool scanSubDirFolder(CxAddFileProcessingDlg* dialog, const QString& folder, int& count);
    bool loadSingleVideoFile(CxAddFileProcessingDlg* dialog, const QString& path, QString& error,
                             bool audioRequired);
    bool loadSubDirFiles(CxAddFileProcessingDlg* dialog, const QString& folder, bool audioRequired, int& loaded,
                         int& failed, QStringList& failedPaths, QStringList& failedReasons);

private:
    void schedule();
    // The count before the load.
    bool scanFolder(CxAddFileProcessingDlg* dialog, const QString& folder, CxFolderWalk& walk, int& count);
    // The modal run ended while the loader still works: it stops after its
    // current file, and what it reported is still taken in.
    void finishAbandonedLoad();
    // Adopts and inserts the next parked entries, all of them or as many as
    // a short step takes; the run finishes after the last.
    void insertParked(bool all);
    void finishLoad();
    void showLoadFailures();
    void updateProgress(bool succeeded);

    CxVideoModel* m_pModel;
    Request m_pending;
    bool m_bPending = false;
    bool m_bScheduled = false;
    bool m_bRunning = false;
    Request m_running;
    int m_nLoadedCount = 0;
    int m_nFailedCount = 0;
    QStringList m_failedPaths;
    QStringList m_failedReasons;
    QList<CxVideoModelItem*> m_parkedItems;
    // While parked entries are being inserted: how many are rows already.
    bool m_bInserting = false;
    int m_nInserted = 0;
    QPointer<CxAddFileProcessingDlg> m_pAddDialog;
    CxLoadFilesThread* m_pFileLoader = nullptr;
};
