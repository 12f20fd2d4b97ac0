#include "qffbdinfowrapper.h"

#include "mgtext.h"
#include "qffpreviewwrapper.h"
#include "src/bd_info.h"

#include <QFileInfo>

#include <libbluray/bluray.h>
#include <libbluray/clpi_data.h>

#include <set>
#include <vector>

using mg::BdDiscs;

namespace {

BDStreamInfo streamRecord(int pid, const char* codec, const QByteArray& language)
{
    BDStreamInfo info;
    mgClear(info);
    info.stream_id = pid;
    mgSetText(info.codec, QByteArray(codec));
    mgSetText(info.lang, language);
    return info;
}

QByteArray languageOf(const char* lang, int size)
{
    return QByteArray(lang, int(qstrnlen(lang, size)));
}

// The first clip's streams: those a playlist starts with.
const BLURAY_CLIP_INFO* firstClip(void* handle)
{
    const auto* title = static_cast<const BLURAY_TITLE_INFO*>(handle);
    return title && title->clip_count > 0 ? &title->clips[0] : nullptr;
}

bool fillFrom(const BLURAY_STREAM_INFO* streams, int count, int i, BDStreamInfo* info)
{
    if (!info || !streams || i < 0 || i >= count)
        return false;
    const BLURAY_STREAM_INFO& s = streams[i];
    *info = streamRecord(s.pid, mg::bdCodecName(s.coding_type), languageOf(reinterpret_cast<const char*>(s.lang), 4));
    return true;
}

} // namespace

struct QFFBDInfoWrapper::Private
{
    QString root;
    bluray* disc = nullptr;
    QStringList playlists;
    std::set<void*> open;
    int fileVideo = 0;
    std::vector<BDStreamInfo> fileAudio;
    std::vector<BDStreamInfo> fileSubtitles;

    void closeDisc()
    {
        for (void* handle : open)
            bd_free_title_info(static_cast<BLURAY_TITLE_INFO*>(handle));
        open.clear();
        BdDiscs::giveBack(root, disc);
        disc = nullptr;
        playlists.clear();
    }
};

QFFBDInfoWrapper::QFFBDInfoWrapper(QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
}

QFFBDInfoWrapper::~QFFBDInfoWrapper()
{
    d->closeDisc();
}

bool QFFBDInfoWrapper::openBDDisc(const QString& path)
{
    d->closeDisc();
    d->root = path;
    d->disc = BdDiscs::lease(path);
    if (!d->disc)
        return false;
    // Duplicates are left out; the loader applies its own length rule.
    const uint32_t count = bd_get_titles(d->disc, TITLES_RELEVANT, 0);
    for (uint32_t i = 0; i < count; ++i) {
        BLURAY_TITLE_INFO* info = bd_get_title_info(d->disc, i, 0);
        if (!info)
            continue;
        d->playlists << QStringLiteral("%1.mpls").arg(info->playlist, 5, 10, QLatin1Char('0'));
        bd_free_title_info(info);
    }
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
    const int number = id.section(QLatin1Char('.'), 0, 0).toInt(&ok);
    if (!d->disc || !ok || number < 0)
        return false;
    BLURAY_TITLE_INFO* info = bd_get_playlist_info(d->disc, uint32_t(number), 0);
    if (!info)
        return false;
    d->open.insert(info);
    handle = info;
    return true;
}

double QFFBDInfoWrapper::getPlaylistDuration(PlaylistHandle handle)
{
    if (!d->open.count(handle))
        return 0.0;
    return double(static_cast<BLURAY_TITLE_INFO*>(handle)->duration) / 90000.0;
}

void QFFBDInfoWrapper::closePlaylist(PlaylistHandle handle)
{
    if (d->open.erase(handle))
        bd_free_title_info(static_cast<BLURAY_TITLE_INFO*>(handle));
}

int QFFBDInfoWrapper::getPlaylistVideoStreamCount(PlaylistHandle handle)
{
    const BLURAY_CLIP_INFO* clip = d->open.count(handle) ? firstClip(handle) : nullptr;
    return clip ? clip->video_stream_count : 0;
}

