/*
 * Drives CxVideoItem entries inside a CxVideoModel and checks both the cells, rows and signals a
 * view works with and the records the engine gets. Most tests list an entry through addEntry,
 * which fills it from made-up media info; loadFromFile reads a fixture instead. The model and its
 * tester are new for each test, while the profile catalogue is shared, so a profile that one test
 * adds or changes is still there for the next. Much turns on the number of outputs: a single one
 * is shown in the entry's own cells, two or more in rows below it.
 */
#include "listfixture.h"

#include "cxmediainputitem.h"
#include "cxmediaoutputitem.h"
#include "cxmediaoutputitemcontainer.h"
#include "cxvideoitem.h"
#include "cxvideomodel.h"
#include "cxvideomodelitemcontainer.h"
#include "ommodalscript.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

// The order gives the column numbers used with model indexes below: 0 is the name, 2 the profile
// and 3 the output. No count is passed along with the array, so the null has to stay last.
const char* const shownColumns[] = { CxVideoModelItem::cxvideo_column_name,
                                     CxVideoModelItem::cxvideo_column_trimmed_length,
                                     CxVideoModelItem::cxvideo_column_profile,
                                     CxVideoModelItem::cxvideo_column_output, nullptr };

QString key(const char* column)
{
    return QString::fromLatin1(column);
}

} // namespace

// The entry of an added file: one input with one or more outputs, the
// "Outputs" row, check states between the entry and its outputs, and the
// ways a loader fills it.
class TestCxMediaItem : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void newEntryShowsItsOutput();
    void partsFollowTheEntryToItsThread();
    void secondOutputBringsTheOutputsRow();
    void moreOutputs();
    void checkStates();
    void convertibleJudgesTheFirstOutput();
    void renamingThroughTheEntry();
    void outputBaseNames_data();
    void outputBaseNames();
    void profileWithThreeD();
    void watermarkForAllEntries();
    void loadFromFile();

private:
    // The default source lasts 75 seconds and measures 1920*1080. newEntryShowsItsOutput counts on
    // the length and watermarkForAllEntries on the size.
    CxVideoItem* addEntry(const QString& path, const CxProfileItem* profile,
                          const AVFileMediaInfo& info = makeMediaInfo(75, 1920, 1080, { { 1, 2, "aac" } }));

    // The model and its tester are made by init and dropped by cleanup, so no row or signal
    // carries over between tests.
    std::unique_ptr<CxVideoModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    // Lives as long as the test object. Tests that add profiles take ids of their own (3, 4, 5),
    // because 1 and 2 are in use from the first init on.
    TestCatalogue m_catalogue;
    CxProfileItem* m_mp4 = nullptr;
    CxProfileItem* m_mkv = nullptr;
};

