// The conversion driver over the real engine: its form, the records it builds
// from a list entry (merge or not, kept sizes and their aspect, lengths, 3D
// flags), the reports it passes on with the run's totals and the entry's
// states, outputs that cannot start, preview switching, and entries that leave
// the list while they convert.
#include "convertfixture.h"
#include "cxtranscoder.h"
#include "cxmergeditem.h"
#include "cxtrimitem.h"
#include "cxtrimmediaitem.h"
#include "cxvideoitem.h"
#include "cxvideomodel.h"
#include "cxvideomodelitemcontainer.h"
#include "fakelistentries.h"
#include "omvideoviewer.h"

#include <QtTest>

#include <QLabel>
#include <QStandardItemModel>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <memory>
#include <vector>

using namespace convtest;

namespace {

// The driver's reports, as they came.
struct Reports : public QObject
{
    // Passing this as the context ends the connections when the recorder is destroyed, so a driver
    // that outlives it does not call into a dead object.
    explicit Reports(CxTranscoder* t)
    {
        connect(t, &CxTranscoder::convertStarted, this, [this] { order << QStringLiteral("started"); });
        connect(t, &CxTranscoder::convertPaused, this, [this] { order << QStringLiteral("paused"); });
        // The pair holds the error flag first and the cancel flag second: a failed output gives
        // {true, false}, a canceled one {false, true} and a normal end {false, false}.
        connect(t, &CxTranscoder::convertStopped, this, [this](bool e, bool c) {
            order << QStringLiteral("stopped");
            stops << qMakePair(e, c);
        });
        connect(t, &CxTranscoder::progressChanged, this, [this](int p) { progress << p; });
        connect(t, &CxTranscoder::totalProgressChanged, this, [this](int p) { totals << p; });
        connect(t, &CxTranscoder::gotOutputLog, this, [this](const QString& s) { log += s; });
    }
    // n counts all stops since the recorder was made, not new ones, so a test waits for 1 after
    // its first output and for 2 after its second. The result is false if they do not come within
    // ms.
    bool waitForStops(int n, int ms = 60000)
    {
        QElapsedTimer t;
        t.start();
        while (stops.size() < n && t.elapsed() < ms)
            QTest::qWait(5);
        // The extra turn of the event loop lets late reports arrive, so a surplus stop shows up in
        // tests that compare the whole list.
        QTest::qWait(20);
        return stops.size() >= n;
    }
    // Only changes of state go in here. Progress and log are kept apart, so a test can compare the
    // exact sequence without depending on how many progress reports came.
    QStringList order;
    QList<QPair<bool, bool>> stops;
    QList<int> progress, totals;
    QString log;
};

} // namespace

// Each test gets a new folder, list and driver from init, adds entries with chosen inputs and
// outputs, and drives the driver through setCurrentItem and onConvert while a Reports object
// records what comes back. Conversion runs on the event loop, so results are checked after waiting
// for a stop.
class TestCxTranscoder : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void buildsItsForm();
    void mapsThe3DCodes_data();
    void mapsThe3DCodes();
    void takesOnlyEntriesOfTheList();
    void convertsOutputAfterOutput();
    void mergedEntriesMergeAndPlainOnesDoNot();
    void mergedAndTrimListEntriesConvertIntoOneFile();
    void keptSizesKeepTheSourceAspect();
    void countsTheLength_data();
    void countsTheLength();
    void setsTheViewerFor3D_data();
    void setsTheViewerFor3D();
    void outputsThatCannotStartStillStop_data();
    void outputsThatCannotStartStillStop();
    void pausesAndCancels();
    void switchesThePreview();
    void survivesTheEntryLeavingTheList();

