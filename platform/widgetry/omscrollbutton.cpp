/*
 * Paints a flat rectangular button with one filled triangle on it and turns a long press into a
 * series of clicks. The constructor sets up the repeat through QAbstractButton, so no timer is
 * handled here. Entering, leaving and changing the arrow just ask for a repaint, and paintEvent
 * then reads the current state afresh to pick the colours and the shape.
 */
#include "omscrollbutton.h"

#include <QPainter>
#include <QPolygonF>

OmScrollButton::OmScrollButton(QWidget* parent)
    : QAbstractButton(parent)
{
    // A click leaves the keyboard focus where it was, so the list beside the button can keep it.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setAutoRepeat(true);
    setAutoRepeatDelay(400);
    // Both times are in milliseconds: a held button repeats first after 400, then every 200.
    setAutoRepeatInterval(200);
}

void OmScrollButton::setArrowType(Qt::ArrowType type)
{
    if (type == m_arrow)
        return;
    m_arrow = type;
    update();
}

QSize OmScrollButton::sizeHint() const
{
    return QSize(24, 14);
}

QSize OmScrollButton::minimumSizeHint() const
{
    return QSize(12, 10);
}

void OmScrollButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    update();
}

void OmScrollButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    update();
}

void OmScrollButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& pal = palette();
    QColor background = pal.color(QPalette::Button);
    // Down is tested before hover because a pressed button is usually under the mouse too; a
    // disabled one keeps the plain colour.
    if (isEnabled() && isDown())
        background = pal.color(QPalette::Mid);
    else if (isEnabled() && underMouse())
        background = pal.color(QPalette::Midlight);
    painter.fillRect(rect(), background);

    if (m_arrow == Qt::NoArrow)
        return;
    const QRectF r = rect();
    // The triangle is 2 * half long at its base and half deep. At the hinted 24 x 14 half is about
    // 4.7, and it never drops below 2.
    const double half = qMax(2.0, qMin(r.width(), r.height()) / 3.0);
    const QPointF c = r.center();
    QPolygonF arrow;
    switch (m_arrow) {
    case Qt::DownArrow:
        arrow << QPointF(c.x() - half, c.y() - half / 2) << QPointF(c.x() + half, c.y() - half / 2)
              << QPointF(c.x(), c.y() + half / 2);
        break;
    case Qt::LeftArrow:
        arrow << QPointF(c.x() + half / 2, c.y() - half) << QPointF(c.x() + half / 2, c.y() + half)
              << QPointF(c.x() - half / 2, c.y());
        break;
    case Qt::RightArrow:
        arrow << QPointF(c.x() - half / 2, c.y() - half) << QPointF(c.x() - half / 2, c.y() + half)
              << QPointF(c.x() + half / 2, c.y());
        break;
    // Up is the default shape, as NoArrow has already returned above.
    default:
        arrow << QPointF(c.x() - half, c.y() + half / 2) << QPointF(c.x() + half, c.y() + half / 2)
              << QPointF(c.x(), c.y() - half / 2);
        break;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(pal.color(QPalette::ButtonText));
    painter.drawPolygon(arrow);
}
