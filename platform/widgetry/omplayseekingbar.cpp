/*
 * Draws and drives a slider whose handle is held inside a usable part of its range. Values set by
 * code are bounded in setValue(), clicks and drags in seekTo(), and other user actions such as
 * keys and the wheel in limitToUsable(). Painting and mouse handling share one mapping between
 * values and pixels, based on grooveRect(), so a click lands where the value is drawn. In
 * display-only mode the highlighted part is still painted, but input is not acted on.
 */
#include "omplayseekingbar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

OmPlaySeekingBar::OmPlaySeekingBar(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Connected first, so every user action is limited before anyone else
    // sees it and before the value follows.
    connect(this, &QAbstractSlider::actionTriggered, this, &OmPlaySeekingBar::limitToUsable);
}

int OmPlaySeekingBar::minUsablePos() const
{
    // The limits are cut when read, not when stored: a request of 20 to 80 on a slider of 0 to 50
    // reads as 20 to 50, and reaches 80 again once the slider's range grows.
    return m_usableSet ? qBound(minimum(), m_usableStart, maximum()) : minimum();
}

int OmPlaySeekingBar::maxUsablePos() const
{
    return m_usableSet ? qBound(minUsablePos(), m_usableEnd, maximum()) : maximum();
}

void OmPlaySeekingBar::setUsableRange(int start, int end)
{
    applyUsableRange(start, qMax(start, end));
}

void OmPlaySeekingBar::setMinUsablePos(int start)
{
    // A start beyond the end takes the end along: 10 to 40 with a new start of 60 becomes 60 to
    // 60.
    applyUsableRange(start, qMax(start, m_usableSet ? m_usableEnd : maximum()));
}

void OmPlaySeekingBar::setMaxUsablePos(int end)
{
    applyUsableRange(qMin(end, m_usableSet ? m_usableStart : minimum()), end);
}

void OmPlaySeekingBar::applyUsableRange(int start, int end)
{
    m_usableSet = true;
    m_usableStart = start;
    m_usableEnd = end;
    // Setting the same value again runs it through the new limits: a value of 10 moves to 30 when
    // the usable part becomes 30 to 60.
    setValue(value());
    update();
}

void OmPlaySeekingBar::setValue(int value)
{
    QSlider::setValue(qBound(minUsablePos(), value, maxUsablePos()));
}

void OmPlaySeekingBar::limitToUsable(int)
{
    // When actionTriggered arrives, the slider position has moved but the value has not, and the
    // value is taken from the position afterwards. A page step from 50 to 60 with a usable end of
    // 55 therefore ends at 55.
    const int limited = qBound(minUsablePos(), sliderPosition(), maxUsablePos());
    if (limited != sliderPosition())
        setSliderPosition(limited);
}

void OmPlaySeekingBar::setTrimRangeShowOnly(bool showOnly)
{
    // Without this return a second call with true would save NoFocus as the policy to restore.
    if (showOnly == m_showOnly)
        return;
    m_showOnly = showOnly;
    if (showOnly) {
        m_focusPolicy = focusPolicy();
        setFocusPolicy(Qt::NoFocus);
        // Ends a drag in progress, which the mouse handlers would no longer finish in this mode.
        setSliderDown(false);
    } else {
        setFocusPolicy(m_focusPolicy);
    }
    update();
}

QSize OmPlaySeekingBar::sizeHint() const
{
    return QSize(160, 2 * handleRadius() + 6);
}

QSize OmPlaySeekingBar::minimumSizeHint() const
{
    return QSize(4 * handleRadius(), 2 * handleRadius() + 6);
}

void OmPlaySeekingBar::sliderChange(SliderChange change)
{
    QSlider::sliderChange(change);
    update();
}

QRect OmPlaySeekingBar::grooveRect() const
{
    const int margin = handleRadius();
    // The margin leaves room for the handle at both ends: a width of 200 gives a groove from 6
    // that is 188 wide.
    return QRect(margin, height() / 2 - 2, qMax(1, width() - 2 * margin), 4);
}

int OmPlaySeekingBar::positionForValue(int value) const
{
    const QRect groove = grooveRect();
    // The span is one less than the width, so the maximum falls on the last groove pixel: 6 + 187
    // = 193 for a groove 188 wide.
    return groove.left() + QStyle::sliderPositionFromValue(minimum(), maximum(), value, groove.width() - 1);
}

int OmPlaySeekingBar::valueForPosition(int x) const
{
    const QRect groove = grooveRect();
    // Pixels left or right of the groove give the minimum or maximum.
    return QStyle::sliderValueFromPosition(minimum(), maximum(), x - groove.left(), groove.width() - 1);
}

void OmPlaySeekingBar::seekTo(int x)
{
    setSliderPosition(qBound(minUsablePos(), valueForPosition(x), maxUsablePos()));
}

void OmPlaySeekingBar::paintGroove(QPainter& painter, int highlightStart, int highlightEnd) const
{
    const QRect groove = grooveRect();
    painter.fillRect(groove, palette().color(QPalette::Dark));
    const int left = positionForValue(highlightStart);
    const int right = positionForValue(highlightEnd);
    // The extra 1 counts both end pixels, so a usable part of a single value still shows.
    painter.fillRect(QRect(left, groove.top(), qMax(1, right - left + 1), groove.height()),
                     palette().color(QPalette::Highlight));
}

void OmPlaySeekingBar::paintHandle(QPainter& painter) const
{
    const QPoint centre(positionForValue(sliderPosition()), grooveRect().center().y());
    const int r = handleRadius() - 1;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(hasFocus() ? QPalette::Highlight : QPalette::Shadow), 1));
    painter.setBrush(palette().color(QPalette::Button));
    painter.drawEllipse(centre, r, r);
    painter.restore();
}

void OmPlaySeekingBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintGroove(painter, minUsablePos(), maxUsablePos());
    if (!m_showOnly)
        paintHandle(painter);
}

void OmPlaySeekingBar::mousePressEvent(QMouseEvent* event)
{
    // Shown only: the press is taken (so it does not travel to the parent)
    // and does nothing; event filters have seen it already.
    if (m_showOnly) {
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Must come before seekTo(): QAbstractSlider emits sliderMoved only while the slider is down.
    setSliderDown(true);
    seekTo(event->position().toPoint().x());
    event->accept();
}

void OmPlaySeekingBar::mouseMoveEvent(QMouseEvent* event)
{
    if (m_showOnly || !isSliderDown()) {
        event->ignore();
        return;
    }
    seekTo(event->position().toPoint().x());
    event->accept();
}

void OmPlaySeekingBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_showOnly) {
        event->accept();
        return;
    }
    // Releasing the slider also commits the position as the value when tracking is off.
    if (event->button() == Qt::LeftButton && isSliderDown())
        setSliderDown(false);
    event->accept();
}

void OmPlaySeekingBar::keyPressEvent(QKeyEvent* event)
{
    if (m_showOnly) {
        // An ignored key travels on to the parent, unlike a mouse press, which is kept here.
        event->ignore();
        return;
    }
    QSlider::keyPressEvent(event);
}

void OmPlaySeekingBar::wheelEvent(QWheelEvent* event)
{
    if (m_showOnly) {
        event->ignore();
        return;
    }
    QSlider::wheelEvent(event);
}
