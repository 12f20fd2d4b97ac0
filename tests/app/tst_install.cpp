// The installed tree: cmake --install into a fresh prefix gives a program
// that starts from its own bin/, finds its libraries, catalogue, skin and
// pictures there, stays up, and ends with 0 when the system asks it to; its
// plug-in exports its entry alone, and a desktop lists it in its menu.
#include "testhome.h"

#include <QProcess>
#include <QtTest>

namespace {

// The shared stem of the desktop entry, icon and metadata file names. The desktop entry and the
// metadata must also quote it exactly.
const char kDesktopId[] = "org.transcoder.Transcoder";

struct Run
{
    // Stays -1 when the tool cannot start, crashes or runs over its time, so comparing with 0
    // covers those cases too.
    int code = -1;
    QString output;
};

Run runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    // Both output streams go into one text, so a validator's complaints are seen whichever stream
    // it writes to.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    Run run;
    if (p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit)
        run.code = p.exitCode();
    run.output = QString::fromLocal8Bit(p.readAll());
    return run;
}

// Width and height from a PNG file's header.
QSize pngSize(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The signature takes 8 bytes, then come the chunk length and the name IHDR with 4 each, then
    // width and height with 4 each: 24 in all.
    const QByteArray head = f.read(24);
    if (head.size() < 24 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR")
        return {};
    auto be32 = [&](int at) {
        // PNG stores numbers with the highest byte first. The bytes 0, 0, 1, 0 give 1 << 8, which
        // is 256. The cast to uchar keeps bytes of 128 and above from turning negative where char
        // is signed.
        return int((uchar(head[at]) << 24) | (uchar(head[at + 1]) << 16) | (uchar(head[at + 2]) << 8)
                   | uchar(head[at + 3]));
    };
    return QSize(be32(16), be32(20));
}

} // namespace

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
    void pluginExportsItsEntryAlone();
    void desktopEntryIsValid();
    void iconsAreInTheTheme_data();
    void iconsAreInTheTheme();
    void appStreamMetadataIsValid();

private:
    QString m_prefix;
    TestHome m_home;
};

// Installs once for the whole class. If a check fails here, Qt Test runs none of the test
// functions, as they all read this tree.
void TstInstall::initTestCase()
{
    QVERIFY(m_home.isValid());
    m_prefix = m_home.path("prefix");
    // Files left from an earlier install could hide one that is no longer installed.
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
    // The size check also catches a file that was installed empty.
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
    // The loader replaces $ORIGIN with the folder of the file itself: bin/../lib for the programs,
    // and lib/../lib, which is lib again, for the plug-in. The brackets belong to readelf's
    // output, so a search path with a further entry does not match.
    QVERIFY2(dynamic.contains("[$ORIGIN/../lib]"), qPrintable(dynamic));
    // Nothing points back into the build tree.
    QVERIFY2(!dynamic.contains(BUILD_DIR), qPrintable(dynamic));
}

void TstInstall::installedProgramRunsAndEnds()
{
    const QString trace = m_home.path("trace.txt");
    // A line left from an earlier run would count as the window being shown.
    QFile::remove(trace);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only what the tree itself holds: no data folder or product file from the build.
    env.remove("TRANSCODER_DATA_DIR");
    env.remove("TRANSCODER_PRODUCT_FILE");
    // With this variable set, the loader could find libraries outside the tree and hide a wrong
    // search path.
    env.remove("LD_LIBRARY_PATH");
    env.insert("TRANSCODER_TRACE_FILE", trace);
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(m_prefix + "/bin/transcoder", {});
    QVERIFY(program.waitForStarted(30000));

    // Opens the trace afresh at each poll, since the program is writing it meanwhile. A file that
    // does not exist yet counts as not shown.
    auto shownLine = [&] {
        QFile file(trace);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        return file.readAll().contains("shown: MainWindowBase");
    };
    // The wait also ends when the program dies, so an early crash is reported at once and not
    // after a minute. The next check tells the two outcomes apart.
    QTRY_VERIFY_WITH_TIMEOUT(shownLine() || program.state() == QProcess::NotRunning, 60000);
    QVERIFY2(program.state() == QProcess::Running, program.readAllStandardError().constData());
    // Up, and it stays up.
    QTest::qWait(3000);
    QCOMPARE(program.state(), QProcess::Running);

    // On Linux this sends SIGTERM, which would kill a program that does not handle it. The exit
    // status is therefore checked before the code.
    program.terminate();
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // A missing catalogue, skin or picture would have been reported here.
    const QByteArray errors = program.readAllStandardError();
    QVERIFY2(errors.isEmpty(), errors.constData());
}