void TestCxMediaItem::init()
{
    OmModalScript::setEnabled(true);
    OmModalScript::clear();
    // init runs before each test and each data row, but the catalogue stays. Without this test the
    // two profiles would be added again every time.
    if (!m_mp4) {
        m_mp4 = m_catalogue.add(1, QStringLiteral("MP4 Video"));
        m_mkv = m_catalogue.add(2, QStringLiteral("MKV Video"), QStringLiteral(".mkv"), QStringLiteral("matroska"));
    }
    m_model = std::make_unique<CxVideoModel>();
    m_model->setShownColumns(shownColumns);
    m_model->setProfileModel(&m_catalogue.model);
    // Checks the model's structure and signals while the tests change it, and turns a breach into
    // a failure of the running test.
    m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get(),
                                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void TestCxMediaItem::cleanup()
{
    // The tester watches the model, so it goes first.
    m_tester.reset();
    m_model.reset();
}

// Fills the entry before listing it, so the model announces one finished row and the spies set up
// afterwards see nothing of the filling. Tests only borrow the returned pointer and don't delete
// it.
CxVideoItem* TestCxMediaItem::addEntry(const QString& path, const CxProfileItem* profile, const AVFileMediaInfo& info)
{
    auto* entry = new CxVideoItem(m_model.get(), nullptr);
    entry->initFromMediaInfo(path, m_catalogue.index(profile), info, QImage(), false);
    m_model->rootItem()->insertItemNotify(entry, -1);
    return entry;
}

void TestCxMediaItem::newEntryShowsItsOutput()
{
    CxVideoItem* entry = addEntry(QStringLiteral("/v/holiday.avi"), m_mp4);
    QCOMPARE(entry->itemType(), CxVideoModelItem::Type_VideoItem);
    // No child rows although there is one output: a single output appears in the entry's own
    // profile and output cells, as the next checks show.
    QCOMPARE(entry->itemCount(), 0);
    QCOMPARE(entry->outputCount(false), 1);
    QCOMPARE(entry->profileIndex(), m_catalogue.index(m_mp4));
    QCOMPARE(entry->columnData(key(CxVideoModelItem::cxvideo_column_profile), Qt::DisplayRole).toString(),
             QStringLiteral("MP4 Video"));
    QCOMPARE(entry->columnData(key(CxVideoModelItem::cxvideo_column_output), Qt::DisplayRole).toString(),
             QStringLiteral("holiday.mp4"));
    QCOMPARE(entry->columnData(key(CxVideoModelItem::cxvideo_column_name), Qt::DisplayRole).toString(),
             QStringLiteral("holiday"));
    QCOMPARE(entry->columnData(key(CxVideoModelItem::cxvideo_column_name), Qt::ToolTipRole).toString(),
             QStringLiteral("/v/holiday.avi"));
    QCOMPARE(entry->columnFlags(key(CxVideoModelItem::cxvideo_column_profile)), Qt::ItemIsEditable);
    // The argument says whether trimming counts. With false the whole 75 seconds are reported;
    // once trimLength is 30, true gives 30.
    QCOMPARE(entry->calcConvertTime(false), 75.0);
    entry->input()->trimLength = 30;
    QCOMPARE(entry->calcConvertTime(true), 30.0);
    // Its own decoration is never set: copies take the thumbnail instead.
    QVERIFY(!entry->isDecorationThumbnailValid());

    CIInput buffer[2];
    // Without a buffer the call just reports how many records there are. With room for two it
    // still reports and fills one.
    QCOMPARE(entry->inputList(nullptr, 0), 1);
    QCOMPARE(entry->inputList(buffer, 2), 1);
    // The engine's record carries the path with "ufile:" in front, unlike the tooltip above.
    QCOMPARE(mgPathText(buffer[0].path), QStringLiteral("ufile:/v/holiday.avi"));
}

void TestCxMediaItem::partsFollowTheEntryToItsThread()
{
    // A loader builds entries on its own thread and moves them to the list's.
    QThread worker;
    worker.start();
    // Neither listed nor given a parent, because Qt refuses to move an object that has a parent to
    // another thread.
    auto entry = std::make_unique<CxVideoItem>(m_model.get(), nullptr);
    entry->addOutputItem();
    entry->moveToThread(&worker);
    QCOMPARE(entry->inputItem()->thread(), &worker);
    QCOMPARE(entry->outputItems()->thread(), &worker);
    // A new entry already has output 0, so the one added above is number 1.
    QCOMPARE(entry->outputItem(1, false)->thread(), &worker);

    QThread* home = QThread::currentThread();
    // An object can be pushed to another thread only from the thread it lives in, so the way back
    // has to run on the worker. The blocking call makes this thread wait until the move is done.
    QMetaObject::invokeMethod(
        entry.get(), [&entry, home] { entry->moveToThread(home); }, Qt::BlockingQueuedConnection);
    // A QThread must have finished before it is destroyed, and this one is a local variable.
    worker.quit();
    worker.wait();
    QCOMPARE(entry->outputItem(0, false)->thread(), home);
}

void TestCxMediaItem::secondOutputBringsTheOutputsRow()
{
    // A further entry in the list, so that the parent reported by the signal below has to be the
    // right row and not simply the one row there is.
    addEntry(QStringLiteral("/v/first.avi"), m_mp4);
    CxVideoItem* entry = addEntry(QStringLiteral("/v/clip.avi"), m_mp4);
    const QModelIndex row = m_model->itemIndex(entry, 0);
    QSignalSpy inserted(m_model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);

    QVERIFY(entry->addOutputItem());
    // One signal for two outputs: the "Outputs" row comes in as row 0 of the entry with both
    // outputs already below it, the old one and the new one.
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted.first().at(0).value<QModelIndex>(), row);
    QCOMPARE(inserted.first().at(1).toInt(), 0);
    QCOMPARE(m_model->rowCount(row), 1);
    const QModelIndex outputsRow = m_model->index(0, 0, row);
    QCOMPARE(m_model->data(outputsRow).toString(), QStringLiteral("Outputs"));
    QCOMPARE(m_model->rowCount(outputsRow), 2);
    // The entry's own profile and output cells go blank, and say so.
    QVERIFY(!changed.isEmpty());
    QVERIFY(!entry->columnData(key(CxVideoModelItem::cxvideo_column_profile), Qt::DisplayRole).isValid());
    QVERIFY(!entry->columnData(key(CxVideoModelItem::cxvideo_column_output), Qt::DisplayRole).isValid());
    QCOMPARE(entry->columnFlags(key(CxVideoModelItem::cxvideo_column_output)), Qt::NoItemFlags);
    QVERIFY(!entry->profileIndex().isValid());

    // The new output still needs a profile; the entry no longer takes one.
    QString error;
    QVERIFY(!entry->setProfileIndex(m_catalogue.index(m_mkv), nullptr, false, true, error));
    QVERIFY(!entry->outputItem(1, false)->profileIndex().isValid());
    QTemporaryDir folder;
    // With two outputs the entry's own call succeeds without preparing them: the second still
    // lacks a profile, and the path of the first stays empty.
    QVERIFY(entry->prepareConvert(folder.path(), nullptr));
    QCOMPARE(mgText(entry->output(0, false)->path), QByteArray());
    // Given to the output itself, the same profile is taken. Its cell then joins the stem of the
    // entry's file with the profile's extension, "clip" and ".mkv".
    QVERIFY(entry->outputItem(1, false)->setProfileIndex(m_catalogue.index(m_mkv), nullptr, false, true, error));
    QCOMPARE(m_model->data(m_model->index(1, 3, outputsRow)).toString(), QStringLiteral("clip.mkv"));
}

