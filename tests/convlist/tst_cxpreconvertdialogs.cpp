/*
 * Drives two modal dialogs with Qt Test: one that asks whether to replace an existing output file,
 * and one that lists files that cannot be converted. Since exec() blocks, a test queues a callback
 * with OmModalScript before calling it, and the callback operates the widgets once the dialog is
 * up. Widgets are looked up by object name, so renaming one in a dialog breaks these tests. Script
 * log and settings are shared across the process, which is why they are reset before every test.
 */
#include "listfixture.h"

#include "cxconvertfileoverwritedlg.h"
#include "cxfilecannotconvertdlg.h"
#include "ommodalscript.h"
#include "omsettings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Exports to a file the test names instead of asking.
class ExportingDlg : public CxFileCannotConvertDlg
{
public:
    using CxFileCannotConvertDlg::CxFileCannotConvertDlg;
    // Left empty, this acts as a cancelled file dialog, which exportFailures() relies on for its
    // first click.
    QString target;
    // Counts how often the dialog requested a name, so a test can tell that each click on Export
    // asks again.
    int asked = 0;

protected:
    // Replaces the virtual hook that the Export button reaches, so no file dialog opens and the
    // rest of the export path runs unchanged.
    QString exportFileName() override
    {
        ++asked;
        return target;
    }
};

} // namespace

// The overwrite question and the list of files that cannot be converted.
class TestCxPreConvertDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    // Qt Test pairs this with overwriteAnswers() through the _data suffix and runs that test once
    // per row.
    void overwriteAnswers_data();
    void overwriteAnswers();
    void overwriteForm();
    void applyToFollowingHidden();
    void cannotConvertList();
    void exportWritesTheGivenLists();
    void exportFailures();
};

// Qt Test calls this before each test function and again for each data row, so a queued action or
// log entry from one case cannot leak into the next.
void TestCxPreConvertDialogs::init()
{
    OmModalScript::setEnabled(true);
    OmModalScript::clear();
    // applyToFollowingHidden() turns this setting off on the shared instance; without the reset,
    // later tests would get a dialog with the check box hidden.
    OmSettings::instance()->setApplicationParam(QStringLiteral("Edit/OverwriteDlgShowApplyToFollowing"), true);
}

void TestCxPreConvertDialogs::overwriteAnswers_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("result");

    // The expected values are written as plain numbers, which pins what exec() returns to its
    // callers. Checking the box turns Yes from 0x4000 into 0x8000 and No from 0x10000 into
    // 0x20000.
    QTest::newRow("yes") << QStringLiteral("yes") << false << 0x4000;
    QTest::newRow("yes to all") << QStringLiteral("yes") << true << 0x8000;
    QTest::newRow("no") << QStringLiteral("no") << false << 0x10000;
    QTest::newRow("no to all") << QStringLiteral("no") << true << 0x20000;
    QTest::newRow("cancel") << QStringLiteral("cancel") << false << 0x400000;
    // The check box has no influence on Cancel, so both Cancel rows expect the same value.
    QTest::newRow("cancel, box checked") << QStringLiteral("cancel") << true << 0x400000;
    // Escape ends in 0, the value of QDialog::Rejected, and not in the Cancel button's 0x400000.
    // Callers therefore have two different results that mean no answer was given.
    QTest::newRow("escape") << QStringLiteral("escape") << true << 0;
    // Return gives the same result as clicking Yes, because Yes is the default button.
    QTest::newRow("return") << QStringLiteral("return") << false << 0x4000;
}

