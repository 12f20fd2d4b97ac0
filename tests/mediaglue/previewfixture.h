#pragma once

// What the preview's tests share: a record as the list makes it for a loaded
// file, and an audio output that plays only what the test pulls from it, so
// the sound's clock stands still until the test hears something.

#include "audiofeed.h"
#include "audioout.h"
#include "mediaglue.h"
#include "mgaddress.h"
#include "mgtext.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QTest>

#include <cmath>
#include <memory>

// False when the file cannot be probed.
inline bool fillLoadedInput(CIInput& input, const QString& path)
{
    mgClear(input);
    input.effect.volume = 256;
    input.zoomMode = 1;
    input.videoStream = input.audioStream = input.subtitleStream = -1;
    mgSetPath(input.path, MgAddress::inputAddress(path));
    if (!QFFPreviewWrapper::GetFileInfo(path, &input.mediaInfo))
        return false;
    const AVFileMediaInfo& info = input.mediaInfo;
    input.editFlags = EditLoadedDefault;
    input.crop.width = info.width;
    input.crop.height = info.height;
    input.watermark.transparency = 50;
    input.videoStream = info.video_count > 0 ? info.video_index : -1;
    input.audioStream = info.audio_count > 0 ? info.audios[0].stream_index : -1;
    return true;
}

class StandInAudioOut : public mg::AudioOut
{
public:
    static constexpr int Rate = 48000;
    static constexpr int FrameBytes = 4;
    static inline StandInAudioOut* current = nullptr;

    StandInAudioOut() { current = this; }
    ~StandInAudioOut() override
    {
        if (current == this)
            current = nullptr;
    }
    bool open(const Format&, Format* chosen) override
    {
        chosen->sampleRate = Rate;
        chosen->channels = 2;
        return true;
    }
    void start(mg::AudioFeed* feed) override { m_feed = feed; }
    void suspend() override {}
    void resume() override {}
    void stop() override { m_feed = nullptr; }

    // One read of up to that many seconds; answers the seconds of sound given.
    double play(double seconds, QByteArray* pcm = nullptr)
    {
        if (!m_feed)
            return 0.0;
        QByteArray buffer(int(seconds * Rate) * FrameBytes, '\0');
        const qint64 got = qMax<qint64>(0, m_feed->readAudio(buffer.data(), buffer.size(), 0));
        if (pcm)
            pcm->append(buffer.constData(), int(got));
        return double(got) / (Rate * FrameBytes);
    }

    // The RMS of the next `seconds` of sound, pulled as it becomes ready.
    double rms(double seconds)
    {
        QByteArray pcm;
        QElapsedTimer timer;
        timer.start();
        while (m_feed && pcm.size() < int(seconds * Rate) * FrameBytes && timer.elapsed() < 10000)
            QTest::qWait(play(0.02, &pcm) > 0 ? 1 : 10);
        const auto* s = reinterpret_cast<const qint16*>(pcm.constData());
        const int count = int(pcm.size() / 2);
        double sum = 0;
        for (int i = 0; i < count; ++i)
            sum += double(s[i]) * s[i];
        return count ? std::sqrt(sum / count) : -1.0;
    }

private:
    mg::AudioFeed* m_feed = nullptr;
};

// Puts the stand-in output in place for one test, whatever way the test ends.
struct StandInAudio
{
    StandInAudio()
    {
        mg::AudioOut::setFactory([] { return std::make_unique<StandInAudioOut>(); });
    }
    ~StandInAudio() { mg::AudioOut::setFactory(nullptr); }
};
