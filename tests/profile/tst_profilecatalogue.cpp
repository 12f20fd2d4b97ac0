// Groups, the catalogue model and the zoom store, on catalogues built in memory.
#include "cxprofileallgroup.h"
#include "cxprofilegroup.h"
#include "cxprofileitem.h"
#include "cxprofilemodel.h"
#include "cxprofilerecentgroup.h"
#include "cxprofileusergroup.h"
#include "omresourcemgr.h"

#include <QAbstractItemModelTester>
#include <QDomDocument>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A catalogue shaped like a loaded one: All Profiles (1), Recent Used (2),
// Video (3) and User Defined (4) as rows; profiles 5, 7 and 42 in Video.
struct Catalogue
{
    // The pointers below are plain views of groups created with this model as their last
    // constructor argument. The struct deletes none of them itself, so they must not be used after
    // the model has gone.
    CxProfileModel model;
    CxProfileAllGroup* all = nullptr;
    CxProfileRecentGroup* recent = nullptr;
    CxProfileGroup* video = nullptr;
    CxProfileUserGroup* user = nullptr;

    // Passing false leaves user null. newUserProfile dereferences it, so a catalogue built that
    // way must not call that helper.
    explicit Catalogue(bool withUserGroup = true)
    {
        // Rows follow the order of these calls, because add gives each group the same sequence 0.
        // A group's id is therefore not its row: Video has id 3 but sits at row 2, which is why
        // tests reach it with index(2, 0).
        all = add(new CxProfileAllGroup(1, QStringLiteral("All Profiles"), &model));
        recent = add(new CxProfileRecentGroup(2, QStringLiteral("Recent Used"), &model));
        video = add(new CxProfileGroup(3, QStringLiteral("Video"), &model));
        if (withUserGroup)
            user = add(new CxProfileUserGroup(4, QStringLiteral("User Defined"), &model));
        // Rising sequences 0, 1, 2 put the profiles at rows 0, 1, 2 of Video, so P42 is the one at
        // row 2.
        int sequence = 0;
        for (int id : { 5, 7, 42 })
            video->appendItem(profile(id, QStringLiteral("P%1").arg(id)), sequence++);
        // The lists are built last, when the three profiles are both cached and appended, so that
        // the rows include them. A group added or filled after this loop would need its own build.
        for (int row = 0; row < model.rootGroup()->groupCount(); ++row)
            model.rootGroup()->groupByIndex(row)->buildDescendantItemList();
    }

    // The template returns the concrete type, so the recent and user pointers can be set without a
    // cast. Each group is registered twice: in the cache, for lookup by id, and under the root
    // group, for its row.
    template <typename G>
    G* add(G* group)
    {
        group->setModel(&model);
        model.appendCachedGroup(group);
        model.rootGroup()->appendGroup(group, 0);
        return group;
    }

    // Puts the profile in the model's cache only; no group lists it until someone appends it. That
    // is enough to mark the id as in use, which the test of the used-up id range relies on.
    CxProfileItem* profile(int id, const QString& name)
    {
        auto* p = new CxProfileItem(&model);
        p->setModel(&model);
        p->setProfileID(id);
        p->setNativeName(name);
        // The id has to be set before this call, since the cache refuses a record whose id no
        // index can address, such as -1.
        model.appendCachedItem(p);
        return p;
    }

    // Takes a fresh id on each call, 10000 first, but leaves the record out of the cache.
    // addUserProfile refuses an id the catalogue already holds, so a profile cached here could not
    // be added afterwards.
    CxProfileItem* newUserProfile(const QString& name)
    {
        auto* p = new CxProfileItem(&model);
        p->setModel(&model);
        p->setProfileID(user->takeNextProfileID());
        p->setNativeName(name);
        return p;
    }

    // Reads the names through the model's own index, rowCount and data rather than from the
    // group's list, so it checks what a view would be given.
    QStringList rows(const CxProfileGroup* group) const
    {
        QStringList names;
        const QModelIndex parent = model.groupModelIndex(group);
        for (int row = 0; row < model.rowCount(parent); ++row)
            names << model.index(row, 0, parent).data().toString();
        return names;
    }
};

// A profile with neither model nor name, for tests that exercise a group on its own.
CxProfileItem* bareProfile(QObject* owner, int id)
{
    auto* p = new CxProfileItem(owner);
    p->setProfileID(id);
    return p;
}

} // namespace

