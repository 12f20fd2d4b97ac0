#pragma once

#include <QImage>

struct AVFrame;

namespace mg {

// A picture over a filtered frame's own buffer, without a copy. The image
// takes the frame and frees it with its last copy. The frame must hold
// 32-bit B, G, R, X pixels; anything else gives a null image (and is freed).
QImage imageFromFrame(AVFrame* frame);

} // namespace mg
