// The catalogue the program ships, as the program finds and reads it.
#include "cxfileinputfilter.h"
#include "cxprofileallgroup.h"
#include "cxprofilegroup.h"
#include "cxprofileitem.h"
#include "cxprofilemodel.h"
#include "cxprofilerecentgroup.h"
#include "cxprofileusergroup.h"
#include "omproductinfo.h"
#include "omresourcemgr.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>
#include <QtTest>

// Loads the catalogue database that the resource manager points to into one shared model, then
// checks what a user would see of it: the order of the groups, the default profile, the pictures,
// the open-file filter and agreement with the XML sources. initTestCase fills m_model and the
// later slots query it without loading it again; Qt Test runs that slot first and skips the others
// if it fails. The ids of the profile set, the default profile and the input set come from the
// product info through param. The two filter tests bypass the model and read the same database
// into a filter of their own.
class TestShippedCatalogue : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void specialGroupsComeFirst();
    void defaultProfileIsThere();
    void everyProfileIsShownWithItsPictures();
    void openFileFilter();
    void acceptedExtensions_data();
    void acceptedExtensions();
    void sourcesLoadAsAnXmlCatalogue();

private:
    int param(const char* key) const;
    // Takes the user and recent-use XML paths, so the test stays away from a real user's files.
    // Declared before m_model, it is destroyed after it, and the directory goes with it.
    QTemporaryDir m_dir;
    CxProfileModel m_model;
};

int TestShippedCatalogue::param(const char* key) const
{
    bool ok = false;
    const int value = OmProductInfo::instance()->extendParam(QLatin1String(key)).toInt(&ok);
    // A value that does not convert gives -1 instead of the 0 that toInt leaves behind, so a
    // failure can be told from a real 0.
    return ok ? value : -1;
}

void TestShippedCatalogue::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString db = OmResourceMgr::instance()->profileDBPath();
    QVERIFY2(QFileInfo::exists(db), qPrintable(db));
    QVERIFY(param("profile_set_id") > 0);
    // The tester lives only until this slot returns, so it watches the load and nothing later. In
    // Fatal mode an inconsistent signal or index ends the whole run.
    QAbstractItemModelTester tester(&m_model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Neither XML file exists in the fresh directory, so the load has to succeed without any
    // stored user profiles or history.
    QVERIFY(m_model.loadProfileFromDB(db, param("profile_set_id"), OmResourceMgr::instance()->profileIconDir(),
                                      m_dir.filePath("UserProfileSet.xml"),
                                      m_dir.filePath("RecentUsedProfileSet.xml")));
}

void TestShippedCatalogue::specialGroupsComeFirst()
{
    // Three special rows plus at least one content group. The loops in the later tests start at
    // row 3 because of this layout.
    QVERIFY(m_model.rowCount() > 3);
    QCOMPARE(m_model.index(0, 0).data().toString(), QStringLiteral("All Profiles"));
    QCOMPARE(m_model.index(1, 0).data().toString(), QStringLiteral("Recent Used"));
    QCOMPARE(m_model.index(2, 0).data().toString(), QStringLiteral("User Defined"));
    QVERIFY(m_model.groupAll());
    QVERIFY(m_model.groupRecentUsed());
    // Save As needs the user's group as a row of its own.
    QVERIFY(m_model.groupModelIndex(m_model.groupUserDefined()).isValid());
    QVERIFY(!m_model.moreIcon().isNull());
    QVERIFY(!m_model.cudaIcon().isNull());
    QVERIFY(!m_model.atiIcon().isNull());
}

void TestShippedCatalogue::defaultProfileIsThere()
{
    const QModelIndex index =
        m_model.indexByGroupIDAndProfileID(param("profile_group_id"), param("profile_item_id"));
    QVERIFY(index.isValid());
    const CxProfileItem* p = m_model.profileByModelIndex(index);
    QVERIFY(p);
    QVERIFY(!p->formatName.isEmpty());
    // A content group, not one of the special ones.
    QVERIFY(index.parent().row() >= 3);
}

