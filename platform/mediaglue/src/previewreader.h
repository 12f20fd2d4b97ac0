#pragma once

#include "avpointers.h"
#include "filtergraph.h"
#include "previewinbox.h"

#include <atomic>
#include <thread>

struct AVFrame;
struct AVPacket;

namespace mg {

class PreviewSession;

// The preview's reader: demuxes and decodes on its own thread
// ("mg-preview-read"), puts the pictures into the session's frame queue,
// blocking there while it is full, and the sound into the ring, waiting while
// that is full. It hears of seeks, pauses, edits and the stop as messages.
class PreviewReader
{
public:
    explicit PreviewReader(PreviewSession& session)
        : m_session(session) {}
    ~PreviewReader() { stop(); }
    PreviewReader(const PreviewReader&) = delete;
    PreviewReader& operator=(const PreviewReader&) = delete;

    // Starts reading for that serial at target (seconds from the section start).
    void start(int serial, double target);
    void seek(int serial, double target);
    void setPaused(bool paused);
    void setEdits(int volume, bool deinterlace);
    // Something the reader may wait for changed: room in the ring, or the
    // presenter took a picture.
    void wake() { m_inbox.wake(); }
    void stop();

private:
    struct Message
    {
        enum Kind { Seek,
                    Edits,
                    Stop } kind = Stop;
        int serial = 0;
        double target = 0.0;
        int volume = 256;
        bool deinterlace = false;
    };

    void run();
    bool takeMessages(); // false at the stop
    bool interrupted() const; // a stop or a seek waits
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
    bool waitForRingRoom();

    PreviewSession& m_session;
    PreviewInbox<Message> m_inbox;
    std::thread m_thread;
    std::atomic<bool> m_stopping { false };
    std::atomic<int> m_wantedSerial { 0 };
    std::atomic<bool> m_paused { false };

    // The reader thread's own.
    int m_readSerial = 0;
    bool m_beginPending = false;
    double m_target = 0.0;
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
};

} // namespace mg
