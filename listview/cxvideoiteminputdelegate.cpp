/*
 * Lays out, paints and handles clicks for a cell made of a check box, a thumbnail with a button,
 * and text. The layout runs left to right: checkRect gives the box and its width, thumbnailRect
 * starts from that width and returns its own, and the text takes what remains. paint and
 * editorEvent both go through these two methods, so a change to the layout moves the drawing and
 * the click areas together. Clicks on the box end in the model's setData, clicks on the button in
 * the view's triggerItemPlayEvent.
 */
#include "cxvideoiteminputdelegate.h"

#include "cxvideomodel.h"
#include "cxvideomodelitem.h"
#include "cxvideoview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

CxVideoItemInputDelegate::CxVideoItemInputDelegate(QObject* parent)
    : CxVideoItemDelegate(parent)
{
}

CxVideoItemInputDelegate::~CxVideoItemInputDelegate() = default;

QStyle* CxVideoItemInputDelegate::viewStyle() const
{
    return videoView() ? videoView()->style() : QApplication::style();
}

QSize CxVideoItemInputDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = CxVideoItemDelegate::sizeHint(option, index);
    if (!videoModel() || !isListMode())
        size.setHeight(scaled(40));
    else if (!index.parent().isValid())
        size.setHeight(scaled(76));
    else
        size.setHeight(int(58 * zoom() + bandHeight(index)));
    return size;
}

QRect CxVideoItemInputDelegate::checkRect(const QStyleOptionViewItem& option, const QModelIndex& index,
                                          int& width) const
{
    QStyleOptionViewItem opt = option;
    // Set whatever the cell's own option says, so that the style reserves a place for the box.
    // Rows without a box then keep their thumbnails and names in line with the others.
    opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    QStyle* style = viewStyle();
    QRect rect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, opt.widget);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget);
    // A 13 pixel box with a margin of 2 takes 13 + 4 + 2 = 19 pixels. The thumbnail starts after
    // that width.
    width = rect.width() + 2 * margin + 2;
    rect.translate(0, offsetY(index));
    return rect;
}

int CxVideoItemInputDelegate::thumbnailRect(const QModelIndex& index, const QRect& cell, int checkWidth,
                                            QRect& thumbnail, QRect& play) const
{
    CxVideoModelItem* item = entry(index);
    // The returned 0 tells paint to skip the thumbnail, and the null rectangle tells editorEvent
    // that there is no button to hit.
    if (!item || item->thumbnail().isNull()) {
        thumbnail = QRect();
        return 0;
    }
    const int x0 = cell.left() + checkWidth;
    const int cy = (cell.top() + cell.bottom()) / 2;
    if (isListMode()) {
        const bool firstLevel = !index.parent().isValid();
        const int tw = firstLevel ? scaled(80) + 10 : scaled(64) + 10;
        // The middle of a strip tw pixels wide that starts at x0. With x0 20 and a zoom of 1, a
        // first-level strip is 90 wide and covers 20 to 109; the centre is (40 + 89) / 2 = 64, and
        // the 80 pixel thumbnail lies from 25 to 104 with 5 pixels free on either side.
        const QPoint centre((2 * x0 + tw - 1) / 2, cy);
        const QSize size = firstLevel ? QSize(scaled(80), scaled(60)) : QSize(scaled(64), scaled(48));
        const int offset = offsetY(index);
        thumbnail = centredRect(size, centre).translated(0, offset);
        // The play picture alone sets the button's size. The pause and hover pictures are drawn
        // into this same rectangle, so the click area does not change with the play state.
        play = centredRect(scaled(videoView()->imgListItemPlayImage().size()), centre).translated(0, offset);
        return tw;
    }
    const QSize size = item->decorationThumbnail().size();
    // The same middle as in list mode, for a strip 10 pixels wider than the picture. The thumbnail
    // keeps its own size here and is not zoomed.
    const QPoint centre((2 * x0 + size.width() + 9) / 2, cy);
    thumbnail = centredRect(size, centre);
    play = centredRect(scaled(videoView()->imgReportItemPlayImage().size()), centre);
    return size.width() + 10;
}

