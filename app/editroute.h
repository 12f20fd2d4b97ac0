#pragma once

// Where an edit command of the central list leads: zenith products edit in
// the edit dialog (pages) and cut segments in the segment editor; the others
// use the compact edit dialog (tabs) for everything but 3D and sound.
namespace EditRoute {

enum Command { Edit3D,
               EditAudio,
               EditCrop,
               EditEffect,
               EditWatermark,
               EditAll,
               EditTrim };
enum Target { EditDialog,
              CompactDialog,
              SegmentEditor };
// The edit dialog's pages and the compact dialog's tabs.
enum Page { PageNone = 0,
            Page3D = 1,
            PageCrop = 2,
            PageEffect = 3,
            PageWatermark = 4,
            PageAudio = 5 };
enum Tab { TabEffect = 0,
           TabTrim = 1,
           TabCrop = 2,
           TabWatermark = 3 };

struct Route
{
    Target target;
    int page; // a Page for the edit dialog, a Tab for the compact dialog
};

inline Route route(Command command, bool zenith, int lastEditPage)
{
    switch (command) {
    case Edit3D:
        return { EditDialog, Page3D };
    case EditAudio:
        return { EditDialog, PageAudio };
    case EditCrop:
        return zenith ? Route { EditDialog, PageCrop } : Route { CompactDialog, TabCrop };
    case EditEffect:
        return zenith ? Route { EditDialog, PageEffect } : Route { CompactDialog, TabEffect };
    case EditWatermark:
        return zenith ? Route { EditDialog, PageWatermark } : Route { CompactDialog, TabWatermark };
    case EditAll:
        return zenith ? Route { EditDialog, lastEditPage } : Route { CompactDialog, TabEffect };
    case EditTrim:
        return zenith ? Route { SegmentEditor, 0 } : Route { CompactDialog, TabTrim };
    }
    return { EditDialog, PageNone };
}

} // namespace EditRoute
