#pragma once

// What the scripted modal boxes recorded, as the tests ask about it.

#include <QString>
#include <QStringList>

namespace modallog {

// The texts of the message boxes shown, in order (dialogs left out).
QStringList messageTexts();
// The class names of the dialogs run, in order.
QStringList dialogClasses();
// How many times a dialog of this class ran.
int dialogRuns(const QString& className);

} // namespace modallog
