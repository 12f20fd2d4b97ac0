// Loading a profile set from the catalogue database, the input filters, and
// catalogues that are missing, broken or of an older schema.
#include "cataloguefixture.h"
#include "cxfileinputfilter.h"
#include "cxprofileallgroup.h"
#include "cxprofilegroup.h"
#include "cxprofileitem.h"
#include "cxprofilemodel.h"
#include "cxprofilerecentgroup.h"
#include "cxprofileusergroup.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// Feeds catalogue databases to CxProfileModel and CxFileInputFilter and compares the groups,
// profiles, filter strings and accepted extensions that come out. initTestCase() builds one sound
// catalogue in m_dir, which tests share through m_db; tests that need a damaged, locked or altered
// one create a database of their own in the same folder. Qt Test runs initTestCase() first, then
// the slots in order of declaration, and a slot with a _data() partner once for each row. Expected
// warnings are announced with ignoreMessage() before the call that logs them, because an announced
// message that never comes fails the test.
class TestProfileDatabase : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void topLevelGroupsInSetOrder();
    void shownProfilesOfEachGroup_data();
    void shownProfilesOfEachGroup();
    void profileRecordValues();
    void sharedProfileIsOneRecord();
    void profileLeavingItsFolderIsSkipped();
    void setWithoutGroupsIsEmpty_data();
    void setWithoutGroupsIsEmpty();
    void unreadableCatalogueFailsTheLoad_data();
    void unreadableCatalogueFailsTheLoad();
    void lockedCatalogueFailsTheLoad();
    void groupCyclesAndDuplicatesAreCut();

    void filterString_data();
    void filterString();
    void acceptedExtensions_data();
    void acceptedExtensions();
    void unreadableCatalogueRefusesEveryFile();

private:
    QString shown(const CxProfileModel& model, int groupID) const;
    // Deletes the folder and the databases in it when the test object is destroyed.
    QTemporaryDir m_dir;
    // Full path of the shared catalogue; empty until initTestCase() has run.
    QString m_db;
};

void TestProfileDatabase::initTestCase()
{
    // A failed check in initTestCase() makes Qt Test skip the test functions, so none of them runs
    // against a missing folder or catalogue.
    QVERIFY(m_dir.isValid());
    m_db = m_dir.filePath(QStringLiteral("catalogue.db"));
    QVERIFY(CatalogueFixture::createDatabase(m_db, CatalogueFixture::standardCatalogue()));
}

// The ids a group shows, as "1 10 11 3".
QString TestProfileDatabase::shown(const CxProfileModel& model, int groupID) const
{
    const CxProfileGroup* pGroup = model.groupByID(groupID);
    // A missing group gives "none" and a group without profiles gives an empty string, so a failed
    // comparison tells the two apart.
    if (!pGroup)
        return QStringLiteral("none");
    QStringList ids;
    // Ids are taken row by row, so the string checks the order of the profiles as well as their
    // selection.
    for (int row = 0; row < pGroup->itemCount(); ++row)
        ids << QString::number(pGroup->item(row)->profileID());
    return ids.join(QLatin1Char(' '));
}

void TestProfileDatabase::topLevelGroupsInSetOrder()
{
    CxProfileModel model;
    // No test here creates these two XML files. The load still has to succeed, as a missing user
    // file or recent list is no failure.
    QVERIFY(model.loadProfileFromDB(m_db, 1, m_dir.path(), m_dir.filePath("none.xml"),
                                    m_dir.filePath("none2.xml")));
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.index(row, 0).data().toString();
    // Group 8 is not used here, hidden group 7 is no row.
    QCOMPARE(names, (QStringList { "All Profiles", "Recent Used", "Video", "User Defined", "Devices",
                                   "User Defined " }));
    QVERIFY(model.groupAll());
    QVERIFY(model.groupRecentUsed());
    // Compares pointers: the user group has to be the very object that is listed under id 4.
    QCOMPARE(model.groupUserDefined(), model.groupByID(4));
    // The trailing blank makes a plain group.
    QCOMPARE(model.groupByID(10)->metaObject(), &CxProfileGroup::staticMetaObject);
    // Group 8 must be absent from the lookup by id too, not just from the rows.
    QVERIFY(!model.groupByID(8));
    QCOMPARE(model.groupByID(3)->nativeDescription(), QStringLiteral("Video files"));
    QVERIFY(model.groupByID(3)->is3DGroup());
}