private:
    RecordEntry* addEntry(const QString& name);
    // The index is looked up at each use, because a QModelIndex is not meant to be kept across
    // changes to the list.
    QModelIndex indexOf(RecordEntry* entry) const { return m_model->itemIndex(entry, 0); }
    OmVideoViewer* viewer() const { return m_driver->findChild<OmVideoViewer*>(QStringLiteral("wdgPreview")); }
    QStackedWidget* pages() const { return m_driver->findChild<QStackedWidget*>(QStringLiteral("stackedWidget")); }
    COOutput output(const QString& name) const { return outputFor(m_out->filePath(name)); }

    // Declared in this order so that implicit destruction also runs driver, list, folder, the same
    // as in cleanup.
    std::unique_ptr<QTemporaryDir> m_out;
    std::unique_ptr<CxVideoModel> m_model;
    std::unique_ptr<CxTranscoder> m_driver;
};

void TestCxTranscoder::init()
{
    m_out = std::make_unique<QTemporaryDir>();
    QVERIFY(m_out->isValid());
    m_model = std::make_unique<CxVideoModel>();
    static const char* const columns[] = { CxVideoModelItem::cxvideo_column_name, nullptr };
    m_model->setShownColumns(columns);
    m_driver = std::make_unique<CxTranscoder>();
    m_driver->setConvertThreadCount(2);
}

// The order matters when a failed check leaves a test early with a conversion still running: the
// driver goes first, while the entry it works on and the folder it writes to still exist.
void TestCxTranscoder::cleanup()
{
    m_driver.reset();
    m_model.reset();
    m_out.reset();
}

// The entry goes into the list at once, since setCurrentItem accepts only an index of this list.
// The returned pointer is for filling in the record and reading its states; a test that deletes
// the entry must take it out of the list first.
RecordEntry* TestCxTranscoder::addEntry(const QString& name)
{
    auto* entry = new RecordEntry(m_model.get(), name);
    m_model->rootItem()->insertItemNotify(entry, -1);
    return entry;
}

// Names are checked as well as sizes because the helpers viewer() and pages() find their widgets
// by object name, and page 0 must be the preview and page 1 the black one for the preview
// switching to work.
void TestCxTranscoder::buildsItsForm()
{
    QCOMPARE(m_driver->objectName(), QStringLiteral("CxTranscoder"));
    QCOMPARE(m_driver->size(), QSize(402, 302));
    QCOMPARE(m_driver->midLineWidth(), 3);
    QVERIFY(pages());
    QCOMPARE(pages()->count(), 2);
    QCOMPARE(pages()->currentIndex(), 0);
    QCOMPARE(pages()->widget(0)->objectName(), QStringLiteral("page"));
    QCOMPARE(pages()->widget(1)->objectName(), QStringLiteral("page_2"));
    QVERIFY(viewer());
    QCOMPARE(viewer()->parentWidget(), pages()->widget(0));
    QCOMPARE(viewer()->minimumSize(), QSize(400, 300));
    QCOMPARE(viewer()->maximumSize(), QSize(400, 300));
    auto* black = m_driver->findChild<QLabel*>(QStringLiteral("wdgPreviewBlack"));
    QVERIFY(black);
    QCOMPARE(black->parentWidget(), pages()->widget(1));
    QCOMPARE(black->maximumSize(), QSize(400, 300));
    const QImage picture = black->pixmap().toImage();
    QCOMPARE(picture.size(), QSize(400, 300));
    // The alpha of 255 matters too: a transparent pixel would also have zero colour parts but
    // would let the background show through.
    QCOMPARE(picture.pixel(0, 0), qRgba(0, 0, 0, 255));
    QCOMPARE(picture.pixel(399, 299), qRgba(0, 0, 0, 255));
}

// Codes 1 to 4 are the layouts with two views: 3 and 4 put them one above the other, and the even
// ones are half size. Every other code here, the anaglyph ones included, must clear all three
// flags.
void TestCxTranscoder::mapsThe3DCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("is3D");
    QTest::addColumn<bool>("topBottom");
    QTest::addColumn<bool>("half");
    QTest::newRow("0") << 0 << false << false << false;
    QTest::newRow("1 side by side") << 1 << true << false << false;
    QTest::newRow("2 side by side, half") << 2 << true << false << true;
    QTest::newRow("3 top and bottom") << 3 << true << true << false;
    QTest::newRow("4 top and bottom, half") << 4 << true << true << true;
    QTest::newRow("10 anaglyph") << 10 << false << false << false;
    QTest::newRow("12 anaglyph") << 12 << false << false << false;
    QTest::newRow("19 anaglyph") << 19 << false << false << false;
    QTest::newRow("unknown") << 7 << false << false << false;
}

