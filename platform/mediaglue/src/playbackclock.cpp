/*
 * Derives the playback position from an anchor and the steady time elapsed since it was set.
 * Public methods lock the mutex, which is not recursive, so they share a helper that expects it
 * held. Pausing, switching the master and running out of sound first fold the current position
 * into the anchor, which keeps readings continuous.
 */
#include "playbackclock.h"

#include <algorithm>

namespace mg {

namespace {

double seconds(PlaybackClock::Steady::duration d)
{
    return std::chrono::duration<double>(d).count();
}

} // namespace

double PlaybackClock::nowLocked(Steady::time_point wall) const
{
    if (!m_running)
        return m_anchor;
    const double elapsed = std::max(0.0, seconds(wall - m_anchorAt));
    if (!m_audio || m_audioFinished)
        return m_anchor + elapsed;
    // Sound heard at 10.0 with slack 0.2 reads 10.1 after 0.1 s, then holds at 10.2.
    return m_anchor + std::min(elapsed, m_slack);
}

void PlaybackClock::setAudioMaster(bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const Steady::time_point wall = Steady::now();
    // Must precede the change of m_audio, which nowLocked reads.
    m_anchor = nowLocked(wall);
    m_anchorAt = wall;
    m_audio = on;
    m_audioFinished = false;
    m_slack = 0.0;
}

bool PlaybackClock::isAudioMaster() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_audio;
}

void PlaybackClock::reset(double t)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_anchor = t;
    m_anchorAt = Steady::now();
    m_audioFinished = false;
    m_slack = 0.0;
}

void PlaybackClock::pause()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_running)
        return;
    const Steady::time_point wall = Steady::now();
    m_anchor = nowLocked(wall);
    m_anchorAt = wall;
    m_running = false;
}

void PlaybackClock::resume()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_running)
        return;
    m_anchorAt = Steady::now();
    // Holds an audio-driven clock until audioHeard, unless the sound has finished.
    m_slack = 0.0;
    m_running = true;
}

bool PlaybackClock::isRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_running;
}

void PlaybackClock::audioHeard(double t)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A read that raced a pause must not move a clock that stands still.
    if (!m_audio || !m_running)
        return;
    m_anchor = t;
    m_anchorAt = Steady::now();
    m_slack = AudioSlack;
    m_audioFinished = false;
}

void PlaybackClock::audioFinished()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_audioFinished)
        return;
    const Steady::time_point wall = Steady::now();
    // Taken while the cap still applies: 3 s after sound at 10.0 this gives 10.2, not 13.0.
    m_anchor = nowLocked(wall);
    m_anchorAt = wall;
    m_audioFinished = true;
}

double PlaybackClock::now() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return nowLocked(Steady::now());
}

} // namespace mg
