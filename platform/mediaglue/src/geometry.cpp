/*
 * Turns edit settings into the numbers that filters and encoders need: crop rectangles, zoom
 * plans, stereo layouts, aspects, rates and effect values. It keeps no state of its own; results
 * follow from the arguments. The small rounding helpers hold crop and zoom sizes and offsets on
 * chroma steps, while reduced brings the aspects and rates to small whole numbers.
 */
#include "geometry.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace mg {

namespace {

constexpr int MinCropSize = 16;

// Integer division rounds towards zero, so this is a floor for the non-negative values passed
// here. A step of 1 or less changes nothing.
int floorTo(int value, int step)
{
    return step > 1 ? value / step * step : value;
}

int nearestTo(double value, int step)
{
    const int s = std::max(step, 1);
    return int(std::lround(value / s)) * s;
}

// A size that is a multiple of the step, at least one step, at most limit.
int sizeIn(double value, int step, int limit)
{
    const int s = std::max(step, 1);
    // The upper bound is raised to at least one step because std::clamp needs its low bound not to
    // exceed the high one. A limit of 5 with step 2 gives at most 4.
    return std::clamp(nearestTo(value, s), s, std::max(floorTo(limit, s), s));
}

} // namespace

Ratio reduced(long long num, long long den)
{
    if (num <= 0 || den <= 0)
        return Ratio {};
    const long long g = std::gcd(num, den);
    num /= g;
    den /= g;
    // Keep the numbers in int range, giving up precision rather than overflowing.
    while (num > 0x7fffffff || den > 0x7fffffff) {
        // Both sides are halved together to hold the proportion, and rounding up keeps a 1 from
        // becoming 0. 4294967296:3 becomes 2147483648:2, then 1073741824:1.
        num = (num + 1) / 2;
        den = (den + 1) / 2;
    }
    return Ratio { int(std::max(num, 1LL)), int(std::max(den, 1LL)) };
}

Rect clampCrop(const Rect& crop, int frameW, int frameH, int stepX, int stepY)
{
    const Rect whole { 0, 0, frameW, frameH };
    if (frameW <= 0 || frameH <= 0 || crop.width <= 0 || crop.height <= 0)
        return whole;
    // The part of the rectangle inside the frame; one too small to show grows
    // back towards the frame's inside.
    auto axis = [](int pos, int size, int limit, int step, int* outPos, int* outSize) {
        pos = std::clamp(pos, 0, limit - 1);
        size = std::min(size, limit - pos);
        const int minimum = std::min(limit, MinCropSize);
        // A crop at 1915 in a frame 1920 wide has 5 pixels left; it grows to 16 and moves back to
        // 1904. The offset is then rounded down before the size, so that the size is measured from
        // the final offset.
        if (size < minimum) {
            size = minimum;
            pos = std::min(pos, limit - size);
        }
        *outPos = floorTo(pos, step);
        *outSize = std::max(floorTo(std::min(size, limit - *outPos), step), std::min(step, limit));
    };
    Rect r;
    axis(crop.x, crop.width, frameW, stepX, &r.x, &r.width);
    axis(crop.y, crop.height, frameH, stepY, &r.y, &r.height);
    return r;
}

ZoomPlan zoomGeometry(int mode, int regionW, int regionH, Ratio regionSar, int frameW, int frameH, Ratio frameAspect,
                      int stepX, int stepY)
{
    ZoomPlan plan;
    plan.frameWidth = frameW;
    plan.frameHeight = frameH;
    plan.keep = Rect { 0, 0, regionW, regionH };
    plan.scaledWidth = frameW;
    plan.scaledHeight = frameH;
    // The values set so far already describe a plain stretch, so the full mode and unusable sizes
    // return them as they are.
    if (regionW <= 0 || regionH <= 0 || frameW <= 0 || frameH <= 0 || mode == ZoomFull)
        return plan;

    const double sar = regionSar.isValid() ? regionSar.value() : 1.0;
    const double regionAspect = regionW * sar / regionH;
    const double aspect = frameAspect.isValid() ? frameAspect.value() : double(frameW) / frameH;
    // The scale factor relative to the height of the frame: the region is
    // (regionAspect x 1) in display units, the frame (aspect x 1).
    const double fit = std::min(aspect / regionAspect, 1.0);
    // At factor fit the whole region shows; at fill it covers the frame. A 1920x1080 region with
    // square pixels in a 720x576 frame of 4:3 gives fit 0.75 and fill 1.0, and Medium takes 0.875.
    const double fill = std::max(aspect / regionAspect, 1.0);
    double factor = fit;
    if (mode == ZoomPanScan)
        factor = fill;
    else if (mode == ZoomMedium)
        factor = (fit + fill) / 2.0;

    // For that 4:3 example, Letterbox shows 0.75 of the frame height, 432 lines with 72 above. Pan
    // & Scan keeps 0.75 of the region width, 1440 pixels from x 240. Medium shows 504 lines and
    // keeps 1646 pixels from x 136.
    const double shownWidth = std::min(regionAspect * factor / aspect, 1.0); // of the frame
    const double shownHeight = std::min(factor, 1.0);
    const double keptWidth = std::min(aspect / (regionAspect * factor), 1.0); // of the region
    const double keptHeight = std::min(1.0 / factor, 1.0);

    // A side that is not cut stays whole, even when it is odd.
    plan.keep.width = keptWidth < 1.0 ? sizeIn(regionW * keptWidth, stepX, regionW) : regionW;
    plan.keep.height = keptHeight < 1.0 ? sizeIn(regionH * keptHeight, stepY, regionH) : regionH;
    // Half of what is cut goes on each side, rounded down to the step, so the far side can lose
    // slightly more.
    plan.keep.x = floorTo((regionW - plan.keep.width) / 2, stepX);
    plan.keep.y = floorTo((regionH - plan.keep.height) / 2, stepY);
    plan.scaledWidth = sizeIn(frameW * shownWidth, stepX, frameW);
    plan.scaledHeight = sizeIn(frameH * shownHeight, stepY, frameH);
    plan.padX = floorTo((frameW - plan.scaledWidth) / 2, stepX);
    plan.padY = floorTo((frameH - plan.scaledHeight) / 2, stepY);
    return plan;
}

