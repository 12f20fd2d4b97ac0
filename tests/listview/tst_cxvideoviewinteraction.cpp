/*
 * Drives a shown list view with clicks, delayed commands, drops and context menus, and checks the
 * signals it raises and the selection and check states it leaves. Tests that need rows build a
 * ListFixture, which shows a view and then adds entries a, b and c as rows 0 to 2. Input goes in
 * as events sent to a viewport or through the trigger methods, and signal spies record what comes
 * out. Several commands answer later through the event loop, so the tests wait for a signal to
 * come and also to see that none does.
 */
#include "viewfixture.h"

#include "cxcheckboxheaderview.h"

#include <QContextMenuEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>

class TestCxVideoViewInteraction : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void headerBoxNeedsPressAndReleaseInside_data();
    void headerBoxNeedsPressAndReleaseInside();
    void headerBoxMirrorsTheList();
    void playSelectsThenPauses();
    void commandConditions_data();
    void commandConditions();
    void delayedCommandStaysOnTheClickedRow();
    void dropGivesLocalPaths();
    void contextMenuSelection_data();
    void contextMenuSelection();

private:
    // The base constructor runs first, so the view is already shown on its model when the entries
    // go in. The pointers in entries follow row order, so entries.at(1) and row(1) mean the same
    // entry until a test inserts or removes one. A test that deletes an entry leaves its pointer
    // here dangling.
    struct ListFixture : ViewFixture
    {
        ListFixture()
        {
            for (const char* name : { "a", "b", "c" }) {
                FakeEntry* entry = addFakeEntry(&model, model.rootItem(), QString::fromLatin1(name));
                entry->makeInput(QStringLiteral("ufile:/media/") + QLatin1String(name) + QStringLiteral(".mp4"));
                entries.append(entry);
            }
        }
        QList<FakeEntry*> entries;
    };

    // Holds the product file that the environment variable points to, so it has to last for the
    // whole run.
    QTemporaryDir m_dir;
};

void TestCxVideoViewInteraction::initTestCase()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    QVERIFY(m_dir.isValid());
    QVERIFY(setProductSwitches(m_dir, false, false));
}

void TestCxVideoViewInteraction::headerBoxNeedsPressAndReleaseInside_data()
{
    QTest::addColumn<bool>("pressInside");
    QTest::addColumn<bool>("releaseInside");
    QTest::addColumn<bool>("partialBefore");
    QTest::addColumn<int>("expected"); // -1: no change

    QTest::newRow("checked, click") << true << true << false << int(Qt::Unchecked);
    QTest::newRow("partial, click") << true << true << true << int(Qt::Checked);
    // These two rows put only one half of the click in the box. The Qt::CheckState values are 0 to
    // 2, so -1 can't be taken for a state.
    QTest::newRow("release outside") << true << false << false << -1;
    QTest::newRow("press outside") << false << true << false << -1;
}

void TestCxVideoViewInteraction::headerBoxNeedsPressAndReleaseInside()
{
    QFETCH(bool, pressInside);
    QFETCH(bool, releaseInside);
    QFETCH(bool, partialBefore);
    QFETCH(int, expected);
    ListFixture f;
    QVERIFY(f.ready);
    f.view->setViewMode(CxVideoView::ReportMode);
    auto* header = qobject_cast<CxCheckBoxHeaderView*>(f.view->header());
    QVERIFY(header);
    QCOMPARE(header->objectName(), QStringLiteral("cxCheckBoxHeaderView"));
    // The entries start checked, so clearing the middle one of three is enough to make the header
    // partly checked.
    if (partialBefore)
        f.entries.at(1)->setCheckState(Qt::Unchecked);
    const Qt::CheckState before = header->checkState();
    QCOMPARE(before, partialBefore ? Qt::PartiallyChecked : Qt::Checked);

    const int section = f.model.keyColumn(CxVideoModelItem::cxvideo_column_name);
    const QRect sectionRect(header->sectionViewportPosition(section), 0, header->sectionSize(section),
                            header->height());
    const QPoint inside = header->checkBoxRect(sectionRect).center();
    const QPoint outside(header->sectionViewportPosition(f.model.keyColumn(CxVideoModelItem::cxvideo_column_profile)) + 5,
                         inside.y());
    // The spy starts after the setup, so the change to partly checked is not counted.
    QSignalSpy changed(header, &CxCheckBoxHeaderView::checkStateChanged);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, pressInside ? inside : outside);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, releaseInside ? inside : outside);

    if (expected < 0) {
        QCOMPARE(changed.count(), 0);
        QCOMPARE(header->checkState(), before);
        return;
    }
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toInt(), expected);
    // The user's click reaches every entry, and the box stays where the list is.
    for (FakeEntry* entry : f.entries)
        QCOMPARE(int(entry->checkState()), expected);
    QCOMPARE(int(header->checkState()), expected);
}

