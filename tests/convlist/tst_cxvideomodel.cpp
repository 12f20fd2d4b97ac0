/*
 * Checks how CxVideoModel shows a tree of list entries as table cells, and how it answers
 * questions about them: columns, indexes, permitted edits, disc content, source paths, output
 * names and profiles. Fake entries stand in for real ones; a test hangs them under the model's
 * root, fills in their input or output records, and then asks the model by index, item or path.
 * init() builds a fresh model with the standard columns and a consistency checker, and cleanup()
 * deletes it. The zoom factor lives in a shared resource manager instead of the model, so it has
 * to be put back after each test.
 */
#include "fakelistentries.h"

#include "cxprofileitem.h"
#include "cxprofilemodel.h"
#include "cxvideoview.h"
#include "omresourcemgr.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Appends a new entry under parent and hands it back, so that callers can still fill its records
// or file name after it is listed. The cast is unchecked: parent must really be a container such
// as the root or a FakeGroup. Once inserted, the entry belongs to the tree, and a test deletes it
// only after taking it out again.
FakeEntry* addEntry(CxVideoModel* model, CxVideoModelItem* parent, const QString& name,
                    CxVideoModelItem::ItemType type = CxVideoModelItem::Type_VideoItem)
{
    auto* entry = new FakeEntry(model, name, type);
    // Row -1 appends, so entries keep the order in which the test adds them.
    static_cast<CxVideoModelItemContainer*>(parent)->insertItemNotify(entry, -1);
    return entry;
}

} // namespace

// Fixture with one model per run. Qt Test calls init() and cleanup() around every test function,
// and for data-driven functions around every row, so no entry survives from one row to the next.
class TestCxVideoModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void columnsAndHeaders();
    void noColumnsShown();
    void sizeHintFollowsZoom_data();
    void sizeHintFollowsZoom();
    void indexMapping();
    void emptyList();
    void capabilities_data();
    void capabilities();
    void discContent();
    void sourcePathLookup_data();
    void sourcePathLookup();
    void sourcePathThroughLink();
    void uniqueOutputNames();
    void uniqueNamesWithinBatch();
    void changeNotifications();
    void defaultPicturesWithoutView();
    void deletedUserProfile();
    void disableAudioByProfile();

private:
    // Valid only between init() and cleanup(); null otherwise.
    CxVideoModel* m_model = nullptr;
};

void TestCxVideoModel::init()
{
    m_model = new CxVideoModel;
    // The column list is an array of key pointers closed by a null pointer. The column numbers
    // used below, 0 to 6, follow from this list.
    m_model->setShownColumns(CxVideoView::shownColumnKeys);
    // The tester listens to the model's signals and aborts the run on the first inconsistent one,
    // so each insertion or removal below is checked even where a test does not look. Being a child
    // of the model, it is deleted with it.
    new QAbstractItemModelTester(m_model, QAbstractItemModelTester::FailureReportingMode::Fatal, m_model);
}

void TestCxVideoModel::cleanup()
{
    delete m_model;
    m_model = nullptr;
    // The resource manager is a singleton that outlives the model, so a zoom set by one test would
    // otherwise change the sizes seen by the next.
    OmResourceMgr::instance()->setZoomDPI(0);
}

void TestCxVideoModel::columnsAndHeaders()
{
    QCOMPARE(m_model->columnCount(), 7);
    QCOMPARE(m_model->columnKey(5), CxVideoModelItem::cxvideo_column_output);
    // With seven columns the last valid number is 6, so 7 is the first one past the end. Both ends
    // must give null and not read outside the list.
    QCOMPARE(m_model->columnKey(7), static_cast<const char*>(nullptr));
    QCOMPARE(m_model->columnKey(-1), static_cast<const char*>(nullptr));

    // Keys are matched by text, not by where the text lives.
    const QByteArray copy("Output Name");
    QCOMPARE(m_model->keyColumn(copy.constData()), 5);
    QCOMPARE(m_model->keyColumn(CxVideoModelItem::cxvideo_column_3dflags), 6);
    QCOMPARE(m_model->keyColumn("Status"), -1);
    QCOMPARE(m_model->keyColumn(nullptr), -1);

    // The name column leaves its header text empty but still gives its name through headerName()
    // and the tooltip. Other columns, such as 3, show their name as usual.
    QCOMPARE(m_model->headerData(0, Qt::Horizontal).toString(), QString());
    QCOMPARE(m_model->headerName(0), QStringLiteral("File Name"));
    QCOMPARE(m_model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Profile"));
    QCOMPARE(m_model->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("File Name"));
    // 0x81 is Qt::AlignLeft (0x01) combined with Qt::AlignVCenter (0x80).
    QCOMPARE(m_model->headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), 0x81);
    QVERIFY(!m_model->headerData(2, Qt::Vertical).isValid());
    QVERIFY(!m_model->headerData(7, Qt::Horizontal).isValid());
    QVERIFY(!m_model->headerData(2, Qt::Horizontal, Qt::DecorationRole).isValid());

    // Only the constant itself leaves the header empty: the same text under
    // another pointer is an ordinary column.
    const char* const copiedName[] = { copy.constData(), "File Name", nullptr };
    // Column 0 now holds the copied "Output Name" and column 1 a separate "File Name" literal. The
    // header compares pointers, so column 1 shows its text, whereas keyColumn() compares text and
    // still finds the name constant at 1.
    m_model->setShownColumns(copiedName);
    QCOMPARE(m_model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("File Name"));
    QCOMPARE(m_model->keyColumn(CxVideoModelItem::cxvideo_column_name), 1);
}

