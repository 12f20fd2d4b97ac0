/*
 * Checks the size arithmetic that fits a video into the viewer and then the pixels that the viewer
 * really paints. The first part calls calcVideoHint directly; the others feed in solid-coloured
 * images, grab the widget and probe single pixels. The grabbed picture shows where the image ends
 * and the black bars begin, and whether a still picture, a frame or nothing is on display. The
 * viewers are never shown, as grab renders them on demand.
 */
#include "omvideoviewer.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

// Picture sizes for the engine and how pictures are laid into the viewer.
class TstVideoViewer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void hints_data();
    void hints();
    void letterboxedPicture_data();
    void letterboxedPicture();
    void staticPictureWinsOverFrames();
    void unreadableStaticPictureIsBlack();
    void clearVideoBlanks();

private:
    static QImage solid(const QSize& size, const QColor& colour);
};

namespace {

// Allows each channel to be off by up to 7, so that slight shifts from scaling pass while
// different test colours do not.
bool isColour(const QImage& image, int x, int y, const QColor& colour)
{
    const QColor got = image.pixelColor(x, y);
    return qAbs(got.red() - colour.red()) < 8 && qAbs(got.green() - colour.green()) < 8
           && qAbs(got.blue() - colour.blue()) < 8;
}

} // namespace

// One plain colour per picture means that any probed point tells which source was drawn there. The
// RGB32 format has no transparency, so nothing behind it can mix in.
QImage TstVideoViewer::solid(const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

void TstVideoViewer::initTestCase()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
}

void TstVideoViewer::hints_data()
{
    QTest::addColumn<QSize>("viewer");
    QTest::addColumn<int>("width"); // -1: fit the viewer
    QTest::addColumn<QSize>("video");
    QTest::addColumn<int>("aspectW");
    QTest::addColumn<int>("aspectH");
    QTest::addColumn<QSize>("hint");

    // The width limits: 400 * 9 / 16 = 225, which fits into 300.
    QTest::newRow("16:9 into 4:3 viewer") << QSize(400, 300) << -1 << QSize(1920, 1080) << 16 << 9 << QSize(400, 225);
    QTest::newRow("4:3 fills 4:3 viewer") << QSize(400, 300) << -1 << QSize(640, 480) << 4 << 3 << QSize(400, 300);
    // Without an aspect the pixel counts decide: 720:576 is 5:4, the height limits, and 300 * 5 /
    // 4 = 375.
    QTest::newRow("0:0 takes the pixels 5:4") << QSize(400, 300) << -1 << QSize(720, 576) << 0 << 0 << QSize(375, 300);
    QTest::newRow("anamorphic 16:9") << QSize(400, 300) << -1 << QSize(720, 576) << 16 << 9 << QSize(400, 225);
    // An aspect with one zero is not usable, so the result is the same as for 0:0.
    QTest::newRow("half given aspect is 0:0") << QSize(400, 300) << -1 << QSize(720, 576) << 16 << 0 << QSize(375, 300);
    // 300 * 1080 / 1920 is 168.75, rounded up to 169.
    QTest::newRow("portrait pillarboxed") << QSize(400, 300) << -1 << QSize(1080, 1920) << 0 << 0 << QSize(169, 300);
    QTest::newRow("wide viewer") << QSize(480, 200) << -1 << QSize(640, 480) << 4 << 3 << QSize(267, 200);
    QTest::newRow("width fitted 16:9") << QSize(400, 300) << 320 << QSize(1920, 1080) << 16 << 9 << QSize(320, 180);
    QTest::newRow("width fitted 0:0") << QSize(400, 300) << 320 << QSize(720, 576) << 0 << 0 << QSize(320, 256);
    QTest::newRow("width fitted 4:3 anamorphic") << QSize(400, 300) << 320 << QSize(720, 576) << 4 << 3 << QSize(320, 240);
    // The overload with a width looks at that width alone: 600 * 3 / 4 = 450, although the viewer
    // is only 50 high.
    QTest::newRow("width fitted ignores the viewer height") << QSize(100, 50) << 600 << QSize(640, 480) << 4 << 3 << QSize(600, 450);
}

// A width of -1 picks the overload that fits the viewer's size; other rows pass the width
// explicitly.
void TstVideoViewer::hints()
{
    QFETCH(QSize, viewer);
    QFETCH(int, width);
    QFETCH(QSize, video);
    QFETCH(int, aspectW);
    QFETCH(int, aspectH);
    QFETCH(QSize, hint);

    OmVideoViewer view;
    view.resize(viewer);
    const QSize got = width < 0 ? view.calcVideoHint(video, aspectW, aspectH)
                                : view.calcVideoHint(width, video, aspectW, aspectH);
    QCOMPARE(got, hint);
}

