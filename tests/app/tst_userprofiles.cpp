// The user's profile files across a whole run of the program: a damaged
// catalogue must not cost them, and hostile or huge files must not stop the
// start.
#include "cataloguefixture.h"
#include "cxprofileitem.h"
#include "cxprofilemodel.h"
#include "cxprofileusergroup.h"
#include "ominputdialog.h"
#include "ommodalscript.h"
#include "omresourcemgr.h"
#include "programharness.h"
#include "testhome.h"

#include <QDir>
#include <QTemporaryDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

// Starts the whole program on profile files prepared on disk and checks the bytes left behind when
// it closes. Each test begins with a fresh catalogue and an emptied profile folder, writes its own
// file at the user or recent path, runs the program once or more through ProgramHarness, and reads
// the files back. Modal boxes are answered from the OmModalScript queue, and its log shows whether
// a start was silent. Files that stand for real user data are built by the profile model itself,
// so they have the form the program writes.
class TstUserProfiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void damagedCatalogueKeepsUserFiles();
    void hostileFilesAreSetAside_data();
    void hostileFilesAreSetAside();
    void cutShortFileIsReadFromItsBackup();
    void refusedEntriesAreKept();
    void fifosDoNotBlockTheStart_data();
    void fifosDoNotBlockTheStart();
    void linksAreWrittenOnlyToOwnFiles_data();
    void linksAreWrittenOnlyToOwnFiles();
    void saveAsAndDeleteWriteAtOnce();

private:
    static bool dropCatalogueTable(const QString& table);
    TestHome m_home;
    QString m_userFile;
    QString m_recentFile;
};

// A user file as the program writes it: copies of a catalogue profile, saved
// by the profile model itself.
static QByteArray userFileOf(int count)
{
    // Nothing exists at none.xml in this new directory, so the model starts without user profiles
    // and the saved file holds exactly count entries. The directory lasts until the function
    // returns, by which time the saved bytes have been read.
    QTemporaryDir dir;
    CxProfileModel model;
    if (!model.loadProfileFromDB(ProgramHarness::dataDir() + "/profile.db", 1, dir.path(),
                                 dir.filePath("none.xml"), dir.filePath("none.xml")))
        return QByteArray();
    // The ID is taken from the group before the copy is added, so each copy has its own.
    // refusedEntriesAreKept counts on the second copy getting 10001. Any failure gives an empty
    // array, which the callers notice through their profile counts or text checks.
    for (int i = 0; i < count; ++i) {
        auto* profile = new CxProfileItem(model.profileByID(1), &model);
        profile->setModel(&model);
        profile->setProfileID(model.groupUserDefined()->takeNextProfileID());
        profile->setNativeName(QStringLiteral("My profile %1").arg(i));
        profile->setNativeDescription(QStringLiteral("Saved from MP4 H.264, number %1").arg(i));
        if (!model.addUserProfile(profile).isValid())
            return QByteArray();
    }
    const QString path = dir.filePath("UserProfileSet.xml");
    return model.saveUserProfiles(path) ? CatalogueFixture::readFile(path) : QByteArray();
}

// Held as literal bytes because damagedCatalogueKeepsUserFiles compares the whole file with it
// twice: in place after the failed start, and as the .bak after the good one.
static const QByteArray kRecentFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RecentUsedProfileSet>\n"
    "    <Profile>\n        <GroupID value=\"4\"/>\n        <ProfileID value=\"10007\"/>\n    </Profile>\n"
    "    <Profile>\n        <GroupID value=\"3\"/>\n        <ProfileID value=\"1\"/>\n    </Profile>\n"
    "</RecentUsedProfileSet>\n";

void TstUserProfiles::initTestCase()
{
    // A check that fails here makes Qt Test skip all the test functions, so none of them writes to
    // a path that was never set.
    QVERIFY(m_home.isValid());
    QVERIFY(ProgramHarness::prepare(m_home.path("data")));
    m_userFile = OmResourceMgr::instance()->userProfilePath();
    m_recentFile = OmResourceMgr::instance()->recentProfilePath();
}

void TstUserProfiles::init()
{
    OmModalScript::clear();
    // Qt Test calls init before each data row as well as each plain test. The catalogue is built
    // again because damagedCatalogueKeepsUserFiles drops one of its tables.
    QVERIFY(CatalogueFixture::createDatabase(ProgramHarness::dataDir() + "/profile.db",
                                             CatalogueFixture::standardCatalogue()));
    const QDir folder = QFileInfo(m_userFile).dir();
    // Backups and files set aside go too; a leftover .unreadable- file would break the count of
    // one in hostileFilesAreSetAside. QDir::Files does not list FIFOs or dangling links, so the
    // tests that create such things remove them themselves.
    for (const QString& name : folder.entryList(QDir::Files))
        QVERIFY(QFile::remove(folder.filePath(name)));
}

