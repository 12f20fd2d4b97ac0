/*
 * Shows a sheet as one row whose name cell alone has content: text, picture and check box. Reads,
 * writes and flags all test the same column key, and other cells get empty answers.
 */
#include "cxcueitem.h"

CxCUEItem::CxCUEItem(CxVideoModel* model, QObject* parent)
    : CxVideoModelItemContainer(model, parent)
{
}

CxCUEItem::~CxCUEItem() = default;

CxVideoModelItem::ItemType CxCUEItem::itemType() const
{
    return Type_CUEItem;
}

QVariant CxCUEItem::columnData(const QString& key, int role)
{
    if (key != QLatin1String(cxvideo_column_name))
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return name();
    case Qt::DecorationRole:
        return QVariant(decorationThumbnail());
    case Qt::CheckStateRole:
        return int(checkState());
    default:
        return QVariant();
    }
}

bool CxCUEItem::setColumnData(const QString& key, const QVariant& value, int role)
{
    if (key != QLatin1String(cxvideo_column_name) || role != Qt::CheckStateRole)
        return false;
    // The state arrives as an integer: 0 is unchecked, 1 partly checked, 2 checked.
    setCheckState(Qt::CheckState(value.toInt()));
    return true;
}

Qt::ItemFlags CxCUEItem::columnFlags(const QString& key)
{
    if (key == QLatin1String(cxvideo_column_name))
        return Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate;
    return Qt::NoItemFlags;
}
