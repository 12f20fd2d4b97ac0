#pragma once

#include "mediaglue_records.h"
#include "tasklog.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace mg {

// One conversion task on its own thread: the inputs of a task, in order, into
// one output file. Reports reach the owner through Reports, called on the
// task's thread; the owner passes them on to its own thread.
class ConvertJob
{
public:
    struct Settings
    {
        QString presetDir;
        bool pictures = false;
        QSize pictureSize;
        int threads = 1;
    };

    // Copies of the records, taken when the task was added.
    struct Task
    {
        COOutput output;
        std::vector<CIInput> inputs;
        std::vector<QString> watermarks; // each input's watermark picture, empty for none
    };

    class Reports
    {
    public:
        virtual ~Reports() = default;
        virtual void jobPaused() = 0;
        virtual void jobResumed() = 0;
        virtual void jobProgress(int seconds) = 0;
        virtual void jobPicture() = 0;
        virtual void jobLog(const QString& text) = 0;
        // The last report of a job.
        virtual void jobStopped(bool error, bool canceled) = 0;
    };

    ConvertJob(const Settings& settings, Task task, Reports* reports);
    ~ConvertJob(); // cancels and waits for the thread; reports nothing more
    ConvertJob(const ConvertJob&) = delete;
    ConvertJob& operator=(const ConvertJob&) = delete;

    void start();
    // The job stops between two packets and reports it; false once it has ended.
    bool pause();
    bool resume();
    void cancel();
    bool hasEnded() const { return m_ended.load(); }

    void setPicturesOn(bool on) { m_picturesOn.store(on); }
    bool picturesOn() const { return m_picturesOn.load(); }
    // The latest picture; false when there is none.
    bool takePicture(QImage* picture);

private:
    friend class Conversion;
    void run();
    // Parks the thread while a pause is asked for; false once the job is cancelled.
    bool checkpoint();
    void offerPicture(const QImage& picture);
    bool wantsPicture() const;

    Settings m_settings;
    Task m_task;
    Reports* m_reports;
    TaskLog m_log;
    std::thread m_thread;
    std::atomic<bool> m_cancel { false };
    std::atomic<bool> m_ended { false };
    std::atomic<bool> m_picturesOn { true };

    std::mutex m_pauseLock;
    std::condition_variable m_pauseWake;
    bool m_pauseWanted = false;
    int m_pauseRequests = 0;
    int m_pausesTaken = 0;

    mutable std::mutex m_pictureLock;
    QImage m_picture;
    bool m_pictureTaken = true;
};

} // namespace mg
