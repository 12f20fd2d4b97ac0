// The user's profile file and the recently used list: round trips, damaged
// entries, ids, and saves that must never cost the user the previous file.
#include "cataloguefixture.h"
#include "cxprofileitem.h"
#include "cxprofilemodel.h"
#include "cxprofilerecentgroup.h"
#include "cxprofileusergroup.h"

#include <QDomDocument>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

// Saves and loads the user's profile file and the recently used list through CxProfileModel, and
// checks what is read back, what lies on disk and which warnings appear. Each test starts with
// models of its own, loaded from the shared catalogue and icon folder that initTestCase() creates,
// together with XML files of the test's choice. A round trip reads with a second model, so that
// nothing in the first one's memory can hide a loss on disk. The catalogue has to be loaded before
// a user profile is added, because addUserProfile() starts from catalogue profile 1 and asks the
// user group for an id. Two tests change a process limit or folder permissions and restore them
// before they check the result of the save.
class TestProfileFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void userFileRoundTrip();
    void missingAndDamagedElements();
    void userIdsAreMadeUnique_data();
    void userIdsAreMadeUnique();
    void iconNamesStayInIconFolder();
    void extensionsArePlain_data();
    void extensionsArePlain();
    void emptyUserGroup();
    void recentFile_data();
    void recentFile();
    void recentRoundTrip();
    void unreadableFileIsKeptAside_data();
    void unreadableFileIsKeptAside();
    void failedSaveKeepsPreviousFile();
    void saveKeepsOneBackup();
    void absurdValuesAreRefused_data();
    void absurdValuesAreRefused();
    void largeRecentFileGivesItsFirstFive();
    void saveIntoReadOnlyFolder();

private:
    bool load(CxProfileModel& model, const QString& userFile, const QString& recentFile = QString());
    QString file(const QString& name) const { return m_dir.filePath(name); }
    CxProfileItem* addUserProfile(CxProfileModel& model, const QString& name);
    // The tests share this folder, so each needs file names that do not disturb another; it is
    // deleted with the test object.
    QTemporaryDir m_dir;
    QString m_db;
    // The folder in which the model looks up icon names; u.png is the one picture in it.
    QString m_icons;
};

void TestProfileFiles::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_db = file(QStringLiteral("catalogue.db"));
    QVERIFY(CatalogueFixture::createDatabase(m_db, CatalogueFixture::standardCatalogue()));
    m_icons = file(QStringLiteral("icons"));
    QVERIFY(QDir().mkpath(m_icons));
    // The size, 20 by 10, is the mark by which later checks recognise this picture.
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QVERIFY(picture.save(m_icons + QStringLiteral("/u.png")));
}

bool TestProfileFiles::load(CxProfileModel& model, const QString& userFile, const QString& recentFile)
{
    // An empty recentFile is replaced by the path of a file that no test writes, so the recent
    // list starts empty.
    return model.loadProfileFromDB(m_db, 1, m_icons, userFile,
                                   recentFile.isEmpty() ? file(QStringLiteral("no-recent.xml")) : recentFile);
}

CxProfileItem* TestProfileFiles::addUserProfile(CxProfileModel& model, const QString& name)
{
    // Built from catalogue profile 1, so the catalogue must be loaded; without that profile there
    // is nothing to start from. Id and name are replaced below.
    auto* p = new CxProfileItem(model.profileByID(1), &model);
    p->setModel(&model);
    // The first id is 10000 when no user file was loaded. It is set before the model takes the
    // profile in, so the profile is added under its final id.
    p->setProfileID(model.groupUserDefined()->takeNextProfileID());
    p->setNativeName(name);
    // An invalid index means that the model did not take the profile. The caller then gets null,
    // which its QVERIFY reports.
    return model.addUserProfile(p).isValid() ? p : nullptr;
}

