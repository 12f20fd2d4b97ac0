/*
 * Shows the latest video picture, or a still one in its place, centred on black in the right
 * proportions. Setters store their part of the state and request a repaint; paintEvent then
 * chooses the source and lets videoRect work out the target from displayAspect and fitAspect.
 * Subclasses can change the aspect by overriding displayAspect and draw on top through
 * paintOverlay.
 */
#include "omvideoviewer.h"

#include "widgetrylog.h"

#include <QPainter>
#include <QtDebug>

namespace {

// An explicit aspect wins over the pixel size; 0.0 means that neither is usable.
double aspectOf(const QSize& video, int aspectW, int aspectH)
{
    if (aspectW > 0 && aspectH > 0)
        return double(aspectW) / aspectH;
    if (video.width() > 0 && video.height() > 0)
        return double(video.width()) / video.height();
    return 0.0;
}

QRect centred(const QRect& area, const QSize& size)
{
    return QRect(area.x() + (area.width() - size.width()) / 2,
                 area.y() + (area.height() - size.height()) / 2, size.width(), size.height());
}

} // namespace

OmVideoViewer::OmVideoViewer(QWidget* parent)
    : QWidget(parent)
{
    // Every pixel is painted (black bars included), so Qt need not clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize OmVideoViewer::fitAspect(const QSize& box, double aspect)
{
    if (box.width() <= 0 || box.height() <= 0 || aspect <= 0.0)
        return QSize();
    // Tries the full width first and falls back to the full height. At 16:9, a 400 x 400 box gives
    // 400 x 225, while 400 x 100 would need a height of 225 and so gives 178 x 100.
    int w = box.width();
    int h = qRound(w / aspect);
    if (h > box.height()) {
        h = box.height();
        w = qRound(h * aspect);
    }
    // Extreme aspects could round a side down to 0, so both are kept at 1 or more.
    return QSize(qBound(1, w, box.width()), qBound(1, h, box.height()));
}

QSize OmVideoViewer::calcVideoHint(const QSize& video, int aspectW, int aspectH) const
{
    QSize box = size();
    // A widget that has no size yet is answered with the video's own size as the box.
    if (box.isEmpty())
        box = video;
    const double aspect = aspectOf(video, aspectW, aspectH);
    if (aspect <= 0.0)
        return box.isEmpty() ? QSize() : box;
    return fitAspect(box, aspect);
}

QSize OmVideoViewer::calcVideoHint(int width, const QSize& video, int aspectW, int aspectH) const
{
    if (width <= 0)
        return calcVideoHint(video, aspectW, aspectH);
    const double aspect = aspectOf(video, aspectW, aspectH);
    if (aspect <= 0.0)
        return height() > 0 ? QSize(width, height()) : QSize();
    // With a fixed width the height is not limited by the widget: 320 at 16:9 gives 180.
    return QSize(width, qMax(1, qRound(width / aspect)));
}

void OmVideoViewer::setInputVideo(const QSize& hint, bool is3D, bool topBottom, bool half)
{
    m_inputHint = hint;
    setSplitScreen(is3D, topBottom, half);
}

void OmVideoViewer::setSplitScreen(bool is3D, bool topBottom, bool half)
{
    m_is3D = is3D;
    // The layout flags count only for a 3D input and are cleared otherwise.
    m_topBottom = is3D && topBottom;
    m_half = is3D && half;
    update();
}

void OmVideoViewer::onUpdateVideo(const QImage& picture)
{
    // Implicitly shared: the engine's buffer is kept, not copied.
    m_frame = picture;
    update();
}

void OmVideoViewer::clearVideo()
{
    m_frame = QImage();
    update();
}

void OmVideoViewer::setShowStaticPicture(bool show, const QString& path)
{
    m_showStatic = show;
    // Cleared before loading, so a failed load leaves black instead of the previous picture.
    m_static = QImage();
    if (show && !path.isEmpty()) {
        m_static.load(path);
        if (m_static.isNull())
            qCWarning(lcWidgetry, "OmVideoViewer: cannot read the picture %s", qPrintable(path));
    }
    update();
}

void OmVideoViewer::setAspectRatio(AspectRatio ratio)
{
    if (ratio == m_aspectRatio)
        return;
    m_aspectRatio = ratio;
    // sizeHint depends on the ratio, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QSize OmVideoViewer::sizeHint() const
{
    switch (m_aspectRatio) {
    case Aspect4x3:
        return QSize(320, 240);
    case Aspect16x9:
        return QSize(320, 180);
    case AspectNone:
        break;
    }
    return QWidget::sizeHint();
}

double OmVideoViewer::displayAspect() const
{
    if (m_inputHint.width() > 0 && m_inputHint.height() > 0) {
        double aspect = double(m_inputHint.width()) / m_inputHint.height();
        // A full-size pair holds two whole views; a half-size one squeezes
        // both into one frame of the usual shape.
        if (m_is3D && !m_half)
            aspect = m_topBottom ? aspect / 2.0 : aspect * 2.0;
        // A 1920 x 1080 hint gives about 1.78 for a flat or half-size input, 3.56 for a full-size
        // pair side by side and 0.89 for one stacked.
        return aspect;
    }
    if (!m_frame.isNull() && m_frame.height() > 0)
        return double(m_frame.width()) / m_frame.height();
    return 0.0;
}

QRect OmVideoViewer::videoRect() const
{
    const QSize fitted = fitAspect(size(), displayAspect());
    return fitted.isEmpty() ? QRect() : centred(rect(), fitted);
}

void OmVideoViewer::paintOverlay(QPainter&)
{
}

void OmVideoViewer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);

    // While the static mode is on, video pictures are stored but not drawn, even if there is no
    // still picture to show.
    if (m_showStatic) {
        if (!m_static.isNull()) {
            // Idle and audio pictures are shrunk to fit, never blown up.
            QSize shown = m_static.size();
            if (shown.width() > width() || shown.height() > height())
                shown = fitAspect(size(), double(shown.width()) / shown.height());
            const QRect target = centred(rect(), shown);
            // Smoothing is needed just when the picture is scaled.
            painter.setRenderHint(QPainter::SmoothPixmapTransform, target.size() != m_static.size());
            painter.drawImage(target, m_static);
        }
    } else if (!m_frame.isNull()) {
        const QRect target = videoRect();
        // At equal size the picture is drawn as it is, without the cost of scaling.
        if (target.size() == m_frame.size()) {
            painter.drawImage(target.topLeft(), m_frame);
        } else {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(target, m_frame);
        }
    }
    // Called last in each mode, so the overlay lies over the picture or the plain black.
    paintOverlay(painter);
}
