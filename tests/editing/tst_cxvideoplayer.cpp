// The preview player on a small list: its controls through a run, the range
// and times it shows, the entry's play state, the preview volume as heard,
// snapshots through the entry, and entries that leave the list while they play.

#include "cxvideomodel.h"
#include "cxvideomodelitemcontainer.h"
#include "cxvideoplayer.h"
#include "mediaglue.h"
#include "mgaddress.h"
#include "mgtext.h"
#include "mgwatermarkpaths.h"
#include "omplayseekingbar.h"
#include "omsettings.h"
#include "omslider.h"
#include "omvideoviewer.h"
#include "previewfixture.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <memory>

namespace {

// TRANSCODER_FIXTURE_DIR has to be a quoted string literal, because it is joined to the "/" at
// compile time.
QString fixture(const char* name)
{
    return QStringLiteral(TRANSCODER_FIXTURE_DIR "/") + QLatin1String(name);
}

// An entry with the records a media entry has, which remembers the play
// states it was given and the snapshots it was asked to save.
class PlayerEntry : public CxVideoModelItem
{
public:
    // With withInput false the entry has no input and no outputs as the player sees it, though
    // both records still exist behind record() and outputRecord(). The fields are set after
    // mgClear so that it cannot undo them.
    explicit PlayerEntry(CxVideoModel* model, bool withInput = true)
        : CxVideoModelItem(model, nullptr)
        , m_input(std::make_unique<CIInput>())
        , m_output(std::make_unique<COOutput>())
        , m_withInput(withInput)
    {
        mgClear(*m_input);
        mgClear(*m_output);
        // previewVolumeIsWhatIsHeard compares against this 256 to show that the preview's volume
        // and mute leave the entry's record alone.
        m_input->effect.volume = 256;
        m_input->zoomMode = 1;
        m_input->audioStream = -1;
        m_input->videoStream = -1;
        m_input->subtitleStream = -1;
        setName(QStringLiteral("entry"));
    }

    // As the list loads a file.
    void load(const QString& path) { QVERIFY(fillLoadedInput(*m_input, path)); }

    // Direct access for the tests, whatever withInput says; the player goes through input() and
    // output() and may get null there.
    CIInput& record() { return *m_input; }
    COOutput& outputRecord() { return *m_output; }

    CIInput* input() override { return m_withInput ? m_input.get() : nullptr; }
    // Has to agree with output(): either one output, at index 0, or none, and null for any other
    // index.
    int outputCount(bool) const override { return m_withInput ? 1 : 0; }
    COOutput* output(int n, bool) override { return n == 0 && m_withInput ? m_output.get() : nullptr; }
    void setPlayState(PlayState state) override
    {
        // Only changes are logged, so a test can compare the whole history with an exact list. The
        // comparison has to come before the base class call, which changes what playState()
        // returns.
        if (state != playState())
            states << state;
        CxVideoModelItem::setPlayState(state);
    }
    void saveSnapshotPicture(const QImage& picture, bool asThumbnail) override
    {
        // Both lists grow together: the same index in snapshots and thumbnails describes one
        // request.
        snapshots << picture;
        thumbnails << asThumbnail;
    }
    QVariant columnData(const QString&, int) override { return QVariant(); }
    bool setColumnData(const QString&, const QVariant&, int) override { return false; }
    Qt::ItemFlags columnFlags(const QString&) override { return Qt::NoItemFlags; }

    QList<PlayState> states;
    QList<QImage> snapshots;
    QList<bool> thumbnails;

private:
    // The entry owns both records, so the raw pointers from input() and output() are good only as
    // long as the entry lives.
    std::unique_ptr<CIInput> m_input;
    std::unique_ptr<COOutput> m_output;
    bool m_withInput;
};

// Looks through all descendants by object name and type, so a widget of the right name but another
// class counts as missing. A miss ends the whole run through qFatal, which is why callers use the
// result without a null check.
template <typename T>
T* part(QWidget* player, const char* name)
{
    T* w = player->findChild<T*>(QLatin1String(name));
    if (!w)
        qFatal("no %s in the player", name);
    return w;
}

QToolButton* button(QWidget* player, const char* name)
{
    return part<QToolButton>(player, name);
}

QString text(QWidget* player, const char* label)
{
    return part<QLabel>(player, label)->text();
}

// A player in a shown window with a one-entry list.
struct Stage
{
    Stage()
    {
        player.resize(400, 300);
        player.show();
    }
    // The list holds the entry from here on. A test that takes it out again with removeItemNotify
    // deletes it itself, as leavingAnEntryStopsIt does.
    PlayerEntry* add(bool withInput = true)
    {
        auto* entry = new PlayerEntry(&model, withInput);
        model.rootItem()->insertItemNotify(entry, -1);
        return entry;
    }
    QModelIndex indexOf(PlayerEntry* entry) { return model.itemIndex(entry, 0); }
    OmPlaySeekingBar* bar() { return part<OmPlaySeekingBar>(&player, "sliderPlayPos"); }
    OmVideoViewer* render() { return part<OmVideoViewer>(&player, "wdgRender"); }
    OmVideoViewer* source() { return part<OmVideoViewer>(&player, "wdgSource"); }
    OmSlider* volume() { return part<OmSlider>(&player, "previewVolume"); }