// Qt Test runs each private slot as a test, in the order declared. A slot ending in _data fills
// the table for its namesake, which then runs once per row, and cleanup runs after every such run.
class TestProfileCatalogue : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void mergeOrder_data();
    void mergeOrder();
    void findProfileByName();
    void recentEntries();
    void nextUserProfileID_data();
    void nextUserProfileID();
    void nextUserProfileIDWhenRangeIsUsedUp();
    void groupRowHeight_data();
    void groupRowHeight();
    void flaggedGroupTagFitsBeforeArrow();

    void identifiers();
    void dataAndHeader();
    void lookupsOfUnknownIds();
    void editingRowsFromOutsideIsRefused();
    void recentPicksResetTheModel();
    void recentRowsShowOnlyKnownProfiles();
    void pickedIndexFallsBackWhenGroupIsGone();
    void defaultIndexFollowsItsRow();
    void userProfilesKeepTheModelContract();
    void deletingUserProfileClearsItsRecentEntry();
    void userProfileIdsOutOfRangeAreRefused_data();
    void userProfileIdsOutOfRangeAreRefused();
    void catalogueWithoutUserGroup();

    void zoomStore();
    void zoomStoreFile();

private:
    // Shared by all the tests and kept until the test object is destroyed. A file written by one
    // test is still there for the next, so each test uses its own file names.
    QTemporaryDir m_dir;
};

void TestProfileCatalogue::cleanup()
{
    // The resource manager is a single shared instance, so a zoom set by one row of groupRowHeight
    // would carry over into the tests that follow, among them the one that checks exact pixels.
    // This also runs when a check has failed and the test returned early.
    OmResourceMgr::instance()->setZoomDPI(0);
}

void TestProfileCatalogue::mergeOrder_data()
{
    // The group's own profiles with their sequences, and one child group with
    // its profiles and its own sequence in the group.
    QTest::addColumn<QList<int>>("directIDs");
    QTest::addColumn<QList<int>>("directSequences");
    QTest::addColumn<QList<int>>("childIDs");
    QTest::addColumn<QList<int>>("childSequences");
    QTest::addColumn<int>("childSequence");
    QTest::addColumn<QList<int>>("expected");

    // The child sits at 2, between the direct profiles at 1 and 3, so its whole block goes there.
    // Its inner sequences 0 and 5 order 100 and 105 among themselves and are not compared with
    // those of the parent.
    QTest::newRow("child between direct profiles")
        << QList<int> { 1, 3 } << QList<int> { 1, 3 } << QList<int> { 100, 105 } << QList<int> { 0, 5 } << 2
        << QList<int> { 1, 100, 105, 3 };
    QTest::newRow("equal sequence: child first")
        << QList<int> { 1 } << QList<int> { 4 } << QList<int> { 100 } << QList<int> { 9 } << 4
        << QList<int> { 100, 1 };
    // The child is empty here and adds nothing. Profiles 2 and 1 share sequence 3, so they come
    // out as they were appended, not by id.
    QTest::newRow("equal direct sequences keep stored order")
        << QList<int> { 2, 1 } << QList<int> { 3, 3 } << QList<int> {} << QList<int> {} << 9
        << QList<int> { 2, 1 };
    // Profile 100 is reached first through the child at 2, so its direct place at 8 is skipped
    // instead of giving a second row.
    QTest::newRow("listed directly and through the child: first place")
        << QList<int> { 1, 100 } << QList<int> { 1, 8 } << QList<int> { 100 } << QList<int> { 0 } << 2
        << QList<int> { 1, 100 };
    // The merge compares the heads of the two lists and does not sort them. The child at -1 comes
    // before the direct head, 1 at 5, so 100 is taken first. Then 1 and 2 follow in stored order,
    // although 2 has the lower sequence -3. A full sort would have given 2, 100, 1.
    QTest::newRow("negative and unsorted sequences, all taken once")
        << QList<int> { 1, 2 } << QList<int> { 5, -3 } << QList<int> { 100 } << QList<int> { 7 } << -1
        << QList<int> { 100, 1, 2 };
}