// A failed QCOMPARE returns from this helper only; the calling test runs on but is still marked as
// failed. The profile that was read goes first and the written one second, in QCOMPARE's order of
// actual and expected.
static void compareProfiles(const CxProfileItem* a, const CxProfileItem* b)
{
    QCOMPARE(a->profileID(), b->profileID());
    QCOMPARE(a->nativeName(), b->nativeName());
    QCOMPARE(a->nativeDescription(), b->nativeDescription());
    QCOMPARE(a->iconFile, b->iconFile);
    QCOMPARE(a->iconLargeFile, b->iconLargeFile);
    // The size is enough to tell u.png, 20 by 10, from a missing icon; pixels are not compared.
    QCOMPARE(a->icon().size(), b->icon().size());
    QCOMPARE(a->getFlags(), b->getFlags());
    QCOMPARE(a->a3DOutput, b->a3DOutput);
    QCOMPARE(a->a3DDepth, b->a3DDepth);
    QCOMPARE(a->a3DSwitchLR, b->a3DSwitchLR);
    QCOMPARE(a->formatExt, b->formatExt);
    QCOMPARE(a->formatName, b->formatName);
    QCOMPARE(a->audioFormat, b->audioFormat);
    QCOMPARE(a->videoCodecName, b->videoCodecName);
    QCOMPARE(a->width, b->width);
    QCOMPARE(a->height, b->height);
    QCOMPARE(a->keepOriFrameRate, b->keepOriFrameRate);
    QCOMPARE(a->frameRate, b->frameRate);
    QCOMPARE(a->videoBitRate, b->videoBitRate);
    QCOMPARE(a->displayRatioWidth, b->displayRatioWidth);
    QCOMPARE(a->displayRatioHeight, b->displayRatioHeight);
    QCOMPARE(a->audioCodecName, b->audioCodecName);
    QCOMPARE(a->sampleRate, b->sampleRate);
    QCOMPARE(a->audioBitRate, b->audioBitRate);
    QCOMPARE(a->channel, b->channel);
    QCOMPARE(a->extraParam, b->extraParam);
    QCOMPARE(a->resolutions, b->resolutions);
    QCOMPARE(a->frameRates, b->frameRates);
    QCOMPARE(a->videoCodecs, b->videoCodecs);
    QCOMPARE(a->videoBitRates, b->videoBitRates);
    QCOMPARE(a->sampleRates, b->sampleRates);
    QCOMPARE(a->channels, b->channels);
    QCOMPARE(a->audioCodecs, b->audioCodecs);
    QCOMPARE(a->audioBitRates, b->audioBitRates);
}

void TestProfileFiles::userFileRoundTrip()
{
    CxProfileModel written;
    QVERIFY(load(written, file(QStringLiteral("none.xml"))));
    // Mixes Cyrillic with the characters that need escaping in an XML attribute: angle brackets,
    // ampersand and quotes.
    CxProfileItem* pFirst = addUserProfile(written, QString::fromUtf8("Видео <&> \"quoted\""));
    CxProfileItem* pSecond = addUserProfile(written, QStringLiteral("Second"));
    QVERIFY(pFirst && pSecond);
    pFirst->setNativeDescription(QString::fromUtf8("説明"));
    // The file stores this bare name, while setIcon() takes the full path. The model that reads
    // the file has to find the picture again from the name and its icon folder.
    pFirst->iconFile = QStringLiteral("u.png");
    pFirst->setIcon(m_icons + QStringLiteral("/u.png"));
    pFirst->setFlags(1);
    pFirst->a3DOutput = ANAGLYPH_YB_COLOR;
    // A negative depth checks that the sign survives the trip through the file.
    pFirst->a3DDepth = -3;
    pFirst->a3DSwitchLR = true;
    pFirst->displayRatioWidth = 16;
    pFirst->displayRatioHeight = 9;
    pFirst->extraParam = QStringLiteral("-loop 0");
    // A negative rate is a legal value, used to keep the source's rate, and has to come back as it
    // is.
    pSecond->frameRate = -1;
    const QString path = file(QStringLiteral("user.xml"));
    QVERIFY(written.saveUserProfiles(path));
    // Fixes the start of the file byte for byte: the declaration, the indent of four blanks, the
    // element names and the first user id, 10000.
    QVERIFY(CatalogueFixture::readFile(path).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UserProfileSet>\n    <Profile>\n        <Id value=\"10000\"/>"));

    CxProfileModel read;
    QVERIFY(load(read, path));
    const CxProfileUserGroup* pUser = read.groupUserDefined();
    QCOMPARE(pUser->itemCount(), 2);
    compareProfiles(pUser->item(0), pFirst);
    compareProfiles(pUser->item(1), pSecond);
    QCOMPARE(pUser->item(0)->name(), QString::fromUtf8("Видео <&> \"quoted\""));
    QCOMPARE(pUser->item(0)->icon().size(), QSize(20, 10));
    QVERIFY(read.isUserProfile(pUser->item(1)));
    // User profiles follow the catalogue's in "All Profiles".
    QCOMPARE(read.cachedItemByIndex(read.cachedItemCount() - 1), pUser->item(1));

    const QString again = file(QStringLiteral("user-again.xml"));
    QVERIFY(read.saveUserProfiles(again));
    // Saving what was just read has to give the same bytes, so loading may neither drop nor alter
    // a stored value.
    QCOMPARE(CatalogueFixture::readFile(again), CatalogueFixture::readFile(path));
}