    // Declared before the player so that it is destroyed after it: the player can still reach the
    // list and its entries while it is torn down.
    CxVideoModel model;
    CxVideoPlayer player;
};

} // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase first, and
// calls a test once for each row of its _data function. Every test builds its own player; only the
// snapshot folder and the list of opened URLs are shared.
class TestCxVideoPlayer : public QObject
{
    Q_OBJECT

public slots:
    // QDesktopServices calls its handler by name, so this has to be a slot; being public keeps it
    // from being run as a test.
    void remember(const QUrl& url) { m_opened << url; }

private slots:
    void initTestCase();
    void startsIdle();
    void entryWithoutInputCannotPlay();
    void barFollowsTheTrim_data();
    void barFollowsTheTrim();
    void runDrivesControlsAndPlayState();
    void stopButtonKeepsThePreviewForTheNextPlay();
    void leavingAnEntryStopsIt_data();
    void leavingAnEntryStopsIt();
    void userSeeksButReportsNeverDo();
    void previewVolumeIsWhatIsHeard();
    void soundOnlyShowsTheSoundPicture();
    void watermarkIsScaledIntoThePicture_data();
    void watermarkIsScaledIntoThePicture();
    void snapshotsGoToTheEntry();
    void brokenFileReportsOnce();
    void opensTheSnapshotFolder();
    void textsComeBackOnLanguageChange();

private:
    // Holds the folder set as the snapshot folder and the picture snapshotsGoToTheEntry writes; it
    // is removed with the test object.
    QTemporaryDir m_snapshots;
    QList<QUrl> m_opened;
};

// Fixes the style so that slider geometry and click behaviour do not depend on the desktop, and
// points the snapshot folder away from the user's own before any player exists.
void TestCxVideoPlayer::initTestCase()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    OmSettings::instance()->setSnapshotDir(m_snapshots.path() + QStringLiteral("/snaps"));
}

void TestCxVideoPlayer::startsIdle()
{
    CxVideoPlayer player;
    QCOMPARE(player.objectName(), QStringLiteral("CxVideoPlayer"));
    QCOMPARE(player.playerState(), CxVideoPlayer::PlayerStopped);
    // isHidden() tells whether the widget itself was hidden, so it works although this player is
    // not shown. isVisible() would be false for every button here.
    QVERIFY(!button(&player, "btnPlay")->isHidden());
    QVERIFY(!button(&player, "btnPlay")->isEnabled());
    QVERIFY(button(&player, "btnPause")->isHidden());
    for (const char* name : { "btnStepFrame", "btnStop", "btnSnap", "btnThumbnail" })
        QVERIFY2(!button(&player, name)->isEnabled(), name);
    QVERIFY(button(&player, "btnThumbnail")->isHidden());
    QVERIFY(part<OmVideoViewer>(&player, "wdgSource")->isHidden());
    QVERIFY(!button(&player, "btnSpeakerOn")->isHidden());
    QVERIFY(button(&player, "btnSpeakerOff")->isHidden());
    QVERIFY(part<OmVideoViewer>(&player, "wdgRender")->isShowStaticPicture());

    const QStringList tips { "Play", "Pause", "Step frame", "Stop", "Snapshot", "Open snapshot folder",
                             "Save snapshot as thumbnail", "Mute ", "Enable sound" };
    // Runs parallel to tips: entry i names the button whose tool tip is tips[i]. The comparison is
    // exact, including the space after "Mute".
    const char* names[] = { "btnPlay", "btnPause", "btnStepFrame", "btnStop", "btnSnap", "btnSnapFolder",
                            "btnThumbnail", "btnSpeakerOn", "btnSpeakerOff" };
    for (int i = 0; i < tips.size(); ++i)
        QCOMPARE(button(&player, names[i])->toolTip(), tips[i]);
    QCOMPARE(text(&player, "labelPreview"), QStringLiteral("Preview"));

    auto* bar = part<OmPlaySeekingBar>(&player, "sliderPlayPos");
    QVERIFY(!bar->isEnabled());
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 100);
    QCOMPARE(bar->value(), 0);
    auto* volume = part<OmSlider>(&player, "previewVolume");
    QCOMPARE(volume->maximum(), 100);
    QCOMPARE(volume->value(), 100);
    // Starts at a value no volume has, so that the 100 below must have been written by
    // previewVolume(). The returned bool tells whether sound is on; it turns false once muted.
    int v = -1;
    QVERIFY(player.previewVolume(v));
    QCOMPARE(v, 100);
}

