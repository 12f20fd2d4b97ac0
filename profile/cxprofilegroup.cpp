/*
 * Turns a tree of groups and profiles into one flat list and paints the group's own row.
 * appendGroup and appendItem collect direct children with their sequence numbers;
 * buildDescendantItemList then walks the tree and fills the list that itemCount, item, itemIndex
 * and findProfileByName read. deleteExclusiveItem trims that finished list, so it has to come
 * after the build. The direct children stay as they are, and a later build would bring the
 * excluded profiles back.
 */
#include "cxprofilegroup.h"

#include "cxprofiledatabase.h"
#include "cxprofileitem.h"
#include "cxprofilelog.h"
#include "cxprofilemodel.h"
#include "omresourcemgr.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionViewItem>

CxProfileGroup::CxProfileGroup(QObject* parent)
    : CxProfileModelItem(parent)
{
}

CxProfileGroup::CxProfileGroup(int id, const QString& nativeName, QObject* parent)
    : CxProfileModelItem(parent)
    , m_nGroupID(id)
{
    setNativeName(nativeName);
}

CxProfileGroup::~CxProfileGroup() = default;

int CxProfileGroup::groupID() const
{
    return m_nGroupID;
}

void CxProfileGroup::setGroupID(int id)
{
    m_nGroupID = id;
}

// Bit 0 of the flags; paintItem tests the same bit to decide on the "New" tag.
bool CxProfileGroup::is3DGroup() const
{
    return (getFlags() & 1) != 0;
}

bool CxProfileGroup::buildDescendantItemList()
{
    return appendDescendantGroup(this);
}

int CxProfileGroup::itemCount() const
{
    return m_descendantItems.size();
}

int CxProfileGroup::itemIndex(const CxProfileItem* profile) const
{
    for (int i = 0; i < m_descendantItems.size(); ++i) {
        if (m_descendantItems.at(i) == profile)
            return i;
    }
    return -1;
}

// A row out of range gives null, so the -1 that itemIndex returns for a missing profile can be
// passed in directly.
CxProfileItem* CxProfileGroup::item(int row) const
{
    return row >= 0 && row < m_descendantItems.size() ? m_descendantItems.at(row) : nullptr;
}

int CxProfileGroup::groupIndex(const CxProfileGroup* group) const
{
    for (int i = 0; i < m_childGroups.size(); ++i) {
        if (m_childGroups.at(i).first == group)
            return i;
    }
    return -1;
}

CxProfileGroup* CxProfileGroup::groupByIndex(int row) const
{
    return row >= 0 && row < m_childGroups.size() ? m_childGroups.at(row).first : nullptr;
}

int CxProfileGroup::groupCount() const
{
    return m_childGroups.size();
}

// Children must be added in ascending sequence: nothing sorts them here, and mergeGroup compares
// just the next entry of its two lists. The group keeps a plain pointer and does not become the
// child's parent.
bool CxProfileGroup::appendGroup(CxProfileGroup* group, int sequence)
{
    if (!group)
        return false;
    m_childGroups.append(qMakePair(group, sequence));
    return true;
}

int CxProfileGroup::directItemCount() const
{
    return m_directItems.size();
}

bool CxProfileGroup::appendItem(CxProfileItem* profile, int sequence)
{
    if (!profile)
        return false;
    m_directItems.append(qMakePair(profile, sequence));
    return true;
}

// Takes out the first direct entry for the profile. The shown list is separate and is not touched.
bool CxProfileGroup::removeItem(CxProfileItem* profile)
{
    if (!profile)
        return false;
    for (int i = 0; i < m_directItems.size(); ++i) {
        if (m_directItems.at(i).first == profile) {
            m_directItems.removeAt(i);
            return true;
        }
    }
    return false;
}

// Searches the shown list, so an excluded profile is not found; of two equal names the upper row
// wins. The comparison is case-sensitive.
CxProfileItem* CxProfileGroup::findProfileByName(const QString& name) const
{
    const int count = itemCount();
    for (int row = 0; row < count; ++row) {
        CxProfileItem* pProfile = item(row);
        if (pProfile && pProfile->name() == name)
            return pProfile;
    }
    return nullptr;
}

bool CxProfileGroup::appendDescendantGroup(CxProfileGroup* group)
{
    // Both sets start empty for each walk. The first remembers every group met so far, the second
    // just the chain from the starting group down to the current one.
    QSet<const CxProfileGroup*> visited;
    QSet<const CxProfileGroup*> path;
    mergeGroup(group, visited, path);
    return true;
}

// Walks depth first: a child group's whole content lands at the place its sequence number gives
// it, before the parent's next entry follows.
void CxProfileGroup::mergeGroup(CxProfileGroup* group, QSet<const CxProfileGroup*>& visited,
                                QSet<const CxProfileGroup*>& path)
{
    if (!group)
        return;
    // A group that is its own descendant would recurse for ever; one reached
    // a second time by another way has nothing new to add.
    if (path.contains(group)) {
        qCWarning(lcCxProfile) << "Group" << group->groupID() << "is its own descendant below group"
                               << m_nGroupID << "; the loop is cut";
        return;
    }
    if (visited.contains(group))
        return;
    visited.insert(group);
    path.insert(group);

    const QList<QPair<CxProfileGroup*, int>> groups = group->m_childGroups;
    const QList<QPair<CxProfileItem*, int>> items = group->m_directItems;
    int g = 0;
    int i = 0;
    while (g < groups.size() || i < items.size()) {
        // Merges two ordered lists, and on a tie the group goes first. With groups at 1 and 3 and
        // profiles at 2 and 3, the order is group 1, profile 2, group 3, profile 3. Once one list
        // is used up, the other supplies the rest.
        if (g < groups.size() && (i >= items.size() || groups.at(g).second <= items.at(i).second))
            mergeGroup(groups.at(g++).first, visited, path);
        else
            appendDescendantItem(items.at(i++).first);
    }
    // Off the chain again, but still visited: meeting this group later through a sibling is then
    // passed over silently and not reported as a loop.
    path.remove(group);
}

