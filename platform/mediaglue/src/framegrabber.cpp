#include "framegrabber.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace mg {

namespace {

// Enough for the reorder delay of any common codec after a key frame.
constexpr int MaxVideoPackets = 60;
// Other streams are discarded while grabbing, but some demuxers still return them.
constexpr int MaxPackets = 600;

} // namespace

FrameGrabber::~FrameGrabber() = default;

bool FrameGrabber::open(AVFormatContext* format, int streamIndex)
{
    if (!format || streamIndex < 0 || streamIndex >= int(format->nb_streams))
        return false;
    const AVStream* st = format->streams[streamIndex];
    const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
    if (!codec)
        return false;
    m_decoder.reset(avcodec_alloc_context3(codec));
    m_packet = makePacket();
    m_frame = makeFrame();
    if (!m_decoder || !m_packet || !m_frame)
        return false;
    if (avcodec_parameters_to_context(m_decoder.get(), st->codecpar) < 0)
        return false;
    m_decoder->pkt_timebase = st->time_base;
    // One picture: frame threads would only add their start-up delay.
    m_decoder->thread_count = 1;
    m_decoder->thread_type = FF_THREAD_SLICE;
    if (avcodec_open2(m_decoder.get(), codec, nullptr) < 0)
        return false;
    m_format = format;
    m_stream = streamIndex;
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (int(i) != streamIndex)
            format->streams[i]->discard = AVDISCARD_ALL;
    return true;
}

bool FrameGrabber::seek(double seconds)
{
    int64_t target = int64_t(seconds * AV_TIME_BASE);
    if (m_format->start_time != AV_NOPTS_VALUE)
        target += m_format->start_time;
    return avformat_seek_file(m_format, -1, INT64_MIN, target, target, 0) >= 0;
}

bool FrameGrabber::receive(long long notBefore)
{
    while (avcodec_receive_frame(m_decoder.get(), m_frame.get()) >= 0) {
        const int64_t t = m_frame->best_effort_timestamp;
        // Pictures that display before the key frame depend on what the seek skipped.
        if (notBefore == AV_NOPTS_VALUE || t == AV_NOPTS_VALUE || t >= notBefore)
            return true;
        av_frame_unref(m_frame.get());
    }
    return false;
}

const AVFrame* FrameGrabber::grab(double seconds)
{
    if (!m_decoder)
        return nullptr;
    av_frame_unref(m_frame.get());
    avcodec_flush_buffers(m_decoder.get());
    if (seconds >= 0)
        seek(seconds);

    int64_t keyTime = AV_NOPTS_VALUE;
    int videoPackets = 0;
    for (int packets = 0; packets < MaxPackets && videoPackets < MaxVideoPackets; ++packets) {
        if (av_read_frame(m_format, m_packet.get()) < 0)
            break;
        if (m_packet->stream_index != m_stream) {
            av_packet_unref(m_packet.get());
            continue;
        }
        ++videoPackets;
        if (keyTime == AV_NOPTS_VALUE && (m_packet->flags & AV_PKT_FLAG_KEY))
            keyTime = m_packet->pts != AV_NOPTS_VALUE ? m_packet->pts : m_packet->dts;
        const int sent = avcodec_send_packet(m_decoder.get(), m_packet.get());
        av_packet_unref(m_packet.get());
        if (sent < 0 && sent != AVERROR(EAGAIN))
            continue; // a damaged packet; the next one may decode
        if (receive(keyTime))
            return m_frame.get();
    }
    // Short files and reorder delays: what the decoder still holds.
    avcodec_send_packet(m_decoder.get(), nullptr);
    if (receive(keyTime))
        return m_frame.get();
    return nullptr;
}

} // namespace mg
