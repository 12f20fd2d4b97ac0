#pragma once

#include "ommainwindowbase.h"

class MainWindow;
class OmDriveWatcher;

namespace Ui {
class MainWindowBase;
}

// The program's top-level window: the shell's frame around the content
// window, with the shell's standard menus in the content's menu bar. It asks
// before closing while the conversion list holds entries.
class MainWindowBase : public OmMainWindowBase
{
    Q_OBJECT
public:
    explicit MainWindowBase(QWidget* parent = nullptr);
    ~MainWindowBase() override;

    MainWindow* mainWindow() const;
    // What tells the frame about discs leaving their drives.
    OmDriveWatcher* driveWatcher() const;

signals:
    // A disc arrived in a drive; nothing listens.
    void DeviecArriveal();

protected:
    void closeEvent(QCloseEvent* event) override;

    bool ignoresStoredGeometry(const QByteArray& geometry) const override;
    bool startsMaximized() const override;
    bool handlesHelpMenu(QMenu* helpMenu) override;
    bool handlesLanguageChange(const QString& code) override;
    bool handlesAboutRequest(QWidget* parent) override;
    bool keepsMenuBarEnabled(bool interactionEnabled) const override;
    bool quitsOnClose() const override;

private:
    Ui::MainWindowBase* ui;
    MainWindow* m_pMainWindow = nullptr;
    OmDriveWatcher* m_pDriveWatcher = nullptr;
};