void TestCxTranscoder::mapsThe3DCodes()
{
    QFETCH(int, code);
    QFETCH(bool, is3D);
    QFETCH(bool, topBottom);
    QFETCH(bool, half);
    // Each flag starts as the opposite of what is expected, so a flag that the function leaves
    // unset fails the test instead of passing by chance.
    bool a = !is3D, b = !topBottom, c = !half;
    CxTranscoder::getOutput3DScreenInfo(code, a, b, c);
    QCOMPARE(a, is3D);
    QCOMPARE(b, topBottom);
    QCOMPARE(c, half);
}

void TestCxTranscoder::takesOnlyEntriesOfTheList()
{
    RecordEntry* entry = addEntry(QStringLiteral("a"));
    QVERIFY(m_driver->setCurrentItem(indexOf(entry), 0));
    QCOMPARE(m_driver->getm_pCxVMItem(), entry);
    QStandardItemModel other;
    other.appendRow(new QStandardItem(QStringLiteral("x")));
    // An index of another model and an invalid index are both refused, and the check after them
    // shows that a refusal leaves the entry chosen before in place.
    QVERIFY(!m_driver->setCurrentItem(other.index(0, 0), 1));
    QVERIFY(!m_driver->setCurrentItem(QModelIndex(), 1));
    QCOMPARE(m_driver->getm_pCxVMItem(), entry);
    // Nothing to convert without an entry: no report either.
    CxTranscoder fresh;
    Reports reports(&fresh);
    fresh.onConvert();
    // Gives a queued report time to arrive; an empty list checked straight after the call would
    // prove little.
    QTest::qWait(50);
    QVERIFY(reports.order.isEmpty());
}

void TestCxTranscoder::convertsOutputAfterOutput()
{
    // As the progress dialog does: the next output starts from the stop report of the one before.
    // The record says two minutes; the file holds two seconds: each output keeps
    // what the file holds and ends with an error that says so.
    RecordEntry* entry = addEntry(QStringLiteral("clip"));
    CIInput in = inputFor(fixture(QStringLiteral("h264_aac.mp4")));
    in.mediaInfo.duration = 120.4;
    entry->inputs.push_back(in);
    entry->outputs.push_back(output(QStringLiteral("one.mp4")));
    entry->outputs.push_back(output(QStringLiteral("two.mp4")));
    Reports reports(m_driver.get());
    m_driver->setTotalConvertLength(240.9);
    // Fractions are cut off, not rounded: 240.9 gives 240, and the 120.4 of a single output gives
    // 120 further down.
    QCOMPARE(m_driver->getm_nConvertTotal(), 240);
    int next = 0;
    QList<int> finishedAtStop;
    // Qt calls slots in the order they were connected, so the recorder made above has stored a
    // stop before this lambda starts the next output. The finished seconds are read first, before
    // the new output can change them.
    connect(m_driver.get(), &CxTranscoder::convertStopped, this, [&](bool, bool) {
        finishedAtStop << m_driver->getm_nConvertFinish();
        // The first stop raises next to 1 and starts output 1; the second raises it to 2 and
        // starts nothing, which ends the chain.
        if (++next < 2 && m_driver->setCurrentItem(indexOf(entry), next))
            m_driver->onConvert();
    });
    QVERIFY(m_driver->setCurrentItem(indexOf(entry), 0));
    m_driver->onConvert();
    QCOMPARE(m_driver->getm_nConvertLength(), 120);
    QVERIFY(reports.waitForStops(2));
    QCOMPARE(reports.stops, (QList<QPair<bool, bool>> { { true, false }, { true, false } }));
    // At a stop the finished total already includes the whole counted length of that output, 120
    // s, even though the file held only two seconds.
    QCOMPARE(finishedAtStop, (QList<int> { 120, 240 }));
    // Each output sets state 2 when it starts and 5 when it ends with an error.
    QCOMPARE(entry->states, (QList<int> { 2, 5, 2, 5 }));
    QCOMPARE(ffprobe(m_out->filePath(QStringLiteral("one.mp4"))).frames, 50);
    QCOMPARE(ffprobe(m_out->filePath(QStringLiteral("two.mp4"))).frames, 50);
    // The run's total is what the outputs before did plus the current one's seconds.
    QCOMPARE(reports.progress.size(), reports.totals.size());
    // Progress falls back when the second output begins, and that drop marks the change. Before it
    // the total equals the progress; after it 120 is added, so a progress of 2 gives a total of 2
    // in the first output and 122 in the second.
    bool second = false;
    for (int i = 0; i < reports.progress.size(); ++i) {
        second = second || (i > 0 && reports.progress[i] < reports.progress[i - 1]);
        QCOMPARE(reports.totals[i], reports.progress[i] + (second ? 120 : 0));
    }
    QVERIFY(second);
    QCOMPARE(reports.totals.last(), 122);
}

