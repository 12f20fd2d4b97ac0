// A catalogue kept as a group file and a profile file: loading it into the
// model, and adding its rows to an existing catalogue database.
#include "cataloguefixture.h"
#include "cxprofilegroup.h"
#include "cxprofileitem.h"
#include "cxprofilemodel.h"
#include "cxprofileusergroup.h"

#include <QAbstractItemModelTester>
#include <QImage>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds small group and profile files as text, feeds them to CxProfileModel, and checks either
// the loaded model or the rows written to a database. The helpers here produce the XML, and the
// test class writes it into one temporary directory, which also serves as the icon directory. Load
// tests go through loadProfile and inspect groups and cached items. Build tests create a database
// holding only the schema, call initDBByXML, and read the tables back with rows, since the outcome
// of that call is seen only in the database and the log. Names and values go into the XML
// unescaped, so they must not contain markup characters.
QByteArray groupFile(const QList<QPair<int, QString>>& groups)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Groups>\n";
    for (const auto& g : groups) {
        // Both %2 places take the group's name, so { 3, "A" } gets the description "About A",
        // which the build test expects to find in the database.
        xml += QStringLiteral("  <ProfileGroup><GroupId value=\"%1\"/><GroupName value=\"%2\"/>"
                              "<GroupDescription value=\"About %2\"/><GroupIcon value=\"g.png\"/></ProfileGroup>\n")
                   .arg(g.first)
                   .arg(g.second)
                   .toUtf8();
    }
    return xml + "</Groups>\n";
}

// One "Profile" element; extra is put inside it as it stands.
QByteArray profileEntry(const QString& name, const QString& groups, const QString& extra = QString())
{
    // The three-string form of arg replaces all places in one pass, so a percent sign inside a
    // name or extra is not taken for another place. The fixed width of 640 and the codec are what
    // later checks look for.
    return QStringLiteral("  <Profile><Groups value=\"%1\"/><ProfileName value=\"%2\"/>"
                          "<Width value=\"640\"/><VideoCodecName value=\"libx264\"/>%3</Profile>\n")
        .arg(groups, name, extra)
        .toUtf8();
}

QByteArray profileFile(const QByteArray& entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Profiles>\n" + entries + "</Profiles>\n";
}

// The rows a statement gives, each row's values joined by "|".
QStringList rows(const QString& db, const QString& statement)
{
    QStringList result;
    {
        // The inner block destroys the query and the connection object before removeDatabase runs.
        // Qt warns that the connection is still in use if either is alive at that point.
        QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        connection.setDatabaseName(db);
        QSqlQuery query(connection);
        // A failure becomes a row of the result, so the caller's comparison fails and prints the
        // SQL error instead of a bare empty list.
        if (!connection.open() || !query.exec(statement))
            result << QStringLiteral("failed: ") + query.lastError().text();
        while (query.next()) {
            QStringList values;
            // A NULL column turns into empty text, so NULL and an empty string look the same in
            // the expected rows.
            for (int i = 0; i < query.record().count(); ++i)
                values << query.value(i).toString();
            result << values.join(QLatin1Char('|'));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return result;
}

QStringList names(const CxProfileGroup* group)
{
    QStringList list;
    // The group is tested before its count is read, so a null group gives an empty list and shows
    // up as a mismatch, not a crash.
    for (int row = 0; group && row < group->itemCount(); ++row)
        list << group->item(row)->nativeName();
    return list;
}

} // namespace

class TestXmlCatalogue : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void loadBuildsPlainTopLevelGroups();
    void groupsListOfAProfile_data();
    void groupsListOfAProfile();
    void profilesAreNumberedAcrossLoads();
    void unreadableFiles_data();
    void unreadableFiles();

    void buildAddsGroupAndProfileRows();
    void buildKeepsExistingRows();
    void buildStopsWithoutGroupFile();
    void buildNeedsAnExistingDatabase();

private:
    QString file(const QString& name) const { return m_dir.filePath(name); }
    QString write(const QString& name, const QByteArray& contents);
    QString emptyCatalogue(const QString& name);
    // Shared by every test in the class, which is why each one picks its own file names. It is
    // also passed as the icon directory, where the bare names g.png and p.png are looked up.
    QTemporaryDir m_dir;
};

