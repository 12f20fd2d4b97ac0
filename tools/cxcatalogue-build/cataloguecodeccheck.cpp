/*
 * Tests a catalogue profile by really opening what it names in FFmpeg, so a bad encoder, setting
 * or muxer shows up as a readable problem text. Names and static capability lists come first, then
 * each encoder is opened with the offered values, and last the muxer writes a header for pairings
 * of opened encoders into a discarding output. A stage runs only if the ones before it found
 * nothing. Encoder trials are remembered by their settings, so profiles sharing a setting open it
 * once. FFmpeg's log callback feeds one shared message list, which must be cleared before each
 * attempt so that a refusal quotes only its own errors.
 */
#include "cataloguecodeccheck.h"

#include "mgframerate.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

#include <QMap>
#include <QRegularExpression>

#include <algorithm>

namespace {

// What FFmpeg said while the last encoder or muxer was opened: its errors
// explain a refusal better than the error code does.
QStringList avMessages;

// FFmpeg's levels grow with chattiness, so errors (16) and fatal messages (8) are kept while
// warnings (24) are dropped.
void collectMessages(void* avcl, int level, const char* format, va_list args)
{
    if (level > AV_LOG_ERROR)
        return;
    char line[1024];
    // No "[name @ address]" prefix: the messages name the encoder anyway.
    int prefix = 0;
    // A message longer than the buffer is cut, not overrun. Lines that are blank once simplified
    // are left out, so an empty list means nothing was said and reason() can fall back to the
    // code.
    av_log_format_line2(avcl, level, format, args, line, int(sizeof line), &prefix);
    const QString text = QString::fromUtf8(line).simplified();
    if (!text.isEmpty())
        avMessages << text;
}

// Quotes whatever was logged since the list was last cleared, so it has to be called before
// another FFmpeg attempt begins. The text is never empty for a logged refusal, which matters
// because callers read an empty string as success.
QString reason(int code)
{
    if (!avMessages.isEmpty())
        return avMessages.join(QStringLiteral("; "));
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// The rates the catalogue writes as 23976 and the like are the NTSC rates,
// as the engine reads them.
AVRational frameRateOf(int perMille)
{
    if (perMille <= 0)
        return AVRational { 25, 1 };
    const MgFrameRate exact = mgFrameRateOfPerMille(perMille);
    AVRational rate { exact.num, exact.den };
    // Brings the ratio to lowest terms, so 25000/1000 would become 25/1, with both parts held
    // below a bound that FFmpeg's later time base arithmetic can take.
    av_reduce(&rate.num, &rate.den, rate.num, rate.den, 1 << 30);
    return rate;
}

QString channelText(int channels)
{
    return channels == 1 ? QStringLiteral("1 channel") : QStringLiteral("%1 channels").arg(channels);
}

// Six significant digits keep the NTSC rates apart from the round ones: 23976 reads "23.976 fps"
// and 25000 reads "25 fps".
QString rateText(int perMille)
{
    return perMille <= 0 ? QStringLiteral("the source's rate")
                         : QStringLiteral("%1 fps").arg(perMille / 1000.0, 0, 'g', 6);
}

// A stand-in for "keep the source's size" and "keep the source's rate".
constexpr int KeepWidth = 640;
constexpr int KeepHeight = 480;

// A name that exists but belongs to the other kind gives null too, so an audio encoder listed
// among the video codecs is reported as unknown.
const AVCodec* findEncoder(const QByteArray& name, AVMediaType type)
{
    const AVCodec* codec = avcodec_find_encoder_by_name(name.constData());
    return codec && codec->type == type ? codec : nullptr;
}

// Headers go nowhere; the muxers that seek back to complete them may.
struct DiscardedOutput
{
    // Where the next write lands; it moves back when a muxer seeks.
    int64_t position = 0;
    // The furthest position written so far. Rewriting earlier bytes leaves it alone: after 4096
    // bytes, a seek to 0 and 8 more, position is 8 and size still 4096.
    int64_t size = 0;
};

// Returning the full size tells FFmpeg that every byte was taken; a negative value would fail the
// header.
int discardPacket(void* opaque, uint8_t*, int size)
{
    auto* out = static_cast<DiscardedOutput*>(opaque);
    out->position += size;
    out->size = std::max(out->size, out->position);
    return size;
}

// AVSEEK_SIZE is a question, not a move, and is answered without touching the position.
// AVSEEK_FORCE is only a hint and is masked off, since otherwise a forced SEEK_SET would match no
// case and be refused.
int64_t seekDiscarded(void* opaque, int64_t offset, int whence)
{
    auto* out = static_cast<DiscardedOutput*>(opaque);
    if (whence & AVSEEK_SIZE)
        return out->size;
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
        out->position = offset;
        break;
    case SEEK_CUR:
        out->position += offset;
        break;
    case SEEK_END:
        out->position = out->size + offset;
        break;
    default:
        return AVERROR(EINVAL);
    }
    return out->position;
}

// "-b 1 -pix_fmt yuv420p" gives "yuv420p". The first "-pix_fmt" counts, and one at the very end
// with no value gives the same empty result as none at all, which leaves the choice to the
// encoder's default.
QByteArray pixelFormatOf(const QString& extraParam)
{
    const QStringList tokens = extraParam.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    const int at = tokens.indexOf(QStringLiteral("-pix_fmt"));
    return at >= 0 && at + 1 < tokens.size() ? tokens.at(at + 1).toUtf8() : QByteArray();
}

} // namespace

