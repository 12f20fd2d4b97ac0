/*
 * Fills a track entry from a ready probe result and answers part of its name cell itself: text and
 * check state come from the entry, while everything else goes to CxMediaItem.
 */
#include "cxcuemediaitem.h"

#include "cxmediainputitem.h"
#include "cxmediaoutputitem.h"

CxCUEMediaItem::CxCUEMediaItem(CxVideoModel* model, QObject* parent)
    : CxMediaItem(model, parent)
{
}

CxCUEMediaItem::~CxCUEMediaItem() = default;

CxVideoModelItem::ItemType CxCUEMediaItem::itemType() const
{
    return Type_CUEMediaItem;
}

QVariant CxCUEMediaItem::columnData(const QString& key, int role)
{
    if (key == QLatin1String(cxvideo_column_name)) {
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return name();
        if (role == Qt::CheckStateRole)
            return int(checkState());
    }
    return CxMediaItem::columnData(key, role);
}

bool CxCUEMediaItem::initFromMediaInfo(const QString& performerTitle, const QString& path,
                                       const QModelIndex& profileIndex, const AVFileMediaInfo* probeResult,
                                       const QImage& picture, bool thumbnailTaken, const CxProfileItem* profile)
{
    // Tested before anything is changed; a failed load further down leaves the new name set.
    if (!probeResult)
        return false;
    setName(performerTitle);
    if (!inputItem()->loadFromMediaInfo(path, *probeResult, picture, thumbnailTaken))
        return false;
    // The input's name is read after the load has filled the input, so it can stand in for an
    // empty title. An entry without outputs skips this step and still succeeds.
    if (CxMediaOutputItem* first = outputItem(0, false))
        first->setOutputName(profileIndex, profile, performerTitle.isEmpty() ? inputItem()->name() : performerTitle);
    inputItem()->applyProfile3D(profileIndex, profile);
    return true;
}
