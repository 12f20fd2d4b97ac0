#include "cxfilecannotconvertdlg.h"

#include "ommessagebox.h"

#include <QEvent>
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
    retranslateUi();
    connect(exportButton(), &QPushButton::clicked, this, &CxFileCannotConvertDlg::onExport);
    postCreateDerivedDialog(true, false, nullptr);
}

CxFileCannotConvertDlg::~CxFileCannotConvertDlg() = default;

void CxFileCannotConvertDlg::setFileList(const QStringList& names, const QStringList& reasons)
{
    showList(names, reasons, tr("File Name"), tr("Reason"));
}

QString CxFileCannotConvertDlg::exportFileName()
{
    return QFileDialog::getSaveFileName(this, tr("Save"), QStringLiteral("CannotConvert.txt"));
}

void CxFileCannotConvertDlg::onExport()
{
    const QString path = exportFileName();
    if (path.isEmpty() || writeList(path))
        return;
    OmMessageBox::warning(this, tr("Save"), tr("Failed to save the file \"%1\".").arg(path));
}

void CxFileCannotConvertDlg::retranslateUi()
{
    setWindowTitle(tr("Conversion"));
    infoLabel()->setText(tr("Could not perform conversion for the following file(s):"));
    exportButton()->setText(tr("Export"));
    okButton()->setText(tr("OK"));
}

void CxFileCannotConvertDlg::changeEvent(QEvent* event)
{
    CxFailureListDlg::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}
