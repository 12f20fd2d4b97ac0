/*
 * Ties the parts of the preview together: the opened sources and decoders, the reader and
 * presenter threads, the sound output and the clock. open() must succeed before start() does
 * anything; start() creates the threads, and the control calls then pass each change on to them.
 * Pictures travel from the reader through the queue to the presenter, sound through the ring to
 * the output, which calls readAudio() and thereby moves the clock. Each seek raises a serial that
 * tells new pictures from those before it. stop() ends the threads but keeps the presenter, so its
 * figures and last picture can still be asked for.
 */
#include "previewsession.h"

#include "previewcommon.h"

#include "address.h"
#include "agraph.h"
#include "audioout.h"
#include "avlog.h"
#include "frameimage.h"
#include "previewlistener.h"
#include "previewpresenter.h"
#include "previewreader.h"
#include "previewrenderer.h"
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

// The listener is kept as a bare pointer, also inside the log's callback, so it must outlive the
// session.
PreviewSession::PreviewSession(const PreviewSetup& setup, PreviewListener* listener)
    : m_setup(setup)
    , m_listener(listener)
    , m_log([listener] { listener->previewLogged(); })
    , m_edits(setup.edits)
{
}

// The threads must be gone before the queue and the decoders they use are freed. The log is
// unrouted last because the decoders were opened with their messages going to it.
PreviewSession::~PreviewSession()
{
    stop();
    m_presenter.reset();
    m_queue.clear();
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
    // Held locally until everything has worked: on a failure the context frees itself and *decoder
    // is left as it was.
    CodecContextPtr ctx(avcodec_alloc_context3(codec));
    if (!ctx) {
        *error = QStringLiteral("out of memory");
        return false;
    }
    int ret = avcodec_parameters_to_context(ctx.get(), stream->codecpar);
    // The stream parameters do not include the time base, so the decoder has to be told the unit
    // of its packets' timestamps separately, before it is opened.
    ctx->pkt_timebase = stream->time_base;
    ctx->thread_count = threads;
    // Before avcodec_open2(), so that what the decoder says while opening reaches the session's
    // log too.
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

// A picture stream whose decoder fails ends the opening, while trouble with the sound is logged
// and the preview goes on without it. Having neither is an error. m_opened is set at the very end,
// so a failed open() leaves start() and renderStill() without effect.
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
    // The time limit was for the opening. From here on m_cancel, which stop() sets, is what breaks
    // off a read that hangs.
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
            m_videoTimeBase = ratioOf(st->time_base);
            m_videoRotation = displayRotation(st);
            // 25 pictures a second give 0.04 s. The clamp keeps odd rates usable: one picture in 5
            // s counts as 1 s, and 90000 a second as 0.001 s. With no known rate the member keeps
            // its value.
            const AVRational rate = av_guess_frame_rate(fmt, st, nullptr);
            if (rate.num > 0 && rate.den > 0)
                m_frameDuration = std::clamp(av_q2d(av_inv_q(rate)), 0.001, 1.0);
        }
    }

    // The sound comes from the picture's own file unless a separate one is set below. Each file
    // has its own start time, hence the second start value.
    m_soundFormat = fmt;
    m_soundFileStart = m_fileStart;
    // A separate sound file goes before a chosen stream: audioStream is not looked at when an
    // address is given, even if that file cannot be read.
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

    // Unused streams are dropped by the demuxer. The audio index protects a stream here just when
    // the sound is in this file: with a separate sound file, index 1 means that file's stream 1,
    // and stream 1 of this one is still discarded.
    for (unsigned i = 0; i < fmt->nb_streams; ++i)
        if (int(i) != m_videoIndex && !(m_soundFormat == fmt && int(i) == m_audioIndex))
            fmt->streams[i]->discard = AVDISCARD_ALL;
    if (m_soundSource)
        for (unsigned i = 0; i < m_soundFormat->nb_streams; ++i)
            if (int(i) != m_audioIndex)
                m_soundFormat->streams[i]->discard = AVDISCARD_ALL;

    // The edits must make a picture before anything starts.
    if (m_videoIndex >= 0) {
        // Sends one frame with the stream's size and format through a renderer of its own; its
        // contents do not matter, just whether an image comes out. A stream that does not state
        // its size or format skips the test.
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
            PreviewRenderer check(m_videoTimeBase, m_videoRotation);
            const bool made =
                ok && !check.render(probe.get(), m_setup.edits, m_setup.renderHint, m_setup.renderHint).isNull();
            if (!made)
                return fail(QStringLiteral("the pictures of %1 cannot be made for the screen").arg(m_setup.address));
        }
    }
    m_opened = true;
    return true;
}

// For frames of the main source: a timestamp of 900000 at 1/90000 is 10 s, and with a file start
// of 1 s and a section start of 4 s the result is 5 s. A frame without a timestamp gives NaN,
// which fails every ordinary comparison, so callers have to test for it.
double PreviewSession::frameTime(const AVFrame* frame, AVRational timeBase) const
{
    const int64_t ts = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
    if (ts == AV_NOPTS_VALUE)
        return std::numeric_limits<double>::quiet_NaN();
    return double(ts) * av_q2d(timeBase) - m_fileStart - m_setup.sectionStart;
}