void TestXmlCatalogue::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The checks only ask whether an icon is null, so any valid picture will do; save picks the
    // PNG format from the file name.
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(file(QStringLiteral("g.png"))));
    QVERIFY(picture.save(file(QStringLiteral("p.png"))));
}

// Returns the full path, or an empty string when the file could not be written.
QString TestXmlCatalogue::write(const QString& name, const QByteArray& contents)
{
    const QString path = file(name);
    return CatalogueFixture::writeFile(path, contents) ? path : QString();
}

// Creates the tables without any rows, so whatever a build test counts afterwards was put there by
// the build or by the test itself.
QString TestXmlCatalogue::emptyCatalogue(const QString& name)
{
    const QString path = file(name);
    return CatalogueFixture::createDatabase(path, CatalogueFixture::schema()) ? path : QString();
}

void TestXmlCatalogue::loadBuildsPlainTopLevelGroups()
{
    // The ids run 3, 7, 5, so sorting by id would give another order than the file's. Two groups
    // carry the names of special groups to show that a name alone does not make one.
    const QString groups = write(QStringLiteral("plain-groups.xml"),
                                 groupFile({ { 3, "Video" }, { 7, "User Defined" }, { 5, "All Profiles" } }));
    // One is in group 3, Two is in both 3 and 7, and Loose is in none, which leaves group 5 empty.
    const QString profiles = write(
        QStringLiteral("plain-profiles.xml"),
        profileFile(profileEntry("One", "3", "<ProfileIcon value=\"p.png\"/>") + profileEntry("Two", "3,7")
                    + profileEntry("Loose", "")));

    CxProfileModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QVERIFY(model.loadProfile(groups, profiles, m_dir.path()));
    // Groups and profiles arrive under a single reset, so an attached view rebuilds once and never
    // sees groups without their profiles.
    QCOMPARE(resets.count(), 1);

    // In file order, whatever their names; none is a special group.
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("Video"));
    QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("User Defined"));
    QCOMPARE(model.index(2, 0).data().toString(), QStringLiteral("All Profiles"));
    QVERIFY(!model.groupUserDefined());
    QVERIFY(!model.groupAll());
    // Comparing metaobjects pins the exact class; a cast would also accept a class derived from
    // CxProfileGroup.
    QCOMPARE(model.groupByID(7)->metaObject(), &CxProfileGroup::staticMetaObject);
    QVERIFY(!model.groupByID(3)->icon().isNull());

    // Each group shows the profiles that name it; the loose one is only cached.
    QCOMPARE(names(model.groupByID(3)), (QStringList { "One", "Two" }));
    QCOMPARE(names(model.groupByID(7)), (QStringList { "Two" }));
    QCOMPARE(model.rowCount(model.index(0, 0)), 2);
    // One, Two and Loose make three: Two is cached once although two groups show it.
    QCOMPARE(model.cachedItemCount(), 3);
    const CxProfileItem* pOne = model.groupByID(3)->item(0);
    QCOMPARE(pOne->width, 640);
    QCOMPARE(pOne->videoCodecName, QStringLiteral("libx264"));
    // The item keeps the bare name from the file, while the picture itself comes from the
    // directory given to loadProfile.
    QCOMPARE(pOne->iconFile, QStringLiteral("p.png"));
    QVERIFY(!pOne->icon().isNull());
}

void TestXmlCatalogue::groupsListOfAProfile_data()
{
    QTest::addColumn<QString>("groups");
    QTest::addColumn<QStringList>("inGroups");
    // An unusable piece is passed over and the rest of the list still counts: in "x,7" the profile
    // misses nothing but the bad piece and lands in group 7. No row names group 5, so a profile
    // found there was misplaced.
    QTest::newRow("empty piece between commas") << "3,,7" << QStringList { "3", "7" };
    QTest::newRow("group not loaded") << "3,99" << QStringList { "3" };
    QTest::newRow("no number") << "x,7" << QStringList { "7" };
    QTest::newRow("empty") << "" << QStringList {};
}

