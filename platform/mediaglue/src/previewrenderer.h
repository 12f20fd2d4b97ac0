#pragma once

#include "avpointers.h"
#include "filtergraph.h"
#include "previewedits.h"
#include "vgraph.h"

#include <QImage>
#include <QSize>

struct AVFrame;

namespace mg {

// Makes the preview's pictures: one filter graph for the edits, kept while
// they stay; a change of the colour effects alone reaches the running graph
// as commands. Used from one thread at a time.
class PreviewRenderer
{
public:
    // What the filters are told of the source's pictures beyond each frame's own:
    // the stream's time base and the turn it is displayed with.
    PreviewRenderer(Ratio timeBase, int rotation)
        : m_timeBase(timeBase)
        , m_rotation(rotation) {}

    // The picture at `frame` size with the edits; the rectangles of the edits
    // are measured in pictures of `reference` size. Null when it cannot be made.
    QImage render(const AVFrame* source, const PreviewEdits& edits, const QSize& frame, const QSize& reference);
    // The source's picture at that size, without edits.
    QImage renderPlain(const AVFrame* source, const QSize& size);
    void reset();

    // What the filters are told of pictures like this one.
    static VideoSource pictureSource(const AVFrame* frame, Ratio timeBase, int rotation);
    int renders() const { return m_renders; }
    int builds() const { return m_builds; }

private:
    bool build(const AVFrame* source, const PreviewEdits& edits, const QSize& frame, const QSize& reference,
               bool plain);
    // The edits differ from the graph's in the colour values only, and the graph can take them.
    bool takesAsCommands(const PreviewEdits& edits) const;
    bool sendColour(const EqValues& values);
    QImage run(const AVFrame* source);
    AVFrame* watermarkFrame(const PreviewEdits& edits, const QSize& size);

    const Ratio m_timeBase;
    const int m_rotation;
    FilterGraph m_graph;
    PreviewEdits m_edits; // what the graph was built with
    EqValues m_colour; // the colour values it runs with
    bool m_hasEq = false;
    bool m_hasHue = false;
    bool m_plain = false;
    QSize m_frame;
    QSize m_reference;
    int m_width = 0;
    int m_height = 0;
    int m_format = -1;
    long long m_nextPts = 0;
    bool m_failed = false;
    int m_renders = 0;
    int m_builds = 0;
    FramePtr m_watermark; // the loaded picture, reused while its settings stay
    QByteArray m_watermarkKey;
};

} // namespace mg
