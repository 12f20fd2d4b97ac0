// The disc paths of the central list panel: finding disc roots and drives,
// loading DVDs from drives, folders and IFO files, and taking a disc's
// entries out when it leaves its drive.
#include "cxvideoform.h"

#include "appsettings.h"
#include "cxvideomodel.h"
#include "cxvideomodelitem.h"
#include "cxvideoview.h"
#include "ommessagebox.h"
#include "ommodalscript.h"
#include "omfileutils.h"
#include "omproductinfo.h"
#include "omsettings.h"
#include "omsettingkeys.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QToolButton>

namespace {

// Walks up from start to the first folder whose entries include one of names (exact case).
QString findRoot(const QString& start, std::initializer_list<const char*> names)
{
    // An empty text would stand for the working folder.
    if (start.isEmpty())
        return QString();
    QDir dir(start);
    // A start that does not exist ends the search here; its parents are not tried.
    if (!dir.exists())
        return QString();
    // The climb below stops at isRoot(), which is true only for an absolute path, so a relative
    // start is resolved first.
    dir.makeAbsolute();
    while (true) {
        // Hidden and system entries are listed too, since a disc folder that carries such an
        // attribute would otherwise be missed.
        const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const char* name : names) {
            if (entries.contains(QLatin1String(name))) {
                // The folder that holds the match is returned, not the match itself. From
                // "D:/Film/VIDEO_TS" the first pass finds nothing, the second looks in "D:/Film"
                // and gives "D:/Film/". A drive root such as "E:/" already ends with the
                // separator, so none is added.
                QString root = QDir::fromNativeSeparators(dir.absolutePath());
                if (!root.endsWith(QLatin1Char('/')))
                    root += QLatin1Char('/');
                return root;
            }
        }
        // Each pass moves one level up, and the climb ends without a result at the file system
        // root or when the parent cannot be entered.
        if (dir.isRoot() || !dir.cdUp())
            return QString();
    }
}