void TestXmlCatalogue::groupsListOfAProfile()
{
    QFETCH(QString, groups);
    QFETCH(QStringList, inGroups);
    const QString groupPath = write(QStringLiteral("list-groups.xml"), groupFile({ { 3, "A" }, { 5, "B" }, { 7, "C" } }));
    const QString profilePath = write(QStringLiteral("list-profiles.xml"), profileFile(profileEntry("P", groups)));
    CxProfileModel model;
    QVERIFY(model.loadProfile(groupPath, profilePath, m_dir.path()));
    // The profile is cached even when its list names no usable group; a bad list does not make the
    // load fail.
    QCOMPARE(model.cachedItemCount(), 1);
    QStringList found;
    for (int id : { 3, 5, 7 }) {
        // Exactly one is required, so a group that took the profile twice would be left out of the
        // result. The ids are visited in ascending order, which the expected lists follow.
        if (model.groupByID(id)->itemCount() == 1)
            found << QString::number(id);
    }
    QCOMPARE(found, inGroups);
}

void TestXmlCatalogue::profilesAreNumberedAcrossLoads()
{
    const QString groups = write(QStringLiteral("count-groups.xml"), groupFile({ { 3, "A" } }));
    QByteArray entries;
    for (int i = 0; i < 10; ++i)
        entries += profileEntry(QStringLiteral("P%1").arg(i), "3");
    const QString profiles = write(QStringLiteral("count-profiles.xml"), profileFile(entries));

    CxProfileModel first;
    QVERIFY(first.loadProfile(groups, profiles, m_dir.path()));
    // The start is read, not assumed, because earlier tests in the same process have already used
    // up numbers.
    const int start = first.cachedItemByIndex(0)->profileID();
    for (int i = 0; i < 10; ++i)
        QCOMPARE(first.cachedItemByIndex(i)->profileID(), start + i);
    // Another model and another call go on from there.
    CxProfileModel second;
    QVERIFY(second.loadProfile(groups, profiles, m_dir.path()));
    // The count outlives the model. If the first model began at 8, it holds 8 to 17 and the second
    // holds 18 to 27.
    QCOMPARE(second.cachedItemByIndex(0)->profileID(), start + 10);
    QCOMPARE(second.cachedItemByIndex(9)->profileID(), start + 19);
}

void TestXmlCatalogue::unreadableFiles_data()
{
    QTest::addColumn<QByteArray>("groups");
    QTest::addColumn<QByteArray>("profiles");
    QTest::addColumn<int>("groupRows");
    const QByteArray goodGroups = groupFile({ { 3, "A" } });
    const QByteArray goodProfiles = profileFile(profileEntry("P", "3"));
    // An empty array means that the file is not written at all. The last column tells how far the
    // load got: groups are read first, so with a bad profile file the one good group stays in the
    // model.
    QTest::newRow("group file missing") << QByteArray() << goodProfiles << 0;
    QTest::newRow("group file broken") << QByteArray("<Groups><ProfileGroup>") << goodProfiles << 0;
    QTest::newRow("profile file missing") << goodGroups << QByteArray() << 1;
    QTest::newRow("profile file broken") << goodGroups << QByteArray("<Profiles><Profile") << 1;
}

void TestXmlCatalogue::unreadableFiles()
{
    QFETCH(QByteArray, groups);
    QFETCH(QByteArray, profiles);
    QFETCH(int, groupRows);
    // Every row uses the same two names, so files from the row before must go first. Otherwise
    // "profile file missing" would find the profiles written for "group file broken".
    QFile::remove(file("bad-groups.xml"));
    QFile::remove(file("bad-profiles.xml"));
    if (!groups.isEmpty())
        write(QStringLiteral("bad-groups.xml"), groups);
    if (!profiles.isEmpty())
        write(QStringLiteral("bad-profiles.xml"), profiles);
    CxProfileModel model;
    // The paths are built with file because a missing file has no result from write to use.
    QVERIFY(!model.loadProfile(file("bad-groups.xml"), file("bad-profiles.xml"), m_dir.path()));
    QCOMPARE(model.rowCount(), groupRows);
    // No profile may be left over from a failed load, even where the group survived.
    QCOMPARE(model.cachedItemCount(), 0);
}

