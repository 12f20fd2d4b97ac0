/*
 * Drives the video list model through merging, trimming, removing, moving and list-wide settings,
 * and checks rows, names, lengths and records after each step. A fresh model is made for every
 * test, watched by Qt's model tester, while the temporary folder and the profile catalogue are
 * shared by the whole run. The helpers file(), fake() and dvd() build source entries and list them
 * through insert(); merge() and trim() then make group entries from them, with at() turning
 * entries into the indexes the model works with. Group entries hold copies of their sources'
 * records. Dialogs are answered by scripts, which have to be queued before the call that opens the
 * dialog.
 */
#include "fakelistentries.h"
#include "listfixture.h"
#include "loadfixture.h"

#include "cxdvdchapteritem.h"
#include "cxdvdchapteritemcontainer.h"
#include "cxdvditem.h"
#include "cxdvdtitleitem.h"
#include "cxfilecannotconvertdlg.h"
#include "cxmediainputitem.h"
#include "cxmediaoutputitem.h"
#include "cxmediaoutputitemcontainer.h"
#include "cxmergeditem.h"
#include "cxtrimitem.h"
#include "cxtrimmediaitem.h"
#include "cxvideoitem.h"
#include "cxvideomodel.h"
#include "cxvideomodelitemcontainer.h"
#include "mgaddress.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The order fixes the column numbers, and the null ends the list. The output name is column 4, a
// number movingSegmentsRenumbers() uses directly, so a column put in before it would break that
// test.
const char* const shownColumns[] = { CxVideoModelItem::cxvideo_column_name,
                                     CxVideoModelItem::cxvideo_column_duration,
                                     CxVideoModelItem::cxvideo_column_trimmed_length,
                                     CxVideoModelItem::cxvideo_column_profile,
                                     CxVideoModelItem::cxvideo_column_output,
                                     nullptr };

// A cell that is blank gives an invalid QVariant, which becomes an empty string here. Tests that
// must tell blank from empty call columnData() themselves.
QString cell(CxVideoModelItem* entry, const char* key, int role = Qt::DisplayRole)
{
    return entry->columnData(QString::fromLatin1(key), role).toString();
}

// An entry without outputs gives a null string, so a comparison fails instead of the test
// crashing.
QString outputName(CxVideoModelItem* entry)
{
    CxMediaOutputItem* output = entry->outputItem(0, false);
    return output ? output->outputBaseName() : QString();
}

// Both values are seconds from the start of the source. The record keeps start and length instead:
// 5.0 to 8.5 becomes a start of 5.0 and a length of 3.5.
struct Section
{
    double start;
    double end;
};

} // namespace

// Merged and trim entries and the list's editing: merging, cutting into
// segments, removing with the row to focus next, moving, more outputs, and
// the settings given to every entry at once. Files are probed from
// generated media; discs and long sources come from probe results made by
// hand.
class TestCxListEditing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void mergeCandidates_data();
    void mergeCandidates();
    void mergedEntryFromFilesAndMergedEntries();
    void mergedLengthsAndOutputs();
    void mergedChecksAndUpdates();
    void trimNamesAndSections();
    void shortSegmentsAreRefused_data();
    void shortSegmentsAreRefused();
    void trimModes();
    void movingSegmentsRenumbers();
    void editTrimReplacesInPlace();
    void trimAndMergedQueries();
    void groupsBeforeConversion();
    void removal_data();
    void removal();
    void emptiedGroupsLeave();
    void removeAllAndMoves();
    void addOutputs();
    void profileToAll();
    void effectsAndWatermarkToAll();
    void deletedUserProfile();
    void groupNamesCountForNewEntries();

private:
    CxVideoItem* file(const QString& name, const QString& fixture = QStringLiteral("h264_aac.mp4"));
    CxVideoItem* fake(const QString& name, double seconds, int width = 640, bool audio = true);
    CxDVDItem* dvd(const QList<int>& chapterCounts);
    CxTrimItem* trim(CxVideoModelItem* source, bool merge, const QList<Section>& sections);
    void insert(CxVideoModelItem* entry);
    CxMergedItem* merge(const QList<CxVideoModelItem*>& entries);
    QModelIndex at(CxVideoModelItem* entry) const { return m_model->itemIndex(entry, 0); }
    QModelIndexList at(const QList<CxVideoModelItem*>& entries) const;
    QModelIndex profile() const { return m_catalogue.index(m_mp4); }

    // Kept for the whole run. Media copied into it by one test is found again by the next.
    QTemporaryDir m_dir;
    TestCatalogue m_catalogue;
    CxProfileItem* m_mp4 = nullptr;
    CxProfileItem* m_mkv = nullptr;
    // Made anew in init(). Members are destroyed in reverse order, so the tester goes before the
    // model it watches, and the model before the catalogue.
    std::unique_ptr<CxVideoModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

// Runs once. The profiles must exist before any model is made, and MP4 becomes the default that
// new merged entries get and that entries fall back to when their own profile is deleted.
void TestCxListEditing::initTestCase()
{
    OmModalScript::setEnabled(true);
    QVERIFY(m_dir.isValid());
    m_mp4 = m_catalogue.add(1, QStringLiteral("MP4 Video"));
    m_mkv = m_catalogue.add(2, QStringLiteral("MKV Video"), QStringLiteral(".mkv"), QStringLiteral("matroska"));
    m_catalogue.model.setDefaultIndex(m_catalogue.index(m_mp4));
}

