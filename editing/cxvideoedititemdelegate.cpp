/*
 * Paints the rows of the edit dialog's list with a scaled thumbnail as their icon. Row height and
 * picture size use the same zoom factor, so the picture fits its row.
 */
#include "cxvideoedititemdelegate.h"

#include "cxvideomodel.h"
#include "cxvideomodelitem.h"
#include "omresourcemgr.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QPixmap>

CxVideoEditItemDelegate::CxVideoEditItemDelegate(QAbstractItemView* view, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_pView(view)
{
}

QSize CxVideoEditItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // At zoom 1.5 a row is 36 high and its picture 42 by 31, fractions cut off.
    size.setHeight(int(24 * OmResourceMgr::instance()->getZoomDPI()));
    return size;
}

void CxVideoEditItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    // For any other model class the cast gives null, and the row is drawn without the entry's
    // thumbnail.
    const auto* model = qobject_cast<const CxVideoModel*>(index.model());
    CxVideoModelItem* entry = model ? model->itemByModelIndex(index) : nullptr;
    if (entry) {
        const double zoom = OmResourceMgr::instance()->getZoomDPI();
        const QSize size(int(28 * zoom), int(21 * zoom));
        const QImage thumbnail = entry->decorationThumbnail();
        if (!thumbnail.isNull()) {
            opt.icon = QIcon(QPixmap::fromImage(
                thumbnail.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
            opt.decorationSize = size;
            opt.features |= QStyleOptionViewItem::HasDecoration;
        }
    }
    QStyle* style = m_pView ? m_pView->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, m_pView);
}

bool CxVideoEditItemDelegate::editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&,
                                          const QModelIndex&)
{
    // The base class would toggle a checkable item on a click; returning without calling it leaves
    // the model untouched.
    return false;
}
