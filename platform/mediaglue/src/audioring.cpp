#include "audioring.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace mg {

void AudioRing::configure(int sampleRate, int channels, double seconds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_frameBytes = std::max(1, channels) * 2;
    m_bytesPerSecond = std::max(1, sampleRate) * m_frameBytes;
    const qint64 frames = std::max<qint64>(1, qint64(sampleRate * seconds));
    m_buffer = QByteArray(frames * m_frameBytes, '\0');
    m_readPos = m_writePos = 0;
    m_origin = 0.0;
    m_inputEnded = false;
}

qint64 AudioRing::toBytes(double seconds) const
{
    const qint64 frames = qint64(std::llround(seconds * m_bytesPerSecond / m_frameBytes));
    return frames * m_frameBytes;
}

void AudioRing::reset(double t)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_readPos = m_writePos = 0;
    m_origin = t;
    m_inputEnded = false;
}

qint64 AudioRing::freeBytes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_buffer.size() - (m_writePos - m_readPos);
}

qint64 AudioRing::usedBytes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_writePos - m_readPos;
}

void AudioRing::put(const char* data, qint64 bytes)
{
    const qint64 size = m_buffer.size();
    char* base = m_buffer.data();
    qint64 done = 0;
    while (done < bytes) {
        const qint64 at = (m_writePos + done) % size;
        const qint64 n = std::min(bytes - done, size - at);
        if (data)
            std::memcpy(base + at, data + done, size_t(n));
        else
            std::memset(base + at, 0, size_t(n));
        done += n;
    }
    m_writePos += bytes;
}

qint64 AudioRing::write(const char* data, qint64 bytes, double t)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_buffer.isEmpty() || bytes <= 0)
        return 0;
    const qint64 room = m_buffer.size() - (m_writePos - m_readPos);
    const double expected = m_origin + double(m_writePos) / m_bytesPerSecond;
    const double gap = t - expected;
    if (gap > Tolerance && gap <= MaxSilence) {
        const qint64 silence = std::min(room, toBytes(gap));
        put(nullptr, silence);
        return 0;
    }
    if (gap < -Tolerance) {
        // Samples of a time already written (or before a seek target) are dropped.
        return std::min(bytes, std::max<qint64>(m_frameBytes, toBytes(-gap)));
    }
    const qint64 n = std::min(bytes, room) / m_frameBytes * m_frameBytes;
    put(data, n);
    return n;
}

qint64 AudioRing::read(char* out, qint64 max, double* t)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (t)
        *t = m_origin + double(m_readPos) / std::max(1, m_bytesPerSecond);
    const qint64 size = m_buffer.size();
    const qint64 n = std::min(max, m_writePos - m_readPos) / m_frameBytes * m_frameBytes;
    const char* base = m_buffer.constData();
    qint64 done = 0;
    while (done < n) {
        const qint64 at = (m_readPos + done) % size;
        const qint64 k = std::min(n - done, size - at);
        std::memcpy(out + done, base + at, size_t(k));
        done += k;
    }
    m_readPos += n;
    return n;
}

void AudioRing::discardBefore(double t)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_bytesPerSecond <= 0)
        return;
    const double readTime = m_origin + double(m_readPos) / m_bytesPerSecond;
    if (t <= readTime)
        return;
    const qint64 skip = toBytes(t - readTime);
    if (skip >= m_writePos - m_readPos) {
        // Everything buffered is stale: start the timeline again at t.
        m_readPos = m_writePos = 0;
        m_origin = t;
    } else {
        m_readPos += skip;
    }
}

void AudioRing::setInputEnded(bool ended)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_inputEnded = ended;
}

bool AudioRing::isDrained() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_inputEnded && m_writePos == m_readPos;
}

} // namespace mg
