/*
 * Decodes subtitle packets into timed events and paints the ones that are due into 8-bit planar
 * YUV pictures. decode() closes open-ended events and adds new ones; burn() picks those showing at
 * a given time, has render() turn each into luma, chroma and alpha planes, and lets blend() mix
 * them in. The planes stay with the event and are made again only when the picture's size or
 * format changes. open() comes first, as it supplies the decoder and the time origin.
 */
#include "subtitleburner.h"

#include "avlog.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
}

namespace mg {

namespace {

// The end of an event whose end is not known yet: no time reaches it, so the event shows until a
// later one closes it.
constexpr double Open = std::numeric_limits<double>::infinity();

// The text of an ASS event line: "ReadOrder,Layer,Style,Name,MarginL,MarginR,MarginV,Effect,Text".
QString assText(const char* line)
{
    QString text = QString::fromUtf8(line);
    int commas = 0, at = 0;
    // Only the first eight commas separate fields; later ones belong to the text.
    // "0,0,Default,,0,0,0,,Hi, you" leaves "Hi, you". A line with fewer commas is kept whole.
    for (; at < text.size() && commas < 8; ++at)
        if (text.at(at) == QLatin1Char(','))
            ++commas;
    if (commas == 8)
        text = text.mid(at);
    // Override blocks such as {\i1} are removed, so their styling and positioning have no effect.
    static const QRegularExpression Overrides(QStringLiteral("\\{[^}]*\\}"));
    text.remove(Overrides);
    text.replace(QLatin1String("\\N"), QLatin1String("\n"));
    text.replace(QLatin1String("\\n"), QLatin1String("\n"));
    text.replace(QLatin1String("\\h"), QLatin1String(" "));
    return text.trimmed();
}

// blend() writes single bytes into three separate planes, and this admits just the formats where
// that works. 10-bit formats fail on the depth, NV12 on its shared chroma plane. A fourth
// component is allowed and stays untouched.
bool isPlanarYuv8(const AVPixFmtDescriptor* d)
{
    if (!d || (d->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_BITSTREAM))
        || !(d->flags & AV_PIX_FMT_FLAG_PLANAR) || d->nb_components < 3)
        return false;
    for (int c = 0; c < 3; ++c)
        if (d->comp[c].depth != 8 || d->comp[c].plane != c || d->comp[c].step != 1)
            return false;
    return true;
}

} // namespace

// The decoder is used again by decode() and render(), so it must remain open as long as they are
// called. zero is in the stream's time base and marks the timestamp that counts as 0 seconds.
bool SubtitleBurner::open(AVCodecContext* decoder, const AVStream* stream, long long zero)
{
    if (!decoder || !stream)
        return false;
    m_decoder = decoder;
    m_timeBase = av_q2d(stream->time_base);
    m_zero = zero;
    return true;
}

void SubtitleBurner::decode(const AVPacket* packet)
{
    if (!m_decoder || !packet)
        return;
    AVSubtitle sub {};
    int got = 0;
    if (avcodec_decode_subtitle2(m_decoder, &sub, &got, const_cast<AVPacket*>(packet)) < 0 || !got)
        return;
    // The subtitle's own time is in AV_TIME_BASE units, the packet's in stream ticks. With a time
    // base of 1/90000, a packet at 180000 and zero at 90000 give 1.0 second.
    double base = 0.0;
    if (sub.pts != AV_NOPTS_VALUE)
        base = sub.pts / double(AV_TIME_BASE) - m_zero * m_timeBase;
    else if (packet->pts != AV_NOPTS_VALUE)
        base = (packet->pts - m_zero) * m_timeBase;
    const double start = base + sub.start_display_time / 1000.0;
    double end = Open;
    // The decoder's end time is taken when it lies after the start and is not the maximum that
    // stands for unknown. Next comes the packet's duration, and failing both the event stays open.
    if (sub.end_display_time > sub.start_display_time && sub.end_display_time != UINT32_MAX)
        end = base + sub.end_display_time / 1000.0;
    else if (packet->duration > 0)
        end = start + packet->duration * m_timeBase;
    // An event that runs until the next one ends here; an empty one only clears.
    for (Event& e : m_events)
        if (e.end == Open && e.start <= start)
            e.end = start;
    // Has to follow the closing loop, which would otherwise end the new open events at their own
    // start.
    addEvents(sub, start, end);
    // Can be freed at once, because the events hold copies of the pixels and texts.
    avsubtitle_free(&sub);
}