// One entry with several inputs must give one file as long as all of them together, here 7 s
// within 0.15 s. Progress counts in seconds, so its last report must reach the same 7.
void TestCxTranscoder::mergedEntriesMergeAndPlainOnesDoNot()
{
    RecordEntry* merged = addEntry(QStringLiteral("merged"));
    merged->inputs = { inputFor(fixture(QStringLiteral("h264_aac.mp4"))), inputFor(fixture(QStringLiteral("tone.mp3"))),
                       inputFor(fixture(QStringLiteral("video_only.avi"))) };
    merged->outputs.push_back(output(QStringLiteral("merged.mp4")));
    Reports reports(m_driver.get());
    QVERIFY(m_driver->setCurrentItem(indexOf(merged), 0));
    m_driver->onConvert();
    QCOMPARE(m_driver->getm_nConvertLength(), 7);
    QVERIFY(reports.waitForStops(1));
    QCOMPARE(reports.stops.first(), qMakePair(false, false));
    const Probe p = ffprobe(m_out->filePath(QStringLiteral("merged.mp4")));
    QVERIFY2(std::abs(p.duration - 7.0) < 0.15, qPrintable(QString::number(p.duration)));
    QVERIFY(p.hasAudio);
    QCOMPARE(reports.progress.last(), 7);
}

