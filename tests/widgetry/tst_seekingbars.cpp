/*
 * Drives two slider widgets with simulated mouse and key events and with direct calls, then
 * compares values, limits, signals and painted pixels with fixed results. A test sets up a fresh
 * bar first and attaches its spies or SignalLog afterwards, so that setup changes are not counted.
 * Pointer positions come from the bar's own positionForValue, and a chosen height picks either the
 * groove or the trim handles below it. The play bar keeps its value inside a usable range; the
 * trim bar keeps a section of a minimum length and leaves the value free.
 */
#include "omplayseekingbar.h"
#include "omtrimseekingbar.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

// The play bar's usable range and the trim bar's section handles, driven
// through the mouse and keyboard like a user, and through the callers' calls.
class TstSeekingBars : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test pairs slots by name: the one ending in _data fills a table, and its partner runs
    // once per row. Renaming one without the other breaks the link.
    void userStaysInUsableRange_data();
    void userStaysInUsableRange();
    void actionComesBeforeValue();
    void codeStaysInUsableRange();
    void usableRangeIsHighlighted();
    void showOnlyIgnoresTheUser();
    void trimHandleDrags_data();
    void trimHandleDrags();
    void trimHandleReportsWholeSteps();
    void trimFromCodeIsSilent_data();
    void trimFromCodeIsSilent();
    void trimBarPlayPositionIsFree();
};

namespace {

// Fixed so that neighbouring values land on clearly separate pixels; trimHandleDrags also uses it
// to find a point beyond the right edge.
constexpr int kWidth = 250;

// Records the order in which a bar's signals arrive.
struct SignalLog
{
    // The lambdas keep a pointer to this log for as long as the bar lives. The log must therefore
    // not be copied or moved, and the bar must not emit after the log is gone.
    explicit SignalLog(QAbstractSlider* bar)
    {
        // Reads sliderPosition rather than value: during actionTriggered the slider has its new
        // position, but the value follows only after the slots return.
        QObject::connect(bar, &QAbstractSlider::actionTriggered, bar,
                         [this, bar](int action) { entries << QStringLiteral("action %1 at %2").arg(action).arg(bar->sliderPosition()); });
        QObject::connect(bar, &QAbstractSlider::valueChanged, bar,
                         [this](int value) { entries << QStringLiteral("value %1").arg(value); });
    }
    QStringList entries;
};

// Call this after the bar is configured and before spies are attached. A failed QVERIFY returns
// from this helper only; the test is then marked as failed, but its body carries on.
template <typename Bar>
void prepare(Bar& bar)
{
    bar.resize(kWidth, bar.sizeHint().height());
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
}

// The x comes from the bar's own mapping, so the tests need not know handle widths or margins. The
// y of 6 must stay on the groove, above the zone that underGroove hits.
QPoint onGroove(const OmPlaySeekingBar& bar, int value)
{
    return QPoint(bar.positionForValue(value), 6);
}

// Under the groove, where the trim handles are.
QPoint underGroove(const OmTrimSeekingBar& bar, int value)
{
    return QPoint(bar.positionForValue(value), bar.height() - 3);
}

} // namespace

// One fixed style keeps handle sizes, groove geometry and mouse behaviour from depending on the
// desktop the tests run on.
void TstSeekingBars::initTestCase()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
}

void TstSeekingBars::userStaysInUsableRange_data()
{
    QTest::addColumn<QString>("gesture");
    // Holds a slider value for the mouse gestures and a Qt::Key code for the key rows.
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("result");

    // Range 0..120, usable 10..40, value 20.
    QTest::newRow("click inside") << "click" << 30 << 30;
    // 100 is inside the range of 0..120 but past the usable end, so the click must give 40 and
    // neither 100 nor no reaction.
    QTest::newRow("click after the end") << "click" << 100 << 40;
    QTest::newRow("click before the start") << "click" << 1 << 10;
    QTest::newRow("drag past the end") << "drag" << 110 << 40;
    QTest::newRow("End key") << "key" << int(Qt::Key_End) << 40;
    QTest::newRow("Home key") << "key" << int(Qt::Key_Home) << 10;
    // One page step of 10 takes 20 to 30, which is still inside the limit; the row shows that
    // ordinary steps are not cut.
    QTest::newRow("Page Up key") << "key" << int(Qt::Key_PageUp) << 30;
}

