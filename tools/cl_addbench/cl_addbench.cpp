// Adds a folder of small generated media files to the conversion list the
// way the program does (worker thread, modal progress, insertion at the end)
// and prints three figures:
//
//   gui_stall_ms   the longest time the GUI thread did not run its event loop
//   add_s/probe_s  the whole add against probing the same files one by one
//   peak_rss_mb    the process's peak memory once the entries are listed
//
//   cl_addbench [--files N] [--folder DIR] [--keep]
//
// With --bd-streams N it loads instead a generated Blu-ray folder of N stream
// files (links to one clip) in stream-file mode, and prints the load's time,
// its peak memory and how long a cancel takes to end a second load:
//
//   cl_addbench --bd-streams 10000 [--folder DIR] [--keep]
//
// Needs ffmpeg for the one clip it copies N times (and python3 for the
// Blu-ray folder). Run from the build tree
// (bin/), or with TRANSCODER_DATA_DIR naming the data folder.
#include "cxbditem.h"
#include "cxloadfilesthread.h"
#include "cxprofilemodel.h"
#include "cxvideomodel.h"
#include "ommodalscript.h"
#include "omproductinfo.h"
#include "omresourcemgr.h"
#include "qffpreviewwrapper.h"
#include "mediaglue_records.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <cstring>

#include <unistd.h>

namespace {

// The largest gap between two turns of the GUI thread's event loop.
class StallMeter : public QObject
{
public:
    StallMeter()
    {
        m_clock.start();
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, this, [this] { tick(); });
    }
    void start()
    {
        m_worst = 0;
        m_last = m_clock.nsecsElapsed();
        m_timer.start(2);
    }
    void stop() { m_timer.stop(); }
    double worstMs() const { return m_worst / 1e6; }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_worst = std::max(m_worst, now - m_last);
        m_last = now;
    }

    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_worst = 0;
};

// A figure of /proc/self/status in MB: "VmHWM:" the peak, "VmRSS:" now.
double statusMb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const int length = int(qstrlen(key));
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(length).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

double peakRssMb()
{
    return statusMb("VmHWM:");
}

bool makeFolder(const QString& folder, int files, QStringList& paths)
{
    const QString clip = folder + QStringLiteral("/clip.mp4");
    const int made = QProcess::execute(
        QStringLiteral("ffmpeg"),
        { QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
          QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
          QStringLiteral("testsrc=size=320x240:rate=25:duration=1"), QStringLiteral("-f"), QStringLiteral("lavfi"),
          QStringLiteral("-i"), QStringLiteral("sine=sample_rate=44100:duration=1"), QStringLiteral("-c:v"),
          QStringLiteral("mpeg4"), QStringLiteral("-c:a"), QStringLiteral("aac"), clip });
    if (made != 0)
        return false;
    // Ten folders of files, as a tree of clips tends to be.
    for (int i = 0; i < files; ++i) {
        const QString sub = folder + QStringLiteral("/media/part%1").arg(i % 10);
        QDir().mkpath(sub);
        const QString path = sub + QStringLiteral("/clip%1.mp4").arg(i, 4, 10, QLatin1Char('0'));
        if (!QFile::copy(clip, path))
            return false;
        paths << path;
    }
    QFile::remove(clip);
    return true;
}

// Seconds to probe every file as the loader does, on one thread.
double probeAll(const QStringList& paths)
{
    QElapsedTimer clock;
    clock.start();
    for (const QString& path : paths) {
        AVFileMediaInfo info;
        std::memset(static_cast<void*>(&info), 0, sizeof(info));
        QImage picture;
        bool taken = false;
        QFFPreviewWrapper::GetFileInfoAndThumbnail(path, &info, QSize(160, 120), picture, taken);
    }
    return clock.nsecsElapsed() / 1e9;
}

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    return QStringLiteral("ok");
}

