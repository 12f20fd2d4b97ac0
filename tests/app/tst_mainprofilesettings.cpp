// The advanced profile settings from the main window, over the shipped
// catalogue: a user profile saved there becomes the entry's profile, converts
// a generated clip with its own values and is written when the program ends.
#include "cxprofilebox.h"
#include "cxprofileitem.h"
#include "cxprofilemodel.h"
#include "cxvideomodel.h"
#include "cxvideomodelitem.h"
#include "cxvideomodelitemcontainer.h"
#include "loadfixture.h"
#include "mediaglue_records.h"
#include "mgtext.h"
#include "ominputdialog.h"
#include "ommodalscript.h"
#include "omresourcemgr.h"
#include "programharness.h"
#include "testhome.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QtTest>

namespace {

// The streams of a file as ffprobe reports them, "type:key=value" each.
QStringList probedStreams(const QString& file)
{
    // With p=0 and nk=0 the compact writer drops the section name and keeps the keys, so a stream
    // becomes one line of key=value pairs. The substring checks in savedUserProfileConverts()
    // depend on that form.
    QProcess p;
    p.start(QStringLiteral("ffprobe"),
            { "-v", "error", "-show_entries",
              "stream=codec_type,codec_name,width,height,r_frame_rate,sample_rate,channels", "-of",
              "compact=p=0:nk=0", file });
    // waitForFinished() is also false when ffprobe could not be started. Failures of either kind
    // give an empty list, which the caller notices because it expects two streams.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// Picks by the item's data, not its visible text, so labels can change freely. A missing combo and
// a value it does not hold both end as row -1: the selection stays as it was and false is
// returned.
bool choose(QDialog* d, const char* combo, const QVariant& value)
{
    auto* box = d->findChild<QComboBox*>(QLatin1String(combo));
    const int row = box ? box->findData(value) : -1;
    if (row >= 0)
        box->setCurrentIndex(row);
    return row >= 0;
}

} // namespace

// The slots run in the order declared and share one home directory; m_clip exists once
// initTestCase() has passed. Results leave the run() callbacks through captured references and are
// mostly compared afterwards, because a failing QVERIFY inside a lambda returns from that lambda
// alone, not from the test.
class TstMainProfileSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void savedUserProfileConverts();
    void withoutEntryNothingChanges();
    void applyToAllGivesEveryEntryTheProfile();

private:
    TestHome m_home;
    QString m_clip;
};

void TstMainProfileSettings::initTestCase()
{
    QVERIFY(m_home.isValid());
    // Read before prepare() is called, so this is the directory the test was started with.
    const QString built = qEnvironmentVariable("TRANSCODER_DATA_DIR");
    const QString data = m_home.path("data");
    QVERIFY(ProgramHarness::prepare(data));
    // The shipped catalogue, with its real value lists.
    QFile::remove(data + "/profile.db");
    // QFile::copy() does not overwrite, so a profile.db already in place has to be removed first.
    QVERIFY(QFile::copy(built + "/profile.db", data + "/profile.db"));
    // The product names group 4, profile 1. The later tests switch to profiles 2 and 4 of that
    // group, so a switch can be told from the start value.
    QVERIFY(ProgramHarness::setProduct(ProgramHarness::paramsWith(
        { "profile_group_id=4", "profile_item_id=1", "enableShow3DSettings=1" })));
    m_clip = m_home.path("media/clip.mp4");
    // QFile::copy() does not create directories, so the parent of the clip must exist first.
    QVERIFY(QDir().mkpath(QFileInfo(m_clip).path()));
    QVERIFY(QFile::copy(QStringLiteral(TRANSCODER_FIXTURE_DIR "/h264_aac.mp4"), m_clip));
}

