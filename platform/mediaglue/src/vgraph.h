#pragma once

// The video filter chain of one input: section, deinterlace, crop, zoom,
// effects, watermark, 3D, aspect, rate and pixel format, written as one
// libavfilter description for FilterGraph. The conversion and the preview
// build their chains here.

#include "geometry.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QSize>
#include <QString>

struct AVFrame;

namespace mg {

struct VideoSource
{
    int width = 0;
    int height = 0;
    QByteArray pixelFormat; // FFmpeg name, e.g. "yuv420p"
    Ratio timeBase;
    Ratio sampleAspect; // invalid: square pixels
    Ratio frameRate; // invalid: unknown
    int rotation = 0; // clockwise turn for display: 0, 90, 180 or 270
};

// The source as it is displayed: a quarter turn swaps its sides and pixel shape.
VideoSource displayedSource(const VideoSource& source);

struct VideoEdits
{
    bool deinterlace = false;
    Rect crop; // displayed source pixels; no width or height: the whole frame
    int zoomMode = ZoomLetterbox;
    bool effects = false;
    EqValues eq;
    bool watermark = false; // a picture comes in on the "wm" source
    Rect watermarkRect; // where, in eye pixels
    int stereoType = 0; // the 3D output code, 0 for 2D
    int stereoDepth = 0;
    bool stereoSwitch = false;
};

struct VideoTarget
{
    int width = 0; // the output size before the 3D layout
    int height = 0;
    Ratio displayAspect; // of the eye; invalid: its pixel proportions
    QByteArray pixelFormat; // the encoder's (or the picture's) format
    Ratio frameRate; // invalid: frames keep their times
};

// The part of the source to pass, in seconds on the frames' clock; frames come
// out timed from the section's start. end < 0: to the end.
struct Section
{
    double start = 0.0;
    double end = -1.0;
};

struct VideoChain
{
    QByteArray description; // "[in]...[out]", plus "[wm]" when there is a watermark
    Rect crop;
    ZoomPlan zoom;
    StereoLayout stereo;
    int frameWidth = 0; // what the sink gives
    int frameHeight = 0;
    Ratio sampleAspect;
};

QByteArray videoBufferArgs(const VideoSource& source);
VideoChain buildVideoChain(const VideoSource& source, const VideoEdits& edits, const VideoTarget& target,
                           const Section& section);

bool isRgbFormat(const QByteArray& pixelFormat);

// Chroma subsampling steps of a pixel format (2 x 2 for 4:2:0, 1 x 1 when unknown).
void chromaSteps(const QByteArray& pixelFormat, int* stepX, int* stepY);

// The watermark picture as one RGBA frame of `size` (its own size when that is
// empty), its alpha scaled by the transparency. Null with *error when the
// picture cannot be read.
AVFrame* loadWatermarkFrame(const QString& path, const QSize& size, int transparency, QString* error);

} // namespace mg
