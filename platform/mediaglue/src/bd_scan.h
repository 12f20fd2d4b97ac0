#pragma once

#include "mediaglue_records.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

struct bluray;

namespace mg {

BDStreamInfo bdStreamRecord(int pid, const QByteArray& codec, const QByteArray& language);

// Everything the Blu-ray loader asks of a disc, read by the disc reader
// program and handed over as text lines: the playlists worth listing, in the
// disc's order, and the streams of each clip information file.
struct BdScan
{
    struct Streams
    {
        int number = 0; // playlist or clip
        double seconds = 0;
        int video = 0;
        std::vector<BDStreamInfo> audio;
        std::vector<BDStreamInfo> subtitles;
    };

    bool detected = false; // a Blu-ray: its playlists are listed
    std::vector<Streams> playlists;
    std::vector<Streams> clips;

    // Also reads the start and the middle of each playlist listed, as a
    // conversion does.
    static BdScan read(bluray* disc, const QString& root, const std::function<void(int, int)>& progress);
    QByteArray toText() const;
    bool fromText(const QByteArray& text);

    const Streams* playlist(int number) const;
    const Streams* clip(int number) const;
};

} // namespace mg
