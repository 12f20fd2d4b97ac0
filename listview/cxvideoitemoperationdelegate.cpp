/*
 * Draws a stack of up to four button pictures in a list-mode cell and turns left clicks on them
 * into calls on the video view. buttonRects holds the shared geometry: paint draws into its
 * rectangles and editorEvent hit-tests against them, so a change of layout belongs there. Presence
 * and enablement are separate questions: a movable row shows both move buttons, while
 * isButtonEnabled decides whether the row's place among its siblings leaves them anything to do.
 * The delegate stores nothing between calls; model and view are asked anew at each paint and
 * event.
 */
#include "cxvideoitemoperationdelegate.h"

#include "cxvideomodel.h"
#include "cxvideomodelitem.h"
#include "cxvideoview.h"

#include <QMouseEvent>
#include <QPainter>

CxVideoItemOperationDelegate::CxVideoItemOperationDelegate(QObject* parent)
    : CxVideoItemDelegate(parent)
{
}

CxVideoItemOperationDelegate::~CxVideoItemOperationDelegate() = default;

bool CxVideoItemOperationDelegate::isProfileEditable(const QModelIndex& index) const
{
    // A row without an entry counts as not editable; the null test has to stand before the flags
    // are read.
    CxVideoModelItem* item = entry(index);
    return item && item->columnFlags(QString::fromLatin1(CxVideoModelItem::cxvideo_column_profile)) & Qt::ItemIsEditable;
}

bool CxVideoItemOperationDelegate::isRemovable(const QModelIndex& index) const
{
    CxVideoModel* model = videoModel();
    return model && entry(index) && model->isRemoveCanPerformed(QModelIndexList { index });
}

// The move cases use the model untested, so a caller must already know there is one: paint gets
// here only after buttonRects succeeded, and editorEvent tests the model first.
bool CxVideoItemOperationDelegate::isButtonEnabled(Button button, const QModelIndex& index) const
{
    CxVideoModel* model = videoModel();
    switch (button) {
    case ProfileSettingButton:
        return isProfileEditable(index);
    case DeleteButton:
        return isRemovable(index);
    // Of three movable siblings, the top one can only go down, the bottom one only up, and the
    // middle one both ways.
    case MoveUpButton:
        return model->isMoveCanPerformed(index) && !model->isItemFirstChild(index);
    case MoveDownButton:
        return model->isMoveCanPerformed(index) && !model->isItemLastChild(index);
    case ButtonCount:
        break;
    }
    return false;
}

bool CxVideoItemOperationDelegate::buttonRects(const QModelIndex& index, const QRect& cell,
                                               QRect (&rects)[ButtonCount]) const
{
    // Cleared before the early return, because editorEvent ignores the result and relies on
    // invalid rectangles containing no point.
    for (QRect& rect : rects)
        rect = QRect();
    CxVideoModel* model = videoModel();
    if (!model || !entry(index))
        return false;
    CxVideoView* view = videoView();
    const bool movable = model->isMoveCanPerformed(index);
    // Both arrays follow the Button order. The two move buttons share one answer, so a row shows
    // the pair or neither.
    const bool present[ButtonCount] = { isProfileEditable(index), isRemovable(index), movable, movable };
    // The normal pictures give the sizes even when a hover or disabled one is drawn, which keeps
    // the layout still under the mouse.
    const QPixmap images[ButtonCount] = { view->imgProfileSettingImage(), view->imgDeleteImage(),
                                          view->imgMoveUpImage(), view->imgMoveDownImage() };
    QSize sizes[ButtonCount];
    int width = 0;
    int height = 0;
    for (int i = 0; i < ButtonCount; ++i) {
        if (!present[i])
            continue;
        sizes[i] = scaled(images[i].size());
        width = qMax(width, sizes[i].width());
        height += sizes[i].height();
    }
    // Buttons of 20x20, 24x16 and 20x20 make a block 24 wide and 56 high, centred in the cell.
    // Their tops lie 0, 20 and 36 below the block's top, and the narrower ones align with its left
    // edge.
    const QRect column = centredRect(QSize(width, height), cell.center());
    int top = column.top() + offsetY(index);
    for (int i = 0; i < ButtonCount; ++i) {
        if (!present[i])
            continue;
        rects[i] = QRect(QPoint(column.left(), top), sizes[i]);
        top += sizes[i].height();
    }
    return true;
}

QPixmap CxVideoItemOperationDelegate::buttonImage(Button button, const QModelIndex& index, bool hover) const
{
    CxVideoView* view = videoView();
    switch (button) {
    case ProfileSettingButton:
        return hover ? view->imgProfileSettingImageH() : view->imgProfileSettingImage();
    case DeleteButton:
        return hover ? view->imgDeleteImageH() : view->imgDeleteImage();
    case MoveUpButton:
        // The disabled test comes before hover, so a disabled button does not light up. Profile
        // setting and delete need no disabled picture: the test that enables them also decides
        // whether they are present.
        if (!isButtonEnabled(button, index))
            return view->imgMoveUpImageD();
        return hover ? view->imgMoveUpImageH() : view->imgMoveUpImage();
    case MoveDownButton:
        if (!isButtonEnabled(button, index))
            return view->imgMoveDownImageD();
        return hover ? view->imgMoveDownImageH() : view->imgMoveDownImage();
    case ButtonCount:
        break;
    }
    return QPixmap();
}

void CxVideoItemOperationDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    if (!isListMode() || !videoModel()) {
        CxVideoItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem plain = option;
    // The base class paints the cell as if neither selected nor hovered; hover is shown on the
    // single button under the mouse instead.
    plain.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver);
    CxVideoItemDelegate::paint(painter, plain, index);
    QRect rects[ButtonCount];
    if (!buttonRects(index, option.rect, rects))
        return;
    const QPoint mouse = cursorPos();
    for (int i = 0; i < ButtonCount; ++i) {
        if (!rects[i].isValid())
            continue;
        const QPixmap image = buttonImage(Button(i), index, rects[i].contains(mouse));
        if (!image.isNull())
            painter->drawPixmap(rects[i], image);
    }
}

bool CxVideoItemOperationDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                               const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (!videoModel() || !entry(index))
        return false;
    if (event->type() != QEvent::MouseButtonRelease && event->type() != QEvent::MouseButtonDblClick)
        return CxVideoItemDelegate::editorEvent(event, model, option, index);
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const QStyleOptionViewItem opt = eventOption(option, index);
    QRect rects[ButtonCount];
    buttonRects(index, opt.rect, rects);
    const QPoint pos = mouse->position().toPoint();
    const bool release = event->type() == QEvent::MouseButtonRelease;
    using Trigger = void (CxVideoView::*)(const QModelIndex&);
    // Indexed with the same i as rects, so the order must match Button.
    static const Trigger triggers[ButtonCount] = { &CxVideoView::triggerItemProfileSetting,
                                                   &CxVideoView::triggerItemDelete, &CxVideoView::triggerItemMoveUp,
                                                   &CxVideoView::triggerItemMoveDown };
    for (int i = 0; i < ButtonCount; ++i) {
        if (!rects[i].contains(pos))
            continue;
        // The second click of a double click does nothing more.
        if (!release)
            return true;
        // A click on a visible but disabled button, such as move-up on a first child, is reported
        // as not handled.
        if (!isButtonEnabled(Button(i), index))
            return false;
        (videoView()->*triggers[i])(index);
        return true;
    }
    return false;
}
