// Adding DVDs to the list over the generated two-title DVD: the entry, its
// titles, chapters and track maps per parse mode, the diagnostic log, the
// replace question, the mode dialog, failures and cancelling, and a disc that
// leaves its drive (through a fake mount table).
#include "cxadddvdprocessingdlg.h"
#include "cxdvdparsermodedlg.h"
#include "cxdvdtitleitem.h"
#include "cxloaddvdthread.h"
#include "cxmergeditem.h"
#include "cxtrimitem.h"
#include "cxtrimmediaitem.h"
#include "cxvideoitem.h"
#include "cxvideomodel.h"
#include "cxvideomodelitemcontainer.h"
#include "disclistfixture.h"
#include "listfixture.h"
#include "loadfixture.h"
#include "mgtext.h"
#include "omdrivetable.h"
#include "treecopy.h"
#include "omfileutils.h"
#include "omresourcemgr.h"
#include "omsettings.h"
#include "qffdvdinfowrapper.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A mount table of the test's own: one optical drive mounted at root.
class FakeDriveTable : public OmDriveTable
{
public:
    // Builds the answer from the current list, so a test can change a drive in the middle of a
    // load and the next query sees it.
    QList<Volume> volumes() const override { return list; }
    QList<Volume> list;
};


} // namespace

// The disc folder is copied once, and each test function works on a new list. A load passes the
// chosen mode to the disc reader, which the list keeps as long as entries made from the disc
// remain. Modes 1 and 3 number titles from 1, mode 2 from 1001, so the row names tell which mode
// really read the disc.
class TestCxAddDVD : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void titlesAndChaptersByMode_data();
    void titlesAndChaptersByMode();
    void logOfTheTitlesFound();
    void replaceQuestionAndModeDialog();
    void modeDialogKinds_data();
    void modeDialogKinds();
    void failuresAndRefusals();
    void cancelBeforeAnyTitle();
    void progressDialogOnlyAsksToCancel();
    void discLeavingTheDrive();
    void discMadeEntriesAndTheReader();

private:
    bool load(const QString& folder, int mode, bool showModes = false);
    QStringList rowNames(const QModelIndex& parent = QModelIndex()) const { return f.rowNames(parent); }

    // Comes before the references so that it is constructed when they bind to its members.
    DiscListFixture f;
    QTemporaryDir& m_dir = f.dir;
    QString& m_disc = f.disc;
    std::unique_ptr<CxVideoModel>& m_model = f.model;
};

void TestCxAddDVD::initTestCase()
{
    QVERIFY(f.prepare("dvd", "MYDISC"));
}

void TestCxAddDVD::init()
{
    f.makeModel();
}

void TestCxAddDVD::cleanup()
{
    f.dropModel();
    // The current table is a static setting, and the one a test installs is a local object of that
    // test, so it must not carry over to the next.
    OmDriveTable::setCurrent(nullptr);
    QCOMPARE(OmModalScript::pendingDialogScripts(), 0);
}

// Loads a disc through its progress dialog. With showModes the mode dialog comes first, so a
// caller must push the step for it before calling this.
bool TestCxAddDVD::load(const QString& folder, int mode, bool showModes)
{
    OmModalScript::pushDialogAction(runUntilClosed());
    // The separator is required: appendDVDFolder() refuses a folder path without one at the end.
    const bool loaded = m_model->appendDVDFolder(folder + QLatin1Char('/'), false, f.profile(), nullptr,
                                                 showModes, mode);
    // Deletes at once what the load left to deleteLater(), as no event loop runs between the
    // test's steps.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return loaded;
}

void TestCxAddDVD::titlesAndChaptersByMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("chapterOfFirst");
    // The last column is the name of the first title's second chapter, built from title number and
    // chapter number: "Chapter_1_2" here, "Chapter_1001_2" for the parser.
    QTest::newRow("navigator, longest first") << 1 << QStringList { "Title_1", "Title_2" } << "Chapter_1_2";
    QTest::newRow("parser, by number") << 2 << QStringList { "Title_1001", "Title_1002" } << "Chapter_1001_2";
    QTest::newRow("deep navigator") << 3 << QStringList { "Title_1", "Title_2" } << "Chapter_1_2";
}

