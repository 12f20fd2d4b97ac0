#pragma once

#include "cxvideoeditor_global.h"

#include <QColor>
#include <QPointer>
#include <QStyledItemDelegate>

class CxVideoModel;
class CxVideoModelItem;
class CxVideoView;

// The base of the list view's column delegates: each reaches the view, its
// model and the entry of an index through here.
class CXVIDEOEDITOR_EXPORT CxVideoItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CxVideoItemDelegate(QObject* parent = nullptr);
    ~CxVideoItemDelegate() override;

    void setVideoView(CxVideoView* view);
    CxVideoView* videoView() const;

protected:
    CxVideoModel* videoModel() const;
    CxVideoModelItem* entry(const QModelIndex& index) const;
    bool isListMode() const;
    // The skin's vertical shift of a cell's contents; 0 in report mode.
    int offsetY(const QModelIndex& index) const;
    // The pixels the row of index gives to the bottom band of its group.
    int bandHeight(const QModelIndex& index) const;
    // The cell rectangle the view's clicks are measured in: the band row's
    // cell without its band.
    QStyleOptionViewItem eventOption(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // The list-mode text colour of a cell in the state of option.
    QColor listTextColor(const QStyleOptionViewItem& option) const;
    // Where the mouse cursor is, in viewport coordinates.
    QPoint cursorPos() const;
    static double zoom();
    static int scaled(double size);
    static QSize scaled(const QSize& size);
    // A rectangle of size centred on centre as QRect::moveCenter places it.
    static QRect centredRect(const QSize& size, const QPoint& centre);

private:
    QPointer<CxVideoView> m_pView;
};