// Scripts left over from a failed test are dropped first, so that they cannot answer a dialog of
// this one.
void TestCxListEditing::init()
{
    OmModalScript::clear();
    m_model = std::make_unique<CxVideoModel>();
    m_model->setShownColumns(shownColumns);
    m_model->setProfileModel(&m_catalogue.model);
    // From here on the tester checks each row change the model announces. A missing or wrong begin
    // or end signal fails the running test, even one that does not look at rows.
    m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get(),
                                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void TestCxListEditing::cleanup()
{
    // The tester goes first, because it is connected to the model.
    m_tester.reset();
    m_model.reset();
    // No event loop runs between tests, so objects waiting for deleteLater() are deleted by hand.
    // Otherwise they would live on into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A script still waiting means that an expected dialog did not open. Checking here covers
    // every test without a line of its own.
    QCOMPARE(OmModalScript::pendingDialogScripts(), 0);
    QCOMPARE(OmModalScript::pendingButtons(), 0);
}

// Puts a finished entry at the end of the list, which owns it from then on. Output names are
// settled inside the batch, against the entries listed so far, before the new row appears.
void TestCxListEditing::insert(CxVideoModelItem* entry)
{
    m_model->beginOutputNameBatch();
    m_model->adoptLoadedItem(entry);
    m_model->endOutputNameBatch();
    // Row -1 means behind the last row.
    QVERIFY(m_model->rootItem()->insertItemNotify(entry, -1));
}

// Copies a fixture under the wanted name and lists it, or returns null. The suffix comes from the
// fixture, so "c" with tone.mp3 becomes c.mp3.
CxVideoItem* TestCxListEditing::file(const QString& name, const QString& fixture)
{
    const QString path = m_dir.filePath(name + QLatin1Char('.') + QFileInfo(fixture).suffix());
    // A file that is already there is used again. One name with one suffix must therefore stand
    // for the same fixture in all tests, or a test would get the media of an earlier one.
    if (!QFileInfo::exists(path) && !copyMedia(fixture, path))
        return nullptr;
    auto* entry = new CxVideoItem(m_model.get(), nullptr);
    QString error;
    // The file is really probed here, so this fails when the media cannot be read. The entry is
    // not listed yet and has to be deleted by hand.
    if (!entry->initFromFile(path, error, false, profile())) {
        qWarning() << path << error;
        delete entry;
        return nullptr;
    }
    insert(entry);
    return entry;
}

// Lists an entry from made-up media info, so no file has to exist and long sources cost nothing.
// The height follows from the width at 4:3: 640 gives 480.
CxVideoItem* TestCxListEditing::fake(const QString& name, double seconds, int width, bool audio)
{
    auto* entry = new CxVideoItem(m_model.get(), nullptr);
    const AVFileMediaInfo info = audio ? makeMediaInfo(seconds, width, width * 3 / 4, { { 1, 2, "aac" } })
                                       : makeMediaInfo(seconds, width, width * 3 / 4);
    entry->initFromMediaInfo(QStringLiteral("/media/%1.mkv").arg(name), profile(), info, QImage(), false);
    insert(entry);
    return entry;
}

// Builds a disc with one title for each number in the list, holding that many chapters: { 2, 0 }
// gives two titles, the first with two chapters. Titles last 30 seconds and chapters 10, whatever
// their number.
CxDVDItem* TestCxListEditing::dvd(const QList<int>& chapterCounts)
{
    auto* disc = new CxDVDItem(nullptr, nullptr);
    disc->setName(QStringLiteral("MYDISC"));
    disc->path = QStringLiteral("/media/dvd");
    for (int t = 0; t < chapterCounts.size(); ++t) {
        auto* title = new CxDVDTitleItem(nullptr, disc);
        const AVFileMediaInfo info = makeMediaInfo(30, 720, 576, { { 0x80, 2, "ac3" } });
        // Titles and chapters are counted from 1 in addresses but from 0 in the containers, so
        // item(0) of the disc is title 1.
        title->initDVDMediaItem(disc->name(), MgAddress::dvdTitleAddress(QStringLiteral("/media/dvd/"), t + 1),
                                profile(), &info, QImage(), false, m_mp4);
        disc->appendItem(title);
        for (int c = 0; c < chapterCounts.at(t); ++c) {
            auto* chapter = new CxDVDChapterItem(nullptr, disc);
            const AVFileMediaInfo part = makeMediaInfo(10, 720, 576, { { 0x80, 2, "ac3" } });
            chapter->initDVDMediaItem(disc->name(),
                                      MgAddress::dvdChapterAddress(QStringLiteral("/media/dvd/"), t + 1, c + 1),
                                      profile(), &part, QImage(), false, m_mp4);
            title->chapterContainer()->appendItem(chapter);
        }
    }
    // The tree is complete before it is listed, so the model gets the disc as a single new row
    // with its titles already inside.
    insert(disc);
    return disc;
}

// As the segment editor builds one: construct, start, add the segments; then the list takes it.
CxTrimItem* TestCxListEditing::trim(CxVideoModelItem* source, bool mergeIntoOne, const QList<Section>& sections)
{
    // Returns null when the source or the finished entry is refused. Until appendTrimItem()
    // succeeds the entry belongs to this function, which is why both ways out delete it.
    auto* entry = new CxTrimItem(m_model.get(), nullptr);
    if (!entry->initFromMediaItem(source, mergeIntoOne, profile())) {
        delete entry;
        return nullptr;
    }
    for (const Section& section : sections) {
        auto* segment = new CxTrimMediaItem(m_model.get(), entry);
        segment->setParentItem(entry);
        // A refused section is left out and the others are still added. A test that gives a
        // section under half a second gets an entry with fewer segments, not a null.
        if (!segment->initFromMediaItem(source, section.start, section.end, profile())) {
            delete segment;
            continue;
        }
        entry->appendItem(segment);
    }
    if (!m_model->appendTrimItem(entry)) {
        delete entry;
        return nullptr;
    }
    return entry;
}

CxMergedItem* TestCxListEditing::merge(const QList<CxVideoModelItem*>& entries)
{
    // The row count before the call is also the row of the new entry, as merged entries go to the
    // end. Requiring exactly one more row catches an entry that was not added or was added twice.
    const int rows = m_model->rowCount();
    if (!m_model->appendMergedItem(at(entries)) || m_model->rowCount() != rows + 1)
        return nullptr;
    return qobject_cast<CxMergedItem*>(m_model->rootItem()->item(rows));
}

QModelIndexList TestCxListEditing::at(const QList<CxVideoModelItem*>& entries) const
{
    QModelIndexList indexes;
    for (CxVideoModelItem* entry : entries)
        indexes << at(entry);
    return indexes;
}

// A selection is a list of short names split at spaces, which the test looks up among the entries
// it has made.
void TestCxListEditing::mergeCandidates_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<bool>("mergeable");
    QTest::newRow("one file") << "a" << false;
    QTest::newRow("two files") << "a b" << true;
    QTest::newRow("a DVD and a file") << "dvd a" << false;
    QTest::newRow("two DVD titles") << "t1 t2" << true;
    // The chapters group belongs to the title itself, so merging the two would take the same
    // material twice.
    QTest::newRow("a title and its chapters group") << "t1 chapters" << false;
    QTest::newRow("nothing") << "" << false;
}

void TestCxListEditing::mergeCandidates()
{
    QFETCH(QString, selection);
    QFETCH(bool, mergeable);
    CxVideoItem* a = file(QStringLiteral("a"));
    CxVideoItem* b = file(QStringLiteral("b"));
    QVERIFY(a && b);
    // The first title needs chapters, because the last table row selects its chapter group.
    CxDVDItem* disc = dvd({ 2, 0 });
    auto* t1 = static_cast<CxDVDTitleItem*>(disc->item(0));
    const QHash<QString, CxVideoModelItem*> entries = {
        { "a", a },
        { "b", b },
        { "dvd", disc },
        { "t1", t1 },
        { "t2", disc->item(1) },
        { "chapters", t1->getChapterContainer() },
    };
    QModelIndexList indexes;
    // Skipping empty parts makes the empty text an empty selection. Otherwise it would look up an
    // empty name and add an index for a null entry.
    for (const QString& name : selection.split(' ', Qt::SkipEmptyParts))
        indexes << at(entries.value(name));
    QCOMPARE(m_model->isMergeCanPerformed(indexes), mergeable);
}

void TestCxListEditing::mergedEntryFromFilesAndMergedEntries()
{
    CxVideoItem* a = file(QStringLiteral("a"));
    CxVideoItem* b = file(QStringLiteral("b"));
    CxVideoItem* c = file(QStringLiteral("c"), QStringLiteral("tone.mp3"));
    QVERIFY(a && b && c);
    CxMergedItem* first = merge({ a, b });
    QVERIFY(first);
    QCOMPARE(first->name(), QStringLiteral("Merge"));
    QCOMPARE(first->parentItem(), m_model->rootItem());
    // Merging a merged entry takes its inputs, not the entry itself, so this one gets c, a and b
    // in a single level.
    CxMergedItem* second = merge({ c, first });
    QVERIFY(second);
    QCOMPARE(second->name(), QStringLiteral("Merge(1)"));
    QCOMPARE(merge({ a, c })->name(), QStringLiteral("Merge(2)"));
    // The file first, then the merged entry's inputs, as copies.
    QCOMPARE(second->inputList(nullptr, 0), 3);
    QStringList names;
    for (int i = 0; i < second->itemCount(); ++i)
        names << second->item(i)->name();
    QCOMPARE(names, (QStringList { "c", "a", "b" }));
    QVERIFY(second->item(1) != first->item(0));
    CIInput records[3];
    QCOMPARE(second->inputList(records, 3), 3);
    QCOMPARE(mgPathText(records[0].path), mgPathText(c->input()->path));
    QCOMPARE(mgPathText(records[2].path), mgPathText(b->input()->path));
    // The sources stay; the merged entry has one output with the default
    // profile, named after it.
    QCOMPARE(m_model->rowCount(), 6);
    QCOMPARE(second->outputCount(false), 1);
    QCOMPARE(second->profileIndex(), profile());
    QCOMPARE(outputName(second), QStringLiteral("Merge(1)"));
    QCOMPARE(cell(second, CxVideoModelItem::cxvideo_column_profile), QStringLiteral("MP4 Video"));
    // A later edit of a source does not reach the copy.
    a->input()->trimStart = 1.0;
    QCOMPARE(first->item(0)->input()->trimStart, 0.0);

    // One file alone makes no merged entry.
    const int rows = m_model->rowCount();
    QVERIFY(!m_model->appendMergedItem(at(QList<CxVideoModelItem*> { a })));
    QCOMPARE(m_model->rowCount(), rows);
    CxMergedItem lone(m_model.get(), nullptr);
    // The input is taken before the entry is refused, so itemCount() is 1 although the answer is
    // false. Callers have to go by the return value and not by the count.
    QVERIFY(!lone.initFromItems({ a }, profile()));
    QCOMPARE(lone.itemCount(), 1);
}

