/*
 * Draws a focus rectangle over the video and lets the user move or resize it. The rectangle lives
 * in the pixels of a logical frame; logicArea and toView map it to the widget, and draggedRect
 * maps pointer movement back. A press stores the zone, the position and the rectangle, and each
 * move works out a new rectangle from these. Resizing goes through fitSize, which applies the
 * minimum, the room available and the ratio rule together. setLogicVideo has to supply a frame
 * first, as without one the rectangle is neither painted nor changed.
 */
#include "omvideooperationviewer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <utility>

namespace {

constexpr double kGrip = 5.0; // how near an edge, in widget pixels, the press must be

// Fits the leading dimension between its limits and derives the other from
// ratio = lead / other. When the minimum and the proportions cannot both be
// met inside the limits, the minimum wins.
std::pair<int, int> fitLeading(int lead, int minLead, int maxLead, int minOther, int maxOther, double ratio)
{
    // The other dimension's limits are turned into limits for the leading one, rounded inwards so
    // that they still hold. With ratio 2 and the other side held to 10 to 50, the lead must lie in
    // 20 to 100; if its own maximum is 80, a lead of 90 becomes 80 and the other side 40.
    const int low = qMax(minLead, int(std::ceil(minOther * ratio)));
    const int high = qMin(maxLead, int(std::floor(maxOther * ratio)));
    lead = low <= high ? qBound(low, lead, high) : qBound(minLead, lead, maxLead);
    // This last bound matters when low exceeded high: the size stays within its limits and the
    // proportions give way.
    return { lead, qBound(minOther, qRound(lead / ratio), maxOther) };
}

} // namespace

OmVideoOperationViewer::OmVideoOperationViewer(QWidget* parent)
    : OmVideoViewer(parent)
{
    // Moves must arrive with no button pressed too, so that the cursor can show what a press would
    // grab.
    setMouseTracking(true);
}

void OmVideoOperationViewer::setLogicVideo(const QSize& logicSize, int aspectW, int aspectH,
                                           const QRect& focus, const QSize& minFocus)
{
    // A running drag holds a rectangle in pixels of the old frame, so it cannot continue in the
    // new one.
    m_drag = DragNone;
    m_logic = logicSize.isValid() ? logicSize : QSize();
    m_logicAspect = 0.0;
    // This is the shape of the frame as displayed. Without a given aspect, logical pixels count as
    // square.
    if (aspectW > 0 && aspectH > 0)
        m_logicAspect = double(aspectW) / aspectH;
    else if (hasFrame())
        m_logicAspect = double(m_logic.width()) / m_logic.height();
    // At least 1 x 1, so the rectangle never becomes empty and its height can be divided by.
    m_minFocus = QSize(qMax(1, minFocus.width()), qMax(1, minFocus.height()));
    // Comes after m_logic and m_minFocus are set, since clampToFrame uses both. The ratio rule is
    // not applied here.
    m_focus = hasFrame() ? clampToFrame(focus) : QRect();
    update();
}

// Drops the frame, the rectangle, the ratio rule and the picture, but keeps the show and mask
// settings and the minimum size.
void OmVideoOperationViewer::reset()
{
    m_drag = DragNone;
    m_logic = QSize();
    m_logicAspect = 0.0;
    m_focus = QRect();
    m_rule = NoRatio;
    m_ruleWidth = m_ruleHeight = 0;
    setInputVideo(QSize(), false, false, false);
    clearVideo();
    unsetCursor();
}

void OmVideoOperationViewer::setShowFocusZone(bool show)
{
    if (show == m_showFocus)
        return;
    m_showFocus = show;
    // Hiding the rectangle in the middle of a drag ends it, so later moves cannot change something
    // unseen.
    if (!show) {
        m_drag = DragNone;
        unsetCursor();
    }
    update();
}

void OmVideoOperationViewer::setMaskUnfocusZone(bool mask)
{
    if (mask == m_mask)
        return;
    m_mask = mask;
    update();
}

void OmVideoOperationViewer::update3DInput(bool is3D, bool topBottom, bool half)
{
    setSplitScreen(is3D, topBottom, half);
}

double OmVideoOperationViewer::displayAspect() const
{
    // The base class knows the aspect once it has an input hint or a picture. Until then the
    // logical one gives the rectangle a place on the empty widget.
    const double aspect = OmVideoViewer::displayAspect();
    return aspect > 0.0 ? aspect : m_logicAspect;
}

QRectF OmVideoOperationViewer::logicArea() const
{
    QRectF area = videoRect();
    // Both views of a pair are in the picture, so a side by side pair shown at 640 x 360 gives an
    // area of 320 x 360.
    if (is3D()) {
        if (isTopBottom())
            area.setHeight(area.height() / 2.0);
        else
            area.setWidth(area.width() / 2.0);
    }
    return area;
}

