// The installed tree: cmake --install into a fresh prefix gives a program
// that starts from its own bin/, finds its libraries, catalogue, skin and
// pictures there, stays up, and ends with 0 when the system asks it to.
#include "testhome.h"

#include <QProcess>
#include <QtTest>

class TstInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void treeHoldsTheProgram_data();
    void treeHoldsTheProgram();
    void programsFindTheirLibrariesBesideThem_data();
    void programsFindTheirLibrariesBesideThem();
    void installedProgramRunsAndEnds();

private:
    QString m_prefix;
    TestHome m_home;
};

void TstInstall::initTestCase()
{
    QVERIFY(m_home.isValid());
    m_prefix = m_home.path("prefix");
    QDir(m_prefix).removeRecursively();
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(CMAKE_COMMAND, { "--install", BUILD_DIR, "--prefix", m_prefix });
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitCode() == 0, install.readAll().constData());
}

void TstInstall::treeHoldsTheProgram_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("launcher") << "bin/transcoder";
    QTest::newRow("disc reader") << "bin/transcoder-discreader";
    QTest::newRow("plug-in") << "lib/" PLUGIN_NAME;
    QTest::newRow("catalogue") << "share/transcoder/profile.db";
    QTest::newRow("product file") << "share/transcoder/product.ini";
    QTest::newRow("skin") << "share/transcoder/skins/default/style.qss";
    QTest::newRow("translation") << "share/transcoder/translations/transcoder_en.qm";
    QTest::newRow("splash picture") << "share/transcoder/resources/splash_en.png";
    QTest::newRow("profile picture") << "share/transcoder/profileicons/group_all.png";
}

void TstInstall::treeHoldsTheProgram()
{
    QFETCH(QString, file);
    const QFileInfo info(m_prefix + '/' + file);
    QVERIFY2(info.isFile() && info.size() > 0, qPrintable(info.filePath()));
}

void TstInstall::programsFindTheirLibrariesBesideThem_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("launcher") << "bin/transcoder";
    QTest::newRow("disc reader") << "bin/transcoder-discreader";
    QTest::newRow("plug-in") << "lib/" PLUGIN_NAME;
}

void TstInstall::programsFindTheirLibrariesBesideThem()
{
    QFETCH(QString, file);
    QProcess readelf;
    readelf.start("readelf", { "-d", m_prefix + '/' + file });
    QVERIFY(readelf.waitForFinished(30000));
    const QString dynamic = QString::fromLocal8Bit(readelf.readAllStandardOutput());
    QVERIFY2(dynamic.contains("[$ORIGIN/../lib]"), qPrintable(dynamic));
    // Nothing points back into the build tree.
    QVERIFY2(!dynamic.contains(BUILD_DIR), qPrintable(dynamic));
}

void TstInstall::installedProgramRunsAndEnds()
{
    const QString trace = m_home.path("trace.txt");
    QFile::remove(trace);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only what the tree itself holds: no data folder or product file from the build.
    env.remove("TRANSCODER_DATA_DIR");
    env.remove("TRANSCODER_PRODUCT_FILE");
    env.remove("LD_LIBRARY_PATH");
    env.insert("TRANSCODER_TRACE_FILE", trace);
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(m_prefix + "/bin/transcoder", {});
    QVERIFY(program.waitForStarted(30000));

    auto shownLine = [&] {
        QFile file(trace);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        return file.readAll().contains("shown: MainWindowBase");
    };
    QTRY_VERIFY_WITH_TIMEOUT(shownLine() || program.state() == QProcess::NotRunning, 60000);
    QVERIFY2(program.state() == QProcess::Running, program.readAllStandardError().constData());
    // Up, and it stays up.
    QTest::qWait(3000);
    QCOMPARE(program.state(), QProcess::Running);

    program.terminate();
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // A missing catalogue, skin or picture would have been reported here.
    const QByteArray errors = program.readAllStandardError();
    QVERIFY2(errors.isEmpty(), errors.constData());
}

QTEST_MAIN(TstInstall)
#include "tst_install.moc"
