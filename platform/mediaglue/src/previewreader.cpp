/*
 * Reads and decodes the session's source and fills two outlets: pictures go to the frame queue,
 * sound to the ring. The owner's calls leave messages; run() takes them on the reader's thread,
 * opens a serial with beginSerial() and reads packet after packet until that serial is done.
 * Pictures pass decodeVideo(), decodePicture() and queuePicture(), through the deinterlacer when
 * it is on; sound passes decodeSound(), filterSound() and writeSound(). Once both streams are
 * finished, pushEnd() queues an end mark and the thread sleeps until a message comes. Queued times
 * are seconds from the section's start.
 */
#include "previewreader.h"

#include "previewcommon.h"
#include "previewsession.h"

#include "agraph.h"
#include "avlog.h"
#include "previewrenderer.h"
#include "previewlistener.h"
#include "vgraph.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/buffersink.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/samplefmt.h>
}

namespace mg {

using namespace preview;

// --- messages (owner's thread) -------------------------------------------------

void PreviewReader::start(int serial, double target)
{
    if (m_thread.joinable())
        return;
    const PreviewEdits& edits = m_session.m_edits;
    m_soundVolume = edits.volume();
    m_deinterlace = edits.deinterlace();
    m_wantedSerial = serial;
    m_readSerial = serial;
    m_target = target;
    // The first serial is opened by the same path as a seek, on the reader's thread.
    m_beginPending = true;
    m_thread = std::thread(&PreviewReader::run, this);
}

void PreviewReader::seek(int serial, double target)
{
    // Set ahead of the message, so that interrupted() turns true at once and the decoding loops
    // give up the old serial. The message is only taken when the thread is back at the top of
    // run().
    m_wantedSerial = serial;
    Message m;
    m.kind = Message::Seek;
    m.serial = serial;
    m.target = target;
    m_inbox.post(m);
}

void PreviewReader::setPaused(bool paused)
{
    m_paused = paused;
    // waitForRingRoom() may be asleep with the ring full; it has to look at the pause flag again.
    m_inbox.wake();
}

void PreviewReader::setEdits(int volume, bool deinterlace)
{
    Message m;
    m.kind = Message::Edits;
    m.volume = volume;
    m.deinterlace = deinterlace;
    m_inbox.post(m);
}

void PreviewReader::stop()
{
    // The flag ends loops that are in the middle of decoding, the message ends a sleep in the
    // inbox.
    m_stopping = true;
    m_inbox.post(Message {});
    if (m_thread.joinable())
        m_thread.join();
}

// --- reader thread -------------------------------------------------------------

bool PreviewReader::interrupted() const
{
    // Also true between seek() and the moment its message is taken, since the two serials differ
    // until then.
    return m_stopping.load() || m_wantedSerial.load() != m_readSerial;
}

bool PreviewReader::takeMessages()
{
    for (const Message& m : m_inbox.take()) {
        switch (m.kind) {
        case Message::Stop:
            return false;
        case Message::Seek:
            m_readSerial = m.serial;
            m_target = m.target;
            // Only marked here: when a batch holds seeks 5, 6 and 7, run() opens serial 7 alone.
            m_beginPending = true;
            break;
        case Message::Edits:
            // The volume is part of the filter chain, so a change needs a new graph. An edit that
            // changes neither value leaves both graphs running.
            if (m.volume != m_soundVolume) {
                // Rebuilt at the next sound frame; the resampler's few samples of delay are lost.
                m_soundVolume = m.volume;
                m_soundFilter.reset();
            }
            if (m.deinterlace != m_deinterlace) {
                m_deinterlace = m.deinterlace;
                m_deinterlacer.reset();
            }
            break;
        }
    }
    return !m_stopping.load();
}

void PreviewReader::run()
{
    nameThread("mg-preview-read");
    LogSink::Scope scope(&m_session.m_log);
    // One packet serves the whole run. readPacket() returns true when it has filled it, and its
    // data must then be released before the next read.
    const PacketPtr packet = makePacket();
    while (packet && takeMessages()) {
        if (m_beginPending) {
            m_beginPending = false;
            beginSerial(m_readSerial, m_target);
            continue;
        }
        if (m_readerDone) {
            // All of this serial is queued: nothing to do before a message.
            m_inbox.wait();
            continue;
        }
        if (readPacket(packet.get()))
            av_packet_unref(packet.get());
    }
}

// Puts all the per-serial state back and moves the sources to the target. A stream that is missing
// or not needed starts out as done, so the end does not wait for it.
void PreviewReader::beginSerial(int serial, double target)
{
    PreviewSession& s = m_session;
    m_dropBefore = target;
    m_seekReported = false;
    m_readerDone = false;
    m_videoDone = s.m_videoIndex < 0;
    const bool soundPlayed = s.m_soundOn && !s.m_soundFailed;
    const double end = s.rangeEndOrInfinity();
    // Without anything to hear, the sound stream only tells where an
    // untimed section ends.
    const bool soundTimed = !soundPlayed && s.m_videoIndex < 0 && s.m_audioIndex >= 0 && std::isinf(end);
    m_audioDone = !(soundPlayed || soundTimed);
    // Starting at the target, so that a serial which yields nothing ends there and not at zero.
    m_lastVideoEnd = m_lastAudioEnd = target;
    // A negative time means that no picture has come yet; queuePicture() then places an untimed
    // one at the target.
    m_lastVideoTime = -1.0;
    m_lastMainTime = m_lastSoundTime = target;

    auto seekIn = [&](AVFormatContext* fmt, double fileStart, int stream) {
        // Streams without an index of their key pictures (programme and
        // transport streams) land wherever a time fits, often past the key
        // picture the target needs: start a little earlier and decode up to it.
        const bool indexed = !(fmt->iformat->flags & AVFMT_TS_DISCONT) && stream >= 0
                             && avformat_index_get_entries_count(fmt->streams[stream]) > 0;
        const double lead = indexed ? 0.0 : StreamSeekLead;
        // From section time to file time: section start 60, target 12 and file start 1.4 give 73.4
        // s for an indexed source. The lead is cut off at zero before the file's start is added,
        // so it cannot ask for a time ahead of the file.
        const double seconds = std::max(0.0, s.m_setup.sectionStart + target - lead) + fileStart;
        const int64_t ts = int64_t(std::llround(seconds * AV_TIME_BASE));
        // With stream -1 the time is in AV_TIME_BASE units. The wanted time is also the upper
        // limit, which asks for a place at or before it; what lies between is decoded and dropped.
        const int ret = avformat_seek_file(fmt, -1, INT64_MIN, ts, ts, 0);
        if (ret < 0 && target > 0.0)
            logLine(AV_LOG_WARNING, "preview: cannot seek to %.2f s (%s); reading on from where the source stands",
                    target, avError(ret).toUtf8().constData());
    };
    // A source just opened stands at its start already; seeking there could
    // only land past the first key picture.
    const bool atStart = serial == 0 && target <= 0.0 && s.m_setup.sectionStart <= 0.0;
    if (!atStart) {
        seekIn(s.m_source.format(), s.m_fileStart, s.m_videoIndex >= 0 ? s.m_videoIndex : s.m_audioIndex);
        if (s.m_soundSource && s.m_soundFormat)
            seekIn(s.m_soundFormat, s.m_soundFileStart, s.m_audioIndex);
    }
    // Flushing discards frames from the old place, and it lets a decoder that was drained at the
    // end of the source take packets again.
    if (s.m_videoDecoder)
        avcodec_flush_buffers(s.m_videoDecoder.get());
    if (s.m_audioDecoder)
        avcodec_flush_buffers(s.m_audioDecoder.get());
    // The graphs may hold frames from the old place too; they are built again at the next frame.
    m_deinterlacer.reset();
    m_soundFilter.reset();
    if (s.m_soundOn)
        s.m_ring.reset(target);

    // A section of 10 s without streams gets its end mark at 10, and the presenter lets the clock
    // run up to it. Without a known end the mark stands at the target.
    if (m_videoDone && m_audioDone) {
        // Nothing is decoded: the section simply runs on the clock.
        m_lastAudioEnd = std::isinf(end) ? target : end;
        pushEnd(false);
    }
}

bool PreviewReader::readPacket(AVPacket* packet)
{
    PreviewSession& s = m_session;
    // A separate sound file is read in step with the pictures.
    const bool soundWanted = s.m_soundSource && s.m_soundFormat && !m_audioDone;
    // The file that is behind is read next: with pictures read up to 4.2 and sound up to 4.0, the
    // sound file has its turn. Once the pictures are done, only sound is read.
    const bool fromSound = soundWanted && (m_videoDone || m_lastSoundTime <= m_lastMainTime);
    AVFormatContext* fmt = fromSound ? s.m_soundFormat : s.m_source.format();
    const int ret = av_read_frame(fmt, packet);
    if (ret >= 0) {
        const AVStream* st = fmt->streams[packet->stream_index];
        // Decoding times rise in reading order, while presentation times jump back and forth where
        // pictures are reordered, so these measure how far the file has been read.
        if (packet->dts != AV_NOPTS_VALUE) {
            const double t = double(packet->dts) * av_q2d(st->time_base) - (fromSound ? s.m_soundFileStart : s.m_fileStart)
                             - s.m_setup.sectionStart;
            (fromSound ? m_lastSoundTime : m_lastMainTime) = t;
        }
        if (fmt == s.m_source.format() && packet->stream_index == s.m_videoIndex)
            decodeVideo(packet);
        else if (fmt == s.m_soundFormat && packet->stream_index == s.m_audioIndex)
            decodeSound(packet);
        // Packets of other streams also return true, so that the caller releases them.
        return true;
    }
    // A read that was broken off says nothing about the source's end, so no end mark is queued for
    // it.
    if (s.m_cancel.load() || interrupted())
        return false;
    if (ret == AVERROR(EAGAIN)) {
        // A source that has nothing yet (a network stream): ask again soon.
        m_inbox.wait(std::chrono::steady_clock::now() + WaitSlice);
        return false;
    }
    const bool atEnd = ret == AVERROR_EOF || (fmt->pb && avio_feof(fmt->pb));
    if (!atEnd)
        logLine(AV_LOG_ERROR, "preview: reading the source failed: %s", avError(ret).toUtf8().constData());
    // What the decoders still hold is the end of the section.
    const bool soundHere = fromSound || !s.m_soundSource;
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

// A null packet tells the decoder to hand out what it still holds. One packet can yield no picture
// or several, hence the loop until the decoder has no more.
void PreviewReader::decodeVideo(const AVPacket* packet)
{
    AVCodecContext* decoder = m_session.m_videoDecoder.get();
    if (!decoder || m_videoDone)
        return;
    const int sent = avcodec_send_packet(decoder, packet);
    if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_EOF)
        return; // damaged data; the decoder said so in the log
    for (;;) {
        // A new frame each time, because the last one was moved on towards the queue.
        FramePtr frame = makeFrame();
        if (!frame || avcodec_receive_frame(decoder, frame.get()) < 0)
            return;
        decodePicture(std::move(frame));
        if (interrupted())
            return;
    }
}

void PreviewReader::decodePicture(FramePtr frame)
{
    if (!m_deinterlace) {
        queuePicture(std::move(frame));
        return;
    }
    // Built from the first picture that needs it, as the graph has to know the picture's format.
    if (!m_deinterlacer.isValid()) {
        QString error;
        const VideoSource source =
            PreviewRenderer::pictureSource(frame.get(), m_session.m_videoTimeBase, m_session.m_videoRotation);
        if (!m_deinterlacer.build(false, "[in]yadif=mode=send_frame:parity=auto:deint=all[out]",
                                  { { "in", videoBufferArgs(source) } }, 1, 0, &error)) {
            logLine(AV_LOG_WARNING, "preview: no deinterlacing: %s", error.toUtf8().constData());
            // Playback goes on with the pictures as they are. With the flag off, the build is not
            // tried for each picture, but the next edit that asks for deinterlacing switches it on
            // again.
            m_deinterlace = false;
            queuePicture(std::move(frame));
            return;
        }
    }
    // The graph goes by pts, so the decoder's best estimate is put there first.
    if (frame->best_effort_timestamp != AV_NOPTS_VALUE)
        frame->pts = frame->best_effort_timestamp;
    m_deinterlacer.push(0, frame.get());
    pullDeinterlaced();
}

// Passes on what the graph has ready, which may be nothing. As an example of the ticks, pts 10 in
// 1/50 s becomes 5 in 1/25 s.
void PreviewReader::pullDeinterlaced()
{
    // The deinterlacer counts in finer ticks than the stream (it can make a
    // picture of each field): back to the stream's.
    const AVRational from = av_buffersink_get_time_base(m_deinterlacer.sink());
    const AVRational to = m_session.m_source.format()->streams[m_session.m_videoIndex]->time_base;
    for (;;) {
        FramePtr out = makeFrame();
        if (!out || m_deinterlacer.pull(out.get()) < 0)
            return;
        if (out->pts != AV_NOPTS_VALUE)
            out->pts = av_rescale_q(out->pts, from, to);
        // Both time fields now agree; an old estimate would still be in the finer ticks or
        // missing.
        out->best_effort_timestamp = out->pts;
        queuePicture(std::move(out));
    }
}

// Gives a picture its time and keeps it only if it touches the span from the target to the range's
// end. With a target of 5.0 and pictures of 0.04 s, one at 4.96 ends at 5.00 and is dropped, while
// one at 4.98 is kept.
void PreviewReader::queuePicture(FramePtr frame)
{
    PreviewSession& s = m_session;
    const AVRational tb = s.m_source.format()->streams[s.m_videoIndex]->time_base;
    double t = s.frameTime(frame.get(), tb);
    // An untimed picture follows the one before it: after 4.00 at 0.04 s per picture it gets 4.04.
    if (std::isnan(t))
        t = m_lastVideoTime < 0 ? m_dropBefore : m_lastVideoTime + s.m_frameDuration;
    if (m_videoDone)
        return;
    if (t >= s.rangeEndOrInfinity() - 1e-6) {
        finishStream(true);
        return;
    }
    // Pictures that end before the seek target only lead up to it.
    if (t + s.m_frameDuration <= m_dropBefore + 1e-6)
        return;
    m_lastVideoTime = t;
    m_lastVideoEnd = t + s.m_frameDuration;
    reportSeekOnce();
    FrameQueue::Item q;
    q.frame = std::move(frame);
    q.t = t;
    // The presenter compares this with its own serial and throws away pictures from before a seek.
    q.serial = m_readSerial;
    // Waits while the queue is full; a seek or the stop takes the picture back.
    s.m_queue.pushWhenRoom(std::move(q));
}

// Decodes a packet when sound is played, and otherwise only notes where the packet ends. This
// second path also takes over when the sound fails midway, so the section's end is still found.
void PreviewReader::decodeSound(const AVPacket* packet)
{
    PreviewSession& s = m_session;
    if (m_audioDone)
        return;
    if (!s.m_soundOn || s.m_soundFailed) {
        // Only the time matters: where an untimed section ends.
        if (packet && packet->pts != AV_NOPTS_VALUE) {
            const AVStream* st = s.m_soundFormat->streams[s.m_audioIndex];
            const double t = double(packet->pts + std::max<int64_t>(packet->duration, 0)) * av_q2d(st->time_base)
                             - s.m_soundFileStart - s.m_setup.sectionStart;
            m_lastAudioEnd = std::max(m_lastAudioEnd, std::min(t, s.rangeEndOrInfinity()));
            if (t >= s.rangeEndOrInfinity())
                finishStream(false);
        }
        return;
    }
    AVCodecContext* decoder = s.m_audioDecoder.get();
    const int sent = avcodec_send_packet(decoder, packet);
    if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_EOF)
        return;
    const FramePtr frame = makeFrame();
    while (frame && avcodec_receive_frame(decoder, frame.get()) >= 0) {
        filterSound(frame.get());
        av_frame_unref(frame.get());
        if (m_audioDone || interrupted())
            break;
    }
}

