/*
 * Runs whole adds through CxVideoModel on files in a temporary folder and checks the rows, the
 * output names and the failures reported. A request returns before anything is loaded; the work
 * starts from the event loop, so the tests set up their dialog actions first, make the request and
 * then spin until a row count, a signal or a flag shows the outcome. Queued actions are used up in
 * order: the progress dialog comes first, and the result dialog follows when a file failed.
 * Catalogue, filter and media files are shared by the whole run, while the model is new for each
 * test function.
 */
#include "listfixture.h"
#include "loadfixture.h"

#include "cxaddfileprocessingdlg.h"
#include "cxaddfileresultdlg.h"
#include "cxcueitem.h"
#include "cxmediainputitem.h"
#include "cxmediaoutputitem.h"
#include "cxvideoitem.h"
#include "cxvideomodel.h"
#include "cxvideomodelitemcontainer.h"
#include "cxvideoview.h"

#include <QAbstractItemModelTester>
#include <QFileDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The order sets the column numbers that rowNames() and outputNames() read, 0 for the name and 1
// for the output. The closing nullptr ends the list, which is passed on without a count.
const char* const shownColumns[] = { CxVideoModelItem::cxvideo_column_name, CxVideoModelItem::cxvideo_column_output,
                                     nullptr };

// What the result dialog showed.
struct ResultSeen
{
    bool shown = false;
    QString title;
    QString info;
    // One string per row, path and reason joined by a bar, as in "/a/b/tool.exe|Unsupported file
    // formats."
    QStringList cells;
};

// The returned action keeps a reference to seen, which therefore has to outlive the dialog run;
// the export path is copied. An empty path leaves the export out.
OmModalScript::DialogAction readResult(ResultSeen& seen, const QString& exportTo = QString())
{
    return [&seen, exportTo](QDialog* dialog) {
        seen.shown = true;
        seen.title = dialog->windowTitle();
        seen.info = dialog->findChild<QLabel*>(QStringLiteral("lblInfo"))->text();
        seen.cells = failureRows(dialog);
        if (!exportTo.isEmpty()) {
            // Queued at this point because the save dialog opens inside the click below, while the
            // result dialog is still running.
            OmModalScript::pushDialogAction([exportTo](QDialog* save) {
                auto* files = qobject_cast<QFileDialog*>(save);
                files->selectFile(exportTo);
                save->accept();
            });
            click(dialog, "btnExport");
        }
        dialog->accept();
    };
}

} // namespace

// Adding files and folders to the list: what arrives, what is reported,
// cancelling, naming, and requests that come while an add runs.
class TestCxAddFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void goodFakeAndAudioFiles();
    void nestedFolderIsCountedAndLoaded();
    void cancelWhileCountingAddsNothing();
    void cancelWhileLoadingKeepsWhatArrived();
    void abandonedRunStillTakesTheEntries();
    void sameNamesGetDistinctOutputs();
    void outputsNamedAfterTheirProfiles();
    void defaultPicturesAtInsertion();
    void progressTitle_data();
    void progressTitle();
    void requestsInOneTurnRunOnce();
    void requestDuringAnAddWaitsForItsEnd();

private:
    QString media(const QString& name) const { return m_dir.filePath(name); }
    QStringList rowNames() const;
    QStringList outputNames() const;

    QTemporaryDir m_dir;
    TestCatalogue m_catalogue;
    CxProfileItem* m_mp4 = nullptr;
    CxProfileItem* m_mkv = nullptr;
    CxFileInputFilter m_filter;
    // Declared after the catalogue and the filter it is given pointers to, so it is destroyed
    // before them; the tester watching it comes last and goes first.
    std::unique_ptr<CxVideoModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

