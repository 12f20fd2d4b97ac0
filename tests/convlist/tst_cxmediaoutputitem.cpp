/*
 * Checks an output from the moment a profile names it to the moment prepareConvert writes its
 * final path into the engine's record. Model and catalogue are new for each test and data row.
 * Dialogs are answered by functions queued beforehand, which run on the dialog once it opens; the
 * logs then tell how often and what was asked, and cleanup fails a test that leaves an answer
 * unused. Application settings and the product file belong to the whole process, so a test that
 * depends on them sets them first.
 */
#include "listfixture.h"

#include "cxmediaoutputitem.h"
#include "cxvideoitem.h"
#include "cxvideomodel.h"
#include "cxvideomodelitemcontainer.h"
#include "modallog.h"
#include "ommodalscript.h"
#include "omproductinfo.h"
#include "omsettings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

// Items answer for columns left out here as well: cellsAndCopies reads the resolution and the
// status straight from the output.
const char* const shownColumns[] = { CxVideoModelItem::cxvideo_column_name, CxVideoModelItem::cxvideo_column_profile,
                                     CxVideoModelItem::cxvideo_column_output, nullptr };

// An output whose engine reports the GPU support a test chooses.
class GpuOutput : public CxMediaOutputItem
{
public:
    using CxMediaOutputItem::CxMediaOutputItem;
    bool cuda = false;
    bool ati = false;

protected:
    // prepareConvert reaches these through virtual calls, so the switches can be tested on a
    // machine without such hardware.
    bool isCUDASystemSupported() const override { return cuda; }
    bool isATISystemSupported() const override { return ati; }
};

// Answers the overwrite question: "yes", "yes all", "no", "no all",
// "cancel" or "escape"; the question's text goes to questions.
OmModalScript::DialogAction answer(const QString& how, QStringList* questions)
{
    // The text is copied because the function runs later, when the dialog opens. The list stays
    // the caller's and has to live until then; null means the text isn't wanted.
    return [how, questions](QDialog* dialog) {
        if (questions)
            questions->append(dialog->findChild<QLabel*>(QStringLiteral("labelMessage"))->text());
        // Sent as a key and not as a click on Cancel, to test the other way of closing the dialog.
        if (how == QLatin1String("escape")) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        // Ticked before the button is clicked, because the click ends the dialog and the choice is
        // read from it.
        if (how.endsWith(QLatin1String(" all")))
            dialog->findChild<QCheckBox*>(QStringLiteral("chkApplyToFollowing"))->setChecked(true);
        // The start of the text picks the button, so "yes all" presses Yes and "no all" presses
        // No. Anything else presses Cancel.
        const QDialogButtonBox::StandardButton button = how.startsWith(QLatin1String("yes"))  ? QDialogButtonBox::Yes
                                                        : how.startsWith(QLatin1String("no")) ? QDialogButtonBox::No
                                                                                              : QDialogButtonBox::Cancel;
        dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(button)->click();
    };
}

// The tests compare this with plain totals, so they rely on the count starting at 0 after the
// clearing in init.
int questionsAsked()
{
    return modallog::dialogRuns(QStringLiteral("CxConvertFileOverwriteDlg"));
}

} // namespace

// The output of an entry: its name and record from a profile, its cells, and
// its preparation for a conversion: the overwrite question, free names, long
// paths, missing profiles and the GPU switches.
class TestCxMediaOutputItem : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void outputNames_data();
    void outputNames();
    void typedNamesAreKept();
    void typedNameTooLong_data();
    void typedNameTooLong();
    void namesAreUniqueInTheList();
    void namesFromALoaderThread();
    void recordFollowsTheProfile_data();
    void recordFollowsTheProfile();
    void ownerMayRefuse();
    void cellsAndCopies();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void counterStartsAgainFromTheStem();
    void choiceForAllFiles();
    void listedInputIsNeverReplaced();
    void pathTooLong_data();
    void pathTooLong();
    void missingProfile_data();
    void missingProfile();
    void gpuSwitches_data();
    void gpuSwitches();
    void noGpuSwitchesFromThisEngine();

private:
    // An entry for a file, named after it and listed.
    CxVideoItem* addEntry(const QString& path, const CxProfileItem* profile, int fps = 25);
    // With false unchecked outputs count too, so this is the first output whatever its check
    // state.
    CxMediaOutputItem* firstOutput(CxVideoModelItem* entry) const { return entry->outputItem(0, false); }
    void setProductParams(const QString& showCuda, const QString& showAti);

    std::unique_ptr<CxVideoModel> m_model;
    // Made anew by init, unlike a catalogue kept for the whole run, because tests change m_mp4 and
    // the data rows add the same profile ids again.
    std::unique_ptr<TestCatalogue> m_catalogue;
    CxProfileItem* m_mp4 = nullptr;
    // Kept for the whole run, since the environment variable goes on naming a file in here after
    // the test that set it.
    QTemporaryDir m_productDir;
};

void TestCxMediaOutputItem::init()
{
    OmModalScript::setEnabled(true);
    OmModalScript::clear();
    // The answers ending in " all" tick this check box, so the setting is put in place before each
    // test.
    OmSettings::instance()->setApplicationParam(QStringLiteral("Edit/OverwriteDlgShowApplyToFollowing"), true);
    // The catalogue is made before the model, which is handed a pointer to its profiles below.
    m_catalogue = std::make_unique<TestCatalogue>();
    m_mp4 = m_catalogue->add(100, QStringLiteral("MP4 Video"));
    m_model = std::make_unique<CxVideoModel>();
    m_model->setShownColumns(shownColumns);
    m_model->setProfileModel(&m_catalogue->model);
}

