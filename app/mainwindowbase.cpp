/*
 * Puts the content window inside the shell's frame and links the two. The constructor embeds the
 * content in the client area, routes disc removals from the drive watcher to it and gives the
 * shell its menu bar. Closing is decided by the content window's confirmQuit, while the other
 * overrides answer the shell's questions with fixed values.
 */
#include "mainwindowbase.h"
#include "ui_mainwindowbase.h"

#include "mainwindow.h"
#include "omdrivewatcher.h"
#include "omproductinfo.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QVBoxLayout>

MainWindowBase::MainWindowBase(QWidget* parent)
    : OmMainWindowBase(parent, Qt::WindowFlags())
    , ui(new Ui::MainWindowBase)
{
    ui->setupUi(this);
    setWindowTitle(OmProductInfo::instance()->productName());

    // Built alone first, so that its construction never sees a half-made frame.
    m_pMainWindow = new MainWindow(nullptr);
    // The explicit Qt::Widget flag replaces the window flag a QMainWindow is made with, so the
    // content becomes an embedded child and not a second top-level window.
    m_pMainWindow->setParent(this, Qt::Widget);
    m_pMainWindow->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_pMainWindow->setFrameWindow(this);

    auto* clientLayout = new QVBoxLayout(ui->omMainWindowClient);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->setSpacing(0);
    clientLayout->addWidget(m_pMainWindow);

    // Discs that leave their drives take their entries with them.
    m_pDriveWatcher = new OmDriveWatcher(this);
    connect(m_pDriveWatcher, &OmDriveWatcher::discRemoved, m_pMainWindow, &MainWindow::onDiscMoveComplete);
    connect(m_pDriveWatcher, &OmDriveWatcher::deviceArrived, this, &MainWindowBase::DeviecArriveal);

    // The standard menus go in first, so that the finishing call below receives a menu bar that
    // already holds them.
    appendStandardMenus(m_pMainWindow->menuBar());
    postCreateDerivedMainWindow(true, true, m_pMainWindow->menuBar());
}

MainWindowBase::~MainWindowBase()
{
    // Only the form's pointer holder is freed here; the widgets go with the frame as its children.
    delete ui;
}

OmDriveWatcher* MainWindowBase::driveWatcher() const
{
    return m_pDriveWatcher;
}

MainWindow* MainWindowBase::mainWindow() const
{
    return m_pMainWindow;
}

void MainWindowBase::closeEvent(QCloseEvent* event)
{
    if (m_pMainWindow->confirmQuit(this, tr("Are you sure to quit?")))
        event->accept();
    else
        event->ignore();
}

bool MainWindowBase::ignoresStoredGeometry(const QByteArray&) const
{
    return false;
}

bool MainWindowBase::startsMaximized() const
{
    return false;
}

bool MainWindowBase::handlesHelpMenu(QMenu*)
{
    return false;
}

bool MainWindowBase::handlesLanguageChange(const QString&)
{
    return false;
}

bool MainWindowBase::handlesAboutRequest(QWidget*)
{
    return false;
}

bool MainWindowBase::keepsMenuBarEnabled(bool) const
{
    return false;
}

bool MainWindowBase::quitsOnClose() const
{
    return true;
}
