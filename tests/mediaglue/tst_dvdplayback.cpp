// DVD titles and chapters through the converter and the preview: outputs of
// the IFO's lengths that begin where the chapter begins, and a preview that
// plays, seeks and ends in the section.
#include "convertfixture.h"
#include "previewfixture.h"

#include <QTemporaryDir>
#include <QTest>

using namespace convtest;

namespace {

QString dvdAddress(const QString& numbers)
{
    return QStringLiteral("udvd:") + fixture(QStringLiteral("dvd/")) + QLatin1Char('/') + numbers;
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
}

void TestDvdPlayback::convertsTitlesAndChapters()
{
    QFETCH(QString, numbers);
    QFETCH(double, length);
    const CIInput in = dvdInput(numbers);
    QCOMPARE(in.mediaInfo.duration, length);
    const QString target = m_dir.filePath(QString(numbers).replace(QLatin1Char(':'), QLatin1Char('_')) + ".mp4");
    const Run run = convert(outputFor(target), {in}, 4);
    QVERIFY2(run.started && run.stops == 1 && !run.error, qPrintable(run.log));
    const Probe out = ffprobe(target);
    QVERIFY(out.ok && out.hasVideo && out.hasAudio);
    QCOMPARE(out.width, 720);
    QVERIFY2(qAbs(out.videoDuration - length) <= 0.08, qPrintable(QString::number(out.videoDuration)));
    QVERIFY2(qAbs(out.duration - length) <= 0.1, qPrintable(QString::number(out.duration)));
    // The sound of a chapter's last half second is stored in the cells of the
    // next one, which a chapter does not read.
    QVERIFY2(out.audioDuration > length - 0.65 && out.audioDuration <= length + 0.1,
             qPrintable(QString::number(out.audioDuration)));
    QVERIFY(run.progress.last() >= int(length) - 1);
}

void TestDvdPlayback::chapterStartsWhereItsTitleIs()
{
    const QString title = m_dir.filePath("whole1.mp4"), chapter = m_dir.filePath("chapter2.mp4");
    QVERIFY(convert(outputFor(title), {dvdInput("1")}, 4).stops == 1);
    QVERIFY(convert(outputFor(chapter), {dvdInput("1:2")}, 4).stops == 1);
    // testsrc2 draws a moving picture: the chapter's first frame is the title's at 1.92 s.
    const QImage start = pictureAt(chapter, 0.0);
    const double there = difference(start, pictureAt(title, 1.92));
    for (double t : {0.0, 1.0, 1.6, 2.4})
        QVERIFY2(difference(start, pictureAt(title, t)) > there + 1.0,
                 qPrintable(QStringLiteral("%1 s: %2 against %3").arg(t).arg(difference(start, pictureAt(title, t))).arg(there)));
}

void TestDvdPlayback::previewPlaysAndSeeks_data()
{
    QTest::addColumn<QString>("numbers");
    QTest::newRow("title 2") << QStringLiteral("2");
    QTest::newRow("title 1 chapter 3") << QStringLiteral("1:3");
}

void TestDvdPlayback::previewPlaysAndSeeks()
{
    QFETCH(QString, numbers);
    const CIInput in = dvdInput(numbers);
    QFFPreviewWrapper preview;
    QList<double> pictures;
    QList<int> seeksAt;
    bool stopped = false, failed = false;
    connect(&preview, &QFFPreviewWrapper::gotOutputRender, this, [&](double t) {
        QImage image;
        if (preview.retrieveOutputRender(image))
            pictures << t;
    });
    connect(&preview, &QFFPreviewWrapper::seekDone, this, [&](void*) { seeksAt << int(pictures.size()); });
    connect(&preview, &QFFPreviewWrapper::previewStopped, this, [&](bool error) {
        stopped = true;
        failed = error;
    });
    QVERIFY(preview.Init(false, QSize(), QSize(320, 180), QSize(720, 576), false, 0, &in));
    QVERIFY(preview.PauseAfterPlay());
    QTRY_VERIFY(!pictures.isEmpty());
    QVERIFY(pictures.first() < 0.1);

    int cookie = 0;
    QVERIFY(preview.SeekPosWithCookie(1, &cookie));
    QTRY_COMPARE(seeksAt.size(), 1);
    QTRY_VERIFY(pictures.size() > seeksAt.first());
    const double at = pictures[seeksAt.first()];
    QVERIFY2(at >= 0.8 && at < 1.3, qPrintable(QString::number(at)));

    QVERIFY(preview.Play());
    QTRY_VERIFY_WITH_TIMEOUT(stopped, 15000);
    QVERIFY(!failed);
    QVERIFY2(pictures.last() > in.mediaInfo.duration - 0.3 && pictures.last() <= in.mediaInfo.duration,
             qPrintable(QString::number(pictures.last())));
}

QTEST_MAIN(TestDvdPlayback)
#include "tst_dvdplayback.moc"
