// The preferences dialog and the start-up GPU notice, driven by their object
// names; processor layouts are checked in child processes under taskset.
#include "appsettings.h"
#include "closerule.h"
#include "atisupportnotifydlg.h"
#include "cxgpusupport.h"
#include "modalhelpers.h"
#include "ommodalscript.h"
#include "omproductinfo.h"
#include "omsettings.h"
#include "optiondialog.h"
#include "childvalues.h"
#include "testhome.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include <cstdio>

namespace {

// Points at the TestHome that main() holds on its stack and is never deleted through this pointer.
// writeProduct() uses it without a null check, so main() sets it before anything else runs.
TestHome* g_home = nullptr;

// Each entry ends with a newline, which lets a test append further parameters, such as
// "DVDLoadingModeType=2\n", directly to this block.
const QByteArray kAllShown = "enableDVDInput=1\nshowConversionDoneControls=1\nshowCPUAccelControls=1\n"
                             "showCUDAControls=1\nshowATIControls=1\nisShowDVDLodeModeDlg=1\n";

// Writes a product file, points TRANSCODER_PRODUCT_FILE at it and reloads the product information.
// The params land in the last section, [Params], so whatever a caller appends stays in that
// section. A dialog reads its switches from what is loaded at the time, so tests call this before
// they construct one.
void writeProduct(const QByteArray& params, bool autoUpdate = true)
{
    // A new name each time: a rewrite of equal size within a second is read stale.
    static int serial = 0;
    const QString path = g_home->path(QStringLiteral("product-%1.ini").arg(++serial));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write("[Product]\nName=Transcoder\nVersion=0.1.0\nSupportAutoUpdate=" + QByteArray(autoUpdate ? "1" : "0")
                + "\nUpdateEnabled=1\n[Params]\n" + params);
    // Closing flushes the buffered text to disk, so it has to come before reload() reads the file
    // back.
    f.close();
    qputenv("TRANSCODER_PRODUCT_FILE", QFile::encodeName(path));
    OmProductInfo::instance()->reload();
}

// Finds a descendant at any depth by object name and type. A wrong name or a type that doesn't
// match gives null, and most callers dereference the result at once, so the warning is what tells
// which name was missing. Asking for plain QWidget matches a widget of whatever class, which the
// visibility checks use.
template <class T>
T* child(QWidget* w, const char* name)
{
    T* found = w->findChild<T*>(QLatin1String(name));
    if (!found)
        qWarning("no %s", name);
    return found;
}

// Relies on the dialog naming its button box "buttonBox"; the button itself is null if the box was
// built without that standard button.
QPushButton* stdButton(QWidget* w, QDialogButtonBox::StandardButton which)
{
    return child<QDialogButtonBox>(w, "buttonBox")->button(which);
}

// Reads the value straight from the settings store, past AppSettings and its defaults. An invalid
// QVariant therefore stands for a key that was never written, and some tests check for exactly
// that.
QVariant stored(const char* key)
{
    return OmSettings::instance()->applicationParam(QLatin1String(key));
}

// The grid places of the processor boxes and the one-box rule, printed for the parent.
int childMain()
{
    // This runs in the child process, where QtTest's init() is not called; main() has written the
    // product file beforehand.
    OptionDialog dialog;
    dialog.loadSettings();
    auto* grid = dialog.findChild<QGridLayout*>(QStringLiteral("layoutCPUAffinity"));
    for (int i = 0; i < grid->count(); ++i) {
        int row = 0, column = 0, rs = 0, cs = 0;
        grid->getItemPosition(i, &row, &column, &rs, &cs);
        auto* box = qobject_cast<QCheckBox*>(grid->itemAt(i)->widget());
        // Prints one line per box as name=text@row,column. The fifth box gives
        // "chkCPUAffinity4=CPU 4@1,0", the same form that processorBoxes_data() lists.
        std::printf("%s=%s@%d,%d\n", qPrintable(box->objectName()), qPrintable(box->text()), row, column);
    }
    // click() is used instead of setChecked() because it also emits clicked(), as a user's click
    // would. Each box is clicked once, so starting from all checked, every box would end up
    // unchecked if the dialog did not step in.
    const QList<QCheckBox*> boxes = dialog.findChildren<QCheckBox*>(QRegularExpression("^chkCPUAffinity"));
    for (QCheckBox* box : boxes)
        box->click();
    // Counted in a second pass, since the dialog can check a box again in answer to a click, after
    // the loop above has already dealt with it.
    int checked = 0;
    for (QCheckBox* box : boxes)
        checked += box->isChecked();
    std::printf("checkedAfterUncheckingAll=%d\n", checked);
    return 0;
}

// Starts this same program again under taskset, limited to the given processors. The limit belongs
// to the child process alone, so the running test keeps its own processors, and the dialog can be
// seen with a processor count the machine doesn't have. The offscreen platform frees the child
// from needing a display.
QMap<QString, QString> runChild(const QString& cpus)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start("taskset", { "-c", cpus, QCoreApplication::applicationFilePath(), "--child" });
    p.waitForFinished(30000);
    return childValues(p.readAllStandardOutput());
}

} // namespace

