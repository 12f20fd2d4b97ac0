/*
 * Checks how CUE sheets become list entries, in two layers. Some tests read a sheet directly with
 * QFFCUEInfoWrapper and compare track count, starts, lengths and names. Others pass the sheet
 * through addSheet into a CxVideoModel and read the resulting rows back with tracksOf. Sheets and
 * sound files are written into one temporary folder that lasts for the whole run, so tests keep to
 * their own subfolders or file names. The profile catalogue is also shared by the whole run, while
 * the model is built afresh for each test function and data row.
 */
#include "listfixture.h"
#include "loadfixture.h"

#include "cxcueitem.h"
#include "cxcuemediaitem.h"
#include "cxmediaoutputitem.h"
#include "cxvideomodel.h"
#include "cxvideomodelitemcontainer.h"
#include "qffcueinfowrapper.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <memory>

namespace {

// The order fixes the column numbers used with index(): 0 is the name, 1 is the output. The null
// pointer closes the list.
const char* const shownColumns[] = { CxVideoModelItem::cxvideo_column_name, CxVideoModelItem::cxvideo_column_output,
                                     nullptr };

// Track A runs from 0 to 4 s and track B from 4 s to the end of the file, so a 10 s file gives B a
// length of 6 s. No performer is given, which makes the bare titles the expected track names.
QByteArray twoTrackSheet(const QByteArray& file)
{
    return "FILE \"" + file + "\" WAVE\n  TRACK 01 AUDIO\n    TITLE \"A\"\n    INDEX 01 00:00:00\n"
                              "  TRACK 02 AUDIO\n    TITLE \"B\"\n    INDEX 01 00:04:00\n";
}

// The track of a sheet entry.
struct Track
{
    // The name and output are the display texts of the row, while the file, start and length come
    // from its input record. A test can therefore tell a wrong label from a wrong cut.
    QString name;
    QString output;
    QString file;
    // Seconds into the sound file, with CUE frames as fractions: 75 frames make one second.
    double start;
    double length;
};

} // namespace

// The engine's reading of CUE sheets and the list entries made from them:
// one entry per sheet and profile, one row per track that could be loaded.
class TestCxCueSheets : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase once, then init and cleanup around each test function and again
    // around each of its data rows. A slot ending in _data is not a test itself; it fills the
    // table for the slot of the same name.
    void initTestCase();
    void init();
    void cleanup();
    void readerAnswers();
    void readerEncodings_data();
    void readerEncodings();
    void readerRefuses_data();
    void readerRefuses();
    void lastTrackOfEachFile();
    void sheetsRefusedWhole_data();
    void sheetsRefusedWhole();
    void sheetEntry();
    void trackFiles_data();
    void trackFiles();
    void unnamedTracksAreNamedAfterTheirFile();
    void tracksThatDoNotFitTheFile();
    void audioRequired();
    void onePerProfile();

private:
    QString media(const QString& name) const { return m_dir.filePath(name); }
    // Adds the sheet; the failures listed for it.
    QStringList addSheet(const QString& sheet, bool audioRequired = false);
    // Returns copies of the values, so the list stays usable after the model is reset. A row
    // without an item gives an empty list.
    QList<Track> tracksOf(int row) const;

    // Deleted with everything in it when the test object goes.
    QTemporaryDir m_dir;
    TestCatalogue m_catalogue;
    // Both profiles are made once in initTestCase; the tests turn them into model indexes through
    // m_catalogue.
    CxProfileItem* m_mp4 = nullptr;
    CxProfileItem* m_mkv = nullptr;
    // Declared after the catalogue whose profile model it is given, so it is also destroyed before
    // it.
    std::unique_ptr<CxVideoModel> m_model;
};

void TestCxCueSheets::initTestCase()
{
    // Message boxes and dialogs go through the script from here on, so no test stops to wait for a
    // user.
    OmModalScript::setEnabled(true);
    // Nearly all the tests write below this folder; a failure here makes Qt Test skip them instead
    // of running each one into its own write error.
    QVERIFY(m_dir.isValid());
    m_mp4 = m_catalogue.add(1, QStringLiteral("MP4 Video"));
    m_mkv = m_catalogue.add(2, QStringLiteral("MKV Video"), QStringLiteral(".mkv"), QStringLiteral("matroska"));
}