void TstMainProfileSettings::savedUserProfileConverts()
{
    const QString destination = m_home.path("out");
    QDir(destination).removeRecursively();
    // Without an old file, neither the expected id 10000 nor the name searched for at the end can
    // stem from an earlier run.
    QFile::remove(OmResourceMgr::instance()->userProfilePath());
    int savedID = -1;
    QString boxName;
    int entryWidth = 0, entryRate = 0;
    QStringList texts;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 auto* mainWindow = frame->findChild<QMainWindow*>(QStringLiteral("MainWindow"));
                 auto* model = frame->findChild<CxVideoModel*>();
                 auto* box = frame->findChild<CxProfileBox*>(QStringLiteral("cmbProfile"));
                 // Queued before appendFiles(), so that a dialog raised while the files load finds
                 // its action waiting.
                 OmModalScript::pushDialogAction(runUntilClosed());
                 model->appendFiles({ m_clip }, false, box->currentItemIndex(), frame);
                 QVERIFY(spinUntil([model] { return model->rowCount() > 0; }));
                 CxVideoModelItem* entry = model->itemByModelIndex(model->index(0, 0));
                 // The slot is called by its name through the meta-object, so its signature must
                 // match these argument types. It makes the entry the current one, which the
                 // settings button then works on.
                 QVERIFY(QMetaObject::invokeMethod(mainWindow, "onCurrentItemChanged", Q_ARG(CxVideoModelItem*, entry),
                                                   Q_ARG(bool, true)));
                 // Empties the log, so that the texts collected below hold just what the settings
                 // button brings up.
                 OmModalScript::clear();
                 // Actions nest here: the one for the name prompt is queued from within the
                 // settings dialog, right before the click that opens the prompt. Queued later it
                 // would come too late, since that click does not return until the prompt is
                 // closed.
                 OmModalScript::pushDialogAction([&](QDialog* d) {
                     QVERIFY(choose(d, "cmbVideoCodecs", QStringLiteral("mpeg4")));
                     QVERIFY(choose(d, "cmbResolutions", QStringLiteral("640*480")));
                     // The data is frames per second times 1000: 25000 here is probed as 25/1 in
                     // the converted file.
                     QVERIFY(choose(d, "cmbFrameRates", 25000));
                     QVERIFY(choose(d, "cmbSampleRates", 32000));
                     QVERIFY(choose(d, "cmbChannels", 1));
                     QVERIFY(choose(d, "cmbAudioBitrates", 96000));
                     OmModalScript::pushDialogAction([](QDialog* input) {
                         // static_cast checks nothing at run time. It holds because the next
                         // dialog is the name prompt, which the comparison of the logged texts
                         // confirms.
                         static_cast<OmInputDialog*>(input)->setTextValue(QStringLiteral("Small MPEG-4"));
                         input->accept();
                     });
                     d->findChild<QAbstractButton*>(QStringLiteral("btnProfileSaveAs"))->click();
                     d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
                 });
                 frame->findChild<QAbstractButton*>(QStringLiteral("btnProfileSetting"))->click();
                 // Copied out at once as "kind:text", because the log is cleared again before the
                 // conversion.
                 texts = [] {
                     QStringList t;
                     for (const OmModalScript::Entry& e : OmModalScript::log())
                         t << e.kind + ':' + e.text;
                     return t;
                 }();
                 // The entry's own index is looked up in the box's model, so this shows that the
                 // entry took the new profile. The name read next shows that the box moved to it
                 // as well.
                 CxProfileItem* saved = box->profileModel()->profileByModelIndex(entry->profileIndex());
                 savedID = saved ? saved->profileID() : -1;
                 boxName = box->profileModel()->profileByModelIndex(box->currentItemIndex())->name();
                 entryWidth = entry->output(0, false)->width;
                 entryRate = entry->output(0, false)->sampleRate;

                 frame->findChild<QLineEdit*>(QStringLiteral("editDestination"))->setText(destination);
                 OmModalScript::clear();
                 // Keeps the event loop turning until the dialog is hidden or gone. The QPointer
                 // turns null if the dialog is deleted meanwhile, so a dead pointer is not asked
                 // for its visibility.
                 OmModalScript::pushDialogAction([](QDialog* d) {
                     QPointer<QDialog> guard(d);
                     spinUntil([&] { return !guard || !guard->isVisible(); });
                 });
                 OmModalScript::pushButton(QMessageBox::Ok);
                 frame->findChild<QAbstractButton*>(QStringLiteral("btnConvert"))->click();
                 // The list is emptied before the callback returns, because closing with entries
                 // raises a question. Row 0 is taken again and again as the rest move up, and the
                 // model is notified before the entry is deleted.
                 while (model->rowCount() > 0) {
                     CxVideoModelItem* row = model->itemByModelIndex(model->index(0, 0));
                     model->rootItem()->removeItemNotify(row);
                     delete row;
                 }
             }),
             0);
    // Nothing was refused on the way: the two dialogs ran and no box showed.
    texts.sort();
    // The prompt runs inside the settings dialog, so the texts are sorted and the order of logging
    // does not matter.
    QCOMPARE(texts, (QStringList { "dialog:CxProfileSettingDlg", "dialog:OmInputDialog" }));
    QCOMPARE(savedID, 10000);
    QCOMPARE(boxName, QStringLiteral("Small MPEG-4"));
    QCOMPARE(entryWidth, 640);
    QCOMPARE(entryRate, 32000);

    const QStringList outputs = QDir(destination).entryList(QDir::Files);
    QCOMPARE(outputs.size(), 1);
    const QStringList streams = probedStreams(QDir(destination).filePath(outputs.first()));
    // An empty list from a failed probe stops here. In the lines that follow, value(0) gives an
    // empty string where no stream of a type exists, so the checks fail instead of reading past
    // the end.
    QCOMPARE(streams.size(), 2);
    const QString video = streams.filter("codec_type=video").value(0);
    const QString audio = streams.filter("codec_type=audio").value(0);
    for (const char* part : { "codec_name=mpeg4", "width=640", "height=480", "r_frame_rate=25/1" })
        QVERIFY2(video.contains(QLatin1String(part)), qPrintable(video));
    // The sample rate and the single channel were chosen in the dialog; the aac codec was not, so
    // it shows that settings left alone survive.
    for (const char* part : { "codec_name=aac", "sample_rate=32000", "channels=1" })
        QVERIFY2(audio.contains(QLatin1String(part)), qPrintable(audio));

    // Written with the other user profiles when the program ended.
    QFile users(OmResourceMgr::instance()->userProfilePath());
    QVERIFY(users.open(QIODevice::ReadOnly));
    QVERIFY(users.readAll().contains("Small MPEG-4"));
}

