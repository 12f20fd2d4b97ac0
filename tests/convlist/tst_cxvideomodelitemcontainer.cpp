/*
 * Checks the container side of the list: how check states spread between parents and children, how
 * children are moved, inserted and removed with the matching row signals, and who owns them. Each
 * test builds a small tree of fakes under the root of a fresh model, acts on a container directly,
 * and compares both the resulting order or states and the signals the model sent. Two further
 * tests cover the group of outputs inside a media entry and the scaled picture of an entry. A
 * model tester attached in init() checks each row change as it happens.
 */
#include "fakelistentries.h"
#include "omresourcemgr.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

// One column is enough, as these tests are about rows; the null pointer closes the list.
const char* const nameOnly[] = { CxVideoModelItem::cxvideo_column_name, nullptr };

// Turns a letter of the test tables into a state; a letter other than C or U reads as partially
// checked. letterOf() is the reverse.
Qt::CheckState stateOf(QChar c)
{
    return c == QLatin1Char('C') ? Qt::Checked : c == QLatin1Char('U') ? Qt::Unchecked
                                                                       : Qt::PartiallyChecked;
}

QChar letterOf(Qt::CheckState state)
{
    return state == Qt::Checked ? QLatin1Char('C') : state == Qt::Unchecked ? QLatin1Char('U')
                                                                            : QLatin1Char('P');
}

// Joins the children's names in row order. With one-letter names the result spells out the order,
// so "adbc" means d sits in row 1.
QString namesOf(const CxVideoModelItem* container)
{
    QString names;
    for (int i = 0; i < container->itemCount(); ++i)
        names += static_cast<CxVideoModelItem*>(container->item(i))->name();
    return names;
}

} // namespace

class TestCxVideoModelItemContainer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void checkStateTransitions_data();
    void checkStateTransitions();
    void moveAtTheEnds_data();
    void moveAtTheEnds();
    void notifyingInsertAndRemove();
    void ownershipOfChildren();
    void outputsGroupKeepsItsLastOutput();
    void decorationFollowsZoom_data();
    void decorationFollowsZoom();

private:
    // Created anew for every test function and data row, and deleted in cleanup().
    CxVideoModel* m_model = nullptr;
};

void TestCxVideoModelItemContainer::init()
{
    m_model = new CxVideoModel;
    m_model->setShownColumns(nameOnly);
    new QAbstractItemModelTester(m_model, QAbstractItemModelTester::FailureReportingMode::Fatal, m_model);
}

void TestCxVideoModelItemContainer::cleanup()
{
    // Entries still listed are left to the model; the tests delete only those they have taken out
    // or never put in.
    delete m_model;
    m_model = nullptr;
    OmResourceMgr::instance()->setZoomDPI(0);
}

// Each row changes one item and gives the states expected below and above it. The checked sibling
// is never touched, so the root can at most drop to partially checked.
void TestCxVideoModelItemContainer::checkStateTransitions_data()
{
    // Tree: root -> outer -> group -> a, b, c, and root -> sibling (checked).
    QTest::addColumn<QString>("children"); // a, b, c before the change
    QTest::addColumn<QString>("target"); // "group" or a child's name
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("expectedChildren");
    QTest::addColumn<QString>("expectedLevels"); // group, outer, root
    QTest::addColumn<QString>("groupLog"); // states the group took on the way

    // The log must be a single C: the group takes its final state once and does not pass through
    // other states while its children follow.
    QTest::newRow("checking a mixed group checks every child")
        << "CUC"
        << "group" << int(Qt::Checked) << "CCC"
        << "CCC"
        << "C";
    // The group and outer become unchecked, but the root still has the checked sibling, hence the
    // P at the end.
    QTest::newRow("unchecking a mixed group unchecks every child")
        << "CUC"
        << "group" << int(Qt::Unchecked) << "UUU"
        << "UUP"
        << "U";
    // A partial state is not handed down, as it does not say which children to change. The group
    // keeps it even though its three children are checked, and it does spread upwards.
    QTest::newRow("partially checking a group changes no child")
        << "CCC"
        << "group" << int(Qt::PartiallyChecked) << "CCC"
        << "PPP"
        << "P";
    QTest::newRow("unchecking one child of a checked group")
        << "CCC"
        << "a" << int(Qt::Unchecked) << "UCC"
        << "PPP"
        << "P";
    QTest::newRow("unchecking the last checked child")
        << "UUC"
        << "c" << int(Qt::Unchecked) << "UUU"
        << "UUP"
        << "U";
    QTest::newRow("checking the last unchecked child")
        << "CUC"
        << "b" << int(Qt::Checked) << "CCC"
        << "CCC"
        << "C";
    QTest::newRow("a partially checked child")
        << "CCC"
        << "b" << int(Qt::PartiallyChecked) << "CPC"
        << "PPP"
        << "P";
    // Nothing changes, so the group must take no state at all, and the test also expects no cell
    // signal.
    QTest::newRow("the state a child already has")
        << "CUC"
        << "a" << int(Qt::Checked) << "CUC"
        << "PPP"
        << "";
}