void TestCxCueSheets::init()
{
    // The script's state is shared by the whole process, so what an earlier test left in it must
    // go before the next one starts.
    OmModalScript::clear();
    m_model = std::make_unique<CxVideoModel>();
    m_model->setShownColumns(shownColumns);
    m_model->setProfileModel(&m_catalogue.model);
}

void TestCxCueSheets::cleanup()
{
    // The model goes first, so the count below is taken after its destructor has run. Any dialog
    // script still waiting then fails the test.
    m_model.reset();
    QCOMPARE(OmModalScript::pendingDialogScripts(), 0);
}

QStringList TestCxCueSheets::addSheet(const QString& sheet, bool audioRequired)
{
    // runAdd hands back the failures as "path|reason" strings, and an empty list when nothing
    // failed. The MP4 profile is used for every sheet added this way.
    return runAdd([&] { m_model->appendFiles({ sheet }, audioRequired, m_catalogue.index(m_mp4), nullptr); });
}

QList<Track> TestCxCueSheets::tracksOf(int row) const
{
    QList<Track> tracks;
    // A row that was never added has no item; the loop condition then ends at once, and callers
    // see the wrong size, not a crash.
    CxVideoModelItem* sheet = m_model->rootItem()->item(row);
    for (int i = 0; sheet && i < sheet->itemCount(); ++i) {
        CxVideoModelItem* track = sheet->item(i);
        const CIInput* record = track->input();
        // The path in the record is not a QString and has to go through mgPathText. Only the file
        // name is kept, because the folder differs from test to test.
        tracks.append({ track->columnData(QStringLiteral("File Name"), Qt::DisplayRole).toString(),
                        track->outputItem(0, false)->columnData(QStringLiteral("Output Name"), Qt::DisplayRole).toString(),
                        QFileInfo(mgPathText(record->path)).fileName(), record->trimOffset,
                        record->mediaInfo.duration });
    }
    return tracks;
}

void TestCxCueSheets::readerAnswers()
{
    // The generated album: 9 s, tracks at 00:00:00, 00:03:00 (after a pregap
    // from 00:02:70) and 00:06:37, the album's performer for tracks 2 and 3.
    const QFFCUEInfoWrapper reader(QStringLiteral(TRANSCODER_FIXTURE_DIR "/album.cue"));
    QCOMPARE(reader.getTrackNumber(), 3);
    // Frames are 1/75 s, so 00:06:37 is 6 + 37/75, about 6.493 s.
    const double starts[] = { 0.0, 3.0, 6.0 + 37.0 / 75 };
    // Track 1 ends where the pregap of track 2 begins, not at its start: 00:02:70 is 2 + 70/75 =
    // 220/75 s. Track 2 runs from 225/75 to 487/75, which is 262/75 s. The last track has no
    // following time to end at, and the reader answers -1 because the sheet does not tell the
    // length of the sound file.
    const double lengths[] = { 220.0 / 75, 262.0 / 75, -1.0 };
    const char* const names[] = { "Singer A - One", "Test Band - Two", "Test Band - Three" };
    for (int t = 0; t < 3; ++t) {
        QCOMPARE(reader.getTrackFileName(t), QStringLiteral("album.wav"));
        QCOMPARE(reader.getTrackStart(t), starts[t]);
        QCOMPARE(reader.getTrackLength(t), lengths[t]);
        // For this album the answer equals the track's start, the pregap before track 2 included.
        QCOMPARE(reader.getTrackLastLength(t), starts[t]);
        // The second argument picks the text: 0 gives "performer - title", 1 the title alone and 2
        // the performer alone.
        QCOMPARE(reader.getTitlePerformer(t, 0), QString::fromLatin1(names[t]));
    }
    QCOMPARE(reader.getTitlePerformer(0, 1), QStringLiteral("One"));
    QCOMPARE(reader.getTitlePerformer(0, 2), QStringLiteral("Singer A"));
    // Tracks count from 0, so 3 is one past the end. An index out of range gives an empty name or
    // a start of -1, which cannot be mistaken for a real start.
    QCOMPARE(reader.getTrackFileName(3), QString());
    QCOMPARE(reader.getTrackStart(-1), -1.0);
}