void TestProfileCatalogue::mergeOrder()
{
    QFETCH(QList<int>, directIDs);
    QFETCH(QList<int>, directSequences);
    QFETCH(QList<int>, childIDs);
    QFETCH(QList<int>, childSequences);
    QFETCH(int, childSequence);
    QFETCH(QList<int>, expected);

    // Declared before the groups, so it is destroyed after them and the profiles outlive the lists
    // that point to them.
    QObject owner;
    QHash<int, CxProfileItem*> profiles;
    // Hands out one object per id, so a profile listed both directly and through the child is the
    // same record in both lists.
    auto profile = [&](int id) {
        if (!profiles.contains(id))
            profiles.insert(id, bareProfile(&owner, id));
        return profiles.value(id);
    };
    CxProfileGroup top(3, QStringLiteral("Top"));
    CxProfileGroup child(7, QStringLiteral("Child"));
    for (int i = 0; i < childIDs.size(); ++i)
        child.appendItem(profile(childIDs.at(i)), childSequences.at(i));
    // The child goes in before the direct profiles, so the expected order can only come from the
    // sequences and not from the order of these calls. Only top is built; the child's list is
    // never built by the test.
    top.appendGroup(&child, childSequence);
    for (int i = 0; i < directIDs.size(); ++i)
        top.appendItem(profile(directIDs.at(i)), directSequences.at(i));

    QVERIFY(top.buildDescendantItemList());
    QVERIFY(top.buildDescendantItemList()); // building again adds nothing
    QList<int> shown;
    for (int row = 0; row < top.itemCount(); ++row)
        shown << top.item(row)->profileID();
    QCOMPARE(shown, expected);
    // One past the end and -1 both give null, so a caller may probe a row without checking the
    // range first.
    QVERIFY(!top.item(top.itemCount()));
    QVERIFY(!top.item(-1));
    // Only the shown list is merged; the group's own lists stay.
    QCOMPARE(top.directItemCount(), directIDs.size());
    QCOMPARE(top.groupCount(), 1);
    QVERIFY(!top.appendItem(nullptr, 0));
    QVERIFY(!top.appendGroup(nullptr, 0));
    QVERIFY(!top.removeItem(bareProfile(&owner, 99)));
}

void TestProfileCatalogue::findProfileByName()
{
    // The match is exact: case counts, and an empty name finds nothing. "All Profiles" also finds
    // P42, which was appended to Video only.
    Catalogue c;
    QCOMPARE(c.video->findProfileByName(QStringLiteral("P7")), c.model.profileByID(7));
    QCOMPARE(c.all->findProfileByName(QStringLiteral("P42")), c.model.profileByID(42));
    QVERIFY(!c.all->findProfileByName(QStringLiteral("p7")));
    QVERIFY(!c.all->findProfileByName(QString()));
}

void TestProfileCatalogue::recentEntries()
{
    CxProfileRecentGroup recent(2, QStringLiteral("Recent Used"));
    // Six picks go into a list that holds five, newest first. It ends as 6, 5, 4, 3, 2. An entry
    // is a pair of group id and profile id, in that order.
    for (int id = 1; id <= 6; ++id)
        recent.addEntry(3, id);
    QCOMPARE(recent.entryCount(), 5);
    QCOMPARE(recent.entryAt(0), qMakePair(3, 6));
    QCOMPARE(recent.entryAt(4), qMakePair(3, 2)); // 1, the oldest, is gone

    recent.addEntry(9, 4); // picked again elsewhere: to the front, count kept
    // There is one entry per profile, whatever its group: the old pair (3, 4) is replaced, so the
    // list is now 4, 6, 5, 3, 2 and nothing is pushed out.
    QCOMPARE(recent.entryCount(), 5);
    QCOMPARE(recent.entryAt(0), qMakePair(9, 4));
    QCOMPARE(recent.groupIDOf(4), 9);
    QCOMPARE(recent.groupIDOf(1), -1);

    recent.removeEntry(3, 4); // the pair must match
    QCOMPARE(recent.entryCount(), 5);
    recent.removeEntry(9, 4);
    QCOMPARE(recent.entryCount(), 4);
    QCOMPARE(recent.groupIDOf(4), -1);
    // Without a model no entry resolves to a profile.
    QCOMPARE(recent.itemCount(), 0);
    QVERIFY(!recent.item(0));
}

void TestProfileCatalogue::nextUserProfileID_data()
{
    QTest::addColumn<QList<int>>("loaded");
    QTest::addColumn<int>("next");
    // User ids start at 10000, and the next one is one above the highest reserved. A later, lower
    // id such as 10003 after 10007 does not pull it back, and an id below the range such as 42
    // does not move it.
    QTest::newRow("nothing loaded") << QList<int> {} << 10000;
    QTest::newRow("10000 and 10007") << QList<int> { 10000, 10007 } << 10008;
    QTest::newRow("out of order") << QList<int> { 10000, 10007, 10003 } << 10008;
    QTest::newRow("below the user range") << QList<int> { 42 } << 10000;
}

void TestProfileCatalogue::nextUserProfileID()
{
    QFETCH(QList<int>, loaded);
    QFETCH(int, next);
    CxProfileUserGroup user(4, QStringLiteral("User Defined"));
    for (int id : loaded)
        user.reserveProfileID(id);
    QCOMPARE(user.takeNextProfileID(), next);
    // Taking an id uses it up at once, even though no profile with it was added in between.
    QCOMPARE(user.takeNextProfileID(), next + 1);
}