double PreviewSession::rangeEndOrInfinity() const
{
    // Zero or less means that no end was set; infinity lets callers compare without a special
    // case.
    return m_setup.rangeEnd > 0 ? m_setup.rangeEnd : Infinity;
}

// Called once start() has settled the sound, since the text depends on m_soundOn and on the format
// the output chose.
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
    // Does nothing without a successful open(), nor while a reader exists, so a second call cannot
    // replace running threads.
    if (!m_opened || m_reader)
        return;
    m_position = position;
    m_soundOn = false;
    if (m_audioDecoder) {
        m_audioOut = AudioOut::create();
        AudioOut::Format wanted { m_audioDecoder->sample_rate, m_audioDecoder->ch_layout.nb_channels };
        AudioOut::Format chosen;
        if (m_audioOut && m_audioOut->open(wanted, &chosen) && chosen.sampleRate > 0 && chosen.channels > 0) {
            // The output may choose another format than the decoder's, such as 48000 Hz for a
            // 44100 Hz stream; the ring is laid out for the chosen one.
            m_soundRate = chosen.sampleRate;
            m_soundChannels = chosen.channels;
            m_ring.configure(m_soundRate, m_soundChannels, RingSeconds);
            m_soundOn = true;
        } else {
            // From here the preview runs as one without sound. The stream is discarded just when
            // there is video in the same file; a source with sound alone keeps it, or nothing
            // would be left to read.
            m_audioOut.reset();
            // Nobody hears it: its packets need not even be read.
            if (m_videoIndex >= 0 && m_soundFormat == m_source.format())
                m_soundFormat->streams[m_audioIndex]->discard = AVDISCARD_ALL;
        }
    }
    logHeader();

    m_clock.setAudioMaster(m_soundOn);
    m_clock.reset(position);
    m_serial = 0;
    m_paused = pauseAfterFirst;
    m_queue.restart(m_serial);
    if (!pauseAfterFirst)
        m_clock.resume();
    // Both exist before the output starts: it wakes them.
    m_reader = std::make_unique<PreviewReader>(*this);
    m_presenter = std::make_unique<PreviewPresenter>(*this);
    // A picture taken may be what a paused reader waits for (see its sound wait).
    m_presenter->setTakenHook([this] { m_reader->wake(); });
    m_reader->setPaused(pauseAfterFirst);
    if (m_soundOn) {
        // The output may ask for sound as soon as it starts, so the ring has its position first.
        // For a paused start the output is started and suspended at once, which leaves resume()
        // with nothing special to do.
        m_ring.reset(position);
        m_audioOut->start(this);
        if (pauseAfterFirst)
            m_audioOut->suspend();
    }
    m_startedAt = std::chrono::steady_clock::now();
    m_presenter->start(m_serial, position, pauseAfterFirst, m_edits);
    m_reader->start(m_serial, position);
}

void PreviewSession::pause()
{
    if (!m_presenter || m_paused)
        return;
    m_paused = true;
    m_clock.pause();
    m_presenter->pause();
    m_reader->setPaused(true);
    if (m_audioOut)
        m_audioOut->suspend();
}

void PreviewSession::resume()
{
    // A start with pauseAfterFirst also sets m_paused, so this is what sets such a preview going.
    if (!m_presenter || !m_paused)
        return;
    m_paused = false;
    m_presenter->resume();
    m_reader->setPaused(false);
    // Done while the clock still stands and the output is suspended: with the clock at 10.2 s and
    // sound waiting from 10.0 s, the first 0.2 s are dropped before anything is heard.
    if (m_soundOn) {
        // Steps while paused moved the pictures past the sound that waits.
        m_ring.discardBefore(m_clock.now());
    }
    m_clock.resume();
    if (m_audioOut)
        m_audioOut->resume();
}

int PreviewSession::seek(double position)
{
    const double end = rangeEndOrInfinity();
    position = std::max(position, m_setup.rangeStart);
    // A target at or past the end moves to the last picture: with a range of 5 to 20 s and 0.04 s
    // a picture, 30 becomes 19.96. The outer max keeps a range shorter than one picture from
    // giving a target before its start.
    if (position >= end)
        position = std::max(m_setup.rangeStart, end - m_frameDuration);
    const int serial = ++m_serial;
    if (!m_presenter)
        return serial;
    // The presenter hears first: whatever of the new serial it then finds in
    // the queue, it knows to wait for.
    m_presenter->seek(serial, position);
    m_queue.restart(serial);
    m_clock.reset(position);
    m_position = position;
    if (m_soundOn)
        m_ring.reset(position);
    // Last, once the queue, the clock and the ring are set for the new serial; pictures or sound
    // the reader delivered earlier would be caught by those resets.
    m_reader->seek(serial, position);
    return serial;
}

void PreviewSession::step()
{
    if (m_presenter && m_paused)
        m_presenter->step();
}

