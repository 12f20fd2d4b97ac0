#include "previewsession.h"

#include "previewcommon.h"

#include "address.h"
#include "agraph.h"
#include "audioout.h"
#include "avlog.h"
#include "frameimage.h"
#include "previewlistener.h"
#include "streams.h"
#include "vgraph.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <pthread.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/buffersink.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
#include <libavutil/samplefmt.h>
}

namespace mg {

using namespace preview;

// --- presenter thread ----------------------------------------------------------

void PreviewSession::presenterMain()
{
    nameThread("mg-preview-present");
    LogSink::Scope scope(&m_log);
    Prepared cur;
    int serial = -1;
    bool first = true;
    auto drop = [](Prepared& p) { p = Prepared(); };

    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopping) {
        if (m_serial != serial) {
            serial = m_serial;
            first = true;
            drop(cur);
            m_ended = false;
            m_reportedSecond = int(std::floor(m_seekTarget + 1e-6));
            m_progressSerial = serial;
        }
        if (m_ended) {
            m_wake.wait_for(lock, IdleSlice);
            continue;
        }
        if (m_snapRequested && m_reference) {
            m_snapRequested = false;
            lock.unlock();
            makeSnapshot();
            lock.lock();
            continue;
        }
        if (m_videoIndex < 0 && m_pauseAfterFirst) {
            m_pauseAfterFirst = false;
            lock.unlock();
            m_listener->previewPausedItself();
            lock.lock();
            continue;
        }

        if (!cur.valid) {
            if (m_queue.empty()) {
                if (m_videoIndex < 0 && !m_paused) {
                    const double t = m_clock.now();
                    lock.unlock();
                    m_position = t;
                    reportProgress(t);
                    lock.lock();
                }
                m_wake.wait_for(lock, IdleSlice);
                continue;
            }
            if (m_queue.dropOtherSerials(serial) > 0) {
                m_wake.notify_all();
                continue;
            }
            FrameQueue::Item& front = m_queue.front();
            if (front.end) {
                if (front.error) {
                    m_ended = true;
                    lock.unlock();
                    endPlayback(true);
                    lock.lock();
                    continue;
                }
                if (m_paused) {
                    m_wake.wait_for(lock, IdleSlice);
                    continue;
                }
                const double now = m_clock.now();
                const double end = front.t;
                if (m_videoIndex < 0) {
                    lock.unlock();
                    m_position = std::min(now, end);
                    reportProgress(std::min(now, end));
                    lock.lock();
                }
                if (now + 0.001 < end) {
                    m_wake.wait_for(lock, std::min<std::chrono::duration<double>>(
                                              IdleSlice, std::chrono::duration<double>(end - now)));
                    continue;
                }
                m_ended = true;
                lock.unlock();
                endPlayback(false);
                lock.lock();
                continue;
            }
            cur.item = m_queue.pop();
            cur.valid = true;
            cur.version = -1;
            m_wake.notify_all();
            continue;
        }

        auto lateWithNext = [&](double now) {
            if (now <= cur.item.t + LateFrames * m_frameDuration || m_queue.empty())
                return false;
            const FrameQueue::Item& next = m_queue.front();
            return !next.end && next.serial == serial;
        };

        if (cur.version != m_editsVersion) {
            if (!m_paused && !first && lateWithNext(m_clock.now())) {
                drop(cur);
                ++m_stats.dropped;
                continue;
            }
            const PreviewEdits edits = m_edits;
            const int version = m_editsVersion;
            lock.unlock();
            const bool ok = renderPicture(cur, edits, version);
            lock.lock();
            if (!ok) {
                drop(cur);
                m_ended = true;
                lock.unlock();
                endPlayback(true);
                lock.lock();
            }
            continue;
        }

        if (m_paused) {
            if (m_steps > 0) {
                --m_steps;
            } else if (!first) {
                if (m_reference && m_referenceVersion != m_editsVersion) {
                    // An edit while paused: the picture on show is made again.
                    Prepared again;
                    again.item.frame.reset(av_frame_clone(m_reference.get()));
                    again.item.t = m_position.load();
                    again.item.serial = serial;
                    again.valid = again.item.frame != nullptr;
                    const PreviewEdits edits = m_edits;
                    const int version = m_editsVersion;
                    lock.unlock();
                    if (again.valid && renderPicture(again, edits, version))
                        publish(again);
                    drop(again);
                    lock.lock();
                    if (m_referenceVersion != version)
                        m_referenceVersion = version;
                    continue;
                }
                m_wake.wait_for(lock, IdleSlice);
                continue;
            }
            m_clock.reset(cur.item.t);
        } else if (first) {
            m_clock.reset(cur.item.t);
        } else {
            const double now = m_clock.now();
            if (cur.item.t > now + 0.002) {
                m_wake.wait_for(lock, std::min<std::chrono::duration<double>>(
                                          WaitSlice, std::chrono::duration<double>(cur.item.t - now)));
                continue;
            }
            if (lateWithNext(now)) {
                drop(cur);
                ++m_stats.dropped;
                continue;
            }
        }
        first = false;
        ++m_stats.shown;
        const bool pauseNow = m_pauseAfterFirst;
        m_pauseAfterFirst = false;
        lock.unlock();
        publish(cur);
        if (pauseNow)
            m_listener->previewPausedItself();
        lock.lock();
    }
    lock.unlock();
    drop(cur);
}