void TestCxAddDVD::titlesAndChaptersByMode()
{
    QFETCH(int, mode);
    QFETCH(QStringList, titles);
    QFETCH(QString, chapterOfFirst);
    QVERIFY(load(m_disc, mode));
    QCOMPARE(rowNames(), QStringList { QStringLiteral("MYDISC") });
    const QModelIndex disc = m_model->index(0, 0);
    QCOMPARE(rowNames(disc), titles);
    QVERIFY(m_model->dvdReader());
    QCOMPARE(m_model->dvdParseMode(), mode);

    // The static cast checks nothing; it relies on the children of a disc row being title entries.
    auto* first = static_cast<CxDVDTitleItem*>(m_model->itemByModelIndex(m_model->index(0, 0, disc)));
    QCOMPARE(first->input()->mediaInfo.duration, 6.0);
    // mid(6) cuts off "Title_" and leaves the title's number, 1 or 1001. The folder keeps the
    // separator it was loaded with and another one follows, hence the double slash.
    QCOMPARE(mgText(first->input()->path), ("udvd:" + m_disc + "//" + titles[0].mid(6)).toUtf8());
    QCOMPARE(m_model->data(m_model->index(0, 1, disc)).toString(), QStringLiteral("MYDISC_") + titles[0] + ".mp4");
    // The audio list is the reader's, keyed by the ids the probe gives the same streams.
    QMap<int, CI_AudioInfo>* audio = nullptr;
    first->getAudioInputsEx(&audio);
    QVERIFY(audio);
    // The keys come out in ascending order, whatever the order of the streams.
    QCOMPARE(audio->keys(), (QList<int> { 0x80, 0x1C0 }));
    QCOMPARE(mgText(audio->value(0x80).codec), QByteArray("AC3"));
    QCOMPARE(mgText(audio->value(0x80).language), QByteArray("en"));
    QCOMPARE(mgText(audio->value(0x1C0).codec), QByteArray("MPEG1"));
    QCOMPARE(mgText(audio->value(0x1C0).language), QByteArray("de"));
    const CIInput* in = first->input();
    QCOMPARE(in->mediaInfo.audio_count, 2);
    // The probe's first stream carries the same id as the reader's first key, which is what lets
    // the two lists be matched.
    QCOMPARE(in->mediaInfo.audios[0].audio_id, 0x80);
    QCOMPARE(mgText(in->mediaInfo.audios[0].language), QByteArray("en"));

    // Three chapters of 1.92, 1.92 and 2.16 s under "Chapters".
    const QModelIndex titleIndex = m_model->index(0, 0, disc);
    // "Chapters" is the title's last child, so its row is the row count less one.
    const QModelIndex chapters = m_model->index(m_model->rowCount(titleIndex) - 1, 0, titleIndex);
    QCOMPARE(rowNames(chapters).size(), 3);
    QCOMPARE(rowNames(chapters).at(1), chapterOfFirst);
    auto* chapter = m_model->itemByModelIndex(m_model->index(2, 0, chapters));
    // The chapters add up to the title: 1.92 + 1.92 + 2.16 = 6.0 seconds.
    QCOMPARE(chapter->input()->mediaInfo.duration, 2.16);
    const QModelIndex second = m_model->index(1, 0, disc);
    QCOMPARE(m_model->itemByModelIndex(second)->input()->mediaInfo.duration, 4.0);
    QCOMPARE(rowNames(m_model->index(m_model->rowCount(second) - 1, 0, second)).size(), 2);

    CxVideoModelItem* next = nullptr;
    // Takes the disc's row out and releases the reader with it; the next load in this test then
    // raises no question.
    QVERIFY(m_model->removeDVDItem(next));
    QCOMPARE(m_model->rowCount(), 0);
    QVERIFY(!m_model->dvdReader());

    // A mode the settings impose reads the disc, whatever was chosen; the
    // list still sorts by the chosen one.
    OmSettings::instance()->setApplicationParam(QStringLiteral("DVD/useRegisterLoadingMode"), 1);
    // Picks a mode other than the chosen one: 1 when the parser was chosen, otherwise 2. With mode
    // 1 chosen, the first row must then read "Title_1001".
    OmSettings::instance()->setApplicationParam(QStringLiteral("DVD/RegisterDVDLoadingMode"), mode == 2 ? 1 : 2);
    QVERIFY(load(m_disc, mode));
    // The settings object is shared by the whole process, so the override is switched off before
    // the last check can leave the function.
    OmSettings::instance()->setApplicationParam(QStringLiteral("DVD/useRegisterLoadingMode"), 0);
    const QString imposed = mode == 2 ? QStringLiteral("Title_1") : QStringLiteral("Title_1001");
    QCOMPARE(rowNames(m_model->index(0, 0)).first(), imposed);
}

