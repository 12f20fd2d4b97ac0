// The main window's optical drives: the drive submenus and the removal of a
// disc's entries when it leaves its drive.
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "cxvideoform.h"
#include "omfileutils.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTimer>

namespace {

// One action per optical drive, disabled without a disc of the menu's kind.
void fillDriveMenu(QMenu* menu, QList<QAction*>& actions, bool (*hasDisc)(const QString&), QObject* receiver,
                   void (MainWindow::*slot)())
{
    qDeleteAll(actions);
    actions.clear();
    for (const QString& drive : OmFileUtils::getCDDrivers()) {
        QString text = QDir::toNativeSeparators(drive);
        const QString volume = OmFileUtils::getCDVolumeName(drive);
        if (!volume.isEmpty())
            text += QStringLiteral(" (") + volume + QLatin1Char(')');
        auto* action = new QAction(text, menu);
        action->setData(drive);
        action->setEnabled(hasDisc(drive));
        QObject::connect(action, &QAction::triggered, static_cast<MainWindow*>(receiver), slot);
        menu->addAction(action);
        actions.append(action);
    }
}

} // namespace

void MainWindow::onLoadDVDMenuAboutToShow()
{
    if (m_pMenuLoadDVD)
        fillDriveMenu(m_pMenuLoadDVD, m_dvdDriveActions, &OmFileUtils::isDVDDiscInDriver, this,
                      &MainWindow::onActLoadDVDDisc);
}

void MainWindow::onLoadBDMenuAboutToShow()
{
    if (m_pMenuLoadBD)
        fillDriveMenu(m_pMenuLoadBD, m_bdDriveActions, &OmFileUtils::isBDDiscInDriver, this,
                      &MainWindow::onActLoadBDDisc);
}

void MainWindow::onActLoadBDDisc()
{
    const auto* action = qobject_cast<const QAction*>(sender());
    const QString drive = action ? action->data().toString() : QString();
    if (!drive.isEmpty())
        ui->cxVideoForm->loadBD(drive, 1);
}

void MainWindow::onActLoadDVDDisc()
{
    const auto* action = qobject_cast<const QAction*>(sender());
    const QString drive = action ? action->data().toString() : QString();
    if (!drive.isEmpty())
        ui->cxVideoForm->loadDVD(drive);
}

void MainWindow::onDiscMoveComplete(const QStringList& roots)
{
    // A removal that came while a dialog is open waits for it: the list must
    // not change under the conversion or under an open editor or question.
    if (m_bConverting || QApplication::activeModalWidget()) {
        m_queuedDiscMasks.append(roots);
        if (!m_bConverting) {
            if (!m_pDiscRetry) {
                m_pDiscRetry = new QTimer(this);
                m_pDiscRetry->setInterval(200);
                connect(m_pDiscRetry, &QTimer::timeout, this, [this] {
                    if (m_bConverting || QApplication::activeModalWidget())
                        return;
                    m_pDiscRetry->stop();
                    postConvertRemoveDiscItems();
                });
            }
            m_pDiscRetry->start();
        }
        return;
    }
    ui->cxVideoForm->removeDiscItem(roots);
}

void MainWindow::postConvertRemoveDiscItems()
{
    // In the order the discs left.
    while (!m_queuedDiscMasks.isEmpty())
        ui->cxVideoForm->removeDiscItem(m_queuedDiscMasks.takeFirst());
}
