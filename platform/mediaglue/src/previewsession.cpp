#include "previewsession.h"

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

namespace {

// Pictures decoded ahead of the one on show: enough to ride out a slow
// picture, few enough that seeks and edits answer at once.
constexpr std::size_t MaxQueuedPictures = 4;
constexpr double RingSeconds = 0.5;
constexpr auto IdleSlice = std::chrono::milliseconds(20);
constexpr auto WaitSlice = std::chrono::milliseconds(10);
constexpr auto OpenTimeout = std::chrono::seconds(30);
// A picture this many frame times behind the clock is skipped when the next
// one is ready.
constexpr double LateFrames = 2.0;
// How far before its target a seek in a source without an index starts.
constexpr double StreamSeekLead = 1.0;

const double Infinity = std::numeric_limits<double>::infinity();

void nameThread(const char* name)
{
    pthread_setname_np(pthread_self(), name);
}

QByteArray pixelFormatName(int format)
{
    const char* name = av_get_pix_fmt_name(AVPixelFormat(format));
    return name ? QByteArray(name) : QByteArray("yuv420p");
}

int decoderThreads()
{
    const unsigned cores = std::thread::hardware_concurrency();
    return int(std::clamp(cores, 1u, 4u));
}

double startSeconds(const AVFormatContext* fmt)
{
    return fmt->start_time != AV_NOPTS_VALUE ? double(fmt->start_time) / AV_TIME_BASE : 0.0;
}

QByteArray layoutName(int channels)
{
    AVChannelLayout layout;
    av_channel_layout_default(&layout, channels);
    char text[64] = {};
    av_channel_layout_describe(&layout, text, sizeof text);
    av_channel_layout_uninit(&layout);
    return QByteArray(text);
}

QByteArray frameLayoutName(const AVFrame* frame)
{
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        return layoutName(frame->ch_layout.nb_channels);
    char text[128] = {};
    av_channel_layout_describe(&frame->ch_layout, text, sizeof text);
    return QByteArray(text);
}

} // namespace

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
    for (Queued& q : m_queue)
        av_frame_free(&q.frame);
    m_queue.clear();
    av_frame_free(&m_reference);
    av_frame_free(&m_watermark);
    avcodec_free_context(&m_videoDecoder);
    avcodec_free_context(&m_audioDecoder);
    unrouteLogs(&m_log);
}

// --- opening ---------------------------------------------------------------

bool PreviewSession::openDecoder(AVStream* stream, AVCodecContext** decoder, int threads, QString* error)
{
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) {
        *error = QStringLiteral("no decoder for %1").arg(QString::fromUtf8(avcodec_get_name(stream->codecpar->codec_id)));
        return false;
    }
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    if (!ctx) {
        *error = QStringLiteral("out of memory");
        return false;
    }
    int ret = avcodec_parameters_to_context(ctx, stream->codecpar);
    ctx->pkt_timebase = stream->time_base;
    ctx->thread_count = threads;
    routeCodecLogs(ctx, &m_log);
    if (ret >= 0)
        ret = avcodec_open2(ctx, codec, nullptr);
    if (ret < 0) {
        *error = QStringLiteral("cannot open the %1 decoder: %2").arg(QString::fromUtf8(codec->name), avError(ret));
        avcodec_free_context(&ctx);
        return false;
    }
    *decoder = ctx;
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
            AVFrame* probe = av_frame_alloc();
            probe->width = par->width;
            probe->height = par->height;
            probe->format = par->format;
            probe->sample_aspect_ratio = par->sample_aspect_ratio;
            probe->pts = 0;
            const bool ok = av_frame_get_buffer(probe, 0) >= 0;
            RenderGraph check;
            const bool made = ok
                && !renderWith(check, probe, m_setup.edits, 0, m_setup.renderHint, m_setup.renderHint).isNull();
            av_frame_free(&probe);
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
    source.timeBase = m_videoIndex >= 0 ? ratioOf(m_source.format()->streams[m_videoIndex]->time_base) : Ratio{1, 90000};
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
        AudioOut::Format wanted{m_audioDecoder->sample_rate, m_audioDecoder->ch_layout.nb_channels};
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
        for (Queued& q : m_queue)
            av_frame_free(&q.frame);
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

// --- reader thread -------------------------------------------------------------

bool PreviewSession::interrupted()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stopping || m_seekPending;
}

