// The temporary file an output is written to: its short hidden name beside the
// target, writing and reading back through the open descriptor (as a muxer that
// moves its index does), and the rename that never follows a link.
#include "outputfile.h"

#include <QtTest>

#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

extern "C" {
#include <libavformat/avio.h>
}

using mg::OutputFile;

// Drives OutputFile through its whole life: create, write through an AVIOContext, close the
// context, then commit, or drop the object without one. The cases check what the folder holds
// afterwards, since names and leftovers are what the user sees. Each test works in its own
// QTemporaryDir.
class TestOutputFile : public QObject
{
    Q_OBJECT
private slots:
    void namesItsFilesShortAndHidden_data();
    void namesItsFilesShortAndHidden();
    void writesReadsAndTakesTheTargetsName();
    void replacesALinkNotWhatItPointsTo();
    void finishedFileWhoseRenameFailsIsKept_data();
    void finishedFileWhoseRenameFailsIsKept();
};

void TestOutputFile::namesItsFilesShortAndHidden_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("ours");
    // The accepted form is .mg, eight lower-case hexadecimal digits, then .part; the rows below
    // each break one part of it.
    QTest::newRow("ours") << QByteArray(".mg0a1b2c3d.part") << true;
    QTest::newRow("upper case") << QByteArray(".mg0A1B2C3D.part") << false;
    QTest::newRow("short") << QByteArray(".mg0a1b2c3.part") << false;
    // The whole name must match, not just its beginning, or a cleaning would take files that
    // merely start alike.
    QTest::newRow("longer") << QByteArray(".mg0a1b2c3d.part.mp4") << false;
    QTest::newRow("not hidden") << QByteArray("mg0a1b2c3d.part") << false;
    QTest::newRow("another program's") << QByteArray("clip.mp4.part") << false;
}

void TestOutputFile::namesItsFilesShortAndHidden()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, ours);
    QCOMPARE(OutputFile::isTemporaryName(name), ours);
}

void TestOutputFile::writesReadsAndTakesTheTargetsName()
{
    QTemporaryDir dir;
    // 251 letters and .mkv make 255 bytes, the longest name common Linux file systems take. A
    // temporary name made by adding to the target's would not fit.
    const QString target = dir.filePath(QString(255 - 4, QLatin1Char('x')) + QStringLiteral(".mkv"));
    OutputFile file;
    QString error;
    QVERIFY2(file.create(target, &error), qPrintable(error));
    // Taken before the commit, so the last check can still ask for the old name.
    const QFileInfo temporary(file.path());
    // In the same folder, the rename stays within one file system and need not copy.
    QCOMPARE(temporary.absolutePath(), QFileInfo(target).absolutePath());
    QVERIFY(OutputFile::isTemporaryName(QFile::encodeName(temporary.fileName())));
    // A live file is no leftover.
    QCOMPARE(OutputFile::removeStale(dir.path()), 0);

    AVIOContext* out = file.openContext(true);
    QVERIFY(out);
    avio_write(out, reinterpret_cast<const unsigned char*>("0123456789"), 10);
    // Goes back to byte 2, as a muxer does to fill in its header: 0123456789 becomes 01ab456789
    // and the size stays 10.
    avio_seek(out, 2, SEEK_SET);
    avio_write(out, reinterpret_cast<const unsigned char*>("ab"), 2);
    // avio keeps written bytes in its own buffer; without the flush the second context could not
    // read them.
    avio_flush(out);
    QCOMPARE(avio_size(out), 10);
    AVIOContext* in = file.openContext(false);
    QVERIFY(in);
    unsigned char back[16] = {};
    // Sixteen bytes are asked for and ten come. The reader starts at byte 0 although the writer
    // stands at byte 4.
    QCOMPARE(avio_read(in, back, sizeof back), 10);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(back), 10), QByteArray("01ab456789"));
    OutputFile::closeContext(&in);
    OutputFile::closeContext(&out);
    QVERIFY(!in && !out);

    QVERIFY2(file.commit(&error), qPrintable(error));
    QFile done(target);
    QVERIFY(done.open(QIODevice::ReadOnly));
    QCOMPARE(done.readAll(), QByteArray("01ab456789"));
    QVERIFY(!QFile::exists(temporary.filePath()));
}

