#pragma once

#include "widgetry_global.h"

#include <QSlider>

// A slider that jumps straight to the clicked position instead of paging.
class WIDGETRY_EXPORT OmSlider : public QSlider
{
    Q_OBJECT
public:
    explicit OmSlider(QWidget* parent = nullptr);
    explicit OmSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    int valueAt(const QPoint& pos) const;
};
