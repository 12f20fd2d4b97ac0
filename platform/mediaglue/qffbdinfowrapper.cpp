/*
 * Answers questions about a Blu-ray from records that the disc reader hands over as text and
 * BdScan parses. For playlists, openBDDisc fills the scan, openPlaylist turns an id into a handle,
 * and the playlist getters take that handle until closePlaylist or the next openBDDisc. For single
 * stream files, openBDFile copies one file's streams into fields of their own, which the getBDFile
 * getters read and closeBDFile empties. Both ways share the scan, the loaded flag and the cancel
 * flag.
 */
#include "qffbdinfowrapper.h"

#include "mgtext.h"
#include "qffpreviewwrapper.h"
#include "src/avlog.h"
#include "src/bd_info.h"
#include "src/bd_scan.h"
#include "src/discguard.h"

#include <QFileInfo>

#include <atomic>
#include <set>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

using mg::BdDiscs;
using mg::BdScan;

// The disc is read by the disc reader program; this process keeps its records.
struct QFFBDInfoWrapper::Private
{
    BdScan scan;
    bool loaded = false;
    QStringList playlists;
    // Handles given out by openPlaylist. They are addresses of entries in scan, so this set must
    // be emptied whenever scan is replaced, as closeDisc does.
    std::set<void*> open;
    int fileVideo = 0;
    std::vector<BDStreamInfo> fileAudio;
    std::vector<BDStreamInfo> fileSubtitles;
    // Atomic because setUserCanceled may be called from another thread while a read is under way.
    std::atomic<bool> cancelled { false };

    // Fills scan but leaves loaded to the callers. A cancelled read fails without a log line,
    // since the disc is not at fault.
    bool read(const QString& path)
    {
        const mg::DiscGuard::Result read = mg::DiscGuard::vet(path, mg::DiscKind::BluRay, &cancelled);
        if (!read.ok) {
            if (!cancelled.load())
                mg::logLine(AV_LOG_ERROR, "%s: Blu-ray not loaded: %s", qUtf8Printable(path), qUtf8Printable(read.why));
            return false;
        }
        return scan.fromText(read.records);
    }
    void closeDisc()
    {
        open.clear();
        loaded = false;
        scan = BdScan();
        playlists.clear();
    }
    // The handle is looked up before it is cast, so a null, closed or unknown one is not
    // dereferenced and the getters answer 0 or false.
    const BdScan::Streams* playlist(void* handle) const
    {
        return open.count(handle) ? static_cast<const BdScan::Streams*>(handle) : nullptr;
    }
};

namespace {

// When it returns false, info is left as it was.
bool fillFrom(const std::vector<BDStreamInfo>* streams, int i, BDStreamInfo* info)
{
    if (!info || !streams || i < 0 || i >= int(streams->size()))
        return false;
    *info = (*streams)[size_t(i)];
    return true;
}

} // namespace

QFFBDInfoWrapper::QFFBDInfoWrapper(QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
}

QFFBDInfoWrapper::~QFFBDInfoWrapper() = default;

bool QFFBDInfoWrapper::openBDDisc(const QString& path)
{
    d->closeDisc();
    // A read can succeed and still find no Blu-ray; closeDisc then drops the records it left in
    // scan.
    if (!d->read(path) || !d->scan.detected) {
        d->closeDisc();
        return false;
    }
    d->loaded = true;
    // Duplicates are left out; the loader applies its own length rule.
    for (const BdScan::Streams& s : d->scan.playlists)
        d->playlists << QStringLiteral("%1.mpls").arg(s.number, 5, 10, QLatin1Char('0'));
    return true;
}

int QFFBDInfoWrapper::getPlaylistCount()
{
    return int(d->playlists.size());
}

QString QFFBDInfoWrapper::getPlaylistID(int i)
{
    return i >= 0 && i < d->playlists.size() ? d->playlists.at(i) : QString();
}

bool QFFBDInfoWrapper::openPlaylist(const QString& id, PlaylistHandle& handle)
{
    handle = nullptr;
    bool ok = false;
    // Only the text before the first dot counts, read as decimal: "00800.mpls" gives 800, which
    // undoes the padding in openBDDisc.
    const int number = id.section(QLatin1Char('.'), 0, 0).toInt(&ok);
    const BdScan::Streams* playlist = d->loaded && ok ? d->scan.playlist(number) : nullptr;
    if (!playlist)
        return false;
    handle = const_cast<BdScan::Streams*>(playlist);
    // The set holds an address once, so a playlist opened twice is closed for both users by one
    // closePlaylist.
    d->open.insert(handle);
    return true;
}

double QFFBDInfoWrapper::getPlaylistDuration(PlaylistHandle handle)
{
    const BdScan::Streams* s = d->playlist(handle);
    return s ? s->seconds : 0.0;
}

void QFFBDInfoWrapper::closePlaylist(PlaylistHandle handle)
{
    d->open.erase(handle);
}

int QFFBDInfoWrapper::getPlaylistVideoStreamCount(PlaylistHandle handle)
{
    const BdScan::Streams* s = d->playlist(handle);
    return s ? s->video : 0;
}

int QFFBDInfoWrapper::getPlaylistAudioStreamCount(PlaylistHandle handle)
{
    const BdScan::Streams* s = d->playlist(handle);
    return s ? int(s->audio.size()) : 0;
}