void TestProfileFiles::missingAndDamagedElements()
{
    const QString path = file(QStringLiteral("sparse.xml"));
    // The first profile has only an id and a name. The second lies inside a Group element and has
    // a switch value other than 0 or 1, a width that is no number, two heights and a Flags element
    // without a value.
    QVERIFY(CatalogueFixture::writeFile(path,
                                        "<UserProfileSet>"
                                        "<Profile><Id value=\"10004\"/><ProfileName value=\"bare\"/></Profile>"
                                        "<Group><Profile><Id value=\"10005\"/><A3DSwitchLR value=\"2\"/><Width value=\"wide\"/>"
                                        "<Height value=\"-480\"/><Height value=\"720\"/><Flags/></Profile></Group>"
                                        "</UserProfileSet>"));
    CxProfileModel model;
    QVERIFY(load(model, path));
    const CxProfileUserGroup* pUser = model.groupUserDefined();
    // The profile inside the Group element counts like the one directly under the root.
    QCOMPARE(pUser->itemCount(), 2);
    const CxProfileItem* pBare = pUser->item(0);
    QCOMPARE(pBare->nativeName(), QStringLiteral("bare"));
    // A missing number reads as 0, a missing switch as false and a missing text as empty; nothing
    // is filled in from a catalogue profile.
    QCOMPARE(pBare->getFlags(), 0);
    QCOMPARE(pBare->a3DOutput, 0);
    QCOMPARE(pBare->a3DDepth, 0);
    QCOMPARE(pBare->a3DSwitchLR, false);
    QVERIFY(pBare->formatName.isEmpty());
    QVERIFY(pBare->icon().isNull());
    const CxProfileItem* pNested = pUser->item(1);
    QCOMPARE(pNested->a3DSwitchLR, false); // only 1 means swap
    // The text "wide" is no number and gives 0, but the profile is still read.
    QCOMPARE(pNested->width, 0);
    QCOMPARE(pNested->height, -480); // the first element of a name counts
    QVERIFY(pNested->nativeName().isEmpty());
}

void TestProfileFiles::userIdsAreMadeUnique_data()
{
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<QList<int>>("loaded");
    // What takeNextProfileID() has to give after the load.
    QTest::addColumn<int>("next");
    // How many profiles the load has to give a new id, with one warning for each.
    QTest::addColumn<int>("renumbered");
    // The next id follows the highest one stored, 10007 + 1 = 10008; the gaps at 10001 and 10002
    // are not filled.
    QTest::newRow("kept as stored") << QList<int> { 10000, 10007, 10003 } << QList<int> { 10000, 10007, 10003 } << 10008 << 0;
    // An id below 10000 that nobody else has is kept, and it does not pull the next id down to 43.
    QTest::newRow("below the user range") << QList<int> { 42 } << QList<int> { 42 } << 10000 << 0;
    // The first profile keeps 10000 and the second moves to 10001. The third then finds its own
    // 10001 taken and moves to 10002, so two are renumbered and the next id is 10003.
    QTest::newRow("twice in the file") << QList<int> { 10000, 10000, 10001 } << QList<int> { 10000, 10001, 10002 } << 10003 << 2;
    // Id 1 belongs to a catalogue profile, so the user's one moves to 10000, while 10003 is kept
    // and makes 10004 the next.
    QTest::newRow("a catalogue id") << QList<int> { 1, 10003 } << QList<int> { 10000, 10003 } << 10004 << 1;
    // 65535 is refused along with 70000 and -5, so the highest usable id lies below it.
    QTest::newRow("out of range") << QList<int> { 70000, 65535, -5 } << QList<int> { 10000, 10001, 10002 } << 10003 << 3;
}