// The callback belongs to the whole process, not to this object. Keep one check alive at a time:
// the destructor puts FFmpeg's default back, after which another object's refusals would carry
// only error codes.
CatalogueCodecCheck::CatalogueCodecCheck()
{
    av_log_set_callback(collectMessages);
}

CatalogueCodecCheck::~CatalogueCodecCheck()
{
    av_log_set_callback(av_log_default_callback);
}

// Returns an opened context that the caller must free, or null with *error filled in. On success
// *error is left untouched, so a caller that passes an empty string can read it as the verdict.
AVCodecContext* CatalogueCodecCheck::openVideo(const QByteArray& encoder, int width, int height,
                                               int frameRate, int bitRate,
                                               const QByteArray& pixelFormat, bool globalHeader,
                                               QString* error)
{
    const AVCodec* codec = findEncoder(encoder, AVMEDIA_TYPE_VIDEO);
    AVCodecContext* ctx = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!ctx) {
        *error = QStringLiteral("cannot be set up");
        return nullptr;
    }
    ctx->width = width > 0 ? width : KeepWidth;
    ctx->height = height > 0 ? height : KeepHeight;
    ctx->framerate = frameRateOf(frameRate);
    // One tick per frame: 25/1 gives a time base of 1/25.
    ctx->time_base = av_inv_q(ctx->framerate);
    ctx->sample_aspect_ratio = AVRational { 1, 1 };
    ctx->bit_rate = bitRate;
    ctx->thread_count = 1;
    // The profile's format wins, then the first one the encoder lists, then YUV 4:2:0 for encoders
    // that list none.
    ctx->pix_fmt = !pixelFormat.isEmpty() ? av_get_pix_fmt(pixelFormat.constData())
                   : codec->pix_fmts      ? codec->pix_fmts[0]
                                          : AV_PIX_FMT_YUV420P;
    if (globalHeader)
        ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    // libx265 writes its banner straight to the terminal otherwise.
    av_dict_set(&options, "x265-params", "log-level=error", 0);
    avMessages.clear();
    const int result = avcodec_open2(ctx, codec, &options);
    // avcodec_open2 hands back the options the encoder did not use, so with encoders other than
    // libx265 the entry is still there and has to be freed, whether or not the opening succeeded.
    av_dict_free(&options);
    if (result < 0) {
        *error = reason(result);
        avcodec_free_context(&ctx);
        return nullptr;
    }
    return ctx;
}

// Same contract as openVideo: the caller frees the context, and null comes with *error set.
AVCodecContext* CatalogueCodecCheck::openAudio(const QByteArray& encoder, int sampleRate, int channels,
                                               int bitRate, bool globalHeader, QString* error)
{
    const AVCodec* codec = findEncoder(encoder, AVMEDIA_TYPE_AUDIO);
    AVCodecContext* ctx = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!ctx) {
        *error = QStringLiteral("cannot be set up");
        return nullptr;
    }
    ctx->sample_rate = sampleRate;
    ctx->time_base = AVRational { 1, sampleRate };
    // Turns a bare count into FFmpeg's usual layout for it, such as stereo for 2.
    av_channel_layout_default(&ctx->ch_layout, channels);
    ctx->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    ctx->bit_rate = bitRate;
    if (globalHeader)
        ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    avMessages.clear();
    const int result = avcodec_open2(ctx, codec, nullptr);
    if (result < 0) {
        *error = reason(result);
        avcodec_free_context(&ctx);
        return nullptr;
    }
    return ctx;
}

