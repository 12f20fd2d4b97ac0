// Adding Blu-ray discs to the list over the generated BDMV folder: playlists
// of 10 seconds or more, stream files by number, switching between the two in
// place, the replace question, and the failure texts and box.
#include "cxbditem.h"
#include "cxdvditem.h"
#include "cxloadbdthread.h"
#include "cxvideomodel.h"
#include "cxvideomodelitemcontainer.h"
#include "disclistfixture.h"
#include "listfixture.h"
#include "loadfixture.h"
#include "mgtext.h"
#include "ommodalscript.h"
#include "qffbdinfowrapper.h"
#include "treecopy.h"

#include <QAbstractItemModelTester>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {

// Receives what the desktop would open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Filled by open(), which the desktop service finds by its name, so it has to stay a slot of a
    // Q_OBJECT class.
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

} // namespace

// The disc folder is copied once for the whole run, while each test function gets a new list from
// init() and loses it in cleanup(). In these tests mode 1 lists the disc's playlists and mode 0
// its stream files. Loading opens a modal progress dialog, so a step for it must be pushed to the
// modal script before the call that loads.
class TestCxAddBD : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void playlistsAndStreamFilesSwapInPlace();
    void replaceQuestion();
    void failures();
    void newVersionBox();
    void entriesBelongToTheList();
    void removalsLeaveNothingBehind_data();
    void removalsLeaveNothingBehind();

private:
    bool load(const QString& path, int mode, bool ask = true);
    QStringList rowNames(const QModelIndex& parent = QModelIndex()) const { return f.rowNames(parent); }
    QStringList dialogsShown() const;

    // Declared before the three references, which bind to its members and so need it constructed
    // first.
    DiscListFixture f;
    QTemporaryDir& m_dir = f.dir;
    QString& m_disc = f.disc;
    // Refers to the pointer and not to the list, so it follows f when makeModel() puts a new list
    // in.
    std::unique_ptr<CxVideoModel>& m_model = f.model;
};

void TestCxAddBD::initTestCase()
{
    // The second name becomes the copied folder's name, and the checks below expect it as the
    // disc's row name.
    QVERIFY(f.prepare("bd", "MYBD"));
}

void TestCxAddBD::init()
{
    f.makeModel();
}

void TestCxAddBD::cleanup()
{
    // The list goes before the reader's cache is reset. Both cache calls are static, so dropping
    // the list does not stand in for them.
    f.dropModel();
    QFFBDInfoWrapper::initBDCache(false);
    QFFBDInfoWrapper::resetBDCache();
    // A step still pending means that a dialog the test expected never opened.
    QCOMPARE(OmModalScript::pendingDialogScripts(), 0);
}

bool TestCxAddBD::load(const QString& path, int mode, bool ask)
{
    // Pushed first, because appendBD() returns only after its progress dialog has run. A caller
    // that expects no progress dialog must call appendBD() itself, or this step stays pending and
    // cleanup() fails.
    OmModalScript::pushDialogAction(runUntilClosed());
    const bool loaded = m_model->appendBD(path, false, f.profile(), nullptr, mode, ask);
    // The test function does not return to the event loop between calls, so objects given to
    // deleteLater() are deleted here by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return loaded;
}

QStringList TestCxAddBD::dialogsShown() const
{
    QStringList shown;
    // A dialog is listed by its bare text, anything else with its kind in front, as in
    // "question:To load another...".
    for (const OmModalScript::Entry& e : OmModalScript::log())
        shown << (e.kind == QLatin1String("dialog") ? e.text : e.kind + QLatin1Char(':') + e.text);
    return shown;
}