void TestCxMediaItem::moreOutputs()
{
    CxVideoItem* entry = addEntry(QStringLiteral("/v/clip.avi"), m_mp4);
    entry->addOutputItem();
    const QModelIndex outputsRow = m_model->index(0, 0, m_model->itemIndex(entry, 0));
    QSignalSpy inserted(m_model.get(), &QAbstractItemModel::rowsInserted);
    QVERIFY(entry->addOutputItem());
    // The group exists by now, so the third output arrives as row 2 below the "Outputs" row, not
    // below the entry.
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted.first().at(0).value<QModelIndex>(), outputsRow);
    QCOMPARE(inserted.first().at(1).toInt(), 2);
    QCOMPARE(entry->outputCount(false), 3);

    // Moving an output keeps the group's row in place.
    CxMediaOutputItemContainer* outputs = entry->outputItems();
    QSignalSpy removed(m_model.get(), &QAbstractItemModel::rowsRemoved);
    // The answer is the output's new row. The order is now third, first, second, and the removals
    // below take the last one each time, so the remaining numbers stay valid.
    QCOMPARE(outputs->moveItemToTop(entry->outputItem(2, false)), 0);
    QCOMPARE(m_model->rowCount(m_model->itemIndex(entry, 0)), 1);
    // Back to one output, the group leaves the entry's rows.
    QVERIFY(outputs->removeItemNotify(entry->outputItem(2, false)));
    QVERIFY(outputs->removeItemNotify(entry->outputItem(1, false)));
    QCOMPARE(entry->itemCount(), 0);
}

