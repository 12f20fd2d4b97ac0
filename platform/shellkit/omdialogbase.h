#pragma once

#include "shellkit_global.h"

#include <QDialog>
#include <QMessageBox>

#include <memory>

class QFrame;
class QMenuBar;
class QVBoxLayout;

// The base of every dialog: the frame the skins address. The dialog holds
// "omDialogExClient", which holds "frmContent" (stretching) above
// "frmButtonBoxBackGround". Derived dialogs put their form into contentFrame()
// and their buttons into buttonFrame() (both come without a layout) and call
// postCreateDerivedDialog last in their constructor.
class SHELLKIT_EXPORT OmDialogBase : public QDialog
{
    Q_OBJECT
public:
    // Bits of the extended window flags.
    enum ExtendedFlag {
        // The close button and Escape do nothing while set.
        CloseRefused = 0x1
    };

    explicit OmDialogBase(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~OmDialogBase() override;

    QFrame* clientFrame() const;
    QFrame* contentFrame() const;
    QFrame* buttonFrame() const;

    // Finishes the frame: the dialog never ends the program by closing, and
    // takes the current skin's dialog.qss when there is one. skinned false
    // skips the skin; sizeGrip shows a size grip; a menu bar goes on top.
    void postCreateDerivedDialog(bool skinned, bool sizeGrip, QMenuBar* menuBar);
    // Fits the dialog to its contents, centres it on the given window (or the
    // screen) and shows it.
    void adjuestDlgSizeAndShow(QWidget* window);

    int extendedWindowFlags() const;
    void setExtendedWindowFlags(int flags);

public slots:
    // Modal run through the shell's test seam (OmModalScript).
    int exec() override;
    // The one close rule: the window's close button, Escape and Cancel all end
    // here. With unsaved changes the dialog asks its save question once: Yes
    // saves (saveChanges), No closes rejected, Cancel keeps the dialog open.
    void reject() override;

protected:
    // What a dialog with a save question tells the rule. A dialog without
    // unsaved changes closes without a question.
    virtual bool hasUnsavedChanges();
    virtual QString saveQuestionTitle() const;
    virtual QString saveQuestionText() const;
    // How Yes saves; the base accepts the dialog.
    virtual void saveChanges();
    // The save question when there is something to save, else No at once.
    QMessageBox::StandardButton askToSaveChanges();

private:
    struct Private;
    const std::unique_ptr<Private> d;
};