void TestCxVideoViewInteraction::headerBoxMirrorsTheList()
{
    ListFixture f;
    QVERIFY(f.ready);
    auto* header = qobject_cast<CxCheckBoxHeaderView*>(f.view->header());
    QCOMPARE(header->checkState(), Qt::Checked);

    QList<Qt::CheckState> states;
    for (FakeEntry* entry : f.entries) {
        entry->setCheckState(Qt::Unchecked);
        states.append(header->checkState());
    }
    QCOMPARE(states, (QList<Qt::CheckState> { Qt::PartiallyChecked, Qt::PartiallyChecked, Qt::Unchecked }));
    // Following the list never writes back into it.
    f.entries.at(0)->setCheckState(Qt::Checked);
    QCOMPARE(header->checkState(), Qt::PartiallyChecked);
    QCOMPARE(f.entries.at(1)->checkState(), Qt::Unchecked);

    // Setting the state already shown raises nothing.
    QSignalSpy changed(header, &CxCheckBoxHeaderView::checkStateChanged);
    header->setCheckState(Qt::PartiallyChecked);
    QCOMPARE(changed.count(), 0);

    for (FakeEntry* entry : f.entries)
        entry->setCheckState(Qt::Checked);
    QCOMPARE(header->checkState(), Qt::Checked);
    // Removing an entry leaves it to the caller, who deletes it once the model has let go of it.
    // The pointers in f.entries must not be used from here on.
    while (f.model.rowCount() > 0) {
        CxVideoModelItem* entry = f.model.rootItem()->item(0);
        QVERIFY(f.model.rootItem()->removeItemNotify(entry));
        delete entry;
    }
    // An empty list counts as unchecked, not as all checked: the box read checked just before the
    // rows went.
    QCOMPARE(header->checkState(), Qt::Unchecked);
}

void TestCxVideoViewInteraction::playSelectsThenPauses()
{
    ListFixture f;
    QVERIFY(f.ready);
    QSignalSpy play(f.view.get(), &CxVideoView::triggerCurItemPlay);
    QSignalSpy pause(f.view.get(), &CxVideoView::triggerCurItemPause);

    f.view->triggerItemPlayEvent(f.row(1));
    QCOMPARE(f.view->currentItem(), f.row(1));
    // The row becomes current at once, but play comes later. wait() counts only signals that
    // arrive after it starts, so nothing may have been raised yet.
    QCOMPARE(play.count(), 0);
    QVERIFY(play.wait(1000));
    QCOMPARE(play.count(), 1);

    f.entries.at(1)->setPlayState(CxVideoModelItem::PlayStatePlaying);
    f.view->triggerItemPlayEvent(f.row(1));
    // For a playing entry the same call gives pause instead, and does so before it returns, so no
    // wait is needed.
    QCOMPARE(pause.count(), 1);

    // A playing entry among several selected rows gets nothing.
    f.view->selectionModel()->select(f.row(2), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    f.view->triggerItemPlayEvent(f.row(1));
    QTest::qWait(300);
    QCOMPARE(pause.count(), 1);
    QCOMPARE(play.count(), 1);
    QCOMPARE(f.view->selectedItems().size(), 2);
}

void TestCxVideoViewInteraction::commandConditions_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("raised");

    QTest::newRow("move up, first row") << "up" << 0 << false;
    QTest::newRow("move up, second row") << "up" << 1 << true;
    QTest::newRow("move down, last row") << "down" << 2 << false;
    QTest::newRow("move down, first row") << "down" << 0 << true;
    QTest::newRow("delete") << "delete" << 1 << true;
    QTest::newRow("profile, not editable") << "profile" << 1 << false;
    // Row 3 is a marker that the test turns into a chapter container at row 1, a place from which
    // an ordinary entry can move up. Row 9 lies beyond the three entries.
    QTest::newRow("move up, chapters") << "up" << 3 << false;
    QTest::newRow("delete, no entry") << "delete" << 9 << false;
    QTest::newRow("delete, chapters") << "delete" << 3 << false;
}

void TestCxVideoViewInteraction::commandConditions()
{
    QFETCH(QString, command);
    QFETCH(int, row);
    QFETCH(bool, raised);
    ListFixture f;
    QVERIFY(f.ready);
    if (row == 3) {
        // Inserted between a and b, so the refusal comes from the item's type and not from its
        // place in the list.
        auto* chapters = new FakeEntry(&f.model, "chapters", CxVideoModelItem::Type_DVDChapterItemContainer);
        f.model.rootItem()->insertItemNotify(chapters, 1);
        row = 1;
    }

    using Trigger = void (CxVideoView::*)(const QModelIndex&);
    using Signal = void (CxVideoView::*)();
    // Maps each word in the data to the method that asks for a command and the signal that
    // follows. A new word needs an entry here, because value() returns null member pointers for an
    // unknown key and the call below would go through them.
    const QHash<QString, QPair<Trigger, Signal>> commands = {
        { "up", { &CxVideoView::triggerItemMoveUp, &CxVideoView::triggerCurItemMoveUp } },
        { "down", { &CxVideoView::triggerItemMoveDown, &CxVideoView::triggerCurItemMoveDown } },
        { "delete", { &CxVideoView::triggerItemDelete, &CxVideoView::triggerCurItemDelete } },
        { "profile", { &CxVideoView::triggerItemProfileSetting, &CxVideoView::triggerCurItemProfileSetting } },
    };
    const auto pair = commands.value(command);
    QSignalSpy spy(f.view.get(), pair.second);
    (f.view.get()->*pair.first)(f.row(row));
    if (raised) {
        // wait() needs a signal that arrives after it starts, so this also fails if the command is
        // raised inside the trigger call.
        QVERIFY(spy.wait(1000));
        QCOMPARE(f.view->currentItem(), f.row(row));
    } else {
        QTest::qWait(300);
        QCOMPARE(spy.count(), 0);
    }
}