void TestCxMediaOutputItem::cleanup()
{
    // An answer left over means that a question expected by the test was never asked. For example,
    // "yes" queues two answers and needs two questions.
    QCOMPARE(OmModalScript::pendingDialogScripts(), 0);
    // The model still points to the catalogue's profiles, so it goes first.
    m_model.reset();
    m_catalogue.reset();
}

// The source has 640*480 pixels, 10 seconds and one audio stream, so audio profiles are accepted
// for it. Tests that need a silent source build their entry by hand.
CxVideoItem* TestCxMediaOutputItem::addEntry(const QString& path, const CxProfileItem* profile, int fps)
{
    auto* entry = new CxVideoItem(m_model.get(), nullptr);
    AVFileMediaInfo info = makeMediaInfo(10, 640, 480, { { 1, 2, "aac" } });
    // The rate of the source matters where a profile keeps it, as the rows of gpuSwitches with a
    // frame rate of -1 do.
    info.frame_rate_num = fps;
    entry->initFromMediaInfo(path, m_catalogue->index(profile), info, QImage(), false);
    m_model->rootItem()->insertItemNotify(entry, -1);
    return entry;
}

// Writes both switches into a product file and has it read again. An empty text gives a line
// without a value, which is how the row "ati hidden" turns the control off.
void TestCxMediaOutputItem::setProductParams(const QString& showCuda, const QString& showAti)
{
    const QString file = m_productDir.filePath(QStringLiteral("product.ini"));
    QVERIFY(touchFile(file, QStringLiteral("[Params]\nshowCUDAControls=%1\nshowATIControls=%2\n")
                                .arg(showCuda, showAti)
                                .toUtf8()));
    // Set before the reload, which has to find the new file through this variable.
    qputenv("TRANSCODER_PRODUCT_FILE", QFile::encodeName(file));
    QVERIFY(OmProductInfo::instance()->reload());
}

void TestCxMediaOutputItem::outputNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("baseName");

    // Forbidden characters are dropped, not replaced: "a/b:c?" loses three of them and leaves
    // "abc".
    QTest::newRow("separators and marks") << QStringLiteral("a/b:c?") << QStringLiteral("abc");
    QTest::newRow("every forbidden character") << QStringLiteral("x<y>|z*\"w\\v") << QStringLiteral("xyzwv");
    // When all characters are dropped, a fixed name stands in, so the base name is never empty.
    QTest::newRow("nothing left") << QStringLiteral("???") << QStringLiteral("output");
    QTest::newRow("dots stay") << QStringLiteral("My.Movie") << QStringLiteral("My.Movie");
}

void TestCxMediaOutputItem::outputNames()
{
    QFETCH(QString, name);
    QFETCH(QString, baseName);
    CxMediaOutputItem output(m_model.get(), nullptr);
    output.setOutputName(m_catalogue->index(m_mp4), name);
    QCOMPARE(output.outputBaseName(), baseName);
    // The cell shows the name with the extension but gives an editor the base name alone, so
    // typing can't change the extension.
    QCOMPARE(output.columnData(QString::fromLatin1(CxVideoModelItem::cxvideo_column_output), Qt::DisplayRole).toString(),
             baseName + QStringLiteral(".mp4"));
    QCOMPARE(output.columnData(QString::fromLatin1(CxVideoModelItem::cxvideo_column_output), Qt::EditRole).toString(),
             baseName);
}

void TestCxMediaOutputItem::typedNamesAreKept()
{
    CxVideoItem* taken = addEntry(QStringLiteral("/v/a/b.avi"), m_mp4);
    // A default name is cleaned and becomes "ab", so it doesn't clash with the "a/b" typed into
    // the other output below.
    firstOutput(taken)->setDefaultOutputName(QStringLiteral("a/b"));
    CxVideoItem* entry = addEntry(QStringLiteral("/v/clip.avi"), m_mp4);
    CxMediaOutputItem* output = firstOutput(entry);
    const QString key = QString::fromLatin1(CxVideoModelItem::cxvideo_column_output);

    // The user's own text is used as typed, only made unique.
    QVERIFY(output->setColumnData(key, QStringLiteral("a/b"), Qt::EditRole));
    QCOMPARE(output->outputBaseName(), QStringLiteral("a/b"));
    QVERIFY(output->isEditedByUser());
    // The other output holds "a/b" by now, so the same text typed here gets a number, with the
    // slash still kept.
    QVERIFY(firstOutput(taken)->setColumnData(key, QStringLiteral("a/b"), Qt::EditRole));
    QCOMPARE(firstOutput(taken)->outputBaseName(), QStringLiteral("a/b(1)"));
    // Typed a second time the name stays as it is: an output doesn't clash with itself.
    QVERIFY(output->setColumnData(key, QStringLiteral("a/b"), Qt::EditRole));
    QVERIFY(!output->setColumnData(QString::fromLatin1(CxVideoModelItem::cxvideo_column_profile), 1, Qt::EditRole));

    // A default name no longer replaces what the user typed.
    output->setDefaultOutputName(QStringLiteral("other"));
    QCOMPARE(output->outputBaseName(), QStringLiteral("a/b"));
}

