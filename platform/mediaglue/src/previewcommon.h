#pragma once

// What the preview session's parts (control, reader, presenter) share.

#include <QByteArray>

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

#include <pthread.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
}

namespace mg::preview {

constexpr double RingSeconds = 0.5;
// How soon a source that had nothing yet (EAGAIN) is asked again.
constexpr auto WaitSlice = std::chrono::milliseconds(10);
constexpr auto OpenTimeout = std::chrono::seconds(30);
// A picture this many frame times behind the clock is skipped when the next
// one is ready.
constexpr double LateFrames = 2.0;
// How far before its target a seek in a source without an index starts.
constexpr double StreamSeekLead = 1.0;

inline const double Infinity = std::numeric_limits<double>::infinity();

// The steady clock's time that many seconds from now (now itself for none or fewer).
inline std::chrono::steady_clock::time_point secondsFromNow(double seconds)
{
    using Steady = std::chrono::steady_clock;
    return Steady::now() + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(std::max(0.0, seconds)));
}

inline void nameThread(const char* name)
{
    pthread_setname_np(pthread_self(), name);
}

inline QByteArray pixelFormatName(int format)
{
    const char* name = av_get_pix_fmt_name(AVPixelFormat(format));
    return name ? QByteArray(name) : QByteArray("yuv420p");
}

inline int decoderThreads()
{
    const unsigned cores = std::thread::hardware_concurrency();
    return int(std::clamp(cores, 1u, 4u));
}

inline double startSeconds(const AVFormatContext* fmt)
{
    return fmt->start_time != AV_NOPTS_VALUE ? double(fmt->start_time) / AV_TIME_BASE : 0.0;
}

inline QByteArray layoutName(int channels)
{
    AVChannelLayout layout;
    av_channel_layout_default(&layout, channels);
    char text[64] = {};
    av_channel_layout_describe(&layout, text, sizeof text);
    av_channel_layout_uninit(&layout);
    return QByteArray(text);
}

inline QByteArray frameLayoutName(const AVFrame* frame)
{
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        return layoutName(frame->ch_layout.nb_channels);
    char text[128] = {};
    av_channel_layout_describe(&frame->ch_layout, text, sizeof text);
    return QByteArray(text);
}

} // namespace mg::preview
