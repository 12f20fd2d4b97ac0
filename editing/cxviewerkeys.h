#pragma once

class QEvent;
class QSpinBox;

// The keys of a viewer that holds a movable rectangle: the arrow keys move it
// one pixel through its left and top boxes; every other key (Tab, Shift+Tab,
// Escape, ...) goes on as usual.
class CxViewerKeys
{
public:
    // True when the event was an arrow key press and has been used.
    static bool nudge(QEvent* event, QSpinBox* horizontal, QSpinBox* vertical);
};