bool CxProfileGroup::appendDescendantItem(CxProfileItem* profile)
{
    // A profile that sits in several groups keeps the place where it was met first. Null is
    // dropped here, which lets deleteExclusiveItem use the entries unchecked.
    if (profile && !m_descendantItems.contains(profile))
        m_descendantItems.append(profile);
    return true;
}

CxProfileItem* CxProfileGroup::directItem(int position) const
{
    return position >= 0 && position < m_directItems.size() ? m_directItems.at(position).first
                                                            : nullptr;
}

CxProfileModelItem::ItemType CxProfileGroup::itemType() const
{
    return Type_Group;
}

int CxProfileGroup::preferredWidth(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return 0;
}

// The picture's height plus a margin, or a fixed height without one. At a zoom of 1.5 a 24-pixel
// icon gives 24 + 6 = 30, and no icon gives 30 as well.
int CxProfileGroup::preferredHeight(const QStyleOptionViewItem&, const QModelIndex&) const
{
    const double zoom = OmResourceMgr::instance()->getZoomDPI();
    const QPixmap small = icon();
    if (small.isNull())
        return int(zoom * 20);
    return small.height() + int(zoom * 4);
}

void CxProfileGroup::paintItem(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex&) const
{
    if (!painter)
        return;
    painter->save();

    const CxProfileModel* pModel = model();
    const QPixmap arrow = pModel ? pModel->moreIcon() : QPixmap();
    const QPixmap small = icon();
    const QRect& cell = option.rect;
    const bool flagged = (getFlags() & 1) != 0;

    QFont boldFont = painter->font();
    boldFont.setWeight(QFont::Bold);
    // The text starts 10 pixels after the icon's width and ends where the arrow begins; a null
    // arrow has width 0 and takes no room.
    QRect nameRect(QPoint((small.isNull() ? 0 : small.width()) + 10, cell.top()),
                   QPoint(cell.right() - arrow.width(), cell.bottom()));

    const QString tagText = QLatin1Char(' ') + tr("New");
    QFont tagFont = boldFont;
    // A font sized in pixels reports a point size of -1, so it has to be shrunk through its pixel
    // size. The test against 2 keeps that size above zero.
    if (tagFont.pointSizeF() > 0)
        tagFont.setPointSizeF(tagFont.pointSizeF() - 2);
    else if (tagFont.pixelSize() > 2)
        tagFont.setPixelSize(tagFont.pixelSize() - 2);
    // Copied before the name gives up room below, so the tag can use the space up to the arrow.
    QRect tagRect = nameRect;
    const QFontMetrics tagMetrics(tagFont, painter->device());
    // The tag's width is taken off before the name is elided; a long name is shortened and does
    // not push the tag out.
    if (flagged)
        nameRect.setRight(nameRect.right() - tagMetrics.horizontalAdvance(tagText));

    const QFontMetrics boldMetrics(boldFont, painter->device());
    const QString nameText = boldMetrics.elidedText(name(), option.textElideMode, nameRect.width());
    // Measures the elided text, the one really drawn, so that the tag follows it directly. With
    // the name starting at 34 and 60 wide, the tag's rectangle starts at 94.
    const int nameWidth = boldMetrics.horizontalAdvance(nameText);

    painter->setFont(boldFont);
    painter->drawText(nameRect, int(option.displayAlignment), nameText);

    if (flagged) {
        tagRect.setLeft(tagRect.left() + nameWidth);
        painter->setFont(tagFont);
        // The pen changes after the name is drawn, which therefore keeps the colour the caller
        // set.
        painter->setPen(pModel ? pModel->flagColor() : QColor(255, 0, 0));
        painter->drawText(tagRect, Qt::AlignLeft | Qt::AlignVCenter, tagText);
    }

    if (!arrow.isNull())
        painter->drawPixmap(QPoint(cell.right() - arrow.width(),
                                   (cell.top() + cell.bottom()) / 2 - arrow.height() / 2),
                            arrow);
    painter->restore();
}

QPixmap CxProfileGroup::showIcon() const
{
    return icon();
}

bool CxProfileGroup::deleteExclusiveItem(const QString& databasePath, int profileSetID)
{
    QList<int> excluded;
    CxProfileDatabase database;
    // When the read fails the shown list is left whole, whatever ids were collected by then.
    if (!database.loadExclusiveItems(databasePath, profileSetID, m_nGroupID, &excluded))
        return false;
    m_descendantItems.erase(std::remove_if(m_descendantItems.begin(), m_descendantItems.end(),
                                           [&](const CxProfileItem* profile) {
                                               return excluded.contains(profile->profileID());
                                           }),
                            m_descendantItems.end());
    return true;
}