void TestCxAddDVD::logOfTheTitlesFound()
{
    const QString folder = OmResourceMgr::instance()->testOutputDir();
    // The folder is made before the load, which then writes its log there.
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(load(m_disc, 1));
    QFile log(folder + QStringLiteral("/Log.txt"));
    QVERIFY(log.open(QIODevice::ReadOnly | QIODevice::Text));
    // Skipping empty parts drops the empty string after a final newline, so the count of five
    // lines below holds.
    const QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.mid(0, 4), (QStringList { "Find 2 titles.", "Title 1 , 00:00:06.000.", "Title 2 , 00:00:04.000.",
                                             "MYDISC" }));
    QCOMPARE(lines.size(), 5);
    // The time differs from run to run, so only the fixed start is compared; it also demands that
    // the load took less than a minute.
    QVERIFY2(lines[4].startsWith(QLatin1String("Time used: 00:00:")), qPrintable(lines[4]));
    QVERIFY(QDir(folder).removeRecursively());
}

void TestCxAddDVD::replaceQuestionAndModeDialog()
{
    QVERIFY(load(m_disc, 1));
    // Kept only to compare addresses later: the same pointer shows that the old disc was not read
    // again.
    QFFDVDInfoWrapper* reader = m_model->dvdReader();
    // 7 is none of the codes the mode dialog returns (1, 2 or 3), so an unwanted write to this
    // setting would show.
    OmSettings::instance()->setApplicationParam(QStringLiteral("DVD/DVDLoadingMode"), 7);

    OmModalScript::pushButton(QMessageBox::No);
    // No dialog step is pushed: after No, neither the mode dialog nor the progress may open.
    QVERIFY(!m_model->appendDVDFolder(m_disc + "/", false, f.profile(), nullptr, false, 1));
    QCOMPARE(m_model->rowCount(), 1);
    QCOMPARE(OmModalScript::log().last().text,
             QStringLiteral("To load another DVD, the loaded one will be removed. Are you sure to continue?"));

    OmModalScript::pushButton(QMessageBox::Yes);
    OmModalScript::pushDialogAction(OmModalScript::reject());
    // Yes alone does not remove the old disc. Rejecting the mode dialog afterwards leaves the row,
    // the reader and the stored mode as they were.
    QVERIFY(!m_model->appendDVDFolder(m_disc + "/", false, f.profile(), nullptr, true, 1));
    QCOMPARE(m_model->rowCount(), 1);
    QCOMPARE(m_model->dvdReader(), reader);
    QCOMPARE(OmSettings::instance()->applicationParam(QStringLiteral("DVD/DVDLoadingMode")).toInt(), 7);

    // Yes, then the parser mode and "Do not show this message again".
    OmModalScript::pushButton(QMessageBox::Yes);
    // Pushed ahead of the progress step that load() adds, since the mode dialog opens first.
    OmModalScript::pushDialogAction([](QDialog* dialog) {
        dialog->findChild<QRadioButton*>(QStringLiteral("radParserMode"))->click();
        dialog->findChild<QCheckBox*>(QStringLiteral("chkBoxHide"))->click();
        dialog->accept();
    });
    // Passes mode 1, but the choice made in the dialog wins, as the titles numbered from 1001
    // show.
    QVERIFY(load(m_disc, 1, true));
    QCOMPARE(m_model->rowCount(), 1);
    QCOMPARE(rowNames(m_model->index(0, 0)), (QStringList { "Title_1001", "Title_1002" }));
    QCOMPARE(OmSettings::instance()->applicationParam(QStringLiteral("DVD/DVDLoadingMode")).toInt(), 2);
    // The box ticked to hide the dialog is stored the other way round, as "show" being false.
    QCOMPARE(OmSettings::instance()->applicationParam(QStringLiteral("DVD/ShowModeSel")).toBool(), false);
}

