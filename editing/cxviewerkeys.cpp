/*
 * Turns an arrow key press into a step of one in a spin box; the rectangle then moves through that
 * box's valueChanged handler.
 */
#include "cxviewerkeys.h"

#include <QKeyEvent>
#include <QSpinBox>

bool CxViewerKeys::nudge(QEvent* event, QSpinBox* horizontal, QSpinBox* vertical)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Left:
        // At the end of the range the value stays, but the key still counts as used.
        horizontal->setValue(horizontal->value() - 1);
        return true;
    case Qt::Key_Right:
        horizontal->setValue(horizontal->value() + 1);
        return true;
    case Qt::Key_Up:
        vertical->setValue(vertical->value() - 1);
        return true;
    case Qt::Key_Down:
        vertical->setValue(vertical->value() + 1);
        return true;
    default:
        return false;
    }
}
