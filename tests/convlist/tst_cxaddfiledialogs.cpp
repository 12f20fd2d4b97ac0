/*
 * Drives the progress dialog and the failure dialog of an add on their own, with no list behind
 * them, through their setters, buttons and keys. The tests reach child widgets by object name, so
 * those names are part of what the forms have to keep. Modal windows opened on the way are steered
 * by OmModalScript: an action is queued before the step that opens the window, and the log is
 * counted afterwards. That count holds because the script state is cleared before each test
 * function.
 */
#include "loadfixture.h"

#include "cxaddfileprocessingdlg.h"
#include "cxaddfileresultdlg.h"
#include "omwaitingbar.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

// The progress and result dialogs of an add.
class TestCxAddFileDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void progressForm();
    void everyWayOutAsksToCancel();
    void longPathIsElided();
    void fileNameKeepsPaceWithoutRedrawingPerFile();
    void resultRowHeader_data();
    void resultRowHeader();
    void resultExport();
    void resultExportCancelledOrFailed();
    void resultEnterCloses();

private:
    // One folder serves both export tests, under different file names, and is removed along with
    // the test object.
    QTemporaryDir m_dir;
};

void TestCxAddFileDialogs::init()
{
    OmModalScript::setEnabled(true);
    OmModalScript::clear();
}

void TestCxAddFileDialogs::progressForm()
{
    CxAddFileProcessingDlg dialog(nullptr);
    QCOMPARE(dialog.objectName(), QStringLiteral("CxAddFileProcessingDlg"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Add File(s)"));
    auto* pages = dialog.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    QVERIFY(pages);
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("page_2"));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lblInfo"))->text(), QStringLiteral("Scanning. Please wait a moment."));
    QVERIFY(dialog.findChild<OmWaitingBar*>(QStringLiteral("lblScan")));
    // isHidden() is used because the dialog is not shown yet: isVisible() would be false for each
    // child, hidden on purpose or not.
    QVERIFY(dialog.findChild<QProgressBar*>(QStringLiteral("progressBar"))->isHidden());
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("btnCancel"))->text(), QStringLiteral("Cancel"));
    QVERIFY(!(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

    dialog.showScanningPage(false);
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("page"));
    dialog.setProgressMaximum(7);
    dialog.setProgressValue(3);
    QCOMPARE(loadProgress(&dialog)->maximum(), 7);
    QCOMPARE(loadProgress(&dialog)->value(), 3);
    dialog.setProcessResult(QStringLiteral("Succeeded"));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lblProcessResult"))->text(), QStringLiteral("Result:Succeeded"));
}

// Two clicks, Escape and close() make four signals: the dialog emits for a repeated request too,
// and is still open at the end.
void TestCxAddFileDialogs::everyWayOutAsksToCancel()
{
    CxAddFileProcessingDlg dialog(nullptr);
    QSignalSpy cancels(&dialog, &CxAddFileProcessingDlg::userCancelProcess);
    dialog.show();
    QVERIFY(!dialog.isCanceled());
    click(&dialog, "btnCancel");
    click(&dialog, "btnCancel");
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.close());
    QCOMPARE(cancels.count(), 4);
    QVERIFY(dialog.isCanceled());
    QVERIFY(dialog.isVisible());
    // Only the list closes it.
    dialog.accept();
    QVERIFY(!dialog.isVisible());
}

void TestCxAddFileDialogs::longPathIsElided()
{
    CxAddFileProcessingDlg dialog(nullptr);
    dialog.showScanningPage(false);
    dialog.show();
    // 7 + 300 + 9 = 316 characters, too many for the label to show whole.
    const QString path = QStringLiteral("/media/") + QString(300, QLatin1Char('x')) + QStringLiteral("/clip.mp4");
    dialog.setProcessingFilePath(path);
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("lblProcessFilePath"));
    const QString shown = label->text();
    QVERIFY(shown.startsWith(QStringLiteral("Processing:/media/")));
    // The single ellipsis character at the end shows that the text is cut on the right: the start
    // of the path stays and the file name is lost.
    QVERIFY(shown.endsWith(QChar(0x2026)));
    QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->width());
    dialog.setProcessingFilePath(QStringLiteral("/a.mp4"));
    // This path follows the first one closely, so it may reach the label a little later; hence the
    // retry.
    QTRY_COMPARE(label->text(), QStringLiteral("Processing:/a.mp4"));
}

void TestCxAddFileDialogs::fileNameKeepsPaceWithoutRedrawingPerFile()
{
    CxAddFileProcessingDlg dialog(nullptr);
    dialog.showScanningPage(false);
    dialog.show();
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("lblProcessFilePath"));
    // The first file shows at once; a burst after it shows
    // at most one name a tenth of a second, its last once it is over.
    dialog.setProcessingFilePath(QStringLiteral("/first.mp4"));
    QCOMPARE(label->text(), QStringLiteral("Processing:/first.mp4"));
    QElapsedTimer clock;
    clock.start();
    QString shown = label->text();
    int changes = 0;
    for (int i = 0; i < 2000; ++i) {
        dialog.setProcessingFilePath(QStringLiteral("/f%1.mp4").arg(i));
        if (label->text() != shown) {
            shown = label->text();
            ++changes;
        }
    }
    // Example: a burst of 250 ms may show 250 / 100 + 1 = 3 names. The extra one is needed because
    // the clock starts after the first name was shown, so a change may come just before the clock
    // reaches 100 ms.
    QVERIFY2(changes <= clock.elapsed() / 100 + 1, qPrintable(QString::number(changes)));
    QTRY_COMPARE_WITH_TIMEOUT(label->text(), QStringLiteral("Processing:/f1999.mp4"), 1000);
}