void TstSeekingBars::userStaysInUsableRange()
{
    QFETCH(QString, gesture);
    QFETCH(int, target);
    QFETCH(int, result);

    OmPlaySeekingBar bar;
    bar.setRange(0, 120);
    bar.setUsableRange(10, 40);
    bar.setValue(20);
    prepare(bar);
    // Created after setValue and prepare, so it holds only what the gesture itself emitted.
    QSignalSpy values(&bar, &QAbstractSlider::valueChanged);

    if (gesture == QLatin1String("click")) {
        QTest::mouseClick(&bar, Qt::LeftButton, {}, onGroove(bar, target));
    } else if (gesture == QLatin1String("drag")) {
        // The press lands on the handle at the current value 20. The first move to 35 stays within
        // the limits and the second goes past them, so one drag covers both a free and a limited
        // step.
        QTest::mousePress(&bar, Qt::LeftButton, {}, onGroove(bar, 20));
        QTest::mouseMove(&bar, onGroove(bar, 35));
        QTest::mouseMove(&bar, onGroove(bar, target));
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, onGroove(bar, target));
    } else {
        bar.setFocus();
        QTest::keyClick(&bar, Qt::Key(target));
    }
    QCOMPARE(bar.value(), result);
    QVERIFY(!values.isEmpty());
    // Checks the values on the way as well as the last one. A bar that emitted 110 and then
    // corrected itself to 40 would pass the comparison above but fail here.
    for (const QList<QVariant>& emitted : values)
        QVERIFY(emitted.at(0).toInt() >= 10 && emitted.at(0).toInt() <= 40);
}

// Fixes the signal order that listeners rely on: a click at 90 with a usable end of 40 first
// triggers SliderMove with the position already cut to 40, then emits the value 40. Position 90
// must not be visible in between.
void TstSeekingBars::actionComesBeforeValue()
{
    OmPlaySeekingBar bar;
    bar.setRange(0, 120);
    bar.setUsableRange(10, 40);
    bar.setValue(10);
    prepare(bar);
    SignalLog log(&bar);

    QTest::mouseClick(&bar, Qt::LeftButton, {}, onGroove(bar, 90));
    // Slots on actionTriggered already see the limited position.
    QCOMPARE(log.entries, QStringList({ QStringLiteral("action %1 at 40").arg(QAbstractSlider::SliderMove),
                                        QStringLiteral("value 40") }));

    // Code changes the value without an action.
    log.entries.clear();
    // This is how a listener tells the user from the code: setValue emits valueChanged, but no
    // actionTriggered.
    bar.setValue(25);
    QCOMPARE(log.entries, QStringList({ QStringLiteral("value 25") }));
}

