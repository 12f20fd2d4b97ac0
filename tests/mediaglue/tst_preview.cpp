// The preview engine end to end, with an event loop and no audio device: the
// runs, pauses, seeks, live edits and snapshots a player and the editors rely
// on, and one run with a stand-in audio output whose clock must pace the
// pictures.

#include "mgwatermarkpaths.h"
#include "convertfixture.h"
#include "markedcorner.h"
#include "previewfixture.h"

#include <QColor>
#include <QImage>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// The folder comes from the build as a string literal, so the slash can be joined to it at compile
// time.
QString fixture(const char* name)
{
    return QStringLiteral(TRANSCODER_FIXTURE_DIR "/") + QLatin1String(name);
}

// Hands the record to the caller, who may change its fields before Init or destroy it afterwards.
std::unique_ptr<CIInput> loadedInput(const QString& path)
{
    auto input = std::make_unique<CIInput>();
    fillLoadedInput(*input, path);
    return input;
}

// Averages qGray, which weighs red, green and blue 11:16:5, so pure red counts as 87 of 255. A
// null image has no pixels to divide by and gives 0.
double meanLuma(const QImage& image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qGray(image.pixel(x, y));
    return image.isNull() ? 0.0 : sum / (double(image.width()) * image.height());
}

// Mean grey distance from 0 to 255. Images of different size, or null ones, give the largest
// value: a check for "nearly the same" then fails, but a check for "different" passes, so such a
// check has to compare sizes itself where they matter.
double meanDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 255.0;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += qAbs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return sum / (double(a.width()) * a.height());
}

// Compares channel by channel, so it sees a change of hue that grey hardly shows. For (100, 50,
// 50) against (50, 100, 50) it gives (50 + 50 + 0) / 3 = 33.3, while the greys 67 and 75 are only
// 8 apart.
double meanColourDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 255.0;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

// What a run's last log line counts: pictures made with the edits, and the
// filter graphs built for them.
bool renderCounts(const QString& log, int* renders, int* builds)
{
    // match() stops at the first such text, so the log given should hold a single finished run.
    // Without a match both outputs keep their old values.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("(\\d+) pictures made, (\\d+) filter graphs built")).match(log);
    if (!m.hasMatch())
        return false;
    *renders = m.captured(1).toInt();
    *builds = m.captured(2).toInt();
    return true;
}

// Everything one preview object reports, in order, with the pictures fetched
// the way the player fetches them.
struct Recorder
{
    struct Picture
    {
        double t;
        QImage image;
    };

    // The lambdas hold the address of this Recorder, so it must not be copied or moved. With the
    // preview as their context, the connections end when the preview is deleted.
    explicit Recorder(QFFPreviewWrapper* preview)
        : p(preview)
    {
        QObject::connect(p, &QFFPreviewWrapper::previewStarted, p, [this] { events << QStringLiteral("started"); });
        QObject::connect(p, &QFFPreviewWrapper::previewPaused, p, [this] { events << QStringLiteral("paused"); });
        QObject::connect(p, &QFFPreviewWrapper::previewStopped, p, [this](bool error) {
            events << (error ? QStringLiteral("stopped-error") : QStringLiteral("stopped"));
        });
        QObject::connect(p, &QFFPreviewWrapper::progressChanged, p, [this](int s) { progress << s; });
        QObject::connect(p, &QFFPreviewWrapper::seekDone, p, [this](void* cookie) {
            events << QStringLiteral("seek");
            cookies << cookie;
            // The number of pictures already recorded, which is also the index of the first
            // picture to come after this answer.
            picturesAtSeek << pictures.size();
        });
        // Fetched inside the handler, while the reported picture is the current one. When the
        // fetch fails nothing is recorded, so the list counts pictures really delivered, not
        // signals.
        QObject::connect(p, &QFFPreviewWrapper::gotOutputRender, p, [this](double t) {
            QImage image;
            if (p->retrieveOutputRender(image))
                pictures << Picture { t, image };
        });
        QObject::connect(p, &QFFPreviewWrapper::gotOutputOriginal, p, [this](double t) {
            QImage image;
            if (p->retrieveOutputOriginal(image))
                originals << Picture { t, image };
        });
        QObject::connect(p, &QFFPreviewWrapper::gotOutputPicture, p, [this](double t) {
            QImage image;
            if (p->retrieveOutputPicture(image))
                snapshots << Picture { t, image };
        });
        QObject::connect(p, &QFFPreviewWrapper::gotOutputLog, p, [this](const QString& text) { log += text; });
    }

    int count(const QString& event) const { return int(events.count(event)); }
    // n is the total since the Recorder was made, not the number of new reports: a second "paused"
    // needs n = 2. qWait keeps the event loop running, without which queued signals would never
    // arrive.
    bool waitFor(const QString& event, int n = 1, int timeout = 10000)
    {
        QElapsedTimer timer;
        timer.start();
        while (count(event) < n && timer.elapsed() < timeout)
            QTest::qWait(10);
        return count(event) >= n;
    }
    // Also a total, so callers pass the count they saw before plus one. It returns at once if the
    // picture has already come.
    bool waitForPictures(int n, int timeout = 10000)
    {
        QElapsedTimer timer;
        timer.start();
        while (pictures.size() < n && timer.elapsed() < timeout)
            QTest::qWait(10);
        return pictures.size() >= n;
    }

    // Not owned. One test deletes the preview while its Recorder lives on; from then on only the
    // lists may be used.
    QFFPreviewWrapper* p;
    // The run's reports in the order they came. An error stop has its own name, so
    // count("stopped") does not include it.
    QStringList events;
    QList<int> progress;
    QList<void*> cookies;
    QList<int> picturesAtSeek;
    QList<Picture> pictures;
    QList<Picture> originals;
    QList<Picture> snapshots;
    QString log;
};

// A short section of a video without sound, for runs that play to the end.
std::unique_ptr<CIInput> shortSection()
{
    // Runs from 1.0 to 1.6 s, about 15 pictures at 25 a second. The length must stay at half a
    // second or more, or it would mean the whole rest of the file.
    auto input = loadedInput(fixture("video_only.avi"));
    input->trimStart = 1.0;
    input->trimLength = 0.6;
    return input;
}

// Half the 320x240 of the main fixture in each direction, so pictures fill it without borders.
const QSize RenderHint(160, 120);

