#include "cxdvditem.h"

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
    if (key != QLatin1String(cxvideo_column_name))
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return name();
    case Qt::DecorationRole:
        return QVariant(decorationThumbnail());
    case Qt::ToolTipRole:
        return path;
    case Qt::CheckStateRole:
        return int(checkState());
    default:
        return QVariant();
    }
}

bool CxDVDItem::setColumnData(const QString& key, const QVariant& value, int role)
{
    if (key != QLatin1String(cxvideo_column_name) || role != Qt::CheckStateRole)
        return false;
    setCheckState(Qt::CheckState(value.toInt()));
    return true;
}

Qt::ItemFlags CxDVDItem::columnFlags(const QString& key)
{
    if (key == QLatin1String(cxvideo_column_name))
        return Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate;
    return Qt::NoItemFlags;
}

bool CxDVDItem::isContainDVDItem()
{
    return true;
}