void TstSeekingBars::codeStaysInUsableRange()
{
    OmPlaySeekingBar bar;
    bar.setRange(0, 120);
    // Without a usable range set, the limits follow the full range.
    QCOMPARE(bar.minUsablePos(), 0);
    QCOMPARE(bar.maxUsablePos(), 120);

    bar.setValue(100);
    // Narrowing the limits moves the value at once: 100 becomes 40. Later setValue calls are cut
    // as well, so 5 becomes 10.
    bar.setUsableRange(10, 40);
    QCOMPARE(bar.value(), 40);
    bar.setValue(5);
    QCOMPARE(bar.value(), 10);

    // Raising the lower limit to 20 pushes the value up from 10 and leaves the upper limit alone.
    bar.setMinUsablePos(20);
    QCOMPARE(bar.value(), 20);
    QCOMPARE(bar.maxUsablePos(), 40);
    // The limit set last wins. An upper limit of 15 is below the lower one of 20, so the lower one
    // is pulled down to 15, and the value with it.
    bar.setMaxUsablePos(15);
    QCOMPARE(bar.minUsablePos(), 15);
    QCOMPARE(bar.maxUsablePos(), 15);
    QCOMPARE(bar.value(), 15);

    // Set before the range: kept and cut to whatever range comes.
    OmPlaySeekingBar early;
    // A new slider has the range 0..99, so the wanted 150 reads as 99 for now, and the value is
    // moved to 99 too. The original 150 and 400 are remembered for the next setRange.
    early.setUsableRange(150, 400);
    QCOMPARE(early.minUsablePos(), 99);
    early.setRange(0, 500);
    QCOMPARE(early.minUsablePos(), 150);
    QCOMPARE(early.maxUsablePos(), 400);
    // Widening the range does not move the value, so it stays at 99 although the lower limit is
    // now 150. Only the next setValue applies the limit, turning 0 into 150.
    QCOMPARE(early.value(), 99);
    early.setValue(0);
    QCOMPARE(early.value(), 150);
}

// Samples one pixel in the usable part and one on each side of it. The bar is never shown, because
// grab renders it on demand.
void TstSeekingBars::usableRangeIsHighlighted()
{
    OmPlaySeekingBar bar;
    bar.resize(kWidth, bar.sizeHint().height());
    bar.setRange(0, 100);
    bar.setUsableRange(50, 80);
    // Parks the handle at the edge of the usable part, so that it covers none of the sampled
    // values 60, 20 and 95.
    bar.setValue(80);
    const QImage image = bar.grab().toImage();
    const int y = bar.height() / 2 - 1;
    const QRgb highlight = bar.palette().color(QPalette::Highlight).rgb();
    const QRgb groove = bar.palette().color(QPalette::Dark).rgb();
    // If the palette used one colour for both roles, the pixel checks below could not tell a right
    // bar from a wrong one.
    QVERIFY(highlight != groove);
    QCOMPARE(image.pixel(bar.positionForValue(60), y), highlight);
    QCOMPARE(image.pixel(bar.positionForValue(20), y), groove);
    QCOMPARE(image.pixel(bar.positionForValue(95), y), groove);
}

// In show-only mode the bar must not react to input, yet the press must still reach an event
// filter installed on it. The same gesture is repeated with the mode off, to show that it would
// otherwise have moved the value.
void TstSeekingBars::showOnlyIgnoresTheUser()
{
    // The row of a segment list watches presses on its range bar.
    struct PressWatcher : QObject
    {
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::MouseButtonPress)
                ++presses;
            // Returning false passes the event on to the bar, so it is the bar itself that has to
            // ignore the press.
            return false;
        }
        int presses = 0;
    } watcher;

    OmPlaySeekingBar bar;
    bar.setRange(0, 100);
    bar.setUsableRange(20, 60);
    bar.setValue(30);
    bar.setTrimRangeShowOnly(true);
    bar.installEventFilter(&watcher);
    prepare(bar);
    QCOMPARE(bar.focusPolicy(), Qt::NoFocus);
    QSignalSpy values(&bar, &QAbstractSlider::valueChanged);
    QSignalSpy actions(&bar, &QAbstractSlider::actionTriggered);

    QTest::mouseClick(&bar, Qt::LeftButton, {}, onGroove(bar, 50));
    // keyClick sends the event straight to the widget, so this checks the key handling itself and
    // not just the missing focus. Otherwise End would move the value to 60.
    QTest::keyClick(&bar, Qt::Key_End);
    QCOMPARE(watcher.presses, 1);
    QCOMPARE(bar.value(), 30);
    QCOMPARE(values.size(), 0);
    QCOMPARE(actions.size(), 0);

    bar.setTrimRangeShowOnly(false);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, onGroove(bar, 50));
    QCOMPARE(bar.value(), 50);
}

