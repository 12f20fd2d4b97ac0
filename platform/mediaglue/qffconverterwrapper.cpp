/*
 * Checks and copies the records of one conversion task and runs it as a ConvertJob. The calls go
 * in the order Init, AddTask or AddMergeTask, Start; the first three are refused once the state
 * has left idle. The job reports through Private, which queues each report to the owner's thread,
 * where it updates the state and progress and emits the signals. Pause, Continue and Stop only
 * pass requests to the job, and the state follows when its report arrives.
 */
#include "qffconverterwrapper.h"

#include "convertjob.h"
#include "mgwatermarkpaths.h"

#include <QMetaObject>

#include <algorithm>
#include <cstring>

namespace {

constexpr int MaxThreads = 16;
constexpr int MaxMergeInputs = 100000;

template <std::size_t N>
bool terminated(const char (&field)[N])
{
    return std::memchr(field, 0, N) != nullptr;
}

// A field that runs to its end without a terminator has lost the rest of its text.
bool isSound(const COOutput& o)
{
    // The path needs at least one character after the prefix: "ufile:/a.mp4" passes, "ufile:"
    // alone does not. The terminators are checked first, so the comparison works on a complete
    // text.
    return terminated(o.path) && terminated(o.formatName) && terminated(o.videoCodec) && terminated(o.audioCodec)
           && terminated(o.extraParams) && std::strncmp(o.path, "ufile:", 6) == 0 && o.path[6] != '\0';
}

bool isSound(const CIInput& in)
{
    if (!terminated(in.path) || in.path[0] == '\0')
        return false;
    if (in.hasTitleTracks)
        for (int t = 0; t < std::clamp(in.titleTrackCount, 0, 8); ++t)
            if (!terminated(in.titleTracks[t].path))
                return false;
    return true;
}

} // namespace

struct QFFConverterWrapper::Private : public mg::ConvertJob::Reports
{
    explicit Private(QFFConverterWrapper* owner)
        : q(owner) {}

    // Reports come on the job's thread and are handed to the owner's.
    template <typename F>
    void post(F&& f)
    {
        // Queued even when called on the owner's own thread, as Start does, so no signal is
        // emitted from inside a call and reports arrive in the order they were posted.
        QMetaObject::invokeMethod(q, std::forward<F>(f), Qt::QueuedConnection);
    }

    void jobPaused() override
    {
        post([this] {
            state = ConverterPaused;
            emit q->convertPaused();
        });
    }
    void jobResumed() override
    {
        post([this] {
            state = ConverterRunning;
            emit q->convertStarted();
        });
    }
    void jobProgress(int seconds) override
    {
        post([this, seconds] {
            // Compared here, on the owner's thread, so progress needs no lock. Only rising values
            // are passed on: after the first 0, reports of 0, 3, 3, 2, 5 emit 3 and 5.
            if (seconds <= progress)
                return;
            progress = seconds;
            emit q->progressChanged(seconds);
        });
    }
    void jobPicture() override
    {
        post([this] { emit q->gotOutputPicture(); });
    }
    void jobLog(const QString& text) override
    {
        post([this, text] { emit q->gotOutputLog(text); });
    }
    void jobStopped(bool error, bool canceled) override
    {
        post([this, error, canceled] { stopped(error, canceled); });
    }

    void stopped(bool error, bool canceled)
    {
        state = ConverterStopped;
        emit q->convertStopped(error, canceled);
    }

    QFFConverterWrapper* q;
    mg::ConvertJob::Settings settings;
    bool hasTask = false;
    mg::ConvertJob::Task task;
    int state = ConverterIdle;
    int progress = -1;
    bool picturesOn = true;
    // True from an accepted Pause until Continue or Stop. It covers the time before jobPaused
    // arrives, while state still says running.
    bool pausePending = false;
    QString refusal; // why the last task was not taken
    std::unique_ptr<mg::ConvertJob> job;
};

QFFConverterWrapper::QFFConverterWrapper(QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Private>(this))
{
}

QFFConverterWrapper::~QFFConverterWrapper()
{
    // The job's thread is joined before anything it reports to goes away;
    // what it has posted is dropped with this object.
    d->job.reset();
}