bool TstUserProfiles::dropCatalogueTable(const QString& table)
{
    bool dropped = false;
    {
        // The handle lives in its own block because QSqlDatabase::removeDatabase needs every copy
        // of the connection gone first; otherwise Qt warns that the connection is still in use.
        // The table name goes into the statement as it is, so it must be a plain identifier.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "damage");
        db.setDatabaseName(ProgramHarness::dataDir() + "/profile.db");
        dropped = db.open() && QSqlQuery(db).exec("drop table " + table);
        db.close();
    }
    QSqlDatabase::removeDatabase("damage");
    return dropped;
}

void TstUserProfiles::damagedCatalogueKeepsUserFiles()
{
    const QByteArray user = userFileOf(2500);
    QCOMPARE(user.count("<Profile>"), 2500);
    QVERIFY(CatalogueFixture::writeFile(m_userFile, user));
    QVERIFY(CatalogueFixture::writeFile(m_recentFile, kRecentFile));
    // With the table gone the file is still a valid SQLite database, so the program can open it
    // and fails only when it loads the profiles.
    QVERIFY(dropCatalogueTable("profile_item"));

    bool shown = false;
    QCOMPARE(ProgramHarness::run([](QWidget*) {}, &shown), 0);
    QVERIFY(shown);
    const QList<OmModalScript::Entry> boxes = OmModalScript::log();
    // Checked before first() is called, which must not be used on an empty list.
    QVERIFY(!boxes.isEmpty());
    QCOMPARE(boxes.first().text, QString("Failed to load the profile catalogue."));
    // Closing saved nothing over the files it never read.
    QCOMPARE(CatalogueFixture::readFile(m_userFile), user);
    QCOMPARE(CatalogueFixture::readFile(m_recentFile), kRecentFile);

    // Once the catalogue is whole again, the profiles are all there and a
    // save keeps the previous file beside the new one.
    QVERIFY(CatalogueFixture::createDatabase(ProgramHarness::dataDir() + "/profile.db",
                                             CatalogueFixture::standardCatalogue()));
    QCOMPARE(ProgramHarness::run([](QWidget*) {}, &shown), 0);
    QVERIFY(shown);
    // The new file is only counted, since the program may write it differently, but the .bak must
    // equal the earlier bytes exactly.
    const QByteArray saved = CatalogueFixture::readFile(m_userFile);
    QCOMPARE(saved.count("<Profile>"), 2500);
    QCOMPARE(CatalogueFixture::readFile(m_userFile + ".bak"), user);
    QCOMPARE(CatalogueFixture::readFile(m_recentFile + ".bak"), kRecentFile);
}

void TstUserProfiles::hostileFilesAreSetAside_data()
{
    QTest::addColumn<bool>("recent");
    QTest::addColumn<QByteArray>("contents");
    // The nesting takes 300,000 bytes of opening and 400,000 of closing tags, 700,033 with the
    // root element. That is far below 16 MB, so this row can fail on depth alone.
    QByteArray deep = "<UserProfileSet>";
    deep += QByteArray("<a>").repeated(100000);
    deep += QByteArray("</a>").repeated(100000) + "</UserProfileSet>";
    // Over 16 MB, every byte of it well-formed.
    QByteArray large = "<UserProfileSet><Profile><Id value=\"10000\"/></Profile>\n<!--"
                       + QByteArray(16 * 1024 * 1024, 'x') + "-->\n</UserProfileSet>\n";
    QTest::newRow("user file nested 100,000 deep") << false << deep;
    QTest::newRow("user file over 16 MB") << false << large;
    // QByteArray::replace changes the array it is called on, so it works on a copy. It renames
    // both the opening and the closing root tag, which keeps the text well-formed.
    QTest::newRow("recent file nested 100,000 deep")
        << true << QByteArray(deep).replace("UserProfileSet", "RecentUsedProfileSet");
    QTest::newRow("recent file over 16 MB")
        << true << QByteArray(large).replace("UserProfileSet", "RecentUsedProfileSet");
}

void TstUserProfiles::hostileFilesAreSetAside()
{
    QFETCH(bool, recent);
    QFETCH(QByteArray, contents);
    const QString path = recent ? m_recentFile : m_userFile;
    QVERIFY(CatalogueFixture::writeFile(path, contents));

    bool shown = false;
    QCOMPARE(ProgramHarness::run([](QWidget*) {}, &shown), 0);
    QVERIFY(shown);
    QCOMPARE(OmModalScript::log().size(), 0);
    const QDir folder = QFileInfo(path).dir();
    const QStringList aside = folder.entryList({ QFileInfo(path).fileName() + ".unreadable-*" });
    // Exactly one: none would mean the file was lost or left in place, and two that it was set
    // aside more than once. The bytes must come through unchanged.
    QCOMPARE(aside.size(), 1);
    QCOMPARE(CatalogueFixture::readFile(folder.filePath(aside.first())), contents);
}