void TestOutputFile::replacesALinkNotWhatItPointsTo()
{
    QTemporaryDir dir;
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.txt"));
    {
        QFile f(elsewhere);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    const QString target = dir.filePath(QStringLiteral("out.mp4"));
    QVERIFY(QFile::link(elsewhere, target));
    {
        // The object's life ends before the checks, so its destructor must leave a committed
        // target alone.
        OutputFile file;
        QString error;
        QVERIFY(file.create(target, &error));
        AVIOContext* out = file.openContext(true);
        avio_write(out, reinterpret_cast<const unsigned char*>("new"), 3);
        OutputFile::closeContext(&out);
        QVERIFY(file.commit(&error));
    }
    // The rename replaces the link itself, so out.mp4 is now a plain file and elsewhere.txt keeps
    // its text.
    QVERIFY(!QFileInfo(target).isSymLink());
    QFile f(elsewhere);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("keep me"));

    // An unfinished file goes when its writer does.
    {
        OutputFile file;
        QString error;
        QVERIFY(file.create(dir.filePath(QStringLiteral("gone.mp4")), &error));
    }
    // Hidden files are listed too, or a leftover .mg file would go unnoticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList { QStringLiteral("elsewhere.txt"), QStringLiteral("out.mp4") }));
}

void TestOutputFile::finishedFileWhoseRenameFailsIsKept_data()
{
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::newRow("the target's name is a folder") << false;
    QTest::newRow("the folder became read-only") << true;
}

// The conversion is done; only its name is missing. The file stays, under a
// visible name where the folder takes one, and no later cleaning removes it.
void TestOutputFile::finishedFileWhoseRenameFailsIsKept()
{
    QFETCH(bool, readOnlyFolder);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("clip.mp4"));
    // A file cannot be renamed over a folder, so the commit has to fail though the folder is
    // writable.
    if (!readOnlyFolder)
        QVERIFY(QDir().mkpath(target + QStringLiteral("/inside")));
    OutputFile file;
    QString error;
    QVERIFY2(file.create(target, &error), qPrintable(error));
    AVIOContext* out = file.openContext(true);
    QVERIFY(out);
    avio_write(out, reinterpret_cast<const unsigned char*>("finished"), 8);
    OutputFile::closeContext(&out);
    // Locked only now, because create() needs to add a name to the folder. The super-user ignores
    // permission bits, hence the immutable attribute.
    if (readOnlyFolder) {
        // Not even the super-user may add a name there.
        const bool made = ::geteuid() == 0
                              ? QProcess::execute(QStringLiteral("chattr"), { QStringLiteral("+i"), dir.path() }) == 0
                              : QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (!made)
            QSKIP("this file system cannot make a folder read-only");
    }
    QVERIFY(!file.commit(&error));
    // Unlocked before the next checks: a failed one returns at once, and QTemporaryDir cannot
    // empty a locked folder.
    if (readOnlyFolder) {
        if (::geteuid() == 0)
            QProcess::execute(QStringLiteral("chattr"), { QStringLiteral("-i"), dir.path() });
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // After the failed commit path() names the kept file, which may no longer be the temporary
    // name.
    const QString kept = file.path();
    QVERIFY2(error.endsWith(QStringLiteral("the converted file is kept as ") + kept), qPrintable(error));
    QVERIFY2(QFileInfo(kept).fileName().startsWith(readOnlyFolder ? QStringLiteral(".mg") : QStringLiteral("clip (unsaved ")),
             qPrintable(kept));
    if (!readOnlyFolder)
        QVERIFY(kept.endsWith(QStringLiteral(").mp4")));
    // A later run's cleaning, and the owner of the object, leave it.
    QCOMPARE(OutputFile::removeStale(dir.path()), 0);
    // An explicit remove() must not delete it either; the read below proves the file and its bytes
    // are still there.
    file.remove();
    QFile result(kept);
    QVERIFY(result.open(QIODevice::ReadOnly));
    QCOMPARE(result.readAll(), QByteArray("finished"));
}

QTEST_GUILESS_MAIN(TestOutputFile)
#include "tst_outputfile.moc"