void TestCxCueSheets::readerEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The é is spelled out as its two UTF-8 bytes, so the compiler's source encoding plays no part
    // in the result.
    const QByteArray body = "FILE \"a.wav\" WAVE\n  TRACK 01 AUDIO\n    TITLE \"Caf\xC3\xA9\"\n    INDEX 01 00:00:00\n";
    QTest::newRow("UTF-8") << body;
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF") + body;
    // In Latin-1 é is the single byte E9. Followed by a quote it is not valid UTF-8, which lets
    // the reader tell the two encodings apart without a mark.
    QTest::newRow("Latin-1") << QByteArray(body).replace("\xC3\xA9", "\xE9");
    // FF FE marks little-endian text. The code units appended below are in the byte order of the
    // machine, so the row fits a little-endian host.
    QByteArray utf16("\xFF\xFE");
    const QString text = QString::fromUtf8(body);
    // The size is doubled because append counts bytes and each UTF-16 unit takes two.
    utf16.append(reinterpret_cast<const char*>(text.utf16()), int(text.size() * 2));
    QTest::newRow("UTF-16 with mark") << utf16;
}

void TestCxCueSheets::readerEncodings()
{
    QFETCH(QByteArray, bytes);
    // The row's tag becomes the file name, which gives each encoding a sheet of its own.
    const QString sheet = media(QStringLiteral("encodings/%1.cue").arg(QTest::currentDataTag()));
    QVERIFY(writeText(sheet, bytes));
    const QFFCUEInfoWrapper reader(sheet);
    QCOMPARE(reader.getTrackNumber(), 1);
    QCOMPARE(reader.getTitlePerformer(0, 0), QStringLiteral("Caf\u00e9"));
}

void TestCxCueSheets::readerRefuses_data()
{
    QTest::addColumn<QString>("kind");
    // Qt Test stores a plain string literal as a QString, so it fits the QString column.
    QTest::newRow("not a sheet") << "garbage";
    QTest::newRow("empty") << "empty";
    QTest::newRow("missing") << "missing";
    QTest::newRow("folder") << "folder";
    QTest::newRow("FIFO") << "fifo";
}

void TestCxCueSheets::readerRefuses()
{
    QFETCH(QString, kind);
    const QString sheet = media(QStringLiteral("refused/%1.cue").arg(kind));
    // Made for every kind, since mkfifo does not create parent folders. For "missing" nothing more
    // is done, and the path stays without a file.
    QDir().mkpath(QFileInfo(sheet).path());
    if (kind == QLatin1String("garbage"))
        QVERIFY(writeText(sheet, "\x01\x02 this is no sheet {}\n"));
    else if (kind == QLatin1String("empty"))
        QVERIFY(writeText(sheet, QByteArray()));
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(sheet));
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(sheet).constData(), 0600), 0);
    // A FIFO would hold the reading thread for good if it were opened.
    const QFFCUEInfoWrapper reader(sheet);
    // A refused sheet looks like one without tracks, and asking for track 0 must still be
    // harmless.
    QCOMPARE(reader.getTrackNumber(), 0);
    QCOMPARE(reader.getTitlePerformer(0, 0), QString());
}

void TestCxCueSheets::sheetsRefusedWhole_data()
{
    // With no backwards time the tracks start one frame apart. With one they start at 3 s and 6 s,
    // and the third takes the given time.
    QTest::addColumn<int>("tracks");
    QTest::addColumn<QByteArray>("backwards"); // the start of the last track
    QTest::addColumn<QString>("failure"); // empty: the sheet is read
    // 99 is the highest count accepted and 100 the lowest refused, so these two rows hold the
    // limit from both sides.
    QTest::newRow("a full disc") << 99 << QByteArray() << QString();
    QTest::newRow("more than a disc") << 100 << QByteArray() << "The CUE sheet has more than 99 tracks.";
    QTest::newRow("ten thousand") << 10000 << QByteArray() << "The CUE sheet has more than 99 tracks.";
    // Track 2 starts at 00:06:00, so a third track at 00:00:10 goes back. Equal times, as in the
    // next row, are still read.
    QTest::newRow("times go backwards") << 3 << QByteArray("00:00:10") << "The CUE sheet's track times go backwards.";
    QTest::newRow("the same time twice") << 3 << QByteArray("00:06:00") << QString();
}

