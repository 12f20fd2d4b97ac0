#pragma once

#include "shellkit_global.h"

#include <QList>
#include <QMessageBox>
#include <QString>

#include <functional>

class QDialog;

// Test seam for everything modal. In scripted mode (TRANSCODER_SCRIPTED_MODALS=1
// or setEnabled(true)) nothing ever waits for a click: message boxes take the
// next queued button without showing, and dialogs run the next queued script
// inside their modal run and are rejected when still open afterwards. Every
// request is logged. All of it belongs to the GUI thread.
class SHELLKIT_EXPORT OmModalScript
{
public:
    using DialogAction = std::function<void(QDialog*)>;

    struct Entry
    {
        QString kind; // "question", "information", "warning", "critical", "message", "dialog"
        QString title;
        QString text; // a dialog's class name
        int buttons = 0; // QMessageBox::StandardButtons of a box; 0 for a dialog
        int answer = 0; // the button returned, or the dialog's result code
    };

    static bool isEnabled();
    static void setEnabled(bool enabled); // overrides the environment

    // The next message box answers with this button. A button the box does not
    // offer (other than its escape button) is refused and Escape taken instead.
    static void pushButton(QMessageBox::StandardButton button);
    // The next message box answers as if Escape were pressed.
    static void pushEscape();
    // The next dialog run executes these actions, one per event-loop pass.
    static void pushDialogAction(DialogAction action);
    static void pushDialogScript(const QList<DialogAction>& actions);
    static int pendingButtons();
    static int pendingDialogScripts();

    static QList<Entry> log();
    static void clear(); // the log and both queues

    // Ready-made actions.
    static DialogAction accept();
    static DialogAction reject();
    static DialogAction done(int code);

    // Used by the shell's boxes and dialogs; other dialogs may run through it too.
    static QMessageBox::StandardButton answerBox(const QString& kind, const QString& title,
                                                 const QString& text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton,
                                                 QMessageBox::StandardButton escapeButton);
    // Runs a dialog modally: a plain QDialog::exec unless scripted.
    static int execDialog(QDialog* dialog);
};
