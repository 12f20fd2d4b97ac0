#pragma once

#include "cxvideomodelitem.h"

class CxMediaInputItem;
class CxMediaOutputItemContainer;

// A list entry for one source converted on its own: an input item paired with
// an "Outputs" group of output items. The entry answers most of the item
// interface from its input or, while it has exactly one output, from that
// output; the group shows as a row of its own only with more than one output.
class CXVIDEOEDITOR_EXPORT CxMediaItem : public CxVideoModelItem
{
    Q_OBJECT
public:
    CxMediaItem(CxVideoModel* model, QObject* parent);
    ~CxMediaItem() override;

    CxMediaInputItem* inputItem() const;
    CxMediaOutputItemContainer* outputItems() const;
    // Adds an output with the model's row notifications; true.
    bool addOutputItem();
    // Fills a disc's title, chapter, playlist or stream file from its probe:
    // the input takes the address, the first output the profile and the base
    // name "<disc>_<input name>" (the input's name alone without a disc
    // name). A loader away from the catalogue's thread passes the profile's
    // record. False when the address does not fit the input record.
    bool initDVDMediaItem(const QString& discName, const QString& address, const QModelIndex& profileIndex,
                          const AVFileMediaInfo* info, const QImage& thumbnail, bool thumbnailTaken,
                          const CxProfileItem* profile = nullptr);

    ItemType itemType() const override;
    int itemCount() const override;
    CxVideoModelItem* item(int row) const override;
    int itemIndex(const CxVideoModelItem* child) const override;
    void onItemCheckStateChanged(CxVideoModelItem* child, Qt::CheckState state) override;
    void setCheckState(Qt::CheckState state) override;
    QString name() override;
    void setName(const QString& name) override;
    QImage decorationThumbnail() override;
    void setDecorationThumbnail(const QImage& image) override;
    void setDecorationThumbnailByFile(const QString& file) override;
    QImage thumbnail() override;
    QStringList sourceFilePaths() override;
    void setThumbnail(const QImage& image) override;
    void setThumbnailByFile(const QString& file) override;
    QModelIndex profileIndex() override;
    bool checkProfileUsablity(const CxProfileItem* profile, bool selectAudioTrack, bool showMessage,
                              QString& error) override;
    bool setProfileIndex(const QModelIndex& index, const CxProfileItem* profile, bool skipCheck, bool silent,
                         QString& error) override;
    CIInput* input() override;
    CxCropHelper* cxCropHelper() override;
    CxWatermarkHelper* cxWatermarkHelper() override;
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
    void saveSnapshotPicture(const QImage& picture, bool asThumbnail) override;
    bool setAudioTrack(int id) override;
    bool setSubtitleTrack(int id) override;
    QVariant columnData(const QString& key, int role) override;
    bool setColumnData(const QString& key, const QVariant& value, int role) override;
    Qt::ItemFlags columnFlags(const QString& key) override;
    void getAudioInputsEx(QMap<int, CI_AudioInfo>** out) override;
    void getSubtitleEx(QMap<int, CI_Subtitle>** out) override;
    bool checkOutputFileNameUsablity(CxVideoModelItem* except, const QString& fileName) const override;
    void collectOutputFileNames(QSet<QString>& names) const override;
    bool isConvertExecutable(QString& error) override;
    bool prepareConvert(const QString& outputFolder, QWidget* parent) override;
    double calcConvertTime(bool checkedOnly) override;

protected:
    // The only output while the entry has exactly one, else null.
    CxMediaOutputItem* singleOutput() const;
    CxMediaOutputItem* createOutputItem();

private:
    bool isOutputChecked(CxMediaOutputItem* output) const;
    void notifyCell(const char* key);
    // The group's state after an output came in without notification.
    void syncOutputsCheckState();

    CxMediaInputItem* m_pInput = nullptr;
    CxMediaOutputItemContainer* m_pOutputs = nullptr;
};