void TestCxMediaOutputItem::typedNameTooLong_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    // With ".mp4" the file name may have 255 bytes.
    QTest::newRow("fits") << QString(251, QLatin1Char('x')) << true;
    QTest::newRow("a byte too many") << QString(252, QLatin1Char('x')) << false;
    // The limit counts UTF-8 bytes, not letters: 126 letters of 2 bytes are 252, and with the
    // extension 256.
    QTest::newRow("two-byte letters") << QString(126, QChar(0xe9)) << false;
    QTest::newRow("long nonsense") << QString(2000, QLatin1Char('y')) << false;
}

// A name too long for a file is refused as it is typed, with a word why.
void TestCxMediaOutputItem::typedNameTooLong()
{
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    CxMediaOutputItem* output = firstOutput(addEntry(QStringLiteral("/v/clip.avi"), m_mp4));
    const QString key = QString::fromLatin1(CxVideoModelItem::cxvideo_column_output);
    // Empties the log so that it holds only what the typing below causes.
    OmModalScript::clear();
    QCOMPARE(output->setColumnData(key, typed, Qt::EditRole), taken);
    // A refused name changes nothing: the output keeps "clip" and doesn't count as edited, so a
    // default name may still replace it.
    QCOMPARE(output->outputBaseName(), taken ? typed : QStringLiteral("clip"));
    QCOMPARE(output->isEditedByUser(), taken);
    const QList<OmModalScript::Entry> log = OmModalScript::log();
    QCOMPARE(log.size(), taken ? 0 : 1);
    if (!taken) {
        QCOMPARE(log.first().kind, QStringLiteral("warning"));
        QVERIFY(log.first().text.contains(QStringLiteral("too long for a file name")));
    }
}

void TestCxMediaOutputItem::namesAreUniqueInTheList()
{
    CxProfileItem* mkv = m_catalogue->add(101, QStringLiteral("MKV Video"), QStringLiteral(".mkv"), QStringLiteral("matroska"));
    CxVideoItem* first = addEntry(QStringLiteral("/x/clip.mp4"), m_mp4);
    CxVideoItem* second = addEntry(QStringLiteral("/y/clip.mp4"), m_mp4);
    CxVideoItem* third = addEntry(QStringLiteral("/z/clip.avi"), m_mp4);
    CxVideoItem* otherExtension = addEntry(QStringLiteral("/w/clip.mov"), mkv);
    // Names are compared with their extension. The second and third "clip.mp4" become clip(1) and
    // clip(2), while "clip.mkv" is free and needs no number.
    QCOMPARE(firstOutput(first)->outputBaseName(), QStringLiteral("clip"));
    QCOMPARE(firstOutput(second)->outputBaseName(), QStringLiteral("clip(1)"));
    QCOMPARE(firstOutput(third)->outputBaseName(), QStringLiteral("clip(2)"));
    QCOMPARE(firstOutput(otherExtension)->outputBaseName(), QStringLiteral("clip"));

    // A default name is unique like the others.
    firstOutput(third)->setDefaultOutputName(QStringLiteral("clip"));
    QCOMPARE(firstOutput(third)->outputBaseName(), QStringLiteral("clip(2)"));
    firstOutput(third)->setDefaultOutputName(QStringLiteral("new:name"));
    QCOMPARE(firstOutput(third)->outputBaseName(), QStringLiteral("newname"));
    // A default name isn't an edit, even when it replaces an earlier one.
    QVERIFY(!firstOutput(third)->isEditedByUser());
}

void TestCxMediaOutputItem::namesFromALoaderThread()
{
    CxVideoItem* listed = addEntry(QStringLiteral("/x/clip.mp4"), m_mp4);
    // A loader builds its entries away from the list, which it must not walk.
    QThread loader;
    CxVideoItem* loaded = nullptr;
    // started is sent from the new thread, while the QThread object itself lives in this one. The
    // direct connection makes the function run on the new thread; otherwise it would be queued for
    // this thread, which is blocked in wait below.
    QObject::connect(
        &loader, &QThread::started, &loader, [&] {
            // Made here so that the entry belongs to the loader's thread. It is then pushed to the
            // list's thread by the thread that owns it, as Qt requires.
            loaded = new CxVideoItem(m_model.get(), nullptr);
            loaded->initFromMediaInfo(QStringLiteral("/y/clip.mp4"), m_catalogue->index(m_mp4),
                                      makeMediaInfo(10, 640, 480), QImage(), false);
            loaded->moveToThread(QCoreApplication::instance()->thread());
            loader.quit();
        },
        Qt::DirectConnection);
    loader.start();
    // Once wait has returned the loader is finished, so the entry can be read without a lock.
    QVERIFY(loader.wait(10000));
    // The name is taken in the list, yet the loader's entry still has it: the comparison is left
    // until the entry is back on the list's thread.
    QCOMPARE(firstOutput(loaded)->outputBaseName(), QStringLiteral("clip"));

    m_model->rootItem()->insertItemNotify(loaded, -1);
    // Now listed, the output finds "clip" taken and moves to "clip(1)". The older entry asks next
    // and keeps its name, so the order of the calls decides who is renamed.
    firstOutput(loaded)->makeOutputNameUsable();
    QCOMPARE(firstOutput(loaded)->outputBaseName(), QStringLiteral("clip(1)"));
    firstOutput(listed)->makeOutputNameUsable();
    QCOMPARE(firstOutput(listed)->outputBaseName(), QStringLiteral("clip"));
}