void TestCxAddBD::playlistsAndStreamFilesSwapInPlace()
{
    // A file entry before the disc keeps its place; the disc is the second row.
    auto* other = new CxDVDItem(nullptr, nullptr);
    // Only a name is needed here: the entry stands in for any row that is not the Blu-ray disc.
    other->setName(QStringLiteral("placeholder"));
    m_model->rootItem()->insertItemNotify(other, -1);

    QVERIFY(load(m_disc, 1));
    QCOMPARE(rowNames(), (QStringList { "placeholder", "MYBD" }));
    const QModelIndex disc = m_model->index(1, 0);
    // Longest first; the 5-second playlist is under the 10-second rule.
    QCOMPARE(rowNames(disc), (QStringList { "Playlist_2", "Playlist_800" }));
    // Column 1 is the output name: disc name, entry name and the profile's extension, so "MYBD"
    // and "Playlist_800" give "MYBD_Playlist_800.mp4".
    QCOMPARE(m_model->data(m_model->index(1, 1, disc)).toString(), QStringLiteral("MYBD_Playlist_800.mp4"));
    QVERIFY(qAbs(m_model->itemByModelIndex(m_model->index(0, 0, disc))->input()->mediaInfo.duration - 17.03) < 0.01);
    CxVideoModelItem* playlist = m_model->itemByModelIndex(m_model->index(1, 0, disc));
    // The input path ends in the playlist's number, 800 for 00800.mpls. Playlists use the prefix
    // "ubd:", the stream files further down "ubf:".
    QCOMPARE(mgText(playlist->input()->path), ("ubd:" + m_disc + "/800").toUtf8());
    QMap<int, CI_AudioInfo>* audio = nullptr;
    playlist->getAudioInputsEx(&audio);
    QVERIFY(audio);
    // QMap returns its keys in ascending order, so the comparison does not depend on the order in
    // which streams were found.
    QCOMPARE(audio->keys(), (QList<int> { 0x1100, 0x1101 }));
    QCOMPARE(mgText(audio->value(0x1101).codec), QByteArray("ac3"));
    QCOMPARE(mgText(audio->value(0x1101).language), QByteArray("deu"));
    QCOMPARE(playlist->input()->mediaInfo.audio_count, 2);
    QCOMPARE(mgText(playlist->input()->mediaInfo.audios[0].language), QByteArray("eng"));
    QCOMPARE(m_model->bdLoadMode(), 1);

    // Stream files: loaded once, without the replace question, in the same row.
    OmModalScript::clear();
    // The first switch to a mode has to read the disc, so it needs a step for the progress dialog.
    // The later switches push none.
    OmModalScript::pushDialogAction(runUntilClosed());
    QVERIFY(m_model->changeLoadBDMode(0));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(dialogsShown(), QStringList { QStringLiteral("CxAddDVDProcessingDlg") });
    QCOMPARE(rowNames(), (QStringList { "placeholder", "MYBD" }));
    QCOMPARE(rowNames(m_model->index(1, 0)), (QStringList { "m2ts_0", "m2ts_1" }));
    // The inner index(1, 0) is the disc's row, the outer one its second child, m2ts_1, whose path
    // therefore ends in "/1".
    QCOMPARE(mgText(m_model->itemByModelIndex(m_model->index(1, 0, m_model->index(1, 0)))->input()->path),
             ("ubf:" + m_disc + "/1").toUtf8());

    // Back and forth: swapped in place, nothing loaded again.
    OmModalScript::clear();
    QVERIFY(m_model->changeLoadBDMode(1));
    QCOMPARE(rowNames(m_model->index(1, 0)), (QStringList { "Playlist_2", "Playlist_800" }));
    // Asking for the mode already shown changes nothing and returns false.
    QVERIFY(!m_model->changeLoadBDMode(1));
    QVERIFY(m_model->changeLoadBDMode(0));
    QCOMPARE(rowNames(m_model->index(1, 0)), (QStringList { "m2ts_0", "m2ts_1" }));
    QVERIFY(OmModalScript::log().isEmpty());

    CxVideoModelItem* next = nullptr;
    // Drops the entries of both modes and the disc's path, so the mode falls back to -1 and a
    // later switch has nothing to load.
    m_model->clearBDModel(next);
    QCOMPARE(rowNames(), QStringList { QStringLiteral("placeholder") });
    QCOMPARE(m_model->bdLoadMode(), -1);
    QVERIFY(!m_model->changeLoadBDMode(1));
}

