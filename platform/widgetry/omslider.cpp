/*
 * Makes a left click on the groove move the handle to the pointer before the normal slider
 * handling runs. The press handler asks the style where the handle is, and valueAt turns the
 * pointer position into a value when the click missed it.
 */
#include "omslider.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

OmSlider::OmSlider(QWidget* parent)
    : QSlider(parent)
{
}

OmSlider::OmSlider(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent)
{
}

// The handle's centre travels over the groove less one handle length. With a 100 pixel groove at 0
// and a 10 pixel handle, the span is 90, and a click at 50 gives 45, the middle of the range.
int OmSlider::valueAt(const QPoint& pos) const
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    if (orientation() == Qt::Horizontal) {
        const int span = groove.width() - handle.width();
        return QStyle::sliderValueFromPosition(minimum(), maximum(),
                                               pos.x() - groove.x() - handle.width() / 2, span, opt.upsideDown);
    }
    const int span = groove.height() - handle.height();
    return QStyle::sliderValueFromPosition(minimum(), maximum(),
                                           pos.y() - groove.y() - handle.height() / 2, span, opt.upsideDown);
}

void OmSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
        if (!handle.contains(event->position().toPoint())) {
            setValue(valueAt(event->position().toPoint()));
            // Reported as a move, so listeners to sliderMoved follow the jump as they follow a
            // drag.
            emit sliderMoved(value());
        }
    }
    // The base class runs last, so it sees the handle at its new place and the same press can go
    // on as a drag.
    QSlider::mousePressEvent(event);
}