void TestCxVideoPlayer::entryWithoutInputCannotPlay()
{
    Stage s;
    PlayerEntry* group = s.add(false);
    QVERIFY(s.player.setCurrentItem(s.indexOf(group)));
    QVERIFY(!button(&s.player, "btnPlay")->isEnabled());
    QCOMPARE(text(&s.player, "labelCurrentTime"), QStringLiteral("00:00:00"));
    QCOMPARE(text(&s.player, "labelTotalTime"), QStringLiteral("00:00:00"));
    // Without an input the bar keeps its idle range of 0 to 100, unlike an entry with a duration
    // of zero, whose maximum becomes 0.
    QCOMPARE(s.bar()->maximum(), 100);
    QCOMPARE(s.bar()->minUsablePos(), 0);
    QCOMPARE(s.bar()->maxUsablePos(), 100);

    // Neither Play nor the slot starts anything.
    s.player.startPreview();
    QCOMPARE(s.player.playerState(), CxVideoPlayer::PlayerStopped);
    // An invalid index is accepted and means that no entry is current.
    QVERIFY(s.player.setCurrentItem(QModelIndex()));
    QVERIFY(!button(&s.player, "btnPlay")->isEnabled());
}

void TestCxVideoPlayer::barFollowsTheTrim_data()
{
    // The first three columns are seconds as the record stores them; the usable positions are
    // whole seconds on the bar.
    QTest::addColumn<double>("duration");
    QTest::addColumn<double>("trimStart");
    QTest::addColumn<double>("trimLength");
    QTest::addColumn<int>("usableStart");
    QTest::addColumn<int>("usableEnd");
    QTest::addColumn<QString>("total");

    // The bar drops the fraction, so 120.5 gives a maximum of 120. The usable part runs from 10 to
    // 10 + 30 = 40, while the total stays that of the whole file.
    QTest::newRow("trimmed") << 120.5 << 10.0 << 30.0 << 10 << 40 << "00:02:00";
    // A length of 0.8 does not cut the end down to 0: the whole 120 seconds stay usable.
    QTest::newRow("length below a second is untrimmed") << 120.0 << 0.0 << 0.8 << 0 << 120 << "00:02:00";
    // 90061 = 25 * 3600 + 60 + 1, so the hours must run past 24 instead of starting again at 0.
    QTest::newRow("longer than a day") << 90061.0 << 0.0 << 0.0 << 0 << 90061 << "25:01:01";
    QTest::newRow("no duration") << 0.0 << 0.0 << 0.0 << 0 << 0 << "00:00:00";
}

void TestCxVideoPlayer::barFollowsTheTrim()
{
    QFETCH(double, duration);
    QFETCH(double, trimStart);
    QFETCH(double, trimLength);
    QFETCH(int, usableStart);
    QFETCH(int, usableEnd);
    QFETCH(QString, total);

    Stage s;
    PlayerEntry* entry = s.add();
    // No file is loaded here. The record is filled before the entry becomes current, and range and
    // labels are checked without starting a run.
    entry->record().mediaInfo.duration = duration;
    entry->record().trimStart = trimStart;
    entry->record().trimLength = trimLength;
    QVERIFY(s.player.setCurrentItem(s.indexOf(entry)));
    QVERIFY(button(&s.player, "btnPlay")->isEnabled());
    QCOMPARE(s.bar()->minimum(), 0);
    QCOMPARE(s.bar()->maximum(), int(duration));
    QCOMPARE(s.bar()->minUsablePos(), usableStart);
    QCOMPARE(s.bar()->maxUsablePos(), usableEnd);
    // The idle bar rests at the start of the usable part, 10 in the trimmed row, while the current
    // time label still shows zero.
    QCOMPARE(s.bar()->value(), usableStart);
    QCOMPARE(text(&s.player, "labelCurrentTime"), QStringLiteral("00:00:00"));
    QCOMPARE(text(&s.player, "labelTotalTime"), total);
}

