#pragma once

#include "cxvideoeditor_global.h"

#include <QColor>
#include <QHeaderView>
#include <QPointer>

class CxVideoView;

// The list view's header: a tri-state check box in one section, followed by
// that section's title. Clicking the box checks or unchecks the whole list.
class CXVIDEOEDITOR_EXPORT CxCheckBoxHeaderView : public QHeaderView
{
    Q_OBJECT
    Q_PROPERTY(QColor sectionFontColor READ sectionFontColor WRITE setSectionFontColor)

public:
    explicit CxCheckBoxHeaderView(Qt::Orientation orientation, QWidget* parent = nullptr);
    ~CxCheckBoxHeaderView() override;

    void setVideoView(CxVideoView* view);
    Qt::CheckState checkState() const;
    // Raises checkStateChanged only when the state changes.
    void setCheckState(Qt::CheckState state);
    int checkSection() const;
    void setCheckSection(int section);
    QColor sectionFontColor() const;
    void setSectionFontColor(const QColor& colour);

    // The box inside a section rectangle, and the width it takes there.
    QRect checkBoxRect(const QRect& sectionRect, int* occupiedWidth = nullptr) const;
    void paintCheckBox(QPainter* painter, const QRect& rect, QStyle::State state, Qt::CheckState checkState) const;

signals:
    void checkStateChanged(int state);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    // The check section's rectangle in the viewport; null when it is not shown.
    QRect checkSectionRect() const;

    Qt::CheckState m_checkState = Qt::Unchecked;
    int m_nCheckSection = -1;
    bool m_bPressed = false;
    QPointer<CxVideoView> m_pView;
    QColor m_sectionFontColor = Qt::black;
};
