#pragma once

#include "mediaglue_records.h"

#include <QByteArray>

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace mg {

class DvdDisc;

// Everything the DVD loader asks of a disc, read by the disc reader program
// and handed over as text lines.
struct DvdScan
{
    struct Title
    {
        int mode = 0;
        int titleSet = 0;
        int id = 0;
        int pgcNumber = 0;
        double seconds = 0;
        std::vector<double> parts;
    };
    struct Streams
    {
        std::vector<dvd_audio_info_s> audio;
        std::vector<dvd_subtitle_info_s> subpictures;
    };

    int titleSets = 0;
    std::map<int, dvd_video_info_s> video; // the title sets that open
    std::vector<Title> titles; // of every mode
    std::map<std::pair<int, int>, Streams> streams; // (title set, chain)

    // Reads every title set in every mode; progress is told each set done.
    static DvdScan read(DvdDisc& disc, const std::function<void(int, int)>& progress);
    QByteArray toText() const;
    // False when the text is not whole.
    bool fromText(const QByteArray& text);
};

} // namespace mg
