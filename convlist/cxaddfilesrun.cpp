/*
 * Carries an add from request to finished rows. request() stores the wish and a timer leads to
 * run(), which counts the files behind a modal dialog, starts the loader thread and waits in the
 * dialog's exec(). The loader's reports arrive meanwhile through the model's slots and are parked;
 * when the thread ends, insertParked() turns them into rows step by step, and finishLoad() closes
 * the dialog, which lets run() continue. The two synchronous load methods bypass all this and
 * insert each file directly.
 */
#include "cxaddfilesrun.h"

#include "cxaddfileprocessingdlg.h"
#include "cxaddfileresultdlg.h"
#include "cxcueitem.h"
#include "cxfileinputfilter.h"
#include "cxfolderwalk.h"
#include "cxloadfilesthread.h"
#include "cxprofilemodel.h"
#include "cxvideoitem.h"
#include "cxvideomodel.h"
#include "cxvideomodelitemcontainer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSize>
#include <QTimer>

CxAddFilesRun::CxAddFilesRun(CxVideoModel* model)
    : m_pModel(model)
{
}

CxAddFilesRun::~CxAddFilesRun()
{
    if (m_pFileLoader) {
        // Never left running on a dead list; it stops at its next file.
        m_pFileLoader->cancel();
        // Destroying a QThread that still runs is fatal, so the wait must come before the delete.
        m_pFileLoader->wait();
        delete m_pFileLoader;
        m_pFileLoader = nullptr;
    }
    // What is not a row yet is still ours.
    qDeleteAll(m_parkedItems.mid(m_nInserted));
    m_parkedItems.clear();
}

// There is one waiting slot: a newer request replaces one that has not started yet.
void CxAddFilesRun::request(const Request& request)
{
    m_pending = request;
    m_bPending = true;
    // One run at a time: a request made during an add starts after it.
    if (!m_bScheduled && !m_bRunning)
        schedule();
}

void CxAddFilesRun::schedule()
{
    m_bScheduled = true;
    // The model is the timer's context object, so the call is dropped if the model is destroyed
    // first.
    QTimer::singleShot(1, m_pModel, &CxVideoModel::appendFilesImpl);
}

// run() empties the waiting request as it starts, so during an add the answer has to come from the
// running one.
bool CxAddFilesRun::outputNameWithProfileName() const
{
    return m_bRunning ? m_running.nameOutputsAfterProfile : m_pending.nameOutputsAfterProfile;
}

void CxAddFilesRun::run()
{
    m_bScheduled = false;
    // The modal runs below let timers fire; an add never starts inside another.
    if (m_bRunning || !m_bPending)
        return;
    m_bRunning = true;
    // The waiting slot is cleared before any event is processed, so a request made from inside the
    // modal loop is kept for the next run.
    m_running = m_pending;
    m_pending = Request();
    m_bPending = false;
    m_nLoadedCount = 0;
    m_nFailedCount = 0;
    m_failedPaths.clear();
    m_failedReasons.clear();
    m_parkedItems.clear();

    QWidget* parent = m_running.dialogParent;
    // Events are processed while the dialog is up, and its parent may be destroyed along with it;
    // the QPointer then turns null.
    QPointer<CxAddFileProcessingDlg> dialog = new CxAddFileProcessingDlg(parent);
    m_pAddDialog = dialog;
    dialog->setModal(true);
    dialog->showScanningPage(true);
    if (m_running.singleFile)
        dialog->setWindowTitle(CxVideoModel::tr("Add File"));
    dialog->adjuestDlgSizeAndShow(parent);
    QCoreApplication::processEvents();

    int count = 0;
    bool cancelled = false;
    CxFolderWalk walk;
    for (const QString& path : std::as_const(m_running.paths)) {
        const QFileInfo info(path);
        if (info.isDir()) {
            // A walk that returns false ends the count only if the dialog was cancelled or is
            // gone; otherwise the next path is still counted.
            if (!scanFolder(dialog, path, walk, count) && (!dialog || dialog->isCanceled())) {
                cancelled = true;
                break;
            }
        } else if (info.isFile() || CxFolderWalk::isAppleAddress(path) || CxFolderWalk::isUndecodableName(path)) {
            ++count;
        }
    }

    if (!cancelled) {
        dialog->showScanningPage(false);
        dialog->setProgressMaximum(count);
        // Connected only now because the count polls isCanceled() instead, and there was no loader
        // to stop until here.
        QObject::connect(dialog, &CxAddFileProcessingDlg::userCancelProcess, m_pModel,
                         &CxVideoModel::onUserCancelAddFileProcess);
        m_pFileLoader = new CxLoadFilesThread();
        m_pFileLoader->setParams(m_running.paths, m_running.audioRequired, QSize(160, 120),
                                 m_pModel->fileInputFilter(), m_pModel, m_running.profileIndexes,
                                 m_running.codecPairs);
        // All connections are made before start(), so that no early report is missed.
        QObject::connect(m_pFileLoader, &QThread::finished, m_pModel, &CxVideoModel::onLoadFileThreadFinished);
        QObject::connect(m_pFileLoader, &CxLoadFilesThread::startLoadSingleFile, m_pModel,
                         &CxVideoModel::onLoadSingleFileStarted);
        QObject::connect(m_pFileLoader, &CxLoadFilesThread::loadFileResult, m_pModel,
                         &CxVideoModel::onGotSingleFileInfo);
        QObject::connect(m_pFileLoader, &CxLoadFilesThread::loadedCUEFile, m_pModel,
                         &CxVideoModel::onLoadedCUEFile);
        m_pFileLoader->start(QThread::InheritPriority);
        if (dialog)
            dialog->exec();
        // finishLoad() clears the loader, so one still set here means that exec() returned before
        // the load was wound up.
        if (m_pFileLoader)
            finishAbandonedLoad();
    }

    m_pAddDialog = nullptr;
    delete dialog.data();
    m_running = Request();
    m_bRunning = false;
    // A request that came in during this run found m_bRunning set and was not scheduled, so its
    // timer is started here.
    if (m_bPending && !m_bScheduled)
        schedule();
}

