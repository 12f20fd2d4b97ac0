#pragma once

#include "cxmediaitem.h"

class CxDVDChapterItemContainer;

// One title of a DVD: a media entry whose rows are its "Outputs" row (with
// more than one output) and, last, its "Chapters" row once it has chapters.
// Checking all chapters checks the title; checking the title checks them all.
class CXVIDEOEDITOR_EXPORT CxDVDTitleItem : public CxMediaItem
{
    Q_OBJECT
public:
    CxDVDTitleItem(CxVideoModel* model, QObject* parent);
    ~CxDVDTitleItem() override;

    // Made on the first call, as a sibling object of the title so that it
    // moves between threads with the disc.
    CxDVDChapterItemContainer* chapterContainer();
    CxDVDChapterItemContainer* getChapterContainer() const;

    ItemType itemType() const override;
    int itemCount() const override;
    CxVideoModelItem* item(int row) const override;
    int itemIndex(const CxVideoModelItem* child) const override;
    void onItemCheckStateChanged(CxVideoModelItem* child, Qt::CheckState state) override;
    void setCheckState(Qt::CheckState state) override;
    void onApplyWatermark2All(const CIInput* source, const CxWatermarkHelper* watermark) override;
    bool checkOutputFileNameUsablity(CxVideoModelItem* except, const QString& fileName) const override;
    void collectOutputFileNames(QSet<QString>& names) const override;
    bool isContainDVDItem() override;

private:
    CxDVDChapterItemContainer* m_pChapters = nullptr;
};
