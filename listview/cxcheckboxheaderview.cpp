/*
 * Draws a check box and a title in one header section and turns clicks on that box into check
 * state changes. Painting, hit testing and size calculation all take the box from checkBoxRect, so
 * what is drawn is also what reacts to the mouse. A press inside the box only sets m_bPressed; the
 * release decides whether setCheckState runs, which stores the state, repaints and emits the
 * signal. The title and the partial picture come from the video view, so setVideoView has to be
 * called before they can appear.
 */
#include "cxcheckboxheaderview.h"

#include "cxvideomodel.h"
#include "cxvideoview.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

CxCheckBoxHeaderView::CxCheckBoxHeaderView(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent)
{
    setMouseTracking(true);
}

CxCheckBoxHeaderView::~CxCheckBoxHeaderView() = default;

void CxCheckBoxHeaderView::setVideoView(CxVideoView* view)
{
    m_pView = view;
}

Qt::CheckState CxCheckBoxHeaderView::checkState() const
{
    return m_checkState;
}

// The state is stored before the signal goes out, so a slot that reads checkState() gets the new
// value, and one that sets the same state again returns at once instead of looping.
void CxCheckBoxHeaderView::setCheckState(Qt::CheckState state)
{
    if (state == m_checkState)
        return;
    m_checkState = state;
    viewport()->update();
    emit checkStateChanged(int(state));
}

int CxCheckBoxHeaderView::checkSection() const
{
    return m_nCheckSection;
}

void CxCheckBoxHeaderView::setCheckSection(int section)
{
    if (section == m_nCheckSection)
        return;
    m_nCheckSection = section;
    viewport()->update();
}

QColor CxCheckBoxHeaderView::sectionFontColor() const
{
    return m_sectionFontColor;
}

void CxCheckBoxHeaderView::setSectionFontColor(const QColor& colour)
{
    m_sectionFontColor = colour;
    viewport()->update();
}

// With a section starting at x 100, a margin of 2 and a 13 pixel box that the style puts flush
// left, the box moves to 103 and the occupied width is 19. That leaves 3 pixels on either side of
// the box.
QRect CxCheckBoxHeaderView::checkBoxRect(const QRect& sectionRect, int* occupiedWidth) const
{
    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = sectionRect;
    QRect box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this);
    if (box.left() == sectionRect.left())
        box.moveLeft(sectionRect.left() + margin + 1);
    if (occupiedWidth)
        *occupiedWidth = box.width() + 2 * margin + 2;
    return box;
}

void CxCheckBoxHeaderView::paintCheckBox(QPainter* painter, const QRect& rect, QStyle::State state,
                                         Qt::CheckState checkState) const
{
    if (!rect.isValid())
        return;
    QStyleOptionButton option;
    option.rect = rect;
    option.state = state;
    switch (checkState) {
    case Qt::Unchecked:
        option.state |= QStyle::State_Off;
        break;
    case Qt::PartiallyChecked:
        option.state |= QStyle::State_NoChange;
        break;
    case Qt::Checked:
        option.state |= QStyle::State_On;
        break;
    }
    // The skin's own picture stands for the partial state; without one the
    // style's tri-state box does, so the state never looks unchecked.
    const QPixmap partial = m_pView && checkState == Qt::PartiallyChecked ? m_pView->imgCheckedImageP() : QPixmap();
    if (partial.isNull()) {
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, painter, this);
        return;
    }
    // The size is taken in logical pixels, so a high-density picture is centred at its intended
    // size. It is not fitted to the box.
    QRect target(QPoint(0, 0), partial.deviceIndependentSize().toSize());
    target.moveCenter(rect.center());
    painter->drawPixmap(target, partial);
}

QRect CxCheckBoxHeaderView::checkSectionRect() const
{
    // The range test comes before isSectionHidden, so the initial -1 or a section the model no
    // longer has gives a null rectangle, which both mouse handlers reject with isValid().
    if (m_nCheckSection < 0 || m_nCheckSection >= count() || isSectionHidden(m_nCheckSection))
        return QRect();
    QRect rect = viewport()->rect();
    // Left must be set before width: setLeft keeps the right edge and so changes the width, which
    // setWidth then corrects.
    rect.setLeft(sectionViewportPosition(m_nCheckSection));
    rect.setWidth(sectionSize(m_nCheckSection));
    return rect;
}

void CxCheckBoxHeaderView::mousePressEvent(QMouseEvent* event)
{
    const QRect section = checkSectionRect();
    if (section.isValid() && checkBoxRect(section).contains(event->position().toPoint()))
        m_bPressed = true;
    QHeaderView::mousePressEvent(event);
}

void CxCheckBoxHeaderView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_bPressed) {
        const QRect section = checkSectionRect();
        // Cleared before setCheckState, so slots and repaints that follow no longer find the box
        // pressed.
        m_bPressed = false;
        if (section.isValid() && checkBoxRect(section).contains(event->position().toPoint()))
            setCheckState(m_checkState == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        // Needed also when the release falls outside the box: the state stays as it was, but a box
        // drawn sunken must be redrawn raised.
        viewport()->update();
    }
    QHeaderView::mouseReleaseEvent(event);
}

void CxCheckBoxHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    if (logicalIndex != m_nCheckSection)
        return;

    painter->save();
    painter->setClipRect(rect);
    int occupied = 0;
    const QRect box = checkBoxRect(rect, &occupied);
    QStyle::State state = QStyle::State_Enabled;
    if (window()->isActiveWindow())
        state |= QStyle::State_Active;
    // No mouse position is passed to a paint call, so hovering is worked out from the cursor
    // itself.
    if (box.contains(viewport()->mapFromGlobal(QCursor::pos()))) {
        state |= QStyle::State_MouseOver;
        if (m_bPressed)
            state |= QStyle::State_Sunken;
    }
    paintCheckBox(painter, box, state, m_checkState);

    CxVideoModel* model = m_pView ? m_pView->cxVideoModel() : nullptr;
    if (model) {
        const QVariant alignment = model->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole);
        QRect textRect = rect;
        // The title starts where the box's room ends, the same width that sectionSizeFromContents
        // adds to the section.
        textRect.setLeft(rect.left() + occupied);
        painter->setPen(m_sectionFontColor);
        painter->drawText(textRect, alignment.isValid() ? alignment.toInt() : int(Qt::AlignLeft | Qt::AlignVCenter),
                          model->headerName(logicalIndex));
    }
    painter->restore();
}

QSize CxCheckBoxHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    if (logicalIndex == m_nCheckSection) {
        int occupied = 0;
        checkBoxRect(QRect(QPoint(0, 0), size), &occupied);
        size.rwidth() += occupied;
    }
    return size;
}
