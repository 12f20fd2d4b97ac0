/*
 * Opens a source, fills a cleared record from what its container says, and decodes a picture only
 * when a thumbnail is wanted or the container leaves the interlacing open. probe() opens the
 * source and calls describeSource(), which walks the streams and passes the chosen video on to
 * describeVideo(). The record already stands before any decoding starts, so a missing decoder or a
 * failed grab costs only the thumbnail and the interlace answer, not the result.
 */
#include "probe.h"

#include "address.h"
#include "avlog.h"
#include "framegrabber.h"
#include "inputsource.h"
#include "thumbnail.h"

#include "mediaglue_records.h"
#include "mgtext.h"
#include "streams.h"

#include <QImage>

#include <algorithm>
#include <climits>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
}

namespace mg {

namespace {

constexpr std::chrono::seconds ProbeTimeout(30);
constexpr int MaxStreamRecords = 64;
// The thumbnail comes from a tenth into the file, at most this far in.
constexpr double MaxThumbnailTime = 30.0;

// Negative values become 0 and large ones stop at the top: 3000000000 is stored as 2147483647.
int clampToInt(int64_t v)
{
    return int(std::clamp<int64_t>(v, 0, INT_MAX));
}

QByteArray language(const AVStream* st)
{
    const AVDictionaryEntry* e = av_dict_get(st->metadata, "language", nullptr, 0);
    return e ? QByteArray(e->value) : QByteArray();
}

QByteArray channelDescription(const AVChannelLayout& layout)
{
    if (layout.nb_channels <= 0)
        return QByteArray();
    // WAV without an extensible header leaves the order unspecified, which
    // describes as "2 channels"; its channels are the usual ones.
    AVChannelLayout described = {};
    if (layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&described, layout.nb_channels);
    else if (av_channel_layout_copy(&described, &layout) < 0)
        return QByteArray();
    char text[64] = {};
    const int n = av_channel_layout_describe(&described, text, sizeof text);
    // A copied layout may own an allocated channel map, so it is released on the way out, whether
    // or not the description worked.
    av_channel_layout_uninit(&described);
    return n > 0 ? QByteArray(text) : QByteArray();
}

// The container's own duration comes first, in AV_TIME_BASE units. Without it the longest stream
// decides, each converted from its own time base: 900000 ticks of 1/90000 are 10 seconds. The
// result is 0 when nothing is known.
double sourceDuration(const AVFormatContext* format)
{
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
        return double(format->duration) / AV_TIME_BASE;
    double longest = 0;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* st = format->streams[i];
        if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
            longest = std::max(longest, st->duration * av_q2d(st->time_base));
    }
    return longest;
}

// Tries the average rate, then the base rate, and settles for 25/1, so callers get a positive
// numerator and denominator.
AVRational frameRate(const AVStream* st)
{
    if (st->avg_frame_rate.num > 0 && st->avg_frame_rate.den > 0)
        return st->avg_frame_rate;
    if (st->r_frame_rate.num > 0 && st->r_frame_rate.den > 0)
        return st->r_frame_rate;
    return AVRational { 25, 1 };
}

// -1 when the container does not say and the first picture must tell.
int interlaceFromFieldOrder(const AVCodecParameters* par)
{
    switch (par->field_order) {
    case AV_FIELD_TT:
    case AV_FIELD_BB:
    case AV_FIELD_TB:
    case AV_FIELD_BT:
        return 1;
    case AV_FIELD_UNKNOWN:
        // These codecs can signal interlacing in the coded pictures themselves, so an unknown
        // order is not read as progressive for them.
        if (par->codec_id == AV_CODEC_ID_MPEG2VIDEO || par->codec_id == AV_CODEC_ID_H264
            || par->codec_id == AV_CODEC_ID_VC1)
            return -1;
        return 0;
    default:
        return 0;
    }
}

void describeVideo(AVFormatContext* format, AVStream* st, int64_t audioBitRate, AVFileMediaInfo* info)
{
    const AVCodecParameters* par = st->codecpar;
    info->video_index = st->index;
    // Everything as displayed: a quarter turn swaps the sides and the pixel shape.
    const bool quarter = displayRotation(st) % 180 != 0;
    info->width = quarter ? par->height : par->width;
    info->height = quarter ? par->width : par->height;

    // An unknown aspect comes back with a zero numerator; square pixels take its place so that the
    // products below are not zero.
    AVRational sar = av_guess_sample_aspect_ratio(format, st, nullptr);
    if (sar.num <= 0 || sar.den <= 0)
        sar = AVRational { 1, 1 };
    if (quarter)
        std::swap(sar.num, sar.den);
    info->pixel_aspect_num = sar.num;
    info->pixel_aspect_den = sar.den;
    // 720x576 with 16:15 pixels gives 11520:8640, reduced to 4:3. The products are 64-bit because
    // two ints can overflow an int. Without a size the display aspect keeps its cleared value.
    if (info->width > 0 && info->height > 0)
        av_reduce(&info->display_aspect_num, &info->display_aspect_den, int64_t(info->width) * sar.num,
                  int64_t(info->height) * sar.den, INT_MAX);

    const AVRational rate = frameRate(st);
    info->frame_rate_num = rate.num;
    info->frame_rate_den = rate.den;
    mgSetText(info->video_codec, QByteArray(avcodec_get_name(par->codec_id)));

    // Without a rate of its own the video is given the total less the sound. That still includes
    // container overhead, and clampToInt() makes it 0 when the sound claims more than the total.
    if (par->bit_rate > 0)
        info->video_bit_rate = clampToInt(par->bit_rate);
    else if (format->bit_rate > 0)
        info->video_bit_rate = clampToInt(format->bit_rate - audioBitRate);
    // An undecided -1 is recorded as 0 here; probe() overwrites it once it has decoded a picture.
    info->deinterlace = std::max(0, interlaceFromFieldOrder(par));
}

} // namespace