void PreviewSession::readerMain()
{
    nameThread("mg-preview-read");
    LogSink::Scope scope(&m_log);
    AVPacket* packet = av_packet_alloc();
    while (packet) {
        int serial = 0;
        double target = 0.0;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_stopping)
                break;
            if (m_seekPending) {
                m_seekPending = false;
                serial = m_serial;
                target = m_seekTarget;
            } else {
                const bool soundWanted = m_soundOn && !m_soundFailed && !m_audioDone;
                const bool room = (!m_videoDone && m_queue.size() < MaxQueuedPictures)
                    || (soundWanted && !m_ring.isFull()) || (m_videoDone && !soundWanted && !m_audioDone);
                if (m_readerDone || !room) {
                    m_wake.wait_for(lock, IdleSlice);
                    continue;
                }
                serial = -1;
            }
        }
        if (serial >= 0) {
            beginSerial(serial, target);
            continue;
        }
        applyReaderEdits();
        if (readPacket(packet))
            av_packet_unref(packet);
    }
    av_packet_free(&packet);
}

void PreviewSession::beginSerial(int serial, double target)
{
    m_readSerial = serial;
    m_dropBefore = target;
    m_seekReported = false;
    m_readerDone = false;
    m_videoDone = m_videoIndex < 0;
    const bool soundPlayed = m_soundOn && !m_soundFailed;
    const double end = rangeEndOrInfinity();
    // Without anything to hear, the sound stream only tells where an
    // untimed section ends.
    const bool soundTimed = !soundPlayed && m_videoIndex < 0 && m_audioIndex >= 0 && std::isinf(end);
    m_audioDone = !(soundPlayed || soundTimed);
    m_lastVideoEnd = m_lastAudioEnd = target;
    m_lastVideoTime = -1.0;
    m_lastMainTime = m_lastSoundTime = target;

    auto seekIn = [&](AVFormatContext* fmt, double fileStart, int stream) {
        // Streams without an index of their key pictures (programme and
        // transport streams) land wherever a time fits, often past the key
        // picture the target needs: start a little earlier and decode up to it.
        const bool indexed = !(fmt->iformat->flags & AVFMT_TS_DISCONT) && stream >= 0
            && avformat_index_get_entries_count(fmt->streams[stream]) > 0;
        const double lead = indexed ? 0.0 : StreamSeekLead;
        const double seconds = std::max(0.0, m_setup.sectionStart + target - lead) + fileStart;
        const int64_t ts = int64_t(std::llround(seconds * AV_TIME_BASE));
        const int ret = avformat_seek_file(fmt, -1, INT64_MIN, ts, ts, 0);
        if (ret < 0 && target > 0.0)
            logLine(AV_LOG_WARNING, "preview: cannot seek to %.2f s (%s); reading on from where the source stands",
                    target, avError(ret).toUtf8().constData());
    };
    // A source just opened stands at its start already; seeking there could
    // only land past the first key picture.
    const bool atStart = serial == 0 && target <= 0.0 && m_setup.sectionStart <= 0.0;
    if (!atStart) {
        seekIn(m_source.format(), m_fileStart, m_videoIndex >= 0 ? m_videoIndex : m_audioIndex);
        if (m_soundSource && m_soundFormat)
            seekIn(m_soundFormat, m_soundFileStart, m_audioIndex);
    }
    if (m_videoDecoder)
        avcodec_flush_buffers(m_videoDecoder);
    if (m_audioDecoder)
        avcodec_flush_buffers(m_audioDecoder);
    m_deinterlacer.reset();
    m_soundFilter.reset();
    if (m_soundOn)
        m_ring.reset(target);

    if (m_videoDone && m_audioDone) {
        // Nothing is decoded: the section simply runs on the clock.
        m_lastAudioEnd = std::isinf(end) ? target : end;
        pushEnd(false);
    }
}