int QFFBDInfoWrapper::getPlaylistSubtitleStreamCount(PlaylistHandle handle)
{
    const BdScan::Streams* s = d->playlist(handle);
    return s ? int(s->subtitles.size()) : 0;
}

bool QFFBDInfoWrapper::getPlaylistAudioStreamInfo(PlaylistHandle handle, int i, StreamInfo_s* info)
{
    const BdScan::Streams* s = d->playlist(handle);
    return s && fillFrom(&s->audio, i, info);
}

bool QFFBDInfoWrapper::getPlaylistSubtitleStreamInfo(PlaylistHandle handle, int i, StreamInfo_s* info)
{
    const BdScan::Streams* s = d->playlist(handle);
    return s && fillFrom(&s->subtitles, i, info);
}

// Tries the clip information first, then the stream file itself. The second is also used when the
// clip file exists but the scan has no entry for it, while a failed disc read ends the call at
// once. The previous file's streams are dropped first, so after a failure the counts are 0.
bool QFFBDInfoWrapper::openBDFile(const QString& path, const QString& fileName)
{
    closeBDFile();
    bool ok = false;
    const int clip = fileName.section(QLatin1Char('.'), 0, 0).toInt(&ok);
    if (!ok || clip < 0)
        return false;
    // Padded back to five digits, so "12.m2ts" and "00012.m2ts" both lead to CLIPINF/00012.clpi.
    const QString number = QStringLiteral("%1").arg(clip, 5, 10, QLatin1Char('0'));
    const QString base = mg::cleanDiscRoot(path);
    for (const char* folder : { "BDMV", "BDAV" }) {
        const QString clpi = QStringLiteral("%1/%2/CLIPINF/%3.clpi").arg(base, QLatin1String(folder), number);
        if (!QFileInfo(clpi).isFile())
            continue;
        // The records of the whole disc are read once and kept for its other files.
        if (!d->loaded) {
            if (!d->read(base))
                return false;
            d->loaded = true;
        }
        const BdScan::Streams* s = d->scan.clip(clip);
        if (!s)
            continue;
        // Copies, not pointers into scan, so they stay valid when openBDDisc replaces the scan.
        d->fileVideo = s->video;
        d->fileAudio = s->audio;
        d->fileSubtitles = s->subtitles;
        return true;
    }
    // No clip information: the file's own streams.
    QString why;
    // This point can be reached without any disc read, so the check for regular files is made
    // here, before the probe opens one.
    if (!mg::DiscGuard::filesAreRegular(base, mg::DiscKind::BluRay, &why)) {
        mg::logLine(AV_LOG_ERROR, "%s: Blu-ray not loaded: %s", qUtf8Printable(base), qUtf8Printable(why));
        return false;
    }
    for (const char* folder : { "BDMV", "BDAV" }) {
        const QString m2ts = QStringLiteral("%1/%2/STREAM/%3.m2ts").arg(base, QLatin1String(folder), number);
        if (!QFileInfo(m2ts).isFile())
            continue;
        AVFileMediaInfo probed;
        if (!QFFPreviewWrapper::GetFileInfo(m2ts, &probed))
            return false;
        d->fileVideo = probed.video_count;
        // At most 64 streams of each kind are taken, whatever count the probe gives. The language
        // is set to "und", undetermined.
        for (int i = 0; i < std::min(probed.audio_count, 64); ++i)
            d->fileAudio.push_back(mg::bdStreamRecord(probed.audios[i].audio_id, mgText(probed.audios[i].codec), "und"));
        for (int i = 0; i < std::min(probed.subtitle_count, 64); ++i)
            d->fileSubtitles.push_back(mg::bdStreamRecord(probed.subtitles[i].subtitle_id, QByteArray(), "und"));
        return true;
    }
    return false;
}

int QFFBDInfoWrapper::getBDFileVideoStreamCount()
{
    return d->fileVideo;
}

int QFFBDInfoWrapper::getBDFileAudioStreamCount()
{
    return int(d->fileAudio.size());
}

int QFFBDInfoWrapper::getBDFileSubtitleStreamCount()
{
    return int(d->fileSubtitles.size());
}

bool QFFBDInfoWrapper::getBDFileAudioStreamInfo(int i, StreamInfo_s* info)
{
    if (!info || i < 0 || i >= int(d->fileAudio.size()))
        return false;
    *info = d->fileAudio[size_t(i)];
    return true;
}

bool QFFBDInfoWrapper::getBDFileSubtitleStreamInfo(int i, StreamInfo_s* info)
{
    if (!info || i < 0 || i >= int(d->fileSubtitles.size()))
        return false;
    *info = d->fileSubtitles[size_t(i)];
    return true;
}

void QFFBDInfoWrapper::closeBDFile()
{
    d->fileVideo = 0;
    d->fileAudio.clear();
    d->fileSubtitles.clear();
}

// Nothing in this class clears the flag by itself: after a cancel, pass false before opening
// again, or the next read starts out cancelled.
void QFFBDInfoWrapper::setUserCanceled(bool canceled)
{
    d->cancelled.store(canceled);
}

void QFFBDInfoWrapper::initBDCache(bool enable)
{
    BdDiscs::setCacheEnabled(enable);
}

void QFFBDInfoWrapper::resetBDCache()
{
    BdDiscs::reset();
}
