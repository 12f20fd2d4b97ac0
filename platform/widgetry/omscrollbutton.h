#pragma once

#include "widgetry_global.h"

#include <QAbstractButton>

// A flat button with an arrow that sits above or below a list. Held down it
// repeats its click; its owner watches Enter and Leave to scroll on hover.
class WIDGETRY_EXPORT OmScrollButton : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(Qt::ArrowType arrowType READ arrowType WRITE setArrowType)
public:
    explicit OmScrollButton(QWidget* parent = nullptr);

    void setArrowType(Qt::ArrowType type);
    Qt::ArrowType arrowType() const { return m_arrow; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Qt::ArrowType m_arrow = Qt::UpArrow;
};
