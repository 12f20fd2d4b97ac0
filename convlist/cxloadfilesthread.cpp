#include "cxloadfilesthread.h"

#include "cxcuemediaitem.h"
#include "cxfileinputfilter.h"
#include "cxmediainputitem.h"
#include "cxmediaoutputitem.h"
#include "cxprofileitem.h"
#include "cxprofilemodel.h"
#include "cxvideomodel.h"
#include "mgaddress.h"
#include "mgtext.h"
#include "omproductinfo.h"
#include "qffcueinfowrapper.h"
#include "qffpreviewwrapper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

#include <cstring>
#include <deque>
#include <future>
#include <new>

namespace {

// A track input holds at most this many audio files.
constexpr int maxTrackInputs = 8;

// "value$label" entries joined by ","; an empty list is one nameless entry.
QStringList codecValues(const QString& list)
{
    const QStringList entries = list.isEmpty() ? QStringList { QStringLiteral("$dummy") }
                                               : list.split(QLatin1Char(','), Qt::KeepEmptyParts);
    QStringList values;
    for (const QString& entry : entries)
        values.append(entry.section(QLatin1Char('$'), 0, 0));
    return values;
}

// A listed entry is mostly waiting: its inputs' records stay packed until
// something works on them.
void packRecords(QObject* entry)
{
    const QList<CxMediaInputItem*> inputs = entry->findChildren<CxMediaInputItem*>();
    for (CxMediaInputItem* input : inputs)
        input->packRecord();
}

} // namespace

// One report of a file: a refusal, an entry or a sheet's entry. Entries not
// reported yet are owned here.
struct CxLoadFilesThread::Report
{
    bool loaded = false;
    QString error;
    CxVideoItem* entry = nullptr;
    CxCUEItem* sheet = nullptr;
};

struct CxLoadFilesThread::Lookahead
{
    // One file taken and not yet reported. A worker fills the reports; one
    // that starts after a cancel leaves them empty and says so.
    struct Work
    {
        std::vector<Report> reports;
        bool skipped = false;
    };
    struct Taken
    {
        QString path;
        bool audioRequired = false;
        std::shared_ptr<Work> work;
        std::future<void> ready;
    };

    QThreadPool pool;
    std::deque<Taken> taken;

    Lookahead() { pool.setMaxThreadCount(workerCount()); }
    ~Lookahead()
    {
        pool.waitForDone();
        for (const Taken& file : taken)
            if (file.work)
                discard(file.work->reports);
    }

    static void discard(std::vector<Report>& reports)
    {
        for (Report& report : reports) {
            delete report.entry;
            delete report.sheet;
        }
        reports.clear();
    }
};

CxLoadFilesThread::CxLoadFilesThread(QObject* parent)
    : QThread(parent)
    , m_pLookahead(std::make_unique<Lookahead>())
{
}

CxLoadFilesThread::~CxLoadFilesThread() = default;

std::unique_ptr<CxProfileItem> CxLoadFilesThread::profileCopy(const CxProfileItem* source)
{
    auto copy = std::make_unique<CxProfileItem>(source);
    copy->setProfileID(source->profileID());
    copy->setNativeName(source->name());
    return copy;
}

void CxLoadFilesThread::setParams(const QStringList& paths, bool audioRequired, const QSize& thumbnailSize,
                                  CxFileInputFilter* filter, CxVideoModel* model,
                                  const QList<QModelIndex>& profileIndexes, bool codecPairs)
{
    m_paths = paths;
    m_bAudioRequired = audioRequired;
    m_thumbnailSize = thumbnailSize;
    m_bCodecPairs = codecPairs;
    m_bCueSupported = isCueSupported();
    m_pTargetThread = model ? model->thread() : thread();
    m_bOutputNameWithProfileName = model && model->outputNameWithProfileName();

    m_bFiltered = filter != nullptr;
    m_bAllFilesAllowed = filter && filter->isAllFilesAllowed();
    m_admittedExtensions = filter ? filter->admittedExtensions() : QSet<QString>();

    CxProfileModel* catalogue = model ? model->profileModel() : nullptr;
    m_choices.clear();
    for (const QModelIndex& index : profileIndexes)
        addProfileChoice(index, catalogue ? catalogue->profileByModelIndex(index) : nullptr);
}

