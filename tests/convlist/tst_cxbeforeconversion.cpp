/*
 * Drives a CxVideoModel through the stage just before a conversion and compares the rows it picks,
 * their summed length and the output paths it assigns with fixed expectations. file() and dvd()
 * build entries from made-up media info, insert() puts them in the list, and
 * createConvertItemList() then chooses the rows and prepares their outputs. The model is new for
 * each test, while the temporary directory, the catalogue and its MP4 profile are shared, so a
 * test that changes them must undo the change or work in its own folder. Dialogs are answered from
 * the OmModalScript queue, so answers have to be pushed before the call that asks.
 */
#include "listfixture.h"
#include "loadfixture.h"

#include "cxcueitem.h"
#include "cxcuemediaitem.h"
#include "cxdvdchapteritem.h"
#include "cxdvdchapteritemcontainer.h"
#include "cxdvditem.h"
#include "cxdvdtitleitem.h"
#include "cxfilecannotconvertdlg.h"
#include "cxmediaoutputitem.h"
#include "cxmediaoutputitemcontainer.h"
#include "cxvideoitem.h"
#include "cxvideomodel.h"
#include "cxvideomodelitemcontainer.h"
#include "mgaddress.h"

#include <QAbstractItemModelTester>
#include <QDialogButtonBox>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The position in this null-terminated list is the column number in the model: 0 is the name, 1
// the output. dvdEntryCells() addresses cells by these numbers.
const char* const shownColumns[] = { CxVideoModelItem::cxvideo_column_name, CxVideoModelItem::cxvideo_column_output,
                                     nullptr };

// An output that has not been prepared yields an empty string, which the tests use as proof that a
// row was left alone. Prepared ones carry the prefix "ufile:" before the folder.
QString outputPath(CxMediaOutputItem* output)
{
    return mgPathText(output->output(0, false)->path);
}

// Renames an output as the user does in its cell.
void renameOutput(CxVideoItem* entry, const QString& name)
{
    // The edit goes straight to the first output's cell data, by column name, and not through the
    // model's setData().
    entry->outputItem(0, false)->setColumnData(QString::fromLatin1(CxVideoModelItem::cxvideo_column_output), name,
                                               Qt::EditRole);
}

} // namespace

// The list before a conversion: which rows are converted, with what length,
// after each prepared its outputs; and the DVD entries these rules are about.
class TestCxBeforeConversion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test runs init() and cleanup() around every row of a _data table too, so each data row
    // starts with an empty list.
    void init();
    void cleanup();
    void mixedList();
    void nothingToConvert();
    void cannotConvertList();
    void answersForAllDoNotCarryOver();
    void cancelledPreparation();
    void oneTargetPerRun_data();
    void oneTargetPerRun();
    void targetsStayInTheFolder_data();
    void targetsStayInTheFolder();
    void titleRows();
    void titleAndChapterChecks();
    void sorts_data();
    void sorts();
    void dvdEntryCells();

private:
    CxVideoItem* file(const QString& name, double seconds, bool insert = true);
    // A DVD "MYDISC" of titles with these lengths; titles with chapter lengths get chapters.
    CxDVDItem* dvd(const QList<double>& titles, const QList<QList<double>>& chapters);
    void insert(CxVideoModelItem* entry);

    QTemporaryDir m_dir;
    // Members are destroyed in reverse order, so the catalogue outlives the model that was given
    // the address of its profile model.
    TestCatalogue m_catalogue;
    // One profile serves the whole run. Changing a field of it affects the entries that later
    // tests make.
    CxProfileItem* m_mp4 = nullptr;
    std::unique_ptr<CxVideoModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

void TestCxBeforeConversion::initTestCase()
{
    OmModalScript::setEnabled(true);
    QVERIFY(m_dir.isValid());
    m_mp4 = m_catalogue.add(1, QStringLiteral("MP4 Video"));
}