void CxVideoItemInputDelegate::paintCheck(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                                          Qt::CheckState state) const
{
    if (!rect.isValid())
        return;
    QStyleOptionViewItem opt = option;
    opt.rect = rect;
    // The focus belongs to the cell; left set, a style could draw the box itself as focused.
    opt.state &= ~QStyle::State_HasFocus;
    switch (state) {
    case Qt::Unchecked:
        opt.state |= QStyle::State_Off;
        break;
    case Qt::Checked:
        opt.state |= QStyle::State_On;
        break;
    case Qt::PartiallyChecked: {
        opt.state |= QStyle::State_NoChange;
        const QPixmap partial = videoView() ? videoView()->imgCheckedImageP() : QPixmap();
        if (!partial.isNull())
            painter->drawPixmap(centredRect(partial.size(), rect.center()), partial);
        return;
    }
    }
    viewStyle()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &opt, painter, opt.widget);
}

void CxVideoItemInputDelegate::paintThumbnail(QPainter* painter, const QStyleOptionViewItem& option,
                                              const QRect& thumbnail, const QRect& play,
                                              const QModelIndex& index) const
{
    CxVideoModelItem* item = entry(index);
    if (!thumbnail.isValid() || !item || item->thumbnail().isNull())
        return;
    // A selected or hovered row shows the play button even while the mouse is elsewhere. The
    // highlighted picture also needs the cursor on the button itself.
    bool hot = option.state & (QStyle::State_Selected | QStyle::State_MouseOver);
    bool overButton = false;
    const QPoint mouse = cursorPos();
    if (thumbnail.contains(mouse)) {
        hot = true;
        overButton = play.contains(mouse);
    }
    const bool list = isListMode();
    QImage image;
    if (list) {
        // These must stay the sizes thumbnailRect uses, or drawImage would stretch the picture a
        // second time.
        const QSize size = index.parent().isValid() ? QSize(scaled(64), scaled(48)) : QSize(scaled(80), scaled(60));
        image = item->thumbnail().scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    } else {
        image = item->decorationThumbnail();
    }
    CxVideoView* view = videoView();
    QPixmap overlay;
    // A playing item keeps its pause button visible without any hovering; the play button appears
    // only on a hot cell.
    if (item->playState() == CxVideoModelItem::PlayStatePlaying) {
        if (list)
            overlay = overButton ? view->imgListItemPauseImageH() : view->imgListItemPauseImage();
        else
            overlay = overButton ? view->imgReportItemPauseImageH() : view->imgReportItemPauseImage();
    } else if (hot) {
        if (list)
            overlay = overButton ? view->imgListItemPlayImageH() : view->imgListItemPlayImage();
        else
            overlay = overButton ? view->imgReportItemPlayImageH() : view->imgReportItemPlayImage();
    }
    painter->drawImage(thumbnail, image);
    // Without an input no button is drawn, and editorEvent starts nothing for such an item either.
    if (item->input() && !overlay.isNull())
        painter->drawPixmap(play, overlay);
}

void CxVideoItemInputDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    CxVideoModel* model = videoModel();
    CxVideoModelItem* item = entry(index);
    if (!model || !item) {
        CxVideoItemDelegate::paint(painter, option, index);
        return;
    }
    const QString nameKey = QString::fromLatin1(CxVideoModelItem::cxvideo_column_name);
    const bool list = isListMode();
    const QRect cell = option.rect;

    if (!list) {
        // This save is undone by the restore at the very end of the method, on the report path.
        // List mode returns earlier with its own save and restore, so an added return between them
        // must keep the pairs matched.
        painter->save();
        painter->setClipRect(cell);
        QStyleOptionViewItem panel = option;
        initStyleOption(&panel, index);
        // With box, icon and text taken out, the style draws just the cell's panel with its
        // selection or hover look. The contents follow below in this class's own layout; left in,
        // they would appear twice.
        panel.features &= ~(QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration
                            | QStyleOptionViewItem::HasDisplay);
        panel.text.clear();
        panel.icon = QIcon();
        viewStyle()->drawControl(QStyle::CE_ItemViewItem, &panel, painter, panel.widget);
    }

    int checkWidth = 0;
    // Calculated even for a row that cannot be checked, because checkWidth positions everything to
    // the right of it.
    const QRect check = checkRect(option, index, checkWidth);
    if (model->flags(index) & (Qt::ItemIsUserCheckable | Qt::ItemIsUserTristate | Qt::ItemIsAutoTristate))
        paintCheck(painter, option, check, Qt::CheckState(item->columnData(nameKey, Qt::CheckStateRole).toInt()));

    QRect thumbnail;
    QRect play;
    const int thumbWidth = thumbnailRect(index, cell, checkWidth, thumbnail, play);
    if (thumbWidth != 0)
        paintThumbnail(painter, option, thumbnail, play, index);

    const QFontMetrics metrics = painter->fontMetrics();
    if (list) {
        // With the cell at x 0, a box width of 19 and a thumbnail strip of 90, the text starts at
        // 114. It moves by the same skin offset as the box and the thumbnail.
        const QRect textRect = QRect(QPoint(cell.left() + thumbWidth + checkWidth + 5, cell.top()),
                                     QPoint(cell.right() - 5, cell.bottom()))
                                   .translated(0, offsetY(index));
        const int width = textRect.width();
        // Every line is shortened on its own, since eliding the joined text would treat it as one
        // long line. Cutting in the middle keeps the end of a file name, and with it the
        // extension, in sight.
        QString text = metrics.elidedText(item->columnData(nameKey, Qt::DisplayRole).toString(), Qt::ElideMiddle, width);
        for (const char* key : { CxVideoModelItem::cxvideo_column_resolution, CxVideoModelItem::cxvideo_column_duration }) {
            const QString line = item->columnData(QString::fromLatin1(key), Qt::DisplayRole).toString();
            // An empty resolution or duration adds no line, so the block stays centred without a
            // gap.
            if (!line.isEmpty())
                text += QLatin1Char('\n') + metrics.elidedText(line, Qt::ElideMiddle, width);
        }
        painter->save();
        painter->setPen(listTextColor(option));
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
        painter->restore();
        return;
    }

    const QRect textRect(QPoint(cell.left() + thumbWidth + checkWidth, cell.top()), cell.bottomRight());
    CxVideoView* view = videoView();
    QColor colour = view->reportItemFontColor();
    // Selection is tested before hovering, so a selected row under the mouse keeps its selection
    // colour.
    if (option.state & QStyle::State_Selected)
        colour = option.state & QStyle::State_Active ? view->reportItemFontColorS() : view->reportItemFontColorI();
    else if (option.state & QStyle::State_MouseOver)
        colour = view->reportItemFontColorH();
    painter->setPen(colour);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                      metrics.elidedText(item->columnData(nameKey, Qt::DisplayRole).toString(), Qt::ElideMiddle,
                                         textRect.width()));
    painter->restore();
}

bool CxVideoItemInputDelegate::toggleCheck(QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                           const QModelIndex& index)
{
    const Qt::ItemFlags flags = model->flags(index);
    // The row must be checkable and enabled in the model, and the cell enabled in the view. A
    // refusal returns false, which leaves the event unhandled.
    if (!(flags & Qt::ItemIsUserCheckable) || !(flags & Qt::ItemIsEnabled) || !(option.state & QStyle::State_Enabled))
        return false;
    const QVariant value = index.data(Qt::CheckStateRole);
    if (!value.isValid())
        return false;
    // A partly checked row becomes checked, the same step the header's box takes.
    const Qt::CheckState next = Qt::CheckState(value.toInt()) == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    return model->setData(index, int(next), Qt::CheckStateRole);
}

bool CxVideoItemInputDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                           const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (!videoModel() || !model)
        return false;
    // The hit areas are measured in the cell without its group band. The default branch passes on
    // the untouched option instead.
    const QStyleOptionViewItem opt = eventOption(option, index);
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        const bool release = event->type() == QEvent::MouseButtonRelease;
        const QPoint pos = mouse->position().toPoint();
        int checkWidth = 0;
        const QRect check = checkRect(opt, index, checkWidth);
        QRect thumbnail;
        QRect play;
        thumbnailRect(index, opt.rect, checkWidth, thumbnail, play);
        // The change happens on release. A double click brings two releases and so toggles twice;
        // its own event is just consumed here, or it would count as a third.
        if (check.contains(pos))
            return release ? toggleCheck(model, opt, index) : true;
        // The thumbnail is tested first because thumbnailRect does not fill in play when there is
        // none.
        if (thumbnail.isValid() && play.contains(pos)) {
            CxVideoModelItem* item = entry(index);
            // The double click event itself starts nothing, so playback is triggered by releases
            // alone. videoView() cannot be null here, as videoModel() was found through it above.
            if (release && item && item->input())
                videoView()->triggerItemPlayEvent(index);
            return true;
        }
        // A double click on the name neither expands nor collapses the row.
        return true;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The keys go through the same toggleCheck as the mouse, so the same conditions apply to
        // them.
        if (key == Qt::Key_Space || key == Qt::Key_Select)
            return toggleCheck(model, opt, index);
        return false;
    }
    default:
        return CxVideoItemDelegate::editorEvent(event, model, option, index);
    }
}
