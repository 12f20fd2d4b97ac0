#pragma once

#include "cxvideoitemdelegate.h"

// The File Name column: check box, thumbnail with its play or pause button,
// name, resolution and length. It also gives the rows their heights.
class CXVIDEOEDITOR_EXPORT CxVideoItemInputDelegate : public CxVideoItemDelegate
{
    Q_OBJECT
public:
    explicit CxVideoItemInputDelegate(QObject* parent = nullptr);
    ~CxVideoItemInputDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // The check box of the cell; width gets the room it takes, drawn or not.
    QRect checkRect(const QStyleOptionViewItem& option, const QModelIndex& index, int& width) const;
    // The thumbnail and its button for the cell, right of a check box of
    // checkWidth; returns the width of the thumbnail area, 0 without a
    // thumbnail (the play rectangle is then left as it was).
    int thumbnailRect(const QModelIndex& index, const QRect& cell, int checkWidth, QRect& thumbnail,
                      QRect& play) const;
    void paintCheck(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                    Qt::CheckState state) const;
    void paintThumbnail(QPainter* painter, const QStyleOptionViewItem& option, const QRect& thumbnail,
                        const QRect& play, const QModelIndex& index) const;

private:
    bool toggleCheck(QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index);
    QStyle* viewStyle() const;
};