// The file cut short, its last good version beside it: two starts later
// every profile is still there, and the good .bak was never replaced by the
// damaged file.
void TstUserProfiles::cutShortFileIsReadFromItsBackup()
{
    const QByteArray user = userFileOf(2500);
    QVERIFY(CatalogueFixture::writeFile(m_userFile + ".bak", user));
    // Half of the bytes cannot include the closing root tag, so the XML is broken, while the .bak
    // holds all 2500 entries.
    QVERIFY(CatalogueFixture::writeFile(m_userFile, user.left(user.size() / 2)));
    for (int start = 1; start <= 2; ++start) {
        int loaded = -1;
        QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                     auto* model = frame->findChild<CxProfileModel*>();
                     // The value -1 marks a missing model or group, so it cannot be mistaken for a
                     // group that loaded empty.
                     loaded = model && model->groupUserDefined() ? model->groupUserDefined()->itemCount() : -1;
                 }),
                 0);
        QCOMPARE(loaded, 2500);
        QCOMPARE(CatalogueFixture::readFile(m_userFile).count("<Profile>"), 2500);
        QCOMPARE(CatalogueFixture::readFile(m_userFile + ".bak").count("<Profile>"), 2500);
    }
    QCOMPARE(OmModalScript::log().size(), 0);
}

// An entry this program refuses (an extension without its dot) is written
// back as it was, in the file and in its .bak, start after start.
void TstUserProfiles::refusedEntriesAreKept()
{
    QByteArray user = userFileOf(2);
    const int second = user.lastIndexOf("<Profile>");
    // The slice runs from the start of the second entry to the end of its closing tag; 10 is the
    // length of that tag, added because indexOf gives its start.
    QByteArray refused = user.mid(second, user.indexOf("</Profile>", second) + 10 - second);
    QVERIFY(refused.contains("<FormatExt value=\".mp4\"/>"));
    refused.replace("<FormatExt value=\".mp4\"/>", "<FormatExt value=\"mp4\"/>");
    // The refused entry gets an ID of its own so that it does not clash with the good one it was
    // copied from. Inserted before that one, it makes the file hold 10000, 10005 and 10001.
    refused.replace("value=\"10001\"", "value=\"10005\"");
    user.insert(second, refused + "\n    ");
    QVERIFY(CatalogueFixture::writeFile(m_userFile, user));
    for (int start = 1; start <= 2; ++start) {
        QCOMPARE(ProgramHarness::run([](QWidget*) {}), 0);
        const QByteArray saved = CatalogueFixture::readFile(m_userFile);
        // Two accepted entries and the refused one. The second start reads what the first one
        // wrote, so an entry kept only once would show here.
        QCOMPARE(saved.count("<Profile>"), 3);
        QVERIFY2(saved.contains("<FormatExt value=\"mp4\"/>"), saved.constData());
        QVERIFY(saved.contains("<Id value=\"10005\"/>"));
    }
    QVERIFY(CatalogueFixture::readFile(m_userFile + ".bak").contains("<FormatExt value=\"mp4\"/>"));
}

void TstUserProfiles::fifosDoNotBlockTheStart_data()
{
    QTest::addColumn<bool>("recent");
    QTest::newRow("recent file") << true;
    QTest::newRow("user file") << false;
}

// A FIFO in the file's place would wait for a writer for ever: it is no
// profile file, is not read and is left as it is.
void TstUserProfiles::fifosDoNotBlockTheStart()
{
    QFETCH(bool, recent);
    const QString path = recent ? m_recentFile : m_userFile;
    // mkfifo fails if the path exists, so this relies on init having emptied the folder.
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    for (int start = 1; start <= 2; ++start) {
        bool shown = false;
        QCOMPARE(ProgramHarness::run([](QWidget*) {}, &shown), 0);
        QVERIFY(shown);
    }
    struct stat info;
    QVERIFY(::lstat(QFile::encodeName(path).constData(), &info) == 0);
    QVERIFY(S_ISFIFO(info.st_mode));
    // The cleanup in init lists regular files only and would leave the FIFO behind for the next
    // row.
    QFile::remove(path);
}

void TstUserProfiles::linksAreWrittenOnlyToOwnFiles_data()
{
    QTest::addColumn<bool>("othersFile");
    QTest::newRow("a file of the user's") << false;
    QTest::newRow("another user's file") << true;
}