StereoLayout stereoLayout(int outputType, int width, int height)
{
    StereoLayout l;
    l.eyeWidth = l.frameWidth = l.displayWidth = width;
    l.eyeHeight = l.frameHeight = l.displayHeight = height;
    static const char* const Anaglyphs[] = { "arcg", "arch", "arcc", "arcd", "agmg",
                                             "agmh", "agmc", "aybg", "aybh", "aybc" };
    switch (outputType) {
    case 1:
        l.compose = StereoLayout::SideBySide;
        l.frameWidth = 2 * width;
        break;
    case 2:
        l.compose = StereoLayout::SideBySide;
        // The eye is made even first and the frame built from two eyes, so the frame can come out
        // narrower than asked: 1366 gives eyes of 682 and a frame of 1364.
        l.eyeWidth = floorTo(width / 2, 2);
        l.frameWidth = 2 * l.eyeWidth;
        l.displayWidth = l.frameWidth;
        break;
    case 3:
        l.compose = StereoLayout::TopBottom;
        l.frameHeight = 2 * height;
        break;
    case 4:
        l.compose = StereoLayout::TopBottom;
        l.eyeHeight = floorTo(height / 2, 2);
        l.frameHeight = 2 * l.eyeHeight;
        l.displayHeight = l.frameHeight;
        break;
    default:
        // The range matches the ten table entries, so code 10 picks the first and 19 the last.
        if (outputType >= 10 && outputType <= 19) {
            l.compose = StereoLayout::Anaglyph;
            l.anaglyph = Anaglyphs[outputType - 10];
        }
        break;
    }
    return l;
}

int stereoDisparity(int eyeWidth, int depth)
{
    // The shift is even, at least 2 and at most about half the eye width. An eye of 1920 with
    // depth 10 gives 48; a depth of zero or less gives 2.
    const int d = std::max(2, eyeWidth * std::max(depth, 0) / 400);
    return std::min(floorTo(d, 2), std::max(2, floorTo(eyeWidth / 2, 2)));
}

Ratio outputSampleAspect(Ratio displayAspect, int displayW, int displayH)
{
    if (!displayAspect.isValid() || displayW <= 0 || displayH <= 0)
        return Ratio { 1, 1 };
    // Pixel aspect is display aspect times height over width: 16:9 over 720x576 is 9216:6480,
    // reduced to 64:45. The 1LL widens the products before they are multiplied.
    const Ratio r = reduced(1LL * displayAspect.num * displayH, 1LL * displayAspect.den * displayW);
    return r.isValid() ? r : Ratio { 1, 1 };
}

Ratio keepSizeDisplayAspect(int sourceW, int sourceH, Ratio sourceAspect)
{
    if (sourceAspect.isValid())
        return reduced(sourceAspect.num, sourceAspect.den);
    return reduced(sourceW, sourceH);
}

Ratio outputFrameRate(int ratePerMille, Ratio sourceRate)
{
    if (ratePerMille > 0) {
        const MgFrameRate rate = mgFrameRateOfPerMille(ratePerMille);
        return reduced(rate.num, rate.den);
    }
    if (sourceRate.isValid())
        return reduced(sourceRate.num, sourceRate.den);
    return Ratio { 25, 1 };
}

QString videoRangeError(Ratio rate, int width, int height)
{
    if (!rate.isValid() || rate.value() > MaxFrameRate)
        return QStringLiteral("the frame rate of %1 fps is out of range: encoders take more than 0 and up to %2 fps")
            .arg(rate.isValid() ? rate.value() : 0.0, 0, 'f', 3)
            .arg(MaxFrameRate);
    if (width > MaxPictureSide || height > MaxPictureSide)
        return QStringLiteral("the picture size %1x%2 is out of range: encoders take up to %3 pixels a side")
            .arg(width)
            .arg(height)
            .arg(MaxPictureSide);
    return QString();
}

QString audioRangeError(int sampleRate)
{
    if (sampleRate > MaxSampleRate)
        return QStringLiteral("the sample rate of %1 Hz is out of range: encoders take up to %2 Hz")
            .arg(sampleRate)
            .arg(MaxSampleRate);
    return QString();
}

EqValues effectValues(double brightness, double contrast, double hue, double saturation)
{
    // A setting that is not finite counts as 0, the neutral value, because NaN would pass through
    // std::clamp.
    auto clampSetting = [](double v) { return std::isfinite(v) ? std::clamp(v, -100.0, 100.0) : 0.0; };
    EqValues e;
    e.brightness = clampSetting(brightness) / 200.0;
    e.contrast = 1.0 + clampSetting(contrast) / 100.0;
    e.saturation = 1.0 + clampSetting(saturation) / 100.0;
    e.hueDegrees = clampSetting(hue) * 1.8;
    return e;
}

double volumeFactor(int volume)
{
    // Negative volumes mean silence, and there is no upper cap: 512 doubles the signal.
    return std::max(volume, 0) / 256.0;
}

double watermarkOpacity(int transparency)
{
    return (100 - std::clamp(transparency, 0, 100)) / 100.0;
}

} // namespace mg
