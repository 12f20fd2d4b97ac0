#include "omautoscrolllistview.h"
#include "omscrollbutton.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringListModel>
#include <QtTest>

// The browser's lists: whether they can scroll, page and continuous
// scrolling, hover and the Left/Right hand-over, and the scroll buttons
// wired the way the browser wires them.
class TstAutoScrollList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void reportsScrollState();
    void pagesAndEnds();
    void autoScrollRunsToTheEnd();
    void leftAndRightLeaveTheList();
    void hoverReportsTheItem();
    void buttonsDriveTheList();
};

namespace {

QStringList rows(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("Profile %1").arg(i);
    return list;
}

// A shown list over a model of count rows.
struct ShownList
{
    ShownList(int count, const QSize& size)
        : model(rows(count))
    {
        list.setModel(&model);
        list.resize(size);
        list.show();
    }
    bool exposed() { return QTest::qWaitForWindowExposed(&list); }
    QStringListModel model;
    OmAutoScrollListView list;
};

struct ScrollState
{
    explicit ScrollState(OmAutoScrollListView* list)
        : up(list, &OmAutoScrollListView::needAutoScrollUp)
        , down(list, &OmAutoScrollListView::needAutoScrollDown)
    {
    }
    bool lastUp() const { return !up.isEmpty() && up.last().at(0).toBool(); }
    bool lastDown() const { return !down.isEmpty() && down.last().at(0).toBool(); }
    QSignalSpy up;
    QSignalSpy down;
};

// What the browser does with its scroll buttons.
struct HoverScroller : QObject
{
    HoverScroller(OmScrollButton* button, OmAutoScrollListView* list)
        : m_list(list)
    {
        button->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Enter)
            m_list->autoScrollDown(true);
        else if (event->type() == QEvent::Leave)
            m_list->autoScrollDown(false);
        return false;
    }
    OmAutoScrollListView* m_list;
};

} // namespace

void TstAutoScrollList::initTestCase()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
}

void TstAutoScrollList::reportsScrollState()
{
    QStringListModel model(rows(50));
    OmAutoScrollListView list;
    ScrollState state(&list);
    list.setModel(&model);
    list.resize(200, 120);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    // At start: at the top of a long list.
    QTRY_VERIFY(state.lastDown());
    QVERIFY(!state.lastUp());

    // After scrolling.
    list.scrollToBottom();
    QTRY_VERIFY(state.lastUp());
    QVERIFY(!state.lastDown());

    // On a model reset to a short list.
    model.setStringList(rows(2));
    QTRY_VERIFY(!state.lastUp() && !state.lastDown());

    // On a resize that hides rows again, and one that shows them all.
    model.setStringList(rows(50));
    QTRY_VERIFY(state.lastDown());
    const int reports = state.down.size();
    list.resize(200, 5000);
    QTRY_VERIFY(!state.lastDown());
    QVERIFY(state.down.size() > reports);
}

void TstAutoScrollList::pagesAndEnds()
{
    ShownList f(50, QSize(200, 120));
    QVERIFY(f.exposed());
    OmAutoScrollListView& list = f.list;
    QScrollBar* bar = list.verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);

    list.on_btnPageDown_clicked();
    QCOMPARE(bar->value(), bar->pageStep());
    QVERIFY(list.canScrollUp());
    list.on_btnPageUp_clicked();
    QCOMPARE(bar->value(), 0);
    QVERIFY(!list.canScrollUp());
    list.on_btnPageUp_clicked();
    QCOMPARE(bar->value(), 0);
}