void TestCxAddDVD::modeDialogKinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("navigatorPair");
    // These kinds all behave alike: the navigator and parser buttons are shown and give the codes
    // 1 and 2.
    for (const char* kind : { "", "0", "1", "x" }) {
        QTest::addRow("kind '%s' navigator", kind) << kind << "radNavMode" << 1 << true;
        QTest::addRow("kind '%s' parser", kind) << kind << "radParserMode" << 2 << true;
    }
    QTest::newRow("kind 2 fast") << "2"
                                 << "rBtnFastMode" << 1 << false;
    QTest::newRow("kind 2 deep") << "2"
                                 << "rBtnDeepMode" << 3 << false;
    QTest::newRow("kind 2 untouched") << "2"
                                      << "" << 3 << false;
    // The same navigator button that gives 1 in the rows of the loop gives 3 for this kind.
    QTest::newRow("kind 3 navigator") << "3"
                                      << "radNavMode" << 3 << true;
    QTest::newRow("kind 3 parser") << "3"
                                   << "radParserMode" << 2 << true;
}

void TestCxAddDVD::modeDialogKinds()
{
    QFETCH(QString, kind);
    QFETCH(QString, choice);
    QFETCH(int, code);
    QFETCH(bool, navigatorPair);
    // Set before the dialog is built, so that the dialog finds the kind in the product parameters.
    // Being declared first, it is also destroyed after the dialog.
    ProductParams params(m_dir.path(), "DVDLoadingModeType=" + kind.toUtf8());
    CxDVDParserModeDlg dialog(nullptr);
    // Child widgets report isVisible() as false until their window is shown, so the checks below
    // need this.
    dialog.show();
    // One pair of buttons is visible at a time: navigator and parser, or fast and deep.
    QCOMPARE(dialog.findChild<QRadioButton*>("radNavMode")->isVisible(), navigatorPair);
    QCOMPARE(dialog.findChild<QRadioButton*>("rBtnDeepMode")->isVisible(), !navigatorPair);
    // With no choice given, the code comes from the button the dialog has checked by itself.
    if (!choice.isEmpty())
        dialog.findChild<QRadioButton*>(choice)->setChecked(true);
    QCOMPARE(dialog.loadingMode(), code);
    // Preselecting the code checks the same button again.
    dialog.setLoadingMode(code);
    // Proves the round trip: a code of 3 must select the deep button for kind 2 but the navigator
    // button for kind 3.
    QCOMPARE(dialog.loadingMode(), code);
    QVERIFY(dialog.showAgain());
    QCheckBox* hide = dialog.findChild<QCheckBox*>("chkBoxHide");
    // The check box means "hide", so showAgain() is its opposite; the second click brings the
    // answer back.
    hide->click();
    QVERIFY(!dialog.showAgain());
    hide->click();
    QVERIFY(dialog.showAgain());
}

