/*
 * Reads a Blu-ray folder on a worker thread into one disc entry that holds a media entry per
 * playlist or per stream file. setParams() must come before the start, because run() reads those
 * members without a lock. run() picks one of two loaders by mode, both of which end in addEntry(),
 * then tests that the disc can be read and hands the result over with LoadBDFinish. The cancel and
 * result flags are atomic because they are shared between threads.
 */
#include "cxloadbdthread.h"

#include "cxbditem.h"
#include "cxbdmediaitem.h"
#include "cxdisctracks.h"
#include "cxloadfilesthread.h"
#include "cxmediainputitem.h"
#include "cxprofileitem.h"
#include "cxprofilemodel.h"
#include "cxvideomodel.h"
#include "mediaglue.h"
#include "omproductinfo.h"
#include "qffbdinfowrapper.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <vector>

namespace {

const QSize ThumbnailSize(160, 120);

// The number before the first ".", 0 when it is none.
int leadingNumber(const QString& name)
{
    // "00012.m2ts" gives 12, as toInt() ignores leading zeros.
    return name.section(QLatin1Char('.'), 0, 0).toInt();
}

} // namespace

CxLoadBDThread::CxLoadBDThread()
    : QThread(nullptr)
    , m_pReader(std::make_unique<QFFBDInfoWrapper>())
{
}

CxLoadBDThread::~CxLoadBDThread() = default;

void CxLoadBDThread::setParams(const QString& volumeName, const QString& path, int loadMode, CxVideoModel* model,
                               const QModelIndex& profileIndex)
{
    // The splits and addresses below expect forward slashes. "\media\disc\" becomes "/media/disc",
    // and without a volume name the disc is called "disc". A lone "/" is kept.
    m_strPath = QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (m_strPath.endsWith(QLatin1Char('/')) && m_strPath.size() > 1)
        m_strPath.chop(1);
    m_strName = volumeName.isEmpty() ? m_strPath.section(QLatin1Char('/'), -1) : volumeName;
    m_nLoadMode = loadMode;
    m_profileIndex = profileIndex;
    // Taken on the caller's side so that run() need not touch the model. Without a model it is the
    // thread this object lives in, which is not the one that run() executes on.
    m_pTargetThread = model ? model->thread() : thread();
    const CxProfileModel* catalogue = model ? model->profileModel() : nullptr;
    const CxProfileItem* profile = catalogue ? catalogue->profileByModelIndex(profileIndex) : nullptr;
    // The worker uses this profile instead of looking one up in the model's catalogue; it is null
    // when the index names none.
    m_pProfile = profile ? CxLoadFilesThread::profileCopy(profile) : nullptr;
    // Success is assumed until fail() clears it.
    m_bSucceeded.store(true);
    m_bNewVersion.store(false);
}

bool CxLoadBDThread::isSucceeded() const
{
    return m_bSucceeded.load();
}

bool CxLoadBDThread::isNewBluRayVersion() const
{
    return m_bNewVersion.load();
}

QString CxLoadBDThread::resultMessage()
{
    // The text is a plain string that the worker writes in fail(), so ask for it only after the
    // load has finished.
    if (m_bSucceeded.load())
        m_strResult = tr("Succeed.");
    if (m_strResult.isEmpty())
        m_strResult = tr("Fail to load Blu-ray.");
    return m_strResult;
}

void CxLoadBDThread::userCanceled()
{
    // The loops here look at the flag only between two items, so the reader is told as well.
    m_bCanceled.store(true);
    m_pReader->setUserCanceled(true);
}

void CxLoadBDThread::fail(const QString& text)
{
    m_bSucceeded.store(false);
    // A later failure replaces the text of an earlier one, which run() relies on for its drive
    // test.
    m_strResult = text;
}

QString CxLoadBDThread::streamFolder() const
{
    const QString bdmv = m_strPath + QStringLiteral("/BDMV/STREAM");
    // The BDAV path is returned even if it does not exist, so callers test the folder themselves.
    return QDir(bdmv).exists() ? bdmv : m_strPath + QStringLiteral("/BDAV/STREAM");
}

