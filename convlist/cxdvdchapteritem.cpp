/*
 * Marks an entry as a single DVD chapter; everything beyond type and disc membership is inherited
 * from CxMediaItem.
 */
#include "cxdvdchapteritem.h"

CxDVDChapterItem::CxDVDChapterItem(CxVideoModel* model, QObject* parent)
    : CxMediaItem(model, parent)
{
}

CxDVDChapterItem::~CxDVDChapterItem() = default;

CxVideoModelItem::ItemType CxDVDChapterItem::itemType() const
{
    return Type_DVDChapter;
}

bool CxDVDChapterItem::isContainDVDItem()
{
    return true;
}