void TestCxTranscoder::mergedAndTrimListEntriesConvertIntoOneFile()
{
    // The list's own entries: files probed by the list, a merged entry of
    // them, and a trim entry whose two segments go into one file.
    const QStringList files = { QStringLiteral("h264_aac.mp4"), QStringLiteral("long_small.mp4"),
                                QStringLiteral("tone.mp3") };
    QModelIndexList rows;
    double sum = 0.0;
    CxVideoItem* longest = nullptr;
    for (const QString& name : files) {
        auto* entry = new CxVideoItem(m_model.get(), nullptr);
        QString error;
        QVERIFY2(entry->initFromFile(fixture(name), error, false, QModelIndex()), qPrintable(error));
        QVERIFY(m_model->rootItem()->insertItemNotify(entry, -1));
        rows << m_model->itemIndex(entry, 0);
        // The expected length comes from ffprobe and not from the entries, so an error in the
        // list's own probing cannot hide itself.
        sum += ffprobe(fixture(name)).duration;
        if (name == QLatin1String("long_small.mp4"))
            longest = entry;
    }
    QVERIFY(m_model->appendMergedItem(rows));
    // The three files take rows 0 to 2, which puts the merged entry at row 3. The cast also proves
    // that it is a merged entry and not a plain one.
    auto* merged = qobject_cast<CxMergedItem*>(m_model->rootItem()->item(3));
    QVERIFY(merged);
    // With a null list the call only returns the number of inputs.
    QCOMPARE(merged->inputList(nullptr, 0), 3);
    *merged->output(0, false) = output(QStringLiteral("merged.mp4"));

    auto* clip = new CxTrimItem(m_model.get(), nullptr);
    QVERIFY(clip->initFromMediaItem(longest, true, QModelIndex()));
    // The segments last 3 - 1 = 2 s and 9 - 6 = 3 s, which gives the 5 s expected below both as
    // counted length and as the length of the file.
    for (const QPair<double, double>& section : { qMakePair(1.0, 3.0), qMakePair(6.0, 9.0) }) {
        auto* segment = new CxTrimMediaItem(m_model.get(), clip);
        segment->setParentItem(clip);
        QVERIFY(segment->initFromMediaItem(longest, section.first, section.second, QModelIndex()));
        clip->appendItem(segment);
    }
    // The clip has to be in the list before itemIndex can give the driver an index for it.
    QVERIFY(m_model->appendTrimItem(clip));
    *clip->output(0, false) = output(QStringLiteral("clip.mp4"));

    Reports reports(m_driver.get());
    QVERIFY(m_driver->setCurrentItem(m_model->itemIndex(merged, 0), 0));
    m_driver->onConvert();
    QVERIFY(reports.waitForStops(1));
    QCOMPARE(reports.stops.first(), qMakePair(false, false));
    const Probe whole = ffprobe(m_out->filePath(QStringLiteral("merged.mp4")));
    QVERIFY2(std::abs(whole.duration - sum) < 0.2, qPrintable(QStringLiteral("%1 of %2").arg(whole.duration).arg(sum)));
    QVERIFY(whole.hasVideo && whole.hasAudio);

    QVERIFY(m_driver->setCurrentItem(m_model->itemIndex(clip, 0), 0));
    m_driver->onConvert();
    QCOMPARE(m_driver->getm_nConvertLength(), 5);
    // Waits for the second stop because the same recorder already holds the merged entry's one.
    QVERIFY(reports.waitForStops(2));
    QCOMPARE(reports.stops.last(), qMakePair(false, false));
    const Probe sections = ffprobe(m_out->filePath(QStringLiteral("clip.mp4")));
    QVERIFY2(std::abs(sections.duration - 5.0) < 0.2, qPrintable(QString::number(sections.duration)));
}

void TestCxTranscoder::keptSizesKeepTheSourceAspect()
{
    // 720x576 shown at 16:9: the picture and the file keep 16:9, not 5:4.
    RecordEntry* entry = addEntry(QStringLiteral("pal"));
    entry->inputs.push_back(inputFor(fixture(QStringLiteral("anamorphic_51.mp4"))));
    entry->outputs.push_back(output(QStringLiteral("pal.mp4")));
    Reports reports(m_driver.get());
    QVERIFY(m_driver->setCurrentItem(indexOf(entry), 0));
    m_driver->onConvert();
    // The viewer's input size is set inside onConvert, so it can be read before the conversion
    // ends.
    QCOMPARE(viewer()->inputVideo(), viewer()->calcVideoHint(QSize(720, 576), 16, 9));
    // Makes sure that the check above means something: if 16:9 and 720:576 led to the same size,
    // it would pass with the wrong aspect.
    QVERIFY(viewer()->inputVideo() != viewer()->calcVideoHint(QSize(720, 576), 720, 576));
    QVERIFY(reports.waitForStops(1));
    QCOMPARE(reports.stops.first(), qMakePair(false, false));
    const Probe p = ffprobe(m_out->filePath(QStringLiteral("pal.mp4")));
    QCOMPARE(QSize(p.width, p.height), QSize(720, 576));
    QCOMPARE(p.dar, QStringLiteral("16:9"));
    // The entry's own record is left as it was.
    QCOMPARE(entry->outputs[0].width, 0);
    QCOMPARE(entry->outputs[0].displayRatioWidth, 0);
}

