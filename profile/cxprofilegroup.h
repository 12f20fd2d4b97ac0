/*
 * Declares a group that keeps its direct children and its shown list apart. The append methods
 * fill the former, buildDescendantItemList derives the latter from them, and the row methods read
 * the result. The groups and profiles are held by plain pointers, so they must outlive their use
 * here.
 */
#pragma once

#include "cxprofile_global.h"
#include "cxprofilemodelitem.h"

#include <QList>
#include <QPair>
#include <QSet>

class CxProfileItem;

// A catalogue group: its own profiles and child groups, merged by sequence
// into the list it shows.
class CXPROFILE_EXPORT CxProfileGroup : public CxProfileModelItem
{
    Q_OBJECT
public:
    // The id stays 0 until setGroupID is called.
    explicit CxProfileGroup(QObject* parent = nullptr);
    CxProfileGroup(int id, const QString& nativeName, QObject* parent = nullptr);
    ~CxProfileGroup() override;

    int groupID() const;
    void setGroupID(int id);
    bool is3DGroup() const;

    virtual bool buildDescendantItemList();
    virtual int itemCount() const;
    virtual int itemIndex(const CxProfileItem* profile) const;
    virtual CxProfileItem* item(int row) const;
    virtual int groupIndex(const CxProfileGroup* group) const;
    virtual CxProfileGroup* groupByIndex(int row) const;
    virtual int groupCount() const;
    virtual bool appendGroup(CxProfileGroup* group, int sequence);
    virtual int directItemCount() const;
    virtual bool appendItem(CxProfileItem* profile, int sequence);
    virtual bool removeItem(CxProfileItem* profile);
    virtual CxProfileItem* findProfileByName(const QString& name) const;

    // Drops the profiles the set excludes for this group from the shown list.
    bool deleteExclusiveItem(const QString& databasePath, int profileSetID);

    ItemType itemType() const override;
    int preferredWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    int preferredHeight(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paintItem(QPainter* painter, const QStyleOptionViewItem& option,
                   const QModelIndex& index) const override;
    QPixmap showIcon() const override;

protected:
    // Lets a derived class add another group's content to this group's shown list; profiles
    // already there are not added twice.
    bool appendDescendantGroup(CxProfileGroup* group);
    bool appendDescendantItem(CxProfileItem* profile);
    CxProfileItem* directItem(int position) const;

private:
    void mergeGroup(CxProfileGroup* group, QSet<const CxProfileGroup*>& visited,
                    QSet<const CxProfileGroup*>& path);

    int m_nGroupID = 0;
    // The second value is the sequence number; mergeGroup relies on both this list and the next
    // being in ascending order of it.
    QList<QPair<CxProfileGroup*, int>> m_childGroups;
    QList<QPair<CxProfileItem*, int>> m_directItems;
    // The shown rows, in order: without nulls, and with no profile twice.
    QList<CxProfileItem*> m_descendantItems;
};
