#pragma once

#include <QString>

namespace mg {

// Receives the engine's log lines (FFmpeg, the disc libraries and our own), one
// complete line at a time, without its line end. Levels are FFmpeg's
// (AV_LOG_ERROR, AV_LOG_WARNING, ...).
class LogSink
{
public:
    virtual ~LogSink() = default;
    virtual void write(int level, const QString& line) = 0;

    // Sends the lines logged on the calling thread to a sink while it lives;
    // scopes nest. Lines of threads without a sink go to the Qt log.
    class Scope
    {
    public:
        explicit Scope(LogSink* sink);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LogSink* m_previous;
    };
};

} // namespace mg
