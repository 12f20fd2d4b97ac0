// The disc paths of the conversion list: loading DVDs behind their dialogs
// and taking disc entries out again.
#include "cxvideomodel.h"

#include "brellmessagebox.h"
#include "cxadddvdprocessingdlg.h"
#include "cxbditem.h"
#include "cxdvditem.h"
#include "cxdvdparsermodedlg.h"
#include "cxloadbdthread.h"
#include "cxloaddvdthread.h"
#include "cxvideomodelitemcontainer.h"
#include "ommessagebox.h"
#include "omfileutils.h"
#include "omproductinfo.h"
#include "omsettings.h"
#include "omwebaddress.h"
#include "qffbdinfowrapper.h"
#include "qffdvdinfowrapper.h"
#include "omsettingkeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QStyle>


// The path is handed on as the folder that holds VIDEO_TS, so it must end with its separator here
// too.
bool CxVideoModel::appendDVD(const QString& path, bool unused, const QModelIndex& profileIndex, QWidget* parent,
                             bool showModeSelection, int dvdMode)
{
    return appendDVDFolder(path, unused, profileIndex, parent, showModeSelection, dvdMode);
}

// Turns a disc folder into the full paths of its IFO files and hands them to appendDVDIfos. A
// missing VIDEO_TS folder or one without IFO files answers false with no message, before the user
// is asked anything.
bool CxVideoModel::appendDVDFolder(const QString& folder, bool unused, const QModelIndex& profileIndex,
                                   QWidget* parent, bool showModeSelection, int dvdMode)
{
    // The folder name is glued to the path, so a path without a trailing
    // separator names a folder that does not exist.
    QString videoTs = QStringLiteral("VIDEO_TS");
    // On a file system that tells case apart the folder may be spelled "video_ts"; the spelling
    // found replaces the constant, because the IFO paths below are built from it.
    if (folder.endsWith(QLatin1Char('/'))) {
        const QString found = OmFileUtils::folderInAnyCase(folder, videoTs);
        if (!found.isEmpty())
            videoTs = found;
    }
    QDir dir(folder + videoTs);
    if (!dir.exists())
        return false;
    dir.setNameFilters({ QStringLiteral("*.IFO") });
    // The first pass takes upper-case names only. The looser pass runs only when that one finds
    // nothing, so a lower-case copy beside proper IFO files is not picked up.
    dir.setFilter(QDir::Files | QDir::CaseSensitive);
    QStringList ifos = dir.entryList();
    if (ifos.isEmpty()) {
        dir.setFilter(QDir::Files); // Qt matches name filters without case by default
        ifos = dir.entryList();
    }
    if (ifos.isEmpty())
        return false;
    QStringList paths;
    for (const QString& name : std::as_const(ifos))
        paths << folder + videoTs + QLatin1Char('/') + name;
    return appendDVDIfos(paths, unused, profileIndex, parent, showModeSelection, dvdMode);
}

