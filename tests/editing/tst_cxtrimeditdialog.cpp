// The segment editor over the real engine and list entries: its form, the
// rows it opens with, the segment commands and their button states, row
// thumbnails from preview frames, section play, the closing question, the
// new trim entry it builds and how that entry converts, and its log.
#include "closerule.h"
#include "convertfixture.h"
#include "cxtranscoder.h"
#include "cxtrimeditdialog.h"
#include "cxtrimitem.h"
#include "cxtrimmediaitem.h"
#include "cxtrimpiecewidget.h"
#include "cxvideoitem.h"
#include "cxvideomodel.h"
#include "cxvideomodelitemcontainer.h"
#include "ommodalscript.h"
#include "omresourcemgr.h"
#include "omautotimeeidt.h"
#include "omtrimseekingbar.h"
#include "omvideoviewer.h"

#include <QtTest>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

using namespace convtest;

namespace {

// Reaches the parts a test checks directly.
class Dialog : public CxTrimEditDialog
{
public:
    using CxTrimEditDialog::createNewPieceImpl;
    using CxTrimEditDialog::CxTrimEditDialog;
    using CxTrimEditDialog::engineVolume;
    using CxTrimEditDialog::isFrameUsableFor;
};

// Mean difference of two pictures per channel, 0..255.
double difference(const QImage& a, const QImage& b)
{
    // Both pictures are brought to one format and to 64 x 48 without keeping the aspect ratio, so
    // a small thumbnail can be compared with a full-size frame.
    const QImage x = a.convertToFormat(QImage::Format_RGB32).scaled(64, 48);
    const QImage y = b.convertToFormat(QImage::Format_RGB32).scaled(64, 48);
    double sum = 0;
    for (int j = 0; j < 48; ++j)
        for (int i = 0; i < 64; ++i) {
            const QRgb p = x.pixel(i, j), q = y.pixel(i, j);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    // Divides by pixels times three channels. Pictures that differ by 30 in red alone at every
    // pixel give 30 / 3 = 10.
    return sum / (64 * 48 * 3);
}

// Formats whole seconds the way the dialog's time labels show them: 7 gives "00:00:07". QTime
// wraps at midnight, so it is good for less than 24 hours.
QString hms(int s)
{
    return QTime(0, 0).addSecs(s).toString(QStringLiteral("hh:mm:ss"));
}

// Reads the name from the row's child label. The label must exist, as the pointer is used without
// a check.
QString nameOf(CxTrimPieceWidget* row)
{
    return row->findChild<QLabel*>(QStringLiteral("labelName"))->text();
}

} // namespace

// Each slot runs on the fresh model and output folder that init() makes. The helpers drive the
// dialog through its named child widgets, so renaming an object in the dialog breaks them.
class TestCxTrimEditDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void buildsItsForm();
    void opensOnAMediaEntry_data();
    void opensOnAMediaEntry();
    void opensOnATrimEntryOrASegment();
    void splitsAndSetsTheButtonStates();
    void newClipNeedsASecondOfMedia();
    void removesAndMovesRows();
    void rowThumbnailsAreFramesAtTheirStart();
    void aRowRemovedBeforeItsFrameTakesNone();
    void frameUsability_data();
    void frameUsability();
    void audioOnlySourcesTakeNoFrames();
    void sectionPlayStopsAtTheRowEnd();
    void aSourceThatCannotPlayIsNotRestarted();
    void asksBeforeClosingWithChanges();
    void closingAsksOnce_data();
    void closingAsksOnce();
    void modifiedAndResult();
    void keepsSegmentOutputsOnlyWithoutMerge();
    void buildsNothingForEntriesThatLeft();
    void threeSegmentsConvertApartAndMerged();
    void writesTheLogOnlyWithTheTestFolder();

private:
    CxVideoItem* addFile(const QString& name);
    // Gives null when the dialog can't be opened or its preview doesn't come up in time, so each
    // caller checks the result first. Pass false for waitForFrame when the source will never show
    // a picture.
    std::unique_ptr<Dialog> open(CxVideoModelItem* entry, bool waitForFrame = true);
    // Lists the rows from top to bottom, in the order of the layout.
    static QList<CxTrimPieceWidget*> rows(CxTrimEditDialog* d);
    static CxTrimPieceWidget* current(CxTrimEditDialog* d);
    static QToolButton* button(CxTrimEditDialog* d, const char* name)
    {
        return d->findChild<QToolButton*>(QLatin1String(name));
    }
    static QString label(CxTrimEditDialog* d, const char* name)
    {
        return d->findChild<QLabel*>(QLatin1String(name))->text();
    }
    // Null until the dialog has made its preview; open() waits for that before it hands the dialog
    // out.
    static QFFPreviewWrapper* preview(CxTrimEditDialog* d) { return d->findChild<QFFPreviewWrapper*>(); }
    // Asks the engine itself, not the time label, for the play position in whole seconds. Starting
    // from -1 means that a position left unwritten matches no second of the media.
    static int position(CxTrimEditDialog* d)
    {
        int s = -1;
        preview(d)->GetProgress(s);
        return s;
    }
    static bool seekTo(CxTrimEditDialog* d, int seconds);
    static void setRange(CxTrimPieceWidget* row, int start, int end);
    // Sections are start and end seconds, not start and length: { 4, 6 } is a segment of two
    // seconds. The entry is already in the model on return.
    CxTrimItem* makeTrimEntry(CxVideoItem* source, const QList<QPair<int, int>>& sections, bool merge);

    std::unique_ptr<QTemporaryDir> m_out;
    std::unique_ptr<CxVideoModel> m_model;
};

void TestCxTrimEditDialog::initTestCase()
{
    // The test folder is created and removed here: never the user's own.
    QStandardPaths::setTestModeEnabled(true);
}

void TestCxTrimEditDialog::init()
{
    // Message boxes are answered from a script, so no test hangs on a modal question. Clearing it
    // here lets a test count the logged questions from zero.
    OmModalScript::setEnabled(true);
    OmModalScript::clear();
    m_out = std::make_unique<QTemporaryDir>();
    m_model = std::make_unique<CxVideoModel>();
    // The list ends with a null pointer, and it is static so that the array outlives this call.
    static const char* const columns[] = { CxVideoModelItem::cxvideo_column_name, nullptr };
    m_model->setShownColumns(columns);
}

// The model goes before the folder its outputs were written to. The test output folder is removed
// too: once it exists a dialog writes its log there, which would spoil the first half of
// writesTheLogOnlyWithTheTestFolder().
void TestCxTrimEditDialog::cleanup()
{
    m_model.reset();
    m_out.reset();
    QDir(OmResourceMgr::instance()->testOutputDir()).removeRecursively();
}

