#include "cxmediaoutputitemcontainer.h"

namespace {

bool isNameKey(const QString& key)
{
    return key == QLatin1String(CxVideoModelItem::cxvideo_column_name);
}

} // namespace

CxMediaOutputItemContainer::CxMediaOutputItemContainer(CxVideoModel* model, QObject* parent)
    : CxVideoModelItemContainer(model, parent)
{
    setName(tr("Outputs"));
}

CxMediaOutputItemContainer::~CxMediaOutputItemContainer() = default;

CxVideoModelItem::ItemType CxMediaOutputItemContainer::itemType() const
{
    return Type_MediaOutputItemContainer;
}

QVariant CxMediaOutputItemContainer::columnData(const QString& key, int role)
{
    if (!isNameKey(key))
        return QVariant();
    if (role == Qt::DisplayRole)
        return name();
    if (role == Qt::CheckStateRole)
        return int(checkState());
    return QVariant();
}

bool CxMediaOutputItemContainer::setColumnData(const QString& key, const QVariant& value, int role)
{
    if (!isNameKey(key) || role != Qt::CheckStateRole)
        return false;
    setCheckState(Qt::CheckState(value.toInt()));
    return true;
}

Qt::ItemFlags CxMediaOutputItemContainer::columnFlags(const QString& key)
{
    if (!isNameKey(key))
        return Qt::NoItemFlags;
    return Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate;
}

bool CxMediaOutputItemContainer::removeItemNotify(CxVideoModelItem* child)
{
    if (itemIndex(child) < 0 || itemCount() == 1)
        return false;
    CxVideoModelItem* owner = parentItem();
    if (m_bMoving || itemCount() != 2 || !owner)
        return CxVideoModelItemContainer::removeItemNotify(child);

    // Going down to one output: the group itself leaves its entry's rows, and
    // with it both output rows.
    const int ownRow = owner->itemIndex(this);
    if (ownRow < 0) {
        // The entry does not show the group, so no row of it is on screen.
        removeItem(child);
    } else {
        modelBeginRemoveRows(owner, ownRow, ownRow);
        removeItem(child);
        modelEndRemoveRows();
    }
    updateCheckStateFromChildren();
    return true;
}

bool CxMediaOutputItemContainer::isMoving() const
{
    return m_bMoving;
}

template <typename Move>
int CxMediaOutputItemContainer::moving(Move move)
{
    // The flag stays up for the whole removal and insertion, so that the
    // group's row does not leave the view halfway through.
    m_bMoving = true;
    const int row = move();
    m_bMoving = false;
    return row;
}

int CxMediaOutputItemContainer::moveItemToTop(CxVideoModelItem* child)
{
    return moving([this, child] { return CxVideoModelItemContainer::moveItemToTop(child); });
}

int CxMediaOutputItemContainer::moveItemUp(CxVideoModelItem* child)
{
    return moving([this, child] { return CxVideoModelItemContainer::moveItemUp(child); });
}

int CxMediaOutputItemContainer::moveItemDown(CxVideoModelItem* child)
{
    return moving([this, child] { return CxVideoModelItemContainer::moveItemDown(child); });
}

int CxMediaOutputItemContainer::moveItemToBottom(CxVideoModelItem* child)
{
    return moving([this, child] { return CxVideoModelItemContainer::moveItemToBottom(child); });
}