void TestCxBeforeConversion::init()
{
    // Tests compare the log size with absolute numbers, such as 1 and then 3, so what an earlier
    // test left behind has to go first.
    OmModalScript::clear();
    m_model = std::make_unique<CxVideoModel>();
    m_model->setShownColumns(shownColumns);
    m_model->setProfileModel(&m_catalogue.model);
    // Watches the model's signals for the whole test, so an insertion or removal announced wrongly
    // fails the test even if no line of it checks for that.
    m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get(),
                                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void TestCxBeforeConversion::cleanup()
{
    // The tester watches the model through a plain pointer, so it goes before the model does.
    m_tester.reset();
    m_model.reset();
    // An answer that no dialog took fails the test here. Pushing an answer therefore also asserts
    // that the question is asked.
    QCOMPARE(OmModalScript::pendingDialogScripts(), 0);
    QCOMPARE(OmModalScript::pendingButtons(), 0);
}

// Works for entries built with a null model, as dvd() does: the model adopts the entry first,
// inside a name batch, and only then does it become a row.
void TestCxBeforeConversion::insert(CxVideoModelItem* entry)
{
    m_model->beginOutputNameBatch();
    m_model->adoptLoadedItem(entry);
    m_model->endOutputNameBatch();
    // Position -1 appends, so list order is the order of the insert() calls; mixedList() depends
    // on that. A failing QVERIFY leaves this helper only, and the calling test goes on.
    QVERIFY(m_model->rootItem()->insertItemNotify(entry, -1));
}

// The name may hold a subfolder: "a/clip" becomes /media/a/clip.mkv. Length and streams come from
// the info passed in, so the path needs no real file.
CxVideoItem* TestCxBeforeConversion::file(const QString& name, double seconds, bool insertIt)
{
    auto* entry = new CxVideoItem(m_model.get(), nullptr);
    entry->initFromMediaInfo(QStringLiteral("/media/%1.mkv").arg(name), m_catalogue.index(m_mp4),
                             makeMediaInfo(seconds, 640, 480, { { 1, 2, "aac" } }), QImage(), false);
    if (insertIt)
        insert(entry);
    return entry;
}

// Returns a disc that is in no list yet, or null if a title or chapter could not be initialised.
// Callers check for null and then call insert().
CxDVDItem* TestCxBeforeConversion::dvd(const QList<double>& titles, const QList<QList<double>>& chapters)
{
    auto* disc = new CxDVDItem(nullptr, nullptr);
    disc->setName(QStringLiteral("MYDISC"));
    disc->path = QStringLiteral("/media/dvd");
    const QModelIndex profile = m_catalogue.index(m_mp4);
    // QVERIFY returns without a value and so cannot be used in a function that returns a pointer.
    // Failures are gathered in this flag and reported as null.
    bool built = true;
    for (int t = 0; t < titles.size(); ++t) {
        auto* title = new CxDVDTitleItem(nullptr, disc);
        const AVFileMediaInfo info = makeMediaInfo(titles.at(t), 720, 576, { { 0x80, 2, "ac3" } });
        // Titles and chapters are numbered from 1 in addresses, while the lists and item() count
        // from 0.
        built &= title->initDVDMediaItem(disc->name(), MgAddress::dvdTitleAddress(QStringLiteral("/media/dvd/"), t + 1),
                                         profile, &info, QImage(), false, m_mp4);
        disc->appendItem(title);
        // value() gives an empty list past the end, so chapters may be shorter than titles: dvd({
        // 60, 30 }, { { 20, 20, 20 } }) leaves the second title without chapters.
        const QList<double> parts = chapters.value(t);
        for (int c = 0; c < parts.size(); ++c) {
            auto* chapter = new CxDVDChapterItem(nullptr, disc);
            const AVFileMediaInfo part = makeMediaInfo(parts.at(c), 720, 576, { { 0x80, 2, "ac3" } });
            built &= chapter->initDVDMediaItem(
                disc->name(), MgAddress::dvdChapterAddress(QStringLiteral("/media/dvd/"), t + 1, c + 1), profile,
                &part, QImage(), false, m_mp4);
            // chapterContainer() is reached only when there is a chapter to add. A title without
            // chapters thus has no container, and getChapterContainer() returns null for it, as
            // titleRows() checks.
            title->chapterContainer()->appendItem(chapter);
        }
    }
    if (!built) {
        delete disc;
        return nullptr;
    }
    return disc;
}

void TestCxBeforeConversion::mixedList()
{
    CxVideoItem* plain = file(QStringLiteral("plain"), 10);
    CxVideoItem* twice = file(QStringLiteral("twice"), 20);
    QVERIFY(twice->addOutputItem());
    QString error;
    QVERIFY(twice->outputItem(1, false)->setProfileIndex(m_catalogue.index(m_mp4), nullptr, true, true, error));
    CxDVDItem* disc = dvd({ 60, 50, 40 }, { { 20, 20, 20 }, { 10, 11, 12, 13, 14 }, { 40 } });
    QVERIFY(disc);
    insert(disc);
    auto* whole = static_cast<CxDVDTitleItem*>(disc->item(0));
    auto* partial = static_cast<CxDVDTitleItem*>(disc->item(1));
    auto* off = static_cast<CxDVDTitleItem*>(disc->item(2));
    CxVideoModelItem* chapters = partial->getChapterContainer();
    // Chapters 0 and 2, of 10 and 12 seconds, stay checked, which leaves the title partially
    // checked.
    for (int c : { 1, 3, 4 })
        chapters->item(c)->setCheckState(Qt::Unchecked);
    off->setCheckState(Qt::Unchecked);
    QCOMPARE(partial->checkState(), Qt::PartiallyChecked);
    // The disc now holds one checked, one partially checked and one unchecked title.
    QCOMPARE(disc->checkState(), Qt::PartiallyChecked);
    CxVideoItem* dropped = file(QStringLiteral("dropped"), 30);
    dropped->setCheckState(Qt::Unchecked);

    const QString folder = m_dir.filePath(QStringLiteral("mixed"));
    QVERIFY(QDir().mkpath(folder));
    QList<QModelIndex> list;
    double total = 1.5; // added to, not replaced
    QVERIFY(m_model->canPerformConvert());
    QVERIFY(m_model->createConvertItemList(list, total, nullptr, folder));
    // The folder is new and empty, so there is no file to ask about.
    QVERIFY(OmModalScript::log().isEmpty());

    // Each row with inputs once; the entry with two outputs converts both.
    QList<CxVideoModelItem*> rows;
    for (const QModelIndex& index : list) {
        QCOMPARE(index.column(), 0);
        rows << m_model->itemByModelIndex(index);
    }
    // A fully checked title is one row and its chapters are not listed. A partially checked title
    // is replaced by its checked chapters, and the disc itself is not a row.
    const QList<CxVideoModelItem*> expected { plain, twice, whole, chapters->item(0), chapters->item(2) };
    QCOMPARE(rows, expected);
    for (CxVideoModelItem* row : rows)
        QVERIFY(row->inputList(nullptr, 0) > 0);
    // The sum is 133.5: the 1.5 passed in, 10 for plain, 20 for each of the two outputs of twice,
    // 60 for the whole title, then 10 and 12 for the two chapters. The 50 seconds of the partially
    // checked title are not counted.
    QCOMPARE(total, 1.5 + 10 + 2 * 20 + 60 + 10 + 12);

    // Every output that converts has its own file; nothing else was prepared.
    QCOMPARE(outputPath(plain->outputItem(0, false)), QStringLiteral("ufile:") + folder + QStringLiteral("/plain.mp4"));
    QCOMPARE(outputPath(twice->outputItem(0, false)), QStringLiteral("ufile:") + folder + QStringLiteral("/twice.mp4"));
    // Both outputs of this entry would be named twice.mp4, so the second gets a number although
    // nothing is on disk.
    QCOMPARE(outputPath(twice->outputItem(1, false)),
             QStringLiteral("ufile:") + folder + QStringLiteral("/twice(1).mp4"));
    QCOMPARE(outputPath(whole->outputItem(0, false)),
             QStringLiteral("ufile:") + folder + QStringLiteral("/MYDISC_Title_1.mp4"));
    // The name counts from 1, title first: chapter index 2 of title index 1 is 2_3.
    QCOMPARE(outputPath(chapters->item(2)->outputItem(0, false)),
             QStringLiteral("ufile:") + folder + QStringLiteral("/MYDISC_Chapter_2_3.mp4"));
    QCOMPARE(outputPath(partial->outputItem(0, false)), QString());
    // This chapter is checked, but its title is converted as a whole, so the chapter's output is
    // not prepared.
    QCOMPARE(outputPath(whole->getChapterContainer()->item(0)->outputItem(0, false)), QString());
    QCOMPARE(outputPath(dropped->outputItem(0, false)), QString());
}

void TestCxBeforeConversion::nothingToConvert()
{
    QVERIFY(!m_model->canPerformConvert());
    CxVideoItem* twice = file(QStringLiteral("twice"), 20);
    QVERIFY(twice->addOutputItem());
    // With two outputs, the first child of the entry is the container that holds them.
    CxVideoModelItem* outputs = twice->item(0);
    outputs->item(0)->setCheckState(Qt::Unchecked);
    // One checked output out of two is enough to convert the entry.
    QVERIFY(m_model->canPerformConvert());
    outputs->item(1)->setCheckState(Qt::Unchecked);
    QVERIFY(!m_model->canPerformConvert());
    QList<QModelIndex> list;
    double total = 0;
    // Having nothing to convert counts as success with an empty list. A false result means that
    // preparation was cancelled or refused, as the later tests show.
    QVERIFY(m_model->createConvertItemList(list, total, nullptr, m_dir.path()));
    QVERIFY(list.isEmpty());
    QCOMPARE(total, 0.0);
}

void TestCxBeforeConversion::cannotConvertList()
{
    file(QStringLiteral("good"), 10);
    auto* orphan = new CxVideoItem(m_model.get(), nullptr);
    orphan->initFromMediaInfo(QStringLiteral("/media/orphan.mkv"), QModelIndex(),
                              makeMediaInfo(10, 640, 480, { { 1, 2, "aac" } }), QImage(), false);
    insert(orphan);
    // A disc with some titles checked is not judged itself; its checked titles are.
    auto* disc = new CxDVDItem(nullptr, nullptr);
    // Built by hand because dvd() gives its titles the MP4 profile, and this test needs titles
    // with none.
    disc->setName(QStringLiteral("MYDISC"));
    for (int t = 0; t < 2; ++t) {
        auto* title = new CxDVDTitleItem(nullptr, disc);
        const AVFileMediaInfo info = makeMediaInfo(30, 720, 576, { { 0x80, 2, "ac3" } });
        title->initDVDMediaItem(QStringLiteral("MYDISC"), MgAddress::dvdTitleAddress(QStringLiteral("/d/"), t + 1),
                                QModelIndex(), &info, QImage(), false);
        disc->appendItem(title);
    }
    insert(disc);
    disc->item(1)->setCheckState(Qt::Unchecked);

    QStringList rows;
    QString title;
    // Copies the texts out while the dialog is shown. The comparisons wait until after the call,
    // since a failing QCOMPARE in here would leave the lambda only.
    const OnDialogShown<CxFileCannotConvertDlg> reader(
        [&](CxFileCannotConvertDlg* dialog) {
            title = dialog->windowTitle();
            const auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("tableErrorFiles"));
            for (int row = 0; row < table->rowCount(); ++row)
                rows << table->item(row, 0)->text() + QLatin1Char('|') + table->item(row, 1)->text();
        },
        false);
    QVERIFY(!m_model->isAllItemsConvertable(nullptr));
    QCOMPARE(title, QStringLiteral("Conversion"));
    // Of four candidates two are reported: good has a profile, and the second title is unchecked
    // and so not judged.
    QCOMPARE(rows, (QStringList { QStringLiteral("orphan|Output profile is empty."),
                                  QStringLiteral("Title_1|Output profile is empty.") }));

    // Taken out of the list first, so that the model announces the removal while the entry still
    // exists; deleting it is then up to the test.
    m_model->rootItem()->removeItemNotify(orphan);
    delete orphan;
    // The title still has no profile. Unchecking it is enough to make the list convertible.
    disc->item(0)->setCheckState(Qt::Unchecked);
    QVERIFY(m_model->isAllItemsConvertable(nullptr));
}

