#include "inputsource.h"

#include "avlog.h"
#include "bd_io.h"
#include "dvd_io.h"

#include <QFile>

#include <cstring>
#include <sys/stat.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
}

namespace mg {

namespace {

// Demuxers whose input names further files or streams to read.
const char* const RefusedDemuxers[] = { "concat", "hls", "dash", "imf", "sdp", "rtsp", "rtp", "vobsub" };

bool isRefused(const AVInputFormat* format)
{
    for (const char* name : RefusedDemuxers)
        if (std::strcmp(format->name, name) == 0)
            return true;
    return false;
}

AVDictionary* localOnly()
{
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    return options;
}

} // namespace

InputSource::InputSource() = default;

InputSource::~InputSource()
{
    close();
}

void InputSource::close()
{
    avformat_close_input(&m_format);
    avio_closep(&m_io);
    m_dvd.reset();
    m_bd.reset();
}

bool InputSource::fail(const QString& reason)
{
    m_error = reason;
    logLine(AV_LOG_ERROR, "%s", reason.toUtf8().constData());
    close();
    return false;
}

int InputSource::interruptCallback(void* opaque)
{
    auto* self = static_cast<InputSource*>(opaque);
    return self->m_cancelled.load(std::memory_order_relaxed)
           || (self->m_externalCancel && self->m_externalCancel->load(std::memory_order_relaxed))
           || std::chrono::steady_clock::now() > self->m_deadline;
}

int InputSource::openNested(AVFormatContext* s, AVIOContext** pb, const char* url, int flags,
                            AVDictionary** options)
{
    auto* self = static_cast<InputSource*>(s->opaque);
    // A demuxer may reopen the file it reads (image sequences do), nothing else.
    if (!self || !url || self->m_url != url || (flags & AVIO_FLAG_WRITE)) {
        logLine(AV_LOG_WARNING, "refused to open \"%s\" named inside %s", url ? url : "",
                self ? self->m_url.constData() : "a source");
        return AVERROR(EPERM);
    }
    return self->m_defaultOpen(s, pb, url, flags, options);
}

bool InputSource::open(const Address& address, std::chrono::milliseconds timeout)
{
    installLogRouting();
    close();
    m_error.clear();
    m_deadline = std::chrono::steady_clock::now() + timeout;
    switch (address.kind) {
    case Address::File:
    case Address::BdFile:
        return openFile(address.localFile());
    case Address::Dvd:
        return openDvd(address);
    case Address::BdPlaylist:
        return openBdPlaylist(address);
    case Address::Invalid:
        break;
    }
    return fail(QStringLiteral("not an engine address"));
}

bool InputSource::allocateFormat()
{
    m_format = avformat_alloc_context();
    if (!m_format)
        return false;
    m_format->interrupt_callback.callback = &InputSource::interruptCallback;
    m_format->interrupt_callback.opaque = this;
    m_format->opaque = this;
    m_defaultOpen = m_format->io_open;
    m_format->io_open = &InputSource::openNested;
    return true;
}

bool InputSource::openFile(const QString& path)
{
    const QByteArray local = QFile::encodeName(path);
    struct stat info;
    if (::stat(local.constData(), &info) != 0)
        return fail(QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    if (!S_ISREG(info.st_mode))
        return fail(QStringLiteral("%1: not a regular file").arg(path));

    // The file protocol by name, so that nothing in the path reads as another protocol.
    m_url = QByteArray("file:") + local;
    if (!allocateFormat())
        return fail(QStringLiteral("out of memory"));

    AVDictionary* ioOptions = localOnly();
    int ret = avio_open2(&m_io, m_url.constData(), AVIO_FLAG_READ, &m_format->interrupt_callback, &ioOptions);
    av_dict_free(&ioOptions);
    if (ret < 0)
        return fail(QStringLiteral("%1: %2").arg(path, avError(ret)));

    const AVInputFormat* demuxer = nullptr;
    ret = av_probe_input_buffer2(m_io, &demuxer, m_url.constData(), m_format, 0, 0);
    if (ret < 0 || !demuxer)
        return fail(QStringLiteral("%1: %2").arg(path, avError(ret < 0 ? ret : AVERROR_INVALIDDATA)));
    if (isRefused(demuxer))
        return fail(QStringLiteral("%1: %2 inputs refer to other files and are not opened")
                        .arg(path, QString::fromUtf8(demuxer->name)));

    // Demuxers that read by name open the file themselves, through openNested.
    if (demuxer->flags & AVFMT_NOFILE)
        avio_closep(&m_io);
    else
        m_format->pb = m_io;

    // FFmpeg's own probe sizes and analysis times and, like its tools, every
    // programme of a transport stream, so files read as ffprobe reads them.
    AVDictionary* options = localOnly();
    av_dict_set(&options, "scan_all_pmts", "1", 0);
    // A picture is the one file named, even when its name looks like a sequence pattern.
    av_dict_set(&options, "pattern_type", "none", 0);
    ret = avformat_open_input(&m_format, m_url.constData(), demuxer, &options);
    av_dict_free(&options);
    if (ret < 0) // avformat_open_input has freed the context
        return fail(QStringLiteral("%1: %2").arg(path, avError(ret)));

    ret = avformat_find_stream_info(m_format, nullptr);
    if (ret < 0)
        return fail(QStringLiteral("%1: %2").arg(path, avError(ret)));
    if (interruptCallback(this))
        return fail(QStringLiteral("%1: gave up reading").arg(path));
    return true;
}

bool InputSource::openDvd(const Address& address)
{
    m_dvd = std::make_unique<DvdStream>();
    QString error;
    if (!m_dvd->open(address.root, address.title, address.chapter, &error))
        return fail(error);
    m_dvd->setCancelCheck([this] { return interruptCallback(this) != 0; });
    return openDiscDemuxer(m_dvd->io(), "mpeg", m_dvd->seconds(),
                           QStringLiteral("%1 title %2").arg(address.root).arg(address.title));
}

bool InputSource::openBdPlaylist(const Address& address)
{
    m_bd = std::make_unique<BdStream>();
    QString error;
    if (!m_bd->open(address.root, address.playlist, &error))
        return fail(error);
    m_bd->setCancelCheck([this] { return interruptCallback(this) != 0; });
    return openDiscDemuxer(m_bd->io(), "mpegts", m_bd->seconds(),
                           QStringLiteral("%1 playlist %2").arg(address.root).arg(address.playlist));
}

bool InputSource::openDiscDemuxer(AVIOContext* io, const char* demuxer, double seconds, const QString& name)
{
    // Nothing but the stream itself is ever opened.
    m_url = QByteArrayLiteral("disc:");
    if (!allocateFormat())
        return fail(QStringLiteral("out of memory"));
    m_format->pb = io;

    AVDictionary* options = localOnly();
    // Sub-picture streams show up late in a DVD's programme stream.
    av_dict_set(&options, "probesize", "10000000", 0);
    av_dict_set(&options, "analyzeduration", "10000000", 0);
    int ret = avformat_open_input(&m_format, nullptr, av_find_input_format(demuxer), &options);
    av_dict_free(&options);
    if (ret < 0)
        return fail(QStringLiteral("%1: %2").arg(name, avError(ret)));
    ret = avformat_find_stream_info(m_format, nullptr);
    if (ret < 0)
        return fail(QStringLiteral("%1: %2").arg(name, avError(ret)));
    if (interruptCallback(this))
        return fail(QStringLiteral("%1: gave up reading").arg(name));
    // Titles made of several VOBs or clips restart their clocks, so the
    // demuxer's estimate is no length: the disc's tables know it.
    m_format->duration = int64_t(seconds * AV_TIME_BASE);
    // A chapter starts with its first picture; the sound interleaved before
    // it belongs to the chapter before.
    const int video = av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video >= 0 && m_format->streams[video]->start_time != AV_NOPTS_VALUE)
        m_format->start_time = av_rescale_q(m_format->streams[video]->start_time, m_format->streams[video]->time_base,
                                            AVRational { 1, AV_TIME_BASE });
    return true;
}

} // namespace mg