void TstSeekingBars::trimHandleDrags_data()
{
    QTest::addColumn<bool>("startHandle");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");

    // Range 0..30, section 10..20, minimum length 1.
    QTest::newRow("start inside") << true << 14 << 14 << 20;
    // The dragged handle stops one minimum length before the other and does not push it: the start
    // aimed at 25 ends at 20 - 1 = 19, and the end aimed at 5 stops at 10 + 1 = 11.
    QTest::newRow("start onto the end") << true << 25 << 19 << 20;
    QTest::newRow("start before the range") << true << -5 << 0 << 20;
    QTest::newRow("end inside") << false << 17 << 10 << 17;
    QTest::newRow("end onto the start") << false << 5 << 10 << 11;
    QTest::newRow("end after the range") << false << 40 << 10 << 30;
}

void TstSeekingBars::trimHandleDrags()
{
    QFETCH(bool, startHandle);
    QFETCH(int, target);
    QFETCH(int, start);
    QFETCH(int, end);

    OmTrimSeekingBar bar;
    bar.setRange(0, 30);
    bar.setTrimStartEnd(10, 20, 1);
    bar.setValue(12);
    prepare(bar);
    // All three signals are watched, because a drag must report through its own handle's signal
    // and through neither of the others.
    QSignalSpy starts(&bar, &OmTrimSeekingBar::trimStartChanged);
    QSignalSpy ends(&bar, &OmTrimSeekingBar::trimEndChanged);
    QSignalSpy values(&bar, &QAbstractSlider::valueChanged);

    const QPoint from = underGroove(bar, startHandle ? 10 : 20);
    // Values outside 0..30 have no place on the bar, so a target of -5 becomes x = -20 and a
    // target of 40 becomes x = 270, both outside the widget.
    const int x = target < 0 ? -20 : target > 30 ? kWidth + 20
                                                 : bar.positionForValue(target);
    const QPoint to(x, from.y());
    QTest::mousePress(&bar, Qt::LeftButton, {}, from);
    QTest::mouseMove(&bar, to);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, to);

    QCOMPARE(bar.trimStart(), start);
    QCOMPARE(bar.trimEnd(), end);
    QVERIFY(bar.trimStart() <= bar.trimEnd() - 1);
    // The gesture has a single move, so exactly one report is due; the release at the same point
    // must not add a second. This check also guards the at(0) below against an empty spy.
    QCOMPARE(starts.size(), startHandle ? 1 : 0);
    QCOMPARE(ends.size(), startHandle ? 0 : 1);
    QSignalSpy& moved = startHandle ? starts : ends;
    QCOMPARE(moved.at(0).at(0).toInt(), startHandle ? start : end);
    // The play position stays where it was.
    QCOMPARE(bar.value(), 12);
    QCOMPARE(values.size(), 0);
}

// Reports follow changes of the whole value, not mouse events: the moves 11, 11, 12, 13, 13, 12
// give 11, 12, 13, 12. Repeats are dropped, going back to 12 counts again, and neither press nor
// release adds an entry.
void TstSeekingBars::trimHandleReportsWholeSteps()
{
    OmTrimSeekingBar bar;
    bar.setRange(0, 30);
    bar.setTrimStartEnd(10, 20, 1);
    prepare(bar);
    QSignalSpy starts(&bar, &OmTrimSeekingBar::trimStartChanged);

    const int y = underGroove(bar, 10).y();
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(bar.positionForValue(10), y));
    for (int value : { 11, 11, 12, 13, 13, 12 })
        QTest::mouseMove(&bar, QPoint(bar.positionForValue(value), y));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(bar.positionForValue(12), y));

    QList<int> reported;
    for (const QList<QVariant>& emitted : starts)
        reported << emitted.at(0).toInt();
    QCOMPARE(reported, QList<int>({ 11, 12, 13, 12 }));
}

