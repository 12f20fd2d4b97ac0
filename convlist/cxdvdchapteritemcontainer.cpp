/*
 * Presents a plain heading row above a title's chapters: text in the name cell and nothing in the
 * others.
 */
#include "cxdvdchapteritemcontainer.h"

CxDVDChapterItemContainer::CxDVDChapterItemContainer(CxVideoModel* model, QObject* parent)
    : CxVideoModelItemContainer(model, parent)
{
}

CxDVDChapterItemContainer::~CxDVDChapterItemContainer() = default;

CxVideoModelItem::ItemType CxDVDChapterItemContainer::itemType() const
{
    return Type_DVDChapterItemContainer;
}

QString CxDVDChapterItemContainer::name()
{
    // Looked up on every call, so the heading follows a language change without a stored text.
    return tr("Chapters");
}

QVariant CxDVDChapterItemContainer::columnData(const QString& key, int role)
{
    if (key == QLatin1String(cxvideo_column_name) && role == Qt::DisplayRole)
        return name();
    return QVariant();
}

bool CxDVDChapterItemContainer::setColumnData(const QString& key, const QVariant& value, int role)
{
    // Only a check state for the name column is taken; an attempt to edit the text gives false.
    if (key != QLatin1String(cxvideo_column_name) || role != Qt::CheckStateRole)
        return false;
    setCheckState(Qt::CheckState(value.toInt()));
    return true;
}

Qt::ItemFlags CxDVDChapterItemContainer::columnFlags(const QString&)
{
    return Qt::NoItemFlags;
}

bool CxDVDChapterItemContainer::isContainDVDItem()
{
    return true;
}