bool PreviewSession::renderPicture(Prepared& p, const PreviewEdits& edits, int version)
{
    p.render = renderWith(m_renderGraph, p.item.frame.get(), edits, version, m_setup.renderHint, m_setup.renderHint);
    if (p.render.isNull())
        return false;
    if (m_setup.sourcePictures)
        p.original = renderOriginal(p.item.frame.get());
    p.version = version;
    return true;
}

AVFrame* PreviewSession::watermarkFrame(const PreviewEdits& edits, const QSize& size)
{
    const QByteArray key = edits.watermarkPath + '|' + QByteArray::number(size.width()) + 'x'
                           + QByteArray::number(size.height()) + '|' + QByteArray::number(edits.watermark.transparency) + '|'
                           + QByteArray::number(edits.watermarkRevision);
    if (key == m_watermarkKey)
        return m_watermark.get();
    m_watermarkKey = key;
    QString error;
    m_watermark.reset(
        loadWatermarkFrame(QString::fromUtf8(edits.watermarkPath), size, edits.watermark.transparency, &error));
    if (!m_watermark)
        logLine(AV_LOG_WARNING, "preview: %s; no watermark", error.toUtf8().constData());
    return m_watermark.get();
}

QImage PreviewSession::renderWith(RenderGraph& g, const AVFrame* source, const PreviewEdits& edits, int version,
                                  const QSize& frame, const QSize& reference)
{
    if (!source || frame.isEmpty())
        return QImage();
    const bool rebuild = !g.graph.isValid() || g.version != version || g.width != source->width
                         || g.height != source->height || g.format != source->format || (g.fed && source->pts <= g.lastPts);
    if (rebuild) {
        const VideoSource vs = pictureSource(source);

        VideoEdits ve;
        if (edits.cropOn()) {
            ve.crop = Rect { edits.crop.x, edits.crop.y, edits.crop.width, edits.crop.height };
            ve.zoomMode = edits.zoomMode;
        }
        if (edits.effectOn()) {
            ve.effects = true;
            ve.eq = effectValues(edits.effect.brightness, edits.effect.contrast, edits.effect.hue,
                                 edits.effect.saturation);
        }
        // The caller measured the rectangle in pictures of the reference size.
        const double sx = reference.width() > 0 ? double(frame.width()) / reference.width() : 1.0;
        const double sy = reference.height() > 0 ? double(frame.height()) / reference.height() : 1.0;
        const QSize markSize(int(edits.watermark.width * sx), int(edits.watermark.height * sy));
        AVFrame* mark = nullptr;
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
        VideoTarget vt;
        vt.width = frame.width();
        vt.height = frame.height();
        vt.pixelFormat = "bgr0";
        const VideoChain chain = buildVideoChain(vs, ve, vt, Section {});

        std::vector<FilterGraph::Source> sources { { "in", videoBufferArgs(vs) } };
        if (ve.watermark) {
            VideoSource ms;
            ms.width = mark->width;
            ms.height = mark->height;
            ms.pixelFormat = "rgba";
            ms.timeBase = vs.timeBase;
            sources.push_back({ "wm", videoBufferArgs(ms) });
        }
        QString error;
        g.version = version;
        g.width = source->width;
        g.height = source->height;
        g.format = source->format;
        g.fed = false;
        // Threads for the scaler's slices; one is plenty for small pictures.
        const int threads = source->width * source->height > 1280 * 720 ? 2 : 1;
        if (!g.graph.build(false, chain.description, sources, threads, 0, &error)) {
            if (!g.failed)
                logLine(AV_LOG_ERROR, "preview: %s", error.toUtf8().constData());
            g.failed = true;
            return QImage();
        }
        g.failed = false;
        if (ve.watermark) {
            const FramePtr copy(av_frame_clone(mark));
            if (!copy)
                return QImage();
            copy->pts = source->pts != AV_NOPTS_VALUE ? source->pts : 0;
            g.graph.push(1, copy.get());
            g.graph.push(1, nullptr);
        }
    }
    const FramePtr in(av_frame_clone(source));
    if (!in)
        return QImage();
    if (in->pts == AV_NOPTS_VALUE)
        in->pts = g.fed ? g.lastPts + 1 : 0;
    g.lastPts = in->pts;
    g.fed = true;
    if (g.graph.push(0, in.get()) < 0)
        return QImage();
    FramePtr out = makeFrame();
    if (!out || g.graph.pull(out.get()) < 0) {
        // The graph keeps what it could not finish: start afresh with the next picture.
        g.graph.reset();
        return QImage();
    }
    return imageFromFrame(out.release());
}

