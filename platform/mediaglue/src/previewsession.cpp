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

PreviewSession::PreviewSession(const PreviewSetup& setup, PreviewListener* listener)
    : m_setup(setup)
    , m_listener(listener)
    , m_log([listener] { listener->previewLogged(); })
    , m_edits(setup.edits)
{
}

PreviewSession::~PreviewSession()
{
    stop();
    m_queue.clear();
    m_reference.reset();
    m_watermark.reset();
    m_videoDecoder.reset();
    m_audioDecoder.reset();
    unrouteLogs(&m_log);
}

// --- opening ---------------------------------------------------------------

bool PreviewSession::openDecoder(AVStream* stream, CodecContextPtr* decoder, int threads, QString* error)
{
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) {
        *error = QStringLiteral("no decoder for %1").arg(QString::fromUtf8(avcodec_get_name(stream->codecpar->codec_id)));
        return false;
    }
    CodecContextPtr ctx(avcodec_alloc_context3(codec));
    if (!ctx) {
        *error = QStringLiteral("out of memory");
        return false;
    }
    int ret = avcodec_parameters_to_context(ctx.get(), stream->codecpar);
    ctx->pkt_timebase = stream->time_base;
    ctx->thread_count = threads;
    routeCodecLogs(ctx.get(), &m_log);
    if (ret >= 0)
        ret = avcodec_open2(ctx.get(), codec, nullptr);
    if (ret < 0) {
        *error = QStringLiteral("cannot open the %1 decoder: %2").arg(QString::fromUtf8(codec->name), avError(ret));
        return false;
    }
    *decoder = std::move(ctx);
    return true;
}

bool PreviewSession::open(QString* error)
{
    LogSink::Scope scope(&m_log);
    auto fail = [&](const QString& reason) {
        *error = reason;
        logLine(AV_LOG_ERROR, "preview: %s", reason.toUtf8().constData());
        return false;
    };

    const Address address = Address::parse(m_setup.address);
    if (!address.isValid())
        return fail(QStringLiteral("\"%1\" is not a source the engine reads").arg(m_setup.address));
    if (!m_source.open(address, OpenTimeout))
        return fail(m_source.errorText());
    m_source.clearDeadline();
    m_source.setCancelFlag(&m_cancel);
    AVFormatContext* fmt = m_source.format();
    m_fileStart = startSeconds(fmt);

    if (m_setup.wantVideo) {
        m_videoIndex = chooseVideoStream(fmt, m_setup.videoStream);
        if (m_videoIndex >= 0) {
            AVStream* st = fmt->streams[m_videoIndex];
            if (!openDecoder(st, &m_videoDecoder, decoderThreads(), error))
                return fail(*error);
            const AVRational rate = av_guess_frame_rate(fmt, st, nullptr);
            if (rate.num > 0 && rate.den > 0)
                m_frameDuration = std::clamp(av_q2d(av_inv_q(rate)), 0.001, 1.0);
        }
    }

    m_soundFormat = fmt;
    m_soundFileStart = m_fileStart;
    if (!m_setup.audioAddress.isEmpty()) {
        m_soundSource = std::make_unique<InputSource>();
        const Address soundAddress = Address::parse(m_setup.audioAddress);
        if (soundAddress.isValid() && m_soundSource->open(soundAddress, OpenTimeout)) {
            m_soundSource->clearDeadline();
            m_soundSource->setCancelFlag(&m_cancel);
            m_soundFormat = m_soundSource->format();
            m_soundFileStart = startSeconds(m_soundFormat);
            m_audioIndex = titleTrackAudioStream(m_soundFormat);
        } else {
            logLine(AV_LOG_WARNING, "preview: the sound file %s cannot be read; playing without sound",
                    m_setup.audioAddress.toUtf8().constData());
            m_soundSource.reset();
            m_soundFormat = nullptr;
        }
    } else if (m_setup.audioStream >= 0) {
        // As the conversion takes it: a chosen stream that is gone means no sound.
        m_audioIndex = findListedStream(fmt, AVMEDIA_TYPE_AUDIO, m_setup.audioStream, m_setup.audioId,
                                        m_setup.audioIdKnown);
        if (m_audioIndex < 0)
            logLine(AV_LOG_WARNING, "preview: the chosen audio stream %d is not there; playing without sound",
                    m_setup.audioStream);
    }
    if (m_audioIndex >= 0) {
        QString reason;
        if (!openDecoder(m_soundFormat->streams[m_audioIndex], &m_audioDecoder, 1, &reason)) {
            logLine(AV_LOG_WARNING, "preview: %s; playing without sound", reason.toUtf8().constData());
            m_audioIndex = -1;
        }
    }
    if (m_videoIndex < 0 && m_audioIndex < 0)
        return fail(QStringLiteral("%1 has no picture or sound to play").arg(m_setup.address));
    m_log.note(QStringLiteral("preview: %1; %2")
                   .arg(m_videoIndex >= 0 ? QStringLiteral("video stream #%1").arg(m_videoIndex)
                                          : QStringLiteral("no video"),
                        m_audioIndex >= 0 ? QStringLiteral("audio stream #%1%2")
                                                .arg(m_audioIndex)
                                                .arg(m_soundSource ? QStringLiteral(" from ") + m_setup.audioAddress
                                                                   : QString())
                                          : QStringLiteral("no audio")));

    for (unsigned i = 0; i < fmt->nb_streams; ++i)
        if (int(i) != m_videoIndex && !(m_soundFormat == fmt && int(i) == m_audioIndex))
            fmt->streams[i]->discard = AVDISCARD_ALL;
    if (m_soundSource)
        for (unsigned i = 0; i < m_soundFormat->nb_streams; ++i)
            if (int(i) != m_audioIndex)
                m_soundFormat->streams[i]->discard = AVDISCARD_ALL;

    // The edits must make a picture before anything starts.
    if (m_videoIndex >= 0) {
        const AVCodecParameters* par = fmt->streams[m_videoIndex]->codecpar;
        if (par->width > 0 && par->height > 0 && par->format >= 0) {
            const FramePtr probe = makeFrame();
            if (!probe)
                return fail(QStringLiteral("out of memory"));
            probe->width = par->width;
            probe->height = par->height;
            probe->format = par->format;
            probe->sample_aspect_ratio = par->sample_aspect_ratio;
            probe->pts = 0;
            const bool ok = av_frame_get_buffer(probe.get(), 0) >= 0;
            RenderGraph check;
            const bool made = ok
                              && !renderWith(check, probe.get(), m_setup.edits, 0, m_setup.renderHint, m_setup.renderHint).isNull();
            if (!made)
                return fail(QStringLiteral("the pictures of %1 cannot be made for the screen").arg(m_setup.address));
        }
    }
    m_opened = true;
    return true;
}