void TestProfileDatabase::shownProfilesOfEachGroup_data()
{
    QTest::addColumn<int>("groupID");
    QTest::addColumn<QString>("ids");
    // The hidden child's profiles stand at its sequence; 12 is excluded from
    // Video though it only came through the child; 4 is not used here.
    QTest::newRow("merged with child") << 3 << "1 10 11 3";
    // Both listings of 20 are excluded; the others keep their places.
    QTest::newRow("excluded pair listed twice") << 9 << "1 21";
    // In id order, each once; 20 has no link left and 30 none at all.
    QTest::newRow("all profiles") << 1 << "1 3 10 11 12 21";
    QTest::newRow("user defined without file") << 4 << "";
}

void TestProfileDatabase::shownProfilesOfEachGroup()
{
    QFETCH(int, groupID);
    QFETCH(QString, ids);
    CxProfileModel model;
    // Empty paths stand in place of the user file and the recent list, so the ids shown come from
    // the catalogue alone.
    QVERIFY(model.loadProfileFromDB(m_db, 1, m_dir.path(), QString(), QString()));
    QCOMPARE(shown(model, groupID), ids);
}

void TestProfileDatabase::profileRecordValues()
{
    CxProfileModel model;
    QVERIFY(model.loadProfileFromDB(m_db, 1, m_dir.path(), QString(), QString()));
    const CxProfileItem* pFirst = model.profileByID(1);
    // The checks below dereference this pointer, so a lost profile has to end the test here.
    QVERIFY(pFirst);
    QCOMPARE(pFirst->nativeName(), QStringLiteral("MP4 H.264"));
    QCOMPARE(pFirst->name(), QStringLiteral("MP4 H.264"));
    QCOMPARE(pFirst->nativeDescription(), QStringLiteral("desc 1"));
    QCOMPARE(pFirst->iconFile, QStringLiteral("s1.png"));
    QCOMPARE(pFirst->iconLargeFile, QStringLiteral("l1.png"));
    QCOMPARE(pFirst->a3DSwitchLR, true);
    QCOMPARE(pFirst->width, 640);
    QCOMPARE(pFirst->frameRate, 25000);
    QCOMPARE(pFirst->resolutions, QStringLiteral("0*0,640*480"));
    QCOMPARE(pFirst->displayRatioWidth, 0);
    QCOMPARE(pFirst->model(), &model);
    // Reading the column as "anything but 0 is true" would give true for this 2.
    QCOMPARE(model.profileByID(3)->a3DSwitchLR, false); // stored 2
    QCOMPARE(model.profileByID(3)->videoCodecName, QStringLiteral("mpeg4"));
    // The hidden child keeps its own links, the excluded one included.
    QCOMPARE(model.groupByID(7)->directItemCount(), 3);
}

void TestProfileDatabase::sharedProfileIsOneRecord()
{
    CxProfileModel model;
    QVERIFY(model.loadProfileFromDB(m_db, 1, m_dir.path(), QString(), QString()));
    const CxProfileGroup* pVideo = model.groupByID(3);
    const CxProfileGroup* pDevices = model.groupByID(9);
    // Compares pointers, not contents. Profile 1 comes first in both groups and must be one
    // object, so that a change made through one group shows in the other.
    QCOMPARE(pVideo->item(0), pDevices->item(0));
    // The two indexes stand in different groups, 3 and 1, but have to lead to the same record.
    QCOMPARE(model.profileByModelIndex(model.indexByGroupIDAndProfileID(3, 1)),
             model.profileByModelIndex(model.indexByGroupIDAndProfileID(1, 1)));
}

void TestProfileDatabase::setWithoutGroupsIsEmpty_data()
{
    QTest::addColumn<int>("setID");
    QTest::newRow("set without rows") << 2;
    QTest::newRow("unknown set") << 999;
}

void TestProfileDatabase::setWithoutGroupsIsEmpty()
{
    QFETCH(int, setID);
    CxProfileModel model;
    // A set without groups is a successful load of an empty model, unlike an unreadable catalogue,
    // for which the load returns false.
    QVERIFY(model.loadProfileFromDB(m_db, setID, m_dir.path(), QString(), QString()));
    QCOMPARE(model.rowCount(), 0);
    // The model must hold no profiles either, although the catalogue's tables do contain some.
    QCOMPARE(model.cachedItemCount(), 0);
}

