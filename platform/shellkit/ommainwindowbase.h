#pragma once

#include "shellkit_global.h"

#include <QIcon>
#include <QMainWindow>

class QMenu;
class QMenuBar;

// The shell's main-window frame.
class SHELLKIT_EXPORT OmMainWindowBase : public QMainWindow
{
    Q_OBJECT
public:
    explicit OmMainWindowBase(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~OmMainWindowBase() override;

    // Fills the menu bar's "menuHelp" (or a new Help menu) with the language
    // choice and About.
    void appendStandardMenus(QMenuBar* menuBar);
    // Finishes the frame: skinned applies the current skin's mainwindow.qss
    // when there is one; flat gives the central widget the shell's flat look.
    void postCreateDerivedMainWindow(bool skinned, bool flat, QMenuBar* menuBar);
    void setLargeIcon(const QIcon& icon);
    QIcon largeIcon() const;
    // Restores the stored geometry; without one the window goes to (x, y), or
    // the screen's centre for (0, 0), maximised when asked.
    void loadDefaultWindowPos(int x, int y, bool maximized);
    void saveWindowPos();
    void setMainWindowInteractionEnabled(bool enabled);

private:
    void fillLanguageMenu(QMenu* menu);
    void showAbout();
    struct Private;
    Private* d;
};