int describeSource(AVFormatContext* format, AVFileMediaInfo* info)
{
    mgClear(*info);
    info->duration = sourceDuration(format);

    int64_t audioBitRate = 0;
    int unlistedAudio = 0, unlistedSubtitles = 0;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* st = format->streams[i];
        const AVCodecParameters* par = st->codecpar;
        if (isStreamOf(st, AVMEDIA_TYPE_VIDEO)) {
            ++info->video_count;
        } else if (par->codec_type == AVMEDIA_TYPE_AUDIO) {
            // Added before the limit is checked, so that unlisted tracks are also subtracted from
            // the total when the video's rate is estimated.
            audioBitRate += std::max<int64_t>(par->bit_rate, 0);
            if (info->audio_count == MaxStreamRecords) {
                ++unlistedAudio;
                continue;
            }
            AVAudioStreamInfo& a = info->audios[info->audio_count++];
            a.stream_index = st->index;
            a.audio_id = st->id;
            a.sample_rate = par->sample_rate;
            a.channels = par->ch_layout.nb_channels;
            mgSetText(a.channels_desc, channelDescription(par->ch_layout));
            mgSetText(a.codec, QByteArray(avcodec_get_name(par->codec_id)));
            a.bit_rate = clampToInt(par->bit_rate);
            mgSetText(a.language, language(st));
        } else if (par->codec_type == AVMEDIA_TYPE_SUBTITLE) {
            if (info->subtitle_count == MaxStreamRecords) {
                ++unlistedSubtitles;
                continue;
            }
            AVSubtitleStreamInfo& s = info->subtitles[info->subtitle_count++];
            s.stream_index = st->index;
            s.subtitle_id = st->id;
            mgSetText(s.language, language(st));
        }
    }
    if (unlistedAudio || unlistedSubtitles)
        logLine(AV_LOG_WARNING, "%s: %d audio and %d subtitle streams beyond the first %d are not listed",
                format->url, unlistedAudio, unlistedSubtitles, MaxStreamRecords);

    // Chosen after the loop because describeVideo() needs the complete sum of the audio rates.
    const int video = chooseVideoStream(format);
    if (video >= 0)
        describeVideo(format, format->streams[video], audioBitRate, info);
    return video;
}

bool probe(const QString& address, AVFileMediaInfo* info, const QSize& pictureSize, QImage* picture,
           bool* pictureTaken, QString* reason)
{
    // Set before the first return, so the caller reads a defined value on every path.
    if (pictureTaken)
        *pictureTaken = false;
    if (!info)
        return false;
    mgClear(*info);
    InputSource source;
    if (!source.open(Address::parse(address), ProbeTimeout)) {
        if (reason) {
            // "<name>: <why>": the list shows the name already.
            const QString text = source.errorText();
            // "film.mkv: Invalid data" becomes "Invalid data". The last separator counts, as the
            // name may contain one too; a text without any is passed on whole.
            const int colon = text.lastIndexOf(QStringLiteral(": "));
            *reason = colon >= 0 ? text.mid(colon + 2) : text;
        }
        return false;
    }
    AVFormatContext* format = source.format();
    const int video = describeSource(format, info);
    if (video < 0)
        return true;

    AVStream* st = format->streams[video];
    const bool wantPicture = picture && !pictureSize.isEmpty();
    // Only an undecided field order makes decoding necessary when no thumbnail is asked for.
    const bool askFrame = interlaceFromFieldOrder(st->codecpar) < 0;
    if (!wantPicture && !askFrame)
        return true;

    FrameGrabber grabber;
    if (!grabber.open(format, video))
        return true; // no decoder: the record stands, without a picture
    const AVFrame* frame = nullptr;
    if (wantPicture) {
        // 200 seconds give a picture at 20, an hour gives one at 30. An unknown duration is 0 and
        // takes the start.
        const double t = std::min(info->duration * 0.1, MaxThumbnailTime);
        frame = grabber.grab(t);
        // A second attempt at the start helps when the duration was wrong or the later part cannot
        // be decoded; it is pointless when the first attempt was already at 0.
        if (!frame && t > 0)
            frame = grabber.grab(0);
    } else {
        frame = grabber.grab(-1);
    }
    if (!frame)
        return true;
    if (askFrame)
        info->deinterlace = frame->interlaced_frame ? 1 : 0;
    if (wantPicture) {
        // The decoded picture may carry an aspect the container did not.
        AVRational sar = av_guess_sample_aspect_ratio(format, st, const_cast<AVFrame*>(frame));
        if (sar.num <= 0 || sar.den <= 0)
            sar = AVRational { 1, 1 };
        // This is the aspect of the picture before any turn, unlike the one in the record; the
        // rotation goes to the thumbnail as a separate argument.
        int num = 0, den = 0;
        av_reduce(&num, &den, int64_t(frame->width) * sar.num, int64_t(frame->height) * sar.den, INT_MAX);
        const bool taken = renderUprightThumbnail(frame, num, den, displayRotation(st), pictureSize, picture);
        if (pictureTaken)
            *pictureTaken = taken;
    }
    return true;
}

} // namespace mg
