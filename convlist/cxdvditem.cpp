/*
 * Represents a disc by its type and DVD membership and leaves the cells to CxDiscColumns, handing
 * over itself and its path.
 */
#include "cxdvditem.h"

#include "cxdisccolumns.h"

CxDVDItem::CxDVDItem(CxVideoModel* model, QObject* parent)
    : CxVideoModelItemContainer(model, parent)
{
}

CxDVDItem::~CxDVDItem() = default;

CxVideoModelItem::ItemType CxDVDItem::itemType() const
{
    return Type_DVDItem;
}

QVariant CxDVDItem::columnData(const QString& key, int role)
{
    // The path goes along because the tool tip shows it.
    return CxDiscColumns::data(this, path, key, role);
}

bool CxDVDItem::setColumnData(const QString& key, const QVariant& value, int role)
{
    return CxDiscColumns::setData(this, key, value, role);
}

Qt::ItemFlags CxDVDItem::columnFlags(const QString& key)
{
    return CxDiscColumns::flags(key);
}

bool CxDVDItem::isContainDVDItem()
{
    return true;
}
