// The main window follows the current entry with the track choices: one
// audio entry per stream, "No Audio" only where the audio may go, always
// "No Subtitle", the entry's own streams selected, and a choice reaching the
// entry; and the list's context menu.
#include "cxprofilebox.h"
#include "cxvideomodel.h"
#include "cxvideomodelitem.h"
#include "cxvideomodelitemcontainer.h"
#include "loadfixture.h"
#include "mediaglue_records.h"
#include "ommodalscript.h"
#include "programharness.h"
#include "testhome.h"

#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QtTest>

Q_DECLARE_METATYPE(CxVideoModelItem*)

class TstMainTracks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void listsTheStreams_data();
    void listsTheStreams();
    void discTitleTextsFromItsMap();
    void offersTheContextMenu();

private:
    TestHome m_home;
};

void TstMainTracks::initTestCase()
{
    QVERIFY(m_home.isValid());
    QVERIFY(ProgramHarness::prepare(m_home.path("data")));
    QVERIFY(ProgramHarness::setProduct(ProgramHarness::defaultParams()));
}

void TstMainTracks::listsTheStreams_data()
{
    // audioEntries and subtitleEntries count streams alone, without the "No ..." rows. For
    // multi.mkv the boxes therefore hold 2 + 1 and 1 + 1 rows; for tone.wav they hold 1 + 0 and 0
    // + 1.
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("audioEntries");
    QTest::addColumn<bool>("noAudio");
    QTest::addColumn<int>("subtitleEntries");
    QTest::newRow("two audio streams and a subtitle") << QStringLiteral("multi.mkv") << 2 << true << 1;
    QTest::newRow("audio only") << QStringLiteral("tone.wav") << 1 << false << 0;
}

void TstMainTracks::listsTheStreams()
{
    QFETCH(QString, file);
    QFETCH(int, audioEntries);
    QFETCH(bool, noAudio);
    QFETCH(int, subtitleEntries);
    QStringList audioTexts, subtitleTexts;
    QList<int> audioValues, subtitleValues, audioNumbers, audioIndexes;
    int editNotices = 0;
    // -1 is a real value here, the one "No Audio" carries, so the start value is -2.
    int selectedAudio = -2, chosenAudio = -2, entryAudio = -2, entryAfterChoice = -2;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 auto* mainWindow = frame->findChild<QMainWindow*>(QStringLiteral("MainWindow"));
                 auto* model = frame->findChild<CxVideoModel*>();
                 auto* box = frame->findChild<CxProfileBox*>(QStringLiteral("cmbProfile"));
                 OmModalScript::pushDialogAction(runUntilClosed());
                 model->appendFiles({ QStringLiteral(TRANSCODER_FIXTURE_DIR "/") + file }, false, box->currentItemIndex(), frame);
                 QVERIFY(spinUntil([model] { return model->rowCount() > 0; }));
                 CxVideoModelItem* entry = model->itemByModelIndex(model->index(0, 0));
                 QVERIFY(entry && entry->input());
                 // Called by name on the same thread, so the track boxes are filled when this
                 // returns and can be read straight away.
                 QVERIFY(QMetaObject::invokeMethod(mainWindow, "onCurrentItemChanged", Q_ARG(CxVideoModelItem*, entry),
                                                   Q_ARG(bool, true)));
                 auto* audio = frame->findChild<QComboBox*>(QStringLiteral("cmbAudioTrack"));
                 auto* subtitle = frame->findChild<QComboBox*>(QStringLiteral("cmbSubtitle"));
                 for (int i = 0; i < audio->count(); ++i) {
                     audioTexts << audio->itemText(i);
                     audioValues << audio->itemData(i).toInt();
                 }
                 // Copied now because the entry is deleted before the callback ends, while the
                 // texts are checked after it.
                 for (int i = 0; i < entry->input()->mediaInfo.audio_count; ++i) {
                     audioNumbers << entry->input()->mediaInfo.audios[i].audio_id;
                     audioIndexes << entry->input()->mediaInfo.audios[i].stream_index;
                 }
                 // Connected after the entry became current, so that notices from filling the
                 // boxes are not counted, just those from the choice below.
                 QObject::connect(model, &CxVideoModel::editDataChanged, model, [&editNotices] { ++editNotices; });
                 for (int i = 0; i < subtitle->count(); ++i) {
                     subtitleTexts << subtitle->itemText(i);
                     subtitleValues << subtitle->itemData(i).toInt();
                 }
                 // Both values are read before the choice: the box must start on the stream the
                 // entry already uses.
                 selectedAudio = audio->currentData().toInt();
                 entryAudio = entry->input()->audioStream;
                 // The user picks the last audio stream.
                 const int last = audioEntries - 1;
                 chosenAudio = audio->itemData(last).toInt();
                 audio->setCurrentIndex(last);
                 // setCurrentIndex() does not emit activated(), which Qt keeps for choices made by
                 // the user, so it is emitted by hand to stand for the click.
                 emit audio->activated(last);
                 entryAfterChoice = entry->input()->audioStream;
                 // Taken out and deleted before the program ends, since closing with entries in
                 // the list asks first.
                 model->rootItem()->removeItemNotify(entry);
                 delete entry;
             }),
             0);
    QCOMPARE(audioTexts.size(), audioEntries + (noAudio ? 1 : 0));
    // One word, some text and the stream number in lowercase hex, as in "English AC3 2ch (0x80)".
    const QRegularExpression streamText(QStringLiteral("^\\S+ .+ \\(0x[0-9a-f]+\\)$"));
    for (int i = 0; i < audioEntries; ++i) {
        QVERIFY2(streamText.match(audioTexts.at(i)).hasMatch(), qPrintable(audioTexts.at(i)));
        // The value is the stream's index, the text shows its number.
        QCOMPARE(audioValues.at(i), audioIndexes.at(i));
        // QString::number() with base 16 writes lowercase digits without a prefix: 128 becomes
        // "80" and the expected ending "(0x80)".
        QVERIFY2(audioTexts.at(i).endsWith(QStringLiteral("(0x%1)").arg(QString::number(audioNumbers.at(i), 16))),
                 qPrintable(audioTexts.at(i)));
    }
    QCOMPARE(audioTexts.contains(QStringLiteral("No Audio")), noAudio);
    // "No Audio" has to be the last row, after the streams, with -1 in place of a stream index.
    if (noAudio)
        QCOMPARE(audioValues.constLast(), -1);
    QCOMPARE(subtitleTexts.size(), subtitleEntries + 1);
    QCOMPARE(subtitleTexts.constLast(), QStringLiteral("No Subtitle"));
    QCOMPARE(subtitleValues.constLast(), -1);
    QCOMPARE(selectedAudio, entryAudio);
    QCOMPARE(entryAfterChoice, chosenAudio);
    // A change of stream is announced as edited data, once.
    QCOMPARE(editNotices, chosenAudio == selectedAudio ? 0 : 1);
}