// Returns an empty string when the encoder opens, otherwise the refusal. Both outcomes are
// remembered.
QString CatalogueCodecCheck::videoTrial(const QByteArray& encoder, int width, int height,
                                        int frameRate, int bitRate, const QByteArray& pixelFormat)
{
    // Every argument that affects the opening must be part of the key, or one setting would get
    // another's verdict. The leading "v|" keeps video apart from the "a|" keys in the same map. A
    // width of 0 and one of 640 are separate entries although both open at 640.
    const QByteArray key = QByteArrayLiteral("v|") + encoder + '|' + QByteArray::number(width) + '|'
                           + QByteArray::number(height) + '|' + QByteArray::number(frameRate) + '|'
                           + QByteArray::number(bitRate) + '|' + pixelFormat;
    const auto known = m_trials.constFind(key);
    if (known != m_trials.constEnd())
        return known.value();
    QString error;
    AVCodecContext* ctx = openVideo(encoder, width, height, frameRate, bitRate, pixelFormat, false, &error);
    // The context is null after a refusal, which this call accepts.
    avcodec_free_context(&ctx);
    m_trials.insert(key, error);
    return error;
}

QString CatalogueCodecCheck::audioTrial(const QByteArray& encoder, int sampleRate, int channels,
                                        int bitRate)
{
    const QByteArray key = QByteArrayLiteral("a|") + encoder + '|' + QByteArray::number(sampleRate) + '|'
                           + QByteArray::number(channels) + '|' + QByteArray::number(bitRate);
    const auto known = m_trials.constFind(key);
    if (known != m_trials.constEnd())
        return known.value();
    QString error;
    AVCodecContext* ctx = openAudio(encoder, sampleRate, channels, bitRate, false, &error);
    avcodec_free_context(&ctx);
    m_trials.insert(key, error);
    return error;
}

// Writes only the header, which is where a muxer rejects streams it cannot describe. The encoders
// are borrowed: their parameters are copied into the streams, so the same contexts serve many
// trials.
QString CatalogueCodecCheck::muxTrial(const AVOutputFormat* muxer, const QList<AVCodecContext*>& encoders)
{
    AVFormatContext* fc = nullptr;
    avMessages.clear();
    int result = avformat_alloc_output_context2(&fc, muxer, nullptr, nullptr);
    if (result < 0)
        return reason(result);
    DiscardedOutput output;
    const int bufferSize = 4096;
    auto* buffer = static_cast<unsigned char*>(av_malloc(bufferSize));
    // The context keeps a pointer to the local output, so it must be released before this function
    // returns.
    fc->pb = avio_alloc_context(buffer, bufferSize, 1, &output, nullptr, discardPacket, seekDiscarded);
    fc->flags |= AVFMT_FLAG_CUSTOM_IO;
    for (AVCodecContext* ctx : encoders) {
        AVStream* stream = avformat_new_stream(fc, nullptr);
        if (!stream) {
            result = AVERROR(ENOMEM);
            break;
        }
        // Needs an opened encoder, since opening fills in what a header may require, such as the
        // extradata and frame size.
        result = avcodec_parameters_from_context(stream->codecpar, ctx);
        if (result < 0)
            break;
        stream->time_base = ctx->time_base;
    }
    // A stream that could not be set up leaves a negative result, which skips the header and is
    // reported below.
    if (result >= 0)
        result = avformat_write_header(fc, nullptr);
    const QString error = result < 0 ? reason(result) : QString();
    // Freeing the format context does not free custom I/O, so the pointer is saved first. The
    // buffer is freed through it because FFmpeg may have replaced the one allocated above.
    AVIOContext* pb = fc->pb;
    avformat_free_context(fc);
    if (pb) {
        av_freep(&pb->buffer);
        avio_context_free(&pb);
    }
    return error;
}