int QFFBDInfoWrapper::getPlaylistAudioStreamCount(PlaylistHandle handle)
{
    const BLURAY_CLIP_INFO* clip = d->open.count(handle) ? firstClip(handle) : nullptr;
    return clip ? clip->audio_stream_count : 0;
}

int QFFBDInfoWrapper::getPlaylistSubtitleStreamCount(PlaylistHandle handle)
{
    const BLURAY_CLIP_INFO* clip = d->open.count(handle) ? firstClip(handle) : nullptr;
    return clip ? clip->pg_stream_count : 0;
}

bool QFFBDInfoWrapper::getPlaylistAudioStreamInfo(PlaylistHandle handle, int i, StreamInfo_s* info)
{
    const BLURAY_CLIP_INFO* clip = d->open.count(handle) ? firstClip(handle) : nullptr;
    return clip && fillFrom(clip->audio_streams, clip->audio_stream_count, i, info);
}

bool QFFBDInfoWrapper::getPlaylistSubtitleStreamInfo(PlaylistHandle handle, int i, StreamInfo_s* info)
{
    const BLURAY_CLIP_INFO* clip = d->open.count(handle) ? firstClip(handle) : nullptr;
    return clip && fillFrom(clip->pg_streams, clip->pg_stream_count, i, info);
}

bool QFFBDInfoWrapper::openBDFile(const QString& path, const QString& fileName)
{
    closeBDFile();
    bool ok = false;
    const int clip = fileName.section(QLatin1Char('.'), 0, 0).toInt(&ok);
    if (!ok || clip < 0)
        return false;
    const QString number = QStringLiteral("%1").arg(clip, 5, 10, QLatin1Char('0'));
    QString base = path;
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    for (const char* folder : { "BDMV", "BDAV" }) {
        const QString clpi = QStringLiteral("%1/%2/CLIPINF/%3.clpi").arg(base, QLatin1String(folder), number);
        if (!QFileInfo(clpi).isFile())
            continue;
        clpi_cl* info = bd_read_clpi(QFile::encodeName(clpi).constData());
        if (!info)
            continue;
        for (int p = 0; p < info->program.num_prog && p < 1; ++p) {
            const CLPI_PROG& program = info->program.progs[p];
            for (int s = 0; s < program.num_streams; ++s) {
                const CLPI_PROG_STREAM& stream = program.streams[s];
                const BDStreamInfo record = streamRecord(stream.pid, mg::bdCodecName(stream.coding_type),
                                                         languageOf(stream.lang, 4));
                if (mg::isBdVideo(stream.coding_type))
                    ++d->fileVideo;
                else if (mg::isBdAudio(stream.coding_type))
                    d->fileAudio.push_back(record);
                else if (mg::isBdSubtitle(stream.coding_type))
                    d->fileSubtitles.push_back(record);
            }
        }
        bd_free_clpi(info);
        return true;
    }
    // No clip information: the file's own streams.
    for (const char* folder : { "BDMV", "BDAV" }) {
        const QString m2ts = QStringLiteral("%1/%2/STREAM/%3.m2ts").arg(base, QLatin1String(folder), number);
        if (!QFileInfo(m2ts).isFile())
            continue;
        AVFileMediaInfo probed;
        if (!QFFPreviewWrapper::GetFileInfo(m2ts, &probed))
            return false;
        d->fileVideo = probed.video_count;
        for (int i = 0; i < std::min(probed.audio_count, 64); ++i)
            d->fileAudio.push_back(streamRecord(probed.audios[i].audio_id, mgText(probed.audios[i].codec).constData(), "und"));
        for (int i = 0; i < std::min(probed.subtitle_count, 64); ++i)
            d->fileSubtitles.push_back(streamRecord(probed.subtitles[i].subtitle_id, "", "und"));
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

void QFFBDInfoWrapper::initBDCache(bool enable)
{
    BdDiscs::setCacheEnabled(enable);
}

void QFFBDInfoWrapper::resetBDCache()
{
    BdDiscs::reset();
}