void TestCxVideoPlayer::runDrivesControlsAndPlayState()
{
    Stage s;
    PlayerEntry* entry = s.add();
    entry->load(fixture("long_small.mp4"));
    // Start 2 and length 2 select seconds 2 to 4 of the ten-second file, short enough to play to
    // its end here.
    entry->record().trimStart = 2.0;
    entry->record().trimLength = 2.0;
    QVERIFY(s.player.setCurrentItem(s.indexOf(entry)));
    QSignalSpy started(&s.player, &CxVideoPlayer::previewStarted);
    QSignalSpy stopped(&s.player, &CxVideoPlayer::previewStopped);

    s.player.startPreview();
    // Checked without running the event loop: the signal, the state and the buttons must all have
    // changed by the time startPreview() returns.
    QCOMPARE(started.count(), 1);
    QCOMPARE(s.player.playerState(), CxVideoPlayer::PlayerPlaying);
    QCOMPARE(entry->states, QList<CxVideoModelItem::PlayState> { CxVideoModelItem::PlayStatePlaying });
    QVERIFY(button(&s.player, "btnPlay")->isHidden());
    QVERIFY(!button(&s.player, "btnPause")->isHidden());
    for (const char* name : { "btnStepFrame", "btnStop", "btnSnap", "btnThumbnail" })
        QVERIFY2(button(&s.player, name)->isEnabled(), name);
    QVERIFY(s.bar()->isEnabled());
    QVERIFY(!s.render()->isShowStaticPicture());

    // Pictures reach the viewer; the position moves the bar and the label.
    QTRY_VERIFY(s.render()->hasVideo());
    // The expected size is asked of the viewer itself, since the picture arrives in the size the
    // viewer wants and not in the file's 160 by 120.
    QCOMPARE(s.render()->inputVideo(), s.render()->calcVideoHint(QSize(160, 120), 4, 3));
    // Bar and label count from the start of the file, not of the section: 3 is one second into the
    // section from 2 to 4. The total remains the full ten seconds.
    QTRY_COMPARE(s.bar()->value(), 3);
    QCOMPARE(text(&s.player, "labelCurrentTime"), QStringLiteral("00:00:03"));
    QCOMPARE(text(&s.player, "labelTotalTime"), QStringLiteral("00:00:10"));

    s.player.pausePreview();
    QCOMPARE(s.player.playerState(), CxVideoPlayer::PlayerPaused);
    QCOMPARE(entry->states.last(), CxVideoModelItem::PlayStatePaused);
    QVERIFY(!button(&s.player, "btnPlay")->isHidden());
    QVERIFY(button(&s.player, "btnPause")->isHidden());
    // While paused, the Play button resumes the same run, which the entry sees as a second change
    // to playing.
    button(&s.player, "btnPlay")->click();
    QCOMPARE(entry->states.last(), CxVideoModelItem::PlayStatePlaying);

    // The section's end stops it by itself.
    QVERIFY(stopped.wait(10000));
    QCOMPARE(stopped.count(), 1);
    // The signal's argument is false for a normal end; brokenFileReportsOnce expects true for a
    // failure.
    QCOMPARE(stopped.first().first().toBool(), false);
    // The complete history, so a state that was skipped or reported in the wrong order fails here.
    QCOMPARE(entry->states,
             (QList<CxVideoModelItem::PlayState> { CxVideoModelItem::PlayStatePlaying, CxVideoModelItem::PlayStatePaused,
                                                   CxVideoModelItem::PlayStatePlaying,
                                                   CxVideoModelItem::PlayStateStopped }));
    QVERIFY(!button(&s.player, "btnPlay")->isHidden());
    QVERIFY(button(&s.player, "btnPause")->isHidden());
    for (const char* name : { "btnStepFrame", "btnStop", "btnSnap", "btnThumbnail" })
        QVERIFY2(!button(&s.player, name)->isEnabled(), name);
    QVERIFY(!s.bar()->isEnabled());
    // The bar goes back to the section's start, 2, and the label to zero, the same idle picture
    // barFollowsTheTrim checks.
    QCOMPARE(s.bar()->value(), 2);
    QCOMPARE(text(&s.player, "labelCurrentTime"), QStringLiteral("00:00:00"));
    QVERIFY(s.render()->isShowStaticPicture());
}