void TestCxPreConvertDialogs::overwriteAnswers()
{
    QFETCH(QString, action);
    QFETCH(bool, checked);
    QFETCH(int, result);

    CxConvertFileOverwriteDlg dialog(nullptr);
    // The callback runs later, inside exec(), and so captures its values by copy. It sets the
    // check box first because the click or key press that follows closes the dialog and fixes the
    // result.
    OmModalScript::pushDialogAction([action, checked](QDialog* shown) {
        shown->findChild<QCheckBox*>(QStringLiteral("chkApplyToFollowing"))->setChecked(checked);
        auto* box = shown->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        if (action == QLatin1String("escape"))
            QTest::keyClick(shown, Qt::Key_Escape);
        else if (action == QLatin1String("return"))
            QTest::keyClick(shown, Qt::Key_Return);
        else
            box->button(action == QLatin1String("yes")  ? QDialogButtonBox::Yes
                        : action == QLatin1String("no") ? QDialogButtonBox::No
                                                        : QDialogButtonBox::Cancel)
                ->click();
    });
    QCOMPARE(dialog.exec(), result);
}

void TestCxPreConvertDialogs::overwriteForm()
{
    CxConvertFileOverwriteDlg dialog(nullptr);
    dialog.setInfoText(QStringLiteral("File \"/out/a.mp4\" exists, Would you like to replace it?"));
    QCOMPARE(dialog.objectName(), QStringLiteral("CxConvertFileOverwriteDlg"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Confirm File Replace"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("labelMessage"));
    QCOMPARE(label->text(), QStringLiteral("File \"/out/a.mp4\" exists, Would you like to replace it?"));
    QVERIFY(label->wordWrap());
    QVERIFY(dialog.findChild<QFrame*>(QStringLiteral("frmContentContainer")));
    auto* check = dialog.findChild<QCheckBox*>(QStringLiteral("chkApplyToFollowing"));
    QCOMPARE(check->text(), QStringLiteral("Apply to followings"));
    // isHidden() is used because the dialog is never shown here: isVisible() would be false either
    // way, while isHidden() is true only after an explicit hide.
    QVERIFY(!check->isHidden());
    auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QCOMPARE(box->standardButtons(), QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
    QVERIFY(box->button(QDialogButtonBox::Yes)->isDefault());

    // Overwriting the texts first makes the check meaningful; otherwise the expected strings would
    // already be in place and would match even if the event did nothing.
    dialog.setWindowTitle(QStringLiteral("stale"));
    check->setText(QStringLiteral("stale"));
    QEvent languageChange(QEvent::LanguageChange);
    // sendEvent() delivers synchronously, so the texts can be compared right after it without
    // running an event loop.
    QCoreApplication::sendEvent(&dialog, &languageChange);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Confirm File Replace"));
    QCOMPARE(check->text(), QStringLiteral("Apply to followings"));
    // The question is the caller's and stays.
    QCOMPARE(label->text(), QStringLiteral("File \"/out/a.mp4\" exists, Would you like to replace it?"));
}

void TestCxPreConvertDialogs::applyToFollowingHidden()
{
    // Has to be set before the dialog is constructed, as the box is expected to be hidden already
    // when the constructor returns.
    OmSettings::instance()->setApplicationParam(QStringLiteral("Edit/OverwriteDlgShowApplyToFollowing"), false);
    CxConvertFileOverwriteDlg dialog(nullptr);
    QVERIFY(dialog.findChild<QCheckBox*>(QStringLiteral("chkApplyToFollowing"))->isHidden());
    OmModalScript::pushDialogAction([](QDialog* shown) {
        shown->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::No)->click();
    });
    // With the box hidden, No gives the plain 0x10000 and not the 0x20000 of "no to all".
    QCOMPARE(dialog.exec(), 0x10000);
}

void TestCxPreConvertDialogs::cannotConvertList()
{
    CxFileCannotConvertDlg dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Conversion"));
    QCOMPARE(dialog.minimumSize(), QSize(500, 300));
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("label"));
    QCOMPARE(label->text(), QStringLiteral("Could not perform conversion for the following file(s):"));
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("btnExport"))->text(), QStringLiteral("Export"));
    dialog.setInfoText(QStringLiteral("Failed to set profile for the following file(s):"));
    QCOMPARE(label->text(), QStringLiteral("Failed to set profile for the following file(s):"));

    dialog.setFileList({ QStringLiteral("clip"), QStringLiteral("song") },
                       { QStringLiteral("Output profile is empty."), QString() });
    auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("tableErrorFiles"));
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->columnCount(), 2);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("File Name"));
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("Reason"));
    QCOMPARE(table->columnWidth(0), 200);
    QVERIFY(table->horizontalHeader()->stretchLastSection());
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("Output profile is empty."));
    // The tool tip repeats the cell's text, so a reason too long for its column can still be read.
    QCOMPARE(table->item(0, 1)->toolTip(), QStringLiteral("Output profile is empty."));
    QCOMPARE(table->item(1, 0)->toolTip(), QStringLiteral("song"));

    // A reason list that is too short leaves the rest empty rather than failing.
    dialog.setFileList({ QStringLiteral("a"), QStringLiteral("b") }, { QStringLiteral("why") });
    QCOMPARE(table->item(1, 1)->text(), QString());

    OmModalScript::pushDialogAction([](QDialog* shown) {
        shown->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    // exec() returns int and QCOMPARE needs both sides to have the same type, hence the cast.
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
}

void TestCxPreConvertDialogs::exportWritesTheGivenLists()
{
    QTemporaryDir dir;
    ExportingDlg dialog(nullptr);
    dialog.target = dir.filePath(QStringLiteral("CannotConvert.txt"));
    auto* exportButton = dialog.findChild<QPushButton*>(QStringLiteral("btnExport"));

    // Empty lists still produce a file, of zero bytes, with no header line.
    dialog.setFileList({}, {});
    exportButton->click();
    QVERIFY(QFileInfo::exists(dialog.target));
    QCOMPARE(fileBytes(dialog.target), QByteArray());

    dialog.setFileList({ QStringLiteral("clip"), QStringLiteral("tab\tname") },
                       { QStringLiteral("Output profile is empty."), QString::fromUtf8("Grund ü") });
    // Edits in the table do not reach the file.
    dialog.findChild<QTableWidget*>(QStringLiteral("tableErrorFiles"))->item(0, 0)->setText(QStringLiteral("edited"));
    // Exports to the same path again; the exact comparison below also shows that old content is
    // replaced and not appended to.
    exportButton->click();
    // Each entry becomes name, tab, reason, newline, encoded as UTF-8 without a byte order mark. A
    // tab inside a name is written as it is, so the second line holds three tab-separated fields.
    QCOMPARE(fileBytes(dialog.target),
             QString::fromUtf8("clip\tOutput profile is empty.\ntab\tname\tGrund ü\n").toUtf8());
    QCOMPARE(dialog.asked, 2);
    // A successful export shows no message box, neither for the empty list nor for the filled one.
    QVERIFY(OmModalScript::log().isEmpty());
}

void TestCxPreConvertDialogs::exportFailures()
{
    ExportingDlg dialog(nullptr);
    dialog.setFileList({ QStringLiteral("clip") }, { QStringLiteral("why") });
    auto* exportButton = dialog.findChild<QPushButton*>(QStringLiteral("btnExport"));

    // A cancelled file dialog stays silent.
    exportButton->click();
    QVERIFY(OmModalScript::log().isEmpty());

    // A file that cannot be written is reported, and the dialog stays open.
    dialog.target = QStringLiteral("/nonexistent/folder/CannotConvert.txt");
    exportButton->click();
    const QList<OmModalScript::Entry> boxes = OmModalScript::log();
    // The log was still empty after the cancelled attempt, so this single entry belongs to the
    // failed write.
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().kind, QStringLiteral("warning"));
    QCOMPARE(boxes.first().text, QStringLiteral("Failed to save the file \"/nonexistent/folder/CannotConvert.txt\"."));
    QVERIFY(!QFileInfo::exists(dialog.target));
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestCxPreConvertDialogs)
#include "tst_cxpreconvertdialogs.moc"