void CxLoadBDThread::run()
{
    // A cancel that came before the thread began returns with no entry made and no LoadBDFinish
    // sent.
    if (m_bCanceled.load())
        return;
    // Built without the list: naming and change notices reach into it, and it
    // lives on another thread. The list gives every part its model when it
    // takes the entry in.
    m_pBDItem = new CxBDItem(nullptr, nullptr);
    m_pBDItem->setName(m_strName);
    m_pBDItem->path = QDir::toNativeSeparators(m_strPath);
    // Every mode other than 1 reads the stream files.
    if (m_nLoadMode == 1)
        loadPlaylists();
    else
        loadStreamFiles();

    // One .m2ts file that opens is enough. The test comes after loading, so it also catches a disc
    // that became unreadable meanwhile, and it then overrides whatever the loader reported.
    bool readable = false;
    const QDir folder(streamFolder());
    if (folder.exists()) {
        for (const QString& name : folder.entryList({ QStringLiteral("*.m2ts") }, QDir::Files)) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly)) {
                readable = true;
                break;
            }
        }
    }
    if (readable) {
        // Qt lets an object be moved only from the thread it lives in and only without a parent,
        // so this happens here on the worker. Its QObject children move along, and the worker must
        // not touch the entry afterwards. An entry whose loader failed is handed over too, so the
        // receiver has to check isSucceeded().
        m_pBDItem->moveToThread(m_pTargetThread);
    } else {
        // An unreadable disc explains the failure, so the loader's guess at a new version is
        // withdrawn.
        m_bNewVersion.store(false);
        fail(tr("Can not read Blu-ray Drive correctly, load Blu-ray Failed.\nPlease check your Blu-ray Drive and make "
                "sure your computer can identify it, then load again."));
        delete m_pBDItem;
        m_pBDItem = nullptr;
    }
    // The receiver takes the entry over, as nothing here keeps or deletes it after the signal. It
    // is null when the disc could not be read.
    CxBDItem* entry = m_pBDItem;
    m_pBDItem = nullptr;
    emit LoadBDFinish(m_nLoadMode, entry, m_strPath);
}

void CxLoadBDThread::loadPlaylists()
{
    const bool thumbnails = OmProductInfo::productSwitch("isShowBDThumbnail");
    if (!m_pReader->openBDDisc(m_strPath)) {
        fail(tr("Failed to load Blu-ray."));
        return;
    }
    if (m_bCanceled.load())
        return;
    const int count = m_pReader->getPlaylistCount();
    if (count < 1) {
        fail(tr("No valid playlist found."));
        return;
    }
    // Holds an open playlist handle, which has to be closed exactly once.
    struct PlaylistEntry
    {
        double duration;
        void* handle;
        QString id;
    };
    std::vector<PlaylistEntry> playlists;
    for (int i = 0; i < count && !m_bCanceled.load(); ++i) {
        const QString id = m_pReader->getPlaylistID(i);
        QFFBDInfoWrapper::PlaylistHandle handle = nullptr;
        if (!m_pReader->openPlaylist(id, handle))
            continue;
        const double duration = m_pReader->getPlaylistDuration(handle);
        // A playlist of 9.9 seconds is dropped and one of 10.0 stays. The handle is closed at once
        // because the loop further down sees only the kept ones.
        if (duration < 10.0) {
            m_pReader->closePlaylist(handle);
            continue;
        }
        playlists.push_back({ duration, handle, id });
    }
    // Longest first; equal lengths keep the disc's order.
    std::stable_sort(playlists.begin(), playlists.end(),
                     [](const PlaylistEntry& a, const PlaylistEntry& b) { return a.duration > b.duration; });
    for (size_t n = 0; n < playlists.size(); ++n) {
        if (m_bCanceled.load()) {
            // Closes what the loop has not reached: with five playlists and a cancel at n = 2, the
            // first two are closed already and 2, 3 and 4 are closed here.
            for (size_t rest = n; rest < playlists.size(); ++rest)
                m_pReader->closePlaylist(playlists[rest].handle);
            break;
        }
        emit BDParserInfo(tr("Loading playlist %1    ( Finished: %2 / Total: %3 )")
                              .arg(playlists[n].id)
                              .arg(n)
                              .arg(playlists.size()));
        addPlaylistItem(playlists[n].handle, leadingNumber(playlists[n].id), thumbnails);
        m_pReader->closePlaylist(playlists[n].handle);
    }
    // Only an empty disc entry is a failure; a cancel after some playlists were added keeps them
    // and still counts as success.
    if (m_pBDItem->itemCount() == 0) {
        if (m_bCanceled.load()) {
            fail(tr("User canceled."));
        } else if (m_bSucceeded.load()) {
            fail(tr("Failed to load Blu-ray playlist. It may be a new Blu-ray version."));
            // The guess at a new version is made when playlists were listed but none became an
            // entry.
            m_bNewVersion.store(true);
        }
    }
}

void CxLoadBDThread::loadStreamFiles()
{
    const bool thumbnails = OmProductInfo::productSwitch("isShowBDThumbnail");
    const QDir folder(streamFolder());
    if (!folder.exists()) {
        fail(tr("Invalid folder."));
        return;
    }
    // Sorted by name, so the entries follow the numbering of the files.
    const QStringList files = folder.entryList({ QStringLiteral("*.m2ts") }, QDir::Files, QDir::Name | QDir::IgnoreCase);
    if (files.isEmpty()) {
        fail(tr("No valid file found."));
        return;
    }
    for (int i = 0; i < files.size() && !m_bCanceled.load(); ++i) {
        emit BDParserInfo(tr("Loading file %1    ( Finished: %2 / Total: %3 )").arg(files[i]).arg(i).arg(files.size()));
        // The result is not used: a file that yields no entry is skipped, and only an empty disc
        // entry counts as failure below.
        addStreamFileItem(files[i], thumbnails);
    }
    if (m_pBDItem->itemCount() == 0) {
        if (m_bCanceled.load()) {
            fail(tr("User canceled."));
        } else if (m_bSucceeded.load()) {
            fail(tr("Failed to load the Blu-ray file. It may be a new Blu-ray version."));
            m_bNewVersion.store(true);
        }
    }
}

