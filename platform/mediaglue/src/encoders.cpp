#include "encoders.h"

#include <QRegularExpression>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace mg {

namespace {

// Names are in lower case, because resolveEncoder() compares them after lowering its input.
struct Alias
{
    const char* name;
    const char* encoder;
};

// Profiles name encoders of older FFmpeg builds and of other engines.
const Alias Aliases[] = {
    { "libfaac", "aac" },
    { "faac", "aac" },
    { "libvo_aacenc", "aac" },
    { "libfdk_aac", "aac" },
    { "mp3", "libmp3lame" },
    { "xvid", "libxvid" },
    { "h264", "libx264" },
    { "x264", "libx264" },
    { "hevc", "libx265" },
    { "h265", "libx265" },
    { "x265", "libx265" },
    { "vp8", "libvpx" },
    { "vp9", "libvpx-vp9" },
    { "theora", "libtheora" },
    { "vorbis", "libvorbis" },
    { "opus", "libopus" },
};

// In the order of the encoder's profiles.
const char* const ProResNames[] = { "qtv_prores_proxy", "qtv_prores_lt", "qtv_prores_standard", "qtv_prores_hq",
                                    "qtv_prores_4444" };

const char* const AmrNames[] = { "libopencore_amrnb", "amr_nb", "libopencore_amrwb", "libvo_amrwbenc", "amr_wb" };
// Muxer names, compared exactly; unlike the codec name, the muxer name is not lowered first.
const char* const AmrContainers[] = { "3gp", "3g2", "mp4", "mov", "ipod", "psp" };
const char* const WmaProNames[] = { "wmapro_dmo", "wmav3", "wmapro" };

bool isOneOf(const QByteArray& name, const char* const* list, int n)
{
    for (int i = 0; i < n; ++i)
        if (name == list[i])
            return true;
    return false;
}

// Takes the length from the array itself, so a list can grow without a count to keep in step.
template <int N>
bool isOneOf(const QByteArray& name, const char* const (&list)[N])
{
    return isOneOf(name, list, N);
}

// The rate an MPEG-2 family name carries ("qtv_imx_50" is 50 Mbit/s).
long long familyBitRate(const QByteArray& name, long long fallback)
{
    // The number must be followed by an underscore, a lower-case letter or the end, so "_500" is
    // not read as 50. The first match counts; without one the fallback is returned.
    static const QRegularExpression Rate(QStringLiteral("_(25|30|35|40|50)(?:_|$|[a-z])"));
    const QRegularExpressionMatch m = Rate.match(QString::fromLatin1(name));
    return m.hasMatch() ? m.captured(1).toLongLong() * 1000000 : fallback;
}

EncoderChoice qtvChoice(const QByteArray& name)
{
    EncoderChoice c;
    c.encoder = qtvEncoderName(name);
    if (c.encoder.isEmpty()) {
        c.error = QStringLiteral("no encoder for %1 in this build").arg(QString::fromLatin1(name));
        return c;
    }
    // The place in the table is the encoder's profile number: "qtv_prores_hq" gives 3. Other names
    // keep -1.
    for (int i = 0; i < 5; ++i)
        if (name == ProResNames[i])
            c.profile = i;
    // The rates here apply only when the name carries none. DV and ProRes names leave GOP and bit
    // rate at their defaults.
    if (name.startsWith("qtv_hdv_")) {
        c.gop = 15;
        c.bitRate = familyBitRate(name, 25000000);
    } else if (name.startsWith("qtv_xdcam_")) {
        c.gop = 15;
        c.bitRate = familyBitRate(name, 35000000);
    } else if (name.startsWith("qtv_imx_")) {
        c.gop = 1;
        c.bitRate = familyBitRate(name, 50000000);
    }
    c.note = QStringLiteral("%1 is written with %2").arg(QString::fromLatin1(name), QString::fromLatin1(c.encoder));
    return c;
}

} // namespace

QByteArray qtvEncoderName(const QByteArray& codecName)
{
    if (isOneOf(codecName, ProResNames))
        return QByteArrayLiteral("prores_ks");
    // Without a closing underscore this takes every name that begins so, whatever follows.
    if (codecName.startsWith("qtv_dv"))
        return QByteArrayLiteral("dvvideo");
    // The MPEG-2 families share one encoder with their own GOP and rate settings.
    if (codecName.startsWith("qtv_hdv_") || codecName.startsWith("qtv_xdcam_") || codecName.startsWith("qtv_imx_"))
        return QByteArrayLiteral("mpeg2video");
    return QByteArray();
}

EncoderChoice resolveEncoder(const QByteArray& codecName, bool video, const QByteArray& muxerName, int channels)
{
    const QByteArray name = codecName.trimmed().toLower();
    const AVMediaType type = video ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_AUDIO;
    const char* kind = video ? "video" : "audio";
    EncoderChoice c;

    if (name.isEmpty()) {
        // An unknown muxer gives a null format and ends in the same error as a muxer without a
        // default codec of this kind.
        const AVOutputFormat* format = av_guess_format(muxerName.constData(), nullptr, nullptr);
        const AVCodecID id = format ? (video ? format->video_codec : format->audio_codec) : AV_CODEC_ID_NONE;
        const AVCodec* codec = id != AV_CODEC_ID_NONE ? avcodec_find_encoder(id) : nullptr;
        if (!codec) {
            c.error = QStringLiteral("no %1 codec is given and the %2 format has no default one")
                          .arg(QLatin1String(kind), QString::fromLatin1(muxerName));
            return c;
        }
        // This encoder was found by the id of the wanted kind, so the checks at the end are not
        // needed.
        c.encoder = codec->name;
        return c;
    }

    if (name.startsWith("qtv_")) {
        c = qtvChoice(name);
    } else if (isOneOf(name, AmrNames)) {
        // AAC can replace AMR only where the container carries it; elsewhere the output is
        // refused.
        if (!isOneOf(muxerName, AmrContainers)) {
            c.error = QStringLiteral("no AMR encoder in this build, and the %1 format cannot carry AAC instead")
                          .arg(QString::fromLatin1(muxerName));
            return c;
        }
        c.encoder = "aac";
        c.note = QStringLiteral("no AMR encoder in this build: AAC is written instead");
    } else if (isOneOf(name, WmaProNames)) {
        if (channels > 2) {
            c.error = QStringLiteral("no WMA Pro encoder in this build, and WMA 2 carries at most two channels");
            return c;
        }
        c.encoder = "wmav2";
        c.note = QStringLiteral("no WMA Pro encoder in this build: WMA 2 is written instead");
    } else {
        // A name without an alias is tried as it stands. The loop compares the given name and not
        // the result, so aliases do not chain.
        c.encoder = name;
        for (const Alias& a : Aliases)
            if (name == a.name)
                c.encoder = a.encoder;
        // Testing the encoder covers both "xvid" and "libxvid".
        if (c.encoder == "libxvid")
            c.tag = "XVID";
    }
    // Only qtvChoice() can come back empty here, and it has set the error already.
    if (c.encoder.isEmpty())
        return c;

    const AVCodec* codec = avcodec_find_encoder_by_name(c.encoder.constData());
    if (!codec) {
        c.error = QStringLiteral("no encoder for %1 in this build").arg(QString::fromLatin1(codecName));
        c.encoder.clear();
    } else if (codec->type != type) {
        // Catches, for example, a video encoder named for a sound track. The encoder is cleared,
        // so an empty name alone tells of failure.
        c.error = QStringLiteral("%1 is not a %2 encoder").arg(QString::fromLatin1(codecName), QLatin1String(kind));
        c.encoder.clear();
    }
    return c;
}

} // namespace mg
