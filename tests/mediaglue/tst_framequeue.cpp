// The queue between the preview's reader and presenter: its bound on
// pictures, the end mark that always fits, order, and dropping what belongs
// to an earlier seek. Frames are owned: the sanitizer build sees a leak.
#include "framequeue.h"

#include <QtTest>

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
    QVERIFY(q.front().frame && qFuzzyCompare(q.front().t, 0.04));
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
    QCOMPARE(q.front().serial, 2);
    QCOMPARE(q.dropOtherSerials(2), 0);
    q.push(picture(5.04, 2));
    q.clear(); // frees what it holds
    QVERIFY(q.empty() && q.hasRoom());
}

QTEST_GUILESS_MAIN(TestFrameQueue)
#include "tst_framequeue.moc"
