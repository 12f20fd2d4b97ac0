#pragma once

#include <QByteArray>

#include <mutex>

namespace mg {

// The preview's sound between the reader and the audio output: 16-bit
// interleaved samples on one unbroken timeline. What is written is fitted to
// that timeline: a gap before the samples is filled with silence, samples that
// lie before the write position are dropped, so the output's read position
// always tells the time of the sample it reads. Thread-safe.
class AudioRing
{
public:
    // Gaps and overlaps up to this are timestamp jitter, not holes.
    static constexpr double Tolerance = 0.03;
    // Longer gaps are a jump in the timestamps, not silence to play.
    static constexpr double MaxSilence = 5.0;

    void configure(int sampleRate, int channels, double seconds);
    int bytesPerSecond() const { return m_bytesPerSecond; }
    int frameBytes() const { return m_frameBytes; }

    // Empties the ring; the next sample read or written is at t.
    void reset(double t);

    // Takes what fits of bytes of samples that start at t and answers how many
    // of them it took; it may write silence first and take none. Nothing is
    // taken when the ring is full.
    qint64 write(const char* data, qint64 bytes, double t);
    qint64 freeBytes() const;
    qint64 usedBytes() const;
    bool isFull() const { return freeBytes() < m_frameBytes; }

    // Up to max bytes into out; *t gets the time of the first of them.
    qint64 read(char* out, qint64 max, double* t);
    // Drops what plays before t, so a resumed output starts where the pictures are.
    void discardBefore(double t);

    // The writer has nothing more for this timeline; cleared by reset.
    void setInputEnded(bool ended);
    bool isDrained() const;

private:
    qint64 toBytes(double seconds) const;
    void put(const char* data, qint64 bytes); // data null: silence

    mutable std::mutex m_mutex;
    QByteArray m_buffer;
    qint64 m_readPos = 0; // offsets into an endless stream; the buffer holds [read, write)
    qint64 m_writePos = 0;
    double m_origin = 0.0; // time of stream offset 0
    int m_bytesPerSecond = 0;
    int m_frameBytes = 4;
    bool m_inputEnded = false;
};

} // namespace mg
