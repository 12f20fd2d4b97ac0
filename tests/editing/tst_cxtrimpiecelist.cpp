// The segment list and its rows: the editing rules of the current row's
// duration editors, names, the current row and its look, removal with and
// without a neighbour, moves and the deferred scroll.
#include "cxtrimpiecelistview.h"
#include "cxtrimpiecewidget.h"
#include "omautotimeeidt.h"

#include <QtTest>

#include <QLabel>
#include <QScrollBar>

// Each test builds its own CxTrimPieceListView on the stack, so rows, names and the current row
// never carry over to the next test. Edits go in through a row's editors, found by object name,
// and the outcome is read from the row's getters, its labels and signal spies. All times are whole
// seconds.
class TestCxTrimPieceList : public QObject
{
    Q_OBJECT
private slots:
    void editorsKeepTheMinimumLength_data();
    void editorsKeepTheMinimumLength();
    void changesFromCodeEmitNothing();
    void showsTimesPastADay();
    void namesAndCurrentRow();
    void removesWithAndWithoutNeighbour();
    void movesAndScrollsTheMovedRowIntoView();
    void returnInAnEditorIsConsumed();
};

// The name must be the object name of an OmAutoTimeEidt inside the row. findChild gives null for
// anything else, and the callers use the result without a check.
static OmAutoTimeEidt* editor(CxTrimPieceWidget* row, const char* name)
{
    return row->findChild<OmAutoTimeEidt*>(QLatin1String(name));
}

static QString text(CxTrimPieceWidget* row, const char* name)
{
    return row->findChild<QLabel*>(QLatin1String(name))->text();
}

// Each row holds one entry into one editor, the settled start and end, and the exact signals
// expected. An empty list means that this signal must not be emitted.
void TestCxTrimPieceList::editorsKeepTheMinimumLength_data()
{
    QTest::addColumn<QString>("editorName");
    QTest::addColumn<int>("entered");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QList<int>>("startSignals");
    QTest::addColumn<QList<int>>("endSignals");
    // A row from 10 to 20 in 30 seconds, minimum length 1.
    QTest::newRow("start past the end") << "tmTrimStart" << 25 << 19 << 20 << QList<int> { 19 } << QList<int> {};
    QTest::newRow("start within") << "tmTrimStart" << 15 << 15 << 20 << QList<int> { 15 } << QList<int> {};
    // The end 5 lies before the start 10, so it is raised to the start plus the minimum length, 10
    // + 1 = 11. The start does not give way.
    QTest::newRow("end before the start") << "tmTrimEnd" << 5 << 10 << 11 << QList<int> {} << QList<int> { 11 };
    QTest::newRow("end within") << "tmTrimEnd" << 25 << 10 << 25 << QList<int> {} << QList<int> { 25 };
    QTest::newRow("duration 0") << "tmTrimDuration" << 0 << 10 << 11 << QList<int> {} << QList<int> { 11 };
    // 10 + 25 = 35 lies past the 30 seconds of media, so the end stops at 30.
    QTest::newRow("duration past the media") << "tmTrimDuration" << 25 << 10 << 30 << QList<int> {} << QList<int> { 30 };
    QTest::newRow("duration 5") << "tmTrimDuration" << 5 << 10 << 15 << QList<int> {} << QList<int> { 15 };
}

void TestCxTrimPieceList::editorsKeepTheMinimumLength()
{
    QFETCH(QString, editorName);
    QFETCH(int, entered);
    CxTrimPieceListView list;
    CxTrimPieceWidget* row = list.appendItem(30, 10, 20, 1, nullptr);
    list.setCurrentItem(row);
    // The spies are set up after the row is appended and made current, so they record only what
    // the entry below causes.
    QSignalSpy starts(row, &CxTrimPieceWidget::trimStartChanged);
    QSignalSpy ends(row, &CxTrimPieceWidget::trimEndChanged);
    // The temporary byte array lives until the end of this statement, which keeps the pointer
    // valid for the lookup.
    editor(row, editorName.toLatin1().constData())->setSeconds(entered);
    QTEST(row->start(), "start");
    QTEST(row->end(), "end");
    QList<int> s, e;
    for (const auto& a : starts)
        s << a.at(0).toInt();
    for (const auto& a : ends)
        e << a.at(0).toInt();
    // The whole list is compared, so an extra or intermediate signal fails too: entering 25 as the
    // start must give 19 once, not 25 followed by 19.
    QTEST(s, "startSignals");
    QTEST(e, "endSignals");
    // Every editor and label shows the settled values.
    QCOMPARE(editor(row, "tmTrimStart")->seconds(), row->start());
    QCOMPARE(editor(row, "tmTrimEnd")->seconds(), row->end());
    QCOMPARE(editor(row, "tmTrimDuration")->seconds(), row->end() - row->start());
    QCOMPARE(text(row, "labelPieceTrimDuration"), CxTrimPieceWidget::timeText(row->end() - row->start()));
}

