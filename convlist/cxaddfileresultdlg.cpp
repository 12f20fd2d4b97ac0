/*
 * Fills the inherited failure list with the paths and reasons of an add, sizes the row-number
 * column to the row count, and asks the user where an export should go.
 */
#include "cxaddfileresultdlg.h"

#include "ommodalscript.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

CxAddFileResultDlg::CxAddFileResultDlg(QWidget* parent)
    : CxFailureListDlg(parent, QStringLiteral("lblInfo"), QStringLiteral("tblFailedFiles"))
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CxAddFileResultDlg"));
    resize(500, 300);
    setMinimumSize(500, 300);
    table()->setAutoFillBackground(false);
    retranslateUi();
    postCreateDerivedDialog(true, false, nullptr);
}

CxAddFileResultDlg::~CxAddFileResultDlg() = default;

void CxAddFileResultDlg::setFileList(const QStringList& paths, const QStringList& reasons)
{
    showList(paths, reasons, tr("File Name"), tr("Reason"));
    // Counts the digits of the highest row number so that it fits the header: 120 rows go 120, 12,
    // 1, giving 3 digits and a width of 38, while an empty list still gets 1 digit and 18.
    int digits = 1;
    for (int rows = int(paths.size()); rows >= 10; rows /= 10)
        ++digits;
    table()->verticalHeader()->setMinimumWidth(10 * digits + 8);
}

// Returns an empty string when the user cancels; value(0) gives the same if no file is selected.
QString CxAddFileResultDlg::exportFileName()
{
    QFileDialog dialog(this, tr("Save"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(QStringLiteral("loadError.txt"));
    if (OmModalScript::execDialog(&dialog) != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

void CxAddFileResultDlg::retranslateUi()
{
    setWindowTitle(tr("Add File"));
    infoLabel()->setText(tr("Failed to add the following file(s):"));
    exportButton()->setText(tr("Export"));
    okButton()->setText(tr("OK"));
}