void CxLoadFilesThread::addProfileChoice(const QModelIndex& index, const CxProfileItem* profile)
{
    ProfileChoice choice;
    choice.index = index;
    if (profile) {
        choice.profile = profileCopy(profile);
        if (m_bCodecPairs) {
            const QStringList videoCodecs = codecValues(profile->videoCodecs);
            const QStringList audioCodecs = codecValues(profile->audioCodecs);
            for (const QString& video : videoCodecs) {
                for (const QString& audio : audioCodecs) {
                    std::unique_ptr<CxProfileItem> pair = profileCopy(profile);
                    pair->videoCodecName = video;
                    pair->audioCodecName = audio;
                    choice.pairs.push_back(std::move(pair));
                }
            }
        }
    }
    m_choices.push_back(std::move(choice));
}

const CxProfileItem* CxLoadFilesThread::profileFor(const QModelIndex& index) const
{
    for (const ProfileChoice& choice : m_choices)
        if (choice.index == index)
            return choice.profile.get();
    return nullptr;
}

int CxLoadFilesThread::workerCount()
{
    return qBound(1, QThread::idealThreadCount(), 8);
}

int CxLoadFilesThread::filesInFlight()
{
    // Twice the workers: while the oldest is reported, every worker has a
    // file to go on with.
    return 2 * workerCount();
}

void CxLoadFilesThread::cancel()
{
    m_bCancelled = true;
}

bool CxLoadFilesThread::isCanceled() const
{
    return m_bCancelled;
}

void CxLoadFilesThread::run()
{
    const QStringList paths = m_paths;
    loadPaths(paths);
}

void CxLoadFilesThread::loadPaths(const QStringList& paths)
{
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (info.isDir())
            loadDir(path, m_bAudioRequired);
        else if (info.isFile() || CxFolderWalk::isAppleAddress(path) || CxFolderWalk::isUndecodableName(path))
            takeFile(path, m_bAudioRequired);
        if (m_bCancelled)
            break;
    }
    // The files taken last are being probed, also after a cancel: they are
    // finished and reported.
    finishTakenFiles();
}

bool CxLoadFilesThread::loadDir(const QString& folder, bool audioRequired)
{
    return m_walk.visit(
        folder, [this, audioRequired](const QFileInfo& file) { takeFile(file.filePath(), audioRequired); },
        [this] { return !m_bCancelled; }, true);
}

void CxLoadFilesThread::takeFile(const QString& path, bool audioRequired)
{
    Lookahead& ahead = *m_pLookahead;
    while (int(ahead.taken.size()) >= filesInFlight())
        finishOldestFile();
    // Cancelled meanwhile: no new file is started.
    if (m_bCancelled)
        return;
    Lookahead::Taken file { path, audioRequired, nullptr, {} };
    // Sheets are read at their turn on this thread: the sheet reader is not
    // made for several threads.
    if (!isCueFile(path)) {
        auto work = std::make_shared<Lookahead::Work>();
        auto done = std::make_shared<std::promise<void>>();
        file.work = work;
        file.ready = done->get_future();
        ahead.pool.start([this, work, done, path, audioRequired] {
            if (m_bCancelled)
                work->skipped = true;
            else
                loadSingleFile(path, audioRequired, work->reports);
            done->set_value();
        });
    }
    ahead.taken.push_back(std::move(file));
}

