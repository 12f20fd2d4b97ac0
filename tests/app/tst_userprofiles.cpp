// The user's profile files across a whole run of the program: a damaged
// catalogue must not cost them, and hostile or huge files must not stop the
// start.
#include "cataloguefixture.h"
#include "cxprofileitem.h"
#include "cxprofilemodel.h"
#include "cxprofileusergroup.h"
#include "ommodalscript.h"
#include "omresourcemgr.h"
#include "programharness.h"
#include "testhome.h"

#include <QDir>
#include <QTemporaryDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

class TstUserProfiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void damagedCatalogueKeepsUserFiles();
    void hostileFilesAreSetAside_data();
    void hostileFilesAreSetAside();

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
    QTemporaryDir dir;
    CxProfileModel model;
    if (!model.loadProfileFromDB(ProgramHarness::dataDir() + "/profile.db", 1, dir.path(),
                                 dir.filePath("none.xml"), dir.filePath("none.xml")))
        return QByteArray();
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

static const QByteArray kRecentFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RecentUsedProfileSet>\n"
    "    <Profile>\n        <GroupID value=\"4\"/>\n        <ProfileID value=\"10007\"/>\n    </Profile>\n"
    "    <Profile>\n        <GroupID value=\"3\"/>\n        <ProfileID value=\"1\"/>\n    </Profile>\n"
    "</RecentUsedProfileSet>\n";

void TstUserProfiles::initTestCase()
{
    QVERIFY(m_home.isValid());
    QVERIFY(ProgramHarness::prepare(m_home.path("data")));
    m_userFile = OmResourceMgr::instance()->userProfilePath();
    m_recentFile = OmResourceMgr::instance()->recentProfilePath();
}

void TstUserProfiles::init()
{
    OmModalScript::clear();
    QVERIFY(CatalogueFixture::createDatabase(ProgramHarness::dataDir() + "/profile.db",
                                             CatalogueFixture::standardCatalogue()));
    const QDir folder = QFileInfo(m_userFile).dir();
    for (const QString& name : folder.entryList(QDir::Files))
        QVERIFY(QFile::remove(folder.filePath(name)));
}

bool TstUserProfiles::dropCatalogueTable(const QString& table)
{
    bool dropped = false;
    {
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
    QVERIFY(dropCatalogueTable("profile_item"));

    bool shown = false;
    QCOMPARE(ProgramHarness::run([](QWidget*) {}, &shown), 0);
    QVERIFY(shown);
    const QList<OmModalScript::Entry> boxes = OmModalScript::log();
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
    const QByteArray saved = CatalogueFixture::readFile(m_userFile);
    QCOMPARE(saved.count("<Profile>"), 2500);
    QCOMPARE(CatalogueFixture::readFile(m_userFile + ".bak"), user);
    QCOMPARE(CatalogueFixture::readFile(m_recentFile + ".bak"), kRecentFile);
}

void TstUserProfiles::hostileFilesAreSetAside_data()
{
    QTest::addColumn<bool>("recent");
    QTest::addColumn<QByteArray>("contents");
    QByteArray deep = "<UserProfileSet>";
    deep += QByteArray("<a>").repeated(100000);
    deep += QByteArray("</a>").repeated(100000) + "</UserProfileSet>";
    // Over 16 MB, every byte of it well-formed.
    QByteArray large = "<UserProfileSet><Profile><Id value=\"10000\"/></Profile>\n<!--"
                       + QByteArray(16 * 1024 * 1024, 'x') + "-->\n</UserProfileSet>\n";
    QTest::newRow("user file nested 100,000 deep") << false << deep;
    QTest::newRow("user file over 16 MB") << false << large;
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
    QCOMPARE(aside.size(), 1);
    QCOMPARE(CatalogueFixture::readFile(folder.filePath(aside.first())), contents);
}

QTEST_MAIN(TstUserProfiles)
#include "tst_userprofiles.moc"