CxVideoItem* TestCxTrimEditDialog::addFile(const QString& name)
{
    // The namespace has to be spelled out, because this member hides the helper of the same name.
    return convtest::addFile(m_model.get(), fixture(name));
}

// Opens the dialog in the order a caller must keep: volume, init() with the entry's index, then
// show. It then spins the event loop until the preview exists and, if asked, has delivered a
// picture.
std::unique_ptr<Dialog> TestCxTrimEditDialog::open(CxVideoModelItem* entry, bool waitForFrame)
{
    auto d = std::make_unique<Dialog>();
    // Sound on at 50 is the starting state that buildsItsForm() checks on the slider and the
    // speaker buttons.
    d->setPreviewVolume(true, 50);
    if (!d->init(m_model->itemIndex(entry, 0)))
        return nullptr;
    d->show();
    // The preview isn't relied on to exist right after show(), so the event loop gets up to five
    // seconds to bring it.
    if (!QTest::qWaitFor([&] { return preview(d.get()) != nullptr; }, 5000))
        return nullptr;
    // Waiting for the first picture puts the tests on a paused preview with a known position.
    // Without it a seek or a button check could run while the source is still opening.
    if (waitForFrame && !QTest::qWaitFor([&] { return d->findChild<OmVideoViewer*>()->hasVideo(); }, 10000))
        return nullptr;
    return d;
}

QList<CxTrimPieceWidget*> TestCxTrimEditDialog::rows(CxTrimEditDialog* d)
{
    QList<CxTrimPieceWidget*> list;
    // The layout is walked instead of using findChildren(), whose order follows the object tree
    // and not the place of a row in the list. Move up and Move down could not be checked with
    // that.
    QLayout* layout = d->findChild<QWidget*>(QStringLiteral("listContent"))->layout();
    // Layout items without a widget, such as a stretch, are skipped. The cast is unchecked, so the
    // layout may hold no widgets but rows.
    for (int i = 0; i < layout->count(); ++i)
        if (QWidget* w = layout->itemAt(i)->widget())
            list << static_cast<CxTrimPieceWidget*>(w);
    return list;
}

// Finds the row by the dynamic property "currentSel" being "1". The result is null while no row is
// marked, which is why tests wait on it after opening.
CxTrimPieceWidget* TestCxTrimEditDialog::current(CxTrimEditDialog* d)
{
    for (CxTrimPieceWidget* row : rows(d))
        if (row->property("currentSel").toString() == QLatin1String("1"))
            return row;
    return nullptr;
}

bool TestCxTrimEditDialog::seekTo(CxTrimEditDialog* d, int seconds)
{
    // As the user: a click on the bar's groove.
    auto* bar = d->findChild<OmTrimSeekingBar*>(QStringLiteral("trimSeekingBar"));
    // The bar itself says which x belongs to the second, so the click lands right at whatever
    // width the bar has.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->positionForValue(seconds), 6));
    // The seek is answered later by the engine, so this waits until the position is exactly the
    // second asked for and gives false after ten seconds.
    return QTest::qWaitFor([&] { return position(d) == seconds; }, 10000);
}

void TestCxTrimEditDialog::setRange(CxTrimPieceWidget* row, int start, int end)
{
    // The end goes first, so a range that moves later, such as 4-6 to 7-9, never has its start
    // past its end between the two calls.
    row->findChild<OmAutoTimeEidt*>(QStringLiteral("tmTrimEnd"))->setSeconds(end);
    row->findChild<OmAutoTimeEidt*>(QStringLiteral("tmTrimStart"))->setSeconds(start);
}

CxTrimItem* TestCxTrimEditDialog::makeTrimEntry(CxVideoItem* source, const QList<QPair<int, int>>& sections,
                                                bool merge)
{
    // Builds the entry without the dialog: the clip takes its source and merge flag, then each
    // segment gets the clip as its parent and its own range.
    auto* clip = new CxTrimItem(m_model.get(), nullptr);
    clip->initFromMediaItem(source, merge, QModelIndex());
    for (const auto& section : sections) {
        auto* segment = new CxTrimMediaItem(m_model.get(), clip);
        segment->setParentItem(clip);
        segment->initFromMediaItem(source, section.first, section.second, QModelIndex());
        clip->appendItem(segment);
    }
    // Appended only when all segments are in, so the model takes in a complete entry.
    m_model->appendTrimItem(clip);
    return clip;
}

