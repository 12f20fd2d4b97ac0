#pragma once

#include "cxvideoitemdelegate.h"

class QPixmap;

// The Operation column: the row's profile-setting, delete, move-up and
// move-down buttons, one above the other.
class CXVIDEOEDITOR_EXPORT CxVideoItemOperationDelegate : public CxVideoItemDelegate
{
    Q_OBJECT
public:
    enum Button {
        ProfileSettingButton = 0,
        DeleteButton,
        MoveUpButton,
        MoveDownButton,
        ButtonCount
    };

    explicit CxVideoItemOperationDelegate(QObject* parent = nullptr);
    ~CxVideoItemOperationDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // The buttons of the cell in Button order; an absent button keeps an
    // invalid rectangle. False without view, model or entry.
    bool buttonRects(const QModelIndex& index, const QRect& cell, QRect (&rects)[ButtonCount]) const;

private:
    bool isProfileEditable(const QModelIndex& index) const;
    bool isRemovable(const QModelIndex& index) const;
    // Whether a click on the button of index does something.
    bool isButtonEnabled(Button button, const QModelIndex& index) const;
    QPixmap buttonImage(Button button, const QModelIndex& index, bool hover) const;
};