void TestProfileCatalogue::nextUserProfileIDWhenRangeIsUsedUp()
{
    Catalogue c;
    // 65534 is the last usable id, because 65535 in the low 16 bits of an index id marks a group
    // row. Reserving 65533 leaves exactly one more to take.
    c.user->reserveProfileID(65533);
    const int last = c.user->takeNextProfileID();
    QCOMPARE(last, 65534);
    // Caching the profile is what makes its id count as in use when the search for a free one
    // starts again at 10000.
    c.profile(last, QStringLiteral("last"));
    // Past the range the lowest free id comes back, never one in use.
    QCOMPARE(c.user->takeNextProfileID(), 10000);
    c.profile(10000, QStringLiteral("taken"));
    QCOMPARE(c.user->takeNextProfileID(), 10001);
}

void TestProfileCatalogue::groupRowHeight_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("iconSide");
    QTest::addColumn<int>("height");
    QTest::newRow("no picture, 1.0") << 1.0 << 0 << 20;
    QTest::newRow("no picture, 1.5") << 1.5 << 0 << 30;
    // 20 times 1.33 is 26.6, and 26 is expected: the fraction is cut off, not rounded.
    QTest::newRow("no picture, 1.33") << 1.33 << 0 << 26;
    // The picture's side of 16 grows with the zoom to 24, and 6 more pixels are added to it.
    QTest::newRow("16 picture, 1.5") << 1.5 << 16 << 24 + 6;
}

void TestProfileCatalogue::groupRowHeight()
{
    QFETCH(double, zoom);
    QFETCH(int, iconSide);
    QFETCH(int, height);
    // Set before the group is made and measured, because the height depends on this shared zoom.
    // cleanup puts it back after each row.
    OmResourceMgr::instance()->setZoomDPI(zoom);
    CxProfileGroup group(3, QStringLiteral("Video"));
    if (iconSide > 0) {
        QImage picture(iconSide, iconSide, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        const QString path = m_dir.filePath(QStringLiteral("g.png"));
        QVERIFY(picture.save(path));
        group.setIcon(path);
    }
    QCOMPARE(group.preferredHeight(QStyleOptionViewItem(), QModelIndex()), height);
    QCOMPARE(group.itemType(), CxProfileModelItem::Type_Group);
}

// Paints one group row into an image and tells its parts apart by colour: black name, green tag,
// blue arrow, white ground. The name is far too long for 200 pixels, so it has to be elided to
// leave room for the other two.
void TestProfileCatalogue::flaggedGroupTagFitsBeforeArrow()
{
    Catalogue c;
    QImage arrow(12, 12, QImage::Format_RGB32);
    arrow.fill(qRgb(0, 0, 200));
    const QString arrowPath = m_dir.filePath(QStringLiteral("more.png"));
    QVERIFY(arrow.save(arrowPath));
    c.model.setMoreIcon(arrowPath);
    c.model.setFlagColor(QColor(0, 160, 0));
    c.video->setFlags(1);
    c.video->setNativeName(QStringLiteral("A rather long group name that cannot fit ").repeated(3));

    QImage image(200, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 200, 20);
    option.textElideMode = Qt::ElideRight;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    {
        // The inner block ends the painter before the image's pixels are read.
        QPainter painter(&image);
        painter.setPen(Qt::black);
        QFont font = painter.font();
        // A size in pixels keeps the text from scaling with the screen's resolution, which would
        // shift the positions checked below.
        font.setPixelSize(12);
        painter.setFont(font);
        c.video->paintItem(&painter, option, QModelIndex());
    }
    // The tag is drawn in the flag colour, after the name and before the
    // arrow at the right edge; nothing starts left of x 10.
    int tagLeft = -1;
    int tagRight = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const QRgb pixel = image.pixel(x, y);
            if (x < 10)
                QCOMPARE(pixel, qRgb(255, 255, 255));
            // Smoothed glyph edges blend with the white ground, so only pixels close to the full
            // flag colour (0, 160, 0) count. Black text, grey edges and the blue arrow all fail
            // one of the three limits.
            if (qGreen(pixel) > 100 && qRed(pixel) < 90 && qBlue(pixel) < 90) {
                tagLeft = tagLeft < 0 ? x : tagLeft;
                tagRight = x;
            }
        }
    }
    // This also catches a tag that was not drawn at all, since tagLeft is then still -1.
    QVERIFY2(tagLeft > 100, qPrintable(QString::number(tagLeft)));
    QVERIFY2(tagRight < 187, qPrintable(QString::number(tagRight)));
    // The arrow's left edge is the cell's right edge less its width.
    QCOMPARE(image.pixel(187, 3), qRgb(0, 0, 200));
    QCOMPARE(image.pixel(198, 14), qRgb(0, 0, 200));
    QVERIFY(image.pixel(186, 8) != qRgb(0, 0, 200));
    QVERIFY(image.pixel(199, 8) != qRgb(0, 0, 200));
    QVERIFY(image.pixel(190, 2) != qRgb(0, 0, 200));
}

