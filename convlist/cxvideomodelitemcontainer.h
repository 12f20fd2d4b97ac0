#pragma once

#include "cxvideomodelitem.h"

// A list entry that owns an ordered list of child entries: the model's hidden
// root, discs, sheets, merged and trimmed entries and the groups below them.
// Its check state follows its children and, when set, is pushed down to them.
class CXVIDEOEDITOR_EXPORT CxVideoModelItemContainer : public CxVideoModelItem
{
    Q_OBJECT
public:
    CxVideoModelItemContainer(CxVideoModel* model, QObject* parent);
    ~CxVideoModelItemContainer() override;

    int itemCount() const override;
    CxVideoModelItem* item(int row) const override;
    int itemIndex(const CxVideoModelItem* child) const override;
    void setItemIndex(CxVideoModelItem* child, int row) override;
    void onItemCheckStateChanged(CxVideoModelItem* child, Qt::CheckState state) override;
    void appendItem(const QList<CxVideoModelItem*>& items) override;
    void appendItem(CxVideoModelItem* child) override;
    void insertItem(int row, const QList<CxVideoModelItem*>& items) override;
    void insertItem(int row, CxVideoModelItem* child) override;
    void removeItem(CxVideoModelItem* child) override;
    void removeItem(int row) override;
    void removeAll(bool deleteItems) override;
    ItemType itemType() const override;
    void setCheckState(Qt::CheckState state) override;
    void onApplyWatermark2All(const CIInput* source, const CxWatermarkHelper* watermark) override;
    QVariant columnData(const QString& key, int role) override;
    bool setColumnData(const QString& key, const QVariant& value, int role) override;
    Qt::ItemFlags columnFlags(const QString& key) override;
    bool checkOutputFileNameUsablity(CxVideoModelItem* except, const QString& fileName) const override;
    void collectOutputFileNames(QSet<QString>& names) const override;

    // The same changes with the model's row notifications, for a tree on screen.
    virtual bool insertItemNotify(CxVideoModelItem* child, int row);
    virtual bool insertItemsNotify(const QList<CxVideoModelItem*>& items, int row);
    virtual bool removeItemNotify(CxVideoModelItem* child);
    // Each answers the entry's new row, or -1 when it cannot move that way.
    virtual int moveItemToTop(CxVideoModelItem* child);
    virtual int moveItemUp(CxVideoModelItem* child);
    virtual int moveItemDown(CxVideoModelItem* child);
    virtual int moveItemToBottom(CxVideoModelItem* child);

protected:
    // After rows came or went: the children's common state, else partially
    // checked; nothing changes without children.
    void updateCheckStateFromChildren();
    // Takes a child out and puts it back at a row (-1: the end) with the
    // model's notifications; the new row, or -1.
    int moveItemTo(CxVideoModelItem* child, int row);

private:
    // What an insertion really adds: no null entry, none that is already a
    // child, none twice. Announcing more rows than arrive breaks every view.
    QList<CxVideoModelItem*> insertableItems(const QList<CxVideoModelItem*>& items) const;
    int boundedRow(int row) const;

    QList<CxVideoModelItem*> m_children;
    // Where the last search for a child found it.
    mutable int m_nLastFound = 0;
    bool m_bUpdatingChildren = false;
};