// Picks the sizes a caller would pass. The width is rounded down to a multiple of 8 and the height
// to a multiple of 4, so 1366x766 would become 1360x764. A sound has no size of its own and gets
// 100x100. Source pictures, when wanted, come at 80x60.
bool initPreview(QFFPreviewWrapper& preview, const CIInput& input, bool sourcePictures = false)
{
    const bool video = input.mediaInfo.video_count > 0;
    const QSize render = video ? RenderHint : QSize(100, 100);
    const QSize size = video ? QSize(input.mediaInfo.width & ~7, input.mediaInfo.height & ~3) : QSize(100, 100);
    return preview.Init(sourcePictures, sourcePictures ? QSize(80, 60) : QSize(), render, size, false, 0, &input);
}

// Started paused after its first picture, as the editors open a preview.
bool pausedOnTheFirstPicture(QFFPreviewWrapper& preview, Recorder& r, const CIInput& input)
{
    // The paused report and the first picture are separate signals, so both are awaited. The chain
    // stops at the first step that fails.
    return initPreview(preview, input) && preview.PauseAfterPlay() && r.waitFor("paused") && r.waitForPictures(1);
}

} // namespace

// Each test fills a CIInput, gives it to QFFPreviewWrapper::Init and then drives the run with
// Play, PauseAfterPlay, seeks or Stop. Recorder turns the signals that come back into lists, and
// the tests compare those lists by count, order and picture time. Signals reach it through the
// event loop or inside the call itself, and several tests pin down which, so waits and direct
// checks are not interchangeable. Tests with a StandInAudio decide themselves how much sound has
// been heard.
class TestPreview : public QObject
{
    Q_OBJECT

private slots:
    void playsItsSectionToTheEnd_data();
    void playsItsSectionToTheEnd();
    void pausesAndPlaysOn();
    void cookieSeekAnswersBeforeThePicture_data();
    void cookieSeekAnswersBeforeThePicture();
    void stepShowsTheNextPicture();
    void stopReportsAtOnceAndDeleteIsSafe_data();
    void stopReportsAtOnceAndDeleteIsSafe();
    void changesWhilePausedRedraw_data();
    void changesWhilePausedRedraw();
    void pausedChangesRenderOnce_data();
    void pausedChangesRenderOnce();
    void seeksAndStopReachABlockedReader();
    void keepsTheLastPicture();
    void sourcePicturesFollowTheSource();
    void snapshotKeepsTheSourceResolution();
    void playsAgainAfterTheEnd();
    void failedInitReportsAStopWithError_data();
    void failedInitReportsAStopWithError();
    void recordIsReadDuringTheCallOnly();
    void soundClockPacesThePictures();
    void soundFromASeparateFile();
    void showsRotatedSourcesUpright_data();
    void showsRotatedSourcesUpright();
    void takesTheStreamsTheConversionTakes_data();
    void takesTheStreamsTheConversionTakes();
};

void TestPreview::playsItsSectionToTheEnd_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("trimStart");
    QTest::addColumn<double>("trimLength");
    QTest::addColumn<bool>("pictures");
    // The whole second the last progress report must carry; the first is the trim start cut to a
    // whole number.
    QTest::addColumn<int>("lastSecond");
    QTest::addColumn<bool>("deinterlace");

    QTest::newRow("video and sound") << fixture("h264_aac.mp4") << 0.0 << 0.0 << true << 1 << false;
    QTest::newRow("video only") << fixture("video_only.avi") << 0.0 << 0.0 << true << 1 << false;
    // The deinterlacer holds a picture back: none may be lost for it.
    QTest::newRow("deinterlaced") << fixture("interlaced.mpg") << 0.0 << 0.0 << true << 0 << true;
    // A sound's section ends with its last sample, a little past 3 s here.
    QTest::newRow("sound only") << fixture("tone.mp3") << 0.0 << 0.0 << false << 3 << false;
    // Plays from 0.5 to 1.5 s, so progress starts at 0 and ends at 1.
    QTest::newRow("trimmed section") << fixture("h264_aac.mp4") << 0.5 << 1.0 << true << 1 << false;
    // Below half a second the length means the whole rest of the file.
    QTest::newRow("short length is untrimmed") << fixture("h264_aac.mp4") << 1.0 << 0.4 << true << 1 << false;
}

void TestPreview::playsItsSectionToTheEnd()
{
    QFETCH(QString, file);
    QFETCH(double, trimStart);
    QFETCH(double, trimLength);
    QFETCH(bool, pictures);
    QFETCH(int, lastSecond);
    QFETCH(bool, deinterlace);

    auto input = loadedInput(file);
    input->trimStart = trimStart;
    input->trimLength = trimLength;
    input->effect.deinterlace = deinterlace ? 1 : 0;
    QFFPreviewWrapper preview;
    Recorder r(&preview);
    QVERIFY(initPreview(preview, *input));
    QCOMPARE(preview.cxPreviewState(), QFFPreviewWrapper::PreviewIdle);

    QVERIFY(preview.Play());
    QCOMPARE(r.count("started"), 1); // reported before Play returned
    QCOMPARE(preview.cxPreviewState(), QFFPreviewWrapper::PreviewPlaying);
    QVERIFY(r.waitFor("stopped"));
    // Time for a wrong second report to arrive. The filter below matches part of a name, so a
    // "stopped-error" would show up as well.
    QTest::qWait(100);
    QCOMPARE(r.events.filter("stopped"), QStringList { "stopped" });
    QCOMPARE(r.count("started"), 1);
    QCOMPARE(preview.cxPreviewState(), QFFPreviewWrapper::PreviewIdle);

    QVERIFY(!r.progress.isEmpty());
    QCOMPARE(r.progress.first(), int(trimStart));
    QCOMPARE(r.progress.last(), lastSecond);
    // Strictly rising: a second reported twice fails too.
    for (int i = 1; i < r.progress.size(); ++i)
        QVERIFY2(r.progress[i] > r.progress[i - 1], "progress goes forward by whole seconds");

    // A sound must finish without a single picture; the checks below are about pictures only.
    if (!pictures) {
        QVERIFY(r.pictures.isEmpty());
        return;
    }
    // Applies the same half-second rule as the engine: a length of 1.0 from 0.5 ends at 1.5, a
    // length of 0.4 ends with the file.
    const double end = trimLength >= 0.5 ? trimStart + trimLength : input->mediaInfo.duration;
    // Every picture of the section, bar one that may come too late for a busy machine.
    const int expected = int(std::lround((end - trimStart) * 25));
    // The fixtures have 25 pictures a second, so the section from 0.5 to 1.5 expects 25 and passes
    // with 24.
    QVERIFY2(r.pictures.size() >= expected - 1, qPrintable(QString("%1 of %2 %3").arg(r.pictures.size()).arg(expected).arg(r.log)));
    // The picture on show when the section starts may have begun up to one picture, 0.04 s,
    // earlier.
    QVERIFY(r.pictures.first().t >= trimStart - 0.04 && r.pictures.first().t < trimStart + 0.1);
    for (int i = 0; i < r.pictures.size(); ++i) {
        const Recorder::Picture& pic = r.pictures[i];
        QCOMPARE(pic.image.size(), RenderHint);
        // The end is exclusive: a picture that starts exactly there belongs to what follows the
        // section.
        QVERIFY(pic.t < end);
        if (i > 0)
            QVERIFY(pic.t > r.pictures[i - 1].t);
    }
    // With the count allowed to fall one short, this makes sure the run really reached its end.
    QVERIFY(r.pictures.last().t > end - 0.3);
}