void TestCxMediaItem::checkStates()
{
    CxVideoItem* entry = addEntry(QStringLiteral("/v/clip.avi"), m_mp4);
    entry->addOutputItem();
    entry->addOutputItem();
    CxMediaOutputItem* first = entry->outputItem(0, false);
    CxMediaOutputItem* second = entry->outputItem(1, false);
    CxMediaOutputItem* third = entry->outputItem(2, false);

    // Set through the name cell, as a view does it; the entry hands the state on to all its
    // outputs.
    QVERIFY(entry->setColumnData(key(CxVideoModelItem::cxvideo_column_name), int(Qt::Unchecked), Qt::CheckStateRole));
    QCOMPARE(first->checkState(), Qt::Unchecked);
    QCOMPARE(third->checkState(), Qt::Unchecked);
    QCOMPARE(entry->outputCount(true), 0);

    third->setCheckState(Qt::Checked);
    QCOMPARE(entry->checkState(), Qt::PartiallyChecked);
    QCOMPARE(entry->columnData(key(CxVideoModelItem::cxvideo_column_name), Qt::CheckStateRole).toInt(),
             int(Qt::PartiallyChecked));
    QCOMPARE(entry->outputCount(true), 1);
    // With true the index counts checked outputs alone. The third output is number 0 while it is
    // the only one checked, and becomes number 1 once the second is checked too.
    QCOMPARE(entry->outputItem(0, true), third);
    QVERIFY(!entry->output(1, true));

    second->setCheckState(Qt::Checked);
    QCOMPARE(entry->outputItem(1, true), third);
    // The entry hands out the output's own record, not a copy: both pointers are the same.
    QCOMPARE(entry->output(1, true), third->output(0, false));
    first->setCheckState(Qt::Checked);
    QCOMPARE(entry->checkState(), Qt::Checked);

    // A partial state is never pushed into the outputs.
    entry->setCheckState(Qt::PartiallyChecked);
    QCOMPARE(first->checkState(), Qt::Checked);
    entry->setCheckState(Qt::Unchecked);
    // An output added to an unchecked entry is checked: the entry becomes partial.
    entry->addOutputItem();
    // Three unchecked outputs and one checked make a partial state, with one output counted as
    // checked.
    QCOMPARE(entry->checkState(), Qt::PartiallyChecked);
    QCOMPARE(entry->outputCount(true), 1);
}

void TestCxMediaItem::convertibleJudgesTheFirstOutput()
{
    CxProfileItem* psp = m_catalogue.add(3, QStringLiteral("PSP"), QStringLiteral(".mp4"), QStringLiteral("psp"));
    CxVideoItem* entry = new CxVideoItem(m_model.get(), nullptr);
    // An invalid index leaves the first output without a profile, and the filling still succeeds.
    // The source is a song: its picture size is 0 by 0 and it has one audio stream.
    QVERIFY(entry->initFromMediaInfo(QStringLiteral("/a/song.mp3"), QModelIndex(),
                                     makeMediaInfo(10, 0, 0, { { 0, 2, "mp3" } }), QImage(), false));
    m_model->rootItem()->insertItemNotify(entry, -1);
    entry->addOutputItem();
    QString error;
    // The second output could be converted, yet the entry is refused because the first has no
    // profile.
    QVERIFY(entry->outputItem(1, false)->setProfileIndex(m_catalogue.index(m_mp4), nullptr, false, true, error));
    QVERIFY(!entry->isConvertExecutable(error));
    QCOMPARE(error, QStringLiteral("Output profile is empty."));

    // Unchecking the first output does not change whom the test judges.
    entry->outputItem(0, false)->setCheckState(Qt::Unchecked);
    // The third argument skips the owner's check, so the profile is taken here and the refusal
    // comes from isConvertExecutable, which finds no video stream in the song.
    QVERIFY(entry->outputItem(0, false)->setProfileIndex(m_catalogue.index(psp), nullptr, true, true, error));
    error.clear();
    QVERIFY(!entry->isConvertExecutable(error));
    QCOMPARE(error, QStringLiteral("\"song\" doesn't have a video stream or audio stream, so it can't be converted "
                                   "with PSP/PS3 mp4 profiles."));
    // Matroska accepts sound alone, so the profile passes even with the owner's check switched on,
    // and the entry becomes convertible.
    QVERIFY(entry->outputItem(0, false)->setProfileIndex(m_catalogue.index(m_mkv), nullptr, false, true, error));
    QVERIFY(entry->isConvertExecutable(error));
}

