#pragma once

#include <QString>

extern "C" {
#include <libavutil/avutil.h>
}

struct AVFormatContext;
struct AVStream;
struct CIInput;

namespace mg {

// Which streams of a source the engine takes: one rule for the probe, the
// thumbnails, the preview and the conversion.

bool isCoverArt(const AVStream* st);
// A stream of that type; a cover picture is no video.
bool isStreamOf(const AVStream* st, AVMediaType type);

// The video: the stream wanted when it is a video, else the best one, else
// the first; -1 when the source has none.
int chooseVideoStream(AVFormatContext* format, int wanted = -1);

// The stream a probe record listed under index, found again by its container
// id when that singles one out (demuxers do not promise the same order on a
// second open), else the same index when it has the type; -1 when it is gone.
int findListedStream(AVFormatContext* format, AVMediaType type, int index, int id, bool idKnown);

// How far the stream's display matrix turns its pictures clockwise for
// display, to the nearest quarter: 0, 90, 180 or 270.
int displayRotation(const AVStream* st);

// The sound of a title-track file: its best audio stream.
int titleTrackAudioStream(AVFormatContext* format);

// What a record's audio or subtitle choice names.
struct TrackChoice
{
    enum From { None,
                Source,
                TitleTrack };
    From from = None;
    int index = -1; // the probe's stream index, or the title track's number
    int id = 0; // the container id the probe saw
    bool idKnown = false;
    QString file; // the title track's address
    QString missing; // why nothing is taken although something was chosen
};
TrackChoice chosenAudio(const CIInput& input);
TrackChoice chosenSubtitle(const CIInput& input);

} // namespace mg