void TestProfileCatalogue::identifiers()
{
    Catalogue c;
    const QModelIndex video = c.model.index(2, 0);
    // An index id holds the group id in the high 16 bits and the profile id in the low 16, with
    // 65535 standing for the group's own row. Video gives 196608 + 65535 = 262143, and P42 under
    // it gives 196608 + 42 = 196650.
    QCOMPARE(quint32(video.internalId()), quint32(3 * 65536 + 65535));
    QCOMPARE(c.model.groupByModelIndex(video), c.video);
    const QModelIndex p42 = c.model.index(2, 0, video);
    QCOMPARE(quint32(p42.internalId()), quint32(3 * 65536 + 42));
    QCOMPARE(c.model.parent(p42), video);
    QCOMPARE(c.model.indexByGroupIDAndProfileID(3, 42), p42);
    QCOMPARE(c.model.modelIndexByModelIndexID(quint32(p42.internalId())), p42);

    // The same profile under "All Profiles" has its own index, with id 65536 + 42 = 65578, yet
    // both indexes lead to the same record.
    const QModelIndex underAll = c.model.indexByGroupIDAndProfileID(1, 42);
    QVERIFY(underAll.isValid());
    QVERIFY(underAll != p42);
    QCOMPARE(c.model.profileByModelIndex(underAll), c.model.profileByModelIndex(p42));
    QCOMPARE(c.model.modelItemByModelIndexID(quint32(video.internalId())), c.video);

    // Profiles have no children, and groups have no valid parent, so the root group never appears
    // as an index. With four groups and three profiles in Video, rows 4 and 3 are the first ones
    // past the end.
    QCOMPARE(c.model.rowCount(p42), 0);
    QVERIFY(!c.model.index(0, 0, p42).isValid());
    QVERIFY(!c.model.index(-1, 0).isValid());
    QVERIFY(!c.model.index(4, 0).isValid());
    QVERIFY(!c.model.index(3, 0, video).isValid());
    QVERIFY(!c.model.parent(video).isValid());
    QVERIFY(!c.model.profileByModelIndex(video));
    QVERIFY(!c.model.groupByModelIndex(p42));
}

