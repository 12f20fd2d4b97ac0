/*
 * Encodes video and audio frames and muxes them into one local file that appears under its target
 * name only when complete. The order is open(), then addVideo() and addAudio(), then
 * writeHeader(), then frames through writeVideo() and writeAudio() with a null frame to drain each
 * encoder, then finish(). The muxer reaches the disk only through contexts of m_file, handed out
 * by open() or by the openOwn() callback. Both encoders share one packet, so calls must not
 * overlap. A failed step leaves its pieces in place until abandon(), which the destructor also
 * calls, frees them and removes the temporary file.
 */
#include "outputwriter.h"

#include "avlog.h"
#include "vgraph.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <functional>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

namespace mg {

namespace {

// Muxers whose output is not the one local file: streaming, segmenting, copies.
const char* const RefusedMuxers[] = { "tee", "segment", "stream_segment", "ssegment", "hls", "dash", "rtp",
                                      "rtp_mpegts", "rtsp", "sap", "fifo", "fifo_test", "webm_chunk",
                                      "webm_dash_manifest", "smoothstreaming", "null" };

// FFmpeg gives up a blocking call when this returns non-zero; with no flag it never does.
int interrupted(void* opaque)
{
    const auto* flag = static_cast<const std::atomic<bool>*>(opaque);
    return flag && flag->load(std::memory_order_relaxed);
}

// x265 writes its own log to the terminal, not through FFmpeg's; only its
// warnings and errors are of use.
void quietX265(AVCodecContext* encoder)
{
    // Matched by encoder name, because the option below exists only for this one.
    if (std::strcmp(encoder->codec->name, "libx265") != 0)
        return;
    uint8_t* current = nullptr;
    QByteArray params;
    // The option belongs to the encoder's private data, hence the search in the children.
    // av_opt_get returns a copy of the string, which has to be freed here.
    if (av_opt_get(encoder, "x265-params", AV_OPT_SEARCH_CHILDREN, &current) >= 0 && current)
        params = reinterpret_cast<const char*>(current);
    av_free(current);
    // A log level among the extra parameters wins over the quiet default.
    if (params.contains("log-level"))
        return;
    // Entries are separated by colons: crf=20 becomes crf=20:log-level=warning, and an empty
    // string becomes just the new entry.
    params += params.isEmpty() ? "log-level=warning" : ":log-level=warning";
    av_opt_set(encoder, "x265-params", params.constData(), AV_OPT_SEARCH_CHILDREN);
}

} // namespace

OutputWriter::~OutputWriter()
{
    abandon();
}

// A code of 0 means there is no FFmpeg error to add to the text. The result is false in every
// case, so that callers can return the call itself.
bool OutputWriter::fail(QString* error, const QString& what, int code)
{
    if (error)
        *error = code ? QStringLiteral("%1: %2").arg(what, avError(code)) : what;
    return false;
}

// FFmpeg calls this whenever the muxer opens a file by name. The name must equal m_url, the one
// given to the format context, so a name the muxer derives from it is refused. Opening for writing
// empties the file; opening for reading gets a position of its own beside a context that may still
// be writing.
int OutputWriter::openOwn(AVFormatContext* s, AVIOContext** pb, const char* url, int flags, AVDictionary**)
{
    auto* self = static_cast<OutputWriter*>(s->opaque);
    // A muxer may reopen its own file (to move the index to the front), nothing else.
    if (!self || !url || self->m_url != url) {
        logLine(AV_LOG_ERROR, "refused to open \"%s\" for the output", url ? url : "");
        return AVERROR(EPERM);
    }
    *pb = self->m_file.openContext(flags & AVIO_FLAG_WRITE);
    return *pb ? 0 : AVERROR(ENOMEM);
}

int OutputWriter::closeOwn(AVFormatContext*, AVIOContext* pb)
{
    // The error has to be read first, since closeContext() frees the context. A null context
    // counts as no error.
    const int error = pb ? pb->error : 0;
    OutputFile::closeContext(&pb);
    return error;
}

namespace {

// A known format name decides; an empty or unknown one falls back to the target's extension, so an
// empty name with clip.mkv gives matroska. Null when neither leads to a muxer.
const AVOutputFormat* outputFormat(const QString& target, const QByteArray& formatName)
{
    const AVOutputFormat* format = formatName.isEmpty() ? nullptr
                                                        : av_guess_format(formatName.constData(), nullptr, nullptr);
    return format ? format : av_guess_format(nullptr, QFile::encodeName(target).constData(), nullptr);
}

} // namespace

// Tells which muxer open() would settle on, by the same lookup and without touching the disk. The
// list of refused muxers is not consulted here.
QByteArray OutputWriter::muxerFor(const QString& target, const QByteArray& formatName)
{
    const AVOutputFormat* format = outputFormat(target, formatName);
    return format ? QByteArray(format->name) : QByteArray();
}

// Settles the format, makes the temporary file and sets up the muxer over it, without any stream
// yet. It expects a writer with no output under way, because the format context is simply
// assigned. The cancel flag must outlive the writing, as FFmpeg polls it through the pointer.
bool OutputWriter::open(const QString& target, const QByteArray& formatName, const std::atomic<bool>* cancel,
                        LogSink* log, QString* error)
{
    m_target = target;
    m_cancel = cancel;
    m_log = log;
    if (!formatName.isEmpty() && !av_guess_format(formatName.constData(), nullptr, nullptr))
        logLine(AV_LOG_WARNING, "no output format \"%s\"; taken from the file name instead", formatName.constData());
    const AVOutputFormat* format = outputFormat(target, formatName);
    if (!format)
        return fail(error, QStringLiteral("no output format for %1").arg(target), 0);
    // Checked before anything is created, so a refused format leaves no trace in the folder.
    for (const char* refused : RefusedMuxers)
        if (std::strcmp(format->name, refused) == 0)
            return fail(error, QStringLiteral("the %1 format does not write one file and is not used").arg(QString::fromUtf8(format->name)), 0);

    // Files a killed run left behind go before a new one is made beside them.
    const int stale = OutputFile::removeStale(QFileInfo(target).absolutePath());
    if (stale > 0)
        logLine(AV_LOG_INFO, "removed %d unfinished output file(s) of an earlier run", stale);
    // create() fills in the error text itself.
    if (!m_file.create(target, error))
        return false;
    m_temporary = m_file.path();
    // The file protocol by name, so that nothing in the path reads as another protocol.
    m_url = QByteArray("file:") + QFile::encodeName(m_temporary);
    int ret = avformat_alloc_output_context2(&m_format, format, nullptr, m_url.constData());
    if (ret < 0 || !m_format)
        return fail(error, QStringLiteral("cannot set up the %1 format").arg(QString::fromUtf8(format->name)), ret);
    // openOwn() finds its writer through this pointer, so it has to be set before the muxer can
    // open anything.
    m_format->opaque = this;
    m_format->io_open = &OutputWriter::openOwn;
    m_format->io_close2 = &OutputWriter::closeOwn;
    m_format->interrupt_callback.callback = &interrupted;
    // The callback field takes a plain void pointer; interrupted() only reads the flag.
    m_format->interrupt_callback.opaque = const_cast<std::atomic<bool>*>(cancel);
    av_opt_set(m_format, "protocol_whitelist", "file", 0);

    // The open file itself, so that no name is opened twice and no link followed.
    if (!(format->flags & AVFMT_NOFILE)) {
        // Muxers marked AVFMT_NOFILE get no context here: they open the file on their own, which
        // leads to openOwn().
        m_format->pb = m_file.openContext(true);
        if (!m_format->pb)
            return fail(error, QStringLiteral("cannot write %1").arg(m_temporary), AVERROR(ENOMEM));
    }
    m_packet = makePacket();
    if (!m_packet)
        return fail(error, QStringLiteral("out of memory"), 0);
    return true;
}

QByteArray OutputWriter::muxerName() const
{
    return m_format ? QByteArray(m_format->oformat->name) : QByteArray();
}

// Picks the pixel format the encoder will really be given. A wanted format in the encoder's list
// is returned as it is. Otherwise yuv420p is preferred if listed, except that a list starting with
// yuvj420p keeps that; a list without yuv420p gives its first entry. So yuv422p, yuv420p gives
// yuv420p, and rgb24, rgba gives rgb24.
QByteArray OutputWriter::choosePixelFormat(const QByteArray& encoder, const QByteArray& wanted)
{
    const AVCodec* codec = avcodec_find_encoder_by_name(encoder.constData());
    const AVPixelFormat want = wanted.isEmpty() ? AV_PIX_FMT_NONE : av_get_pix_fmt(wanted.constData());
    // Without a list there is nothing to check against: a name FFmpeg knows is taken on trust,
    // anything else becomes yuv420p.
    if (!codec || !codec->pix_fmts)
        return want != AV_PIX_FMT_NONE ? wanted : QByteArrayLiteral("yuv420p");
    const AVPixelFormat* list = codec->pix_fmts;
    bool has420 = false;
    // An empty or unknown wanted name is AV_PIX_FMT_NONE, which also ends the list, so it can
    // never match an entry.
    for (const AVPixelFormat* p = list; *p != AV_PIX_FMT_NONE; ++p) {
        if (*p == want)
            return wanted;
        has420 = has420 || *p == AV_PIX_FMT_YUV420P;
    }
    if (want != AV_PIX_FMT_NONE)
        logLine(AV_LOG_WARNING, "the %s encoder does not take %s pictures", codec->name, wanted.constData());
    if (list[0] == AV_PIX_FMT_YUV420P || list[0] == AV_PIX_FMT_YUVJ420P || !has420)
        return av_get_pix_fmt_name(list[0]);
    return QByteArrayLiteral("yuv420p");
}

// Sets a four-character codec tag if the container maps it to the stream's codec. In mp4, avc1
// stands for H.264, so on an HEVC stream it is dropped with a note and the muxer chooses. An empty
// tag counts as success; any other length is ignored without a note. The codec parameters must be
// filled in before the call.
bool OutputWriter::setTag(AVStream* stream, const QByteArray& tag, QStringList* notes)
{
    if (tag.size() != 4)
        return tag.isEmpty();
    const unsigned int fourcc = MKTAG(tag[0], tag[1], tag[2], tag[3]);
    const AVCodecTag* const* tables = m_format->oformat->codec_tag;
    if (!tables || av_codec_get_id(tables, fourcc) != stream->codecpar->codec_id) {
        notes->append(QStringLiteral("codec tag %1 is not used: the %2 format does not write it for this codec")
                          .arg(QString::fromLatin1(tag), QString::fromUtf8(m_format->oformat->name)));
        return false;
    }
    stream->codecpar->codec_tag = fourcc;
    return true;
}

// Opens the video encoder and adds its stream. The settings are taken by value because format and
// size are adjusted to what the encoder accepts. Options no one recognised come back in left, for
// the caller to pass on.
bool OutputWriter::addVideo(VideoSettings v, const QList<ExtraOption>& options, QList<ExtraOption>* left,
                            QStringList* notes, QString* error)
{
    const AVCodec* codec = avcodec_find_encoder_by_name(v.encoder.constData());
    if (!codec)
        return fail(error, QStringLiteral("no encoder for %1 in this build").arg(QString::fromUtf8(v.encoder)), 0);
    v.pixelFormat = choosePixelFormat(v.encoder, v.pixelFormat);
    int sx = 1, sy = 1;
    chromaSteps(v.pixelFormat, &sx, &sy);
    // Sizes are rounded down to whole chroma samples, but never to zero: with a step of 2, 853
    // becomes 852 and 1 becomes 2.
    v.width = std::max(v.width / sx * sx, sx);
    v.height = std::max(v.height / sy * sy, sy);
    Ratio rate = v.frameRate.isValid() ? v.frameRate : Ratio { 25, 1 };
    // Some encoders know only fixed rates; the nearest is taken, so 29 with a list of 25 and 30
    // becomes 30.
    if (codec->supported_framerates) {
        const int i = av_find_nearest_q_idx(AVRational { rate.num, rate.den }, codec->supported_framerates);
        rate = Ratio { codec->supported_framerates[i].num, codec->supported_framerates[i].den };
    }

    const Ratio sar = v.sampleAspect.isValid() ? v.sampleAspect : Ratio { 1, 1 };
    // openEncoder() may run this a second time on a new context, so it only reads what it
    // captures.
    auto setUp = [&](AVCodecContext* c) {
        c->width = v.width;
        c->height = v.height;
        c->pix_fmt = av_get_pix_fmt(v.pixelFormat.constData());
        // Without a time base of its own, the stream counts in frames: 25 frames a second give
        // 1/25.
        c->time_base = v.timeBase.isValid() ? AVRational { v.timeBase.num, v.timeBase.den } : AVRational { rate.den, rate.num };
        c->framerate = AVRational { rate.num, rate.den };
        c->sample_aspect_ratio = AVRational { sar.num, sar.den };
        if (v.bitRate > 0)
            c->bit_rate = v.bitRate;
        // Zero is a real value here and for the B frames: only a negative number leaves the
        // encoder's default.
        if (v.gop >= 0)
            c->gop_size = v.gop;
        if (v.bFrames >= 0)
            c->max_b_frames = v.bFrames;
        // Fixed quality is given in FFmpeg's lambda units, 118 to one step, so quality 5 becomes
        // 590.
        if (v.quality >= 0) {
            c->flags |= AV_CODEC_FLAG_QSCALE;
            c->global_quality = int(FF_QP2LAMBDA * v.quality);
        }
        if (v.profile >= 0)
            c->profile = v.profile;
        // FFmpeg reads 0 as choosing the number of threads itself, so the least passed on is 1.
        c->thread_count = std::max(v.threads, 1);
    };
    if (!openEncoder(&m_video, codec, setUp, options, left, notes, error))
        return false;

    // The stream comes after the encoder is open, because only then does the context hold the
    // global header that is copied into the stream's parameters.
    m_videoStream = avformat_new_stream(m_format, nullptr);
    if (!m_videoStream || avcodec_parameters_from_context(m_videoStream->codecpar, m_video.get()) < 0)
        return fail(error, QStringLiteral("out of memory"), 0);
    // Only a proposal: the muxer may choose another time base when the header is written, and
    // encode() rescales to whatever it chose.
    m_videoStream->time_base = m_video->time_base;
    m_videoStream->avg_frame_rate = m_video->framerate;
    m_videoStream->sample_aspect_ratio = m_video->sample_aspect_ratio;
    // Copying the parameters overwrites the tag, so it is set last. A tag that does not fit does
    // not fail the stream.
    setTag(m_videoStream, v.tag, notes);
    return true;
}

// Opens an encoder with the extra options and, if that fails, once more without them. Both
// attempts start from a new context, as a failed one may hold half-applied values. On failure the
// context is left empty.
bool OutputWriter::openEncoder(CodecContextPtr* context, const AVCodec* codec,
                               const std::function<void(AVCodecContext*)>& setUp, const QList<ExtraOption>& options,
                               QList<ExtraOption>* left, QStringList* notes, QString* error)
{
    const bool video = codec->type == AVMEDIA_TYPE_VIDEO;
    for (int attempt = 0; attempt < 2; ++attempt) {
        context->reset(avcodec_alloc_context3(codec));
        if (!*context)
            return fail(error, QStringLiteral("out of memory"), 0);
        setUp(context->get());
        // Containers such as mp4 keep codec headers once for the whole file; the encoder must be
        // told before it opens.
        if (m_format->oformat->flags & AVFMT_GLOBALHEADER)
            (*context)->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        // The options come after setUp, so they can override its values. The second attempt skips
        // them but leaves the left list from the first as it was.
        if (attempt == 0)
            *left = applyEncoderOptions(context->get(), video, options, notes);
        // Has to follow the options, whose x265-params it extends, and precede the open, which
        // reads them.
        quietX265(context->get());
        routeCodecLogs(context->get(), m_log);
        const int ret = avcodec_open2(context->get(), codec, nullptr);
        if (ret >= 0)
            return true;
        context->reset();
        // An encoder may refuse a value of the extra parameters only when it
        // opens; the parameters must not cost the conversion.
        if (attempt == 0 && !options.isEmpty()) {
            notes->append(QStringLiteral("the %1 encoder refused the extra parameters; it is used without them")
                              .arg(QString::fromUtf8(codec->name)));
            continue;
        }
        return fail(error, QStringLiteral("cannot open the %1 encoder %2").arg(QLatin1String(video ? "video" : "audio"), QString::fromUtf8(codec->name)),
                    ret);
    }
    return false;
}

// Opens the audio encoder and adds its stream, adjusting rate and channels to what the encoder
// accepts, with a note for each change. Callers must convert their sound to the values the
// accessors report afterwards.
bool OutputWriter::addAudio(const AudioSettings& a, const QList<ExtraOption>& options, QList<ExtraOption>* left,
                            QStringList* notes, QString* error)
{
    const AVCodec* codec = avcodec_find_encoder_by_name(a.encoder.constData());
    if (!codec)
        return fail(error, QStringLiteral("no encoder for %1 in this build").arg(QString::fromUtf8(a.encoder)), 0);
    int rate = a.sampleRate > 0 ? a.sampleRate : 44100;
    if (codec->supported_samplerates) {
        int best = codec->supported_samplerates[0];
        // The list ends with 0 and the nearest rate wins, the earlier one on a tie. For 44100 Hz
        // and a list of 48000, 24000 and 16000 the distances are 3900, 20100 and 28100, so 48000
        // is taken.
        for (const int* r = codec->supported_samplerates; *r; ++r)
            if (std::abs(*r - rate) < std::abs(best - rate))
                best = *r;
        if (best != rate)
            notes->append(QStringLiteral("the %1 encoder takes no %2 Hz: %3 Hz is written")
                              .arg(QString::fromUtf8(codec->name))
                              .arg(rate)
                              .arg(best));
        rate = best;
    }

    AVChannelLayout layout {};
    // An unset channel count means stereo; the layout is FFmpeg's usual one for the number, such
    // as 5.1 for 6.
    av_channel_layout_default(&layout, std::clamp(a.channels > 0 ? a.channels : 2, 1, 64));
    if (codec->ch_layouts && codec->ch_layouts[0].nb_channels > 0) {
        const AVChannelLayout* chosen = nullptr;
        // The comparison returns 0 for equal layouts, so this looks for an exact match.
        for (const AVChannelLayout* l = codec->ch_layouts; l->nb_channels; ++l)
            if (!av_channel_layout_compare(l, &layout))
                chosen = l;
        // The same number of channels in another arrangement is the next choice, since no channel
        // has to be dropped.
        for (const AVChannelLayout* l = codec->ch_layouts; !chosen && l->nb_channels; ++l)
            if (l->nb_channels == layout.nb_channels)
                chosen = l;
        // Else the most channels the encoder has up to the wanted number, or its first.
        for (const AVChannelLayout* l = codec->ch_layouts; !chosen && l->nb_channels; ++l)
            if (l->nb_channels <= layout.nb_channels && (!chosen || l->nb_channels > chosen->nb_channels))
                chosen = l;
        // Reached when every layout has more channels than wanted, as for mono with an encoder
        // that takes only stereo.
        if (!chosen)
            chosen = codec->ch_layouts;
        if (chosen->nb_channels != layout.nb_channels)
            notes->append(QStringLiteral("the %1 encoder takes no %2 channels: %3 are written")
                              .arg(QString::fromUtf8(codec->name))
                              .arg(layout.nb_channels)
                              .arg(chosen->nb_channels));
        // chosen points into the encoder's own list, not into layout, so it stays valid here.
        av_channel_layout_uninit(&layout);
        av_channel_layout_copy(&layout, chosen);
    }
    auto setUp = [&](AVCodecContext* c) {
        // The encoder's first sample format is used, or planar float when it lists none.
        c->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
        c->sample_rate = rate;
        // Time stamps of audio frames therefore count samples.
        c->time_base = AVRational { 1, rate };
        av_channel_layout_copy(&c->ch_layout, &layout);
        if (a.bitRate > 0)
            c->bit_rate = a.bitRate;
        if (a.quality >= 0) {
            c->flags |= AV_CODEC_FLAG_QSCALE;
            c->global_quality = int(FF_QP2LAMBDA * a.quality);
        }
        c->thread_count = std::max(a.threads, 1);
    };
    const bool opened = openEncoder(&m_audio, codec, setUp, options, left, notes, error);
    // Each context got its own copy of the layout, so this one is freed whether or not the encoder
    // opened.
    av_channel_layout_uninit(&layout);
    if (!opened)
        return false;

    m_audioStream = avformat_new_stream(m_format, nullptr);
    if (!m_audioStream || avcodec_parameters_from_context(m_audioStream->codecpar, m_audio.get()) < 0)
        return fail(error, QStringLiteral("out of memory"), 0);
    m_audioStream->time_base = m_audio->time_base;
    setTag(m_audioStream, a.tag, notes);
    return true;
}

// Writes the container's header, which describes every stream, so all of them must have been added
// before. The caller's muxer options go in first and the settings made here override them.
bool OutputWriter::writeHeader(const QList<ExtraOption>& muxerOptions, bool hasGifLoop, int gifLoop,
                               QStringList* notes, QString* error)
{
    applyMuxerOptions(m_format, muxerOptions, notes);
    void* priv = m_format->priv_data;
    // Private data can take options only if the muxer declares a class for it.
    if (priv && m_format->oformat->priv_class) {
        // Profiles say 0 for looping for ever and 1 for playing once.
        if (hasGifLoop && std::strcmp(m_format->oformat->name, "gif") == 0)
            av_opt_set_int(priv, "loop", gifLoop == 0 ? 0 : -1, 0);
        // A picture output is the one file named, whatever its name holds.
        if (av_opt_find(priv, "update", nullptr, 0, 0))
            av_opt_set_int(priv, "update", 1, 0);
    }
    const int ret = avformat_write_header(m_format, nullptr);
    if (ret < 0)
        return fail(error, QStringLiteral("cannot start the %1 file").arg(QString::fromUtf8(m_format->oformat->name)),
                    ret);
    // finish() writes a trailer only after a header that succeeded.
    m_headerWritten = true;
    return true;
}

// The format the opened encoder takes, which may differ from the one asked for; empty without
// video.
QByteArray OutputWriter::videoPixelFormat() const
{
    return m_video ? QByteArray(av_get_pix_fmt_name(m_video->pix_fmt)) : QByteArray();
}

QByteArray OutputWriter::audioSampleFormat() const
{
    return m_audio ? QByteArray(av_get_sample_fmt_name(m_audio->sample_fmt)) : QByteArray();
}

// The layout in FFmpeg's text form, such as stereo or 5.1, ready for a filter's arguments; empty
// without audio.
QByteArray OutputWriter::audioChannelLayout() const
{
    if (!m_audio)
        return QByteArray();
    char text[128] = {};
    av_channel_layout_describe(&m_audio->ch_layout, text, sizeof text);
    return QByteArray(text);
}

// The number of samples each audio frame should hold, such as 1024 for FFmpeg's AAC encoder. 0
// means any length will do, or that there is no audio.
int OutputWriter::audioFrameSize() const
{
    if (!m_audio || (m_audio->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE))
        return 0;
    return std::max(m_audio->frame_size, 0);
}

// Sends one frame and writes every packet the encoder then has, which may be none or several. A
// null frame tells the encoder to give up what it still holds.
bool OutputWriter::encode(AVCodecContext* encoder, AVStream* stream, const AVFrame* frame, QString* error)
{
    int ret = avcodec_send_frame(encoder, frame);
    // Draining an encoder a second time reports AVERROR_EOF, which is no failure.
    if (ret < 0 && !(ret == AVERROR_EOF && !frame))
        return fail(error, QStringLiteral("the %1 encoder failed").arg(QString::fromUtf8(encoder->codec->name)), ret);
    for (;;) {
        ret = avcodec_receive_packet(encoder, m_packet.get());
        // Either the encoder wants another frame or it is fully drained. Emptying it each time
        // means the next frame is always accepted.
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
            return true;
        if (ret < 0)
            return fail(error, QStringLiteral("the %1 encoder failed").arg(QString::fromUtf8(encoder->codec->name)),
                        ret);
        // A packet at 3 in units of 1/25 goes to 1536 in a stream of 1/12800.
        av_packet_rescale_ts(m_packet.get(), encoder->time_base, stream->time_base);
        m_packet->stream_index = stream->index;
        // The size is counted before the write, because av_interleaved_write_frame takes the
        // packet's data and leaves it blank for the next round.
        if (stream == m_videoStream)
            ++m_videoFrames;
        else
            m_audioBytes += m_packet->size;
        ret = av_interleaved_write_frame(m_format, m_packet.get());
        if (ret < 0)
            return fail(error, QStringLiteral("cannot write the output file %1").arg(m_temporary), ret);
    }
}

// Without a video stream this returns false and leaves the error text untouched.
bool OutputWriter::writeVideo(const AVFrame* frame, QString* error)
{
    return m_video && encode(m_video.get(), m_videoStream, frame, error);
}

bool OutputWriter::writeAudio(const AVFrame* frame, QString* error)
{
    return m_audio && encode(m_audio.get(), m_audioStream, frame, error);
}

// Completes the file: the trailer, then the last buffered bytes, then the rename. Both encoders
// must have been drained with a null frame before, or their last packets are missing.
bool OutputWriter::finish(QString* error)
{
    if (!m_format || !m_headerWritten)
        return fail(error, QStringLiteral("the output file was never started"), 0);
    // A full disk often shows only here, when the index is written.
    int ret = av_write_trailer(m_format);
    // The trailer may be written only once, so a second finish() is turned away even after a
    // failure.
    m_headerWritten = false;
    if (ret < 0) {
        abandon();
        return fail(error, QStringLiteral("cannot finish the output file %1").arg(m_temporary), ret);
    }
    if (m_format->pb) {
        avio_flush(m_format->pb);
        // Write errors stay in the context, so this also catches ones from the flush just made. It
        // has to be read before the context is freed.
        const int pending = m_format->pb->error;
        OutputFile::closeContext(&m_format->pb);
        if (pending < 0) {
            abandon();
            return fail(error, QStringLiteral("cannot finish the output file %1").arg(m_temporary),
                        pending);
        }
    }
    QString reason;
    // A failed commit keeps the finished file under another name and lets go of it, so the
    // abandon() below does not delete it. The reason says where it is.
    if (!m_file.commit(&reason)) {
        abandon();
        return fail(error, QStringLiteral("cannot rename the finished file to %1: %2").arg(m_target, reason), 0);
    }
    m_temporary.clear();
    // After a successful commit m_file holds nothing, so this only frees the encoders and the
    // muxer.
    abandon();
    return true;
}

// Drops everything and removes the temporary file unless it was committed or kept. It works from
// any state, including a half-finished open(), and may be repeated.
void OutputWriter::abandon()
{
    m_video.reset();
    m_audio.reset();
    m_videoStream = m_audioStream = nullptr;
    if (m_format) {
        // Freeing the format context does not close its I/O context, so that is done first. It
        // also has to come before m_file.remove(), because closing flushes to the descriptor that
        // remove() closes.
        if (m_format->pb && !(m_format->oformat->flags & AVFMT_NOFILE))
            OutputFile::closeContext(&m_format->pb);
        avformat_free_context(m_format);
        m_format = nullptr;
    }
    m_packet.reset();
    m_headerWritten = false;
    m_file.remove();
    m_temporary.clear();
}

} // namespace mg