// A DVD title's streams are described from the disc's own track map, found
// by the stream number the disc gives them.
void TstMainTracks::discTitleTextsFromItsMap()
{
    QStringList audioTexts;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 auto* mainWindow = frame->findChild<QMainWindow*>(QStringLiteral("MainWindow"));
                 auto* model = frame->findChild<CxVideoModel*>();
                 auto* box = frame->findChild<CxProfileBox*>(QStringLiteral("cmbProfile"));
                 OmModalScript::pushDialogAction(runUntilClosed());
                 QVERIFY(model->appendDVDFolder(QStringLiteral(TRANSCODER_FIXTURE_DIR "/dvd/"), false, box->currentItemIndex(),
                                                frame, false, 1));
                 // A disc title is not a top-level row: the outer index is the disc's row and the
                 // title is its first child. It is read right after the call, with no waiting as
                 // for files.
                 CxVideoModelItem* title = model->itemByModelIndex(model->index(0, 0, model->index(0, 0)));
                 QVERIFY(title && title->input());
                 QVERIFY(QMetaObject::invokeMethod(mainWindow, "onCurrentItemChanged", Q_ARG(CxVideoModelItem*, title),
                                                   Q_ARG(bool, true)));
                 auto* audio = frame->findChild<QComboBox*>(QStringLiteral("cmbAudioTrack"));
                 for (int i = 0; i < audio->count(); ++i)
                     audioTexts << audio->itemText(i);
                 CxVideoModelItem* next = nullptr;
                 model->removeDVDItem(next);
             }),
             0);
    // The texts give language, codec, channels and the stream number in hex, with "No Audio"
    // closing the list.
    QCOMPARE(audioTexts, (QStringList { "English AC3 2ch (0x80)", "German MPEG1 2ch (0x1c0)", "No Audio" }));
}

void TstMainTracks::offersTheContextMenu()
{
    QStringList entries;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 auto* mainWindow = frame->findChild<QMainWindow*>(QStringLiteral("MainWindow"));
                 // Twice: the menu is made once.
                 for (int i = 0; i < 2; ++i) {
                     // The call must return with the menu still open, because the lines after it
                     // look the menu up and close it before the next round.
                     QVERIFY(QMetaObject::invokeMethod(mainWindow, "onCxVideoViewContextMenu", Q_ARG(QPoint, QPoint())));
                     auto* menu = mainWindow->findChild<QMenu*>(QStringLiteral("menuContext"));
                     QVERIFY(menu);
                     menu->close();
                 }
                 // A menu built anew on the second call would leave two children of this name.
                 QCOMPARE(mainWindow->findChildren<QMenu*>(QStringLiteral("menuContext")).size(), 1);
                 // Separators become "-", submenus give the menu's own name and plain entries the
                 // action's name, so one list shows both order and grouping.
                 for (QAction* a : mainWindow->findChild<QMenu*>(QStringLiteral("menuContext"))->actions())
                     entries << (a->isSeparator() ? QStringLiteral("-") : a->menu() ? a->menu()->objectName()
                                                                                    : a->objectName());
             }),
             0);
    // Drop the input-specific head, whose parts the product decides.
    const int rename = int(entries.indexOf(QStringLiteral("actionRename")));
    // indexOf() gives -1 for a missing entry and 0 for one with nothing before it. Both fail here,
    // which also keeps the later at(rename - 1) in range.
    QVERIFY(rename > 0);
    QCOMPARE(entries.mid(rename),
             (QStringList { "actionRename", "-", "actionMoveTop", "actionMoveUp", "actionMoveDown", "actionMoveBottom", "-",
                            "actionRemove", "actionClearAll", "-", "actionMerge", "-", "actionCheckAll",
                            "actionUncheckAll", "-", "actionProperties" }));
    // The head dropped above must end in a separator, whatever it holds.
    QCOMPARE(entries.at(rename - 1), QStringLiteral("-"));
}

QTEST_MAIN(TstMainTracks)
#include "tst_maintracks.moc"