// A column list holding just the terminator gives a table with rows but no cells. Reads and writes
// through an index must then be refused, and the entry must stay as it was.
void TestCxVideoModel::noColumnsShown()
{
    FakeEntry* entry = addEntry(m_model, m_model->rootItem(), QStringLiteral("a"));
    const char* const none[] = { nullptr };
    QSignalSpy reset(m_model, &QAbstractItemModel::modelReset);
    m_model->setShownColumns(none);
    // Changing the columns invalidates existing indexes, so it is announced as one full reset.
    QCOMPARE(reset.count(), 1);
    QCOMPARE(m_model->columnCount(), 0);
    QCOMPARE(m_model->rowCount(), 1);
    QVERIFY(!m_model->index(0, 0).isValid());
    QVERIFY(!m_model->data(m_model->itemIndex(entry, 0)).isValid());
    QVERIFY(!m_model->data(m_model->itemIndex(entry, 0), Qt::SizeHintRole).isValid());
    QVERIFY(!m_model->setData(m_model->itemIndex(entry, 0), int(Qt::Unchecked), Qt::CheckStateRole));
    // Entries start out checked; the refused setData() must not have got through to the entry.
    QCOMPARE(entry->checkState(), Qt::Checked);
}

void TestCxVideoModel::sizeHintFollowsZoom_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("height");
    QTest::newRow("zoom 1.0") << 1.0 << 40;
    QTest::newRow("zoom 1.5") << 1.5 << 60;
    // 40 times 1.33 is 53.2, and the hint keeps the whole part, 53.
    QTest::newRow("zoom 1.33 truncates") << 1.33 << 53;
}

void TestCxVideoModel::sizeHintFollowsZoom()
{
    QFETCH(double, zoom);
    QFETCH(int, height);
    OmResourceMgr::instance()->setZoomDPI(zoom);
    FakeEntry* entry = addEntry(m_model, m_model->rootItem(), QStringLiteral("a"));
    // The width is 0 in every column, so the hint fixes the row height alone and has no say in
    // column widths.
    for (int column = 0; column < m_model->columnCount(); ++column)
        QCOMPARE(m_model->data(m_model->itemIndex(entry, column), Qt::SizeHintRole).toSize(), QSize(0, height));
}