// QtTest runs the private slots in the order of declaration, wrapped in init() and cleanup(), and
// takes a slot ending in _data as the row source of the slot it is named after. Settings, product
// information, the modal script and the GPU answers are process-wide and shared by all tests, so
// init() resets them. Dialogs run in a blocking exec(); answers and actions must therefore be
// queued in OmModalScript beforehand.
class TestOptionDialog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void processorBoxes_data();
    void processorBoxes();
    void okStoresEveryKey();
    void restoreDefaultsThenCancelAsks();
    void closingAsksOnce_data();
    void closingAsksOnce();
    void dvdModeTable_data();
    void aDvdLoadReadsTheModeThePreferencesShow_data() { dvdModeTable_data(); }
    void aDvdLoadReadsTheModeThePreferencesShow();
    void dvdModeTable();
    void productSwitchesHideGroups();
    void unmatchedValuesTakeTheDefault();
    void storedMaskBeyondTheProcessors();
    void unwritableOutputFolderIsRefused();
    void linkLabelsEscapeAndCheckAddresses();
    void gpuNoticeConditions_data();
    void gpuNoticeConditions();
    void gpuNoticeStoresOnlyOnOk();
};

// Runs before each test function and again before each data row, so no row sees what an earlier
// one stored. Tests that need other switches call writeProduct() again and replace the file
// written here.
void TestOptionDialog::init()
{
    OmSettings::instance()->clear();
    writeProduct(kAllShown);
    OmModalScript::setEnabled(true);
    OmModalScript::clear();
    CxGpuSupport::setAnswersFunction({});
}

// Runs even when a check has failed and returned early from the test, so a replaced GPU answer
// function doesn't outlive its test. An empty function brings back the engine's own answers.
void TestOptionDialog::cleanup()
{
    OmModalScript::setEnabled(false);
    CxGpuSupport::setAnswersFunction({});
}

void TestOptionDialog::processorBoxes_data()
{
    QTest::addColumn<QString>("cpus");
    QTest::addColumn<QStringList>("places");
    QTest::newRow("one") << "0" << QStringList { "chkCPUAffinity0=CPU 0@0,0" };
    // Boxes fill rows of four: box 4 goes to row 4 / 4 = 1, column 4 % 4 = 0. Five processors are
    // the fewest that show the wrap.
    QTest::newRow("five") << "0-4"
                          << QStringList { "chkCPUAffinity0=CPU 0@0,0", "chkCPUAffinity1=CPU 1@0,1",
                                           "chkCPUAffinity2=CPU 2@0,2", "chkCPUAffinity3=CPU 3@0,3",
                                           "chkCPUAffinity4=CPU 4@1,0" };
}

void TestOptionDialog::processorBoxes()
{
    QFETCH(QString, cpus);
    QFETCH(QStringList, places);
    // The row "five" needs at least five processors, because taskset can't hand out ones that
    // don't exist. QSKIP leaves out only the current row, so "one" still runs on a small machine.
    if (QStandardPaths::findExecutable("taskset").isEmpty() || QThread::idealThreadCount() < places.size())
        QSKIP("needs taskset and enough processors");
    const QMap<QString, QString> v = runChild(cpus);
    // The map iterates in key order, not in the order the child printed. With single-digit numbers
    // both agree; a row with eleven processors would put chkCPUAffinity10 before chkCPUAffinity2.
    QStringList seen;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it.key().startsWith("chkCPUAffinity"))
            seen << it.key() + "=" + it.value();
    QCOMPARE(seen, places);
    // Unchecking the last checked box checks it again.
    QCOMPARE(v.value("checkedAfterUncheckingAll"), QString("1"));
}