bool PreviewSession::readPacket(AVPacket* packet)
{
    // A separate sound file is read in step with the pictures.
    const bool soundWanted = m_soundSource && m_soundFormat && !m_audioDone;
    const bool fromSound = soundWanted && (m_videoDone || m_lastSoundTime <= m_lastMainTime);
    AVFormatContext* fmt = fromSound ? m_soundFormat : m_source.format();
    const int ret = av_read_frame(fmt, packet);
    if (ret >= 0) {
        const AVStream* st = fmt->streams[packet->stream_index];
        if (packet->dts != AV_NOPTS_VALUE) {
            const double t = double(packet->dts) * av_q2d(st->time_base) - (fromSound ? m_soundFileStart : m_fileStart)
                - m_setup.sectionStart;
            (fromSound ? m_lastSoundTime : m_lastMainTime) = t;
        }
        if (fmt == m_source.format() && packet->stream_index == m_videoIndex)
            decodeVideo(packet);
        else if (fmt == m_soundFormat && packet->stream_index == m_audioIndex)
            decodeSound(packet);
        return true;
    }
    if (m_cancel.load() || interrupted())
        return false;
    if (ret == AVERROR(EAGAIN)) {
        std::this_thread::sleep_for(WaitSlice);
        return false;
    }
    const bool atEnd = ret == AVERROR_EOF || (fmt->pb && avio_feof(fmt->pb));
    if (!atEnd)
        logLine(AV_LOG_ERROR, "preview: reading the source failed: %s", avError(ret).toUtf8().constData());
    // What the decoders still hold is the end of the section.
    const bool soundHere = fromSound || !m_soundSource;
    drainDecoders(!fromSound, soundHere);
    if (!fromSound)
        finishStream(true);
    if (soundHere)
        finishStream(false);
    if (!atEnd && !m_readerDone)
        pushEnd(true);
    else if (m_videoDone && m_audioDone && !m_readerDone)
        pushEnd(false);
    return false;
}

void PreviewSession::decodeVideo(const AVPacket* packet)
{
    if (!m_videoDecoder || m_videoDone)
        return;
    const int sent = avcodec_send_packet(m_videoDecoder, packet);
    if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_EOF)
        return;   // damaged data; the decoder said so in the log
    for (;;) {
        AVFrame* frame = av_frame_alloc();
        if (!frame || avcodec_receive_frame(m_videoDecoder, frame) < 0) {
            av_frame_free(&frame);
            return;
        }
        decodePicture(frame);
        if (interrupted())
            return;
    }
}

void PreviewSession::decodePicture(AVFrame* frame)
{
    if (!m_deinterlace) {
        queuePicture(frame);
        return;
    }
    if (!m_deinterlacer.isValid()) {
        QString error;
        if (!m_deinterlacer.build(false, "[in]yadif=mode=send_frame:parity=auto:deint=all[out]",
                                  {{"in", videoBufferArgs(pictureSource(frame))}}, 1, 0, &error)) {
            logLine(AV_LOG_WARNING, "preview: no deinterlacing: %s", error.toUtf8().constData());
            m_deinterlace = false;
            queuePicture(frame);
            return;
        }
    }
    if (frame->best_effort_timestamp != AV_NOPTS_VALUE)
        frame->pts = frame->best_effort_timestamp;
    m_deinterlacer.push(0, frame);
    av_frame_free(&frame);
    pullDeinterlaced();
}

void PreviewSession::pullDeinterlaced()
{
    // The deinterlacer counts in finer ticks than the stream (it can make a
    // picture of each field): back to the stream's.
    const AVRational from = av_buffersink_get_time_base(m_deinterlacer.sink());
    const AVRational to = m_source.format()->streams[m_videoIndex]->time_base;
    for (;;) {
        AVFrame* out = av_frame_alloc();
        if (!out || m_deinterlacer.pull(out) < 0) {
            av_frame_free(&out);
            return;
        }
        if (out->pts != AV_NOPTS_VALUE)
            out->pts = av_rescale_q(out->pts, from, to);
        out->best_effort_timestamp = out->pts;
        queuePicture(out);
    }
}

void PreviewSession::queuePicture(AVFrame* frame)
{
    const AVRational tb = m_source.format()->streams[m_videoIndex]->time_base;
    double t = frameTime(frame, tb);
    if (std::isnan(t))
        t = m_lastVideoTime < 0 ? m_dropBefore : m_lastVideoTime + m_frameDuration;
    if (m_videoDone) {
        av_frame_free(&frame);
        return;
    }
    if (t >= rangeEndOrInfinity() - 1e-6) {
        av_frame_free(&frame);
        finishStream(true);
        return;
    }
    // Pictures that end before the seek target only lead up to it.
    if (t + m_frameDuration <= m_dropBefore + 1e-6) {
        av_frame_free(&frame);
        return;
    }
    m_lastVideoTime = t;
    m_lastVideoEnd = t + m_frameDuration;
    reportSeekOnce();
    if (!waitForQueueRoom()) {
        av_frame_free(&frame);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_serial != m_readSerial || m_seekPending) {
            av_frame_free(&frame);
            return;
        }
        Queued q;
        q.frame = frame;
        q.t = t;
        q.serial = m_readSerial;
        m_queue.push_back(q);
    }
    m_wake.notify_all();
}

