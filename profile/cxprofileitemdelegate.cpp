/*
 * Draws the rows of a profile view by splitting the work between the style and the entry. entryOf
 * leads from a view index, through a proxy if there is one, to the model's entry. paint then lets
 * the style draw the panel and picture and the entry its text on top. sizeHint uses the same
 * lookup for the row height. Until setModel has supplied a model no entry is found: nothing is
 * painted, and sizes are the style's own.
 */
#include "cxprofileitemdelegate.h"

#include "cxprofilemodel.h"
#include "cxprofilemodelitem.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QPainter>

CxProfileItemDelegate::CxProfileItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

CxProfileItemDelegate::~CxProfileItemDelegate() = default;

void CxProfileItemDelegate::setModel(CxProfileModel* model)
{
    m_pModel = model;
}

CxProfileModel* CxProfileItemDelegate::model() const
{
    return m_pModel;
}

// Maps through one proxy, so the view should sit on the model itself or on a single proxy above
// it. The entry is looked up in the model by the index's internal id. The resolved index is handed
// out even when no entry is found.
CxProfileModelItem* CxProfileItemDelegate::entryOf(const QModelIndex& index,
                                                   QModelIndex* resolved) const
{
    QModelIndex source = index;
    if (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(index.model()))
        source = proxy->mapToSource(index);
    if (resolved)
        *resolved = source;
    if (!m_pModel || !source.isValid())
        return nullptr;
    return m_pModel->modelItemByModelIndexID(quint32(source.internalId()));
}

void CxProfileItemDelegate::initItemStyleOption(QStyleOptionViewItem* option,
                                                const QModelIndex& index,
                                                const CxProfileModelItem* entry) const
{
    // Uses the view's own index, not the resolved one. It also fills in the text, so clearing the
    // text has to come afterwards.
    initStyleOption(option, index);
    // The entry draws its own text; the style draws only the panel and picture.
    option->text.clear();
    const QPixmap picture = entry->showIcon();
    option->icon = QIcon(picture);
    // The picture's own size replaces the view's icon size; the entries place their text by that
    // same width.
    option->decorationSize = picture.size();
}

void CxProfileItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    QModelIndex resolved;
    const CxProfileModelItem* pEntry = entryOf(index, &resolved);
    if (!painter || !pEntry)
        return;

    QStyleOptionViewItem itemOption(option);
    initItemStyleOption(&itemOption, index, pEntry);
    // The panel has to come first, since drawn later it could cover the entry's text.
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &itemOption, painter, nullptr);

    // The entry's text follows the panel's colours, as the style's own would.
    painter->save();
    // Disabled is tested first, so a disabled row in an active window still gets the disabled
    // colours.
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Normal
                                                                               : QPalette::Inactive;
    painter->setPen(option.palette.color(group, (option.state & QStyle::State_Selected)
                                                    ? QPalette::HighlightedText
                                                    : QPalette::Text));
    // The entry gets the untouched option with the full cell, and the index in the model's own
    // terms.
    pEntry->paintItem(painter, option, resolved);
    painter->restore();
}

QSize CxProfileItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (!index.isValid() || !m_pModel)
        return size;
    QModelIndex resolved;
    // Just the height comes from the entry; its preferredWidth is not asked, and the width stays
    // the style's.
    if (const CxProfileModelItem* pEntry = entryOf(index, &resolved))
        size.setHeight(pEntry->preferredHeight(option, resolved));
    return size;
}
