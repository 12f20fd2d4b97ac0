#pragma once

#include "cxvideomodelitemcontainer.h"

// A DVD in the list: named after the disc's volume or folder, it holds one
// entry per title.
class CXVIDEOEDITOR_EXPORT CxDVDItem : public CxVideoModelItemContainer
{
    Q_OBJECT
public:
    CxDVDItem(CxVideoModel* model, QObject* parent);
    ~CxDVDItem() override;

    ItemType itemType() const override;
    QVariant columnData(const QString& key, int role) override;
    bool setColumnData(const QString& key, const QVariant& value, int role) override;
    Qt::ItemFlags columnFlags(const QString& key) override;
    bool isContainDVDItem() override;

    // The DVD's root folder with native separators and no trailing one; the
    // loader sets it.
    QString path;
};