void TestPreview::pausesAndPlaysOn()
{
    auto input = loadedInput(fixture("h264_aac.mp4"));
    QFFPreviewWrapper preview;
    Recorder r(&preview);
    QVERIFY(initPreview(preview, *input));
    QVERIFY(!preview.Pause()); // nothing plays yet

    QVERIFY(preview.Play());
    // Pauses in the middle of the run, so there are pictures left to play on with.
    QTRY_VERIFY(!r.pictures.isEmpty() && r.pictures.last().t >= 0.4);
    QVERIFY(preview.Pause());
    QCOMPARE(r.count("paused"), 1);
    QCOMPARE(preview.cxPreviewState(), QFFPreviewWrapper::PreviewPaused);
    QTest::qWait(50); // a picture already on its way may still land
    const int shown = r.pictures.size();
    // Starts at -1, which is no valid position, so a GetProgress that writes nothing cannot pass
    // for one that reports 0 in both calls.
    int position = -1;
    QCOMPARE(preview.GetProgress(position), QFFPreviewWrapper::PreviewPaused);
    // Long enough for ten pictures at 25 a second, so a clock that went on running would be
    // noticed.
    QTest::qWait(400);
    QCOMPARE(r.pictures.size(), shown);
    int later = -1;
    preview.GetProgress(later);
    QCOMPARE(later, position);

    QVERIFY(preview.Play());
    // Playing on from a pause is reported as a start again, before Play returns.
    QCOMPARE(r.count("started"), 2);
    QCOMPARE(preview.cxPreviewState(), QFFPreviewWrapper::PreviewPlaying);
    QVERIFY(r.waitFor("stopped"));
    // The rest of the section came after the pause, and the run ended with one stop only.
    QVERIFY(r.pictures.size() > shown);
    QCOMPARE(r.count("stopped"), 1);
}

void TestPreview::cookieSeekAnswersBeforeThePicture_data()
{
    QTest::addColumn<bool>("whileIdle");
    QTest::newRow("while paused") << false;
    QTest::newRow("before the run") << true;
}

void TestPreview::cookieSeekAnswersBeforeThePicture()
{
    QFETCH(bool, whileIdle);
    auto input = loadedInput(fixture("h264_aac.mp4"));
    QFFPreviewWrapper preview;
    Recorder r(&preview);
    QVERIFY(initPreview(preview, *input));
    // Only their addresses are used, as two cookies that can be told apart.
    int first = 0, second = 0;

    if (!whileIdle) {
        QVERIFY(preview.PauseAfterPlay());
        QVERIFY(r.waitFor("paused"));
        QCOMPARE(preview.cxPreviewState(), QFFPreviewWrapper::PreviewPaused);
        // Paused, the run must show one picture and no more, though there is time for others.
        QTest::qWait(100);
        QCOMPARE(r.pictures.size(), 1);
        QVERIFY(r.pictures.first().t < 0.05);
        int position = -1;
        preview.GetProgress(position);
        QCOMPARE(position, 0);
        // Leaves only the answers to the two seeks below to be counted.
        r.cookies.clear();
        r.picturesAtSeek.clear();
    }
    // Two asked at once are both answered, by the one seek that follows.
    QVERIFY(preview.SeekPosWithCookie(1, &first));
    QVERIFY(preview.SeekPosWithCookie(1, &second));
    // Sought before any run, the position has to be kept until this start, which then opens at
    // second 1 instead of 0.
    if (whileIdle)
        QVERIFY(preview.PauseAfterPlay());

    QTRY_COMPARE(r.cookies.size(), 2);
    QCOMPARE(r.cookies, (QList<void*> { &first, &second }));
    // The count stored with the answer is the index of the first picture after it, so this waits
    // until that picture exists.
    QTRY_VERIFY(r.pictures.size() > r.picturesAtSeek.first());
    // A picture from 0.8 s on before the answer would mean the player saw the target before it was
    // told the seek was done.
    for (int i = 0; i < r.picturesAtSeek.first(); ++i)
        QVERIFY2(r.pictures[i].t < 0.8, "no picture of the target before its answer");
    const Recorder::Picture& at = r.pictures[r.picturesAtSeek.first()];
    // Pictures rarely start exactly at the second asked for, so a little room is left on both
    // sides of 1.0.
    QVERIFY2(at.t >= 0.8 && at.t < 1.1, qPrintable(QString::number(at.t)));
    QVERIFY(r.progress.contains(1));
    int position = -1;
    // Neither seeking nor the new picture ends the pause, and the position is that of the target.
    QCOMPARE(preview.GetProgress(position), QFFPreviewWrapper::PreviewPaused);
    QCOMPARE(position, 1);
}

void TestPreview::stepShowsTheNextPicture()
{
    auto input = loadedInput(fixture("h264_aac.mp4"));
    QFFPreviewWrapper preview;
    Recorder r(&preview);
    QVERIFY(initPreview(preview, *input));
    QVERIFY(preview.PauseAfterPlay());
    QVERIFY(r.waitForPictures(1));
    QVERIFY(r.waitFor("paused"));
    for (int i = 0; i < 6; ++i) { // past the pictures decoded ahead
        const int before = r.pictures.size();
        QVERIFY(preview.SeekNext());
        QVERIFY(r.waitForPictures(before + 1));
        // One picture further each time, 1/25 s = 0.04. QCOMPARE compares doubles with a small
        // tolerance, so the sum needs no rounding.
        QCOMPARE(r.pictures.last().t, r.pictures[before - 1].t + 0.04);
    }
    QCOMPARE(preview.cxPreviewState(), QFFPreviewWrapper::PreviewPaused);

    // Stepping a playing preview pauses it first.
    QVERIFY(preview.Play());
    QVERIFY(preview.SeekNext());
    // The second pause is counted right after the call, so SeekNext must report it before it
    // returns.
    QCOMPARE(r.count("paused"), 2);
    QCOMPARE(preview.cxPreviewState(), QFFPreviewWrapper::PreviewPaused);
}