void SubtitleBurner::addEvents(const AVSubtitle& sub, double start, double end)
{
    for (unsigned i = 0; i < sub.num_rects; ++i) {
        const AVSubtitleRect* r = sub.rects[i];
        Event e;
        e.start = start;
        e.end = end;
        if (r->type == SUBTITLE_BITMAP && r->w > 0 && r->h > 0 && r->data[0] && r->data[1]) {
            e.bitmap = QImage(r->w, r->h, QImage::Format_ARGB32);
            // The first plane holds one palette index per pixel, the second the palette as 32-bit
            // ARGB, the same layout as QRgb.
            const auto* palette = reinterpret_cast<const uint32_t*>(r->data[1]);
            // Indices past the palette's end are mapped to its last entry below, which keeps the
            // read inside the table.
            const int colours = std::clamp(r->nb_colors, 1, 256);
            for (int y = 0; y < r->h; ++y) {
                const uint8_t* in = r->data[0] + y * r->linesize[0];
                auto* out = reinterpret_cast<QRgb*>(e.bitmap.scanLine(y));
                for (int x = 0; x < r->w; ++x)
                    out[x] = palette[std::min<int>(in[x], colours - 1)];
            }
            e.x = r->x;
            e.y = r->y;
        } else if (r->type == SUBTITLE_ASS && r->ass) {
            e.text = assText(r->ass);
        } else if (r->type == SUBTITLE_TEXT && r->text) {
            e.text = QString::fromUtf8(r->text).trimmed();
        }
        // A rectangle that yields neither pixels nor text is not stored.
        if (!e.bitmap.isNull() || !e.text.isEmpty())
            m_events.push_back(std::move(e));
    }
}