void TestCxBeforeConversion::answersForAllDoNotCarryOver()
{
    const QString folder = m_dir.filePath(QStringLiteral("existing"));
    QVERIFY(touchFile(folder + QStringLiteral("/a.mp4")));
    QVERIFY(touchFile(folder + QStringLiteral("/b.mp4")));
    CxVideoItem* a = file(QStringLiteral("a"), 10);
    CxVideoItem* b = file(QStringLiteral("b"), 10);

    // Replace all, asked once.
    OmModalScript::pushDialogAction(OmModalScript::done(QDialogButtonBox::YesToAll));
    QList<QModelIndex> list;
    double total = 0;
    QVERIFY(m_model->createConvertItemList(list, total, nullptr, folder));
    // Both files exist, yet there is one question: the answer given for a.mp4 also covers b.mp4.
    QCOMPARE(OmModalScript::log().size(), 1);
    QCOMPARE(outputPath(a->outputItem(0, false)), QStringLiteral("ufile:") + folder + QStringLiteral("/a.mp4"));
    QCOMPARE(outputPath(b->outputItem(0, false)), QStringLiteral("ufile:") + folder + QStringLiteral("/b.mp4"));

    // The next conversion asks again.
    OmModalScript::pushDialogAction(OmModalScript::done(QDialogButtonBox::No));
    OmModalScript::pushDialogAction(OmModalScript::done(QDialogButtonBox::Yes));
    list.clear();
    QVERIFY(m_model->createConvertItemList(list, total, nullptr, folder));
    // One question from the first run plus two from this one. Had the first answer still counted,
    // the log would have stayed at 1 and both pushed answers would be left over for cleanup() to
    // report.
    QCOMPARE(OmModalScript::log().size(), 3);
    // No means keep the file on disk and take the next free name; Yes for b keeps the name and
    // replaces the file.
    QCOMPARE(outputPath(a->outputItem(0, false)), QStringLiteral("ufile:") + folder + QStringLiteral("/a(1).mp4"));
    QCOMPARE(outputPath(b->outputItem(0, false)), QStringLiteral("ufile:") + folder + QStringLiteral("/b.mp4"));
}

