/*
 * Stands in for the user when modal windows run under a script. Callers queue button answers and
 * dialog scripts beforehand; answerBox then consumes one answer per box, and execDialog one script
 * per dialog run. A box is answered at once, while a dialog really enters its modal loop and is
 * driven from inside it by zero timers that call runStep. Both add their outcome to a shared log.
 * The state is one process-wide object without a lock, so the calls must stay on one thread.
 */
#include "ommodalscript.h"

#include "shellkitlog.h"

#include <QDialog>
#include <QPointer>
#include <QQueue>
#include <QTimer>
#include <QtDebug>

#include <memory>

namespace {

struct ScriptState
{
    // 0 forces scripted mode off and 1 forces it on, whatever the environment says.
    int enabledOverride = -1; // -1: follow the environment
    // A queued box answer; NoButton with escape set stands for Escape.
    struct Answer
    {
        QMessageBox::StandardButton button = QMessageBox::NoButton;
        bool escape = false;
    };
    QQueue<Answer> answers;
    QQueue<QList<OmModalScript::DialogAction>> scripts;
    QList<OmModalScript::Entry> log;
};

// Built on first use, so it can be called during static initialisation too.
ScriptState& state()
{
    static ScriptState s;
    return s;
}

// What Escape answers: escapeButton if named, else defaultButton. With default Ok and no escape
// button the result is Ok; with neither it is NoButton.
QMessageBox::StandardButton escapeAnswer(QMessageBox::StandardButton defaultButton,
                                         QMessageBox::StandardButton escapeButton)
{
    if (escapeButton != QMessageBox::NoButton)
        return escapeButton;
    return defaultButton;
}

// Runs one action after another from the dialog's own modal loop, then closes
// the dialog when the script left it open.
void runStep(QPointer<QDialog> dialog, std::shared_ptr<QList<OmModalScript::DialogAction>> steps,
             std::shared_ptr<bool> finished)
{
    // execDialog sets finished once exec has returned, so a timer still pending from that run
    // cannot act on a dialog that is closed or already running again.
    if (!dialog || *finished)
        return;
    if (steps->isEmpty()) {
        // The dialog's own reject first, so it can tidy up; a reject that
        // refuses to close must still not leave the run hanging.
        if (dialog->isVisible())
            dialog->reject();
        // The overridden reject may have deleted the dialog, hence the new check. The qualified
        // call bypasses any override of done and so surely ends the loop.
        if (dialog && !*finished && dialog->isVisible())
            dialog->QDialog::done(QDialog::Rejected);
        return;
    }
    // An action may open another dialog or box, which takes the next queued entry. This script
    // goes on only after the action returns.
    const OmModalScript::DialogAction action = steps->takeFirst();
    // An empty function uses up a step but is not called, since calling it would throw.
    if (action)
        action(dialog.data());
    // The zero timer lets the dialog handle its events between steps. Two actions that leave it
    // open take two passes, and a third finds the list empty and rejects the dialog.
    if (dialog && !*finished && dialog->isVisible())
        QTimer::singleShot(0, dialog.data(), [dialog, steps, finished] { runStep(dialog, steps, finished); });
}

} // namespace

bool OmModalScript::isEnabled()
{
    const int forced = state().enabledOverride;
    if (forced >= 0)
        return forced == 1;
    // Only the exact text "1" counts; "true" or "01" leave scripted mode off.
    return qEnvironmentVariable("TRANSCODER_SCRIPTED_MODALS") == QLatin1String("1");
}

void OmModalScript::setEnabled(bool enabled)
{
    state().enabledOverride = enabled ? 1 : 0;
}

void OmModalScript::pushButton(QMessageBox::StandardButton button)
{
    state().answers.enqueue({ button, false });
}

void OmModalScript::pushEscape()
{
    state().answers.enqueue({ QMessageBox::NoButton, true });
}

void OmModalScript::pushDialogAction(DialogAction action)
{
    // Makes a script of one step. Two calls therefore serve two dialog runs, not two steps of the
    // same one.
    state().scripts.enqueue({ std::move(action) });
}

void OmModalScript::pushDialogScript(const QList<DialogAction>& actions)
{
    // An empty list is a script too: its dialog is rejected on the first pass.
    state().scripts.enqueue(actions);
}

int OmModalScript::pendingButtons()
{
    return int(state().answers.size());
}

int OmModalScript::pendingDialogScripts()
{
    return int(state().scripts.size());
}

QList<OmModalScript::Entry> OmModalScript::log()
{
    return state().log;
}

void OmModalScript::clear()
{
    // The enabled override is left as it is, so clearing between cases does not switch the mode.
    ScriptState& s = state();
    s.answers.clear();
    s.scripts.clear();
    s.log.clear();
}

OmModalScript::DialogAction OmModalScript::accept()
{
    // Calls the virtual accept, so a dialog's own checks run. If they keep it open, the next step
    // follows, or the closing reject.
    return [](QDialog* dialog) { dialog->accept(); };
}

OmModalScript::DialogAction OmModalScript::reject()
{
    return [](QDialog* dialog) { dialog->reject(); };
}

OmModalScript::DialogAction OmModalScript::done(int code)
{
    return [code](QDialog* dialog) { dialog->done(code); };
}

QMessageBox::StandardButton OmModalScript::answerBox(const QString& kind, const QString& title,
                                                     const QString& text,
                                                     QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton defaultButton,
                                                     QMessageBox::StandardButton escapeButton)
{
    ScriptState& s = state();
    // Escape is the answer unless a queued button replaces it, so an empty queue never blocks.
    // With Yes and No offered and Cancel as escapeButton, a queued Yes or Cancel is taken, while a
    // queued Ok is refused and answers Cancel.
    QMessageBox::StandardButton answer = escapeAnswer(defaultButton, escapeButton);
    if (!s.answers.isEmpty()) {
        // Removed even if it is refused below, so a wrong entry does not slip on to the next box.
        const ScriptState::Answer next = s.answers.dequeue();
        if (!next.escape) {
            if (buttons.testFlag(next.button) || next.button == escapeButton)
                answer = next.button;
            else
                qCWarning(lcShellkit, "Scripted answer %#x is not offered by the box \"%s\"; taking Escape",
                          unsigned(next.button), qPrintable(text));
        }
    }
    s.log.append({ kind, title, text, int(buttons), int(answer) });
    return answer;
}

int OmModalScript::execDialog(QDialog* dialog)
{
    if (!dialog)
        return QDialog::Rejected;
    // The qualified call keeps an exec override that routes through here from calling itself
    // without end.
    if (!isEnabled())
        return dialog->QDialog::exec();

    ScriptState& s = state();
    auto steps = std::make_shared<QList<DialogAction>>();
    if (!s.scripts.isEmpty())
        *steps = s.scripts.dequeue();
    auto finished = std::make_shared<bool>(false);
    // Read before the run, because an action may change the title or delete the dialog.
    const QString title = dialog->windowTitle();
    const QString className = QString::fromLatin1(dialog->metaObject()->className());
    QPointer<QDialog> guard(dialog);
    // Must be posted before exec, which blocks until the dialog closes; the timer then fires
    // inside the modal loop.
    QTimer::singleShot(0, dialog, [guard, steps, finished] { runStep(guard, steps, finished); });
    const int result = dialog->QDialog::exec();
    *finished = true;
    // Logged after the run, so a dialog opened by one of the actions appears in the log before
    // this one.
    s.log.append({ QStringLiteral("dialog"), title, className, 0, result });
    return result;
}
