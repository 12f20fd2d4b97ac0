/*
 * Collects the text of one task under a single mutex. Library lines count against a limit while
 * the task's own notes bypass it, and take() empties the text but leaves counters and last error.
 */
#include "tasklog.h"

extern "C" {
#include <libavutil/log.h>
}

namespace mg {

namespace {

constexpr int MaxLibraryLines = 400;

} // namespace

void TaskLog::write(int level, const QString& line)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (level <= AV_LOG_ERROR)
        m_lastError = line.trimmed();
    ++m_libraryLines;
    if (m_libraryLines > MaxLibraryLines + 1)
        return;
    ++m_lines;
    if (m_libraryLines == MaxLibraryLines + 1)
        m_text += QStringLiteral("(further messages of the libraries are left out)\n");
    else
        m_text += line + QLatin1Char('\n');
}

void TaskLog::note(const QString& line)
{
    std::lock_guard<std::mutex> guard(m_lock);
    ++m_lines;
    m_text += line + QLatin1Char('\n');
}

QString TaskLog::take()
{
    std::lock_guard<std::mutex> guard(m_lock);
    QString text;
    text.swap(m_text);
    return text;
}

QString TaskLog::lastError() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lastError;
}

int TaskLog::lineCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lines;
}

} // namespace mg