void TestCxVideoModelItemContainer::checkStateTransitions()
{
    QFETCH(QString, children);
    QFETCH(QString, target);
    QFETCH(int, state);
    QFETCH(QString, expectedChildren);
    QFETCH(QString, expectedLevels);
    QFETCH(QString, groupLog);

    CxVideoModelItemContainer* root = m_model->rootItem();
    auto* outer = new FakeGroup(m_model, QStringLiteral("outer"));
    auto* group = new FakeGroup(m_model, QStringLiteral("group"));
    QList<FakeEntry*> leaves;
    for (const char* name : { "a", "b", "c" })
        leaves << new FakeEntry(m_model, QString::fromLatin1(name));
    // The inner levels are put together without signals while they are outside the model; the
    // whole subtree is then announced by the one insertion of outer.
    group->appendItem(QList<CxVideoModelItem*>(leaves.cbegin(), leaves.cend()));
    outer->appendItem(group);
    root->insertItemNotify(outer, -1);
    root->insertItemNotify(new FakeEntry(m_model, QStringLiteral("sibling")), -1);
    // Setting the leaves one by one also brings the upper levels to their starting state: "CUC"
    // leaves the group partially checked.
    for (int i = 0; i < 3; ++i)
        leaves[i]->setCheckState(stateOf(children[i]));
    // The setup went through the same code as the change under test, so its entries have to be
    // cleared from the log.
    group->m_stateLog.clear();

    QSignalSpy cellChanges(m_model, &QAbstractItemModel::dataChanged);
    CxVideoModelItem* subject = group;
    // No leaf is called "group", so for that target the subject stays the group itself.
    for (FakeEntry* leaf : leaves)
        if (leaf->name() == target)
            subject = leaf;
    subject->setCheckState(Qt::CheckState(state));

    QString actualChildren;
    for (FakeEntry* leaf : leaves)
        actualChildren += letterOf(leaf->checkState());
    QCOMPARE(actualChildren, expectedChildren);
    const QString levels = QString(letterOf(group->checkState())) + letterOf(outer->checkState())
                           + letterOf(root->checkState());
    QCOMPARE(levels, expectedLevels);
    QString log;
    for (Qt::CheckState taken : group->m_stateLog)
        log += letterOf(taken);
    QCOMPARE(log, groupLog);
    // True only for the row that sets a state the child already has; the partial group row also
    // leaves the children alone but logs a P.
    if (groupLog.isEmpty() && expectedChildren == children)
        QCOMPARE(cellChanges.count(), 0);
}

