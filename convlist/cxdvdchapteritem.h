#pragma once

#include "cxmediaitem.h"

// One chapter of a DVD title, converted on its own.
class CXVIDEOEDITOR_EXPORT CxDVDChapterItem : public CxMediaItem
{
    Q_OBJECT
public:
    CxDVDChapterItem(CxVideoModel* model, QObject* parent);
    ~CxDVDChapterItem() override;

    ItemType itemType() const override;
    bool isContainDVDItem() override;
};
