// Log routing of FFmpeg and the disc libraries: lines reach the sink of the
// thread that logged them, whole, and nothing reaches standard output.
#include "avlog.h"
#include "logsink.h"

#include <QtTest>

#include <QMutex>
#include <QTemporaryFile>

#include <cstdio>
#include <thread>
#include <unistd.h>

extern "C" {
#include <libavutil/log.h>
}

namespace {

// Keeps what it is given in two parallel lists: levels[i] belongs to lines[i]. The tests read the
// lists without the mutex, which holds as long as the logging threads have been joined or the test
// logs from its own thread.
class CollectingSink : public mg::LogSink
{
public:
    void write(int level, const QString& line) override
    {
        // One lock covers both appends, so that a second writer cannot come between them and shift
        // the levels against the lines.
        QMutexLocker lock(&mutex);
        lines << line;
        levels << level;
    }
    QStringList lines;
    QList<int> levels;
    QMutex mutex;
};

// Sends file descriptor 1 to a temporary file while it lives.
class StdoutCapture
{
public:
    StdoutCapture()
    {
        // Text still in the C buffer belongs to the time before the capture. Unflushed, it would
        // land in the temporary file and look like output of the library.
        std::fflush(stdout);
        // If the file cannot be opened, descriptor 1 stays untouched and m_saved stays -1, which
        // isValid() reports.
        if (m_file.open()) {
            m_saved = ::dup(1);
            ::dup2(m_file.handle(), 1);
        }
    }
    // Puts descriptor 1 back and returns what was written meanwhile. The destructor calls it too,
    // so a test that leaves early still gets its standard output back.
    QByteArray finish()
    {
        // Flushed while descriptor 1 still leads to the file, or buffered output of the library
        // would escape to the real standard output.
        std::fflush(stdout);
        if (m_saved >= 0) {
            ::dup2(m_saved, 1);
            ::close(m_saved);
            // Marks the descriptor as restored, so the second call from the destructor does not
            // use the closed copy.
            m_saved = -1;
        }
        // A duplicated descriptor shares its file position, so the captured writes have left it at
        // the end.
        m_file.seek(0);
        return m_file.readAll();
    }
    ~StdoutCapture() { finish(); }
    bool isValid() const { return m_saved >= 0; }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};

} // namespace

class TestAvLog : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the tests, since they all rely on av_log being routed to the sinks.
    void initTestCase() { mg::installLogRouting(); }
    void linesReachTheirThreadsSink();
    void piecesMakeOneLine();
    void scopesNest();
    void discLibrariesWriteNothingOnStdout_data();
    void discLibrariesWriteNothingOnStdout();
};

void TestAvLog::linesReachTheirThreadsSink()
{
    CollectingSink sinks[4];
    std::thread threads[4];
    for (int t = 0; t < 4; ++t) {
        threads[t] = std::thread([&sinks, t] {
            // The scope is opened inside the thread because it sets the sink for the thread that
            // creates it.
            mg::LogSink::Scope scope(&sinks[t]);
            for (int i = 0; i < 50; ++i) {
                av_log(nullptr, AV_LOG_WARNING, "thread %d line %d\n", t, i);
                // Verbose lines are expected to be dropped: one arriving would raise the count of
                // 51 below and shift the indexes.
                av_log(nullptr, AV_LOG_VERBOSE, "chatter %d\n", i);
            }
            // Has no newline at its end and is still expected as a whole line, unlike a piece
            // given to av_log.
            mg::logLine(AV_LOG_ERROR, "thread %d done", t);
        });
    }
    for (std::thread& t : threads)
        t.join();
    for (int t = 0; t < 4; ++t) {
        // The 50 warnings plus the closing line. Lines from another thread would show up as a
        // wrong count or a wrong thread number.
        QCOMPARE(sinks[t].lines.size(), 51);
        for (int i = 0; i < 50; ++i) {
            QCOMPARE(sinks[t].lines[i], QStringLiteral("thread %1 line %2").arg(t).arg(i));
            QCOMPARE(sinks[t].levels[i], AV_LOG_WARNING);
        }
        QCOMPARE(sinks[t].lines.last(), QStringLiteral("thread %1 done").arg(t));
        QCOMPARE(sinks[t].levels.last(), AV_LOG_ERROR);
    }
}

