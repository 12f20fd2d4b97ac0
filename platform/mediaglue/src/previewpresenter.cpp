/*
 * Shows a preview's pictures on time. The public calls run on the owner's thread and mostly post
 * messages; run() takes these on the presenter's thread at the top of its loop, does one small
 * step and starts over, so that a seek or an edit is noticed between steps. A picture passes from
 * the session's queue into m_cur, through renderPicture() and, once the clock reaches it,
 * publish(), which stores it under m_pictureMutex and notifies the listener. Its source frame
 * stays in m_reference for edits during a pause and for snapshots. Serials tell the pictures of
 * one seek from those of another.
 */
#include "previewpresenter.h"

#include "previewcommon.h"
#include "previewsession.h"

#include "avlog.h"
#include "previewlistener.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavutil/frame.h>
}

namespace mg {

using namespace preview;

// Edited pictures, snapshots and plain source pictures have a renderer each. The counts in stats()
// come from m_renderer alone, so snapshots do not add to them.
PreviewPresenter::PreviewPresenter(PreviewSession& session)
    : m_session(session)
    , m_renderer(session.m_videoTimeBase, session.m_videoRotation)
    , m_snapshotRenderer(session.m_videoTimeBase, session.m_videoRotation)
    , m_originalRenderer(session.m_videoTimeBase, session.m_videoRotation)
{
}

// --- messages (owner's thread) -------------------------------------------------

void PreviewPresenter::post(Message::Kind kind)
{
    Message m;
    m.kind = kind;
    post(m);
}

void PreviewPresenter::post(const Message& message)
{
    // The message goes in before the sleeper is woken: the other way round, the thread could find
    // its inbox empty and go back to sleep with the message unseen.
    m_inbox.post(message);
    // It may sleep in the queue rather than in its inbox.
    m_session.m_queue.interruptReader();
}

void PreviewPresenter::start(int serial, double target, bool paused, const PreviewEdits& edits)
{
    if (m_thread.joinable())
        return;
    // These fields belong to the presenter thread and have no lock; they can be written here
    // because the thread is created after them.
    m_serial = m_progressSerial = serial;
    m_target = target;
    // The starting second counts as told, so progress begins with the next one. The 1e-6 makes a
    // target of 2.9999999 count as second 3.
    m_reportedSecond = int(std::floor(target + 1e-6));
    // A paused start still shows its first picture; run() then clears the mark and calls
    // previewPausedItself().
    m_paused = m_pauseAfterFirst = paused;
    m_edits = edits;
    m_thread = std::thread(&PreviewPresenter::run, this);
}

void PreviewPresenter::seek(int serial, double target)
{
    Message m;
    m.kind = Message::Seek;
    m.serial = serial;
    m.target = target;
    post(m);
}

void PreviewPresenter::pause()
{
    post(Message::Pause);
}

void PreviewPresenter::resume()
{
    post(Message::Resume);
}

void PreviewPresenter::step()
{
    post(Message::Step);
}

void PreviewPresenter::setEdits(const PreviewEdits& edits)
{
    Message m;
    m.kind = Message::Edits;
    m.edits = edits;
    post(m);
}

void PreviewPresenter::requestSnapshot()
{
    post(Message::Snapshot);
}

void PreviewPresenter::stop()
{
    post(Message::Stop);
    if (m_thread.joinable())
        m_thread.join();
    // Touched only after the join, as the thread owns it until then. m_reference stays, for
    // lastSource().
    m_cur = Prepared();
}

PreviewPresenter::Stats PreviewPresenter::stats() const
{
    return Stats { m_shown.load(), m_dropped.load(), m_renders.load(), m_builds.load() };
}

bool PreviewPresenter::takePicture(int serial, QImage* render, QImage* original, double* t)
{
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    // Clearing the notice lets the next publish() announce its picture. If three pictures of a
    // serial come before the owner does, it has had one notice and finds the third.
    if (m_noticeSerial == serial)
        m_noticeSerial = -1;
    if (m_pictureSerial != serial || m_render.isNull())
        return false;
    *render = m_render;
    *original = m_original;
    *t = m_pictureTime;
    return true;
}

// Leaves the snapshot in place: another call hands out the same picture until makeSnapshot()
// replaces it.
bool PreviewPresenter::takeSnapshot(QImage* picture, double* t)
{
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    if (m_snapshot.isNull())
        return false;
    *picture = m_snapshot;
    *t = m_snapshotTime;
    return true;
}

// --- presenter thread ----------------------------------------------------------

bool PreviewPresenter::takeMessages()
{
    for (const Message& m : m_inbox.take()) {
        switch (m.kind) {
        case Message::Stop:
            m_stopping = true;
            return false;
        case Message::Seek:
            m_serial = m_progressSerial = m.serial;
            m_target = m.target;
            // The next picture is shown without waiting for the clock, even during a pause.
            m_first = true;
            m_cur = Prepared();
            m_ended = false;
            m_steps = 0;
            m_reportedSecond = int(std::floor(m.target + 1e-6));
            break;
        case Message::Pause:
            m_paused = true;
            break;
        case Message::Resume:
            m_paused = false;
            m_pauseAfterFirst = false;
            // Steps left over would otherwise run off at the next pause.
            m_steps = 0;
            break;
        case Message::Step:
            if (m_paused)
                ++m_steps;
            break;
        case Message::Edits:
            m_edits = m.edits;
            // The new number puts both the prepared picture and the one on show out of date.
            // Nothing is rendered here, so several edits in one batch cost one rendering.
            ++m_editsVersion;
            break;
        case Message::Snapshot:
            // A flag and not a count: requests made before the snapshot is taken share one, and
            // run() holds it back until a picture has been shown.
            m_snapRequested = true;
            break;
        }
    }
    return !m_stopping;
}

// Turns a distance on the clock into a sleep: with the clock at 4.98, a picture due at 5.02 gives
// 40 ms. A message or wake() can end it early, so the caller goes round its loop and reads the
// clock again.
void PreviewPresenter::waitUntil(double clockTime)
{
    m_inbox.wait(secondsFromNow(clockTime - m_session.m_clock.now()));
}

void PreviewPresenter::showAudioPosition(double end)
{
    const double t = std::min(m_session.m_clock.now(), end);
    m_session.m_position = t;
    reportProgress(t);
}

// Lateness alone drops nothing: another picture of the same serial must already be queued behind
// this one. An end mark does not count, so the last picture is shown however late it is.
bool PreviewPresenter::lateWithNext(double now, const Prepared& cur) const
{
    if (now <= cur.item.t + LateFrames * m_session.m_frameDuration)
        return false;
    FrameQueue::Item next;
    return m_session.m_queue.peek(&next) && !next.end && next.serial == m_serial;
}

void PreviewPresenter::run()
{
    nameThread("mg-preview-present");
    PreviewSession& s = m_session;
    LogSink::Scope scope(&s.m_log);
    const bool video = s.m_videoIndex >= 0;
    auto drop = [](Prepared& p) { p = Prepared(); };

    while (takeMessages()) {
        if (m_ended) {
            m_inbox.wait();
            continue;
        }
        if (m_snapRequested && m_reference) {
            m_snapRequested = false;
            makeSnapshot();
            continue;
        }
        // Without pictures there is no first one to pause on, so the pause is announced right
        // away.
        if (!video && m_pauseAfterFirst) {
            m_pauseAfterFirst = false;
            s.m_listener->previewPausedItself();
            continue;
        }
        // Paused on a picture: only an edit or a step has anything to do.
        if (m_paused && !m_first && m_steps == 0) {
            if (m_reference && m_referenceVersion != m_editsVersion) {
                // An edit: the picture on show is made again, and nothing else.
                Prepared again;
                // A second reference to the frame, because publish() moves the one it is given
                // into m_reference.
                again.item.frame.reset(av_frame_clone(m_reference.get()));
                again.item.t = m_lastTime;
                again.item.serial = m_serial;
                const int version = m_editsVersion;
                if (again.item.frame && renderPicture(again, false))
                    publish(again);
                // Set even when the rendering failed; otherwise the loop would try the same edit
                // again without end.
                m_referenceVersion = version;
                continue;
            }
            // With nothing prepared, the code below fetches the next picture ahead, ready for a
            // step.
            if (m_cur.valid) {
                m_inbox.wait();
                continue;
            }
        }

        if (!m_cur.valid) {
            FrameQueue::Item front;
            if (!s.m_queue.peek(&front)) {
                auto deadline = FrameQueue::Clock::time_point::max();
                if (!video && !m_paused) {
                    // Sound alone: the position moves on by the clock, each second told.
                    const double t = s.m_clock.now();
                    showAudioPosition(t);
                    // Sleeps to the next whole second: at 3.4 that is 3 + 1 - 3.4 = 0.6 s.
                    deadline = secondsFromNow(std::floor(std::max(0.0, t)) + 1.0 - t);
                }
                s.m_queue.waitForItem(deadline);
                continue;
            }
            if (front.serial > m_serial)
                continue; // its seek is in the inbox
            if (front.serial < m_serial) {
                s.m_queue.pop();
                continue;
            }
            // An end with an error takes effect at once. A normal one waits until the clock
            // reaches its time, and during a pause it stays in the queue.
            if (front.end) {
                if (front.error) {
                    m_ended = true;
                    endPlayback(true);
                    continue;
                }
                if (m_paused) {
                    m_inbox.wait();
                    continue;
                }
                const double now = s.m_clock.now();
                if (!video)
                    showAudioPosition(front.t);
                if (now + 0.001 < front.t) {
                    waitUntil(video ? front.t : std::min(front.t, std::floor(std::max(0.0, now)) + 1.0));
                    continue;
                }
                m_ended = true;
                endPlayback(false);
                continue;
            }
            FrameQueue::Item item = s.m_queue.pop();
            if (m_taken)
                m_taken();
            if (!item.frame || item.serial != m_serial)
                continue; // a seek emptied the queue meanwhile
            m_cur.item = std::move(item);
            m_cur.valid = true;
            // Edits versions count up from 0, so -1 matches none and the picture has to be
            // rendered before it is shown.
            m_cur.version = -1;
            continue;
        }

        // Pictures are rendered ahead of their time, and the loop then starts over: an edit that
        // came meanwhile has the picture made again. One that is already late is dropped before
        // the work is spent on it.
        if (m_cur.version != m_editsVersion) {
            if (!m_paused && !m_first && lateWithNext(s.m_clock.now(), m_cur)) {
                drop(m_cur);
                ++m_dropped;
                continue;
            }
            if (!renderPicture(m_cur, true)) {
                drop(m_cur);
                m_ended = true;
                endPlayback(true);
            }
            continue;
        }

        if (m_paused) {
            // The first picture, or a step.
            if (m_steps > 0)
                --m_steps;
            s.m_clock.reset(m_cur.item.t);
        } else if (m_first) {
            // Here the clock follows the picture: if a seek to 10.0 yields a picture at 9.98, time
            // runs on from 9.98.
            s.m_clock.reset(m_cur.item.t);
        } else {
            const double now = s.m_clock.now();
            // Within 2 ms counts as due: a picture for 5.000 is shown at 4.999 but waits at 4.997.
            if (m_cur.item.t > now + 0.002) {
                waitUntil(m_cur.item.t);
                continue;
            }
            if (lateWithNext(now, m_cur)) {
                drop(m_cur);
                ++m_dropped;
                continue;
            }
        }
        m_first = false;
        ++m_shown;
        // Kept aside so that the listener hears of the picture first and of the pause after it.
        const bool pauseNow = m_pauseAfterFirst;
        m_pauseAfterFirst = false;
        publish(m_cur);
        if (pauseNow)
            s.m_listener->previewPausedItself();
    }
    drop(m_cur);
}

bool PreviewPresenter::renderPicture(Prepared& p, bool withOriginal)
{
    const PreviewSetup& setup = m_session.m_setup;
    p.render = m_renderer.render(p.item.frame.get(), m_edits, setup.renderHint, setup.renderHint);
    m_renders = m_renderer.renders();
    m_builds = m_renderer.builds();
    if (p.render.isNull())
        return false;
    if (setup.sourcePictures) {
        if (withOriginal) {
            p.original = m_originalRenderer.renderPlain(p.item.frame.get(), setup.sourceHint);
        } else {
            // The edits leave the source's picture as it is.
            std::lock_guard<std::mutex> lock(m_pictureMutex);
            p.original = m_original;
        }
    }
    p.version = m_editsVersion;
    return true;
}

void PreviewPresenter::publish(Prepared& p)
{
    bool notice = false;
    {
        std::lock_guard<std::mutex> lock(m_pictureMutex);
        m_render = p.render;
        m_original = p.original;
        m_pictureTime = p.item.t;
        m_pictureSerial = p.item.serial;
        notice = m_noticeSerial != p.item.serial;
        if (notice)
            m_noticeSerial = p.item.serial;
    }
    // Called without the lock, so the listener can call takePicture() from inside the notice.
    if (notice)
        m_session.m_listener->previewPicture(p.item.serial);
    m_reference = std::move(p.item.frame);
    m_referenceVersion = p.version;
    m_lastTime = p.item.t;
    p.valid = false;
    m_session.m_position = p.item.t;
    reportProgress(p.item.t);
}

void PreviewPresenter::makeSnapshot()
{
    // The snapshot keeps the source's own resolution, at the shape of the
    // rendered picture.
    const PreviewSetup& setup = m_session.m_setup;
    // Takes the height from the source and the width from the rendered shape: a 720x576 video
    // rendered at 640x360 gives 576 * 640 / 360 = 1024, so 1024x576. Clearing the lowest bit keeps
    // both sides even.
    QSize size = setup.videoSize;
    const QSize& render = setup.renderHint;
    if (size.height() >= 16 && !render.isEmpty())
        size = QSize(int(std::lround(double(size.height()) * render.width() / render.height())) & ~1,
                     size.height() & ~1);
    if (size.width() < 16 || size.height() < 16)
        size = m_reference ? QSize(m_reference->width & ~1, m_reference->height & ~1) : render;
    const QImage picture = m_snapshotRenderer.render(m_reference.get(), m_edits, size, render);
    if (picture.isNull()) {
        logLine(AV_LOG_WARNING, "preview: the snapshot could not be made");
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_pictureMutex);
        m_snapshot = picture;
        m_snapshotTime = m_pictureTime;
    }
    m_session.m_listener->previewSnapshot();
}

void PreviewPresenter::reportProgress(double t)
{
    // Reports a change of second in either direction, so many pictures within one second make a
    // single call.
    const int second = int(std::floor(std::max(0.0, t) + 1e-6));
    if (second == m_reportedSecond)
        return;
    m_reportedSecond = second;
    m_session.m_listener->previewProgress(m_progressSerial, second);
}

void PreviewPresenter::endPlayback(bool error)
{
    m_session.m_listener->previewEnded(error);
}

} // namespace mg
