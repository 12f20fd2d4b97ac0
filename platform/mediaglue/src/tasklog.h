#pragma once

#include "logsink.h"

#include <QString>

#include <mutex>

namespace mg {

// The log of one conversion task: the engine's own lines and the warnings and
// errors of the libraries, from any thread, collected until the task hands
// them on. A flood of lines (a badly damaged file) is cut short.
class TaskLog : public LogSink
{
public:
    void write(int level, const QString& line) override;
    // A line of the task itself, never cut.
    void note(const QString& line);

    // Everything since the last call, one line each ending in "\n".
    QString take();
    // The last error line of a library, for the reason of a failure.
    QString lastError() const;
    int lineCount() const;

private:
    mutable std::mutex m_lock;
    QString m_text;
    QString m_lastError;
    int m_libraryLines = 0;
    int m_lines = 0;
};

} // namespace mg