// Walks a small tree, root to g to a, b and c, in both directions: from row and column to item,
// and from item back to index. It then uses the same tree for the level tests, the check states
// and the removal of an entry.
void TestCxVideoModel::indexMapping()
{
    CxVideoModelItemContainer* root = m_model->rootItem();
    auto* group = new FakeGroup(m_model, QStringLiteral("g"));
    root->insertItemNotify(group, -1);
    FakeEntry* a = addEntry(m_model, group, QStringLiteral("a"));
    addEntry(m_model, group, QStringLiteral("b"));
    FakeEntry* c = addEntry(m_model, group, QStringLiteral("c"));
    const QModelIndex groupIndex = m_model->index(0, 0);

    QCOMPARE(m_model->itemByModelIndex(groupIndex), group);
    QCOMPARE(m_model->itemByModelIndex(m_model->index(2, 3, groupIndex)), c);
    // The group has rows 0 to 2 and columns 0 to 6. Anything outside must give an invalid index,
    // as views and the tester may ask for such cells.
    QVERIFY(!m_model->index(5, 0, groupIndex).isValid());
    QVERIFY(!m_model->index(-1, 0, groupIndex).isValid());
    QVERIFY(!m_model->index(0, 7, groupIndex).isValid());
    QCOMPARE(m_model->columnCount(groupIndex), m_model->columnCount());
    QCOMPARE(m_model->parent(m_model->index(1, 4, groupIndex)), groupIndex);
    QVERIFY(!m_model->parent(groupIndex).isValid());
    // The root is the invisible parent of the first level. Qt stands for it with an invalid index,
    // which is also why the parent of groupIndex is invalid and QModelIndex() counts as the
    // virtual root.
    QVERIFY(!m_model->itemIndex(root, 0).isValid());

    QVERIFY(m_model->isItemFirstLevelItem(groupIndex));
    QVERIFY(m_model->isItemSecondLevelItem(m_model->itemIndex(a, 0)));
    QVERIFY(m_model->isItemFirstChild(m_model->itemIndex(a, 0)));
    QVERIFY(m_model->isItemLastChild(m_model->itemIndex(c, 0)));
    QVERIFY(!m_model->isItemLastChild(m_model->itemIndex(a, 0)));
    QVERIFY(m_model->isItemVirtualRootItem(QModelIndex()));

    // Writing the check role through the model has to travel upwards: with a unchecked and b and c
    // still checked, the group becomes partially checked.
    QVERIFY(m_model->setData(m_model->itemIndex(a, 0), int(Qt::Unchecked), Qt::CheckStateRole));
    QCOMPARE(group->checkState(), Qt::PartiallyChecked);
    QVERIFY(m_model->flags(m_model->itemIndex(a, 0)) & Qt::ItemIsUserCheckable);
    // The check box belongs to column 0 alone; the other cells stay enabled but cannot be ticked.
    QVERIFY(!(m_model->flags(m_model->itemIndex(a, 1)) & Qt::ItemIsUserCheckable));
    QVERIFY(m_model->flags(m_model->itemIndex(a, 1)) & Qt::ItemIsEnabled);

    // A removed entry is no longer part of the list, even while it lives.
    QVERIFY(m_model->isItemValid(c));
    // Removal takes the entry out of the list without deleting it, so the test has to delete c
    // itself.
    QVERIFY(group->removeItemNotify(c));
    QVERIFY(!m_model->isItemValid(c));
    // The root holds the list but is not an entry of it, so it does not count as valid either.
    QVERIFY(!m_model->isItemValid(root));
    delete c;

    m_model->checkAll();
    QVERIFY(m_model->isVirtualRootChecked());
    QVERIFY(m_model->isAllFirstLevelItemStatus(Qt::Checked));
    // Only b is still checked now. The root is therefore partially checked, and both the "checked"
    // and the "unchecked" question must be answered with no.
    m_model->uncheckIndex(m_model->itemIndex(a, 0));
    QVERIFY(!m_model->isVirtualRootChecked());
    QVERIFY(!m_model->isVirtualRootUnchecked());
    m_model->uncheckAll();
    QVERIFY(m_model->isVirtualRootUnchecked());
    QVERIFY(m_model->isAllFirstLevelItemStatus(Qt::Unchecked));
}

// With no rows, a question about all first-level entries is true for every state, since no entry
// contradicts it. Code that uses the answer to mean "something is checked" must test for an empty
// list first.
void TestCxVideoModel::emptyList()
{
    QCOMPARE(m_model->rowCount(), 0);
    for (Qt::CheckState state : { Qt::Unchecked, Qt::PartiallyChecked, Qt::Checked })
        QVERIFY(m_model->isAllFirstLevelItemStatus(state));
    QVERIFY(!m_model->hasDVDItem());
    QVERIFY(!m_model->hasBDItem());
    QCOMPARE(m_model->getDVDItem(), static_cast<CxVideoModelItem*>(nullptr));
    QCOMPARE(m_model->getBDItem(), static_cast<CxVideoModelItem*>(nullptr));
    QVERIFY(!m_model->isAddedItemByItemPath(QStringLiteral("/t/x/a.mp4")));
}

// Each row describes one entry and the answers expected for it, packed into one string so that a
// failure shows them together. "TV-3:2", for example, means trim, video edit and 3D edit are
// allowed, audio edit is not, and the output is shown as 2D video.
void TestCxVideoModel::capabilities_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("withInput");
    QTest::addColumn<double>("duration");
    QTest::addColumn<int>("videoCount");
    QTest::addColumn<int>("audioStream");
    QTest::addColumn<int>("audioFormat"); // -1: no output
    QTest::addColumn<bool>("active3D");
    // trim, video edit, audio edit, 3D edit, output item (-1 false, 0 audio badge, 2 2D, 3 3D)
    QTest::addColumn<QString>("expected");

    const int video = CxVideoModelItem::Type_VideoItem;
    QTest::newRow("video file") << video << true << 10.0 << 1 << 1 << 0 << false << "TVA3:2";
    // The limit is exclusive: 1.0 second is refused, and 1.01 in the next row is accepted.
    QTest::newRow("exactly one second is too short to trim") << video << true << 1.0 << 1 << 1 << 0 << false << "-VA3:2";
    QTest::newRow("just over one second") << video << true << 1.01 << 1 << 1 << 0 << false << "TVA3:2";
    QTest::newRow("3D output active") << video << true << 10.0 << 1 << 1 << 0 << true << "TVA3:3";
    // Without a video stream, both video and 3D edit are off and the output gets the audio badge,
    // although the output format is the same as in the first row.
    QTest::newRow("sound only source") << video << true << 10.0 << 0 << 1 << 0 << false << "T-A-:0";
    QTest::newRow("no audio stream chosen") << video << true << 10.0 << 1 << -1 << 0 << false << "TV-3:2";
    // The output format limits 3D edit but not video edit, which here depends on the source having
    // a picture.
    QTest::newRow("audio-only output") << video << true << 10.0 << 1 << 1 << 1 << false << "TVA-:0";
    QTest::newRow("output without audio") << video << true << 10.0 << 1 << 1 << 2 << false << "TV--:2";
    // Audio and 3D edit need an output to apply to. Trim and video edit do not, so they stay
    // available.
    QTest::newRow("no output") << video << true << 10.0 << 1 << 1 << -1 << false << "TV--:-";
    // An ordinary video entry may be trimmed even with no input record; the length test applies
    // only when there is a record to read it from.
    QTest::newRow("no input record") << video << false << 0.0 << 0 << 0 << 0 << false << "T---:0";
    QTest::newRow("input side of an entry") << int(CxVideoModelItem::Type_MediaInput) << true << 10.0 << 1 << 1 << 0
                                            << false << "-V--:2";
    // Nothing but the type differs from the "no input record" row, so it is the type that takes
    // trimming away.
    QTest::newRow("merged entry of another kind") << int(CxVideoModelItem::Type_MergedItem) << false << 0.0 << 0 << 0
                                                  << 0 << false << "----:0";
    QTest::newRow("DVD chapter") << int(CxVideoModelItem::Type_DVDChapter) << true << 10.0 << 1 << 1 << 0 << false
                                 << "TVA3:2";
    QTest::newRow("CUE sheet") << int(CxVideoModelItem::Type_CUEItem) << false << 0.0 << 0 << 0 << -1 << false << "----:-";
}

