/*
 * Decides which video, audio and subtitle streams are taken. One half works on an opened source
 * and picks streams by type, id and quality; the other turns the choice stored in an input record
 * into a TrackChoice without opening anything. A cover picture is a video stream to the demuxer,
 * so the video choices go through isStreamOf(), which rules it out.
 */
#include "streams.h"

#include "mediaglue_records.h"
#include "mgtext.h"

#include <algorithm>
#include <iterator>

#include <cmath>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/display.h>
}

namespace mg {

namespace {

// Looks the chosen index up in the probe's records to recover its container id. An index that is
// not listed still counts as a choice, only with idKnown false. The missing text is prepared in
// either case.
template <typename Record>
TrackChoice listed(const Record* records, int count, int index, int (*idOf)(const Record&), const char* kind)
{
    TrackChoice c;
    if (index < 0)
        return c;
    c.from = TrackChoice::Source;
    c.index = index;
    for (int i = 0; i < std::clamp(count, 0, 64); ++i)
        if (records[i].stream_index == index) {
            c.id = idOf(records[i]);
            c.idKnown = true;
        }
    c.missing = QStringLiteral("the chosen %1 stream %2 is not there").arg(QLatin1String(kind)).arg(index);
    return c;
}

int audioId(const AVAudioStreamInfo& s)
{
    return s.audio_id;
}

int subtitleId(const AVSubtitleStreamInfo& s)
{
    return s.subtitle_id;
}

} // namespace

bool isCoverArt(const AVStream* st)
{
    return st->disposition & AV_DISPOSITION_ATTACHED_PIC;
}

bool isStreamOf(const AVStream* st, AVMediaType type)
{
    return st->codecpar->codec_type == type && !(type == AVMEDIA_TYPE_VIDEO && isCoverArt(st));
}

int chooseVideoStream(AVFormatContext* format, int wanted)
{
    const int count = int(format->nb_streams);
    if (wanted >= 0 && wanted < count && isStreamOf(format->streams[wanted], AVMEDIA_TYPE_VIDEO))
        return wanted;
    const int best = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    // The library's best stream can be a cover picture, so it is checked again before the plain
    // search takes over.
    if (best >= 0 && isStreamOf(format->streams[best], AVMEDIA_TYPE_VIDEO))
        return best;
    for (int i = 0; i < count; ++i)
        if (isStreamOf(format->streams[i], AVMEDIA_TYPE_VIDEO))
            return i;
    return -1;
}

int findListedStream(AVFormatContext* format, AVMediaType type, int index, int id, bool idKnown)
{
    const int count = int(format->nb_streams);
    // An id of 0 is treated as no id. When two streams of the type share the id, matches is 2 and
    // the index decides instead.
    if (idKnown && id != 0) {
        int found = -1, matches = 0;
        for (int i = 0; i < count; ++i)
            if (isStreamOf(format->streams[i], type) && format->streams[i]->id == id) {
                found = i;
                ++matches;
            }
        if (matches == 1)
            return found;
    }
    if (index >= 0 && index < count && isStreamOf(format->streams[index], type))
        return index;
    return -1;
}

int displayRotation(const AVStream* st)
{
    size_t size = 0;
    const uint8_t* matrix = av_stream_get_side_data(st, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (!matrix || size < 9 * sizeof(int32_t))
        return 0;
    const double angle = av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    // A degenerate matrix yields NaN, which must not reach lround().
    if (!std::isfinite(angle))
        return 0;
    // The matrix turns counter-clockwise.
    const long quarters = std::lround(-angle / 90.0);
    // The remainder keeps its sign in C++: an angle of 90 gives -1 quarters, then (-1 + 4) % 4 =
    // 3, so 270.
    return int(((quarters % 4) + 4) % 4) * 90;
}

int titleTrackAudioStream(AVFormatContext* format)
{
    // Without any audio this is a negative error code, not necessarily -1.
    return av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
}

TrackChoice chosenAudio(const CIInput& input)
{
    if (!input.hasTitleTracks)
        return listed(input.mediaInfo.audios, input.mediaInfo.audio_count, input.audioStream, &audioId, "audio");
    // The audio comes from a file of its own; no choice means the first.
    TrackChoice c;
    const int track = input.audioStream < 0 ? 0 : input.audioStream;
    const int count = std::clamp(input.titleTrackCount, 0, int(std::size(input.titleTracks)));
    c.index = track;
    // Also covers an input without tracks: track 0 against a count of 0. The choice then keeps
    // from at None, and the message counts tracks from 1.
    if (track >= count) {
        c.missing = QStringLiteral("audio track %1 is not one of its %2 tracks").arg(track + 1).arg(count);
        return c;
    }
    c.from = TrackChoice::TitleTrack;
    c.file = mgPathText(input.titleTracks[track].path);
    return c;
}

TrackChoice chosenSubtitle(const CIInput& input)
{
    return listed(input.mediaInfo.subtitles, input.mediaInfo.subtitle_count, input.subtitleStream, &subtitleId,
                  "subtitle");
}

} // namespace mg
