/*
 * Represents a Blu-ray entry in the list as a container item that reports its own type and leaves
 * column data, edits and flags to the shared CxDiscColumns functions, handing over its path for
 * reading.
 */
#include "cxbditem.h"

#include "cxdisccolumns.h"

CxBDItem::CxBDItem(CxVideoModel* model, QObject* parent)
    : CxVideoModelItemContainer(model, parent)
{
}

CxBDItem::~CxBDItem() = default;

CxVideoModelItem::ItemType CxBDItem::itemType() const
{
    return Type_BDItem;
}

QVariant CxBDItem::columnData(const QString& key, int role)
{
    return CxDiscColumns::data(this, path, key, role);
}

bool CxBDItem::setColumnData(const QString& key, const QVariant& value, int role)
{
    return CxDiscColumns::setData(this, key, value, role);
}

Qt::ItemFlags CxBDItem::columnFlags(const QString& key)
{
    return CxDiscColumns::flags(key);
}

bool CxBDItem::isContainBDItem()
{
    return true;
}
