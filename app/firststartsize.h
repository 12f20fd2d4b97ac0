#pragma once

#include <QRect>
#include <QSize>

// The size of the main window on its first start: room for every column of
// the list in both modes and a preview beside it, growing with the screen,
// never past the screen's free area nor below hint.
inline QSize firstStartSize(const QSize& hint, const QRect& available)
{
    // Report mode reads in full from about 760 list pixels on: the profile
    // column gets 16 of 63 parts of the width. The preview takes 320 beside it.
    const QSize wanted(1200, 760);
    // What the window manager's frame and the screen's edge take.
    const QSize room = available.size() - QSize(16, 48);
    const QSize share(available.width() * 3 / 4, available.height() * 3 / 4);
    return wanted.expandedTo(share).boundedTo(room).expandedTo(hint);
}
