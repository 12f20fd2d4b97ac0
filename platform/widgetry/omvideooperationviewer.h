#pragma once

#include "widgetry_global.h"

#include "omvideoviewer.h"

#include <QRect>

// A viewer with a focus rectangle (crop or watermark area) that the user moves
// and resizes with the mouse. The rectangle is kept in logical pixels of a
// frame given by the caller, with inclusive corners, always inside the frame,
// never below the minimum size and, when asked, at fixed proportions.
class WIDGETRY_EXPORT OmVideoOperationViewer : public OmVideoViewer
{
    Q_OBJECT
public:
    explicit OmVideoOperationViewer(QWidget* parent = nullptr);

    void setLogicVideo(const QSize& logicSize, int aspectW, int aspectH, const QRect& focus,
                       const QSize& minFocus);
    QSize logicVideo() const { return m_logic; }
    void reset();

    void setShowFocusZone(bool show);
    bool isShowFocusZone() const { return m_showFocus; }
    void setMaskUnfocusZone(bool mask);
    bool isMaskUnfocusZone() const { return m_mask; }

    QRect focusRect() const { return m_focus; }

    // Keep width:height in logical pixels, or as the frame is displayed. With
    // init false a rectangle that has to change for the new rule is reported
    // through focusRectChanged, as if the user had changed it.
    void setFocusZoneKeepAspectRatioByLogic(bool keep, int width, int height, bool init);
    void setFocusZoneKeepAspectRatioByView(bool keep, int width, int height, bool init);

    void update3DInput(bool is3D, bool topBottom, bool half);

    // Where the logical frame lies in the widget: the picture, or its first
    // view for a split-screen pair.
    QRectF logicArea() const;

public slots:
    // Changes from code, never reported back through focusRectChanged: moves
    // keep the size inside the frame, size changes keep the left and top edge,
    // the minimum and the proportions.
    void onFocusLeftChanged(int left);
    void onFocusTopChanged(int top);
    void onFocusWidthChanged(int width);
    void onFocusHeightChanged(int height);
    // A stored or computed rectangle is taken as it is, only fitted into the
    // frame and up to the minimum; an invalid one means the whole frame.
    void onFocusRectChanged(const QRect& rect);

signals:
    void focusRectChanged(const QRect& rect);

protected:
    double displayAspect() const override;
    void paintOverlay(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum RatioRule { NoRatio,
                     RatioByLogic,
                     RatioByView };
    enum DragZone { DragNone = 0,
                    DragLeft = 1,
                    DragTop = 2,
                    DragRight = 4,
                    DragBottom = 8,
                    DragMove = 16 };

    bool hasFrame() const { return m_logic.width() > 0 && m_logic.height() > 0; }
    double logicRatio() const;
    QSize fitSize(int width, int height, bool widthLeads, int maxWidth, int maxHeight) const;
    QRect clampToFrame(const QRect& rect) const;
    QRect adjustedToRatio(const QRect& rect) const;
    void setRatioRule(RatioRule rule, int width, int height, bool init);
    QRectF toView(const QRect& rect) const;
    int zoneAt(const QPointF& pos) const;
    QRect draggedRect(const QPointF& pos) const;
    void updateCursor(int zone);

    QSize m_logic;
    double m_logicAspect = 0.0;
    QSize m_minFocus { 1, 1 };
    QRect m_focus;
    bool m_showFocus = false;
    bool m_mask = false;
    RatioRule m_rule = NoRatio;
    int m_ruleWidth = 0;
    int m_ruleHeight = 0;
    int m_drag = DragNone;
    QPointF m_pressPos;
    QRect m_pressRect;
};
