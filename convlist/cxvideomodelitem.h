#pragma once

#include "cxvideoeditor_global.h"

#include "mediaglue_records.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

class CxCropHelper;
class CxMediaOutputItem;
class CxProfileItem;
class CxVideoModel;
class CxWatermarkHelper;
class QWidget;

// One entry of the conversion list, visible or not. The model asks the entry
// for everything it shows; the view, the editors and the conversion driver
// reach the engine records through the same interface.
class CXVIDEOEDITOR_EXPORT CxVideoModelItem : public QObject
{
    Q_OBJECT
public:
    enum ItemType {
        Type_ModelItem = 1,
        Type_MediaInput = 2,
        Type_MediaItem = 3,
        Type_DVDChapter = 4,
        Type_DVDTitle = 5,
        Type_VideoItem = 6,
        Type_MediaOutput = 7,
        Type_ModelItemContainer = 8,
        Type_DVDChapterItemContainer = 9,
        Type_DVDItem = 10,
        Type_MediaOutputItemContainer = 11,
        Type_MergedItem = 12,
        Type_BDItem = 13,
        Type_BDMediaItem = 14,
        Type_CUEItem = 15,
        Type_CUEMediaItem = 16,
        Type_TrimItem = 17,
        Type_TrimMediaItem = 18
    };
    Q_ENUM(ItemType)

    enum PlayState {
        PlayStateStopped = 0,
        PlayStatePlaying = 1,
        PlayStatePaused = 2
    };
    Q_ENUM(PlayState)

    enum ProcessState {
        State_Undef = 0,
        State_Prepare = 1,
        State_Process = 2,
        State_Paused = 3,
        State_Finish = 4,
        State_Error = 5
    };
    Q_ENUM(ProcessState)

    // Column keys. The model keeps these pointers, so callers pass the
    // constants themselves; lookups by key still compare the texts.
    static const char* const cxvideo_column_index;
    static const char* const cxvideo_column_name;
    static const char* const cxvideo_column_resolution;
    static const char* const cxvideo_column_duration;
    static const char* const cxvideo_column_trimmed_length;
    static const char* const cxvideo_column_profile;
    static const char* const cxvideo_column_status;
    static const char* const cxvideo_column_output;
    static const char* const cxvideo_column_estimated_size;
    static const char* const cxvideo_column_filepath;
    static const char* const cxvideo_column_operation;
    static const char* const cxvideo_column_3dflags;

    static const char* const cxvideo_columnname_context;
    static const char* const cxvideo_columntooltip_context;
    // The twelve keys followed by a null entry, marked for translation under
    // the header and tooltip contexts.
    static const char* const cxvideo_columnname_translate[13];
    static const char* const cxvideo_columntooltip_translate[13];

    CxVideoModelItem(CxVideoModel* model, QObject* parent);
    ~CxVideoModelItem() override;

    CxVideoModel* model() const;
    void setModel(CxVideoModel* model);
    CxVideoModelItem* parentItem() const;
    void setParentItem(CxVideoModelItem* parent);
    bool isDisableAudioCanPerformed(const QModelIndex& index) const;