void TestProfileCatalogue::dataAndHeader()
{
    Catalogue c;
    // The two pictures differ in size, so the size of the returned pixmap shows that the
    // decoration is the small icon.
    QImage small(8, 8, QImage::Format_RGB32);
    small.fill(Qt::red);
    QImage large(32, 32, QImage::Format_RGB32);
    large.fill(Qt::blue);
    QVERIFY(small.save(m_dir.filePath("small.png")) && large.save(m_dir.filePath("large.png")));
    CxProfileItem* p7 = c.model.profileByID(7);
    p7->setIcon(m_dir.filePath("small.png"));
    p7->setIconLarge(m_dir.filePath("large.png"));
    p7->setNativeDescription(QStringLiteral("seven"));

    const QModelIndex index = c.model.indexByGroupIDAndProfileID(3, 7);
    QCOMPARE(index.data(Qt::DisplayRole).toString(), QStringLiteral("P7"));
    QCOMPARE(index.data(Qt::DecorationRole).value<QPixmap>().size(), QSize(8, 8));
    QCOMPARE(index.data(Qt::ToolTipRole).toString(), QStringLiteral("seven"));
    QVERIFY(!index.data(Qt::EditRole).isValid());
    QCOMPARE(c.model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Profile"));
    QVERIFY(!c.model.headerData(0, Qt::Vertical).isValid());
    QVERIFY(!c.model.headerData(1, Qt::Horizontal).isValid());
    QVERIFY(!c.model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
}

void TestProfileCatalogue::lookupsOfUnknownIds()
{
    Catalogue c;
    QVERIFY(!c.model.groupByID(77));
    QVERIFY(!c.model.profileByID(77));
    QVERIFY(!c.model.groupByNativeName(QStringLiteral("video")));
    QVERIFY(!c.model.indexByGroupIDAndProfileID(3, 77).isValid());
    QVERIFY(!c.model.indexByGroupIDAndProfileID(77, 7).isValid());
    // Profile 7 exists and so does group 4, but an index is given only where the group really
    // shows the profile.
    QVERIFY(!c.model.indexByGroupIDAndProfileID(4, 7).isValid()); // not shown there
    QVERIFY(!c.model.modelItemByModelIndexID(quint32(3 * 65536 + 77)));
    QVERIFY(!c.model.data(QModelIndex()).isValid());
    QVERIFY(!c.model.groupModelIndex(nullptr).isValid());
}

void TestProfileCatalogue::editingRowsFromOutsideIsRefused()
{
    Catalogue c;
    QSignalSpy inserted(&c.model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&c.model, &QAbstractItemModel::rowsRemoved);
    QVERIFY(!c.model.insertRows(0, 2, c.model.index(2, 0)));
    QVERIFY(!c.model.removeRows(0, 1));
    QVERIFY(!c.model.insertColumns(0, 1));
    QVERIFY(!c.model.removeColumns(0, 1));
    // No signal may be sent either: a view told of rows that did not change would no longer agree
    // with the model.
    QCOMPARE(inserted.count() + removed.count(), 0);
    QCOMPARE(c.model.rowCount(c.model.index(2, 0)), 3);
}

void TestProfileCatalogue::recentPicksResetTheModel()
{
    Catalogue c;
    // The tester follows the model's signals and aborts the run on the first breach of the item
    // model rules. It is declared after the catalogue, so it watches the finished one and is
    // destroyed before it.
    QAbstractItemModelTester tester(&c.model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&c.model, &QAbstractItemModel::modelReset);
    c.model.addRecentUsedProfile(c.model.indexByGroupIDAndProfileID(3, 7));
    QCOMPARE(resets.count(), 1);
    QCOMPARE(c.rows(c.recent), QStringList { "P7" });
    QCOMPARE(c.recent->entryAt(0), qMakePair(3, 7));

    // Picked again under "All Profiles": to the front with the new group.
    c.model.addRecentUsedProfile(c.model.indexByGroupIDAndProfileID(3, 5));
    // The entry (3, 7) becomes (1, 7) and moves ahead of 5. These two picks bring the count to
    // three resets, one for each pick.
    c.model.addRecentUsedProfile(c.model.indexByGroupIDAndProfileID(1, 7));
    QCOMPARE(c.rows(c.recent), (QStringList { "P7", "P5" }));
    QCOMPARE(c.recent->entryAt(0), qMakePair(1, 7));
    QCOMPARE(resets.count(), 3);

    // Group rows and invalid indexes are no picks.
    c.model.addRecentUsedProfile(QModelIndex());
    c.model.addRecentUsedProfile(c.model.index(2, 0));
    QCOMPARE(c.recent->entryCount(), 2);
    QCOMPARE(resets.count(), 3);

    // The index has to come from group 1, the group of the latest pick, since an entry is removed
    // only when both ids match.
    QVERIFY(c.model.removeRecentUsedProfile(c.model.indexByGroupIDAndProfileID(1, 7)));
    QCOMPARE(c.rows(c.recent), QStringList { "P5" });
    QCOMPARE(resets.count(), 4);
}

void TestProfileCatalogue::recentRowsShowOnlyKnownProfiles()
{
    Catalogue c;
    // These entries go straight into the group and the model announces nothing, so the tester is
    // attached only after them.
    c.recent->addEntry(3, 5);
    c.recent->addEntry(3, 999); // a profile this catalogue no longer has
    c.recent->addEntry(3, 7);
    QAbstractItemModelTester tester(&c.model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QCOMPARE(c.rows(c.recent), (QStringList { "P7", "P5" }));
    // The entries are 7, 999, 5, and 999 resolves to no profile. Row numbers count only the shown
    // ones, so 5 is at row 1 although its entry is at position 2. The unresolved entry is kept.
    QCOMPARE(c.recent->itemIndex(c.model.profileByID(5)), 1);
    QCOMPARE(c.recent->entryCount(), 3);
}

void TestProfileCatalogue::pickedIndexFallsBackWhenGroupIsGone()
{
    Catalogue c;
    QCOMPARE(c.model.pickedProfileIndex(3, 7), c.model.indexByGroupIDAndProfileID(3, 7));
    // A stored pick from a group this catalogue lacks.
    QCOMPARE(c.model.pickedProfileIndex(55, 7), c.model.indexByGroupIDAndProfileID(1, 7));
    QVERIFY(!c.model.pickedProfileIndex(55, 999).isValid());
}

void TestProfileCatalogue::defaultIndexFollowsItsRow()
{
    Catalogue c;
    CxProfileItem* pFirst = c.newUserProfile(QStringLiteral("first"));
    CxProfileItem* pSecond = c.newUserProfile(QStringLiteral("second"));
    c.model.addUserProfile(pFirst);
    const QModelIndex second = c.model.addUserProfile(pSecond);
    QCOMPARE(second.row(), 1);
    c.model.setDefaultIndex(second);
    // Removing the row above moves the second profile from row 1 to row 0, and the stored default
    // must move with it. The local index named second still says row 1, so it must not be used
    // from here on.
    QVERIFY(c.model.removeUserProfile(pFirst));
    QCOMPARE(c.model.defaultIndex().row(), 0);
    QCOMPARE(c.model.profileByModelIndex(c.model.defaultIndex()), pSecond);
    QVERIFY(c.model.removeUserProfile(pSecond));
    QVERIFY(!c.model.defaultIndex().isValid());
}

void TestProfileCatalogue::userProfilesKeepTheModelContract()
{
    Catalogue c;
    QAbstractItemModelTester tester(&c.model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(&c.model, &QAbstractItemModel::rowsInserted);

    CxProfileItem* pFirst = c.newUserProfile(QStringLiteral("first"));
    CxProfileItem* pSecond = c.newUserProfile(QStringLiteral("second"));
    QCOMPARE(pFirst->profileID(), 10000);
    const QModelIndex first = c.model.addUserProfile(pFirst);
    const QModelIndex second = c.model.addUserProfile(pSecond);
    QCOMPARE(first.row(), 0);
    QCOMPARE(second.row(), 1);
    QCOMPARE(c.model.parent(second), c.model.groupModelIndex(c.user));
    QVERIFY(c.model.isUserProfile(pSecond));
    QVERIFY(!c.model.isUserProfile(c.model.profileByID(5)));
    // Each addition is announced under "All Profiles" too.
    QCOMPARE(inserted.count(), 4);
    QCOMPARE(c.rows(c.all), (QStringList { "P5", "P7", "P42", "first", "second" }));

    c.model.addRecentUsedProfile(second);
    c.model.addRecentUsedProfile(c.model.indexByGroupIDAndProfileID(3, 42));
    QVERIFY(c.model.removeUserProfile(pFirst));
    QCOMPARE(c.rows(c.user), QStringList { "second" });
    QCOMPARE(c.rows(c.all), (QStringList { "P5", "P7", "P42", "second" }));
    QCOMPARE(c.rows(c.recent), (QStringList { "P42", "second" }));
    QVERIFY(!c.model.removeUserProfile(c.model.profileByID(5))); // not a user profile
    QVERIFY(!c.model.removeUserProfile(nullptr));

    // A kept recent entry that the new profile's id brings back to life.
    c.recent->addEntry(4, 10005);
    c.user->reserveProfileID(10004);
    CxProfileItem* pThird = c.newUserProfile(QStringLiteral("third"));
    QCOMPARE(pThird->profileID(), 10005);
    QVERIFY(c.model.addUserProfile(pThird).isValid());
    QCOMPARE(c.rows(c.recent), (QStringList { "third", "P42", "second" }));
}

void TestProfileCatalogue::deletingUserProfileClearsItsRecentEntry()
{
    Catalogue c;
    CxProfileItem* pMine = c.newUserProfile(QStringLiteral("mine"));
    const QModelIndex mine = c.model.addUserProfile(pMine);
    // Picked under "All Profiles", so the entry is (1, 10000) although the profile belongs to
    // group 4. Deleting must look up the stored group, as removing the pair (4, 10000) would leave
    // the entry behind.
    c.model.addRecentUsedProfile(c.model.indexByGroupIDAndProfileID(1, pMine->profileID()));
    QCOMPARE(c.recent->groupIDOf(pMine->profileID()), 1);

    QPointer<CxProfileItem> watched(pMine);
    const CxProfileItem* pExpected = pMine;
    CxProfileItem* pAtSignal = nullptr;
    int rowAtSignal = -1;
    // The index is resolved inside the slot, because after the removal it no longer leads to the
    // profile.
    connect(&c.model, &CxProfileModel::userprofileDelete, this, [&](const QModelIndex& index) {
        pAtSignal = c.model.profileByModelIndex(index);
        rowAtSignal = index.row();
    });
    QVERIFY(c.model.removeUserProfile(pMine));
    QCOMPARE(pAtSignal, pExpected); // still there when announced
    QCOMPARE(rowAtSignal, mine.row());
    // No event loop runs in between, so the record must already be destroyed when
    // removeUserProfile returns. pExpected is compared by address only and never dereferenced.
    QVERIFY(watched.isNull()); // the record is destroyed
    QCOMPARE(c.recent->entryCount(), 0);
}

void TestProfileCatalogue::userProfileIdsOutOfRangeAreRefused_data()
{
    QTest::addColumn<int>("id");
    QTest::newRow("fresh record") << -1;
    QTest::newRow("group row mark") << 65535;
    // 70000 does not fit in the low 16 bits and would spill into the group part: under group 4 it
    // would read as group 5, profile 4464.
    QTest::newRow("past 16 bits") << 70000;
    QTest::newRow("taken by the catalogue") << 7;
}

void TestProfileCatalogue::userProfileIdsOutOfRangeAreRefused()
{
    QFETCH(int, id);
    Catalogue c;
    QAbstractItemModelTester tester(&c.model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto* pProfile = new CxProfileItem(&c.model);
    pProfile->setModel(&c.model);
    pProfile->setProfileID(id);
    // The expected warning has to be registered before the call, and the test fails if it does not
    // arrive.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be added"));
    QVERIFY(!c.model.addUserProfile(pProfile).isValid());
    QCOMPARE(c.user->itemCount(), 0);
    QCOMPARE(c.model.cachedItemCount(), 3);
    // An index can address 7; it is refused only because it is taken. The cache's own range check
    // is therefore tried with the other three ids.
    if (id != 7) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no index can address"));
        QVERIFY(!c.model.appendCachedItem(pProfile));
    }
}

void TestProfileCatalogue::catalogueWithoutUserGroup()
{
    Catalogue c(false);
    // The id 10000 is a valid user id, so the refusals below come from the absent group alone.
    // Saving then counts as a success but writes no file.
    CxProfileItem profile;
    profile.setProfileID(10000);
    QVERIFY(!c.model.addUserProfile(&profile).isValid());
    QVERIFY(!c.model.removeUserProfile(&profile));
    QVERIFY(!c.model.isUserProfile(&profile));
    const QString path = m_dir.filePath(QStringLiteral("nouser.xml"));
    QVERIFY(c.model.saveUserProfiles(path));
    QVERIFY(!QFileInfo::exists(path));
}

void TestProfileCatalogue::zoomStore()
{
    CxProfileModel model;
    // An id with no entry reads as 1. A stored 0 is a real value and not the same as no entry, and
    // removing an id that has none still succeeds.
    QCOMPARE(model.getprofileextdata(10002), 1);
    QVERIFY(model.addprofileextdata(10002, 4));
    QVERIFY(model.addprofileextdata(10002, 0));
    QCOMPARE(model.getprofileextdata(10002), 0);
    QVERIFY(model.removeprofileextdata(10002));
    QCOMPARE(model.getprofileextdata(10002), 1);
    QVERIFY(model.removeprofileextdata(10002));
    QVERIFY(model.getProfileExtData());
}

void TestProfileCatalogue::zoomStoreFile()
{
    const QString folder = m_dir.filePath(QStringLiteral("zoom"));
    QVERIFY(QDir().mkpath(folder));
    CxProfileModel model;
    model.addprofileextdata(10002, 4);
    model.addprofileextdata(5, 0);
    // Id 0 is held in memory but not written, so three entries give two items in the file. They
    // come out by rising id, 5 before 10002, not in the order added.
    model.addprofileextdata(0, 5);
    QVERIFY(model.saveprofileextdata(folder));

    QFile file(folder + QStringLiteral("/profileext.data"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    QVERIFY(written.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    QDomDocument document;
    QVERIFY(document.setContent(written));
    QCOMPARE(document.documentElement().tagName(), QStringLiteral("UsedProfileZoom"));
    const QDomNodeList items = document.elementsByTagName(QStringLiteral("Item"));
    QCOMPARE(items.size(), 2);
    auto value = [&](int i, const char* name) {
        return items.at(i).firstChildElement(QString::fromLatin1(name)).attribute(QStringLiteral("value"));
    };
    QCOMPARE(value(0, "ProfileID"), QStringLiteral("5"));
    QCOMPARE(value(0, "Zoom"), QStringLiteral("0"));
    QCOMPARE(value(1, "ProfileID"), QStringLiteral("10002"));
    QCOMPARE(value(1, "Zoom"), QStringLiteral("4"));

    // Two items for one id: the upper wins; an id of 0 is read in; other
    // entries already stored stay.
    file.close();
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("<UsedProfileZoom><Item><ProfileID value=\"7\"/><Zoom value=\"4\"/></Item>"
               "<Item><ProfileID value=\"7\"/><Zoom value=\"5\"/></Item>"
               "<Item><ProfileID value=\"0\"/><Zoom value=\"4\"/></Item>"
               "<Item><ProfileID value=\"x\"/><Zoom value=\"\"/></Item></UsedProfileZoom>");
    file.close();
    CxProfileModel reader;
    // Loading merges into what is already stored: 8 is not in the file and has to keep its 5.
    reader.addprofileextdata(8, 5);
    QVERIFY(reader.loadprofileextdata(folder));
    QCOMPARE(reader.getprofileextdata(7), 4);
    QCOMPARE(reader.getprofileextdata(0), 4); // above the "x" item, which reads as 0 0
    QCOMPARE(reader.getprofileextdata(8), 5);

    // A file that is no XML changes nothing.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The elements are left open, so parsing fails. The load then warns but still returns true,
    // and the earlier value for 7 stays.
    file.write("<UsedProfileZoom><Item>");
    file.close();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot read"));
    QVERIFY(reader.loadprofileextdata(folder));
    QCOMPARE(reader.getprofileextdata(7), 4);
}

// Supplies main with the application object that the pixmaps and fonts need. The moc include after
// it is required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestProfileCatalogue)
#include "tst_profilecatalogue.moc"
