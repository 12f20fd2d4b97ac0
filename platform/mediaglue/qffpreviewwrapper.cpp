/*
 * Drives one preview session at a time and turns its reports into signals on the owner's thread.
 * Init copies the caller's record into a setup and opens a session; Play or PauseAfterPlay starts
 * a run on it, and finishRun ends that run for Stop, for a new Init or for the session's own end
 * report. Apart from log wake-ups, reports are queued with a run number that changes at each start
 * and end, so late ones fall away. Seek serials sort out reports older than the latest seek. A
 * run's end discards the session; the next start opens another from the kept setup.
 */
#include "qffpreviewwrapper.h"

#include "mgtext.h"
#include "mgwatermarkpaths.h"
#include "previewlistener.h"
#include "previewsession.h"
#include "probe.h"
#include "streams.h"

#include <QList>
#include <QPointer>

#include <algorithm>
#include <atomic>
#include <cmath>

// The owner's side of a preview: the state the callers see, and the hop of
// every report from the session's threads to the owner's. Reports carry the
// run they belong to; those of an ended run are dropped, so nothing arrives
// after a run's previewStopped.
class QFFPreviewWrapper::Private : public mg::PreviewListener
{
public:
    explicit Private(QFFPreviewWrapper* owner)
        : q(owner)
    {
    }

    // Engine threads.
    void previewSeekDone(int serial, double position) override
    {
        post([this, serial, position] { onSeekDone(serial, position); });
    }
    void previewPicture(int serial) override
    {
        post([this, serial] { onPicture(serial); });
    }
    void previewProgress(int serial, int seconds) override
    {
        // Progress measured before the latest seek would make the shown time jump back, so its
        // lower serial drops it.
        post([this, serial, seconds] {
            if (serial >= requestedSerial)
                emit q->progressChanged(seconds);
        });
    }
    void previewPausedItself() override
    {
        // The owner may have paused while this was queued; the state check then keeps
        // previewPaused from being emitted twice.
        post([this] {
            if (state != PreviewPlaying)
                return;
            state = PreviewPaused;
            emit q->previewPaused();
        });
    }
    void previewEnded(bool error) override
    {
        post([this, error] { finishRun(error); });
    }
    void previewSnapshot() override
    {
        post([this] {
            double t = 0.0;
            if (session && session->takeSnapshot(&snapshot, &t))
                emit q->gotOutputPicture(t);
        });
    }
    void previewLogged() override
    {
        // Not tied to a run: a dropped wake-up would leave the log waiting
        // for one that never comes (lines written while opening, before the
        // run starts, are the usual case).
        QMetaObject::invokeMethod(
            q, [this] { flushLog(); }, Qt::QueuedConnection);
    }

    // Owner's thread.
    template <typename F>
    void post(F&& work)
    {
        // Read on the reporting thread and compared again on the owner's. The first run is 1 and
        // its Stop makes the number 2, so a report queued during run 1 finds 2 and is dropped.
        const int run = generation.load();
        QMetaObject::invokeMethod(
            q,
            [this, run, work = std::forward<F>(work)] {
                if (run == generation.load())
                    work();
            },
            Qt::QueuedConnection);
    }