// A Blu-ray folder whose one clip is linked under streams numbers, each with
// its clip information: the shape of a disc's stream folder, without its size.
// The clip's playlist is long enough to be listed in playlist mode.
bool makeBluRay(const QString& root, int streams)
{
    const QString clip = root + QStringLiteral(".clip.m2ts");
    if (run(QStringLiteral("ffmpeg"),
            { "-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
              "testsrc2=size=160x120:rate=25", "-f", "lavfi", "-i", "sine=sample_rate=48000", "-t", "12", "-c:v",
              "mpeg2video", "-c:a", "ac3", "-ac", "2", "-streamid", "0:0x1011", "-streamid", "1:0x1100",
              "-mpegts_m2ts_mode", "1", "-f", "mpegts", clip })
            .isEmpty())
        return false;
    QDir(root).removeRecursively();
    QDir().mkpath(root);
    const bool made = !run(QStringLiteral("python3"),
                           { QStringLiteral(TRANSCODER_FIXTURE_SCRIPTS "/mkbdmv.py"), root, clip, "1", "0" })
                           .isEmpty();
    QFile::remove(clip);
    if (!made)
        return false;
    const QString stream = root + QStringLiteral("/BDMV/STREAM/%1.m2ts");
    const QString info = root + QStringLiteral("/BDMV/CLIPINF/%1.clpi");
    const auto number = [](int n) { return QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')); };
    for (int n = 1; n < streams; ++n) {
        for (const QString& pattern : { stream, info }) {
            const QByteArray from = QFile::encodeName(pattern.arg(number(0)));
            const QByteArray to = QFile::encodeName(pattern.arg(number(n)));
            if (::link(from.constData(), to.constData()) != 0)
                return false;
        }
    }
    return true;
}

// Loads root in stream-file mode; with cancelAfterMs >= 0 the dialog is
// cancelled that long after it shows, and cancelMs tells how long it then
// took until the load returned.
int loadStreams(CxProfileModel& catalogue, QWidget* parent, const QString& root, int cancelAfterMs,
                double* seconds, double* cancelMs, double* listedMb = nullptr)
{
    CxVideoModel model;
    static const char* const columns[] = { CxVideoModelItem::cxvideo_column_name,
                                           CxVideoModelItem::cxvideo_column_output, nullptr };
    model.setShownColumns(columns);
    model.setProfileModel(&catalogue);
    QTreeView view(parent);
    view.setModel(&model);
    view.resize(800, 600);
    view.show();
    QElapsedTimer clock, cancelClock;
    OmModalScript::pushDialogAction([&](QDialog* dialog) {
        QEventLoop loop;
        QObject::connect(dialog, &QDialog::finished, &loop, &QEventLoop::quit);
        if (cancelAfterMs >= 0)
            QTimer::singleShot(cancelAfterMs, dialog, [&, dialog] {
                cancelClock.start();
                dialog->reject();
            });
        if (dialog->isVisible())
            loop.exec();
    });
    // A cancelled load with entries still lists them; one without says so.
    OmModalScript::pushButton(QMessageBox::Ok);
    clock.start();
    model.appendBD(root, false, catalogue.defaultIndex(), parent, 0, true);
    *seconds = clock.nsecsElapsed() / 1e9;
    if (listedMb)
        *listedMb = statusMb("VmRSS:");
    // Until the list shows what was loaded before the cancel.
    if (cancelClock.isValid())
        *cancelMs = cancelClock.nsecsElapsed() / 1e6;
    OmModalScript::clear();
    CxVideoModelItem* disc = model.getBDItem();
    return disc ? disc->itemCount() : 0;
}

int benchBluRay(CxProfileModel& catalogue, const QString& folder, int streams, QTextStream& out)
{
    const QString root = folder + QStringLiteral("/BLURAY");
    QElapsedTimer clock;
    clock.start();
    if (!makeBluRay(root, streams)) {
        out << "cl_addbench: could not make the Blu-ray folder (are ffmpeg and python3 installed?)\n";
        return 1;
    }
    const double makeSeconds = clock.nsecsElapsed() / 1e9;
    QWidget parent;
    OmModalScript::setEnabled(true);
    const double before = statusMb("VmRSS:");
    double seconds = 0, cancelMs = -1, cancelledSeconds = 0, listed = 0;
    const int rows = loadStreams(catalogue, &parent, root, -1, &seconds, &cancelMs, &listed);
    const double peak = peakRssMb();
    const double afterList = statusMb("VmRSS:");
    const int cancelledRows = loadStreams(catalogue, &parent, root, 2000, &cancelledSeconds, &cancelMs);

    out << "stream_files   " << streams << "   (folder made in " << QString::number(makeSeconds, 'f', 1) << " s)\n";
    out << "rows           " << rows << "\n";
    out << "load_s         " << QString::number(seconds, 'f', 2) << "   (goal 60)\n";
    out << "peak_rss_mb    " << QString::number(peak, 'f', 1) << "   (goal 600; "
        << QString::number(before, 'f', 1) << " before, " << QString::number(listed, 'f', 1) << " listed, "
        << QString::number(afterList, 'f', 1) << " after the list went)\n";
    out << "per_entry_kb   " << QString::number((peak - before) * 1024.0 / std::max(1, rows), 'f', 1) << "\n";
    out << "cancel_ms      " << QString::number(cancelMs, 'f', 1) << "   (goal 1000; " << cancelledRows
        << " entries listed after " << QString::number(cancelledSeconds, 'f', 1) << " s)\n";
    return rows == streams ? 0 : 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption filesOption(QStringLiteral("files"), QStringLiteral("Files to add."), QStringLiteral("N"),
                                         QStringLiteral("1000"));
    const QCommandLineOption folderOption(QStringLiteral("folder"), QStringLiteral("Where the files go."),
                                          QStringLiteral("DIR"));
    const QCommandLineOption keepOption(QStringLiteral("keep"), QStringLiteral("Keep the generated files."));
    const QCommandLineOption bdOption(QStringLiteral("bd-streams"),
                                      QStringLiteral("Load a Blu-ray folder of N stream files instead."),
                                      QStringLiteral("N"));
    parser.addOptions({ filesOption, folderOption, keepOption, bdOption });
    parser.process(app);
    QTextStream out(stdout);

    QTemporaryDir scratch;
    scratch.setAutoRemove(!parser.isSet(keepOption));
    const QString folder = parser.isSet(folderOption) ? parser.value(folderOption) : scratch.path();
    QDir().mkpath(folder);

    CxProfileModel catalogue;
    OmResourceMgr* resources = OmResourceMgr::instance();
    const int profileSet = OmProductInfo::instance()->extendParam(QStringLiteral("profile_set_id")).toInt();
    if (!catalogue.loadProfileFromDB(resources->profileDBPath(), profileSet, resources->profileIconDir(), QString(),
                                     QString())) {
        out << "cl_addbench: cannot read the catalogue " << resources->profileDBPath() << "\n";
        return 1;
    }
    if (parser.isSet(bdOption))
        return benchBluRay(catalogue, folder, std::max(1, parser.value(bdOption).toInt()), out);

    const int files = std::max(1, parser.value(filesOption).toInt());
    QStringList paths;
    if (!makeFolder(folder, files, paths)) {
        out << "cl_addbench: could not make the media (is ffmpeg installed?)\n";
        return 1;
    }

    // Both runs read the files from the page cache, and the engine is loaded.
    probeAll(paths.mid(0, 50));
    CxVideoModel model;
    static const char* const columns[] = { CxVideoModelItem::cxvideo_column_name,
                                           CxVideoModelItem::cxvideo_column_trimmed_length,
                                           CxVideoModelItem::cxvideo_column_output, nullptr };
    model.setShownColumns(columns);
    model.setProfileModel(&catalogue);
    QTreeView view;
    view.setModel(&model);
    view.resize(800, 600);
    view.show();

    int batches = 0;
    int rows = 0;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, &model,
                     [&](const QModelIndex& parent, int first, int last) {
                         if (!parent.isValid()) {
                             ++batches;
                             rows += last - first + 1;
                         }
                     });

    // The progress runs modally until the list closes it.
    OmModalScript::setEnabled(true);
    bool ended = false;
    QElapsedTimer clock;
    double countSeconds = 0;
    OmModalScript::pushDialogAction([&](QDialog* dialog) {
        // The modal run starts once the files are counted and the load began.
        countSeconds = clock.nsecsElapsed() / 1e9;
        QEventLoop loop;
        QObject::connect(dialog, &QDialog::finished, &loop, &QEventLoop::quit);
        if (dialog->isVisible())
            loop.exec();
        ended = true;
    });
    // The program with an empty list, for the cost of each entry.
    const double before = statusMb("VmRSS:");
    StallMeter stalls;
    stalls.start();
    clock.start();
    model.loadFolder(folder + QStringLiteral("/media"), false, catalogue.defaultIndex(), &view);
    while (!ended)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double addSeconds = clock.nsecsElapsed() / 1e9;
    QCoreApplication::processEvents();
    stalls.stop();
    const double peak = peakRssMb();

    // The probe's own speed: the same call on the same files, one after another.
    const double probeSeconds = probeAll(paths);

    out << "files          " << files << "\n";
    out << "workers        " << CxLoadFilesThread::workerCount() << " of " << QThread::idealThreadCount()
        << " cores\n";
    out << "rows           " << rows << " in " << batches << " insertion(s)\n";
    out << "gui_stall_ms   " << QString::number(stalls.worstMs(), 'f', 1) << "   (limit 50)\n";
    out << "add_s          " << QString::number(addSeconds, 'f', 2) << "   (count "
        << QString::number(countSeconds, 'f', 2) << ", load " << QString::number(addSeconds - countSeconds, 'f', 2)
        << ")\n";
    out << "probe_s        " << QString::number(probeSeconds, 'f', 2) << "\n";
    out << "add/probe      " << QString::number(addSeconds / probeSeconds, 'f', 2) << "\n";
    out << "peak_rss_mb    " << QString::number(peak, 'f', 1) << "   (limit 1200)\n";
    // Other work on the machine slows both runs unequally.
    QFile loadAverage(QStringLiteral("/proc/loadavg"));
    if (loadAverage.open(QIODevice::ReadOnly))
        out << "load_avg       " << loadAverage.readAll().split(' ').mid(0, 3).join(' ') << "\n";
    out << "per_entry_kb   " << QString::number((peak - before) * 1024.0 / files, 'f', 1) << "   (limit 50, beyond the "
        << QString::number(before, 'f', 1) << " MB of the empty list)\n";
    return rows == files ? 0 : 2;
}
