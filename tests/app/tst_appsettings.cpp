// Application settings: defaults, types across a restart, and the processor
// rules checked in child processes started under taskset.
#include "appsettings.h"
#include "omsettings.h"
#include "testhome.h"

#include <QtTest>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

QString threadCpuLists()
{
    QStringList lists;
    const QStringList tasks = QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& t : tasks) {
        QFile f("/proc/self/task/" + t + "/status");
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith("Cpus_allowed_list:"))
                lists << QString::fromLatin1(line.mid(18).trimmed());
    }
    lists.removeDuplicates();
    return lists.join('|');
}

// Runs in a child process: prints what the parent checks, one "key=value" a line.
int childMain(const QString& what)
{
    auto out = [](const QString& k, const QVariant& v) {
        std::printf("%s=%s\n", qPrintable(k), qPrintable(v.toString()));
    };
    if (what == "counts") {
        out("count", AppSettings::processorsCount());
        out("mask", AppSettings::cpuAffinity());
        out("threads", AppSettings::convertThreadCount());
    } else if (what == "affinity") {
        std::atomic<bool> stop { false };
        std::vector<std::thread> workers;
        for (int i = 0; i < 3; ++i)
            workers.emplace_back([&stop] { while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(2)); });
        out("start", threadCpuLists());
        AppSettings::applyCpuAffinity(0x10);     // names a fifth processor that is not ours
        out("outside", threadCpuLists());
        AppSettings::applyCpuAffinity(2);
        out("applied", threadCpuLists());
        AppSettings::restoreCpuAffinity();
        out("restored", threadCpuLists());
        stop = true;
        for (auto& w : workers)
            w.join();
    } else if (what == "dump") {
        out("DoneAction", AppSettings::isShutDownAfterConvert());
        out("CUDAEnabled", AppSettings::cudaEnabled());
        out("LastVideoFilePath", AppSettings::lastVideoFilePath());
        out("showMode", AppSettings::videoViewShowMode());
        out("dvdMode", AppSettings::dvdLoadingMode());
        out("ShowModeSel", AppSettings::dvdShowModeSel());
    }
    return 0;
}

QMap<QString, QString> runChild(const QString& what, const QString& cpus = QString(),
                                const QString& processorsParam = QString())
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!processorsParam.isNull()) {
        const QString file = QDir::temp().filePath("product-" + processorsParam + ".ini");
        QFile f(file);
        if (f.open(QIODevice::WriteOnly))
            f.write("[Params]\nProcessorsCount=" + processorsParam.toUtf8() + "\n");
        env.insert("TRANSCODER_PRODUCT_FILE", file);
    }
    p.setProcessEnvironment(env);
    const QString self = QCoreApplication::applicationFilePath();
    if (cpus.isEmpty())
        p.start(self, { "--child", what });
    else
        p.start("taskset", { "-c", cpus, self, "--child", what });
    p.waitForFinished(30000);
    QMap<QString, QString> values;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const int eq = line.indexOf('=');
        if (eq > 0)
            values.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    return values;
}

}

class TestAppSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void defaultsOnEmptyStore();
    void valuesSurviveRestart();
    void shutDownWordsAreCaseSensitive();
    void processorRules_data();
    void processorRules();
    void affinityNarrowsAndRestores();

private:
    bool m_haveFourCpus = false;
};

void TestAppSettings::initTestCase()
{
    m_haveFourCpus = QThread::idealThreadCount() >= 4 && !QStandardPaths::findExecutable("taskset").isEmpty();
}

void TestAppSettings::defaultsOnEmptyStore()
{
    QCOMPARE(AppSettings::isShutDownAfterConvert(), false);
    QCOMPARE(AppSettings::dvdShowModeSel(), true);
    QCOMPARE(AppSettings::dvdLoadingMode(), 1);
    QCOMPARE(AppSettings::cudaEnabled(), true);
    QCOMPARE(AppSettings::atiEnabled(), true);
    QCOMPARE(AppSettings::atiNoticeAtStartUp(), true);
    QCOMPARE(AppSettings::lastVideoFilePath(), QString());
    QCOMPARE(AppSettings::lastVideoFolder(), QString());
    QCOMPARE(AppSettings::lastDVDFolder(), QString());
    QCOMPARE(AppSettings::lastDVDIfoPath(), QString());
    QCOMPARE(AppSettings::lastBDFolder(), QString());
    QCOMPARE(AppSettings::videoViewShowMode(), -1);
    const int n = AppSettings::processorsCount();
    QVERIFY(n >= 1);
    QCOMPARE(AppSettings::cpuAffinity(), n >= 32 ? -1 : int((1u << n) - 1));
}

