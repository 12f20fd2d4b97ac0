/*
 * Checks how a rectangle in frame coordinates is moved, resized, limited and reported when the
 * user drags it on screen or code changes it. Most tests go through Fixture, which sets up the
 * viewer, frame, minimum size and rectangle; a spy added afterwards counts the reports. Drags and
 * a rule newly applied to an existing rectangle emit focusRectChanged when they alter it, while
 * the plain setter calls stay silent. Further tests cover non-square pixels, split-screen input,
 * reset and the dimmed surroundings.
 */
#include "omvideooperationviewer.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

// The focus rectangle on a 1920 x 1080 frame shown at 480 x 270 (4 logical
// pixels to one on screen): what the user's drags and the callers' calls
// leave of it, and when it is reported.
class TstVideoOperationViewer : public QObject
{
    Q_OBJECT

public:
    // Public because Fixture and the metatype declaration name it from outside the class. It
    // selects which of the two aspect ratio setters Fixture::setRule calls, if any.
    enum Rule { NoRule,
                ByLogic,
                ByView };

private slots:
    void initTestCase();
    void userDrags_data();
    void userDrags();
    void dragReportsEveryStep();
    void programmaticChanges_data();
    void programmaticChanges();
    void ruleChangeAdjustsAndReports_data();
    void ruleChangeAdjustsAndReports();
    void anamorphicFrameByView();
    void splitScreenMapsTheFirstView_data();
    void splitScreenMapsTheFirstView();
    void resetForgetsFrame();
    void maskDimsOutside();
};

// Lets Rule be stored in a QVariant, which addColumn and QFETCH need. It has to follow the
// complete class and precede the first use as a column type.
Q_DECLARE_METATYPE(TstVideoOperationViewer::Rule)

namespace {

struct Fixture
{
    // The picture hint equals the widget size, so the picture fills the viewer without bars and
    // widget coordinates times 4 give frame coordinates. Both focus and minimum are in frame
    // pixels.
    explicit Fixture(const QRect& focus, const QSize& minimum = QSize(16, 16))
    {
        view.resize(480, 270);
        view.setInputVideo(QSize(480, 270), false, false, false);
        view.setLogicVideo(QSize(1920, 1080), 16, 9, focus, minimum);
        view.setShowFocusZone(true);
        view.show();
    }

    // Passes true for init, so the rule is stored but the rectangle is neither reshaped nor
    // reported. With NoRule nothing is called, so the invalid ratio of those rows never reaches
    // the viewer.
    void setRule(TstVideoOperationViewer::Rule rule, int w, int h)
    {
        if (rule == TstVideoOperationViewer::ByLogic)
            view.setFocusZoneKeepAspectRatioByLogic(true, w, h, true);
        else if (rule == TstVideoOperationViewer::ByView)
            view.setFocusZoneKeepAspectRatioByView(true, w, h, true);
    }

    // A single move between press and release means one gesture can cause one report at most,
    // which userDrags counts on.
    void drag(const QPoint& from, const QPoint& to)
    {
        QTest::mousePress(&view, Qt::LeftButton, {}, from);
        QTest::mouseMove(&view, to);
        QTest::mouseRelease(&view, Qt::LeftButton, {}, to);
    }

    OmVideoOperationViewer view;
};

} // namespace

void TstVideoOperationViewer::initTestCase()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
}

