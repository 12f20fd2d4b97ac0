#pragma once

#include "widgetry_global.h"

#include "omplayseekingbar.h"

// The play-position bar of the editors with the two handles of a trim
// section under it (whole seconds). The bar keeps start <= end - minimum
// length; handles moved by the user are reported, handles moved from code are
// not. The play position itself may go anywhere in the range.
class WIDGETRY_EXPORT OmTrimSeekingBar : public OmPlaySeekingBar
{
    Q_OBJECT
public:
    explicit OmTrimSeekingBar(QWidget* parent = nullptr);

    void setTrimStartEnd(int start, int end, int minLength);
    int trimStart() const { return m_start; }
    int trimEnd() const { return m_end; }
    int minTrimLength() const { return m_minLength; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void onTrimStartChanged(int start);
    void onTrimEndChanged(int end);
    void onTrimLengthChanged(int length);

signals:
    void trimStartChanged(int start);
    void trimEndChanged(int end);

protected:
    QRect grooveRect() const override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void sliderChange(SliderChange change) override;

private:
    enum TrimHandle { NoHandle,
                      StartHandle,
                      EndHandle,
                      EitherHandle };

    int shortestLength() const;
    void keepSection(bool keepStart);
    TrimHandle handleAt(const QPoint& pos) const;
    void dragHandleTo(int x);
    void paintTrimHandle(QPainter& painter, int value) const;

    int m_start = 0;
    int m_end = 0;
    int m_minLength = 1;
    TrimHandle m_dragged = NoHandle;
};
