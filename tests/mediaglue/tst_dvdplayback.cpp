// DVD titles and chapters through the converter and the preview: outputs of
// the IFO's lengths that begin where the chapter begins, and a preview that
// plays, seeks and ends in the section.
#include "convertfixture.h"
#include "discpreview.h"
#include "previewfixture.h"

#include <QTemporaryDir>
#include <QTest>

using namespace convtest;

namespace {

// "1:2" on the two-title disc, "joined/1" on the disc whose title joins two VOBs.
QString dvdAddress(const QString& numbers)
{
    const bool joined = numbers.startsWith(QLatin1String("joined/"));
    return QStringLiteral("udvd:") + fixture(joined ? QStringLiteral("dvd_joined/") : QStringLiteral("dvd/"))
           + QLatin1Char('/') + (joined ? numbers.mid(7) : numbers);
}

CIInput dvdInput(const QString& numbers)
{
    CIInput in;
    fillLoadedInput(in, dvdAddress(numbers));
    return in;
}

double difference(const QImage& a, const QImage& b)
{
    if (a.isNull() || a.size() != b.size())
        return 255.0;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += qAbs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return sum / (double(a.width()) * a.height());
}

} // namespace

class TestDvdPlayback : public QObject
{
    Q_OBJECT
private slots:
    void convertsTitlesAndChapters_data();
    void convertsTitlesAndChapters();
    void chapterStartsWhereItsTitleIs();
    void previewPlaysAndSeeks_data();
    void previewPlaysAndSeeks();

private:
    QTemporaryDir m_dir;
};

void TestDvdPlayback::convertsTitlesAndChapters_data()
{
    QTest::addColumn<QString>("numbers");
    QTest::addColumn<double>("length");
    QTest::newRow("whole title 2") << QStringLiteral("2") << 4.0;
    QTest::newRow("title 1 chapter 2") << QStringLiteral("1:2") << 1.92;
    QTest::newRow("title 1 chapter 3") << QStringLiteral("1:3") << 2.16;
    QTest::newRow("parser title 1001") << QStringLiteral("1001") << 6.0;
    QTest::newRow("title of two VOBs") << QStringLiteral("joined/1") << 10.0;
}

void TestDvdPlayback::convertsTitlesAndChapters()
{
    QFETCH(QString, numbers);
    QFETCH(double, length);
    const CIInput in = dvdInput(numbers);
    QCOMPARE(in.mediaInfo.duration, length);
    const QString target = m_dir.filePath(QString(numbers).replace(QLatin1Char(':'), QLatin1Char('_')).replace(QLatin1Char('/'), QLatin1Char('_')) + ".mp4");
    const Run run = convert(outputFor(target), { in }, 4);
    QVERIFY2(run.started && run.stops == 1 && !run.error, qPrintable(run.log));
    const Probe out = ffprobe(target);
    QVERIFY(out.ok && out.hasVideo && out.hasAudio);
    QCOMPARE(out.width, 720);
    QVERIFY2(qAbs(out.videoDuration - length) <= 0.08, qPrintable(QString::number(out.videoDuration)));
    QVERIFY2(qAbs(out.duration - length) <= 0.1, qPrintable(QString::number(out.duration)));
    // The sound of a chapter's last half second is stored in the cells of the
    // next one: it is there all the same, and nothing after the chapter's end.
    QVERIFY2(qAbs(out.audioDuration - length) <= 0.1, qPrintable(QString::number(out.audioDuration)));
    QVERIFY(run.progress.last() >= int(length) - 1);
}

void TestDvdPlayback::chapterStartsWhereItsTitleIs()
{
    const QString title = m_dir.filePath("whole1.mp4"), chapter = m_dir.filePath("chapter2.mp4");
    QVERIFY(convert(outputFor(title), { dvdInput("1") }, 4).stops == 1);
    QVERIFY(convert(outputFor(chapter), { dvdInput("1:2") }, 4).stops == 1);
    // testsrc2 draws a moving picture: the chapter's first frame is the title's at 1.92 s.
    const QImage start = pictureAt(chapter, 0.0);
    const double there = difference(start, pictureAt(title, 1.92));
    for (double t : { 0.0, 1.0, 1.6, 2.4 })
        QVERIFY2(difference(start, pictureAt(title, t)) > there + 1.0,
                 qPrintable(QStringLiteral("%1 s: %2 against %3").arg(t).arg(difference(start, pictureAt(title, t))).arg(there)));
}

void TestDvdPlayback::previewPlaysAndSeeks_data()
{
    QTest::addColumn<QString>("numbers");
    QTest::newRow("title 2") << QStringLiteral("2");
    QTest::newRow("title 1 chapter 3") << QStringLiteral("1:3");
    QTest::newRow("title of two VOBs") << QStringLiteral("joined/1");
}

void TestDvdPlayback::previewPlaysAndSeeks()
{
    QFETCH(QString, numbers);
    const CIInput in = dvdInput(numbers);
    // Into the second VOB of the joined title.
    const int target = numbers.startsWith(QLatin1String("joined")) ? 7 : 1;
    const DiscPreviewRun run = playAndSeek(in, target);
    QVERIFY(run.initialised);
    QVERIFY(run.first >= 0 && run.first < 0.1);
    QVERIFY2(run.afterSeek >= target - 0.2 && run.afterSeek < target + 0.3, qPrintable(QString::number(run.afterSeek)));
    QVERIFY(run.stopped && !run.failed);
    QVERIFY2(run.last > in.mediaInfo.duration - 0.3 && run.last <= in.mediaInfo.duration,
             qPrintable(QString::number(run.last)));
}

QTEST_MAIN(TestDvdPlayback)
#include "tst_dvdplayback.moc"
