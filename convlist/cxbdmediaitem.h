#pragma once

#include "cxmediaitem.h"

// One playlist or stream file of a Blu-ray.
class CXVIDEOEDITOR_EXPORT CxBDMediaItem : public CxMediaItem
{
    Q_OBJECT
public:
    CxBDMediaItem(CxVideoModel* model, QObject* parent);
    ~CxBDMediaItem() override;

    // As a DVD title: the input takes the address, the first output the
    // profile and the name "<disc>_<input name>".
    bool initFromMediaInfo(const QString& discName, const QString& address, const QModelIndex& profileIndex,
                           const AVFileMediaInfo* info, const QImage& thumbnail, bool thumbnailTaken,
                           const CxProfileItem* profile = nullptr);

    ItemType itemType() const override;
    bool isContainBDItem() override;
};