void TestShippedCatalogue::everyProfileIsShownWithItsPictures()
{
    // A lower bound keeps the loops below from passing on a nearly empty catalogue.
    QVERIFY(m_model.cachedItemCount() >= 30);
    // Several groups may list the same profile, so a set of pointers counts it once. This relies
    // on groups handing out the same item objects.
    QSet<const CxProfileItem*> shown;
    for (int row = 3; row < m_model.rowCount(); ++row) {
        const CxProfileGroup* pGroup = m_model.groupByModelIndex(m_model.index(row, 0));
        QVERIFY2(!pGroup->icon().isNull(), qPrintable(pGroup->nativeName()));
        QVERIFY2(pGroup->itemCount() > 0, qPrintable(pGroup->nativeName()));
        for (int i = 0; i < pGroup->itemCount(); ++i)
            shown.insert(pGroup->item(i));
    }
    // Fewer shown than cached means that some profile is in no content group and could not be
    // reached there.
    QCOMPARE(shown.size(), m_model.cachedItemCount());
    for (int i = 0; i < m_model.cachedItemCount(); ++i) {
        const CxProfileItem* p = m_model.cachedItemByIndex(i);
        QVERIFY(p->profileID() >= 1 && p->profileID() <= 9999);
        QVERIFY2(!p->icon().isNull() && !p->iconLarge().isNull(), qPrintable(p->nativeName()));
        // The profile keeps its extension with the dot, unlike the bare "mp4" form that the filter
        // is asked about in acceptedExtensions.
        QVERIFY2(p->formatExt.startsWith(QLatin1Char('.')), qPrintable(p->nativeName()));
    }
}

void TestShippedCatalogue::openFileFilter()
{
    CxFileInputFilter filter;
    QVERIFY(filter.loadFileInputFilterFromDB(OmResourceMgr::instance()->profileDBPath(), param("input_set_id")));
    const QString text = filter.openFileInputfilterString();
    QVERIFY2(text.startsWith(QStringLiteral("All Supported Files (")), qPrintable(text));
    // Entries are separated by ";;", so the leading separator pins the start of an entry and shows
    // that it is not the first one.
    QVERIFY(text.contains(QStringLiteral(";;Supported Audio Files (")));
    QVERIFY(text.contains(QStringLiteral(";;Supported Video Files (")));
    QVERIFY(text.contains(QStringLiteral(";;CUE Sheet (*.cue);;")));
    QVERIFY(text.endsWith(QStringLiteral(";;All Files (*)")));
}

void TestShippedCatalogue::acceptedExtensions_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("accepted");
    // "MKV" here and "DLL" below are in capitals to show that case changes neither acceptance nor
    // refusal.
    for (const char* e : { "mp4", "MKV", "avi", "mov", "m2ts", "vob", "webm", "mp3", "flac", "m4a", "cue", "gif" })
        QTest::newRow(e) << QString::fromLatin1(e) << true;
    QTest::newRow("exe") << "exe" << false;
    QTest::newRow("DLL") << "DLL" << false;
}

void TestShippedCatalogue::acceptedExtensions()
{
    QFETCH(QString, extension);
    QFETCH(bool, accepted);
    CxFileInputFilter filter;
    QVERIFY(filter.loadFileInputFilterFromDB(OmResourceMgr::instance()->profileDBPath(), param("input_set_id")));
    QCOMPARE(filter.isInputFileExtSupported(extension), accepted);
}

void TestShippedCatalogue::sourcesLoadAsAnXmlCatalogue()
{
    // The sources keep the XML catalogue's form: loaded that way, each group
    // lists the same profiles as in the database.
    CxProfileModel xml;
    QVERIFY(xml.loadProfile(QStringLiteral(TRANSCODER_SOURCE_DIR "/data/catalogue/groups.xml"),
                            QStringLiteral(TRANSCODER_SOURCE_DIR "/data/catalogue/profiles.xml"),
                            OmResourceMgr::instance()->profileIconDir()));
    // The XML model is compared by group id, not by row, because loadProfile makes no special
    // groups and its rows are therefore offset from the database's.
    QCOMPARE(xml.cachedItemCount(), m_model.cachedItemCount());
    for (int row = 3; row < m_model.rowCount(); ++row) {
        const CxProfileGroup* pShipped = m_model.groupByModelIndex(m_model.index(row, 0));
        const CxProfileGroup* pLoaded = xml.groupByID(pShipped->groupID());
        QVERIFY(pLoaded);
        QCOMPARE(pLoaded->nativeName(), pShipped->nativeName());
        QStringList shipped;
        QStringList loaded;
        for (int i = 0; i < pShipped->itemCount(); ++i)
            shipped << pShipped->item(i)->nativeName();
        for (int i = 0; i < pLoaded->itemCount(); ++i)
            loaded << pLoaded->item(i)->nativeName();
        // The list comparison covers order as well as content. Names are used because loadProfile
        // numbers profiles with its own running count, so ids need not agree.
        QCOMPARE(loaded, shipped);
    }
}

// Icons need a GUI application object, which this macro creates when the Qt GUI module is linked.
QTEST_MAIN(TestShippedCatalogue)
#include "tst_shippedcatalogue.moc"