void TstVideoOperationViewer::userDrags_data()
{
    QTest::addColumn<QRect>("start");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<Rule>("rule");
    QTest::addColumn<QSize>("ratio");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("result");

    // QTest takes a null point for the centre, so no row uses (0, 0).
    // The start rectangle (480, 270, 960, 540) shows at (120, 67.5) - (360, 202.5).
    const QRect mid(480, 270, 960, 540);
    // The smallest size a drag may leave, in frame pixels.
    const QSize min16(16, 16);
    const QSize none;
    // The pointer moves by (10, 10), which is (40, 40) in the frame: 480 + 40 = 520 and 270 + 40 =
    // 310.
    QTest::newRow("move") << mid << min16 << NoRule << none << QPoint(240, 135) << QPoint(250, 145)
                          << QRect(520, 310, 960, 540);
    // A move keeps the size and stops the position: the largest left is 1920 - 960 = 960 and the
    // largest top is 1080 - 540 = 540.
    QTest::newRow("move stops at the frame") << mid << min16 << NoRule << none << QPoint(240, 135) << QPoint(470, 265)
                                             << QRect(960, 540, 960, 540);
    QTest::newRow("move stops at the origin") << mid << min16 << NoRule << none << QPoint(240, 135) << QPoint(-20, -20)
                                              << QRect(0, 0, 960, 540);
    // A resize stops the edge and leaves the opposite corner alone: the width ends at 1920 - 480 =
    // 1440 and the height at 1080 - 270 = 810.
    QTest::newRow("corner grows to the frame") << mid << min16 << NoRule << none << QPoint(360, 202) << QPoint(600, 400)
                                               << QRect(480, 270, 1440, 810);
    QTest::newRow("corner shrinks to 16x16") << mid << min16 << NoRule << none << QPoint(360, 202) << QPoint(100, 50)
                                             << QRect(480, 270, 16, 16);
    QTest::newRow("corner shrinks to 32x24") << mid << QSize(32, 24) << NoRule << none << QPoint(360, 202) << QPoint(100, 50)
                                             << QRect(480, 270, 32, 24);
    QTest::newRow("top-left corner keeps bottom-right") << mid << min16 << NoRule << none << QPoint(120, 68) << QPoint(-50, -50)
                                                        << QRect(0, 0, 1440, 810);
    // The right edge stays at 480 + 960 = 1440. The left edge cannot cross it and stops one
    // minimum width before it, at 1440 - 32 = 1408.
    QTest::newRow("left edge past the right edge") << mid << QSize(32, 24) << NoRule << none << QPoint(120, 135) << QPoint(400, 135)
                                                   << QRect(1408, 270, 32, 540);
    // Dragging one edge by 20 on screen adds 80 to the width; the rule then derives the height:
    // 1040 * 9 / 16 = 585.
    QTest::newRow("by logic 16:9, right edge") << mid << min16 << ByLogic << QSize(16, 9) << QPoint(360, 135) << QPoint(380, 135)
                                               << QRect(480, 270, 1040, 585);
    QTest::newRow("by logic 16:9, corner to the frame") << mid << min16 << ByLogic << QSize(16, 9) << QPoint(360, 202) << QPoint(600, 400)
                                                        << QRect(480, 270, 1440, 810);
    // Both minimums must hold together with the ratio. A width of 32 would give a height of 18,
    // below 24, so the height decides: 24 * 16 / 9 is 42.67, rounded to 43.
    QTest::newRow("by logic 16:9, shrunk to the minimum") << mid << QSize(32, 24) << ByLogic << QSize(16, 9) << QPoint(360, 202) << QPoint(-10, -10)
                                                          << QRect(480, 270, 43, 24);
    // Here the height leads: 540 + 80 = 620, and 620 * 4 / 3 is 826.67, rounded to 827. This frame
    // has square pixels, so the ratio on screen equals the ratio in the frame.
    QTest::newRow("by view 4:3, bottom edge") << QRect(480, 270, 720, 540) << min16 << ByView << QSize(4, 3) << QPoint(210, 202) << QPoint(210, 222)
                                              << QRect(480, 270, 827, 620);
    // The bottom edge stops at the frame, leaving 1080 - 270 = 810, and the width follows from the
    // limited height: 810 * 4 / 3 = 1080.
    QTest::newRow("by view 4:3, height limited by the frame") << QRect(480, 270, 720, 540) << min16 << ByView << QSize(4, 3) << QPoint(210, 202) << QPoint(210, 500)
                                                              << QRect(480, 270, 1080, 810);
    QTest::newRow("press outside does nothing") << mid << min16 << NoRule << none << QPoint(10, 10) << QPoint(50, 50) << mid;
}

void TstVideoOperationViewer::userDrags()
{
    QFETCH(QRect, start);
    QFETCH(QSize, minimum);
    QFETCH(Rule, rule);
    QFETCH(QSize, ratio);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QRect, result);

    Fixture f(start, minimum);
    f.setRule(rule, ratio.width(), ratio.height());
    // Confirms that neither the setup nor the rule touched the rectangle, so any later difference
    // comes from the drag.
    QCOMPARE(f.view.focusRect(), start);
    QSignalSpy changed(&f.view, &OmVideoOperationViewer::focusRectChanged);
    f.drag(from, to);

    QCOMPARE(f.view.focusRect(), result);
    // A gesture that leaves the rectangle as it was must not be reported.
    QCOMPARE(changed.size(), result == start ? 0 : 1);
    if (!changed.isEmpty())
        QCOMPARE(changed.last().at(0).toRect(), result);
    // Inclusive corners inside the frame.
    QVERIFY(result.left() >= 0 && result.top() >= 0);
    // QRect::right() is left + width - 1, so a rectangle reaching the frame's edge ends at 1919,
    // not 1920.
    QVERIFY(result.right() <= 1919 && result.bottom() <= 1079);
}

