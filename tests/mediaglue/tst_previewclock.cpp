// The preview's sound timeline and clock: what the pictures are timed by.

#include "audioring.h"
#include "playbackclock.h"

#include <QTest>

#include <thread>

namespace {

constexpr int Rate = 1000; // one frame of 4 bytes a millisecond keeps the sums readable
constexpr int BytesPerSecond = Rate * 4;

QByteArray samples(int frames, char value)
{
    return QByteArray(frames * 4, value);
}

} // namespace

class TestPreviewClock : public QObject
{
    Q_OBJECT

private slots:
    void ringFitsSoundToItsTimeline_data();
    void ringFitsSoundToItsTimeline();
    void ringWaitsWhenFullAndDiscardsStaleSound();
    void clockFollowsTheSound();
    void steadyClockRunsAndStandsStill();
};

void TestPreviewClock::ringFitsSoundToItsTimeline_data()
{
    QTest::addColumn<double>("origin");
    QTest::addColumn<double>("at");
    QTest::addColumn<int>("silentBytes");
    QTest::addColumn<int>("droppedBytes");

    QTest::newRow("in place") << 1.0 << 1.0 << 0 << 0;
    QTest::newRow("jitter is no gap") << 1.0 << 1.02 << 0 << 0;
    QTest::newRow("gap becomes silence") << 1.0 << 1.1 << 400 << 0;
    // Sound from before a seek target is cut to it.
    QTest::newRow("overlap is dropped") << 1.0 << 0.9 << 0 << 400;
    QTest::newRow("a jump is not played as silence") << 1.0 << 9.0 << 0 << 0;
}

void TestPreviewClock::ringFitsSoundToItsTimeline()
{
    QFETCH(double, origin);
    QFETCH(double, at);
    QFETCH(int, silentBytes);
    QFETCH(int, droppedBytes);

    mg::AudioRing ring;
    ring.configure(Rate, 2, 1.0);
    ring.reset(origin);
    const QByteArray sound = samples(200, 0x11);
    qint64 taken = 0;
    double t = at;
    for (int guard = 0; taken < sound.size() && guard < 10; ++guard) {
        const qint64 n = ring.write(sound.constData() + taken, sound.size() - taken, t);
        taken += n;
        t += double(n) / BytesPerSecond;
    }
    QCOMPARE(taken, qint64(sound.size()));

    QByteArray out(BytesPerSecond, '\0');
    double first = -1;
    const qint64 n = ring.read(out.data(), out.size(), &first);
    QCOMPARE(first, origin);
    QCOMPARE(n, qint64(silentBytes + sound.size() - droppedBytes));
    QCOMPARE(out.left(silentBytes), QByteArray(silentBytes, '\0'));
    QCOMPARE(out.mid(silentBytes, int(n) - silentBytes), QByteArray(int(n) - silentBytes, 0x11));
    // The next sample read is timed right after what was read.
    double next = -1;
    ring.read(out.data(), 4, &next);
    QVERIFY(qAbs(next - (origin + double(n) / BytesPerSecond)) < 1e-9);
}

void TestPreviewClock::ringWaitsWhenFullAndDiscardsStaleSound()
{
    mg::AudioRing ring;
    ring.configure(Rate, 2, 0.5);
    ring.reset(0.0);
    const QByteArray second = samples(Rate, 0x22);
    QCOMPARE(ring.write(second.constData(), second.size(), 0.0), qint64(BytesPerSecond / 2));
    QVERIFY(ring.isFull());
    QCOMPARE(ring.write(second.constData(), second.size(), 0.5), qint64(0));
    QVERIFY(!ring.isDrained());

    // Steps while paused moved the pictures on: the sound before them goes.
    ring.discardBefore(0.3);
    QCOMPARE(ring.usedBytes(), qint64(BytesPerSecond / 5));
    QByteArray out(BytesPerSecond, '\0');
    double t = -1;
    ring.read(out.data(), 4, &t);
    QCOMPARE(t, 0.3);
    // Past everything buffered, the timeline starts again there.
    ring.discardBefore(2.0);
    QCOMPARE(ring.usedBytes(), qint64(0));
    ring.read(out.data(), 4, &t);
    QCOMPARE(t, 2.0);
    ring.setInputEnded(true);
    QVERIFY(ring.isDrained());
    ring.reset(0.0);
    QVERIFY(!ring.isDrained());
}

void TestPreviewClock::clockFollowsTheSound()
{
    mg::PlaybackClock clock;
    clock.setAudioMaster(true);
    clock.reset(2.0);
    clock.resume();
    // Until the output reports a sample heard, the clock waits for it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    QCOMPARE(clock.now(), 2.0);

    clock.audioHeard(3.0);
    QVERIFY(clock.now() >= 3.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // It runs on between reads only by its allowance.
    QVERIFY(clock.now() <= 3.0 + mg::PlaybackClock::AudioSlack + 1e-9);
    QVERIFY(clock.now() > 3.0);

    // Heard while paused does not move a clock that stands still.
    clock.pause();
    const double paused = clock.now();
    clock.audioHeard(7.0);
    QCOMPARE(clock.now(), paused);
    clock.resume();

    // With the sound used up it runs by itself, and so it does when the output fails.
    clock.audioHeard(4.0);
    clock.audioFinished();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    QVERIFY(clock.now() > 4.0 + mg::PlaybackClock::AudioSlack);
    clock.reset(5.0);
    clock.setAudioMaster(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    QVERIFY(clock.now() > 5.0 + mg::PlaybackClock::AudioSlack / 2);
}

void TestPreviewClock::steadyClockRunsAndStandsStill()
{
    mg::PlaybackClock clock;
    clock.reset(1.0);
    QCOMPARE(clock.now(), 1.0); // not started yet
    clock.resume();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const double running = clock.now();
    QVERIFY(running > 1.0);
    clock.pause();
    const double held = clock.now();
    QVERIFY(held >= running);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    QCOMPARE(clock.now(), held);
    // A seek while paused moves it, and it stays there.
    clock.reset(4.0);
    QCOMPARE(clock.now(), 4.0);
    clock.resume();
    QVERIFY(clock.now() >= 4.0);
}

QTEST_GUILESS_MAIN(TestPreviewClock)
#include "tst_previewclock.moc"
