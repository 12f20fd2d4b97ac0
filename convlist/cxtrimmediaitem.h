#pragma once

#include "cxmediaitem.h"

class CxTrimItem;

// One segment of a trim entry: a media entry whose input keeps only a section
// of the source. Under a trim entry that merges its segments, the segment
// has no profile, status or output of its own.
class CXVIDEOEDITOR_EXPORT CxTrimMediaItem : public CxMediaItem
{
    Q_OBJECT
public:
    // parent is the trim entry.
    CxTrimMediaItem(CxVideoModel* model, QObject* parent);
    ~CxTrimMediaItem() override;

    // The section from start to end of a list entry, of a trim entry's
    // source, or of another segment's source. False, the section unchanged,
    // for a missing source or a section shorter than half a second, which
    // the engine would read as the whole file.
    bool initFromMediaItem(CxVideoModelItem* source, double start, double end, const QModelIndex& profileIndex);
    bool initFromTrimItem(CxTrimItem* trim, double start, double end, const QModelIndex& profileIndex);
    bool initFromSegment(CxTrimMediaItem* source, double start, double end, bool keepOutput,
                         const QModelIndex& profileIndex);

    CxTrimItem* trimItem() const;
    // The shortest section a segment keeps.
    static double minimumLength();

    ItemType itemType() const override;
    QModelIndex profileIndex() override;
    bool setProfileIndex(const QModelIndex& index, const CxProfileItem* profile, bool skipCheck, bool silent,
                         QString& error) override;
    void onApplyWatermark2All(const CIInput* source, const CxWatermarkHelper* watermark) override;
    int outputCount(bool checkedOnly) const override;
    COOutput* output(int n, bool checkedOnly) override;
    CxMediaOutputItem* outputItem(int n, bool checkedOnly) override;
    QVariant columnData(const QString& key, int role) override;
    bool setColumnData(const QString& key, const QVariant& value, int role) override;
    Qt::ItemFlags columnFlags(const QString& key) override;
    bool checkOutputFileNameUsablity(CxVideoModelItem* except, const QString& fileName) const override;
    void collectOutputFileNames(QSet<QString>& names) const override;
    bool isConvertExecutable(QString& error) override;
    bool prepareConvert(const QString& outputFolder, QWidget* parent) override;

private:
    bool hasMergedParent() const;
    // Copies source into the input and sets the section; then the output.
    bool initSection(CxVideoModelItem* source, double start, double end);
    void nameOutputAfterSource(const QModelIndex& profileIndex, bool apply3D);

    CxTrimItem* m_pTrimItem = nullptr;
};
