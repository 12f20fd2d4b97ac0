// Folder checks of the shell: writability is tried for real; optical drives
// through a mount table and a sysfs folder of the test's own.
#include "omdrivetable.h"
#include "omfileutils.h"
#include "ommodalscript.h"
#include "testhome.h"

#include <QtTest>

class TstFileUtils : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the other slots, so they can rely on the out folder and its
    // plain file.
    void initTestCase();
    void writable_data();
    void writable();
    void openFolderOnlyForFolders();
    void emptyDrivesAndDiscKinds();
    void failedOpenNamesTheFolder();

private:
    // One home serves all slots, so what an earlier slot wrote is still there later; the slots
    // keep apart by using their own subpaths, such as out, sys and discs.
    TestHome m_home;
};

void TstFileUtils::initTestCase()
{
    QVERIFY(m_home.isValid());
    // This makes out as well as sub. The file below needs out to exist, because QFile does not
    // create parent folders.
    QDir(m_home.path()).mkpath("out/sub");
    QFile file(m_home.path("out/plain.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
}

void TstFileUtils::writable_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("writable");
    QTest::newRow("own folder") << m_home.path("out/sub") << true;
    // Nobody can create a file in /proc, not even root, so the row gives the same answer whichever
    // user runs the tests.
    QTest::newRow("kernel folder") << "/proc" << false;
    QTest::newRow("a file") << m_home.path("out/plain.txt") << false;
    QTest::newRow("missing") << m_home.path("out/none") << false;
    QTest::newRow("empty") << QString() << false;
}

// Runs once per row. The folder listing is checked after refused paths too, and it includes hidden
// entries so that a dot file would also be noticed.
void TstFileUtils::writable()
{
    QFETCH(QString, path);
    QFETCH(bool, writable);
    QCOMPARE(OmFileUtils::isFolderPathWritable(path), writable);
    // The probe leaves nothing behind.
    QCOMPARE(QDir(m_home.path("out/sub")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

void TstFileUtils::openFolderOnlyForFolders()
{
    const QString trace = m_home.path("trace.txt");
    // While this variable is set, a successful open leaves a "folder: " line in the trace file.
    // The file is compared as a whole at the end, so the two refused paths must add nothing to it.
    qputenv("TRANSCODER_TRACE_FILE", QFile::encodeName(trace));
    QVERIFY(OmFileUtils::openLocalFolder(m_home.path("out/sub")));
    QVERIFY(!OmFileUtils::openLocalFolder(m_home.path("out/plain.txt")));
    QVERIFY(!OmFileUtils::openLocalFolder(m_home.path("out/none")));
    qunsetenv("TRANSCODER_TRACE_FILE");
    QFile f(trace);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()), "folder: " + m_home.path("out/sub") + "\n");
}

namespace {

class FakeDriveTable : public OmDriveTable
{
public:
    QList<Volume> volumes() const override { return list; }
    QList<Volume> list;
};

// Creates the parent folders first, then reports success only if write took the full length, for
// example 2 for "5\n".
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

void TstFileUtils::emptyDrivesAndDiscKinds()
{
    // sr0 is mounted, sr1 empty, sdc an optical drive by its SCSI type, sda a disk.
    const QString sys = m_home.path("sys/class/block");
    QVERIFY(writeFile(sys + "/sr0/device/type", "5\n"));
    QVERIFY(writeFile(sys + "/sr1/device/type", "5\n"));
    QVERIFY(writeFile(sys + "/sdc/device/type", "5\n"));
    QVERIFY(writeFile(sys + "/sda/device/type", "0\n"));
    QVERIFY(writeFile(sys + "/loop0/size", "0\n"));
    // Five devices go in and two come out: sr0 is mounted, sda has type 0, and loop0 has no
    // device/type at all. That leaves sdc and sr1, expected in that order.
    const QList<OmDriveTable::Volume> empty = OmDriveTable::unmountedOpticalDrives(sys, { "/dev/sr0", "/dev/sda1" });
    QStringList roots;
    for (const OmDriveTable::Volume& v : empty) {
        roots << v.root;
        QVERIFY(v.optical);
        QVERIFY(!v.discReady);
        QCOMPARE(v.device, v.root);
    }
    QCOMPARE(roots, (QStringList { "/dev/sdc", "/dev/sr1" }));

    // A disc of either Blu-ray kind, with folders in any case; the empty drive
    // is listed and holds nothing.
    const QString bdav = m_home.path("discs/bdav");
    const QString dvd = m_home.path("discs/dvd");
    QVERIFY(QDir().mkpath(bdav + "/BDAV/STREAM"));
    QVERIFY(QDir().mkpath(dvd + "/video_ts"));
    FakeDriveTable drives;
    drives.list = { { bdav, "/dev/sr0", "HOME", true, true }, { dvd, "/dev/sr2", QString(), true, true } };
    // The entry at index 0 is /dev/sdc, so mid(1) adds only /dev/sr1 and the table ends up with
    // three volumes.
    drives.list += empty.mid(1);
    // The table is a local object handed over by pointer, so it has to stay alive for as long as
    // it is the current one.
    OmDriveTable::setCurrent(&drives);
    QVERIFY(OmFileUtils::isBDDiscInDriver(bdav + "/"));
    QVERIFY(!OmFileUtils::isDVDDiscInDriver(bdav + "/"));
    QVERIFY(OmFileUtils::isDVDDiscInDriver(dvd + "/"));
    QVERIFY(!OmFileUtils::isBDDiscInDriver(dvd + "/"));
    // Roots are stored without a closing slash but drive paths carry one, so /dev/sr1 comes back
    // as "/dev/sr1/".
    QCOMPARE(OmFileUtils::getCDDrivers(), (QStringList { bdav + "/", dvd + "/", "/dev/sr1/" }));
    QVERIFY(OmFileUtils::isCDDriver("/dev/sr1/"));
    QVERIFY(!OmFileUtils::isDVDDiscInDriver("/dev/sr1/"));
    QVERIFY(!OmFileUtils::isBDDiscInDriver("/dev/sr1/"));
    // The answer is the name as spelled on disk, not as asked for, and an empty string when no
    // such folder exists.
    QCOMPARE(OmFileUtils::folderInAnyCase(dvd, "VIDEO_TS"), QStringLiteral("video_ts"));
    QCOMPARE(OmFileUtils::folderInAnyCase(dvd, "BDMV"), QString());
    OmDriveTable::setCurrent(nullptr);
}


// The Open buttons used to do nothing at all when no file manager answered.
void TstFileUtils::failedOpenNamesTheFolder()
{
    // Empties the log first, so that the count of 1 below can only come from this call.
    OmModalScript::clear();
    const QString gone = m_home.path("out/gone");
    QVERIFY(!OmFileUtils::openLocalFolderOrTell(nullptr, gone));
    const QList<OmModalScript::Entry> boxes = OmModalScript::log();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().kind, QStringLiteral("warning"));
    QCOMPARE(boxes.first().text, QStringLiteral("The folder %1 could not be opened.").arg(gone));
}

QTEST_MAIN(TstFileUtils)
#include "tst_fileutils.moc"
