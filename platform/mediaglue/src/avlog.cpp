#include "avlog.h"
#include "logsink.h"

#include <QLoggingCategory>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
#include <libbluray/log_control.h>
}

Q_LOGGING_CATEGORY(lcMediaglue, "transcoder.mediaglue")

namespace mg {

namespace {

thread_local LogSink* t_sink = nullptr;

// Sinks that codec contexts log to from threads without a sink of their own.
struct CodecSinks
{
    std::mutex lock;
    std::vector<LogSink*> sinks;
    std::atomic<int> count { 0 };
};

CodecSinks& codecSinks()
{
    static CodecSinks s;
    return s;
}

// Lines that arrive in pieces are put together per thread before they are routed.
struct PendingLine
{
    QByteArray text;
    int level = AV_LOG_INFO;
    int printPrefix = 1;
};
thread_local PendingLine t_pending;

constexpr int MaxPendingBytes = 4096;

// Per-frame chatter stays out; warnings and errors always pass.
bool wanted(int level)
{
    return level <= AV_LOG_WARNING;
}

// The sink of the codec context that logged, when one is routed.
LogSink* codecSink(void* avcl)
{
    if (!avcl || codecSinks().count.load(std::memory_order_relaxed) == 0)
        return nullptr;
    const AVClass* cls = *static_cast<const AVClass* const*>(avcl);
    if (cls != avcodec_get_class())
        return nullptr;
    // Frame threads log through copies of the context that keep its opaque field.
    return static_cast<LogSink*>(static_cast<AVCodecContext*>(avcl)->opaque);
}

void route(int level, const QByteArray& text, LogSink* codec = nullptr)
{
    const QString line = QString::fromUtf8(text);
    if (line.trimmed().isEmpty())
        return;
    if (t_sink) {
        t_sink->write(level, line);
        return;
    }
    if (codec) {
        CodecSinks& r = codecSinks();
        std::lock_guard<std::mutex> guard(r.lock);
        if (std::find(r.sinks.begin(), r.sinks.end(), codec) != r.sinks.end()) {
            codec->write(level, line);
            return;
        }
    }
    if (level <= AV_LOG_ERROR)
        qCCritical(lcMediaglue).noquote() << line;
    else
        qCWarning(lcMediaglue).noquote() << line;
}

// Routes every complete line of the pending text; a piece without a line end
// waits for the rest unless it grew too long.
void append(int level, const char* piece, LogSink* codec = nullptr)
{
    PendingLine& p = t_pending;
    if (p.text.isEmpty() || level < p.level)
        p.level = level;
    p.text.append(piece);
    int start = 0;
    for (int nl = p.text.indexOf('\n'); nl >= 0; nl = p.text.indexOf('\n', start)) {
        route(p.level, p.text.mid(start, nl - start), codec);
        start = nl + 1;
    }
    p.text.remove(0, start);
    if (p.text.size() > MaxPendingBytes) {
        route(p.level, p.text, codec);
        p.text.clear();
    }
}

void ffmpegCallback(void* avcl, int level, const char* format, va_list args)
{
    if (!wanted(level))
        return;
    char line[1024];
    av_log_format_line2(avcl, level, format, args, line, int(sizeof line), &t_pending.printPrefix);
    append(level, line, t_sink ? nullptr : codecSink(avcl));
}

void appendFormatted(int level, const char* format, va_list args)
{
    char line[1024];
    std::vsnprintf(line, sizeof line, format, args);
    append(level, line);
    // Disc library messages come without a line end: each call is one line.
    if (!t_pending.text.isEmpty()) {
        route(t_pending.level, t_pending.text);
        t_pending.text.clear();
    }
}

int dvdLevel(int level, int error, int warning)
{
    if (level == error)
        return AV_LOG_ERROR;
    if (level == warning)
        return AV_LOG_WARNING;
    return AV_LOG_VERBOSE;
}

void dvdreadCallback(void*, dvd_logger_level_t level, const char* format, va_list args)
{
    const int l = dvdLevel(level, DVD_LOGGER_LEVEL_ERROR, DVD_LOGGER_LEVEL_WARN);
    if (wanted(l))
        appendFormatted(l, format, args);
}

void dvdnavCallback(void*, dvdnav_logger_level_t level, const char* format, va_list args)
{
    const int l = dvdLevel(level, DVDNAV_LOGGER_LEVEL_ERROR, DVDNAV_LOGGER_LEVEL_WARN);
    if (wanted(l))
        appendFormatted(l, format, args);
}

void blurayCallback(const char* text)
{
    append(AV_LOG_WARNING, text);
    if (!t_pending.text.isEmpty()) {
        route(t_pending.level, t_pending.text);
        t_pending.text.clear();
    }
}

const dvd_logger_cb s_dvdLogger = { dvdreadCallback };
const dvdnav_logger_cb s_dvdnavLogger = { dvdnavCallback };

} // namespace

LogSink::Scope::Scope(LogSink* sink)
    : m_previous(t_sink)
{
    t_sink = sink;
}

LogSink::Scope::~Scope()
{
    t_sink = m_previous;
}

void installLogRouting()
{
    static std::once_flag once;
    std::call_once(once, [] {
        av_log_set_callback(ffmpegCallback);
        bd_set_debug_handler(blurayCallback);
        bd_set_debug_mask(DBG_CRIT);
    });
}

void routeCodecLogs(AVCodecContext* context, LogSink* sink)
{
    if (!context || !sink)
        return;
    CodecSinks& r = codecSinks();
    std::lock_guard<std::mutex> guard(r.lock);
    context->opaque = sink;
    if (std::find(r.sinks.begin(), r.sinks.end(), sink) == r.sinks.end()) {
        r.sinks.push_back(sink);
        r.count.store(int(r.sinks.size()));
    }
}

void unrouteLogs(LogSink* sink)
{
    CodecSinks& r = codecSinks();
    std::lock_guard<std::mutex> guard(r.lock);
    r.sinks.erase(std::remove(r.sinks.begin(), r.sinks.end(), sink), r.sinks.end());
    r.count.store(int(r.sinks.size()));
}

void logLine(int level, const char* format, ...)
{
    if (!wanted(level))
        return;
    va_list args;
    va_start(args, format);
    appendFormatted(level, format, args);
    va_end(args);
}

const dvd_logger_cb* dvdLogger()
{
    return &s_dvdLogger;
}

const dvdnav_logger_cb* dvdnavLogger()
{
    return &s_dvdnavLogger;
}

QString avError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

} // namespace mg
