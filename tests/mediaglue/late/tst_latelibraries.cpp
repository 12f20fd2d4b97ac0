// The entry points through which a library reaches another one it does not
// link: the first calls, many at once and with arguments in every register
// and on the stack, wait for the load and reach the real functions intact.
#include "firstcalls.h"
#include "latecaller.h"
#include "mgenginelibraries.h"

#include <QtTest>

#include <string>
#include <vector>

namespace {

double expectedMix(int base, double scale)
{
    double sum = 0;
    for (int i = 0; i < 8; ++i)
        sum += (i + 1.0) * (base + i);
    for (int i = 0; i < 9; ++i)
        sum += 10.0 * (i + 1) * scale * (i + 1);
    return sum;
}

} // namespace

class TestLateLibraries : public QObject
{
    Q_OBJECT
private slots:
    void firstCallsReachTheLibrary();
};

void TestLateLibraries::firstCallsReachTheLibrary()
{
    QVERIFY(!isLibraryMapped("liblatemedia"));
    QVERIFY(!MgEngineLibraries::isLoaded());
    constexpr int threads = 8;
    std::vector<double> mixes(threads);
    std::vector<std::string> texts(threads);
    runAtOnce(threads, [&](int i) {
        // Half the threads start with one function, half with the other.
        const double scale = (i + 1) * 0.25;
        if (i % 2) {
            texts[i] = LateCaller::format(i + 1, scale, "late");
            mixes[i] = LateCaller::mix(i + 1, scale);
        } else {
            mixes[i] = LateCaller::mix(i + 1, scale);
            texts[i] = LateCaller::format(i + 1, scale, "late");
        }
    });
    QVERIFY(MgEngineLibraries::isLoaded());
    QVERIFY(isLibraryMapped("liblatemedia"));
    for (int i = 0; i < threads; ++i) {
        const double scale = (i + 1) * 0.25;
        QCOMPARE(mixes[i], expectedMix(i + 1, scale));
        const QString expected = QStringLiteral("%1 %2 late %3 %4 late %5")
                                     .arg(i + 1)
                                     .arg(scale, 0, 'f', 3)
                                     .arg(i + 2)
                                     .arg(scale * 2, 0, 'f', 1)
                                     .arg(i + 3);
        QCOMPARE(QString::fromStdString(texts[i]), expected);
    }
}

QTEST_GUILESS_MAIN(TestLateLibraries)
#include "tst_latelibraries.moc"
