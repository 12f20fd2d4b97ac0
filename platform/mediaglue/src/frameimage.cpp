/*
 * Lends a frame's pixel buffer to a QImage and leaves the release of the frame to the image's
 * cleanup callback.
 */
#include "frameimage.h"

#include "avpointers.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

namespace mg {

namespace {

void freeFrame(void* opaque)
{
    FramePtr(static_cast<AVFrame*>(opaque));
}

} // namespace

QImage imageFromFrame(AVFrame* frame)
{
    if (!frame)
        return QImage();
    // A negative line size, as bottom-up pictures have, fails the width test too.
    if ((frame->format != AV_PIX_FMT_BGR0 && frame->format != AV_PIX_FMT_BGRA) || !frame->data[0]
        || frame->linesize[0] < frame->width * 4) {
        FramePtr(frame);
        return QImage();
    }
    return QImage(static_cast<const uchar*>(frame->data[0]), frame->width, frame->height, frame->linesize[0],
                  QImage::Format_RGB32, freeFrame, frame);
}

} // namespace mg