void TstAutoScrollList::autoScrollRunsToTheEnd()
{
    ShownList f(15, QSize(200, 120));
    QVERIFY(f.exposed());
    OmAutoScrollListView& list = f.list;
    QScrollBar* bar = list.verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);

    // Nothing to do upwards at the top.
    list.autoScrollUp(true);
    QVERIFY(!list.isAutoScrolling());

    list.autoScrollDown(true);
    QVERIFY(list.isAutoScrolling());
    QSignalSpy moved(bar, &QScrollBar::valueChanged);
    QVERIFY(moved.wait());
    const int reached = bar->value();
    QVERIFY(reached > 0);

    // Leaving the other button does not stop it; leaving this one does.
    list.autoScrollUp(false);
    QVERIFY(list.isAutoScrolling());
    list.autoScrollDown(false);
    QVERIFY(!list.isAutoScrolling());
    QTest::qWait(100);
    QCOMPARE(bar->value(), reached);

    // Resting on it runs to the end and stops there.
    list.autoScrollDown(true);
    QTRY_VERIFY_WITH_TIMEOUT(!list.canScrollDown(), 20000);
    QVERIFY(!list.isAutoScrolling());
    QCOMPARE(bar->value(), bar->maximum());

    list.autoScrollUp(true);
    QTRY_VERIFY_WITH_TIMEOUT(!list.canScrollUp(), 20000);
    QVERIFY(!list.isAutoScrolling());
}

void TstAutoScrollList::leftAndRightLeaveTheList()
{
    ShownList f(5, QSize(200, 120));
    QVERIFY(f.exposed());
    OmAutoScrollListView& list = f.list;
    QStringListModel& model = f.model;
    list.setFocus();
    list.setCurrentIndex(model.index(1, 0));
    QSignalSpy right(&list, &OmAutoScrollListView::cursorMoveRight);
    QSignalSpy left(&list, &OmAutoScrollListView::cursorMoveLeft);

    QTest::keyClick(&list, Qt::Key_Right);
    QCOMPARE(right.size(), 1);
    QTest::keyClick(&list, Qt::Key_Left);
    QCOMPARE(left.size(), 1);
    QCOMPARE(list.currentIndex().row(), 1);

    // Up and down still move the current row.
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(list.currentIndex().row(), 2);
    QCOMPARE(right.size(), 1);
    QCOMPARE(left.size(), 1);
}

void TstAutoScrollList::hoverReportsTheItem()
{
    ShownList f(5, QSize(200, 200));
    QVERIFY(f.exposed());
    OmAutoScrollListView& list = f.list;
    QStringListModel& model = f.model;
    QSignalSpy entered(&list, &OmAutoScrollListView::enteredSignal);
    QSignalSpy clicked(&list, &OmAutoScrollListView::clicked);

    const QPoint second = list.visualRect(model.index(2, 0)).center();
    QTest::mouseMove(list.viewport(), second);
    QTRY_COMPARE(entered.size(), 1);
    QCOMPARE(entered.at(0).at(0).toModelIndex().row(), 2);

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second);
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.at(0).at(0).toModelIndex().row(), 2);
}

void TstAutoScrollList::buttonsDriveTheList()
{
    QWidget window;
    auto* list = new OmAutoScrollListView(&window);
    auto* down = new OmScrollButton(&window);
    down->setArrowType(Qt::DownArrow);
    list->setGeometry(0, 0, 200, 120);
    down->setGeometry(0, 130, 200, 14);
    QStringListModel model(rows(25));
    list->setModel(&model);
    QObject::connect(list, &OmAutoScrollListView::needAutoScrollDown, down, &OmScrollButton::setEnabled);
    QObject::connect(down, &OmScrollButton::clicked, list, &OmAutoScrollListView::on_btnPageDown_clicked);
    HoverScroller hover(down, list);
    window.resize(200, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QScrollBar* bar = list->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    QVERIFY(down->isEnabled());

    // A click is one page.
    QTest::mouseClick(down, Qt::LeftButton);
    QCOMPARE(bar->value(), bar->pageStep());

    // Resting the pointer on it scrolls; it turns itself off at the end.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 135), down->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(down, &enter);
    QVERIFY(list->isAutoScrolling());
    QTRY_VERIFY_WITH_TIMEOUT(!down->isEnabled(), 20000);
    QCOMPARE(bar->value(), bar->maximum());

    // Disabled, a click does nothing.
    QSignalSpy clicks(down, &OmScrollButton::clicked);
    QTest::mouseClick(down, Qt::LeftButton);
    QCOMPARE(clicks.size(), 0);

    // Back at the top it can scroll down again.
    list->scrollToTop();
    QTRY_VERIFY(down->isEnabled());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(down, &leave);
    QVERIFY(!list->isAutoScrolling());
}

QTEST_MAIN(TstAutoScrollList)
#include "tst_autoscrolllist.moc"
