#pragma once

// The close rule as the user meets it: a dialog with unsaved changes closed
// with the window's button, Escape or its Cancel button, answered Yes, No or
// Cancel, asks its save question exactly once.

#include <QMessageBox>

class QAbstractButton;
class QDialog;

namespace closerule {

enum Way { WindowButton,
           EscapeKey,
           CancelButton };

// The nine rows, way by answer, in the columns "way" and "answer" (ints).
void addRows();
// Closes the shown dialog the given way, every question answered with
// answer, and tells how many questions were asked. cancel is the dialog's
// Cancel button (used by CancelButton only). The modal log is emptied first.
int close(QDialog* dialog, int way, QMessageBox::StandardButton answer, QAbstractButton* cancel);

} // namespace closerule