void TestOptionDialog::okStoresEveryKey()
{
    // No CUDA on this machine; AMD acceleration is there.
    CxGpuSupport::setAnswersFunction([] { return CxGpuSupport::Answers { false, true, true }; });
    // Type 2 offers Deep and Fast. Nothing is stored, so Deep comes up checked, and choosing Fast
    // further down is a real change that shows as 1 in the store.
    writeProduct(kAllShown + "DVDLoadingModeType=2\n");
    const QString out = g_home->path("out");
    const QString shots = g_home->path("shots");
    QDir().mkpath(out);
    QDir().mkpath(shots);
    OmSettings::instance()->setOutputVideoDir(out);
    OmSettings::instance()->setSnapshotDir(shots);

    OptionDialog dialog;
    dialog.loadSettings();
    QCOMPARE(dialog.windowTitle(), QString("Preferences"));
    QCOMPARE(child<QLineEdit>(&dialog, "editOutputFolder")->text(), out);
    // With CUDA reported absent the box is both disabled and unchecked, and cudaEnabled() has to
    // come out false after OK as well.
    QVERIFY(!child<QCheckBox>(&dialog, "chkCUDAFlag")->isEnabled());
    QVERIFY(!child<QCheckBox>(&dialog, "chkCUDAFlag")->isChecked());
    QVERIFY(child<QCheckBox>(&dialog, "chkATIFlag")->isChecked());
    QVERIFY(child<QRadioButton>(&dialog, "rBtnDeepMode")->isChecked());
    QVERIFY(child<QPushButton>(&dialog, "btnOutputFolderBrowse"));

    child<QComboBox>(&dialog, "cmbSnapshotType")->setCurrentIndex(1);
    auto* done = child<QComboBox>(&dialog, "cmbConvertionDoneAction");
    // findText() returns -1 if the entry is missing, which would leave the combo box without a
    // selection and make the check of the stored action fail.
    done->setCurrentIndex(done->findText("Shut Down"));
    child<QCheckBox>(&dialog, "chkATIFlag")->setChecked(false);
    child<QCheckBox>(&dialog, "chkAutoUpdate")->setChecked(true);
    QVERIFY(child<QComboBox>(&dialog, "cmbUpdateInterval")->isEnabled());
    child<QComboBox>(&dialog, "cmbUpdateInterval")->setCurrentIndex(2);
    child<QCheckBox>(&dialog, "chkBoxShowModeSel")->setChecked(false);
    child<QRadioButton>(&dialog, "rBtnFastMode")->setChecked(true);
    // Queued before exec(), which doesn't return until the dialog closes.
    OmModalScript::pushDialogAction([](QDialog* d) { stdButton(d, QDialogButtonBox::Ok)->click(); });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));

    QCOMPARE(OmSettings::instance()->outputVideoDir(), out);
    QCOMPARE(OmSettings::instance()->snapshotDir(), shots);
    QCOMPARE(OmSettings::instance()->snapshotFormat(), QString("PNG"));
    QCOMPARE(stored("Conversion/DoneAction").toString(), QString("Shut Down"));
    // One bit per processor, all set because no processor box was touched: four processors give (1
    // << 4) - 1 = 15.
    QCOMPARE(AppSettings::cpuAffinity(), (1 << std::min(AppSettings::processorsCount(), 31)) - 1);
    QCOMPARE(AppSettings::cudaEnabled(), false);
    QCOMPARE(AppSettings::atiEnabled(), false);
    QCOMPARE(OmSettings::instance()->appAutoUpdateEnabled(), true);
    QCOMPARE(OmSettings::instance()->appUpdateCheckInterval(), 30);
    QCOMPARE(stored("DVD/ShowModeSel").toBool(), false);
    QCOMPARE(stored("DVD/DVDLoadingMode").toInt(), 1);
    // Nothing was asked on the way.
    QCOMPARE(OmModalScript::log().size(), 1);
}

