#pragma once

#include "avpointers.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;

namespace mg {

// Decodes single pictures of one video stream of an opened source, reading a
// bounded number of packets for each.
class FrameGrabber
{
public:
    FrameGrabber() = default;
    ~FrameGrabber();
    FrameGrabber(const FrameGrabber&) = delete;
    FrameGrabber& operator=(const FrameGrabber&) = delete;

    bool open(AVFormatContext* format, int streamIndex);

    // The first picture at or after the key frame before `seconds` (from the
    // source's start); a negative time decodes the next picture from where the
    // demuxer stands. Null when none came within the packet budget. The frame
    // stays valid until the next call.
    const AVFrame* grab(double seconds);

private:
    bool seek(double seconds);
    bool receive(long long notBefore);

    AVFormatContext* m_format = nullptr;
    CodecContextPtr m_decoder;
    PacketPtr m_packet;
    FramePtr m_frame;
    int m_stream = -1;
};

} // namespace mg