void TestPreview::stopReportsAtOnceAndDeleteIsSafe_data()
{
    QTest::addColumn<bool>("paused");
    QTest::newRow("playing") << false;
    QTest::newRow("paused") << true;
}

void TestPreview::stopReportsAtOnceAndDeleteIsSafe()
{
    QFETCH(bool, paused);
    auto input = loadedInput(fixture("h264_aac.mp4"));
    // On the heap, so that it can be deleted while the Recorder still listens for late reports.
    auto* preview = new QFFPreviewWrapper;
    Recorder r(preview);
    QVERIFY(initPreview(*preview, *input));
    QVERIFY(preview->Play());
    QVERIFY(r.waitForPictures(3));
    if (paused)
        QVERIFY(preview->Pause());
    QVERIFY(preview->Stop());
    // No wait before this: Stop has to report from inside the call.
    QCOMPARE(r.events.last(), QStringLiteral("stopped"));
    QCOMPARE(preview->cxPreviewState(), QFFPreviewWrapper::PreviewIdle);
    QVERIFY(!preview->Stop()); // nothing runs: no second report
    // The summary of the run must also have arrived by the time Stop returns.
    QVERIFY(r.log.contains("pictures shown"));
    delete preview;
    // Lets whatever the deleted preview left in the event loop come out; the stop count must stay
    // at one.
    QTest::qWait(200);
    QCOMPARE(r.count("stopped"), 1);

    // Deleted while it plays, without a Stop: quiet and safe.
    QFFPreviewWrapper* other = new QFFPreviewWrapper;
    QVERIFY(initPreview(*other, *input));
    QVERIFY(other->Play());
    QTest::qWait(100);
    // Nothing is compared here. The test passes when neither the delete nor the events handled
    // after it crash.
    delete other;
    QTest::qWait(100);
}

using Change = std::function<void(QFFPreviewWrapper&, const QString& folder)>;
using Check = std::function<bool(const QImage& before, const QImage& after)>;
// Qt Test keeps its columns as QVariant, which takes a std::function only once its type is
// declared.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Check)

void TestPreview::changesWhilePausedRedraw_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<Check>("check");

    // The first field is the brightness. Thirty grey levels are far more than a repeated rendering
    // could differ by.
    QTest::newRow("brighter") << Change([](QFFPreviewWrapper& p, const QString&) {
        CIEffect effect { 100.0, 0.0, 0.0, 0.0, 256, 0 };
        p.SetEffect(&effect);
    }) << Check([](const QImage& before, const QImage& after) { return meanLuma(after) > meanLuma(before) + 30; });

    // The top left quarter of the picture, stretched over the frame.
    QTest::newRow("crop") << Change([](QFFPreviewWrapper& p, const QString&) {
        // Given in source pixels: 160x120 is a quarter of the 320x240 picture.
        CICrop crop { { 0 }, { 0 }, 160, 120 };
        p.SetCropAndZoom(&crop, 0);
    }) << Check([](const QImage& before, const QImage& after) {
        // The same quarter of the 160x120 rendering is 80x60, enlarged here for comparison. The
        // result must be close to it and also far from the uncropped picture, so a crop that was
        // ignored fails.
        const QImage quarter = before.copy(0, 0, 80, 60).scaled(before.size());
        return after.size() == before.size() && meanDifference(after, quarter) < 20
               && meanDifference(after, before) > 20;
    });

    QTest::newRow("watermark") << Change([](QFFPreviewWrapper& p, const QString& folder) {
        QImage red(40, 30, QImage::Format_ARGB32);
        red.fill(Qt::red);
        const QString path = folder + "/red.png";
        red.save(path);
        // Covers x 20 to 59 and y 10 to 39 of the rendered picture, so the pixel at (40, 25) below
        // is its middle and (100, 80) lies well outside. The image is saved first, so the file
        // exists when the mark is set.
        AVWaterMark mark { MgWatermarkPaths::intern(path.toUtf8()), { 20 }, { 10 }, 40, 30, 0 };
        p.SetWaterMark(&mark);
    }) << Check([](const QImage&, const QImage& after) {
        const QColor inside = after.pixelColor(40, 25);
        const QColor outside = after.pixelColor(100, 80);
        return inside.red() > 200 && inside.green() < 60 && inside.blue() < 60 && outside != inside;
    });

    // Two views next to each other double the width: 160x120 becomes 320x120.
    QTest::newRow("side by side") << Change([](QFFPreviewWrapper& p, const QString&) {
        AVVideo3D stereo { 0, 0, 0, 1, 0, 0 };
        p.SetV3D(&stereo);
    }) << Check([](const QImage& before, const QImage& after) {
        return after.size() == QSize(2 * before.width(), before.height());
    });
}

void TestPreview::changesWhilePausedRedraw()
{
    QFETCH(Change, change);
    QFETCH(Check, check);
    QTemporaryDir folder;
    auto input = loadedInput(fixture("h264_aac.mp4"));
    QFFPreviewWrapper preview;
    Recorder r(&preview);
    QVERIFY(pausedOnTheFirstPicture(preview, r, *input));
    QTest::qWait(50);
    // Counted after a short wait, so a picture still on its way is not mistaken for the redrawn
    // one.
    const int shown = r.pictures.size();
    const QImage before = r.pictures.last().image;

    change(preview, folder.path());
    QVERIFY(r.waitForPictures(shown + 1));
    const Recorder::Picture& after = r.pictures.last();
    // An equal time shows that the pause did not move on by a picture to show the change.
    QCOMPARE(after.t, r.pictures[shown - 1].t); // the same picture, made again
    QVERIFY(check(before, after.image));
    QCOMPARE(preview.cxPreviewState(), QFFPreviewWrapper::PreviewPaused);

    // The change holds for the pictures that follow.
    QVERIFY(preview.SeekNext());
    QVERIFY(r.waitForPictures(shown + 2));
    QVERIFY(check(before, r.pictures.last().image));
}

using Effect = std::function<CIEffect(int change)>;
Q_DECLARE_METATYPE(Effect)