// Each move that changes the rectangle is reported at once, not just on release. Distances count
// from the press point: 5 pixels give 480 + 20 = 500, and 10 by 5 give (520, 290). The repeated
// move and the release change nothing and stay silent.
void TstVideoOperationViewer::dragReportsEveryStep()
{
    Fixture f(QRect(480, 270, 960, 540));
    QSignalSpy changed(&f.view, &OmVideoOperationViewer::focusRectChanged);
    QTest::mousePress(&f.view, Qt::LeftButton, {}, QPoint(240, 135));
    QTest::mouseMove(&f.view, QPoint(245, 135));
    QTest::mouseMove(&f.view, QPoint(245, 135));
    QTest::mouseMove(&f.view, QPoint(250, 140));
    QTest::mouseRelease(&f.view, Qt::LeftButton, {}, QPoint(250, 140));
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.at(0).at(0).toRect(), QRect(500, 270, 960, 540));
    QCOMPARE(changed.at(1).at(0).toRect(), QRect(520, 290, 960, 540));

    // Hidden zone: nothing to grab.
    f.view.setShowFocusZone(false);
    f.drag(QPoint(240, 135), QPoint(300, 200));
    QCOMPARE(changed.size(), 2);
    QCOMPARE(f.view.focusRect(), QRect(520, 290, 960, 540));
}

void TstVideoOperationViewer::programmaticChanges_data()
{
    QTest::addColumn<QRect>("start");
    QTest::addColumn<Rule>("rule");
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("value");
    QTest::addColumn<QRect>("result");

    const QRect r(100, 0, 800, 600);
    // The left edge stays at 100, so 1920 - 100 = 1820 is the widest possible.
    QTest::newRow("width beyond the frame is cut") << r << NoRule << "width" << 2000 << QRect(100, 0, 1820, 600);
    QTest::newRow("width below the minimum") << r << NoRule << "width" << 8 << QRect(100, 0, 32, 600);
    QTest::newRow("height below the minimum") << r << NoRule << "height" << 10 << QRect(100, 0, 800, 24);
    QTest::newRow("height beyond the frame") << QRect(0, 500, 800, 400) << NoRule << "height" << 900 << QRect(0, 500, 800, 580);
    // A new position keeps the size and is limited instead: 1500 becomes 1920 - 800 = 1120.
    QTest::newRow("left keeps the width inside") << r << NoRule << "left" << 1500 << QRect(1120, 0, 800, 600);
    QTest::newRow("left below 0") << r << NoRule << "left" << -5 << QRect(0, 0, 800, 600);
    QTest::newRow("top keeps the height inside") << QRect(100, 500, 800, 600) << NoRule << "top" << 600 << QRect(100, 480, 800, 600);
    QTest::newRow("16:9 width moves the height") << QRect(0, 0, 1600, 900) << ByLogic << "width" << 800 << QRect(0, 0, 800, 450);
    QTest::newRow("16:9 height moves the width") << QRect(0, 0, 1600, 900) << ByLogic << "height" << 1080 << QRect(0, 0, 1920, 1080);
    // A width of 1920 would need a height of 1080, but below top 540 only 540 are left. That
    // height allows a width of 960, so the rectangle does not change.
    QTest::newRow("16:9 width blocked by the bottom") << QRect(0, 540, 960, 540) << ByLogic << "width" << 1920 << QRect(0, 540, 960, 540);
    // The ratio concerns sizes only; moving the left edge shifts the rectangle and keeps 1600 x
    // 900.
    QTest::newRow("16:9 left ignores the rule") << QRect(0, 0, 1600, 900) << ByLogic << "left" << 100 << QRect(100, 0, 1600, 900);
}