void TestOptionDialog::restoreDefaultsThenCancelAsks()
{
    // BMP differs from the default JPEG, so restoring the defaults is a real change, and the
    // answer No can be recognised by BMP still being stored.
    OmSettings::instance()->setSnapshotFormat("BMP");
    // The default output folder is made when OK stores it, not before.
    const QString defaultOutput = OmSettings::instance()->defaultOutputRootDir() + "/Video";
    // Starting without the folder is what gives the two existence checks below their meaning:
    // still absent after No, present after Yes.
    QDir(defaultOutput).removeRecursively();
    OptionDialog dialog;
    dialog.loadSettings();
    // The file is read after loadSettings(), because loading may itself write the DVD mode.
    // Comparing the whole text later catches a change to whichever key.
    const QString before = QString::fromUtf8([] {
        QFile f(OmSettings::instance()->filePath());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }());
    // Answers the question that Cancel raises in the second step. It opens inside exec(), so the
    // answer has to be waiting.
    OmModalScript::pushButton(QMessageBox::No);
    OmModalScript::pushDialogScript({ [](QDialog* d) { stdButton(d, QDialogButtonBox::RestoreDefaults)->click(); },
                                      [defaultOutput](QDialog* d) {
                                          // A failed QCOMPARE returns from this lambda only, not
                                          // from the test function.
                                          QCOMPARE(child<QComboBox>(d, "cmbSnapshotType")->currentText(),
                                                   QString("JPEG"));
                                          QVERIFY(child<QCheckBox>(d, "chkAutoUpdate")->isChecked());
                                          QCOMPARE(child<QComboBox>(d, "cmbUpdateInterval")->currentData().toInt(), 7);
                                          QCOMPARE(child<QLineEdit>(d, "editOutputFolder")->text(), defaultOutput);
                                          stdButton(d, QDialogButtonBox::Cancel)->click();
                                      } });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    const QList<OmModalScript::Entry> log = OmModalScript::log();
    // One entry is the question and the other the dialog's own run; a dialog that closes without
    // asking leaves a log of size 1. The question comes first in the log although the dialog was
    // opened before it.
    QCOMPARE(log.size(), 2);
    QCOMPARE(log.first().kind, QString("question"));
    QCOMPARE(log.first().title, QString("Preferences"));
    QCOMPARE(log.first().text,
             QString("You have changed some settings. Do you want to save the changes before exiting?"));
    QCOMPARE(OmSettings::instance()->snapshotFormat(), QString("BMP"));
    QFile f(OmSettings::instance()->filePath());
    f.open(QIODevice::ReadOnly);
    QCOMPARE(QString::fromUtf8(f.readAll()), before);
    QVERIFY(!QFileInfo::exists(defaultOutput));

    // Cancel keeps the dialog open; Yes stores and closes.
    OptionDialog again;
    // The store still holds BMP, so restoring the defaults in this second dialog counts as a
    // change again.
    again.loadSettings();
    OmModalScript::clear();
    // The answers are used in order: Cancel goes to the question raised by reject(), Yes to the
    // one raised by close().
    OmModalScript::pushButton(QMessageBox::Cancel);
    OmModalScript::pushButton(QMessageBox::Yes);
    OmModalScript::pushDialogScript({ [](QDialog* d) { stdButton(d, QDialogButtonBox::RestoreDefaults)->click(); },
                                      [](QDialog* d) { d->reject(); },
                                      [](QDialog* d) {
                                          QVERIFY(d->isVisible());
                                          d->close();
                                      } });
    QCOMPARE(again.exec(), int(QDialog::Rejected));
    // Two questions and the dialog's own entry.
    QCOMPARE(OmModalScript::log().size(), 3);
    QCOMPARE(OmSettings::instance()->snapshotFormat(), QString("JPEG"));
    QCOMPARE(OmSettings::instance()->outputVideoDir(), defaultOutput);
    QVERIFY(QFileInfo(defaultOutput).isDir());
}

void TestOptionDialog::closingAsksOnce_data()
{
    // The rows come from the shared closing rule and have to provide the int columns "way" and
    // "answer" that the test fetches.
    closerule::addRows();
}

void TestOptionDialog::closingAsksOnce()
{
    QFETCH(int, way);
    QFETCH(int, answer);
    OmSettings::instance()->setSnapshotFormat("BMP");
    OptionDialog dialog;
    dialog.loadSettings();
    dialog.show();
    // One change, from the stored BMP to PNG at index 1, is enough to make closing ask.
    child<QComboBox>(&dialog, "cmbSnapshotType")->setCurrentIndex(1);
    // close() takes the Cancel button along with the way to close and the answer to give; the
    // expected result 1 stands for a single question.
    QCOMPARE(closerule::close(&dialog, way, QMessageBox::StandardButton(answer),
                              stdButton(&dialog, QDialogButtonBox::Cancel)),
             1);
    QCOMPARE(dialog.isVisible(), answer == QMessageBox::Cancel);
    // Closing ends as rejected even when Yes saved.
    if (answer != QMessageBox::Cancel)
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(OmSettings::instance()->snapshotFormat(), QString(answer == QMessageBox::Yes ? "PNG" : "BMP"));
}