void TstVideoViewer::letterboxedPicture_data()
{
    QTest::addColumn<QSize>("hint");
    QTest::addColumn<bool>("is3D");
    QTest::addColumn<bool>("topBottom");
    QTest::addColumn<bool>("half");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("shown");

    // Viewer 400 x 300 throughout.
    QTest::newRow("16:9 at hint size") << QSize(400, 225) << false << false << false << QSize(400, 225) << QRect(0, 37, 400, 225);
    QTest::newRow("small picture blown up") << QSize(400, 225) << false << false << false << QSize(200, 112) << QRect(0, 37, 400, 225);
    // A square picture is stretched to the shape of the hint; its own proportions count only
    // without a valid hint, as in the next row.
    QTest::newRow("hint decides the aspect") << QSize(400, 225) << false << false << false << QSize(300, 300) << QRect(0, 37, 400, 225);
    QTest::newRow("no hint: own proportions") << QSize() << false << false << false << QSize(150, 300) << QRect(125, 0, 150, 300);
    QTest::newRow("side by side doubles the width") << QSize(200, 150) << true << false << false << QSize(200, 150) << QRect(0, 75, 400, 150);
    // Two views of 320 x 180 stacked make 320 x 360. Fitted to the height of 300 the width is
    // 266.67, rounded to 267, and the left is 66.5, cut to 66.
    QTest::newRow("top and bottom doubles the height") << QSize(320, 180) << true << true << false << QSize(320, 180) << QRect(66, 0, 267, 300);
    // Half-size views already share one picture of the hint's size, so nothing is doubled.
    QTest::newRow("half size keeps the aspect") << QSize(400, 225) << true << false << true << QSize(400, 225) << QRect(0, 37, 400, 225);
    QTest::newRow("half top and bottom keeps the aspect") << QSize(400, 225) << true << true << true << QSize(400, 225) << QRect(0, 37, 400, 225);
    QTest::newRow("flags without 3D do nothing") << QSize(400, 225) << false << true << false << QSize(400, 225) << QRect(0, 37, 400, 225);
}

void TstVideoViewer::letterboxedPicture()
{
    QFETCH(QSize, hint);
    QFETCH(bool, is3D);
    QFETCH(bool, topBottom);
    QFETCH(bool, half);
    QFETCH(QSize, picture);
    QFETCH(QRect, shown);

    OmVideoViewer view;
    view.resize(400, 300);
    view.setInputVideo(hint, is3D, topBottom, half);
    view.onUpdateVideo(solid(picture, Qt::red));
    QCOMPARE(view.videoRect(), shown);

    const QImage grabbed = view.grab().toImage();
    // The pixel checks below use widget coordinates on the image, which holds only if the grab has
    // one pixel per widget unit.
    QCOMPARE(grabbed.size(), QSize(400, 300));
    // Inner corners are picture, the pixels just outside are bars.
    QVERIFY(isColour(grabbed, shown.left(), shown.top(), Qt::red));
    QVERIFY(isColour(grabbed, shown.right(), shown.bottom(), Qt::red));
    QVERIFY(isColour(grabbed, shown.center().x(), shown.center().y(), Qt::red));
    // Bars are probed only where they exist. With the top at 0, the row above would be -1, outside
    // the image.
    if (shown.top() > 0) {
        QVERIFY(isColour(grabbed, shown.center().x(), shown.top() - 1, Qt::black));
        QVERIFY(isColour(grabbed, shown.center().x(), shown.bottom() + 1, Qt::black));
    }
    if (shown.left() > 0) {
        QVERIFY(isColour(grabbed, shown.left() - 1, shown.center().y(), Qt::black));
        QVERIFY(isColour(grabbed, shown.right() + 1, shown.center().y(), Qt::black));
    }
}

// The still picture hides incoming frames but does not discard them: the red frame arrives while
// the picture is on and must appear once it is switched off.
void TstVideoViewer::staticPictureWinsOverFrames()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("idle.png"));
    QVERIFY(solid(QSize(100, 50), Qt::green).save(path));

    OmVideoViewer view;
    view.resize(400, 300);
    view.setInputVideo(QSize(400, 300), false, false, false);
    view.setShowStaticPicture(true, path);
    QVERIFY(view.isShowStaticPicture());
    view.onUpdateVideo(solid(QSize(400, 300), Qt::red));

    // A small idle picture keeps its size, centred.
    QImage grabbed = view.grab().toImage();
    // 100 x 50 centred in 400 x 300 begins at (150, 125). The probes at x = 149 and y = 124 are
    // the last pixels before it, so enlarging or shifting the picture would be noticed.
    QVERIFY(isColour(grabbed, 200, 150, Qt::green));
    QVERIFY(isColour(grabbed, 150, 125, Qt::green));
    QVERIFY(isColour(grabbed, 149, 150, Qt::black));
    QVERIFY(isColour(grabbed, 200, 124, Qt::black));

    view.setShowStaticPicture(false, path);
    QVERIFY(!view.isShowStaticPicture());
    grabbed = view.grab().toImage();
    QVERIFY(isColour(grabbed, 10, 10, Qt::red));
    QVERIFY(isColour(grabbed, 200, 150, Qt::red));
}

// A file that cannot be decoded must give a warning and a black viewer, not the last video frame.
// The mode still counts as switched on.
void TstVideoViewer::unreadableStaticPictureIsBlack()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("broken.png"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();

    OmVideoViewer view;
    view.resize(200, 150);
    view.onUpdateVideo(solid(QSize(200, 150), Qt::red));
    // Has to be set before the call that warns. Qt Test also fails the test if the announced
    // message does not come, so this checks the warning as well as hiding it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot read the picture .*broken\\.png")));
    view.setShowStaticPicture(true, path);
    QVERIFY(view.isShowStaticPicture());
    const QImage grabbed = view.grab().toImage();
    QVERIFY(isColour(grabbed, 100, 75, Qt::black));
}

// The blue probe first proves that a frame was painted; only then does black afterwards show that
// clearVideo removed it.
void TstVideoViewer::clearVideoBlanks()
{
    OmVideoViewer view;
    view.resize(200, 150);
    view.setInputVideo(QSize(200, 150), false, false, false);
    view.onUpdateVideo(solid(QSize(200, 150), Qt::blue));
    QVERIFY(isColour(view.grab().toImage(), 100, 75, Qt::blue));
    view.clearVideo();
    QVERIFY(!view.hasVideo());
    QVERIFY(isColour(view.grab().toImage(), 100, 75, Qt::black));
}

QTEST_MAIN(TstVideoViewer)
#include "tst_videoviewer.moc"
