#include "cxloaddvdthread.h"

#include "cxdisctracks.h"
#include "cxdvdchapteritem.h"
#include "cxdvdchapteritemcontainer.h"
#include "cxdvditem.h"
#include "cxdvdtitleitem.h"
#include "cxloadfilesthread.h"
#include "cxprofileitem.h"
#include "cxprofilemodel.h"
#include "cxvideomodel.h"
#include "mediaglue.h"
#include "mgtext.h"
#include "omfileutils.h"
#include "omproductinfo.h"
#include "omresourcemgr.h"
#include "omsettings.h"
#include "qffdvdinfowrapper.h"
#include "omsettingkeys.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <QTime>

#include <algorithm>
#include <cstring>

namespace {

const QSize ThumbnailSize(160, 120);

// "VTS_<n>_..." in any case, as copies of discs often are; 0 for other names.
int titleSetOfIfo(const QString& fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^VTS_(\\d+)_"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(fileName);
    bool ok = false;
    const int number = match.hasMatch() ? match.captured(1).toInt(&ok) : 0;
    return ok && number > 0 ? number : 0;
}

QString timeOfDay(qint64 ms)
{
    return QTime(0, 0).addMSecs(ms).toString(QStringLiteral("hh:mm:ss.zzz"));
}

} // namespace

CxLoadDVDThread::CxLoadDVDThread(CxVideoModel* model)
    : QThread(model)
{
    m_strLogDir = OmResourceMgr::instance()->testOutputDir();
    m_bLog = QDir(m_strLogDir).exists();
}

CxLoadDVDThread::~CxLoadDVDThread()
{
    if (m_pLoadTimer && m_bLog) {
        QFile log(m_strLogDir + QStringLiteral("/Log.txt"));
        if (log.open(QIODevice::Append | QIODevice::Text)) {
            QTextStream out(&log);
            out << "Time used: " << timeOfDay(m_pLoadTimer->elapsed()) << '\n';
        }
    }
}

void CxLoadDVDThread::setParams(const QString& dvdPath, int parseMode, const QStringList& ifoFiles,
                                QFFDVDInfoWrapper* reader, CxVideoModel* model, const QModelIndex& profileIndex)
{
    m_strDVDPath = dvdPath;
    m_nParseMode = parseMode;
    m_ifoFiles = ifoFiles;
    m_pReader = reader;
    m_profileIndex = profileIndex;
    m_pTargetThread = model ? model->thread() : thread();
    // The settings are read here, on the list's thread, not by the worker.
    const OmSettings* settings = OmSettings::instance();
    m_bRegisteredMode = settings->applicationParam(QLatin1String(OmSettingKeys::DvdUseRegisteredMode), 0).toInt() != 0;
    m_nRegisteredMode = settings->applicationParam(QLatin1String(OmSettingKeys::DvdRegisteredMode), 1).toInt();
    const CxProfileModel* catalogue = model ? model->profileModel() : nullptr;
    const CxProfileItem* profile = catalogue ? catalogue->profileByModelIndex(profileIndex) : nullptr;
    m_pProfile = profile ? CxLoadFilesThread::profileCopy(profile) : nullptr;
    if (model) {
        m_chapterImage = model->imgThumbChapterImage();
        m_chapterImageSmall = model->imgThumbChapterImageSmall();
    }
}

bool CxLoadDVDThread::isSucceeded() const
{
    return m_bSucceeded.load();
}

bool CxLoadDVDThread::isItemDelivered() const
{
    return m_bDelivered.load();
}

bool CxLoadDVDThread::isCanceled() const
{
    return m_bCanceled.load();
}

QString CxLoadDVDThread::resultMessage()
{
    if (m_bSucceeded.load())
        m_strResult = tr("Succeed.");
    if (m_strResult.isEmpty())
        m_strResult = tr("Fail to load DVD.");
    return m_strResult;
}

QString CxLoadDVDThread::audioFormatName(int code)
{
    switch (code) {
    case 0: return QStringLiteral("NONE");
    case 1: return QStringLiteral("AC3");
    case 2: return QStringLiteral("MPEG1");
    case 3: return QStringLiteral("MPEG2");
    case 4: return QStringLiteral("LPCM");
    case 5: return QStringLiteral("DTS");
    default: return QStringLiteral("N/A");
    }
}

void CxLoadDVDThread::userCanceled()
{
    m_bCanceled.store(true);
    if (m_pReader)
        m_pReader->setUserCanceled(true);
}