void PreviewSession::decodeSound(const AVPacket* packet)
{
    if (m_audioDone)
        return;
    if (!m_soundOn || m_soundFailed) {
        // Only the time matters: where an untimed section ends.
        if (packet && packet->pts != AV_NOPTS_VALUE) {
            const AVStream* st = m_soundFormat->streams[m_audioIndex];
            const double t = double(packet->pts + std::max<int64_t>(packet->duration, 0)) * av_q2d(st->time_base)
                - m_soundFileStart - m_setup.sectionStart;
            m_lastAudioEnd = std::max(m_lastAudioEnd, std::min(t, rangeEndOrInfinity()));
            if (t >= rangeEndOrInfinity())
                finishStream(false);
        }
        return;
    }
    const int sent = avcodec_send_packet(m_audioDecoder, packet);
    if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_EOF)
        return;
    AVFrame* frame = av_frame_alloc();
    while (frame && avcodec_receive_frame(m_audioDecoder, frame) >= 0) {
        filterSound(frame);
        av_frame_unref(frame);
        if (m_audioDone || interrupted())
            break;
    }
    av_frame_free(&frame);
}

void PreviewSession::filterSound(AVFrame* frame)
{
    const AVRational tb = m_soundFormat->streams[m_audioIndex]->time_base;
    if (frame->best_effort_timestamp != AV_NOPTS_VALUE)
        frame->pts = frame->best_effort_timestamp;
    if (m_soundFilter.isValid()
        && (frame->sample_rate != m_soundRateIn || frame->format != m_soundFormatId
            || frame->ch_layout.nb_channels != m_soundChannelsIn))
        m_soundFilter.reset();
    if (!m_soundFilter.isValid()) {
        AudioFormat source{frame->sample_rate,
                           QByteArray(av_get_sample_fmt_name(AVSampleFormat(frame->format))), frameLayoutName(frame)};
        AudioFormat target{m_soundRate, "s16", layoutName(m_soundChannels)};
        const QByteArray chain = buildAudioChain(volumeFactor(m_soundVolume), target, Section{}, false);
        QString error;
        if (!m_soundFilter.build(true, chain, {{"in", audioBufferArgs(source, ratioOf(tb))}}, 1, 0, &error)) {
            logLine(AV_LOG_WARNING, "preview: no sound: %s", error.toUtf8().constData());
            m_soundFailed = true;
            m_clock.setAudioMaster(false);
            return;
        }
        m_soundRateIn = frame->sample_rate;
        m_soundFormatId = frame->format;
        m_soundChannelsIn = frame->ch_layout.nb_channels;
    }
    AVFrame* in = av_frame_clone(frame);
    m_soundFilter.push(0, in);
    av_frame_free(&in);
    AVFrame* out = av_frame_alloc();
    while (out && m_soundFilter.pull(out) >= 0) {
        writeSound(out);
        av_frame_unref(out);
        if (m_audioDone)
            break;
    }
    av_frame_free(&out);
}

void PreviewSession::writeSound(const AVFrame* frame)
{
    if (frame->pts == AV_NOPTS_VALUE || frame->nb_samples <= 0)
        return;
    const AVRational tb = av_buffersink_get_time_base(m_soundFilter.sink());
    double t = double(frame->pts) * av_q2d(tb) - m_soundFileStart - m_setup.sectionStart;
    const double end = rangeEndOrInfinity();
    if (t >= end) {
        finishStream(false);
        return;
    }
    const int bps = m_ring.bytesPerSecond();
    qint64 bytes = qint64(frame->nb_samples) * m_ring.frameBytes();
    if (!std::isinf(end))
        bytes = std::min<qint64>(bytes, qint64((end - t) * bps) / m_ring.frameBytes() * m_ring.frameBytes());
    const char* data = reinterpret_cast<const char*>(frame->data[0]);
    while (bytes > 0) {
        const qint64 n = m_ring.write(data, bytes, t);
        if (n > 0) {
            data += n;
            bytes -= n;
            t += double(n) / bps;
        } else if (m_ring.isFull() && !waitForRingRoom()) {
            return;
        }
    }
    m_lastAudioEnd = std::max(m_lastAudioEnd, t);
    if (m_videoIndex < 0)
        reportSeekOnce();
    if (t >= end - 1e-6)
        finishStream(false);
}