void TestProfileDatabase::unreadableCatalogueFailsTheLoad_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("statements"); // empty: written as text
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("logged");

    // With neither statements nor text the test creates nothing, so the path stays absent.
    QTest::newRow("missing") << "missing.db" << QStringList() << QByteArray() << "does not exist";
    // The line has 21 bytes, so 200 of them make 4200, well past the 100-byte header of an SQLite
    // file.
    QTest::newRow("not a database") << "text.db" << QStringList()
                                    << QByteArray("this is no catalogue\n").repeated(200)
                                    << "file is not a database";
    // Without the length 16 the array would end before the literal's zero byte, which is the last
    // byte of the SQLite signature. The file has 116 bytes: a correct signature, then junk in
    // place of the header fields.
    QTest::newRow("truncated database") << "truncated.db" << QStringList()
                                        << QByteArray("SQLite format 3\0", 16) + QByteArray(100, '\x01')
                                        << "Catalogue query failed";
    QStringList noItems = CatalogueFixture::standardCatalogue();
    // The pattern swallows the whole create statement, so another table is made and profile_item
    // never exists.
    noItems.replaceInStrings(QRegularExpression("^create table profile_item .*"),
                             "create table unrelated (x integer)");
    // The lookahead keeps statements that do not begin with an insert into profile_item; those
    // inserts would name a table that is no longer there.
    noItems = noItems.filter(QRegularExpression("^(?!insert into profile_item)"));
    QTest::newRow("profile table missing") << "noitems.db" << noItems << QByteArray()
                                           << "no such table: profile_item";
    QStringList oldSchema = CatalogueFixture::standardCatalogue();
    // Cuts the table definition from the 3d_output column to its closing bracket and ends it with
    // a single flags column. The table stays valid but lacks columns that the load asks for.
    oldSchema.replaceInStrings(QRegularExpression(", \"3d_output\".*\\)$"), ", flags integer)");
    // The inserts go as well, so the load has to fail on the missing column itself, with no row to
    // read.
    oldSchema = oldSchema.filter(QRegularExpression("^(?!insert into profile_item)"));
    QTest::newRow("older schema without 3d columns") << "old.db" << oldSchema << QByteArray()
                                                     << "no such column";
}

void TestProfileDatabase::unreadableCatalogueFailsTheLoad()
{
    QFETCH(QString, file);
    QFETCH(QStringList, statements);
    QFETCH(QByteArray, text);
    QFETCH(QString, logged);
    const QString path = m_dir.filePath(file);
    if (!statements.isEmpty())
        QVERIFY(CatalogueFixture::createDatabase(path, statements));
    else if (!text.isEmpty())
        QVERIFY(CatalogueFixture::writeFile(path, text));

    // The fragment is escaped to be taken literally, and the match is not anchored, so it may
    // stand anywhere in the warning.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(logged)));
    CxProfileModel model;
    QVERIFY(!model.loadProfileFromDB(path, 1, m_dir.path(), QString(), QString()));

    CxFileInputFilter filter;
    if (file == QLatin1String("noitems.db") || file == QLatin1String("old.db")) {
        // The filter tables are whole; only the profile tables are broken.
        QTest::failOnWarning(QRegularExpression("."));
        // The pattern "." matches any warning with text in it, so this load has to be silent as
        // well as successful.
        QVERIFY(filter.loadFileInputFilterFromDB(path, 1));
        return;
    }
    // One ignoreMessage() covers one message, and the model's load has used up the first.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(logged)));
    QVERIFY(!filter.loadFileInputFilterFromDB(path, 1));
    // After a failed load the filter string is empty, not a partial list.
    QVERIFY(filter.openFileInputfilterString().isEmpty());
}

