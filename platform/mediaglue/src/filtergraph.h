#pragma once

#include "avpointers.h"

#include <QByteArray>
#include <QString>

#include <vector>

struct AVFilterContext;
struct AVFilterGraph;
struct AVFrame;

namespace mg {

// One libavfilter graph from a description with labelled sources and one sink:
// "[in]...[out]" plus further sources such as "[wm]". Frames go in and out by
// reference; nothing is copied here.
class FilterGraph
{
public:
    struct Source
    {
        QByteArray label; // as written in the description, without brackets
        QByteArray args; // buffer / abuffer arguments
    };

    FilterGraph() = default;
    ~FilterGraph();
    FilterGraph(const FilterGraph&) = delete;
    FilterGraph& operator=(const FilterGraph&) = delete;

    // The sink is labelled "out". audioFrameSize > 0 makes the sink hand out
    // audio frames of exactly that many samples (the last one may be short).
    bool build(bool audio, const QByteArray& description, const std::vector<Source>& sources, int threads,
               int audioFrameSize, QString* error);
    void reset();
    bool isValid() const { return m_graph != nullptr; }

    // Takes the frame's reference (the frame is left empty); null ends the source.
    int push(int source, AVFrame* frame);
    // Ends the source at that time (in its time base): the time the last
    // frame lasts to, so that a rate filter keeps it.
    int close(int source, long long pts);
    // 0 with a frame, AVERROR(EAGAIN) when more input is needed, AVERROR_EOF at the end.
    int pull(AVFrame* frame);

    // Gives the running filters named so (instance or filter name) a new
    // value of a setting; false when none of them takes it.
    bool command(const char* target, const char* setting, const QByteArray& value);

    AVFilterContext* sink() const { return m_sink; }

private:
    FilterGraphPtr m_graph;
    std::vector<AVFilterContext*> m_sources;
    AVFilterContext* m_sink = nullptr;
};

} // namespace mg