void TestCxVideoModel::capabilities()
{
    QFETCH(int, type);
    QFETCH(bool, withInput);
    QFETCH(double, duration);
    QFETCH(int, videoCount);
    QFETCH(int, audioStream);
    QFETCH(int, audioFormat);
    QFETCH(bool, active3D);
    QFETCH(QString, expected);

    FakeEntry* entry = addEntry(m_model, m_model->rootItem(), QStringLiteral("e"), CxVideoModelItem::ItemType(type));
    if (withInput) {
        CIInput& record = entry->makeInput(QStringLiteral("ufile:/v/e.mp4"), duration, videoCount);
        record.audioStream = audioStream;
        // Active 3D takes both the edit flag and an output type in the record, so the row sets the
        // two together.
        if (active3D) {
            record.editFlags |= Edit3D;
            record.video3D.outputType = 10;
        }
    }
    // For -1 no output record is made at all, which is different from an output without audio.
    if (audioFormat >= 0)
        entry->makeOutput(audioFormat);

    const QModelIndex index = m_model->itemIndex(entry, 0);
    // Both flags start as true so that a "0" or "2" in the result can only come from
    // isOutputItem() writing false.
    bool hasVideo = true;
    bool is3D = true;
    const bool outputItem = m_model->isOutputItem(index, hasVideo, is3D);
    QString actual;
    actual += m_model->isTrimCanPerformed(index) ? QLatin1Char('T') : QLatin1Char('-');
    actual += m_model->isVideoEditCanPerformed(entry) ? QLatin1Char('V') : QLatin1Char('-');
    actual += m_model->isAudioEditCanPerformed(entry) ? QLatin1Char('A') : QLatin1Char('-');
    actual += m_model->is3DEditCanPerformed(entry) ? QLatin1Char('3') : QLatin1Char('-');
    actual += QLatin1Char(':');
    actual += !outputItem ? QLatin1Char('-') : !hasVideo ? QLatin1Char('0')
                                           : is3D        ? QLatin1Char('3')
                                                         : QLatin1Char('2');
    QCOMPARE(actual, expected);
    // The audio badge hides the 3D flag in the string, so it is checked separately: an output
    // without a picture must not claim to be 3D.
    if (outputItem && !hasVideo)
        QVERIFY(!is3D);

    // Moving is allowed for every row of the table, whatever else the entry permits. discContent()
    // has the opposite case.
    QVERIFY(m_model->isMoveCanPerformed(index));
}