void PreviewSession::finishStream(bool video)
{
    if (video) {
        if (m_videoDone)
            return;
        m_videoDone = true;
    } else {
        if (m_audioDone)
            return;
        m_audioDone = true;
        if (m_soundOn)
            m_ring.setInputEnded(true);
    }
    if (m_videoDone && m_audioDone && !m_readerDone)
        pushEnd(false);
}

void PreviewSession::drainDecoders(bool video, bool sound)
{
    if (video && m_videoDecoder && !m_videoDone) {
        decodeVideo(nullptr);
        if (m_deinterlace && m_deinterlacer.isValid()) {
            m_deinterlacer.push(0, nullptr);
            pullDeinterlaced();
        }
    }
    if (sound && m_audioDecoder && !m_audioDone && m_soundOn && !m_soundFailed)
        decodeSound(nullptr);
}

void PreviewSession::pushEnd(bool error)
{
    m_readerDone = true;
    m_videoDone = m_audioDone = true;
    if (m_soundOn)
        m_ring.setInputEnded(true);
    reportSeekOnce();
    const double end = std::min(std::max(m_lastVideoEnd, m_lastAudioEnd), rangeEndOrInfinity());
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_serial != m_readSerial || m_seekPending)
            return;
        Queued q;
        q.t = end;
        q.serial = m_readSerial;
        q.end = true;
        q.error = error;
        m_queue.push_back(q);
    }
    m_wake.notify_all();
}

void PreviewSession::reportSeekOnce()
{
    if (m_seekReported)
        return;
    m_seekReported = true;
    m_listener->previewSeekDone(m_readSerial, m_dropBefore);
}

void PreviewSession::applyReaderEdits()
{
    int volume;
    bool deinterlace;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_readerEditsVersion == m_editsVersion)
            return;
        m_readerEditsVersion = m_editsVersion;
        volume = m_edits.volume();
        deinterlace = m_edits.deinterlace();
    }
    if (volume != m_soundVolume) {
        // Rebuilt at the next sound frame; the resampler's few samples of delay are lost.
        m_soundVolume = volume;
        m_soundFilter.reset();
    }
    if (deinterlace != m_deinterlace) {
        m_deinterlace = deinterlace;
        m_deinterlacer.reset();
    }
}

bool PreviewSession::waitForQueueRoom()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopping && !m_seekPending && m_queue.size() >= MaxQueuedPictures)
        m_wake.wait_for(lock, IdleSlice);
    return !m_stopping && !m_seekPending;
}

bool PreviewSession::waitForRingRoom()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (m_stopping || m_seekPending || m_soundFailed)
            return false;
        if (!m_ring.isFull())
            return true;
        // A paused preview that steps wants pictures, not the sound nobody
        // hears: that is dropped rather than block the way to them.
        if (m_paused && m_videoIndex >= 0 && m_queue.empty())
            return false;
        m_wake.wait_for(lock, IdleSlice);
    }
}

// --- presenter thread ----------------------------------------------------------

void PreviewSession::presenterMain()
{
    nameThread("mg-preview-present");
    LogSink::Scope scope(&m_log);
    Prepared cur;
    int serial = -1;
    bool first = true;
    auto drop = [](Prepared& p) {
        av_frame_free(&p.item.frame);
        p = Prepared();
    };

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
            Queued& front = m_queue.front();
            if (front.serial != serial) {
                av_frame_free(&front.frame);
                m_queue.pop_front();
                m_wake.notify_all();
                continue;
            }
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
            cur.item = front;
            cur.valid = true;
            cur.version = -1;
            m_queue.pop_front();
            m_wake.notify_all();
            continue;
        }

        auto lateWithNext = [&](double now) {
            if (now <= cur.item.t + LateFrames * m_frameDuration || m_queue.empty())
                return false;
            const Queued& next = m_queue.front();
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
                    again.item.frame = av_frame_clone(m_reference);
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
    p.render = renderWith(m_renderGraph, p.item.frame, edits, version, m_setup.renderHint, m_setup.renderHint);
    if (p.render.isNull())
        return false;
    if (m_setup.sourcePictures)
        p.original = renderOriginal(p.item.frame);
    p.version = version;
    return true;
}