void CxLoadFilesThread::finishOldestFile()
{
    Lookahead& ahead = *m_pLookahead;
    if (ahead.taken.empty())
        return;
    Lookahead::Taken file = std::move(ahead.taken.front());
    ahead.taken.pop_front();
    std::vector<Report> reports;
    if (file.work) {
        file.ready.wait();
        if (file.work->skipped)
            return;
        reports = std::move(file.work->reports);
    } else if (m_bCancelled) {
        return;
    }
    emit startLoadSingleFile(file.path);
    if (!file.work) {
        loadSingleFile(file.path, file.audioRequired, reports);
    } else if (!CxFolderWalk::isAppleAddress(file.path) && !CxFolderWalk::isUndecodableName(file.path)
               && !QFileInfo::exists(file.path)) {
        // Gone since it was loaded, as when it was moved away meanwhile:
        // it is not added after all.
        Lookahead::discard(reports);
        reports.push_back({ false, tr("File doesn't exist."), nullptr, nullptr });
    }
    emitReports(file.path, reports);
}

void CxLoadFilesThread::emitReports(const QString& path, std::vector<Report>& reports)
{
    for (Report& report : reports) {
        if (report.sheet)
            emit loadedCUEFile(report.sheet, path);
        else
            emit loadFileResult(path, report.loaded, report.error, report.entry);
    }
    reports.clear();
}

void CxLoadFilesThread::finishTakenFiles()
{
    while (!m_pLookahead->taken.empty())
        finishOldestFile();
}

bool CxLoadFilesThread::isExtensionAdmitted(const QString& extension) const
{
    return !m_bFiltered
           || CxFileInputFilter::isExtensionAdmitted(extension, m_admittedExtensions, m_bAllFilesAllowed);
}

void CxLoadFilesThread::loadSingleFile(const QString& path, bool audioRequired, std::vector<Report>& reports) const
{
    const auto refuse = [&reports](const QString& error) { reports.push_back({ false, error, nullptr, nullptr }); };
    if (CxFolderWalk::isUndecodableName(path)) {
        refuse(tr("The file name is not valid text."));
        return;
    }
    if (!isExtensionAdmitted(CxFolderWalk::extensionOf(path))) {
        refuse(tr("Unsupported file formats."));
        return;
    }
    if (isCueFile(path)) {
        if (!m_bCueSupported) {
            refuse(tr("Unsupported file formats."));
            return;
        }
        for (const ProfileChoice& choice : m_choices) {
            QString error;
            CxCUEItem* entry = nullptr;
            if (loadCueFile(path, error, audioRequired, choice.index, entry))
                reports.push_back({ true, QString(), nullptr, entry });
            else
                refuse(error);
        }
        return;
    }

    QString error;
    AVFileMediaInfo info;
    mgClear(info);
    QImage picture;
    bool pictureTaken = false;
    if (!probeFile(path, error, audioRequired, info, picture, pictureTaken)) {
        refuse(error);
        return;
    }
    const bool mxf = isMxfFile(path);
    QList<CITitleTrack> companions;
    if (mxf && info.video_count > 0)
        companions = audioCompanions(path, audioRequired);
    for (const ProfileChoice& choice : m_choices) {
        if (m_bCodecPairs && !choice.pairs.empty()) {
            for (const auto& pair : choice.pairs)
                buildEntry(path, choice.index, pair.get(), info, mxf ? &companions : nullptr, picture, pictureTaken,
                           reports);
        } else {
            buildEntry(path, choice.index, choice.profile.get(), info, mxf ? &companions : nullptr, picture,
                       pictureTaken, reports);
        }
    }
}

void CxLoadFilesThread::buildEntry(const QString& path, const QModelIndex& index, const CxProfileItem* profile,
                                   const AVFileMediaInfo& info, const QList<CITitleTrack>* companions,
                                   const QImage& picture, bool pictureTaken, std::vector<Report>& reports) const
{
    // No list yet: the entry is built on this thread and the list adopts it
    // on its own.
    auto* entry = new CxVideoItem(nullptr, nullptr);
    entry->setOutputNameWithProfileName(m_bOutputNameWithProfileName);
    const bool built = companions
                           ? entry->initFromTitleInfo(path, index, profile, info, *companions, picture, pictureTaken)
                           : entry->initFromMediaInfo(path, index, profile, info, picture, pictureTaken);
    if (!built) {
        delete entry;
        reports.push_back({ false, tr("File path is too long."), nullptr, nullptr });
        return;
    }
    // The name made from the file and the profile must fit as a file name,
    // or the output could never be written.
    for (int n = 0; n < entry->outputCount(false); ++n) {
        const CxMediaOutputItem* output = entry->outputItem(n, false);
        if (output && !output->isOutputNameStorable()) {
            delete entry;
            reports.push_back({ false, tr("The output file name would be too long."), nullptr, nullptr });
            return;
        }
    }
    packRecords(entry);
    entry->moveToThread(m_pTargetThread);
    reports.push_back({ true, QString(), entry, nullptr });
}

