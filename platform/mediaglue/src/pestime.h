#pragma once

#include <cstdint>

namespace mg {

// The 33-bit presentation and decoding times of MPEG PES headers, at 90 kHz,
// as the disc streams carry them: read, written back in place, and moved.
inline int64_t readPesTime(const uint8_t* p)
{
    return (int64_t(p[0] >> 1) & 7) << 30 | int64_t(p[1]) << 22 | int64_t(p[2] >> 1) << 15 | int64_t(p[3]) << 7
           | int64_t(p[4] >> 1);
}

inline void writePesTime(uint8_t* p, int64_t t)
{
    p[0] = uint8_t((p[0] & 0xF0) | ((t >> 29) & 0x0E) | 1);
    p[1] = uint8_t(t >> 22);
    p[2] = uint8_t(((t >> 14) & 0xFE) | 1);
    p[3] = uint8_t(t >> 7);
    p[4] = uint8_t(((t << 1) & 0xFE) | 1);
}

inline int64_t movedPesTime(int64_t t, int64_t offset)
{
    constexpr int64_t wrap = int64_t(1) << 33;
    return ((t + offset) % wrap + wrap) % wrap;
}

// Streams whose PES packets have no optional header, so no times.
inline bool pesWithoutTimes(uint8_t id)
{
    return id == 0xBC || id == 0xBE || id == 0xBF || id == 0xF0 || id == 0xF1 || id == 0xF2 || id == 0xF8
           || id == 0xFF;
}

// Moves the times of one PES header at pes (which starts with 00 00 01),
// of which size bytes are at hand.
inline void movePesTimes(uint8_t* pes, int size, int64_t offset)
{
    if (size < 19 || pes[0] != 0 || pes[1] != 0 || pes[2] != 1 || pesWithoutTimes(pes[3]) || (pes[6] & 0xC0) != 0x80)
        return;
    const uint8_t flags = pes[7];
    if (flags & 0x80)
        writePesTime(pes + 9, movedPesTime(readPesTime(pes + 9), offset));
    if ((flags & 0xC0) == 0xC0)
        writePesTime(pes + 14, movedPesTime(readPesTime(pes + 14), offset));
}

} // namespace mg