// Runs one setter per row, then the same three whole-rectangle calls whatever the row's rule. None
// of them may emit, so a caller that passes on its own values does not hear them back.
void TstVideoOperationViewer::programmaticChanges()
{
    QFETCH(QRect, start);
    QFETCH(Rule, rule);
    QFETCH(QString, call);
    QFETCH(int, value);
    QFETCH(QRect, result);

    Fixture f(start, QSize(32, 24));
    f.setRule(rule, 16, 9);
    QSignalSpy changed(&f.view, &OmVideoOperationViewer::focusRectChanged);
    if (call == QLatin1String("left"))
        f.view.onFocusLeftChanged(value);
    else if (call == QLatin1String("top"))
        f.view.onFocusTopChanged(value);
    else if (call == QLatin1String("width"))
        f.view.onFocusWidthChanged(value);
    else
        f.view.onFocusHeightChanged(value);
    QCOMPARE(f.view.focusRect(), result);
    QCOMPARE(changed.size(), 0);

    // A whole rectangle from code is fitted into the frame, unreported too.
    f.view.onFocusRectChanged(QRect(-10, -10, 3000, 50));
    QCOMPARE(f.view.focusRect(), QRect(0, 0, 1920, 50));
    // A null rectangle stands for the whole frame.
    f.view.onFocusRectChanged(QRect());
    QCOMPARE(f.view.focusRect(), QRect(0, 0, 1920, 1080));
    // The size is first raised to the minimum 32 x 24; then the position is pulled back so that it
    // fits: 1920 - 32 = 1888 and 1080 - 24 = 1056.
    f.view.onFocusRectChanged(QRect(1910, 1075, 5, 5));
    QCOMPARE(f.view.focusRect(), QRect(1888, 1056, 32, 24));
    QCOMPARE(changed.size(), 0);
}

void TstVideoOperationViewer::ruleChangeAdjustsAndReports_data()
{
    QTest::addColumn<QRect>("start");
    QTest::addColumn<Rule>("rule");
    QTest::addColumn<QSize>("ratio");
    QTest::addColumn<bool>("init");
    QTest::addColumn<QRect>("result");

    const QRect full(0, 0, 1920, 1080);
    // The rectangle shrinks around its centre: 1080 * 4 / 3 = 1440 wide, with (1920 - 1440) / 2 =
    // 240 left free on each side.
    QTest::newRow("4:3 by view on the full frame") << full << ByView << QSize(4, 3) << false << QRect(240, 0, 1440, 1080);
    QTest::newRow("init adjusts nothing") << full << ByView << QSize(4, 3) << true << full;
    QTest::newRow("already in shape") << full << ByLogic << QSize(1920, 1080) << false << full;
    // The side that is too long is cut: 800 becomes 400, and the top moves by half the difference,
    // from 100 to 300, to keep the centre.
    QTest::newRow("tall rectangle loses height") << QRect(100, 100, 400, 800) << ByLogic << QSize(1, 1) << false << QRect(100, 300, 400, 400);
}

// Unlike the plain setters, a rule change may alter the rectangle without the caller knowing the
// result, so it is reported, but only if something changed. With init set, the rectangle is left
// as it is.
void TstVideoOperationViewer::ruleChangeAdjustsAndReports()
{
    QFETCH(QRect, start);
    QFETCH(Rule, rule);
    QFETCH(QSize, ratio);
    QFETCH(bool, init);
    QFETCH(QRect, result);

    Fixture f(start);
    QSignalSpy changed(&f.view, &OmVideoOperationViewer::focusRectChanged);
    if (rule == ByLogic)
        f.view.setFocusZoneKeepAspectRatioByLogic(true, ratio.width(), ratio.height(), init);
    else
        f.view.setFocusZoneKeepAspectRatioByView(true, ratio.width(), ratio.height(), init);
    QCOMPARE(f.view.focusRect(), result);
    // The record only learns of the adjusted crop through the signal.
    QCOMPARE(changed.size(), result == start ? 0 : 1);
    if (!changed.isEmpty())
        QCOMPARE(changed.at(0).at(0).toRect(), result);

    // Switching the rule off changes nothing.
    f.view.setFocusZoneKeepAspectRatioByLogic(false, 0, 0, false);
    QCOMPARE(f.view.focusRect(), result);
    QCOMPARE(changed.size(), result == start ? 0 : 1);
}

// Builds its own viewer because Fixture has a frame with square pixels, where by-view and by-logic
// ratios cannot be told apart.
void TstVideoOperationViewer::anamorphicFrameByView()
{
    // 720 x 576 shown at 16:9: a logical pixel is 64:45 wide, so 4:3 on
    // screen is 540 x 576 in the frame.
    OmVideoOperationViewer view;
    view.resize(480, 270);
    view.setInputVideo(QSize(480, 270), false, false, false);
    view.setLogicVideo(QSize(720, 576), 16, 9, QRect(0, 0, 720, 576), QSize(16, 16));
    QSignalSpy changed(&view, &OmVideoOperationViewer::focusRectChanged);
    view.setFocusZoneKeepAspectRatioByView(true, 4, 3, false);
    QCOMPARE(view.focusRect(), QRect(90, 0, 540, 576));
    QCOMPARE(changed.size(), 1);

    // 270 frame pixels appear 270 * 64 / 45 = 384 wide, and 384 * 3 / 4 = 288 is the height. The
    // left and top stay, and as a plain setter it adds no report.
    view.onFocusWidthChanged(270);
    QCOMPARE(view.focusRect(), QRect(90, 0, 270, 288));
    QCOMPARE(changed.size(), 1);
}