void PreviewSession::setEdits(const PreviewEdits& edits)
{
    // Kept even before start(), which hands them to the presenter, and used by renderStill() as
    // well.
    m_edits = edits;
    if (!m_presenter)
        return;
    m_presenter->setEdits(edits);
    // The reader needs just these two, as it does the volume and the deinterlacing itself before
    // anything is queued.
    m_reader->setEdits(edits.volume(), edits.deinterlace());
}

bool PreviewSession::requestSnapshot()
{
    // The answer tells whether there is video at all; the picture itself is fetched later with
    // takeSnapshot().
    if (m_videoIndex < 0)
        return false;
    if (m_presenter)
        m_presenter->requestSnapshot();
    return true;
}

void PreviewSession::stop()
{
    // Both come before any waiting for threads: the flag breaks off a blocked read, and the closed
    // queue releases a thread waiting at it.
    m_cancel = true;
    m_queue.close();
    // The output first: it reads the ring and the clock until it has stopped.
    if (m_audioOut)
        m_audioOut->stop();
    // The destructor calls stop() again; by then the reader is gone, so the summary is logged
    // once.
    const bool ran = m_reader != nullptr;
    // The presenter first: with the queue closed it has nothing to wait in.
    if (m_presenter)
        m_presenter->stop();
    if (m_reader)
        m_reader->stop();
    m_audioOut.reset();
    if (ran) {
        const Stats s = stats();
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - m_startedAt).count();
        m_log.note(QStringLiteral("preview: %1 pictures shown, %2 skipped as late, stopped at %3 s after %4 s; "
                                  "%5 pictures made, %6 filter graphs built")
                       .arg(s.shown)
                       .arg(s.dropped)
                       .arg(position(), 0, 'f', 2)
                       .arg(wall, 0, 'f', 2)
                       .arg(s.renders)
                       .arg(s.builds));
    }
    // The output's callbacks and the presenter's hook both use the reader, so it goes after they
    // have stopped. The presenter stays for stats() and lastPicture().
    m_reader.reset();
}

PreviewSession::Stats PreviewSession::stats() const
{
    if (!m_presenter)
        return Stats {};
    const PreviewPresenter::Stats p = m_presenter->stats();
    return Stats { p.shown, p.dropped, p.renders, p.builds };
}

bool PreviewSession::takePicture(int serial, QImage* render, QImage* original, double* t)
{
    return m_presenter && m_presenter->takePicture(serial, render, original, t);
}

bool PreviewSession::takeSnapshot(QImage* picture, double* t)
{
    return m_presenter && m_presenter->takeSnapshot(picture, t);
}

AVFrame* PreviewSession::lastPicture(double* t) const
{
    // Answers after stop() alone, when there is a presenter but no reader: its thread no longer
    // changes the last picture. The caller owns the returned clone.
    if (!m_presenter || m_reader || !m_presenter->lastSource())
        return nullptr;
    *t = m_presenter->lastTime();
    return av_frame_clone(m_presenter->lastSource());
}

bool PreviewSession::renderStill(const AVFrame* source, QImage* render, QImage* original)
{
    if (!m_opened || m_videoIndex < 0 || !source)
        return false;
    // Renderers of its own, so the presenter's graph is not touched, and two of them because an
    // edited and a plain picture need different graphs. The result speaks for the edited picture;
    // *original is written just when source pictures are wanted.
    PreviewRenderer renderer(m_videoTimeBase, m_videoRotation);
    *render = renderer.render(source, m_edits, m_setup.renderHint, m_setup.renderHint);
    if (m_setup.sourcePictures) {
        PreviewRenderer plain(m_videoTimeBase, m_videoRotation);
        *original = plain.renderPlain(source, m_setup.sourceHint);
    }
    return !render->isNull();
}

// --- sound (the output's thread) ---------------------------------------------

qint64 PreviewSession::readAudio(char* data, qint64 max, qint64 latencyBytes)
{
    double t = 0.0;
    const qint64 n = m_ring.read(data, max, &t);
    if (n > 0) {
        // The bytes just read are not audible yet. At 192000 bytes a second, a latency of 19200
        // bytes sets the clock 0.1 s before the time the ring gave.
        m_clock.audioHeard(t - double(latencyBytes) / m_ring.bytesPerSecond());
        // Room in the ring for the reader; the clock moved for the presenter.
        wakeThreads();
        return n;
    }
    // An empty ring is not yet the end: 0 means that the reader is behind, -1 that no more sound
    // will come. The clock is told, as no later read will move it.
    if (m_ring.isDrained()) {
        m_clock.audioFinished();
        return -1;
    }
    return 0;
}

// Uses both pointers unchecked. That holds because start() creates them before the output starts
// and stop() ends the output before the reader is freed.
void PreviewSession::wakeThreads()
{
    m_reader->wake();
    m_presenter->wake();
}

void PreviewSession::audioFailed()
{
    // Without the output nothing would move a clock led by sound, so it gives up that role. The
    // threads are woken after both changes, so a reader waiting for room in the ring looks again
    // and finds them.
    m_clock.setAudioMaster(false);
    m_soundFailed = true;
    wakeThreads();
}

} // namespace mg
