#pragma once

#include "avpointers.h"

#include <cstddef>
#include <deque>

namespace mg {

// The decoded pictures on their way from the preview's reader to its
// presenter, oldest first: at most `capacity` pictures, and an end mark that
// always fits behind them. It takes no lock of its own: both threads use it
// under the lock they share for seeks and stops, so that one wait sees both.
class FrameQueue
{
public:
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

    bool empty() const { return m_items.empty(); }
    std::size_t size() const { return m_items.size(); }
    std::size_t capacity() const { return m_capacity; }
    // Room for one more picture.
    bool hasRoom() const { return pictures() < m_capacity; }

    // A picture only when there is room (false, and it is freed, when not); an end mark always.
    bool push(Item item);
    Item& front() { return m_items.front(); }
    Item pop();
    // Drops the pictures and marks of other serials from the front; answers how many went.
    int dropOtherSerials(int serial);
    void clear() { m_items.clear(); }

private:
    std::size_t pictures() const;

    std::deque<Item> m_items;
    std::size_t m_capacity;
};

} // namespace mg
