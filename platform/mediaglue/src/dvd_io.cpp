/*
 * Presents the chosen cells of a DVD as one byte stream that libavformat reads and seeks through
 * an AVIOContext. open() has to succeed first: it lays the cells end to end, works out a clock
 * offset for each and then creates the context with readPacket() and seekStream() as callbacks.
 * Both callbacks work on m_position, a byte position in the joined stream. read() turns that
 * position into a cell and a file sector with locate(), and adjusts the sectors in memory before
 * handing them on.
 */
#include "dvd_io.h"

#include "pestime.h"

#include <dvdread/nav_read.h>

#include <algorithm>
#include <cstring>
#include <map>

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace mg {

namespace {

constexpr int SectorSize = 2048;
// Also sizes the AVIO buffer: 64 sectors of 2048 bytes are 131072 bytes.
constexpr int SectorsPerRead = 64;

} // namespace

DvdStream::~DvdStream()
{
    if (m_io) {
        // The buffer is freed through the context, as libavformat may have replaced the one open()
        // allocated.
        av_freep(&m_io->buffer);
        avio_context_free(&m_io);
    }
    if (m_file)
        DVDCloseFile(m_file);
}

// Call it once per object: the cell starts and the sector total are added to, not reset. After a
// failure, what was opened stays until the destructor runs.
bool DvdStream::open(const QString& root, int titleId, int chapter, QString* error)
{
    if (!m_disc.open(root)) {
        *error = QStringLiteral("%1: not a readable DVD").arg(root);
        return false;
    }
    if (!m_disc.findTitle(titleId, &m_title)) {
        *error = QStringLiteral("%1: the DVD has no title %2").arg(root).arg(titleId);
        return false;
    }
    int first = 0, count = int(m_title.cells.size());
    m_seconds = m_title.seconds;
    if (chapter > 0) {
        if (chapter > int(m_title.parts.size()) || m_title.parts[chapter - 1].cellCount == 0) {
            *error = QStringLiteral("%1: title %2 has no chapter %3").arg(root).arg(titleId).arg(chapter);
            return false;
        }
        // Chapters count from 1 and parts from 0, so chapter 3 is parts[2].
        const DvdPart& part = m_title.parts[chapter - 1];
        first = part.firstCell;
        count = part.cellCount;
        m_seconds = part.seconds;
    }
    m_cells.assign(m_title.cells.begin() + first, m_title.cells.begin() + first + count);
    // Both sector bounds are inclusive: cells of sectors 100-149 and 300-329 start at stream
    // sectors 0 and 50, and the total is 80.
    for (const DvdCell& cell : m_cells) {
        m_cellStart.push_back(m_totalSectors);
        m_totalSectors += int64_t(cell.lastSector) - cell.firstSector + 1;
    }
    m_tailStart = m_totalSectors;
    // The sound of a chapter's end is stored a little later than its
    // pictures, in the cells that follow: about a second of them is read
    // too, for that sound alone.
    int64_t tail = chapter > 0 ? int64_t(double(m_totalSectors) / std::max(m_seconds, 0.1)) + 1 : 0;
    // The tail is the average sector count of one second, plus one: 30000 sectors over 60 seconds
    // give 501. The last cell taken is cut to what remains of it. For a whole title the tail is 0
    // and nothing is added.
    for (size_t c = size_t(first + count); c < m_title.cells.size() && tail > 0; ++c) {
        DvdCell cell = m_title.cells[c];
        const int64_t sectors = std::min<int64_t>(tail, int64_t(cell.lastSector) - cell.firstSector + 1);
        cell.lastSector = uint32_t(cell.firstSector + sectors - 1);
        m_cells.push_back(cell);
        m_cellStart.push_back(m_totalSectors);
        m_totalSectors += sectors;
        tail -= sectors;
    }
    m_file = DVDOpenFile(m_disc.reader(), m_title.titleSet, DVD_READ_TITLE_VOBS);
    if (!m_file) {
        *error = QStringLiteral("%1: the video files of title set %2 do not open").arg(root).arg(m_title.titleSet);
        return false;
    }
    // Where a new VOB begins, its clock is moved to go on from the cells before.
    m_cellOffset.assign(m_cells.size(), 0);
    int64_t firstStart = 0, offset = 0;
    double before = 0;
    // Cells of the same VOB keep the offset before them, and so does a new VOB whose start cannot
    // be read. Example: the first cell starts at 9000 and lasts 10 seconds; a second VOB starting
    // at 0 gets 9000 + 900000 - 0 = 909000.
    for (size_t c = 0; c < m_cells.size(); ++c) {
        int64_t start = 0;
        if (c == 0) {
            cellClockStart(m_cells[0], &firstStart);
        } else if (m_cells[c].vobId != m_cells[c - 1].vobId && cellClockStart(m_cells[c], &start)) {
            offset = firstStart + int64_t(before * 90000.0 + 0.5) - start;
        }
        m_cellOffset[c] = offset;
        before += m_cells[c].seconds;
    }
    m_end = firstStart + int64_t(m_seconds * 90000.0 + 0.5);
    auto* buffer = static_cast<unsigned char*>(av_malloc(SectorsPerRead * SectorSize));
    if (buffer)
        m_io = avio_alloc_context(buffer, SectorsPerRead * SectorSize, 0, this, &DvdStream::readPacket, nullptr,
                                  &DvdStream::seekStream);
    if (!m_io) {
        // Without a context nobody else owns the buffer; av_free() accepts null when the
        // allocation itself failed.
        av_free(buffer);
        *error = QStringLiteral("out of memory");
        return false;
    }
    return true;
}

// Looks at the first sector of the cell only. On false, start is left untouched.
bool DvdStream::cellClockStart(const DvdCell& cell, int64_t* start)
{
    unsigned char block[SectorSize];
    if (DVDReadBlocks(m_file, int(cell.firstSector), 1, block) != 1)
        return false;
    // A navigation pack: its presentation control data follow the pack and system headers.
    constexpr int PciStart = 0x2d;
    // These four bytes are the start code of private stream 2. PciStart lies seven bytes on: four
    // of start code, two of length and one of substream number.
    if (block[0x26] != 0 || block[0x27] != 0 || block[0x28] != 1 || block[0x29] != 0xBF)
        return false;
    pci_t pci;
    navRead_PCI(&pci, block + PciStart);
    *start = pci.pci_gi.vobu_s_ptm;
    return true;
}

// Works in place and changes only stream ids, so packet lengths stay right. The decision per sound
// stream is kept from call to call, because packets without a time of their own follow the last
// one that had one.
void DvdStream::keepEndingSound(uint8_t* sectors, int count)
{
    for (int s = 0; s < count; ++s) {
        uint8_t* pack = sectors + s * SectorSize;
        if (pack[0] != 0 || pack[1] != 0 || pack[2] != 1 || pack[3] != 0xBA || (pack[4] & 0xC0) != 0x40)
            continue;
        // An MPEG-2 pack header has 14 bytes and up to seven stuffing bytes, counted in the low
        // bits of byte 13.
        int at = 14 + (pack[13] & 7);
        while (at + 9 <= SectorSize && pack[at] == 0 && pack[at + 1] == 0 && pack[at + 2] == 1) {
            uint8_t* pes = pack + at;
            const int length = pes[4] << 8 | pes[5];
            int stream = pes[3];
            if (stream == 0xBD && at + 9 + pes[8] < SectorSize)
                stream = 0x100 | pes[9 + pes[8]]; // the private stream's own number
            // Private sound numbers 0x80 to 0xAF became 0x180 to 0x1AF above; subpictures, from
            // 0x20 on, stay outside this range.
            const bool sound = (stream >= 0xC0 && stream <= 0xDF) || (stream >= 0x180 && stream <= 0x1AF);
            bool keep = false;
            if (sound && (pes[6] & 0xC0) == 0x80) {
                // The top bit says that a presentation time is present. A packet starting exactly
                // at m_end is already dropped.
                if (pes[7] & 0x80)
                    m_soundOpen[stream] = readPesTime(pes + 9) < m_end;
                keep = m_soundOpen[stream];
            }
            if (!keep && stream != 0xBB)
                pes[3] = 0xBE; // a padding packet, which the demuxer skips
            at += 6 + length;
        }
    }
}

void DvdStream::retime(uint8_t* sectors, int count, int64_t offset) const
{
    for (int s = 0; s < count; ++s) {
        uint8_t* pack = sectors + s * SectorSize;
        if (pack[0] != 0 || pack[1] != 0 || pack[2] != 1 || pack[3] != 0xBA || (pack[4] & 0xC0) != 0x40)
            continue; // only MPEG-2 packs are on a DVD
        int at = 14 + (pack[13] & 7);
        while (at + 6 <= SectorSize && pack[at] == 0 && pack[at + 1] == 0 && pack[at + 2] == 1) {
            movePesTimes(pack + at, SectorSize - at, offset);
            at += 6 + (pack[at + 4] << 8 | pack[at + 5]);
        }
    }
}

// Leaves the outputs untouched when the sector lies outside the stream.
bool DvdStream::locate(int64_t streamSector, uint32_t* fileSector, int64_t* sectorsLeftInCell, size_t* cellIndex) const
{
    if (streamSector < 0 || streamSector >= m_totalSectors)
        return false;
    // Finds the first cell that starts after the sector; the one before it holds the sector. With
    // starts 0 and 50, sector 50 gives cell 1. The first start is 0, so the index cannot fall
    // below zero.
    const auto it = std::upper_bound(m_cellStart.begin(), m_cellStart.end(), streamSector);
    const size_t cell = size_t(it - m_cellStart.begin()) - 1;
    const int64_t inCell = streamSector - m_cellStart[cell];
    *fileSector = uint32_t(m_cells[cell].firstSector + inCell);
    *sectorsLeftInCell = int64_t(m_cells[cell].lastSector) - m_cells[cell].firstSector + 1 - inCell;
    if (cellIndex)
        *cellIndex = cell;
    return true;
}

int DvdStream::read(uint8_t* buffer, int size)
{
    if (m_cancelled && m_cancelled())
        return AVERROR_EXIT;
    const int64_t sector = m_position / SectorSize;
    const int offset = int(m_position % SectorSize);
    uint32_t fileSector = 0;
    int64_t left = 0;
    size_t cell = 0;
    if (!locate(sector, &fileSector, &left, &cell))
        return AVERROR_EOF;
    const int64_t clock = m_cellOffset[cell];
    if (offset == 0 && size >= SectorSize) {
        // One call stays within one cell, since the next may lie elsewhere in the file and have
        // another clock offset.
        const int n = int(std::min<int64_t>({ left, size / SectorSize, SectorsPerRead }));
        const ssize_t got = DVDReadBlocks(m_file, int(fileSector), size_t(n), buffer);
        if (got <= 0)
            return AVERROR(EIO);
        // The times are moved before the ending sound is judged, because m_end is on the moved
        // clock.
        if (clock != 0)
            retime(buffer, int(got), clock);
        if (sector >= m_tailStart)
            keepEndingSound(buffer, int(got));
        m_position += int64_t(got) * SectorSize;
        return int(got) * SectorSize;
    }
    // A read that does not start or end on a sector goes through one sector.
    unsigned char block[SectorSize];
    if (DVDReadBlocks(m_file, int(fileSector), 1, block) != 1)
        return AVERROR(EIO);
    if (clock != 0)
        retime(block, 1, clock);
    if (sector >= m_tailStart)
        keepEndingSound(block, 1);
    // Position 5000 is byte 904 of sector 2, so at most 1144 bytes are copied from it.
    const int n = std::min(size, SectorSize - offset);
    std::memcpy(buffer, block + offset, size_t(n));
    m_position += n;
    return n;
}

int DvdStream::readPacket(void* opaque, uint8_t* buffer, int size)
{
    return static_cast<DvdStream*>(opaque)->read(buffer, size);
}

int64_t DvdStream::seekStream(void* opaque, int64_t offset, int whence)
{
    auto* self = static_cast<DvdStream*>(opaque);
    const int64_t total = self->m_totalSectors * SectorSize;
    int64_t target = 0;
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        // A size query must not move the position.
        return total;
    case SEEK_SET:
        target = offset;
        break;
    case SEEK_CUR:
        target = self->m_position + offset;
        break;
    case SEEK_END:
        target = total + offset;
        break;
    default:
        return AVERROR(EINVAL);
    }
    // The very end is a valid target; the next read there answers end of file.
    if (target < 0 || target > total)
        return AVERROR(EINVAL);
    self->m_position = target;
    return target;
}

} // namespace mg
