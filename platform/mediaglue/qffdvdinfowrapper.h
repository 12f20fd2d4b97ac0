#pragma once

#include "mediaglue_global.h"
#include "mediaglue_records.h"

#include <QObject>
#include <QString>

#include <memory>

// The engine's DVD reader: the titles, chapters and streams of one title set
// at a time, read from the IFO files of a folder holding VIDEO_TS, the
// VIDEO_TS folder itself, an ISO image or a drive. Titles are addressed by
// their index in the list load_ifo built; an index out of range answers 0,
// -1 or false.
class MEDIAGLUE_EXPORT QFFDVDInfoWrapper : public QObject
{
    Q_OBJECT
public:
    explicit QFFDVDInfoWrapper(QObject* parent = nullptr);
    ~QFFDVDInfoWrapper() override;

    // Decryption is the disc library's own business: always true.
    bool authorizeDVD(const QString& path);
    // Has the disc reader program read every title set's IFO, reporting each
    // with displayDVDMenu. False when it is no DVD, when a file of the disc
    // is no regular file, when the reader crashed or hung, or when cancelled.
    bool loadDVD(const QString& path);
    // 1 the disc's title table, 2 every program chain (titles numbered
    // title set * 1000 + chain), 3 the title table without duplicate titles
    // and unreadable cells.
    void set_parse_mode(int mode);
    bool load_ifo(int titleSet);

    int get_title_num();
    int get_title_id(int index);
    double get_title_time(int index);
    int get_title_parts_num(int index);
    double get_title_part_time(int index, int part);

    bool get_video_info(dvd_video_info_s* info);
    int get_audio_stream_cnt(int index);
    bool get_audio_stream_info(int index, int stream, dvd_audio_info_s* info);
    int get_subp_stream_cnt(int index);
    bool get_subp_stream_info(int index, int stream, dvd_subtitle_info_s* info);

    // Makes a running call end early; callable from any thread.
    void setUserCanceled(bool canceled);
    void releaseSrc();

signals:
    void displayDVDMenu(int nCurrent, int nTotal);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
