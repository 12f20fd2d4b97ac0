#include "previewlog.h"

extern "C" {
#include <libavutil/log.h>
}

namespace mg {

namespace {

// A decoder that meets a damaged stream can say the same thing for every frame.
constexpr int MaxBufferedLines = 500;

} // namespace

PreviewLog::PreviewLog(std::function<void()> wakeUp)
    : m_wakeUp(std::move(wakeUp))
{
}

void PreviewLog::write(int, const QString& line)
{
    bool tell = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_lines.size() >= MaxBufferedLines)
            return;
        m_lines.append(line);
        tell = !m_told;
        m_told = true;
    }
    if (tell && m_wakeUp)
        m_wakeUp();
}

void PreviewLog::note(const QString& line)
{
    write(AV_LOG_INFO, line);
}

QStringList PreviewLog::take()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_told = false;
    QStringList lines;
    lines.swap(m_lines);
    return lines;
}

} // namespace mg