void TestCxTrimPieceList::changesFromCodeEmitNothing()
{
    CxTrimPieceListView list;
    CxTrimPieceWidget* row = list.appendItem(30, 10, 20, 1, nullptr);
    QSignalSpy starts(row, &CxTrimPieceWidget::trimStartChanged);
    QSignalSpy ends(row, &CxTrimPieceWidget::trimEndChanged);
    // The row's slots are called directly, not through its editors. The labels and the duration
    // must follow, 18 - 12 = 6, while both spies stay empty.
    row->onTrimStartChanged(12);
    row->onTrimEndChanged(18);
    QCOMPARE(starts.count(), 0);
    QCOMPARE(ends.count(), 0);
    QCOMPARE(text(row, "labelPieceTrimStart"), QStringLiteral("00:00:12"));
    QCOMPARE(text(row, "labelPieceTrimEnd"), QStringLiteral("00:00:18"));
    QCOMPARE(text(row, "labelPieceTrimDuration"), QStringLiteral("00:00:06"));
    QCOMPARE(editor(row, "tmTrimDuration")->seconds(), 6);
}

void TestCxTrimPieceList::showsTimesPastADay()
{
    // A recording of 26 hours: the editors and labels count the hours on.
    CxTrimPieceListView list;
    // 93600 seconds, more than the 86400 of a day, so a display that wraps at 24 hours would show
    // 01:00:00 instead of 25:00:00 for the end.
    const int total = 26 * 3600;
    CxTrimPieceWidget* row = list.appendItem(total, 3600, 25 * 3600, 1, nullptr);
    list.setCurrentItem(row);
    QCOMPARE(text(row, "labelPieceTrimEnd"), QStringLiteral("25:00:00"));
    QCOMPARE(editor(row, "tmTrimEnd")->seconds(), 25 * 3600);
    // The row starts at one hour, so a duration of 26 hours would end at 27. The end is held at
    // the length of the media.
    editor(row, "tmTrimDuration")->setSeconds(total);
    QCOMPARE(row->end(), total);
}

void TestCxTrimPieceList::namesAndCurrentRow()
{
    CxTrimPieceListView list;
    CxTrimPieceWidget* a = list.appendItem(30, 0, 10, 1, nullptr);
    CxTrimPieceWidget* c = list.appendItem(30, 20, 30, 1, nullptr);
    // Added last but placed between the other two. Names follow the position, not the order of
    // creation, so c becomes "Segment 3".
    CxTrimPieceWidget* b = list.insertItemAfter(a, 30, 10, 20, 1, nullptr);
    QCOMPARE(list.itemCount(), 3);
    QCOMPARE(list.item(1), b);
    QVERIFY(!list.item(3) && !list.item(-1));
    QCOMPARE(b->name(), QStringLiteral("Segment 2"));
    QCOMPARE(c->name(), QStringLiteral("Segment 3"));
    QCOMPARE(list.totalDuration(), 30);
    // Not in the list: the new row goes first.
    CxTrimPieceWidget* first = list.insertItemAfter(nullptr, 30, 5, 6, 1, nullptr);
    QCOMPARE(list.itemIndex(first), 0);
    QCOMPARE(a->name(), QStringLiteral("Segment 2"));
    // Appending and inserting do not make a row current.
    QVERIFY(list.currentItem() == nullptr);

    QSignalSpy changed(&list, &CxTrimPieceListView::currentItemChanged);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(list.currentItem(), b);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(b->property("currentSel").toString(), QStringLiteral("1"));
    // The list is never shown in this test, so isVisible would be false throughout. isVisibleTo
    // tells whether the editor would show if its row did.
    QVERIFY(editor(b, "tmTrimStart")->isVisibleTo(b));
    QVERIFY(!b->findChild<QLabel*>(QStringLiteral("labelPieceTrimStart"))->isVisibleTo(b));
    // Clicking the current row again changes nothing.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(changed.count(), 1);
    list.setCurrentItem(c);
    QCOMPARE(b->property("currentSel").toString(), QString());
    QCOMPARE(c->property("currentSel").toString(), QStringLiteral("1"));
    QVERIFY(!editor(b, "tmTrimStart")->isVisibleTo(b));
    QCOMPARE(changed.count(), 2);
    // This address belongs to no object. containsItem may compare it with its rows but must not
    // dereference it.
    QVERIFY(!list.containsItem(reinterpret_cast<void*>(0x10)));
}

