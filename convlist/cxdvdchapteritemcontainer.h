/*
 * Declares a grouping row that supplies its own fixed heading and cell answers, while the handling
 * of child rows is inherited.
 */
#pragma once

#include "cxvideomodelitemcontainer.h"

// The "Chapters" row of a DVD title, holding the title's chapters.
class CXVIDEOEDITOR_EXPORT CxDVDChapterItemContainer : public CxVideoModelItemContainer
{
    Q_OBJECT
public:
    CxDVDChapterItemContainer(CxVideoModel* model, QObject* parent);
    ~CxDVDChapterItemContainer() override;

    ItemType itemType() const override;
    QString name() override;
    QVariant columnData(const QString& key, int role) override;
    bool setColumnData(const QString& key, const QVariant& value, int role) override;
    // Ignores the key: every cell gets Qt::NoItemFlags.
    Qt::ItemFlags columnFlags(const QString& key) override;
    bool isContainDVDItem() override;
};
