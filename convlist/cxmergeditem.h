#pragma once

#include "cxvideomodelitemcontainer.h"

class CxMediaInputItem;
class CxMediaOutputItemContainer;

// Several inputs converted one after another into one output file. The entry
// keeps its own copies of the input sides of the entries it was made from,
// so later edits of those entries do not reach it. Its rows are the copies
// and, while it has more than one output, its "Outputs" group; its check
// state follows its outputs, not its inputs.
class CXVIDEOEDITOR_EXPORT CxMergedItem : public CxVideoModelItemContainer
{
    Q_OBJECT
public:
    CxMergedItem(CxVideoModel* model, QObject* parent);
    ~CxMergedItem() override;

    // Copies the inputs of entries, in order: a merged entry gives each of its
    // inputs, a trim entry each of its segments, any other entry itself. The
    // output takes the profile and the entry's name. True when more than one
    // input was copied.
    bool initFromItems(const QList<CxVideoModelItem*>& items, const QModelIndex& profileIndex);
    bool addOutputItem();
    bool isAllInputsAudioOnly() const;
    // The first input with a picture and its row; null, row untouched, when none.
    CxMediaInputItem* firstItemWithVideo(int* row) const;
    CxMediaOutputItemContainer* outputItems() const;

    int itemCount() const override;
    CxVideoModelItem* item(int row) const override;
    int itemIndex(const CxVideoModelItem* child) const override;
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

    // The "Outputs" row is not an input: it neither leaves nor moves here.
    // Inputs that come or go leave the entry's check state alone.
    bool insertItemsNotify(const QList<CxVideoModelItem*>& items, int row) override;
    bool removeItemNotify(CxVideoModelItem* child) override;

private:
    CxMediaInputItem* inputAt(int row) const;
    int inputCount() const;
    void notifyCell(const char* key);

    CxMediaOutputItemContainer* m_pOutputs = nullptr;
};