void CxAddFilesRun::finishAbandonedLoad()
{
    // The modal run can end before the loader did, as when the program quits
    // inside it. The loader is never terminated: it stops at its next file.
    m_pFileLoader->cancel();
    m_pFileLoader->wait();
    // Its reports and its end are queued for the list; take them in, so that
    // no entry is lost.
    QCoreApplication::sendPostedEvents(m_pModel, QEvent::MetaCall);
    // The events just sent may already have finished the load, which leaves no loader. If they
    // only began the inserting, the first call returns at once and the second inserts the
    // remaining entries without going back to the event loop.
    if (m_pFileLoader) {
        onLoadFileThreadFinished();
        insertParked(true);
    }
}

// Adds to count without resetting it. The raw pointer only tells whether a dialog was given, and
// the guard whether it still exists: without a dialog the walk cannot be cancelled, and a dialog
// destroyed while events run stops it.
bool CxAddFilesRun::scanFolder(CxAddFileProcessingDlg* dialog, const QString& folder, CxFolderWalk& walk,
                               int& count)
{
    const QPointer<CxAddFileProcessingDlg> guard(dialog);
    return walk.visit(
        folder, [&count](const QFileInfo&) { ++count; },
        [dialog, guard] {
            QCoreApplication::processEvents();
            return !dialog || (guard && !guard->isCanceled());
        },
        false);
}

bool CxAddFilesRun::scanSubDirFolder(CxAddFileProcessingDlg* dialog, const QString& folder, int& count)
{
    CxFolderWalk walk;
    return scanFolder(dialog, folder, walk, count);
}

void CxAddFilesRun::onLoadSingleFileStarted(const QString& path)
{
    if (!m_pAddDialog)
        return;
    m_pAddDialog->setProcessingFilePath(path);
    m_pAddDialog->setProcessResult(CxVideoModel::tr("Processing"));
}

// Call this after raising a counter: failures move the bar too, so 3 loaded and 1 failed show as
// 4.
void CxAddFilesRun::updateProgress(bool succeeded)
{
    if (!m_pAddDialog)
        return;
    m_pAddDialog->setProcessResult(succeeded ? CxVideoModel::tr("Succeeded") : CxVideoModel::tr("Failed"));
    m_pAddDialog->setProgressValue(m_nLoadedCount + m_nFailedCount);
}

// Success needs both the flag and an entry. A path and its reason are appended together, so the
// same index in both lists means the same file.
void CxAddFilesRun::onGotSingleFileInfo(const QString& path, bool loaded, const QString& error, CxVideoItem* entry)
{
    if (loaded && entry) {
        entry->setParentItem(m_pModel->rootItem());
        m_parkedItems.append(entry);
        ++m_nLoadedCount;
    } else {
        ++m_nFailedCount;
        m_failedPaths.append(path);
        m_failedReasons.append(error);
    }
    updateProgress(loaded && entry);
}

// A null entry counts neither as loaded nor as failed.
void CxAddFilesRun::onLoadedCUEFile(CxCUEItem* entry)
{
    if (!entry)
        return;
    entry->setParentItem(m_pModel->rootItem());
    entry->setThumbnail(m_pModel->imgThumbCueImage());
    entry->setDecorationThumbnail(m_pModel->imgThumbCueImageSmall());
    m_parkedItems.append(entry);
    ++m_nLoadedCount;
    updateProgress(true);
}

// Can be reached from the thread's signal and from finishAbandonedLoad(); the check keeps a second
// call from restarting an insertion under way. The name batch opened here is closed by the last
// step of insertParked().
void CxAddFilesRun::onLoadFileThreadFinished()
{
    if (!m_pFileLoader || m_bInserting)
        return;
    m_bInserting = true;
    m_nInserted = 0;
    // Named here, on the list's thread and in list order, so that files of
    // the same name from different folders get different outputs.
    m_pModel->beginOutputNameBatch();
    insertParked(false);
}

