#pragma once

#include <QIODevice>

class QAudioSink;

namespace mg {

class AudioFeed;

// The stream a QAudioSink pulls from in pull mode: reads go to the feed, with
// what the sink still holds as the latency.
class AudioPullDevice : public QIODevice
{
    Q_OBJECT
public:
    AudioPullDevice(AudioFeed* feed, QObject* parent);

    void setSink(QAudioSink* sink) { m_sink = sink; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    AudioFeed* m_feed;
    QAudioSink* m_sink = nullptr;
};

} // namespace mg