// Every case runs twice, once on the root and once inside a group, since the parent index differs
// between the two levels.
void TestCxVideoModelItemContainer::moveAtTheEnds_data()
{
    QTest::addColumn<bool>("nested");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("expectedRow");
    QTest::addColumn<QString>("expectedOrder");

    struct Case
    {
        const char* name;
        const char* op;
        // Row -1 stands for an entry that is not in the container; a result of -1 means the move
        // was refused.
        int row;
        int result;
        const char* order;
    };
    const Case cases[] = {
        { "top of the first row", "top", 0, -1, "abc" },
        { "top of the last row", "top", 2, 0, "cab" },
        { "up from the first row", "up", 0, -1, "abc" },
        { "up from the middle", "up", 1, 0, "bac" },
        { "down from the last row", "down", 2, -1, "abc" },
        { "down from the middle", "down", 1, 2, "acb" },
        { "bottom of the last row", "bottom", 2, -1, "abc" },
        { "bottom of the first row", "bottom", 0, 2, "bca" },
        { "an entry of another group", "up", -1, -1, "abc" },
    };
    // Nine cases on two levels give 18 named rows.
    for (bool nested : { false, true })
        for (const Case& c : cases)
            QTest::addRow("%s, %s", nested ? "second level" : "first level", c.name)
                << nested << c.op << c.row << c.result << c.order;
}