// Tells disc sources from files by the prefix of the source address and by the entry type. One
// title entry is given a DVD address and then a Blu-ray address, so the answers have to follow the
// current record.
void TestCxVideoModel::discContent()
{
    CxVideoModelItemContainer* root = m_model->rootItem();
    // The file name contains "udvd", but the address begins with "ufile:". Looking for the word
    // anywhere in the path would wrongly report a disc.
    addEntry(m_model, root, QStringLiteral("file"))->makeInput(QStringLiteral("ufile:/v/udvd.mp4"));
    auto* merged = new FakeGroup(m_model, QStringLiteral("Merge"), CxVideoModelItem::Type_MergedItem);
    root->insertItemNotify(merged, -1);
    FakeEntry* part = addEntry(m_model, merged, QStringLiteral("part"), CxVideoModelItem::Type_MediaInput);
    part->makeInput(QStringLiteral("ufile:/v/a.mp4"));
    QVERIFY(!m_model->hasDVDItem());
    QVERIFY(!m_model->hasBDItem());

    // A merged entry holding a disc title counts as disc content.
    FakeEntry* title = addEntry(m_model, merged, QStringLiteral("title"), CxVideoModelItem::Type_MediaInput);
    title->makeInput(QStringLiteral("udvd:/media/dvd//3"));
    QVERIFY(m_model->hasDVDItem());
    // hasDVDItem() also looks at the parts of a merged entry, but getDVDItem() returns only an
    // entry that is itself a disc, so a true answer does not promise a non-null item.
    QCOMPARE(m_model->getDVDItem(), static_cast<CxVideoModelItem*>(nullptr));
    // The second makeInput() replaces the title's DVD address. The prefix is in capitals here and
    // must still be recognised.
    title->makeInput(QStringLiteral("UBF:/movies/MyBluRay/12"));
    QVERIFY(!m_model->hasDVDItem());
    QVERIFY(m_model->hasBDItem());

    auto* disc = new FakeGroup(m_model, QStringLiteral("MYDISC"), CxVideoModelItem::Type_DVDItem);
    root->insertItemNotify(disc, -1);
    FakeEntry* chapters = addEntry(m_model, disc, QStringLiteral("Chapters"),
                                   CxVideoModelItem::Type_DVDChapterItemContainer);
    QVERIFY(m_model->hasDVDItem());
    QCOMPARE(m_model->getDVDItem(), disc);
    // The chapters container is a fixed part of its disc and cannot be moved, unlike the entries
    // in capabilities().
    QVERIFY(!m_model->isMoveCanPerformed(m_model->itemIndex(chapters, 0)));
}

// Queries against the entries listed in sourcePathLookup(). File paths are compared after
// cleaning, disc addresses exactly as written.
void TestCxVideoModel::sourcePathLookup_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("expected"); // name of the entry found, empty for none

    QTest::newRow("same path") << "/t/x/a.mp4"
                               << "a";
    // "/t/y/../x/a.mp4" cleans to "/t/x/a.mp4", the path under which a is listed.
    QTest::newRow("path through another folder") << "/t/y/../x/a.mp4"
                                                 << "a";
    QTest::newRow("doubled separators") << "/t//x/./a.mp4"
                                        << "a";
    // Here the listed path is the untidy one, "/t/z/../w/e.mp4", so cleaning must be applied to
    // both sides.
    QTest::newRow("listed through another folder") << "/t/w/e.mp4"
                                                   << "e";
    QTest::newRow("other file") << "/t/x/b.mp4"
                                << "";
    QTest::newRow("backslashes are part of a name") << "\\t\\x\\a.mp4"
                                                    << "";
    // The entry is listed as "ufile:/a/ufile:b/c.mp4". Only the first "ufile:" is dropped;
    // removing the second as well would give "/a/b/c.mp4" and miss the entry.
    QTest::newRow("only the leading prefix is an address prefix") << "/a/ufile:b/c.mp4"
                                                                  << "c";
    QTest::newRow("entry inside a group") << "/t/deep/d.mkv"
                                          << "d";
    QTest::newRow("track file of an entry") << "/t/AUDIO/a_1.wav"
                                            << "a";
    QTest::newRow("disc address as given") << "udvd:/media/dvd//3"
                                           << "title";
    // The title is listed with "//3". Cleaning would fold the two slashes into one and make this
    // query match, which must not happen.
    QTest::newRow("disc address is not cleaned") << "udvd:/media/dvd/3"
                                                 << "";
    QTest::newRow("empty path") << ""
                                << "";
}

void TestCxVideoModel::sourcePathLookup()
{
    QFETCH(QString, query);
    QFETCH(QString, expected);

    CxVideoModelItemContainer* root = m_model->rootItem();
    CIInput& a = addEntry(m_model, root, QStringLiteral("a"))->makeInput(QStringLiteral("ufile:/t/x/a.mp4"));
    // The track path counts only together with the flag and the count, so all three are set. The
    // reference returned by makeInput() points at the entry's own record, so these changes reach
    // the listed entry.
    a.hasTitleTracks = 1;
    a.titleTrackCount = 1;
    mgSetPath(a.titleTracks[0].path, QStringLiteral("ufile:/t/AUDIO/a_1.wav"));
    addEntry(m_model, root, QStringLiteral("c"))->makeInput(QStringLiteral("ufile:/a/ufile:b/c.mp4"));
    addEntry(m_model, root, QStringLiteral("title"))->makeInput(QStringLiteral("udvd:/media/dvd//3"));
    addEntry(m_model, root, QStringLiteral("e"))->makeInput(QStringLiteral("ufile:/t/z/../w/e.mp4"));
    auto* group = new FakeGroup(m_model, QStringLiteral("g"));
    root->insertItemNotify(group, -1);
    addEntry(m_model, group, QStringLiteral("d"))->makeInput(QStringLiteral("ufile:/t/deep/d.mkv"));

    // The search starts at the root and goes down into groups, which is how d inside g is found.
    // Null means no match and is turned into the empty name the table expects.
    CxVideoModelItem* found = m_model->itemByItemPath(root, query);
    QCOMPARE(found ? found->name() : QString(), expected);
    QCOMPARE(m_model->isAddedItemByItemPath(query), !expected.isEmpty());
}