// Pressing OK after choosing another profile must leave the window's box alone while no entry is
// current.
void TstMainProfileSettings::withoutEntryNothingChanges()
{
    QModelIndex before, after;
    bool shown = false;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 auto* box = frame->findChild<CxProfileBox*>(QStringLiteral("cmbProfile"));
                 before = box->currentItemIndex();
                 OmModalScript::clear();
                 OmModalScript::pushDialogAction([&](QDialog* d) {
                     shown = d->isVisible();
                     // Another profile chosen: without an entry there is nothing to change.
                     auto* dialogBox = d->findChild<CxProfileBox*>(QStringLiteral("cmbProfile"));
                     // This is the dialog's own box. It has the same object name as the window's,
                     // so it must be searched for from the dialog.
                     dialogBox->setCurrentItemIndex(dialogBox->profileModel()->indexByGroupIDAndProfileID(4, 2));
                     d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
                 });
                 frame->findChild<QAbstractButton*>(QStringLiteral("btnProfileSetting"))->click();
                 after = box->currentItemIndex();
             }),
             0);
    QVERIFY(shown);
    // One log entry means the settings dialog alone, with no message box after it.
    QCOMPARE(OmModalScript::log().size(), 1);
    // The indexes outlive the program run. internalId() is stored in the index itself, so
    // comparing it does not touch the model.
    QCOMPARE(after.internalId(), before.internalId());
}

void TstMainProfileSettings::applyToAllGivesEveryEntryTheProfile()
{
    const QString second = m_home.path("media/second.mp4");
    QFile::remove(second);
    QVERIFY(QFile::copy(m_clip, second));
    quintptr chosen = 0;
    QList<quintptr> profiles;
    QCOMPARE(ProgramHarness::run([&](QWidget* frame) {
                 auto* mainWindow = frame->findChild<QMainWindow*>(QStringLiteral("MainWindow"));
                 auto* model = frame->findChild<CxVideoModel*>();
                 auto* box = frame->findChild<CxProfileBox*>(QStringLiteral("cmbProfile"));
                 OmModalScript::pushDialogAction(runUntilClosed());
                 model->appendFiles({ m_clip, second }, false, box->currentItemIndex(), frame);
                 QVERIFY(spinUntil([model] { return model->rowCount() == 2; }));
                 CxVideoModelItem* first = model->itemByModelIndex(model->index(0, 0));
                 QVERIFY(QMetaObject::invokeMethod(mainWindow, "onCurrentItemChanged", Q_ARG(CxVideoModelItem*, first),
                                                   Q_ARG(bool, true)));
                 // Profile 4 differs from the product's profile 1, so entries that kept their old
                 // profile would be caught.
                 const QModelIndex other = box->profileModel()->indexByGroupIDAndProfileID(4, 4);
                 QVERIFY(other.isValid());
                 box->setCurrentItemIndex(other);
                 chosen = other.internalId();
                 OmModalScript::clear();
                 frame->findChild<QAbstractButton*>(QStringLiteral("btnProfileApplyToAll"))->click();
                 // Row 0 is the current entry and row 1 is not, so the second value is the one
                 // that proves the reach of the button.
                 for (int row = 0; row < model->rowCount(); ++row)
                     profiles << model->itemByModelIndex(model->index(row, 0))->profileIndex().internalId();
                 while (model->rowCount() > 0) {
                     CxVideoModelItem* row = model->itemByModelIndex(model->index(0, 0));
                     model->rootItem()->removeItemNotify(row);
                     delete row;
                 }
             }),
             0);
    QCOMPARE(profiles, (QList<quintptr> { chosen, chosen }));
}

QTEST_MAIN(TstMainProfileSettings)
#include "tst_mainprofilesettings.moc"