VideoSource PreviewSession::pictureSource(const AVFrame* frame) const
{
    VideoSource source;
    source.width = frame->width;
    source.height = frame->height;
    source.pixelFormat = pixelFormatName(frame->format);
    source.timeBase = m_videoIndex >= 0 ? ratioOf(m_source.format()->streams[m_videoIndex]->time_base) : Ratio { 1, 90000 };
    source.sampleAspect = ratioOf(frame->sample_aspect_ratio);
    if (m_videoIndex >= 0)
        source.rotation = displayRotation(m_source.format()->streams[m_videoIndex]);
    return source;
}

double PreviewSession::frameTime(const AVFrame* frame, AVRational timeBase) const
{
    const int64_t ts = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
    if (ts == AV_NOPTS_VALUE)
        return std::numeric_limits<double>::quiet_NaN();
    return double(ts) * av_q2d(timeBase) - m_fileStart - m_setup.sectionStart;
}

double PreviewSession::rangeEndOrInfinity() const
{
    return m_setup.rangeEnd > 0 ? m_setup.rangeEnd : Infinity;
}

void PreviewSession::logHeader()
{
    QString text = QStringLiteral("preview of %1:").arg(m_setup.address);
    if (m_videoIndex >= 0) {
        const AVCodecParameters* par = m_source.format()->streams[m_videoIndex]->codecpar;
        text += QStringLiteral(" video %1x%2 %3 shown at %4x%5;")
                    .arg(par->width)
                    .arg(par->height)
                    .arg(QString::fromUtf8(avcodec_get_name(par->codec_id)))
                    .arg(m_setup.renderHint.width())
                    .arg(m_setup.renderHint.height());
    }
    if (m_audioIndex < 0)
        text += QStringLiteral(" no sound");
    else if (m_soundOn)
        text += QStringLiteral(" sound at %1 Hz, %2 channels, which paces the pictures").arg(m_soundRate).arg(m_soundChannels);
    else
        text += QStringLiteral(" sound not played (no audio output), pictures on the system clock");
    m_log.note(text);
}

// --- control (owner's thread) ------------------------------------------------