// Two paths that differ as text must count as the same source when the file system leads both to
// one file.
void TestCxVideoModel::sourcePathThroughLink()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString real = dir.filePath(QStringLiteral("clip.mp4"));
    QFile file(real);
    // The file may be empty, but it has to exist, as a link to a missing file could not be
    // resolved to it.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString link = dir.filePath(QStringLiteral("link.mp4"));
    QVERIFY(QFile::link(real, link));

    addEntry(m_model, m_model->rootItem(), QStringLiteral("clip"))->makeInput(QStringLiteral("ufile:") + real);
    QVERIFY(m_model->isAddedItemByItemPath(link));
    // The folder "sub" is never created, so the path must be shortened as text; a lookup that
    // needed each folder to exist would fail.
    QVERIFY(m_model->isAddedItemByItemPath(dir.path() + QStringLiteral("/sub/../clip.mp4")));
    QVERIFY(!m_model->isAddedItemByItemPath(dir.filePath(QStringLiteral("other.mp4"))));
}

// An output name is taken when another entry's file name equals base plus extension. The entry
// being named is passed in so that it can be left out of the comparison.
void TestCxVideoModel::uniqueOutputNames()
{
    CxVideoModelItemContainer* root = m_model->rootItem();
    FakeEntry* first = addEntry(m_model, root, QStringLiteral("one"));
    first->m_fileName = QStringLiteral("clip.mp4");
    FakeEntry* second = addEntry(m_model, root, QStringLiteral("two"));
    second->m_fileName = QStringLiteral("clip(1).mp4");
    FakeEntry* third = addEntry(m_model, root, QStringLiteral("three"));

    // "clip.mp4" and "clip(1).mp4" are taken by the first two entries, so counting up gives
    // "clip(2)". With ".mkv" nothing collides and the base stays unchanged.
    QCOMPARE(m_model->buildUsableOutputBaseName(third, QStringLiteral("clip"), QStringLiteral(".mp4")),
             QStringLiteral("clip(2)"));
    QCOMPARE(m_model->buildUsableOutputBaseName(third, QStringLiteral("clip"), QStringLiteral(".mkv")),
             QStringLiteral("clip"));
    // An output does not collide with its own name.
    QCOMPARE(m_model->buildUsableOutputBaseName(first, QStringLiteral("clip"), QStringLiteral(".mp4")),
             QStringLiteral("clip"));
    // The counter goes on the original base, never on a numbered one.
    QCOMPARE(m_model->buildUsableOutputBaseName(third, QStringLiteral("clip(1)"), QStringLiteral(".mp4")),
             QStringLiteral("clip(1)(1)"));
}

// Between begin and end, the model also remembers the names it has handed out, one claim per
// entry. Without that, entries not yet in the list could not see each other and would get the same
// name.
void TestCxVideoModel::uniqueNamesWithinBatch()
{
    FakeEntry* listed = addEntry(m_model, m_model->rootItem(), QStringLiteral("listed"));
    listed->m_fileName = QStringLiteral("clip.mp4");
    // Two new entries named before they are inserted together, as a load of
    // a/clip.mp4 and b/clip.mp4 does.
    FakeEntry first(m_model, QStringLiteral("a"));
    FakeEntry second(m_model, QStringLiteral("b"));

    m_model->beginOutputNameBatch();
    QCOMPARE(m_model->buildUsableOutputBaseName(&first, QStringLiteral("clip"), QStringLiteral(".mp4")),
             QStringLiteral("clip(1)"));
    QCOMPARE(m_model->buildUsableOutputBaseName(&second, QStringLiteral("clip"), QStringLiteral(".mp4")),
             QStringLiteral("clip(2)"));
    // Naming the first again keeps its own claim and frees nothing else.
    QCOMPARE(m_model->buildUsableOutputBaseName(&first, QStringLiteral("clip"), QStringLiteral(".mp4")),
             QStringLiteral("clip(1)"));
    // Taking "movie" gives up the first entry's claim on "clip(1)", which is why the second entry
    // gets "clip(1)" next instead of its earlier "clip(2)".
    QCOMPARE(m_model->buildUsableOutputBaseName(&first, QStringLiteral("movie"), QStringLiteral(".mp4")),
             QStringLiteral("movie"));
    QCOMPARE(m_model->buildUsableOutputBaseName(&second, QStringLiteral("clip"), QStringLiteral(".mp4")),
             QStringLiteral("clip(1)"));
    m_model->endOutputNameBatch();

    // Outside a batch only the list counts.
    QCOMPARE(m_model->buildUsableOutputBaseName(&first, QStringLiteral("clip"), QStringLiteral(".mp4")),
             QStringLiteral("clip(1)"));
    QCOMPARE(m_model->buildUsableOutputBaseName(&second, QStringLiteral("clip"), QStringLiteral(".mp4")),
             QStringLiteral("clip(1)"));
}

