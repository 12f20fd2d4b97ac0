#pragma once

#include "widgetry_global.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>

// Shows the pictures a preview or a conversion delivers, scaled to the widget
// at their display aspect with black bars, or a static picture while idle.
class WIDGETRY_EXPORT OmVideoViewer : public QWidget
{
    Q_OBJECT
public:
    // Preferred shape of the viewer in a layout; none leaves it to the layout.
    enum AspectRatio {
        AspectNone = 0,
        Aspect4x3 = 1,
        Aspect16x9 = 2
    };
    Q_ENUM(AspectRatio)

    explicit OmVideoViewer(QWidget* parent = nullptr);

    // Picture size that fills the viewer at the display aspect aspectW:aspectH
    // (0:0 takes the proportions of video).
    QSize calcVideoHint(const QSize& video, int aspectW, int aspectH) const;
    // The same, fitted to the given width instead of the viewer.
    QSize calcVideoHint(int width, const QSize& video, int aspectW, int aspectH) const;
    static QSize fitAspect(const QSize& box, double aspect);

    // Size and split-screen layout of the pictures that will arrive; a full
    // size side-by-side or top-and-bottom frame shows twice as wide or high.
    void setInputVideo(const QSize& hint, bool is3D, bool topBottom, bool half);
    QSize inputVideo() const { return m_inputHint; }
    bool is3D() const { return m_is3D; }
    bool isTopBottom() const { return m_topBottom; }
    bool isHalf() const { return m_half; }

    void clearVideo();
    bool hasVideo() const { return !m_frame.isNull(); }

    // With show false the static picture is dropped and the path ignored.
    void setShowStaticPicture(bool show, const QString& path = QString());
    bool isShowStaticPicture() const { return m_showStatic; }

    void setAspectRatio(AspectRatio ratio);
    AspectRatio aspectRatio() const { return m_aspectRatio; }

    QSize sizeHint() const override;

    // Where the current picture is drawn, in widget pixels.
    QRect videoRect() const;

public slots:
    void onUpdateVideo(const QImage& picture);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Width:height the picture is shown at, 0 when nothing says.
    virtual double displayAspect() const;
    // Hook for viewers that draw over the picture.
    virtual void paintOverlay(QPainter& painter);
    void setSplitScreen(bool is3D, bool topBottom, bool half);

private:
    QImage m_frame;
    QImage m_static;
    QSize m_inputHint;
    bool m_is3D = false;
    bool m_topBottom = false;
    bool m_half = false;
    bool m_showStatic = false;
    AspectRatio m_aspectRatio = AspectNone;
};