    // A wake-up can come after its session is gone, or find nothing left to take; neither emits.
    // Lines "a" and "b" go out as one text with a line break after each, so successive texts can
    // simply be appended.
    void flushLog()
    {
        if (!session)
            return;
        const QStringList lines = session->takeLog();
        if (!lines.isEmpty())
            emit q->gotOutputLog(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    }

    // A report for one serial also answers the older seeks it overtook: with cookies at 1, 2 and
    // 3, a report for 2 answers 1 and 2 and leaves 3 waiting. Cookies of idle seeks carry serial
    // 0, so the next run's first report answers them. They leave the list before anything is
    // emitted, because a slot may seek again and change it.
    void onSeekDone(int serial, double position)
    {
        QList<void*> answered;
        for (auto it = cookies.begin(); it != cookies.end();) {
            if (it->first <= serial) {
                answered.append(it->second);
                it = cookies.erase(it);
            } else {
                ++it;
            }
        }
        const int run = generation.load();
        QPointer<QFFPreviewWrapper> alive(q);
        // The small addition absorbs rounding: 2.9999999 counts as 3 seconds, not 2.
        if (serial >= requestedSerial)
            emit q->progressChanged(int(std::floor(position + 1e-6)));
        for (void* cookie : answered) {
            // A slot may have deleted the owner, and the run number with it, so alive has to be
            // tested first.
            if (!alive || run != generation.load())
                return;
            emit q->seekDone(cookie);
        }
    }

    void onPicture(int serial)
    {
        if (!session)
            return;
        // Taken into locals, so that a refused or outdated picture leaves the images now on show
        // in place.
        QImage nextRender, nextOriginal;
        double t = 0.0;
        if (!session->takePicture(serial, &nextRender, &nextOriginal, &t) || serial < requestedSerial)
            return;
        render = nextRender;
        original = nextOriginal;
        const int run = generation.load();
        QPointer<QFFPreviewWrapper> alive(q);
        // The original goes out before the render. Its slot may stop the run or delete the owner,
        // hence the test before the second signal.
        if (setup.sourcePictures && !original.isNull()) {
            emit q->gotOutputOriginal(t);
            if (!alive || run != generation.load())
                return;
        }
        emit q->gotOutputRender(t);
    }

    // Ends the run that is going on, reporting it last: the slots may delete us.
    bool finishRun(bool error)
    {
        // Stop, Init and a queued end report can all arrive for the same run; only the first gets
        // past here, which keeps previewStopped to one per run.
        if (!running)
            return false;
        // The session has to be stopped first, and its last picture and remaining log lines
        // fetched before the reset below destroys it.
        session->stop();
        keepLastPicture();
        flushLog();
        running = false;
        session.reset();
        state = PreviewIdle;
        // The next run begins at the section's start again, not where this one ended.
        startAt = setup.rangeStart;
        ++generation;
        // Seeks the session had not answered still get their seekDone. The list is emptied first,
        // so a slot calling back in finds the run ended and no cookie is answered twice.
        const QList<QPair<int, void*>> unanswered = cookies;
        cookies.clear();
        QPointer<QFFPreviewWrapper> alive(q);
        for (const auto& c : unanswered) {
            emit q->seekDone(c.second);
            if (!alive)
                return true;
        }
        emit q->previewStopped(error);
        return true;
    }

    // The source of the last picture shown outlives its run, so that a new
    // Init of the same source (a new size, other edits) shows it again at once.
    void keepLastPicture()
    {
        // Without a picture, the frame kept from an earlier run stays, together with its address
        // and time.
        double t = 0.0;
        mg::FramePtr frame(session->lastPicture(&t));
        if (!frame)
            return;
        lastSource = std::move(frame);
        lastAddress = setup.address;
        lastTime = t;
    }

    // Called from Init on a freshly opened session. A frame of another address is released, since
    // it would show the wrong source.
    void showLastPicture()
    {
        if (!lastSource || lastAddress != setup.address) {
            lastSource.reset();
            return;
        }
        if (!session->renderStill(lastSource.get(), &render, &original))
            return;
        const double t = lastTime;
        // Queued rather than emitted, so the pictures arrive after Init has returned. If Play
        // comes first, the run number has moved on and the still is dropped in favour of the run's
        // own pictures.
        post([this, t] {
            QPointer<QFFPreviewWrapper> alive(q);
            const int run = generation.load();
            if (setup.sourcePictures && !original.isNull()) {
                emit q->gotOutputOriginal(t);
                if (!alive || run != generation.load())
                    return;
            }
            if (!render.isNull())
                emit q->gotOutputRender(t);
        });
    }

    void reportFailedStart()
    {
        // Raised before posting: reports queued earlier are dropped, while the error report takes
        // the new number and gets through. The other way round it would drop itself.
        ++generation;
        post([this] { emit q->previewStopped(true); });
    }

    bool startRun(bool pauseAfterFirst)
    {
        if (!initialised) {
            reportFailedStart();
            return false;
        }
        // The first run after Init uses the session Init opened. Later runs find none, because
        // finishRun destroyed it, and open a new one with the edits made in between.
        if (!session) {
            session = std::make_unique<mg::PreviewSession>(setup, this);
            QString error;
            if (!session->open(&error)) {
                // The lines saying why the open failed are held by the session, so they are
                // emitted before it goes.
                flushLog();
                session.reset();
                reportFailedStart();
                return false;
            }
        }
        ++generation;
        // A serial left over from the last run's seeks would make this run's first pictures look
        // outdated.
        requestedSerial = 0;
        session->start(startAt, pauseAfterFirst);
        // State is settled before previewStarted, since a slot may call straight back into the
        // object.
        running = true;
        state = PreviewPlaying;
        emit q->previewStarted();
        return true;
    }

    // With a section of 10 to 20, a seek to 5 gives 10 and a seek to 25 gives 19.999, just short
    // of the end. The inner max keeps a section shorter than a millisecond from ending up before
    // its own start. An end of 0 or less means no upper limit.
    double clampToSection(double position) const
    {
        position = std::max(position, setup.rangeStart);
        if (setup.rangeEnd > 0)
            position = std::min(position, std::max(setup.rangeStart, setup.rangeEnd - 0.001));
        return position;
    }

    bool seek(int seconds, bool withCookie, void* cookie)
    {
        // Even a refused seek answers its cookie, queued and not tied to a run, so a caller
        // waiting for seekDone is not left hanging.
        if (!initialised) {
            if (withCookie)
                QMetaObject::invokeMethod(
                    q, [q = q, cookie] { emit q->seekDone(cookie); }, Qt::QueuedConnection);
            return false;
        }
        const double position = clampToSection(double(seconds));
        int serial = 0;
        // During a run the new serial outdates whatever was reported for older ones. Otherwise
        // only the starting point moves, and the cookie waits under serial 0 for the next run.
        if (running) {
            serial = session->seek(position);
            requestedSerial = serial;
        } else {
            startAt = position;
        }
        // Adding the cookie after the seek is early enough: the session's answer is queued to this
        // same thread and cannot run before this returns.
        if (withCookie)
            cookies.append(qMakePair(serial, cookie));
        return true;
    }

    // Without a session nothing is lost: the edits are already in setup, from which startRun opens
    // the next one.
    void editsChanged()
    {
        if (session)
            session->setEdits(setup.edits);
    }

    QFFPreviewWrapper* const q;
    mg::PreviewSetup setup;
    bool initialised = false;
    std::unique_ptr<mg::PreviewSession> session;
    bool running = false;
    CxPreviewState state = PreviewIdle;
    // Atomic because post reads it on the session's threads, while the owner's thread changes it.
    std::atomic<int> generation { 0 };
    double startAt = 0.0;
    int requestedSerial = 0;
    // Seek serial and the caller's cookie, in the order asked; entries stay until a seek report or
    // the run's end answers them.
    QList<QPair<int, void*>> cookies;
    QImage render;
    QImage original;
    QImage snapshot;
    // Goes up with each watermark passed in, even for an unchanged path, so two successive
    // watermarks carry different numbers.
    int watermarkRevision = 0;
    mg::FramePtr lastSource;
    QString lastAddress;
    double lastTime = 0.0;
};

QFFPreviewWrapper::QFFPreviewWrapper(QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Private>(this))
{
}

QFFPreviewWrapper::~QFFPreviewWrapper()
{
    // The session reports into Private, so it is stopped and destroyed while Private is whole;
    // left to the member order, generation and the cookies would go before it.
    if (d->session)
        d->session->stop();
    d->session.reset();
}

bool QFFPreviewWrapper::Init(bool sourcePictures, const QSize& sourceHint, const QSize& renderHint,
                             const QSize& videoSize, bool, WId, const CIInput* input)
{
    // finishRun does nothing when no run is going on, so a session that was opened but not started
    // needs the reset that follows.
    d->finishRun(false);
    d->session.reset();
    d->initialised = false;
    d->cookies.clear();
    d->render = d->original = d->snapshot = QImage();
    // By now the previous preview is gone, so after a null input Play fails until an Init
    // succeeds.
    if (!input)
        return false;

    mg::PreviewSetup s;
    s.address = mgPathText(input->path);
    s.sourcePictures = sourcePictures;
    s.sourceHint = sourceHint;
    s.renderHint = renderHint;
    s.videoSize = videoSize;
    const AVFileMediaInfo& info = input->mediaInfo;
    // NaN, infinite and negative times count as 0, so they cannot spread into the range sums
    // below.
    s.duration = std::isfinite(info.duration) ? std::max(0.0, info.duration) : 0.0;
    s.sectionStart = std::isfinite(input->trimOffset) ? std::max(0.0, input->trimOffset) : 0.0;
    const double trimStart = std::isfinite(input->trimStart) ? std::max(0.0, input->trimStart) : 0.0;
    const double trimLength = std::isfinite(input->trimLength) ? input->trimLength : 0.0;
    s.rangeStart = trimStart;
    // Start 10 and length 5 end at 15; start 10 and length 0.2 in a 60 second file run to 60. With
    // no usable duration either, rangeEnd keeps its default.
    if (trimLength >= 0.5)
        s.rangeEnd = trimStart + trimLength;
    else if (s.duration > trimStart)
        s.rangeEnd = s.duration;
    s.wantVideo = info.video_count > 0;
    // A negative stream in the record leaves the choice to the index found by the probe.
    s.videoStream = input->videoStream >= 0 ? input->videoStream : info.video_index;
    const mg::TrackChoice audio = mg::chosenAudio(*input);
    if (audio.from == mg::TrackChoice::TitleTrack) {
        s.audioAddress = audio.file;
    } else if (audio.from == mg::TrackChoice::Source) {
        s.audioStream = audio.index;
        s.audioId = audio.id;
        s.audioIdKnown = audio.idKnown;
    }
    s.edits.editFlags = input->editFlags;
    s.edits.effect = input->effect;
    s.edits.crop = input->crop;
    s.edits.zoomMode = input->zoomMode;
    s.edits.watermark = input->watermark;
    s.edits.watermarkPath = MgWatermarkPaths::path(input->watermark.imagePath);
    s.edits.watermarkRevision = ++d->watermarkRevision;
    s.edits.video3D = input->video3D;
    d->setup = s;
    d->startAt = s.rangeStart;
    d->state = PreviewIdle;

    // Opened here rather than at Play, so that Init can answer whether the source plays.
    d->session = std::make_unique<mg::PreviewSession>(d->setup, d.get());
    QString error;
    if (!d->session->open(&error)) {
        d->flushLog();
        d->session.reset();
        return false;
    }
    d->initialised = true;
    d->showLastPicture();
    return true;
}

bool QFFPreviewWrapper::Play()
{
    switch (d->state) {
    case PreviewPlaying:
        return true;
    case PreviewPaused:
        d->session->resume();
        d->state = PreviewPlaying;
        emit previewStarted();
        return true;
    case PreviewIdle:
        break;
    }
    return d->startRun(false);
}

bool QFFPreviewWrapper::Pause()
{
    if (d->state != PreviewPlaying)
        return false;
    d->session->pause();
    d->state = PreviewPaused;
    emit previewPaused();
    return true;
}

bool QFFPreviewWrapper::Stop()
{
    return d->finishRun(false);
}

bool QFFPreviewWrapper::PauseAfterPlay()
{
    switch (d->state) {
    case PreviewPlaying:
        return Pause();
    case PreviewPaused:
        return true;
    case PreviewIdle:
        break;
    }
    return d->startRun(true);
}

bool QFFPreviewWrapper::SeekNext()
{
    if (d->state == PreviewIdle)
        return false;
    // Pause emits previewPaused, whose slot may delete the object, stop the run or resume it;
    // stepping is right only if it is still paused afterwards.
    if (d->state == PreviewPlaying) {
        QPointer<QFFPreviewWrapper> alive(this);
        Pause();
        if (!alive || d->state != PreviewPaused)
            return false;
    }
    d->session->step();
    return true;
}

bool QFFPreviewWrapper::SeekPos(int seconds)
{
    return d->seek(seconds, false, nullptr);
}

bool QFFPreviewWrapper::SeekPosWithCookie(int seconds, void* cookie)
{
    return d->seek(seconds, true, cookie);
}

QFFPreviewWrapper::CxPreviewState QFFPreviewWrapper::cxPreviewState() const
{
    return d->state;
}

QFFPreviewWrapper::CxPreviewState QFFPreviewWrapper::GetProgress(int& seconds) const
{
    // Outside a run this is where the next one will start, so an idle seek shows up at once.
    const double position = d->running ? d->session->position() : d->startAt;
    seconds = int(std::floor(std::max(0.0, position) + 1e-6));
    return d->state;
}

void QFFPreviewWrapper::SetEffect(const CIEffect* effect)
{
    if (!effect)
        return;
    d->setup.edits.effect = *effect;
    d->setup.edits.editFlags |= EditEffect;
    d->editsChanged();
}

void QFFPreviewWrapper::SetCropAndZoom(const CICrop* crop, int zoomMode)
{
    if (!crop)
        return;
    d->setup.edits.crop = *crop;
    d->setup.edits.zoomMode = zoomMode;
    d->setup.edits.editFlags |= EditCrop;
    d->editsChanged();
}

void QFFPreviewWrapper::SetWaterMark(const AVWaterMark* watermark)
{
    if (!watermark)
        return;
    mg::PreviewEdits& e = d->setup.edits;
    e.watermark = *watermark;
    e.watermarkPath = MgWatermarkPaths::path(watermark->imagePath);
    e.watermarkRevision = ++d->watermarkRevision;
    // A watermark that resolves to no path switches the edit off, which is how a caller removes
    // one.
    if (e.watermarkPath.isEmpty())
        e.editFlags &= ~EditWatermark;
    else
        e.editFlags |= EditWatermark;
    d->editsChanged();
}

void QFFPreviewWrapper::SetV3D(const AVVideo3D* video3D)
{
    if (!video3D)
        return;
    d->setup.edits.video3D = *video3D;
    // Output type 0 turns the 3D edit off; the record is stored all the same.
    if (video3D->outputType != 0)
        d->setup.edits.editFlags |= Edit3D;
    else
        d->setup.edits.editFlags &= ~Edit3D;
    d->editsChanged();
}

bool QFFPreviewWrapper::Snap()
{
    // A paused run still counts as running, so a snapshot can be taken then too.
    if (!d->running)
        return false;
    return d->session->requestSnapshot();
}

bool QFFPreviewWrapper::retrieveOutputPicture(QImage& picture)
{
    // Before the first snapshot since Init, the caller's picture is left untouched. The same holds
    // for the two calls below.
    if (d->snapshot.isNull())
        return false;
    picture = d->snapshot;
    return true;
}

bool QFFPreviewWrapper::retrieveOutputOriginal(QImage& picture)
{
    if (d->original.isNull())
        return false;
    picture = d->original;
    return true;
}

bool QFFPreviewWrapper::retrieveOutputRender(QImage& picture)
{
    if (d->render.isNull())
        return false;
    picture = d->render;
    return true;
}

bool QFFPreviewWrapper::GetFileInfo(const QString& address, AVFileMediaInfo* info)
{
    return mg::probe(address, info);
}

bool QFFPreviewWrapper::GetFileInfoAndThumbnail(const QString& address, AVFileMediaInfo* info,
                                                const QSize& pictureSize, QImage& picture, bool& pictureTaken,
                                                QString* reason)
{
    return mg::probe(address, info, pictureSize, &picture, &pictureTaken, reason);
}