void TestProfileDatabase::lockedCatalogueFailsTheLoad()
{
    const QString path = m_dir.filePath(QStringLiteral("locked.db"));
    QVERIFY(CatalogueFixture::createDatabase(path, CatalogueFixture::standardCatalogue()));
    {
        // A connection name of its own keeps the lock apart from whatever connection the load
        // opens.
        QSqlDatabase writer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
        writer.setDatabaseName(path);
        QVERIFY(writer.open());
        QSqlQuery lock(writer);
        // In SQLite's default journal mode an exclusive transaction stops other connections from
        // reading too, so the load below meets "database is locked".
        QVERIFY(lock.exec(QStringLiteral("begin exclusive")));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("database is locked"));
        CxProfileModel model;
        QVERIFY(!model.loadProfileFromDB(path, 1, m_dir.path(), QString(), QString()));

        QVERIFY(lock.exec(QStringLiteral("rollback")));
        writer.close();
    }
    // By now writer and lock are out of scope, which is what the inner block is for. Qt warns when
    // a connection is removed while a database or query object still uses it.
    QSqlDatabase::removeDatabase(QStringLiteral("writer"));
    // A fresh model loads the same file, which shows that the lock alone caused the failure.
    CxProfileModel model;
    QVERIFY(model.loadProfileFromDB(path, 1, m_dir.path(), QString(), QString()));
}

void TestProfileDatabase::groupCyclesAndDuplicatesAreCut()
{
    QStringList s = CatalogueFixture::schema();
    // Groups 1 and 2 hold each other, group 2 also holds itself, and the set lists group 1 twice.
    // The last number of each of these links is the place in the list.
    s << "insert into profile_group values (1, 'A', '', '', 0, 0)"
      << "insert into profile_group values (2, 'B', '', '', 0, 0)"
      << "insert into profile_set_group_inclusive values (1, 1, 1, 1)"
      << "insert into profile_set_group_inclusive values (1, 2, 1, 2)"
      << "insert into profile_set_group_inclusive values (1, 1, 1, 3)"
      << "insert into profile_group_group values (1, 2, 1)"
      << "insert into profile_group_group values (2, 1, 1)"
      << "insert into profile_group_group values (2, 2, 0)"
      << "insert into profile_group_item values (1, 5, 0)"
      << "insert into profile_group_item values (2, 6, 2)"
      << "insert into profile_item (id, name, os_restraint) values (5, 'five', 0)"
      << "insert into profile_item (id, name, os_restraint) values (6, 'six', 0)";
    const QString path = m_dir.filePath(QStringLiteral("cycle.db"));
    QVERIFY(CatalogueFixture::createDatabase(path, s));
    // The second listing of group 1 is dropped with this warning, so the model below has two rows
    // and not three.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("lists group 1 twice"));
    // Each top-level build meets the loop twice.
    for (int i = 0; i < 4; ++i)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("own descendant"));
    CxProfileModel model;
    QVERIFY(model.loadProfileFromDB(path, 1, m_dir.path(), QString(), QString()));
    QCOMPARE(model.rowCount(), 2);
    // Group 1 has profile 5 at place 0 and group 2 at place 1. Inside group 2, the links to itself
    // and back to 1 are cut, which leaves 6.
    QCOMPARE(shown(model, 1), QStringLiteral("5 6"));
    // Group 2 first cuts the link to itself, then takes group 1 at place 1, which gives 5 and has
    // its link back to 2 cut. Its own profile 6 at place 2 comes last.
    QCOMPARE(shown(model, 2), QStringLiteral("5 6"));
}

void TestProfileDatabase::filterString_data()
{
    QTest::addColumn<int>("inputSet");
    QTest::addColumn<QString>("expected");
    // Patterns within one filter keep their plain ";", while filters are joined with "; ", hence
    // "*.mp4;*.m4v; *.mkv". The three video filters get a summary entry of their own, the single
    // audio filter gets none, and the "*" of All Files stays out of the summary.
    QTest::newRow("video, one audio, all files")
        << 1
        << "All Supported Files (*.mp4;*.m4v; *.mkv; *.avi; *.mp3);;"
           "Supported Video Files (*.mp4;*.m4v; *.mkv; *.avi);;"
           "MP4 (*.mp4;*.m4v);;MKV (*.mkv);;AVI (*.avi);;MP3 (*.mp3);;All Files (*)";
    // A single filter gets no summary entry in front of it.
    QTest::newRow("one filter") << 3 << "MKV (*.mkv)";
    QTest::newRow("nothing") << 4 << "";
    QTest::newRow("only all files") << 5 << "All Files (*)";
    QTest::newRow("same name twice, non-Latin-1 name")
        << 7
        << QString::fromUtf8("All Supported Files (*.a1; *.a2; *.vid);;"
                             "Supported Audio Files (*.a1; *.a2);;"
                             "Same (*.a2);;Same (*.a2);;Видео (*.vid)");
}

