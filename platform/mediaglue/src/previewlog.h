#pragma once

#include "logsink.h"

#include <QStringList>

#include <functional>
#include <mutex>

namespace mg {

// Collects a preview's log lines from its threads until the owner takes them.
// The first line after a take calls the wake-up, so the owner is told once
// per batch however many lines follow.
class PreviewLog : public LogSink
{
public:
    explicit PreviewLog(std::function<void()> wakeUp);

    void write(int level, const QString& line) override;
    // Lines of our own, past the level filter of the engine's routing.
    void note(const QString& line);
    QStringList take();

private:
    std::function<void()> m_wakeUp;
    std::mutex m_mutex;
    QStringList m_lines;
    bool m_told = false;
};

} // namespace mg