void TestCxVideoPlayer::stopButtonKeepsThePreviewForTheNextPlay()
{
    Stage s;
    PlayerEntry* entry = s.add();
    entry->load(fixture("long_small.mp4"));
    QVERIFY(s.player.setCurrentItem(s.indexOf(entry)));
    QSignalSpy started(&s.player, &CxVideoPlayer::previewStarted);
    QSignalSpy stopped(&s.player, &CxVideoPlayer::previewStopped);
    button(&s.player, "btnPlay")->click();
    QTRY_VERIFY(s.render()->hasVideo());

    button(&s.player, "btnStop")->click();
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(s.player.playerState(), CxVideoPlayer::PlayerStopped);
    // Stopping by the button leaves the preview object as a child of the player, and the next Play
    // must still end up with exactly one of them.
    QVERIFY(s.player.findChild<QFFPreviewWrapper*>());
    QCOMPARE(entry->states.last(), CxVideoModelItem::PlayStateStopped);

    // A changed volume reaches the next run's start: the record is read again.
    button(&s.player, "btnPlay")->click();
    QCOMPARE(started.count(), 2);
    QCOMPARE(s.player.playerState(), CxVideoPlayer::PlayerPlaying);
    QCOMPARE(s.player.findChildren<QFFPreviewWrapper*>().size(), 1);
    s.player.stopPreview();
    QCOMPARE(stopped.count(), 2);
}

void TestCxVideoPlayer::leavingAnEntryStopsIt_data()
{
    // Selects the case in the switch of the test: 0 stops, 1 moves to another entry, 2 removes the
    // playing one.
    QTest::addColumn<int>("how");
    QTest::newRow("stopPreview") << 0;
    QTest::newRow("another entry") << 1;
    QTest::newRow("entry removed from the list") << 2;
}

void TestCxVideoPlayer::leavingAnEntryStopsIt()
{
    QFETCH(int, how);
    Stage s;
    PlayerEntry* entry = s.add();
    entry->load(fixture("long_small.mp4"));
    PlayerEntry* other = s.add();
    other->load(fixture("video_only.avi"));
    QVERIFY(s.player.setCurrentItem(s.indexOf(entry)));
    QSignalSpy stopped(&s.player, &CxVideoPlayer::previewStopped);
    s.player.startPreview();
    QTRY_VERIFY(s.render()->hasVideo());
    QCOMPARE(entry->playState(), CxVideoModelItem::PlayStatePlaying);

    switch (how) {
    case 0:
        s.player.stopPreview();
        QCOMPARE(entry->playState(), CxVideoModelItem::PlayStateStopped);
        QVERIFY(button(&s.player, "btnPlay")->isEnabled());
        break;
    case 1:
        QVERIFY(s.player.setCurrentItem(s.indexOf(other)));
        QCOMPARE(entry->playState(), CxVideoModelItem::PlayStateStopped);
        // The new entry must not take over the playing state from the one just left.
        QCOMPARE(other->playState(), CxVideoModelItem::PlayStateStopped);
        // The total now comes from the second file, two seconds, and no longer from the ten-second
        // one.
        QCOMPARE(text(&s.player, "labelTotalTime"), QStringLiteral("00:00:02"));
        break;
    case 2:
        // The list drops it at once, as a disc that is taken out does.
        s.model.rootItem()->removeItemNotify(entry);
        // Deleted as soon as the removal returns, so the player must have let go of the entry
        // inside removeItemNotify. The entry's own state cannot be checked after this.
        delete entry;
        QVERIFY(!button(&s.player, "btnPlay")->isEnabled());
        QCOMPARE(text(&s.player, "labelTotalTime"), QStringLiteral("00:00:00"));
        break;
    }
    // Every way of leaving has to report the stop exactly once, and before control comes back to
    // the test, since nothing waits for it here.
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(s.player.playerState(), CxVideoPlayer::PlayerStopped);
    QVERIFY(button(&s.player, "btnPause")->isHidden());
    QVERIFY(!button(&s.player, "btnStop")->isEnabled());
    QTest::qWait(200); // nothing of the old run arrives afterwards
    QCOMPARE(stopped.count(), 1);
    QVERIFY(s.render()->isShowStaticPicture());
}

