#pragma once

#include "dvd_info.h"

#include <QString>

#include <atomic>
#include <functional>
#include <map>
#include <memory>

struct AVIOContext;

namespace mg {

// The sectors of a DVD title or chapter as one seekable byte stream: the
// cells one after the other, read from the title set's VOB files. Each VOB of
// a title starts its own clock; the stream moves the times of every VOB after
// the first so that they follow on from the cells before. Each source opens
// its own disc, as libdvdread handles are not shared between threads.
class DvdStream
{
public:
    DvdStream() = default;
    ~DvdStream();
    DvdStream(const DvdStream&) = delete;
    DvdStream& operator=(const DvdStream&) = delete;

    // chapter 0 is the whole title; false with the reason in error.
    bool open(const QString& root, int titleId, int chapter, QString* error);
    // Reading gives up once this answers true.
    void setCancelCheck(std::function<bool()> cancelled) { m_cancelled = std::move(cancelled); }

    AVIOContext* io() const { return m_io; }
    // The length the IFO gives, in seconds.
    double seconds() const { return m_seconds; }
    const DvdTitle& title() const { return m_title; }

private:
    static int readPacket(void* opaque, uint8_t* buffer, int size);
    static int64_t seekStream(void* opaque, int64_t offset, int whence);
    int read(uint8_t* buffer, int size);
    // The cell holding a sector of the stream, and the sector in the VOB file.
    bool locate(int64_t streamSector, uint32_t* fileSector, int64_t* sectorsLeftInCell, size_t* cell = nullptr) const;
    // The clock start of a cell: the start time of its first navigation pack.
    bool cellClockStart(const DvdCell& cell, int64_t* start);
    void retime(uint8_t* sectors, int count, int64_t offset) const;
    // Past a chapter's end only the sound that belongs to it is kept; the
    // rest becomes padding.
    void keepEndingSound(uint8_t* sectors, int count);

    DvdDisc m_disc;
    dvd_file_t* m_file = nullptr;
    AVIOContext* m_io = nullptr;
    DvdTitle m_title;
    std::vector<DvdCell> m_cells; // the cells read, in order
    std::vector<int64_t> m_cellStart; // first stream sector of each cell
    std::vector<int64_t> m_cellOffset; // 90 kHz added to the times of each cell
    int64_t m_tailStart = 0; // first stream sector after the chapter
    int64_t m_end = 0; // the chapter's end on its clock, 90 kHz
    std::map<int, bool> m_soundOpen; // per sound stream: still before the end
    int64_t m_totalSectors = 0;
    int64_t m_position = 0; // in bytes
    double m_seconds = 0;
    std::function<bool()> m_cancelled;
};

} // namespace mg