void TestCxAddFiles::initTestCase()
{
    OmModalScript::setEnabled(true);
    QVERIFY(m_dir.isValid());
    m_mp4 = m_catalogue.add(1, QStringLiteral("MP4 Video"));
    m_mkv = m_catalogue.add(2, QStringLiteral("MKV Video"), QStringLiteral(".mkv"), QStringLiteral("matroska"));
    // No *.exe here: nestedFolderIsCountedAndLoaded() relies on tool.exe being refused for its
    // type.
    QVERIFY(loadTestFilter(m_filter, m_dir.path(),
                           { QStringLiteral("*.mp4"), QStringLiteral("*.mp3"), QStringLiteral("*.wav"),
                             QStringLiteral("*.cue") }));
    QVERIFY(copyMedia(QStringLiteral("h264_aac.mp4"), media(QStringLiteral("clip.mp4"))));
    // The name passes the filter, so this file fails when its content is read.
    QVERIFY(copyMedia(QStringLiteral("garbage.mp4"), media(QStringLiteral("fake.mp4"))));
    QVERIFY(copyMedia(QStringLiteral("tone.mp3"), media(QStringLiteral("tone.mp3"))));
}

void TestCxAddFiles::init()
{
    OmModalScript::clear();
    m_model = std::make_unique<CxVideoModel>();
    m_model->setShownColumns(shownColumns);
    m_model->setProfileModel(&m_catalogue.model);
    m_model->setFileInputFilter(&m_filter);
    // The tester checks the model's signals and indexes all through an add and reports a breach as
    // a test failure.
    m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get(),
                                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void TestCxAddFiles::cleanup()
{
    m_tester.reset();
    m_model.reset();
    // An action left over means that a dialog the test expected did not open.
    QCOMPARE(OmModalScript::pendingDialogScripts(), 0);
}

QStringList TestCxAddFiles::rowNames() const
{
    QStringList names;
    for (int row = 0; row < m_model->rowCount(); ++row)
        names << m_model->data(m_model->index(row, 0)).toString();
    return names;
}

QStringList TestCxAddFiles::outputNames() const
{
    QStringList names;
    for (int row = 0; row < m_model->rowCount(); ++row)
        names << m_model->data(m_model->index(row, 1)).toString();
    return names;
}

void TestCxAddFiles::goodFakeAndAudioFiles()
{
    // One row is there before: the new ones come after it, in report order.
    OmModalScript::pushDialogAction(runUntilClosed());
    // Takes the output name tone.mp4, so the second tone.mp3 below has to become tone(1).mp4,
    // while its row name stays tone.
    m_model->appendFile(media(QStringLiteral("tone.mp3")), false, m_catalogue.index(m_mp4), nullptr);
    QVERIFY(spinUntil([this] { return m_model->rowCount() == 1; }));

    QSignalSpy appended(m_model.get(), &CxVideoModel::filesAppended);
    ResultSeen result;
    const QString exported = media(QStringLiteral("exported/loadError.txt"));
    QDir().mkpath(QFileInfo(exported).path());
    // The first action is for the progress dialog, the second for the result dialog that fake.mp4
    // brings up.
    OmModalScript::pushDialogAction(runUntilClosed());
    OmModalScript::pushDialogAction(readResult(result, exported));
    const QStringList paths { media(QStringLiteral("clip.mp4")), media(QStringLiteral("fake.mp4")),
                              media(QStringLiteral("tone.mp3")) };
    QVERIFY(m_model->appendFiles(paths, false, m_catalogue.index(m_mp4), nullptr));
    QCOMPARE(m_model->rowCount(), 1); // nothing happens before the event loop runs
    QVERIFY(spinUntil([&result] { return result.shown; }));
    QVERIFY(spinUntil([&appended] { return appended.count() > 0; }));

    QCOMPARE(rowNames(), (QStringList { QStringLiteral("tone"), QStringLiteral("clip"), QStringLiteral("tone") }));
    QCOMPARE(outputNames(),
             (QStringList { QStringLiteral("tone.mp4"), QStringLiteral("clip.mp4"), QStringLiteral("tone(1).mp4") }));
    QCOMPARE(result.title, QStringLiteral("Add File"));
    QCOMPARE(result.info, QStringLiteral("Failed: 1"));
    // The libraries' reason beside the program's; the name column holds the name alone.
    const QString reason = QStringLiteral("Failed to load file. (Invalid data found when processing input)");
    QCOMPARE(result.cells, QStringList { paths.at(1) + QLatin1Char('|') + reason });
    QCOMPARE(fileBytes(exported), (paths.at(1) + QLatin1Char('\t') + reason + QLatin1Char('\n')).toUtf8());
    // Gives a second signal time to come, so that the count of one is not merely an early reading.
    QTest::qWait(5);
    QCOMPARE(appended.count(), 1);
}

void TestCxAddFiles::nestedFolderIsCountedAndLoaded()
{
    const QString root = media(QStringLiteral("nested"));
    QVERIFY(writeWav(root + QStringLiteral("/one.wav"), 1.5));
    QVERIFY(writeWav(root + QStringLiteral("/a/two.wav"), 1.5));
    QVERIFY(writeWav(root + QStringLiteral("/a/b/c/three.wav"), 1.5));
    QVERIFY(writeText(root + QStringLiteral("/a/b/tool.exe"), "MZ"));
    QVERIFY(QDir().mkpath(root + QStringLiteral("/empty")));
    // A link back to the root: a walk that followed it would count the same files again and might
    // not end.
    QVERIFY(QFile::link(root, root + QStringLiteral("/a/b/c/back")));

    int maximum = -1;
    int value = -1;
    ResultSeen result;
    OmModalScript::pushDialogAction(runUntilClosed([&](QDialog* dialog) {
        // The values are taken as the dialog finishes, since it may be gone when the test compares
        // them. dialog is captured by value because it is a parameter of the outer lambda, which
        // has returned by then.
        QObject::connect(dialog, &QDialog::finished, dialog, [&, dialog] {
            maximum = loadProgress(dialog)->maximum();
            value = loadProgress(dialog)->value();
        });
    }));
    OmModalScript::pushDialogAction(readResult(result));
    m_model->loadFolder(root, false, m_catalogue.index(m_mp4), nullptr);
    QVERIFY(spinUntil([&result] { return result.shown; }));

    // Three WAV files and tool.exe make 4; the empty folder and the link add nothing. The refused
    // file moves the bar as well, so the value reaches 4 too.
    QCOMPARE(maximum, 4);
    QCOMPARE(value, 4);
    // A folder's own files come before those of its subfolders.
    QCOMPARE(rowNames(), (QStringList { QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three") }));
    QCOMPARE(result.cells,
             QStringList { root + QStringLiteral("/a/b/tool.exe|Unsupported file formats.") });
}

void TestCxAddFiles::cancelWhileCountingAddsNothing()
{
    const QString root = media(QStringLiteral("counting"));
    for (int i = 0; i < 3; ++i)
        QVERIFY(writeWav(root + QStringLiteral("/f%1.wav").arg(i), 1.5));
    QSignalSpy appended(m_model.get(), &CxVideoModel::filesAppended);
    bool shown = false;
    // Acts on the dialog being shown, not on a modal run. During the count there is no such run,
    // as the empty log below shows, so a queued action would not be reached.
    const OnDialogShown<CxAddFileProcessingDlg> cancel([&shown](CxAddFileProcessingDlg* dialog) {
        shown = true;
        click(dialog, "btnCancel");
    });
    m_model->loadFolder(root, false, m_catalogue.index(m_mp4), nullptr);
    QVERIFY(spinUntil([&shown] { return shown; }));
    QTest::qWait(20);

    QCOMPARE(m_model->rowCount(), 0);
    QCOMPARE(appended.count(), 0);
    // Neither the progress run nor a result dialog came, and the dialog is gone.
    QVERIFY(OmModalScript::log().isEmpty());
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY(!window->isVisible());
}

void TestCxAddFiles::cancelWhileLoadingKeepsWhatArrived()
{
    const QString root = media(QStringLiteral("loading"));
    // Enough files that the load is still going when the cancel comes; far fewer would risk a
    // finished load and a failed test.
    const int files = 300;
    for (int i = 0; i < files; ++i)
        QVERIFY(writeWav(root + QStringLiteral("/f%1.wav").arg(i, 3, 10, QLatin1Char('0')), 1.0));
    QSignalSpy appended(m_model.get(), &CxVideoModel::filesAppended);
    int succeeded = -1;
    OmModalScript::pushDialogAction(runUntilClosed([&](QDialog* dialog) {
        // Waits for one finished file, so that there is at least one row to keep.
        QVERIFY(spinUntil([dialog] { return loadProgress(dialog)->value() >= 1; }));
        click(dialog, "btnCancel");
        click(dialog, "btnCancel");
        QVERIFY(dialog->isVisible());
        QObject::connect(dialog, &QDialog::finished, dialog, [&, dialog] { succeeded = loadProgress(dialog)->value(); });
    }));
    m_model->loadFolder(root, false, m_catalogue.index(m_mp4), nullptr);
    QVERIFY(spinUntil([&appended] { return appended.count() > 0; }));

    QVERIFY(m_model->rowCount() >= 1);
    QVERIFY2(m_model->rowCount() < files, "the cancel did not stop the load");
    // The bar counts finished files, and as none of these fails, its last value has to equal the
    // rows: 12 done means 12 rows.
    QCOMPARE(m_model->rowCount(), succeeded);
    // A load cut short still signals once, unlike a cancelled count, which signals nothing.
    QCOMPARE(appended.count(), 1);
}

void TestCxAddFiles::abandonedRunStillTakesTheEntries()
{
    // The modal run ends once the first file came, as when the program
    // quits inside it: the load stops at its next file, and what it
    // reported is still inserted, not lost with the run.
    const QString root = media(QStringLiteral("abandoned"));
    for (int i = 0; i < 20; ++i)
        QVERIFY(writeWav(root + QStringLiteral("/f%1.wav").arg(i, 2, 10, QLatin1Char('0')), 1.0));
    QSignalSpy appended(m_model.get(), &CxVideoModel::filesAppended);
    // This action returns without closing the dialog, unlike runUntilClosed(), and that is what
    // ends the run early.
    OmModalScript::pushDialogAction(
        [](QDialog* dialog) { QVERIFY(spinUntil([dialog] { return loadProgress(dialog)->value() >= 1; })); });
    m_model->loadFolder(root, false, m_catalogue.index(m_mp4), nullptr);
    QVERIFY(spinUntil([&appended] { return appended.count() > 0; }));
    // How many files got through depends on timing, so just the lower bound and the first name are
    // fixed.
    QVERIFY(m_model->rowCount() >= 1);
    QCOMPARE(rowNames().first(), QStringLiteral("f00"));

    // And the list takes the next add as usual.
    const int before = m_model->rowCount();
    OmModalScript::pushDialogAction(runUntilClosed());
    m_model->appendFile(media(QStringLiteral("clip.mp4")), false, m_catalogue.index(m_mp4), nullptr);
    QVERIFY(spinUntil([this, before] { return m_model->rowCount() == before + 1; }));
}

void TestCxAddFiles::sameNamesGetDistinctOutputs()
{
    QVERIFY(copyMedia(QStringLiteral("h264_aac.mp4"), media(QStringLiteral("a/clip.mp4"))));
    QVERIFY(copyMedia(QStringLiteral("h264_aac.mp4"), media(QStringLiteral("b/clip.mp4"))));
    OmModalScript::pushDialogAction(runUntilClosed());
    m_model->appendFile(media(QStringLiteral("clip.mp4")), false, m_catalogue.index(m_mp4), nullptr);
    QVERIFY(spinUntil([this] { return m_model->rowCount() == 1; }));

    // Both files of the next add, and each for two profiles of one extension.
    CxProfileItem* other = m_catalogue.add(3, QStringLiteral("MP4 Small"));
    OmModalScript::pushDialogAction(runUntilClosed());
    // Two files for two profiles give 4 rows, 5 with the one already there. Both source folders
    // hold a clip.mp4, and the numbers run across folders and profiles because the output names
    // have to differ within the whole list.
    m_model->appendFilesWithProfiles({ media(QStringLiteral("a/clip.mp4")), media(QStringLiteral("b/clip.mp4")) },
                                     false, { m_catalogue.index(m_mp4), m_catalogue.index(other) }, false, false,
                                     nullptr, false);
    QVERIFY(spinUntil([this] { return m_model->rowCount() == 5; }));
    QCOMPARE(outputNames(), (QStringList { QStringLiteral("clip.mp4"), QStringLiteral("clip(1).mp4"),
                                           QStringLiteral("clip(2).mp4"), QStringLiteral("clip(3).mp4"),
                                           QStringLiteral("clip(4).mp4") }));
}

void TestCxAddFiles::outputsNamedAfterTheirProfiles()
{
    OmModalScript::pushDialogAction(runUntilClosed());
    // The first true asks for the profile name in the output name: clip, then -MP4 Video, then the
    // codecs in brackets. The extension comes from the profile, so the two names differ and need
    // no number.
    m_model->appendFilesWithProfiles({ media(QStringLiteral("clip.mp4")) }, false,
                                     { m_catalogue.index(m_mp4), m_catalogue.index(m_mkv) }, true, false, nullptr,
                                     false);
    QVERIFY(spinUntil([this] { return m_model->rowCount() == 2; }));
    QCOMPARE(outputNames(), (QStringList { QStringLiteral("clip-MP4 Video(libx264-aac).mp4"),
                                           QStringLiteral("clip-MKV Video(libx264-aac).mkv") }));
    // The option belongs to that request only.
    QVERIFY(!m_model->outputNameWithProfileName());
}

void TestCxAddFiles::defaultPicturesAtInsertion()
{
    const QString pictures = media(QStringLiteral("skin"));
    QDir().mkpath(pictures);
    const auto picture = [&pictures](const QString& name, QColor colour) {
        QImage image(96, 72, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = pictures + QLatin1Char('/') + name;
        image.save(path);
        return path;
    };
    CxVideoView view;
    view.setThumbAudioImage(picture(QStringLiteral("audio.png"), Qt::red));
    view.setThumbCueImage(picture(QStringLiteral("cue.png"), Qt::blue));
    m_model->setCxVideoView(&view);
    QVERIFY(writeWav(media(QStringLiteral("sheet/album.wav")), 8));
    // The sheet names the WAV file by a relative name, beside it in the same folder. Its second
    // track starts at 00:04:00, four seconds in.
    QVERIFY(writeText(media(QStringLiteral("sheet/album.cue")),
                      "FILE \"album.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                      "  TRACK 02 AUDIO\n    INDEX 01 00:04:00\n"));

    OmModalScript::pushDialogAction(runUntilClosed());
    m_model->appendFiles({ media(QStringLiteral("tone.mp3")), media(QStringLiteral("sheet/album.cue")),
                           media(QStringLiteral("clip.mp4")) },
                         false, m_catalogue.index(m_mp4), nullptr);
    // The sheet is one top-level row and its two tracks are children, so the count is 3 and not 5.
    QVERIFY(spinUntil([this] { return m_model->rowCount() == 3; }));

    CxVideoModelItem* audio = m_model->rootItem()->item(0);
    CxVideoModelItem* sheet = m_model->rootItem()->item(1);
    CxVideoModelItem* video = m_model->rootItem()->item(2);
    QCOMPARE(audio->thumbnail(), view.imgThumbAudioImage());
    QCOMPARE(sheet->thumbnail(), view.imgThumbCueImage());
    QCOMPARE(sheet->item(0)->thumbnail(), view.imgThumbAudioImage());
    QCOMPARE(sheet->item(1)->thumbnail(), view.imgThumbAudioImage());
    // A probe picture is kept as it came.
    QVERIFY(!video->thumbnail().isNull());
    QVERIFY(video->thumbnail() != view.imgThumbVideoImage());
    QCOMPARE(video->thumbnail().size(), QSize(160, 120));
    // Destroys the model before the local view it points to leaves its scope, the tester first
    // because it watches the model. cleanup() then resets empty pointers, which does nothing.
    m_tester.reset();
    m_model.reset();
}

// Both rows add the same single file: the title follows the method called, appendFile() or
// appendFiles(), and not the number of files.
void TestCxAddFiles::progressTitle_data()
{
    QTest::addColumn<bool>("single");
    QTest::addColumn<QString>("title");
    QTest::newRow("one file") << true << "Add File";
    QTest::newRow("files") << false << "Add File(s)";
}

void TestCxAddFiles::progressTitle()
{
    QFETCH(bool, single);
    QFETCH(QString, title);
    OmModalScript::pushDialogAction(runUntilClosed());
    if (single)
        m_model->appendFile(media(QStringLiteral("clip.mp4")), false, m_catalogue.index(m_mp4), nullptr);
    else
        m_model->appendFiles({ media(QStringLiteral("clip.mp4")) }, false, m_catalogue.index(m_mp4), nullptr);
    QVERIFY(spinUntil([this] { return m_model->rowCount() == 1; }));
    const QList<OmModalScript::Entry> log = OmModalScript::log();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.first().text, QStringLiteral("CxAddFileProcessingDlg"));
    QCOMPARE(log.first().title, title);
}

// Two requests made before the event loop runs do not add up: the second replaces the first, so
// tone arrives and clip does not. One queued action is enough, as one run comes of it.
void TestCxAddFiles::requestsInOneTurnRunOnce()
{
    OmModalScript::pushDialogAction(runUntilClosed());
    m_model->appendFiles({ media(QStringLiteral("clip.mp4")) }, false, m_catalogue.index(m_mp4), nullptr);
    m_model->appendFiles({ media(QStringLiteral("tone.mp3")) }, false, m_catalogue.index(m_mp4), nullptr);
    QVERIFY(spinUntil([this] { return m_model->rowCount() == 1; }));
    QTest::qWait(20);
    QCOMPARE(rowNames(), QStringList { QStringLiteral("tone") });
    QCOMPARE(OmModalScript::log().size(), 1);
}

// Unlike two requests in one turn, a request made while an add runs is kept: it starts after the
// first dialog has finished, and neither add loses its file.
void TestCxAddFiles::requestDuringAnAddWaitsForItsEnd()
{
    QStringList order;
    OmModalScript::pushDialogAction(runUntilClosed([&](QDialog* dialog) {
        order << QStringLiteral("first runs");
        m_model->appendFiles({ media(QStringLiteral("tone.mp3")) }, false, m_catalogue.index(m_mp4), nullptr);
        QObject::connect(dialog, &QDialog::finished, dialog, [&order] { order << QStringLiteral("first ends"); });
    }));
    // Queued in advance for the progress dialog of the second add, which opens once the first has
    // finished.
    OmModalScript::pushDialogAction(runUntilClosed([&](QDialog*) { order << QStringLiteral("second runs"); }));
    m_model->appendFiles({ media(QStringLiteral("clip.mp4")) }, false, m_catalogue.index(m_mp4), nullptr);
    QVERIFY(spinUntil([this] { return m_model->rowCount() == 2; }));
    QCOMPARE(order, (QStringList { QStringLiteral("first runs"), QStringLiteral("first ends"),
                                   QStringLiteral("second runs") }));
    QCOMPARE(rowNames(), (QStringList { QStringLiteral("clip"), QStringLiteral("tone") }));
}

QTEST_MAIN(TestCxAddFiles)
#include "tst_cxaddfiles.moc"
