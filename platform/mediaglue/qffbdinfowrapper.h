#pragma once

#include "mediaglue_global.h"
#include "mediaglue_records.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

// The engine's Blu-ray reader: the playlists of a disc or BDMV folder with
// their lengths and streams, and the streams of single stream files. Stream
// ids are the transport-stream PIDs, as the probes give them.
class MEDIAGLUE_EXPORT QFFBDInfoWrapper : public QObject
{
    Q_OBJECT
public:
    using StreamInfo_s = BDStreamInfo;
    using PlaylistHandle = void*;

    explicit QFFBDInfoWrapper(QObject* parent = nullptr);
    ~QFFBDInfoWrapper() override;

    // Has the disc reader program read the disc's structures. False when path
    // holds no readable Blu-ray, when a file of the disc is no regular file,
    // when the reader crashed or hung, or when cancelled.
    bool openBDDisc(const QString& path);
    int getPlaylistCount();
    // "00800.mpls"; empty out of range.
    QString getPlaylistID(int i);
    bool openPlaylist(const QString& id, PlaylistHandle& handle);
    double getPlaylistDuration(PlaylistHandle handle);
    void closePlaylist(PlaylistHandle handle);
    int getPlaylistVideoStreamCount(PlaylistHandle handle);
    int getPlaylistAudioStreamCount(PlaylistHandle handle);
    int getPlaylistSubtitleStreamCount(PlaylistHandle handle);
    bool getPlaylistAudioStreamInfo(PlaylistHandle handle, int i, StreamInfo_s* info);
    bool getPlaylistSubtitleStreamInfo(PlaylistHandle handle, int i, StreamInfo_s* info);

    // A stream file "00012.m2ts" of the disc at path: its streams from its
    // clip information, or from the file itself when that is missing.
    bool openBDFile(const QString& path, const QString& fileName);
    int getBDFileVideoStreamCount();
    int getBDFileAudioStreamCount();
    int getBDFileSubtitleStreamCount();
    bool getBDFileAudioStreamInfo(int i, StreamInfo_s* info);
    bool getBDFileSubtitleStreamInfo(int i, StreamInfo_s* info);
    void closeBDFile();

    // Makes a running call end early; callable from any thread.
    void setUserCanceled(bool canceled);

    // The process keeps opened discs for the next reader while this is on.
    static void initBDCache(bool enable);
    static void resetBDCache();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
