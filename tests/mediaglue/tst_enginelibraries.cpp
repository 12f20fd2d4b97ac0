// The media libraries load on first use, not with libMediaglue: the first
// calls, from many threads at once and while a background load runs, wait
// for them and get whole answers.
#include "late/firstcalls.h"
#include "mediaglue.h"
#include "mgenginelibraries.h"

#include <QtTest>

#include <QImage>

#include <cstring>
#include <vector>

namespace {

QString fixture(const QString& name)
{
    return QStringLiteral(TRANSCODER_FIXTURE_DIR "/") + name;
}

} // namespace

class TestEngineLibraries : public QObject
{
    Q_OBJECT
private slots:
    // Runs first: nothing of the engine was used before it.
    void firstCallsWaitForTheLoad();
    void answersAfterTheLoad();
};

void TestEngineLibraries::firstCallsWaitForTheLoad()
{
    QVERIFY2(!isLibraryMapped("libavcodec"), "the media libraries came with libMediaglue");
    QVERIFY(!MgEngineLibraries::isLoaded());
    // Calls that pass numbers, floating point and pointers, eight threads at
    // once, each a first call into the libraries while they are loading.
    MgEngineLibraries::loadInBackground();
    const QString clip = fixture(QStringLiteral("h264_aac.mp4"));
    constexpr int threads = 8;
    std::vector<int> widths(threads, 0);
    std::vector<double> durations(threads, 0);
    std::vector<QSize> pictures(threads);
    std::vector<int> encoders(threads, -1);
    runAtOnce(threads, [&](int i) {
        if (i % 2)
            encoders[i] = Mediaglue::isCPVideoCodecExist("qtv_dvcpro50_pal") ? 1 : 0;
        AVFileMediaInfo info;
        std::memset(static_cast<void*>(&info), 0, sizeof(info));
        QImage picture;
        bool taken = false;
        if (QFFPreviewWrapper::GetFileInfoAndThumbnail(clip, &info, QSize(160, 120), picture, taken)) {
            widths[i] = info.width;
            durations[i] = info.duration;
            pictures[i] = taken ? picture.size() : QSize();
        }
    });
    QVERIFY(MgEngineLibraries::isLoaded());
    QVERIFY(isLibraryMapped("libavcodec"));
    for (int i = 0; i < threads; ++i) {
        QCOMPARE(widths[i], widths[0]);
        QCOMPARE(durations[i], durations[0]);
        QCOMPARE(pictures[i], pictures[0]);
        if (i % 2)
            QCOMPARE(encoders[i], 1);
    }
    QVERIFY(widths[0] > 0);
    QVERIFY(durations[0] > 0.5);
    QVERIFY(pictures[0].isValid());
}

void TestEngineLibraries::answersAfterTheLoad()
{
    // Asking again changes nothing; a name without an encoder is still refused.
    MgEngineLibraries::loadInBackground();
    QVERIFY(MgEngineLibraries::load());
    QVERIFY(Mediaglue::isCPVideoCodecExist("qtv_dvcpro50_pal"));
    QVERIFY(!Mediaglue::isCPVideoCodecExist("qtv_prores_raw"));
}

QTEST_GUILESS_MAIN(TestEngineLibraries)
#include "tst_enginelibraries.moc"
