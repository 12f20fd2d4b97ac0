#include "audiopulldevice.h"

#include "audiofeed.h"

#include <QAudioSink>

#include <cstring>

namespace mg {

AudioPullDevice::AudioPullDevice(AudioFeed* feed, QObject* parent)
    : QIODevice(parent)
    , m_feed(feed)
{
}

qint64 AudioPullDevice::readData(char* data, qint64 maxSize)
{
    const qint64 held = m_sink ? qMax<qint64>(0, m_sink->bufferSize() - m_sink->bytesFree()) : 0;
    const qint64 n = m_feed->readAudio(data, maxSize, held);
    if (n < 0)
        return 0;
    // Short of sound, the sink gets silence rather than less: given less than
    // it asked for, it may wait a long while before it asks again. The clock
    // stands still meanwhile, as the sound does.
    const int frame = m_sink ? qMax(1, m_sink->format().bytesPerFrame()) : 4;
    const qint64 whole = maxSize / frame * frame;
    if (n < whole)
        std::memset(data + n, 0, size_t(whole - n));
    return qMax(n, whole);
}

qint64 AudioPullDevice::writeData(const char*, qint64)
{
    return -1;
}

} // namespace mg
