#pragma once

#include <QRect>
#include <QSize>

struct AVFrame;
class QImage;

namespace mg {

// Where a picture of the given display aspect lands inside a box of `box`,
// centred and as large as it fits. The left edge is kept on a multiple of four
// pixels so that scaled rows start aligned.
QRect fitDisplayAspect(int aspectNum, int aspectDen, const QSize& box);

// Scales a decoded picture once, straight into an RGB32 image of `size`,
// letterboxed in black. False when the frame cannot be converted.
bool renderThumbnail(const AVFrame* frame, int aspectNum, int aspectDen, const QSize& size, QImage* picture);
// The same for a picture shown turned clockwise by `rotation` degrees (0, 90,
// 180, 270); the aspect is the coded picture's.
bool renderUprightThumbnail(const AVFrame* frame, int aspectNum, int aspectDen, int rotation, const QSize& size,
                            QImage* picture);

} // namespace mg