// The width follows the digits of the highest row number, 10 more for each: 18 for 9, 28 for 10,
// 38 for 100. An empty table gets the one-digit width.
void TestCxAddFileDialogs::resultRowHeader_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("width");
    QTest::newRow("none") << 0 << 18;
    QTest::newRow("nine") << 9 << 18;
    QTest::newRow("ten") << 10 << 28;
    QTest::newRow("hundred") << 100 << 38;
}

void TestCxAddFileDialogs::resultRowHeader()
{
    QFETCH(int, rows);
    QFETCH(int, width);
    CxAddFileResultDlg dialog(nullptr);
    QStringList paths;
    QStringList reasons;
    for (int i = 0; i < rows; ++i) {
        paths << QStringLiteral("/f%1.mp4").arg(i);
        reasons << QStringLiteral("Failed to load file.");
    }
    dialog.setFileList(paths, reasons);
    auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("tblFailedFiles"));
    QCOMPARE(table->rowCount(), rows);
    QCOMPARE(table->verticalHeader()->minimumWidth(), width);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("File Name"));
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("Reason"));
    QCOMPARE(table->columnWidth(0), 200);
    // With no rows the index would be -1, for which item() returns null.
    if (rows > 0)
        QCOMPARE(table->item(rows - 1, 0)->toolTip(), paths.last());
}

void TestCxAddFileDialogs::resultExport()
{
    CxAddFileResultDlg dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Add File"));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lblInfo"))->text(),
             QStringLiteral("Failed to add the following file(s):"));
    const QStringList paths { QStringLiteral("/v/fake.mp4"), QStringLiteral("/v/caf\u00e9.exe") };
    const QStringList reasons { QStringLiteral("Failed to load file."), QStringLiteral("Unsupported file formats.") };
    dialog.setFileList(paths, reasons);
    // The table is for show: the export writes what was given.
    dialog.findChild<QTableWidget*>(QStringLiteral("tblFailedFiles"))->item(0, 1)->setText(QStringLiteral("edited"));

    const QString target = m_dir.filePath(QStringLiteral("failures.txt"));
    QString suggested;
    // Queued before the click, because the click returns once the save dialog is over. The action
    // reads the preselected name first, since selectFile() replaces it.
    OmModalScript::pushDialogAction([&suggested, target](QDialog* save) {
        auto* files = qobject_cast<QFileDialog*>(save);
        suggested = files->selectedFiles().value(0);
        files->selectFile(target);
        save->accept();
    });
    click(&dialog, "btnExport");
    QCOMPARE(QFileInfo(suggested).fileName(), QStringLiteral("loadError.txt"));
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // One line per file, path and reason parted by a tab, the last line ended as well; the
    // accented letter shows that the bytes are UTF-8.
    QCOMPARE(QString::fromUtf8(file.readAll()),
             QStringLiteral("/v/fake.mp4\tFailed to load file.\n/v/caf\u00e9.exe\tUnsupported file formats.\n"));
}

void TestCxAddFileDialogs::resultExportCancelledOrFailed()
{
    CxAddFileResultDlg dialog(nullptr);
    dialog.setFileList({ QStringLiteral("/v/a.mp4") }, { QStringLiteral("File doesn't exist.") });
    // No file chosen: nothing written, nothing said.
    OmModalScript::pushDialogAction(OmModalScript::reject());
    click(&dialog, "btnExport");
    // The one entry is the save dialog itself; a message would have added another.
    QCOMPARE(OmModalScript::log().size(), 1);

    // A file that cannot be written is reported.
    const QString target = m_dir.filePath(QStringLiteral("no/such/folder/list.txt"));
    OmModalScript::pushDialogAction([target](QDialog* save) {
        qobject_cast<QFileDialog*>(save)->selectFile(target);
        // done() ends the dialog with this result directly, past the checks QFileDialog makes in
        // accept(), so the path in a missing folder reaches the export.
        save->done(QDialog::Accepted);
    });
    click(&dialog, "btnExport");
    const QList<OmModalScript::Entry> log = OmModalScript::log();
    // The cancelled save dialog, the accepted one and the warning make three.
    QCOMPARE(log.size(), 3);
    QCOMPARE(log.last().kind, QStringLiteral("warning"));
    QCOMPARE(log.last().text, QStringLiteral("Failed to save the file \"%1\".").arg(target));
    QVERIFY(!QFile::exists(target));
}

void TestCxAddFileDialogs::resultEnterCloses()
{
    CxAddFileResultDlg dialog(nullptr);
    dialog.setFileList({ QStringLiteral("/v/a.mp4") }, { QStringLiteral("File doesn't exist.") });
    // Runs inside exec(), which blocks until the dialog closes. The key goes to the table, so it
    // has to take effect from there, and exec() returning Accepted proves that it did.
    OmModalScript::pushDialogAction([](QDialog* d) {
        QTest::keyClick(d->findChild<QTableWidget*>(QStringLiteral("tblFailedFiles")), Qt::Key_Return);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    // Only the list dialog itself ran: Enter asked for no save file.
    QCOMPARE(OmModalScript::log().size(), 1);
}

QTEST_MAIN(TestCxAddFileDialogs)
#include "tst_cxaddfiledialogs.moc"
