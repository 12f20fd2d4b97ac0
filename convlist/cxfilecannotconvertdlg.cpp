#include "cxfilecannotconvertdlg.h"

#include "ommessagebox.h"

#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QSpacerItem>
#include <QTableWidget>
#include <QTextStream>
#include <QVBoxLayout>

CxFileCannotConvertDlg::CxFileCannotConvertDlg(QWidget* parent)
    : OmDialogBase(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CxFileCannotConvertDlg"));
    resize(500, 300);
    setMinimumSize(500, 300);

    auto* contentLayout = new QVBoxLayout(contentFrame());
    contentLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_pLabel = new QLabel(contentFrame());
    m_pLabel->setObjectName(QStringLiteral("label"));
    contentLayout->addWidget(m_pLabel);
    m_pTableErrorFiles = new QTableWidget(contentFrame());
    m_pTableErrorFiles->setObjectName(QStringLiteral("tableErrorFiles"));
    contentLayout->addWidget(m_pTableErrorFiles);

    buttonFrame()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* buttonLayout = new QVBoxLayout(buttonFrame());
    buttonLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("horizontalLayout"));
    buttonLayout->addLayout(row);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pBtnExport = new QPushButton(buttonFrame());
    m_pBtnExport->setObjectName(QStringLiteral("btnExport"));
    row->addWidget(m_pBtnExport);
    m_pBtnOK = new QPushButton(buttonFrame());
    m_pBtnOK->setObjectName(QStringLiteral("btnOK"));
    row->addWidget(m_pBtnOK);

    retranslateUi();
    connect(m_pBtnOK, &QPushButton::clicked, this, &CxFileCannotConvertDlg::accept);
    connect(m_pBtnExport, &QPushButton::clicked, this, &CxFileCannotConvertDlg::onExport);
    postCreateDerivedDialog(true, false, nullptr);
}

CxFileCannotConvertDlg::~CxFileCannotConvertDlg() = default;

void CxFileCannotConvertDlg::setInfoText(const QString& text)
{
    m_pLabel->setText(text);
}

void CxFileCannotConvertDlg::setFileList(const QStringList& names, const QStringList& reasons)
{
    m_names = names;
    m_reasons = reasons;
    m_pTableErrorFiles->setRowCount(int(names.size()));
    m_pTableErrorFiles->setColumnCount(2);
    m_pTableErrorFiles->setColumnWidth(0, 200);
    m_pTableErrorFiles->setHorizontalHeaderLabels({ tr("File Name"), tr("Reason") });
    m_pTableErrorFiles->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < names.size(); ++i) {
        auto* nameCell = new QTableWidgetItem(names.at(i));
        nameCell->setToolTip(names.at(i));
        m_pTableErrorFiles->setItem(i, 0, nameCell);
        const QString reason = reasons.value(i);
        auto* reasonCell = new QTableWidgetItem(reason);
        reasonCell->setToolTip(reason);
        m_pTableErrorFiles->setItem(i, 1, reasonCell);
    }
}

QString CxFileCannotConvertDlg::exportFileName()
{
    return QFileDialog::getSaveFileName(this, tr("Save"), QStringLiteral("CannotConvert.txt"));
}

void CxFileCannotConvertDlg::onExport()
{
    const QString path = exportFileName();
    if (path.isEmpty())
        return;
    // Written aside and swapped in, so a failed write leaves no half list and
    // keeps a file that was there.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QTextStream out(&file);
        for (int i = 0; i < m_names.size(); ++i)
            out << m_names.at(i) << '\t' << m_reasons.value(i) << '\n';
        out.flush();
        if (out.status() == QTextStream::Ok && file.commit())
            return;
    }
    OmMessageBox::warning(this, tr("Save"), tr("Failed to save the file \"%1\".").arg(path));
}

void CxFileCannotConvertDlg::retranslateUi()
{
    setWindowTitle(tr("Conversion"));
    m_pLabel->setText(tr("Could not perform conversion for the following file(s):"));
    m_pBtnExport->setText(tr("Export"));
    m_pBtnOK->setText(tr("OK"));
}

void CxFileCannotConvertDlg::changeEvent(QEvent* event)
{
    OmDialogBase::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}
