#pragma once

#include "cxvideomodelitemcontainer.h"

// A Blu-ray in the list: named after the disc's volume or folder, it holds
// one entry per playlist or per stream file.
class CXVIDEOEDITOR_EXPORT CxBDItem : public CxVideoModelItemContainer
{
    Q_OBJECT
public:
    CxBDItem(CxVideoModel* model, QObject* parent);
    ~CxBDItem() override;

    ItemType itemType() const override;
    QVariant columnData(const QString& key, int role) override;
    bool setColumnData(const QString& key, const QVariant& value, int role) override;
    Qt::ItemFlags columnFlags(const QString& key) override;
    bool isContainBDItem() override;

    // The disc's root with native separators and no trailing one; the loader sets it.
    QString path;
};
