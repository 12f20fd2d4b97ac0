/*
 * Adds a trim section with two draggable handles to the play position bar. The upper strip belongs
 * to the play handle and the area under it to the trim handles, so a press is first tested with
 * handleAt and goes to the base class when it hits neither. A hit is remembered in m_dragged,
 * which steers the following moves and the release. Setters and range changes pass through
 * keepSection to keep the section valid without a signal, while dragging clamps the value itself
 * and emits one.
 */
#include "omtrimseekingbar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <cstdlib>

namespace {
constexpr int kHandleReach = 6; // widget pixels either side of a trim handle
constexpr int kBarHeight = 24;
} // namespace

// The section starts as the whole range that the base class has set up.
OmTrimSeekingBar::OmTrimSeekingBar(QWidget* parent)
    : OmPlaySeekingBar(parent)
    , m_start(minimum())
    , m_end(maximum())
{
}

QSize OmTrimSeekingBar::sizeHint() const
{
    return QSize(OmPlaySeekingBar::sizeHint().width(), kBarHeight);
}

QSize OmTrimSeekingBar::minimumSizeHint() const
{
    return QSize(OmPlaySeekingBar::minimumSizeHint().width(), kBarHeight);
}

// A range shorter than the minimum lowers the minimum: with 0 to 5 and a minimum of 10 the result
// is 5. Without this the limits used for clamping would cross.
int OmTrimSeekingBar::shortestLength() const
{
    return qMin(m_minLength, maximum() - minimum());
}

// Brings the section back into the range and up to the shortest length,
// moving the end (or, with keepStart false, the start) when they collide.
void OmTrimSeekingBar::keepSection(bool keepStart)
{
    const int lo = minimum();
    const int hi = maximum();
    const int length = shortestLength();
    m_start = qBound(lo, m_start, hi);
    m_end = qBound(lo, m_end, hi);
    if (m_end - m_start >= length)
        return;
    if (keepStart) {
        // In a range of 0 to 100 with length 10, a section of 95 to 97 has no room to grow to 105,
        // so the end stops at 100 and the start gives way to 90.
        m_end = qMin(hi, m_start + length);
        m_start = m_end - length;
    } else {
        // The mirror case: 3 to 5 with length 10 becomes 0 to 10, as the start cannot go below the
        // minimum.
        m_start = qMax(lo, m_end - length);
        m_end = m_start + length;
    }
}

void OmTrimSeekingBar::setTrimStartEnd(int start, int end, int minLength)
{
    // Must be set before keepSection, which reads it through shortestLength.
    m_minLength = qMax(0, minLength);
    m_start = start;
    m_end = end;
    keepSection(true);
    update();
}

void OmTrimSeekingBar::onTrimStartChanged(int start)
{
    // The start stops short of the end instead of pushing it: with the end at 50 and a shortest
    // length of 10, a start of 45 becomes 40.
    m_start = qBound(minimum(), start, qMax(minimum(), m_end - shortestLength()));
    keepSection(false);
    update();
}

void OmTrimSeekingBar::onTrimEndChanged(int end)
{
    m_end = qBound(qMin(maximum(), m_start + shortestLength()), end, maximum());
    keepSection(true);
    update();
}

void OmTrimSeekingBar::onTrimLengthChanged(int length)
{
    // The start stays and the end moves: start 20 and length 30 give an end of 50. Too long a
    // length is cut at the maximum, too short a one raised to the shortest.
    onTrimEndChanged(m_start + length);
}

void OmTrimSeekingBar::sliderChange(SliderChange change)
{
    // The section is fitted to the new range before the base class reacts to the change.
    if (change == SliderRangeChange)
        keepSection(true);
    OmPlaySeekingBar::sliderChange(change);
}

QRect OmTrimSeekingBar::grooveRect() const
{
    // The groove and play handle on top, the trim handles below.
    const int margin = handleRadius();
    return QRect(margin, handleRadius() - 1, qMax(1, width() - 2 * margin), 4);
}