void TestPreview::pausedChangesRenderOnce_data()
{
    // Makes the settings of the change with the given number, counted from 0. An empty function
    // stands for the crop, which is set by another call.
    QTest::addColumn<Effect>("effect");
    // Two for the colour effects: one graph for the untouched first picture, and one when the
    // first change brings the filters in. Later changes must add none.
    QTest::addColumn<int>("builds"); // filter graphs for the first picture and all the changes
    QTest::addColumn<Check>("check"); // of each picture against the one before

    // The colour effects reach the running graph once it has them.
    QTest::newRow("brightness") << Effect([](int i) { return CIEffect { 20.0 * (i + 1), 0, 0, 0, 256, 0 }; }) << 2
                                << Check([](const QImage& before, const QImage& after) {
                                       return meanLuma(after) > meanLuma(before) + 3;
                                   });
    QTest::newRow("hue") << Effect([](int i) { return CIEffect { 0, 0, 15.0 * (i + 1), 0, 256, 0 }; }) << 2
                         << Check([](const QImage& before, const QImage& after) {
                                // A turned hue changes the colours but should leave the brightness
                                // about where it was, so both are checked.
                                return meanColourDifference(after, before) > 1 && qAbs(meanLuma(after) - meanLuma(before)) < 8;
                            });
    QTest::newRow("contrast and saturation")
        << Effect([](int i) { return CIEffect { 0, -15.0 * (i + 1), 0, -15.0 * (i + 1), 256, 0 }; }) << 2
        << Check([](const QImage& before, const QImage& after) { return meanColourDifference(after, before) > 1; });
    // Back to neutral and out again: the filters stay in the graph.
    QTest::newRow("to neutral and back")
        << Effect([](int i) { return CIEffect { i % 2 ? 0.0 : 60.0, 0, 0, 0, 256, 0 }; }) << 2
        << Check([](const QImage& before, const QImage& after) { return meanDifference(after, before) > 10; });
    // A change of shape cannot be told to the running graph: one build each.
    QTest::newRow("crop") << Effect(nullptr) << 6 << Check([](const QImage& before, const QImage& after) {
        return meanDifference(after, before) > 1;
    });
}

void TestPreview::pausedChangesRenderOnce()
{
    QFETCH(Effect, effect);
    QFETCH(int, builds);
    QFETCH(Check, check);
    auto input = loadedInput(fixture("h264_aac.mp4"));
    QFFPreviewWrapper preview;
    Recorder r(&preview);
    QVERIFY(pausedOnTheFirstPicture(preview, r, *input));
    // Without queued pictures the test could not tell a redraw of the shown one from a rendering
    // of the next.
    QTest::qWait(150); // the pictures after it are decoded and queued
    const QImage first = r.pictures.last().image;

    const int changes = 5;
    for (int i = 0; i < changes; ++i) {
        const int shown = r.pictures.size();
        if (effect) {
            const CIEffect e = effect(i);
            preview.SetEffect(&e);
        } else {
            // Shrinks evenly towards the centre and keeps 4:3: the first crop is 304x228 at (8,
            // 6), the fifth 240x180 at (40, 30).
            CICrop crop { { 8 * (i + 1) }, { 6 * (i + 1) }, 320 - 16 * (i + 1), 240 - 12 * (i + 1) };
            preview.SetCropAndZoom(&crop, 0);
        }
        QVERIFY(r.waitForPictures(shown + 1));
        QCOMPARE(r.pictures.last().t, r.pictures.first().t);
        // Measured against the picture just before, so every step must have its own visible
        // effect. A failure prints the number of the change.
        QVERIFY2(check(r.pictures[shown - 1].image, r.pictures.last().image), qPrintable(QString::number(i)));
    }
    QTest::qWait(100);
    // One first picture and five redraws, six in all; a change drawn twice would show here after
    // the wait.
    QCOMPARE(r.pictures.size(), 1 + changes);
    // The counts are logged when the run ends, so they can be read only after this.
    QVERIFY(preview.Stop());
    int renders = 0, built = 0;
    QVERIFY2(renderCounts(r.log, &renders, &built), qPrintable(r.log));
    // The picture on show only, once a change: never the next one waiting.
    QCOMPARE(renders, 1 + changes);
    QCOMPARE(built, builds);
    // Changes 0, 2 and 4 set brightness 60 and changes 1 and 3 set 0. Picture 2 comes from change
    // 1, so it must look like the untouched first picture although the filters are still in the
    // graph.
    if (QTest::currentDataTag() == QLatin1String("to neutral and back"))
        QVERIFY(meanDifference(r.pictures[2].image, first) < 1);
}

void TestPreview::seeksAndStopReachABlockedReader()
{
    auto input = loadedInput(fixture("h264_aac.mp4"));
    QFFPreviewWrapper preview;
    Recorder r(&preview);
    QVERIFY(pausedOnTheFirstPicture(preview, r, *input));
    // Paused, the queue fills and the reader waits in it for room.
    QTest::qWait(200);
    QCOMPARE(r.pictures.size(), 1);

    // Seeks in a row: each is answered, and the last one's picture is shown.
    int a = 0, b = 0, c = 0;
    // The targets go 1, 0, 1 without a wait between them, so each new seek can meet one that is
    // still under way.
    QVERIFY(preview.SeekPosWithCookie(1, &a));
    QVERIFY(preview.SeekPosWithCookie(0, &b));
    QVERIFY(preview.SeekPosWithCookie(1, &c));
    QTRY_COMPARE(r.cookies.size(), 3);
    // Counts from the third answer; pictures shown for the earlier seeks do not satisfy it.
    QTRY_VERIFY(r.pictures.size() > r.picturesAtSeek.last());
    QTest::qWait(100);
    const double t = r.pictures.last().t;
    // Near second 1, the last target. A picture near 0 would belong to the seek in the middle.
    QVERIFY2(t >= 0.95 && t < 1.1, qPrintable(QString::number(t)));
    QCOMPARE(preview.cxPreviewState(), QFFPreviewWrapper::PreviewPaused);

    // A step after the seek goes on from its picture.
    const int shown = r.pictures.size();
    QVERIFY(preview.SeekNext());
    QVERIFY(r.waitForPictures(shown + 1));
    // Pictures queued before the seeks must be gone, or the step would show one of those instead.
    QCOMPARE(r.pictures.last().t, t + 0.04);

    // The stop does not wait for the queue to drain.
    QTest::qWait(200);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(preview.Stop());
    QCOMPARE(r.events.last(), QStringLiteral("stopped"));
    // A generous limit for slow machines; it is meant to catch a stop that hangs, not to measure
    // speed.
    QVERIFY2(timer.elapsed() < 5000, "the stop waited for the reader");
}

