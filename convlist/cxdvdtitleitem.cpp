/*
 * Extends a media entry by one extra row, the chapter container, which exists once
 * chapterContainer() has been called and then sits behind the rows the base class reports. Row
 * lookups, output names and watermark calls go to the base class first and then to the container.
 * Check states run both ways: the title takes over the container's state, and a full or cleared
 * title state is pushed down to it.
 */
#include "cxdvdtitleitem.h"

#include "cxdvdchapteritemcontainer.h"

CxDVDTitleItem::CxDVDTitleItem(CxVideoModel* model, QObject* parent)
    : CxMediaItem(model, parent)
{
}

CxDVDTitleItem::~CxDVDTitleItem()
{
    // The container is a QObject child of the title's parent, not of the title, so Qt would not
    // delete it along with the title.
    delete m_pChapters;
    m_pChapters = nullptr;
}

CxDVDChapterItemContainer* CxDVDTitleItem::chapterContainer()
{
    if (!m_pChapters) {
        m_pChapters = new CxDVDChapterItemContainer(model(), parent());
        m_pChapters->setParentItem(this);
    }
    return m_pChapters;
}

CxDVDChapterItemContainer* CxDVDTitleItem::getChapterContainer() const
{
    return m_pChapters;
}

CxVideoModelItem::ItemType CxDVDTitleItem::itemType() const
{
    return Type_DVDTitle;
}

int CxDVDTitleItem::itemCount() const
{
    return CxMediaItem::itemCount() + (m_pChapters ? 1 : 0);
}

CxVideoModelItem* CxDVDTitleItem::item(int row) const
{
    const int count = itemCount();
    if (row < 0 || row >= count)
        return nullptr;
    // With one base row and chapters, itemCount() is 2: row 0 goes to the base class and row 1 is
    // the container. itemIndex() must keep to the same order.
    if (m_pChapters && row == count - 1)
        return m_pChapters;
    return CxMediaItem::item(row);
}

int CxDVDTitleItem::itemIndex(const CxVideoModelItem* child) const
{
    if (child && child == m_pChapters)
        return itemCount() - 1;
    return CxMediaItem::itemIndex(child);
}

void CxDVDTitleItem::onItemCheckStateChanged(CxVideoModelItem* child, Qt::CheckState state)
{
    // Only the chapters decide; an output's check leaves the title as it is.
    if (child && child == m_pChapters)
        setCheckState(state);
}

void CxDVDTitleItem::setCheckState(Qt::CheckState state)
{
    if (state == checkState())
        return;
    // A partial state stays on the title alone, since it names no single state that all chapters
    // could take.
    if (state != Qt::PartiallyChecked && m_pChapters)
        m_pChapters->setCheckState(state);
    CxMediaItem::setCheckState(state);
}

void CxDVDTitleItem::onApplyWatermark2All(const CIInput* source, const CxWatermarkHelper* watermark)
{
    CxMediaItem::onApplyWatermark2All(source, watermark);
    if (m_pChapters)
        m_pChapters->onApplyWatermark2All(source, watermark);
}

bool CxDVDTitleItem::checkOutputFileNameUsablity(CxVideoModelItem* except, const QString& fileName) const
{
    if (!CxMediaItem::checkOutputFileNameUsablity(except, fileName))
        return false;
    return !m_pChapters || m_pChapters->checkOutputFileNameUsablity(except, fileName);
}

void CxDVDTitleItem::collectOutputFileNames(QSet<QString>& names) const
{
    CxMediaItem::collectOutputFileNames(names);
    if (m_pChapters)
        m_pChapters->collectOutputFileNames(names);
}

bool CxDVDTitleItem::isContainDVDItem()
{
    return true;
}