// Returns width / height in logical pixels, with 0.0 meaning that the proportions are free.
double OmVideoOperationViewer::logicRatio() const
{
    if (m_rule == NoRatio || m_ruleWidth <= 0 || m_ruleHeight <= 0 || !hasFrame())
        return 0.0;
    const double ratio = double(m_ruleWidth) / m_ruleHeight;
    if (m_rule == RatioByLogic)
        return ratio;
    // Shown proportions: divide by the width one logical pixel takes on screen.
    const double pixelAspect = m_logicAspect / (double(m_logic.width()) / m_logic.height());
    // A 720 x 576 frame shown at 4:3 has pixels 1.067 times as wide as high, so a 16:9 rule for
    // the view becomes 1.667 in logical pixels.
    return pixelAspect > 0.0 ? ratio / pixelAspect : ratio;
}

// Expects the limits to be the room from the fixed corner or edge. The leading dimension keeps the
// requested value as far as possible and the other follows from the ratio; without a ratio each is
// bounded on its own.
QSize OmVideoOperationViewer::fitSize(int width, int height, bool widthLeads, int maxWidth, int maxHeight) const
{
    maxWidth = qMax(1, maxWidth);
    maxHeight = qMax(1, maxHeight);
    // The minimum is lowered to the room left, otherwise the bounds would cross near the frame's
    // border.
    const int minWidth = qMin(m_minFocus.width(), maxWidth);
    const int minHeight = qMin(m_minFocus.height(), maxHeight);
    const double ratio = logicRatio();
    if (ratio <= 0.0)
        return QSize(qBound(minWidth, width, maxWidth), qBound(minHeight, height, maxHeight));
    if (widthLeads) {
        const auto [w, h] = fitLeading(width, minWidth, maxWidth, minHeight, maxHeight, ratio);
        return QSize(w, h);
    }
    // With the height leading the ratio is inverted, and the pair comes back as height, then
    // width.
    const auto [h, w] = fitLeading(height, minHeight, maxHeight, minWidth, maxWidth, 1.0 / ratio);
    return QSize(w, h);
}

QRect OmVideoOperationViewer::clampToFrame(const QRect& rect) const
{
    if (!rect.isValid())
        return QRect(QPoint(0, 0), m_logic);
    // The size is settled first because the position limits depend on it. In a frame 100 wide, a
    // rectangle at 90 with width 30 keeps its width and moves back to 70.
    const int w = qBound(qMin(m_minFocus.width(), m_logic.width()), rect.width(), m_logic.width());
    const int h = qBound(qMin(m_minFocus.height(), m_logic.height()), rect.height(), m_logic.height());
    return QRect(qBound(0, rect.x(), m_logic.width() - w), qBound(0, rect.y(), m_logic.height() - h), w, h);
}

QRect OmVideoOperationViewer::adjustedToRatio(const QRect& rect) const
{
    const double ratio = logicRatio();
    if (ratio <= 0.0)
        return rect;
    // The largest rectangle of the new shape inside the old one, on its centre.
    const bool tooWide = double(rect.width()) / rect.height() > ratio;
    // The dimension that is not in excess leads, so the other one shrinks. For 200 x 100 and a
    // ratio of 1 the height leads, giving 100 x 100 with x moved by 50. The minimum size may still
    // enlarge the result.
    const QSize size = fitSize(rect.width(), rect.height(), !tooWide, m_logic.width(), m_logic.height());
    const int x = rect.x() + (rect.width() - size.width()) / 2;
    const int y = rect.y() + (rect.height() - size.height()) / 2;
    return clampToFrame(QRect(QPoint(x, y), size));
}

void OmVideoOperationViewer::setRatioRule(RatioRule rule, int width, int height, bool init)
{
    m_rule = (width > 0 && height > 0) ? rule : NoRatio;
    m_ruleWidth = width;
    m_ruleHeight = height;
    // With init true the rule is just stored; it takes effect at the next resize.
    if (init || !hasFrame() || m_rule == NoRatio)
        return;
    const QRect adjusted = adjustedToRatio(m_focus);
    if (adjusted == m_focus)
        return;
    m_focus = adjusted;
    update();
    emit focusRectChanged(m_focus);
}

void OmVideoOperationViewer::setFocusZoneKeepAspectRatioByLogic(bool keep, int width, int height, bool init)
{
    setRatioRule(keep ? RatioByLogic : NoRatio, width, height, init);
}

void OmVideoOperationViewer::setFocusZoneKeepAspectRatioByView(bool keep, int width, int height, bool init)
{
    setRatioRule(keep ? RatioByView : NoRatio, width, height, init);
}

