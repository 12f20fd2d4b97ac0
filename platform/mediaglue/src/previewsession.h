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
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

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

// One run of a preview: the source and its decoders, a reader thread that
// demuxes and decodes ("mg-preview-read"), a presenter thread that filters
// each picture for the screen and shows it on time ("mg-preview-present"),
// and the sound through an AudioOut, whose clock paces the pictures when
// there is one. The owner calls it from one thread; the listener hears from
// the session's threads.
class PreviewSession : public AudioFeed
{
public:
    struct Stats
    {
        int shown = 0;
        int dropped = 0;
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

    // AudioFeed, on the audio output's thread.
    qint64 readAudio(char* data, qint64 max, qint64 latencyBytes) override;
    void audioFailed() override;

private:
    struct Prepared
    {
        FrameQueue::Item item;
        QImage render;
        QImage original;
        int version = -1;
        bool valid = false;
    };
    struct RenderGraph
    {
        FilterGraph graph;
        int version = -1;
        int width = 0;
        int height = 0;
        int format = -1;
        long long lastPts = 0;
        bool fed = false;
        bool failed = false;
    };

    bool openDecoder(AVStream* stream, CodecContextPtr* decoder, int threads, QString* error);
    double frameTime(const AVFrame* frame, AVRational timeBase) const;
    // What the filters are told of pictures like this one.
    VideoSource pictureSource(const AVFrame* frame) const;
    double rangeEndOrInfinity() const;
    void logHeader();

    // Reader thread.
    void readerMain();
    void beginSerial(int serial, double target);
    bool readPacket(AVPacket* packet);
    void decodeVideo(const AVPacket* packet);
    void decodePicture(FramePtr frame);
    void pullDeinterlaced();
    void queuePicture(FramePtr frame);
    void decodeSound(const AVPacket* packet);
    void filterSound(AVFrame* frame);
    void writeSound(const AVFrame* frame);
    void drainDecoders(bool video, bool sound);
    void finishStream(bool video);
    void pushEnd(bool error);
    void reportSeekOnce();
    void applyReaderEdits();
    bool interrupted(); // a stop or a seek is waiting (takes the lock)
    bool waitForQueueRoom();
    bool waitForRingRoom();

    // Presenter thread.
    void presenterMain();
    bool renderPicture(Prepared& p, const PreviewEdits& edits, int version);
    QImage renderWith(RenderGraph& graph, const AVFrame* source, const PreviewEdits& edits, int version,
                      const QSize& frame, const QSize& reference);
    QImage renderOriginal(const AVFrame* source);
    void publish(Prepared& p);
    void makeSnapshot();
    void reportProgress(double t);
    void endPlayback(bool error);
    AVFrame* watermarkFrame(const PreviewEdits& edits, const QSize& size);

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

    // Shared between the threads, under m_mutex.
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    // Pictures decoded ahead of the one on show: enough to ride out a slow
    // picture, few enough that seeks and edits answer at once.
    FrameQueue m_queue { 4 };
    int m_serial = 0;
    bool m_seekPending = false;
    double m_seekTarget = 0.0;
    bool m_stopping = false;
    bool m_paused = false;
    int m_steps = 0;
    bool m_pauseAfterFirst = false;
    PreviewEdits m_edits;
    int m_editsVersion = 0;
    bool m_snapRequested = false;
    Stats m_stats;

    // Pictures for the owner, under m_pictureMutex.
    mutable std::mutex m_pictureMutex;
    QImage m_render;
    QImage m_original;
    double m_pictureTime = 0.0;
    int m_pictureSerial = -1;
    int m_noticeSerial = -1;
    QImage m_snapshot;
    double m_snapshotTime = 0.0;

    std::atomic<double> m_position { 0.0 };
    std::atomic<bool> m_cancel { false };

    // Reader thread only.
    int m_readSerial = 0;
    double m_dropBefore = 0.0;
    bool m_seekReported = false;
    bool m_videoDone = false;
    bool m_audioDone = false;
    bool m_readerDone = false;
    double m_lastVideoEnd = 0.0;
    double m_lastAudioEnd = 0.0;
    double m_lastVideoTime = -1.0;
    double m_lastMainTime = 0.0;
    double m_lastSoundTime = 0.0;
    FilterGraph m_deinterlacer;
    bool m_deinterlace = false;
    FilterGraph m_soundFilter;
    int m_soundVolume = 256;
    int m_soundRateIn = 0;
    int m_soundChannelsIn = 0;
    int m_soundFormatId = -1;
    int m_readerEditsVersion = -1;

    // Presenter thread only.
    RenderGraph m_renderGraph;
    RenderGraph m_snapshotGraph;
    FilterGraph m_originalGraph;
    int m_originalWidth = 0;
    int m_originalHeight = 0;
    int m_originalFormat = -1;
    FramePtr m_reference; // the source of the picture on show
    int m_referenceVersion = -1;
    int m_reportedSecond = -1;
    int m_progressSerial = 0;
    bool m_ended = false;
    FramePtr m_watermark; // the loaded picture, reused while its settings stay
    QByteArray m_watermarkKey;

    std::thread m_reader;
    std::thread m_presenter;
    std::chrono::steady_clock::time_point m_startedAt;
};

} // namespace mg