void TestCxVideoModelItemContainer::moveAtTheEnds()
{
    QFETCH(bool, nested);
    QFETCH(QString, operation);
    QFETCH(int, row);
    QFETCH(int, expectedRow);
    QFETCH(QString, expectedOrder);

    CxVideoModelItemContainer* container = m_model->rootItem();
    if (nested) {
        auto* group = new FakeGroup(m_model, QStringLiteral("g"));
        container->insertItemNotify(group, -1);
        container = group;
    }
    for (const char* name : { "a", "b", "c" })
        container->insertItemNotify(new FakeEntry(m_model, QString::fromLatin1(name)), -1);
    // Lives on the stack and is never inserted, so a move that took it in by mistake would leave
    // the container with an item it does not own.
    FakeEntry stranger(m_model, QStringLiteral("x"));
    CxVideoModelItem* child = row >= 0 ? container->item(row) : &stranger;

    QSignalSpy removed(m_model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(m_model, &QAbstractItemModel::rowsInserted);
    int result = -2;
    if (operation == QLatin1String("top"))
        result = container->moveItemToTop(child);
    else if (operation == QLatin1String("up"))
        result = container->moveItemUp(child);
    else if (operation == QLatin1String("down"))
        result = container->moveItemDown(child);
    else
        result = container->moveItemToBottom(child);

    QCOMPARE(result, expectedRow);
    QCOMPARE(namesOf(container), expectedOrder);
    // A move is one removal and one insertion, or nothing at all.
    const int expectedSignals = expectedRow < 0 ? 0 : 1;
    // Moves that cannot happen must stay silent; signals for a move that changes nothing would
    // make views drop and rebuild the row.
    QCOMPARE(removed.count(), expectedSignals);
    QCOMPARE(inserted.count(), expectedSignals);
    // For the root, itemIndex() gives an invalid index, which is just the parent Qt expects for
    // the first level, so one line serves both levels.
    if (expectedRow >= 0)
        QCOMPARE(m_model->itemByModelIndex(m_model->index(expectedRow, 0, m_model->itemIndex(container, 0))), child);
}

void TestCxVideoModelItemContainer::notifyingInsertAndRemove()
{
    CxVideoModelItemContainer* root = m_model->rootItem();
    QSignalSpy inserted(m_model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(m_model, &QAbstractItemModel::rowsRemoved);

    // With nothing to insert the call reports failure and sends no signal.
    QVERIFY(!root->insertItemsNotify({}, 0));
    QCOMPARE(inserted.count(), 0);

    auto* a = new FakeEntry(m_model, QStringLiteral("a"));
    auto* b = new FakeEntry(m_model, QStringLiteral("b"));
    QVERIFY(root->insertItemsNotify({ a, b }, -1));
    // Two entries given together make one signal covering rows 0 to 1.
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.last().at(1).toInt(), 0);
    QCOMPARE(inserted.last().at(2).toInt(), 1);

    // Row -1 appends; entries already listed or null are not announced twice.
    auto* c = new FakeEntry(m_model, QStringLiteral("c"));
    // Of the four pointers only the first c is new: a is listed, one is null and the last is a
    // repeat. One row, 2, is announced, and one new entry is enough for success.
    QVERIFY(root->insertItemsNotify({ c, a, nullptr, c }, -1));
    QCOMPARE(inserted.last().at(1).toInt(), 2);
    QCOMPARE(inserted.last().at(2).toInt(), 2);
    QCOMPARE(namesOf(root), QStringLiteral("abc"));
    // When the only entry offered is already listed, nothing is inserted and b keeps its row.
    QVERIFY(!root->insertItemNotify(b, 0));

    // An unchecked newcomer makes the checked list partially checked.
    auto* d = new FakeEntry(m_model, QStringLiteral("d"));
    d->setCheckState(Qt::Unchecked);
    QVERIFY(root->insertItemNotify(d, 1));
    QCOMPARE(namesOf(root), QStringLiteral("adbc"));
    QCOMPARE(root->checkState(), Qt::PartiallyChecked);

    FakeEntry stranger(m_model, QStringLiteral("x"));
    QVERIFY(!root->removeItemNotify(&stranger));
    QCOMPARE(removed.count(), 0);
    QVERIFY(root->removeItemNotify(d));
    QCOMPARE(removed.count(), 1);
    // Removal works the state out again: d was the only unchecked entry, so without it the root is
    // fully checked.
    QCOMPARE(root->checkState(), Qt::Checked);
    delete d;
}

// A container deletes the children it holds when it is deleted, but not those taken out before.
// The QPointers turn null when their entry is destroyed, which lets the test see which ones went.
void TestCxVideoModelItemContainer::ownershipOfChildren()
{
    auto* group = new FakeGroup(m_model, QStringLiteral("g"));
    auto* kept = new FakeEntry(m_model, QStringLiteral("kept"));
    QPointer<FakeEntry> removed = new FakeEntry(m_model, QStringLiteral("removed"));
    QPointer<FakeEntry> remaining = new FakeEntry(m_model, QStringLiteral("remaining"));
    group->appendItem({ kept, removed.data(), remaining.data() });
    m_model->rootItem()->insertItemNotify(group, 0);

    QVERIFY(group->removeItemNotify(removed));
    QVERIFY(removed);
    // A removed entry still names its old parent, so parentItem() does not prove membership; an
    // index() of -1 shows that it is out.
    QCOMPARE(removed->parentItem(), group);
    QCOMPARE(removed->index(), -1);

    // With false the children are dropped from the container but not deleted. Only remaining is
    // put back, so kept has to be deleted by the test.
    group->removeAll(false);
    QCOMPARE(group->itemCount(), 0);
    QVERIFY(remaining);
    group->appendItem(remaining.data());

    // The group must leave the root before it is deleted, or the list would keep a pointer to a
    // dead item.
    QVERIFY(m_model->rootItem()->removeItemNotify(group));
    delete group;
    QVERIFY(!remaining);
    QVERIFY(removed);
    delete removed;
    delete kept;
}

// A media entry shows a row for its outputs only while there are at least two of them; a single
// output stays hidden behind the entry. The last output can never be removed.
void TestCxVideoModelItemContainer::outputsGroupKeepsItsLastOutput()
{
    auto* entry = new FakeMediaEntry(m_model, QStringLiteral("movie"));
    auto* first = new FakeEntry(m_model, QStringLiteral("first"), CxVideoModelItem::Type_MediaOutput);
    auto* second = new FakeEntry(m_model, QStringLiteral("second"), CxVideoModelItem::Type_MediaOutput);
    entry->addOutput(first);
    m_model->rootItem()->insertItemNotify(entry, -1);
    // The second output arrives when the entry is already listed, and this makes the "Outputs" row
    // appear.
    entry->addOutput(second);
    second->setCheckState(Qt::Unchecked);
    const QModelIndex entryIndex = m_model->itemIndex(entry, 0);
    QCOMPARE(m_model->rowCount(entryIndex), 1);
    QCOMPARE(m_model->data(m_model->index(0, 0, entryIndex)).toString(), QStringLiteral("Outputs"));
    QCOMPARE(entry->checkState(), Qt::PartiallyChecked);

    // Moving one of two outputs keeps the group's row.
    QSignalSpy removed(m_model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(m_model, &QAbstractItemModel::rowsInserted);
    // A move removes and inserts again, so for a moment one output is left in the group. That must
    // not be taken for a drop to one output, which would hide the row halfway through the move.
    QCOMPARE(entry->outputs()->moveItemDown(first), 1);
    QCOMPARE(m_model->rowCount(entryIndex), 1);
    const QModelIndex outputsIndex = m_model->itemIndex(entry->outputs(), 0);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.last().at(0).value<QModelIndex>(), outputsIndex);
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.last().at(0).value<QModelIndex>(), outputsIndex);
    QCOMPARE(m_model->itemByModelIndex(m_model->index(1, 0, outputsIndex)), first);

    // Dropping to one output takes the group's row out of the entry.
    removed.clear();
    QVERIFY(entry->outputs()->removeItemNotify(second));
    QCOMPARE(removed.count(), 1);
    // The signal's parent is the entry and not the group: the group's own row disappears, not a
    // row inside it.
    QCOMPARE(removed.last().at(0).value<QModelIndex>(), entryIndex);
    QCOMPARE(m_model->rowCount(entryIndex), 0);
    // The unchecked output is gone, and the checked one that is left decides the state of the
    // entry.
    QCOMPARE(entry->checkState(), Qt::Checked);
    delete second;

    removed.clear();
    QVERIFY(!entry->outputs()->removeItemNotify(first));
    QCOMPARE(removed.count(), 0);
    QCOMPARE(entry->outputs()->itemCount(), 1);
}