void TestCxVideoViewInteraction::delayedCommandStaysOnTheClickedRow()
{
    ListFixture f;
    QVERIFY(f.ready);
    QSignalSpy deleted(f.view.get(), &CxVideoView::triggerCurItemDelete);
    // Delete armed on the first row, then the user picks another one.
    f.view->triggerItemDelete(f.row(0));
    // Choosing another row while the command is pending cancels it, so the signal comes for
    // neither the first row nor the new one.
    f.view->selectItem(f.row(2));
    QTest::qWait(400);
    QCOMPARE(deleted.count(), 0);

    // The clicked row leaves the list before the command fires.
    f.view->triggerItemDelete(f.row(1));
    CxVideoModelItem* entry = f.entries.at(1);
    // The entry goes away between the request and the signal, so the pending command must not
    // reach the row that moves up into its place.
    QVERIFY(f.model.rootItem()->removeItemNotify(entry));
    delete entry;
    QTest::qWait(400);
    QCOMPARE(deleted.count(), 0);

    // A cancelled command leaves nothing behind: the next request, on a row that stays put, fires
    // exactly once.
    f.view->triggerItemDelete(f.row(0));
    QVERIFY(deleted.wait(1000));
    QCOMPARE(deleted.count(), 1);
}

void TestCxVideoViewInteraction::dropGivesLocalPaths()
{
    ViewFixture f;
    QVERIFY(f.ready);
    // The list panel decides whether the list takes drops.
    f.view->setAcceptDrops(true);
    QSignalSpy dropped(f.view.get(), &CxVideoView::fileDropped);
    QWidget* viewport = f.view->viewport();

    QMimeData text;
    text.setText(QStringLiteral("/media/a.mp4"));
    QDragEnterEvent enterText(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    enterText.setAccepted(false);
    QCoreApplication::sendEvent(viewport, &enterText);
    QVERIFY(!enterText.isAccepted());
    QDropEvent dropText(QPointF(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    dropText.setAccepted(false);
    QCoreApplication::sendEvent(viewport, &dropText);
    QCOMPARE(dropped.count(), 0);

    QMimeData urls;
    urls.setUrls({ QUrl::fromLocalFile("/media/a.mp4"), QUrl::fromLocalFile("/media/b c.mkv"),
                   QUrl("https://example.com/c.mp4") });
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, &urls, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QVERIFY(enter.isAccepted());
    QCOMPARE(enter.dropAction(), Qt::CopyAction);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction | Qt::MoveAction, &urls, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(dropped.count(), 1);
    // Each URL keeps its place in the list. The space comes out as a plain character, and the web
    // address, which has no local path, becomes an empty string, so a receiver has to expect empty
    // entries.
    QCOMPARE(dropped.first().first().toStringList(),
             (QStringList { "/media/a.mp4", "/media/b c.mkv", QString() }));
    // Nothing was moved or added by the drop itself.
    QCOMPARE(f.model.rowCount(), 0);
}

void TestCxVideoViewInteraction::contextMenuSelection_data()
{
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<int>("row"); // -1: empty space
    QTest::addColumn<QList<int>>("after");

    QTest::newRow("unselected row") << QList<int> { 0, 1 } << 2 << QList<int> { 2 };
    QTest::newRow("part of the selection") << QList<int> { 0, 1 } << 1 << QList<int> { 0, 1 };
    QTest::newRow("empty space") << QList<int> { 0, 1 } << -1 << QList<int> {};
}

void TestCxVideoViewInteraction::contextMenuSelection()
{
    QFETCH(QList<int>, before);
    QFETCH(int, row);
    QFETCH(QList<int>, after);
    ListFixture f;
    QVERIFY(f.ready);
    for (int n : before)
        f.view->selectionModel()->select(f.row(n), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QSignalSpy requested(f.view.get(), &QWidget::customContextMenuRequested);
    const QPoint at = row < 0 ? QPoint(30, f.view->viewport()->height() - 5)
                              : f.view->visualRect(f.row(row)).center();
    // No mouse press is sent before it, so a change in the selection comes from the context menu
    // event alone.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, f.view->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(f.view->viewport(), &event);

    QList<int> rows;
    for (const QModelIndex& index : f.view->selectedItems())
        rows.append(index.row());
    // The selection comes in no promised order, so the rows are sorted before the comparison.
    std::sort(rows.begin(), rows.end());
    QCOMPARE(rows, after);
    QCOMPARE(requested.count(), 1);
}

QTEST_MAIN(TestCxVideoViewInteraction)
#include "tst_cxvideoviewinteraction.moc"