void TestCxTrimEditDialog::buildsItsForm()
{
    CxVideoItem* entry = addFile(QStringLiteral("long_small.mp4"));
    QVERIFY(entry);
    auto d = open(entry);
    QVERIFY(d);
    QCOMPARE(d->windowTitle(), QStringLiteral("Clip"));
    const QList<QPair<const char*, const char*>> tips = {
        { "btnPlay", "Play" }, { "btnPause", "Pause" }, { "btnStepFrame", "Step frame" }, { "btnPlayTrim", "Play section" }, { "btnStop", "Stop" }, { "btnTrimStart", "Set start point" }, { "btnTrimEnd", "Set end point" }, { "btnPieceNew2", "New clip" }, { "btnPieceSplit", "Split" }, { "btnSpeakerOn", "Mute" }, { "btnSpeakerOff", "Enable sound" }, { "btnPieceNew", "New clip" }, { "btnPieceRemove", "Remove" }, { "btnPieceMoveUp", "Move up" }, { "btnPieceMoveDown", "Move down" }
    };
    for (const auto& tip : tips) {
        QToolButton* b = button(d.get(), tip.first);
        QVERIFY2(b, tip.first);
        QCOMPARE(b->toolTip(), QLatin1String(tip.second));
    }
    // Looked up as QFrame, so a part that is there under its name but is a plain widget fails as
    // well.
    for (const char* frame : { "omDialogExClient", "frmPreview", "frmOrgVideo", "frmPlayControls",
                               "frmSeekBarBackGround", "frmControlPanel", "frmTrimListContainer",
                               "frmTrimPieceControlBar", "frmTrimPieceListContainer", "frmTrimEditBottomBackGround" })
        QVERIFY2(d->findChild<QFrame*>(QLatin1String(frame)), frame);
    QVERIFY(d->findChild<QWidget*>(QStringLiteral("frmTrimPieceList")));
    QCOMPARE(d->findChild<QCheckBox*>(QStringLiteral("chkMerge"))->text(), QStringLiteral("Merge into one file"));
    QVERIFY(!d->findChild<QCheckBox*>(QStringLiteral("chkMerge"))->isChecked());
    QVERIFY(d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")));
    // The preview is paused and the sound is on, so the buttons for the opposite case, Pause and
    // Enable sound, are hidden.
    QVERIFY(!button(d.get(), "btnPause")->isVisible());
    QVERIFY(!button(d.get(), "btnSpeakerOff")->isVisible());
    QVERIFY(button(d.get(), "btnStepFrame")->isEnabled());
    // Paused on the first picture: a section can be played from there.
    QTRY_VERIFY(button(d.get(), "btnPlayTrim")->isEnabled());
    // A dialog without init() has no source, which shows the state of Stop before anything could
    // play.
    Dialog fresh;
    QVERIFY(!button(&fresh, "btnStop")->isEnabled());
    QCOMPARE(label(d.get(), "labelTotalTime"), QStringLiteral("00:00:10"));
    QCOMPARE(d->findChild<QSlider*>(QStringLiteral("previewVolume"))->toolTip(), QStringLiteral("50%"));

    // Sound and volume go back to the caller.
    button(d.get(), "btnSpeakerOn")->click();
    // previewVolume() returns whether the sound is on and writes the slider value. Mute therefore
    // gives false but still 50, while the engine is set to 0, and the old volume is there again
    // when the sound comes back.
    int volume = 0;
    QVERIFY(!d->previewVolume(volume));
    QCOMPARE(volume, 50);
    QCOMPARE(d->engineVolume(), 0);
    button(d.get(), "btnSpeakerOff")->click();
    d->findChild<QSlider*>(QStringLiteral("previewVolume"))->setValue(33);
    QVERIFY(d->previewVolume(volume));
    QCOMPARE(volume, 33);
    // The engine has a scale of its own: 33 on the slider arrives there as 84.
    QCOMPARE(d->engineVolume(), 84);
    QCOMPARE(d->findChild<QSlider*>(QStringLiteral("previewVolume"))->toolTip(), QStringLiteral("33%"));
}

void TestCxTrimEditDialog::opensOnAMediaEntry_data()
{
    // The first two columns go into the entry's input record in seconds; the others are what the
    // single row and the info label must show for them.
    QTest::addColumn<double>("trimStart");
    QTest::addColumn<double>("trimLength");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("info");
    // The end is 2.7 + 4.6 = 7.3, cut to 7, and the start 2.7 is cut to 2, which makes 5 seconds.
    // Cutting the length to 4 first would wrongly end the row at 6.
    QTest::newRow("both truncated apart") << 2.7 << 4.6 << 2 << 7 << "1 Segment(s) / Total Duration 00:00:05";
    QTest::newRow("untrimmed: the whole media") << 0.0 << 0.0 << 0 << 10 << "1 Segment(s) / Total Duration 00:00:10";
    // Here 3.0 + 0.2 = 3.2 would be cut to 3 and leave an empty row. The row runs to the end of
    // the media instead: 3 to 10, 7 seconds.
    QTest::newRow("untrimmed after a start") << 3.0 << 0.2 << 3 << 10 << "1 Segment(s) / Total Duration 00:00:07";
}

void TestCxTrimEditDialog::opensOnAMediaEntry()
{
    QFETCH(double, trimStart);
    QFETCH(double, trimLength);
    CxVideoItem* entry = addFile(QStringLiteral("long_small.mp4"));
    QVERIFY(entry);
    // The trim values must be in the record before the dialog opens, since the row is made from
    // them.
    entry->input()->trimStart = trimStart;
    entry->input()->trimLength = trimLength;
    auto d = open(entry);
    QVERIFY(d);
    QCOMPARE(rows(d.get()).size(), 1);
    CxTrimPieceWidget* row = rows(d.get()).first();
    QTEST(row->start(), "start");
    QTEST(row->end(), "end");
    QCOMPARE(row->total(), 10);
    QCOMPARE(nameOf(row), QStringLiteral("Segment 1"));
    // The mark for the current row is waited for, as it need not be set yet when the dialog comes
    // back from open().
    QTRY_COMPARE(current(d.get()), row);
    QTEST(label(d.get(), "labelPiecesInfo"), "info");
    QCOMPARE(label(d.get(), "labelTrimStart"), hms(row->start()));
    QCOMPARE(label(d.get(), "labelTrimEnd"), hms(row->end()));
    // A media entry is reported as the source and there is no trim entry;
    // opensOnATrimEntryOrASegment() checks the reverse. This is what tells an entry to be added
    // from one to be replaced.
    QCOMPARE(d->editSrcItem(), entry);
    QVERIFY(!d->editTrimItem());
    QCOMPARE(d->currentSelItemIndex(), 0);
    // The untouched row is no change, unless the caller asks without the range.
    QVERIFY(!d->isModified(true));
    QVERIFY(d->isModified(false));
    // The dialog's own copy: the entry's record is left alone.
    QCOMPARE(entry->input()->trimStart, trimStart);
}

void TestCxTrimEditDialog::opensOnATrimEntryOrASegment()
{
    CxVideoItem* source = addFile(QStringLiteral("long_small.mp4"));
    QVERIFY(source);
    // Three sections of two seconds each, which gives the total of 00:00:06 below. The gaps
    // between them are not counted.
    CxTrimItem* clip = makeTrimEntry(source, { { 1, 3 }, { 4, 6 }, { 7, 9 } }, true);
    {
        auto d = open(clip);
        QVERIFY(d);
        QCOMPARE(rows(d.get()).size(), 3);
        QTRY_COMPARE(current(d.get()), rows(d.get()).first());
        QCOMPARE(rows(d.get()).at(1)->start(), 4);
        QCOMPARE(rows(d.get()).at(1)->end(), 6);
        // A row keeps the segment it was loaded from. A new entry can then take over that
        // segment's output, as keepsSegmentOutputsOnlyWithoutMerge() shows.
        QCOMPARE(rows(d.get()).at(1)->segment(), clip->item(1));
        QVERIFY(rows(d.get()).at(1)->isFrame());
        QVERIFY(d->findChild<QCheckBox*>(QStringLiteral("chkMerge"))->isChecked());
        QCOMPARE(d->editTrimItem(), clip);
        QVERIFY(!d->editSrcItem());
        QCOMPARE(label(d.get(), "labelPiecesInfo"), QStringLiteral("3 Segment(s) / Total Duration 00:00:06"));
        // Nothing changed: OK builds nothing.
        QVERIFY(!d->isModified(false));
        QVERIFY(!d->isModified(true));
    }
    // Opening on a segment loads all rows of its parent entry and makes the row of that segment
    // current: index 2, starting at second 7.
    auto d = open(clip->item(2));
    QVERIFY(d);
    QTRY_COMPARE(current(d.get()), rows(d.get()).at(2));
    QCOMPARE(d->currentSelItemIndex(), 2);
    QCOMPARE(label(d.get(), "labelTrimStart"), QStringLiteral("00:00:07"));
}

void TestCxTrimEditDialog::splitsAndSetsTheButtonStates()
{
    CxVideoItem* entry = addFile(QStringLiteral("long_small.mp4"));
    QVERIFY(entry);
    auto d = open(entry);
    QVERIFY(d);
    QTRY_VERIFY(current(d.get()));
    CxTrimPieceWidget* row = current(d.get());
    // A row of 2-4 has just one whole second inside, 3, where a split leaves 2-3 and 3-4. At 2 or
    // 4 one part would be empty.
    setRange(row, 2, 4);
    QCOMPARE(row->start(), 2);
    QCOMPARE(row->end(), 4);
    QCOMPARE(label(d.get(), "labelTrimEnd"), QStringLiteral("00:00:04"));
    // Split needs a second on both sides.
    const QList<QPair<int, bool>> cases = { { 3, true }, { 2, false }, { 4, false } };
    for (const auto& c : cases) {
        QVERIFY(seekTo(d.get(), c.first));
        // The buttons follow the preview's progress report, which may come after the position has
        // changed, so their state is waited for.
        QTRY_COMPARE(button(d.get(), "btnPieceSplit")->isEnabled(), c.second);
    }
    // At the start neither Set button moves anything; inside both do.
    QVERIFY(seekTo(d.get(), 2));
    // At 2 the start is there already, and an end at 2 would leave the row empty. At 3 either
    // button still leaves one second.
    QTRY_VERIFY(!button(d.get(), "btnTrimStart")->isEnabled());
    QVERIFY(!button(d.get(), "btnTrimEnd")->isEnabled());
    QVERIFY(seekTo(d.get(), 3));
    QTRY_VERIFY(button(d.get(), "btnTrimStart")->isEnabled());
    QVERIFY(button(d.get(), "btnTrimEnd")->isEnabled());

    // The row is widened so that the split at 5 also shows that its old end, 8, is not carried
    // over to the new part.
    setRange(row, 2, 8);
    QVERIFY(seekTo(d.get(), 5));
    QTRY_VERIFY(button(d.get(), "btnPieceSplit")->isEnabled());
    button(d.get(), "btnPieceSplit")->click();
    QList<CxTrimPieceWidget*> list = rows(d.get());
    QCOMPARE(list.size(), 2);
    QCOMPARE(qMakePair(list[0]->start(), list[0]->end()), qMakePair(2, 5));
    // The new part runs to the end of the media, not to the old end.
    QCOMPARE(qMakePair(list[1]->start(), list[1]->end()), qMakePair(5, 10));
    QCOMPARE(current(d.get()), list[1]);
    QCOMPARE(nameOf(list[1]), QStringLiteral("Segment 2"));
    // The parts 2-5 and 5-10 add up to 3 + 5 = 8 seconds.
    QCOMPARE(label(d.get(), "labelPiecesInfo"), QStringLiteral("2 Segment(s) / Total Duration 00:00:08"));

    // Set start and end points from the play position.
    QVERIFY(seekTo(d.get(), 7));
    QTRY_VERIFY(button(d.get(), "btnTrimEnd")->isEnabled());
    // The new row is current, so both Set buttons act on it: 5-10 becomes 5-7 here and 6-7 after
    // the start is set.
    button(d.get(), "btnTrimEnd")->click();
    QCOMPARE(list[1]->end(), 7);
    QVERIFY(seekTo(d.get(), 6));
    QTRY_VERIFY(button(d.get(), "btnTrimStart")->isEnabled());
    button(d.get(), "btnTrimStart")->click();
    QCOMPARE(list[1]->start(), 6);
    auto* bar = d->findChild<OmTrimSeekingBar*>(QStringLiteral("trimSeekingBar"));
    // The bar's markers show the range of the current row and have to follow when the buttons
    // change it.
    QCOMPARE(qMakePair(bar->trimStart(), bar->trimEnd()), qMakePair(6, 7));
    // 2-5 and 6-7 add up to 3 + 1 = 4 seconds.
    QCOMPARE(label(d.get(), "labelPiecesInfo"), QStringLiteral("2 Segment(s) / Total Duration 00:00:04"));
}

void TestCxTrimEditDialog::newClipNeedsASecondOfMedia()
{
    CxVideoItem* entry = addFile(QStringLiteral("long_small.mp4"));
    QVERIFY(entry);
    auto d = open(entry);
    QVERIFY(d);
    QTRY_VERIFY(current(d.get()));
    // Closer than a second to the end a row would be empty.
    d->createNewPieceImpl(10);
    QCOMPARE(rows(d.get()).size(), 1);
    // The media lasts 10 seconds, so 9 is the last start that still gives a row of one second,
    // 9-10.
    d->createNewPieceImpl(9);
    QCOMPARE(rows(d.get()).size(), 2);
    QCOMPARE(qMakePair(current(d.get())->start(), current(d.get())->end()), qMakePair(9, 10));
    for (CxTrimPieceWidget* row : rows(d.get()))
        QVERIFY(row->end() - row->start() >= 1);
}

void TestCxTrimEditDialog::removesAndMovesRows()
{
    CxVideoItem* entry = addFile(QStringLiteral("long_small.mp4"));
    QVERIFY(entry);
    auto d = open(entry);
    QVERIFY(d);
    QTRY_VERIFY(current(d.get()));
    // One row: Remove is off and the Delete key does nothing.
    QVERIFY(!button(d.get(), "btnPieceRemove")->isEnabled());
    QVERIFY(!button(d.get(), "btnPieceMoveUp")->isEnabled());
    // The key is sent as well as checking the button, because it is a second way to the same
    // command and must keep at least one row too.
    QTest::keyClick(d.get(), Qt::Key_Delete);
    QCOMPARE(rows(d.get()).size(), 1);

    // Each new row runs from the play position to the end of the media, so the list becomes 0-10,
    // 3-10 and 6-10 with the newest row current.
    for (int p : { 3, 6 }) {
        QVERIFY(seekTo(d.get(), p));
        QTRY_VERIFY(button(d.get(), "btnPieceNew")->isEnabled());
        button(d.get(), "btnPieceNew")->click();
    }
    QList<CxTrimPieceWidget*> list = rows(d.get());
    QCOMPARE(list.size(), 3);
    QCOMPARE(list[2]->start(), 6);
    QCOMPARE(current(d.get()), list[2]);
    QVERIFY(button(d.get(), "btnPieceRemove")->isEnabled());
    QVERIFY(button(d.get(), "btnPieceMoveUp")->isEnabled());
    QVERIFY(!button(d.get(), "btnPieceMoveDown")->isEnabled());
    button(d.get(), "btnPieceMoveUp")->click();
    // The same widget is found at its new place: rows are moved, not made again, so pointers to
    // them stay good until the row is removed.
    QCOMPARE(rows(d.get()).at(1), list[2]);
    // Names count the places in the list and don't stick to a row: the third row becomes "Segment
    // 2" when it moves up.
    QCOMPARE(nameOf(list[2]), QStringLiteral("Segment 2"));
    QVERIFY(button(d.get(), "btnPieceMoveDown")->isEnabled());
    button(d.get(), "btnPieceMoveDown")->click();
    QCOMPARE(rows(d.get()).at(2), list[2]);

    // The last row removed: the one before it becomes current.
    QTest::keyClick(d.get(), Qt::Key_Delete);
    // From here on list[2] is a removed row, so only the first two pointers are used.
    QCOMPARE(rows(d.get()).size(), 2);
    QCOMPARE(current(d.get()), list[1]);
    // Any other: the one after it.
    QTest::mouseClick(list[0], Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(current(d.get()), list[0]);
    button(d.get(), "btnPieceRemove")->click();
    QCOMPARE(rows(d.get()), QList<CxTrimPieceWidget*> { list[1] });
    QCOMPARE(current(d.get()), list[1]);
    QCOMPARE(nameOf(list[1]), QStringLiteral("Segment 1"));
    // The row left over is 3-10, hence 7 seconds.
    QCOMPARE(label(d.get(), "labelPiecesInfo"), QStringLiteral("1 Segment(s) / Total Duration 00:00:07"));
    QVERIFY(!button(d.get(), "btnPieceRemove")->isEnabled());
}

void TestCxTrimEditDialog::rowThumbnailsAreFramesAtTheirStart()
{
    CxVideoItem* entry = addFile(QStringLiteral("long_small.mp4"));
    QVERIFY(entry);
    entry->input()->trimStart = 6;
    entry->input()->trimLength = 2;
    auto d = open(entry);
    QVERIFY(d);
    // The spy starts after open(), so a seek answered earlier isn't in it. The wait below
    // therefore looks at the row and not at the count.
    QSignalSpy seeks(preview(d.get()), &QFFPreviewWrapper::seekDone);
    CxTrimPieceWidget* first = rows(d.get()).first();
    // The row of a media entry shows a frame of its start once the seek is answered.
    QTRY_VERIFY_WITH_TIMEOUT(first->isFrame(), 10000);
    // Reference pictures are taken from the file at the row's start and at 0, where the preview
    // opens. A row that got the opening picture would be nearer to the second one.
    const QImage at6 = pictureAt(fixture(QStringLiteral("long_small.mp4")), 6.0);
    const QImage at0 = pictureAt(fixture(QStringLiteral("long_small.mp4")), 0.0);
    QVERIFY2(difference(first->thumbnail(), at6) < difference(first->thumbnail(), at0),
             qPrintable(QStringLiteral("%1 / %2").arg(difference(first->thumbnail(), at6)).arg(difference(first->thumbnail(), at0))));

    // A new row with the same start takes that frame without a seek.
    const int before = seeks.count();
    d->createNewPieceImpl(6);
    CxTrimPieceWidget* second = current(d.get());
    QVERIFY(second != first);
    QVERIFY(second->isFrame());
    QCOMPARE(second->thumbnail(), first->thumbnail());
    // A seek would be answered later, so the event loop runs for a moment before the count is held
    // to be unchanged.
    QTest::qWait(200);
    QCOMPARE(seeks.count(), before);

    // A start edited to 2 asks for the frame there.
    second->findChild<OmAutoTimeEidt*>(QStringLiteral("tmTrimStart"))->setSeconds(2);
    QTRY_VERIFY_WITH_TIMEOUT(seeks.count() > before, 10000);
    const QImage at2 = pictureAt(fixture(QStringLiteral("long_small.mp4")), 2.0);
    // The picture may reach the row after the seek is reported, so the comparison is repeated
    // until it holds. As above, it only has to be nearer to the right frame, which leaves room for
    // scaling differences.
    QTRY_VERIFY_WITH_TIMEOUT(difference(second->thumbnail(), at2) < difference(second->thumbnail(), at6), 10000);
}

void TestCxTrimEditDialog::aRowRemovedBeforeItsFrameTakesNone()
{
    CxVideoItem* entry = addFile(QStringLiteral("long_small.mp4"));
    QVERIFY(entry);
    auto d = open(entry);
    QVERIFY(d);
    CxTrimPieceWidget* first = rows(d.get()).first();
    // The first row must have its own frame before it is remembered, or that late frame would look
    // like a wrongly placed one.
    QTRY_VERIFY_WITH_TIMEOUT(first->isFrame(), 10000);
    const QImage before = first->thumbnail();
    // A new row far from the picture on show asks for a frame and goes at once.
    d->createNewPieceImpl(7);
    QCOMPARE(rows(d.get()).size(), 2);
    // No event loop runs between making the row and this check, so the answer can't have come in
    // yet.
    QVERIFY(!current(d.get())->isFrame());
    button(d.get(), "btnPieceRemove")->click();
    QCOMPARE(rows(d.get()).size(), 1);
    // Leaves time for the answer to the seek that is still open. It must neither touch the removed
    // row nor end up on the one that is left.
    QTest::qWait(500);
    QCOMPARE(first->thumbnail(), before);

    // A language change names the rows anew.
    first->findChild<QLabel*>(QStringLiteral("labelName"))->setText(QStringLiteral("x"));
    // The label was overwritten by hand, so its right name can only come from the handling of this
    // event. sendEvent() delivers at once, and the result can be checked without waiting.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(d.get(), &change);
    QCOMPARE(nameOf(first), QStringLiteral("Segment 1"));
    QCOMPARE(d->windowTitle(), QStringLiteral("Clip"));
}

void TestCxTrimEditDialog::frameUsability_data()
{
    QTest::addColumn<bool>("hasFrame");
    QTest::addColumn<double>("frameTime");
    QTest::addColumn<double>("start");
    QTest::addColumn<bool>("usable");
    // A frame may lie a little before the start: 11.0 - 10.85 = 0.15 seconds is accepted and 0.25
    // is not, so the limit lies between these two.
    QTest::newRow("0.15 s early") << true << 10.85 << 11.0 << true;
    QTest::newRow("0.25 s early") << true << 10.75 << 11.0 << false;
    // A later frame is not refused for its distance: 39 seconds after the start still counts as
    // usable.
    QTest::newRow("later") << true << 50.0 << 11.0 << true;
    QTest::newRow("no frame yet") << false << -1.0 << 0.0 << false;
}

void TestCxTrimEditDialog::frameUsability()
{
    QFETCH(bool, hasFrame);
    QFETCH(double, frameTime);
    QFETCH(double, start);
    // Called on the class without a dialog, as the answer depends on the three values alone.
    QTEST(Dialog::isFrameUsableFor(hasFrame, frameTime, start), "usable");
}

void TestCxTrimEditDialog::audioOnlySourcesTakeNoFrames()
{
    CxVideoItem* entry = addFile(QStringLiteral("tone.mp3"));
    QVERIFY(entry);
    // No video picture will come from this source, so waiting for one would only run into the
    // timeout and give null.
    auto d = open(entry, false);
    QVERIFY(d);
    QSignalSpy seeks(preview(d.get()), &QFFPreviewWrapper::seekDone);
    QTRY_VERIFY(current(d.get()));
    QVERIFY(!button(d.get(), "btnStepFrame")->isEnabled());
    QVERIFY(d->findChild<OmVideoViewer*>()->isShowStaticPicture());
    // The row shows the model's picture for audio, and isFrame() below stays false for it.
    QCOMPARE(rows(d.get()).first()->thumbnail(), m_model->imgThumbAudioImage());
    d->createNewPieceImpl(1);
    CxTrimPieceWidget* row = current(d.get());
    QCOMPARE(row->start(), 1);
    QCOMPARE(row->thumbnail(), m_model->imgThumbAudioImage());
    QVERIFY(!row->isFrame());
    // On a video row an edited start asks for a new frame. Here the edit and the play after it
    // must leave the seek count at 0.
    row->findChild<OmAutoTimeEidt*>(QStringLiteral("tmTrimStart"))->setSeconds(0);
    button(d.get(), "btnPlay")->click();
    QTest::qWait(500);
    QCOMPARE(seeks.count(), 0);
    QVERIFY(d->findChild<OmVideoViewer*>()->isShowStaticPicture());
}

void TestCxTrimEditDialog::sectionPlayStopsAtTheRowEnd()
{
    CxVideoItem* entry = addFile(QStringLiteral("long_small.mp4"));
    QVERIFY(entry);
    auto d = open(entry);
    QVERIFY(d);
    QTRY_VERIFY(current(d.get()));
    setRange(current(d.get()), 2, 4);
    // Both spies are set before the play starts, so no stop or progress step is missed. The
    // preview object lives on after a stop, which lets the same spy count the second one below.
    QSignalSpy stops(preview(d.get()), &QFFPreviewWrapper::previewStopped);
    QSignalSpy progress(preview(d.get()), &QFFPreviewWrapper::progressChanged);
    QTRY_VERIFY(button(d.get(), "btnPlayTrim")->isEnabled());
    button(d.get(), "btnPlayTrim")->click();
    // New clip and Split are off while a section plays and come back after the stop.
    QVERIFY(!button(d.get(), "btnPieceNew")->isEnabled());
    QVERIFY(!button(d.get(), "btnPieceSplit")->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(stops.count() == 1, 15000);
    QCOMPARE(stops.first().first().toBool(), false);
    int last = 0;
    for (const auto& p : progress)
        last = qMax(last, p.first().toInt());
    // The greatest second reported shows where play ended: it must reach the row's end, 4, and may
    // run over by one second at most, since progress comes in whole seconds.
    QVERIFY2(last >= 4 && last <= 5, qPrintable(QString::number(last)));
    // A stop brings back the paused first picture, the display at 0.
    QTRY_COMPARE(label(d.get(), "labelCurrentTime"), QStringLiteral("00:00:00"));
    QTRY_COMPARE(preview(d.get())->cxPreviewState(), QFFPreviewWrapper::PreviewPaused);
    QVERIFY(button(d.get(), "btnPieceNew")->isEnabled());
    QVERIFY(button(d.get(), "btnPlayTrim")->isEnabled());

    // Another row made current stops the section play.
    d->createNewPieceImpl(6);
    QTest::mouseClick(rows(d.get()).first(), Qt::LeftButton, {}, QPoint(2, 2));
    QTRY_VERIFY(button(d.get(), "btnPlayTrim")->isEnabled());
    button(d.get(), "btnPlayTrim")->click();
    // Play must really have begun before the other row is clicked, otherwise there would be
    // nothing to stop and the second stop would not come.
    QTRY_COMPARE(preview(d.get())->cxPreviewState(), QFFPreviewWrapper::PreviewPlaying);
    QTest::mouseClick(rows(d.get()).last(), Qt::LeftButton, {}, QPoint(2, 2));
    QTRY_VERIFY_WITH_TIMEOUT(stops.count() == 2, 5000);
}

void TestCxTrimEditDialog::aSourceThatCannotPlayIsNotRestarted()
{
    CxVideoItem* entry = addFile(QStringLiteral("h264_aac.mp4"));
    QVERIFY(entry);
    // The entry is made from a good file, so its media details are filled in. Its path is then
    // pointed at a copy that is deleted, which makes only the opening for play fail.
    const QString gone = m_out->filePath(QStringLiteral("gone.mp4"));
    QVERIFY(QFile::copy(fixture(QStringLiteral("h264_aac.mp4")), gone));
    const QByteArray address = "ufile:" + gone.toUtf8();
    // The size plus one also copies the zero that ends a QByteArray's data, so nothing of the
    // longer old path can show behind the new one.
    std::memcpy(entry->input()->path, address.constData(), size_t(address.size()) + 1);
    QVERIFY(QFile::remove(gone));
    auto d = open(entry, false);
    QVERIFY(d);
    // The first attempt may have stopped before the spy was set, so none or one stop is right
    // here.
    QSignalSpy stops(preview(d.get()), &QFFPreviewWrapper::previewStopped);
    QTest::qWait(500);
    // At most the stop of the first attempt, never a loop of restarts.
    QVERIFY2(stops.count() <= 1, qPrintable(QString::number(stops.count())));
    QVERIFY(button(d.get(), "btnPlay")->isEnabled());
    QVERIFY(d->findChild<OmVideoViewer*>()->isShowStaticPicture());
    // Play tries again and may add one more stop, hence the limit of 2 below.
    button(d.get(), "btnPlay")->click();
    QTest::qWait(300);
    QVERIFY2(stops.count() <= 2, qPrintable(QString::number(stops.count())));
}

void TestCxTrimEditDialog::asksBeforeClosingWithChanges()
{
    CxVideoItem* entry = addFile(QStringLiteral("long_small.mp4"));
    QVERIFY(entry);
    {
        // Nothing changed: Cancel closes without a question.
        auto d = open(entry);
        QVERIFY(d);
        // With no change the dialog closes inside click(), and the empty log proves that no
        // question came up.
        d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(d->result(), int(QDialog::Rejected));
        QVERIFY(!d->isVisible());
        QVERIFY(OmModalScript::log().isEmpty());
    }
    auto d = open(entry);
    QVERIFY(d);
    // Switching the merge option is enough to count as a change, without touching a row.
    d->findChild<QCheckBox*>(QStringLiteral("chkMerge"))->setChecked(true);
    // The answer is queued before the key is sent, because the question is asked and answered
    // inside that call.
    OmModalScript::pushButton(QMessageBox::Cancel);
    QTest::keyClick(d.get(), Qt::Key_Escape);
    QVERIFY(d->isVisible());
    QCOMPARE(OmModalScript::log().size(), 1);
    QCOMPARE(OmModalScript::log().first().kind, QStringLiteral("question"));
    QCOMPARE(OmModalScript::log().first().title, QStringLiteral("Clip"));
    QCOMPARE(OmModalScript::log().first().text, QStringLiteral("You have changed some settings, do you want to save?"));
    QCOMPARE(OmModalScript::log().first().buttons, int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel));
    // Closing the window, Cancel: it stays.
    OmModalScript::pushButton(QMessageBox::Cancel);
    d->close();
    QVERIFY(d->isVisible());
    OmModalScript::pushButton(QMessageBox::Yes);
    d->close();
    QVERIFY(!d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Accepted));
    // The change is still there when the dialog is shown again, so Cancel asks once more. No then
    // closes it as rejected and replaces the accepted result.
    d->show();
    OmModalScript::pushButton(QMessageBox::No);
    d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    QVERIFY(!d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Rejected));
}

