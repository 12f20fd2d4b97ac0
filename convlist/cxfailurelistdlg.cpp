/*
 * Builds a form of label, two-column table and button row, and keeps the two lists it was given
 * beside the table. Derived dialogs supply the texts and the export path, and call showList() to
 * fill both the table and the kept lists. Export then runs from onExport() through
 * exportFileName() to writeList(), which reads the kept lists and not the table cells.
 */
#include "cxfailurelistdlg.h"

#include "ommessagebox.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QSpacerItem>
#include <QTableWidget>
#include <QTextStream>
#include <QVBoxLayout>

// No label or button text is set here: retranslateUi() is virtual and a call from this constructor
// would not reach the derived class, so the derived constructor has to make it.
CxFailureListDlg::CxFailureListDlg(QWidget* parent, const QString& labelName, const QString& tableName)
    : OmDialogBase(parent)
{
    auto* contentLayout = new QVBoxLayout(contentFrame());
    contentLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_pInfo = new QLabel(contentFrame());
    m_pInfo->setObjectName(labelName);
    contentLayout->addWidget(m_pInfo);
    m_pTable = new QTableWidget(contentFrame());
    m_pTable->setObjectName(tableName);
    contentLayout->addWidget(m_pTable);
    m_pTable->setAccessibleName(tr("Files"));

    buttonFrame()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* buttonLayout = new QVBoxLayout(buttonFrame());
    buttonLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("horizontalLayout"));
    buttonLayout->addLayout(row);
    // The expanding spacer takes the free width and so keeps both buttons at the right edge.
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pBtnExport = new QPushButton(buttonFrame());
    m_pBtnExport->setObjectName(QStringLiteral("btnExport"));
    row->addWidget(m_pBtnExport);
    m_pBtnOK = new QPushButton(buttonFrame());
    m_pBtnOK->setObjectName(QStringLiteral("btnOK"));
    row->addWidget(m_pBtnOK);
    // Enter closes the list; Export is for a click.
    m_pBtnExport->setAutoDefault(false);
    m_pBtnOK->setDefault(true);
    connect(m_pBtnOK, &QPushButton::clicked, this, &CxFailureListDlg::accept);
    connect(m_pBtnExport, &QPushButton::clicked, this, &CxFailureListDlg::onExport);
}

CxFailureListDlg::~CxFailureListDlg() = default;

void CxFailureListDlg::setInfoText(const QString& text)
{
    m_pInfo->setText(text);
}

void CxFailureListDlg::showList(const QStringList& names, const QStringList& reasons, const QString& nameHeader,
                                const QString& reasonHeader)
{
    m_names = names;
    m_reasons = reasons;
    // Rows and columns have to exist before widths, header labels and cells are set. On a second
    // call this also drops surplus rows, and setItem() replaces the cells that remain.
    m_pTable->setRowCount(int(names.size()));
    m_pTable->setColumnCount(2);
    m_pTable->setColumnWidth(0, 200);
    m_pTable->setHorizontalHeaderLabels({ nameHeader, reasonHeader });
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < names.size(); ++i) {
        auto* nameCell = new QTableWidgetItem(names.at(i));
        nameCell->setToolTip(names.at(i));
        m_pTable->setItem(i, 0, nameCell);
        // value() gives an empty string past the end: with three names and two reasons, row 2
        // shows an empty reason. Surplus reasons are ignored.
        const QString reason = reasons.value(i);
        auto* reasonCell = new QTableWidgetItem(reason);
        reasonCell->setToolTip(reason);
        m_pTable->setItem(i, 1, reasonCell);
    }
}

bool CxFailureListDlg::writeList(const QString& path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    for (int i = 0; i < m_names.size(); ++i)
        out << m_names.at(i) << '\t' << m_reasons.value(i) << '\n';
    // The stream buffers its text, so it must reach the file before the status is read and the
    // file is committed.
    out.flush();
    // After a stream error commit() is not called, and QSaveFile then drops its temporary file and
    // leaves the target as it was.
    return out.status() == QTextStream::Ok && file.commit();
}

void CxFailureListDlg::onExport()
{
    const QString path = exportFileName();
    // An empty path means the user cancelled, so nothing is written and no warning appears.
    if (path.isEmpty() || writeList(path))
        return;
    OmMessageBox::warning(this, tr("Save"), tr("Failed to save the file \"%1\".").arg(path));
}

void CxFailureListDlg::changeEvent(QEvent* event)
{
    // Qt sends LanguageChange when a translator is installed or removed, which is when the texts
    // have to be set again.
    OmDialogBase::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

QLabel* CxFailureListDlg::infoLabel() const
{
    return m_pInfo;
}

QTableWidget* CxFailureListDlg::table() const
{
    return m_pTable;
}

QPushButton* CxFailureListDlg::exportButton() const
{
    return m_pBtnExport;
}

QPushButton* CxFailureListDlg::okButton() const
{
    return m_pBtnOK;
}
