#pragma once

// How the picture is fitted into the output frame; the same codes travel in
// the engine's input record. Letterbox is the mode of a profile without one.
enum ZoomMode {
    ZoomFull = 0,
    ZoomLetterbox = 1,
    ZoomPanScan = 4,
    ZoomMedium = 5
};