void TestPreview::keepsTheLastPicture()
{
    QFFPreviewWrapper preview;
    Recorder r(&preview);
    auto input = shortSection();
    QVERIFY(initPreview(preview, *input) && preview.Play());
    QVERIFY(r.waitFor("stopped") && !r.pictures.isEmpty());
    // A copy, since the list grows below and a reference into it could become invalid.
    const Recorder::Picture last = r.pictures.last();
    QVERIFY(meanLuma(last.image) > 20);
    // Played to the end, the picture stays.
    QImage kept;
    // The run is over, yet the picture can still be fetched, so a viewer can repaint itself at any
    // time.
    QVERIFY(preview.retrieveOutputRender(kept));
    QCOMPARE(kept, last.image);

    // A new size (the viewer was resized): the same picture, made for it, at once.
    const int before = r.pictures.size();
    // No Play follows: Init alone must redraw the kept picture when the source is the same and
    // only the size differs.
    QVERIFY(preview.Init(false, QSize(), QSize(320, 240), QSize(320, 240), false, 0, input.get()));
    QVERIFY(r.waitForPictures(before + 1));
    const Recorder::Picture again = r.pictures.last();
    QCOMPARE(again.t, last.t);
    QCOMPARE(again.image.size(), QSize(320, 240));
    // Brought back to the old size for comparison. Scaling up and down again softens edges, hence
    // a small tolerance instead of equality.
    QVERIFY(meanDifference(again.image.scaled(RenderHint, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), last.image)
            < 8);
    QVERIFY(preview.retrieveOutputRender(kept));
    QCOMPARE(kept, again.image);
    QCOMPARE(preview.cxPreviewState(), QFFPreviewWrapper::PreviewIdle);

    // With the edits of the new Init.
    input->editFlags |= EditEffect;
    input->effect.brightness = 100.0;
    // Goes back to the first size as well, so the brightness can be compared directly with the
    // first run's picture.
    QVERIFY(initPreview(preview, *input));
    QVERIFY(r.waitForPictures(before + 2));
    QVERIFY(meanLuma(r.pictures.last().image) > meanLuma(last.image) + 30);

    // Another source has no picture to keep.
    auto other = loadedInput(fixture("h264_aac.mp4"));
    // The file is a different one, so the old picture must neither be redrawn nor be handed out
    // any more.
    QVERIFY(initPreview(preview, *other));
    QTest::qWait(100);
    QCOMPARE(r.pictures.size(), before + 2);
    QVERIFY(!preview.retrieveOutputRender(kept));
}

void TestPreview::sourcePicturesFollowTheSource()
{
    auto input = loadedInput(fixture("h264_aac.mp4"));
    QFFPreviewWrapper preview;
    Recorder r(&preview);
    QVERIFY(initPreview(preview, *input, true));
    QVERIFY(preview.PauseAfterPlay());
    QVERIFY(r.waitForPictures(1));
    // The source's picture arrives as a signal of its own, so it is awaited separately from the
    // rendered one.
    QTRY_COMPARE(r.originals.size(), 1);
    QCOMPARE(r.originals.first().image.size(), QSize(80, 60));
    QCOMPARE(r.originals.first().t, r.pictures.first().t);

    // Edits change the rendered picture, never the source's.
    const QImage source = r.originals.first().image;
    CIEffect effect { -100.0, 0.0, 0.0, 0.0, 256, 0 };
    preview.SetEffect(&effect);
    // The redraw reports the source's picture again as well; it has to be identical, not just
    // similar.
    QTRY_COMPARE(r.originals.size(), 2);
    QCOMPARE(r.originals.last().image, source);
    // Makes sure the effect did reach the rendered picture, or the equality above would prove
    // nothing.
    QVERIFY(meanLuma(r.pictures.last().image) < meanLuma(r.pictures.first().image) - 30);
}

void TestPreview::snapshotKeepsTheSourceResolution()
{
    auto input = loadedInput(fixture("h264_aac.mp4"));
    QFFPreviewWrapper preview;
    Recorder r(&preview);
    QVERIFY(!preview.Snap()); // nothing is on show
    QVERIFY(initPreview(preview, *input));
    QVERIFY(preview.PauseAfterPlay());
    QVERIFY(r.waitForPictures(1));
    QVERIFY(preview.Snap());
    QTRY_COMPARE(r.snapshots.size(), 1);
    const QImage snap = r.snapshots.first().image;
    // The size of the file, not the 160x120 the preview renders for the screen.
    QCOMPARE(snap.size(), QSize(320, 240));
    QCOMPARE(r.snapshots.first().t, r.pictures.last().t);
    // The same picture as on screen, at its own resolution.
    const QImage small = snap.scaled(RenderHint, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Only the mean brightness is compared, because the two pictures were scaled by different
    // means.
    QVERIFY(qAbs(meanLuma(small) - meanLuma(r.pictures.last().image)) < 8);

    auto sound = loadedInput(fixture("tone.mp3"));
    QVERIFY(initPreview(preview, *sound));
    QVERIFY(preview.Play());
    // The run is playing, but a sound has no picture to take.
    QVERIFY(!preview.Snap());
}

void TestPreview::playsAgainAfterTheEnd()
{
    auto input = shortSection();
    QFFPreviewWrapper preview;
    Recorder r(&preview);
    QVERIFY(initPreview(preview, *input));
    QVERIFY(preview.Play());
    QVERIFY(r.waitFor("stopped"));
    const int firstRun = r.pictures.size();
    // Enough pictures to show that the first run went through its section and not just its
    // opening.
    QVERIFY(firstRun > 5);

    // No new Init: the next run starts at the section start again.
    QVERIFY(preview.PauseAfterPlay());
    QVERIFY(r.waitFor("paused"));
    QVERIFY(r.waitForPictures(firstRun + 1));
    // The index firstRun is the first picture of the second run. It has to be near 1.0, the trim
    // start, not near 1.6 where the first run ended.
    QVERIFY(qAbs(r.pictures[firstRun].t - 1.0) < 0.05);
    QCOMPARE(r.count("started"), 2);
}

void TestPreview::failedInitReportsAStopWithError_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("not media") << fixture("garbage.mp4");
    QTest::newRow("missing") << fixture("no-such-file.mp4");
    // Has no file: the test passes a null record to Init for it.
    QTest::newRow("no record") << QString();
}

