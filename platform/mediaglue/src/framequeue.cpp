/*
 * Passes decoded items from a writing thread to a reading one through a single deque, mutex and
 * condition variable. Both sides wait on the same variable, so changes are announced with
 * notify_all and a woken waiter rechecks its own condition. The serial set by restart and the
 * closed flag decide whether a blocked pushWhenRoom still queues its item.
 */
#include "framequeue.h"

#include <algorithm>
#include <utility>

namespace mg {

std::size_t FrameQueue::pictures() const
{
    // End marks take no room. The caller must already hold m_mutex, which cannot be locked twice
    // by one thread.
    return std::size_t(std::count_if(m_items.begin(), m_items.end(), [](const Item& i) { return !i.end; }));
}

bool FrameQueue::empty() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_items.empty();
}

std::size_t FrameQueue::size() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_items.size();
}

bool FrameQueue::hasRoom() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return roomLocked();
}

bool FrameQueue::push(Item item)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!item.end && !roomLocked())
            return false;
        m_items.push_back(std::move(item));
    }
    m_changed.notify_all();
    return true;
}

bool FrameQueue::pushWhenRoom(Item item)
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Tested again after the wait, since a restart or close may have come meanwhile: with
        // m_serial at 5, an item of serial 4 is given up even when there is room.
        auto stale = [&] { return m_closed || (m_serial >= 0 && item.serial != m_serial); };
        m_changed.wait(lock, [&] { return stale() || item.end || roomLocked(); });
        if (stale())
            return false;
        m_items.push_back(std::move(item));
    }
    m_changed.notify_all();
    return true;
}

bool FrameQueue::waitForItem(Clock::time_point deadline)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    auto ready = [&] { return m_closed || m_readerInterrupted || !m_items.empty(); };
    // Waiting without a deadline avoids converting the largest time point to another clock, which
    // could overflow.
    if (deadline == Clock::time_point::max())
        m_changed.wait(lock, ready);
    else
        m_changed.wait_until(lock, deadline, ready);
    // The wait that ends next uses up the interrupt, even if an item or the deadline ended it.
    m_readerInterrupted = false;
    return !m_closed && !m_items.empty();
}

bool FrameQueue::peek(Item* description) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_items.empty())
        return false;
    const Item& front = m_items.front();
    description->frame.reset();
    description->t = front.t;
    description->serial = front.serial;
    description->end = front.end;
    description->error = front.error;
    return true;
}

FrameQueue::Item FrameQueue::pop()
{
    Item item;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // An empty queue gives a default Item: no frame and no end mark.
        if (m_items.empty())
            return item;
        item = std::move(m_items.front());
        m_items.pop_front();
    }
    m_changed.notify_all();
    return item;
}

int FrameQueue::dropOtherSerials(int serial)
{
    int dropped = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Stops at the first match: dropping for 4 from serials 3, 3, 4, 3 removes two and leaves
        // the last.
        while (!m_items.empty() && m_items.front().serial != serial) {
            m_items.pop_front();
            ++dropped;
        }
    }
    if (dropped > 0)
        m_changed.notify_all();
    return dropped;
}

void FrameQueue::clear()
{
    // Outlives the lock below, so the frames are freed without holding up the other thread.
    std::deque<Item> gone;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        gone.swap(m_items);
    }
    m_changed.notify_all();
}

void FrameQueue::restart(int serial)
{
    std::deque<Item> gone;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        gone.swap(m_items);
        m_serial = serial;
    }
    m_changed.notify_all();
}

int FrameQueue::serial() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_serial;
}

void FrameQueue::close()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closed = true;
    }
    m_changed.notify_all();
}

void FrameQueue::interruptReader()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_readerInterrupted = true;
    }
    m_changed.notify_all();
}

} // namespace mg
