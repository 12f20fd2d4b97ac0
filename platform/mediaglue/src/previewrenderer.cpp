/*
 * Turns decoded frames into QImages by running each through a filter graph that is kept from one
 * picture to the next. render() and renderPlain() check whether the graph still fits the frame's
 * size and format, the output size and the edits; if not, build() makes a new one and records what
 * it was made for. A change in the colour values alone goes to the running graph through
 * sendColour(). Both paths end in run(), which gives the picture a rising timestamp, pushes it and
 * pulls one result. The graph, those records and the timestamp counter are plain members without a
 * lock, so calls must not overlap.
 */
#include "previewrenderer.h"

#include "avlog.h"
#include "frameimage.h"

#include <cstring>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/pixdesc.h>
}

namespace mg {

namespace {

// A format number that libavutil does not know yields no name; yuv420p then stands in, so the
// graph's description always has a format.
QByteArray formatName(int format)
{
    const char* name = av_get_pix_fmt_name(AVPixelFormat(format));
    return name ? QByteArray(name) : QByteArray("yuv420p");
}

// Compares padding bytes too, so equal values may count as different; that costs a rebuild of the
// graph, never a stale one. T must be plain data without pointers to contents that matter.
template <typename T>
bool sameBytes(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// With the effect flag off the stored values are ignored and the defaults count, so switching the
// effect off is seen as a change of colour like any other.
EqValues colourOf(const PreviewEdits& edits)
{
    if (!edits.effectOn())
        return EqValues {};
    return effectValues(edits.effect.brightness, edits.effect.contrast, edits.effect.hue, edits.effect.saturation);
}

bool sameColour(const EqValues& a, const EqValues& b)
{
    return a.brightness == b.brightness && a.contrast == b.contrast && a.saturation == b.saturation
           && a.hueDegrees == b.hueDegrees;
}

// Fixed notation, as in 0.250000, and independent of the locale: the decimal sign is a point,
// which is what the filters parse.
QByteArray decimal(double v)
{
    return QByteArray::number(v, 'f', 6);
}

} // namespace

VideoSource PreviewRenderer::pictureSource(const AVFrame* frame, Ratio timeBase, int rotation)
{
    VideoSource source;
    source.width = frame->width;
    source.height = frame->height;
    source.pixelFormat = formatName(frame->format);
    source.timeBase = timeBase;
    source.sampleAspect = ratioOf(frame->sample_aspect_ratio);
    source.rotation = rotation;
    return source;
}

void PreviewRenderer::reset()
{
    m_graph.reset();
}

bool PreviewRenderer::takesAsCommands(const PreviewEdits& edits) const
{
    const PreviewEdits& g = m_edits;
    // The effect flag is masked out because switching the colours on or off need not change the
    // graph's shape; the values themselves are judged at the end. The revision makes a watermark
    // count as changed even when its path is the same.
    const int colourless = ~EditEffect;
    const bool sameShape = (g.editFlags & colourless) == (edits.editFlags & colourless) && sameBytes(g.crop, edits.crop)
                           && g.zoomMode == edits.zoomMode && sameBytes(g.watermark, edits.watermark)
                           && g.watermarkPath == edits.watermarkPath && g.watermarkRevision == edits.watermarkRevision
                           && sameBytes(g.video3D, edits.video3D);
    if (!sameShape)
        return false;
    // A filter that is not in the graph can only stay away.
    const EqValues colour = colourOf(edits);
    // A graph built with a changed brightness and a neutral hue has eq but no hue: a new contrast
    // can go as a command, a new hue needs a rebuild. Going back to neutral needs none, as the
    // filter stays and gets the neutral values.
    return (m_hasEq || colour.eqNeutral()) && (m_hasHue || colour.hueNeutral());
}

// Sends just the values that differ from those the graph runs with. After the first refusal the
// rest are not sent, and m_colour is then ahead of the graph until build() sets it again.
bool PreviewRenderer::sendColour(const EqValues& values)
{
    bool ok = true;
    if (m_hasEq) {
        if (values.brightness != m_colour.brightness)
            ok = ok && m_graph.command("eq", "brightness", decimal(values.brightness));
        if (values.contrast != m_colour.contrast)
            ok = ok && m_graph.command("eq", "contrast", decimal(values.contrast));
        if (values.saturation != m_colour.saturation)
            ok = ok && m_graph.command("eq", "saturation", decimal(values.saturation));
    }
    if (m_hasHue && values.hueDegrees != m_colour.hueDegrees)
        ok = ok && m_graph.command("hue", "h", decimal(values.hueDegrees));
    m_colour = values;
    return ok; // when not, the graph is built afresh with the values
}

AVFrame* PreviewRenderer::watermarkFrame(const PreviewEdits& edits, const QSize& size)
{
    const QByteArray key = edits.watermarkPath + '|' + QByteArray::number(size.width()) + 'x'
                           + QByteArray::number(size.height()) + '|' + QByteArray::number(edits.watermark.transparency) + '|'
                           + QByteArray::number(edits.watermarkRevision);
    if (key == m_watermarkKey)
        return m_watermark.get();
    // Stored before the load, so a failure is remembered as well: the same settings then return
    // null at once instead of reading the file and logging for each rebuild. The frame stays owned
    // by m_watermark.
    m_watermarkKey = key;
    QString error;
    m_watermark.reset(
        loadWatermarkFrame(QString::fromUtf8(edits.watermarkPath), size, edits.watermark.transparency, &error));
    if (!m_watermark)
        logLine(AV_LOG_WARNING, "preview: %s; no watermark", error.toUtf8().constData());
    return m_watermark.get();
}

bool PreviewRenderer::build(const AVFrame* source, const PreviewEdits& edits, const QSize& frame,
                            const QSize& reference, bool plain)
{
    const VideoSource vs = pictureSource(source, m_timeBase, m_rotation);
    VideoEdits ve;
    AVFrame* mark = nullptr;
    if (plain) {
        ve.zoomMode = ZoomFull; // the size has the display aspect already
    } else {
        if (edits.cropOn()) {
            ve.crop = Rect { edits.crop.x, edits.crop.y, edits.crop.width, edits.crop.height };
            ve.zoomMode = edits.zoomMode;
        }
        if (edits.effectOn()) {
            ve.effects = true;
            ve.eq = colourOf(edits);
        }
        // The caller measured the rectangle in pictures of the reference size.
        const double sx = reference.width() > 0 ? double(frame.width()) / reference.width() : 1.0;
        const double sy = reference.height() > 0 ? double(frame.height()) / reference.height() : 1.0;
        // With a reference 1920 wide and a frame 960 wide, sx is 0.5 and a mark 300 wide becomes
        // 150. The cast cuts fractions off, so a very small mark can end up empty and is left out.
        const QSize markSize(int(edits.watermark.width * sx), int(edits.watermark.height * sy));
        if (edits.watermarkOn() && !markSize.isEmpty()) {
            mark = watermarkFrame(edits, markSize);
            if (mark) {
                ve.watermark = true;
                ve.watermarkRect = Rect { int(edits.watermark.x * sx), int(edits.watermark.y * sy), markSize.width(),
                                          markSize.height() };
            }
        }
        if (edits.stereoOn()) {
            ve.stereoType = edits.video3D.outputType;
            ve.stereoDepth = edits.video3D.depth;
            ve.stereoSwitch = edits.video3D.switchLeftRight != 0;
        }
    }
    VideoTarget vt;
    vt.width = frame.width();
    vt.height = frame.height();
    vt.pixelFormat = "bgr0";
    const VideoChain chain = buildVideoChain(vs, ve, vt, Section {});

    // The order here gives the inputs their numbers for push(): 0 is the picture, 1 the watermark.
    std::vector<FilterGraph::Source> sources { { "in", videoBufferArgs(vs) } };
    if (ve.watermark) {
        VideoSource ms;
        ms.width = mark->width;
        ms.height = mark->height;
        ms.pixelFormat = "rgba";
        ms.timeBase = vs.timeBase;
        sources.push_back({ "wm", videoBufferArgs(ms) });
    }
    // From here on the members describe the new graph; render() and renderPlain() compare against
    // them for the next picture.
    m_edits = edits;
    m_colour = ve.eq;
    m_hasEq = ve.effects && !ve.eq.eqNeutral();
    m_hasHue = ve.effects && !ve.eq.hueNeutral();
    m_plain = plain;
    m_frame = frame;
    m_reference = reference;
    m_width = source->width;
    m_height = source->height;
    m_format = source->format;
    m_nextPts = source->pts != AV_NOPTS_VALUE ? source->pts : 0;
    // A 1920x1080 source gets two threads, one of exactly 1280x720 still gets one, and plain
    // pictures get one at any size.
    ++m_builds;
    // Threads for the scaler's slices; one is plenty for small pictures.
    const int threads = !plain && source->width * source->height > 1280 * 720 ? 2 : 1;
    QString error;
    if (!m_graph.build(false, chain.description, sources, threads, 0, &error)) {
        // Repeated failures log once; a successful build arms the message again.
        if (!m_failed)
            logLine(plain ? AV_LOG_WARNING : AV_LOG_ERROR, "preview: %s", error.toUtf8().constData());
        m_failed = true;
        return false;
    }
    m_failed = false;
    if (ve.watermark) {
        // A clone, so that setting the time leaves the cached mark alone. It carries the time of
        // the first picture to come, and it is the one mark this graph ever gets: nothing follows
        // the null on input 1.
        const FramePtr copy(av_frame_clone(mark));
        if (!copy)
            return false;
        copy->pts = m_nextPts;
        m_graph.push(1, copy.get());
        m_graph.push(1, nullptr);
    }
    return true;
}

QImage PreviewRenderer::render(const AVFrame* source, const PreviewEdits& edits, const QSize& frame,
                               const QSize& reference)
{
    if (!source || frame.isEmpty())
        return QImage();
    const EqValues colour = colourOf(edits);
    // A graph made by renderPlain() never serves here, even at the same size, since it has no
    // edits in it.
    bool reuse = m_graph.isValid() && !m_plain && m_width == source->width && m_height == source->height
                 && m_format == source->format && m_frame == frame && m_reference == reference
                 && takesAsCommands(edits);
    if (reuse) {
        m_edits = edits;
        if (!sameColour(m_colour, colour))
            reuse = sendColour(colour);
    }
    // Also reached when a command was refused: sendColour() has then turned reuse off, and the
    // picture comes from a new graph.
    if (!reuse && !build(source, edits, frame, reference, false))
        return QImage();
    ++m_renders;
    return run(source);
}

QImage PreviewRenderer::renderPlain(const AVFrame* source, const QSize& size)
{
    if (!source || size.isEmpty())
        return QImage();
    // No edits to compare. Mixing render() and renderPlain() on one object rebuilds the graph at
    // every switch, so callers that need both keep two renderers.
    const bool reuse = m_graph.isValid() && m_plain && m_width == source->width && m_height == source->height
                       && m_format == source->format && m_frame == size;
    if (!reuse && !build(source, PreviewEdits {}, size, size, true))
        return QImage();
    return run(source);
}

QImage PreviewRenderer::run(const AVFrame* source)
{
    const FramePtr in(av_frame_clone(source));
    if (!in)
        return QImage();
    // The graph sees its own rising times: the same picture may be made
    // again (an edit while paused), and a seek back must not look like one to
    // the filters. The caller keeps the picture's own time.
    if (in->pts == AV_NOPTS_VALUE || in->pts < m_nextPts)
        in->pts = m_nextPts;
    // After a picture at 100 this is 101: the same picture again goes in as 101, one from a seek
    // back to 20 as 102, and a later one at 150 keeps its 150.
    m_nextPts = in->pts + 1;
    if (m_graph.push(0, in.get()) < 0)
        return QImage();
    FramePtr out = makeFrame();
    if (!out || m_graph.pull(out.get()) < 0) {
        // The graph keeps what it could not finish: start afresh with the next picture.
        m_graph.reset();
        return QImage();
    }
    // The frame is handed over with release(); it is no longer freed here.
    return imageFromFrame(out.release());
}

} // namespace mg