void TestCxMediaOutputItem::recordFollowsTheProfile_data()
{
    QTest::addColumn<QString>("videoCodec");
    QTest::addColumn<QByteArray>("storedVideoCodec");
    QTest::addColumn<int>("audioFormat");
    QTest::addColumn<int>("frameRate");

    // Frame rates are in thousandths, so 25000 is 25 frames a second. The values 0 and -1 go into
    // the record unchanged.
    QTest::newRow("plain") << QStringLiteral("libx264") << QByteArray("libx264") << 0 << 25000;
    QTest::newRow("blanks around") << QStringLiteral("  mpeg4 ") << QByteArray("mpeg4") << 2 << -1;
    QTest::newRow("audio only") << QString() << QByteArray() << 1 << 0;
    // Cut to the field, never past a character.
    QTest::newRow("too long") << QString(30, QLatin1Char('c')) + QString::fromUtf8("éé")
                              << QByteArray(30, 'c') << 0 << 23976;
}

void TestCxMediaOutputItem::recordFollowsTheProfile()
{
    QFETCH(QString, videoCodec);
    QFETCH(QByteArray, storedVideoCodec);
    QFETCH(int, audioFormat);
    QFETCH(int, frameRate);

    // The blanks around the format and the codecs are there to be cut: the record must hold "ipod"
    // and "libfaac".
    CxProfileItem* profile = m_catalogue->add(200, QStringLiteral("Custom"), QStringLiteral(".m4v"), QStringLiteral(" ipod "));
    profile->videoCodecName = videoCodec;
    profile->audioCodecName = QStringLiteral(" libfaac");
    profile->audioFormat = audioFormat;
    profile->width = 1280;
    profile->height = 720;
    profile->frameRate = frameRate;
    profile->videoBitRate = 2500000;
    profile->displayRatioWidth = 16;
    profile->displayRatioHeight = 9;
    profile->sampleRate = 48000;
    profile->channel = 6;
    profile->audioBitRate = 384000;
    // Unlike the names above, this text keeps its blanks in extraParams(); they are cut when
    // prepareConvert builds the engine's parameters.
    profile->extraParam = QStringLiteral(" -tune film ");

    CxVideoItem* entry = addEntry(QStringLiteral("/v/movie.avi"), m_mp4);
    CxMediaOutputItem* output = firstOutput(entry);
    QString error;
    QVERIFY(output->setProfileIndex(m_catalogue->index(profile), nullptr, true, true, error));
    // Refers to the output's own record, the one a conversion would use, so the checks below see
    // what the profile wrote there.
    const COOutput& record = *output->output(0, false);
    QCOMPARE(mgText(record.formatName), QByteArray("ipod"));
    QCOMPARE(mgText(record.videoCodec), storedVideoCodec);
    QCOMPARE(mgText(record.audioCodec), QByteArray("libfaac"));
    QCOMPARE(record.audioFormat, audioFormat);
    QCOMPARE(record.width, 1280);
    QCOMPARE(record.height, 720);
    QCOMPARE(record.frameRate, frameRate);
    QCOMPARE(record.videoBitrate, 2500000);
    QCOMPARE(record.displayRatioWidth, 16);
    QCOMPARE(record.displayRatioHeight, 9);
    QCOMPARE(record.sampleRate, 48000);
    QCOMPARE(record.channels, 6);
    QCOMPARE(record.audioBitrate, 384000);
    QCOMPARE(output->outputExtension(), QStringLiteral(".m4v"));
    QCOMPARE(output->extraParams(), QStringLiteral(" -tune film "));
    QCOMPARE(output->profileIndex(), m_catalogue->index(profile));
    // The path and the engine's parameters wait for the preparation.
    QCOMPARE(mgText(record.path), QByteArray());
    QCOMPARE(mgText(record.extraParams), QByteArray());
    // The catalogue's record is never changed by the list.
    QCOMPARE(profile->videoCodecName, videoCodec);
}

void TestCxMediaOutputItem::ownerMayRefuse()
{
    CxProfileItem* audioOnly = m_catalogue->add(300, QStringLiteral("MP3"), QStringLiteral(".mp3"), QStringLiteral("mp3"));
    // Makes this a profile for sound alone, which the owner refuses for a source without an audio
    // stream.
    audioOnly->audioFormat = 1;
    // Built by hand because addEntry gives its source an audio stream.
    auto* entry = new CxVideoItem(m_model.get(), nullptr);
    QVERIFY(entry->initFromMediaInfo(QStringLiteral("/v/silent.avi"), m_catalogue->index(m_mp4),
                                     makeMediaInfo(10, 320, 240), QImage(), false));
    m_model->rootItem()->insertItemNotify(entry, -1);
    CxMediaOutputItem* output = firstOutput(entry);

    QString error;
    // The reason comes back in error and no message box is opened, so the caller decides whether
    // to show it.
    QVERIFY(!output->setProfileIndex(m_catalogue->index(audioOnly), nullptr, false, true, error));
    QCOMPARE(error, QStringLiteral("\"silent\" doesn't have a audio stream, so it cann't be converted with a audio "
                                   "output profile."));
    // A refusal leaves the old profile and its extension in place.
    QCOMPARE(output->profileIndex(), m_catalogue->index(m_mp4));
    QCOMPARE(output->outputExtension(), QStringLiteral(".mp4"));
    QVERIFY(OmModalScript::log().isEmpty());
    // Told to skip the owner's check, the output takes it.
    QVERIFY(output->setProfileIndex(m_catalogue->index(audioOnly), nullptr, true, false, error));
    QCOMPARE(output->outputExtension(), QStringLiteral(".mp3"));
    // Skipping the owner's check doesn't let an invalid index through.
    QVERIFY(!output->setProfileIndex(QModelIndex(), nullptr, true, true, error));
}

