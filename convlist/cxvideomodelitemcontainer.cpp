/*
 * Keeps an ordered list of child entries and is the branch node of the conversion tree. The plain
 * calls that insert, remove or reorder change the list silently, while the Notify calls wrap them
 * in the row announcements and then work out the check state again. The move calls are built from
 * a notified removal and a notified insertion. Check states run both ways: a full state set here
 * is pushed to the children, and a child's change comes back through onItemCheckStateChanged.
 * Children still listed at destruction are deleted with the container.
 */
#include "cxvideomodelitemcontainer.h"

CxVideoModelItemContainer::CxVideoModelItemContainer(CxVideoModel* model, QObject* parent)
    : CxVideoModelItem(model, parent)
{
}

CxVideoModelItemContainer::~CxVideoModelItemContainer()
{
    // Take the list first, so that a child's destructor never sees a sibling
    // that is already gone.
    const QList<CxVideoModelItem*> children = m_children;
    m_children.clear();
    qDeleteAll(children);
}

int CxVideoModelItemContainer::itemCount() const
{
    return int(m_children.size());
}

CxVideoModelItem* CxVideoModelItemContainer::item(int row) const
{
    if (row < 0 || row >= m_children.size())
        return nullptr;
    return m_children.at(row);
}

int CxVideoModelItemContainer::itemIndex(const CxVideoModelItem* child) const
{
    // Views ask row after row: the search starts where the last one ended.
    const int count = int(m_children.size());
    // The search wraps around: with five children and the last hit at 3 it tries 3, 4, 0, 1, 2.
    // The modulo also brings a remembered row back into range after the list has shrunk, and an
    // empty list skips the loop before any division.
    for (int n = 0; n < count; ++n) {
        const int i = (m_nLastFound + n) % count;
        if (m_children.at(i) == child) {
            m_nLastFound = i;
            return i;
        }
    }
    return -1;
}

void CxVideoModelItemContainer::setItemIndex(CxVideoModelItem* child, int row)
{
    const int current = itemIndex(child);
    if (current < 0 || current == row)
        return;
    m_children.removeAt(current);
    // The row is bounded after the removal, so it means the final position: with four children,
    // moving the first to row 9 puts it at 3, the new end.
    m_children.insert(boundedRow(row), child);
}

int CxVideoModelItemContainer::boundedRow(int row) const
{
    return qBound(0, row, int(m_children.size()));
}

// Filters out null, this container itself, entries already listed and repeats, keeping the order.
// With B already a child, the items A, null, A, B leave only A.
QList<CxVideoModelItem*> CxVideoModelItemContainer::insertableItems(const QList<CxVideoModelItem*>& items) const
{
    QList<CxVideoModelItem*> result;
    if (items.size() == 1) {
        CxVideoModelItem* child = items.first();
        if (child && child != this && !m_children.contains(child))
            result.append(child);
        return result;
    }
    // Sets, not list searches: an add brings thousands of entries to a list
    // of thousands.
    QSet<const CxVideoModelItem*> seen(m_children.cbegin(), m_children.cend());
    seen.insert(this);
    for (CxVideoModelItem* child : items) {
        if (!child || seen.contains(child))
            continue;
        seen.insert(child);
        result.append(child);
    }
    return result;
}

void CxVideoModelItemContainer::appendItem(const QList<CxVideoModelItem*>& items)
{
    insertItem(int(m_children.size()), items);
}

void CxVideoModelItemContainer::appendItem(CxVideoModelItem* child)
{
    insertItem(int(m_children.size()), QList<CxVideoModelItem*> { child });
}

void CxVideoModelItemContainer::insertItem(int row, const QList<CxVideoModelItem*>& items)
{
    const int at = boundedRow(row);
    const QList<CxVideoModelItem*> added = insertableItems(items);
    // Opening the whole gap at once shifts the following children a single time. Three entries
    // added at row 2 fill 2 to 4, and the old row 2 moves to 5.
    m_children.insert(at, added.size(), nullptr);
    for (int i = 0; i < added.size(); ++i) {
        m_children[at + i] = added.at(i);
        added.at(i)->setParentItem(this);
    }
}

void CxVideoModelItemContainer::insertItem(int row, CxVideoModelItem* child)
{
    insertItem(row, QList<CxVideoModelItem*> { child });
}

// Takes the entry out of the list without deleting it, so the caller has to look after it from
// then on.
void CxVideoModelItemContainer::removeItem(CxVideoModelItem* child)
{
    const int row = itemIndex(child);
    if (row >= 0)
        m_children.removeAt(row);
}

void CxVideoModelItemContainer::removeItem(int row)
{
    if (row >= 0 && row < m_children.size())
        m_children.removeAt(row);
}

void CxVideoModelItemContainer::removeAll(bool deleteItems)
{
    const QList<CxVideoModelItem*> children = m_children;
    // Emptied before the deletion for the same reason as in the destructor.
    m_children.clear();
    if (deleteItems)
        qDeleteAll(children);
}

CxVideoModelItem::ItemType CxVideoModelItemContainer::itemType() const
{
    return Type_ModelItemContainer;
}