// The order protects the listed DVD: the question, the path checks and the mode dialog can each
// still end the call, and the old entries and their reader are given up only after them.
bool CxVideoModel::appendDVDIfos(const QStringList& ifoPaths, bool, const QModelIndex& profileIndex, QWidget* parent,
                                 bool showModeSelection, int dvdMode)
{
    if (hasDVDItem()
        && OmMessageBox::question(parent, tr("Warning"),
                                  tr("To load another DVD, the loaded one will be removed. Are you sure to continue?"),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
               != QMessageBox::Yes)
        return false;
    if (ifoPaths.isEmpty())
        return false;
    m_pDialogParent = parent;
    const QString first = QString(ifoPaths.first()).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (first.count(QLatin1Char('/')) < 2)
        return false;
    // Cuts the file name and its folder off the first path: "D:/VIDEO_TS/VTS_01_0.IFO" gives
    // "D:/". That needs two separators, hence the check above. The other paths are not looked at,
    // so they must come from the same disc.
    const QString dvdPath = first.section(QLatin1Char('/'), 0, -3) + QLatin1Char('/');
    m_nDVDParseMode = dvdMode;

    if (showModeSelection) {
        CxDVDParserModeDlg modeDialog(m_pDialogParent);
        modeDialog.setModal(true);
        modeDialog.setLoadingMode(m_nDVDParseMode);
        modeDialog.adjustSize();
        if (modeDialog.exec() != QDialog::Accepted)
            return false;
        const int mode = modeDialog.loadingMode();
        // The choices are stored only when the dialog was accepted; the mode picked there
        // overrides dvdMode.
        OmSettings::instance()->setApplicationParam(QLatin1String(OmSettingKeys::DvdShowModeSel), modeDialog.showAgain());
        OmSettings::instance()->setApplicationParam(QLatin1String(OmSettingKeys::DvdLoadingMode), mode);
        m_nDVDParseMode = mode;
    }

    CxVideoModelItem* unusedFocus = nullptr;
    removeDVDItem(unusedFocus);
    // Does nothing when removeDVDItem already released the reader. Otherwise it must run here,
    // since the pointer is overwritten next.
    releaseDVDReader();
    m_pDVDReader = new QFFDVDInfoWrapper();

    QPointer<CxAddDVDProcessingDlg> dialog = new CxAddDVDProcessingDlg(m_pDialogParent);
    dialog->adjustSize();
    dialog->setModal(true);
    dialog->show();

    auto* loader = new CxLoadDVDThread(this);
    // The loader works with the reader but the model keeps owning it, so the reader must not be
    // released before wait() below has returned.
    loader->setParams(dvdPath, m_nDVDParseMode, ifoPaths, m_pDVDReader, this, profileIndex);
    connect(loader, &CxLoadDVDThread::loadDVDItem, this, &CxVideoModel::onLoadDVDFinished);
    // finished is emitted on the worker's thread, so accept is queued to this one. Even a very
    // short load cannot close the dialog before exec has started its loop.
    connect(loader, &QThread::finished, dialog, &QDialog::accept);
    connect(loader, &CxLoadDVDThread::dvdParserInfo, dialog, &CxAddDVDProcessingDlg::setAddDVDProcessingInfo);
    connect(dialog, &CxAddDVDProcessingDlg::userCanceled, loader, &CxLoadDVDThread::userCanceled);
    loader->start(QThread::InheritPriority);
    dialog->exec();

    // The dialog closes when the loader has finished, unless the modal run
    // was ended from outside (the program quitting): then the loader is
    // asked to stop. It is never terminated, which could leave the disc
    // libraries' locks held; what it delivered is still taken in.
    if (!loader->isFinished())
        loader->userCanceled();
    loader->wait();
    // An entry the worker reported may still sit in the event queue as a posted call. Delivering
    // it now runs onLoadDVDFinished before the list is asked for its DVD; otherwise a good load
    // could look empty.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);

    // A cancelled load that listed nothing is no success, though nothing failed.
    bool result = loader->isSucceeded() && getDVDItem() != nullptr;
    if (!loader->isSucceeded()) {
        OmMessageBox::information(parent, tr("Load DVD Failed"), loader->resultMessage(), QMessageBox::Ok);
        result = false;
    }
    // This also covers an entry that was delivered but turned down by onLoadDVDFinished. The test
    // has to follow the delivery of the posted calls.
    if (!loader->isItemDelivered() || !hasDVDItem())
        releaseDVDReader();
    loader->deleteLater();
    // The QPointer is null if the dialog went with its parent during the modal run, and deleting
    // null does nothing.
    delete dialog.data();
    return result;
}

// Takes the entry over: it either ends up in the list or is deleted here. Sorting gives no
// notification, so it has to be done before the entry is inserted.
void CxVideoModel::onLoadDVDFinished(CxDVDItem* entry, const QString& dvdPath)
{
    if (!entry)
        return;
    // A drive is checked again because its disc may have gone while the loader was reading; a
    // plain folder skips that check.
    if (entry->itemCount() == 0
        || (OmFileUtils::isCDDriver(dvdPath) && !OmFileUtils::isDVDDiscInDriver(dvdPath))) {
        delete entry;
        return;
    }
    entry->setThumbnail(imgThumbDVDImage());
    entry->setDecorationThumbnail(imgThumbDVDImageSmall());
    // Modes 1 and 3 put the longest title first and mode 2 orders by number; with other modes the
    // loader's order stays.
    if (m_nDVDParseMode == 1 || m_nDVDParseMode == 3)
        sortItemsByDuration(entry);
    else if (m_nDVDParseMode == 2)
        sortItemsByNumber(entry);
    // The entry is named before it is in the list, so its own outputs can only be told apart
    // through the batch: with two outputs based on "Title", the second becomes "Title(1)".
    beginOutputNameBatch();
    adoptLoadedItem(entry);
    endOutputNameBatch();
    m_pRoot->insertItemNotify(entry, -1);
}

// With no entries nextFocus is left as the caller set it, so callers should start it at null.
void CxVideoModel::removeItems(const QList<CxVideoModelItem*>& entries, CxVideoModelItem*& nextFocus)
{
    QModelIndexList indexes;
    for (CxVideoModelItem* entry : entries)
        indexes << itemIndex(entry, 0);
    if (!indexes.isEmpty())
        removeIndexes(indexes, nextFocus);
}

bool CxVideoModel::removeDVDItem(CxVideoModelItem*& nextFocus)
{
    removeItems(dvdMadeItems(), nextFocus);
    if (!hasDVDItem())
        releaseDVDReader();
    return true;
}

// Answers a reference to the member itself, so callers can replace or clear the slot through it.
// Every mode but 1, even -1, leads to the stream-file slot.
CxVideoModelItem*& CxVideoModel::bdEntryOfMode(int mode)
{
    return mode == 1 ? m_pBDPlaylistItem : m_pBDFileItem;
}

// askBeforeReplacing also tells a new disc from a mode switch. When true, both kept entries, the
// stored path and the cache are cleared first; when false, as from changeLoadBDMode, the other
// mode's entry stays listed while this one loads.
bool CxVideoModel::appendBD(const QString& path, bool, const QModelIndex& profileIndex, QWidget* parent, int mode,
                            bool askBeforeReplacing)
{
    if (hasBDItem() && askBeforeReplacing
        && OmMessageBox::question(parent, tr("Warning"),
                                  tr("To load another Blu-ray item, the loaded one will be removed. Are you sure to "
                                     "continue?"),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
               != QMessageBox::Yes)
        return false;
    m_pDialogParent = parent;
    m_bdProfileIndex = profileIndex;
    const QString volume = OmFileUtils::getCDVolumeName(path);
    // Must not run for a mode switch: changeLoadBDMode passes m_strBDPath itself as path, and
    // clearing the model would empty it before the loader gets it.
    if (askBeforeReplacing) {
        CxVideoModelItem* unusedFocus = nullptr;
        clearBDModel(unusedFocus);
        QFFBDInfoWrapper::initBDCache(true);
    }

    QPointer<CxAddDVDProcessingDlg> dialog = new CxAddDVDProcessingDlg(m_pDialogParent);
    dialog->setWindowTitle(tr("Loading Blu-ray..."));
    dialog->setAddDVDProcessingInfo(tr("Analyzing Blu-ray..."));
    dialog->ensurePolished();
    dialog->setBDMode();
    dialog->adjustSize();
    dialog->setModal(true);
    dialog->show();
    QCoreApplication::processEvents();

    CxVideoModelItem*& kept = bdEntryOfMode(mode);
    // A kept entry may be out of the tree because the other mode is shown. One that is listed has
    // to leave the tree before it is deleted.
    if (kept && isItemInTree(kept))
        m_pRoot->removeItemNotify(kept);
    delete kept;
    kept = nullptr;

    auto* loader = new CxLoadBDThread();
    loader->setParams(volume, path, mode, this, profileIndex);
    connect(loader, &CxLoadBDThread::LoadBDFinish, this, &CxVideoModel::onLoadBDFinished);
    connect(loader, &QThread::finished, dialog, &QDialog::accept);
    connect(loader, &CxLoadBDThread::BDParserInfo, dialog, &CxAddDVDProcessingDlg::setAddDVDProcessingInfo);
    connect(dialog, &CxAddDVDProcessingDlg::userCanceled, loader, &CxLoadBDThread::userCanceled);
    loader->start(QThread::InheritPriority);
    if (dialog)
        dialog->exec();
    // As for a DVD: asked to stop, waited for, never terminated.
    if (!loader->isFinished())
        loader->userCanceled();
    loader->wait();
    // Runs a still queued onLoadBDFinished now, so that getBDItem below sees the new entry.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);

    bool result = loader->isSucceeded() && getBDItem() != nullptr;
    if (!loader->isSucceeded()) {
        if (!loader->isNewBluRayVersion()) {
            OmMessageBox::information(parent, tr("Load Blu-ray"), loader->resultMessage(), QMessageBox::Ok);
        } else {
            brellMessageBox box(parent);
            box.setWindowTitle(OmProductInfo::instance()->productName());
            box.setIcon(box.style()->standardIcon(QStyle::SP_MessageBoxInformation));
            box.adjuestDlgSizeAndShow(parent);
            // Only a plain web address is ever opened from the product's settings.
            if (box.exec() == QDialog::Accepted)
                OmWebAddress::open(OmProductInfo::instance()->supportUrl());
        }
        result = false;
    }
    loader->deleteLater();
    delete dialog.data();
    return result;
}

void CxVideoModel::onLoadBDFinished(int mode, CxBDItem* entry, const QString& bdPath)
{
    if (!entry)
        return;
    // Turned down before any member changes, so the mode, path and entry shown so far stay in
    // force.
    if (entry->itemCount() == 0 || (OmFileUtils::isCDDriver(bdPath) && !OmFileUtils::isBDDiscInDriver(bdPath))) {
        delete entry;
        return;
    }
    m_nBDMode = mode == 1 ? 1 : 0;
    m_strBDPath = bdPath;
    CxVideoModelItem*& kept = bdEntryOfMode(m_nBDMode);
    // appendBD emptied this slot before starting the loader, so this normally deletes null. It
    // does not take an entry out of the tree.
    delete kept;
    kept = entry;
    entry->setThumbnail(imgThumbBDImage());
    entry->setDecorationThumbnail(imgThumbBDImageSmall());
    if (m_nBDMode == 1)
        sortItemsByDuration(entry);
    else
        sortItemsByNumber(entry);
    beginOutputNameBatch();
    adoptLoadedItem(entry);
    endOutputNameBatch();
    showBDEntry(m_nBDMode);
}

// The slot of mode must be filled. The other entry only leaves the tree and stays in its slot,
// which makes switching back possible without loading.
void CxVideoModel::showBDEntry(int mode)
{
    CxVideoModelItem* shown = bdEntryOfMode(mode);
    CxVideoModelItem* other = bdEntryOfMode(mode == 1 ? 0 : 1);
    int row = -1;
    if (other && isItemInTree(other)) {
        // The row has to be read before the removal: a disc entry in row 1 of three is replaced in
        // row 1. It stays -1 when the other mode is not shown.
        row = m_pRoot->itemIndex(other);
        m_pRoot->removeItemNotify(other);
    }
    shown->setParentItem(m_pRoot);
    m_pRoot->insertItemNotify(shown, row);
}

// Answers false when the mode is already active or no disc was loaded. A kept entry is swapped in
// at once; otherwise the stored path and profile are used to load the disc again.
bool CxVideoModel::changeLoadBDMode(int mode)
{
    mode = mode == 1 ? 1 : 0;
    if (mode == m_nBDMode)
        return false;
    if (bdEntryOfMode(mode)) {
        m_nBDMode = mode;
        showBDEntry(mode);
        return true;
    }
    if (m_strBDPath.isEmpty())
        return false;
    return appendBD(m_strBDPath, false, m_bdProfileIndex, m_pDialogParent, mode, false);
}

bool CxVideoModel::removeBDItem(CxVideoModelItem*& nextFocus)
{
    removeItems(bdMadeItems(), nextFocus);
    QFFBDInfoWrapper::resetBDCache();
    return true;
}

// Detaches the shown entry, deletes both kept ones and clears their slots, then lets removeBDItem
// take out what else was made from the disc, such as trim entries. Only that last step can set
// nextFocus.
void CxVideoModel::clearBDModel(CxVideoModelItem*& nextFocus)
{
    // Mode -1 means nothing is loaded, but bdEntryOfMode would map it to the stream-file slot, so
    // it is excluded here.
    if (m_nBDMode == 1 || m_nBDMode == 0) {
        CxVideoModelItem* shown = bdEntryOfMode(m_nBDMode);
        if (shown && isItemInTree(shown))
            m_pRoot->removeItemNotify(shown);
    }
    m_nBDMode = -1;
    m_strBDPath.clear();
    delete m_pBDPlaylistItem;
    m_pBDPlaylistItem = nullptr;
    delete m_pBDFileItem;
    m_pBDFileItem = nullptr;
    removeBDItem(nextFocus);
}

// Can be called repeatedly, because the pointer is cleared after the delete. The source is
// released while the reader still exists.
void CxVideoModel::releaseDVDReader()
{
    if (!m_pDVDReader)
        return;
    m_pDVDReader->releaseSrc();
    delete m_pDVDReader;
    m_pDVDReader = nullptr;
}
