#pragma once

#include "avpointers.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

namespace mg {

// The decoded pictures on their way from the preview's reader to its
// presenter, oldest first: at most `capacity` pictures, and an end mark that
// always fits behind them. It has a lock of its own; the reader blocks in it
// until there is room and the presenter until there is something to show, and
// either side is woken at once when the other has a message for it. A seek
// starts a new serial: what belongs to another is dropped, never queued.
class FrameQueue
{
public:
    using Clock = std::chrono::steady_clock;

    struct Item
    {
        FramePtr frame; // the decoded picture; none for an end mark
        double t = 0.0; // seconds from the section start (the end's time for a mark)
        int serial = 0; // the seek it belongs to
        bool end = false;
        bool error = false; // the end came from a failure
    };

    explicit FrameQueue(std::size_t capacity)
        : m_capacity(capacity < 1 ? 1 : capacity) {}

    bool empty() const;
    std::size_t size() const;
    std::size_t capacity() const { return m_capacity; }
    // Room for one more picture.
    bool hasRoom() const;

    // A picture only when there is room (false, and it is freed, when not); an end mark always.
    bool push(Item item);
    // Waits for room first. False, and the item is freed, when it belongs to
    // another serial than the queue's or the queue is closed.
    bool pushWhenRoom(Item item);
    // Waits until an item is at the front, the reader is interrupted, the
    // queue is closed or the deadline passes; true with an item.
    bool waitForItem(Clock::time_point deadline = Clock::time_point::max());

    // The front item's description (the frame stays queued); false when empty.
    bool peek(Item* description) const;
    Item pop();
    // Drops the pictures and marks of other serials from the front; answers how many went.
    int dropOtherSerials(int serial);
    void clear();

    // A seek: empties the queue and from now on takes that serial only; a
    // writer waiting for room gives up its item.
    void restart(int serial);
    // The serial pushWhenRoom takes; -1 (the default) takes any.
    int serial() const;
    // Ends every wait for good (the preview stops).
    void close();
    // Wakes the waiting reader once (now, or its next wait when none waits).
    void interruptReader();

private:
    std::size_t pictures() const;
    bool roomLocked() const { return pictures() < m_capacity; }

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Item> m_items;
    std::size_t m_capacity;
    int m_serial = -1;
    bool m_closed = false;
    bool m_readerInterrupted = false;
};

} // namespace mg
