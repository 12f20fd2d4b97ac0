// Application settings: defaults, types across a restart, and the processor
// rules checked in child processes started under taskset.
#include "appsettings.h"
#include "omsettings.h"
#include "childvalues.h"
#include "testhome.h"

#include <QtTest>

#include <atomic>
#include <functional>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// Collects the allowed processors of each thread of this process from Linux's /proc and joins the
// distinct lists with '|'. A plain "1-4" therefore means that the threads read all agree, while
// "1-4|2" would mean that a change of affinity reached only some of them.
QString threadCpuLists()
{
    QStringList lists;
    const QStringList tasks = QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& t : tasks) {
        QFile f("/proc/self/task/" + t + "/status");
        // A thread may end between the directory listing and this open; its file is then gone and
        // it is left out.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // The label "Cpus_allowed_list:" is 18 characters long, so mid(18) keeps what follows it,
        // and trimmed() drops the whitespace before the list.
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith("Cpus_allowed_list:"))
                lists << QString::fromLatin1(line.mid(18).trimmed());
    }
    lists.removeDuplicates();
    return lists.join('|');
}

// Every key of the settings table with the way the program reads and writes
// it: through its accessor where there is one, else as the other parts do.
struct KeyCase
{
    // Returns the value in the type the program uses. The type name is compared across processes,
    // so a getter must convert and not hand on the raw stored variant.
    std::function<QVariant()> get;
    std::function<void(const QVariant&)> set;
    // What get must return while the key is absent from the settings file.
    QVariant defaultValue;
    // Has to differ from defaultValue, or a write that got lost would go unnoticed.
    QVariant otherValue;
};