void TestCxAddBD::replaceQuestion()
{
    QVERIFY(load(m_disc, 1));
    OmModalScript::clear();
    OmModalScript::pushButton(QMessageBox::No);
    // Called directly and not through load(): after No there is no progress dialog to use up the
    // step that load() pushes.
    QVERIFY(!m_model->appendBD(m_disc, false, f.profile(), nullptr, 0, true));
    QCOMPARE(dialogsShown(), QStringList { QStringLiteral(
                                 "question:To load another Blu-ray item, the loaded one will be removed. Are you sure "
                                 "to continue?") });
    QCOMPARE(rowNames(), QStringList { QStringLiteral("MYBD") });

    // A failed replacement leaves no Blu-ray listed.
    OmModalScript::pushButton(QMessageBox::Yes);
    // Yes answers the question and load() adds the step for the progress. The old entry is taken
    // out before the new folder is found unreadable.
    QVERIFY(!load(m_dir.filePath(QStringLiteral("nothing")), 1));
    QCOMPARE(m_model->rowCount(), 0);
    QCOMPARE(m_model->bdLoadMode(), -1);
}

void TestCxAddBD::failures()
{
    const QString plain = m_dir.filePath(QStringLiteral("plain"));
    QDir().mkpath(plain);
    const QString driveText = QStringLiteral(
        "Can not read Blu-ray Drive correctly, load Blu-ray Failed.\nPlease check your Blu-ray Drive and make sure "
        "your computer can identify it, then load again.");
    for (int mode : { 1, 0 }) {
        OmModalScript::clear();
        // The folder exists but has no BDMV inside, and both modes must report that with the same
        // box.
        QVERIFY(!load(plain, mode));
        QCOMPARE(m_model->rowCount(), 0);
        // The progress dialog is logged as well, so the failure box is the last entry.
        const OmModalScript::Entry box = OmModalScript::log().last();
        QCOMPARE(box.title, QStringLiteral("Load Blu-ray"));
        QCOMPARE(box.text, driveText);
    }
    // At the loader: a cancel before the run sends nothing.
    CxLoadBDThread loader;
    loader.setParams(QString(), m_disc + "/", 1, m_model.get(), f.profile());
    QSignalSpy finished(&loader, &CxLoadBDThread::LoadBDFinish);
    // Set before start(), so run() has to respect a cancel that is already there when it begins.
    loader.userCanceled();
    loader.start();
    // Once wait() returns true the thread has ended, so the signal count below is final.
    QVERIFY(loader.wait(30000));
    QCOMPARE(finished.count(), 0);
}

