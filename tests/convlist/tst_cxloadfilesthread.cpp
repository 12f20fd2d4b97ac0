/*
 * Runs the file loading thread over small media files in a temporary folder and compares what it
 * reports with the expected sequence. A test lays out its files, then calls run(), which builds a
 * new loader, attaches a Recorder, starts the worker and waits until the loader's finished signal
 * has reached the Recorder. The Recorder turns the signals into one ordered list of texts and
 * takes over the entries, so most checks are plain comparisons of lists. The folder, the profile
 * catalogue and the video model are shared by the tests, which is why tests that walk a folder
 * make a subfolder of their own. initTestCase() has to fill the shared folder and catalogue first.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include "listfixture.h"
#include "loadfixture.h"

#include "cxcueitem.h"
#include "cxloadfilesthread.h"
#include "cxmediainputitem.h"
#include "cxmediaoutputitem.h"
#include "cxvideoitem.h"
#include "cxvideomodel.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// What a loader reported, in order, as "start <name>", "ok <name>",
// "fail <name>: <reason>" or "cue <name>", with the entries it handed over.
class Recorder : public QObject
{
public:
    // Passing this as context makes a signal raised on the worker run its lambda on the thread
    // that created the Recorder, so the lists need no lock. It also cuts the connections when the
    // Recorder is destroyed. The class has no signals of its own and so does without Q_OBJECT.
    explicit Recorder(CxLoadFilesThread* loader)
    {
        connect(loader, &CxLoadFilesThread::startLoadSingleFile, this,
                [this](const QString& path) { events << QStringLiteral("start ") + QFileInfo(path).fileName(); });
        connect(loader, &CxLoadFilesThread::loadFileResult, this,
                [this](const QString& path, bool loaded, const QString& error, CxVideoItem* entry) {
                    const QString name = QFileInfo(path).fileName();
                    if (loaded) {
                        events << QStringLiteral("ok ") + name;
                        // The Recorder becomes the owner here; with several profiles one path
                        // arrives several times, each time with its own entry.
                        entries.emplace_back(entry);
                    } else {
                        events << QStringLiteral("fail %1: %2").arg(name, error);
                        // Despite its name this counts failures that did carry an entry; a failure
                        // with a null entry adds nothing, and reports() expects the total to be 0.
                        nullEntries += entry == nullptr ? 0 : 1;
                    }
                });
        connect(loader, &CxLoadFilesThread::loadedCUEFile, this, [this](CxCUEItem* entry, const QString& path) {
            events << QStringLiteral("cue ") + QFileInfo(path).fileName();
            sheets.emplace_back(entry);
        });
        // Queued calls to one receiver arrive in the order they were posted, so once this flag is
        // true the reports sent before it have been recorded too.
        connect(loader, &QThread::finished, this, [this] { finished = true; });
    }

    QStringList events;
    // Kept in order of arrival, which lets tests match an entry with its profile or file by
    // position. The entries die with the Recorder.
    std::vector<std::unique_ptr<CxVideoItem>> entries;
    std::vector<std::unique_ptr<CxCUEItem>> sheets;
    int nullEntries = 0;
    bool finished = false;
};

} // namespace

// The worker of an add: what it reports for each path, the entries it
// builds, and that it stops and leaves its entries to the list's thread.
class TestCxLoadFilesThread : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this slot before the others, then runs the rest in declaration order, a slot
    // with a _data partner once per row.
    void initTestCase();
    void reports_data();
    void reports();
    void probeRefusals_data();
    void probeRefusals();
    void folderWalk();
    void symlinkLoopEnds();
    void everyWalkedFileMeetsTheFilter();
    void outputNameTooLongIsRefused();
    void entriesBelongToTheListThread();
    void codecPairs();
    void cameraCardCompanions_data();
    void cameraCardCompanions();
    void cueSheetsOffAndFiltered();
    void cancelFinishesTheCurrentFile();
    void reportsKeepWalkOrder();

private:
    // Runs a loader over paths to its end.
    void run(Recorder*& recorder, const QStringList& paths, const QList<QModelIndex>& profiles,
             CxFileInputFilter* filter = nullptr, bool audioRequired = false, bool codecPairs = false,
             const std::function<void(CxLoadFilesThread*)>& beforeStart = {});
    QString media(const QString& name) const { return m_dir.filePath(name); }

    // Deleted with all its contents when the test object goes, so the tests need no cleanup of
    // their own.
    QTemporaryDir m_dir;
    TestCatalogue m_catalogue;
    CxProfileItem* m_mp4 = nullptr;
    CxProfileItem* m_mkv = nullptr;
    CxVideoModel m_model;
    std::unique_ptr<CxLoadFilesThread> m_loader;
    // Members are destroyed in reverse order, so as the last one the Recorder releases its entries
    // while the loader, the model and the catalogue still exist.
    std::unique_ptr<Recorder> m_recorder;
};

void TestCxLoadFilesThread::initTestCase()
{
    OmModalScript::setEnabled(true);
    QVERIFY(m_dir.isValid());
    m_mp4 = m_catalogue.add(1, QStringLiteral("MP4 Video"));
    m_mkv = m_catalogue.add(2, QStringLiteral("MKV Video"), QStringLiteral(".mkv"), QStringLiteral("matroska"));
    m_model.setProfileModel(&m_catalogue.model);
    QVERIFY(copyMedia(QStringLiteral("h264_aac.mp4"), media(QStringLiteral("clip.mp4"))));
    QVERIFY(copyMedia(QStringLiteral("tone.mp3"), media(QStringLiteral("tone.mp3"))));
    QVERIFY(copyMedia(QStringLiteral("video_only.avi"), media(QStringLiteral("silent.avi"))));
    // Bears an accepted extension but holds no media, so the name filter lets it pass and only the
    // probe can refuse it.
    QVERIFY(copyMedia(QStringLiteral("garbage.mp4"), media(QStringLiteral("fake.mp4"))));
    // These two sit on either side of the minimum of 16: one is a single pixel too narrow though
    // tall enough, the other meets the limit exactly.
    QVERIFY(QFile::copy(QStringLiteral(LIST_MEDIA_DIR "/tiny15x200.mkv"), media(QStringLiteral("tiny15x200.mkv"))));
    QVERIFY(QFile::copy(QStringLiteral(LIST_MEDIA_DIR "/tiny16x16.mkv"), media(QStringLiteral("tiny16x16.mkv"))));
}

// QVERIFY returns from the enclosing function without a value, so run() must be void and hands the
// Recorder out through its first argument. That pointer is valid only until the next call, which
// destroys the Recorder and its entries.
void TestCxLoadFilesThread::run(Recorder*& recorder, const QStringList& paths, const QList<QModelIndex>& profiles,
                                CxFileInputFilter* filter, bool audioRequired, bool codecPairs,
                                const std::function<void(CxLoadFilesThread*)>& beforeStart)
{
    // Drops the previous run's entries before the loader that produced them is replaced.
    m_recorder.reset();
    m_loader = std::make_unique<CxLoadFilesThread>();
    m_loader->setParams(paths, audioRequired, QSize(160, 120), filter, &m_model, profiles, codecPairs);
    // Connected before start(), otherwise the first reports could be lost.
    m_recorder = std::make_unique<Recorder>(m_loader.get());
    recorder = m_recorder.get();
    // The hook runs on the test's thread, after setParams() and before the worker exists. It can
    // add connections or change the files on disk at that point.
    if (beforeStart)
        beforeStart(m_loader.get());
    m_loader->start();
    // The flag is set by a queued call, which needs this thread to process events. Blocking in
    // wait() alone would leave the reports undelivered.
    QVERIFY(spinUntil([recorder] { return recorder->finished; }));
    // The finished signal is sent shortly before the thread has really ended. Joining it here
    // means a later run can destroy the loader; the limit is 60 seconds.
    QVERIFY(m_loader->wait(60000));
}

// Names without a folder are placed in the test folder by reports(). The number says how many
// profiles are passed, taken from the front of the pair MP4, MKV.
void TestCxLoadFilesThread::reports_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<int>("profiles");
    QTest::addColumn<QStringList>("events");

    QTest::newRow("nothing") << QStringList() << 1 << QStringList();
    // A path that leads nowhere is dropped without any event, not even a start.
    QTest::newRow("neither file nor folder") << QStringList { QStringLiteral("/no/such/clip.mp4") } << 1
                                             << QStringList();
    // Text with a colon is handed over unchanged. Unlike the missing path above it does get a
    // start, and is then refused for its format.
    QTest::newRow("address without a dot")
        << QStringList { QStringLiteral("apple:/library/clip") } << 1
        << QStringList { QStringLiteral("start clip"), QStringLiteral("fail clip: Unsupported file formats.") };
    // One start for the file, then one result for each profile.
    QTest::newRow("two profiles")
        << QStringList { QStringLiteral("clip.mp4") } << 2
        << QStringList { QStringLiteral("start clip.mp4"), QStringLiteral("ok clip.mp4"), QStringLiteral("ok clip.mp4") };
    // With no profile there is no entry to build, so a file that loads gives only its start. The
    // next row shows that a failure is reported all the same.
    QTest::newRow("no profile, loaded")
        << QStringList { QStringLiteral("clip.mp4") } << 0 << QStringList { QStringLiteral("start clip.mp4") };
    QTest::newRow("no profile, refused")
        << QStringList { QStringLiteral("fake.mp4") } << 0
        << QStringList { QStringLiteral("start fake.mp4"), QStringLiteral("fail fake.mp4: Failed to load file. (Invalid data found when processing input)") };
    QTest::newRow("in the given order")
        << QStringList { QStringLiteral("tone.mp3"), QStringLiteral("fake.mp4"), QStringLiteral("clip.mp4") } << 1
        << QStringList { QStringLiteral("start tone.mp3"), QStringLiteral("ok tone.mp3"), QStringLiteral("start fake.mp4"),
                         QStringLiteral("fail fake.mp4: Failed to load file. (Invalid data found when processing input)"), QStringLiteral("start clip.mp4"),
                         QStringLiteral("ok clip.mp4") };
}

void TestCxLoadFilesThread::reports()
{
    QFETCH(QStringList, paths);
    QFETCH(int, profiles);
    QFETCH(QStringList, events);
    // Only bare names are completed. "clip.mp4" becomes a path in the test folder, while
    // "/no/such/clip.mp4" and "apple:/library/clip" stay as they are.
    for (QString& path : paths)
        if (!path.contains(QLatin1Char(':')) && !path.startsWith(QLatin1Char('/')))
            path = media(path);
    CxFileInputFilter filter;
    QVERIFY(loadTestFilter(filter, m_dir.path(), { QStringLiteral("*.mp4"), QStringLiteral("*.mp3") }));
    // mid() cuts the pair to size: 0 gives an empty list, 1 only MP4, 2 both in this order.
    const QList<QModelIndex> indexes = QList<QModelIndex> { m_catalogue.index(m_mp4), m_catalogue.index(m_mkv) }.mid(0, profiles);

    Recorder* recorder = nullptr;
    run(recorder, paths, indexes, &filter);
    QCOMPARE(recorder->events, events);
    QCOMPARE(recorder->nullEntries, 0);
    // Each entry is a whole one, with the profile of its turn.
    for (std::size_t i = 0; i < recorder->entries.size(); ++i) {
        CxVideoItem* entry = recorder->entries[i].get();
        QVERIFY(entry);
        // The row with two profiles has a single file, so entry 0 must carry the MP4 index and
        // entry 1 the MKV one. With several files the position would no longer name the profile.
        if (profiles == 2)
            QCOMPARE(entry->profileIndex(), indexes.at(int(i)));
    }
}

// These rows run without an input filter, so a refusal comes from examining the file and not from
// its extension.
void TestCxLoadFilesThread::probeRefusals_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("audioRequired");
    QTest::addColumn<QString>("reason"); // empty: loaded

    QTest::newRow("missing") << "gone.mp4" << false << "File doesn't exist.";
    QTest::newRow("not media") << "fake.mp4" << false << "Failed to load file. (Invalid data found when processing input)";
    QTest::newRow("audio only, audio required") << "tone.mp3" << true << "";
    QTest::newRow("no sound, audio required") << "silent.avi" << true << "No audio found.";
    QTest::newRow("no sound") << "silent.avi" << false << "";
    QTest::newRow("15 x 200") << "tiny15x200.mkv" << false << "Video width or height is less than 16.";
    QTest::newRow("16 x 16") << "tiny16x16.mkv" << false << "";
}

void TestCxLoadFilesThread::probeRefusals()
{
    QFETCH(QString, file);
    QFETCH(bool, audioRequired);
    QFETCH(QString, reason);
    // A missing file is not walked to, so the loader meets it through its folder.
    const QString path = media(file);
    Recorder* recorder = nullptr;
    // The file has to exist when the loader looks at the chosen paths, or it would be dropped
    // without an event. It is removed only once its start is reported.
    if (file == QLatin1String("gone.mp4")) {
        QVERIFY(writeText(path, "x"));
        run(recorder, { path }, { m_catalogue.index(m_mp4) }, nullptr, audioRequired, false,
            [path](CxLoadFilesThread* loader) {
                // The loader object lives on the test's thread, so an automatic connection would
                // queue the removal there and it might come too late. A direct one deletes the
                // file on the worker, before the emit returns.
                QObject::connect(
                    loader, &CxLoadFilesThread::startLoadSingleFile, loader,
                    [path] { QFile::remove(path); }, Qt::DirectConnection);
            });
    } else {
        run(recorder, { path }, { m_catalogue.index(m_mp4) }, nullptr, audioRequired);
    }
    const QString expected = reason.isEmpty() ? QStringLiteral("ok ") + file
                                              : QStringLiteral("fail %1: %2").arg(file, reason);
    // Event 0 is the start, event 1 the result. value() yields an empty text when there is no
    // second event, so the comparison fails instead of reading past the end.
    QCOMPARE(recorder->events.value(1), expected);
}

void TestCxLoadFilesThread::folderWalk()
{
    // Files before folders at every depth, each sorted by name; a refused
    // extension is reported like any other failure.
    const QString root = media(QStringLiteral("tree"));
    QVERIFY(writeWav(root + QStringLiteral("/b.wav"), 1.5));
    QVERIFY(writeWav(root + QStringLiteral("/a/deep/c.wav"), 1.5));
    QVERIFY(writeWav(root + QStringLiteral("/a/z.wav"), 1.5));
    QVERIFY(writeText(root + QStringLiteral("/a/setup.exe"), "MZ"));
    // Its extension passes the filter, so its absence from the expected list shows that the walk
    // leaves hidden files out.
    QVERIFY(writeText(root + QStringLiteral("/.hidden.wav"), "x"));
    CxFileInputFilter filter;
    QVERIFY(loadTestFilter(filter, m_dir.path(), { QStringLiteral("*.wav") }, true));

    Recorder* recorder = nullptr;
    run(recorder, { root }, { m_catalogue.index(m_mp4) }, &filter);
    // The root's own file b.wav comes first, then folder a with setup.exe and z.wav, and only then
    // a/deep with c.wav.
    const QStringList expected { QStringLiteral("start b.wav"), QStringLiteral("ok b.wav"),
                                 QStringLiteral("start setup.exe"), QStringLiteral("fail setup.exe: Unsupported file formats."),
                                 QStringLiteral("start z.wav"), QStringLiteral("ok z.wav"),
                                 QStringLiteral("start c.wav"), QStringLiteral("ok c.wav") };
    QCOMPARE(recorder->events, expected);
}

// Every file the walk finds is judged by the input filter, also one that
// came after the add began; a name that is no valid text is reported, not
// lost, and other system entries stay out of the walk.
void TestCxLoadFilesThread::everyWalkedFileMeetsTheFilter()
{
    const QString root = media(QStringLiteral("judged"));
    QVERIFY(writeWav(root + QStringLiteral("/a.wav"), 1.5));
    // The bytes 0xff and 0xfe never occur in UTF-8, so this name must be put together as raw bytes
    // and not as a QString.
    const QByteArray undecodable = QFile::encodeName(root) + "/b\xff\xfe.wav";
    {
        QFile raw;
        // The POSIX call takes the bytes as they are; opening by QString would put the name
        // through a conversion that cannot hold them.
        const int fd = ::open(undecodable.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0);
        // QFile takes over the descriptor and closes it at the end of the block, so the content is
        // written out before the loader runs.
        QVERIFY(raw.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        raw.write(QByteArray(64, 'x'));
    }
    // The pipe's name passes the filter, yet no event is expected for it. Opening a pipe for
    // reading with no writer would block the worker.
    QVERIFY(::mkfifo(QFile::encodeName(root + QStringLiteral("/pipe.wav")).constData(), 0644) == 0);
    CxFileInputFilter filter;
    QVERIFY(loadTestFilter(filter, m_dir.path(), { QStringLiteral("*.wav"), QStringLiteral("*.mp3") }));

    Recorder* recorder = nullptr;
    // The copy is made after setParams() has received the folder. Finding c.mp3 therefore requires
    // that the folder be read after that call.
    run(recorder, { root }, { m_catalogue.index(m_mp4) }, &filter, false, false, [&](CxLoadFilesThread*) {
        QVERIFY(QFile::copy(media(QStringLiteral("tone.mp3")), root + QStringLiteral("/c.mp3")));
    });
    // The expected name goes through the same decoding Qt uses for file names, so the test does
    // not depend on how the bad bytes are shown.
    const QString shown = QFile::decodeName(undecodable).section(QLatin1Char('/'), -1);
    const QStringList expected { QStringLiteral("start a.wav"), QStringLiteral("ok a.wav"),
                                 QStringLiteral("start ") + shown,
                                 QStringLiteral("fail ") + shown + QStringLiteral(": The file name is not valid text."),
                                 QStringLiteral("start c.mp3"), QStringLiteral("ok c.mp3") };
    QCOMPARE(recorder->events, expected);
}

// A source name that fits becomes an output name that does not once the
// profile's longer extension is on it: refused in the add's report.
void TestCxLoadFilesThread::outputNameTooLongIsRefused()
{
    // The extension is 16 characters long with its dot, 12 more than ".wav".
    const CxProfileItem* longer = m_catalogue.add(9, QStringLiteral("Long"), QStringLiteral(".abcdefghij12345"));
    // The source name has 247 + 4 = 251 characters and can be created, but the output would need
    // 247 + 16 = 263, above the usual limit of 255 bytes for a file name.
    const QString name = QString(247, QLatin1Char('n')) + QStringLiteral(".wav");
    // The longest base that still works: 239 + 16 = 255. The letters are ASCII, so characters and
    // bytes are the same count.
    const QString fits = QString(239, QLatin1Char('f')) + QStringLiteral(".wav");
    QVERIFY(writeWav(media(QStringLiteral("long/") + name), 1.5));
    QVERIFY(writeWav(media(QStringLiteral("long/") + fits), 1.5));
    Recorder* recorder = nullptr;
    run(recorder, { media(QStringLiteral("long")) }, { m_catalogue.index(longer) });
    // Names are sorted, so the one made of f precedes the one made of n, although it was written
    // second.
    QCOMPARE(recorder->events,
             (QStringList { QStringLiteral("start ") + fits, QStringLiteral("ok ") + fits,
                            QStringLiteral("start ") + name,
                            QStringLiteral("fail ") + name + QStringLiteral(": The output file name would be too long.") }));
}

void TestCxLoadFilesThread::symlinkLoopEnds()
{
    const QString root = media(QStringLiteral("loop"));
    QVERIFY(writeWav(root + QStringLiteral("/one.wav"), 1.5));
    QVERIFY(QDir().mkpath(root + QStringLiteral("/inner")));
    // back leads from inner up to the root again, and the next link makes inner contain itself.
    // Following either without a record of visited folders would not end.
    QVERIFY(QFile::link(root, root + QStringLiteral("/inner/back")));
    QVERIFY(QFile::link(root + QStringLiteral("/inner"), root + QStringLiteral("/inner/self")));

    Recorder* recorder = nullptr;
    // The second path is the root under another name. one.wav must still appear once, so folders
    // already walked count across all chosen paths.
    run(recorder, { root, root + QStringLiteral("/inner/back") }, { m_catalogue.index(m_mp4) });
    QCOMPARE(recorder->events, (QStringList { QStringLiteral("start one.wav"), QStringLiteral("ok one.wav") }));
}

void TestCxLoadFilesThread::entriesBelongToTheListThread()
{
    const QString sheet = media(QStringLiteral("thread/album.cue"));
    QVERIFY(writeWav(media(QStringLiteral("thread/album.wav")), 12));
    // Cue times are minutes, seconds and frames, so the second track starts at 5 seconds and both
    // tracks lie within the 12 seconds of sound.
    QVERIFY(writeText(sheet, "FILE \"album.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                             "  TRACK 02 AUDIO\n    INDEX 01 00:05:00\n"));
    Recorder* recorder = nullptr;
    run(recorder, { media(QStringLiteral("clip.mp4")), sheet }, { m_catalogue.index(m_mp4) });
    QCOMPARE(recorder->entries.size(), std::size_t(1));
    QCOMPARE(recorder->sheets.size(), std::size_t(1));

    // Every part arrives on the list's thread and knows no list yet: the
    // worker never reached into it.
    QList<CxVideoModelItem*> parts { recorder->entries.front().get(), recorder->sheets.front().get() };
    parts += recorder->entries.front()->findChildren<CxVideoModelItem*>();
    parts += recorder->sheets.front()->findChildren<CxVideoModelItem*>();
    // findChildren() searches all levels. The 13 parts are the two top items, three below the
    // clip's entry and four for each of the two tracks of the sheet.
    QCOMPARE(parts.size(), 2 + 3 + 2 * 4);
    // A QObject belongs at first to the thread that creates it, so parts built on the worker must
    // have been moved. The children are checked as well, not just the top items.
    for (CxVideoModelItem* part : parts) {
        QCOMPARE(part->thread(), m_model.thread());
        QCOMPARE(part->model(), nullptr);
    }
    // Names are finished by the list: until then the output has its plain base.
    QCOMPARE(recorder->entries.front()->outputItem(0, false)->outputBaseName(), QStringLiteral("clip"));
}

void TestCxLoadFilesThread::codecPairs()
{
    // Two video codecs and an empty audio list must give two entries. The expected names are the
    // parts before the dollar sign. The lists stay set for later tests, where
    // reportsKeepWalkOrder() uses the same profile with codecPairs off.
    m_mkv->videoCodecs = QStringLiteral("libx264$H.264,mpeg4$MPEG-4");
    m_mkv->audioCodecs = QString();

    Recorder* recorder = nullptr;
    run(recorder, { media(QStringLiteral("clip.mp4")) }, { m_catalogue.index(m_mkv) }, nullptr, false, true);
    QCOMPARE(recorder->entries.size(), std::size_t(2));
    const QStringList expected { QStringLiteral("libx264"), QStringLiteral("mpeg4") };
    // The entries follow the order of the codec list and differ only in the video codec; container
    // and profile index are the same for both.
    for (int i = 0; i < 2; ++i) {
        CxVideoItem* entry = recorder->entries[std::size_t(i)].get();
        const COOutput* out = entry->output(0, false);
        QCOMPARE(QString::fromLatin1(mgText(out->videoCodec)), expected.at(i));
        QCOMPARE(mgText(out->audioCodec), QByteArray());
        QCOMPARE(QString::fromLatin1(mgText(out->formatName)), QStringLiteral("matroska"));
        QCOMPARE(entry->profileIndex(), m_catalogue.index(m_mkv));
    }
    // The catalogue's record is left as it was.
    QCOMPARE(m_mkv->videoCodecName, QStringLiteral("libx264"));
    QCOMPARE(m_mkv->audioCodecName, QStringLiteral("aac"));
}

// The last column is the number of separate sound files expected to be attached to the video. It
// is 0 when the folder name is in lower case or the main file has no picture.
void TestCxLoadFilesThread::cameraCardCompanions_data()
{
    QTest::addColumn<QString>("videoFolder");
    QTest::addColumn<QString>("mainFixture");
    QTest::addColumn<int>("tracks");

    QTest::newRow("card") << "CLIP/VIDEO"
                          << "h264_aac.mp4" << 2;
    QTest::newRow("lower-case folder") << "clip2/video"
                                       << "h264_aac.mp4" << 0;
    QTest::newRow("no picture") << "CLIP3/VIDEO"
                                << "tone.mp3" << 0;
}

void TestCxLoadFilesThread::cameraCardCompanions()
{
    QFETCH(QString, videoFolder);
    QFETCH(QString, mainFixture);
    QFETCH(int, tracks);
    // Drops the last path part, so ".../CLIP/VIDEO" becomes ".../CLIP" and AUDIO is made next to
    // VIDEO.
    const QString card = media(videoFolder).section(QLatin1Char('/'), 0, -2);
    const QString audio = card + QStringLiteral("/AUDIO");
    const QString main = media(videoFolder + QStringLiteral("/A001.MXF"));
    QVERIFY(copyMedia(mainFixture, main));
    // Track 2 is written before track 1, so the expected order has to come from the names and not
    // from the order of creation.
    QVERIFY(writeWav(audio + QStringLiteral("/A001_2.MXF"), 2));
    QVERIFY(writeWav(audio + QStringLiteral("/A001_1.MXF"), 2));
    // Matches by name but cannot be read as sound, so it must not be counted.
    QVERIFY(writeText(audio + QStringLiteral("/A001_3.MXF"), "not sound"));
    // Valid sound that belongs to another recording: its name does not begin with A001.
    QVERIFY(writeWav(audio + QStringLiteral("/B002_1.MXF"), 2));

    Recorder* recorder = nullptr;
    run(recorder, { main }, { m_catalogue.index(m_mp4) });
    QCOMPARE(recorder->entries.size(), std::size_t(1));
    const CIInput* record = recorder->entries.front()->input();
    QCOMPARE(record->titleTrackCount, tracks);
    QCOMPARE(record->hasTitleTracks, tracks > 0 ? 1 : 0);
    if (tracks == 2) {
        QCOMPARE(mgPathText(record->titleTracks[0].path), QStringLiteral("ufile:") + audio + QStringLiteral("/A001_1.MXF"));
        QCOMPARE(mgPathText(record->titleTracks[1].path), QStringLiteral("ufile:") + audio + QStringLiteral("/A001_2.MXF"));
        QCOMPARE(record->titleTracks[1].mediaInfo.audio_count, 1);
        // Picks the second attached track, counting from 0. The record belongs to the entry, so
        // the change is seen through the same pointer.
        QVERIFY(recorder->entries.front()->setAudioTrack(1));
        QCOMPARE(record->audioStream, 1);
    }
}

void TestCxLoadFilesThread::cueSheetsOffAndFiltered()
{
    const QString sheet = media(QStringLiteral("off/album.cue"));
    QVERIFY(writeWav(media(QStringLiteral("off/album.wav")), 5));
    QVERIFY(writeText(sheet, "FILE \"album.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"));
    const QStringList refused { QStringLiteral("start album.cue"), QStringLiteral("fail album.cue: Unsupported file formats.") };
    Recorder* recorder = nullptr;
    {
        // The switch is meant for this block only; the last run expects the same sheet to load
        // again.
        const ProductParams params(m_dir.path(), "isCUEFileUnsupported=1");
        run(recorder, { sheet }, { m_catalogue.index(m_mp4) });
        QCOMPARE(recorder->events, refused);
    }
    // The filter is asked first, the sheet switch after it.
    CxFileInputFilter filter;
    QVERIFY(loadTestFilter(filter, m_dir.path(), { QStringLiteral("*.wav") }));
    run(recorder, { sheet }, { m_catalogue.index(m_mp4) }, &filter);
    QCOMPARE(recorder->events, refused);
    // With neither the switch nor a filter the sheet is accepted. It is then reported through its
    // own signal, with a cue event in place of an ok.
    run(recorder, { sheet }, { m_catalogue.index(m_mp4) });
    QCOMPARE(recorder->events, (QStringList { QStringLiteral("start album.cue"), QStringLiteral("cue album.cue") }));
}

void TestCxLoadFilesThread::cancelFinishesTheCurrentFile()
{
    // More files than are ever taken ahead of the one reported.
    const int files = CxLoadFilesThread::filesInFlight() + 10;
    const QString root = media(QStringLiteral("many"));
    QStringList chosen;
    for (int i = 0; i < files; ++i) {
        // Padding to three digits, as in f007.wav, makes the order by name equal to the order by
        // number.
        chosen << root + QStringLiteral("/f%1.wav").arg(i, 3, 10, QLatin1Char('0'));
        QVERIFY(writeWav(chosen.last(), 0.2));
    }
    Recorder* recorder = nullptr;
    // The direct connection cancels on the worker, while the first start is still being emitted. A
    // queued cancel would arrive after an unknown number of files.
    const auto cancelAtFirstStart = [](CxLoadFilesThread* loader) {
        QObject::connect(
            loader, &CxLoadFilesThread::startLoadSingleFile, loader, [loader] { loader->cancel(); },
            Qt::DirectConnection);
    };
    // Cancelled while the first file is reported: the files already being
    // loaded still come, in walk order and each with its start; none taken
    // after the cancel.
    const auto checkStopped = [files](const Recorder* recorder) {
        // With one profile and good files each file gives two events, so half the size is the
        // number of files reported.
        const QStringList& events = recorder->events;
        QVERIFY(events.size() >= 2);
        QVERIFY2(events.size() / 2 <= CxLoadFilesThread::filesInFlight(), qPrintable(events.join(QLatin1Char(','))));
        QVERIFY(events.size() / 2 < files);
        QCOMPARE(events.value(0), QStringLiteral("start f000.wav"));
        QString previous;
        for (int i = 0; i + 1 < events.size(); i += 2) {
            // Skips the six characters of "start ", leaving the file name.
            const QString name = events.at(i).mid(6);
            QCOMPARE(events.at(i), QStringLiteral("start ") + name);
            QCOMPARE(events.at(i + 1), QStringLiteral("ok ") + name);
            // Strictly greater, so a file reported twice fails as well as one out of order.
            QVERIFY(name > previous);
            previous = name;
        }
        QCOMPARE(int(recorder->entries.size()), events.size() / 2);
    };
    // The folder alone holds ten files more than may be in flight, so clip.mp4 behind it must
    // never be reached.
    run(recorder, { root, media(QStringLiteral("clip.mp4")) }, { m_catalogue.index(m_mp4) }, nullptr, false, false,
        cancelAtFirstStart);
    checkStopped(recorder);
    QVERIFY(!recorder->events.contains(QStringLiteral("start clip.mp4")));
    QVERIFY(m_loader->isCanceled());
    // The same for files chosen one by one.
    run(recorder, chosen, { m_catalogue.index(m_mp4) }, nullptr, false, false, cancelAtFirstStart);
    checkStopped(recorder);
}

// Many files at once still come in walk order, each entry whole.
void TestCxLoadFilesThread::reportsKeepWalkOrder()
{
    const QString root = media(QStringLiteral("ordered"));
    // Three times the number taken at once, so files must be taken up while earlier ones are
    // finishing.
    const int files = CxLoadFilesThread::filesInFlight() * 3;
    QStringList expected;
    for (int i = 0; i < files; ++i) {
        const QString name = QStringLiteral("f%1.wav").arg(i, 3, 10, QLatin1Char('0'));
        // Lengths that differ, so that the probes finish out of order.
        QVERIFY(writeWav(root + QLatin1Char('/') + name, 0.1 + (i % 7) * 0.3));
        expected << QStringLiteral("start ") + name << QStringLiteral("ok ") + name;
    }
    Recorder* recorder = nullptr;
    run(recorder, { root }, { m_catalogue.index(m_mp4), m_catalogue.index(m_mkv) });
    // Folds equal neighbours into one: start, ok, ok for a file becomes start, ok, the form used
    // in expected.
    QStringList events;
    // Two profiles: two results a file.
    for (int i = 0; i < recorder->events.size(); ++i)
        if (i == 0 || recorder->events.at(i) != recorder->events.at(i - 1))
            events << recorder->events.at(i);
    QCOMPARE(events, expected);
    QCOMPARE(int(recorder->entries.size()), 2 * files);
    for (std::size_t i = 0; i < recorder->entries.size(); ++i) {
        CxVideoItem* entry = recorder->entries[i].get();
        QCOMPARE(entry->thread(), m_model.thread());
        QVERIFY(entry->inputItem());
        // Both lists hold two items a file, so entry 5 belongs to file 2, whose start is at
        // position 4; mid(6) then gives f002.wav.
        const QString name = expected.at(int(i / 2) * 2).mid(6);
        QCOMPARE(QFileInfo(entry->inputItem()->sourceFilePaths().value(0)).fileName(), name);
    }
}

// Supplies main() with the application object that queued signals and event processing need. The
// moc output is included below because the class with Q_OBJECT is defined in a source file and not
// in a header.
QTEST_MAIN(TestCxLoadFilesThread)
#include "tst_cxloadfilesthread.moc"