void TestCxTrimEditDialog::closingAsksOnce_data()
{
    // The ways to close and the answers come from the shared close rule, so that this dialog is
    // held to the same table.
    closerule::addRows();
}

void TestCxTrimEditDialog::closingAsksOnce()
{
    QFETCH(int, way);
    QFETCH(int, answer);
    CxVideoItem* entry = addFile(QStringLiteral("long_small.mp4"));
    QVERIFY(entry);
    auto d = open(entry);
    QVERIFY(d);
    d->findChild<QCheckBox*>(QStringLiteral("chkMerge"))->setChecked(true);
    // Compares the number of questions asked with 1. The Cancel button is handed over for those
    // ways of closing that need it.
    QCOMPARE(closerule::close(d.get(), way, QMessageBox::StandardButton(answer),
                              d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)),
             1);
    QCOMPARE(d->isVisible(), answer == QMessageBox::Cancel);
    // The result only says something once the dialog has closed: Yes accepts, and the other
    // closing answer, No, rejects.
    if (answer != QMessageBox::Cancel)
        QCOMPARE(d->result(), int(answer == QMessageBox::Yes ? QDialog::Accepted : QDialog::Rejected));
}

void TestCxTrimEditDialog::modifiedAndResult()
{
    CxVideoItem* source = addFile(QStringLiteral("long_small.mp4"));
    QVERIFY(source);
    CxTrimItem* clip = makeTrimEntry(source, { { 1, 3 }, { 4, 6 } }, false);
    auto d = open(clip);
    QVERIFY(d);
    QTRY_VERIFY(current(d.get()));
    // Only reordered: a change.
    button(d.get(), "btnPieceMoveDown")->click();
    QVERIFY(d->isModified(false));
    button(d.get(), "btnPieceMoveUp")->click();
    // Moving the row back restores the loaded order, and the dialog counts as unchanged again: it
    // compares with the entry and doesn't just remember that something was clicked.
    QVERIFY(!d->isModified(false));
    setRange(rows(d.get()).at(1), 5, 8);
    QVERIFY(d->isModified(false));

    CxVideoModelItem* made = nullptr;
    bool replaces = false;
    // A pointer that already holds an entry is refused, as is a null one, so that an entry is
    // never overwritten. Callers have to start with null.
    CxVideoModelItem* filled = source;
    QVERIFY(!d->createNewTrimItem(nullptr, replaces, QModelIndex()));
    QVERIFY(!d->createNewTrimItem(&filled, replaces, QModelIndex()));
    QVERIFY(d->createNewTrimItem(&made, replaces, QModelIndex()));
    // True because the dialog was opened on a trim entry, which the new one is meant to replace.
    // Opened on a media entry it gives false.
    QVERIFY(replaces);
    auto* trim = qobject_cast<CxTrimItem*>(made);
    QVERIFY(trim);
    // The built entry stays outside the model until the caller puts it in, here through
    // editTrimItem().
    QVERIFY(!m_model->isItemValid(trim));
    QCOMPARE(trim->itemCount(), 2);
    QCOMPARE(trim->item(1)->input()->trimStart, 5.0);
    // The record holds a length and not an end: 8 - 5 = 3.
    QCOMPARE(trim->item(1)->input()->trimLength, 3.0);
    QCOMPARE(trim->thumbnail(), m_model->imgThumbTrimImage());
    QVERIFY(m_model->editTrimItem(clip, trim));
    // The source is entry 0 and the clip was entry 1, so the new entry has taken the place of the
    // old one instead of being added at the end.
    QCOMPARE(m_model->rootItem()->item(1), trim);
    QCOMPARE(trim->item(0)->input()->trimStart, 1.0);
}

