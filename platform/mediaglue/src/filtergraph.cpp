/*
 * Builds a libavfilter graph from a text description and moves frames through it. A successful
 * build must come first; after that the caller feeds sources by index with push, ends them with
 * close and collects results with pull. The graph owns its filter contexts, so the source list and
 * the sink pointer are only borrowed views that live and die with it. A failed build leaves the
 * object empty, and the other calls then return an error, false or end of stream.
 */
#include "filtergraph.h"
#include "avlog.h"

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
}

namespace mg {

namespace {

} // namespace

FilterGraph::~FilterGraph()
{
    reset();
}

void FilterGraph::reset()
{
    // Frees the filters too, so the pointers kept below dangle from here until they are cleared.
    m_graph.reset();
    m_sources.clear();
    m_sink = nullptr;
}

bool FilterGraph::build(bool audio, const QByteArray& description, const std::vector<Source>& sources, int threads,
                        int audioFrameSize, QString* error)
{
    reset();
    // Every failure after this point ends here, so a half-built graph is never kept. Code 0 means
    // there is no libav error text to append.
    auto fail = [&](const QString& what, int code) {
        if (error)
            *error = code ? QStringLiteral("%1: %2").arg(what, avError(code)) : what;
        reset();
        return false;
    };

    m_graph.reset(avfilter_graph_alloc());
    if (!m_graph)
        return fail(QStringLiteral("out of memory"), 0);
    // libavfilter reads 0 as "choose the thread count itself", so anything below 1 becomes 1. This
    // has to be set before the first filter is added.
    m_graph->nb_threads = threads > 0 ? threads : 1;

    const AVFilter* bufferFilter = avfilter_get_by_name(audio ? "abuffer" : "buffer");
    const AVFilter* sinkFilter = avfilter_get_by_name(audio ? "abuffersink" : "buffersink");
    if (!bufferFilter || !sinkFilter)
        return fail(QStringLiteral("the buffer filters are missing"), 0);

    AVFilterInOut* outputs = nullptr; // the open outputs: our sources
    for (const Source& s : sources) {
        AVFilterContext* ctx = nullptr;
        const QByteArray name = "src_" + s.label;
        int ret = avfilter_graph_create_filter(&ctx, bufferFilter, name.constData(), s.args.constData(), nullptr,
                                               m_graph.get());
        if (ret < 0) {
            avfilter_inout_free(&outputs);
            return fail(QStringLiteral("filter source %1 (%2)").arg(QString::fromUtf8(s.label), QString::fromUtf8(s.args)), ret);
        }
        // Same order as the caller's list, so the index given to push and close is the position in
        // sources.
        m_sources.push_back(ctx);
        AVFilterInOut* io = avfilter_inout_alloc();
        if (!io) {
            avfilter_inout_free(&outputs);
            return fail(QStringLiteral("out of memory"), 0);
        }
        io->name = av_strdup(s.label.constData());
        io->filter_ctx = ctx;
        io->pad_idx = 0;
        // Prepending reverses the list, which is harmless because the parser matches entries by
        // label: "wm" meets "[wm]", whatever its place.
        io->next = outputs;
        outputs = io;
    }

    int ret = avfilter_graph_create_filter(&m_sink, sinkFilter, "sink_out", nullptr, nullptr, m_graph.get());
    if (ret < 0) {
        avfilter_inout_free(&outputs);
        return fail(QStringLiteral("filter sink"), ret);
    }
    AVFilterInOut* inputs = avfilter_inout_alloc();
    if (!inputs) {
        avfilter_inout_free(&outputs);
        return fail(QStringLiteral("out of memory"), 0);
    }
    inputs->name = av_strdup("out");
    inputs->filter_ctx = m_sink;
    inputs->pad_idx = 0;
    inputs->next = nullptr;

    // The parser updates both lists to hold what is still unlinked, so they are freed here whether
    // it succeeded or not.
    ret = avfilter_graph_parse_ptr(m_graph.get(), description.constData(), &inputs, &outputs, nullptr);
    avfilter_inout_free(&inputs);
    avfilter_inout_free(&outputs);
    if (ret < 0)
        return fail(QStringLiteral("filter graph \"%1\"").arg(QString::fromUtf8(description)), ret);
    ret = avfilter_graph_config(m_graph.get(), nullptr);
    if (ret < 0)
        return fail(QStringLiteral("filter graph \"%1\"").arg(QString::fromUtf8(description)), ret);
    // Acts on the sink's input link, which exists only once the description has been parsed and
    // linked.
    if (audio && audioFrameSize > 0)
        av_buffersink_set_frame_size(m_sink, unsigned(audioFrameSize));
    return true;
}

int FilterGraph::push(int source, AVFrame* frame)
{
    if (!m_graph || source < 0 || source >= int(m_sources.size()))
        return AVERROR(EINVAL);
    return av_buffersrc_add_frame_flags(m_sources[std::size_t(source)], frame, 0);
}

int FilterGraph::close(int source, long long pts)
{
    if (!m_graph || source < 0 || source >= int(m_sources.size()))
        return AVERROR(EINVAL);
    return av_buffersrc_close(m_sources[std::size_t(source)], pts, 0);
}

bool FilterGraph::command(const char* target, const char* setting, const QByteArray& value)
{
    if (!m_graph)
        return false;
    // libavfilter writes a reply here; it is dropped, as only the return code counts.
    char answer[64] = {};
    return avfilter_graph_send_command(m_graph.get(), target, setting, value.constData(), answer, sizeof answer, 0)
           >= 0;
}

int FilterGraph::pull(AVFrame* frame)
{
    // Without a graph this reports the end, not EAGAIN, so a loop that drains the sink stops
    // instead of waiting for input.
    if (!m_graph)
        return AVERROR_EOF;
    return av_buffersink_get_frame(m_sink, frame);
}

} // namespace mg
