#pragma once

#include "cxvideomodelitemcontainer.h"

// The "Outputs" group of a media entry. The entry shows it as a row only
// while it holds more than one output, and its last output is never removed.
class CXVIDEOEDITOR_EXPORT CxMediaOutputItemContainer : public CxVideoModelItemContainer
{
    Q_OBJECT
public:
    CxMediaOutputItemContainer(CxVideoModel* model, QObject* parent);
    ~CxMediaOutputItemContainer() override;

    ItemType itemType() const override;
    QVariant columnData(const QString& key, int role) override;
    bool setColumnData(const QString& key, const QVariant& value, int role) override;
    Qt::ItemFlags columnFlags(const QString& key) override;

    bool removeItemNotify(CxVideoModelItem* child) override;
    int moveItemToTop(CxVideoModelItem* child) override;
    int moveItemUp(CxVideoModelItem* child) override;
    int moveItemDown(CxVideoModelItem* child) override;
    int moveItemToBottom(CxVideoModelItem* child) override;

    // True while one of the moves runs. The group then holds one output less
    // for a moment, and its entry must keep showing it as a row.
    bool isMoving() const;

private:
    // Runs one of the container's moves with the moving flag up.
    template <typename Move>
    int moving(Move move);

    bool m_bMoving = false;
};
