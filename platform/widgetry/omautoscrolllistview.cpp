/*
 * Turns the state of the vertical scroll bar into signals for a pair of scroll buttons and runs
 * timed scrolling from one timer. Value and range changes, a new model, resets, resizes and
 * showing all lead to reportScrollState(), which emits what is possible and stops the timer at an
 * end. m_direction tells the timer which way to go and returns to 0 when scrolling stops.
 */
#include "omautoscrolllistview.h"

#include <QKeyEvent>
#include <QScrollBar>

namespace {
// Per pixel this gives 6 pixels every 30 ms, about 200 a second; per item it is one row every 150
// ms.
constexpr int kPixelTickMs = 30;
constexpr int kPixelsPerTick = 6;
constexpr int kItemTickMs = 150;
} // namespace

OmAutoScrollListView::OmAutoScrollListView(QWidget* parent)
    : QListView(parent)
{
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // entered() needs the pointer's moves over the items, not only clicks.
    viewport()->setMouseTracking(true);
    connect(this, &QAbstractItemView::entered, this, &OmAutoScrollListView::enteredSignal);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &OmAutoScrollListView::reportScrollState);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &OmAutoScrollListView::reportScrollState);
    connect(&m_autoScroll, &QTimer::timeout, this, &OmAutoScrollListView::autoScrollTick);
    // The owner connects after construction: give it the first state then.
    QTimer::singleShot(0, this, &OmAutoScrollListView::reportScrollState);
}

void OmAutoScrollListView::setModel(QAbstractItemModel* model)
{
    QListView::setModel(model);
    reportScrollState();
}

void OmAutoScrollListView::reset()
{
    QListView::reset();
    reportScrollState();
}

bool OmAutoScrollListView::canScrollUp() const
{
    return verticalScrollBar()->value() > verticalScrollBar()->minimum();
}

bool OmAutoScrollListView::canScrollDown() const
{
    return verticalScrollBar()->value() < verticalScrollBar()->maximum();
}

void OmAutoScrollListView::reportScrollState()
{
    const bool up = canScrollUp();
    const bool down = canScrollDown();
    // A range that shrinks during a scroll also ends up here, so the timer does not go on ticking
    // against an end.
    if ((m_direction < 0 && !up) || (m_direction > 0 && !down)) {
        m_autoScroll.stop();
        m_direction = 0;
    }
    // Both signals go out on each call, even when nothing changed, so receivers must cope with
    // repeats.
    emit needAutoScrollUp(up);
    emit needAutoScrollDown(down);
}

void OmAutoScrollListView::on_btnPageUp_clicked()
{
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
}

void OmAutoScrollListView::on_btnPageDown_clicked()
{
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
}

void OmAutoScrollListView::autoScrollUp(bool on)
{
    setAutoScroll(-1, on);
}

void OmAutoScrollListView::autoScrollDown(bool on)
{
    setAutoScroll(1, on);
}

void OmAutoScrollListView::setAutoScroll(int direction, bool on)
{
    if (!on) {
        // Leaving one button must not stop a scroll the other one started.
        if (m_direction == direction) {
            m_autoScroll.stop();
            m_direction = 0;
        }
        return;
    }
    // At the end already, a started timer would never be stopped: setting an unchanged value emits
    // no valueChanged. A scroll running the other way goes on.
    if (direction < 0 ? !canScrollUp() : !canScrollDown())
        return;
    m_direction = direction;
    m_autoScroll.start(verticalScrollMode() == ScrollPerPixel ? kPixelTickMs : kItemTickMs);
}

void OmAutoScrollListView::autoScrollTick()
{
    QScrollBar* bar = verticalScrollBar();
    // In per-item mode the scroll bar counts rows, so a step of 1 is one row.
    const int step = verticalScrollMode() == ScrollPerPixel ? kPixelsPerTick : 1;
    // Reaching the end stops the timer through reportScrollState.
    bar->setValue(bar->value() + m_direction * step);
}

void OmAutoScrollListView::keyPressEvent(QKeyEvent* event)
{
    // Arrow keys may carry the keypad modifier, so it counts as plain; combinations with Shift or
    // Ctrl stay with the list.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Right) {
            emit cursorMoveRight();
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Left) {
            emit cursorMoveLeft();
            event->accept();
            return;
        }
    }
    QListView::keyPressEvent(event);
}

void OmAutoScrollListView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    reportScrollState();
}

void OmAutoScrollListView::showEvent(QShowEvent* event)
{
    QListView::showEvent(event);
    reportScrollState();
}