bool QFFConverterWrapper::Init(const QString& presetDir, bool wantPictures, const QSize& pictureSize, int threadCount)
{
    if (d->state != ConverterIdle)
        return false;
    d->settings.presetDir = presetDir;
    // Pictures can be switched on later, so a size alone makes them possible.
    d->settings.pictures = !pictureSize.isEmpty();
    d->settings.pictureSize = pictureSize;
    d->picturesOn = wantPictures;
    // A count of 0 becomes 1, and 64 becomes 16.
    d->settings.threads = std::clamp(threadCount, 1, MaxThreads);
    return true;
}

bool QFFConverterWrapper::AddTask(const COOutput* output, const CIInput* input)
{
    return AddMergeTask(output, 1, input);
}

bool QFFConverterWrapper::AddMergeTask(const COOutput* output, int count, const CIInput* inputs)
{
    if (d->state != ConverterIdle || d->hasTask)
        return false;
    if (!output || !inputs || count < 1 || count > MaxMergeInputs) {
        d->refusal = QStringLiteral("the task has no output or no input");
        return false;
    }
    if (!isSound(*output)) {
        d->refusal = QStringLiteral("the output record does not name a file, or a text of it does not fit its field");
        return false;
    }
    for (int i = 0; i < count; ++i)
        if (!isSound(inputs[i])) {
            d->refusal = QStringLiteral("the path of input %1 is empty or does not fit its field").arg(i + 1);
            return false;
        }
    mg::ConvertJob::Task task;
    task.output = *output;
    task.inputs.assign(inputs, inputs + count);
    // One entry per input, empty where there is no watermark, so that watermarks[i] belongs to
    // inputs[i]. The handle is turned into its path here, and only if the edit flag is set as
    // well.
    for (const CIInput& in : task.inputs) {
        QString picture;
        if ((in.editFlags & EditWatermark) && in.watermark.imagePath != 0)
            picture = QString::fromUtf8(MgWatermarkPaths::path(in.watermark.imagePath));
        task.watermarks.push_back(picture);
    }
    d->task = std::move(task);
    d->hasTask = true;
    return true;
}

int QFFConverterWrapper::cxConverterState() const
{
    return d->state;
}

bool QFFConverterWrapper::Start()
{
    if (d->state != ConverterIdle)
        return false;
    if (!d->hasTask) {
        // Leaving idle makes a second Start return false without another report, and also shuts
        // out Init and new tasks. The report is posted, so the caller has its false before
        // convertStopped comes.
        d->state = ConverterStopped;
        d->post([this] {
            const QString why = d->refusal.isEmpty() ? QStringLiteral("no task was given") : d->refusal;
            emit gotOutputLog(QStringLiteral("nothing to convert: %1\n").arg(why));
            d->stopped(true, false);
        });
        return false;
    }
    d->job = std::make_unique<mg::ConvertJob>(d->settings, std::move(d->task), d.get());
    d->hasTask = false;
    d->job->setPicturesOn(d->picturesOn);
    // Set here rather than in the posted call, so that a second Start is refused and Pause is
    // possible before the event loop runs again.
    d->state = ConverterRunning;
    // Posted before the job runs, so they come before anything it reports.
    d->post([this] {
        emit convertStarted();
        d->progress = 0;
        emit progressChanged(0);
    });
    d->job->start();
    return true;
}

bool QFFConverterWrapper::Pause()
{
    if (!d->job || d->state != ConverterRunning || d->pausePending || !d->job->pause())
        return false;
    d->pausePending = true;
    return true;
}

bool QFFConverterWrapper::Continue()
{
    // Tests pausePending and not the state, so a pause can be taken back before convertPaused has
    // been emitted.
    if (!d->job || !d->pausePending)
        return false;
    d->pausePending = false;
    return d->job->resume();
}

bool QFFConverterWrapper::Stop()
{
    // hasEnded covers the gap in which the job is done but its stop report still waits in the
    // queue. A paused job can be stopped too; clearing pausePending makes a later Continue return
    // false.
    if (!d->job || d->job->hasEnded() || d->state == ConverterStopped)
        return false;
    d->pausePending = false;
    d->job->cancel();
    return true;
}

void QFFConverterWrapper::TogglePreview()
{
    // Before Start there is no job, so only the flag changes; Start hands it on.
    d->picturesOn = !d->picturesOn;
    if (d->job)
        d->job->setPicturesOn(d->picturesOn);
}

bool QFFConverterWrapper::retrieveOutputPicture(QImage& picture)
{
    return d->job && d->job->takePicture(&picture);
}