void TestOptionDialog::dvdModeTable_data()
{
    QTest::addColumn<int>("type");
    // An invalid QVariant here means that nothing is stored beforehand; in afterLoad it means that
    // loading must not write the key either, as in the first row.
    QTest::addColumn<QVariant>("storedMode");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QVariant>("afterLoad");
    QTest::addColumn<QStringList>("visible");
    const QStringList np { "rBtnNavigatorMode", "rBtnParserMode" };
    const QStringList df { "rBtnDeepMode", "rBtnFastMode" };
    QTest::newRow("1 nothing") << 1 << QVariant() << "rBtnNavigatorMode" << QVariant() << np;
    // Type 1 pairs Navigator with 1 and Parser with 2, type 2 pairs Fast with 1 and Deep with 3,
    // type 3 pairs Parser with 2 and Navigator with 3. A stored number outside its type's pair is
    // replaced on loading: 3 under type 1 becomes 2, 2 under type 2 becomes 3, and 1 under type 3
    // becomes 3.
    QTest::newRow("1 stored 3") << 1 << QVariant(3) << "rBtnParserMode" << QVariant(2) << np;
    QTest::newRow("2 nothing") << 2 << QVariant() << "rBtnDeepMode" << QVariant(3) << df;
    QTest::newRow("2 stored 1") << 2 << QVariant(1) << "rBtnFastMode" << QVariant(1) << df;
    QTest::newRow("2 stored 2") << 2 << QVariant(2) << "rBtnDeepMode" << QVariant(3) << df;
    QTest::newRow("3 stored 1") << 3 << QVariant(1) << "rBtnNavigatorMode" << QVariant(3) << np;
    QTest::newRow("3 stored 2") << 3 << QVariant(2) << "rBtnParserMode" << QVariant(2) << np;
    QTest::newRow("0 counts as 1") << 0 << QVariant(2) << "rBtnParserMode" << QVariant(2) << np;
}

void TestOptionDialog::dvdModeTable()
{
    QFETCH(int, type);
    QFETCH(QVariant, storedMode);
    QFETCH(QString, checked);
    QFETCH(QVariant, afterLoad);
    QFETCH(QStringList, visible);
    writeProduct(kAllShown + "DVDLoadingModeType=" + QByteArray::number(type) + "\n");
    if (storedMode.isValid())
        OmSettings::instance()->setApplicationParam("DVD/DVDLoadingMode", storedMode);
    OptionDialog dialog;
    dialog.loadSettings();
    QStringList shown;
    // isHidden() tells whether a button was hidden explicitly; isVisible() would be false for all
    // of them, as the dialog isn't shown yet. The comparison also depends on the order of the
    // children, and another visible radio button anywhere in the dialog would lengthen the list.
    for (QRadioButton* b : dialog.findChildren<QRadioButton*>())
        if (!b->isHidden())
            shown << b->objectName();
    QCOMPARE(shown, visible);
    QVERIFY(child<QRadioButton>(&dialog, checked.toLatin1())->isChecked());
    // Written at once, and kept although the dialog is cancelled unchanged.
    OmModalScript::pushDialogAction(OmModalScript::reject());
    dialog.exec();
    QCOMPARE(stored("DVD/DVDLoadingMode"), afterLoad);
    QCOMPARE(OmModalScript::log().size(), 1);
}

// Runs the rows of dvdModeTable() without a dialog: AppSettings alone must choose the same mode
// and leave the same value in the store, so that loading a disc and the Preferences can't
// disagree.
void TestOptionDialog::aDvdLoadReadsTheModeThePreferencesShow()
{
    QFETCH(int, type);
    QFETCH(QVariant, storedMode);
    QFETCH(QString, checked);
    QFETCH(QVariant, afterLoad);
    writeProduct(kAllShown + "DVDLoadingModeType=" + QByteArray::number(type) + "\n");
    if (storedMode.isValid())
        OmSettings::instance()->setApplicationParam("DVD/DVDLoadingMode", storedMode);
    // The loader asks first, before any Preferences were opened.
    const int mode = AppSettings::allowedDvdLoadingMode();
    QCOMPARE(stored("DVD/DVDLoadingMode"), afterLoad);
    // Turns the mode number back into a button name. Type 0 is handled as 1. Navigator is 1 under
    // type 1 but 3 under type 3, so the number means nothing without the type: with type 3 and a
    // stored 1, the mode becomes 3 and the name rBtnNavigatorMode.
    const int kind = type == 0 ? 1 : type;
    const QString shown = kind == 2 ? (mode == 3 ? "rBtnDeepMode" : "rBtnFastMode")
                                    : ((mode == (kind == 1 ? 1 : 3)) ? "rBtnNavigatorMode" : "rBtnParserMode");
    QCOMPARE(shown, checked);
    // Asked again, nothing changes.
    QCOMPARE(AppSettings::allowedDvdLoadingMode(), mode);
}

