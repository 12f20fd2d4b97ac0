#pragma once

#include "shellkit_global.h"

#include <QIcon>
#include <QMainWindow>

#include <memory>

class QMenu;
class QMenuBar;

// The shell's main-window frame: standard menus, the window-position store
// and the switch that locks the window while a modal job runs elsewhere.
class SHELLKIT_EXPORT OmMainWindowBase : public QMainWindow
{
    Q_OBJECT
public:
    explicit OmMainWindowBase(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~OmMainWindowBase() override;

    // Fills the menu bar's "menuHelp" (or a new Help menu) with the language
    // choice "menuLanguage" and "actionAbout".
    void appendStandardMenus(QMenuBar* menuBar);
    // Finishes the frame: skinned applies the current skin's mainwindow.qss
    // when there is one; flat gives the central widget the shell's flat look.
    void postCreateDerivedMainWindow(bool skinned, bool flat, QMenuBar* menuBar);
    void setLargeIcon(const QIcon& icon);
    QIcon largeIcon() const;
    // Restores the stored geometry; without one the window goes to (x, y), or
    // the screen's centre for (0, 0), maximised when asked. Call it after the
    // window has its size, or the stored size is lost again.
    void loadDefaultWindowPos(int x, int y, bool maximized);
    void saveWindowPos();
    void setMainWindowInteractionEnabled(bool enabled);

protected:
    // Hooks a derived frame may answer; the base asks them at the named moment.
    // loadDefaultWindowPos: true skips the stored geometry.
    virtual bool ignoresStoredGeometry(const QByteArray& geometry) const;
    // loadDefaultWindowPos without a stored geometry: true maximises.
    virtual bool startsMaximized() const;
    // appendStandardMenus: true leaves the Help menu to the derived frame.
    virtual bool handlesHelpMenu(QMenu* helpMenu);
    // A language picked in the standard menu: true when the derived frame
    // switches and stores it itself.
    virtual bool handlesLanguageChange(const QString& code);
    // The About entry: true when the derived frame shows its own box.
    virtual bool handlesAboutRequest(QWidget* parent);
    // setMainWindowInteractionEnabled(false): true keeps the menu bar usable.
    virtual bool keepsMenuBarEnabled(bool interactionEnabled) const;
    // postCreateDerivedMainWindow: true makes closing this window end the
    // program; a secondary frame answers false.
    virtual bool quitsOnClose() const;

    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fillLanguageMenu(QMenu* menu);
    void retranslateStandardMenus();
    void showAbout();
    struct Private;
    const std::unique_ptr<Private> d;
};
