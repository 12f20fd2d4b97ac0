#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

struct AVIOContext;
struct bluray;

namespace mg {

// A Blu-ray playlist as one byte stream of transport-stream source packets,
// read through libbluray, whatever the playlist's length. It seeks only when
// every clip of the playlist has a seek map. Each clip of a playlist keeps
// its own clock; the stream moves the times of every clip after the first so
// that they follow on from the clips before.
class BdStream
{
public:
    BdStream() = default;
    ~BdStream();
    BdStream(const BdStream&) = delete;
    BdStream& operator=(const BdStream&) = delete;

    bool open(const QString& root, int playlist, QString* error);
    void setCancelCheck(std::function<bool()> cancelled) { m_cancelled = std::move(cancelled); }

    AVIOContext* io() const { return m_io; }
    double seconds() const { return m_seconds; }
    bool seekable() const { return m_seekable; }

private:
    static int readPacket(void* opaque, uint8_t* buffer, int size);
    static int64_t seekStream(void* opaque, int64_t offset, int whence);
    int64_t seekTo(int64_t target);
    int read(uint8_t* buffer, int size);
    // Reads the next block into m_held, retimed; its size, or an error.
    int fillHeld();
    // Moves the times of whole source packets read from the stream at position.
    void retime(uint8_t* packets, int size, int64_t position) const;
    int64_t offsetAt(int64_t position) const;

    QString m_root;
    bluray* m_disc = nullptr;
    AVIOContext* m_io = nullptr;
    double m_seconds = 0;
    bool m_seekable = false;
    int64_t m_size = 0;
    int64_t m_position = 0; // of the caller
    int64_t m_readPosition = 0; // of libbluray, ahead of the caller by what is held back
    std::vector<uint8_t> m_held; // read, retimed, not handed out yet
    std::vector<int64_t> m_clipEnd; // byte end of each clip in the stream
    std::vector<int64_t> m_clipOffset; // 90 kHz added to the times of each clip
    std::function<bool()> m_cancelled;
};

} // namespace mg
