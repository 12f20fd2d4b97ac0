#pragma once

#include "avpointers.h"
#include "inputsource.h"

#include <QString>

#include <atomic>
#include <memory>

struct AVCodecContext;
struct AVFormatContext;
struct AVPacket;
struct AVStream;
struct CIInput;

namespace mg {

class LogSink;

// The streams of one input record that a conversion reads: its video, its
// chosen audio (from the source itself or from a title-track file) and its
// chosen subtitles, found by their container ids, each with an opened decoder,
// and the section of the source the record names.
class InputReader
{
public:
    enum Kind { Video = 0,
                Audio = 1,
                Subtitle = 2,
                KindCount = 3 };

    struct Options
    {
        bool video = true;
        bool audio = true;
        bool subtitles = true;
        int threads = 1;
        const std::atomic<bool>* cancel = nullptr;
        LogSink* log = nullptr;
    };

    InputReader();
    ~InputReader();
    InputReader(const InputReader&) = delete;
    InputReader& operator=(const InputReader&) = delete;

    bool open(const CIInput& input, const Options& options, QString* error);

    bool has(Kind kind) const { return m_streams[kind].stream != nullptr; }
    AVStream* stream(Kind kind) const { return m_streams[kind].stream; }
    AVCodecContext* decoder(Kind kind) const { return m_streams[kind].decoder.get(); }
    // The time the stream's source counts from, in the stream's time base:
    // frame times minus this are seconds into the source.
    long long zeroTime(Kind kind) const { return m_streams[kind].zero; }

    // Where the section starts in the source and how long it is (negative:
    // to the end of the source), in seconds. Untrimmed files are read to their
    // end; a section inside a file (a CUE track) ends where its record says.
    double sectionStart() const { return m_start; }
    double sectionLength() const { return m_length; }

    // The next packet of a chosen stream: 0, AVERROR_EOF when every source is
    // read, or another error (a read error ends that source, with a log line).
    int read(AVPacket* packet, Kind* kind);
    // No more packets of this stream are wanted.
    void finish(Kind kind);

    QString describe(Kind kind) const;

private:
    struct Source;
    struct Stream
    {
        AVStream* stream = nullptr;
        CodecContextPtr decoder;
        Source* source = nullptr;
        long long zero = 0;
        bool done = false;
    };

    bool openSource(Source* source, const QString& address, QString* error);
    bool openDecoder(Kind kind, QString* error);
    void seekAll();

    std::unique_ptr<Source> m_main;
    std::unique_ptr<Source> m_track;
    Stream m_streams[KindCount];
    Options m_options;
    double m_start = 0.0;
    double m_length = -1.0;
};

} // namespace mg