// Prepares the event's planes for pictures like this one and tells whether there is anything to
// paint. A width of 0 records that there is not, so a failed attempt is not repeated for each
// picture.
bool SubtitleBurner::render(Event& e, const AVFrame* frame)
{
    if (e.forWidth == frame->width && e.forHeight == frame->height && e.forFormat == frame->format)
        return e.width > 0;
    e.forWidth = frame->width;
    e.forHeight = frame->height;
    e.forFormat = frame->format;
    e.width = 0;

    QImage picture;
    int left = 0, top = 0;
    if (!e.bitmap.isNull()) {
        // Bitmaps are placed on the subtitle canvas, which may differ from the picture.
        const int canvasW = m_decoder->width > 0 ? m_decoder->width : frame->width;
        const int canvasH = m_decoder->height > 0 ? m_decoder->height : frame->height;
        // From a canvas 1920 wide to a picture 1280 wide, a bitmap 600 wide at x 300 becomes 400
        // wide at x 200.
        const double sx = double(frame->width) / canvasW, sy = double(frame->height) / canvasH;
        const QSize size(std::max(1, int(std::lround(e.bitmap.width() * sx))),
                         std::max(1, int(std::lround(e.bitmap.height() * sy))));
        picture = size == e.bitmap.size() ? e.bitmap
                                          : e.bitmap.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        left = int(std::lround(e.x * sx));
        top = int(std::lround(e.y * sy));
    } else {
        // Qt's font classes need a QGuiApplication; under a plain QCoreApplication only bitmap
        // subtitles can be painted.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            if (!m_warned)
                logLine(AV_LOG_WARNING, "text subtitles are not shown: there are no fonts without the desktop");
            m_warned = true;
            return false;
        }
        QFont font(QStringLiteral("DejaVu Sans"));
        // A picture 1080 high gets 72 pixel letters with an outline of 7; small pictures stop at
        // 12 and 2.
        font.setPixelSize(std::max(12, frame->height / 15));
        const QFontMetrics metrics(font);
        const QStringList lines = e.text.split(QLatin1Char('\n'));
        const int outline = std::max(2, font.pixelSize() / 10);
        int w = 0;
        for (const QString& line : lines)
            w = std::max(w, metrics.horizontalAdvance(line));
        // The text has a margin of two outlines on each side, room enough for the stroke, which
        // reaches one outline beyond the letters. Longer texts are cut to the picture's size.
        const QSize size(std::min(w + 4 * outline, frame->width),
                         std::min(int(lines.size()) * metrics.lineSpacing() + 4 * outline, frame->height));
        if (size.isEmpty())
            return false;
        picture = QImage(size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        for (int i = 0; i < lines.size(); ++i) {
            const int x = (size.width() - metrics.horizontalAdvance(lines[i])) / 2;
            path.addText(x, 2 * outline + metrics.ascent() + i * metrics.lineSpacing(), font, lines[i]);
        }
        // The pen is centred on the letter edges, so half of it falls inside them. Filling
        // afterwards covers that half in white.
        painter.strokePath(path, QPen(QColor(0, 0, 0, 220), 2 * outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.fillPath(path, Qt::white);
        painter.end();
        // blend() multiplies by alpha itself; premultiplied colours would be darkened twice.
        picture = picture.convertToFormat(QImage::Format_ARGB32);
        left = (frame->width - size.width()) / 2;
        top = frame->height - size.height() - frame->height / 20;
    }

    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(AVPixelFormat(frame->format));
    // The size of a chroma sample in luma pixels: 2 by 2 for 4:2:0, 1 by 1 for 4:4:4.
    const int stepX = 1 << d->log2_chroma_w, stepY = 1 << d->log2_chroma_h;
    // On the chroma grid and inside the picture.
    const int x0 = std::max(0, left) / stepX * stepX, y0 = std::max(0, top) / stepY * stepY;
    const int x1 = std::min(frame->width, left + picture.width()), y1 = std::min(frame->height, top + picture.height());
    if (x1 <= x0 || y1 <= y0)
        return false;
    e.left = x0;
    e.top = y0;
    e.width = x1 - x0;
    e.height = y1 - y0;
    const std::size_t n = std::size_t(e.width) * std::size_t(e.height);
    e.luma.resize(qsizetype(n));
    e.alpha.resize(qsizetype(n));
    e.cb.resize(qsizetype(n));
    e.cr.resize(qsizetype(n));

    // Pictures without a stated colour space count as BT.709 when they are more than 576 lines
    // high; the others use the BT.601 weights.
    const bool hd = frame->colorspace == AVCOL_SPC_BT709 || (frame->colorspace == AVCOL_SPC_UNSPECIFIED && frame->height > 576);
    const bool full = frame->color_range == AVCOL_RANGE_JPEG || frame->format == AV_PIX_FMT_YUVJ420P
                      || frame->format == AV_PIX_FMT_YUVJ422P || frame->format == AV_PIX_FMT_YUVJ444P;
    const double kr = hd ? 0.2126 : 0.299, kb = hd ? 0.0722 : 0.114, kg = 1.0 - kr - kb;
    // Limited range puts luma at 16 to 235 and chroma within 112 of 128, so white becomes 16 + 219
    // = 235.
    const double ys = full ? 255.0 : 219.0, cs = full ? 255.0 : 224.0, yo = full ? 0.0 : 16.0;
    for (int y = 0; y < e.height; ++y) {
        const int py = e.top + y - top;
        const QRgb* row = py >= 0 && py < picture.height() ? reinterpret_cast<const QRgb*>(picture.constScanLine(py))
                                                           : nullptr;
        for (int x = 0; x < e.width; ++x) {
            const int px = e.left + x - left;
            // Rounding to the chroma grid can start the area before the bitmap: left 101 gives x0
            // 100 and px -1. Such pixels are fully transparent.
            const QRgb c = row && px >= 0 && px < picture.width() ? row[px] : 0;
            const double r = qRed(c) / 255.0, g = qGreen(c) / 255.0, b = qBlue(c) / 255.0;
            const double luma = kr * r + kg * g + kb * b;
            const std::size_t i = std::size_t(y) * std::size_t(e.width) + std::size_t(x);
            e.luma[qsizetype(i)] = char(std::clamp(std::lround(yo + ys * luma), 0L, 255L));
            // b - luma spans plus or minus (1 - kb), so the division brings it to plus or minus
            // one half before scaling.
            e.cb[qsizetype(i)] = char(std::clamp(std::lround(128 + cs * (b - luma) / (2 * (1 - kb))), 0L, 255L));
            e.cr[qsizetype(i)] = char(std::clamp(std::lround(128 + cs * (r - luma) / (2 * (1 - kr))), 0L, 255L));
            e.alpha[qsizetype(i)] = char(qAlpha(c));
        }
    }
    return true;
}

// Expects a writable picture of the size and format that render() has just prepared the event for,
// as the planes are indexed without further checks.
void SubtitleBurner::blend(const Event& e, AVFrame* frame) const
{
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(AVPixelFormat(frame->format));
    const int lw = d->log2_chroma_w, lh = d->log2_chroma_h;
    // The 127 rounds to nearest, and alpha 255 gives exactly the upper value. 235 over 16 at alpha
    // 128 is (2032 + 30080 + 127) / 255 = 126.
    auto mix = [](uint8_t under, uint8_t over, int a) { return uint8_t((under * (255 - a) + over * a + 127) / 255); };
    const auto* luma = reinterpret_cast<const uint8_t*>(e.luma.constData());
    const auto* alpha = reinterpret_cast<const uint8_t*>(e.alpha.constData());
    const auto* cb = reinterpret_cast<const uint8_t*>(e.cb.constData());
    const auto* cr = reinterpret_cast<const uint8_t*>(e.cr.constData());
    for (int y = 0; y < e.height; ++y) {
        uint8_t* row = frame->data[0] + (e.top + y) * frame->linesize[0] + e.left;
        for (int x = 0; x < e.width; ++x) {
            const int i = y * e.width + x;
            if (alpha[i])
                row[x] = mix(row[x], luma[i], alpha[i]);
        }
    }
    // Each chroma sample takes colour and alpha from the top left pixel of its block. The event
    // starts on the chroma grid, so the shifts hit the matching sample.
    for (int y = 0; y < e.height; y += 1 << lh) {
        uint8_t* u = frame->data[1] + ((e.top + y) >> lh) * frame->linesize[1] + (e.left >> lw);
        uint8_t* v = frame->data[2] + ((e.top + y) >> lh) * frame->linesize[2] + (e.left >> lw);
        for (int x = 0, cx = 0; x < e.width; x += 1 << lw, ++cx) {
            const int i = y * e.width + x;
            if (alpha[i]) {
                u[cx] = mix(u[cx], cb[i], alpha[i]);
                v[cx] = mix(v[cx], cr[i], alpha[i]);
            }
        }
    }
}

void SubtitleBurner::burn(AVFrame* frame, double t)
{
    // Events long over are dropped; the pictures come in time order.
    m_events.erase(std::remove_if(m_events.begin(), m_events.end(), [t](const Event& e) { return e.end < t - 5.0; }),
                   m_events.end());
    bool writable = false;
    for (Event& e : m_events) {
        // The end is exclusive, so an event and the one that closed it never show together.
        if (t < e.start || t >= e.end)
            continue;
        // Tested only when an event is due, so that the warning appears only if something really
        // goes unseen. It shares m_warned with the font warning, so only one of the two is logged.
        if (!isPlanarYuv8(av_pix_fmt_desc_get(AVPixelFormat(frame->format)))) {
            if (!m_warned)
                logLine(AV_LOG_WARNING, "subtitles are not shown on %s pictures",
                        av_get_pix_fmt_name(AVPixelFormat(frame->format)));
            m_warned = true;
            return;
        }
        if (!render(e, frame))
            continue;
        // Decoders keep their pictures for reference: paint on a copy of their own.
        if (!writable && av_frame_make_writable(frame) < 0)
            return;
        // One writable copy serves all further events on this picture.
        writable = true;
        blend(e, frame);
    }
}

} // namespace mg