void TestCxAddDVD::failuresAndRefusals()
{
    // A VIDEO_TS that holds only the disc's own IFO: loaded, but no title.
    const QString bare = m_dir.filePath(QStringLiteral("BARE"));
    QDir().mkpath(bare + "/VIDEO_TS");
    QVERIFY(QFile::copy(m_disc + "/VIDEO_TS/VIDEO_TS.IFO", bare + "/VIDEO_TS/VIDEO_TS.IFO"));
    QVERIFY(!load(bare, 1));
    QCOMPARE(m_model->rowCount(), 0);
    // The disc could be opened, but a load that lists nothing must not leave its reader behind.
    QVERIFY(!m_model->dvdReader());
    const OmModalScript::Entry box = OmModalScript::log().last();
    QCOMPARE(box.kind, QStringLiteral("information"));
    QCOMPARE(box.title, QStringLiteral("Load DVD Failed"));
    QCOMPARE(box.text, QStringLiteral("No valid title found."));
    // The same in lower case is still a VIDEO_TS folder, not a drive fault.
    const QString bareLower = m_dir.filePath(QStringLiteral("barelower"));
    QDir().mkpath(bareLower + "/video_ts");
    // Both the folder and the file are in lower case here. Getting the same message as above shows
    // that the names are matched without regard to case.
    QVERIFY(QFile::copy(m_disc + "/VIDEO_TS/VIDEO_TS.IFO", bareLower + "/video_ts/video_ts.ifo"));
    QVERIFY(!load(bareLower, 1));
    QCOMPARE(OmModalScript::log().last().text, QStringLiteral("No valid title found."));

    // No IFO at all, no trailing separator, too few separators: nothing is asked or shown.
    OmModalScript::clear();
    QDir().mkpath(m_dir.filePath(QStringLiteral("EMPTY/VIDEO_TS")));
    // Asking for the mode dialog makes the check stricter: if the refusal came too late, the
    // dialog would appear in the log.
    QVERIFY(!m_model->appendDVDFolder(m_dir.filePath("EMPTY/"), false, QModelIndex(), nullptr, true, 1));
    QVERIFY(!m_model->appendDVDFolder(m_disc, false, QModelIndex(), nullptr, true, 1));
    // This path has a single separator, so there is no disc folder to be taken from above the
    // file.
    QVERIFY(!m_model->appendDVDIfos({ QStringLiteral("/VTS_01_0.IFO") }, false, QModelIndex(), nullptr, true, 1));
    QVERIFY(!m_model->appendDVDIfos({}, false, QModelIndex(), nullptr, true, 1));
    QVERIFY(OmModalScript::log().isEmpty());

    // A lower-case copy loads like the disc.
    const QString lower = m_dir.filePath(QStringLiteral("lower"));
    // The third argument puts every copied name in lower case; the top folder keeps the name given
    // here.
    QVERIFY(copyTree(m_disc, lower, true));
    QVERIFY(load(lower, 1));
    QCOMPARE(rowNames(m_model->index(0, 0)), (QStringList { "Title_1", "Title_2" }));
    // Backslashes in IFO paths give the same disc.
    CxVideoModelItem* next = nullptr;
    // Takes the lower-case disc out so that the next load asks no question.
    m_model->removeDVDItem(next);
    OmModalScript::pushDialogAction(runUntilClosed());
    // All separators become backslashes, then the first character is put back:
    // "/a/MYDISC/VIDEO_TS/VTS_01_0.IFO" turns into "/a\MYDISC\VIDEO_TS\VTS_01_0.IFO". The row name
    // shows that the disc folder is still found from it.
    QVERIFY(m_model->appendDVDIfos({ QString(m_disc + "/VIDEO_TS/VTS_01_0.IFO").replace('/', '\\').replace(0, 1, "/") },
                                   false, f.profile(), nullptr, false, 1));
    QCOMPARE(rowNames(), QStringList { QStringLiteral("MYDISC") });
}

void TestCxAddDVD::cancelBeforeAnyTitle()
{
    // At the loader: a cancel before the run builds nothing and is no failure.
    QFFDVDInfoWrapper reader;
    {
        // The loader works with a pointer to the reader, which is declared outside this block and
        // so outlives it.
        CxLoadDVDThread loader(m_model.get());
        loader.setParams(m_disc + "/", 1, { m_disc + "/VIDEO_TS/VTS_01_0.IFO" }, &reader, m_model.get(),
                         f.profile());
        QSignalSpy delivered(&loader, &CxLoadDVDThread::loadDVDItem);
        loader.userCanceled();
        loader.start();
        QVERIFY(loader.wait(30000));
        // A cancel counts as success, so success alone does not mean there is an entry;
        // isItemDelivered() tells the two apart.
        QVERIFY(loader.isSucceeded());
        QVERIFY(!loader.isItemDelivered());
        QCOMPARE(delivered.count(), 0);
        QCOMPARE(loader.resultMessage(), QStringLiteral("Succeed."));
    }
    // At the list: the dialog's Cancel at once gives false and no box.
    OmModalScript::pushDialogAction(runUntilClosed([](QDialog* dialog) { dialog->reject(); }));
    // The scripted step rejects the dialog as soon as it runs and then waits for it to close, if
    // it is still open, so the list is the one that ends the load.
    QVERIFY(!m_model->appendDVDFolder(m_disc + "/", false, f.profile(), nullptr, false, 1));
    QCOMPARE(m_model->rowCount(), 0);
    QVERIFY(!m_model->dvdReader());
    // A question or information box would be logged under another kind, so this shows that a
    // cancel is not reported as a failure.
    for (const OmModalScript::Entry& entry : OmModalScript::log())
        QVERIFY(entry.kind == QLatin1String("dialog"));
}