void TestAppSettings::valuesSurviveRestart()
{
    OmSettings::instance()->setApplicationParam("Conversion/DoneAction", "Shut Down");
    AppSettings::setCudaEnabled(false);
    AppSettings::setLastVideoFilePath(QString::fromUtf8("/m/\xC3\xA9t\xC3\xA9 clip.mp4"));
    AppSettings::setVideoViewShowMode(3);
    OmSettings::instance()->setApplicationParam("DVD/DVDLoadingMode", 2);
    OmSettings::instance()->setApplicationParam("DVD/ShowModeSel", false);
    const auto v = runChild("dump");
    QCOMPARE(v.value("DoneAction"), QString("true"));
    QCOMPARE(v.value("CUDAEnabled"), QString("false"));
    QCOMPARE(v.value("LastVideoFilePath"), QString::fromUtf8("/m/\xC3\xA9t\xC3\xA9 clip.mp4"));
    QCOMPARE(v.value("showMode"), QString("3"));
    QCOMPARE(v.value("dvdMode"), QString("2"));
    QCOMPARE(v.value("ShowModeSel"), QString("false"));
}

void TestAppSettings::shutDownWordsAreCaseSensitive()
{
    OmSettings::instance()->setApplicationParam("Conversion/DoneAction", "shut down");
    QCOMPARE(AppSettings::isShutDownAfterConvert(), false);
    OmSettings::instance()->setApplicationParam("Conversion/DoneAction", "Shut Down");
    QCOMPARE(AppSettings::isShutDownAfterConvert(), true);
    OmSettings::instance()->setApplicationParam("Conversion/DoneAction", "No Action");
}

void TestAppSettings::processorRules_data()
{
    QTest::addColumn<QString>("processorsParam");
    QTest::addColumn<QVariant>("storedMask");   // invalid: nothing stored
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("threads");
    QTest::newRow("real count") << "" << QVariant() << 4 << 15 << 4;
    QTest::newRow("parameter zero") << "0" << QVariant() << 4 << 15 << 4;
    QTest::newRow("parameter not a number") << "abc" << QVariant() << 4 << 15 << 4;
    QTest::newRow("parameter above the machine") << "6" << QVariant() << 6 << 63 << 6;
    QTest::newRow("sixteen processors cap at eight") << "16" << QVariant() << 16 << 65535 << 8;
    QTest::newRow("stored zero") << "" << QVariant(0) << 4 << 0 << 1;
    QTest::newRow("stored five") << "" << QVariant(5) << 4 << 5 << 2;
    QTest::newRow("bits above the count") << "" << QVariant(0xF0 | 1) << 4 << 0xF1 << 1;
}

void TestAppSettings::processorRules()
{
    if (!m_haveFourCpus)
        QSKIP("needs taskset and four processors");
    QFETCH(QString, processorsParam);
    QFETCH(QVariant, storedMask);
    QFETCH(int, count);
    QFETCH(int, mask);
    QFETCH(int, threads);
    if (storedMask.isValid())
        AppSettings::setCpuAffinity(storedMask.toInt());
    else
        QSettings(OmSettings::instance()->filePath(), QSettings::IniFormat).remove("Conversion/CPUAffinity");
    const auto v = runChild("counts", "0-3", processorsParam);
    QCOMPARE(v.value("count"), QString::number(count));
    QCOMPARE(v.value("mask"), QString::number(mask));
    QCOMPARE(v.value("threads"), QString::number(threads));
}

void TestAppSettings::affinityNarrowsAndRestores()
{
    if (!m_haveFourCpus)
        QSKIP("needs taskset and four processors");
    // Started on processors 1-4: mask bit 1 is the second of them, processor 2.
    const auto v = runChild("affinity", "1-4");
    QCOMPARE(v.value("start"), QString("1-4"));
    QCOMPARE(v.value("outside"), QString("1-4"));
    QCOMPARE(v.value("applied"), QString("2"));
    QCOMPARE(v.value("restored"), QString("1-4"));
}

int main(int argc, char** argv)
{
    if (argc >= 3 && qstrcmp(argv[1], "--child") == 0) {
        QCoreApplication app(argc, argv);
        return childMain(QString::fromLatin1(argv[2]));
    }
    TestHome home;
    QCoreApplication app(argc, argv);
    TestAppSettings t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_appsettings.moc"
