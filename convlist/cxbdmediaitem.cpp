/*
 * Gives a media entry its Blu-ray identity through the two overrides, while cells, inputs and
 * outputs come from CxMediaItem.
 */
#include "cxbdmediaitem.h"

CxBDMediaItem::CxBDMediaItem(CxVideoModel* model, QObject* parent)
    : CxMediaItem(model, parent)
{
}

CxBDMediaItem::~CxBDMediaItem() = default;

bool CxBDMediaItem::initFromMediaInfo(const QString& discName, const QString& address, const QModelIndex& profileIndex,
                                      const AVFileMediaInfo* info, const QImage& thumbnail, bool thumbnailTaken,
                                      const CxProfileItem* profile)
{
    // Blu-ray entries share the inherited DVD routine, so a change to that routine changes them
    // too.
    return initDVDMediaItem(discName, address, profileIndex, info, thumbnail, thumbnailTaken, profile);
}

CxVideoModelItem::ItemType CxBDMediaItem::itemType() const
{
    return Type_BDMediaItem;
}

bool CxBDMediaItem::isContainBDItem()
{
    return true;
}
