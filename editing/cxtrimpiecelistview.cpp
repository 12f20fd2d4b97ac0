/*
 * Keeps a vertical list of segment rows in which m_items and m_pLayout hold the same widgets in
 * the same order, so inserting, removing and moving change both together. A click,
 * setCurrentItem() and the removal of the current row all go through procItemClicked(), which
 * moves the mark, emits currentItemChanged() and scrolls. Names follow from positions, so the rows
 * are renumbered after a removal, a move or insertItemAfter(). The view owns its rows and deletes
 * them.
 */
#include "cxtrimpiecelistview.h"

#include "cxtrimpiecewidget.h"

#include <QFrame>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

CxTrimPieceListView::CxTrimPieceListView(QWidget* parent)
    : QScrollArea(parent)
{
    m_pContent = new QFrame(this);
    m_pContent->setObjectName(QStringLiteral("listContent"));
    m_pContent->setContentsMargins(0, 0, 0, 0);
    m_pContent->setAutoFillBackground(false);
    m_pLayout = new QVBoxLayout(m_pContent);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(0);
    // The stretch stays the last layout entry and takes the spare height, which packs the rows at
    // the top. With 3 rows it sits at index 3, and a row inserted at 3 pushes it to 4.
    m_pLayout->addStretch();
    setWidget(m_pContent);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

CxTrimPieceListView::~CxTrimPieceListView()
{
    m_pCurrent = nullptr;
    removeAllItems();
    delete takeWidget();
}

void CxTrimPieceListView::removeAllItems()
{
    while (!m_items.isEmpty()) {
        CxTrimPieceWidget* row = m_items.takeLast();
        m_pLayout->removeWidget(row);
        delete row;
    }
}

int CxTrimPieceListView::itemCount() const
{
    return int(m_items.size());
}

CxTrimPieceWidget* CxTrimPieceListView::item(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

int CxTrimPieceListView::itemIndex(const CxTrimPieceWidget* item) const
{
    return int(m_items.indexOf(const_cast<CxTrimPieceWidget*>(item)));
}

// Compares addresses only and never follows the pointer.
bool CxTrimPieceListView::containsItem(const void* item) const
{
    for (const CxTrimPieceWidget* row : m_items)
        if (row == item)
            return true;
    return false;
}

// Sums the row lengths, so overlapping segments count twice: 0 to 10 and 5 to 20 give 25.
int CxTrimPieceListView::totalDuration() const
{
    int total = 0;
    for (const CxTrimPieceWidget* row : m_items)
        total += row->end() - row->start();
    return total;
}

CxTrimPieceWidget* CxTrimPieceListView::appendItem(int total, int start, int end, int minLength,
                                                   CxTrimMediaItem* segment)
{
    return insertItem(itemCount(), tr("Segment %1").arg(itemCount() + 1), total, start, end, minLength, segment);
}

// An unknown or null row has index -1, which puts the new row first. The name is left empty
// because updateItemNames() renumbers the rows right after.
CxTrimPieceWidget* CxTrimPieceListView::insertItemAfter(CxTrimPieceWidget* after, int total, int start, int end,
                                                        int minLength, CxTrimMediaItem* segment)
{
    const int at = itemIndex(after);
    CxTrimPieceWidget* row = insertItem(at < 0 ? 0 : at + 1, QString(), total, start, end, minLength, segment);
    updateItemNames();
    return row;
}

// A name given here lasts only until the next updateItemNames(), which overwrites it. The new row
// does not become current.
CxTrimPieceWidget* CxTrimPieceListView::insertItem(int index, const QString& name, int total, int start, int end,
                                                   int minLength, CxTrimMediaItem* segment)
{
    index = qBound(0, index, itemCount());
    auto* row = new CxTrimPieceWidget(m_pContent);
    row->initPiece(name, total, start, end, minLength, segment);
    connect(row, &CxTrimPieceWidget::itemClicked, this, &CxTrimPieceListView::procItemClicked);
    m_pLayout->insertWidget(index, row);
    m_items.insert(index, row);
    row->show();
    return row;
}

bool CxTrimPieceListView::removeItem(CxTrimPieceWidget* item, bool selectNeighbour)
{
    const int k = itemIndex(item);
    if (!item || k < 0)
        return false;
    // The next row is preferred, and the last row falls back to the one before it. For a single
    // row k is 0, item(-1) gives null, and the list ends up with no current row.
    CxTrimPieceWidget* neighbour = this->item(k == itemCount() - 1 ? k - 1 : k + 1);
    m_pLayout->removeWidget(item);
    m_items.removeAt(k);
    // Selection changes before the delete because procItemClicked() still has to unmark the old
    // row. Listeners of currentItemChanged() already see the list without the removed row.
    if (selectNeighbour)
        procItemClicked(neighbour);
    else if (m_pCurrent == item)
        procItemClicked(nullptr); // never leave a destroyed row current
    if (m_pMoved == item)
        m_pMoved = nullptr;
    delete item;
    updateItemNames();
    return true;
}

bool CxTrimPieceListView::moveItemUp(CxTrimPieceWidget* item)
{
    return moveItem(item, -1);
}

bool CxTrimPieceListView::moveItemDown(CxTrimPieceWidget* item)
{
    return moveItem(item, 1);
}

bool CxTrimPieceListView::moveItem(CxTrimPieceWidget* item, int offset)
{
    const int k = itemIndex(item);
    const int to = k + offset;
    // The k < 0 test is needed on its own: an unknown row moved down would give k = -1 and to = 0,
    // which looks like a valid target.
    if (k < 0 || to < 0 || to >= itemCount())
        return false;
    m_pLayout->removeWidget(item);
    m_items.removeAt(k);
    // The target index holds after the removal: moving A down in A B C gives to = 1, the list
    // becomes B C, and inserting at 1 gives B A C.
    m_pLayout->insertWidget(to, item);
    m_items.insert(to, item);
    m_pMoved = item;
    // The layout assigns the row's new y() later, from the event loop, so scrolling right now
    // would use the old position.
    QTimer::singleShot(1, this, &CxTrimPieceListView::procEnsureMoveItemVisible);
    updateItemNames();
    return true;
}

void CxTrimPieceListView::setCurrentItem(CxTrimPieceWidget* item)
{
    procItemClicked(item);
}

void CxTrimPieceListView::markCurrent(CxTrimPieceWidget* item, bool current)
{
    item->setSelected(current);
    item->setProperty("currentSel", current ? QStringLiteral("1") : QString());
    item->update();
    // A rule for no widget: the style rules on "currentSel" apply anew.
    setStyleSheet(QStringLiteral("foo{}"));
}

void CxTrimPieceListView::procItemClicked(CxTrimPieceWidget* item)
{
    if (item == m_pCurrent)
        return;
    if (m_pCurrent)
        markCurrent(m_pCurrent, false);
    // The new row is stored before the signal, so a listener calling currentItem() gets it. The
    // member is read again afterwards, as a listener may have changed it.
    m_pCurrent = item;
    if (m_pCurrent)
        markCurrent(m_pCurrent, true);
    emit currentItemChanged(m_pCurrent);
    if (m_pCurrent)
        ensureItemVisible(m_pCurrent);
}

void CxTrimPieceListView::procEnsureMoveItemVisible()
{
    if (m_pMoved && containsItem(m_pMoved.data()))
        ensureItemVisible(m_pMoved);
    m_pMoved = nullptr;
}

void CxTrimPieceListView::ensureItemVisible(CxTrimPieceWidget* item)
{
    if (!containsItem(item))
        return;
    // The row's y() and the scroll bar's value share the content's coordinates. With a viewport
    // 200 high and the bar at 100, 100 to 300 is visible; a row at 280 with height 60 ends at 340,
    // so the bar moves to 140.
    const int top = item->y();
    const int bottom = top + item->height();
    QScrollBar* bar = verticalScrollBar();
    const int visibleTop = bar->value();
    const int visibleBottom = visibleTop + viewport()->height();
    if (top < visibleTop)
        bar->setValue(top);
    else if (bottom > visibleBottom)
        ensureVisible(item->x(), top, 0, item->height());
}

void CxTrimPieceListView::updateItemNames()
{
    for (int i = 0; i < m_items.size(); ++i)
        m_items.at(i)->setName(tr("Segment %1").arg(i + 1));
}

void CxTrimPieceListView::retranslateUi()
{
    updateItemNames();
}