void TstInstall::pluginExportsItsEntryAlone()
{
    const Run nm = runTool("nm", { "-D", "--defined-only", m_prefix + "/lib/" PLUGIN_NAME });
    QCOMPARE(nm.code, 0);
    QStringList symbols;
    // Each line of nm holds an address, a type letter and a name. Dropping the first field turns
    // "0000000000001139 T main_entry" into "T main_entry".
    for (const QString& line : nm.output.split('\n', Qt::SkipEmptyParts))
        symbols << line.section(' ', 1, -1).trimmed();
    // The whole list is compared, so an additional exported symbol fails the test just as a
    // missing entry does.
    QCOMPARE(symbols, QStringList { "T main_entry" });
}

void TstInstall::desktopEntryIsValid()
{
    const QString path = m_prefix + "/share/applications/" + kDesktopId + ".desktop";
    const Run check = runTool("desktop-file-validate", { path });
    // Output is refused even with exit code 0, so mere warnings from the validator fail as well.
    QVERIFY2(check.code == 0 && check.output.trimmed().isEmpty(), qPrintable(check.output));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    // The program takes no files on its command line: the entry names none.
    QVERIFY(lines.contains("Exec=transcoder"));
    QVERIFY(QFileInfo(m_prefix + "/bin/transcoder").isExecutable());
    QVERIFY(lines.contains(QStringLiteral("Icon=") + kDesktopId));
    QStringList categories;
    // "Categories=" is 11 characters long. The list usually ends in a semicolon, and the empty
    // part after it is dropped.
    for (const QString& line : lines)
        if (line.startsWith("Categories="))
            categories = line.mid(11).split(';', Qt::SkipEmptyParts);
    QVERIFY2(categories.contains("AudioVideo") && categories.contains("Video"), qPrintable(categories.join(';')));
}

void TstInstall::iconsAreInTheTheme_data()
{
    QTest::addColumn<int>("size");
    for (int size : { 16, 22, 24, 32, 48, 64, 128, 256 })
        QTest::addRow("%d", size) << size;
}

void TstInstall::iconsAreInTheTheme()
{
    QFETCH(int, size);
    // The first arg() fills both places marked %1, so 16 gives the folder 16x16. The second fills
    // in the file name.
    const QString path =
        m_prefix + QStringLiteral("/share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(QLatin1String(kDesktopId));
    // Compares the size in the picture's header with its folder. A missing or damaged file gives
    // an invalid size and fails too.
    QCOMPARE(pngSize(path), QSize(size, size));
    QVERIFY(QFileInfo(m_prefix + "/share/icons/hicolor/scalable/apps/" + kDesktopId + ".svg").size() > 0);
}

void TstInstall::appStreamMetadataIsValid()
{
    const QString path = m_prefix + "/share/metainfo/" + kDesktopId + ".metainfo.xml";
    // The validator stays off the network, so the result does not depend on whether the addresses
    // in the file can be reached.
    const Run check = runTool("appstreamcli", { "validate", "--no-net", path });
    QVERIFY2(check.code == 0, qPrintable(check.output));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray xml = f.readAll();
    // The launchable element ties the metadata to the desktop entry by its file name, so the two
    // must agree to the letter.
    QVERIFY(xml.contains(QByteArray("<launchable type=\"desktop-id\">") + kDesktopId + ".desktop</launchable>"));
    QVERIFY(xml.contains("<binary>transcoder</binary>"));
}

QTEST_MAIN(TstInstall)
#include "tst_install.moc"