void TestPreview::failedInitReportsAStopWithError()
{
    QFETCH(QString, file);
    QFFPreviewWrapper preview;
    Recorder r(&preview);
    auto input = loadedInput(file.isEmpty() ? fixture("h264_aac.mp4") : file);
    // A file that is missing or not media is refused here already, and the log then names it.
    QVERIFY(!preview.Init(false, QSize(), RenderHint, QSize(320, 240), false, 0, file.isEmpty() ? nullptr : input.get()));
    if (!file.isEmpty())
        QVERIFY2(r.log.contains(QFileInfo(file).fileName()), qPrintable(r.log));

    // Play must fail as well, and the error reaches the player later as a stop, with no "started"
    // before it.
    QVERIFY(!preview.Play());
    QCOMPARE(r.count("stopped-error"), 0); // reported through the event loop, not inside Play
    QVERIFY(r.waitFor("stopped-error"));
    QTest::qWait(100);
    QCOMPARE(r.events, QStringList { "stopped-error" });
    QCOMPARE(preview.cxPreviewState(), QFFPreviewWrapper::PreviewIdle);

    // A good record afterwards plays normally on the same object.
    auto good = loadedInput(fixture("video_only.avi"));
    // The failure must leave nothing behind that hinders a later Init. The error count stays at
    // one through the good run.
    QVERIFY(initPreview(preview, *good));
    QVERIFY(preview.Play());
    QVERIFY(r.waitFor("stopped"));
    QCOMPARE(r.count("stopped-error"), 1);
}

void TestPreview::recordIsReadDuringTheCallOnly()
{
    QTemporaryDir folder;
    QImage red(40, 30, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(folder.path() + "/red.png"));

    auto input = loadedInput(fixture("h264_aac.mp4"));
    input->watermark = AVWaterMark { MgWatermarkPaths::intern((folder.path() + "/red.png").toUtf8()), { 20 }, { 10 }, 40, 30, 0 };
    input->trimStart = 1.0;
    QFFPreviewWrapper preview;
    Recorder r(&preview);
    QVERIFY(initPreview(preview, *input));
    // The caller puts its record back (or drops it) right after the call.
    std::memset(static_cast<void*>(input.get()), 0xff, sizeof(CIInput));
    input.reset();

    QVERIFY(preview.PauseAfterPlay());
    QVERIFY(r.waitForPictures(1));
    const Recorder::Picture& first = r.pictures.first();
    // The trim start of 1.0 less one picture of 0.04: the run still uses the value from before the
    // overwrite.
    QVERIFY(first.t >= 0.96);
    // The middle of the mark is red, so the watermark was also taken over during Init.
    QVERIFY(first.image.pixelColor(40, 25).red() > 200 && first.image.pixelColor(40, 25).green() < 60);
}

void TestPreview::soundClockPacesThePictures()
{
    StandInAudio standIn;
    auto input = loadedInput(fixture("h264_aac.mp4"));
    QFFPreviewWrapper preview;
    Recorder r(&preview);
    QVERIFY(initPreview(preview, *input));
    QVERIFY(preview.Play());
    // Set once the run has opened its output. The loop below calls through it, so it must not be
    // null.
    QVERIFY(StandInAudioOut::current);
    QVERIFY(r.log.isEmpty() || !r.log.contains("system clock"));
    QVERIFY(r.waitForPictures(1));

    // Nothing heard yet: the pictures wait, however long.
    QTest::qWait(500);
    QCOMPARE(r.pictures.size(), 1);

    // They follow the sound as it is heard, never running ahead of it by more
    // than the clock's allowance between two reads of the output.
    double heard = 0.0;
    QElapsedTimer timer;
    timer.start();
    int checked = 0;
    while (heard < 1.0 && timer.elapsed() < 20000) {
        // Takes the next 0.02 s from the output and adds the length that play() reports as heard,
        // which then serves as the test's own clock.
        heard += StandInAudioOut::current->play(0.02);
        QTest::qWait(5);
        // checked lives outside the loop, so each picture is compared once, with the sound heard
        // when it was found. One at 0.80 s needs at least 0.55 s of sound.
        for (; checked < r.pictures.size(); ++checked)
            QVERIFY2(r.pictures[checked].t <= heard + 0.25, qPrintable(QString("%1 > %2").arg(r.pictures[checked].t).arg(heard)));
    }
    QVERIFY(heard >= 1.0);
    QTRY_VERIFY(r.pictures.last().t >= 0.9);

    // Silence from the output halts them again.
    QTest::qWait(500);
    for (; checked < r.pictures.size(); ++checked)
        QVERIFY(r.pictures[checked].t <= heard + 0.25);
    // Running out of heard sound is a wait, not the end of the run.
    QCOMPARE(r.count("stopped"), 0);

    QVERIFY(preview.Stop());
}

void TestPreview::soundFromASeparateFile()
{
    StandInAudio standIn;
    auto input = loadedInput(fixture("video_only.avi"));
    auto sound = loadedInput(fixture("tone.mp3"));
    input->hasTitleTracks = 1;
    input->titleTrackCount = 1;
    // With title tracks present the number selects one of them; 0 is the first, filled in just
    // below.
    input->audioStream = 0;
    // The path is a fixed array, copied whole together with its terminator.
    std::memcpy(input->titleTracks[0].path, sound->path, sizeof sound->path);
    QFFPreviewWrapper preview;
    Recorder r(&preview);
    QVERIFY(initPreview(preview, *input));
    QVERIFY(preview.Play());
    QVERIFY(StandInAudioOut::current);

    // The pictures move as the other file's sound is heard.
    double heard = 0.0;
    QElapsedTimer timer;
    timer.start();
    // The video has no sound of its own, so its pictures can reach 1.0 s only if the track's sound
    // drives them. The time limit ends the loop should they stand still.
    while ((r.pictures.isEmpty() || r.pictures.last().t < 1.0) && timer.elapsed() < 20000) {
        heard += StandInAudioOut::current->play(0.02);
        QTest::qWait(5);
    }
    QVERIFY(!r.pictures.isEmpty() && r.pictures.last().t >= 1.0);
    QVERIFY(r.pictures.last().t <= heard + 0.25);
    QVERIFY(preview.Stop());
}

void TestPreview::showsRotatedSourcesUpright_data()
{
    QTest::addColumn<int>("angle");
    QTest::addColumn<QRect>("area"); // of the picture in the 160x120 render
    QTest::addColumn<QString>("corner"); // where the coded top left is shown
    // A 16:9 picture turned upright is 9:16: 120 high and 120 * 9 / 16 = 67.5, so 68 wide. Centred
    // in 160, it starts at (160 - 68) / 2 = 46.
    QTest::newRow("90") << 90 << QRect(46, 0, 68, 120) << "top right";
    // Upside down it keeps 16:9: 160 wide, 90 high, with (120 - 90) / 2 = 15 lines above and
    // below.
    QTest::newRow("180") << 180 << QRect(0, 15, 160, 90) << "bottom right";
    QTest::newRow("270") << 270 << QRect(46, 0, 68, 120) << "bottom left";
}