int CxLoadBDThread::addPlaylistItem(void* handle, int number, bool thumbnails)
{
    // Playlist number 800 of /media/disc gets the address "ubd:/media/disc/800".
    return addEntry(QStringLiteral("ubd:%1/%2").arg(m_strPath).arg(number), handle, QString(), thumbnails);
}

int CxLoadBDThread::addStreamFileItem(const QString& fileName, bool thumbnails)
{
    // "00012.m2ts" gets "ubf:/media/disc/12". The null handle tells addEntry() that this is a
    // stream file.
    return addEntry(QStringLiteral("ubf:%1/%2").arg(m_strPath).arg(leadingNumber(fileName)), nullptr, fileName,
                    thumbnails);
}

// Returns 1 when an entry was appended, 0 when the item was opened but gave no entry, and -1 when
// it could not be probed or opened.
int CxLoadBDThread::addEntry(const QString& address, void* handle, const QString& fileName, bool thumbnails)
{
    AVFileMediaInfo info;
    mgClear(info);
    QImage picture;
    bool taken = false;
    // Without thumbnails the picture stays null and taken stays false.
    const bool probed = thumbnails
                            ? QFFPreviewWrapper::GetFileInfoAndThumbnail(address, &info, ThumbnailSize, picture, taken)
                            : QFFPreviewWrapper::GetFileInfo(address, &info);
    if (!probed)
        return -1;
    const bool streamFile = handle == nullptr;
    // From here on each return must close the stream file. A playlist handle is left open, since
    // loadPlaylists() closes it.
    if (streamFile && !m_pReader->openBDFile(m_strPath, fileName))
        return -1;
    QFFBDInfoWrapper* r = m_pReader.get();
    const auto videoCount = [&] { return streamFile ? r->getBDFileVideoStreamCount() : r->getPlaylistVideoStreamCount(handle); };
    const auto audioCount = [&] { return streamFile ? r->getBDFileAudioStreamCount() : r->getPlaylistAudioStreamCount(handle); };
    const auto subtitleCount = [&] {
        return streamFile ? r->getBDFileSubtitleStreamCount() : r->getPlaylistSubtitleStreamCount(handle);
    };
    // The disc reader and the probe must both report a kind of stream for it to count.
    const bool hasPicture = videoCount() != 0 && info.video_count != 0;
    const bool hasSound = audioCount() != 0 && info.audio_count != 0;
    // The cast cuts the fraction off, so 0.9 seconds becomes 0 and is dropped, while 1.2 is kept.
    if (int(info.duration) < 1 || (!hasPicture && !hasSound)) {
        if (streamFile)
            r->closeBDFile();
        return 0;
    }
    QList<CxDiscTrack> audio, subtitles;
    for (int i = 0; i < audioCount(); ++i) {
        BDStreamInfo s;
        // A track whose details cannot be read is left out, so places in the list may differ from
        // stream numbers; the stream_id identifies the track.
        if (streamFile ? r->getBDFileAudioStreamInfo(i, &s) : r->getPlaylistAudioStreamInfo(handle, i, &s))
            audio.append({ s.stream_id, mgText(s.codec), mgText(s.lang) });
    }
    for (int i = 0; i < subtitleCount(); ++i) {
        BDStreamInfo s;
        // The codec stays empty for subtitles; only the id and the language are passed on.
        if (streamFile ? r->getBDFileSubtitleStreamInfo(i, &s) : r->getPlaylistSubtitleStreamInfo(handle, i, &s))
            subtitles.append({ s.stream_id, QByteArray(), mgText(s.lang) });
    }
    QList<CxDiscTrack> keptAudio, keptSubtitles;
    CxDiscTracks::keepMatchedTracks(info, audio, subtitles, &keptAudio, &keptSubtitles);

    // A QObject child of the disc entry, so that it moves to the list's thread
    // with it and the list's adoption finds it.
    auto* entry = new CxBDMediaItem(nullptr, m_pBDItem);
    // Every entry of the disc gets the same name; the address tells them apart. On failure,
    // deleting the entry also takes it out of the disc entry's children.
    if (!entry->initFromMediaInfo(m_strName, address, m_profileIndex, &info, picture, taken, m_pProfile.get())) {
        delete entry;
        if (streamFile)
            r->closeBDFile();
        return 0;
    }
    CxDiscTracks::fillTrackMaps(entry, keptAudio, keptSubtitles);
    // A disc of thousands of stream files: each entry's records stay packed
    // until something works on them.
    for (CxMediaInputItem* input : entry->findChildren<CxMediaInputItem*>())
        input->packRecord();
    // Appended only once it is complete, because the loaders judge success by the disc entry's
    // item count.
    m_pBDItem->appendItem(entry);
    if (streamFile)
        r->closeBDFile();
    return 1;
}
