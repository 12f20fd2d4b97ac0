#pragma once

#include "cxmediaitem.h"

// One track of a CUE sheet: its input reads the track's section of the
// sheet's audio file, from the track's start for the track's length.
class CXVIDEOEDITOR_EXPORT CxCUEMediaItem : public CxMediaItem
{
public:
    CxCUEMediaItem(CxVideoModel* model, QObject* parent);
    ~CxCUEMediaItem() override;

    ItemType itemType() const override;
    QVariant columnData(const QString& key, int role) override;

    // Named performerTitle (the input's own name when that is empty), with
    // probeResult already holding the track's length. A loader away from
    // the catalogue's thread passes the profile's record. False when the
    // path does not fit the input record.
    bool initFromMediaInfo(const QString& performerTitle, const QString& path, const QModelIndex& profileIndex,
                           const AVFileMediaInfo* probeResult, const QImage& picture, bool thumbnailTaken,
                           const CxProfileItem* profile = nullptr);
};