void TestPreview::showsRotatedSourcesUpright()
{
    QFETCH(int, angle);
    QFETCH(QRect, area);
    QFETCH(QString, corner);
    StandInAudio standIn;
    auto input = loadedInput(fixture(QStringLiteral("rotate_%1.mp4").arg(angle).toUtf8().constData()));
    QFFPreviewWrapper preview;
    Recorder r(&preview);
    QVERIFY(initPreview(preview, *input, true));
    QVERIFY(preview.Play());
    QVERIFY(r.waitForPictures(1));
    preview.Stop();
    const QImage picture = r.pictures.first().image;
    QCOMPARE(picture.size(), RenderHint);
    // Looks only inside the area, so the borders beside the picture cannot be taken for a corner.
    QCOMPARE(markedCorner(picture, area), corner);
    // The source pictures are upright too.
    QVERIFY(!r.originals.isEmpty());
    QCOMPARE(markedCorner(r.originals.first().image.convertToFormat(QImage::Format_RGB32)), corner);
}

void TestPreview::takesTheStreamsTheConversionTakes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("video");
    QTest::addColumn<QString>("audio");
    // multi.mkv: #0 h264, #1 aac, #2 ac3, #3 subtitles.
    QTest::newRow("first audio") << "multi.mkv"
                                 << ""
                                 << "video stream #0"
                                 << "audio stream #1";
    QTest::newRow("second audio") << "multi.mkv"
                                  << "audio 2"
                                  << "video stream #0"
                                  << "audio stream #2";
    // A chosen stream that is not there gives silence; neither side may fall back to the first
    // audio stream.
    QTest::newRow("chosen stream missing") << "multi.mkv"
                                           << "audio 7"
                                           << "video stream #0"
                                           << "no audio";
    QTest::newRow("No Audio") << "multi.mkv"
                              << "audio -1"
                              << "video stream #0"
                              << "no audio";
    QTest::newRow("a subtitle stream is no audio") << "multi.mkv"
                                                   << "audio 3"
                                                   << "video stream #0"
                                                   << "no audio";
    // The record calls the cover picture a video, but both sides have to leave it out and keep the
    // sound.
    QTest::newRow("cover art named as the video") << "tone_cover.mp3"
                                                  << "cover"
                                                  << "no video"
                                                  << "audio stream #0";
    QTest::newRow("title track") << "video_only.avi"
                                 << "title"
                                 << "video stream #0"
                                 << "audio stream #0 from";
    // Only one track is given, so number 3 does not exist and the result is again no audio.
    QTest::newRow("title track missing") << "video_only.avi"
                                         << "title 3"
                                         << "video stream #0"
                                         << "no audio";
}

void TestPreview::takesTheStreamsTheConversionTakes()
{
    QFETCH(QString, file);
    QFETCH(QString, change);
    QFETCH(QString, video);
    QFETCH(QString, audio);
    StandInAudio standIn;
    auto input = loadedInput(fixture(file.toUtf8().constData()));
    // Skips the six characters of "audio ", so "audio 2" gives 2 and "audio -1" gives -1.
    if (change.startsWith("audio "))
        input->audioStream = change.mid(6).toInt();
    // Fills in what a caller would that mistakes the cover for a video: stream 1, one video,
    // 64x64.
    if (change == "cover") {
        input->videoStream = 1;
        input->mediaInfo.video_count = 1;
        input->mediaInfo.width = 64;
        input->mediaInfo.height = 64;
    }
    if (change.startsWith("title")) {
        auto sound = loadedInput(fixture("tone.mp3"));
        input->hasTitleTracks = 1;
        input->titleTrackCount = 1;
        input->audioStream = change == "title" ? 0 : 3;
        std::memcpy(input->titleTracks[0].path, sound->path, sizeof sound->path);
        // The conversion is given the same record, so the track carries its media information as
        // well as its path.
        std::memcpy(static_cast<void*>(&input->titleTracks[0].mediaInfo), &sound->mediaInfo, sizeof sound->mediaInfo);
    }

    // Outlives the block below, so the preview and its Recorder are gone before the conversion
    // starts.
    QString previewed;
    {
        QFFPreviewWrapper preview;
        Recorder r(&preview);
        QVERIFY(initPreview(preview, *input));
        QVERIFY(preview.Play());
        QElapsedTimer timer;
        timer.start();
        // Waits for the line about the source, which need not be in the log yet when Play returns.
        // Stopping earlier could leave nothing to compare.
        while (!r.log.contains("preview: ") && timer.elapsed() < 10000)
            QTest::qWait(10);
        preview.Stop(); // it may have played to its end already
        previewed = r.log;
    }
    QTemporaryDir folder;
    const QString target = folder.filePath("streams.mkv");
    // Converts the very record the preview was given, so a difference in the streams comes from
    // the engine, not from the input.
    const convtest::Run run = convtest::convert(convtest::outputFor(target, "matroska"), { *input }, 2);
    QVERIFY2(!run.error && run.stops == 1, qPrintable(run.log));

    // The streams each one names on its line about the source.
    auto streams = [](const QString& log, const QString& lineStart) {
        // Takes the rest of one line only, so streams named elsewhere in the log do not count.
        const QRegularExpression lineRe(lineStart + "[^\\n]*");
        const QString line = lineRe.match(log).captured(0);
        const QRegularExpressionMatch v = QRegularExpression("video stream #\\d+").match(line);
        // The optional part stays within the same clause, as it may cross neither a semicolon nor
        // a line end.
        const QRegularExpressionMatch a = QRegularExpression("audio stream #\\d+( [^;\\n]*from)?").match(line);
        QString audio = a.hasMatch() ? a.captured(0) : QString("no audio");
        // Keeps the first three words and puts " from" back, so "audio stream #0 (mp3) from"
        // becomes "audio stream #0 from" and the table need not repeat the details.
        if (audio.contains(" from"))
            audio = audio.section(' ', 0, 2) + " from";
        return (v.hasMatch() ? v.captured(0) : QString("no video")) + "; " + audio;
    };
    // Both logs are held to the same expected text, such as "video stream #0; audio stream #1", so
    // the two can agree only by being right.
    QCOMPARE(streams(previewed, "preview: (?:video stream|no video)"), video + "; " + audio);
    QCOMPARE(streams(run.log, "input 1: "), video + "; " + audio);
}

// Provides an event loop without a display, which the queued signals and waits need; QImage works
// without a GUI application.
QTEST_GUILESS_MAIN(TestPreview)
#include "tst_preview.moc"