// Worked lengths: 90.7 is cut to 90; trims of 0.3 s are ignored, so 10 + 20 gives 30; 2.5 + 3.0 =
// 5.5 gives 5; 90.7 - 30.0 = 60.7 gives 60. A trim of 0.6 s would be cut to 0 but counts as 1.
void TestCxTranscoder::countsTheLength_data()
{
    QTest::addColumn<QList<double>>("durations");
    QTest::addColumn<QList<double>>("trimStarts");
    QTest::addColumn<QList<double>>("trimLengths");
    QTest::addColumn<int>("length");
    QTest::newRow("untrimmed 90.7 s") << QList<double> { 90.7 } << QList<double> { 0 } << QList<double> { 0 } << 90;
    QTest::newRow("trims below 0.5 s count whole") << QList<double> { 10.0, 20.0 } << QList<double> { 0, 0 }
                                                   << QList<double> { 0.3, 0.3 } << 30;
    QTest::newRow("0.6 s gives 1") << QList<double> { 10.0 } << QList<double> { 2.0 } << QList<double> { 0.6 } << 1;
    QTest::newRow("trimmed sum") << QList<double> { 10.0, 10.0 } << QList<double> { 1, 2 } << QList<double> { 2.5, 3.0 } << 5;
    QTest::newRow("untrimmed after a start") << QList<double> { 90.7 } << QList<double> { 30.0 } << QList<double> { 0 } << 60;
}

void TestCxTranscoder::countsTheLength()
{
    QFETCH(QList<double>, durations);
    QFETCH(QList<double>, trimStarts);
    QFETCH(QList<double>, trimLengths);
    QFETCH(int, length);
    RecordEntry* entry = addEntry(QStringLiteral("e"));
    for (int i = 0; i < durations.size(); ++i) {
        // Every input is the same short file; only the duration and trim written into the record
        // differ. That is enough because the length is counted from the record as the conversion
        // starts.
        CIInput in = inputFor(fixture(QStringLiteral("h264_aac.mp4")));
        in.mediaInfo.duration = durations[i];
        in.trimStart = trimStarts[i];
        in.trimLength = trimLengths[i];
        entry->inputs.push_back(in);
    }
    entry->outputs.push_back(output(QStringLiteral("length.mp4")));
    Reports reports(m_driver.get());
    QVERIFY(m_driver->setCurrentItem(indexOf(entry), 0));
    m_driver->onConvert();
    QCOMPARE(m_driver->getm_nConvertStart(), 0);
    QCOMPARE(m_driver->getm_nConvertLength(), length);
    // The conversion itself is of no interest here, so it is canceled. A canceled output still
    // adds its full length to the finished total, which lets a run's total progress move on past
    // it.
    m_driver->onCancel();
    QVERIFY(reports.waitForStops(1));
    QCOMPARE(m_driver->getm_nConvertFinish(), length);
}

// The last row keeps code 4 but clears the edit flag: the flag decides whether the code counts at
// all.
void TestCxTranscoder::setsTheViewerFor3D_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("is3D");
    QTest::addColumn<bool>("topBottom");
    QTest::addColumn<bool>("half");
    QTest::newRow("code 4") << int(Edit3D) << 4 << true << true << true;
    QTest::newRow("code 1") << int(Edit3D) << 1 << true << false << false;
    QTest::newRow("code 12 is an anaglyph") << int(Edit3D) << 12 << false << false << false;
    QTest::newRow("3D off") << 0 << 4 << false << false << false;
}

void TestCxTranscoder::setsTheViewerFor3D()
{
    QFETCH(int, flags);
    QFETCH(int, code);
    QFETCH(bool, is3D);
    QFETCH(bool, topBottom);
    QFETCH(bool, half);
    RecordEntry* entry = addEntry(QStringLiteral("3d"));
    CIInput in = inputFor(fixture(QStringLiteral("h264_aac.mp4")));
    in.editFlags = flags;
    in.video3D.outputType = code;
    entry->inputs.push_back(in);
    entry->outputs.push_back(output(QStringLiteral("3d.mp4")));
    Reports reports(m_driver.get());
    QVERIFY(m_driver->setCurrentItem(indexOf(entry), 0));
    m_driver->onConvert();
    // The viewer has its layout as soon as onConvert returns, so the flags are read before the
    // cancel.
    QCOMPARE(viewer()->is3D(), is3D);
    QCOMPARE(viewer()->isTopBottom(), topBottom);
    QCOMPARE(viewer()->isHalf(), half);
    m_driver->onCancel();
    QVERIFY(reports.waitForStops(1));
}