void TestCxListEditing::mergedLengthsAndOutputs()
{
    CxVideoItem* x = fake(QStringLiteral("x"), 59.9);
    CxVideoItem* y = fake(QStringLiteral("y"), 59.9);
    CxVideoItem* z = fake(QStringLiteral("z"), 59.9);
    CxMergedItem* merged = merge({ x, y, z });
    QVERIFY(merged);
    // The lengths are added first and cut to whole seconds last: 3 times 59.9 is 179.7, shown as
    // 2:59. Cutting each length first would give 177 and 2:57, and rounding the sum would give
    // 3:00.
    QCOMPARE(cell(merged, CxVideoModelItem::cxvideo_column_trimmed_length), QStringLiteral("00:02:59"));
    QCOMPARE(cell(merged, CxVideoModelItem::cxvideo_column_duration), QStringLiteral("00:02:59"));
    // 59.9 has no exact binary form, so the sum is compared with a tolerance.
    QVERIFY(qAbs(merged->calcConvertTime(true) - 179.7) < 1e-9);

    // A segment keeping 12.3 s of a 60 s source.
    CxVideoItem* movie = fake(QStringLiteral("movie"), 60);
    CxTrimItem* clip = trim(movie, false, { { 10.0, 22.3 } });
    QVERIFY(clip);
    CxMergedItem* fromSegment = merge({ clip->item(0), x });
    QVERIFY(fromSegment);
    QCOMPARE(fromSegment->itemCount(), 2);
    // The duration column counts whole sources, 60 + 59.9 = 119.9 seconds. The trimmed column
    // counts what is kept, 12.3 + 59.9 = 72.2 seconds.
    QCOMPARE(cell(fromSegment, CxVideoModelItem::cxvideo_column_duration), QStringLiteral("00:01:59"));
    QCOMPARE(cell(fromSegment, CxVideoModelItem::cxvideo_column_trimmed_length), QStringLiteral("00:01:12"));
    // Under the user role the same duration column gives the kept length as a number of seconds,
    // 72.2, and not the 119.9 that it displays.
    QVERIFY(qAbs(fromSegment->columnData("Duration", Qt::UserRole).toDouble() - 72.2) < 1e-9);

    // A second output: the "Outputs" row comes last and the entry's own
    // profile and output cells go blank.
    QVERIFY(m_model->addItemOutput(at(merged)));
    // Three inputs and the "Outputs" row make four. Code that walks over the items must not take
    // the last one for an input.
    QCOMPARE(merged->itemCount(), 4);
    QCOMPARE(merged->item(3), merged->outputItems());
    QCOMPARE(merged->itemIndex(merged->outputItems()), 3);
    QCOMPARE(m_model->rowCount(at(merged)), 4);
    QCOMPARE(merged->outputCount(false), 2);
    QVERIFY(!merged->profileIndex().isValid());
    QVERIFY(!merged->columnData("Profile", Qt::DisplayRole).isValid());
    QCOMPARE(merged->columnFlags("Profile"), Qt::NoItemFlags);
    QString error;
    // With two outputs the entry has no single profile to set, so the call is refused and each
    // output has to be given its own.
    QVERIFY(!merged->setProfileIndex(profile(), nullptr, true, true, error));
    // With the same profile the second output gets a file name of its own.
    QVERIFY(merged->outputItem(1, false)->setProfileIndex(profile(), nullptr, false, true, error));
    QCOMPARE(outputName(merged), QStringLiteral("Merge"));
    // "Merge(1)" is the other merged entry's file.
    QCOMPARE(merged->outputItem(1, false)->outputBaseName(), QStringLiteral("Merge(2)"));
    QVERIFY(m_model->addItemOutput(at(merged)));
    // A third output goes under the existing "Outputs" row, so the entry keeps its four items.
    QCOMPARE(m_model->rowCount(at(merged->outputItems())), 3);
    QCOMPARE(merged->prepareConvert(QString(), nullptr), true);
}

