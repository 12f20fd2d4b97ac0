// The queue between the preview's reader and presenter: its bound on
// pictures, the end mark that always fits, order, dropping what belongs
// to an earlier seek, and its waits: a writer blocks until there is room, a
// reader until there is an item, and a seek, the stop or a message ends them.
// Frames are owned: the sanitizer build sees a leak.
#include "framequeue.h"

#include <QtTest>

#include <atomic>
#include <thread>

using mg::FrameQueue;

namespace {

FrameQueue::Item picture(double t, int serial)
{
    FrameQueue::Item item;
    item.frame = mg::makeFrame();
    item.frame->width = 16;
    item.frame->height = 16;
    item.frame->format = AV_PIX_FMT_GRAY8;
    av_frame_get_buffer(item.frame.get(), 0);
    item.t = t;
    item.serial = serial;
    return item;
}

FrameQueue::Item endMark(double t, int serial, bool error = false)
{
    FrameQueue::Item item;
    item.t = t;
    item.serial = serial;
    item.end = true;
    item.error = error;
    return item;
}

} // namespace

class TestFrameQueue : public QObject
{
    Q_OBJECT
private slots:
    void holdsAtMostItsCapacityOfPictures();
    void dropsWhatAnEarlierSeekQueued();
    void writerWaitsForRoom();
    void seekAndStopReleaseAWaitingWriter();
    void readerWaitsForAnItemOrAMessage();
};

void TestFrameQueue::holdsAtMostItsCapacityOfPictures()
{
    FrameQueue q(3);
    QVERIFY(q.empty() && q.hasRoom());
    for (int i = 0; i < 3; ++i)
        QVERIFY(q.push(picture(i * 0.04, 1)));
    QVERIFY(!q.hasRoom());
    QVERIFY(!q.push(picture(0.12, 1))); // refused, and freed
    QCOMPARE(q.size(), std::size_t(3));
    // The end of the stream never waits for room.
    QVERIFY(q.push(endMark(0.12, 1, true)));
    QCOMPARE(q.size(), std::size_t(4));

    // Oldest first; taking one makes room for one.
    const FrameQueue::Item first = q.pop();
    QVERIFY(first.frame && first.t == 0.0 && !first.end);
    QVERIFY(q.hasRoom());
    FrameQueue::Item next;
    QVERIFY(q.peek(&next) && !next.end && qFuzzyCompare(next.t, 0.04));
    q.pop();
    q.pop();
    const FrameQueue::Item last = q.pop();
    QVERIFY(last.end && last.error && !last.frame);
    QVERIFY(q.empty());

    // A queue of no room still takes one picture.
    FrameQueue tiny(0);
    QCOMPARE(tiny.capacity(), std::size_t(1));
    QVERIFY(tiny.push(picture(0, 1)));
    QVERIFY(!tiny.push(picture(0.04, 1)));
}

void TestFrameQueue::dropsWhatAnEarlierSeekQueued()
{
    FrameQueue q(4);
    q.push(picture(0.0, 1));
    q.push(picture(0.04, 1));
    q.push(endMark(0.08, 1));
    q.push(picture(5.0, 2));
    QCOMPARE(q.dropOtherSerials(2), 3);
    QCOMPARE(q.size(), std::size_t(1));
    FrameQueue::Item front;
    QVERIFY(q.peek(&front));
    QCOMPARE(front.serial, 2);
    QCOMPARE(q.dropOtherSerials(2), 0);
    q.push(picture(5.04, 2));
    q.clear(); // frees what it holds
    QVERIFY(q.empty() && q.hasRoom());
}

// Long enough for a thread that does not wait to have finished.
constexpr auto Settle = std::chrono::milliseconds(100);

void TestFrameQueue::writerWaitsForRoom()
{
    FrameQueue q(2);
    q.restart(1);
    QVERIFY(q.pushWhenRoom(picture(0.0, 1)));
    QVERIFY(q.pushWhenRoom(picture(0.04, 1)));
    std::atomic<int> pushed { 0 };
    std::thread writer([&] {
        if (q.pushWhenRoom(picture(0.08, 1)))
            ++pushed;
        // An end mark never waits, full or not.
        if (q.pushWhenRoom(endMark(0.12, 1)))
            ++pushed;
    });
    std::this_thread::sleep_for(Settle);
    QCOMPARE(pushed.load(), 0);
    QCOMPARE(q.size(), std::size_t(2));
    const FrameQueue::Item first = q.pop();
    QCOMPARE(first.t, 0.0);
    writer.join();
    QCOMPARE(pushed.load(), 2);
    QCOMPARE(q.size(), std::size_t(3));
    QVERIFY(!q.hasRoom());
}

void TestFrameQueue::seekAndStopReleaseAWaitingWriter()
{
    FrameQueue q(1);
    q.restart(1);
    QVERIFY(q.pushWhenRoom(picture(0.0, 1)));
    std::atomic<int> result { -1 };
    std::thread writer([&] { result = q.pushWhenRoom(picture(0.04, 1)) ? 1 : 0; });
    std::this_thread::sleep_for(Settle);
    QCOMPARE(result.load(), -1);
    // The seek empties the queue; the picture of the old serial is not taken.
    q.restart(2);
    writer.join();
    QCOMPARE(result.load(), 0);
    QVERIFY(q.empty());
    QVERIFY(!q.pushWhenRoom(picture(0.0, 1)));
    QVERIFY(q.pushWhenRoom(picture(3.0, 2)));

    std::thread blocked([&] { result = q.pushWhenRoom(picture(3.04, 2)) ? 1 : 0; });
    std::this_thread::sleep_for(Settle);
    QCOMPARE(result.load(), 0);
    result = -1;
    q.close();
    blocked.join();
    QCOMPARE(result.load(), 0);
    QCOMPARE(q.size(), std::size_t(1));
    // Closed, nothing waits any more.
    QVERIFY(!q.waitForItem());
    QVERIFY(!q.pushWhenRoom(endMark(3.08, 2)));
}

void TestFrameQueue::readerWaitsForAnItemOrAMessage()
{
    using Clock = FrameQueue::Clock;
    FrameQueue q(2);
    q.restart(1);
    // An item there already: no wait at all.
    q.push(picture(0.0, 1));
    QVERIFY(q.waitForItem(Clock::now()));
    q.pop();

    // The deadline passes without an item.
    const Clock::time_point before = Clock::now();
    QVERIFY(!q.waitForItem(before + std::chrono::milliseconds(30)));
    QVERIFY(Clock::now() >= before + std::chrono::milliseconds(30));

    // An item from the writer ends a wait without a deadline.
    std::thread writer([&] {
        std::this_thread::sleep_for(Settle);
        q.pushWhenRoom(picture(0.04, 1));
    });
    QVERIFY(q.waitForItem());
    writer.join();
    q.pop();

    // A message for the reader ends it without an item, also when it came
    // before the wait began, and only once.
    std::thread messenger([&] {
        std::this_thread::sleep_for(Settle);
        q.interruptReader();
    });
    QVERIFY(!q.waitForItem());
    messenger.join();
    q.interruptReader();
    QVERIFY(!q.waitForItem());
    QVERIFY(!q.waitForItem(Clock::now() + std::chrono::milliseconds(10)));
}

QTEST_GUILESS_MAIN(TestFrameQueue)
#include "tst_framequeue.moc"
