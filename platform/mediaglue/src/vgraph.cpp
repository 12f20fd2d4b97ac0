/*
 * Builds the libavfilter description for one video input and the frame that feeds its watermark
 * source. buildVideoChain() fixes the geometry step by step, each result feeding the next, and
 * queues the matching filters in a ChainWriter, which turns them into labelled chains running from
 * "in" to "out". The order of the filters matters: timing and deinterlacing work on the coded
 * picture, crop and zoom on the upright one, the watermark on the single eye, and the 3D layout on
 * the finished eye. The geometry is returned with the text, so callers need not parse it.
 */
#include "vgraph.h"

#include "../mgpicturefile.h"

#include "avpointers.h"

#include <QImage>

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
}

namespace mg {

namespace {

QByteArray num(int v)
{
    return QByteArray::number(v);
}

// Fixed notation with six decimals, so a tiny value never turns into an exponent; the colour
// values are written with it too.
QByteArray seconds(double v)
{
    return QByteArray::number(v, 'f', 6);
}

QByteArray ratio(Ratio r)
{
    return num(r.num) + '/' + num(r.den);
}

// Joins filters into chains with labelled joints.
class ChainWriter
{
public:
    // Reads from m_current and gathers filters in m_pending until cut() or finish() writes them
    // out: adding a and b, then finishing, gives "[in]a,b[out]".
    explicit ChainWriter(const QByteArray& input)
        : m_current(input) {}

    void add(const QByteArray& filter) { m_pending << filter; }

    // Ends the running chain at a new label and returns it.
    QByteArray cut()
    {
        const QByteArray label = "v" + num(m_labels++);
        // A chain between two labels needs at least one filter, so an empty one is written as
        // "null", which passes frames unchanged.
        emitChain(m_current, m_pending.isEmpty() ? QByteArrayList { "null" } : m_pending, label);
        m_pending.clear();
        m_current = label;
        return label;
    }

    // A filter of several labelled inputs; its output continues the chain.
    void join(const QByteArrayList& inputs, const QByteArray& filter)
    {
        // Pending filters are not written here and would end up behind the joint, so cut() has to
        // come first.
        const QByteArray label = "v" + num(m_labels++);
        QByteArray part;
        for (const QByteArray& in : inputs)
            part += '[' + in + ']';
        m_parts << part + filter + '[' + label + ']';
        m_current = label;
    }

    // Writes a separate chain from one label to another.
    void side(const QByteArray& from, const QByteArrayList& filters, const QByteArray& to)
    {
        emitChain(from, filters, to);
    }

    // Draws from the same counter as cut() and join(), so a label is not handed out twice within
    // one description.
    QByteArray newLabel() { return "v" + num(m_labels++); }

    void raw(const QByteArray& part) { m_parts << part; }

    QByteArray finish(const QByteArray& output)
    {
        emitChain(m_current, m_pending.isEmpty() ? QByteArrayList { "null" } : m_pending, output);
        return m_parts.join(';');
    }

private:
    void emitChain(const QByteArray& from, const QByteArrayList& filters, const QByteArray& to)
    {
        m_parts << '[' + from + ']' + filters.join(',') + '[' + to + ']';
    }