void TestCxBeforeConversion::cancelledPreparation()
{
    const QString folder = m_dir.filePath(QStringLiteral("cancel"));
    // Only b.mp4 exists, so the question comes at the second of three rows, with one row before it
    // and one after.
    QVERIFY(touchFile(folder + QStringLiteral("/b.mp4")));
    CxVideoItem* a = file(QStringLiteral("a"), 10);
    file(QStringLiteral("b"), 10);
    CxVideoItem* c = file(QStringLiteral("c"), 10);
    OmModalScript::pushDialogAction(OmModalScript::done(QDialogButtonBox::Cancel));
    QList<QModelIndex> list;
    double total = 0;
    QVERIFY(!m_model->createConvertItemList(list, total, nullptr, folder));
    // What came before stays prepared; nothing after the cancel is.
    QCOMPARE(outputPath(a->outputItem(0, false)), QStringLiteral("ufile:") + folder + QStringLiteral("/a.mp4"));
    QCOMPARE(outputPath(c->outputItem(0, false)), QString());
    // A cancel does not empty the list: a is still in it. The return value, not the list, tells
    // whether to go on.
    QCOMPARE(list.size(), 1);
}

void TestCxBeforeConversion::titleRows()
{
    CxDVDItem* disc = dvd({ 60, 30 }, { { 20, 20, 20 } });
    QVERIFY(disc);
    insert(disc);
    auto* title = static_cast<CxDVDTitleItem*>(disc->item(0));
    CxVideoModelItem* chapters = title->getChapterContainer();
    QVERIFY(chapters);
    QCOMPARE(title->chapterContainer(), chapters);
    QVERIFY(!static_cast<CxDVDTitleItem*>(disc->item(1))->getChapterContainer());
    QCOMPARE(title->itemCount(), 1);
    QCOMPARE(title->item(0), chapters);
    // While the title has a single output, the chapters row is its first child. A second output
    // puts the output container in front and moves the chapters to index 1, so code that wants the
    // chapters should use getChapterContainer() and not a fixed index.
    QCOMPARE(title->itemIndex(chapters), 0);
    QCOMPARE(chapters->parentItem(), title);
    QCOMPARE(m_model->rowCount(m_model->itemIndex(title, 0)), 1);
    QCOMPARE(m_model->data(m_model->itemIndex(chapters, 0)).toString(), QStringLiteral("Chapters"));
    // The row shows no check box, although setCheckState() on it works and titleAndChapterChecks()
    // uses it.
    QCOMPARE(m_model->flags(m_model->itemIndex(chapters, 0)) & Qt::ItemIsUserCheckable, Qt::NoItemFlags);

    QVERIFY(title->addOutputItem());
    QCOMPARE(title->itemCount(), 2);
    QCOMPARE(title->item(0)->itemType(), CxVideoModelItem::Type_MediaOutputItemContainer);
    QCOMPARE(title->item(1), chapters);
    QCOMPARE(title->itemIndex(chapters), 1);
    QCOMPARE(title->item(2), nullptr);
    QCOMPARE(title->item(-1), nullptr);
}