void TestProfileFiles::userIdsAreMadeUnique()
{
    QFETCH(QList<int>, stored);
    QFETCH(QList<int>, loaded);
    QFETCH(int, next);
    QFETCH(int, renumbered);
    QByteArray xml = "<UserProfileSet>";
    // The names u0, u1 and so on carry the position in the file, so a profile can still be
    // recognised after its id has changed.
    for (int i = 0; i < stored.size(); ++i)
        xml += QStringLiteral("<Profile><Id value=\"%1\"/><ProfileName value=\"u%2\"/></Profile>")
                   .arg(stored.at(i))
                   .arg(i)
                   .toUtf8();
    xml += "</UserProfileSet>";
    const QString path = file(QStringLiteral("ids.xml"));
    QVERIFY(CatalogueFixture::writeFile(path, xml));

    for (int i = 0; i < renumbered; ++i)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("taken or out of range"));
    CxProfileModel model;
    QVERIFY(load(model, path));
    CxProfileUserGroup* pUser = model.groupUserDefined();
    QList<int> ids;
    for (int row = 0; row < pUser->itemCount(); ++row) {
        ids << pUser->item(row)->profileID();
        QCOMPARE(pUser->item(row)->nativeName(), QStringLiteral("u%1").arg(row));
        // The lookup has to find each profile under the id it ended up with, not the stored one.
        QCOMPARE(model.profileByID(ids.last()), pUser->item(row));
    }
    QCOMPARE(ids, loaded);
    // A user profile that claims id 1 must not displace the catalogue profile of that id.
    QCOMPARE(model.profileByID(1)->nativeName(), QStringLiteral("MP4 H.264"));
    QCOMPARE(pUser->takeNextProfileID(), next);
}

void TestProfileFiles::iconNamesStayInIconFolder()
{
    // The same name outside the icon folder holds a picture of another size.
    const QString outside = file(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(outside));
    QImage other(40, 40, QImage::Format_RGB32);
    other.fill(Qt::red);
    QVERIFY(other.save(outside + QStringLiteral("/u.png")));
    // There is no o.png in the icon folder, so a large icon that loaded at all would have come
    // from outside it.
    QVERIFY(other.save(outside + QStringLiteral("/o.png")));
    const QString path = file(QStringLiteral("icons.xml"));
    QVERIFY(CatalogueFixture::writeFile(path,
                                        "<UserProfileSet><Profile><Id value=\"10000\"/>"
                                        "<ProfileIcon value=\"../outside/u.png\"/><ProfileIconLarge value=\"../outside/o.png\"/>"
                                        "</Profile></UserProfileSet>"));
    CxProfileModel model;
    QVERIFY(load(model, path));
    const CxProfileItem* pProfile = model.groupUserDefined()->item(0);
    // The folder part "../outside/" is dropped and the bare name kept. That name leads to the 20
    // by 10 picture in the icon folder, not to the 40 by 40 one outside.
    QCOMPARE(pProfile->iconFile, QStringLiteral("u.png"));
    QCOMPARE(pProfile->icon().size(), QSize(20, 10));
    QCOMPARE(pProfile->iconLargeFile, QStringLiteral("o.png"));
    // The name o.png is kept although no picture of that name is in the icon folder; the icon is
    // then null.
    QVERIFY(pProfile->iconLarge().isNull());
}

void TestProfileFiles::emptyUserGroup()
{
    CxProfileModel model;
    QVERIFY(load(model, file(QStringLiteral("none.xml"))));
    const QString path = file(QStringLiteral("empty.xml"));
    // An empty group still has to write a whole document with its root element, since a file of
    // zero bytes counts as unreadable at the next load.
    QVERIFY(model.saveUserProfiles(path));
    QDomDocument document;
    QVERIFY(document.setContent(CatalogueFixture::readFile(path)));
    QCOMPARE(document.documentElement().tagName(), QStringLiteral("UserProfileSet"));
    QVERIFY(!document.documentElement().hasChildNodes());
    CxProfileModel read;
    QVERIFY(load(read, path));
    QCOMPARE(read.groupUserDefined()->itemCount(), 0);
}

void TestProfileFiles::recentFile_data()
{
    // Entry i of the file pairs groups[i] with profiles[i], so both lists need the same length.
    QTest::addColumn<QList<int>>("groups");
    QTest::addColumn<QList<int>>("profiles");
    QTest::addColumn<QString>("entries"); // "group:profile" newest first
    // The entries a second model reads once the first has saved its list; this can be fewer than
    // were loaded.
    QTest::addColumn<QString>("written");
    // The sixth and seventh entries, 3:21 and 3:30, fall away. 3:12 stays although group 3 does
    // not show profile 12, so an entry is not checked against its group.
    QTest::newRow("seven: the five newest") << QList<int> { 3, 3, 3, 3, 3, 3, 3 } << QList<int> { 1, 3, 10, 11, 12, 21, 30 }
                                            << "3:1 3:3 3:10 3:11 3:12"
                                            << "3:1 3:3 3:10 3:11 3:12";
    // The profile id alone decides what is a repeat: 1:10 and 3:10 name the same profile, and the
    // upper, newer entry wins.
    QTest::newRow("one profile twice: the upper") << QList<int> { 1, 3 } << QList<int> { 10, 10 }
                                                  << "1:10"
                                                  << "1:10";
    // The groups 0 and -2 stay in the loaded list, but a save leaves both entries out.
    QTest::newRow("group 0 read, not written") << QList<int> { 0, 3, -2 } << QList<int> { 1, 3, 10 }
                                               << "0:1 3:3 -2:10"
                                               << "3:3";
    QTest::newRow("unknown profile kept") << QList<int> { 3, 3 } << QList<int> { 777, 1 }
                                          << "3:777 3:1"
                                          << "3:777 3:1";
}