// FFmpeg sometimes logs a line in several calls; the line keeps the worst level.
void TestAvLog::piecesMakeOneLine()
{
    CollectingSink sink;
    mg::LogSink::Scope scope(&sink);
    // Without a newline the text is held back until the next call completes the line.
    av_log(nullptr, AV_LOG_WARNING, "first half, ");
    // One call ends the held line and brings another whole one, so two lines come out. The first
    // takes the error level of its second piece, not the warning it began with.
    av_log(nullptr, AV_LOG_ERROR, "second half\nnext line\n");
    QCOMPARE(sink.lines, QStringList({ "first half, second half", "next line" }));
    QCOMPARE(sink.levels.first(), AV_LOG_ERROR);
}

void TestAvLog::scopesNest()
{
    CollectingSink outer, inner;
    {
        mg::LogSink::Scope a(&outer);
        {
            mg::LogSink::Scope b(&inner);
            av_log(nullptr, AV_LOG_WARNING, "inner\n");
        }
        // The inner scope has ended, so the outer sink has to be back in place.
        av_log(nullptr, AV_LOG_WARNING, "outer\n");
    }
    QCOMPARE(inner.lines, QStringList { "inner" });
    QCOMPARE(outer.lines, QStringList { "outer" });
}

// libdvdread's own logger prints its CSS banner on stdout; ours must not.
void TestAvLog::discLibrariesWriteNothingOnStdout_data()
{
    QTest::addColumn<QString>("disc");
    QTest::addColumn<bool>("navigator");
    QTest::newRow("reader on iso") << "dvd.iso" << false;
    QTest::newRow("reader on folder") << "dvd" << false;
    QTest::newRow("navigator on iso") << "dvd.iso" << true;
}

void TestAvLog::discLibrariesWriteNothingOnStdout()
{
    QFETCH(QString, disc);
    QFETCH(bool, navigator);
    const QByteArray path = QFile::encodeName(QStringLiteral(TRANSCODER_FIXTURE_DIR "/") + disc);
    CollectingSink sink;
    mg::LogSink::Scope scope(&sink);
    // From here to finish() the test library's own messages would be caught as well, if a check
    // failed in between; leaving the function restores the output through the destructor.
    StdoutCapture capture;
    QVERIFY(capture.isValid());
    bool opened = false;
    if (navigator) {
        dvdnav_t* nav = nullptr;
        opened = dvdnav_open2(&nav, nullptr, mg::dvdnavLogger(), path.constData()) == DVDNAV_STATUS_OK;
        if (nav)
            dvdnav_close(nav);
    } else {
        dvd_reader_t* dvd = DVDOpen2(nullptr, mg::dvdLogger(), path.constData());
        opened = dvd != nullptr;
        if (dvd)
            DVDClose(dvd);
    }
    // Taken before the checks, so that their messages go to the real standard output.
    const QByteArray printed = capture.finish();
    QVERIFY(opened);
    QCOMPARE(printed, QByteArray());
    // Silence on standard output alone would also hold if the library had logged nothing. The sink
    // must therefore hold a line on the disc's encryption, in either library's wording.
    QVERIFY2(sink.lines.join('\n').contains(QLatin1String("css"), Qt::CaseInsensitive)
                 || sink.lines.join('\n').contains(QLatin1String("Encrypted"), Qt::CaseInsensitive),
             qPrintable(sink.lines.join('\n')));
}

QTEST_APPLESS_MAIN(TestAvLog)
#include "tst_avlog.moc"