bool CxLoadFilesThread::probeFile(const QString& path, QString& error, bool audioRequired, AVFileMediaInfo& info,
                                  QImage& picture, bool& pictureTaken) const
{
    if (!CxFolderWalk::isAppleAddress(path) && !QFile::exists(path)) {
        error = tr("File doesn't exist.");
        return false;
    }
    // A cut address would name another file.
    if (!CxMediaInputItem::isPathStorable(path)) {
        error = tr("File path is too long.");
        return false;
    }
    QString reason;
    if (!QFFPreviewWrapper::GetFileInfoAndThumbnail(path, &info, m_thumbnailSize, picture, pictureTaken, &reason)) {
        // The libraries' reason beside ours, as the conversion's error list has it.
        error = reason.isEmpty() ? tr("Failed to load file.")
                                 : tr("Failed to load file.") + QStringLiteral(" (") + reason + QLatin1Char(')');
        return false;
    }
    if (info.video_count == 0 && info.audio_count == 0) {
        error = tr("No video and audio found.");
        return false;
    }
    if (audioRequired && info.audio_count == 0) {
        error = tr("No audio found.");
        return false;
    }
    if (info.video_count != 0 && (info.width < 16 || info.height < 16)) {
        error = tr("Video width or height is less than 16.");
        return false;
    }
    return true;
}

QList<CITitleTrack> CxLoadFilesThread::audioCompanions(const QString& path, bool audioRequired) const
{
    QList<CITitleTrack> tracks;
    const QFileInfo file(path);
    const QString fileName = file.fileName();
    const QString base = fileName.left(fileName.lastIndexOf(QLatin1Char('.')));
    QString folder = file.path();
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.mid(folder.lastIndexOf(QLatin1Char('/'))).contains(QLatin1String("VIDEO")))
        return tracks;
    const QDir audioFolder(folder + QStringLiteral("/../AUDIO"));
    if (!audioFolder.exists())
        return tracks;
    const QFileInfoList entries = audioFolder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Type);
    for (const QFileInfo& entry : entries) {
        if (tracks.size() >= maxTrackInputs)
            break;
        // Only regular files: a FIFO or a device would hold the probe.
        if (!entry.isFile() || !entry.fileName().contains(base))
            continue;
        QString error;
        AVFileMediaInfo info;
        mgClear(info);
        QImage picture;
        bool pictureTaken = false;
        if (!probeFile(entry.filePath(), error, audioRequired, info, picture, pictureTaken))
            continue;
        CITitleTrack track;
        mgClear(track);
        if (!mgSetPath(track.path, QLatin1String(MgAddress::FilePrefix) + entry.absoluteFilePath()))
            continue;
        std::memcpy(static_cast<void*>(&track.mediaInfo), &info, sizeof(info));
        tracks.append(track);
    }
    return tracks;
}

QString CxLoadFilesThread::trackFilePath(const QString& sheetPath, const QString& trackFile)
{
    QString folder = QFileInfo(sheetPath).absolutePath();
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const auto inSheetFolder = [&folder](const QString& name) {
        return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
    };
    const QString candidate = QFileInfo(trackFile).isRelative() ? inSheetFolder(trackFile) : trackFile;
    // Only regular files: a sheet may name a FIFO or a device, which would
    // hold the probe for good.
    if (QFileInfo(candidate).isFile())
        return candidate;
    const QString base = QFileInfo(sheetPath).completeBaseName();
    const QStringList suffixes { QFileInfo(candidate).suffix(), QStringLiteral("wav"), QStringLiteral("ape"),
                                 QStringLiteral("flac") };
    for (const QString& suffix : suffixes) {
        const QString fallback = inSheetFolder(base + QLatin1Char('.') + suffix);
        if (QFileInfo(fallback).isFile())
            return fallback;
    }
    return QString();
}

