// The disc benchmark: what the disc reader program adds to a disc's load and
// to a conversion of one of its titles or playlists. Each load is timed on a
// fresh copy of the disc, which the reader reads first ("cold"), and again on
// the same copy, which it read already ("warm": the load without the
// reader). A conversion of the first title or playlist is timed the same two
// ways. Prints the medians.
//
//   mg_bench disc [--runs N] [--dir FOLDER] DISC...   (DVD or Blu-ray folders)

#include "benchmarks.h"

#include "mediaglue.h"
#include "mgtext.h"
#include "qffbdinfowrapper.h"
#include "qffdvdinfowrapper.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

bool copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir() ? !copyTree(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

// What the loader asks of a disc: its records, then a probe of each title or
// playlist of a second or more. The address of the first, or empty.
QString load(const QString& root, bool bluRay, int* entries)
{
    QStringList addresses;
    if (bluRay) {
        QFFBDInfoWrapper reader;
        if (!reader.openBDDisc(root))
            return QString();
        for (int i = 0; i < reader.getPlaylistCount(); ++i) {
            QFFBDInfoWrapper::PlaylistHandle handle = nullptr;
            if (!reader.openPlaylist(reader.getPlaylistID(i), handle))
                continue;
            if (reader.getPlaylistDuration(handle) >= 1.0)
                addresses << QStringLiteral("ubd:%1/%2").arg(root).arg(reader.getPlaylistID(i).section('.', 0, 0).toInt());
            reader.closePlaylist(handle);
        }
    } else {
        QFFDVDInfoWrapper reader;
        if (!reader.loadDVD(root + QLatin1Char('/')))
            return QString();
        for (int set = 1; reader.load_ifo(set); ++set)
            for (int t = 0; t < reader.get_title_num(); ++t)
                if (reader.get_title_time(t) >= 1.0)
                    addresses << QStringLiteral("udvd:%1//%2").arg(root).arg(reader.get_title_id(t));
    }
    *entries = 0;
    for (const QString& address : addresses) {
        AVFileMediaInfo info;
        *entries += QFFPreviewWrapper::GetFileInfo(address, &info) ? 1 : 0;
    }
    return addresses.value(0);
}

bool convertFirst(const QString& address, const QString& target, double* seconds)
{
    CIInput input;
    mgClear(input);
    mgSetPath(input.path, address);
    if (!QFFPreviewWrapper::GetFileInfo(address, &input.mediaInfo))
        return false;
    input.videoStream = input.mediaInfo.video_index;
    input.audioStream = input.mediaInfo.audio_count > 0 ? input.mediaInfo.audios[0].stream_index : -1;
    input.subtitleStream = -1;
    input.effect.volume = 256;
    QString log;
    return runEngine(input, target, 4, seconds, nullptr, &log);
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int discBenchmark(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Runs of each."), QStringLiteral("N"),
                                        QStringLiteral("5"));
    const QCommandLineOption dirOption(QStringLiteral("dir"), QStringLiteral("Folder for the copies and outputs."),
                                       QStringLiteral("FOLDER"), QDir::tempPath() + QStringLiteral("/mg_discbench"));
    parser.addOptions({ runsOption, dirOption });
    parser.addPositionalArgument(QStringLiteral("DISC"), QStringLiteral("DVD or Blu-ray folders."));
    parser.process(arguments);
    const int runs = std::max(1, parser.value(runsOption).toInt());
    const QDir dir(parser.value(dirOption));
    QDir(dir.path()).removeRecursively();
    QDir().mkpath(dir.path());
    std::printf("disc reader: %s\n", qPrintable(Mediaglue::discReaderProgram()));
    int copies = 0;
    for (const QString& disc : parser.positionalArguments()) {
        const bool bluRay = QFileInfo::exists(disc + QStringLiteral("/BDMV"));
        std::vector<double> cold, warm, convertCold, convertWarm;
        int entries = 0;
        for (int r = 0; r < runs; ++r) {
            const QString root = dir.filePath(QStringLiteral("disc%1").arg(++copies));
            if (!copyTree(disc, root)) {
                std::fprintf(stderr, "mg_bench: cannot copy %s\n", qPrintable(disc));
                return 2;
            }
            QElapsedTimer timer;
            timer.start();
            const QString first = load(root, bluRay, &entries);
            cold.push_back(timer.nsecsElapsed() / 1e9);
            if (first.isEmpty()) {
                std::fprintf(stderr, "mg_bench: %s does not load\n", qPrintable(disc));
                return 2;
            }
            timer.restart();
            load(root, bluRay, &entries);
            warm.push_back(timer.nsecsElapsed() / 1e9);

            double seconds = 0;
            const QString again = dir.filePath(QStringLiteral("disc%1").arg(++copies));
            copyTree(disc, again);
            QString address = first;
            address.replace(root, again);
            if (!convertFirst(address, dir.filePath(QStringLiteral("cold.mp4")), &seconds))
                return 3;
            convertCold.push_back(seconds);
            if (!convertFirst(address, dir.filePath(QStringLiteral("warm.mp4")), &seconds))
                return 3;
            convertWarm.push_back(seconds);
        }
        std::printf("%s (%s, %d entries): load %.3f s with the reader, %.3f s without: the reader adds %.3f s\n",
                    qPrintable(disc), bluRay ? "Blu-ray" : "DVD", entries, median(cold), median(warm),
                    median(cold) - median(warm));
        std::printf("%s: conversion of the first entry %.3f s with the reader, %.3f s without\n", qPrintable(disc),
                    median(convertCold), median(convertWarm));
    }
    QDir(dir.path()).removeRecursively();
    return 0;
}