void TestProfileDatabase::filterString()
{
    QFETCH(int, inputSet);
    QFETCH(QString, expected);
    CxFileInputFilter filter;
    QVERIFY(filter.loadFileInputFilterFromDB(m_db, inputSet));
    QCOMPARE(filter.openFileInputfilterString(), expected);
    // A second load starts afresh.
    QVERIFY(filter.loadFileInputFilterFromDB(m_db, inputSet));
    // Had the second load added to the first, the entries would stand here twice.
    QCOMPARE(filter.openFileInputfilterString(), expected);
}

void TestProfileDatabase::acceptedExtensions_data()
{
    QTest::addColumn<int>("inputSet");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("accepted");
    // Set 1 contains All Files and set 2 does not, so the two differ only for an unlisted suffix
    // and for no suffix at all.
    for (int set : { 1, 2 }) {
        const bool allFiles = set == 1;
        const char* label = allFiles ? "all files" : "listed only";
        // EXE and Dll are refused even under All Files. The mixed spellings show that neither a
        // refusal nor an acceptance depends on letter case.
        QTest::addRow("%s: EXE", label) << set << "EXE" << false;
        QTest::addRow("%s: Dll", label) << set << "Dll" << false;
        QTest::addRow("%s: MP4", label) << set << "MP4" << true;
        QTest::addRow("%s: m4v", label) << set << "m4v" << true;
        QTest::addRow("%s: xyz", label) << set << "xyz" << allFiles;
        QTest::addRow("%s: no suffix", label) << set << "" << allFiles;
    }
    QTest::newRow("empty pattern piece admits no suffix") << 6 << "" << true;
    QTest::newRow("pattern with empty piece") << 6 << "TS" << true;
}

void TestProfileDatabase::acceptedExtensions()
{
    QFETCH(int, inputSet);
    QFETCH(QString, extension);
    QFETCH(bool, accepted);
    CxFileInputFilter filter;
    QVERIFY(filter.loadFileInputFilterFromDB(m_db, inputSet));
    // The extension is passed without its dot, unlike formatExt in a profile, which carries one.
    QCOMPARE(filter.isInputFileExtSupported(extension), accepted);
}

void TestProfileDatabase::unreadableCatalogueRefusesEveryFile()
{
    QObject owner;
    // The parent deletes the filter when it goes out of scope, also when a failed check returns
    // early.
    auto* pFilter = new CxFileInputFilter(&owner);
    // A good load comes first, so that the failing one has something to clear.
    QVERIFY(pFilter->loadFileInputFilterFromDB(m_db, 1));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("does not exist"));
    QVERIFY(!pFilter->loadFileInputFilterFromDB(m_dir.filePath("gone.db"), 1));
    // Set 1 accepted mp4, and xyz through All Files; neither may survive the failed load.
    for (const char* extension : { "mp4", "xyz", "exe" })
        QVERIFY(!pFilter->isInputFileExtSupported(QString::fromLatin1(extension)));
    QVERIFY(pFilter->openFileInputfilterString().isEmpty());
}

// A catalogue profile whose extension would lead outputs out of their folder
// is not read; the rest of the catalogue is.
void TestProfileDatabase::profileLeavingItsFolderIsSkipped()
{
    const QString path = m_dir.filePath(QStringLiteral("escape.db"));
    QStringList statements = CatalogueFixture::standardCatalogue();
    // Appended after the standard statements, so that the row is there when the update runs.
    statements << QStringLiteral("update profile_item set format_ext='/../../escape.mp4' where id=10");
    QVERIFY(CatalogueFixture::createDatabase(path, statements));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Profile 10 .*no plain extension"));
    CxProfileModel model;
    QVERIFY(model.loadProfileFromDB(path, 1, m_dir.path(), QString(), QString()));
    QVERIFY(!model.profileByID(10));
    // The skipped profile has to vanish from its groups too: with the unaltered catalogue group 3
    // shows "1 10 11 3".
    QCOMPARE(shown(model, 3), QStringLiteral("1 11 3"));
}

// Supplies main(). The moc include after it is needed because the Q_OBJECT class is declared in a
// .cpp file.
QTEST_MAIN(TestProfileDatabase)
#include "tst_profiledatabase.moc"