// Built anew on each call, by the parent for its rows and by the child to find the same getter
// under the same key. A key added here is tested without further code, as the test rows come from
// keys().
QMap<QString, KeyCase> keyTable()
{
    // Returns a reader and not the value, which is why the entries below call it twice, as in
    // param(key, 0)(). The key is captured as a bare pointer, so pass string literals, which
    // outlive the closure.
    auto param = [](const char* key, const QVariant& def) {
        return [key, def] { return OmSettings::instance()->applicationParam(key, def); };
    };
    auto store = [](const char* key) {
        return [key](const QVariant& v) { OmSettings::instance()->setApplicationParam(key, v); };
    };
    // Accented letters as UTF-8 bytes, spaces, an ampersand and double quotes in one path, so that
    // the escaping and encoding of the settings file are exercised too.
    const QString path = QString::fromUtf8("/m\xC3\xBCsic/Caf\xC3\xA9 & \"clip\" 1.mkv");
    const int n = AppSettings::processorsCount();
    QMap<QString, KeyCase> t;
    t["Conversion/DoneAction"] = { [] { return QVariant(OmSettings::instance()->applicationParam("Conversion/DoneAction", "No Action").toString()); },
                                   store("Conversion/DoneAction"), "No Action", "Shut Down" };
    // The default mask has one bit for each processor: 4 processors give (1 << 4) - 1 = 15. From
    // 32 on, the shift would be as wide as the type, which C++ leaves undefined, so -1 stands for
    // all bits set. The other value, 5, is never of the form 2^n - 1 and so differs from the
    // default on any machine.
    t["Conversion/CPUAffinity"] = { [] { return QVariant(AppSettings::cpuAffinity()); },
                                    [](const QVariant& v) { AppSettings::setCpuAffinity(v.toInt()); },
                                    n >= 32 ? -1 : int((1u << n) - 1), 5 };
    t["Conversion/CUDAEnabled"] = { [] { return QVariant(AppSettings::cudaEnabled()); },
                                    [](const QVariant& v) { AppSettings::setCudaEnabled(v.toBool()); }, true, false };
    t["Conversion/ATIEnabled"] = { [] { return QVariant(AppSettings::atiEnabled()); },
                                   [](const QVariant& v) { AppSettings::setAtiEnabled(v.toBool()); }, true, false };
    t["Conversion/ATISupportShowAtStartUp"] = { [] { return QVariant(AppSettings::atiNoticeAtStartUp()); },
                                                [](const QVariant& v) { AppSettings::setAtiNoticeAtStartUp(v.toBool()); },
                                                true, false };
    t["DVD/ShowModeSel"] = { [] { return QVariant(AppSettings::dvdShowModeSel()); }, store("DVD/ShowModeSel"), true, false };
    t["DVD/DVDLoadingMode"] = { [] { return QVariant(AppSettings::dvdLoadingMode()); }, store("DVD/DVDLoadingMode"), 1, 3 };
    // An INI file hands numbers back as text after a restart, so toInt() is needed for the child
    // to report "int".
    t["DVD/useRegisterLoadingMode"] = { [=] { return QVariant(param("DVD/useRegisterLoadingMode", 0)().toInt()); },
                                        store("DVD/useRegisterLoadingMode"), 0, 1 };
    t["DVD/RegisterDVDLoadingMode"] = { [=] { return QVariant(param("DVD/RegisterDVDLoadingMode", 1)().toInt()); },
                                        store("DVD/RegisterDVDLoadingMode"), 1, 2 };
    t["Edit/LastVideoFilePath"] = { [] { return QVariant(AppSettings::lastVideoFilePath()); },
                                    [](const QVariant& v) { AppSettings::setLastVideoFilePath(v.toString()); }, QString(), path };
    t["Edit/LastVideoFolder"] = { [] { return QVariant(AppSettings::lastVideoFolder()); },
                                  [](const QVariant& v) { AppSettings::setLastVideoFolder(v.toString()); }, QString(), path };
    t["Edit/LastDVDFolder"] = { [] { return QVariant(AppSettings::lastDVDFolder()); },
                                [](const QVariant& v) { AppSettings::setLastDVDFolder(v.toString()); }, QString(), path };
    t["Edit/LastDVDIfoPath"] = { [] { return QVariant(AppSettings::lastDVDIfoPath()); },
                                 [](const QVariant& v) { AppSettings::setLastDVDIfoPath(v.toString()); }, QString(), path };
    t["Edit/LastBDFolder"] = { [] { return QVariant(AppSettings::lastBDFolder()); },
                               [](const QVariant& v) { AppSettings::setLastBDFolder(v.toString()); }, QString(), path };
    // Written only; nothing in the program reads it back.
    t["Edit/LastBDPlaylist"] = { [=] { return QVariant(param("Edit/LastBDPlaylist", QString())().toString()); },
                                 [](const QVariant& v) { AppSettings::setLastBDPlaylist(v.toString()); }, QString(), path };
    t["Edit/OverwriteDlgShowApplyToFollowing"] = { [=] { return QVariant(param("Edit/OverwriteDlgShowApplyToFollowing", true)().toBool()); },
                                                   store("Edit/OverwriteDlgShowApplyToFollowing"), true, false };
    t["Preview/enableVolume"] = { [=] { return QVariant(param("Preview/enableVolume", true)().toBool()); },
                                  store("Preview/enableVolume"), true, false };
    t["Preview/volume"] = { [=] { return QVariant(param("Preview/volume", 100)().toInt()); }, store("Preview/volume"), 100, 35 };
    t["Urls/PreviewUrl"] = { [=] { return QVariant(param("Urls/PreviewUrl", QString())().toString()); },
                             store("Urls/PreviewUrl"), QString(), "http://127.0.0.1:9/preview?a=1&b=2" };
    t["VideoView/showMode"] = { [] { return QVariant(AppSettings::videoViewShowMode()); },
                                [](const QVariant& v) { AppSettings::setVideoViewShowMode(v.toInt()); }, -1, 2 };
    return t;
}