void TestCxTrimEditDialog::keepsSegmentOutputsOnlyWithoutMerge()
{
    CxVideoItem* source = addFile(QStringLiteral("long_small.mp4"));
    QVERIFY(source);
    for (bool mergeAfter : { false, true }) {
        CxTrimItem* clip = makeTrimEntry(source, { { 1, 3 } }, false);
        COOutput* own = clip->item(0)->output(0, false);
        QVERIFY(own);
        // An unusual size marks the output of this segment, so that it can be recognised in the
        // new entry.
        own->width = 176;
        own->height = 144;
        auto d = open(clip);
        QVERIFY(d);
        QTRY_VERIFY(current(d.get()));
        d->findChild<QCheckBox*>(QStringLiteral("chkMerge"))->setChecked(mergeAfter);
        d->createNewPieceImpl(5);
        CxVideoModelItem* made = nullptr;
        bool replaces = false;
        QVERIFY(d->createNewTrimItem(&made, replaces, QModelIndex()));
        // This entry is never given to a model, so the test has to delete it, also when a check
        // below fails.
        std::unique_ptr<CxVideoModelItem> owner(made);
        QCOMPARE(made->itemCount(), 2);
        auto* trim = static_cast<CxTrimItem*>(made);
        QCOMPARE(trim->isMergeIntoOne(), mergeAfter);
        QCOMPARE(trim->thumbnail(), mergeAfter ? m_model->imgThumbTrimMergeImage() : m_model->imgThumbTrimImage());
        if (!mergeAfter) {
            // The loaded segment keeps its output; the new one does not.
            QCOMPARE(made->item(0)->output(0, false)->width, 176);
            QVERIFY(made->item(1)->output(0, false)->width != 176);
        }
    }
}

