/*
 * Turns a decoded frame into a letterboxed RGB32 picture. The area for the picture is worked out
 * first, then swscale writes straight into that part of a buffer which the resulting image owns,
 * and the borders are blackened last. Rotated sources go the same way into a box with its sides
 * swapped if needed, and the finished image is turned.
 */
#include "thumbnail.h"

#include "avpointers.h"

#include <QImage>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdlib>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

namespace mg {

namespace {

// swscale's vector code writes rows in whole blocks of pixels, a few past the
// width asked for; the slack keeps the last row's overrun inside the buffer.
constexpr qsizetype RowOverrunSlack = 256;

// Cleanup function handed to QImage together with the buffer; it has to be free() because the
// buffer comes from malloc().
void freeBuffer(void* buffer)
{
    std::free(buffer);
}

// The full-range "J" formats are deprecated in swscale: the plain format with
// the range set says the same.
AVPixelFormat withoutFullRangeAlias(AVPixelFormat format, bool* fullRange)
{
    switch (format) {
    case AV_PIX_FMT_YUVJ420P: *fullRange = true; return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P: *fullRange = true; return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P: *fullRange = true; return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P: *fullRange = true; return AV_PIX_FMT_YUV440P;
    case AV_PIX_FMT_YUVJ411P: *fullRange = true; return AV_PIX_FMT_YUV411P;
    default: return format;
    }
}

// Reads the scaler's current settings first so that only the source matrix and range change; the
// output side and the picture controls are written back as they were. If the scaler reports no
// details, its defaults stay. Must run before sws_scale().
void setColours(SwsContext* sws, const AVFrame* frame, bool fullRange)
{
    const int matrix = frame->colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT;
    int* inverse = nullptr;
    int* table = nullptr;
    int srcRange = 0, dstRange = 0, brightness = 0, contrast = 0, saturation = 0;
    if (sws_getColorspaceDetails(sws, &inverse, &srcRange, &table, &dstRange, &brightness, &contrast, &saturation) < 0)
        return;
    srcRange = fullRange || frame->color_range == AVCOL_RANGE_JPEG ? 1 : 0;
    sws_setColorspaceDetails(sws, sws_getCoefficients(matrix), srcRange, table, dstRange, brightness, contrast,
                             saturation);
}

} // namespace

QRect fitDisplayAspect(int aspectNum, int aspectDen, const QSize& box)
{
    if (box.isEmpty())
        return QRect();
    // Without a usable aspect the picture is stretched over the whole box.
    if (aspectNum <= 0 || aspectDen <= 0)
        return QRect(QPoint(0, 0), box);
    // Full width is tried first, then full height if that is too tall. For 4:3 in 202 x 120, the
    // width gives a height of 152, so the height becomes 120 and the width 160.
    const double aspect = double(aspectNum) / aspectDen;
    int w = box.width();
    int h = int(std::lround(w / aspect));
    if (h > box.height()) {
        h = box.height();
        w = int(std::lround(h * aspect));
    }
    // An extreme aspect can round a side to zero: 1000:1 in a box 100 wide gives height 0, raised
    // to 1 here.
    w = qBound(1, w, box.width());
    h = qBound(1, h, box.height());
    // Clearing the two low bits rounds down to a multiple of four: a margin of 21 becomes 20, and
    // the right bar is then the wider one.
    const int x = ((box.width() - w) / 2) & ~3;
    const int y = (box.height() - h) / 2;
    return QRect(x, y, w, h);
}

bool renderThumbnail(const AVFrame* frame, int aspectNum, int aspectDen, const QSize& size, QImage* picture)
{
    if (!frame || !picture || size.isEmpty() || frame->width <= 0 || frame->height <= 0)
        return false;
    const QRect area = fitDisplayAspect(aspectNum, aspectDen, size);
    bool fullRange = false;
    const AVPixelFormat format = withoutFullRangeAlias(AVPixelFormat(frame->format), &fullRange);
    const ScalerPtr sws(sws_getContext(frame->width, frame->height, format, area.width(), area.height(),
                                       AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!sws)
        return false;
    setColours(sws.get(), frame, fullRange);
    const qsizetype stride = qsizetype(size.width()) * 4;
    auto* buffer = static_cast<uchar*>(std::malloc(std::size_t(stride * size.height() + RowOverrunSlack)));
    if (!buffer)
        return false;
    // From here the image owns the buffer, so the return below frees it through freeBuffer, and
    // copies of the image share it until the last one goes.
    QImage image(buffer, size.width(), size.height(), stride, QImage::Format_RGB32, freeBuffer, buffer);
    // Scaling starts at the area's top left corner but steps by the full image's stride, so the
    // rows land between the bars.
    uint8_t* target[4] = { buffer + area.y() * stride + area.x() * 4, nullptr, nullptr, nullptr };
    const int targetStride[4] = { int(stride), 0, 0, 0 };
    const int rows = sws_scale(sws.get(), frame->data, frame->linesize, 0, frame->height, target, targetStride);
    if (rows <= 0)
        return false;
    // The bars are painted after the scale, which may have run into them.
    const QRgb black = qRgb(0, 0, 0);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // QRect's bottom() and right() are the last row and column inside the area, hence the
        // comparison with > here and the + 1 below.
        if (y < area.top() || y > area.bottom()) {
            std::fill(row, row + size.width(), black);
        } else {
            std::fill(row, row + area.left(), black);
            std::fill(row + area.right() + 1, row + size.width(), black);
        }
    }
    *picture = image;
    return true;
}

bool renderUprightThumbnail(const AVFrame* frame, int aspectNum, int aspectDen, int rotation, const QSize& size,
                            QImage* picture)
{
    if (rotation == 0)
        return renderThumbnail(frame, aspectNum, aspectDen, size, picture);
    // A quarter turn swaps the sides, so the box is swapped beforehand: for 160 x 90 at 90 degrees
    // the coded picture is rendered into 90 x 160 and comes out as 160 x 90.
    const bool quarter = rotation % 180 != 0;
    QImage coded;
    if (!renderThumbnail(frame, aspectNum, aspectDen, quarter ? size.transposed() : size, &coded))
        return false;
    *picture = coded.transformed(QTransform().rotate(rotation));
    return true;
}

} // namespace mg