QImage PreviewSession::renderOriginal(const AVFrame* source)
{
    if (m_setup.sourceHint.isEmpty())
        return QImage();
    if (!m_originalGraph.isValid() || m_originalWidth != source->width || m_originalHeight != source->height
        || m_originalFormat != source->format) {
        const VideoSource vs = pictureSource(source);
        VideoEdits plain;
        plain.zoomMode = ZoomFull; // the hint has the display aspect already
        VideoTarget vt;
        vt.width = m_setup.sourceHint.width();
        vt.height = m_setup.sourceHint.height();
        vt.pixelFormat = "bgr0";
        QString error;
        if (!m_originalGraph.build(false, buildVideoChain(vs, plain, vt, Section {}).description,
                                   { { "in", videoBufferArgs(vs) } }, 1, 0, &error)) {
            logLine(AV_LOG_WARNING, "preview: no source pictures: %s", error.toUtf8().constData());
            return QImage();
        }
        m_originalWidth = source->width;
        m_originalHeight = source->height;
        m_originalFormat = source->format;
    }
    const FramePtr in(av_frame_clone(source));
    if (!in || m_originalGraph.push(0, in.get()) < 0)
        return QImage();
    FramePtr out = makeFrame();
    if (!out || m_originalGraph.pull(out.get()) < 0)
        return QImage();
    return imageFromFrame(out.release());
}

void PreviewSession::publish(Prepared& p)
{
    bool notice = false;
    {
        std::lock_guard<std::mutex> lock(m_pictureMutex);
        m_render = p.render;
        m_original = p.original;
        m_pictureTime = p.item.t;
        m_pictureSerial = p.item.serial;
        notice = m_noticeSerial != p.item.serial;
        if (notice)
            m_noticeSerial = p.item.serial;
    }
    if (notice)
        m_listener->previewPicture(p.item.serial);
    m_reference = std::move(p.item.frame);
    m_referenceVersion = p.version;
    p.valid = false;
    m_position = p.item.t;
    reportProgress(p.item.t);
}

void PreviewSession::makeSnapshot()
{
    PreviewEdits edits;
    int version;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        edits = m_edits;
        version = m_editsVersion;
    }
    // The snapshot keeps the source's own resolution, at the shape of the
    // rendered picture.
    QSize size = m_setup.videoSize;
    const QSize& render = m_setup.renderHint;
    if (size.height() >= 16 && !render.isEmpty())
        size = QSize(int(std::lround(double(size.height()) * render.width() / render.height())) & ~1,
                     size.height() & ~1);
    if (size.width() < 16 || size.height() < 16)
        size = m_reference ? QSize(m_reference->width & ~1, m_reference->height & ~1) : render;
    const QImage picture = renderWith(m_snapshotGraph, m_reference.get(), edits, version, size, render);
    if (picture.isNull()) {
        logLine(AV_LOG_WARNING, "preview: the snapshot could not be made");
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_pictureMutex);
        m_snapshot = picture;
        m_snapshotTime = m_pictureTime;
    }
    m_listener->previewSnapshot();
}

void PreviewSession::reportProgress(double t)
{
    const int second = int(std::floor(std::max(0.0, t) + 1e-6));
    if (second == m_reportedSecond)
        return;
    m_reportedSecond = second;
    m_listener->previewProgress(m_progressSerial, second);
}

void PreviewSession::endPlayback(bool error)
{
    m_listener->previewEnded(error);
}

} // namespace mg
