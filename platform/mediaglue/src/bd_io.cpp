#include "bd_io.h"

#include "bd_info.h"

#include <libbluray/bluray.h>

#include <vector>

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace mg {

namespace {

// libbluray reads aligned units of 32 source packets.
constexpr int AlignedUnit = 6144;
constexpr int BufferSize = AlignedUnit * 32;

} // namespace

BdStream::~BdStream()
{
    if (m_io) {
        av_freep(&m_io->buffer);
        avio_context_free(&m_io);
    }
    BdDiscs::giveBack(m_root, m_disc);
}

bool BdStream::open(const QString& root, int playlist, QString* error)
{
    m_root = root;
    m_disc = BdDiscs::lease(root);
    if (!m_disc) {
        *error = QStringLiteral("%1: not a readable Blu-ray disc").arg(root);
        return false;
    }
    bd_get_titles(m_disc, TITLES_ALL, 0);
    if (!bd_select_playlist(m_disc, uint32_t(playlist))) {
        *error = QStringLiteral("%1: the disc has no playlist %2").arg(root).arg(playlist);
        return false;
    }
    BLURAY_TITLE_INFO* info = bd_get_playlist_info(m_disc, uint32_t(playlist), 0);
    if (!info) {
        *error = QStringLiteral("%1: playlist %2 cannot be read").arg(root).arg(playlist);
        return false;
    }
    m_seconds = double(info->duration) / 90000.0;
    m_seekable = playlistSeekable(m_disc, info);
    bd_free_title_info(info);
    m_size = int64_t(bd_get_title_size(m_disc));

    auto* buffer = static_cast<unsigned char*>(av_malloc(BufferSize));
    if (buffer)
        m_io = avio_alloc_context(buffer, BufferSize, 0, this, &BdStream::readPacket, nullptr,
                                  m_seekable ? &BdStream::seekStream : nullptr);
    if (!m_io) {
        av_free(buffer);
        *error = QStringLiteral("out of memory");
        return false;
    }
    return true;
}

int BdStream::readPacket(void* opaque, uint8_t* buffer, int size)
{
    auto* self = static_cast<BdStream*>(opaque);
    if (self->m_cancelled && self->m_cancelled())
        return AVERROR_EXIT;
    const int got = bd_read(self->m_disc, buffer, size);
    if (got == 0)
        return AVERROR_EOF;
    if (got < 0)
        return AVERROR(EIO);
    self->m_position += got;
    return got;
}

int64_t BdStream::seekTo(int64_t target)
{
    if (target < 0 || target > m_size)
        return AVERROR(EINVAL);
    int64_t landed = bd_seek(m_disc, uint64_t(target));
    if (landed < 0)
        return AVERROR(EIO);
    // bd_seek lands on the start of an aligned unit: read on to the byte asked for.
    std::vector<unsigned char> skip(AlignedUnit);
    while (landed < target) {
        const int got = bd_read(m_disc, skip.data(), int(std::min<int64_t>(AlignedUnit, target - landed)));
        if (got <= 0)
            return AVERROR(EIO);
        landed += got;
    }
    m_position = landed;
    return landed;
}

int64_t BdStream::seekStream(void* opaque, int64_t offset, int whence)
{
    auto* self = static_cast<BdStream*>(opaque);
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        return self->m_size;
    case SEEK_SET:
        return self->seekTo(offset);
    case SEEK_CUR:
        return self->seekTo(self->m_position + offset);
    case SEEK_END:
        return self->seekTo(self->m_size + offset);
    default:
        return AVERROR(EINVAL);
    }
}

} // namespace mg
