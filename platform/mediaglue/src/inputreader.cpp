/*
 * Opens a media source, plus a second one when the audio comes from a separate title track, and
 * hands out the packets of the chosen streams. open picks the streams, opens their decoders, works
 * out the section's start and length and seeks there; read then delivers one packet per call until
 * AVERROR_EOF. A Stream points back to the Source whose context owns its AVStream, so the sources
 * must live as long as the streams are used. Both sources are kept in step by the time of the last
 * packet taken from each.
 */
#include "inputreader.h"

#include "avlog.h"
#include "mediaglue_records.h"
#include "mgtext.h"
#include "streams.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
}

namespace mg {

namespace {

constexpr std::chrono::seconds OpenTimeout(60);

const char* kindName(int kind)
{
    static const char* const Names[] = { "video", "audio", "subtitle" };
    // Indexed by Kind, so the names must stay in the order of that enum.
    return Names[kind];
}

} // namespace

struct InputReader::Source
{
    InputSource input;
    QString address;
    bool ended = false;
    // Minus infinity makes a source that has not been read yet count as the one behind, so it gets
    // its turn early.
    double lastTime = -std::numeric_limits<double>::infinity();
    long long startTime = 0; // AV_TIME_BASE units
};

InputReader::InputReader() = default;

InputReader::~InputReader() = default;

bool InputReader::openSource(Source* source, const QString& address, QString* error)
{
    source->address = address;
    source->input.setCancelFlag(m_options.cancel);
    if (!source->input.open(Address::parse(address), OpenTimeout)) {
        *error = source->input.errorText();
        return false;
    }
    source->input.clearDeadline();
    AVFormatContext* f = source->input.format();
    source->startTime = f->start_time != AV_NOPTS_VALUE ? f->start_time : 0;
    // Everything is discarded at first; openDecoder switches a stream back on once its decoder
    // works, so the demuxer can skip the rest.
    for (unsigned i = 0; i < f->nb_streams; ++i)
        f->streams[i]->discard = AVDISCARD_ALL;
    return true;
}

bool InputReader::openDecoder(Kind kind, QString* error)
{
    Stream& s = m_streams[kind];
    const AVCodecParameters* par = s.stream->codecpar;
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    if (!codec) {
        *error = QStringLiteral("no %1 decoder for %2 in this build")
                     .arg(QLatin1String(kindName(kind)), QString::fromUtf8(avcodec_get_name(par->codec_id)));
        return false;
    }
    s.decoder.reset(avcodec_alloc_context3(codec));
    if (!s.decoder || avcodec_parameters_to_context(s.decoder.get(), par) < 0) {
        *error = QStringLiteral("out of memory");
        return false;
    }
    // Tells the decoder the unit of the packet timestamps, which the codec parameters do not
    // carry.
    s.decoder->pkt_timebase = s.stream->time_base;
    // At least one thread is asked for, because 0 would let libavcodec choose the number itself.
    s.decoder->thread_count = kind == Subtitle ? 1 : std::max(m_options.threads, 1);
    routeCodecLogs(s.decoder.get(), m_options.log);
    const int ret = avcodec_open2(s.decoder.get(), codec, nullptr);
    if (ret < 0) {
        *error = QStringLiteral("cannot open the %1 decoder %2: %3")
                     .arg(QLatin1String(kindName(kind)), QString::fromUtf8(codec->name), avError(ret));
        return false;
    }
    s.stream->discard = AVDISCARD_DEFAULT;
    // The source's start in the stream's own units, which read subtracts from timestamps: a start
    // of 1.4 s at a time base of 1/90000 is 126000.
    s.zero = av_rescale_q(s.source->startTime, AVRational { 1, AV_TIME_BASE }, s.stream->time_base);
    return true;
}

bool InputReader::open(const CIInput& input, const Options& options, QString* error)
{
    m_options = options;
    const AVFileMediaInfo& info = input.mediaInfo;
    const QString address = mgPathText(input.path);
    m_main = std::make_unique<Source>();
    if (!openSource(m_main.get(), address, error))
        return false;
    AVFormatContext* f = m_main->input.format();

    if (options.video && info.video_count != 0) {
        const int v = chooseVideoStream(f, input.videoStream);
        // The decoder slot stays empty here and is filled by openDecoder further down.
        if (v >= 0)
            m_streams[Video] = Stream { f->streams[v], {}, m_main.get() };
    }

    const TrackChoice audio = options.audio ? chosenAudio(input) : TrackChoice {};
    if (audio.from == TrackChoice::TitleTrack) {
        m_track = std::make_unique<Source>();
        if (!openSource(m_track.get(), audio.file, error))
            return false;
        AVFormatContext* t = m_track->input.format();
        const int a = titleTrackAudioStream(t);
        if (a >= 0)
            m_streams[Audio] = Stream { t->streams[a], {}, m_track.get() };
    } else if (audio.from == TrackChoice::Source) {
        const int a = findListedStream(f, AVMEDIA_TYPE_AUDIO, audio.index, audio.id, audio.idKnown);
        if (a >= 0)
            m_streams[Audio] = Stream { f->streams[a], {}, m_main.get() };
    }
    if (options.audio && !m_streams[Audio].stream && !audio.missing.isEmpty())
        logLine(AV_LOG_WARNING, "%s: %s; no audio is taken", address.toUtf8().constData(),
                audio.missing.toUtf8().constData());

    const TrackChoice subtitle = options.subtitles && options.video ? chosenSubtitle(input) : TrackChoice {};
    if (subtitle.from == TrackChoice::Source) {
        const int t = findListedStream(f, AVMEDIA_TYPE_SUBTITLE, subtitle.index, subtitle.id, subtitle.idKnown);
        if (t >= 0)
            m_streams[Subtitle] = Stream { f->streams[t], {}, m_main.get() };
        else
            logLine(AV_LOG_WARNING, "%s: %s; no subtitles are shown", address.toUtf8().constData(),
                    subtitle.missing.toUtf8().constData());
    }

    for (int k = 0; k < KindCount; ++k) {
        if (!m_streams[k].stream)
            continue;
        QString reason;
        if (!openDecoder(Kind(k), &reason)) {
            // A failing video or audio decoder fails the whole open. A failing subtitle decoder
            // costs only a warning, and its slot is cleared so that read passes over its packets.
            if (k != Subtitle) {
                *error = QStringLiteral("%1: %2").arg(address, reason);
                return false;
            }
            logLine(AV_LOG_WARNING, "%s: %s; no subtitles are shown", address.toUtf8().constData(),
                    reason.toUtf8().constData());
            m_streams[k] = Stream {};
        }
    }

    // Trim times count from the offset of the track within the file: offset 120 and trim start 10
    // begin at 130 s. Values that are not finite count as 0, and the sum is never negative.
    m_start = std::max(0.0, (std::isfinite(input.trimOffset) ? input.trimOffset : 0.0)
                                + (std::isfinite(input.trimStart) ? std::max(input.trimStart, 0.0) : 0.0));
    const double trimStart = std::isfinite(input.trimStart) ? std::max(input.trimStart, 0.0) : 0.0;
    // A positive offset means that other material may follow in the same file, so without a set
    // length the known duration must bound the section: duration 200 with trim start 10 leaves 190
    // s.
    const bool section = std::isfinite(input.trimOffset) && input.trimOffset > 0;
    // Lengths under half a second count as not set.
    if (std::isfinite(input.trimLength) && input.trimLength >= 0.5)
        m_length = input.trimLength;
    else if (section && info.duration > 0 && std::isfinite(info.duration))
        m_length = std::max(info.duration - trimStart, 0.0); // a track of a longer file
    else
        m_length = -1.0; // to the end: a duration from the probe may be an estimate
    seekAll();
    return true;
}

void InputReader::seekAll()
{
    if (m_start <= 0)
        return;
    for (Source* s : { m_main.get(), m_track.get() }) {
        if (!s)
            continue;
        // Container timestamps need not begin at 0, so the source's own start is added: 10 s with
        // a start of 1.4 s gives 11400000. Passing the target as the upper limit too makes the
        // seek land at or before it, so read can deliver packets from before m_start.
        const int64_t target = int64_t(m_start * AV_TIME_BASE) + s->startTime;
        if (avformat_seek_file(s->input.format(), -1, INT64_MIN, target, target, 0) < 0)
            logLine(AV_LOG_WARNING, "%s: cannot seek to %.3f s; reading from the start",
                    s->address.toUtf8().constData(), m_start);
    }
}

// Stops delivery of this stream but leaves its decoder open. Once a source has no unfinished
// stream left, read stops reading it.
void InputReader::finish(Kind kind)
{
    m_streams[kind].done = true;
}

int InputReader::read(AVPacket* packet, Kind* kind)
{
    for (;;) {
        // Two sources are read in step: always the one that is behind.
        Source* next = nullptr;
        for (Source* s : { m_main.get(), m_track.get() }) {
            if (!s || s->ended)
                continue;
            bool wanted = false;
            for (const Stream& st : m_streams)
                wanted = wanted || (st.source == s && st.stream && !st.done);
            // Without this a source with nothing left to deliver would be read to its end for no
            // result.
            if (!wanted) {
                s->ended = true;
                continue;
            }
            // On equal times the main source goes first, as it is looked at first.
            if (!next || s->lastTime < next->lastTime)
                next = s;
        }
        if (!next)
            return AVERROR_EOF;

        const int ret = av_read_frame(next->input.format(), packet);
        // No packet is ready yet; the loop chooses a source again and retries.
        if (ret == AVERROR(EAGAIN))
            continue;
        if (ret < 0) {
            // A cancelled read also comes back as an error, so the flag is looked at before the
            // error is logged as a read failure.
            if (m_options.cancel && m_options.cancel->load())
                return AVERROR_EXIT;
            if (ret != AVERROR_EOF)
                logLine(AV_LOG_WARNING, "%s: read error (%s); the rest of it is left out",
                        next->address.toUtf8().constData(), avError(ret).toUtf8().constData());
            // An error ends this source alone; the other one is still read to its end.
            next->ended = true;
            continue;
        }
        for (int k = 0; k < KindCount; ++k) {
            const Stream& st = m_streams[k];
            // Both sources number their streams from 0, so the source must match as well as the
            // index.
            if (st.source != next || !st.stream || st.done || packet->stream_index != st.stream->index)
                continue;
            // Decoding times rise in reading order, while presentation times jump about with
            // B-frames. A packet with neither leaves lastTime as it was.
            const int64_t t = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
            if (t != AV_NOPTS_VALUE)
                next->lastTime = (t - st.zero) * av_q2d(st.stream->time_base);
            *kind = Kind(k);
            return 0;
        }
        // Nobody wants this packet, so its buffer is released before the next read reuses the
        // structure.
        av_packet_unref(packet);
    }
}

QString InputReader::describe(Kind kind) const
{
    const Stream& s = m_streams[kind];
    if (!s.stream)
        return QStringLiteral("no %1").arg(QLatin1String(kindName(kind)));
    const AVCodecParameters* par = s.stream->codecpar;
    QString text = QStringLiteral("%1 stream #%2 (id %3) %4").arg(QLatin1String(kindName(kind))).arg(s.stream->index).arg(s.stream->id).arg(QString::fromUtf8(avcodec_get_name(par->codec_id)));
    if (kind == Video)
        text += QStringLiteral(" %1x%2").arg(par->width).arg(par->height);
    else if (kind == Audio)
        text += QStringLiteral(" %1 Hz, %2 channels").arg(par->sample_rate).arg(par->ch_layout.nb_channels);
    // The address is added only for audio from the separate title track.
    if (s.source == m_track.get())
        text += QStringLiteral(" from %1").arg(s.source->address);
    return text;
}

} // namespace mg