void PreviewReader::filterSound(AVFrame* frame)
{
    PreviewSession& s = m_session;
    const AVRational tb = s.m_soundFormat->streams[s.m_audioIndex]->time_base;
    if (frame->best_effort_timestamp != AV_NOPTS_VALUE)
        frame->pts = frame->best_effort_timestamp;
    // The graph is tied to one input format; a stream that changes its rate, sample format or
    // channels needs a new one.
    if (m_soundFilter.isValid()
        && (frame->sample_rate != m_soundRateIn || frame->format != m_soundFormatId
            || frame->ch_layout.nb_channels != m_soundChannelsIn))
        m_soundFilter.reset();
    if (!m_soundFilter.isValid()) {
        AudioFormat source { frame->sample_rate,
                             QByteArray(av_get_sample_fmt_name(AVSampleFormat(frame->format))), frameLayoutName(frame) };
        AudioFormat target { s.m_soundRate, "s16", layoutName(s.m_soundChannels) };
        // Converts to the ring's rate and channels as 16-bit samples and applies the volume. The
        // cut at the range's end is left to writeSound().
        const QByteArray chain = buildAudioChain(volumeFactor(m_soundVolume), target, Section {}, false);
        QString error;
        if (!m_soundFilter.build(true, chain, { { "in", audioBufferArgs(source, ratioOf(tb)) } }, 1, 0, &error)) {
            logLine(AV_LOG_WARNING, "preview: no sound: %s", error.toUtf8().constData());
            s.m_soundFailed = true;
            // No sound will reach the ring any more, so the clock must not go on following it.
            s.m_clock.setAudioMaster(false);
            return;
        }
        m_soundRateIn = frame->sample_rate;
        m_soundFormatId = frame->format;
        m_soundChannelsIn = frame->ch_layout.nb_channels;
    }
    // The graph gets a reference of its own, because decodeSound() releases this frame and uses it
    // again.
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

void PreviewReader::writeSound(const AVFrame* frame)
{
    PreviewSession& s = m_session;
    if (frame->pts == AV_NOPTS_VALUE || frame->nb_samples <= 0)
        return;
    const AVRational tb = av_buffersink_get_time_base(m_soundFilter.sink());
    double t = double(frame->pts) * av_q2d(tb) - s.m_soundFileStart - s.m_setup.sectionStart;
    const double end = s.rangeEndOrInfinity();
    if (t >= end) {
        finishStream(false);
        return;
    }
    AudioRing& ring = s.m_ring;
    const int bps = ring.bytesPerSecond();
    // Cut at the range's end, down to whole sample frames. For 48000 Hz stereo, 1024 samples are
    // 4096 bytes; at 9.99609375 with the end at 10, only 0.00390625 s * 192000 = 750 bytes fit,
    // rounded down to 748.
    qint64 bytes = qint64(frame->nb_samples) * ring.frameBytes();
    if (!std::isinf(end))
        bytes = std::min<qint64>(bytes, qint64((end - t) * bps) / ring.frameBytes() * ring.frameBytes());
    const char* data = reinterpret_cast<const char*>(frame->data[0]);
    while (bytes > 0) {
        const qint64 n = ring.write(data, bytes, t);
        if (n > 0) {
            // The ring may take just a part; the rest goes in on the next round with its time
            // moved on, 19200 bytes at 192000 per second being 0.1 s.
            data += n;
            bytes -= n;
            t += double(n) / bps;
        } else if (ring.isFull() && !waitForRingRoom()) {
            return;
        }
    }
    m_lastAudioEnd = std::max(m_lastAudioEnd, t);
    // With pictures, the first one kept reports the seek; without them, the first sound does.
    if (s.m_videoIndex < 0)
        reportSeekOnce();
    if (t >= end - 1e-6)
        finishStream(false);
}

// Can be called again for a stream that is already done. Whichever stream finishes second queues
// the end mark.
void PreviewReader::finishStream(bool video)
{
    if (video) {
        if (m_videoDone)
            return;
        m_videoDone = true;
    } else {
        if (m_audioDone)
            return;
        m_audioDone = true;
        if (m_session.m_soundOn)
            m_session.m_ring.setInputEnded(true);
    }
    if (m_videoDone && m_audioDone && !m_readerDone)
        pushEnd(false);
}

void PreviewReader::drainDecoders(bool video, bool sound)
{
    PreviewSession& s = m_session;
    if (video && s.m_videoDecoder && !m_videoDone) {
        // The decoder goes first, since its last pictures still have to pass the deinterlacer; the
        // null push then makes that one give up what it holds.
        decodeVideo(nullptr);
        if (m_deinterlace && m_deinterlacer.isValid()) {
            m_deinterlacer.push(0, nullptr);
            pullDeinterlaced();
        }
    }
    if (sound && s.m_audioDecoder && !m_audioDone && s.m_soundOn && !s.m_soundFailed)
        decodeSound(nullptr);
}

void PreviewReader::pushEnd(bool error)
{
    PreviewSession& s = m_session;
    m_readerDone = true;
    // Both are marked done, so whatever is still decoded for this serial is ignored.
    m_videoDone = m_audioDone = true;
    if (s.m_soundOn)
        s.m_ring.setInputEnded(true);
    // A serial that gave no picture and no sound still has its seek answered.
    reportSeekOnce();
    FrameQueue::Item q;
    // The later of the two ends counts, within the range: pictures to 9.96 and sound to 10.02 with
    // the range's end at 10 give 10.
    q.t = std::min(std::max(m_lastVideoEnd, m_lastAudioEnd), s.rangeEndOrInfinity());
    q.serial = m_readSerial;
    q.end = true;
    q.error = error;
    s.m_queue.pushWhenRoom(std::move(q));
}

// Reports the target that was asked for, not the time of the picture found. beginSerial() clears
// the mark, so each serial it opens reports at most once.
void PreviewReader::reportSeekOnce()
{
    if (m_seekReported)
        return;
    m_seekReported = true;
    m_session.m_listener->previewSeekDone(m_readSerial, m_dropBefore);
}

// The same thread reads pictures and sound, so while it waits here no pictures are decoded either.
// On false, writeSound() drops the rest of its frame.
bool PreviewReader::waitForRingRoom()
{
    PreviewSession& s = m_session;
    for (;;) {
        if (interrupted() || s.m_soundFailed)
            return false;
        if (!s.m_ring.isFull())
            return true;
        // A paused preview that steps wants pictures, not the sound nobody
        // hears: that is dropped rather than block the way to them.
        if (m_paused && s.m_videoIndex >= 0 && s.m_queue.empty())
            return false;
        m_inbox.wait();
    }
}

} // namespace mg
