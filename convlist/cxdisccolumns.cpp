/*
 * Answers cell queries for disc rows as free functions, so that a disc class can forward to them
 * with its own item and path. Nothing is stored here; name, picture and check state are read from
 * the item on every call.
 */
#include "cxdisccolumns.h"

namespace CxDiscColumns {

QVariant data(CxVideoModelItem* disc, const QString& path, const QString& key, int role)
{
    if (key != QLatin1String(CxVideoModelItem::cxvideo_column_name))
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return disc->name();
    case Qt::DecorationRole:
        return QVariant(disc->decorationThumbnail());
    case Qt::ToolTipRole:
        return path;
    case Qt::CheckStateRole:
        return int(disc->checkState());
    default:
        return QVariant();
    }
}

bool setData(CxVideoModelItem* disc, const QString& key, const QVariant& value, int role)
{
    if (key != QLatin1String(CxVideoModelItem::cxvideo_column_name) || role != Qt::CheckStateRole)
        return false;
    // An integer 2 becomes Qt::Checked; true is returned even if the disc already had that state.
    disc->setCheckState(Qt::CheckState(value.toInt()));
    return true;
}

Qt::ItemFlags flags(const QString& key)
{
    if (key == QLatin1String(CxVideoModelItem::cxvideo_column_name))
        return Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate;
    return Qt::NoItemFlags;
}

} // namespace CxDiscColumns
