// The compact edit dialog over the real panel, list entries and engine: its
// form, the save question on Escape and on the close button, Restore
// Defaults, the audio-only product, the preview that starts by itself and
// the output log.
#include "closerule.h"
#include "convertfixture.h"
#include "cxvideoeditdlg.h"
#include "cxvideoeditor.h"
#include "cxvideoitem.h"
#include "cxvideomodel.h"
#include "cxvideomodelitemcontainer.h"
#include "ommodalscript.h"
#include "omproductinfo.h"
#include "omresourcemgr.h"
#include "omautotimeeidt.h"

#include <QtTest>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

using namespace convtest;

// Each test gets a new model with one real file as its entry and opens the dialog on it. Because
// exec() blocks, key presses and answers to message boxes are queued in OmModalScript beforehand
// and play while the dialog is open; its log then tells how many questions were asked. The entry
// must stay untouched until a test calls GetEditParams.
class TestCxVideoEditDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void buildsItsForm();
    void escapeWithoutChangesClosesSilently();
    void escapeAfterAChange_data();
    void escapeAfterAChange();
    void closeButtonAfterAChange_data();
    void closeButtonAfterAChange();
    void closingAsksOnce_data();
    void closingAsksOnce();
    void restoreDefaultsResetsTheShownTab();
    void audioOnlyProductsEditEffectAndTrim();
    void previewStartsAndLogsIntoTheEmptiedLog();

private:
    CxVideoItem* addFile(const QString& path);
    void setProduct(const QStringList& params);
    int questions() const;

    // Lives for the whole run and holds the product files and the output path; the model is
    // renewed for each test.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CxVideoModel> m_model;
    // Points to the entry init() added to the current model. Do not use it once cleanup() has
    // reset that model.
    CxVideoItem* m_entry = nullptr;
};

// Test mode redirects the standard paths, so it has to be on before a test asks for one.
void TestCxVideoEditDlg::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    m_dir = std::make_unique<QTemporaryDir>();
}

// Writes the lines as a [Params] section, points the environment variable at the file and has the
// product info read again. Call it before building a dialog whose form depends on the product.
void TestCxVideoEditDlg::setProduct(const QStringList& params)
{
    // A new name each time: a rewrite of equal size within a second is read stale.
    static int serial = 0;
    const QString path = m_dir->filePath(QStringLiteral("product-%1.ini").arg(++serial));
    QFile file(path);
    // A failed QVERIFY normally returns from this helper alone: the test is marked as failed, but
    // its caller carries on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[Params]\n" + params.join(QLatin1Char('\n')).toUtf8() + "\n");
    // Closed before reload(), as the text could otherwise still sit in the write buffer.
    file.close();
    qputenv("TRANSCODER_PRODUCT_FILE", QFile::encodeName(path));
    OmProductInfo::instance()->reload();
}

void TestCxVideoEditDlg::init()
{
    // Also undoes the audio-only product of another test, because the new file has no
    // isOnlyAudioOutput line.
    setProduct({ QStringLiteral("zenithProduct=0") });
    OmModalScript::setEnabled(true);
    // questions() counts over the whole log, so entries left from the test before would spoil its
    // numbers.
    OmModalScript::clear();
    m_model = std::make_unique<CxVideoModel>();
    // The null pointer marks the end of the list.
    static const char* const columns[] = { CxVideoModelItem::cxvideo_column_name, nullptr };
    m_model->setShownColumns(columns);
    m_entry = addFile(fixture("long_small.mp4"));
    QVERIFY(m_entry);
}

void TestCxVideoEditDlg::cleanup()
{
    m_model.reset();
}

// Adds the file through the shared helper and gives its output settings a target in the temporary
// folder. Returns null if the file could not be added, which init() turns into a failure.
CxVideoItem* TestCxVideoEditDlg::addFile(const QString& path)
{
    CxVideoItem* entry = convtest::addFile(m_model.get(), path);
    if (entry)
        *entry->output(0, false) = outputFor(m_dir->filePath(QStringLiteral("out.mp4")));
    return entry;
}

// Counts the questions logged since init(). One with another title or text still counts and only
// prints a warning, so the wording alone does not fail a test.
int TestCxVideoEditDlg::questions() const
{
    int n = 0;
    for (const OmModalScript::Entry& e : OmModalScript::log())
        if (e.kind == QLatin1String("question")) {
            ++n;
            if (e.title != QLatin1String("Edit")
                || e.text != QLatin1String("You have changed some settings. Do you want to save the changes before "
                                           "exiting?"))
                qWarning() << "unexpected question" << e.title << e.text;
        }
    return n;
}

