#pragma once

#include "framequeue.h"
#include "previewedits.h"
#include "previewinbox.h"
#include "previewrenderer.h"

#include <QImage>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace mg {

class PreviewSession;

// The preview's presenter: on its own thread ("mg-preview-present") it takes
// the pictures from the session's frame queue, makes them for the screen with
// the edits and shows each on time by the session's clock. It sleeps in the
// queue while that is empty and in its inbox until a picture is due; seeks,
// pauses, steps, edits, snapshots and the stop reach it as messages.
class PreviewPresenter
{
public:
    struct Stats
    {
        int shown = 0;
        int dropped = 0;
        int renders = 0; // pictures made with the edits
        int builds = 0; // filter graphs built for them
    };

    explicit PreviewPresenter(PreviewSession& session);
    ~PreviewPresenter() { stop(); }
    PreviewPresenter(const PreviewPresenter&) = delete;
    PreviewPresenter& operator=(const PreviewPresenter&) = delete;

    // Called after a picture is taken from the queue.
    void setTakenHook(std::function<void()> hook) { m_taken = std::move(hook); }

    void start(int serial, double target, bool paused, const PreviewEdits& edits);
    void seek(int serial, double target);
    void pause();
    void resume();
    void step();
    void setEdits(const PreviewEdits& edits);
    void requestSnapshot();
    // The clock moved (the sound output read): a picture may be due.
    void wake() { m_inbox.wake(); }
    void stop();

    Stats stats() const;
    // The newest picture when it is of that serial; clears the notice of it.
    bool takePicture(int serial, QImage* render, QImage* original, double* t);
    bool takeSnapshot(QImage* picture, double* t);
    // The source of the last picture shown (after the stop: the thread is gone).
    const AVFrame* lastSource() const { return m_reference.get(); }
    double lastTime() const { return m_lastTime; }

private:
    struct Message
    {
        enum Kind { Seek,
                    Pause,
                    Resume,
                    Step,
                    Edits,
                    Snapshot,
                    Stop } kind = Stop;
        int serial = 0;
        double target = 0.0;
        PreviewEdits edits;
    };
    struct Prepared
    {
        FrameQueue::Item item;
        QImage render;
        QImage original;
        int version = -1;
        bool valid = false;
    };

    void post(const Message& message);
    void post(Message::Kind kind);
    void run();
    bool takeMessages(); // false at the stop
    bool renderPicture(Prepared& p, bool withOriginal);
    void publish(Prepared& p);
    void makeSnapshot();
    void reportProgress(double t);
    void endPlayback(bool error);
    bool lateWithNext(double now, const Prepared& cur) const;
    void waitUntil(double clockTime);
    void showAudioPosition(double end);

    PreviewSession& m_session;
    PreviewInbox<Message> m_inbox;
    std::thread m_thread;
    std::function<void()> m_taken;
    std::atomic<int> m_shown { 0 };
    std::atomic<int> m_dropped { 0 };
    std::atomic<int> m_renders { 0 };
    std::atomic<int> m_builds { 0 };

    // The presenter thread's own.
    bool m_stopping = false;
    int m_serial = 0;
    double m_target = 0.0;
    bool m_first = true;
    bool m_ended = false;
    bool m_paused = false;
    int m_steps = 0;
    bool m_pauseAfterFirst = false;
    PreviewEdits m_edits;
    int m_editsVersion = 0;
    bool m_snapRequested = false;
    Prepared m_cur;
    PreviewRenderer m_renderer;
    PreviewRenderer m_snapshotRenderer;
    PreviewRenderer m_originalRenderer;
    FramePtr m_reference; // the source of the picture on show
    int m_referenceVersion = -1;
    double m_lastTime = 0.0;
    int m_reportedSecond = -1;
    int m_progressSerial = 0;

    // Pictures for the owner, under m_pictureMutex.
    mutable std::mutex m_pictureMutex;
    QImage m_render;
    QImage m_original;
    double m_pictureTime = 0.0;
    int m_pictureSerial = -1;
    int m_noticeSerial = -1;
    QImage m_snapshot;
    double m_snapshotTime = 0.0;
};

} // namespace mg