void TestCxTranscoder::outputsThatCannotStartStillStop_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("no input") << QStringLiteral("inputs");
    QTest::newRow("no such output") << QStringLiteral("output");
    QTest::newRow("the engine takes no task") << QStringLiteral("task");
}

// Each fault leaves out or spoils one thing: the entry has no input, has no output at position 0,
// or has an output path without the expected prefix. setCurrentItem accepts the entry in all three
// cases, and the failure shows only after onConvert, as a stop with the error flag, a log text and
// the entry's error state. A caller waiting for the stop therefore never hangs.
void TestCxTranscoder::outputsThatCannotStartStillStop()
{
    QFETCH(QString, fault);
    RecordEntry* entry = addEntry(QStringLiteral("broken"));
    if (fault != QLatin1String("inputs"))
        entry->inputs.push_back(inputFor(fixture(QStringLiteral("h264_aac.mp4"))));
    COOutput o = output(QStringLiteral("broken.mp4"));
    if (fault == QLatin1String("task"))
        mgSetText(o.path, QByteArray("/no/prefix.mp4"));
    if (fault != QLatin1String("output"))
        entry->outputs.push_back(o);
    Reports reports(m_driver.get());
    QVERIFY(m_driver->setCurrentItem(indexOf(entry), 0));
    m_driver->onConvert();
    QVERIFY(reports.stops.isEmpty()); // never from inside the call
    QVERIFY(reports.waitForStops(1, 5000));
    QCOMPARE(reports.stops, (QList<QPair<bool, bool>> { { true, false } }));
    QVERIFY(!reports.log.isEmpty());
    QCOMPARE(entry->states.last(), int(CxVideoModelItem::State_Error));
    // Waits a little longer to show that a failed start is reported once and not twice.
    QTest::qWait(50);
    QCOMPARE(reports.stops.size(), 1);

    // The next output starts afresh.
    RecordEntry* good = addEntry(QStringLiteral("good"));
    good->inputs.push_back(inputFor(fixture(QStringLiteral("h264_aac.mp4"))));
    good->outputs.push_back(output(QStringLiteral("good.mp4")));
    QVERIFY(m_driver->setCurrentItem(indexOf(good), 0));
    m_driver->onConvert();
    QVERIFY(reports.waitForStops(2));
    QCOMPARE(reports.stops.last(), qMakePair(false, false));
}

// Runs one output through pause and continue to a normal end, then cancels a second one, and
// compares the reports with the states set on the entry.
void TestCxTranscoder::pausesAndCancels()
{
    RecordEntry* entry = addEntry(QStringLiteral("long"));
    entry->inputs.push_back(inputFor(fixture(QStringLiteral("h264_720p.mp4"))));
    entry->outputs.push_back(output(QStringLiteral("paused.mp4")));
    entry->outputs.push_back(output(QStringLiteral("canceled.mp4")));
    Reports reports(m_driver.get());
    QVERIFY(m_driver->setCurrentItem(indexOf(entry), 0));
    m_driver->onConvert();
    m_driver->onPause();
    // The pause is asked for right after the start and reported later from the event loop, so the
    // test waits until both reports are in before it compares them.
    QTRY_COMPARE_WITH_TIMEOUT(reports.order.size(), 2, 10000);
    QCOMPARE(reports.order, (QStringList { QStringLiteral("started"), QStringLiteral("paused") }));
    m_driver->onContinue();
    QVERIFY(reports.waitForStops(1));
    // Continuing is reported as a second "started", not by a signal of its own, so a listener must
    // expect more than one start for an output.
    QCOMPARE(reports.order, (QStringList { QStringLiteral("started"), QStringLiteral("paused"),
                                           QStringLiteral("started"), QStringLiteral("stopped") }));
    // The states follow the reports one for one: 2 started, 3 paused, 2 started again, 4 finished.
    QCOMPARE(entry->states, (QList<int> { 2, 3, 2, 4 }));

    QVERIFY(m_driver->setCurrentItem(indexOf(entry), 1));
    m_driver->onConvert();
    m_driver->onCancel();
    QVERIFY(reports.waitForStops(2));
    QCOMPARE(reports.stops.last(), qMakePair(false, true));
    // A cancel leaves the entry in the finished state and not in the error state; only the second
    // flag of the stop tells the two endings apart.
    QCOMPARE(entry->states.last(), int(CxVideoModelItem::State_Finish));
    QVERIFY(!QFile::exists(m_out->filePath(QStringLiteral("canceled.mp4"))));
    // The full listing of the folder also shows that the canceled output left no partial or
    // temporary file.
    QCOMPARE(filesIn(m_out->path()), QStringList { QStringLiteral("paused.mp4") });
    // Without a converter the commands do nothing.
    m_driver->onPause();
    m_driver->onContinue();
    m_driver->onCancel();
    QTest::qWait(50);
    QCOMPARE(reports.stops.size(), 2);
}