void TestXmlCatalogue::buildAddsGroupAndProfileRows()
{
    const QString db = emptyCatalogue(QStringLiteral("build.db"));
    const QString groups = write(QStringLiteral("build-groups.xml"), groupFile({ { 3, "A" }, { 7, "B" } }));
    // The third profile has no width; Groups, the flags and the 3D settings are not stored.
    const QString profiles = write(
        QStringLiteral("build-profiles.xml"),
        profileFile(profileEntry("First", "3") + profileEntry("Second", "3")
                    + "  <Profile><ProfileName value=\"Third\"/><AudioFormat value=\"1\"/>"
                      "<SampleRates value=\"44100$44.1 kHz\"/><Flags value=\"1\"/><A3DOutput value=\"2\"/></Profile>\n"));
    // Checked before the build, so that a database that could not be created is not mistaken for a
    // fault in writing rows.
    QVERIFY(!db.isEmpty());
    CxProfileModel().initDBByXML(db, groups, profiles);

    QCOMPARE(rows(db, "select id, name, description, icon from profile_group order by id"),
             (QStringList { "3|A|About A|g.png", "7|B|About B|g.png" }));
    // Ids in the database start at 1 for each build, whatever the running count of loadProfile has
    // reached. A missing width or audio format is stored as 0, while the flags and 3D columns read
    // back empty even for Third, which sets them to 1 and 2. The column name 3d_output needs
    // quotes because it starts with a digit.
    QCOMPARE(rows(db, "select id, name, width, audio_format, sample_rates, flags, \"3d_output\" "
                      "from profile_item order by id"),
             (QStringList { "1|First|640|0|||", "2|Second|640|0|||", "3|Third|0|1|44100$44.1 kHz||" }));
    // First and Second both name group 3, yet the build writes no links between groups and
    // profiles.
    QCOMPARE(rows(db, "select count(*) from profile_group_item"), QStringList { "0" });
}

void TestXmlCatalogue::buildKeepsExistingRows()
{
    const QString db = emptyCatalogue(QStringLiteral("twice.db"));
    const QString groups = write(QStringLiteral("twice-groups.xml"), groupFile({ { 3, "A" } }));
    const QString profiles = write(QStringLiteral("twice-profiles.xml"), profileFile(profileEntry("First", "3")));
    CxProfileModel().initDBByXML(db, groups, profiles);
    // A second run collides with every id: refused, logged, and nothing replaced.
    const QString changed = write(QStringLiteral("twice-groups2.xml"), groupFile({ { 3, "Changed" } }));
    // Expected messages must be announced before the call that logs them, and the test fails if
    // one of them does not appear.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Catalogue group 3 was not stored"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Catalogue profile 1 .* was not stored"));
    CxProfileModel().initDBByXML(db, changed, profiles);
    // The count shows that nothing was added. That the old group was kept is seen further down,
    // where its name is still "A".
    QCOMPARE(rows(db, "select count(*) from profile_item"), QStringList { "1" });

    // With a set and a link of our own, what was written loads like any catalogue.
    rows(db, "insert into profile_set_group_inclusive values (1, 3, 1, 1)");
    // Links group 3 to profile 1, which the build leaves out. The returned list is not looked at,
    // so a refused insert would show only in the checks that follow.
    rows(db, "insert into profile_group_item values (3, 1, 1)");
    CxProfileModel model;
    // The two XML files do not exist, and the load must succeed without them. Row 0 is then the
    // stored group itself, with no special group put in front of it.
    QVERIFY(model.loadProfileFromDB(db, 1, m_dir.path(), file("none.xml"), file("none2.xml")));
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("A"));
    QCOMPARE(names(model.groupByID(3)), QStringList { "First" });
}

void TestXmlCatalogue::buildStopsWithoutGroupFile()
{
    const QString db = emptyCatalogue(QStringLiteral("nogroups.db"));
    const QString profiles = write(QStringLiteral("nogroups-profiles.xml"), profileFile(profileEntry("P", "3")));
    // The profile file is good, so an empty table means that the missing group file stopped the
    // build before any profile was written.
    CxProfileModel().initDBByXML(db, file("no-such-groups.xml"), profiles);
    QCOMPARE(rows(db, "select count(*) from profile_item"), QStringList { "0" });
}

void TestXmlCatalogue::buildNeedsAnExistingDatabase()
{
    const QString groups = write(QStringLiteral("nodb-groups.xml"), groupFile({ { 3, "A" } }));
    const QString profiles = write(QStringLiteral("nodb-profiles.xml"), profileFile(profileEntry("P", "3")));
    // Both XML files are good, leaving the missing database as the only obstacle. SQLite normally
    // creates a missing file when it is opened for writing, hence the check that none has
    // appeared.
    CxProfileModel().initDBByXML(file("no-such.db"), groups, profiles);
    // No stray empty database is left behind.
    QVERIFY(!QFileInfo::exists(file("no-such.db")));
}

QTEST_MAIN(TestXmlCatalogue)
#include "tst_xmlcatalogue.moc"
