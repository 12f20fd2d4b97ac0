#include "framequeue.h"

#include <algorithm>
#include <utility>

namespace mg {

std::size_t FrameQueue::pictures() const
{
    return std::size_t(std::count_if(m_items.begin(), m_items.end(), [](const Item& i) { return !i.end; }));
}

bool FrameQueue::push(Item item)
{
    if (!item.end && !hasRoom())
        return false;
    m_items.push_back(std::move(item));
    return true;
}

FrameQueue::Item FrameQueue::pop()
{
    Item item = std::move(m_items.front());
    m_items.pop_front();
    return item;
}

int FrameQueue::dropOtherSerials(int serial)
{
    int dropped = 0;
    while (!m_items.empty() && m_items.front().serial != serial) {
        m_items.pop_front();
        ++dropped;
    }
    return dropped;
}

} // namespace mg
