/*
 * Runs one conversion on a thread of its own and lets other threads pause, resume or cancel it.
 * The controls only set flags; the conversion acts on them when it calls checkpoint(), which parks
 * the thread or tells it to stop. Preview pictures pass through a single slot under its own lock,
 * and results go out through Reports. jobStopped() is the final report, sent after the remaining
 * log text.
 */
#include "convertjob.h"

#include "avlog.h"
#include "conversion.h"

#include <pthread.h>

extern "C" {
#include <libavutil/log.h>
}

namespace mg {

ConvertJob::ConvertJob(const Settings& settings, Task task, Reports* reports)
    : m_settings(settings)
    , m_task(std::move(task))
    , m_reports(reports)
{
}

ConvertJob::~ConvertJob()
{
    cancel();
    if (m_thread.joinable())
        m_thread.join();
}

void ConvertJob::start()
{
    // A finished thread stays joinable until the destructor joins it, so a job runs at most once.
    if (m_thread.joinable())
        return;
    m_thread = std::thread([this] { run(); });
}

bool ConvertJob::pause()
{
    if (m_ended.load())
        return false;
    std::lock_guard<std::mutex> guard(m_pauseLock);
    m_pauseWanted = true;
    ++m_pauseRequests;
    return true;
}

bool ConvertJob::resume()
{
    std::lock_guard<std::mutex> guard(m_pauseLock);
    if (!m_pauseWanted)
        return false;
    m_pauseWanted = false;
    m_pauseWake.notify_all();
    return true;
}

void ConvertJob::cancel()
{
    // The flag is set before the lock is taken, so a waiter in checkpoint() either sees it or is
    // already asleep when the notify comes.
    m_cancel.store(true);
    std::lock_guard<std::mutex> guard(m_pauseLock);
    m_pauseWake.notify_all();
}

bool ConvertJob::checkpoint()
{
    std::unique_lock<std::mutex> lock(m_pauseLock);
    // Every pause asked for is reported, also one that was lifted before it took hold.
    if (m_pausesTaken < m_pauseRequests && !m_cancel.load()) {
        // Requests made before this point share one stop: two pause() calls take the counts from 0
        // of 2 to 2 of 2 with one jobPaused().
        m_pausesTaken = m_pauseRequests;
        // Reports go out unlocked, so a handler may call pause() or resume() without deadlock.
        lock.unlock();
        m_reports->jobPaused();
        lock.lock();
        m_pauseWake.wait(lock, [this] { return !m_pauseWanted || m_cancel.load(); });
        if (!m_cancel.load()) {
            lock.unlock();
            m_reports->jobResumed();
            lock.lock();
        }
    }
    return !m_cancel.load();
}

bool ConvertJob::wantsPicture() const
{
    if (!m_settings.pictures || !m_picturesOn.load() || m_settings.pictureSize.isEmpty())
        return false;
    std::lock_guard<std::mutex> guard(m_pictureLock);
    // A new picture is wanted only once the last was taken, which spares work when the owner is
    // slow.
    return m_pictureTaken;
}

void ConvertJob::offerPicture(const QImage& picture)
{
    {
        std::lock_guard<std::mutex> guard(m_pictureLock);
        m_picture = picture;
        m_pictureTaken = false;
    }
    m_reports->jobPicture();
}

bool ConvertJob::takePicture(QImage* picture)
{
    std::lock_guard<std::mutex> guard(m_pictureLock);
    if (m_picture.isNull())
        return false;
    *picture = m_picture;
    m_pictureTaken = true;
    return true;
}

void ConvertJob::run()
{
    pthread_setname_np(pthread_self(), "mg-convert");
    installLogRouting();
    bool ok = false, canceled = false;
    QString error;
    {
        LogSink::Scope scope(&m_log);
        {
            Conversion conversion(*this);
            ok = conversion.run(&error, &canceled);
        }
        // Whatever failed once the task was cancelled failed because of it.
        canceled = !ok && (canceled || m_cancel.load());
        if (!ok && !canceled) {
            if (error.isEmpty())
                error = m_log.lastError();
            logLine(AV_LOG_ERROR, "conversion failed: %s", error.toUtf8().constData());
        } else if (canceled) {
            m_log.note(QStringLiteral("conversion stopped; the unfinished file is removed"));
        }
    }
    // Every codec context is gone with the conversion: no thread writes to the log any more.
    unrouteLogs(&m_log);
    const QString rest = m_log.take();
    if (!rest.isEmpty())
        m_reports->jobLog(rest);
    // Set before the last report, so hasEnded() is already true inside jobStopped().
    m_ended.store(true);
    m_reports->jobStopped(!ok && !canceled, canceled);
}

} // namespace mg