static QString entriesOf(const CxProfileRecentGroup* recent)
{
    QStringList entries;
    // The pair holds the group id first and the profile id second, and row 0 is the newest entry.
    for (int row = 0; row < recent->entryCount(); ++row)
        entries << QStringLiteral("%1:%2").arg(recent->entryAt(row).first).arg(recent->entryAt(row).second);
    return entries.join(QLatin1Char(' '));
}

void TestProfileFiles::recentFile()
{
    QFETCH(QList<int>, groups);
    QFETCH(QList<int>, profiles);
    QFETCH(QString, entries);
    QFETCH(QString, written);
    QByteArray xml = "<RecentUsedProfileSet>";
    for (int i = 0; i < groups.size(); ++i)
        xml += QStringLiteral("<Profile><GroupID value=\"%1\"/><ProfileID value=\"%2\"/></Profile>")
                   .arg(groups.at(i))
                   .arg(profiles.at(i))
                   .toUtf8();
    xml += "</RecentUsedProfileSet>";
    const QString path = file(QStringLiteral("recent.xml"));
    QVERIFY(CatalogueFixture::writeFile(path, xml));

    CxProfileModel model;
    QVERIFY(load(model, file(QStringLiteral("none.xml")), path));
    QCOMPARE(entriesOf(model.groupRecentUsed()), entries);

    // Goes through a second file and a second model, because what is saved may differ from what
    // was loaded.
    const QString out = file(QStringLiteral("recent-out.xml"));
    QVERIFY(model.saveRecentUsedProfiles(out));
    CxProfileModel again;
    QVERIFY(load(again, file(QStringLiteral("none.xml")), out));
    QCOMPARE(entriesOf(again.groupRecentUsed()), written);
}

void TestProfileFiles::recentRoundTrip()
{
    CxProfileModel model;
    QVERIFY(load(model, file(QStringLiteral("none.xml"))));
    // Added one after the other, so the profile added last has to come back first: 10, 3, 1.
    for (int id : { 1, 3, 10 })
        model.addRecentUsedProfile(model.indexByGroupIDAndProfileID(3, id));
    // Taken from "All Profiles", group 1, as group 3 does not show profile 21. The entry remembers
    // the group through which the profile was used.
    model.addRecentUsedProfile(model.indexByGroupIDAndProfileID(1, 21));
    const QString path = file(QStringLiteral("recent-trip.xml"));
    QVERIFY(model.saveRecentUsedProfiles(path));
    CxProfileModel read;
    QVERIFY(load(read, file(QStringLiteral("none.xml")), path));
    QCOMPARE(entriesOf(read.groupRecentUsed()), QStringLiteral("1:21 3:10 3:3 3:1"));
    const CxProfileRecentGroup* pRecent = read.groupRecentUsed();
    // The row has to give the model's own record of profile 21, not a copy, so pointers are
    // compared.
    QCOMPARE(pRecent->item(0), read.profileByID(21));
}

void TestProfileFiles::unreadableFileIsKeptAside_data()
{
    QTest::addColumn<QByteArray>("contents");
    // Ends in the middle of an attribute value, as a file does when its writing breaks off.
    QTest::newRow("truncated") << QByteArray("<?xml version=\"1.0\"?>\n<UserProfileSet>\n    <Profile>\n        <Id value=\"100");
    // The length is given because the first byte is zero and would otherwise end the array at
    // once.
    QTest::newRow("not xml") << QByteArray("\x00\x01 binary \xff", 12);
    QTest::newRow("empty") << QByteArray();
    // Eight Group elements inside each other are refused, while missingAndDamagedElements() shows
    // that one level is read.
    QTest::newRow("nested deeper than the format")
        << "<UserProfileSet>" + QByteArray("<Group>").repeated(8) + QByteArray("</Group>").repeated(8)
               + "</UserProfileSet>";
    // The two root tags add 33 bytes to 16 MiB of blanks. The XML is well formed, so the size
    // alone is the reason for refusing it.
    QTest::newRow("over 16 MB") << "<UserProfileSet>" + QByteArray(16 * 1024 * 1024, ' ') + "</UserProfileSet>";
}