void TestCxAddDVD::progressDialogOnlyAsksToCancel()
{
    // Runs without a loader or a list, so nothing here answers the cancel signal and the dialog's
    // own behaviour shows.
    CxAddDVDProcessingDlg dialog(nullptr);
    QSignalSpy cancels(&dialog, &CxAddDVDProcessingDlg::userCanceled);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Load DVD"));
    QPushButton* cancel = dialog.findChild<QPushButton*>(QStringLiteral("btnCancel"));
    cancel->click();
    cancel->click();
    // Each click sends the signal again; the dialog does not filter repeats.
    QCOMPARE(cancels.count(), 2);
    QVERIFY(dialog.isVisible());
    dialog.close(); // after a cancel, closing asks nothing more
    QCOMPARE(cancels.count(), 2);
    // Neither the button nor close() hides the dialog. Whoever runs the load has to close it once
    // the loader has stopped.
    QVERIFY(dialog.isVisible());
    dialog.setAddDVDProcessingInfo(QStringLiteral("Loading DVD..."));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("labelInfo"))->text(), QStringLiteral("Loading DVD..."));
    dialog.setBDMode(); // no animation file: an empty icon, no error
    // The Blu-ray look swaps the two labels: labelBDInfo is shown in place of lblScan.
    QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("labelBDInfo"))->isVisible());
    QVERIFY(!dialog.findChild<QWidget*>(QStringLiteral("lblScan"))->isVisible());
}

void TestCxAddDVD::discLeavingTheDrive()
{
    FakeDriveTable drives;
    // The copied disc folder plays the mounted optical drive, and the root file system is listed
    // as an ordinary volume beside it.
    drives.list = { { m_disc, QStringLiteral("/dev/sr0"), QStringLiteral("MOVIE_2024"), true, true },
                    { QStringLiteral("/"), QStringLiteral("/dev/sda1"), QString(), false, false } };
    OmDriveTable::setCurrent(&drives);
    // A folder below the mount point counts as being on the drive; the folder above it does not.
    QVERIFY(OmFileUtils::isCDDriver(m_disc + "/VIDEO_TS"));
    QVERIFY(!OmFileUtils::isCDDriver(m_dir.path()));
    QVERIFY(OmFileUtils::isDVDDiscInDriver(m_disc + "/"));
    QVERIFY(!OmFileUtils::isBDDiscInDriver(m_disc + "/"));
    QCOMPARE(OmFileUtils::getCDVolumeName(m_disc + "/"), QStringLiteral("MOVIE_2024"));
    // The label is given for the drive's root only, so a folder inside it yields an empty name.
    QCOMPARE(OmFileUtils::getCDVolumeName(m_disc + "/VIDEO_TS"), QString());
    // The list of drives ends each path with a separator, while driveOf() returns the mount point
    // without one.
    QCOMPARE(OmFileUtils::getCDDrivers(), QStringList { m_disc + "/" });
    QCOMPARE(OmFileUtils::driveOf(m_disc + "/VIDEO_TS"), m_disc);

    // The drive's label names the entry.
    QVERIFY(load(m_disc, 1));
    // Without the table the same folder is listed as "MYDISC", so the name must come from the
    // volume label.
    QCOMPARE(rowNames(), QStringList { QStringLiteral("MOVIE_2024") });
    CxVideoModelItem* next = nullptr;
    m_model->removeDVDItem(next);

    // A disc taken out while it loads is not listed.
    const OnDialogShown<CxAddDVDProcessingDlg> eject([&drives](CxAddDVDProcessingDlg*) { drives.list[0].discReady = false; }, false);
    // The watcher is not queued: it clears discReady inside the progress dialog's show event,
    // before the load can end. The titles may be read by then, but the disc must not be listed.
    QVERIFY(!load(m_disc, 1));
    QCOMPARE(m_model->rowCount(), 0);
    // The same call returned true above; only the ready flag has changed.
    QVERIFY(!OmFileUtils::isDVDDiscInDriver(m_disc + "/"));
}