void TestCxVideoPlayer::userSeeksButReportsNeverDo()
{
    Stage s;
    PlayerEntry* entry = s.add();
    entry->load(fixture("long_small.mp4"));
    QVERIFY(s.player.setCurrentItem(s.indexOf(entry)));
    s.player.startPreview();
    QTRY_VERIFY(s.render()->hasVideo());
    s.player.pausePreview();
    // Paused right after the first picture, so the position is still within the first second.
    QCOMPARE(s.bar()->value(), 0);

    // A click jumps there: the preview seeks and shows that place.
    OmPlaySeekingBar* bar = s.bar();
    // The bar itself supplies the x for value 7, so the click does not depend on the widget's
    // width or the handle's size.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->positionForValue(7), bar->height() / 2));
    QCOMPARE(bar->value(), 7);
    QTRY_COMPARE(text(&s.player, "labelCurrentTime"), QStringLiteral("00:00:07"));
    int position = -1;
    QFFPreviewWrapper* preview = s.player.findChild<QFFPreviewWrapper*>();
    // Both conditions must hold together: a seek made while paused arrives at 7 and leaves the
    // preview paused.
    QTRY_VERIFY(preview->GetProgress(position) == QFFPreviewWrapper::PreviewPaused && position == 7);

    // While the user holds the bar, position reports leave it alone; values
    // set by reports never seek.
    emit bar->actionTriggered(QAbstractSlider::SliderMove);
    // Both signals are emitted by hand: the first stands for the user taking hold of the bar, this
    // one for a late report of second 3.
    emit preview->progressChanged(3);
    QCOMPARE(bar->value(), 7);
    QCOMPARE(text(&s.player, "labelCurrentTime"), QStringLiteral("00:00:07"));
    s.player.startPreview();
    QTest::qWait(300);
    preview->GetProgress(position);
    // Had the report of 3 caused a seek, 300 milliseconds of playing would leave the position near
    // 3. At 7 or later, only the user's click has moved it.
    QVERIFY(position >= 7);
    s.player.stopPreview();
}

void TestCxVideoPlayer::previewVolumeIsWhatIsHeard()
{
    // Set up before the stage, so that it is in place before the player exists and is taken down
    // after it.
    StandInAudio standIn;
    Stage s;
    PlayerEntry* entry = s.add();
    entry->load(fixture("long_small.mp4"));
    QVERIFY(s.player.setCurrentItem(s.indexOf(entry)));

    s.player.setPreviewVolume(true, 50);
    s.player.startPreview();
    QVERIFY(StandInAudioOut::current);
    const double half = StandInAudioOut::current->rms(0.5);

    s.volume()->setValue(100);
    StandInAudioOut::current->rms(0.8); // what was made before the change
    const double full = StandInAudioOut::current->rms(0.5);
    // Volume 50 must give half the amplitude of 100, with a ratio between 0.44 and 0.56. The lower
    // limit on full keeps two nearly silent readings from passing as a good ratio.
    QVERIFY2(full > 500 && std::abs(half / full - 0.5) < 0.06, qPrintable(QString("%1 %2").arg(half).arg(full)));

    button(&s.player, "btnSpeakerOn")->click(); // mute
    QVERIFY(!s.volume()->isEnabled());
    QVERIFY(!button(&s.player, "btnSpeakerOff")->isHidden());
    StandInAudioOut::current->rms(0.8);
    QVERIFY(StandInAudioOut::current->rms(0.5) < 1.0);
    int v = -1;
    // Muting turns the result to false but leaves the slider's 100 in v, so the chosen volume is
    // still known while nothing is heard.
    QVERIFY(!s.player.previewVolume(v));
    QCOMPARE(v, 100);
    QCOMPARE(entry->record().effect.volume, 256);

    // A run that starts muted is silent from its first sample.
    s.player.stopPreview();
    s.player.startPreview();
    QVERIFY(StandInAudioOut::current);
    // Nothing is read and dropped first, unlike after the mute above: the silence has to cover the
    // very start of the run.
    QVERIFY(StandInAudioOut::current->rms(0.4) < 1.0);
    QCOMPARE(entry->record().effect.volume, 256);
    s.player.stopPreview();
}