bool CxLoadFilesThread::loadCueFile(const QString& sheetPath, QString& error, bool audioRequired,
                                    QModelIndex profileIndex, CxCUEItem*& entry) const
{
    entry = nullptr;
    auto* sheet = new (std::nothrow) CxCUEItem(nullptr, nullptr);
    if (!sheet) {
        error = tr("Insufficient memory.");
        return false;
    }
    sheet->setName(QFileInfo(sheetPath).fileName());
    const CxProfileItem* profile = profileFor(profileIndex);

    // Tracks of one file share its probe.
    struct Probe
    {
        bool loaded = false;
        QString error;
        AVFileMediaInfo info;
        QImage picture;
        bool pictureTaken = false;
    };
    QHash<QString, std::shared_ptr<Probe>> probes;

    const QFFCUEInfoWrapper reader(sheetPath);
    // Cutting the sheet short or overlapping its tracks would convert
    // something else than the sheet says.
    if (reader.getSheetFault() == QFFCUEInfoWrapper::SheetTooManyTracks
        || reader.getSheetFault() == QFFCUEInfoWrapper::SheetTimesDecrease) {
        delete sheet;
        error = reader.getSheetFault() == QFFCUEInfoWrapper::SheetTooManyTracks
                    ? tr("The CUE sheet has more than 99 tracks.")
                    : tr("The CUE sheet's track times go backwards.");
        return false;
    }
    for (int t = 0; t < reader.getTrackNumber(); ++t) {
        const QString file = trackFilePath(sheetPath, reader.getTrackFileName(t));
        if (file.isEmpty())
            continue;
        std::shared_ptr<Probe>& probe = probes[file];
        if (!probe) {
            probe = std::make_shared<Probe>();
            mgClear(probe->info);
            probe->loaded = probeFile(file, probe->error, audioRequired, probe->info, probe->picture,
                                      probe->pictureTaken);
        }
        if (!probe->loaded) {
            error = probe->error;
            continue;
        }
        // The last track of the sheet, or of its file, ends with the file.
        const double start = reader.getTrackStart(t);
        const bool endsWithFile = t == reader.getTrackNumber() - 1 || reader.getTrackLength(t) < 0;
        double length = endsWithFile ? probe->info.duration - reader.getTrackLastLength(t) : reader.getTrackLength(t);
        // A sheet that does not fit its file must not reach past the file's end.
        length = qMin(length, probe->info.duration - start);
        // Under a second is no track of this file; shorter than half a second
        // would even read as the whole file.
        if (length < 1.0)
            continue;
        AVFileMediaInfo trackInfo = probe->info;
        trackInfo.duration = length;
        auto* track = new CxCUEMediaItem(nullptr, sheet);
        if (!track->initFromMediaInfo(reader.getTitlePerformer(t, 0), file, profileIndex, &trackInfo, probe->picture,
                                      probe->pictureTaken, profile)) {
            delete track;
            continue;
        }
        track->input()->trimOffset = start;
        sheet->appendItem(track);
    }

    if (sheet->itemCount() == 0) {
        delete sheet;
        error = tr("No cue item added.");
        return false;
    }
    packRecords(sheet);
    // The tracks are QObject children of the sheet's entry and move with it.
    sheet->moveToThread(m_pTargetThread);
    entry = sheet;
    return true;
}

bool CxLoadFilesThread::isCueFile(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("cue"), Qt::CaseInsensitive) == 0;
}

bool CxLoadFilesThread::isMxfFile(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("mxf"), Qt::CaseInsensitive) == 0;
}

bool CxLoadFilesThread::isCueSupported()
{
    return OmProductInfo::instance()->extendParam(QStringLiteral("isCUEFileUnsupported"), QString()).toInt() != 1;
}