void TestOptionDialog::productSwitchesHideGroups()
{
    // Only the CUDA switch is given and automatic update is off; switches left out of the file
    // count as off.
    writeProduct("showCUDAControls=1\n", false);
    OptionDialog dialog;
    dialog.loadSettings();
    auto* tabs = child<QTabWidget>(&dialog, "tabWidget");
    // The DVD page is gone from the tab widget, but its radio buttons still exist as children of
    // the dialog, which is why one can be checked below.
    QCOMPARE(tabs->count(), 1);
    QCOMPARE(tabs->tabText(0), QString("General"));
    QVERIFY(child<QWidget>(&dialog, "groupConversionDone")->isHidden());
    QVERIFY(child<QWidget>(&dialog, "groupBoxCPU")->isHidden());
    QVERIFY(child<QWidget>(&dialog, "groupUpdateSetting")->isHidden());
    QVERIFY(!child<QWidget>(&dialog, "grpCUDASetting")->isHidden());
    QVERIFY(!child<QWidget>(&dialog, "chkCUDAFlag")->isHidden());
    // The group serves both vendors, so with only CUDA switched on it stays while the ATI widgets
    // inside it are hidden one by one.
    QVERIFY(child<QWidget>(&dialog, "chkATIFlag")->isHidden());
    QVERIFY(child<QWidget>(&dialog, "lblATILink")->isHidden());
    // Without a DVD tab the DVD values still go through on OK.
    child<QRadioButton>(&dialog, "rBtnParserMode")->setChecked(true);
    OmModalScript::pushDialogAction(OmModalScript::accept());
    dialog.exec();
    QCOMPARE(stored("DVD/DVDLoadingMode").toInt(), 2);

    writeProduct("");
    OptionDialog plain;
    // loadSettings() isn't called on this dialog, so the group must already be hidden by the
    // constructor. With neither vendor switched on, the whole group goes.
    QVERIFY(child<QWidget>(&plain, "grpCUDASetting")->isHidden());
}

void TestOptionDialog::unmatchedValuesTakeTheDefault()
{
    OmSettings::instance()->setApplicationParam("Conversion/DoneAction", "Reboot");
    OmSettings::instance()->setApplicationParam("Update/AutoUpdate", true);
    // Neither "Reboot" nor 14 days has an entry in its combo box, so the defaults "No Action" and
    // 7 are selected instead.
    OmSettings::instance()->setAppUpdateCheckInterval(14);
    OptionDialog dialog;
    dialog.loadSettings();
    QCOMPARE(child<QComboBox>(&dialog, "cmbConvertionDoneAction")->currentData().toString(), QString("No Action"));
    QCOMPARE(child<QComboBox>(&dialog, "cmbUpdateInterval")->currentData().toInt(), 7);
    // Nothing was changed by the user: closing asks nothing.
    OmModalScript::pushDialogAction(OmModalScript::reject());
    dialog.exec();
    // Only the dialog's own entry: falling back to a default while loading must not count as a
    // change by the user.
    QCOMPARE(OmModalScript::log().size(), 1);
}

void TestOptionDialog::storedMaskBeyondTheProcessors()
{
    // Below 31 processors, 1 << n still fits into a positive int.
    const int n = AppSettings::processorsCount();
    if (n >= 31)
        QSKIP("needs fewer than 31 processors");
    // Sets bit 0 and the first bit that has no box. With four processors that is 1 | 16 = 17,
    // while the boxes can only express 1, so closing asks although the user touched nothing.
    AppSettings::setCpuAffinity(1 | (1 << n));
    OptionDialog dialog;
    dialog.loadSettings();
    QVERIFY(child<QCheckBox>(&dialog, "chkCPUAffinity0")->isChecked());
    OmModalScript::pushButton(QMessageBox::No);
    OmModalScript::pushDialogAction(OmModalScript::reject());
    dialog.exec();
    QCOMPARE(OmModalScript::log().first().kind, QString("question"));

    // A stored mask of 0 shows every box unchecked and asks nothing.
    AppSettings::setCpuAffinity(0);
    // The log still holds the entries of the first dialog, which would spoil the count below.
    OmModalScript::clear();
    OptionDialog zero;
    zero.loadSettings();
    QVERIFY(!child<QCheckBox>(&zero, "chkCPUAffinity0")->isChecked());
    OmModalScript::pushDialogAction(OmModalScript::reject());
    zero.exec();
    QCOMPARE(OmModalScript::log().size(), 1);
}