void CxVideoModelItemContainer::setCheckState(Qt::CheckState state)
{
    if (state == checkState())
        return;
    // A partial state only describes a mix of children, so it is stored here and not pushed down.
    if (state != Qt::PartiallyChecked) {
        // The children report back while they follow; those reports describe
        // a half-done push and must not turn this entry partially checked.
        m_bUpdatingChildren = true;
        for (CxVideoModelItem* child : m_children)
            child->setCheckState(state);
        m_bUpdatingChildren = false;
    }
    CxVideoModelItem::setCheckState(state);
}

void CxVideoModelItemContainer::onItemCheckStateChanged(CxVideoModelItem*, Qt::CheckState state)
{
    if (m_bUpdatingChildren)
        return;
    if (state == Qt::PartiallyChecked) {
        setCheckState(Qt::PartiallyChecked);
        return;
    }
    // The result is full only if each child matches the new state. With three checked children,
    // unchecking one gives partial, and unchecking the last of them gives unchecked.
    Qt::CheckState result = state;
    for (const CxVideoModelItem* child : m_children) {
        if (child->checkState() != state) {
            result = Qt::PartiallyChecked;
            break;
        }
    }
    setCheckState(result);
}

void CxVideoModelItemContainer::updateCheckStateFromChildren()
{
    // An empty container keeps the state it had, as there is no child to derive one from.
    if (m_children.isEmpty())
        return;
    Qt::CheckState result = m_children.first()->checkState();
    if (result != Qt::PartiallyChecked) {
        for (const CxVideoModelItem* child : m_children) {
            if (child->checkState() != result) {
                result = Qt::PartiallyChecked;
                break;
            }
        }
    }
    setCheckState(result);
}

void CxVideoModelItemContainer::onApplyWatermark2All(const CIInput* source, const CxWatermarkHelper* watermark)
{
    for (CxVideoModelItem* child : m_children)
        child->onApplyWatermark2All(source, watermark);
}

QVariant CxVideoModelItemContainer::columnData(const QString&, int)
{
    return QVariant();
}

bool CxVideoModelItemContainer::setColumnData(const QString&, const QVariant&, int)
{
    return false;
}

Qt::ItemFlags CxVideoModelItemContainer::columnFlags(const QString&)
{
    return Qt::NoItemFlags;
}

bool CxVideoModelItemContainer::checkOutputFileNameUsablity(CxVideoModelItem* except, const QString& fileName) const
{
    for (CxVideoModelItem* child : m_children) {
        // The exception is also handed down, so an entry deeper in the tree is skipped as well.
        if (child == except)
            continue;
        if (!child->checkOutputFileNameUsablity(except, fileName))
            return false;
    }
    return true;
}

void CxVideoModelItemContainer::collectOutputFileNames(QSet<QString>& names) const
{
    for (CxVideoModelItem* child : m_children)
        child->collectOutputFileNames(names);
}

bool CxVideoModelItemContainer::insertItemNotify(CxVideoModelItem* child, int row)
{
    return insertItemsNotify(QList<CxVideoModelItem*> { child }, row);
}

bool CxVideoModelItemContainer::insertItemsNotify(const QList<CxVideoModelItem*>& items, int row)
{
    // Filtering comes before the announcement so that the announced range matches what is really
    // inserted; insertItem filters again but finds nothing more to drop.
    const QList<CxVideoModelItem*> added = insertableItems(items);
    if (added.isEmpty())
        return false;
    // Only -1 means append; other negative rows are bounded to 0.
    const int at = row == -1 ? int(m_children.size()) : boundedRow(row);
    modelBeginInsertRows(this, at, at + int(added.size()) - 1);
    insertItem(at, added);
    modelEndInsertRows();
    // Runs after the end call, so the model already has its new rows when a changed check state is
    // reported to it.
    updateCheckStateFromChildren();
    return true;
}

bool CxVideoModelItemContainer::removeItemNotify(CxVideoModelItem* child)
{
    const int row = itemIndex(child);
    if (row < 0)
        return false;
    modelBeginRemoveRows(this, row, row);
    removeItem(child);
    modelEndRemoveRows();
    updateCheckStateFromChildren();
    return true;
}

// The row counts in the list without the child. For views this is a removal followed by an
// insertion, so persistent indexes to a shown child become invalid instead of following it.
// Returns the new row, or -1 on failure.
int CxVideoModelItemContainer::moveItemTo(CxVideoModelItem* child, int row)
{
    if (!removeItemNotify(child))
        return -1;
    if (!insertItemNotify(child, row))
        return -1;
    return itemIndex(child);
}

int CxVideoModelItemContainer::moveItemToTop(CxVideoModelItem* child)
{
    if (itemIndex(child) <= 0)
        return -1;
    return moveItemTo(child, 0);
}

int CxVideoModelItemContainer::moveItemUp(CxVideoModelItem* child)
{
    const int row = itemIndex(child);
    if (row <= 0)
        return -1;
    return moveItemTo(child, row - 1);
}

int CxVideoModelItemContainer::moveItemDown(CxVideoModelItem* child)
{
    const int row = itemIndex(child);
    if (row < 0 || row >= m_children.size() - 1)
        return -1;
    // Moving A down in A, B, C leaves B, C after the removal, and inserting at 0 + 1 gives B, A,
    // C.
    return moveItemTo(child, row + 1);
}

int CxVideoModelItemContainer::moveItemToBottom(CxVideoModelItem* child)
{
    const int row = itemIndex(child);
    if (row < 0 || row >= m_children.size() - 1)
        return -1;
    return moveItemTo(child, -1);
}
