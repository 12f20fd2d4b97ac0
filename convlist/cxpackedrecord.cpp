/*
 * Packs a record by cutting it into 64-byte blocks and keeping the non-zero ones with their
 * numbers. unpack() and read() put the blocks back over zeroed memory, so both rely on the
 * ascending order pack() leaves.
 */
#include "cxpackedrecord.h"

#include <algorithm>

namespace {

bool isZero(const char* bytes, int size)
{
    for (int i = 0; i < size; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

} // namespace

void CxPackedRecord::pack(const void* record, int size)
{
    clear();
    const char* bytes = static_cast<const char*>(record);
    // A 150-byte record gives blocks of 64, 64 and 22 bytes. Block numbers are 16 bits wide, which
    // limits a record to 4 MiB.
    for (int offset = 0, block = 0; offset < size; offset += BlockSize, ++block) {
        const int length = std::min(BlockSize, size - offset);
        if (isZero(bytes + offset, length))
            continue;
        m_blocks.append(quint16(block));
        m_bytes.append(bytes + offset, length);
    }
    m_blocks.squeeze();
    m_bytes.squeeze();
}

void CxPackedRecord::unpack(void* record, int size) const
{
    std::memset(record, 0, size_t(size));
    char* bytes = static_cast<char*>(record);
    int stored = 0;
    for (quint16 block : m_blocks) {
        const int offset = block * BlockSize;
        const int length = std::min(BlockSize, size - offset);
        // Ends early when the target is smaller than the packed record.
        if (length <= 0)
            break;
        std::memcpy(bytes + offset, m_bytes.constData() + stored, size_t(length));
        stored += length;
    }
}

void CxPackedRecord::read(int offset, void* out, int size) const
{
    char* target = static_cast<char*>(out);
    std::memset(target, 0, size_t(size));
    // Works block by block: 40 bytes at offset 100 are 28 from block 1, starting at its byte 36,
    // and 12 from block 2.
    for (int at = offset; at < offset + size;) {
        const int block = at / BlockSize;
        const int within = at % BlockSize;
        const int length = std::min(BlockSize - within, offset + size - at);
        const auto found = std::lower_bound(m_blocks.cbegin(), m_blocks.cend(), quint16(block));
        // Every stored block but the record's last is whole.
        if (found != m_blocks.cend() && *found == block) {
            const int stored = int(found - m_blocks.cbegin()) * BlockSize + within;
            // A short last block may end before the requested part does; the rest stays zero.
            const int available = std::min(length, int(m_bytes.size()) - stored);
            if (available > 0)
                std::memcpy(target + (at - offset), m_bytes.constData() + stored, size_t(available));
        }
        at += length;
    }
}

void CxPackedRecord::clear()
{
    m_blocks.clear();
    m_bytes.clear();
}

int CxPackedRecord::storedBytes() const
{
    return int(m_bytes.size() + m_blocks.size() * int(sizeof(quint16)));
}