// Cancelling gives an empty list, so callers need one emptiness test instead of checking the
// dialog's result.
QStringList chooseFrom(QFileDialog& dialog)
{
    if (OmModalScript::execDialog(&dialog) != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

} // namespace

QString CxVideoForm::findDVDRoot(const QString& start)
{
    return findRoot(start, { "VIDEO_TS" });
}

QString CxVideoForm::findBDRoot(const QString& start)
{
    // Either name is enough, and the caller is not told which one matched.
    return findRoot(start, { "BDMV", "BDAV" });
}

// The first drive holding a DVD wins, in the order getCDDrivers() lists them. On false, root keeps
// the value it came in with.
bool CxVideoForm::findDVDDrive(QString& root) const
{
    for (const QString& drive : OmFileUtils::getCDDrivers()) {
        const QString found = findDVDRoot(drive);
        if (!found.isEmpty()) {
            root = found;
            return true;
        }
    }
    return false;
}

bool CxVideoForm::findBDDrive(QString& drive) const
{
    for (const QString& candidate : OmFileUtils::getCDDrivers()) {
        if (!findBDRoot(candidate).isEmpty()) {
            // The drive is handed out as listed, not the root found on it; loadBD() looks up the
            // root again by itself.
            drive = candidate;
            return true;
        }
    }
    return false;
}

// Both arguments are always overwritten, so the values callers start them with have no effect.
void CxVideoForm::dvdLoadingMode(int& mode, bool& showModes)
{
    mode = AppSettings::allowedDvdLoadingMode();
    showModes = AppSettings::dvdShowModeSel();
    // With the product switch off, the question is suppressed for this load and the stored setting
    // is turned off as well, so calling this can change the settings.
    if (showModes && !OmProductInfo::instance()->extendSwitch(QStringLiteral("isShowDVDLodeModeDlg"))) {
        showModes = false;
        OmSettings::instance()->setApplicationParam(QLatin1String(OmSettingKeys::DvdShowModeSel), false);
    }
}

// Works on the row the model holds after a successful load. A null disc is ignored, and a disc
// without children is expanded but leaves the current row as it was.
void CxVideoForm::showLoadedDisc(CxVideoModelItem* disc)
{
    if (!disc)
        return;
    const QModelIndex row = m_pModel->itemIndex(disc, 0);
    m_pView->expand(row);
    const QModelIndex first = m_pModel->index(0, 0, row);
    if (first.isValid())
        m_pView->setCurrentItem(first);
}

void CxVideoForm::onActLoadDVDFolder()
{
    QFileDialog dialog(this, tr("Select DVD Folder"), AppSettings::lastDVDFolder());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    const QStringList chosen = chooseFrom(dialog);
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return;
    // The user may pick the disc folder, VIDEO_TS itself or a folder inside it; the upward search
    // brings all three to the same root.
    const QString root = findDVDRoot(chosen.first());
    if (root.isEmpty()) {
        OmMessageBox::information(nullptr, tr("Warning"),
                                  tr("The selected DVD folder is invalid, please choose another one."), QMessageBox::Ok);
        return;
    }
    // The preview stops only once the root is known to be good, so a cancelled dialog or an
    // invalid folder leaves it playing.
    stopPreview();
    int mode = 1;
    bool showModes = true;
    dvdLoadingMode(mode, showModes);
    if (m_pModel->appendDVDFolder(root, false, currentProfile(), this, showModes, mode)) {
        showLoadedDisc(m_pModel->getDVDItem());
        // A folder that is not on an optical drive clears the drive, which keeps removeDiscItem()
        // from dropping its entries when some disc leaves.
        m_strDVDDrive = OmFileUtils::isCDDriver(root) ? OmFileUtils::driveOf(root) : QString();
    }
    AppSettings::setLastDVDFolder(root);
}

bool CxVideoForm::loadDVD(const QString& drive)
{
    const QString root = findDVDRoot(drive);
    if (root.isEmpty()) {
        OmMessageBox::information(nullptr, tr("Warning"), tr("The disc is invalid, please choose another one."),
                                  QMessageBox::Ok);
        return false;
    }
    stopPreview();
    int mode = 1;
    bool showModes = true;
    dvdLoadingMode(mode, showModes);
    if (!m_pModel->appendDVD(root, false, currentProfile(), this, showModes, mode))
        return false;
    showLoadedDisc(m_pModel->getDVDItem());
    // Recorded only after the model accepted the disc; a refused load returns earlier and keeps
    // the previous drive.
    m_strDVDDrive = OmFileUtils::driveOf(root);
    return true;
}

void CxVideoForm::onActLoadDVDIfos()
{
    QFileDialog dialog(this, tr("Select DVD IFO File"), AppSettings::lastDVDIfoPath(),
                       tr("DVD Info files") + QStringLiteral(" (*.ifo)"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const QStringList files = chooseFrom(dialog);
    if (files.isEmpty())
        return;
    stopPreview();
    int mode = 1;
    bool showModes = true;
    dvdLoadingMode(mode, showModes);
    if (m_pModel->appendDVDIfos(files, false, currentProfile(), this, showModes, mode)) {
        showLoadedDisc(m_pModel->getDVDItem());
        // The first chosen file alone decides the drive for the whole selection.
        m_strDVDDrive = OmFileUtils::isCDDriver(files.first()) ? OmFileUtils::driveOf(files.first()) : QString();
    }
    AppSettings::setLastDVDIfoPath(files.first());
}

void CxVideoForm::onActLoadDVDDisc()
{
    // The drive travels in the data of the action that sent the signal. Without such a sender the
    // text is empty, no root is found and loadDVD() shows its invalid disc message.
    const auto* action = qobject_cast<const QAction*>(sender());
    loadDVD(action ? action->data().toString() : QString());
}

void CxVideoForm::onBtnLoadDVD()
{
    QString root;
    // The folder dialog is the fallback for finding no disc only; a disc that is found but fails
    // to load does not open it.
    if (findDVDDrive(root))
        loadDVD(root);
    else
        onActLoadDVDFolder();
}

void CxVideoForm::onBtnLoadBD()
{
    QString drive;
    if (findBDDrive(drive))
        loadBD(drive, 1);
    else
        onActLoadBDFolder();
}

void CxVideoForm::onBtnLoadDisc()
{
    const bool bdInput = OmProductInfo::instance()->extendSwitch(QStringLiteral("enableBDInput"));
    const bool dvdInput = OmProductInfo::instance()->extendSwitch(QStringLiteral("enableDVDInput"));
    QString found;
    // Blu-ray is tried first, so with both kinds of disc inserted and both switches on, the DVD is
    // not loaded.
    if (bdInput && findBDDrive(found)) {
        loadBD(found, 1);
        return;
    }
    if (!dvdInput)
        return;
    // Reached only with DVD input enabled. If no DVD is found either, the Blu-ray folder dialog
    // opens when both kinds are enabled, and the DVD one when only DVD is.
    if (findDVDDrive(found))
        loadDVD(found);
    else if (bdInput)
        onActLoadBDFolder();
    else
        onActLoadDVDFolder();
}

bool CxVideoForm::loadBD(const QString& drive, int mode)
{
    const QString root = findBDRoot(drive);
    if (root.isEmpty()) {
        OmMessageBox::information(nullptr, tr("Warning"),
                                  tr("The selected Blu-ray folder is invalid. Please choose another one."),
                                  QMessageBox::Ok);
        return false;
    }
    stopPreview();
    if (!m_pModel->appendBD(root, false, currentProfile(), this, mode, true))
        return false;
    showLoadedDisc(m_pModel->getBDItem());
    m_pBtnBDPlaylistMode->hide();
    m_pBtnBDFileMode->hide();
    // Only a root off the optical drives is remembered as a last used place, under a setting
    // chosen by mode. An optical one is recorded as the drive to watch for removal instead.
    const bool optical = OmFileUtils::isCDDriver(root);
    if (!optical) {
        if (mode == 1)
            AppSettings::setLastBDPlaylist(root);
        else
            AppSettings::setLastBDFolder(root);
    }
    m_pBtnBDPlaylistMode->setEnabled(true);
    m_pBtnBDFileMode->setEnabled(true);
    m_strBDDrive = optical ? OmFileUtils::driveOf(root) : QString();
    return true;
}

void CxVideoForm::onActLoadBDFolder()
{
    QString start;
    // A Blu-ray disc in a drive takes precedence over the last used folder as the dialog's
    // starting place.
    if (!findBDDrive(start))
        start = AppSettings::lastBDFolder();
    QFileDialog dialog(this, tr("Select Blu-ray Folder"), start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    const QStringList chosen = chooseFrom(dialog);
    if (!chosen.isEmpty() && !chosen.first().isEmpty())
        loadBD(chosen.first(), 1);
}

void CxVideoForm::onActLoadBDDisc()
{
    const auto* action = qobject_cast<const QAction*>(sender());
    const QString drive = action ? action->data().toString() : QString();
    // Unlike the DVD counterpart, a missing drive ends quietly here, with no message.
    if (!drive.isEmpty())
        loadBD(drive, 1);
}

void CxVideoForm::onBtnBDPlaylistModeClicked()
{
    // When the model refuses the change, the buttons and the current row stay as they are.
    if (!m_pModel->changeLoadBDMode(1))
        return;
    m_pBtnBDPlaylistMode->hide();
    m_pBtnBDFileMode->hide();
    showLoadedDisc(m_pModel->getBDItem());
}

void CxVideoForm::onBtnBDFileModeClicked()
{
    if (!m_pModel->changeLoadBDMode(0))
        return;
    m_pBtnBDPlaylistMode->hide();
    m_pBtnBDFileMode->hide();
    showLoadedDisc(m_pModel->getBDItem());
}

void CxVideoForm::removeDiscItem(const QStringList& roots)
{
    // Several discs can leave at once: each drive is looked for in the notice.
    const bool dvd = !m_strDVDDrive.isEmpty() && roots.contains(m_strDVDDrive);
    // With the DVD from "E:/" and the Blu-ray from "F:/", a notice listing only "F:/" sets bd
    // alone and the DVD entries stay.
    const bool bd = !m_strBDDrive.isEmpty() && roots.contains(m_strBDDrive);
    if (!dvd && !bd)
        return;
    // Comes after the test above, so a notice about other drives does not interrupt the preview,
    // and before the removal, so the entries go only after playback was told to stop.
    stopPreview();
    CxVideoModelItem* next = nullptr;
    if (dvd)
        m_pModel->removeDVDItem(next);
    if (bd)
        m_pModel->clearBDModel(next);
    // Both removals share next, so an item named by the first may no longer be in the list after
    // the second; it is checked with the model before it becomes current.
    if (next && m_pModel->isItemValid(next))
        m_pView->setCurrentItem(m_pModel->itemIndex(next, 0));
}
