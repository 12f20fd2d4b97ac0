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
    const PacketPtr packet = makePacket();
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
                const bool room = (!m_videoDone && m_queue.hasRoom())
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
        if (readPacket(packet.get()))
            av_packet_unref(packet.get());
    }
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
        avcodec_flush_buffers(m_videoDecoder.get());
    if (m_audioDecoder)
        avcodec_flush_buffers(m_audioDecoder.get());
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
    const int sent = avcodec_send_packet(m_videoDecoder.get(), packet);
    if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_EOF)
        return; // damaged data; the decoder said so in the log
    for (;;) {
        FramePtr frame = makeFrame();
        if (!frame || avcodec_receive_frame(m_videoDecoder.get(), frame.get()) < 0)
            return;
        decodePicture(std::move(frame));
        if (interrupted())
            return;
    }
}

void PreviewSession::decodePicture(FramePtr frame)
{
    if (!m_deinterlace) {
        queuePicture(std::move(frame));
        return;
    }
    if (!m_deinterlacer.isValid()) {
        QString error;
        if (!m_deinterlacer.build(false, "[in]yadif=mode=send_frame:parity=auto:deint=all[out]",
                                  { { "in", videoBufferArgs(pictureSource(frame.get())) } }, 1, 0, &error)) {
            logLine(AV_LOG_WARNING, "preview: no deinterlacing: %s", error.toUtf8().constData());
            m_deinterlace = false;
            queuePicture(std::move(frame));
            return;
        }
    }
    if (frame->best_effort_timestamp != AV_NOPTS_VALUE)
        frame->pts = frame->best_effort_timestamp;
    m_deinterlacer.push(0, frame.get());
    pullDeinterlaced();
}

void PreviewSession::pullDeinterlaced()
{
    // The deinterlacer counts in finer ticks than the stream (it can make a
    // picture of each field): back to the stream's.
    const AVRational from = av_buffersink_get_time_base(m_deinterlacer.sink());
    const AVRational to = m_source.format()->streams[m_videoIndex]->time_base;
    for (;;) {
        FramePtr out = makeFrame();
        if (!out || m_deinterlacer.pull(out.get()) < 0)
            return;
        if (out->pts != AV_NOPTS_VALUE)
            out->pts = av_rescale_q(out->pts, from, to);
        out->best_effort_timestamp = out->pts;
        queuePicture(std::move(out));
    }
}

void PreviewSession::queuePicture(FramePtr frame)
{
    const AVRational tb = m_source.format()->streams[m_videoIndex]->time_base;
    double t = frameTime(frame.get(), tb);
    if (std::isnan(t))
        t = m_lastVideoTime < 0 ? m_dropBefore : m_lastVideoTime + m_frameDuration;
    if (m_videoDone)
        return;
    if (t >= rangeEndOrInfinity() - 1e-6) {
        finishStream(true);
        return;
    }
    // Pictures that end before the seek target only lead up to it.
    if (t + m_frameDuration <= m_dropBefore + 1e-6)
        return;
    m_lastVideoTime = t;
    m_lastVideoEnd = t + m_frameDuration;
    reportSeekOnce();
    if (!waitForQueueRoom())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_serial != m_readSerial || m_seekPending)
            return;
        FrameQueue::Item q;
        q.frame = std::move(frame);
        q.t = t;
        q.serial = m_readSerial;
        m_queue.push(std::move(q));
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
    const int sent = avcodec_send_packet(m_audioDecoder.get(), packet);
    if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_EOF)
        return;
    const FramePtr frame = makeFrame();
    while (frame && avcodec_receive_frame(m_audioDecoder.get(), frame.get()) >= 0) {
        filterSound(frame.get());
        av_frame_unref(frame.get());
        if (m_audioDone || interrupted())
            break;
    }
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
        AudioFormat source { frame->sample_rate,
                             QByteArray(av_get_sample_fmt_name(AVSampleFormat(frame->format))), frameLayoutName(frame) };
        AudioFormat target { m_soundRate, "s16", layoutName(m_soundChannels) };
        const QByteArray chain = buildAudioChain(volumeFactor(m_soundVolume), target, Section {}, false);
        QString error;
        if (!m_soundFilter.build(true, chain, { { "in", audioBufferArgs(source, ratioOf(tb)) } }, 1, 0, &error)) {
            logLine(AV_LOG_WARNING, "preview: no sound: %s", error.toUtf8().constData());
            m_soundFailed = true;
            m_clock.setAudioMaster(false);
            return;
        }
        m_soundRateIn = frame->sample_rate;
        m_soundFormatId = frame->format;
        m_soundChannelsIn = frame->ch_layout.nb_channels;
    }
    const FramePtr in(av_frame_clone(frame));
    m_soundFilter.push(0, in.get());
    const FramePtr out = makeFrame();
    while (out && m_soundFilter.pull(out.get()) >= 0) {
        writeSound(out.get());
        av_frame_unref(out.get());
        if (m_audioDone)
            break;
    }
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
        FrameQueue::Item q;
        q.t = end;
        q.serial = m_readSerial;
        q.end = true;
        q.error = error;
        m_queue.push(std::move(q));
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
    while (!m_stopping && !m_seekPending && !m_queue.hasRoom())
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

} // namespace mg