// A sheet the parser would cut short or read as overlapping tracks is
// refused whole, with a reason in the add result.
void TestCxCueSheets::sheetsRefusedWhole()
{
    QFETCH(int, tracks);
    QFETCH(QByteArray, backwards);
    QFETCH(QString, failure);
    const QString folder = media(QStringLiteral("whole/%1").arg(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeWav(folder + QStringLiteral("/album.wav"), 10));
    // The starts are counted in frames: t = 99 gives 00:01:24, and t = 10000 gives 02:13:25. Every
    // field is padded to two digits.
    QByteArray text = "FILE \"album.wav\" WAVE\n";
    for (int t = 1; t <= tracks; ++t) {
        // A frame apart, minutes:seconds:frames.
        QByteArray start = QStringLiteral("%1:%2:%3").arg(t / 75 / 60, 2, 10, QLatin1Char('0')).arg(t / 75 % 60, 2, 10, QLatin1Char('0')).arg(t % 75, 2, 10, QLatin1Char('0')).toLatin1();
        // Replaces the frame-apart start. The pattern has room for one digit of seconds, so t * 3
        // must stay below 10, which holds for the three tracks of these rows.
        if (!backwards.isEmpty())
            start = t == tracks ? backwards : QStringLiteral("00:0%1:00").arg(t * 3).toLatin1();
        text += "  TRACK " + QByteArray::number(t).rightJustified(2, '0') + " AUDIO\n    INDEX 01 " + start + "\n";
    }
    const QString sheet = folder + QStringLiteral("/album.cue");
    QVERIFY(writeText(sheet, text));
    const QFFCUEInfoWrapper reader(sheet);
    if (failure.isEmpty()) {
        // The fault is checked beside the count, so a sheet that was read in full but still marked
        // as faulty would not pass.
        QCOMPARE(reader.getSheetFault(), QFFCUEInfoWrapper::SheetRead);
        QCOMPARE(reader.getTrackNumber(), tracks);
        return;
    }
    // Nothing is kept of a refused sheet: the reader reports no tracks, not the first 99, and the
    // list gets no row.
    QCOMPARE(reader.getTrackNumber(), 0);
    QCOMPARE(addSheet(sheet), QStringList { sheet + QLatin1Char('|') + failure });
    QCOMPARE(m_model->rowCount(), 0);
}

void TestCxCueSheets::lastTrackOfEachFile()
{
    const QString sheet = media(QStringLiteral("twofiles/disc.cue"));
    QVERIFY(writeText(sheet, "FILE \"a.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                             "  TRACK 02 AUDIO\n    INDEX 01 00:05:00\n"
                             "FILE \"b.wav\" WAVE\n  TRACK 03 AUDIO\n    INDEX 01 00:00:00\n"
                             "  TRACK 04 AUDIO\n    INDEX 01 00:04:00\n"));
    // The sound files do not exist yet, so these answers can come from the sheet alone. Track 2 is
    // the last in a.wav: its length is -1 although track 3 follows, because that track's time
    // belongs to b.wav.
    const QFFCUEInfoWrapper reader(sheet);
    QCOMPARE(reader.getTrackNumber(), 4);
    QCOMPARE(reader.getTrackLength(0), 5.0);
    QCOMPARE(reader.getTrackLength(1), -1.0);
    QCOMPARE(reader.getTrackStart(2), 0.0);
    QCOMPARE(reader.getTrackLength(2), 4.0);
    QCOMPARE(reader.getTrackFileName(3), QStringLiteral("b.wav"));

    // Each file's last track runs to the end of its own file.
    QVERIFY(writeWav(media(QStringLiteral("twofiles/a.wav")), 12));
    QVERIFY(writeWav(media(QStringLiteral("twofiles/b.wav")), 10));
    QCOMPARE(addSheet(sheet), QStringList());
    const QList<Track> tracks = tracksOf(0);
    QCOMPARE(tracks.size(), 4);
    // The two open lengths come from the files: 12 - 5 = 7 s for track 2 and 10 - 4 = 6 s for
    // track 4.
    const double lengths[] = { 5.0, 7.0, 4.0, 6.0 };
    for (int i = 0; i < 4; ++i)
        QCOMPARE(tracks.at(i).length, lengths[i]);
    QCOMPARE(tracks.at(3).file, QStringLiteral("b.wav"));
    QCOMPARE(tracks.at(3).start, 4.0);
}

void TestCxCueSheets::sheetEntry()
{
    const QString folder = media(QStringLiteral("album"));
    // QFile::copy does not create folders, so this has to come before the copies.
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::copy(QStringLiteral(TRANSCODER_FIXTURE_DIR "/album.cue"), folder + QStringLiteral("/album.cue")));
    QVERIFY(QFile::copy(QStringLiteral(TRANSCODER_FIXTURE_DIR "/album.wav"), folder + QStringLiteral("/album.wav")));
    // The spy must be connected before the add, or the signal would be missed.
    QSignalSpy appended(m_model.get(), &CxVideoModel::filesAppended);
    QCOMPARE(addSheet(folder + QStringLiteral("/album.cue")), QStringList());
    QCOMPARE(appended.count(), 1);

    QCOMPARE(m_model->rowCount(), 1);
    CxVideoModelItem* sheet = m_model->rootItem()->item(0);
    QCOMPARE(sheet->itemType(), CxVideoModelItem::Type_CUEItem);
    // The sheet's own row shows its file name and leaves the output column empty; outputs belong
    // to the tracks below it.
    QCOMPARE(m_model->data(m_model->index(0, 0)).toString(), QStringLiteral("album.cue"));
    QCOMPARE(m_model->data(m_model->index(0, 1)), QVariant());
    QCOMPARE(m_model->rowCount(m_model->index(0, 0)), 3);
    QVERIFY(m_model->flags(m_model->index(0, 0)) & Qt::ItemIsAutoTristate);

    // Exact starts: whole seconds would begin track 3 half a second early.
    const QList<Track> tracks = tracksOf(0);
    const double third = 6.0 + 37.0 / 75;
    const QStringList names { QStringLiteral("Singer A - One"), QStringLiteral("Test Band - Two"),
                              QStringLiteral("Test Band - Three") };
    const double starts[] = { 0.0, 3.0, third };
    // Track 3 is closed with the length of the sound file: 9 - 6.493 is about 2.507 s.
    const double lengths[] = { 220.0 / 75, 262.0 / 75, 9.0 - third };
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(tracks.at(i).name, names.at(i));
        QCOMPARE(tracks.at(i).output, names.at(i) + QStringLiteral(".mp4"));
        QCOMPARE(tracks.at(i).file, QStringLiteral("album.wav"));
        QCOMPARE(tracks.at(i).start, starts[i]);
        // A tolerance is used because the last length is a difference of two floating-point values
        // and need not match to the last bit.
        QVERIFY(qAbs(tracks.at(i).length - lengths[i]) < 1e-6);
        QCOMPARE(sheet->item(i)->itemType(), CxVideoModelItem::Type_CUEMediaItem);
    }
    // Unchecking one track leaves the sheet partly checked.
    sheet->item(1)->setCheckState(Qt::Unchecked);
    QCOMPARE(sheet->checkState(), Qt::PartiallyChecked);
}

