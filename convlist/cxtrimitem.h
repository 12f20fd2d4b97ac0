#pragma once

#include "cxvideomodelitemcontainer.h"

class CxMediaInputItem;
class CxMediaOutputItemContainer;

// One source cut into segments (CxTrimMediaItem rows). Merged into one, the
// segments convert one after another into the entry's own output and show no
// output of their own; otherwise each segment converts by itself and the
// entry is only a checkable group. Editing builds a new entry from the old
// one, which then takes the old one's row.
class CXVIDEOEDITOR_EXPORT CxTrimItem : public CxVideoModelItemContainer
{
    Q_OBJECT
public:
    CxTrimItem(CxVideoModel* model, QObject* parent);
    ~CxTrimItem() override;

    // Starts an entry over a list entry; its name is "Clip-" and the
    // source's name made unique among the list's trim entries.
    bool initFromMediaItem(CxVideoModelItem* source, bool mergeIntoOne, const QModelIndex& profileIndex);
    // Starts an entry as an edited copy of another; with keepOutput the first
    // output takes the other's first output over.
    bool initFromTrimItem(CxTrimItem* source, bool mergeIntoOne, bool keepOutput, const QModelIndex& profileIndex);

    bool isMergeIntoOne() const;
    QString baseName() const;
    CIInput* sourceInput() const;
    CxMediaInputItem* sourceInputItem() const;
    CxMediaOutputItemContainer* outputItems() const;
    // Names every segment "<base>-Segment <n>" in row order.
    void renumberSegments();

    void onItemCheckStateChanged(CxVideoModelItem* child, Qt::CheckState state) override;
    void setCheckState(Qt::CheckState state) override;
    ItemType itemType() const override;
    QModelIndex profileIndex() override;
    bool checkProfileUsablity(const CxProfileItem* profile, bool selectAudioTrack, bool showMessage,
                              QString& error) override;
    bool setProfileIndex(const QModelIndex& index, const CxProfileItem* profile, bool skipCheck, bool silent,
                         QString& error) override;
    bool updateInputData(const CIInput* source, const CxCropHelper* crop,
                         const CxWatermarkHelper* watermark) override;
    void onApplyWatermark2All(const CIInput* source, const CxWatermarkHelper* watermark) override;
    int inputList(CIInput* buffer, int count) override;
    int outputCount(bool checkedOnly) const override;
    COOutput* output(int n, bool checkedOnly) override;
    CxMediaOutputItem* outputItem(int n, bool checkedOnly) override;
    bool onPrevOutputItemChanged(CxVideoModelItem* output, const CxProfileItem* profile, bool selectAudioTrack,
                                 bool silent, QString& error) override;
    int getKeepOriginalFrameRateValue() override;
    QVariant columnData(const QString& key, int role) override;
    bool setColumnData(const QString& key, const QVariant& value, int role) override;
    Qt::ItemFlags columnFlags(const QString& key) override;
    bool isContainDVDItem() override;
    bool isContainBDItem() override;
    bool checkOutputFileNameUsablity(CxVideoModelItem* except, const QString& fileName) const override;
    void collectOutputFileNames(QSet<QString>& names) const override;
    bool isConvertExecutable(QString& error) override;
    bool prepareConvert(const QString& outputFolder, QWidget* parent) override;
    double calcConvertTime(bool checkedOnly) override;

    bool insertItemsNotify(const QList<CxVideoModelItem*>& items, int row) override;
    bool removeItemNotify(CxVideoModelItem* child) override;
    int moveItemToTop(CxVideoModelItem* child) override;
    int moveItemUp(CxVideoModelItem* child) override;
    int moveItemDown(CxVideoModelItem* child) override;
    int moveItemToBottom(CxVideoModelItem* child) override;

private:
    void notifyCell(const char* key);
    // Runs a change of the segments; merged into one, the entry's check
    // state is its output's and stays as it was.
    template <typename Change>
    auto changingSegments(Change change);

    CxMediaInputItem* m_pSource = nullptr;
    CxMediaOutputItemContainer* m_pOutputs = nullptr;
    bool m_bMergeIntoOne = false;
    QString m_strBaseName;
};