// Full-size views are placed next to each other: two of 240 x 135 make 480 x 135, centred at (270
// - 135) / 2, cut to 67. Half-size views share one picture of the hint's size, so the first one
// takes half its width or height.
void TstVideoOperationViewer::splitScreenMapsTheFirstView_data()
{
    QTest::addColumn<bool>("topBottom");
    QTest::addColumn<bool>("half");
    QTest::addColumn<QSize>("hint");
    QTest::addColumn<QRectF>("area");

    // Viewer 480 x 270, output frame 1920 x 1080.
    QTest::newRow("side by side") << false << false << QSize(240, 135) << QRectF(0, 67, 240, 135);
    QTest::newRow("side by side, half") << false << true << QSize(480, 270) << QRectF(0, 0, 240, 270);
    QTest::newRow("top and bottom, half") << true << true << QSize(480, 270) << QRectF(0, 0, 480, 135);
}

// The focus zone is mapped onto the first view alone. Once 3D is switched off, the logic area must
// grow back to the whole picture.
void TstVideoOperationViewer::splitScreenMapsTheFirstView()
{
    QFETCH(bool, topBottom);
    QFETCH(bool, half);
    QFETCH(QSize, hint);
    QFETCH(QRectF, area);

    Fixture f(QRect(0, 0, 1920, 1080));
    f.view.setInputVideo(hint, false, false, false);
    f.view.update3DInput(true, topBottom, half);
    QCOMPARE(f.view.logicArea(), area);
    f.view.update3DInput(false, false, false);
    QCOMPARE(f.view.logicArea(), QRectF(f.view.videoRect()));
}

// After reset there is no frame to limit against, so setters and drags must leave the rectangle
// invalid and emit nothing.
void TstVideoOperationViewer::resetForgetsFrame()
{
    Fixture f(QRect(480, 270, 960, 540));
    f.view.setFocusZoneKeepAspectRatioByLogic(true, 16, 9, true);
    f.view.reset();
    QVERIFY(!f.view.focusRect().isValid());
    QSignalSpy changed(&f.view, &OmVideoOperationViewer::focusRectChanged);
    f.view.onFocusWidthChanged(100);
    f.drag(QPoint(240, 135), QPoint(300, 200));
    QVERIFY(!f.view.focusRect().isValid());
    QCOMPARE(changed.size(), 0);

    // A new frame starts without the old proportions.
    f.view.setLogicVideo(QSize(640, 480), 4, 3, QRect(0, 0, 320, 240), QSize(16, 16));
    // With the old 16:9 rule still active the height would change to about 56; it stays at 240, so
    // reset dropped the rule too.
    f.view.onFocusWidthChanged(100);
    QCOMPARE(f.view.focusRect(), QRect(0, 0, 100, 240));
}

// The point (20, 20) is (80, 80) in the frame, outside the rectangle, and (240, 135) is its
// centre. Both keep clear of its edges, where the outline could be drawn.
void TstVideoOperationViewer::maskDimsOutside()
{
    Fixture f(QRect(480, 270, 960, 540));
    QImage frame(480, 270, QImage::Format_RGB32);
    frame.fill(Qt::white);
    f.view.onUpdateVideo(frame);
    const QPoint outside(20, 20);
    const QPoint inside(240, 135);

    QImage grabbed = f.view.grab().toImage();
    // White at both points before the mask is on proves that the later darkening comes from the
    // mask.
    QCOMPARE(grabbed.pixelColor(outside), QColor(Qt::white));
    QCOMPARE(grabbed.pixelColor(inside), QColor(Qt::white));

    f.view.setMaskUnfocusZone(true);
    grabbed = f.view.grab().toImage();
    // Only asks for a clearly darker shade than white, whose lightness is 255, so the exact
    // strength of the mask may change.
    QVERIFY(grabbed.pixelColor(outside).lightness() < 160);
    QCOMPARE(grabbed.pixelColor(inside), QColor(Qt::white));
}

QTEST_MAIN(TstVideoOperationViewer)
#include "tst_videooperationviewer.moc"
