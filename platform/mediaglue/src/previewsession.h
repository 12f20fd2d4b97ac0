#pragma once

#include "audiofeed.h"
#include "audioring.h"
#include "filtergraph.h"
#include "framequeue.h"
#include "inputsource.h"
#include "playbackclock.h"
#include "previewlog.h"
#include "previewsetup.h"
#include "vgraph.h"

#include <QImage>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <memory>

extern "C" {
#include <libavutil/rational.h>
}

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct AVStream;

namespace mg {

class AudioOut;
class PreviewListener;
class PreviewPresenter;
class PreviewReader;

// One run of a preview: the source and its decoders, a reader that demuxes
// and decodes, a presenter that makes each picture for the screen and shows
// it on time, the frame queue between them, and the sound through an
// AudioOut, whose clock paces the pictures when there is one. The owner calls
// it from one thread and its calls reach the reader and the presenter as
// messages; the listener hears from their threads.
class PreviewSession : public AudioFeed
{
public:
    struct Stats
    {
        int shown = 0;
        int dropped = 0;
        int renders = 0;
        int builds = 0;
    };

    PreviewSession(const PreviewSetup& setup, PreviewListener* listener);
    ~PreviewSession() override;
    PreviewSession(const PreviewSession&) = delete;
    PreviewSession& operator=(const PreviewSession&) = delete;

    // Opens the source and its decoders and checks that the pictures can be
    // made. False with *error (also logged) when the preview cannot play.
    bool open(QString* error);
    bool hasVideo() const { return m_videoIndex >= 0; }

    // Starts playing at position (seconds from the section start), paused
    // from the first picture on when pauseAfterFirst.
    void start(double position, bool pauseAfterFirst);
    void pause();
    void resume();
    // Goes to position; answers the serial that its pictures will carry.
    int seek(double position);
    // Shows the next picture; the session must be paused.
    void step();
    void setEdits(const PreviewEdits& edits);
    // Asks for a snapshot of the picture on show; false without video.
    bool requestSnapshot();
    // Stops and joins the threads; nothing is reported afterwards.
    void stop();

    // Seconds from the section start of what is on show (the sound's time
    // when there is no video).
    double position() const { return m_position.load(); }
    Stats stats() const;

    // The newest picture when it is of that serial; clears the notice of it.
    bool takePicture(int serial, QImage* render, QImage* original, double* t);
    bool takeSnapshot(QImage* picture, double* t);
    QStringList takeLog() { return m_log.take(); }
    PreviewLog& log() { return m_log; }

    // After the stop: a copy of the source of the last picture shown (null
    // when none was), and its time.
    AVFrame* lastPicture(double* t) const;
    // Makes that picture for the screen with this session's setup (its hint
    // and edits), as a run would show it; on the owner's thread, not running.
    bool renderStill(const AVFrame* source, QImage* render, QImage* original);

    // AudioFeed, on the audio output's thread.
    qint64 readAudio(char* data, qint64 max, qint64 latencyBytes) override;
    void audioFailed() override;

private:
    friend class PreviewReader;
    friend class PreviewPresenter;

    bool openDecoder(AVStream* stream, CodecContextPtr* decoder, int threads, QString* error);
    double frameTime(const AVFrame* frame, AVRational timeBase) const;
    double rangeEndOrInfinity() const;
    void logHeader();
    void wakeThreads();

    const PreviewSetup m_setup;
    PreviewListener* const m_listener;
    PreviewLog m_log;

    InputSource m_source;
    std::unique_ptr<InputSource> m_soundSource; // a separate sound file
    AVFormatContext* m_soundFormat = nullptr; // the format the sound comes from
    CodecContextPtr m_videoDecoder;
    CodecContextPtr m_audioDecoder;
    int m_videoIndex = -1;
    int m_audioIndex = -1;
    Ratio m_videoTimeBase { 1, 90000 };
    int m_videoRotation = 0;
    double m_fileStart = 0.0;
    double m_soundFileStart = 0.0;
    double m_frameDuration = 0.04;
    bool m_opened = false;

    std::unique_ptr<AudioOut> m_audioOut;
    bool m_soundOn = false; // sound is decoded and played
    std::atomic<bool> m_soundFailed { false };
    int m_soundRate = 0; // what the output takes
    int m_soundChannels = 0;
    AudioRing m_ring;
    PlaybackClock m_clock;
    // Pictures decoded ahead of the one on show: enough to ride out a slow
    // picture, few enough that seeks and edits answer at once.
    FrameQueue m_queue { 4 };

    // The owner's.
    int m_serial = 0;
    bool m_paused = false;
    PreviewEdits m_edits;
    std::chrono::steady_clock::time_point m_startedAt;

    std::atomic<double> m_position { 0.0 };
    std::atomic<bool> m_cancel { false };

    std::unique_ptr<PreviewReader> m_reader;
    std::unique_ptr<PreviewPresenter> m_presenter;
};

} // namespace mg
