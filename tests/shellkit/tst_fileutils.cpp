// Folder checks of the shell: writability is tried for real.
#include "omfileutils.h"
#include "ommodalscript.h"
#include "testhome.h"

#include <QtTest>

class TstFileUtils : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writable_data();
    void writable();
    void openFolderOnlyForFolders();
    void failedOpenNamesTheFolder();

private:
    TestHome m_home;
};

void TstFileUtils::initTestCase()
{
    QVERIFY(m_home.isValid());
    QDir(m_home.path()).mkpath("out/sub");
    QFile file(m_home.path("out/plain.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
}

void TstFileUtils::writable_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("writable");
    QTest::newRow("own folder") << m_home.path("out/sub") << true;
    QTest::newRow("kernel folder") << "/proc" << false;
    QTest::newRow("a file") << m_home.path("out/plain.txt") << false;
    QTest::newRow("missing") << m_home.path("out/none") << false;
    QTest::newRow("empty") << QString() << false;
}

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
    qputenv("TRANSCODER_TRACE_FILE", QFile::encodeName(trace));
    QVERIFY(OmFileUtils::openLocalFolder(m_home.path("out/sub")));
    QVERIFY(!OmFileUtils::openLocalFolder(m_home.path("out/plain.txt")));
    QVERIFY(!OmFileUtils::openLocalFolder(m_home.path("out/none")));
    qunsetenv("TRANSCODER_TRACE_FILE");
    QFile f(trace);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()), "folder: " + m_home.path("out/sub") + "\n");
}

// The Open buttons used to do nothing at all when no file manager answered.
void TstFileUtils::failedOpenNamesTheFolder()
{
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
