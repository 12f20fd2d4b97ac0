#pragma once

#include "cxvideoeditor_global.h"

#include <QStringList>

class QDropEvent;

// Files dragged onto the program: the one rule for the main window, the
// getting-started page and the list. A drag is taken as a copy when it
// carries addresses; what is not a local file has no path.
class CXVIDEOEDITOR_EXPORT CxFileDrop
{
public:
    // For drag-enter and drag-move events: accepts as a copy when the data
    // carries addresses.
    static bool acceptDrag(QDropEvent* event);
    // For the drop: accepts it as a copy and gives each address's local path
    // in order, an empty one where the address is not a local file. False,
    // and the event left alone, when the data carries no address.
    static bool takeDrop(QDropEvent* event, QStringList& paths);
    // paths without the empty ones.
    static QStringList localFiles(const QStringList& paths);
};