void TestCxMediaItem::renamingThroughTheEntry()
{
    CxVideoItem* entry = addEntry(QStringLiteral("/v/clip.avi"), m_mp4);
    const QModelIndex cell = m_model->itemIndex(entry, 3);
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
    // Answers false although the name was taken: views must not read it as refused.
    QVERIFY(!m_model->setData(cell, QStringLiteral("renamed"), Qt::EditRole));
    QCOMPARE(entry->outputItem(0, false)->outputBaseName(), QStringLiteral("renamed"));
    QCOMPARE(m_model->data(cell).toString(), QStringLiteral("renamed.mp4"));
    bool told = false;
    // One edit may send several signals, so the loop looks for the cell among all of them.
    for (const QList<QVariant>& signal : changed)
        told = told || signal.at(0).value<QModelIndex>() == cell;
    QVERIFY(told);
    // The first argument is the item left out of the comparison. Leaving out the entry itself the
    // name is free; with null the entry's own output counts and the name is taken, whether the
    // entry or the root is asked.
    QVERIFY(entry->checkOutputFileNameUsablity(entry, QStringLiteral("renamed.mp4")));
    QVERIFY(!entry->checkOutputFileNameUsablity(nullptr, QStringLiteral("renamed.mp4")));
    QVERIFY(!m_model->rootItem()->checkOutputFileNameUsablity(nullptr, QStringLiteral("renamed.mp4")));
}

void TestCxMediaItem::outputBaseNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("afterProfile");
    QTest::addColumn<QString>("baseName");

    // Only the last extension is cut, so the dot inside the title stays.
    QTest::newRow("file") << QStringLiteral("/v/My.Movie.mp4") << false << QStringLiteral("My.Movie");
    QTest::newRow("engine address") << QStringLiteral("apple:/x/y/clip.mov") << false << QStringLiteral("clip");
    // The dot belongs to the folder "y.z" and must not be taken for the start of an extension. The
    // prefix is recognised in capitals too.
    QTest::newRow("engine address, dotted folder") << QStringLiteral("APPLE:/x/y.z/clip") << false
                                                   << QStringLiteral("clip");
    // The pattern is the file's stem, a dash, the profile's name, and its video and audio codecs
    // in brackets.
    QTest::newRow("named after the profile") << QStringLiteral("/v/holiday.avi") << true
                                             << QStringLiteral("holiday-MP4 Video(libx264-libfaac)");
}

void TestCxMediaItem::outputBaseNames()
{
    QFETCH(QString, path);
    QFETCH(bool, afterProfile);
    QFETCH(QString, baseName);
    // Changed for the name with codecs in it and put back at the end, because the profile is
    // shared with the other tests.
    m_mp4->audioCodecName = QStringLiteral("libfaac");
    CxVideoItem entry(m_model.get(), nullptr);
    entry.setOutputNameWithProfileName(afterProfile);
    // Asked directly and through the filling of an entry, the rule must give the same name.
    QCOMPARE(entry.buildOutputBaseName(path, m_catalogue.index(m_mp4)), baseName);
    QVERIFY(entry.initFromMediaInfo(path, m_catalogue.index(m_mp4), makeMediaInfo(5, 320, 240), QImage(), false));
    QCOMPARE(entry.outputItem(0, false)->outputBaseName(), baseName);
    m_mp4->audioCodecName = QStringLiteral("aac");
}