void TestCxCueSheets::trackFiles_data()
{
    // If the named file cannot be used, the search goes on beside the sheet with the sheet's own
    // base name, "album", under other suffixes.
    QTest::addColumn<QByteArray>("named"); // the sheet's FILE
    QTest::addColumn<QStringList>("present"); // beside the sheet; "*.ext" holds no sound
    QTest::addColumn<QString>("used"); // empty: the sheet fails

    QTest::newRow("named file") << QByteArray("album.wav") << QStringList { "album.wav" } << "album.wav";
    QTest::newRow("same name, other suffix") << QByteArray("album.wav") << QStringList { "album.flac" }
                                             << "album.flac";
    // The ape file is chosen first although it holds no sound. The choice is not revised when
    // loading fails, so the good flac beside it does not save the sheet.
    QTest::newRow("ape before flac") << QByteArray("album.wav") << QStringList { "album.flac", "*.ape" } << "";
    QTest::newRow("gone absolute path") << QByteArray("/gone/music/album.ogg") << QStringList { "album.ape" }
                                        << "album.ape";
    // The suffix named in the sheet is tried before the others: album.flac wins over album.wav
    // because FILE says other.flac.
    QTest::newRow("sheet's suffix first") << QByteArray("other.flac") << QStringList { "album.wav", "album.flac" }
                                          << "album.flac";
    QTest::newRow("nothing there") << QByteArray("missing.wav") << QStringList() << "";
    // A path that exists but is not a regular file counts as absent, so a FIFO leads to the
    // fallback or, without one, to failure.
    QTest::newRow("FIFO, no fallback") << QByteArray("pipe.wav") << QStringList { "|pipe.wav" } << "";
    QTest::newRow("FIFO, fallback") << QByteArray("pipe.wav") << QStringList { "|pipe.wav", "album.wav" }
                                    << "album.wav";
}

