#pragma once

#include <dvdnav/dvdnav.h>
#include <dvdread/dvd_reader.h>

#include <QString>

struct AVCodecContext;

namespace mg {

class LogSink;

// Routes the logs of FFmpeg and of the disc libraries to LogSink / the Qt log,
// so that nothing reaches standard output. Safe to call often and from any
// thread; only the first call installs the callbacks.
void installLogRouting();

// A line of the engine itself, with an FFmpeg level.
void logLine(int level, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// FFmpeg's text for an error code.
QString avError(int code);

// Sends what a codec context logs to the sink from every thread, also from the
// codec's own frame and slice threads, which have no sink of their own. Uses
// the context's opaque field. Holds until unrouteLogs(sink), which returns only
// when no line is being written to the sink any more.
void routeCodecLogs(AVCodecContext* context, LogSink* sink);
void unrouteLogs(LogSink* sink);

// Loggers for DVDOpen2() and dvdnav_open2(): libdvdread's default one prints to stdout.
const dvd_logger_cb* dvdLogger();
const dvdnav_logger_cb* dvdnavLogger();

} // namespace mg