void TestCxMediaOutputItem::cellsAndCopies()
{
    CxVideoItem* entry = addEntry(QStringLiteral("/v/clip.avi"), m_mp4);
    CxMediaOutputItem* output = firstOutput(entry);
    const auto cell = [output](const char* key, int role) { return output->columnData(QString::fromLatin1(key), role); };
    QCOMPARE(cell(CxVideoModelItem::cxvideo_column_profile, Qt::DisplayRole).toString(), QStringLiteral("MP4 Video"));
    QCOMPARE(cell(CxVideoModelItem::cxvideo_column_profile, Qt::ToolTipRole).toString(),
             QStringLiteral("MP4 Video description"));
    QCOMPARE(cell(CxVideoModelItem::cxvideo_column_resolution, Qt::DisplayRole).toString(), QStringLiteral("640*480"));
    // 129 is Qt::AlignLeft (1) together with Qt::AlignVCenter (128).
    QCOMPARE(cell(CxVideoModelItem::cxvideo_column_status, Qt::TextAlignmentRole).toInt(), 129);
    QCOMPARE(cell(CxVideoModelItem::cxvideo_column_name, Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(output->columnFlags(QString::fromLatin1(CxVideoModelItem::cxvideo_column_output)), Qt::ItemIsEditable);
    QCOMPARE(output->columnFlags(QString::fromLatin1(CxVideoModelItem::cxvideo_column_name)), Qt::ItemIsUserCheckable);

    QVERIFY(output->setColumnData(QString::fromLatin1(CxVideoModelItem::cxvideo_column_name), int(Qt::Unchecked),
                                  Qt::CheckStateRole));
    // The output answers the same questions as an entry, as a list of one: unchecked, it counts as
    // none when checked outputs are asked for, and index 1 is past the end either way.
    QCOMPARE(output->outputCount(true), 0);
    QVERIFY(!output->output(0, true));
    QVERIFY(output->output(0, false));
    QVERIFY(!output->output(1, false));
    QCOMPARE(output->outputItem(0, false), output);

    CxMediaOutputItem copy(m_model.get(), nullptr);
    QVERIFY(!copy.copyFrom(nullptr));
    QVERIFY(copy.copyFrom(output));
    QCOMPARE(copy.outputBaseName(), QStringLiteral("clip"));
    QCOMPARE(copy.profileIndex(), output->profileIndex());
    QCOMPARE(copy.output(0, false)->width, 640);
    // The original is unchecked at this point, so the copy has kept its own state. Name, profile
    // and record are taken over, check state and owner are not.
    QCOMPARE(copy.checkState(), Qt::Checked);
    QVERIFY(!copy.ownerItem());

    // The model without a catalogue has no profile to show.
    m_model->setProfileModel(nullptr);
    QVERIFY(!cell(CxVideoModelItem::cxvideo_column_profile, Qt::DisplayRole).isValid());
}

void TestCxMediaOutputItem::overwriteQuestion_data()
{
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("names"); // after preparation; the second only when the first went on
    QTest::addColumn<bool>("prepared");
    QTest::addColumn<int>("asked");

    const QStringList ab { QStringLiteral("/src/a.avi"), QStringLiteral("/src/b.avi") };
    const QStringList both { QStringLiteral("a.mp4"), QStringLiteral("b.mp4") };
    // Both targets exist, so without " all" each file brings its own question. Yes keeps the name.
    QTest::newRow("yes") << ab << both << QStringList { "yes", "yes" } << QStringList { "a", "b" } << true << 2;
    QTest::newRow("yes to all") << ab << both << QStringList { "yes all" } << QStringList { "a", "b" } << true << 1;
    QTest::newRow("no") << ab << both << QStringList { "no", "no" } << QStringList { "a(1)", "b(1)" } << true << 2;
    // One answer holds for the following files too: both get a number, with a single question.
    QTest::newRow("no to all") << ab << both << QStringList { "no all" } << QStringList { "a(1)", "b(1)" } << true << 1;
    // Cancelling ends the run at the first file. Both names stay as they were and the second file
    // is never asked about.
    QTest::newRow("cancel") << ab << both << QStringList { "cancel" } << QStringList { "a", "b" } << false << 1;
    QTest::newRow("escape") << ab << both << QStringList { "escape" } << QStringList { "a", "b" } << false << 1;
    // The numbers go up until a file name is free: a(1) exists, so a(2) is taken. b.mp4 doesn't
    // exist here, so it brings no question.
    QTest::newRow("(1) exists") << ab << QStringList { "a.mp4", "a(1).mp4" } << QStringList { "no" }
                                << QStringList { "a(2)", "b" } << true << 1;
    QTest::newRow("(1) and (2) exist") << ab << QStringList { "a.mp4", "a(1).mp4", "a(2).mp4" } << QStringList { "no" }
                                       << QStringList { "a(3)", "b" } << true << 1;
    // No a(1).mp4 is on disk, but the second entry is going to write it, so the first has to move
    // on to a(2).
    QTest::newRow("(1) taken in the list") << QStringList { "/src/a.avi", "/src/a(1).avi" } << QStringList { "a.mp4" }
                                           << QStringList { "no" } << QStringList { "a(2)", "a(1)" } << true << 1;
}

void TestCxMediaOutputItem::overwriteQuestion()
{
    QFETCH(QStringList, sources);
    QFETCH(QStringList, existing);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, names);
    QFETCH(bool, prepared);
    QFETCH(int, asked);

    // The folder must outlive the checks at the end, which read the old files again.
    QTemporaryDir folder;
    for (const QString& file : existing)
        QVERIFY(touchFile(folder.filePath(file), "old"));
    QList<CxVideoItem*> entries;
    for (const QString& source : sources)
        entries << addEntry(source, m_mp4);
    QStringList questions;
    // The answers are used in the order they are queued, one for each question.
    for (const QString& how : answers)
        OmModalScript::pushDialogAction(answer(how, &questions));

    bool result = true;
    // Stops at the first failure, so after a cancel the second entry isn't prepared at all.
    for (CxVideoItem* entry : entries) {
        result = entry->prepareConvert(folder.path(), nullptr);
        if (!result)
            break;
    }
    QCOMPARE(result, prepared);
    QCOMPARE(questionsAsked(), asked);
    // In each row a.mp4 exists and belongs to the first entry, so it is what the first question
    // names.
    QCOMPARE(questions.first(), QStringLiteral("File \"%1\" exists, Would you like to replace it?")
                                    .arg(folder.filePath(QStringLiteral("a.mp4"))));
    for (int i = 0; i < entries.size(); ++i) {
        CxMediaOutputItem* output = firstOutput(entries.at(i));
        QCOMPARE(output->outputBaseName(), names.at(i));
        const QByteArray path = mgText(output->output(0, false)->path);
        // After a full run the record has the engine's path, built from the final name. After a
        // cancel both records stay without a path.
        if (prepared)
            QCOMPARE(path, (QStringLiteral("ufile:") + folder.filePath(names.at(i) + QStringLiteral(".mp4"))).toUtf8());
        else
            QCOMPARE(path, QByteArray());
    }
    // Nothing on disk is touched by the preparation.
    for (const QString& file : existing)
        QCOMPARE(fileBytes(folder.filePath(file)), QByteArray("old"));
}

void TestCxMediaOutputItem::counterStartsAgainFromTheStem()
{
    QTemporaryDir folder;
    for (const char* file : { "clip.mp4", "clip(1).mp4", "clip(2).mp4" })
        QVERIFY(touchFile(folder.filePath(QLatin1String(file))));
    CxVideoItem* entry = addEntry(QStringLiteral("/src/clip.avi"), m_mp4);
    // The first argument says that a choice is in force, the second whether to replace. Here files
    // are kept without asking, so a free name is looked for.
    m_model->setGlobalOutputConflictMethod(true, false);
    QVERIFY(entry->prepareConvert(folder.path(), nullptr));
    // clip, clip(1) and clip(2) are on disk, so the search ends at clip(3), and the counter holds
    // that number.
    QCOMPARE(firstOutput(entry)->outputBaseName(), QStringLiteral("clip(3)"));
    QCOMPARE(firstOutput(entry)->renameCounter(), 3);

    // The next conversion finds clip(3).mp4 made and clip(1).mp4 gone.
    QVERIFY(touchFile(folder.filePath(QStringLiteral("clip(3).mp4"))));
    QVERIFY(QFile::remove(folder.filePath(QStringLiteral("clip(1).mp4"))));
    QVERIFY(entry->prepareConvert(folder.path(), nullptr));
    // The search begins at "clip" again and not at the last name, which would have led past
    // clip(3). "clip" exists, and clip(1) is free again.
    QCOMPARE(firstOutput(entry)->outputBaseName(), QStringLiteral("clip(1)"));
    QCOMPARE(questionsAsked(), 0);
}

void TestCxMediaOutputItem::choiceForAllFiles()
{
    QTemporaryDir folder;
    QVERIFY(touchFile(folder.filePath(QStringLiteral("a.mp4"))));
    CxVideoItem* entry = addEntry(QStringLiteral("/src/a.avi"), m_mp4);
    // With "replace" in force the name stays "a" although a.mp4 exists, and nobody is asked.
    m_model->setGlobalOutputConflictMethod(true, true);
    QVERIFY(entry->prepareConvert(folder.path(), nullptr));
    QCOMPARE(firstOutput(entry)->outputBaseName(), QStringLiteral("a"));
    QCOMPARE(questionsAsked(), 0);

    // Once the model forgets the choice, the question comes back.
    m_model->setGlobalOutputConflictMethod(false, false);
    OmModalScript::pushDialogAction(answer(QStringLiteral("yes"), nullptr));
    QVERIFY(entry->prepareConvert(folder.path(), nullptr));
    QCOMPARE(questionsAsked(), 1);
}

void TestCxMediaOutputItem::listedInputIsNeverReplaced()
{
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("movie.mp4"));
    QVERIFY(touchFile(source, "the source"));
    // The folder has to exist for "sub/.." to lead back to the folder of the source.
    QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("sub"))));
    CxVideoItem* entry = addEntry(source, m_mp4);
    QCOMPARE(firstOutput(entry)->outputBaseName(), QStringLiteral("movie"));
    // Even with "replace all" chosen, and with the folder spelled another way.
    m_model->setGlobalOutputConflictMethod(true, true);
    QVERIFY(entry->prepareConvert(folder.filePath(QStringLiteral("sub/..")), nullptr));
    // The output would be movie.mp4 in the folder of the source, which is the listed input itself.
    // It is given a number in spite of the choice to replace.
    QCOMPARE(firstOutput(entry)->outputBaseName(), QStringLiteral("movie(1)"));
    QCOMPARE(questionsAsked(), 0);
    QCOMPARE(fileBytes(source), QByteArray("the source"));
}

