#pragma once

// What the scripted modal boxes recorded, as the tests ask about it.

#include <QString>
#include <functional>

class QDialog;
#include <QStringList>

namespace modallog {

// The texts of the message boxes shown, in order (dialogs left out).
QStringList messageTexts();
// The class names of the dialogs run, in order.
QStringList dialogClasses();
// How many times a dialog of this class ran.
int dialogRuns(const QString& className);

// A dialog action that lets the dialog run (a progress, say) until it closes
// itself, for at most a minute.
std::function<void(QDialog*)> runUntilClosed();

} // namespace modallog