    virtual int itemCount() const;
    virtual CxVideoModelItem* item(int row) const;
    virtual int itemIndex(const CxVideoModelItem* child) const;
    virtual void setItemIndex(CxVideoModelItem* child, int row);
    virtual void onItemCheckStateChanged(CxVideoModelItem* child, Qt::CheckState state);
    virtual void appendItem(const QList<CxVideoModelItem*>& items);
    virtual void appendItem(CxVideoModelItem* child);
    virtual void insertItem(int row, const QList<CxVideoModelItem*>& items);
    virtual void insertItem(int row, CxVideoModelItem* child);
    virtual void removeItem(CxVideoModelItem* child);
    virtual void removeItem(int row);
    virtual void removeAll(bool deleteItems);
    virtual ItemType itemType() const;
    virtual int index() const;
    virtual void setIndex(int row);
    virtual Qt::CheckState checkState() const;
    virtual void setCheckState(Qt::CheckState state);
    virtual QString name();
    virtual void setName(const QString& name);
    virtual bool isDecorationThumbnailValid() const;
    virtual QImage decorationThumbnail();
    virtual void setDecorationThumbnail(const QImage& image);
    virtual void setDecorationThumbnailByFile(const QString& file);
    virtual QImage thumbnail();
    virtual void setThumbnail(const QImage& image);
    virtual void setThumbnailByFile(const QString& file);
    virtual QModelIndex profileIndex();
    virtual bool checkProfileUsablity(const CxProfileItem* profile, bool selectAudioTrack,
                                      bool showMessage, QString& error);
    virtual bool setProfileIndex(const QModelIndex& index, const CxProfileItem* profile,
                                 bool skipCheck, bool silent, QString& error);
    virtual CIInput* input();
    // The files the entry reads, as paths: its source, then its track files.
    // Asked of every row when the list looks for a file, so entries answer
    // it without unpacking their records.
    virtual QStringList sourceFilePaths();
    virtual CxCropHelper* cxCropHelper();
    virtual CxWatermarkHelper* cxWatermarkHelper();
    virtual bool updateInputData(const CIInput* source, const CxCropHelper* crop,
                                 const CxWatermarkHelper* watermark);
    virtual void onApplyWatermark2All(const CIInput* source, const CxWatermarkHelper* watermark);
    virtual int inputList(CIInput* buffer, int count);
    virtual int outputCount(bool checkedOnly) const;
    virtual COOutput* output(int n, bool checkedOnly);
    virtual CxMediaOutputItem* outputItem(int n, bool checkedOnly);
    virtual bool onPrevOutputItemChanged(CxVideoModelItem* output, const CxProfileItem* profile,
                                         bool selectAudioTrack, bool silent, QString& error);
    virtual int getKeepOriginalFrameRateValue();
    virtual void saveSnapshotPicture(const QImage& picture, bool asThumbnail);
    virtual ProcessState processState() const;
    virtual void setProcessState(ProcessState state);
    virtual int processPercentage() const;
    virtual void setProcessPercentage(int percentage);
    virtual PlayState playState() const;
    virtual void setPlayState(PlayState state);
    virtual bool setAudioTrack(int id);
    virtual bool setSubtitleTrack(int id);
    virtual QVariant columnData(const QString& key, int role) = 0;
    virtual bool setColumnData(const QString& key, const QVariant& value, int role) = 0;
    virtual Qt::ItemFlags columnFlags(const QString& key) = 0;
    virtual void getAudioInputsEx(QMap<int, CI_AudioInfo>** out);
    virtual void getSubtitleEx(QMap<int, CI_Subtitle>** out);
    virtual bool isContainDVDItem();
    virtual bool isContainBDItem();
    virtual bool checkOutputFileNameUsablity(CxVideoModelItem* except, const QString& fileName) const;
    // Adds the file name of every output that checkOutputFileNameUsablity
    // compares with.
    virtual void collectOutputFileNames(QSet<QString>& names) const;
    virtual bool isConvertExecutable(QString& error);
    virtual bool prepareConvert(const QString& outputFolder, QWidget* parent);
    virtual double calcConvertTime(bool checkedOnly);

protected:
    // Every change of the rows the model shows goes through these four, so
    // that views and persistent indexes follow the tree. Rows below an entry
    // that is not part of the list yet are not announced: nobody shows them.
    void modelBeginInsertRows(CxVideoModelItem* parent, int first, int last);
    void modelEndInsertRows();
    void modelBeginRemoveRows(CxVideoModelItem* parent, int first, int last);
    void modelEndRemoveRows();

    // The list's small picture size: 48 x 36 design pixels at the current zoom.
    static QImage scaledToDecoration(const QImage& image);

private:
    CxVideoModel* m_pModel = nullptr;
    CxVideoModelItem* m_pParentItem = nullptr;
    Qt::CheckState m_checkState = Qt::Checked;
    QString m_strName;
    QImage m_thumbnail;
    QImage m_decorationThumbnail;
    PlayState m_playState = PlayStateStopped;
    bool m_bRowsAnnounced = false;
};