// Returns an empty list for a profile that passes.
QStringList CatalogueCodecCheck::check(const CatalogueProfileRecord& profile,
                                       const CatalogueProfileChoices& choices)
{
    QStringList problems;
    const QByteArray muxerName = profile.formatName.toUtf8();
    const AVOutputFormat* muxer = av_guess_format(muxerName.constData(), nullptr, nullptr);
    // The guess also accepts one alias out of a muxer's comma-separated names; the comparison
    // insists on the full name.
    if (!muxer || muxerName != muxer->name)
        problems << QStringLiteral("unknown muxer \"%1\"").arg(profile.formatName);

    const QByteArray pixelFormat = pixelFormatOf(profile.extraParam);
    if (!pixelFormat.isEmpty() && av_get_pix_fmt(pixelFormat.constData()) == AV_PIX_FMT_NONE)
        problems << QStringLiteral("\"-pix_fmt %1\" names no pixel format").arg(QString::fromUtf8(pixelFormat));

    // Which encoders exist, what they take, and whether the muxer holds them.
    for (const QString& name : choices.videoCodecs) {
        const AVCodec* codec = findEncoder(name.toUtf8(), AVMEDIA_TYPE_VIDEO);
        if (!codec) {
            problems << QStringLiteral("unknown video encoder \"%1\"").arg(name);
            continue;
        }
        // An encoder without a format list is not judged here; opening it decides.
        if (!pixelFormat.isEmpty() && codec->pix_fmts) {
            const AVPixelFormat wanted = av_get_pix_fmt(pixelFormat.constData());
            bool taken = false;
            for (const AVPixelFormat* f = codec->pix_fmts; *f != AV_PIX_FMT_NONE; ++f)
                taken = taken || *f == wanted;
            if (!taken)
                problems << QStringLiteral("the video encoder \"%1\" does not take the pixel format \"%2\"")
                                .arg(name, QString::fromUtf8(pixelFormat));
        }
        // Only 0 is a definite no. A negative answer means the muxer cannot tell, and the header
        // trial settles it.
        if (muxer && avformat_query_codec(muxer, codec->id, FF_COMPLIANCE_NORMAL) == 0)
            problems << QStringLiteral("the muxer \"%1\" cannot hold \"%2\" video").arg(profile.formatName, name);
    }
    for (const QString& name : choices.audioCodecs) {
        const AVCodec* codec = findEncoder(name.toUtf8(), AVMEDIA_TYPE_AUDIO);
        if (!codec) {
            problems << QStringLiteral("unknown audio encoder \"%1\"").arg(name);
            continue;
        }
        if (codec->supported_samplerates) {
            for (int rate : choices.sampleRates) {
                bool taken = false;
                // The list ends at a rate of 0.
                for (const int* r = codec->supported_samplerates; *r; ++r)
                    taken = taken || *r == rate;
                if (!taken)
                    problems << QStringLiteral("the audio encoder \"%1\" does not take the sample rate %2")
                                    .arg(name)
                                    .arg(rate);
            }
        }
        if (codec->ch_layouts) {
            for (int channels : choices.channels) {
                bool taken = false;
                // The list ends at a layout without channels. Only the count is compared, so any
                // six-channel layout satisfies 6.
                for (const AVChannelLayout* l = codec->ch_layouts; l->nb_channels; ++l)
                    taken = taken || l->nb_channels == channels;
                if (!taken)
                    problems << QStringLiteral("the audio encoder \"%1\" does not take %2")
                                    .arg(name, channelText(channels));
            }
        }
        if (muxer && avformat_query_codec(muxer, codec->id, FF_COMPLIANCE_NORMAL) == 0)
            problems << QStringLiteral("the muxer \"%1\" cannot hold \"%2\" audio").arg(profile.formatName, name);
    }
    // Later stages rely on this return: past it the muxer is not null and every listed encoder
    // exists.
    if (!problems.isEmpty())
        return problems;

    // Every encoder with every value the lists offer, the other values at
    // the profile's own.
    for (const QString& name : choices.videoCodecs) {
        const QByteArray encoder = name.toUtf8();
        // One value varies at a time, so 2 sizes, 3 rates and 4 bit rates cost 9 trials instead of
        // 24. Repeats of the profile's own combination come from the remembered results.
        auto tryVideo = [&](int w, int h, int rate, int bitRate) {
            const QString error = videoTrial(encoder, w, h, rate, bitRate, pixelFormat);
            if (!error.isEmpty())
                problems << QStringLiteral("the video encoder \"%1\" refuses %2*%3 at %4, %5 bit/s: %6")
                                .arg(name)
                                .arg(w > 0 ? w : KeepWidth)
                                .arg(h > 0 ? h : KeepHeight)
                                .arg(rateText(rate))
                                .arg(bitRate)
                                .arg(error);
        };
        for (const auto& size : choices.resolutions)
            tryVideo(size.first, size.second, profile.frameRate, profile.videoBitRate);
        for (int rate : choices.frameRates)
            tryVideo(profile.width, profile.height, rate, profile.videoBitRate);
        for (int bitRate : choices.videoBitRates)
            tryVideo(profile.width, profile.height, profile.frameRate, bitRate);
    }
    for (const QString& name : choices.audioCodecs) {
        // Audio values are tried in full combination, as the limits on bit rate often depend on
        // the sample rate and channels: 2 rates, 2 channel counts and 3 bit rates make 12 trials.
        for (int rate : choices.sampleRates) {
            for (int channels : choices.channels) {
                for (int bitRate : choices.audioBitRates) {
                    const QString error = audioTrial(name.toUtf8(), rate, channels, bitRate);
                    if (!error.isEmpty())
                        problems << QStringLiteral("the audio encoder \"%1\" refuses %2 Hz, %3 at %4 bit/s: %5")
                                        .arg(name)
                                        .arg(rate)
                                        .arg(channelText(channels))
                                        .arg(bitRate)
                                        .arg(error);
                }
            }
        }
    }
    if (!problems.isEmpty())
        return problems;

    // The muxer with each pairing of encoders, and with each audio format.
    const bool globalHeader = (muxer->flags & AVFMT_GLOBALHEADER) != 0;
    // These are opened anew because the trials ran without the global header flag, and muxers that
    // ask for it need the encoder's headers in its extradata rather than in the stream.
    QMap<QString, AVCodecContext*> videoEncoders;
    for (const QString& name : choices.videoCodecs) {
        QString error;
        videoEncoders.insert(name, openVideo(name.toUtf8(), profile.width, profile.height, profile.frameRate,
                                             profile.videoBitRate, pixelFormat, globalHeader, &error));
    }
    struct AudioEncoder
    {
        QString name;
        int sampleRate;
        int channels;
        // Owned by the list and freed at the end of check(); null if the opening failed.
        AVCodecContext* ctx;
    };
    QList<AudioEncoder> audioEncoders;
    for (const QString& name : choices.audioCodecs) {
        for (int rate : choices.sampleRates) {
            for (int channels : choices.channels) {
                QString error;
                audioEncoders.append({ name, rate, channels,
                                       openAudio(name.toUtf8(), rate, channels, profile.audioBitRate,
                                                 globalHeader, &error) });
            }
        }
    }
    // A pairing with an encoder that did not open is passed over, since muxTrial reads every
    // context it is given.
    auto tryMux = [&](const QList<AVCodecContext*>& encoders, const QString& what) {
        if (encoders.contains(nullptr))
            return;
        const QString error = muxTrial(muxer, encoders);
        if (!error.isEmpty())
            problems << QStringLiteral("the muxer \"%1\" refuses %2: %3").arg(profile.formatName, what, error);
    };
    // With no audio encoder the loop below has no turns, so video-only profiles are muxed here.
    // With both kinds, 2 video encoders and 4 audio formats give 8 headers.
    if (audioEncoders.isEmpty()) {
        for (auto v = videoEncoders.cbegin(); v != videoEncoders.cend(); ++v)
            tryMux({ v.value() }, QStringLiteral("\"%1\"").arg(v.key()));
    }
    for (const AudioEncoder& a : qAsConst(audioEncoders)) {
        const QString audio =
            QStringLiteral("\"%1\" at %2 Hz, %3").arg(a.name).arg(a.sampleRate).arg(channelText(a.channels));
        if (videoEncoders.isEmpty())
            tryMux({ a.ctx }, audio);
        for (auto v = videoEncoders.cbegin(); v != videoEncoders.cend(); ++v)
            tryMux({ v.value(), a.ctx }, QStringLiteral("\"%1\" with %2").arg(v.key(), audio));
    }
    // The loop variable is a copy, so the map still holds the freed addresses afterwards and must
    // not be used again.
    for (AVCodecContext* ctx : qAsConst(videoEncoders))
        avcodec_free_context(&ctx);
    for (AudioEncoder& a : audioEncoders)
        avcodec_free_context(&a.ctx);
    return problems;
}
