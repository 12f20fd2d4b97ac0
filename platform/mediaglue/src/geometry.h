#pragma once

#include "mgframerate.h"

#include <QString>

extern "C" {
#include <libavutil/rational.h>
}

// Picture geometry of the engine's edits: crop, the zoom modes, split-screen
// 3D sizes, display aspects, frame rates and the effect values. Pure functions
// of plain numbers, shared by the conversion and the preview.

namespace mg {

struct Ratio
{
    int num = 0;
    int den = 0;
    bool isValid() const { return num > 0 && den > 0; }
    double value() const { return isValid() ? double(num) / den : 0.0; }
    bool operator==(const Ratio& o) const { return num == o.num && den == o.den; }
};

// Reduced num:den; an invalid ratio when either number is not positive.
Ratio reduced(long long num, long long den);

// A libav rational, reduced; invalid when either part is not positive.
inline Ratio ratioOf(AVRational r)
{
    return reduced(r.num, r.den);
}

struct Rect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

// The crop rectangle that a frame of frameW x frameH can give: clamped to the
// frame, at least 16 x 16, with offsets and sizes on multiples of the chroma
// steps. A rectangle without width or height means no crop: the whole frame.
Rect clampCrop(const Rect& crop, int frameW, int frameH, int stepX = 2, int stepY = 2);

enum ZoomMode { ZoomFull = 0,
                ZoomLetterbox = 1,
                ZoomPanScan = 4,
                ZoomMedium = 5 };

// How a region is fitted into a target frame of the given display aspect.
struct ZoomPlan
{
    Rect keep; // part of the region that is kept, in region pixels
    int scaledWidth = 0;
    int scaledHeight = 0;
    int padX = 0; // where the scaled picture lies in the frame
    int padY = 0;
    int frameWidth = 0;
    int frameHeight = 0;

    bool cropsRegion(int regionW, int regionH) const
    {
        return keep.x != 0 || keep.y != 0 || keep.width != regionW || keep.height != regionH;
    }
    bool scales() const { return scaledWidth != keep.width || scaledHeight != keep.height; }
    bool pads() const { return scaledWidth != frameWidth || scaledHeight != frameHeight; }
};

// Full stretches the region over the frame; Letterbox fits it whole with bars;
// Pan & Scan fills the frame and cuts the overflow; Medium scales by the mean of
// the two and both cuts and pads a little. Any other mode is Letterbox. The
// region's display aspect comes from its pixel aspect; the frame's is
// frameAspect, or its pixel proportions when that is invalid. Sizes and offsets
// stay on multiples of the steps.
ZoomPlan zoomGeometry(int mode, int regionW, int regionH, Ratio regionSar, int frameW, int frameH, Ratio frameAspect,
                      int stepX = 2, int stepY = 2);

// Split-screen and anaglyph layouts of the 3D output codes.
struct StereoLayout
{
    enum Compose { None,
                   SideBySide,
                   TopBottom,
                   Anaglyph };
    Compose compose = None;
    int eyeWidth = 0;
    int eyeHeight = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    // The picture the display aspect describes: the eye for full-size layouts
    // and anaglyphs, the whole frame for the half-size ones.
    int displayWidth = 0;
    int displayHeight = 0;
    const char* anaglyph = nullptr; // the stereo3d output mode
};

// 1 side by side, 2 side by side at half width, 3 top and bottom, 4 top and
// bottom at half height, 10-19 anaglyphs; anything else is plain 2D.
StereoLayout stereoLayout(int outputType, int width, int height);

// How far the second view of a synthesised pair is shifted, in eye pixels.
int stereoDisparity(int eyeWidth, int depth);

// Pixel aspect of a frame of frameW x frameH that shows the display aspect
// over a picture of displayW x displayH pixels; 1:1 when the aspect is invalid.
Ratio outputSampleAspect(Ratio displayAspect, int displayW, int displayH);

// The display aspect an output that keeps the source size takes: the
// source's own display aspect, its pixel proportions only when that is unknown.
Ratio keepSizeDisplayAspect(int sourceW, int sourceH, Ratio sourceAspect);

// Frames per second times 1000, as the output records hold it, to a rate: the
// NTSC rates become their exact /1001 forms; 0 or less keeps the source's rate,
// and a source rate that is unknown (or has a zero denominator) gives 25.
Ratio outputFrameRate(int ratePerMille, Ratio sourceRate);

// What no encoder takes: frame rates above 1000 fps or not above zero,
// pictures wider or taller than 16384 pixels, sample rates above 384 kHz.
// Why the values are refused, or empty when they are in range.
constexpr double MaxFrameRate = MgMaxFrameRatePerMille / 1000.0;
constexpr int MaxPictureSide = 16384;
constexpr int MaxSampleRate = 384000;
QString videoRangeError(Ratio rate, int width, int height);
QString audioRangeError(int sampleRate);

// The values of the effect filters for the record's -100..100 settings.
struct EqValues
{
    double brightness = 0.0; // eq brightness, -0.5..0.5
    double contrast = 1.0; // eq contrast, 0..2
    double saturation = 1.0; // eq saturation, 0..2
    double hueDegrees = 0.0; // hue h, -180..180
    bool eqNeutral() const { return brightness == 0.0 && contrast == 1.0 && saturation == 1.0; }
    bool hueNeutral() const { return hueDegrees == 0.0; }
};
EqValues effectValues(double brightness, double contrast, double hue, double saturation);

// 256 is 100 %.
double volumeFactor(int volume);

// Opacity of a watermark for its transparency setting (0 opaque ... 100 invisible).
double watermarkOpacity(int transparency);

} // namespace mg