void TestCxMediaItem::profileWithThreeD()
{
    CxProfileItem* anaglyph = m_catalogue.add(4, QStringLiteral("3D"));
    anaglyph->a3DOutput = 12;
    anaglyph->a3DDepth = 5;
    CxVideoItem* entry = addEntry(QStringLiteral("/v/clip.avi"), anaglyph);
    // Choosing the profile writes its 3D settings into the input record and sets the edit flag.
    // Going back to a profile without 3D clears both again, and the views are told.
    QCOMPARE(entry->input()->video3D.outputType, 12);
    QCOMPARE(entry->input()->editFlags & Edit3D, int(Edit3D));

    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
    QString error;
    QVERIFY(entry->setProfileIndex(m_catalogue.index(m_mp4), nullptr, false, true, error));
    QCOMPARE(entry->input()->video3D.outputType, 0);
    QCOMPARE(entry->input()->editFlags & Edit3D, 0);
    QVERIFY(!changed.isEmpty());
}

void TestCxMediaItem::watermarkForAllEntries()
{
    CxProfileItem* keepSize = m_catalogue.add(5, QStringLiteral("Same size"));
    // With a width and height of 0 the profile keeps the size of the source, so the mark is placed
    // on 1920*1080.
    keepSize->width = 0;
    keepSize->height = 0;
    CxVideoItem* entry = addEntry(QStringLiteral("/v/hd.avi"), keepSize);
    const CxWatermarkHelper mark = pictureMark(0.5, 0.5, 0.25, 0.25);
    CIInput source = *entry->input();
    entry->onApplyWatermark2All(&source, &mark);
    const AVWaterMark& placed = entry->input()->watermark;
    // The mark is given in fractions of the picture: 0.5 of 1920 is 960, 0.5 of 1080 is 540, and a
    // quarter of each gives 480 and 270.
    QCOMPARE(QRect(placed.x, placed.y, placed.width, placed.height), QRect(960, 540, 480, 270));
    QVERIFY(placed.imagePath != 0);
}

void TestCxMediaItem::loadFromFile()
{
    CxVideoItem entry(m_model.get(), nullptr);
    QString error;
    QVERIFY(!entry.initFromFile(QStringLiteral("/nonexistent/a.mp4"), error, false, m_catalogue.index(m_mp4)));
    QCOMPARE(error, QStringLiteral("File doesn't exist."));
    // A failed load leaves the profile unset and the entry usable: the same entry loads the
    // fixture next.
    QVERIFY(!entry.outputItem(0, false)->profileIndex().isValid());

    const QString path = QStringLiteral(TRANSCODER_FIXTURE_DIR "/h264_aac.mp4");
    QVERIFY2(entry.initFromFile(path, error, true, m_catalogue.index(m_mkv)), qPrintable(error));
    QCOMPARE(entry.name(), QStringLiteral("h264_aac"));
    QCOMPARE(entry.outputItem(0, false)->outputBaseName(), QStringLiteral("h264_aac"));
    QCOMPARE(entry.outputItem(0, false)->outputExtension(), QStringLiteral(".mkv"));
    QCOMPARE(entry.input()->mediaInfo.width, 320);
    QCOMPARE(entry.thumbnail().size(), QSize(160, 120));
}

// The class with Q_OBJECT stands in a source file, so the code moc makes for it is included below,
// after the class.
QTEST_MAIN(TestCxMediaItem)
#include "tst_cxmediaitem.moc"
