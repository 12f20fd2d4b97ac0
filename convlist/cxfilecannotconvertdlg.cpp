/*
 * Gives the shared failure list its object names, size, texts and suggested export name, while the
 * base class fills the table and writes the file.
 */
#include "cxfilecannotconvertdlg.h"

#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

CxFileCannotConvertDlg::CxFileCannotConvertDlg(QWidget* parent)
    : CxFailureListDlg(parent, QStringLiteral("label"), QStringLiteral("tableErrorFiles"))
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CxFileCannotConvertDlg"));
    resize(500, 300);
    setMinimumSize(500, 300);
    // The base constructor has already made the label and buttons, and only from here on does the
    // virtual call reach this class.
    retranslateUi();
    postCreateDerivedDialog(true, false, nullptr);
}

CxFileCannotConvertDlg::~CxFileCannotConvertDlg() = default;

void CxFileCannotConvertDlg::setFileList(const QStringList& names, const QStringList& reasons)
{
    showList(names, reasons, tr("File Name"), tr("Reason"));
}

QString CxFileCannotConvertDlg::exportFileName()
{
    // A cancelled file dialog returns an empty string, which onExport() takes as the end without a
    // warning.
    return QFileDialog::getSaveFileName(this, tr("Save"), QStringLiteral("CannotConvert.txt"));
}

void CxFileCannotConvertDlg::retranslateUi()
{
    setWindowTitle(tr("Conversion"));
    infoLabel()->setText(tr("Could not perform conversion for the following file(s):"));
    exportButton()->setText(tr("Export"));
    okButton()->setText(tr("OK"));
}