void TstUserProfiles::linksAreWrittenOnlyToOwnFiles()
{
    QFETCH(bool, othersFile);
    if (othersFile && ::geteuid() != 0)
        QSKIP("handing a file to another user needs the superuser");
    const QString target = m_home.path("elsewhere/UserProfileSet.xml");
    QVERIFY(QDir().mkpath(QFileInfo(target).path()));
    const QByteArray user = userFileOf(3);
    QVERIFY(CatalogueFixture::writeFile(target, user));
    // This row runs as the superuser, whom file permissions do not stop from writing, so the
    // target stays unchanged only if the program itself looks at the owner.
    if (othersFile)
        QVERIFY(::chown(QFile::encodeName(target).constData(), 65534, 65534) == 0);
    QVERIFY(QFile::link(target, m_userFile));
    int loaded = -1;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 auto* model = frame->findChild<CxProfileModel*>();
                 loaded = model->groupUserDefined()->itemCount();
                 // One profile fewer, so that a write shows.
                 model->removeUserProfile(model->groupUserDefined()->item(0));
             }),
             0);
    QCOMPARE(loaded, 3);
    // A save that renamed a new file over the path would have replaced the link with a plain file.
    QVERIFY(QFileInfo(m_userFile).isSymLink());
    // The removed profile reaches the user's own file, leaving 2 entries; the other user's file
    // keeps its 3.
    QCOMPARE(CatalogueFixture::readFile(target).count("<Profile>"), othersFile ? 3 : 2);
    // The link goes first: once its target is removed it dangles, and init would no longer list
    // it. The target lies outside the folder init empties.
    QFile::remove(m_userFile);
    QFile::remove(target);
}

// A profile saved with Save As, with a control character pasted into its
// name, is on disk before the program ends, readable; a deleted one is gone
// from the file at once.
void TstUserProfiles::saveAsAndDeleteWriteAtOnce()
{
    QByteArray afterSave, afterDelete;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 OmModalScript::clear();
                 // Each action is queued before the click that opens its dialog, because the click
                 // returns only when that modal dialog has closed. The outer action drives the
                 // settings dialog, the inner ones its name prompts.
                 OmModalScript::pushDialogAction([&](QDialog* d) {
                     OmModalScript::pushDialogAction([](QDialog* input) {
                         // XML 1.0 does not allow U+000B even as a character reference, so the
                         // saved name is expected to be Myclip, without it.
                         static_cast<OmInputDialog*>(input)->setTextValue(QStringLiteral("My\u000Bclip"));
                         input->accept();
                     });
                     d->findChild<QAbstractButton*>(QStringLiteral("btnProfileSaveAs"))->click();
                     // Read while the settings dialog is still open, so a write put off until it
                     // closes would be missed and the check would fail.
                     afterSave = CatalogueFixture::readFile(m_userFile);
                     OmModalScript::pushButton(QMessageBox::Yes);
                     d->findChild<QAbstractButton*>(QStringLiteral("btnProfileDelete"))->click();
                     ProgramHarness::spinUntil(
                         [&] { return !CatalogueFixture::readFile(m_userFile).contains("Myclip"); }, 5000);
                     afterDelete = CatalogueFixture::readFile(m_userFile);
                     OmModalScript::pushDialogAction([&](QDialog* input) {
                         static_cast<OmInputDialog*>(input)->setTextValue(QStringLiteral("Mine\u000C"));
                         input->accept();
                     });
                     d->findChild<QAbstractButton*>(QStringLiteral("btnProfileSaveAs"))->click();
                     // Cancel closes the settings dialog, yet the profile saved just before must
                     // survive: the next start is expected to list Mine and nothing else.
                     d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Cancel)->click();
                 });
                 frame->findChild<QAbstractButton*>(QStringLiteral("btnProfileSetting"))->click();
             }),
             0);
    QVERIFY2(afterSave.contains("<ProfileName value=\"Myclip\"/>"), afterSave.constData());
    QVERIFY(!afterDelete.contains("Myclip"));
    QVERIFY(afterDelete.contains("<UserProfileSet"));
    // The next start reads the kept one.
    QStringList names;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 auto* model = frame->findChild<CxProfileModel*>();
                 for (int i = 0; i < model->groupUserDefined()->itemCount(); ++i)
                     names << model->groupUserDefined()->item(i)->nativeName();
             }),
             0);
    QCOMPARE(names, QStringList { QStringLiteral("Mine") });
}

// The macro supplies main with a QApplication. The .moc include after it is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstUserProfiles)
#include "tst_userprofiles.moc"