void TestCxMediaOutputItem::pathTooLong_data()
{
    QTest::addColumn<int>("folderBytes");
    QTest::addColumn<bool>("targetExists");

    // "ufile:" (6), the folder (600) and "/a.mp4" (6) make 612 bytes, so the first name is already
    // refused.
    QTest::newRow("too long as named") << 600 << false;
    // "ufile:" + folder + "/a.mp4" fits 511 bytes; "/a(1).mp4" does not.
    QTest::newRow("too long once renamed") << 498 << true;
}

void TestCxMediaOutputItem::pathTooLong()
{
    QFETCH(int, folderBytes);
    QFETCH(bool, targetExists);

    QTemporaryDir base;
    QString folder = base.path();
    // Adds folders of 100 letters, 101 bytes with the slash, and fills the rest with a last one of
    // at most 100, because a single name can't be as long as the path. From a base of 20 bytes,
    // 498 are reached by four folders (424 bytes) and a last one of 73 letters.
    while (folder.toUtf8().size() + 101 < folderBytes)
        folder += QLatin1Char('/') + QString(100, QLatin1Char('f'));
    folder += QLatin1Char('/') + QString(folderBytes - int(folder.toUtf8().size()) - 1, QLatin1Char('g'));
    QCOMPARE(int(folder.toUtf8().size()), folderBytes);
    if (targetExists) {
        QVERIFY(touchFile(folder + QStringLiteral("/a.mp4")));
        // Keeps the existing file without asking, which forces the longer name and so the second
        // way of failing.
        m_model->setGlobalOutputConflictMethod(true, false);
    }
    CxVideoItem* entry = addEntry(QStringLiteral("/src/a.avi"), m_mp4);
    QVERIFY(!entry->prepareConvert(folder, nullptr));
    // The path isn't cut to fit: it stays empty, and a single message tells why.
    QCOMPARE(mgText(firstOutput(entry)->output(0, false)->path), QByteArray());
    const QList<OmModalScript::Entry> boxes = OmModalScript::log();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().kind, QStringLiteral("critical"));
    QVERIFY(boxes.first().text.startsWith(QStringLiteral("The output file path \"") + folder));
}