void TestCxBeforeConversion::titleAndChapterChecks()
{
    CxDVDItem* disc = dvd({ 60 }, { { 20, 20 } });
    QVERIFY(disc);
    insert(disc);
    auto* title = static_cast<CxDVDTitleItem*>(disc->item(0));
    CxVideoModelItem* chapters = title->getChapterContainer();

    chapters->item(0)->setCheckState(Qt::Unchecked);
    QCOMPARE(title->checkState(), Qt::PartiallyChecked);
    chapters->item(1)->setCheckState(Qt::Unchecked);
    // Unchecking the last checked chapter clears the title, and through it the disc, which has no
    // other title.
    QCOMPARE(title->checkState(), Qt::Unchecked);
    QCOMPARE(disc->checkState(), Qt::Unchecked);
    // Checking the chapters row checks the title.
    chapters->setCheckState(Qt::Checked);
    QCOMPARE(title->checkState(), Qt::Checked);
    QCOMPARE(chapters->item(1)->checkState(), Qt::Checked);
    // An output of two leaves the title alone.
    QVERIFY(title->addOutputItem());
    // Index 0 is the output container now that there are two outputs; the chapters pointer taken
    // earlier remains valid.
    title->item(0)->item(1)->setCheckState(Qt::Unchecked);
    QCOMPARE(title->checkState(), Qt::Checked);
    // Unchecking the title unchecks its chapters and outputs.
    title->setCheckState(Qt::Unchecked);
    QCOMPARE(chapters->item(0)->checkState(), Qt::Unchecked);
    // Passing true counts checked outputs. One of the two was still checked until the title was
    // unchecked.
    QCOMPARE(title->outputCount(true), 0);
}

