#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace mg {

// The messages for one of the preview's threads, and the one place it sleeps
// when it waits for something other than the frame queue: a message or a
// wake-up (more room in the sound ring, say) ends the wait, and one that came
// before the wait began ends it at once.
template <typename Message>
class PreviewInbox
{
public:
    using Clock = std::chrono::steady_clock;

    void post(const Message& message)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_messages.push_back(message);
            m_woken = true;
        }
        m_changed.notify_all();
    }

    void wake()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_woken = true;
        }
        m_changed.notify_all();
    }

    std::deque<Message> take()
    {
        std::deque<Message> taken;
        std::lock_guard<std::mutex> lock(m_mutex);
        taken.swap(m_messages);
        return taken;
    }

    // Until a message or a wake-up, or the deadline.
    void wait(Clock::time_point deadline = Clock::time_point::max())
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (deadline == Clock::time_point::max())
            m_changed.wait(lock, [this] { return m_woken; });
        else
            m_changed.wait_until(lock, deadline, [this] { return m_woken; });
        m_woken = false;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Message> m_messages;
    bool m_woken = false;
};

} // namespace mg