void CxAddFilesRun::insertParked(bool all)
{
    if (!m_bInserting)
        return;
    // In steps that keep the window responsive, each taking a few
    // milliseconds; the event loop runs between them while the progress
    // dialog still holds the window.
    QElapsedTimer clock;
    clock.start();
    QList<CxVideoModelItem*> step;
    // A step takes at least one entry, so it always advances. The clock is read before each
    // further one: if an entry takes 2 ms, a step holds two and ten entries need five steps.
    while (m_nInserted < m_parkedItems.size() && (all || step.isEmpty() || clock.elapsed() < 4)) {
        CxVideoModelItem* entry = m_parkedItems.at(m_nInserted++);
        m_pModel->adoptLoadedItem(entry);
        step.append(entry);
    }
    if (!step.isEmpty())
        m_pModel->rootItem()->insertItemsNotify(step, -1);
    if (m_nInserted < m_parkedItems.size()) {
        QTimer::singleShot(0, m_pModel, [this] { insertParked(false); });
        return;
    }
    m_pModel->endOutputNameBatch();
    // The list is emptied together with the counter's reset, since the destructor deletes whatever
    // lies beyond m_nInserted and these entries are rows now.
    m_parkedItems.clear();
    m_nInserted = 0;
    m_bInserting = false;
    finishLoad();
}

// Runs inside the dialog's exec(): accept() hides the dialog, but run() goes on only after this
// returns, hence after the failure list is closed. The model's signal comes last and is left out
// when nothing was loaded.
void CxAddFilesRun::finishLoad()
{
    if (m_pAddDialog)
        m_pAddDialog->accept();
    m_pAddDialog = nullptr;
    if (m_nFailedCount > 0)
        showLoadFailures();
    m_pFileLoader->deleteLater();
    m_pFileLoader = nullptr;
    if (m_nLoadedCount > 0)
        emit m_pModel->filesAppended();
}

void CxAddFilesRun::showLoadFailures()
{
    CxAddFileResultDlg result(m_running.dialogParent);
    result.setModal(true);
    result.setInfoText(CxVideoModel::tr("Failed: %1").arg(m_nFailedCount));
    result.setFileList(m_failedPaths, m_failedReasons);
    result.exec();
}

// Only asks the loader to stop. Entries it has already reported stay parked and still become rows
// when the thread ends.
void CxAddFilesRun::onUserCancel()
{
    if (m_pFileLoader)
        m_pFileLoader->cancel();
}

// Loads one file on the calling thread and adds its row at once. The dialog may be null. Without a
// filter the extension is not checked, and without a profile catalogue the item gets an invalid
// index.
bool CxAddFilesRun::loadSingleVideoFile(CxAddFileProcessingDlg* dialog, const QString& path, QString& error,
                                        bool audioRequired)
{
    if (dialog) {
        dialog->setProcessingFilePath(path);
        dialog->setProcessResult(CxVideoModel::tr("Processing"));
    }
    const auto failed = [dialog] {
        if (dialog)
            dialog->setProcessResult(CxVideoModel::tr("Failed"));
        return false;
    };
    CxFileInputFilter* filter = m_pModel->fileInputFilter();
    if (filter && !filter->isInputFileExtSupported(QFileInfo(path).suffix())) {
        error = CxVideoModel::tr("Not supported file formats.");
        return failed();
    }
    auto* entry = new CxVideoItem(m_pModel, nullptr);
    CxProfileModel* catalogue = m_pModel->profileModel();
    const QModelIndex profileIndex = catalogue ? catalogue->defaultIndex() : QModelIndex();
    // The entry belongs to this method until it is inserted, so a failed one is deleted here.
    if (!entry->initFromFile(path, error, audioRequired, profileIndex)) {
        delete entry;
        return failed();
    }
    m_pModel->rootItem()->insertItemNotify(entry, -1);
    if (dialog)
        dialog->setProcessResult(CxVideoModel::tr("Succeeded"));
    return true;
}

// Adds to the caller's counters and lists, so several folders can share them. The guard is passed
// on for each file because the dialog may vanish while events are processed between files.
bool CxAddFilesRun::loadSubDirFiles(CxAddFileProcessingDlg* dialog, const QString& folder, bool audioRequired,
                                    int& loaded, int& failed, QStringList& failedPaths, QStringList& failedReasons)
{
    CxFolderWalk walk;
    const QPointer<CxAddFileProcessingDlg> guard(dialog);
    return walk.visit(
        folder,
        [&](const QFileInfo& file) {
            QString error;
            if (loadSingleVideoFile(guard, file.filePath(), error, audioRequired)) {
                ++loaded;
            } else {
                ++failed;
                failedPaths.append(file.filePath());
                failedReasons.append(error);
            }
            if (guard)
                guard->setProgressValue(loaded + failed);
        },
        [dialog, guard] {
            QCoreApplication::processEvents();
            return !dialog || (guard && !guard->isCanceled());
        },
        false);
}