void TestCxBeforeConversion::sorts_data()
{
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<QList<double>>("durations");
    QTest::addColumn<bool>("byNumber");
    QTest::addColumn<QList<int>>("order"); // positions before the sort

    // As text, "10" would sort before "2"; as numbers the order is 1, 2, 10.
    QTest::newRow("numbers, not text") << QStringList { "udvd:/m//10", "udvd:/m//2", "udvd:/m//1" }
                                       << QList<double> { 1, 2, 3 } << true << QList<int> { 2, 1, 0 };
    // The sort keys are 3, 0 and 800, so the chapter address moves to the front.
    QTest::newRow("a chapter counts as 0") << QStringList { "udvd:/m//3", "udvd:/m//3:2", "ubd:/b/800" }
                                           << QList<double> { 1, 2, 3 } << true << QList<int> { 1, 0, 2 };
    QTest::newRow("equal numbers keep their order") << QStringList { "ubf:/b/5", "ubf:/b/5", "ubf:/b/1" }
                                                    << QList<double> { 1, 2, 3 } << true << QList<int> { 2, 0, 1 };
    // The lengths 30, 90, 30, 60 become 90, 60, 30, 30, and the two titles of 30 keep their order,
    // position 0 before 2.
    QTest::newRow("longest first") << QStringList { "udvd:/m//1", "udvd:/m//2", "udvd:/m//3", "udvd:/m//4" }
                                   << QList<double> { 30, 90, 30, 60 } << false << QList<int> { 1, 3, 0, 2 };
}

void TestCxBeforeConversion::sorts()
{
    QFETCH(QStringList, addresses);
    QFETCH(QList<double>, durations);
    QFETCH(bool, byNumber);
    QFETCH(QList<int>, order);
    // The sorts are static and work on the children of the item passed in, so no model is needed.
    CxDVDItem disc(nullptr, nullptr);
    // Comparing pointers rather than addresses or lengths tells titles with equal keys apart,
    // which the rows about ties need.
    QList<CxVideoModelItem*> before;
    for (int i = 0; i < addresses.size(); ++i) {
        auto* title = new CxDVDTitleItem(nullptr, &disc);
        const AVFileMediaInfo info = makeMediaInfo(durations.at(i), 720, 576);
        QVERIFY(title->initDVDMediaItem(QString(), addresses.at(i), QModelIndex(), &info, QImage(), false));
        disc.appendItem(title);
        before << title;
    }
    if (byNumber)
        CxVideoModel::sortItemsByNumber(&disc);
    else
        CxVideoModel::sortItemsByDuration(&disc);
    QList<CxVideoModelItem*> expected;
    for (int position : order)
        expected << before.at(position);
    QList<CxVideoModelItem*> after;
    for (int i = 0; i < disc.itemCount(); ++i)
        after << disc.item(i);
    QCOMPARE(after, expected);
}