void TestCxListEditing::mergedChecksAndUpdates()
{
    CxVideoItem* a = file(QStringLiteral("a"));
    CxVideoItem* b = file(QStringLiteral("b"));
    CxMergedItem* merged = merge({ a, b });
    QVERIFY(merged);
    QVERIFY(m_model->addItemOutput(at(merged)));
    // Unchecked, the outputs follow and the inputs stay as they were.
    QVERIFY(m_model->setData(at(merged), Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(merged->outputCount(true), 0);
    QCOMPARE(merged->item(0)->checkState(), Qt::Checked);
    QCOMPARE(merged->item(1)->checkState(), Qt::Checked);
    QVERIFY(m_model->setData(at(merged), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(merged->outputCount(true), 2);
    // Unchecking one output makes the entry partially checked.
    merged->outputItem(1, false)->setCheckState(Qt::Unchecked);
    QCOMPARE(merged->checkState(), Qt::PartiallyChecked);

    // Only an update of the 3D settings alone is the whole entry's.
    CIInput update = *a->input();
    // One more flag beside Edit3D is enough for a refusal. The input's 3D type must still be 0
    // afterwards, so the allowed part is not taken on its own.
    update.editFlags = Edit3D | EditCrop;
    update.video3D.outputType = 1;
    QVERIFY(!merged->updateInputData(&update, a->cxCropHelper(), a->cxWatermarkHelper()));
    QCOMPARE(merged->item(0)->input()->video3D.outputType, 0);
    update.editFlags = Edit3D;
    QVERIFY(merged->updateInputData(&update, a->cxCropHelper(), a->cxWatermarkHelper()));
    QCOMPARE(merged->item(0)->input()->video3D.outputType, 1);
    QCOMPARE(merged->item(1)->input()->video3D.outputType, 1);
    // The inputs are copies, so the listed file keeps its own 3D settings.
    QCOMPARE(a->input()->video3D.outputType, 0);
}

void TestCxListEditing::trimNamesAndSections()
{
    CxVideoItem* movie = file(QStringLiteral("movie"), QStringLiteral("long_small.mp4"));
    QVERIFY(movie);
    // Without merging, each segment is converted by itself and has an output of its own. With
    // merging, as in the second entry, the trim entry has the one output.
    CxTrimItem* first = trim(movie, false, { { 1.0, 3.0 }, { 5.0, 8.5 } });
    QVERIFY(first);
    QCOMPARE(first->name(), QStringLiteral("Clip-movie"));
    QCOMPARE(first->baseName(), QStringLiteral("movie"));
    QCOMPARE(first->item(0)->name(), QStringLiteral("movie-Segment 1"));
    QCOMPARE(first->item(1)->name(), QStringLiteral("movie-Segment 2"));
    QCOMPARE(outputName(first->item(1)), QStringLiteral("movie-Segment 2"));
    QCOMPARE(first->item(1)->input()->trimStart, 5.0);
    QCOMPARE(first->item(1)->input()->trimLength, 3.5);
    CxTrimItem* second = trim(movie, true, { { 0.0, 2.0 } });
    QVERIFY(second);
    QCOMPARE(second->name(), QStringLiteral("Clip-movie(1)"));
    // The number that makes a name unique goes into the base name. Segment names are built on that
    // base, so the segments of two entries cut from one file differ as well.
    QCOMPARE(second->baseName(), QStringLiteral("movie(1)"));
    QCOMPARE(second->item(0)->name(), QStringLiteral("movie(1)-Segment 1"));
    QCOMPARE(outputName(second), QStringLiteral("Clip-movie(1)"));
    QString chosen;
    // The call returns the whole name and puts the base name into its second argument. Nothing is
    // added to the list by asking.
    QCOMPARE(m_model->buildUsableTrimItemName(QStringLiteral("movie"), chosen), QStringLiteral("Clip-movie(2)"));
    QCOMPARE(chosen, QStringLiteral("movie(2)"));

    // A segment from 10.0 s to 25.5 s of a longer source.
    CxVideoItem* longer = fake(QStringLiteral("longer"), 60);
    CxTrimItem* third = trim(longer, false, { { 10.0, 25.5 } });
    QVERIFY(third);
    QCOMPARE(third->item(0)->input()->trimStart, 10.0);
    // The length is 25.5 - 10.0 = 15.5 seconds.
    QCOMPARE(third->item(0)->input()->trimLength, 15.5);

    // Disc sources are named after their disc.
    CxDVDItem* disc = dvd({ 2 });
    auto* title = static_cast<CxDVDTitleItem*>(disc->item(0));
    CxTrimItem* fromTitle = trim(title, false, { { 0.0, 5.0 } });
    QVERIFY(fromTitle);
    QCOMPARE(fromTitle->baseName(), QStringLiteral("MYDISC_Title_1"));
    CxTrimItem* fromChapter = trim(title->getChapterContainer()->item(1), false, { { 0.0, 5.0 } });
    QVERIFY(fromChapter);
    // The numbers are the title and the chapter, both from 1: item(1) of the first title's
    // chapters is chapter 2.
    QCOMPARE(fromChapter->baseName(), QStringLiteral("MYDISC_Chapter_1_2"));
}

void TestCxListEditing::shortSegmentsAreRefused_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<bool>("taken");
    QTest::newRow("0.3 s") << 4.0 << 4.3 << false;
    QTest::newRow("0.49 s") << 4.0 << 4.49 << false;
    QTest::newRow("end before start") << 4.0 << 3.0 << false;
    // Half a second is the shortest section that is taken. 4.0 and 4.5 are exact in binary, so the
    // difference is exactly 0.5 and the row tests the limit itself.
    QTest::newRow("0.5 s") << 4.0 << 4.5 << true;
}

void TestCxListEditing::shortSegmentsAreRefused()
{
    // A section under half a second would convert the whole source.
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(bool, taken);
    CxVideoItem* movie = fake(QStringLiteral("movie"), 60);
    // These entries are not listed, so they can live on the stack. The segments are declared after
    // the entry they point to and are therefore destroyed before it.
    CxTrimItem entry(m_model.get(), nullptr);
    QVERIFY(entry.initFromMediaItem(movie, true, profile()));
    CxTrimMediaItem fromFile(m_model.get(), &entry);
    // A segment can be filled from a listed source, from a trim entry or from another segment. The
    // limit has to hold on all three ways.
    QCOMPARE(fromFile.initFromMediaItem(movie, start, end, profile()), taken);
    CxTrimMediaItem fromTrim(m_model.get(), &entry);
    QCOMPARE(fromTrim.initFromTrimItem(&entry, start, end, profile()), taken);
    CxTrimMediaItem fromSegment(m_model.get(), &entry);
    // The third segment starts out valid, from 1.0 to 9.0. A refused change must leave its length
    // of 8.0 as it was.
    QVERIFY(fromSegment.initFromMediaItem(movie, 1.0, 9.0, profile()));
    QCOMPARE(fromSegment.initFromSegment(&fromFile, start, end, false, profile()), taken);
    if (!taken)
        QCOMPARE(fromSegment.input()->trimLength, 8.0);
}

void TestCxListEditing::trimModes()
{
    CxVideoItem* movie = fake(QStringLiteral("movie"), 60);
    CxTrimItem* separate = trim(movie, false, { { 0.0, 10.0 }, { 20.0, 25.0 } });
    QVERIFY(separate);
    // Such an entry is just a group. It has no output, length or input of its own, because its
    // segments are converted one by one.
    QCOMPARE(separate->outputCount(false), 0);
    QCOMPARE(separate->calcConvertTime(true), 0.0);
    QCOMPARE(separate->inputList(nullptr, 0), 0);
    QVERIFY(!separate->columnData("Duration", Qt::DisplayRole).isValid());
    QCOMPARE(separate->columnFlags("File Name"), Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
    CxVideoModelItem* segment = separate->item(1);
    QCOMPARE(segment->outputCount(false), 1);
    // The second segment runs from 20 to 25 seconds.
    QCOMPARE(segment->calcConvertTime(true), 5.0);
    QCOMPARE(segment->profileIndex(), profile());
    QVERIFY(segment->columnData("File Name", Qt::CheckStateRole).isValid());
    segment->setCheckState(Qt::Unchecked);
    // Here the group's box follows from its segments. One checked and one unchecked segment make
    // it partial.
    QCOMPARE(separate->checkState(), Qt::PartiallyChecked);

    CxTrimItem* merged = trim(movie, true, { { 0.0, 10.0 }, { 20.0, 25.0 } });
    QVERIFY(merged);
    QCOMPARE(merged->outputCount(false), 1);
    QCOMPARE(merged->profileIndex(), profile());
    // The segments become one file, so their lengths add up: 10 + 5 = 15 seconds.
    QCOMPARE(merged->calcConvertTime(true), 15.0);
    QCOMPARE(cell(merged, CxVideoModelItem::cxvideo_column_trimmed_length), QStringLiteral("00:00:15"));
    CIInput records[2];
    // The records come in the order of the segments, which is the order of the parts in the merged
    // file.
    QCOMPARE(merged->inputList(records, 2), 2);
    QCOMPARE(records[0].trimStart, 0.0);
    QCOMPARE(records[1].trimStart, 20.0);
    // The segments show no check box, profile or output of their own.
    segment = merged->item(0);
    QVERIFY(!segment->columnData("File Name", Qt::CheckStateRole).isValid());
    QVERIFY(!segment->columnData("Profile", Qt::DisplayRole).isValid());
    QVERIFY(!segment->columnData("Output Name", Qt::DisplayRole).isValid());
    QCOMPARE(segment->columnFlags("File Name"), Qt::NoItemFlags);
    QCOMPARE(segment->outputCount(false), 0);
    QVERIFY(!segment->profileIndex().isValid());
    // A segment of a merging entry has no output, so it cannot be given another one.
    QVERIFY(!m_model->addItemOutput(at(segment)));
    // Unchecked, its output follows; the segments are left alone.
    merged->setCheckState(Qt::Unchecked);
    QCOMPARE(merged->outputCount(true), 0);
    QCOMPARE(segment->checkState(), Qt::Checked);

    // Only a merged trim entry takes 3D settings as a whole, into its source and every segment.
    CIInput update = *movie->input();
    update.editFlags = Edit3D;
    update.video3D.outputType = 3;
    QVERIFY(!separate->updateInputData(&update, movie->cxCropHelper(), movie->cxWatermarkHelper()));
    QVERIFY(merged->updateInputData(&update, movie->cxCropHelper(), movie->cxWatermarkHelper()));
    // The entry keeps a source record besides its segments' records. Both need the change, since
    // initFromTrimItem() makes a new segment from the entry instead of from the listed file.
    QCOMPARE(merged->sourceInput()->video3D.outputType, 3);
    QCOMPARE(merged->item(1)->input()->video3D.outputType, 3);
    QCOMPARE(separate->item(0)->input()->video3D.outputType, 0);
}

void TestCxListEditing::movingSegmentsRenumbers()
{
    CxVideoItem* movie = fake(QStringLiteral("movie"), 60);
    CxTrimItem* entry = trim(movie, false, { { 0.0, 5.0 }, { 10.0, 15.0 }, { 20.0, 25.0 } });
    QVERIFY(entry);
    // The user names the second segment's output.
    QVERIFY(!m_model->setData(m_model->index(1, 4, at(entry)), QStringLiteral("keep me"), Qt::EditRole));
    QCOMPARE(outputName(entry->item(1)), QStringLiteral("keep me"));
    CxVideoModelItem* third = entry->item(2);
    // A move returns the new row. The order is now third, first, second.
    QCOMPARE(m_model->moveTop(at(third)), 0);
    QCOMPARE(entry->item(0), third);
    QCOMPARE(third->name(), QStringLiteral("movie-Segment 1"));
    // Names go by position, so the segment now called "Segment 1" is the one that starts at 20
    // seconds. Its generated output name changes with it.
    QCOMPARE(outputName(third), QStringLiteral("movie-Segment 1"));
    QCOMPARE(third->input()->trimStart, 20.0);
    QCOMPARE(entry->item(1)->name(), QStringLiteral("movie-Segment 2"));
    QCOMPARE(entry->item(2)->name(), QStringLiteral("movie-Segment 3"));
    // A name typed by the user is not renumbered. It moves with its segment, which is now the
    // last.
    QCOMPARE(outputName(entry->item(2)), QStringLiteral("keep me"));
    QCOMPARE(m_model->moveBottom(at(third)), 2);
    QCOMPARE(entry->item(2)->name(), QStringLiteral("movie-Segment 3"));
    // Removing one renumbers the rest.
    CxVideoModelItem* next = nullptr;
    QVERIFY(m_model->removeIndex(at(entry->item(0)), next));
    QCOMPARE(entry->itemCount(), 2);
    QCOMPARE(entry->item(0)->name(), QStringLiteral("movie-Segment 1"));
    QCOMPARE(entry->item(1)->name(), QStringLiteral("movie-Segment 2"));
    // The focus goes to the segment that has moved up into the removed row.
    QCOMPARE(next, entry->item(0));
}

void TestCxListEditing::editTrimReplacesInPlace()
{
    CxVideoItem* movie = file(QStringLiteral("movie"), QStringLiteral("long_small.mp4"));
    QVERIFY(movie);
    CxTrimItem* old = trim(movie, true, { { 0.0, 2.0 }, { 4.0, 6.0 } });
    CxVideoItem* after = fake(QStringLiteral("after"), 10);
    QVERIFY(old && after);
    // The row is noted because the edited entry has to take exactly this place, between the source
    // and the entry after it.
    QCOMPARE(old->index(), 1);
    old->outputItem(0, false)->setColumnData("Output Name", QStringLiteral("my clip"), Qt::EditRole);

    // The editor's copy: merge kept, so the output is kept; the segments are new.
    auto* edited = new CxTrimItem(m_model.get(), nullptr);
    QVERIFY(edited->initFromTrimItem(old, true, true, profile()));
    auto* kept = new CxTrimMediaItem(m_model.get(), edited);
    kept->setParentItem(edited);
    // The first new segment comes from an old one, with its end moved from 6.0 to 7.0 seconds.
    QVERIFY(kept->initFromSegment(static_cast<CxTrimMediaItem*>(old->item(1)), 4.0, 7.0, false, profile()));
    edited->appendItem(kept);
    auto* added = new CxTrimMediaItem(m_model.get(), edited);
    added->setParentItem(edited);
    // The second is cut from the source kept inside the edited entry, which needs no listed file.
    QVERIFY(added->initFromTrimItem(edited, 8.0, 9.0, profile()));
    edited->appendItem(added);

    // The pointer clears itself when the entry is destroyed, so the moment of deletion can be seen
    // without touching the old entry.
    QPointer<CxTrimItem> watched(old);
    // A missing replacement, or a target that is not part of a trim entry, is refused. The edited
    // entry stays with the caller and can still be used below.
    QVERIFY(!m_model->editTrimItem(old, nullptr));
    QVERIFY(!m_model->editTrimItem(movie, edited));
    // A segment of the entry will do as the target: the whole trim entry around it is replaced.
    QVERIFY(m_model->editTrimItem(old->item(0), edited));
    QCOMPARE(m_model->rowCount(), 3);
    QCOMPARE(m_model->rootItem()->item(1), edited);
    // The edited entry takes the old name without a number, though the old entry still exists at
    // that moment.
    QCOMPARE(edited->name(), QStringLiteral("Clip-movie"));
    QCOMPARE(outputName(edited), QStringLiteral("my clip"));
    QCOMPARE(edited->item(0)->name(), QStringLiteral("movie-Segment 1"));
    QCOMPARE(edited->item(1)->input()->trimStart, 8.0);
    // 4.0 to 7.0 and 8.0 to 9.0 seconds make 3 + 1 = 4 seconds.
    QCOMPARE(edited->calcConvertTime(true), 4.0);
    // The replaced entry goes once control is back in the event loop.
    QVERIFY(watched);
    // The old entry is no longer valid for the model although its object still exists. Code that
    // holds on to an entry has to ask the model first.
    QVERIFY(!m_model->isItemValid(watched));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!watched);
    // A listed entry does not replace another.
    CxTrimItem* other = trim(after, false, { { 0.0, 2.0 } });
    // The edited entry already has a row. Taking it again would put one object into the list
    // twice.
    QVERIFY(!m_model->editTrimItem(other, edited));
    QCOMPARE(m_model->rowCount(), 4);
}

void TestCxListEditing::trimAndMergedQueries()
{
    CxVideoItem* movie = file(QStringLiteral("movie"), QStringLiteral("long_small.mp4"));
    CxVideoItem* tone = file(QStringLiteral("tone"), QStringLiteral("tone.mp3"));
    QVERIFY(movie && tone);
    CxTrimItem* separate = trim(movie, false, { { 0.0, 2.0 } });
    CxTrimItem* merged = trim(movie, true, { { 0.0, 2.0 } });
    QVERIFY(separate && merged);
    // Both start as the opposite of what is expected, so the checks fail unless the call really
    // writes them.
    bool hasVideo = false;
    bool is3D = true;
    QVERIFY(!m_model->isOutputItem(at(separate), hasVideo, is3D));
    QVERIFY(m_model->isOutputItem(at(merged), hasVideo, is3D));
    QVERIFY(hasVideo);
    QVERIFY(!is3D);
    // 3D settings are edited where the conversion happens: on the segments when they stay apart,
    // and on the entry when it merges them.
    QVERIFY(!m_model->is3DEditCanPerformed(separate));
    QVERIFY(m_model->is3DEditCanPerformed(separate->item(0)));
    QVERIFY(m_model->is3DEditCanPerformed(merged));
    QVERIFY(!m_model->is3DEditCanPerformed(merged->item(0)));
    QVERIFY(!m_model->isAudioEditCanPerformed(merged));
    QVERIFY(!m_model->isAudioEditCanPerformed(merged->item(0)));
    // Audio editing differs from 3D editing here. A merging entry does not offer it, and neither
    // do its segments.
    QVERIFY(m_model->isAudioEditCanPerformed(separate->item(0)));

    // The same row given twice counts as two inputs, so this is not refused as a single file would
    // be.
    CxMergedItem* sound = merge({ tone, tone });
    QVERIFY(sound);
    QVERIFY(sound->isAllInputsAudioOnly());
    QVERIFY(!m_model->is3DEditCanPerformed(sound));
    QVERIFY(m_model->isOutputItem(at(sound), hasVideo, is3D));
    // The flag was true after the query above, so this also shows that it is written again.
    QVERIFY(!hasVideo);
    CxMergedItem* mixed = merge({ tone, movie });
    QVERIFY(mixed);
    int row = -1;
    // The sound file comes first and is skipped, so the answer is the second input and its row.
    QCOMPARE(mixed->firstItemWithVideo(&row), mixed->item(1));
    QCOMPARE(row, 1);
    QVERIFY(m_model->is3DEditCanPerformed(mixed));

    // Trim and merged entries made from a disc keep the disc listed.
    QVERIFY(!m_model->hasDVDItem());
    CxDVDItem* disc = dvd({ 0 });
    CxTrimItem* clip = trim(disc->item(0), false, { { 0.0, 5.0 } });
    QVERIFY(clip && clip->isContainDVDItem());
    CxMergedItem* discMerge = merge({ disc->item(0), movie });
    QVERIFY(discMerge && discMerge->isContainDVDItem());
    CxVideoModelItem* next = nullptr;
    // The disc, the merged entry and the trim entry go one after another. The answer must stay
    // true until the last of them has left, as each one alone still needs the disc.
    QVERIFY(m_model->removeIndex(at(disc), next));
    QVERIFY(m_model->hasDVDItem());
    QVERIFY(m_model->removeIndex(at(discMerge), next));
    QVERIFY(m_model->hasDVDItem());
    QVERIFY(m_model->removeIndex(at(clip), next));
    QVERIFY(!m_model->hasDVDItem());
}

void TestCxListEditing::groupsBeforeConversion()
{
    CxVideoItem* a = fake(QStringLiteral("a"), 20);
    CxVideoItem* b = fake(QStringLiteral("b"), 30);
    CxMergedItem* merged = merge({ a, b });
    QVERIFY(merged && m_model->addItemOutput(at(merged)));
    QString error;
    QVERIFY(merged->outputItem(1, false)->setProfileIndex(profile(), nullptr, false, true, error));
    CxTrimItem* separate = trim(a, false, { { 0.0, 5.0 }, { 10.0, 12.0 } });
    CxTrimItem* joined = trim(b, true, { { 0.0, 4.0 }, { 10.0, 13.0 } });
    QVERIFY(separate && joined);
    // The inputs were copied earlier, so unchecking the two files leaves the group entries alone.
    // The files are then missing from the conversion list below.
    a->setCheckState(Qt::Unchecked);
    b->setCheckState(Qt::Unchecked);
    QVERIFY(m_model->isAllItemsConvertable(nullptr));

    const QString folder = m_dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(folder));
    QList<QModelIndex> list;
    double total = 0.0;
    // The call collects the rows, adds up the total length and settles the output paths in the
    // given folder.
    QVERIFY(m_model->createConvertItemList(list, total, nullptr, folder));
    // The merged entry once for both its outputs, each segment kept apart,
    // the merging trim entry once; no input, output or hidden segment row.
    QList<CxVideoModelItem*> rows;
    for (const QModelIndex& index : list)
        rows << m_model->itemByModelIndex(index);
    QCOMPARE(rows, (QList<CxVideoModelItem*> { merged, separate->item(0), separate->item(1), joined }));
    // The merged entry lasts 20 + 30 = 50 seconds and is written twice, which makes 100. The
    // segments add 5 and 2, and the merging entry adds 4 + 3 = 7, so the total is 114 seconds.
    QCOMPARE(total, 2 * 50.0 + 5.0 + 2.0 + 7.0);
    const QString first = mgPathText(merged->output(0, false)->path);
    const QString second = mgPathText(merged->output(1, false)->path);
    QVERIFY2(first.endsWith(QStringLiteral("/Merge.mp4")), qPrintable(first));
    // Both outputs use the same profile and folder. Without the number the second would overwrite
    // the first.
    QVERIFY2(second.endsWith(QStringLiteral("/Merge(1).mp4")), qPrintable(second));
    QVERIFY(mgPathText(joined->output(0, false)->path).endsWith(QStringLiteral("/Clip-b.mp4")));
    QVERIFY(mgPathText(separate->item(1)->output(0, false)->path).endsWith(QStringLiteral("/a-Segment 2.mp4")));

    // Without a profile for its output a merged entry cannot convert.
    CxMergedItem bare(m_model.get(), nullptr);
    // The entry can be filled without a profile. The lack is found when it is asked whether it can
    // convert.
    QVERIFY(bare.initFromItems({ a, b }, QModelIndex()));
    QVERIFY(!bare.isConvertExecutable(error));
    QCOMPARE(error, QStringLiteral("Output profile is empty."));
    QVERIFY(merged->isConvertExecutable(error));
}

void TestCxListEditing::removal_data()
{
    // Rows r1..r5 are first-level entries: r1 a DVD with titles t1 (three
    // chapters) and t2, r2 a merged entry of two inputs i1, i2 with two
    // outputs, r3 to r5 files.
    QTest::addColumn<QString>("selection");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("next");
    // The focus goes to the entry behind the removed ones. If none follows, as in the next row, it
    // goes to the one before, and if nothing is left it is null.
    QTest::newRow("rows 3 and 4") << "r3 r4" << true << "r1 r2 r5"
                                  << "r5";
    QTest::newRow("rows 4 and 5") << "r4 r5" << true << "r1 r2 r3"
                                  << "r3";
    QTest::newRow("all five") << "r1 r2 r3 r4 r5" << true << ""
                              << "";
    // Chapters alone cannot be removed. The call is refused and the list stays whole.
    QTest::newRow("only chapters") << "c1 c2" << false << "r1 r2 r3 r4 r5"
                                   << "";
    // The title goes along with its disc, so it must not be removed a second time by itself.
    QTest::newRow("a title with its DVD") << "t1 r1" << true << "r2 r3 r4 r5"
                                          << "r2";
    // A disc without titles has no use in the list, so removing the last title takes the disc away
    // too.
    QTest::newRow("every title") << "t1 t2" << true << "r2 r3 r4 r5"
                                 << "r2";
    QTest::newRow("all but one title") << "t2" << true << "r1 r2 r3 r4 r5"
                                       << "t1";
    // The inputs are given last row first, so the result must not depend on the order of the
    // selection. The two outputs do not keep an entry without inputs alive.
    QTest::newRow("every input of a merged entry with two outputs") << "i2 i1" << true << "r1 r3 r4 r5"
                                                                    << "r3";
    QTest::newRow("one input") << "i1" << true << "r1 r2 r3 r4 r5"
                               << "i2";
    // With one output left, its separate row disappears, so the focus goes to the merged entry
    // itself.
    QTest::newRow("an output row") << "o2" << true << "r1 r2 r3 r4 r5"
                                   << "r2";
    // In a mixed selection the chapter is passed over and the file is removed.
    QTest::newRow("chapters and a file") << "c1 r5" << true << "r1 r2 r3 r4"
                                         << "r4";
}

void TestCxListEditing::removal()
{
    QFETCH(QString, selection);
    QFETCH(bool, removed);
    QFETCH(QString, left);
    QFETCH(QString, next);
    // Rows are built so that the disc comes first and the merged entry second, matching the names
    // used in the table.
    CxDVDItem* disc = dvd({ 3, 0 });
    CxVideoItem* a = file(QStringLiteral("a"));
    CxVideoItem* b = file(QStringLiteral("b"));
    QVERIFY(a && b);
    CxMergedItem* merged = merge({ a, b });
    QVERIFY(merged && m_model->addItemOutput(at(merged)));
    // The merged entry has its own copies, so both files can go. Taking an entry out this way does
    // not delete it, which is why that follows.
    QVERIFY(m_model->rootItem()->removeItemNotify(a) && m_model->rootItem()->removeItemNotify(b));
    delete a;
    delete b;
    QVERIFY(m_model->rootItem()->removeItemNotify(merged));
    QVERIFY(m_model->rootItem()->insertItemNotify(merged, 1));
    fake(QStringLiteral("r3"), 10);
    fake(QStringLiteral("r4"), 10);
    fake(QStringLiteral("r5"), 10);
    auto* t1 = static_cast<CxDVDTitleItem*>(disc->item(0));
    QHash<QString, CxVideoModelItem*> named = {
        { "t1", t1 },
        { "t2", disc->item(1) },
        { "c1", t1->getChapterContainer()->item(0) },
        { "c2", t1->getChapterContainer()->item(1) },
        { "i1", merged->item(0) },
        { "i2", merged->item(1) },
        { "o1", merged->outputItem(0, false) },
        { "o2", merged->outputItem(1, false) },
    };
    for (int i = 0; i < 5; ++i)
        named.insert(QStringLiteral("r%1").arg(i + 1), m_model->rootItem()->item(i));
    // The way back from entry to name goes by address alone. Removed entries may already be
    // deleted, and looking them up does not touch them.
    QHash<const CxVideoModelItem*, QString> names;
    for (auto it = named.cbegin(); it != named.cend(); ++it)
        names.insert(it.value(), it.key());

    QModelIndexList indexes;
    for (const QString& name : selection.split(' '))
        indexes << at(named.value(name));
    // The start value is neither null nor a real entry, so it shows whether the call wrote to it.
    // It must not be dereferenced.
    CxVideoModelItem* focus = reinterpret_cast<CxVideoModelItem*>(0x1);
    // The question and the removal have to agree, or a command would be offered that then does
    // nothing.
    QCOMPARE(m_model->isRemoveCanPerformed(indexes), removed);
    QCOMPARE(m_model->removeIndexes(indexes, focus), removed);
    QStringList rows;
    for (int i = 0; i < m_model->rowCount(); ++i)
        rows << names.value(m_model->rootItem()->item(i));
    QCOMPARE(rows.join(' '), left);
    if (!removed) {
        // A refused removal leaves the caller's focus alone.
        QCOMPARE(focus, reinterpret_cast<CxVideoModelItem*>(0x1));
        return;
    }
    QCOMPARE(names.value(focus), next);
    // Needed beside the name check: an unknown address gives an empty name, just as null does, so
    // a start value left in place would otherwise pass in the row that removes everything.
    if (focus)
        QVERIFY(m_model->isItemValid(focus));
    // The titles stay when only some go; the merged entry keeps an output.
    if (selection == QLatin1String("t2"))
        QCOMPARE(disc->itemCount(), 1);
    // With one output left there is no "Outputs" row, so the two inputs are all the items.
    if (selection == QLatin1String("o2")) {
        QCOMPARE(merged->outputCount(false), 1);
        QCOMPARE(merged->itemCount(), 2);
    }
}

void TestCxListEditing::emptiedGroupsLeave()
{
    CxVideoItem* movie = fake(QStringLiteral("movie"), 60);
    CxTrimItem* separate = trim(movie, false, { { 0.0, 5.0 }, { 10.0, 15.0 } });
    CxTrimItem* merged = trim(movie, true, { { 0.0, 5.0 }, { 10.0, 15.0 } });
    QVERIFY(separate && merged);
    CxVideoModelItem* next = nullptr;
    // Segment by segment: the last one takes its trim entry along.
    QVERIFY(m_model->removeIndex(at(separate->item(1)), next));
    QCOMPARE(m_model->rowCount(), 3);
    // The movie, both trim entries and their segments are all first made from one source, yet
    // emptying this entry leaves the other rows untouched.
    QVERIFY(m_model->removeIndex(at(separate->item(0)), next));
    QCOMPARE(m_model->rowCount(), 2);
    QCOMPARE(next, merged);
    // Every segment at once.
    QVERIFY(m_model->removeIndexes(at(QList<CxVideoModelItem*> { merged->item(0), merged->item(1) }), next));
    QCOMPARE(m_model->rowCount(), 1);
    // Nothing follows the removed entry, so the focus goes back to the one before it.
    QCOMPARE(next, movie);
    QVERIFY(!m_model->canPerformConvert() || m_model->rootItem()->item(0) == movie);
}

void TestCxListEditing::removeAllAndMoves()
{
    // An empty list has nothing to remove, and the answer says so.
    QVERIFY(!m_model->removeAll());
    CxVideoItem* a = fake(QStringLiteral("a"), 10);
    CxVideoItem* b = fake(QStringLiteral("b"), 10);
    CxVideoItem* c = fake(QStringLiteral("c"), 10);
    CxDVDItem* disc = dvd({ 2, 0, 0 });
    // A move returns the new row, or -1 when the entry is already at that end or the index is
    // invalid.
    QCOMPARE(m_model->moveUp(at(a)), -1);
    QCOMPARE(m_model->moveDown(at(disc)), -1);
    // The moves lead from a, b, c, disc to b, a, c, disc, then to a, c, disc, b, and at last to c,
    // a, disc, b.
    QCOMPARE(m_model->moveDown(at(a)), 1);
    QCOMPARE(m_model->moveBottom(at(b)), 3);
    QCOMPARE(m_model->moveTop(at(c)), 0);
    QCOMPARE(m_model->moveUp(QModelIndex()), -1);
    QCOMPARE(m_model->rootItem()->item(0), c);
    QCOMPARE(m_model->rootItem()->item(3), b);
    auto* t1 = static_cast<CxDVDTitleItem*>(disc->item(0));
    // Moves stay among the items of one parent: a title moves within its disc, and a chapter
    // within its group.
    QCOMPARE(m_model->moveBottom(at(t1)), 2);
    // The chapters group is the one item under its title, so it has nowhere to go.
    QCOMPARE(m_model->moveUp(at(t1->getChapterContainer())), -1);
    QCOMPARE(m_model->moveDown(at(t1->getChapterContainer()->item(0))), 1);
    QVERIFY(m_model->removeAll());
    QCOMPARE(m_model->rowCount(), 0);
    QVERIFY(!m_model->removeAll());
}

void TestCxListEditing::addOutputs()
{
    CxVideoItem* a = file(QStringLiteral("clip"));
    CxVideoItem* b = file(QStringLiteral("other"));
    QVERIFY(a && b);
    QVERIFY(m_model->addItemOutput(at(a)));
    QCOMPARE(a->outputCount(false), 2);
    QString error;
    QVERIFY(a->outputItem(1, false)->setProfileIndex(profile(), nullptr, false, true, error));
    // The file name is settled when the output gets its profile. The first output already writes
    // "clip", so this one gets a number.
    QCOMPARE(a->outputItem(1, false)->outputBaseName(), QStringLiteral("clip(1)"));
    CxDVDItem* disc = dvd({ 0 });
    // A disc is a group and is not converted itself. Its titles are, so they can have more
    // outputs.
    QVERIFY(!m_model->addItemOutput(at(disc)));
    QVERIFY(m_model->addItemOutput(at(disc->item(0))));
    QVERIFY(!m_model->addItemOutput(QModelIndex()));
    CxTrimItem* clip = trim(b, true, { { 0.0, 1.0 } });
    QVERIFY(clip);
    // A trim entry that merges its segments keeps to its one output, unlike a merged entry, which
    // can have several.
    QVERIFY(!m_model->addItemOutput(at(clip)));
}

void TestCxListEditing::profileToAll()
{
    CxVideoItem* source = file(QStringLiteral("source"));
    CxVideoItem* plain = file(QStringLiteral("plain"));
    CxVideoItem* twice = file(QStringLiteral("twice"));
    QVERIFY(source && plain && twice);
    // With a second output this entry can no longer take a profile as a whole.
    QVERIFY(twice->addOutputItem());
    CxDVDItem* disc = dvd({ 1 });
    CxMergedItem* merged = merge({ plain, source });
    CxTrimItem* clip = trim(plain, false, { { 0.0, 1.0 } });
    CxTrimItem* mergedClip = trim(plain, true, { { 0.0, 1.0 } });
    QVERIFY(merged && clip && mergedClip);

    // The user set the source's picture size; the others take it with the profile.
    source->output(0, false)->width = 320;
    source->output(0, false)->height = 240;
    CIInput* input = nullptr;
    COOutput* output = nullptr;
    QVERIFY(m_model->getProfileRelatedInputOutput(source, input, output));
    QCOMPARE(input, source->input());
    QCOMPARE(output, source->output(0, false));
    // The call needs one clear output. Here there are two, and the group of separate segments
    // further down has none.
    QVERIFY(!m_model->getProfileRelatedInputOutput(twice, input, output));
    QVERIFY(m_model->getProfileRelatedInputOutput(merged, input, output));
    // For a group with one output, the record of its first input stands for all inputs.
    QCOMPARE(input, merged->item(0)->input());
    QVERIFY(!m_model->getProfileRelatedInputOutput(clip, input, output));
    QVERIFY(m_model->getProfileRelatedInputOutput(mergedClip, input, output));
    QCOMPARE(input, mergedClip->item(0)->input());

    QString title;
    QString info;
    QStringList listed;
    // The action runs while the call below has its dialog open. It gathers the text and closes the
    // dialog, and the references stay good because the locals outlive that call.
    OmModalScript::pushDialogAction([&](QDialog* dialog) {
        title = dialog->windowTitle();
        for (QLabel* label : dialog->findChildren<QLabel*>())
            info += label->text();
        auto* table = dialog->findChild<QTableWidget*>();
        // A missing table or second cell is allowed for, so a change in the dialog fails the
        // comparison below instead of crashing.
        for (int row = 0; table && row < table->rowCount(); ++row)
            listed << table->item(row, 0)->text() + '|' + (table->item(row, 1) ? table->item(row, 1)->text() : QString());
        dialog->accept();
    });
    m_model->applyProfile2All(m_catalogue.index(m_mkv), source, nullptr);
    QCOMPARE(title, QStringLiteral("Profile"));
    QVERIFY2(info.contains(QStringLiteral("Failed to set profile for the following file(s):")), qPrintable(info));
    QCOMPARE(listed, QStringList { QStringLiteral("twice|") });

    // The source is the pattern for the others and keeps its own profile.
    QCOMPARE(source->profileIndex(), profile());
    QCOMPARE(source->output(0, false)->width, 320);
    // The entry named in the dialog could not take the profile as a whole, but each of its two
    // outputs did.
    const QList<CxVideoModelItem*> takers = { plain, disc->item(0), merged, clip->item(0), mergedClip,
                                              twice->outputItem(0, false), twice->outputItem(1, false) };
    for (CxVideoModelItem* entry : takers) {
        QCOMPARE(entry->profileIndex(), m_catalogue.index(m_mkv));
        QCOMPARE(entry->output(0, false)->width, 320);
        QCOMPARE(entry->output(0, false)->height, 240);
    }
    QCOMPARE(disc->item(0)->outputItem(0, false)->outputExtension(), QStringLiteral(".mkv"));

    // A group row names no profile: nothing happens.
    m_model->applyProfile2All(m_catalogue.model.index(0, 0), nullptr, nullptr);
    QCOMPARE(plain->profileIndex(), m_catalogue.index(m_mkv));
    // One dialog was logged by the whole test, so the last call opened none.
    QVERIFY(OmModalScript::log().size() == 1);
}

void TestCxListEditing::effectsAndWatermarkToAll()
{
    CxVideoItem* source = file(QStringLiteral("source"));
    CxVideoItem* other = file(QStringLiteral("other"));
    CxVideoItem* tone = file(QStringLiteral("tone"), QStringLiteral("tone.mp3"));
    QVERIFY(source && other && tone);
    CxDVDItem* disc = dvd({ 0 });
    CxMergedItem* merged = merge({ other, tone });
    CxTrimItem* clip = trim(other, true, { { 0.0, 1.0 } });
    QVERIFY(merged && clip);
    // Remembered before the call, as a sound source must still have this value afterwards.
    const double toneBrightness = tone->input()->effect.brightness;

    CIInput& record = *source->input();
    record.effect.brightness = 0.25;
    record.effect.contrast = 1.5;
    record.effect.hue = 10;
    record.effect.saturation = 0.5;
    record.effect.deinterlace = 1;
    record.effect.volume = 512;
    m_model->applyEffect2All(&record, true);
    QCOMPARE(source->input()->effect.brightness, 0.25);
    // The same picture values must reach a file, a disc title, an input of a merged entry, and
    // both the source and the segment of a trim entry.
    for (CIInput* picture : { other->input(), disc->item(0)->input(), merged->item(0)->input(), clip->sourceInput(),
                              clip->item(0)->input() }) {
        QCOMPARE(picture->effect.brightness, 0.25);
        QCOMPARE(picture->effect.contrast, 1.5);
        QCOMPARE(picture->effect.hue, 10.0);
        QCOMPARE(picture->effect.saturation, 0.5);
        QCOMPARE(picture->effect.deinterlace, 1);
    }
    // The volume reaches the first-level entries only; sound keeps its picture values.
    QCOMPARE(other->input()->effect.volume, 512);
    QCOMPARE(tone->input()->effect.volume, 512);
    QCOMPARE(tone->input()->effect.brightness, toneBrightness);
    QVERIFY(disc->item(0)->input()->effect.volume != 512);
    QVERIFY(merged->item(0)->input()->effect.volume != 512);
    QVERIFY(clip->item(0)->input()->effect.volume != 512);
    // A null record has to be put up with. Getting to the next line is the check.
    m_model->applyEffect2All(nullptr, true);

    // The watermark for all, placed on each output frame.
    CxWatermarkHelper mark = pictureMark(0.5, 0.5, 0.25, 0.25);
    // Without a mark nothing is placed, so the width is still 0.
    m_model->applyWatermark2All(&record, nullptr);
    QCOMPARE(merged->item(0)->input()->watermark.width, 0);
    m_model->applyWatermark2All(&record, &mark);
    for (CxVideoModelItem* entry : { static_cast<CxVideoModelItem*>(other), disc->item(0), merged->item(0),
                                     clip->item(0) }) {
        // The mark is measured on an output frame 640 wide: a quarter is 160 and a half is 320.
        // The disc title is 720 wide at its source and gets 160 too, not 180.
        QCOMPARE(entry->input()->watermark.width, 160);
        QCOMPARE(entry->input()->watermark.x, 320);
        QVERIFY(entry->input()->watermark.imagePath != 0);
    }
    QCOMPARE(clip->sourceInput()->watermark.width, 160);
    // The second input of the merged entry is the sound file, which takes no mark even inside a
    // group with video.
    QCOMPARE(merged->item(1)->input()->watermark.width, 0);
}

void TestCxListEditing::deletedUserProfile()
{
    CxVideoItem* plain = fake(QStringLiteral("plain"), 10);
    CxVideoItem* kept = fake(QStringLiteral("kept"), 10);
    CxDVDItem* disc = dvd({ 0 });
    CxMergedItem* merged = merge({ plain, kept });
    CxTrimItem* clip = trim(plain, false, { { 0.0, 2.0 } });
    CxTrimItem* mergedClip = trim(plain, true, { { 0.0, 2.0 } });
    QVERIFY(merged && clip && mergedClip);
    const QModelIndex user = m_catalogue.index(m_mkv);
    QString error;
    // One entry of each kind gets the profile that is to be deleted. "kept" stays on the default
    // for comparison.
    for (CxVideoModelItem* entry : { static_cast<CxVideoModelItem*>(plain), disc->item(0),
                                     static_cast<CxVideoModelItem*>(merged), clip->item(0),
                                     static_cast<CxVideoModelItem*>(mergedClip) })
        QVERIFY(entry->setProfileIndex(user, nullptr, true, true, error));
    // The catalogue reports the deletion with an index whose group part differs.
    IdIndexModel ids;
    // Only the low 16 bits agree with the index used above. The group part is replaced by 0x70000
    // and the index comes from another model, so comparing whole indexes would not find the
    // entries.
    emit m_catalogue.model.userprofileDelete(ids.idIndex(quint32(user.internalId() & 0xFFFF) | 0x70000));
    for (CxVideoModelItem* entry : { static_cast<CxVideoModelItem*>(plain), disc->item(0),
                                     static_cast<CxVideoModelItem*>(merged), clip->item(0),
                                     static_cast<CxVideoModelItem*>(mergedClip) })
        QCOMPARE(entry->profileIndex(), profile());
    // An entry with another profile is left alone.
    QCOMPARE(kept->profileIndex(), profile());
}

// New entries are named against one look at the list: the names written by
// merged and trim entries must be part of it.
void TestCxListEditing::groupNamesCountForNewEntries()
{
    CxMergedItem* merged = merge({ fake("a", 20), fake("b", 20) });
    QVERIFY(merged);
    CxVideoItem* source = fake("c", 30);
    CxTrimItem* joined = trim(source, true, { { 1, 4 }, { 10, 5 } });
    QVERIFY(joined);
    const QString joinedName = outputName(joined);
    // This file would write "Merge" by its own name. The merged entry's output already has that
    // name, so the file gets a number.
    CxVideoItem* again = fake(QStringLiteral("Merge"), 20);
    QCOMPARE(outputName(again), QStringLiteral("Merge(1)"));
    // The same holds for the output of a merging trim entry, whose name differs from that of its
    // source file.
    CxVideoItem* same = fake(joinedName, 20);
    QCOMPARE(outputName(same), joinedName + QStringLiteral("(1)"));
}

// QTEST_MAIN creates a QApplication when Qt Widgets is linked. The dialog and the labels that
// profileToAll() reads need one.
QTEST_MAIN(TestCxListEditing)
#include "tst_cxlistediting.moc"