void OmVideoOperationViewer::onFocusLeftChanged(int left)
{
    if (!hasFrame())
        return;
    // moveLeft shifts the whole rectangle, whereas setLeft would change its width.
    m_focus.moveLeft(qBound(0, left, m_logic.width() - m_focus.width()));
    update();
}

void OmVideoOperationViewer::onFocusTopChanged(int top)
{
    if (!hasFrame())
        return;
    m_focus.moveTop(qBound(0, top, m_logic.height() - m_focus.height()));
    update();
}

void OmVideoOperationViewer::onFocusWidthChanged(int width)
{
    if (!hasFrame())
        return;
    // The limits are the room to the right and below, so the top left corner stays. With a ratio
    // in force the height follows the width.
    m_focus.setSize(fitSize(width, m_focus.height(), true, m_logic.width() - m_focus.x(),
                            m_logic.height() - m_focus.y()));
    update();
}

void OmVideoOperationViewer::onFocusHeightChanged(int height)
{
    if (!hasFrame())
        return;
    m_focus.setSize(fitSize(m_focus.width(), height, false, m_logic.width() - m_focus.x(),
                            m_logic.height() - m_focus.y()));
    update();
}

void OmVideoOperationViewer::onFocusRectChanged(const QRect& rect)
{
    if (!hasFrame())
        return;
    // The ratio rule is left out here, so a rectangle of other proportions keeps its shape.
    m_focus = clampToFrame(rect);
    update();
}

QRectF OmVideoOperationViewer::toView(const QRect& rect) const
{
    const QRectF area = logicArea();
    if (area.isEmpty() || !hasFrame())
        return QRectF();
    // Each axis has its own scale, as logical pixels need not be square on screen. A frame 1920
    // wide in an area 640 wide puts x = 300 at 100 from the left edge of the area.
    const double sx = area.width() / m_logic.width();
    const double sy = area.height() / m_logic.height();
    return QRectF(area.x() + rect.x() * sx, area.y() + rect.y() * sy, rect.width() * sx, rect.height() * sy);
}

int OmVideoOperationViewer::zoneAt(const QPointF& pos) const
{
    const QRectF r = toView(m_focus);
    // The grip reaches outside the rectangle too, so an edge can be caught from either side.
    if (r.isEmpty() || !r.adjusted(-kGrip, -kGrip, kGrip, kGrip).contains(pos))
        return DragNone;
    const double toLeft = std::abs(pos.x() - r.left());
    const double toRight = std::abs(pos.x() - r.right());
    const double toTop = std::abs(pos.y() - r.top());
    const double toBottom = std::abs(pos.y() - r.bottom());
    int zone = DragNone;
    // On a small rectangle both edges may be in reach: take the nearer one.
    if (toLeft <= kGrip && toLeft <= toRight)
        zone |= DragLeft;
    else if (toRight <= kGrip)
        zone |= DragRight;
    if (toTop <= kGrip && toTop <= toBottom)
        zone |= DragTop;
    else if (toBottom <= kGrip)
        zone |= DragBottom;
    // Edges come first, and two of them combine to a corner; moving is left for the inside away
    // from the edges.
    if (zone == DragNone && r.contains(pos))
        zone = DragMove;
    return zone;
}

// Works from the state at the press, not from the previous move, so rounding does not add up and
// the rectangle returns when the pointer does. Needs a non-empty logicArea, as it divides by its
// size.
QRect OmVideoOperationViewer::draggedRect(const QPointF& pos) const
{
    const QRectF area = logicArea();
    const QPointF moved = pos - m_pressPos;
    const int dx = qRound(moved.x() * m_logic.width() / area.width());
    const int dy = qRound(moved.y() * m_logic.height() / area.height());
    const QRect& r = m_pressRect;
    const int frameW = m_logic.width();
    const int frameH = m_logic.height();

    if (m_drag == DragMove) {
        return QRect(qBound(0, r.x() + dx, frameW - r.width()), qBound(0, r.y() + dy, frameH - r.height()),
                     r.width(), r.height());
    }

    // The opposite edge stays put; an edge that is not dragged keeps its
    // left or top while the proportions may change the size.
    int w = r.width();
    int maxW = frameW - r.left();
    if (m_drag & DragLeft) {
        w -= dx;
        // QRect's right is the last pixel inside, hence the + 1. With left 10 and width 20, right
        // is 29 and the width can grow to 30 before the left edge meets the frame.
        maxW = r.right() + 1;
    } else if (m_drag & DragRight) {
        w += dx;
    }
    int h = r.height();
    int maxH = frameH - r.top();
    if (m_drag & DragTop) {
        h -= dy;
        maxH = r.bottom() + 1;
    } else if (m_drag & DragBottom) {
        h += dy;
    }

    const bool horizontal = m_drag & (DragLeft | DragRight);
    const bool vertical = m_drag & (DragTop | DragBottom);
    bool widthLeads = horizontal;
    // At a corner the dimension with the larger relative change leads, compared by cross
    // multiplication. From 200 x 100 to 220 x 115 it is 20 * 100 against 15 * 200, so the height
    // leads.
    if (horizontal && vertical)
        widthLeads = std::abs(w - r.width()) * r.height() >= std::abs(h - r.height()) * r.width();

    const QSize size = fitSize(w, h, widthLeads, maxW, maxH);
    // The position comes from the size after fitting, which holds the opposite edge still even
    // when a limit cut the size.
    const int x = (m_drag & DragLeft) ? r.right() + 1 - size.width() : r.left();
    const int y = (m_drag & DragTop) ? r.bottom() + 1 - size.height() : r.top();
    return QRect(QPoint(x, y), size);
}