AVFrame* PreviewSession::watermarkFrame(const PreviewEdits& edits, const QSize& size)
{
    const QByteArray key = edits.watermarkPath + '|' + QByteArray::number(size.width()) + 'x'
        + QByteArray::number(size.height()) + '|' + QByteArray::number(edits.watermark.transparency) + '|'
        + QByteArray::number(edits.watermarkRevision);
    if (key == m_watermarkKey)
        return m_watermark;
    av_frame_free(&m_watermark);
    m_watermarkKey = key;
    QString error;
    m_watermark = loadWatermarkFrame(QString::fromUtf8(edits.watermarkPath), size, edits.watermark.transparency, &error);
    if (!m_watermark)
        logLine(AV_LOG_WARNING, "preview: %s; no watermark", error.toUtf8().constData());
    return m_watermark;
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
            ve.crop = Rect{edits.crop.x, edits.crop.y, edits.crop.width, edits.crop.height};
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
                ve.watermarkRect = Rect{int(edits.watermark.x * sx), int(edits.watermark.y * sy), markSize.width(),
                                        markSize.height()};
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
        const VideoChain chain = buildVideoChain(vs, ve, vt, Section{});

        std::vector<FilterGraph::Source> sources{{"in", videoBufferArgs(vs)}};
        if (ve.watermark) {
            VideoSource ms;
            ms.width = mark->width;
            ms.height = mark->height;
            ms.pixelFormat = "rgba";
            ms.timeBase = vs.timeBase;
            sources.push_back({"wm", videoBufferArgs(ms)});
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
            AVFrame* copy = av_frame_clone(mark);
            copy->pts = source->pts != AV_NOPTS_VALUE ? source->pts : 0;
            g.graph.push(1, copy);
            av_frame_free(&copy);
            g.graph.push(1, nullptr);
        }
    }
    AVFrame* in = av_frame_clone(source);
    if (!in)
        return QImage();
    if (in->pts == AV_NOPTS_VALUE)
        in->pts = g.fed ? g.lastPts + 1 : 0;
    g.lastPts = in->pts;
    g.fed = true;
    const int pushed = g.graph.push(0, in);
    av_frame_free(&in);
    if (pushed < 0)
        return QImage();
    AVFrame* out = av_frame_alloc();
    if (!out || g.graph.pull(out) < 0) {
        av_frame_free(&out);
        // The graph keeps what it could not finish: start afresh with the next picture.
        g.graph.reset();
        return QImage();
    }
    return imageFromFrame(out);
}

QImage PreviewSession::renderOriginal(const AVFrame* source)
{
    if (m_setup.sourceHint.isEmpty())
        return QImage();
    if (!m_originalGraph.isValid() || m_originalWidth != source->width || m_originalHeight != source->height
        || m_originalFormat != source->format) {
        const VideoSource vs = pictureSource(source);
        VideoEdits plain;
        plain.zoomMode = ZoomFull;   // the hint has the display aspect already
        VideoTarget vt;
        vt.width = m_setup.sourceHint.width();
        vt.height = m_setup.sourceHint.height();
        vt.pixelFormat = "bgr0";
        QString error;
        if (!m_originalGraph.build(false, buildVideoChain(vs, plain, vt, Section{}).description,
                                   {{"in", videoBufferArgs(vs)}}, 1, 0, &error)) {
            logLine(AV_LOG_WARNING, "preview: no source pictures: %s", error.toUtf8().constData());
            return QImage();
        }
        m_originalWidth = source->width;
        m_originalHeight = source->height;
        m_originalFormat = source->format;
    }
    AVFrame* in = av_frame_clone(source);
    m_originalGraph.push(0, in);
    av_frame_free(&in);
    AVFrame* out = av_frame_alloc();
    if (!out || m_originalGraph.pull(out) < 0) {
        av_frame_free(&out);
        return QImage();
    }
    return imageFromFrame(out);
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
    av_frame_free(&m_reference);
    m_reference = p.item.frame;
    p.item.frame = nullptr;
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
    const QImage picture = renderWith(m_snapshotGraph, m_reference, edits, version, size, render);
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
