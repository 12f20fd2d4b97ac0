#pragma once

#include <QComboBox>
#include <QPoint>
#include <QRect>

// Small helpers the editing panels and their pages share.
namespace CxPageTools {

// Sets a flag for the life of a scope, so that a page's own slots ignore
// the signals it raises while it writes into its controls.
class Guard
{
public:
    explicit Guard(bool& flag)
        : m_flag(flag)
        , m_old(flag)
    {
        m_flag = true;
    }
    ~Guard() { m_flag = m_old; }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

inline void selectData(QComboBox* combo, int data)
{
    const int row = combo->findData(data);
    if (row >= 0)
        combo->setCurrentIndex(row);
}

// The viewers take rectangles with inclusive right and bottom edges.
inline QRect inclusiveRect(int left, int top, int width, int height)
{
    return QRect(QPoint(left, top), QPoint(left + width - 1, top + height - 1));
}

// A percentage (0 to 200) as the record's volume, 256 = 100 %, rounded up.
inline int volumeFromPercent(int percent)
{
    return (percent * 256 + 99) / 100;
}

// The record's volume as a percentage, truncated.
inline int percentFromVolume(int volume)
{
    return (volume * 100) >> 8;
}

} // namespace CxPageTools