void TestCxMediaOutputItem::missingProfile_data()
{
    QTest::addColumn<bool>("catalogueLost");
    QTest::newRow("no profile given") << false;
    QTest::newRow("profile gone from the catalogue") << true;
}

void TestCxMediaOutputItem::missingProfile()
{
    QFETCH(bool, catalogueLost);
    QTemporaryDir folder;
    // A second catalogue without the entry's profile. It must exist as long as the model points to
    // it.
    TestCatalogue other;
    CxVideoItem* entry = nullptr;
    if (catalogueLost) {
        entry = addEntry(QStringLiteral("/src/a.avi"), m_mp4);
        // The output had a profile when it was named, but the model's present catalogue no longer
        // knows it.
        m_model->setProfileModel(&other.model);
    } else {
        // Never filled, so its output has a name and profile from nowhere; the preparation has to
        // stop at the same message.
        entry = new CxVideoItem(m_model.get(), nullptr);
        m_model->rootItem()->insertItemNotify(entry, -1);
    }
    QVERIFY(!entry->prepareConvert(folder.path(), nullptr));
    const QList<OmModalScript::Entry> boxes = OmModalScript::log();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().kind, QStringLiteral("critical"));
    QCOMPARE(boxes.first().title, QStringLiteral("Profile"));
    QCOMPARE(boxes.first().text,
             QStringLiteral("There are items without profile specified. Please specify profile(s) for them."));
    // The other catalogue ends with this function, while the model lives on until cleanup.
    m_model->setProfileModel(&m_catalogue->model);
}

