#pragma once

#include <QByteArray>
#include <QVector>

#include <cstddef>
#include <cstring>

// A large engine record kept small while nobody works on it: only its
// blocks that hold something other than zero bytes are stored. The records
// of a list entry are mostly empty (64 audio and subtitle slots, 8 track
// inputs), so a listed file costs a few hundred bytes instead of 70 KB.
class CxPackedRecord
{
public:
    void pack(const void* record, int size);
    // The whole record; the bytes not stored are zero.
    void unpack(void* record, int size) const;
    // Reads size bytes at offset without unpacking the rest.
    void read(int offset, void* out, int size) const;
    template <typename T>
    T value(std::size_t offset) const
    {
        T result;
        read(int(offset), &result, int(sizeof(T)));
        return result;
    }
    void clear();
    int storedBytes() const;

private:
    static constexpr int BlockSize = 64;
    // The stored blocks' numbers, ascending, and their bytes in that order.
    QVector<quint16> m_blocks;
    QByteArray m_bytes;
};