void TestCxVideoPlayer::soundOnlyShowsTheSoundPicture()
{
    Stage s;
    PlayerEntry* entry = s.add();
    entry->load(fixture("tone.mp3"));
    QVERIFY(s.player.setCurrentItem(s.indexOf(entry)));
    s.player.startPreview();
    QCOMPARE(s.player.playerState(), CxVideoPlayer::PlayerPlaying);
    // A running preview normally replaces the static picture; with sound only it has to stay, and
    // the buttons that need a picture stay disabled while Stop works.
    QVERIFY(s.render()->isShowStaticPicture());
    QVERIFY(s.source()->isShowStaticPicture());
    QVERIFY(!button(&s.player, "btnStepFrame")->isEnabled());
    QVERIFY(!button(&s.player, "btnSnap")->isEnabled());
    QVERIFY(button(&s.player, "btnStop")->isEnabled());
    QTRY_COMPARE(text(&s.player, "labelCurrentTime"), QStringLiteral("00:00:01"));
    s.player.stopPreview();
}

void TestCxVideoPlayer::watermarkIsScaledIntoThePicture_data()
{
    QTest::addColumn<QSize>("output");
    QTest::addColumn<QRect>("mark"); // in output pixels, the source's for a kept size

    QTest::newRow("source size kept") << QSize(0, 0) << QRect(160, 120, 160, 120);
    // The rectangle is in the 640 by 480 output's pixels, so it covers the same bottom right
    // quarter as 160, 120 does in the 320 by 240 source.
    QTest::newRow("output size") << QSize(640, 480) << QRect(320, 240, 320, 240);
    // The negative size is only a marker for the test. It sets audioFormat and leaves 640 by 480
    // in the record, and these must not be used to scale a rectangle given in source pixels.
    QTest::newRow("sound-only output renders the source") << QSize(-1, -1) << QRect(160, 120, 160, 120);
}

void TestCxVideoPlayer::watermarkIsScaledIntoThePicture()
{
    QFETCH(QSize, output);
    QFETCH(QRect, mark);
    QTemporaryDir folder;
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(folder.path() + "/red.png"));

    Stage s;
    PlayerEntry* entry = s.add();
    entry->load(fixture("h264_aac.mp4"));
    if (output.width() < 0) {
        entry->outputRecord().audioFormat = 1;
        entry->outputRecord().width = 640;
        entry->outputRecord().height = 480;
    } else {
        entry->outputRecord().width = output.width();
        entry->outputRecord().height = output.height();
    }
    entry->record().watermark = AVWaterMark { MgWatermarkPaths::intern((folder.path() + "/red.png").toUtf8()),
                                              { mark.x() },
                                              { mark.y() },
                                              mark.width(),
                                              mark.height(),
                                              0 };
    const AVWaterMark kept = entry->record().watermark;
    QVERIFY(s.player.setCurrentItem(s.indexOf(entry)));
    s.player.startPreview();
    auto* preview = s.player.findChild<QFFPreviewWrapper*>();
    QImage picture;
    QTRY_VERIFY(preview->retrieveOutputRender(picture));
    s.player.pausePreview();

    // The bottom right quarter is red, the rest is not.
    const QSize size = picture.size();
    // The picture is rendered at the size the viewer shows, so the watermark's rectangle has to be
    // scaled to it as well.
    QCOMPARE(size, s.render()->inputVideo());
    // The sample points are the centres of the bottom right and top left quarters, far from the
    // mark's edges, where scaling may blend colours. The limits are loose because video does not
    // keep a pure red exactly.
    const QColor inside = picture.pixelColor(size.width() * 3 / 4, size.height() * 3 / 4);
    const QColor outside = picture.pixelColor(size.width() / 4, size.height() / 4);
    QVERIFY2(inside.red() > 200 && inside.green() < 60, qPrintable(inside.name()));
    QVERIFY(!(outside.red() > 200 && outside.green() < 60));
    // The entry keeps its own rectangle.
    QCOMPARE(entry->record().watermark.x, kept.x);
    QCOMPARE(entry->record().watermark.width, kept.width);
    s.player.stopPreview();
}