OmTrimSeekingBar::TrimHandle OmTrimSeekingBar::handleAt(const QPoint& pos) const
{
    // Presses at groove height or above are left to the play handle, even right over a trim
    // handle.
    if (pos.y() <= grooveRect().bottom())
        return NoHandle;
    const int toStart = std::abs(pos.x() - positionForValue(m_start));
    const int toEnd = std::abs(pos.x() - positionForValue(m_end));
    if (qMin(toStart, toEnd) > kHandleReach)
        return NoHandle;
    // Equal distances, as when both handles share a pixel, leave the choice to the drag.
    if (toStart == toEnd)
        return EitherHandle;
    return toStart < toEnd ? StartHandle : EndHandle;
}

void OmTrimSeekingBar::dragHandleTo(int x)
{
    const int value = valueForPosition(x);
    // While the value stays between start and end the choice remains open. With both at 40, a move
    // to 38 picks the start handle for the rest of the drag.
    if (m_dragged == EitherHandle) {
        // Both handles under the pointer: the direction of the drag decides.
        if (value < m_start)
            m_dragged = StartHandle;
        else if (value > m_end)
            m_dragged = EndHandle;
        else
            return;
    }
    const int length = shortestLength();
    if (m_dragged == StartHandle) {
        // The limits cannot cross, because the section is kept at least length long.
        const int start = qBound(minimum(), value, m_end - length);
        if (start != m_start) {
            m_start = start;
            update();
            // Stored before the signal, so a slot that reads trimStart gets the new value.
            emit trimStartChanged(m_start);
        }
    } else if (m_dragged == EndHandle) {
        const int end = qBound(m_start + length, value, maximum());
        if (end != m_end) {
            m_end = end;
            update();
            emit trimEndChanged(m_end);
        }
    }
}

void OmTrimSeekingBar::mousePressEvent(QMouseEvent* event)
{
    const TrimHandle handle = (!isTrimRangeShowOnly() && event->button() == Qt::LeftButton)
                                  ? handleAt(event->position().toPoint())
                                  : NoHandle;
    if (handle == NoHandle) {
        OmPlaySeekingBar::mousePressEvent(event);
        return;
    }
    // The press just selects a handle; values change with the first move.
    m_dragged = handle;
    event->accept();
}

void OmTrimSeekingBar::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragged == NoHandle) {
        OmPlaySeekingBar::mouseMoveEvent(event);
        return;
    }
    dragHandleTo(event->position().toPoint().x());
    event->accept();
}

void OmTrimSeekingBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragged == NoHandle) {
        OmPlaySeekingBar::mouseReleaseEvent(event);
        return;
    }
    // Releasing another button during a drag is swallowed and the drag goes on.
    if (event->button() == Qt::LeftButton)
        m_dragged = NoHandle;
    event->accept();
}

void OmTrimSeekingBar::paintTrimHandle(QPainter& painter, int value) const
{
    const int x = positionForValue(value);
    const int top = grooveRect().bottom() + 1;
    const int bottom = height() - 1;
    const QColor colour = palette().color(QPalette::WindowText);
    painter.setPen(colour);
    painter.drawLine(x, top, x, bottom);
    painter.setBrush(colour);
    // Gives 4, so the triangular foot is 8 pixels wide and lies within the reach of handleAt.
    const int half = kHandleReach - 2;
    painter.drawPolygon(QPolygon({ QPoint(x, bottom - half - 1), QPoint(x - half, bottom), QPoint(x + half, bottom) }));
    painter.setBrush(Qt::NoBrush);
}

void OmTrimSeekingBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintGroove(painter, m_start, m_end);
    paintTrimHandle(painter, m_start);
    paintTrimHandle(painter, m_end);
    // Painted last, so the play handle lies over the groove and the trim marks.
    if (!isTrimRangeShowOnly())
        paintHandle(painter);
}