void CxLoadDVDThread::dvdParserMenu(int nCur, int nTotal)
{
    emit dvdParserInfo(tr("Analyzing DVD ...\n\nAnalyzing DVD menu entry...   ( Current: %1 / Total: %2 )")
                           .arg(nCur)
                           .arg(nTotal));
}

void CxLoadDVDThread::fail(const QString& text)
{
    m_bSucceeded.store(false);
    m_strResult = text;
}

void CxLoadDVDThread::run()
{
    if (m_bLog) {
        m_pLoadTimer = std::make_unique<QElapsedTimer>();
        m_pLoadTimer->start();
    }
    m_nTitleCount = 0;
    m_logLines.clear();
    const bool titleThumbnails = OmProductInfo::productSwitch("isShowTitleThumbnail");
    const bool chapterThumbnails = OmProductInfo::productSwitch("isShowChapterThumbnail");
    m_bSucceeded.store(true);
    m_strResult.clear();
    if (!m_pReader) {
        fail(tr("Failed to load DVD."));
        return;
    }
    connect(m_pReader, &QFFDVDInfoWrapper::displayDVDMenu, this, &CxLoadDVDThread::dvdParserMenu,
            Qt::UniqueConnection);

    emit dvdParserInfo(tr("Authorizing DVD..."));
    m_pReader->authorizeDVD(m_strDVDPath);
    if (m_bCanceled.load())
        return;
    emit dvdParserInfo(tr("Loading DVD..."));
    if (!m_pReader->loadDVD(m_strDVDPath)) {
        if (!m_bCanceled.load())
            fail(tr("Failed to load DVD."));
        return;
    }
    m_pReader->set_parse_mode(m_bRegisteredMode ? m_nRegisteredMode : m_nParseMode);
    if (m_bCanceled.load())
        return;

    const QString root = m_strDVDPath.left(m_strDVDPath.size() - 1);
    auto* disc = new CxDVDItem(nullptr, nullptr);
    disc->path = QDir::toNativeSeparators(root);
    QString discName = OmFileUtils::getCDVolumeName(m_strDVDPath);
    if (discName.isEmpty())
        discName = root.section(QLatin1Char('/'), -1);
    disc->setName(discName);

    for (int f = 0; f < m_ifoFiles.size() && !m_bCanceled.load(); ++f) {
        const QString fileName = QString(m_ifoFiles[f]).replace(QLatin1Char('\\'), QLatin1Char('/')).section(QLatin1Char('/'), -1);
        const int titleSet = titleSetOfIfo(fileName);
        if (titleSet <= 0 || !m_pReader->load_ifo(titleSet))
            continue;
        const int titleCount = m_pReader->get_title_num();
        bool stop = false;
        for (int t = 0; t < titleCount && !stop && !m_bCanceled.load(); ++t) {
            AVFileMediaInfo info;
            mgClear(info);
            const int id = m_pReader->get_title_id(t);
            emit dvdParserInfo(tr("Loading %1    ( Finished: %2 / Total: %3 )\n\nLoading title %4    ( Finished: %5 / "
                                  "Total: %6 )")
                                   .arg(fileName)
                                   .arg(f)
                                   .arg(m_ifoFiles.size())
                                   .arg(id)
                                   .arg(t)
                                   .arg(titleCount));
            const double length = m_pReader->get_title_time(t);
            if (m_bLog) {
                ++m_nTitleCount;
                const int seconds = int(length);
                m_logLines.append({ seconds, QStringLiteral("Title %1 , %2.").arg(id).arg(timeOfDay(qint64(seconds) * 1000)) });
            }
            if (length < 1.0)
                continue;
            const QString address = QStringLiteral("udvd:%1/%2").arg(m_strDVDPath).arg(id);
            QImage picture;
            bool taken = false;
            const bool probed = titleThumbnails
                                    ? QFFPreviewWrapper::GetFileInfoAndThumbnail(address, &info, ThumbnailSize, picture, taken)
                                    : QFFPreviewWrapper::GetFileInfo(address, &info);
            if (!probed)
                continue;
            dvd_video_info_s video;
            dvd_audio_info_s firstAudio;
            const bool hasPicture = m_pReader->get_video_info(&video) && info.video_count != 0;
            const bool hasSound = m_pReader->get_audio_stream_info(t, 0, &firstAudio) && info.audio_count != 0;
            if (!hasPicture && !hasSound)
                continue;
            if (m_bCanceled.load()) {
                stop = true;
                break;
            }
            info.duration = length;

            QList<CxDiscTrack> discAudio;
            for (int i = 0; i < m_pReader->get_audio_stream_cnt(t); ++i) {
                dvd_audio_info_s a;
                if (m_pReader->get_audio_stream_info(t, i, &a))
                    discAudio.append({ a.stream_id, audioFormatName(a.format).toLatin1().left(31), mgText(a.lang) });
            }
            QList<CxDiscTrack> discSubtitles;
            for (int i = 0; i < m_pReader->get_subp_stream_cnt(t); ++i) {
                dvd_subtitle_info_s s;
                if (m_pReader->get_subp_stream_info(t, i, &s))
                    discSubtitles.append({ s.stream_id, QByteArray(), mgText(s.lang) });
            }
            QList<CxDiscTrack> keptAudio;
            QList<CxDiscTrack> keptSubtitles;
            CxDiscTracks::keepMatchedTracks(info, discAudio, discSubtitles, &keptAudio, &keptSubtitles);

            auto* title = new CxDVDTitleItem(nullptr, disc);
            title->setParentItem(disc);
            if (!title->initDVDMediaItem(discName, address, m_profileIndex, &info, picture, taken, m_pProfile.get())) {
                delete title;
                continue;
            }

            const int parts = m_pReader->get_title_parts_num(t);
            int usable = 0;
            for (int j = 0; j < parts; ++j)
                usable += m_pReader->get_title_part_time(t, j) >= 1.0 ? 1 : 0;
            if (usable > 1) {
                CxDVDChapterItemContainer* chapters = title->chapterContainer();
                for (int j = 0; j < parts && !m_bCanceled.load(); ++j) {
                    const double partLength = m_pReader->get_title_part_time(t, j);
                    if (partLength < 1.0)
                        continue;
                    AVFileMediaInfo chapterInfo = info;
                    chapterInfo.duration = partLength;
                    const QString chapterAddress = QStringLiteral("udvd:%1/%2:%3").arg(m_strDVDPath).arg(id).arg(j + 1);
                    QImage chapterPicture;
                    bool chapterTaken = false;
                    if (chapterThumbnails) {
                        if (!QFFPreviewWrapper::GetFileInfoAndThumbnail(chapterAddress, &chapterInfo, ThumbnailSize,
                                                                        chapterPicture, chapterTaken))
                            continue;
                        chapterInfo.duration = partLength;
                        CxDiscTracks::keepMatchedTracks(chapterInfo, discAudio, discSubtitles, nullptr, nullptr);
                    }
                    auto* chapter = new CxDVDChapterItem(nullptr, disc);
                    chapter->setParentItem(disc);
                    if (!chapter->initDVDMediaItem(discName, chapterAddress, m_profileIndex, &chapterInfo,
                                                   chapterPicture, chapterTaken, m_pProfile.get())) {
                        delete chapter;
                        continue;
                    }
                    if (!chapterTaken) {
                        chapter->setThumbnail(m_chapterImage);
                        chapter->setDecorationThumbnail(m_chapterImageSmall);
                    }
                    chapters->appendItem(chapter);
                }
            }

            CxDiscTracks::fillTrackMaps(title, keptAudio, keptSubtitles);
            disc->appendItem(title);
        }
    }

    if (m_bLog)
        writeLog(discName);

    if (disc->itemCount() > 0) {
        m_bDelivered.store(true);
        disc->moveToThread(m_pTargetThread);
        emit loadDVDItem(disc, m_strDVDPath);
        return;
    }
    delete disc;
    if (!m_bCanceled.load()) {
        fail(tr("No valid title found."));
        if (OmFileUtils::folderInAnyCase(m_strDVDPath, QStringLiteral("VIDEO_TS")).isEmpty())
            fail(tr("Can not read DVD Drive correctly, load DVD Failed.\nPlease check your DVD Drive and make sure your "
                    "computer can identify it, then load again."));
    }
}

void CxLoadDVDThread::writeLog(const QString& discName)
{
    QFile log(m_strLogDir + QStringLiteral("/Log.txt"));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    QTextStream out(&log);
    out << "Find " << m_nTitleCount << " titles.\n";
    QList<TitleLogLine> lines = m_logLines;
    std::stable_sort(lines.begin(), lines.end(),
                     [](const TitleLogLine& a, const TitleLogLine& b) { return a.seconds > b.seconds; });
    for (const TitleLogLine& line : std::as_const(lines))
        if (!line.text.contains(QLatin1String("00:00:00.000")))
            out << line.text << '\n';
    out << discName << '\n';
    out.flush();
}
