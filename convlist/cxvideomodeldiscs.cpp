// The disc paths of the conversion list: loading DVDs behind their dialogs
// and taking disc entries out again.
#include "cxvideomodel.h"

#include "cxadddvdprocessingdlg.h"
#include "cxdvditem.h"
#include "cxdvdparsermodedlg.h"
#include "cxloaddvdthread.h"
#include "cxvideomodelitemcontainer.h"
#include "ommessagebox.h"
#include "omfileutils.h"
#include "omsettings.h"
#include "qffdvdinfowrapper.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>

namespace {

// The entry of dir named name in any case: copies of discs are often in lower case.
QString entryInAnyCase(const QString& dir, const QString& name, QDir::Filters filters)
{
    const QStringList entries = QDir(dir).entryList(filters | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return QString();
}

} // namespace

bool CxVideoModel::appendDVD(const QString& path, bool unused, const QModelIndex& profileIndex, QWidget* parent,
                             bool showModeSelection, int dvdMode)
{
    return appendDVDFolder(path, unused, profileIndex, parent, showModeSelection, dvdMode);
}

bool CxVideoModel::appendDVDFolder(const QString& folder, bool unused, const QModelIndex& profileIndex,
                                   QWidget* parent, bool showModeSelection, int dvdMode)
{
    // The folder name is glued to the path, so a path without a trailing
    // separator names a folder that does not exist.
    QString videoTs = QStringLiteral("VIDEO_TS");
    if (folder.endsWith(QLatin1Char('/'))) {
        const QString found = entryInAnyCase(folder, videoTs, QDir::Dirs);
        if (!found.isEmpty())
            videoTs = found;
    }
    QDir dir(folder + videoTs);
    if (!dir.exists())
        return false;
    dir.setNameFilters({QStringLiteral("*.IFO")});
    dir.setFilter(QDir::Files | QDir::CaseSensitive);
    QStringList ifos = dir.entryList();
    if (ifos.isEmpty()) {
        dir.setFilter(QDir::Files);   // Qt matches name filters without case by default
        ifos = dir.entryList();
    }
    if (ifos.isEmpty())
        return false;
    QStringList paths;
    for (const QString& name : std::as_const(ifos))
        paths << folder + videoTs + QLatin1Char('/') + name;
    return appendDVDIfos(paths, unused, profileIndex, parent, showModeSelection, dvdMode);
}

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
        OmSettings::instance()->setApplicationParam(QStringLiteral("DVD/ShowModeSel"), modeDialog.showAgain());
        OmSettings::instance()->setApplicationParam(QStringLiteral("DVD/DVDLoadingMode"), mode);
        m_nDVDParseMode = mode;
    }

    CxVideoModelItem* unusedFocus = nullptr;
    removeDVDItem(unusedFocus);
    releaseDVDReader();
    m_pDVDReader = new QFFDVDInfoWrapper();

    QPointer<CxAddDVDProcessingDlg> dialog = new CxAddDVDProcessingDlg(m_pDialogParent);
    dialog->adjustSize();
    dialog->setModal(true);
    dialog->show();

    auto* loader = new CxLoadDVDThread(this);
    loader->setParams(dvdPath, m_nDVDParseMode, ifoPaths, m_pDVDReader, this, profileIndex);
    connect(loader, &CxLoadDVDThread::loadDVDItem, this, &CxVideoModel::onLoadDVDFinished);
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
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);

    // A cancelled load that listed nothing is no success, though nothing failed.
    bool result = loader->isSucceeded() && getDVDItem() != nullptr;
    if (!loader->isSucceeded()) {
        OmMessageBox::information(parent, tr("Load DVD Failed"), loader->resultMessage(), QMessageBox::Ok);
        result = false;
    }
    if (!loader->isItemDelivered() || !hasDVDItem())
        releaseDVDReader();
    loader->deleteLater();
    delete dialog.data();
    return result;
}

void CxVideoModel::onLoadDVDFinished(CxDVDItem* entry, const QString& dvdPath)
{
    if (!entry)
        return;
    if (entry->itemCount() == 0
        || (OmFileUtils::isCDDriver(dvdPath) && !OmFileUtils::isDVDDiscInDriver(dvdPath))) {
        delete entry;
        return;
    }
    entry->setThumbnail(imgThumbDVDImage());
    entry->setDecorationThumbnail(imgThumbDVDImageSmall());
    if (m_nDVDParseMode == 1 || m_nDVDParseMode == 3)
        sortItemsByDuration(entry);
    else if (m_nDVDParseMode == 2)
        sortItemsByNumber(entry);
    beginOutputNameBatch();
    adoptLoadedItem(entry);
    endOutputNameBatch();
    m_pRoot->insertItemNotify(entry, -1);
}

bool CxVideoModel::removeDVDItem(CxVideoModelItem*& nextFocus)
{
    nextFocus = nullptr;
    QList<CxVideoModelItem*> discs;
    for (int row = 0; row < m_pRoot->itemCount(); ++row)
        if (CxVideoModelItem* entry = m_pRoot->item(row); entry && entry->itemType() == CxVideoModelItem::Type_DVDItem)
            discs << entry;
    for (CxVideoModelItem* disc : std::as_const(discs)) {
        const int row = m_pRoot->itemIndex(disc);
        m_pRoot->removeItemNotify(disc);
        delete disc;
        // The row that took the removed one's place, else the one before it.
        if (m_pRoot->itemCount() > 0)
            nextFocus = m_pRoot->item(std::min(row, m_pRoot->itemCount() - 1));
    }
    if (!hasDVDItem())
        releaseDVDReader();
    return true;
}

void CxVideoModel::releaseDVDReader()
{
    if (!m_pDVDReader)
        return;
    m_pDVDReader->releaseSrc();
    delete m_pDVDReader;
    m_pDVDReader = nullptr;
}