// Counts the signals for each kind of change, including changes that must stay silent. The spies
// are created after the entry is inserted, so its insertion is not counted.
void TestCxVideoModel::changeNotifications()
{
    CxVideoModelItemContainer* root = m_model->rootItem();
    FakeEntry* entry = addEntry(m_model, root, QStringLiteral("a"));
    QSignalSpy cells(m_model, &QAbstractItemModel::dataChanged);
    QSignalSpy header(m_model, &QAbstractItemModel::headerDataChanged);
    QSignalSpy edits(m_model, &CxVideoModel::editDataChanged);

    // The root has no index: its check state reaches the header's check box.
    entry->setCheckState(Qt::Unchecked);
    QCOMPARE(cells.count(), 1);
    QCOMPARE(cells.last().at(0).value<QModelIndex>(), m_model->itemIndex(entry, 0));
    QCOMPARE(header.count(), 1);
    QCOMPARE(header.last().at(0).value<Qt::Orientation>(), Qt::Horizontal);
    QCOMPARE(header.last().at(1).toInt(), 0);
    QCOMPARE(header.last().at(2).toInt(), 0);

    cells.clear();
    // An unknown key, a column on either side of the valid range and a null item are all ignored
    // without a signal.
    m_model->itemDataChanged(entry, QStringLiteral("Status"));
    m_model->itemDataChanged(entry, -1);
    m_model->itemDataChanged(entry, 7);
    m_model->itemDataChanged(nullptr, 0);
    QCOMPARE(cells.count(), 0);

    m_model->itemDataChanged(entry, QString::fromLatin1(CxVideoModelItem::cxvideo_column_profile));
    QCOMPARE(cells.count(), 1);
    QCOMPARE(cells.last().at(0).value<QModelIndex>(), m_model->itemIndex(entry, 3));

    // A change of the whole entry is one signal spanning columns 0 to 6, not seven signals.
    m_model->itemChanged(entry);
    QCOMPARE(cells.count(), 2);
    QCOMPARE(cells.last().at(0).value<QModelIndex>(), m_model->itemIndex(entry, 0));
    QCOMPARE(cells.last().at(1).value<QModelIndex>(), m_model->itemIndex(entry, 6));

    entry->setPlayState(CxVideoModelItem::PlayStatePlaying);
    QCOMPARE(cells.count(), 3);
    // Setting the state it already has must not announce anything, which spares the view needless
    // repaints.
    entry->setPlayState(CxVideoModelItem::PlayStatePlaying);
    QCOMPARE(cells.count(), 3);

    // An entry that left the list has no cells to announce.
    QVERIFY(root->removeItemNotify(entry));
    cells.clear();
    entry->setCheckState(Qt::Checked);
    m_model->itemChanged(entry);
    QCOMPARE(cells.count(), 0);
    delete entry;

    // An invalid index is accepted and reported as success, but no cell change is sent.
    QVERIFY(m_model->notifyModelIndexChanged(QModelIndex()));
    QCOMPARE(cells.count(), 0);
    // The list is empty by now, so this index is invalid as well. The edit signal is sent all the
    // same, unlike the cell signal above.
    const QModelIndex someIndex = m_model->index(0, 0);
    QVERIFY(m_model->notifyIndexEditDataChanged(someIndex));
    QCOMPARE(edits.count(), 1);
}

void TestCxVideoModel::defaultPicturesWithoutView()
{
    using Getter = QImage (CxVideoModel::*)() const;
    // Member function pointers let one loop cover the normal and the small pictures; a new getter
    // has to be added here to be tested.
    const Getter getters[] = {
        &CxVideoModel::imgThumbVideoImage,
        &CxVideoModel::imgThumbAudioImage,
        &CxVideoModel::imgThumbMergeImage,
        &CxVideoModel::imgThumbTrimImage,
        &CxVideoModel::imgThumbTrimMergeImage,
        &CxVideoModel::imgThumbDVDImage,
        &CxVideoModel::imgThumbBDImage,
        &CxVideoModel::imgThumbCueImage,
        &CxVideoModel::imgThumbChapterImage,
        &CxVideoModel::imgThumbVideoImageSmall,
        &CxVideoModel::imgThumbAudioImageSmall,
        &CxVideoModel::imgThumbMergeImageSmall,
        &CxVideoModel::imgThumbTrimImageSmall,
        &CxVideoModel::imgThumbTrimMergeImageSmall,
        &CxVideoModel::imgThumbDVDImageSmall,
        &CxVideoModel::imgThumbBDImageSmall,
        &CxVideoModel::imgThumbCueImageSmall,
        &CxVideoModel::imgThumbChapterImageSmall,
    };
    // The precondition of the loop: with no view set, the getters must return a null image and not
    // reach through the null pointer.
    QCOMPARE(m_model->view(), static_cast<CxVideoView*>(nullptr));
    for (Getter getter : getters)
        QVERIFY((m_model->*getter)().isNull());
}