    QByteArray m_current;
    QByteArrayList m_pending;
    QByteArrayList m_parts;
    int m_labels = 0;
};

} // namespace

// An unknown format name has no descriptor and counts as not RGB.
bool isRgbFormat(const QByteArray& pixelFormat)
{
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(av_get_pix_fmt(pixelFormat.constData()));
    return d && (d->flags & AV_PIX_FMT_FLAG_RGB);
}

void chromaSteps(const QByteArray& pixelFormat, int* stepX, int* stepY)
{
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(av_get_pix_fmt(pixelFormat.constData()));
    *stepX = d ? 1 << d->log2_chroma_w : 1;
    *stepY = d ? 1 << d->log2_chroma_h : 1;
}

// Arguments for the buffer source. Missing aspect or time base get defaults, 1/1 and 1/1000000,
// while an unknown frame rate is left out.
QByteArray videoBufferArgs(const VideoSource& s)
{
    const Ratio sar = s.sampleAspect.isValid() ? s.sampleAspect : Ratio { 1, 1 };
    const Ratio tb = s.timeBase.isValid() ? s.timeBase : Ratio { 1, 1000000 };
    QByteArray args = "video_size=" + num(s.width) + 'x' + num(s.height) + ":pix_fmt=" + s.pixelFormat
                      + ":time_base=" + ratio(tb) + ":pixel_aspect=" + ratio(sar);
    if (s.frameRate.isValid())
        args += ":frame_rate=" + ratio(s.frameRate);
    return args;
}

VideoSource displayedSource(const VideoSource& source)
{
    VideoSource shown = source;
    shown.rotation = 0;
    if (source.rotation == 90 || source.rotation == 270) {
        std::swap(shown.width, shown.height);
        // The pixel shape turns with the picture: 720 x 576 with 16:15 pixels becomes 576 x 720
        // with 15:16.
        if (source.sampleAspect.isValid())
            shown.sampleAspect = Ratio { source.sampleAspect.den, source.sampleAspect.num };
    }
    return shown;
}

VideoChain buildVideoChain(const VideoSource& coded, const VideoEdits& edits, const VideoTarget& target,
                           const Section& section)
{
    VideoChain chain;
    ChainWriter w("in");

    if (section.start > 0 || section.end >= 0) {
        QByteArray trim = "trim=start=" + seconds(std::max(section.start, 0.0));
        if (section.end >= 0)
            trim += ":end=" + seconds(section.end);
        w.add(trim);
    }
    // trim keeps the original times, so the start is subtracted afterwards; dividing by TB turns
    // seconds into ticks, 12.5 s at 1/1000 being 12500. Both limits of the trim are on the clock
    // before this shift.
    if (section.start > 0)
        w.add("setpts=PTS-" + seconds(section.start) + "/TB");
    // Runs before turning, cropping and scaling, since the two fields are only separable while the
    // rows still lie as they were coded.
    if (edits.deinterlace)
        w.add("yadif=mode=send_frame:parity=auto:deint=all");
    // The picture is turned upright before anything else: every rectangle of
    // the edits is in displayed pixels.
    if (coded.rotation == 90)
        w.add("transpose=clock");
    else if (coded.rotation == 270)
        w.add("transpose=cclock");
    else if (coded.rotation == 180)
        w.add("hflip,vflip");
    const VideoSource source = displayedSource(coded);

    int sx = 1, sy = 1;
    chromaSteps(source.pixelFormat, &sx, &sy);
    chain.crop = clampCrop(edits.crop, source.width, source.height, sx, sy);
    const Rect& c = chain.crop;
    const bool cropped = c.x != 0 || c.y != 0 || c.width != source.width || c.height != source.height;

    const int outW = target.width > 0 ? target.width : c.width;
    const int outH = target.height > 0 ? target.height : c.height;
    // The 3D layout comes before the zoom because it decides the size of one eye, which is the
    // frame the zoom has to fill.
    chain.stereo = stereoLayout(edits.stereoType, outW, outH);
    const StereoLayout& st = chain.stereo;
    const Ratio aspect = target.displayAspect.isValid() ? target.displayAspect : reduced(outW, outH);

    int tx = 1, ty = 1;
    chromaSteps(target.pixelFormat, &tx, &ty);
    // The coarser chroma step of source and target is passed: the crop runs in the source format,
    // the padding usually in the target's. From yuv444p to yuv420p that means 2 x 2.
    chain.zoom = zoomGeometry(edits.zoomMode, c.width, c.height, source.sampleAspect, st.eyeWidth, st.eyeHeight,
                              aspect, std::max(sx, tx), std::max(sy, ty));
    const ZoomPlan& z = chain.zoom;
    // One crop for both the user's rectangle and the zoom's cut.
    Rect keep { c.x + z.keep.x, c.y + z.keep.y, z.keep.width, z.keep.height };
    // The zoom's cut is measured inside the crop, so the offsets add up: a crop at x 100 with a
    // cut at 20 starts at 120. With exact=1 the filter does not round the numbers itself.
    if (cropped || z.cropsRegion(c.width, c.height))
        w.add("crop=" + num(keep.width) + ':' + num(keep.height) + ':' + num(keep.x) + ':' + num(keep.y)
              + ":exact=1");
    // eq and hue work on YUV only: for an RGB target they run before the
    // conversion to it, not between two conversions around them.
    const bool colourEffects = edits.effects && !(edits.eq.eqNeutral() && edits.eq.hueNeutral());
    const bool effectsFirst = colourEffects && isRgbFormat(target.pixelFormat);
    // The only scaling pass converts to the target format at the same time.
    if (z.scales())
        w.add("scale=" + num(z.scaledWidth) + ':' + num(z.scaledHeight) + ":flags=bicubic");
    if (!effectsFirst)
        w.add("format=" + target.pixelFormat);
    if (z.pads())
        w.add("pad=" + num(z.frameWidth) + ':' + num(z.frameHeight) + ':' + num(z.padX) + ':' + num(z.padY)
              + ":black");

    if (edits.effects && !edits.eq.eqNeutral())
        w.add("eq=brightness=" + seconds(edits.eq.brightness) + ":contrast=" + seconds(edits.eq.contrast)
              + ":saturation=" + seconds(edits.eq.saturation));
    if (edits.effects && !edits.eq.hueNeutral())
        w.add("hue=h=" + seconds(edits.eq.hueDegrees));
    if (effectsFirst)
        w.add("format=" + target.pixelFormat);

    // Placed after eq and hue so that they leave the mark's colours alone, and before the 3D
    // layout so that both eyes carry it. With eof_action=repeat one single mark frame lasts for
    // the whole video.
    if (edits.watermark) {
        const QByteArray main = w.cut();
        const QByteArray mark = w.newLabel();
        w.side("wm", { "format=rgba" }, mark);
        w.join({ main, mark }, "overlay=x=" + num(edits.watermarkRect.x) + ":y=" + num(edits.watermarkRect.y)
                                   + ":eof_action=repeat:format=auto");
    }

    if (st.compose != StereoLayout::None) {
        // A pair from the one picture: the second view shifted left, black
        // where it moved away from the edge.
        const QByteArray eye = w.cut();
        const QByteArray left = w.newLabel(), right = w.newLabel(), shifted = w.newLabel();
        w.raw('[' + eye + "]split[" + left + "][" + right + ']');
        const QByteArray d = num(stereoDisparity(st.eyeWidth, edits.stereoDepth));
        // With a disparity of 20 and an eye 960 wide, columns 20 to 959 are kept and move to the
        // left edge, and 20 black columns fill the right.
        w.side(right, { "crop=iw-" + d + ":ih:" + d + ":0", "pad=iw+" + d + ":ih:0:0:black" }, shifted);
        const QByteArray first = edits.stereoSwitch ? shifted : left;
        const QByteArray second = edits.stereoSwitch ? left : shifted;
        // Layouts other than top-bottom are put side by side; for anaglyph this is the sbsl input
        // that stereo3d then merges into one picture.
        w.join({ first, second }, st.compose == StereoLayout::TopBottom ? "vstack" : "hstack");
        if (st.compose == StereoLayout::Anaglyph)
            w.add(QByteArray("stereo3d=in=sbsl:out=") + st.anaglyph);
    }

    chain.frameWidth = st.frameWidth;
    chain.frameHeight = st.frameHeight;
    chain.sampleAspect = outputSampleAspect(aspect, st.displayWidth, st.displayHeight);
    // Scaling and stacking change what a pixel stands for, so the shape computed for the final
    // layout replaces whatever the filters passed along.
    w.add("setsar=" + ratio(chain.sampleAspect));
    if (target.frameRate.isValid())
        w.add("fps=fps=" + ratio(target.frameRate));
    // Overlay and stereo3d may settle on another pixel format, so the target's is demanded once
    // more at the end.
    w.add("format=" + target.pixelFormat);
    chain.description = w.finish("out");
    return chain;
}

// The caller owns the returned frame and has to free it.
AVFrame* loadWatermarkFrame(const QString& path, const QSize& size, int transparency, QString* error)
{
    QString reason;
    QImage picture = MgPictureFile::read(path, &reason);
    if (picture.isNull()) {
        if (error)
            *error = QStringLiteral("the watermark picture %1 %2").arg(path, reason);
        return nullptr;
    }
    const QSize target = size.isEmpty() ? picture.size() : size;
    // Stretched without regard to its proportions, so that the mark fills exactly the size asked
    // for.
    if (picture.size() != target)
        picture = picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // This format has the byte order of AV_PIX_FMT_RGBA and alpha that is not multiplied into the
    // colours, so rows can be copied as they are and alpha changed alone.
    picture = picture.convertToFormat(QImage::Format_RGBA8888);
    const double opacity = watermarkOpacity(transparency);

    FramePtr frame = makeFrame();
    if (!frame)
        return nullptr;
    frame->format = AV_PIX_FMT_RGBA;
    frame->width = picture.width();
    frame->height = picture.height();
    if (av_frame_get_buffer(frame.get(), 0) < 0) {
        if (error)
            *error = QStringLiteral("out of memory for the watermark picture");
        return nullptr;
    }
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* in = picture.constScanLine(y);
        // Copied row by row because the frame's rows may be padded beyond four bytes per pixel.
        uint8_t* out = frame->data[0] + y * frame->linesize[0];
        std::memcpy(out, in, std::size_t(picture.width()) * 4);
        // Scales only the alpha byte, rounding to nearest: 255 at opacity 0.5 becomes 128.
        // Transparent parts of the picture stay transparent.
        if (opacity < 1.0)
            for (int x = 0; x < picture.width(); ++x)
                out[4 * x + 3] = uint8_t(out[4 * x + 3] * opacity + 0.5);
    }
    frame->sample_aspect_ratio = AVRational { 1, 1 };
    return frame.release();
}

} // namespace mg