// The base size is 48 by 36 and grows with the zoom: at 1.25 it is 60 by 45.
void TestCxVideoModelItemContainer::decorationFollowsZoom_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("zoom 1.0") << 1.0 << QSize(48, 36);
    QTest::newRow("zoom 1.5") << 1.5 << QSize(72, 54);
    QTest::newRow("zoom 1.25") << 1.25 << QSize(60, 45);
}

// Compares a decoration derived from the thumbnail with one that was set directly. Plain red and
// blue pictures show by a single pixel which source was used.
void TestCxVideoModelItemContainer::decorationFollowsZoom()
{
    QFETCH(double, zoom);
    QFETCH(QSize, expected);
    OmResourceMgr::instance()->setZoomDPI(zoom);

    FakeEntry entry(m_model, QStringLiteral("e"));
    QVERIFY(entry.decorationThumbnail().isNull());
    // 160 by 120 has the same 4:3 shape as the expected sizes, so the scaled picture fills them
    // exactly.
    QImage picture(160, 120, QImage::Format_RGB32);
    picture.fill(Qt::red);
    entry.setThumbnail(picture);
    // No decoration is marked valid yet, but decorationThumbnail() still delivers one scaled from
    // the thumbnail.
    QVERIFY(!entry.isDecorationThumbnailValid());
    QCOMPARE(entry.decorationThumbnail().size(), expected);
    QCOMPARE(entry.decorationThumbnail().pixelColor(0, 0), QColor(Qt::red));

    // A set decoration keeps the size it was made at.
    QImage small(10, 10, QImage::Format_RGB32);
    small.fill(Qt::blue);
    entry.setDecorationThumbnail(small);
    // At zoom 2.0 a newly made decoration would be 96 by 72. The set one was scaled up from 10 by
    // 10 under the earlier zoom and must stay at that size.
    OmResourceMgr::instance()->setZoomDPI(2.0);
    QCOMPARE(entry.decorationThumbnail().size(), expected);
    QCOMPARE(entry.decorationThumbnail().pixelColor(0, 0), QColor(Qt::blue));
}

// Defines main() for this set of tests, so it must be built as its own program, apart from the
// other test class.
QTEST_MAIN(TestCxVideoModelItemContainer)
#include "tst_cxvideomodelitemcontainer.moc"