void PreviewSession::start(double position, bool pauseAfterFirst)
{
    if (!m_opened || m_reader.joinable())
        return;
    m_position = position;
    m_soundOn = false;
    if (m_audioDecoder) {
        m_audioOut = AudioOut::create();
        AudioOut::Format wanted { m_audioDecoder->sample_rate, m_audioDecoder->ch_layout.nb_channels };
        AudioOut::Format chosen;
        if (m_audioOut && m_audioOut->open(wanted, &chosen) && chosen.sampleRate > 0 && chosen.channels > 0) {
            m_soundRate = chosen.sampleRate;
            m_soundChannels = chosen.channels;
            m_ring.configure(m_soundRate, m_soundChannels, RingSeconds);
            m_soundOn = true;
        } else {
            m_audioOut.reset();
            // Nobody hears it: its packets need not even be read.
            if (m_videoIndex >= 0 && m_soundFormat == m_source.format())
                m_soundFormat->streams[m_audioIndex]->discard = AVDISCARD_ALL;
        }
    }
    logHeader();

    m_clock.setAudioMaster(m_soundOn);
    m_clock.reset(position);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_serial = 0;
        m_seekTarget = position;
        m_seekPending = true;
        m_paused = pauseAfterFirst;
        m_pauseAfterFirst = pauseAfterFirst;
    }
    if (!pauseAfterFirst)
        m_clock.resume();
    if (m_soundOn) {
        m_ring.reset(position);
        m_audioOut->start(this);
        if (pauseAfterFirst)
            m_audioOut->suspend();
    }
    m_startedAt = std::chrono::steady_clock::now();
    m_reader = std::thread(&PreviewSession::readerMain, this);
    m_presenter = std::thread(&PreviewSession::presenterMain, this);
}

void PreviewSession::pause()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_paused)
            return;
        m_paused = true;
        m_clock.pause();
    }
    m_wake.notify_all();
    if (m_audioOut)
        m_audioOut->suspend();
}

void PreviewSession::resume()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_paused)
            return;
        m_paused = false;
        m_pauseAfterFirst = false;
        m_steps = 0;
    }
    if (m_soundOn) {
        // Steps while paused moved the pictures past the sound that waits.
        m_ring.discardBefore(m_clock.now());
    }
    m_clock.resume();
    if (m_audioOut)
        m_audioOut->resume();
    m_wake.notify_all();
}

int PreviewSession::seek(double position)
{
    const double end = rangeEndOrInfinity();
    position = std::max(position, m_setup.rangeStart);
    if (position >= end)
        position = std::max(m_setup.rangeStart, end - m_frameDuration);
    int serial;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        serial = ++m_serial;
        m_seekPending = true;
        m_seekTarget = position;
        m_steps = 0;
        m_queue.clear();
    }
    m_clock.reset(position);
    m_position = position;
    if (m_soundOn)
        m_ring.reset(position);
    m_wake.notify_all();
    return serial;
}

void PreviewSession::step()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_paused)
            return;
        ++m_steps;
    }
    m_wake.notify_all();
}

void PreviewSession::setEdits(const PreviewEdits& edits)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_edits = edits;
        ++m_editsVersion;
    }
    m_wake.notify_all();
}

bool PreviewSession::requestSnapshot()
{
    if (m_videoIndex < 0)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_snapRequested = true;
    }
    m_wake.notify_all();
    return true;
}

void PreviewSession::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_cancel = true;
    m_wake.notify_all();
    // The output first: it reads the ring and the clock until it has stopped.
    if (m_audioOut)
        m_audioOut->stop();
    const bool ran = m_reader.joinable();
    if (m_reader.joinable())
        m_reader.join();
    if (m_presenter.joinable())
        m_presenter.join();
    m_audioOut.reset();
    if (ran) {
        const Stats s = stats();
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - m_startedAt).count();
        m_log.note(QStringLiteral("preview: %1 pictures shown, %2 skipped as late, stopped at %3 s after %4 s")
                       .arg(s.shown)
                       .arg(s.dropped)
                       .arg(position(), 0, 'f', 2)
                       .arg(wall, 0, 'f', 2));
    }
}

PreviewSession::Stats PreviewSession::stats() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stats;
}

bool PreviewSession::takePicture(int serial, QImage* render, QImage* original, double* t)
{
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    if (m_noticeSerial == serial)
        m_noticeSerial = -1;
    if (m_pictureSerial != serial || m_render.isNull())
        return false;
    *render = m_render;
    *original = m_original;
    *t = m_pictureTime;
    return true;
}

bool PreviewSession::takeSnapshot(QImage* picture, double* t)
{
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    if (m_snapshot.isNull())
        return false;
    *picture = m_snapshot;
    *t = m_snapshotTime;
    return true;
}

// --- sound (the output's thread) ---------------------------------------------

qint64 PreviewSession::readAudio(char* data, qint64 max, qint64 latencyBytes)
{
    double t = 0.0;
    const qint64 n = m_ring.read(data, max, &t);
    if (n > 0) {
        m_clock.audioHeard(t - double(latencyBytes) / m_ring.bytesPerSecond());
        m_wake.notify_all();
        return n;
    }
    if (m_ring.isDrained()) {
        m_clock.audioFinished();
        return -1;
    }
    return 0;
}

void PreviewSession::audioFailed()
{
    m_clock.setAudioMaster(false);
    m_soundFailed = true;
    m_wake.notify_all();
}

} // namespace mg