void TestCxBeforeConversion::dvdEntryCells()
{
    CxDVDItem* disc = dvd({ 60 }, {});
    QVERIFY(disc);
    insert(disc);
    const QModelIndex name = m_model->itemIndex(disc, 0);
    const QModelIndex output = m_model->itemIndex(disc, 1);
    QCOMPARE(m_model->data(name).toString(), QStringLiteral("MYDISC"));
    QCOMPARE(m_model->data(name, Qt::ToolTipRole).toString(), QStringLiteral("/media/dvd"));
    // 80 is ItemIsUserCheckable (16) plus ItemIsAutoTristate (64): both flags must be set.
    QCOMPARE(int(m_model->flags(name) & (Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate)), 80);
    QCOMPARE(m_model->flags(output) & Qt::ItemIsUserCheckable, Qt::NoItemFlags);
    // A disc has no output of its own, so its cell is empty; its titles have one, as checked
    // below.
    QCOMPARE(m_model->data(output), QVariant());
    QVERIFY(m_model->setData(name, int(Qt::Unchecked), Qt::CheckStateRole));
    QCOMPARE(disc->item(0)->checkState(), Qt::Unchecked);
    // Through the same cell the check state can be set, but the name cannot be edited.
    QVERIFY(!m_model->setData(name, QStringLiteral("other"), Qt::EditRole));
    QCOMPARE(m_model->data(m_model->itemIndex(disc->item(0), 1)).toString(), QStringLiteral("MYDISC_Title_1.mp4"));
    QVERIFY(disc->isContainDVDItem() && disc->item(0)->isContainDVDItem());
    QCOMPARE(m_model->getDVDItem(), disc);
}

// The class is defined in a .cpp file, so its meta-object code has to be included here by hand.
QTEST_MAIN(TestCxBeforeConversion)
#include "tst_cxbeforeconversion.moc"

void TestCxBeforeConversion::oneTargetPerRun_data()
{
    QTest::addColumn<QStringList>("sources"); // entries, by their file below /media
    // Runs parallel to sources: entry i gets rename i, so both lists need the same length.
    QTest::addColumn<QStringList>("renames"); // what each output is renamed to, empty for none
    QTest::addColumn<QStringList>("existing"); // files already in the folder
    QTest::addColumn<QStringList>("targets"); // the files the outputs write, in list order

    // "./clip" and "clip" differ as text but lead to the same file, so a target must be compared
    // by where it leads.
    QTest::newRow("clip and ./clip") << QStringList { "clip", "other" } << QStringList { "", "./clip" }
                                     << QStringList() << QStringList { "clip.mp4", "clip(1).mp4" };
    QTest::newRow("two folders, renamed to match")
        << QStringList { "a/clip", "b/clip" } << QStringList { "", "./clip" } << QStringList()
        << QStringList { "clip.mp4", "clip(1).mp4" };
    // The first entry claims clip.mp4. The second wants it too, skips clip(1).mp4 because that is
    // on disk, and takes clip(2).mp4 unasked. The third names the file on disk itself, is asked,
    // gets No and becomes clip(1)(1).mp4.
    QTest::newRow("claimed and on disk") << QStringList { "clip", "other", "third" }
                                         << QStringList { "", "./clip", "./clip(1)" }
                                         << QStringList { "clip(1).mp4" }
                                         << QStringList { "clip.mp4", "clip(2).mp4", "clip(1)(1).mp4" };
}