void TestCxAddDVD::discMadeEntriesAndTheReader()
{
    QVERIFY(load(m_disc, 1));
    const QString path = m_dir.filePath(QStringLiteral("clip.mp4"));
    // The folder is shared by all tests of the class, so the clip is copied only if it is not
    // there yet.
    QVERIFY(QFileInfo::exists(path) || copyMedia(QStringLiteral("h264_aac.mp4"), path));
    auto* file = new CxVideoItem(m_model.get(), nullptr);
    QString error;
    QVERIFY(file->initFromFile(path, error, false, f.profile()));
    QVERIFY(m_model->rootItem()->insertItemNotify(file, -1));
    // Plain indexes do not follow row changes. These stay usable because the entries added below
    // go after the disc's row.
    const QModelIndex disc = m_model->index(0, 0);
    const QModelIndex title = m_model->index(0, 0, disc);
    // A merged entry of the first title and the file, one of both titles, and
    // a trim entry cut from a chapter.
    QVERIFY(m_model->appendMergedItem({ title, m_model->index(1, 0) }));
    // index(1, 0, disc) is the second title, whereas index(1, 0) in the call before is the clip.
    // This entry is therefore made from the DVD alone.
    QVERIFY(m_model->appendMergedItem({ title, m_model->index(1, 0, disc) }));
    const QModelIndex chapters = m_model->index(m_model->rowCount(title) - 1, 0, title);
    CxVideoModelItem* chapter = m_model->itemByModelIndex(m_model->index(1, 0, chapters));
    auto* trim = new CxTrimItem(m_model.get(), nullptr);
    QVERIFY(trim->initFromMediaItem(chapter, true, f.profile()));
    auto* segment = new CxTrimMediaItem(m_model.get(), trim);
    segment->setParentItem(trim);
    // Cuts from 0.2 to 1.2 seconds, one second that lies within the chapter's 1.92.
    QVERIFY(segment->initFromMediaItem(chapter, 0.2, 1.2, f.profile()));
    trim->appendItem(segment);
    // The trim entry is complete, segment included, before the list takes it in.
    QVERIFY(m_model->appendTrimItem(trim));
    // The second merged entry gets "(1)" because "Merge" is already taken.
    QCOMPARE(rowNames(), (QStringList { "MYDISC", "clip", "Merge", "Merge(1)", trim->name() }));

    // The DVD row goes; what was made from it keeps the reader.
    CxVideoModelItem* next = nullptr;
    QVERIFY(m_model->removeIndex(disc, next));
    // No disc row is left, yet this holds as long as some entry still draws on the DVD.
    QVERIFY(m_model->hasDVDItem());
    QVERIFY(m_model->dvdReader());

    // Loading another DVD asks, and Yes takes every DVD-made entry out.
    OmModalScript::clear();
    OmModalScript::pushButton(QMessageBox::Yes);
    QVERIFY(load(m_disc, 1));
    QCOMPARE(OmModalScript::log().first().kind, QStringLiteral("question"));
    // "Merge(1)" and the trim entry came from the DVD only and are gone. "Merge" stays because the
    // clip is still in it, and the new disc is added at the end.
    QCOMPARE(rowNames(), (QStringList { "clip", "Merge", "MYDISC" }));
    QCOMPARE(rowNames(m_model->index(1, 0)).first(), QStringLiteral("clip"));

    // The disc leaving: nothing made from it stays, the reader goes, and the
    // next DVD is loaded without the question.
    QVERIFY(m_model->removeDVDItem(next));
    // Unlike removeIndex() above, removeDVDItem() leaves nothing that needs the reader, so the
    // reader can go as well.
    QCOMPARE(rowNames(), (QStringList { "clip", "Merge" }));
    QVERIFY(!m_model->dvdReader());
    OmModalScript::clear();
    QVERIFY(load(m_disc, 1));
    // The first thing logged is the progress dialog and not a question: "Merge" no longer counts
    // as made from a DVD.
    QCOMPARE(OmModalScript::log().first().kind, QStringLiteral("dialog"));
    QVERIFY(m_model->dvdReader());
    // Clearing the list releases it too.
    QVERIFY(m_model->removeAll());
    QVERIFY(!m_model->dvdReader());
}

// Both classes with Q_OBJECT code in a .cpp and this macro rely on the moc output included in the
// line that follows.
QTEST_MAIN(TestCxAddDVD)
#include "tst_cxadddvd.moc"