// Runs in a child process: prints what the parent checks, one "key=value" a line.
int childMain(const QString& what)
{
    // QVariant::toString() writes a bool as "true" or "false", and the parent compares with those
    // words.
    auto out = [](const QString& k, const QVariant& v) {
        std::printf("%s=%s\n", qPrintable(k), qPrintable(v.toString()));
    };
    if (what == "counts") {
        out("count", AppSettings::processorsCount());
        out("mask", AppSettings::cpuAffinity());
        out("threads", AppSettings::convertThreadCount());
    } else if (what == "affinity") {
        // Threads that already run before the mask is applied. They show whether applyCpuAffinity
        // reaches existing threads and not just the one that calls it.
        std::atomic<bool> stop { false };
        std::vector<std::thread> workers;
        for (int i = 0; i < 3; ++i)
            workers.emplace_back([&stop] { while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(2)); });
        out("start", threadCpuLists());
        AppSettings::applyCpuAffinity(0x10); // names a fifth processor that is not ours
        out("outside", threadCpuLists());
        AppSettings::applyCpuAffinity(2);
        out("applied", threadCpuLists());
        AppSettings::restoreCpuAffinity();
        out("restored", threadCpuLists());
        // Must be set before the joins, or the workers would loop for ever. They hold a reference
        // to stop, so they have to end before this block does.
        stop = true;
        for (auto& w : workers)
            w.join();
    } else if (what.startsWith("key:")) {
        // mid(4) drops the "key:" prefix. The rest must be a key of the table: for another name
        // value() returns an empty KeyCase, and calling its empty get throws.
        const QVariant value = keyTable().value(what.mid(4)).get();
        out("type", value.typeName());
        out("value", value);
    } else if (what == "dump") {
        // Printed as the answer of isShutDownAfterConvert(), so the parent expects "true" here and
        // not the stored words.
        out("DoneAction", AppSettings::isShutDownAfterConvert());
        out("CUDAEnabled", AppSettings::cudaEnabled());
        out("LastVideoFilePath", AppSettings::lastVideoFilePath());
        out("showMode", AppSettings::videoViewShowMode());
        out("dvdMode", AppSettings::dvdLoadingMode());
        out("ShowModeSel", AppSettings::dvdShowModeSel());
    }
    return 0;
}

// Starts this same executable with --child and returns the values it printed. With cpus given,
// taskset limits the child to those processors before it runs; otherwise it inherits the parent's.
// A null processorsParam leaves the environment as it is, while any other string, an empty one
// included, goes into a product file of its own.
QMap<QString, QString> runChild(const QString& what, const QString& cpus = QString(),
                                const QString& processorsParam = QString())
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!processorsParam.isNull()) {
        const QString file = QDir::temp().filePath("product-" + processorsParam + ".ini");
        // Declared inside this block so that its destructor closes and flushes the file before the
        // child starts to read it.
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
    // The result is not looked at here. A child that cannot start or needs more than 30 seconds
    // shows up as missing values in the caller's comparisons.
    p.waitForFinished(30000);
    return childValues(p.readAllStandardOutput());
}

}

// Values are written in this process and, where a restart or the processor mask matters, read in a
// child that starts with nothing cached. The tests share one settings file, so what one of them
// stores is still there for the next unless it is removed or overwritten.
class TestAppSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test runs the slots in the order declared here. This one has to stay ahead of the tests
    // that write settings, since it expects none of its keys to be stored.
    void defaultsOnEmptyStore();
    void valuesSurviveRestart();
    void shutDownWordsAreCaseSensitive();
    void everyKeyDefaultAndType_data();
    void everyKeyDefaultAndType();
    void processorRules_data();
    void processorRules();
    void affinityNarrowsAndRestores();

private:
    // Set once in initTestCase; the tests that pin a child to given processors skip themselves
    // while it is false.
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
    // Same rule as in keyTable: 4 processors give 15, and 32 or more give -1.
    QCOMPARE(AppSettings::cpuAffinity(), n >= 32 ? -1 : int((1u << n) - 1));
}

// Stores text, a bool and numbers here and reads them all back in one "dump" child. Nothing is
// flushed explicitly, so the setters must have their values in the file by the time the child
// opens it.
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
    // Puts the default word back, so that later tests do not find a shutdown request.
    OmSettings::instance()->setApplicationParam("Conversion/DoneAction", "No Action");
}

