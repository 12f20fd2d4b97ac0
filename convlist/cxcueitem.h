#pragma once

#include "cxvideomodelitemcontainer.h"

// The list entry of a CUE sheet: named after the sheet file, it holds one
// entry per track that could be loaded, in track order.
class CXVIDEOEDITOR_EXPORT CxCUEItem : public CxVideoModelItemContainer
{
public:
    CxCUEItem(CxVideoModel* model, QObject* parent);
    ~CxCUEItem() override;

    ItemType itemType() const override;
    QVariant columnData(const QString& key, int role) override;
    bool setColumnData(const QString& key, const QVariant& value, int role) override;
    Qt::ItemFlags columnFlags(const QString& key) override;
};