void TestCxTrimPieceList::removesWithAndWithoutNeighbour()
{
    CxTrimPieceListView list;
    QList<CxTrimPieceWidget*> rows;
    for (int i = 0; i < 3; ++i)
        rows << list.appendItem(30, i * 10, i * 10 + 10, 1, nullptr);
    list.setCurrentItem(rows[1]);
    // With true, a neighbour takes over as the current row: the next one if there is one,
    // otherwise the one before.
    QVERIFY(list.removeItem(rows[1], true));
    QCOMPARE(list.currentItem(), rows[2]);
    QCOMPARE(rows[2]->name(), QStringLiteral("Segment 2"));
    // The last row: the one before it becomes current.
    QVERIFY(list.removeItem(rows[2], true));
    QCOMPARE(list.currentItem(), rows[0]);
    QVERIFY(!list.removeItem(nullptr, true));

    // The current row removed without a neighbour leaves no current row.
    QSignalSpy changed(&list, &CxTrimPieceListView::currentItemChanged);
    CxTrimPieceWidget* only = rows[0];
    QVERIFY(list.removeItem(only, false));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<CxTrimPieceWidget*>(), nullptr);
    QVERIFY(!list.currentItem());
    // The pointer serves only for comparison here, since the row has already been removed.
    QVERIFY(!list.containsItem(only));
    QCOMPARE(list.totalDuration(), 0);

    CxTrimPieceWidget* single = list.appendItem(30, 0, 10, 1, nullptr);
    list.setCurrentItem(single);
    // A neighbour is asked for but none is left, so the list ends up without a current row.
    QVERIFY(list.removeItem(single, true));
    QVERIFY(!list.currentItem());
}

void TestCxTrimPieceList::movesAndScrollsTheMovedRowIntoView()
{
    CxTrimPieceListView list;
    list.resize(400, 150);
    list.show();
    QList<CxTrimPieceWidget*> rows;
    for (int i = 0; i < 8; ++i)
        rows << list.appendItem(100, i, i + 5, 1, nullptr);
    list.setCurrentItem(rows[0]);
    // The first row cannot go up and the last cannot go down. Both calls return false and leave
    // the order alone.
    QVERIFY(!list.moveItemUp(rows[0]));
    QVERIFY(!list.moveItemDown(rows[7]));
    QCOMPARE(list.itemIndex(rows[0]), 0);
    // Row positions are settled only once the event loop has run the layout. The last row has to
    // start below the visible part, or the scrolling checked later would prove nothing.
    QTRY_VERIFY(rows[7]->y() > list.viewport()->height());
    QCOMPARE(list.verticalScrollBar()->value(), 0);

    // The last row goes up one: once laid out, it is scrolled into view.
    QVERIFY(list.moveItemUp(rows[7]));
    QCOMPARE(list.itemIndex(rows[7]), 6);
    QCOMPARE(rows[7]->name(), QStringLiteral("Segment 7"));
    QCOMPARE(rows[6]->name(), QStringLiteral("Segment 8"));
    // Moving a row does not make it current.
    QCOMPARE(list.currentItem(), rows[0]);
    QTRY_VERIFY(list.verticalScrollBar()->value() > 0);
    const int value = list.verticalScrollBar()->value();
    // Row positions count from the top of the scrolled content, so the row is fully visible when
    // its top is not above the scroll value and its bottom is not below that value plus the
    // viewport's height.
    QVERIFY(rows[7]->y() >= value);
    QVERIFY(rows[7]->y() + rows[7]->height() <= value + list.viewport()->height());
}

void TestCxTrimPieceList::returnInAnEditorIsConsumed()
{
    CxTrimPieceListView list;
    CxTrimPieceWidget* row = list.appendItem(30, 10, 20, 1, nullptr);
    list.setCurrentItem(row);
    OmAutoTimeEidt* start = editor(row, "tmTrimStart");
    QSignalSpy finished(start, &QAbstractSpinBox::editingFinished);
    QTest::keyClick(start, Qt::Key_Return);
    QTest::keyClick(start, Qt::Key_Enter);
    // A spin box emits editingFinished on Return and Enter. A count of 0 shows that the keys were
    // taken before the editor handled them.
    QCOMPARE(finished.count(), 0);
    // Other keys still reach the editor.
    QTest::keyClick(start, Qt::Key_Up);
    QCOMPARE(row->start(), 11);
}

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included at the
// end.
QTEST_MAIN(TestCxTrimPieceList)
#include "tst_cxtrimpiecelist.moc"
