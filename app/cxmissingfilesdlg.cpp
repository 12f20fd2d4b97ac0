/*
 * Shows two parallel lists, file names and reasons, as a two-column table and can write the same
 * rows to a text file. setFileList keeps copies of both lists, and the export reads those copies
 * rather than the table cells. The form's set-up and the saving are shared with ConvertErrorDlg.
 */
#include "cxmissingfilesdlg.h"

#include "converterrordlg.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

cxMissingFilesdlg::cxMissingFilesdlg(QWidget* parent)
    : OmDialogBase(parent)
{
    setObjectName(QStringLiteral("cxMissingFilesdlg"));
    m_lblInfo = new QLabel(contentFrame());
    m_lblInfo->setObjectName(QStringLiteral("lblInfo"));
    m_tblFailedFiles = new QTableWidget(contentFrame());
    m_tblFailedFiles->setObjectName(QStringLiteral("tblFailedFiles"));
    m_tblFailedFiles->setAutoFillBackground(false);
    m_tblFailedFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Takes the addresses of both button pointers, so it has to run before retranslateUi and the
    // connections, which use the buttons.
    ConvertErrorDlg::setUpListForm(this, m_lblInfo, m_tblFailedFiles, &m_btnExport, &m_btnOK);
    retranslateUi();
    connect(m_btnOK, &QPushButton::clicked, this, &cxMissingFilesdlg::accept);
    connect(m_btnExport, &QPushButton::clicked, this, &cxMissingFilesdlg::onExport);
    postCreateDerivedDialog(true, false, nullptr);
}

void cxMissingFilesdlg::retranslateUi()
{
    setWindowTitle(tr("MissingFiles"));
    m_lblInfo->setText(tr("Failed to add the following file(s):"));
    m_btnExport->setText(tr("Export"));
    m_btnOK->setText(tr("OK"));
}

void cxMissingFilesdlg::setInfoText(const QString& text)
{
    m_lblInfo->setText(text);
}

void cxMissingFilesdlg::setFileList(const QStringList& files, const QStringList& reasons)
{
    m_files = files;
    m_reasons = reasons;
    // clear() drops the header items along with the cells but keeps the table's size, so the
    // labels and both counts are set again below.
    m_tblFailedFiles->clear();
    m_tblFailedFiles->setColumnCount(2);
    m_tblFailedFiles->setHorizontalHeaderLabels({ tr("File Name"), tr("Reason") });
    m_tblFailedFiles->setRowCount(int(m_files.size()));
    m_tblFailedFiles->setColumnWidth(0, 200);
    m_tblFailedFiles->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < m_files.size(); ++i) {
        // A reasons list that is too short leaves the cell empty instead of reading past its end.
        const QString reason = i < m_reasons.size() ? m_reasons.at(i) : QString();
        auto* name = new QTableWidgetItem(m_files.at(i));
        name->setToolTip(m_files.at(i));
        auto* why = new QTableWidgetItem(reason);
        why->setToolTip(reason);
        // setItem hands the item to the table, which deletes it on the next clear().
        m_tblFailedFiles->setItem(i, 0, name);
        m_tblFailedFiles->setItem(i, 1, why);
    }
    adjustRowHeaderWidth(int(m_files.size()));
}

int cxMissingFilesdlg::rowHeaderWidth(int rows)
{
    int digits = 1;
    // Counts decimal digits: 250 goes to 25 and then 2, giving three digits and a width of 38; 0
    // to 9 rows give 18.
    for (int n = rows; n >= 10; n /= 10)
        ++digits;
    return 10 * digits + 8;
}

void cxMissingFilesdlg::adjustRowHeaderWidth(int rows)
{
    m_tblFailedFiles->verticalHeader()->setMinimumWidth(rowHeaderWidth(rows));
}

void cxMissingFilesdlg::onExport()
{
    QStringList lines;
    // One line per file, name and reason separated by a tab.
    for (int i = 0; i < m_files.size(); ++i)
        lines << m_files.at(i) + QLatin1Char('\t') + (i < m_reasons.size() ? m_reasons.at(i) : QString());
    ConvertErrorDlg::exportLines(this, QStringLiteral("loadError.txt"), lines);
}

void cxMissingFilesdlg::changeEvent(QEvent* event)
{
    OmDialogBase::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}
