#pragma once

#include "audioout.h"

#include <QAudioDevice>
#include <QAudioFormat>

#include <memory>

class QAudioSink;
class QObject;
class QThread;

namespace mg {

class AudioPullDevice;

// The system's default output device through a QAudioSink in pull mode. The
// sink lives on a thread of its own with an event loop ("mg-preview-audio"),
// so the sound keeps flowing whatever the owner's thread is doing.
class QtAudioOut : public AudioOut
{
public:
    QtAudioOut();
    ~QtAudioOut() override;

    bool open(const Format& wanted, Format* chosen) override;
    void start(AudioFeed* feed) override;
    void suspend() override;
    void resume() override;
    void stop() override;

private:
    void shutDown();

    std::unique_ptr<QThread> m_thread;
    QObject* m_worker = nullptr; // lives on m_thread, parent of the sink and the device
    QAudioSink* m_sink = nullptr;
    AudioPullDevice* m_device = nullptr;
    QAudioDevice m_output;
    QAudioFormat m_format;
};

} // namespace mg