void TestProfileFiles::unreadableFileIsKeptAside()
{
    QFETCH(QByteArray, contents);
    // A new folder for each row, so that the copy counted below can only come from this load.
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("UserProfileSet.xml"));
    QVERIFY(CatalogueFixture::writeFile(path, contents));

    // Two warnings are expected: one that the file cannot be read, one that tells where the copy
    // is.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot read"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is kept as"));
    CxProfileModel model;
    // The load as a whole succeeds; an unreadable user file costs the user's profiles, not the
    // catalogue's.
    QVERIFY(load(model, path));
    QCOMPARE(model.groupUserDefined()->itemCount(), 0);
    // The refused file stays in its place, byte for byte, until a save replaces it.
    QCOMPARE(CatalogueFixture::readFile(path), contents);

    // The end of the copy's name is chosen during the load, so the copy is looked up with a
    // wildcard.
    const QStringList aside = QDir(home.path()).entryList({ QStringLiteral("UserProfileSet.xml.unreadable-*") });
    QCOMPARE(aside.size(), 1);
    // Saving the now empty group replaces the file but not the copy.
    QVERIFY(model.saveUserProfiles(path));
    QCOMPARE(CatalogueFixture::readFile(home.filePath(aside.first())), contents);
}

void TestProfileFiles::failedSaveKeepsPreviousFile()
{
    CxProfileModel model;
    QVERIFY(load(model, file(QStringLiteral("none.xml"))));
    QVERIFY(addUserProfile(model, QStringLiteral("first")));
    const QString path = file(QStringLiteral("kept.xml"));
    QVERIFY(model.saveUserProfiles(path));
    const QByteArray previous = CatalogueFixture::readFile(path);
    // Against an empty file the comparison further down would prove nothing.
    QVERIFY(!previous.isEmpty());

    // A folder that cannot exist: its parent is a regular file.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot write"));
    QVERIFY(!model.saveUserProfiles(path + QStringLiteral("/UserProfileSet.xml")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot write"));
    QVERIFY(!model.saveRecentUsedProfiles(path + QStringLiteral("/Recent.xml")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot write"));
    QVERIFY(!model.saveprofileextdata(path));

    // The disk fills up half way through the new file.
    for (int i = 0; i < 40; ++i)
        QVERIFY(addUserProfile(model, QStringLiteral("more %1").arg(i)));
    rlimit saved {};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    // Starting from the present limits keeps the hard limit as it is, so the soft one can be
    // raised again without privileges.
    rlimit small = saved;
    // The limit lies 200 bytes above the size of the old file, which holds one profile. The new
    // file holds 41, so its writing starts well and then breaks off.
    small.rlim_cur = rlim_t(previous.size() + 200);
    // A write beyond the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored the write fails with an error that the save can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("previous file is kept"));
    // The result is only stored here. A QVERIFY that failed at this point would return with the
    // limit and the signal handler still changed, and later tests could not write their files.
    const bool saved1 = model.saveUserProfiles(path);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    QVERIFY(!saved1);
    QCOMPARE(CatalogueFixture::readFile(path), previous);
    // Nothing half-written is left beside it, only the previous file's backup.
    QCOMPARE(QDir(m_dir.path()).entryList({ QStringLiteral("kept.xml.*") }), QStringList({ QStringLiteral("kept.xml.bak") }));

    // With the limit lifted the same save works, and the file holds the first profile and the 40
    // added later.
    QVERIFY(model.saveUserProfiles(path));
    CxProfileModel read;
    QVERIFY(load(read, path));
    QCOMPARE(read.groupUserDefined()->itemCount(), 41);
}

void TestProfileFiles::saveKeepsOneBackup()
{
    CxProfileModel model;
    QVERIFY(load(model, file(QStringLiteral("none.xml"))));
    const QString path = file(QStringLiteral("backup/UserProfileSet.xml"));
    QVERIFY(QDir().mkpath(file(QStringLiteral("backup"))));
    QVERIFY(model.saveUserProfiles(path));
    // The first save finds no previous file, so there is nothing to back up.
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".bak")));
    // Collects the file's contents after each save, oldest first, so that the backup can be
    // compared with the last but one.
    QList<QByteArray> generations = { CatalogueFixture::readFile(path) };
    for (const char* name : { "first", "second" }) {
        QVERIFY(addUserProfile(model, QString::fromLatin1(name)));
        QVERIFY(model.saveUserProfiles(path));
        generations << CatalogueFixture::readFile(path);
        // After "second" is saved the list has three entries, and the backup must equal the one at
        // index 1, the file that held just "first".
        QCOMPARE(CatalogueFixture::readFile(path + QStringLiteral(".bak")),
                 generations.at(generations.size() - 2));
    }
    // This save writes an empty list. The next one, with an entry added, moves that empty list
    // into the backup, which is compared as exact text below.
    QVERIFY(model.saveRecentUsedProfiles(file(QStringLiteral("backup/Recent.xml"))));
    model.addRecentUsedProfile(model.indexByGroupIDAndProfileID(3, 1));
    QVERIFY(model.saveRecentUsedProfiles(file(QStringLiteral("backup/Recent.xml"))));
    QCOMPARE(CatalogueFixture::readFile(file(QStringLiteral("backup/Recent.xml.bak"))),
             QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RecentUsedProfileSet/>\n"));
    // Two saved files with one backup each make four; a temporary file or an older backup left
    // behind would raise the count.
    QCOMPARE(QDir(file(QStringLiteral("backup"))).entryList(QDir::Files).size(), 4);

    // Never a file the next start would refuse to read.
    const QByteArray previous = CatalogueFixture::readFile(path);
    // One field of 16 MiB is enough, because the tags around it push the file beyond that size.
    model.groupUserDefined()->item(0)->extraParam = QString(16 * 1024 * 1024, QLatin1Char('x'));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("more than a profile file can hold; the previous file is kept"));
    QVERIFY(!model.saveUserProfiles(path));
    QCOMPARE(CatalogueFixture::readFile(path), previous);
}

void TestProfileFiles::absurdValuesAreRefused_data()
{
    QTest::addColumn<QString>("field"); // the user file's name of it
    QTest::addColumn<QString>("column"); // the catalogue's
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("refused");
    // The rate is stored in thousandths, so 1000000 is 1,000 frames a second. That is the last
    // value accepted, and the next row, one higher, is the first refused.
    QTest::newRow("1,000 fps") << "FrameRate"
                               << "frame_rate" << 1000000 << false;
    QTest::newRow("above 1,000 fps") << "FrameRate"
                                     << "frame_rate" << 1000001 << true;
    QTest::newRow("largest int frame rate") << "FrameRate"
                                            << "frame_rate" << 2147483647 << true;
    QTest::newRow("keep the source's rate") << "FrameRate"
                                            << "frame_rate" << -1 << false;
    // The bound itself is accepted; the next row, 16385, is the first width refused.
    QTest::newRow("16384 wide") << "Width"
                                << "width" << 16384 << false;
    QTest::newRow("wider") << "Width"
                           << "width" << 16385 << true;
    QTest::newRow("taller") << "Height"
                            << "height" << 2147483647 << true;
}

void TestProfileFiles::absurdValuesAreRefused()
{
    QFETCH(QString, field);
    QFETCH(QString, column);
    QFETCH(int, value);
    QFETCH(bool, refused);

    // In the user's file: the profile is not read, the others are.
    const QString path = file(QStringLiteral("absurd.xml"));
    QVERIFY(CatalogueFixture::writeFile(path,
                                        QStringLiteral("<UserProfileSet><Profile><Id value=\"10000\"/><%1 value=\"%2\"/></Profile>"
                                                       "<Profile><Id value=\"10001\"/></Profile></UserProfileSet>")
                                            .arg(field)
                                            .arg(value)
                                            .toUtf8()));
    // Announced only for rows that are refused, since an expected message that never comes would
    // fail the accepted ones.
    if (refused)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is above .*; refused"));
    CxProfileModel model;
    QVERIFY(load(model, path));
    // Profile 10000 has to be missing exactly when the value is refused.
    QCOMPARE(model.profileByID(10000) == nullptr, refused);
    QVERIFY(model.profileByID(10001));

    // In the catalogue.
    const QString db = file(QStringLiteral("absurd.db"));
    QVERIFY(CatalogueFixture::createDatabase(db, CatalogueFixture::standardCatalogue()
                                                     << QStringLiteral("update profile_item set %1=%2 where id=1").arg(column).arg(value)));
    // The first announcement was used up by the user file, and this load logs a warning of its
    // own.
    if (refused)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is above .*; refused"));
    CxProfileModel catalogue;
    // Both XML paths name a file that does not exist, so a refusal here can only come from the
    // catalogue.
    catalogue.loadProfileFromDB(db, 1, m_icons, file(QStringLiteral("none.xml")), file(QStringLiteral("none.xml")));
    QCOMPARE(catalogue.profileByID(1) == nullptr, refused);
    QVERIFY(catalogue.profileByID(3));
}

void TestProfileFiles::largeRecentFileGivesItsFirstFive()
{
    // Hundreds of thousands of entries, of which only the first five are kept.
    QByteArray xml = "<RecentUsedProfileSet>";
    // With i from 0 to 7 the profile ids are 1, 1, 2, 3, 4, 5, 6, 1, so profile 1 is repeated
    // right at the start and then with each seventh entry.
    for (int i = 0; i < 200000; ++i)
        xml += "<Profile><GroupID value=\"3\"/><ProfileID value=\"" + QByteArray::number(i % 7 == 0 ? 1 : i)
               + "\"/></Profile>";
    xml += "</RecentUsedProfileSet>";
    const QString path = file(QStringLiteral("recent-large.xml"));
    QVERIFY(CatalogueFixture::writeFile(path, xml));
    CxProfileModel model;
    QVERIFY(load(model, file(QStringLiteral("none.xml")), path));
    // The repeated 1 in the second entry takes no place of its own, so the list fills up with the
    // sixth entry, profile 5.
    QCOMPARE(entriesOf(model.groupRecentUsed()), QStringLiteral("3:1 3:2 3:3 3:4 3:5"));
}

void TestProfileFiles::saveIntoReadOnlyFolder()
{
    if (geteuid() == 0)
        QSKIP("permission bits do not stop the superuser; covered by the other failed saves");
    const QString folder = file(QStringLiteral("readonly"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/UserProfileSet.xml");
    QVERIFY(CatalogueFixture::writeFile(path, "<UserProfileSet/>"));
    // Without write permission on the folder no file can be created, renamed or removed in it,
    // while the file already there can still be read.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    CxProfileModel model;
    QVERIFY(load(model, file(QStringLiteral("none.xml"))));
    QVERIFY(addUserProfile(model, QStringLiteral("first")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot write"));
    // Checked only after the write permission is back. A check that failed before that would
    // return early and leave a folder whose contents m_dir could not delete.
    const bool saved = model.saveUserProfiles(path);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!saved);
    QCOMPARE(CatalogueFixture::readFile(path), QByteArray("<UserProfileSet/>"));
}

// The macro only adds main(), so member functions may still be defined after it, as the two below
// are.
QTEST_MAIN(TestProfileFiles)
#include "tst_profilefiles.moc"

void TestProfileFiles::extensionsArePlain_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("read");
    QTest::newRow("plain") << ".mkv" << true;
    // A profile without any extension is accepted, and the empty value is kept.
    QTest::newRow("none") << "" << true;
    // The dot and fifteen letters or digits are the longest form accepted; the row with sixteen is
    // one too long.
    QTest::newRow("fifteen letters") << ".abcdefghij12345" << true;
    QTest::newRow("climbing out") << "/../../escape.mp4" << false;
    QTest::newRow("a folder") << ".d/x" << false;
    // Refused although it names no folder: a plain extension has a single dot, and that stands at
    // its front.
    QTest::newRow("two dots") << ".tar.gz" << false;
    QTest::newRow("sixteen letters") << ".abcdefghij123456" << false;
    QTest::newRow("no dot") << "mp4" << false;
}

// An extension from the user's file that could lead an output elsewhere
// refuses its profile; the others are read.
void TestProfileFiles::extensionsArePlain()
{
    QFETCH(QString, extension);
    QFETCH(bool, read);
    const QByteArray xml = QStringLiteral("<UserProfileSet><Profile><Id value=\"10000\"/>"
                                          "<ProfileName value=\"odd\"/><FormatExt value=\"%1\"/></Profile>"
                                          "<Profile><Id value=\"10001\"/><ProfileName value=\"fine\"/>"
                                          "<FormatExt value=\".mp4\"/></Profile></UserProfileSet>")
                               .arg(extension)
                               .toUtf8();
    const QString path = file(QStringLiteral("extensions.xml"));
    QVERIFY(CatalogueFixture::writeFile(path, xml));
    if (!read)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no plain extension"));
    CxProfileModel model;
    QVERIFY(load(model, path));
    // The odd profile has to be there exactly when its extension is accepted.
    QCOMPARE(model.profileByID(10000) != nullptr, read);
    // An accepted extension is kept as written, with its dot.
    if (read)
        QCOMPARE(model.profileByID(10000)->formatExt, extension);
    QVERIFY(model.profileByID(10001));
}
