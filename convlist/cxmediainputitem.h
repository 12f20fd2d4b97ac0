#pragma once

#include "cxcrophelper.h"
#include "cxpackedrecord.h"
#include "cxvideomodelitem.h"
#include "cxwatermarkhelper.h"

#include <QList>
#include <QMap>

#include <memory>

// The source side of a list entry: the source path, the engine input record
// that describes the source and how to read it, the disc track descriptions,
// and the crop and watermark settings the editors keep beside the record.
class CXVIDEOEDITOR_EXPORT CxMediaInputItem : public CxVideoModelItem
{
    Q_OBJECT
public:
    CxMediaInputItem(CxVideoModel* model, QObject* parent);
    ~CxMediaInputItem() override;

    ItemType itemType() const override;
    QString name() override;
    CIInput* input() override;
    QStringList sourceFilePaths() override;
    QImage thumbnail() override;
    void setThumbnail(const QImage& image) override;
    CxCropHelper* cxCropHelper() override;
    CxWatermarkHelper* cxWatermarkHelper() override;
    void getAudioInputsEx(QMap<int, CI_AudioInfo>** out) override;
    void getSubtitleEx(QMap<int, CI_Subtitle>** out) override;
    int inputList(CIInput* buffer, int count) override;
    int getKeepOriginalFrameRateValue() override;
    void saveSnapshotPicture(const QImage& picture, bool asThumbnail) override;
    bool setAudioTrack(int id) override;
    bool setSubtitleTrack(int id) override;
    QVariant columnData(const QString& key, int role) override;
    bool setColumnData(const QString& key, const QVariant& value, int role) override;
    Qt::ItemFlags columnFlags(const QString& key) override;
    bool checkProfileUsablity(const CxProfileItem* profile, bool selectAudioTrack, bool showMessage,
                              QString& error) override;
    bool onPrevOutputItemChanged(CxVideoModelItem* output, const CxProfileItem* profile, bool selectAudioTrack,
                                 bool silent, QString& error) override;
    bool updateInputData(const CIInput* source, const CxCropHelper* crop,
                         const CxWatermarkHelper* watermark) override;

    QString path() const;
    // Probes the file itself; on failure error says why and only the path
    // has changed.
    bool loadFile(const QString& path, QString& error, bool audioRequired);
    // Loads from a probe result the caller obtained; false when the path does
    // not fit the record.
    bool loadFromMediaInfo(const QString& path, const AVFileMediaInfo& info, const QImage& picture,
                           bool pictureValid);
    // The same, with the audio files that belong to the source as track
    // inputs; the record holds at most eight, the rest are left out.
    bool loadFromTitleInfo(const QString& path, const AVFileMediaInfo& info, const QList<CITitleTrack>& tracks,
                           const QImage& picture, bool pictureValid);
    bool copyFrom(CxVideoModelItem* source);
    // Without a picture of its own the input shows the list's picture for
    // video or for sound. The list's pictures belong to its thread: an input
    // loaded elsewhere takes them when it joins the list.
    void applyDefaultPictures();
    bool isDVDPath() const;
    bool isBDPath() const;
    // The source's length, read without unpacking the record.
    double duration() const;

    bool checkOutputItemUsablity(CxVideoModelItem* output, QString& error);
    // Places the watermark on a frame of outputWidth x outputHeight (the
    // source's frame when either is 0).
    void applyWatermark(const CIInput* source, const CxWatermarkHelper* watermark, int outputWidth,
                        int outputHeight);
    bool applyProfile3D(const QModelIndex& profileIndex, const CxProfileItem* profile);

    // Whether the record can hold path as an engine address; a path that
    // does not fit is refused, never cut.
    static bool isPathStorable(const QString& path);

    // Keeps the record and the thumbnail small until they are next asked
    // for. Nobody may hold a pointer into the record across this call; the
    // loaders call it on each entry they built, before handing it over.
    void packRecord();

private:
    // What a profile or an output asks of the source.
    struct Subject
    {
        QString extension;
        QString formatName;
        int audioFormat = 0;
        int channels = 0;
    };
    enum Refusal { NoRefusal,
                   RefusePspMp4,
                   RefuseGif,
                   RefuseWmaPro,
                   RefuseDv,
                   RefuseAudioOnly,
                   RefuseChannels };

    // The path, the record's fields of a fresh load and the pictures, once
    // mediaInfo holds the probe result.
    void applyLoadedMedia(const QString& path, const QImage& picture, bool pictureValid);
    Refusal checkSubject(const Subject& subject, bool selectAudioTrack);
    // The audio stream the choice in audioStream names, or the first one for
    // the codec test; false when there is none.
    bool chosenAudioStream(bool firstWhenUnmatched, AVAudioStreamInfo& stream) const;
    // The first audio stream of the chosen track input (the first track for
    // no choice); false when there is none.
    bool chosenTrackStream(AVAudioStreamInfo& stream) const;
    int audioCount() const;
    int trackCount() const;
    // The message of a refusal, for a profile or for an output.
    static QString refusalText(Refusal refusal, bool forOutput);
    bool hasVideo() const;
    bool hasAudio() const;
    QString snapshotFileName();
    void fitWatermarkToFrame(int frameWidth, int frameHeight);

    QString m_strPath;
    // The record, unpacked on first use; packed, or all zero, while null.
    CIInput& record();
    const CIInput& record() const;
    template <typename T>
    T recordValue(std::size_t offset) const;

    mutable std::unique_ptr<CIInput> m_pRecord;
    mutable CxPackedRecord m_packedRecord;
    // The probe's picture, compressed, while no other thumbnail was set.
    QByteArray m_packedThumbnail;
    QMap<int, CI_AudioInfo> m_audioMap;
    QMap<int, CI_Subtitle> m_subtitleMap;
    CxCropHelper m_cropHelper;
    CxWatermarkHelper m_watermarkHelper;
};
