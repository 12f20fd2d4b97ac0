#include "bd_io.h"

#include "bd_info.h"
#include "bd_scan.h"
#include "discguard.h"
#include "pestime.h"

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
constexpr int SourcePacket = 192;
// Moves the clock reference and the presentation and decoding times of one
// 188-byte transport packet.
void retimePacket(uint8_t* ts, int64_t offset)
{
    if (ts[0] != 0x47)
        return;
    const bool unitStart = ts[1] & 0x40;
    const int control = (ts[3] >> 4) & 3;
    int at = 4;
    if (control & 2) {
        const int length = ts[4];
        if (length >= 7 && (ts[5] & 0x10)) {
            uint8_t* pcr = ts + 6;
            const int64_t base = int64_t(pcr[0]) << 25 | int64_t(pcr[1]) << 17 | int64_t(pcr[2]) << 9
                                 | int64_t(pcr[3]) << 1 | (pcr[4] >> 7);
            const int64_t t = movedPesTime(base, offset);
            pcr[0] = uint8_t(t >> 25);
            pcr[1] = uint8_t(t >> 17);
            pcr[2] = uint8_t(t >> 9);
            pcr[3] = uint8_t(t >> 1);
            pcr[4] = uint8_t((pcr[4] & 0x7F) | ((t & 1) << 7));
        }
        at = 5 + length;
    }
    if (unitStart && (control & 1) && at < 188)
        movePesTimes(ts + at, 188 - at, offset);
}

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
    // Only playlists the disc reader listed are opened here.
    const DiscGuard::Result vetted = DiscGuard::vet(root, DiscKind::BluRay);
    BdScan scan;
    if (!vetted.ok || !scan.fromText(vetted.records) || !scan.detected) {
        *error = QStringLiteral("%1: not a readable Blu-ray disc (%2)").arg(root, vetted.why);
        return false;
    }
    if (!scan.playlist(playlist)) {
        *error = QStringLiteral("%1: the disc has no playlist %2 that can be read").arg(root).arg(playlist);
        return false;
    }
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
    m_size = int64_t(bd_get_title_size(m_disc));
    // Where each clip ends in the stream and how far its clock is moved.
    int64_t end = 0;
    for (uint32_t k = 0; k < info->clip_count && info->clip_count > 1; ++k) {
        const BLURAY_CLIP_INFO& clip = info->clips[k];
        end += int64_t(clip.pkt_count) * SourcePacket;
        m_clipEnd.push_back(end);
        m_clipOffset.push_back(int64_t(info->clips[0].in_time + clip.start_time) - int64_t(clip.in_time));
    }
    if (end != m_size) {
        m_clipEnd.clear();
        m_clipOffset.clear();
    }
    bd_free_title_info(info);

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

int64_t BdStream::offsetAt(int64_t position) const
{
    for (size_t k = 0; k < m_clipEnd.size(); ++k)
        if (position < m_clipEnd[k])
            return m_clipOffset[k];
    return m_clipOffset.empty() ? 0 : m_clipOffset.back();
}

void BdStream::retime(uint8_t* packets, int size, int64_t position) const
{
    for (int at = 0; at + SourcePacket <= size; at += SourcePacket) {
        const int64_t offset = offsetAt(position + at);
        if (offset != 0)
            retimePacket(packets + at + 4, offset);
    }
}

int BdStream::read(uint8_t* buffer, int size)
{
    if (m_cancelled && m_cancelled())
        return AVERROR_EXIT;
    if (m_clipEnd.empty() && m_held.empty()) {
        const int got = bd_read(m_disc, buffer, size);
        if (got == 0)
            return AVERROR_EOF;
        if (got < 0)
            return AVERROR(EIO);
        m_position += got;
        m_readPosition = m_position;
        return got;
    }
    // Whole source packets are retimed; what does not fit the caller's
    // buffer is held for the next call.
    if (m_held.empty()) {
        const int got = fillHeld();
        if (got <= 0)
            return got;
    }
    const int n = std::min(size, int(m_held.size()));
    std::copy(m_held.begin(), m_held.begin() + n, buffer);
    m_held.erase(m_held.begin(), m_held.begin() + n);
    m_position += n;
    return n;
}

int BdStream::fillHeld()
{
    // Reads start on a source packet: at the stream's start, after a whole
    // block, or where bd_seek landed.
    m_held.resize(BufferSize);
    const int got = bd_read(m_disc, m_held.data(), BufferSize);
    if (got <= 0) {
        m_held.clear();
        return got == 0 ? AVERROR_EOF : AVERROR(EIO);
    }
    m_held.resize(size_t(got));
    retime(m_held.data(), got, m_readPosition);
    m_readPosition += got;
    return got;
}

int BdStream::readPacket(void* opaque, uint8_t* buffer, int size)
{
    return static_cast<BdStream*>(opaque)->read(buffer, size);
}

int64_t BdStream::seekTo(int64_t target)
{
    if (target < 0 || target > m_size)
        return AVERROR(EINVAL);
    const int64_t landed = bd_seek(m_disc, uint64_t(target));
    if (landed < 0)
        return AVERROR(EIO);
    // bd_seek lands on the start of an aligned unit: read on to the byte asked for.
    m_held.clear();
    m_position = m_readPosition = landed;
    while (m_position < target) {
        if (m_held.empty() && fillHeld() <= 0)
            return AVERROR(EIO);
        const int64_t drop = std::min<int64_t>(int64_t(m_held.size()), target - m_position);
        m_held.erase(m_held.begin(), m_held.begin() + drop);
        m_position += drop;
    }
    return m_position;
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