// When a user profile is deleted, entries that use it are reset, wherever they are in the tree.
// Profiles are matched by the low 16 bits of the id: 0x0005002A and 0x0001002A both end in 0x002A
// and match, while 0x0005002B does not.
void TestCxVideoModel::deletedUserProfile()
{
    IdIndexModel ids;
    CxProfileModel catalogue;
    CxProfileModel replaced;
    m_model->setProfileModel(&replaced);
    // Setting a second catalogue must disconnect the first, or deletions in the old one would
    // still reset entries.
    m_model->setProfileModel(&catalogue);
    QCOMPARE(m_model->profileModel(), &catalogue);

    CxVideoModelItemContainer* root = m_model->rootItem();
    FakeEntry* sameGroup = addEntry(m_model, root, QStringLiteral("same"));
    sameGroup->m_profileIndex = ids.idIndex(0x0005002A);
    auto* disc = new FakeGroup(m_model, QStringLiteral("disc"), CxVideoModelItem::Type_DVDItem);
    root->insertItemNotify(disc, -1);
    // This entry sits below a disc and has another upper half in its id, so one reset shows both
    // that the search goes into groups and that the upper half is ignored.
    FakeEntry* otherGroup = addEntry(m_model, disc, QStringLiteral("other group"));
    otherGroup->m_profileIndex = ids.idIndex(0x0001002A);
    otherGroup->makeOutput();
    sameGroup->makeOutput();
    FakeEntry* otherProfile = addEntry(m_model, root, QStringLiteral("other profile"));
    otherProfile->m_profileIndex = ids.idIndex(0x0005002B);
    otherProfile->makeOutput();
    // It has an output but was never given a profile index, so it must not match a deleted profile
    // by accident.
    FakeEntry* noProfile = addEntry(m_model, root, QStringLiteral("none"));
    noProfile->makeOutput();

    // The replaced catalogue no longer reaches the list.
    emit replaced.userprofileDelete(ids.idIndex(0x0005002A));
    QCOMPARE(sameGroup->m_profileResets, 0);

    emit catalogue.userprofileDelete(ids.idIndex(0x0005002A));
    QCOMPARE(sameGroup->m_profileResets, 1);
    QCOMPARE(otherGroup->m_profileResets, 1);
    QCOMPARE(otherProfile->m_profileResets, 0);
    QCOMPARE(noProfile->m_profileResets, 0);
}

// Whether audio can be switched off is looked up in the catalogue by the low half of the id:
// 0x0001002A leads to profile 42 and 0x0001002B to profile 43.
void TestCxVideoModel::disableAudioByProfile()
{
    IdIndexModel ids;
    CxProfileModel catalogue;
    auto* psp = new CxProfileItem(&catalogue);
    psp->setProfileID(42);
    psp->formatExt = QStringLiteral(".mp4");
    // Both profiles share the extension ".mp4", so only the format name can account for the
    // different answers.
    psp->formatName = QStringLiteral("psp");
    auto* mp4 = new CxProfileItem(&catalogue);
    mp4->setProfileID(43);
    mp4->formatExt = QStringLiteral(".mp4");
    mp4->formatName = QStringLiteral("mp4");
    QVERIFY(catalogue.appendCachedItem(psp));
    QVERIFY(catalogue.appendCachedItem(mp4));

    // Without a catalogue the answer is no. The same index gives yes once the catalogue is set.
    QVERIFY(!m_model->isDisableAudioCanPerformed(ids.idIndex(0x0001002B)));
    m_model->setProfileModel(&catalogue);
    QVERIFY(!m_model->isDisableAudioCanPerformed(ids.idIndex(0x0001002A)));
    QVERIFY(m_model->isDisableAudioCanPerformed(ids.idIndex(0x0001002B)));
    // No profile has the id 0xFFFF, and an unknown profile gets the same answer as an invalid
    // index: no.
    QVERIFY(!m_model->isDisableAudioCanPerformed(ids.idIndex(0x0001FFFF)));
    QVERIFY(!m_model->isDisableAudioCanPerformed(QModelIndex()));

    FakeEntry entry(m_model, QStringLiteral("e"));
    QVERIFY(entry.isDisableAudioCanPerformed(ids.idIndex(0x0001002B)));
    // An entry asks through its model, so one created without a model has no catalogue to consult
    // and must answer no instead of failing.
    FakeEntry orphan(nullptr, QStringLiteral("o"));
    QVERIFY(!orphan.isDisableAudioCanPerformed(ids.idIndex(0x0001002B)));
}

// The Q_OBJECT class is defined in a source file, so the moc output has to be included after it
// for the test slots to be built in.
QTEST_MAIN(TestCxVideoModel)
#include "tst_cxvideomodel.moc"