void TestCxVideoPlayer::snapshotsGoToTheEntry()
{
    Stage s;
    PlayerEntry* entry = s.add();
    entry->load(fixture("h264_aac.mp4"));
    QVERIFY(s.player.setCurrentItem(s.indexOf(entry)));
    s.player.startPreview();
    QTRY_VERIFY(s.render()->hasVideo());
    s.player.pausePreview();

    button(&s.player, "btnSnap")->click();
    // The picture comes some time after the click, also while paused, so each request is waited
    // for before the next one is made.
    QTRY_COMPARE(entry->snapshots.size(), 1);
    QCOMPARE(entry->thumbnails.first(), false);
    // The snapshot keeps the video's resolution, not the viewer's.
    QCOMPARE(entry->snapshots.first().size(), QSize(320, 240));

    button(&s.player, "btnThumbnail")->click();
    QTRY_COMPARE(entry->snapshots.size(), 2);
    QCOMPARE(entry->thumbnails.last(), true);
    button(&s.player, "btnSnap")->click();
    QTRY_COMPARE(entry->snapshots.size(), 3);
    // The thumbnail request before this one must not stick to an ordinary snapshot.
    QCOMPARE(entry->thumbnails.last(), false);

    // What a media entry then writes reads back as the same picture.
    const QString file = m_snapshots.path() + "/snap.png";
    QVERIFY(entry->snapshots.first().save(file, "PNG"));
    QImage back(file);
    QCOMPARE(back.size(), QSize(320, 240));
    // The alpha byte is forced to opaque on both sides so that only the colours count; the opacity
    // of the saved file is checked separately below.
    QCOMPARE(back.pixel(160, 120) | 0xff000000u, entry->snapshots.first().pixel(160, 120) | 0xff000000u);
    QCOMPARE(qAlpha(back.pixel(10, 10)), 255);
    s.player.stopPreview();
}

void TestCxVideoPlayer::brokenFileReportsOnce()
{
    QTemporaryDir folder;
    const QString broken = folder.path() + "/broken.mp4";
    QFile::copy(fixture("h264_aac.mp4"), broken);
    Stage s;
    PlayerEntry* entry = s.add();
    entry->load(broken);
    // The file goes bad after it was loaded.
    QFile file(broken);
    // The entry already holds the facts read from the good copy, so Play is offered and the
    // failure can only show once the run starts.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(4096, 'x'));
    file.close();

    QVERIFY(s.player.setCurrentItem(s.indexOf(entry)));
    QSignalSpy stopped(&s.player, &CxVideoPlayer::previewStopped);
    QSignalSpy started(&s.player, &CxVideoPlayer::previewStarted);
    s.player.startPreview();
    // wait() counts only signals that come after it begins, so the failure has to be reported
    // after startPreview() has returned. The pause that follows would catch a second report.
    QVERIFY(stopped.wait(5000));
    QTest::qWait(200);
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(stopped.first().first().toBool(), true);
    // A run that fails to open is not announced as started, and the entry is never told it plays.
    // Play stays enabled for another try.
    QCOMPARE(started.count(), 0);
    QVERIFY(entry->states.isEmpty());
    QVERIFY(button(&s.player, "btnPlay")->isEnabled());
    QVERIFY(!button(&s.player, "btnStop")->isEnabled());
}

void TestCxVideoPlayer::opensTheSnapshotFolder()
{
    // The desktop's handler is replaced by one that only remembers.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "remember");
    Stage s;
    button(&s.player, "btnSnapFolder")->click();
    // Taken back before the first check, because a failing check returns at once and would leave
    // the handler pointing at this object.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(m_opened.size(), 1);
    QCOMPARE(m_opened.first(), QUrl::fromLocalFile(OmSettings::instance()->snapshotDir()));
    QVERIFY(QDir(OmSettings::instance()->snapshotDir()).exists());
}

void TestCxVideoPlayer::textsComeBackOnLanguageChange()
{
    CxVideoPlayer player;
    // The placeholder texts prove that the event handler sets the labels and tips anew; sendEvent
    // delivers at once, so the checks need no event loop.
    part<QLabel>(&player, "labelPreview")->setText(QStringLiteral("x"));
    button(&player, "btnStop")->setToolTip(QStringLiteral("x"));
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&player, &change);
    QCOMPARE(text(&player, "labelPreview"), QStringLiteral("Preview"));
    QCOMPARE(button(&player, "btnStop")->toolTip(), QStringLiteral("Stop"));
}

QTEST_MAIN(TestCxVideoPlayer)
#include "tst_cxvideoplayer.moc"