void TestCxTranscoder::switchesThePreview()
{
    // Before any conversion only the page changes.
    m_driver->showPreview(false);
    QCOMPARE(pages()->currentIndex(), 1);
    m_driver->showPreview(true);
    QCOMPARE(pages()->currentIndex(), 0);
    // The argument works the other way round from showPreview: true brings up the black page,
    // false the preview.
    m_driver->showAudioPriview(true);
    QCOMPARE(pages()->currentIndex(), 1);
    m_driver->showAudioPriview(false);
    QCOMPARE(pages()->currentIndex(), 0);

    RecordEntry* entry = addEntry(QStringLiteral("pictures"));
    entry->inputs.push_back(inputFor(fixture(QStringLiteral("h264_720p.mp4"))));
    entry->outputs.push_back(output(QStringLiteral("shown.mp4")));
    entry->outputs.push_back(output(QStringLiteral("hidden.mp4")));
    Reports reports(m_driver.get());
    QVERIFY(m_driver->setCurrentItem(indexOf(entry), 0));
    QVERIFY(!viewer()->hasVideo());
    m_driver->onConvert();
    QVERIFY(reports.waitForStops(1));
    // The last picture stays in the viewer after the stop.
    QVERIFY(viewer()->hasVideo());

    // Hidden during the conversion: pictures stop, and saying it twice does not bring them back.
    QVERIFY(m_driver->setCurrentItem(indexOf(entry), 1));
    // Choosing the next output clears the picture of the one before. The check at the end depends
    // on this, as an old picture would look like one that came in while hidden.
    QVERIFY(!viewer()->hasVideo());
    m_driver->onConvert();
    m_driver->showPreview(false);
    m_driver->showPreview(false);
    QCOMPARE(pages()->currentIndex(), 1);
    QVERIFY(reports.waitForStops(2));
    QCOMPARE(reports.stops.last(), qMakePair(false, false));
    QVERIFY(!viewer()->hasVideo());
}

// Takes the entry out of the list and deletes it while its output is paused, then lets the
// conversion go on. It must still end with a normal stop, without touching the deleted entry.
void TestCxTranscoder::survivesTheEntryLeavingTheList()
{
    RecordEntry* entry = addEntry(QStringLiteral("gone"));
    entry->inputs.push_back(inputFor(fixture(QStringLiteral("h264_720p.mp4"))));
    entry->outputs.push_back(output(QStringLiteral("gone.mp4")));
    Reports reports(m_driver.get());
    QVERIFY(m_driver->setCurrentItem(indexOf(entry), 0));
    m_driver->onConvert();
    m_driver->onPause();
    // Waiting for the pause report holds the conversion in the middle; otherwise it could finish
    // before the entry is removed.
    QTRY_COMPARE_WITH_TIMEOUT(reports.order.size(), 2, 10000);
    QVERIFY(m_model->rootItem()->removeItemNotify(entry));
    delete entry;
    // The driver drops its pointer by itself, without any call from the test, so callers of this
    // getter have to expect null.
    QCOMPARE(m_driver->getm_pCxVMItem(), nullptr);
    m_driver->onContinue();
    QVERIFY(reports.waitForStops(1));
    QCOMPARE(reports.stops.first(), qMakePair(false, false));
}

QTEST_MAIN(TestCxTranscoder)
#include "tst_cxtranscoder.moc"