void TestCxTrimEditDialog::buildsNothingForEntriesThatLeft()
{
    CxVideoItem* source = addFile(QStringLiteral("long_small.mp4"));
    QVERIFY(source);
    auto d = open(source);
    QVERIFY(d);
    CxVideoModelItem* next = nullptr;
    QVERIFY(m_model->removeIndexes({ m_model->itemIndex(source, 0) }, next));
    // Lets pending events run after the removal before the open dialog is asked for a result.
    QTest::qWait(10);
    CxVideoModelItem* made = nullptr;
    bool replaces = true;
    // The dialog has to notice that its entry has left the model. It builds nothing and leaves the
    // caller's pointer null.
    QVERIFY(!d->createNewTrimItem(&made, replaces, QModelIndex()));
    QVERIFY(!made);
}

void TestCxTrimEditDialog::threeSegmentsConvertApartAndMerged()
{
    CxVideoItem* source = addFile(QStringLiteral("long_small.mp4"));
    QVERIFY(source);
    for (bool merge : { false, true }) {
        auto d = open(source);
        QVERIFY(d);
        QTRY_VERIFY(current(d.get()));
        // Three sections through the dialog: 1-3, 4-7 and 8-9 seconds.
        setRange(current(d.get()), 1, 3);
        for (const QPair<int, int>& s : { qMakePair(4, 7), qMakePair(8, 9) }) {
            // The new row becomes current at once, so the setRange() after it changes that row and
            // not the one before.
            button(d.get(), "btnPieceNew")->click();
            setRange(current(d.get()), s.first, s.second);
        }
        // 1-3, 4-7 and 8-9 add up to 2 + 3 + 1 = 6 seconds.
        QCOMPARE(label(d.get(), "labelPiecesInfo"), QStringLiteral("3 Segment(s) / Total Duration 00:00:06"));
        d->findChild<QCheckBox*>(QStringLiteral("chkMerge"))->setChecked(merge);
        d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(d->result(), int(QDialog::Accepted));
        // The dialog is closed but still alive, and its rows can still be read. The new entry has
        // to be built before it is destroyed.
        QVERIFY(d->isModified(false));
        CxVideoModelItem* made = nullptr;
        bool replaces = true;
        QVERIFY(d->createNewTrimItem(&made, replaces, QModelIndex()));
        // Set to true above to show that the call writes it: a media entry keeps its place and the
        // trim entry is added beside it.
        QVERIFY(!replaces);
        // The dialog goes before the entry is used, which shows that the entry doesn't depend on
        // it.
        d.reset();
        QVERIFY(m_model->appendTrimItem(made));
        QCOMPARE(made->itemCount(), 3);

        CxTranscoder driver;
        driver.setConvertThreadCount(2);
        int stops = 0;
        bool failed = false;
        connect(&driver, &CxTranscoder::convertStopped, this, [&](bool error, bool) {
            ++stops;
            failed = failed || error;
        });
        // Merged, the sections make one file of 2 + 3 + 1 = 6 seconds; apart, each gives a file of
        // its own length.
        const QList<double> lengths = merge ? QList<double> { 6.0 } : QList<double> { 2.0, 3.0, 1.0 };
        QStringList files;
        for (int i = 0; i < lengths.size(); ++i) {
            // The merge flag is part of the name, so the second pass, "1-0.mp4", doesn't overwrite
            // "0-0.mp4" from the first.
            const QString file = m_out->filePath(QStringLiteral("%1-%2.mp4").arg(merge).arg(i));
            files << file;
            // A merged clip is converted through the output of the entry itself, otherwise each
            // segment through its own.
            CxVideoModelItem* target = merge ? made : made->item(i);
            *target->output(0, false) = outputFor(file);
            QVERIFY(driver.setCurrentItem(m_model->itemIndex(target, 0), 0));
            driver.onConvert();
            // One conversion has to stop before the driver gets the next item, so the count must
            // be i + 1 each time round.
            QTRY_VERIFY_WITH_TIMEOUT(stops == i + 1, 60000);
            QVERIFY(!failed);
        }
        for (int i = 0; i < lengths.size(); ++i) {
            const Probe p = ffprobe(files[i]);
            // Frames and audio packets don't end exactly on the cut, so the length may be off by
            // just under 0.2 seconds.
            QVERIFY2(p.ok && std::abs(p.duration - lengths[i]) < 0.2,
                     qPrintable(QStringLiteral("%1: %2 of %3").arg(files[i]).arg(p.duration).arg(lengths[i])));
            QVERIFY(p.hasVideo && p.hasAudio);
        }
    }
}

void TestCxTrimEditDialog::writesTheLogOnlyWithTheTestFolder()
{
    const QString dir = OmResourceMgr::instance()->testOutputDir();
    const QString log = QDir(dir).filePath(QStringLiteral("trim_log.txt"));
    CxVideoItem* entry = addFile(QStringLiteral("long_small.mp4"));
    QVERIFY(entry);
    {
        auto d = open(entry);
        QVERIFY(d);
    }
    // The first dialog ran without the folder, and opening it must create neither the folder's log
    // nor a reason for one.
    QVERIFY(!QFile::exists(log));
    // The folder alone switches the log on; no setting is changed between the two dialogs.
    QVERIFY(QDir().mkpath(dir));
    {
        auto d = open(entry);
        QVERIFY(d);
        // The preview's log lines arrive once it has opened the source.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(log).size() > 0, 10000);
    }
    // The log is still there after the dialog has gone; cleanup() removes it together with the
    // folder.
    QVERIFY(QFile::exists(log));
}

// Supplies main() with an application object and runs the slots. The moc file is included after it
// because the test class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestCxTrimEditDialog)
#include "tst_cxtrimeditdialog.moc"