void TestCxVideoEditDlg::buildsItsForm()
{
    CxVideoEditDlg d;
    QCOMPARE(d.objectName(), QStringLiteral("CxVideoEditDlg"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Edit"));
    QVERIFY(d.findChild<QFrame*>(QStringLiteral("omDialogExClient")));
    QVERIFY(d.findChild<QFrame*>(QStringLiteral("frmButtonBoxBackGround")));
    QCOMPARE(d.findChild<CxVideoEditor*>()->objectName(), QStringLiteral("cxVideoEditor"));
    auto* box = d.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QVERIFY(box);
    QCOMPARE(box->standardButtons(),
             QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults);
    QVERIFY(box->button(QDialogButtonBox::Ok)->isDefault());
    // The tab is chosen by its constant but checked by position: with all four tabs present, Crop
    // is at index 2.
    QVERIFY(d.init(m_model->itemIndex(m_entry, 0), CxVideoEditor::TabCrop));
    QCOMPARE(d.findChild<QTabWidget*>()->currentIndex(), 2);
    QCOMPARE(d.findChild<QTabWidget*>()->count(), 4);
}

void TestCxVideoEditDlg::escapeWithoutChangesClosesSilently()
{
    // A copy of the whole structure, compared byte by byte at the end, so that a change to any
    // field is noticed and not just to those on the Effect tab.
    const CIInput before = *m_entry->input();
    CxVideoEditDlg d;
    d.init(m_model->itemIndex(m_entry, 0), CxVideoEditor::TabEffect);
    OmModalScript::pushDialogAction([](QDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    QCOMPARE(d.exec(), int(QDialog::Rejected));
    QCOMPARE(questions(), 0);
    QCOMPARE(std::memcmp(&before, m_entry->input(), sizeof(CIInput)), 0);
}

void TestCxVideoEditDlg::escapeAfterAChange_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("keptOpen");
    QTest::newRow("Yes saves") << int(QMessageBox::Yes) << int(QDialog::Accepted) << false;
    QTest::newRow("No discards") << int(QMessageBox::No) << int(QDialog::Rejected) << false;
    // Rejected does not come from the Cancel answer, which leaves the dialog open, but from the
    // second script step, which closes it with No.
    QTest::newRow("Cancel stays") << int(QMessageBox::Cancel) << int(QDialog::Rejected) << true;
}

void TestCxVideoEditDlg::escapeAfterAChange()
{
    QFETCH(int, answer);
    CxVideoEditDlg d;
    d.init(m_model->itemIndex(m_entry, 0), CxVideoEditor::TabTrim);
    bool openAfterEscape = false;
    OmModalScript::pushDialogScript({
        [&](QDialog* dialog) {
            dialog->findChild<OmAutoTimeEidt*>(QStringLiteral("tmTrimStart"))->setSeconds(2);
            // The answer has to be queued before the key press, because the question opens and
            // waits inside keyClick().
            OmModalScript::pushButton(QMessageBox::StandardButton(answer));
            QTest::keyClick(dialog, Qt::Key_Escape);
            openAfterEscape = dialog->isVisible();
        },
        // Closing for good when the question kept it open.
        [](QDialog* dialog) { OmModalScript::pushButton(QMessageBox::No); dialog->reject(); },
    });
    QTEST(d.exec(), "result");
    QTEST(openAfterEscape, "keptOpen");
    // After Cancel the second step closes the dialog again and is asked again, hence 2. Yes and No
    // end it at the first question.
    QCOMPARE(questions(), openAfterEscape ? 2 : 1);
    // The caller writes back on acceptance; the entry itself is still as it was.
    QCOMPARE(m_entry->input()->trimStart, 0.0);
    if (d.result() == QDialog::Accepted) {
        // Starts as true so that the check below proves GetEditParams cleared it. Only this call
        // brings the new start of 2 seconds into the entry.
        bool all = true;
        QVERIFY(d.GetEditParams(m_model->itemIndex(m_entry, 0), all));
        QVERIFY(!all);
        QCOMPARE(m_entry->input()->trimStart, 2.0);
    }
}

// The same three answers as for Escape, but the last column has the opposite sense: true means
// that the dialog is gone.
void TestCxVideoEditDlg::closeButtonAfterAChange_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("closed");
    QTest::newRow("Yes accepts") << int(QMessageBox::Yes) << int(QDialog::Accepted) << true;
    QTest::newRow("No discards") << int(QMessageBox::No) << int(QDialog::Rejected) << true;
    QTest::newRow("Cancel stays") << int(QMessageBox::Cancel) << int(QDialog::Rejected) << false;
}

// Follows the Escape test with close() in place of the key. As there, a Cancel needs the second
// step to end exec(), which makes two questions instead of one.
void TestCxVideoEditDlg::closeButtonAfterAChange()
{
    QFETCH(int, answer);
    CxVideoEditDlg d;
    d.init(m_model->itemIndex(m_entry, 0), CxVideoEditor::TabEffect);
    bool closed = false;
    OmModalScript::pushDialogScript({
        [&](QDialog* dialog) {
            dialog->findChild<QSpinBox*>(QStringLiteral("spxHue"))->setValue(25);
            OmModalScript::pushButton(QMessageBox::StandardButton(answer));
            dialog->close();
            closed = !dialog->isVisible();
        },
        [](QDialog* dialog) { OmModalScript::pushButton(QMessageBox::No); dialog->close(); },
    });
    QTEST(d.exec(), "result");
    QTEST(closed, "closed");
    QCOMPARE(questions(), closed ? 1 : 2);
    // Holds after Yes as well: accepting the dialog does not write the hue of 25 to the entry,
    // since GetEditParams is not called here.
    QCOMPARE(m_entry->input()->effect.hue, 0.0);
}

void TestCxVideoEditDlg::closingAsksOnce_data()
{
    closerule::addRows();
}

// Each row pairs a way of closing with an answer. The dialog is shown without exec(), so the test
// itself changes the hue, closes it and expects a count of exactly 1, which would catch a close
// that asks again on its way out.
void TestCxVideoEditDlg::closingAsksOnce()
{
    QFETCH(int, way);
    QFETCH(int, answer);
    CxVideoEditDlg d;
    d.init(m_model->itemIndex(m_entry, 0), CxVideoEditor::TabEffect);
    d.show();
    d.findChild<QSpinBox*>(QStringLiteral("spxHue"))->setValue(25);
    QCOMPARE(closerule::close(&d, way, QMessageBox::StandardButton(answer),
                              d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)),
             1);
    QCOMPARE(d.isVisible(), answer == QMessageBox::Cancel);
    if (answer != QMessageBox::Cancel)
        QCOMPARE(d.result(), int(answer == QMessageBox::Yes ? QDialog::Accepted : QDialog::Rejected));
    else
        d.done(QDialog::Rejected);
}

void TestCxVideoEditDlg::restoreDefaultsResetsTheShownTab()
{
    // Set on the entry before init(), from which the editor takes its working values. Restoring on
    // the Trim tab must turn 3 and 4 into 0 and 10, while the hue of 40, which belongs to another
    // tab, stays.
    m_entry->input()->trimStart = 3;
    m_entry->input()->trimLength = 4;
    m_entry->input()->effect.hue = 40;
    CxVideoEditDlg d;
    d.init(m_model->itemIndex(m_entry, 0), CxVideoEditor::TabTrim);
    d.show();
    d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::RestoreDefaults)->click();
    const CIInput* working = d.editor()->workingInput();
    QCOMPARE(working->trimStart, 0.0);
    QCOMPARE(working->trimLength, 10.0);
    QCOMPARE(working->effect.hue, 40.0);
    QVERIFY(d.isVisible());
    // The reset values now differ from the entry's, so an answer is queued before reject() can
    // ask.
    OmModalScript::pushButton(QMessageBox::No);
    d.reject();
}