void TstSeekingBars::trimFromCodeIsSilent_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");

    // Range 0..30, section 10..20 before each call.
    QTest::newRow("start") << "start" << 15 << 15 << 20;
    QTest::newRow("start past the end") << "start" << 25 << 19 << 20;
    QTest::newRow("end") << "end" << 25 << 10 << 25;
    QTest::newRow("end before the start") << "end" << 5 << 10 << 11;
    QTest::newRow("length") << "length" << 5 << 10 << 15;
    // A length is applied from the start and raised to the minimum: 10 + 1 = 11. A length of 100
    // is cut by the range end at 30 instead.
    QTest::newRow("length 0") << "length" << 0 << 10 << 11;
    QTest::newRow("length past the range") << "length" << 100 << 10 << 30;
    QTest::newRow("empty section") << "section" << 10 << 10 << 11;
    // At 30 there is no room for the end to move on, so the start gives way and the section
    // becomes 29..30.
    QTest::newRow("empty section at the end") << "section" << 30 << 29 << 30;
    QTest::newRow("range shrinks") << "range" << 15 << 10 << 15;
    // The end is cut to the new maximum 8, and the start then drops to 7 to keep the minimum
    // length of 1.
    QTest::newRow("range shrinks below the start") << "range" << 8 << 7 << 8;
}

// The trim signals stand for the user's drags. Calls from code correct the section in the same way
// but emit nothing, so a caller that sets the bar from its own data gets no echo.
void TstSeekingBars::trimFromCodeIsSilent()
{
    QFETCH(QString, call);
    QFETCH(int, value);
    QFETCH(int, start);
    QFETCH(int, end);

    OmTrimSeekingBar bar;
    bar.setRange(0, 30);
    bar.setTrimStartEnd(10, 20, 1);
    QSignalSpy starts(&bar, &OmTrimSeekingBar::trimStartChanged);
    QSignalSpy ends(&bar, &OmTrimSeekingBar::trimEndChanged);

    if (call == QLatin1String("start"))
        bar.onTrimStartChanged(value);
    else if (call == QLatin1String("end"))
        bar.onTrimEndChanged(value);
    else if (call == QLatin1String("length"))
        bar.onTrimLengthChanged(value);
    else if (call == QLatin1String("section"))
        bar.setTrimStartEnd(value, value, 1);
    else
        bar.setRange(0, value);

    QCOMPARE(bar.trimStart(), start);
    QCOMPARE(bar.trimEnd(), end);
    QCOMPARE(starts.size(), 0);
    QCOMPARE(ends.size(), 0);
}

// The play position ignores the section: the value 25 lies outside 10..20 and is accepted uncut.
// It also shows that height alone separates seeking from trimming, since value 10 is exactly where
// the start handle sits.
void TstSeekingBars::trimBarPlayPositionIsFree()
{
    OmTrimSeekingBar bar;
    bar.setRange(0, 30);
    bar.setTrimStartEnd(10, 20, 1);
    bar.setValue(15);
    prepare(bar);
    SignalLog log(&bar);
    QSignalSpy starts(&bar, &OmTrimSeekingBar::trimStartChanged);

    // A click on the groove above a trim handle seeks, it does not trim.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, onGroove(bar, 10));
    QTest::mouseClick(&bar, Qt::LeftButton, {}, onGroove(bar, 25));
    QCOMPARE(log.entries, QStringList({ QStringLiteral("action %1 at 10").arg(QAbstractSlider::SliderMove),
                                        QStringLiteral("value 10"),
                                        QStringLiteral("action %1 at 25").arg(QAbstractSlider::SliderMove),
                                        QStringLiteral("value 25") }));
    QCOMPARE(starts.size(), 0);
    QCOMPARE(bar.trimStart(), 10);
}

// The Q_OBJECT class is defined in this source file, so the moc output has to be included here,
// after the class; without it the meta-object code would be missing at link time.
QTEST_MAIN(TstSeekingBars)
#include "tst_seekingbars.moc"
