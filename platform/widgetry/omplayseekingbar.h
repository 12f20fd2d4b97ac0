#pragma once

#include "widgetry_global.h"

#include <QSlider>

// A horizontal play-position bar. Only the usable part of the range (a trim
// section) can be reached, by the user and by setValue; that part is drawn
// highlighted. A click jumps to the clicked point, reported as
// actionTriggered(SliderMove) before valueChanged, as a QAbstractSlider does.
class WIDGETRY_EXPORT OmPlaySeekingBar : public QSlider
{
    Q_OBJECT
public:
    explicit OmPlaySeekingBar(QWidget* parent = nullptr);

    // Until set, the usable range is the whole range; the requested range is
    // kept and cut to the present range wherever it is used.
    void setUsableRange(int start, int end);
    void setMinUsablePos(int start);
    void setMaxUsablePos(int end);
    int minUsablePos() const;
    int maxUsablePos() const;

    // Display only: no handle, no focus, no reaction to mouse or keys. Events
    // still pass event filters first.
    void setTrimRangeShowOnly(bool showOnly);
    bool isTrimRangeShowOnly() const { return m_showOnly; }

    // Horizontal pixel where a value is drawn, and the value under a pixel.
    int positionForValue(int value) const;
    int valueForPosition(int x) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    // Hides QAbstractSlider::setValue to keep the handle in the usable range.
    void setValue(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void sliderChange(SliderChange change) override;

    // Geometry shared with the trim bar.
    virtual QRect grooveRect() const;
    int handleRadius() const { return 6; }
    void paintGroove(QPainter& painter, int highlightStart, int highlightEnd) const;
    void paintHandle(QPainter& painter) const;
    void seekTo(int x);

private:
    void limitToUsable(int action);
    void applyUsableRange(int start, int end);

    bool m_usableSet = false;
    int m_usableStart = 0;
    int m_usableEnd = 0;
    bool m_showOnly = false;
    Qt::FocusPolicy m_focusPolicy = Qt::StrongFocus;
};