void TestCxCueSheets::trackFiles()
{
    QFETCH(QByteArray, named);
    QFETCH(QStringList, present);
    QFETCH(QString, used);
    const QString folder = media(QStringLiteral("files/%1").arg(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(folder));
    for (const QString& file : present) {
        // A leading * writes plain text under the name album plus the suffix, and a leading |
        // makes a FIFO of the given name. Other entries become 10 s of sound, whatever their
        // suffix.
        if (file.startsWith(QLatin1Char('*')))
            QVERIFY(writeText(folder + QStringLiteral("/album") + file.mid(1), "no sound in here"));
        else if (file.startsWith(QLatin1Char('|')))
            QCOMPARE(::mkfifo(QFile::encodeName(folder + QLatin1Char('/') + file.mid(1)).constData(), 0600), 0);
        else
            QVERIFY(writeWav(folder + QLatin1Char('/') + file, 10));
    }
    const QString sheet = folder + QStringLiteral("/album.cue");
    QVERIFY(writeText(sheet, twoTrackSheet(named)));

    // A FIFO is passed over, not waited on.
    const QStringList failures = addSheet(sheet);
    if (used.isEmpty()) {
        QCOMPARE(failures, QStringList { sheet + QStringLiteral("|No cue item added.") });
        QCOMPARE(m_model->rowCount(), 0);
        return;
    }
    QCOMPARE(failures, QStringList());
    const QList<Track> tracks = tracksOf(0);
    QCOMPARE(tracks.size(), 2);
    // Both tracks share one FILE line, so both must end up with the same replacement.
    QCOMPARE(tracks.at(0).file, used);
    QCOMPARE(tracks.at(1).file, used);
    QCOMPARE(tracks.at(1).length, 6.0);
}

void TestCxCueSheets::unnamedTracksAreNamedAfterTheirFile()
{
    const QString folder = media(QStringLiteral("unnamed"));
    QVERIFY(writeWav(folder + QStringLiteral("/take.wav"), 10));
    QVERIFY(writeText(folder + QStringLiteral("/set.cue"), "FILE \"take.wav\" WAVE\n  TRACK 01 AUDIO\n"
                                                           "    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n"
                                                           "    TITLE \"Caf\xE9\"\n    INDEX 01 00:05:00\n"));
    QCOMPARE(addSheet(folder + QStringLiteral("/set.cue")), QStringList());
    const QList<Track> tracks = tracksOf(0);
    QCOMPARE(tracks.size(), 2);
    // Without a title the track takes the base name of its sound file, and the output name follows
    // from it.
    QCOMPARE(tracks.at(0).name, QStringLiteral("take"));
    QCOMPARE(tracks.at(0).output, QStringLiteral("take.mp4"));
    // A sheet from an older tool, not in UTF-8.
    QCOMPARE(tracks.at(1).name, QStringLiteral("Caf\u00e9"));
}

void TestCxCueSheets::tracksThatDoNotFitTheFile()
{
    // A 10 s file: a track of half a second would read as the whole file,
    // and tracks beyond the end have nothing to convert.
    const QString folder = media(QStringLiteral("misfit"));
    QVERIFY(writeWav(folder + QStringLiteral("/album.wav"), 10));
    QVERIFY(writeText(folder + QStringLiteral("/album.cue"),
                      "FILE \"album.wav\" WAVE\n"
                      "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                      "  TRACK 02 AUDIO\n    INDEX 01 00:03:00\n"
                      "  TRACK 03 AUDIO\n    INDEX 01 00:03:38\n"
                      "  TRACK 04 AUDIO\n    INDEX 01 00:08:00\n"
                      "  TRACK 05 AUDIO\n    INDEX 01 00:14:00\n"
                      "  TRACK 06 AUDIO\n    INDEX 01 00:20:00\n"));
    QCOMPARE(addSheet(folder + QStringLiteral("/album.cue")), QStringList());
    const QList<Track> tracks = tracksOf(0);
    // Tracks 1, 3 and 4 remain. Track 2 lasts only 38/75 s, and tracks 5 and 6 start at 14 and 20
    // s. They are dropped without a failure, since the sheet still has tracks to offer.
    QCOMPARE(tracks.size(), 3);
    QCOMPARE(tracks.at(0).start, 0.0);
    QCOMPARE(tracks.at(1).start, 3.0 + 38.0 / 75);
    QCOMPARE(tracks.at(2).start, 8.0);
    // The sheet gives track 4 six seconds, from 8 to 14, but the file ends at 10, so it is cut to
    // two.
    QCOMPARE(tracks.at(2).length, 2.0);

    // The only track starts at 12 s in a 10 s file. With no track left the sheet fails and adds no
    // entry.
    QVERIFY(writeText(folder + QStringLiteral("/late.cue"),
                      "FILE \"album.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:12:00\n"));
    QCOMPARE(addSheet(folder + QStringLiteral("/late.cue")),
             QStringList { folder + QStringLiteral("/late.cue|No cue item added.") });
}

void TestCxCueSheets::audioRequired()
{
    const QString folder = media(QStringLiteral("silent"));
    QVERIFY(copyMedia(QStringLiteral("video_only.avi"), folder + QStringLiteral("/film.avi")));
    QVERIFY(writeText(folder + QStringLiteral("/film.cue"), twoTrackSheet("film.avi")));
    // The film has a picture but no sound. With audioRequired set none of its tracks is taken, and
    // the sheet fails like one without usable tracks.
    QCOMPARE(addSheet(folder + QStringLiteral("/film.cue"), true),
             QStringList { folder + QStringLiteral("/film.cue|No cue item added.") });
    QCOMPARE(m_model->rowCount(), 0);
}

void TestCxCueSheets::onePerProfile()
{
    const QString folder = media(QStringLiteral("profiles"));
    QVERIFY(writeWav(folder + QStringLiteral("/album.wav"), 10));
    QVERIFY(writeText(folder + QStringLiteral("/album.cue"), twoTrackSheet("album.wav")));
    // Calls the model directly, because addSheet passes a single profile.
    runAdd([&] {
        m_model->appendFilesWithProfiles({ folder + QStringLiteral("/album.cue") }, false,
                                         { m_catalogue.index(m_mp4), m_catalogue.index(m_mkv) }, false, false,
                                         nullptr, false);
    });
    QCOMPARE(m_model->rowCount(), 2);
    // Each entry owns its own track items, so editing a track under one profile does not touch the
    // other.
    QVERIFY(m_model->rootItem()->item(0)->item(0) != m_model->rootItem()->item(1)->item(0));
    QCOMPARE(tracksOf(0).at(0).output, QStringLiteral("A.mp4"));
    QCOMPARE(tracksOf(1).at(0).output, QStringLiteral("A.mkv"));
    // The profile reaches the tracks as well as the sheet's row, here the second track of the
    // second entry.
    QCOMPARE(m_model->rootItem()->item(1)->item(1)->profileIndex(), m_catalogue.index(m_mkv));
}

// The moc output is included after this because the Q_OBJECT class is declared in this source
// file; without it the class would have no meta-object to link against.
QTEST_MAIN(TestCxCueSheets)
#include "tst_cxcuesheets.moc"