void TestOptionDialog::unwritableOutputFolderIsRefused()
{
    const QString out = g_home->path("out2");
    QDir().mkpath(out);
    OmSettings::instance()->setOutputVideoDir(out);
    OptionDialog dialog;
    dialog.loadSettings();
    dialog.show();
    // setOutputFolder() reports a refused folder in a message box and waits there, so the Ok is
    // queued first.
    OmModalScript::pushButton(QMessageBox::Ok);
    // On Linux /proc exists but takes no new files, so the refusal is about writing and not about
    // a missing folder. The line edit has to keep the old folder.
    dialog.setOutputFolder("/proc");
    QCOMPARE(child<QLineEdit>(&dialog, "editOutputFolder")->text(), out);
    QCOMPARE(OmModalScript::log().size(), 1);
    QCOMPARE(OmModalScript::log().first().text, QString("\"/proc\" is not writable, please select another one."));

    // The same folder again changes nothing and says nothing.
    dialog.setOutputFolder(out);
    QCOMPARE(OmModalScript::log().size(), 1);

    const QString other = g_home->path("other");
    QDir().mkpath(other);
    dialog.setOutputFolder(other);
    QCOMPARE(child<QLineEdit>(&dialog, "editOutputFolder")->text(), other);
}

void TestOptionDialog::linkLabelsEscapeAndCheckAddresses()
{
    writeProduct(kAllShown + "aboutCUDAUrl=\"javascript:alert(1)\"\naboutATIUrl=\"https://example.org/a?b=1&c=2\"\n");
    OptionDialog dialog;
    // The three parts show up in the link as two hex digits each: 255 is ff, 0 is padded to 00 and
    // 16 is 10, giving #ff0010.
    dialog.setLinkFontColor(QColor(255, 0, 16));
    // An address with the javascript scheme is dropped to an empty href, while the link text
    // stays.
    QCOMPARE(child<QLabel>(&dialog, "lblCUDALink")->text(),
             QString("<a href=\"\" style=\"color:#ff0010\">Learn more...</a>"));
    const QString ati = child<QLabel>(&dialog, "lblATILink")->text();
    // The & between the two query parts has to appear as &amp; inside the attribute.
    QVERIFY2(ati.startsWith("<a href=\"https://example.org/a?b=1&amp;c=2\" style="), qPrintable(ati));
    QVERIFY2(child<QLabel>(&dialog, "lblATILogo")->text().contains("/about_ati.png\" /></a>"),
             qPrintable(child<QLabel>(&dialog, "lblATILogo")->text()));
    // Both logos are pictures the data folder holds.
    for (const char* logo : { "lblCUDALogo", "lblATILogo" }) {
        const QString html = child<QLabel>(&dialog, logo)->text();
        const QRegularExpressionMatch src = QRegularExpression("<img src=\"([^\"]+)\"").match(html);
        QVERIFY2(src.hasMatch(), qPrintable(html));
        // QImage is null both for a missing file and for one it can't decode, so this covers the
        // path and the content.
        QVERIFY2(!QImage(src.captured(1)).isNull(), qPrintable(src.captured(1)));
    }
    // The address with angle brackets is refused as a whole, whereas the text is kept and escaped.
    QCOMPARE(ATISupportNotifyDlg::linkHtml("http://h/<b>", "<b>x</b>"),
             QString("<a href=\"\">&lt;b&gt;x&lt;/b&gt;</a>"));
}