void TestCxVideoEditDlg::audioOnlyProductsEditEffectAndTrim()
{
    setProduct({ QStringLiteral("zenithProduct=0"), QStringLiteral("isOnlyAudioOutput=1") });
    CxVideoEditDlg d;
    // Asks for the Watermark tab, which this product does not offer; the dialog must still come up
    // with its two tabs.
    d.init(m_model->itemIndex(m_entry, 0), CxVideoEditor::TabWatermark);
    auto* tabs = d.findChild<QTabWidget*>();
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Effect"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Trim"));
    QVERIFY(!d.findChild<QSlider*>(QStringLiteral("sliderBrightness"))->isEnabled());
    QVERIFY(d.findChild<QSlider*>(QStringLiteral("outputVolume"))->isEnabled());
}

void TestCxVideoEditDlg::previewStartsAndLogsIntoTheEmptiedLog()
{
    const QString log = OmResourceMgr::instance()->convertOutputLogPath();
    // The log folder may not exist yet, and opening the file for writing would not create it.
    QDir().mkpath(QFileInfo(log).path());
    {
        QFile old(log);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an earlier run\n");
    }
    {
        CxVideoEditDlg d;
        // Checked right after construction, so it is the constructor that must empty the old log,
        // before any preview starts.
        QCOMPARE(QFileInfo(log).size(), 0);
        // Set before init() so that it is in place when the preview starts; both values are read
        // back below.
        d.setPreviewVolume(false, 70);
        d.init(m_model->itemIndex(m_entry, 0), CxVideoEditor::TabEffect);
        d.show();
        // Playing without a click.
        QTRY_VERIFY_WITH_TIMEOUT(d.findChild<QToolButton*>(QStringLiteral("btnStop"))->isEnabled(), 10000);
        // Two pieces without line ends. They must reach the file joined as "onetwo", with nothing
        // put between them.
        d.onGotOutputLog(QStringLiteral("one"));
        d.onGotOutputLog(QStringLiteral("two"));
        int volume = 0;
        QVERIFY(!d.previewVolume(volume));
        QCOMPARE(volume, 70);
    }
    // Read after the block above has destroyed the dialog, so that output it still held has been
    // written. The test looks for the text anywhere in the file, as the preview may log lines of
    // its own.
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(!text.contains("an earlier run"));
    QVERIFY2(text.contains("onetwo"), text.constData());
}

QTEST_MAIN(TestCxVideoEditDlg)
#include "tst_cxvideoeditdlg.moc"