void TestCxAddBD::newVersionBox()
{
    // Playlists all under 10 seconds: the disc opens, but no entry is built.
    const QString shortOnly = m_dir.filePath(QStringLiteral("SHORT"));
    QVERIFY(copyTree(m_disc, shortOnly));
    // These two files are the playlists that mode 1 lists for the full disc; only the short one
    // stays.
    QVERIFY(QFile::remove(shortOnly + "/BDMV/PLAYLIST/00800.mpls"));
    QVERIFY(QFile::remove(shortOnly + "/BDMV/PLAYLIST/00002.mpls"));
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    // Written by hand because ProductParams puts its text under [Params], and the address is read
    // from [Product].
    writeText(m_dir.filePath("product.ini"), "[Product]\nName=Transcoder\nSupportUrl=https://support.example.org/bd\n");
    qputenv("TRANSCODER_PRODUCT_FILE", QFile::encodeName(m_dir.filePath("product.ini")));
    OmProductInfo::instance()->reload();
    QStringList hints;
    // Steps are used in the order in which they are pushed: the progress dialog first, then the
    // message box.
    OmModalScript::pushDialogAction(runUntilClosed());
    OmModalScript::pushDialogAction([&hints](QDialog* box) {
        // The texts are read before the click closes the box; hints[3] is therefore lblInfo3.
        for (const char* name : { "lblTitle", "lblInfo1", "lblInfo2", "lblInfo3" })
            hints << box->findChild<QLabel*>(QLatin1String(name))->text();
        box->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    QVERIFY(!m_model->appendBD(shortOnly, false, f.profile(), nullptr, 1, true));
    // Handler and environment are process-wide, so they are put back before the comparisons, which
    // leave the function at the first failure.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    qunsetenv("TRANSCODER_PRODUCT_FILE");
    OmProductInfo::instance()->reload();
    QCOMPARE(dialogsShown(), (QStringList { "CxAddDVDProcessingDlg", "brellMessageBox" }));
    QCOMPARE(hints.size(), 4);
    QCOMPARE(hints[0], QStringLiteral("Failed to load Blu-ray, please try the following solutions:"));
    QVERIFY(hints[3].startsWith(QLatin1String("3. Blu-ray movie maybe the new Blu-ray version")));
    QCOMPARE(catcher.urls, QList<QUrl> { QUrl(QStringLiteral("https://support.example.org/bd")) });
    QCOMPARE(m_model->rowCount(), 0);
}

void TestCxAddBD::entriesBelongToTheList()
{
    for (int mode : { 1, 0 }) {
        QVERIFY(load(m_disc, mode));
        CxVideoModelItem* disc = m_model->getBDItem();
        QVERIFY(disc);
        QCOMPARE(disc->itemCount(), 2);
        for (int row = 0; row < disc->itemCount(); ++row) {
            CxVideoModelItem* entry = disc->item(row);
            // Moved with the disc entry and taken in by the list, parts and all.
            QCOMPARE(entry->parent(), static_cast<QObject*>(disc));
            QCOMPARE(entry->thread(), QThread::currentThread());
            QCOMPARE(entry->model(), m_model.get());
            // findChildren() searches all levels, so nested parts are checked too.
            for (CxVideoModelItem* part : entry->findChildren<CxVideoModelItem*>())
                QCOMPARE(part->model(), m_model.get());
            QCOMPARE(entry->profileIndex(), f.profile());
            QVERIFY(entry->outputItem(0, false));
        }
        CxVideoModelItem* next = nullptr;
        // Without this the second mode's load would ask the replace question, for which no answer
        // is scripted.
        m_model->clearBDModel(next);
    }
}

void TestCxAddBD::removalsLeaveNothingBehind_data()
{
    QTest::addColumn<bool>("clearAll");
    QTest::addColumn<QString>("then");
    // Eight rows: two ways of removing times four things that happen next. "list ends" has no
    // branch of its own and goes straight to dropping the list.
    for (const bool clearAll : { true, false })
        for (const char* then : { "load again", "mode switch", "disc leaves", "list ends" })
            QTest::addRow("%s, %s", clearAll ? "clear all" : "row removed", then) << clearAll << QString(then);
}

void TestCxAddBD::removalsLeaveNothingBehind()
{
    QFETCH(bool, clearAll);
    QFETCH(QString, then);
    // Both modes loaded: the playlists listed, the stream files kept aside.
    QVERIFY(load(m_disc, 1));
    OmModalScript::pushDialogAction(runUntilClosed());
    QVERIFY(m_model->changeLoadBDMode(0));
    // Needs no dialog step, since the playlists were loaded first and only change places with the
    // stream files.
    QVERIFY(m_model->changeLoadBDMode(1));
    CxVideoModelItem* next = nullptr;
    if (clearAll) {
        QVERIFY(m_model->removeAll());
        // Nothing kept to switch to, no path to load again from.
        QCOMPARE(m_model->bdLoadMode(), -1);
    } else {
        QVERIFY(m_model->removeIndex(m_model->index(0, 0), next));
    }
    QCOMPARE(m_model->rowCount(), 0);
    QVERIFY(!m_model->hasBDItem());
    OmModalScript::clear();

    if (then == QLatin1String("load again")) {
        QVERIFY(load(m_disc, 1));
        // Nothing of the disc was listed: no replace question.
        QCOMPARE(dialogsShown(), QStringList { QStringLiteral("CxAddDVDProcessingDlg") });
        QCOMPARE(rowNames(m_model->index(0, 0)), (QStringList { "Playlist_2", "Playlist_800" }));
    } else if (then == QLatin1String("mode switch")) {
        // A removed row leaves the other mode's entry of the disc to switch to.
        QCOMPARE(m_model->changeLoadBDMode(0), !clearAll);
        QCOMPARE(rowNames(), clearAll ? QStringList() : QStringList { QStringLiteral("MYBD") });
        QVERIFY(OmModalScript::log().isEmpty());
    } else if (then == QLatin1String("disc leaves")) {
        // No row is listed here, yet the entry kept for the other mode still has to go.
        m_model->clearBDModel(next);
        QCOMPARE(m_model->rowCount(), 0);
        QCOMPARE(m_model->bdLoadMode(), -1);
    }
    // The list's end deletes what is left, once (the sanitizer build tells).
    f.dropModel();
    // Gives cleanup() a list to drop, as after the other tests.
    f.makeModel();
}

// Q_OBJECT classes defined in a .cpp need their moc output included in it, which the last line
// does.
QTEST_MAIN(TestCxAddBD)
#include "tst_cxaddbd.moc"