void TestCxMediaOutputItem::gpuSwitches_data()
{
    QTest::addColumn<bool>("cuda");
    QTest::addColumn<bool>("cudaEnabled");
    QTest::addColumn<QString>("showCuda");
    QTest::addColumn<bool>("ati");
    QTest::addColumn<bool>("atiEnabled");
    QTest::addColumn<QString>("showAti");
    QTest::addColumn<int>("profileId");
    QTest::addColumn<QString>("videoCodec");
    QTest::addColumn<int>("frameRate");
    QTest::addColumn<int>("sourceFps");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QByteArray>("expected");

    const QString on = QStringLiteral("1");
    const QString x264 = QStringLiteral("libx264");
    // The switch needs all of these together: support by the system, the setting, the control
    // shown by the product, and an accepted codec.
    QTest::newRow("cuda") << true << true << on << false << true << on << 150 << x264 << 25000 << 25 << QString()
                          << QByteArray("-flags2 cudae");
    // The profile's own parameters come first, without their outer blanks and with one blank
    // before the switch.
    QTest::newRow("cuda after other parameters") << true << true << on << false << true << on << 150 << x264 << 25000
                                                 << 25 << QStringLiteral("  -b:v 1M ") << QByteArray("-b:v 1M -flags2 cudae");
    // Both systems are there and switched on, but neither takes this codec, so no switch is added.
    QTest::newRow("cuda, codec not accepted, no ati either") << true << true << on << true << true << on << 150
                                                             << QStringLiteral("mpeg4") << 25000 << 25 << QString()
                                                             << QByteArray();
    // With the first switch turned off the other one gets its turn. 23976 is fast enough for it;
    // 23000 two rows below is not.
    QTest::newRow("cuda switched off, ati at 23.976") << true << false << on << true << true << on << 150 << x264
                                                      << 23976 << 25 << QString() << QByteArray("-flags2 +atie");
    QTest::newRow("cuda hidden, ati") << true << true << QStringLiteral("0") << true << true << on << 150 << x264
                                      << 23976 << 25 << QStringLiteral("-g 50") << QByteArray("-g 50 -flags2 +atie");
    QTest::newRow("ati at 23 fps") << false << true << on << true << true << on << 150 << x264 << 23000 << 25
                                   << QString() << QByteArray();
    // A rate of -1 keeps that of the source, so the source is judged: 25 is enough here, 23 in the
    // next row is not.
    QTest::newRow("ati keeps a 25 fps source") << false << true << on << true << true << on << 150 << x264 << -1 << 25
                                               << QString() << QByteArray("-flags2 +atie");
    QTest::newRow("ati keeps a 23 fps source") << false << true << on << true << true << on << 150 << x264 << -1 << 23
                                               << QString() << QByteArray();
    // Everything else fits, so the profile's id alone makes the difference.
    QTest::newRow("ati refused for this profile") << false << true << on << true << true << on << 213 << x264 << 25000
                                                  << 25 << QString() << QByteArray();
    QTest::newRow("ati switched off") << false << true << on << true << false << on << 150 << x264 << 25000 << 25
                                      << QString() << QByteArray();
    QTest::newRow("ati hidden") << false << true << on << true << true << QString() << 150 << x264 << 25000 << 25
                                << QString() << QByteArray();
    // The switch is cut to what the field holds.
    QTest::newRow("near the limit") << true << true << on << false << true << on << 150 << x264 << 25000 << 25
                                    << QString(505, QLatin1Char('x'))
                                    << QByteArray(505, 'x') + QByteArray(" -flag");
}

void TestCxMediaOutputItem::gpuSwitches()
{
    QFETCH(bool, cuda);
    QFETCH(bool, cudaEnabled);
    QFETCH(QString, showCuda);
    QFETCH(bool, ati);
    QFETCH(bool, atiEnabled);
    QFETCH(QString, showAti);
    QFETCH(int, profileId);
    QFETCH(QString, videoCodec);
    QFETCH(int, frameRate);
    QFETCH(int, sourceFps);
    QFETCH(QString, extra);
    QFETCH(QByteArray, expected);

    // Both settings are written for each row, since they would otherwise keep the values of the
    // row before.
    OmSettings::instance()->setApplicationParam(QStringLiteral("Conversion/CUDAEnabled"), cudaEnabled);
    OmSettings::instance()->setApplicationParam(QStringLiteral("Conversion/ATIEnabled"), atiEnabled);
    setProductParams(showCuda, showAti);
    CxProfileItem* profile = m_catalogue->add(profileId, QStringLiteral("GPU"));
    profile->videoCodecName = videoCodec;
    profile->frameRate = frameRate;
    profile->extraParam = extra;

    // Serves as the source whose frame rate is asked for when the profile keeps it.
    CxVideoItem* owner = addEntry(QStringLiteral("/src/owner.avi"), m_mp4, sourceFps);
    // Stands outside the list and is tied to the entry by setOwnerItem, because addOutputItem
    // would not make an output of this class.
    GpuOutput output(m_model.get(), nullptr);
    output.cuda = cuda;
    output.ati = ati;
    output.setOwnerItem(owner);
    output.setOutputName(m_catalogue->index(profile), QStringLiteral("gpu"));
    // An empty folder, so no overwrite question comes between.
    QTemporaryDir folder;
    QVERIFY(output.prepareConvert(folder.path(), nullptr));
    QCOMPARE(mgText(output.output(0, false)->extraParams), expected);
}

// Settings, product file and frame rate all favour the switches. The output is of the ordinary
// class, so the engine's own answer decides, and the profile's parameters stay alone.
void TestCxMediaOutputItem::noGpuSwitchesFromThisEngine()
{
    OmSettings::instance()->setApplicationParam(QStringLiteral("Conversion/CUDAEnabled"), true);
    OmSettings::instance()->setApplicationParam(QStringLiteral("Conversion/ATIEnabled"), true);
    setProductParams(QStringLiteral("1"), QStringLiteral("1"));
    // The profile is changed before the entry is added, because the output takes its values when
    // the profile is set.
    m_mp4->extraParam = QStringLiteral("-threads 2");
    m_mp4->frameRate = 23976;
    CxVideoItem* entry = addEntry(QStringLiteral("/src/a.avi"), m_mp4);
    QTemporaryDir folder;
    QVERIFY(entry->prepareConvert(folder.path(), nullptr));
    QCOMPARE(mgText(firstOutput(entry)->output(0, false)->extraParams), QByteArray("-threads 2"));
}

// Creates the application object before the tests run; the dialogs need it, and the loader test
// asks it for the main thread.
QTEST_MAIN(TestCxMediaOutputItem)
#include "tst_cxmediaoutputitem.moc"