void OmVideoOperationViewer::updateCursor(int zone)
{
    switch (zone) {
    case DragLeft | DragTop:
    case DragRight | DragBottom:
        setCursor(Qt::SizeFDiagCursor);
        break;
    case DragRight | DragTop:
    case DragLeft | DragBottom:
        setCursor(Qt::SizeBDiagCursor);
        break;
    case DragLeft:
    case DragRight:
        setCursor(Qt::SizeHorCursor);
        break;
    case DragTop:
    case DragBottom:
        setCursor(Qt::SizeVerCursor);
        break;
    case DragMove:
        setCursor(Qt::SizeAllCursor);
        break;
    default:
        unsetCursor();
        break;
    }
}

void OmVideoOperationViewer::mousePressEvent(QMouseEvent* event)
{
    const int zone = (m_showFocus && hasFrame() && event->button() == Qt::LeftButton)
                         ? zoneAt(event->position())
                         : int(DragNone);
    if (zone == DragNone) {
        OmVideoViewer::mousePressEvent(event);
        return;
    }
    m_drag = zone;
    m_pressPos = event->position();
    // Kept unchanged until the release, as the base for each draggedRect call.
    m_pressRect = m_focus;
    event->accept();
}

void OmVideoOperationViewer::mouseMoveEvent(QMouseEvent* event)
{
    if (m_drag == DragNone) {
        // Runs only between drags, so the cursor keeps its shape while an edge is pulled.
        if (m_showFocus && hasFrame())
            updateCursor(zoneAt(event->position()));
        OmVideoViewer::mouseMoveEvent(event);
        return;
    }
    if (logicArea().isEmpty())
        return;
    const QRect dragged = draggedRect(event->position());
    // Moves that end in the same logical pixel or against a limit cause no repaint and no signal.
    if (dragged != m_focus) {
        m_focus = dragged;
        update();
        emit focusRectChanged(m_focus);
    }
    event->accept();
}

void OmVideoOperationViewer::mouseReleaseEvent(QMouseEvent* event)
{
    // Another button's release does not end the drag.
    if (m_drag == DragNone || event->button() != Qt::LeftButton) {
        OmVideoViewer::mouseReleaseEvent(event);
        return;
    }
    m_drag = DragNone;
    event->accept();
}

void OmVideoOperationViewer::paintOverlay(QPainter& painter)
{
    if (!m_showFocus || !hasFrame())
        return;
    const QRectF area = logicArea();
    const QRectF zone = toView(m_focus);
    if (zone.isEmpty())
        return;
    if (m_mask) {
        QPainterPath outside;
        // With odd-even filling the zone, lying inside the area, counts twice and stays clear, so
        // just the surroundings are darkened.
        outside.setFillRule(Qt::OddEvenFill);
        outside.addRect(area);
        outside.addRect(zone);
        painter.fillPath(outside, QColor(0, 0, 0, 128));
    }
    // The half pixel inset puts the one pixel pen on pixel centres, inside the zone.
    const QRectF frame = zone.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(frame);
    // White dashes over the solid black line stay visible on bright and dark pictures alike.
    painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
    painter.drawRect(frame);

    // Grips at the corners and the middles of the edges.
    const double s = 3.0;
    const QPointF grips[] = { frame.topLeft(), frame.topRight(), frame.bottomLeft(), frame.bottomRight(),
                              QPointF(frame.center().x(), frame.top()), QPointF(frame.center().x(), frame.bottom()),
                              QPointF(frame.left(), frame.center().y()), QPointF(frame.right(), frame.center().y()) };
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    for (const QPointF& grip : grips)
        painter.drawRect(QRectF(grip.x() - s, grip.y() - s, 2 * s, 2 * s));
    painter.setBrush(Qt::NoBrush);
}