// One row for each key, named after it, so that a failure report names the setting at fault.
void TestAppSettings::everyKeyDefaultAndType_data()
{
    QTest::addColumn<QString>("key");
    const QStringList keys = keyTable().keys();
    for (const QString& key : keys)
        QTest::newRow(qPrintable(key)) << key;
}

// Takes one key through absent, default, changed and back. For "DVD/DVDLoadingMode" the getter
// must return 1 with the key removed; after 3 is stored, the child must print type "int" and value
// "3".
void TestAppSettings::everyKeyDefaultAndType()
{
    QFETCH(QString, key);
    const KeyCase c = keyTable().value(key);
    // Earlier tests may have stored this key. It is removed through a second QSettings on the same
    // file, and the check below relies on OmSettings seeing that at once.
    QSettings(OmSettings::instance()->filePath(), QSettings::IniFormat).remove(key);
    QCOMPARE(c.get(), c.defaultValue);
    c.set(c.otherValue);
    // Another process, as the next start would: same value, same type.
    const auto v = runChild("key:" + key);
    QCOMPARE(v.value("type"), QString(c.otherValue.typeName()));
    QCOMPARE(v.value("value"), c.otherValue.toString());
    c.set(c.defaultValue);
}

// In these rows the thread count is the number of mask bits that fall within the processor count,
// but at least 1 and at most 8. Mask 5 has two bits set and gives 2 threads; mask 65535 has
// sixteen and gives 8.
void TestAppSettings::processorRules_data()
{
    QTest::addColumn<QString>("processorsParam");
    QTest::addColumn<QVariant>("storedMask"); // invalid: nothing stored
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("threads");
    QTest::newRow("real count") << "" << QVariant() << 4 << 15 << 4;
    QTest::newRow("parameter zero") << "0" << QVariant() << 4 << 15 << 4;
    QTest::newRow("parameter not a number") << "abc" << QVariant() << 4 << 15 << 4;
    // A positive parameter wins even over the four processors the child may use: 6 gives the mask
    // 2^6 - 1 = 63 and 6 threads.
    QTest::newRow("parameter above the machine") << "6" << QVariant() << 6 << 63 << 6;
    QTest::newRow("sixteen processors cap at eight") << "16" << QVariant() << 16 << 65535 << 8;
    // A stored 0 is a value, not a missing one: it comes back as 0 instead of the default 15, and
    // still gives one thread.
    QTest::newRow("stored zero") << "" << QVariant(0) << 4 << 0 << 1;
    QTest::newRow("stored five") << "" << QVariant(5) << 4 << 5 << 2;
    // The mask is returned uncut as 0xF1, but bits 4 to 7 lie above the four processors, so bit 0
    // alone counts and gives 1 thread.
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
    // A mask stored by an earlier row or test would still be in the file, so a row without one has
    // to remove the key to get the default.
    if (storedMask.isValid())
        AppSettings::setCpuAffinity(storedMask.toInt());
    else
        QSettings(OmSettings::instance()->filePath(), QSettings::IniFormat).remove("Conversion/CPUAffinity");
    // Pinning the child to four processors makes the real count 4 on larger machines too, as the
    // rows expect.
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
    // A mask that names none of the child's processors must change nothing, rather than leave the
    // threads with an empty set.
    QCOMPARE(v.value("outside"), QString("1-4"));
    QCOMPARE(v.value("applied"), QString("2"));
    QCOMPARE(v.value("restored"), QString("1-4"));
}

int main(int argc, char** argv)
{
    // Decided before anything else is set up: a child only prints its values and must not run the
    // tests, which would start children in turn.
    if (argc >= 3 && qstrcmp(argv[1], "--child") == 0) {
        QCoreApplication app(argc, argv);
        return childMain(QString::fromLatin1(argv[2]));
    }
    // Built before the application object and the tests, and destroyed after both. The child
    // branch has returned by now, so a child creates none and reads what the parent stored.
    TestHome home;
    QCoreApplication app(argc, argv);
    TestAppSettings t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_appsettings.moc"
