#pragma once

#include <QString>

#include <cstdint>
#include <functional>

struct AVIOContext;
struct bluray;

namespace mg {

// A Blu-ray playlist as one byte stream of transport-stream source packets,
// read through libbluray, whatever the playlist's length. It seeks only when
// every clip of the playlist has a seek map.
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

    QString m_root;
    bluray* m_disc = nullptr;
    AVIOContext* m_io = nullptr;
    double m_seconds = 0;
    bool m_seekable = false;
    int64_t m_size = 0;
    int64_t m_position = 0;
    std::function<bool()> m_cancelled;
};

} // namespace mg