void TestOptionDialog::gpuNoticeConditions_data()
{
    QTest::addColumn<QByteArray>("showAti");
    QTest::addColumn<bool>("noticeSetting");
    QTest::addColumn<bool>("hardware");
    QTest::addColumn<bool>("system");
    QTest::addColumn<bool>("due");
    // The notice is due only if the controls are on, the setting is on, the hardware is present
    // and the system does not support it yet. Each following row breaks one of these conditions.
    QTest::newRow("all four") << QByteArray("1") << true << true << false << true;
    QTest::newRow("controls off") << QByteArray("0") << true << true << false << false;
    // Only the value 1 switches the controls on for the notice; another non-zero number doesn't.
    QTest::newRow("controls 2") << QByteArray("2") << true << true << false << false;
    QTest::newRow("setting off") << QByteArray("1") << false << true << false << false;
    QTest::newRow("no hardware") << QByteArray("1") << true << false << false << false;
    QTest::newRow("system support") << QByteArray("1") << true << true << true << false;
}

void TestOptionDialog::gpuNoticeConditions()
{
    QFETCH(QByteArray, showAti);
    QFETCH(bool, noticeSetting);
    QFETCH(bool, hardware);
    QFETCH(bool, system);
    QFETCH(bool, due);
    writeProduct("showATIControls=" + showAti + "\n");
    AppSettings::setAtiNoticeAtStartUp(noticeSetting);
    // The members are given in the order CUDA, system, hardware, which differs from the column
    // order above. The values are captured by copy because the function is kept after this
    // statement.
    CxGpuSupport::setAnswersFunction([=] { return CxGpuSupport::Answers { false, system, hardware }; });
    QCOMPARE(CxGpuSupport::isAtiNoticeDue(), due);
    // The engine itself reports no GPU: never due.
    CxGpuSupport::setAnswersFunction({});
    QCOMPARE(CxGpuSupport::isAtiNoticeDue(), false);
}

void TestOptionDialog::gpuNoticeStoresOnlyOnOk()
{
    writeProduct("aboutATIUrl=\"https://example.org/driver\"\n");
    {
        ATISupportNotifyDlg notice;
        QCOMPARE(child<QLabel>(&notice, "labelATISupport")->text(),
                 QString("<a href=\"https://example.org/driver\">https://example.org/driver</a>"));
        QVERIFY(!child<QCheckBox>(&notice, "chkHideThisMsg")->isChecked());
        QCOMPARE(child<QCheckBox>(&notice, "chkHideThisMsg")->text(), QString("Do not show this message again"));
        // Escape with the box checked stores nothing.
        OmModalScript::pushDialogScript({ [](QDialog* d) { child<QCheckBox>(d, "chkHideThisMsg")->setChecked(true); },
                                          [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); } });
        QCOMPARE(notice.exec(), int(QDialog::Rejected));
        // An invalid value proves that the key was never written, not merely that it was written
        // with its old value.
        QVERIFY(!stored("Conversion/ATISupportShowAtStartUp").isValid());
    }
    // The stored key says whether to show the notice, so it is the opposite of the box. The order
    // of the two rounds matters: true comes last and leaves false in the store, which the dialog
    // after the loop depends on.
    for (bool hide : { false, true }) {
        ATISupportNotifyDlg notice;
        OmModalScript::pushDialogScript({ [hide](QDialog* d) { child<QCheckBox>(d, "chkHideThisMsg")->setChecked(hide); },
                                          [](QDialog* d) { stdButton(d, QDialogButtonBox::Ok)->click(); } });
        QCOMPARE(notice.exec(), int(QDialog::Accepted));
        QCOMPARE(stored("Conversion/ATISupportShowAtStartUp").toBool(), !hide);
    }
    // Once turned off, the box comes up checked.
    ATISupportNotifyDlg later;
    QVERIFY(child<QCheckBox>(&later, "chkHideThisMsg")->isChecked());
    // Without an address the link keeps its form, with both the target and the text empty.
    writeProduct("");
    ATISupportNotifyDlg empty;
    QCOMPARE(child<QLabel>(&empty, "labelATISupport")->text(), QString("<a href=\"\"></a>"));
}

// The same program is both the test runner and the child that runChild() starts. The home is
// declared first, so it is destroyed last, after the application and the test object that use it.
int main(int argc, char** argv)
{
    TestHome home;
    g_home = &home;
    // Handled before qExec(), which would otherwise try to read "--child" as one of its own
    // options.
    if (argc >= 2 && qstrcmp(argv[1], "--child") == 0) {
        QApplication app(argc, argv);
        writeProduct(kAllShown);
        return childMain();
    }
    QApplication app(argc, argv);
    TestOptionDialog t;
    // qExec() returns the number of failed tests, so the exit code is 0 only if none failed.
    return QTest::qExec(&t, argc, argv);
}

#include "tst_optiondialog.moc"