void TestCxBeforeConversion::oneTargetPerRun()
{
    QFETCH(QStringList, sources);
    QFETCH(QStringList, renames);
    QFETCH(QStringList, existing);
    QFETCH(QStringList, targets);
    // A folder per data row keeps the files of one row from counting as existing in another. A
    // slash in the row's name merely makes the folder deeper, which mkpath() handles.
    const QString folder = m_dir.filePath(QStringLiteral("claims/") + QTest::currentDataTag());
    QVERIFY(QDir().mkpath(folder));
    for (const QString& name : existing)
        QVERIFY(touchFile(folder + QLatin1Char('/') + name));
    QList<CxVideoItem*> entries;
    for (int i = 0; i < sources.size(); ++i) {
        entries << file(sources.at(i), 10);
        if (!renames.at(i).isEmpty())
            renameOutput(entries.last(), renames.at(i));
    }
    // A file on disk is asked about; a target of this run is never replaced.
    for (int i = 0; i < existing.size(); ++i)
        OmModalScript::pushDialogAction(OmModalScript::done(QDialogButtonBox::No));
    QList<QModelIndex> list;
    double total = 0;
    QVERIFY(m_model->createConvertItemList(list, total, nullptr, folder));
    // A name claimed by another output of this run is resolved without a question, so the count
    // equals the files on disk.
    QCOMPARE(OmModalScript::log().size(), existing.size());
    QStringList written;
    for (CxVideoItem* entry : entries)
        written << outputPath(entry->outputItem(0, false));
    QStringList expected;
    for (const QString& name : targets)
        expected << QStringLiteral("ufile:") + folder + QLatin1Char('/') + name;
    QCOMPARE(written, expected);

    // The next run claims afresh: the same outputs keep their names.
    list.clear();
    // Claims kept from the first run would make clip.mp4 look taken and turn it into clip(1).mp4.
    // No answer is pushed, because the names already avoid the files on disk.
    QVERIFY(m_model->createConvertItemList(list, total, nullptr, folder));
    QStringList again;
    for (CxVideoItem* entry : entries)
        again << outputPath(entry->outputItem(0, false));
    QCOMPARE(again, expected);
}

void TestCxBeforeConversion::targetsStayInTheFolder_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("rename");
    QTest::addColumn<QString>("message");

    const QString profile = QStringLiteral("would not be in the output folder");
    // A typed name is the name's fault, and is told so.
    const QString name = QStringLiteral("a file name cannot hold \"/\"");
    // After the name "escape" this gives escape/../../escape.mp4, which resolves to one level
    // above the output folder.
    QTest::newRow("extension climbing out") << "/../../escape.mp4" << QString() << profile;
    QTest::newRow("extension into a subfolder") << "/sub/escape.mp4" << QString() << profile;
    QTest::newRow("name climbing out") << ".mp4"
                                       << "../../escape" << name;
    QTest::newRow("name into a subfolder") << ".mp4"
                                           << "sub/escape" << name;
}

void TestCxBeforeConversion::targetsStayInTheFolder()
{
    QFETCH(QString, extension);
    QFETCH(QString, rename);
    QFETCH(QString, message);
    // Two extra levels mean that "../../escape" would land in "inside", still within the temporary
    // directory.
    const QString folder = m_dir.filePath(QStringLiteral("inside/deep/") + QTest::currentDataTag());
    // The subfolder exists, so a target in it is refused for its place and not for a missing
    // folder.
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/sub")));
    const QString saved = m_mp4->formatExt;
    // The entry takes its extension when it is made, so the changed one is needed just for the
    // file() call. Restoring it at once, before a check can end the test, protects the tests that
    // share the profile.
    m_mp4->formatExt = extension;
    CxVideoItem* entry = file(QStringLiteral("escape"), 10);
    m_mp4->formatExt = saved;
    if (!rename.isEmpty())
        renameOutput(entry, rename);

    // Drops whatever setting up the entry may have logged, so that the single message below
    // belongs to the conversion.
    OmModalScript::clear();
    QList<QModelIndex> list;
    double total = 0;
    QVERIFY(!m_model->createConvertItemList(list, total, nullptr, folder));
    const QList<OmModalScript::Entry> log = OmModalScript::log();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.first().kind, QStringLiteral("critical"));
    QVERIFY2(log.first().text.contains(message), qPrintable(log.first().text));
    // A refused output keeps its empty path, and its row does not enter the list.
    QCOMPARE(outputPath(entry->outputItem(0, false)), QString());
    QVERIFY(list.isEmpty());
}
