#pragma once

#include <chrono>
#include <mutex>

namespace mg {

// The position a preview presents, in seconds. While an audio output drives it,
// the clock follows the sample being heard and runs on from it only for a short
// while between two reads of the output, so the pictures wait when the sound
// waits. Without one (or when it failed or ran out) a steady clock runs.
// Paused, the clock stands still. Callable from any thread.
class PlaybackClock
{
public:
    using Steady = std::chrono::steady_clock;

    // How far the clock runs on past the last sample reported by the output:
    // a few of the output's reads, so the pictures move smoothly between them.
    static constexpr double AudioSlack = 0.2;

    void setAudioMaster(bool on);
    bool isAudioMaster() const;

    // Jumps to t and keeps running or pausing. With the audio driving, the
    // clock then waits for the output to report the first sample heard.
    void reset(double t);
    void pause();
    void resume();
    bool isRunning() const;

    // The output hears the sample at t now.
    void audioHeard(double t);
    // The output has nothing more to play: the clock runs on by itself.
    void audioFinished();

    double now() const;

private:
    double nowLocked(Steady::time_point wall) const;

    mutable std::mutex m_mutex;
    bool m_audio = false;
    bool m_audioFinished = false;
    bool m_running = false;
    double m_anchor = 0.0;
    Steady::time_point m_anchorAt = Steady::now();
    double m_slack = 0.0;
};

} // namespace mg
