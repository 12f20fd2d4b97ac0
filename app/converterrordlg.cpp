/*
 * Shows the files that failed to convert, with a reason where there is one, and exports the file
 * names as text. setErrorFileList keeps the plain names in m_files for the export and puts the
 * combined lines into a separate model for the view. The static setUpListForm and exportLines work
 * on whatever dialog, widgets and lines they are given, so another list dialog can use them
 * without a ConvertErrorDlg object.
 */
#include "converterrordlg.h"

#include "ommessagebox.h"
#include "ommodalscript.h"
#include "omproductinfo.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSaveFile>
#include <QStringListModel>
#include <QTextStream>
#include <QVBoxLayout>

ConvertErrorDlg::ConvertErrorDlg(QWidget* parent)
    : OmDialogBase(parent)
{
    setObjectName(QStringLiteral("ConvertErrorDlg"));
    m_lblinf = new QLabel(contentFrame());
    m_lblinf->setObjectName(QStringLiteral("lblinf"));
    m_lblinf->setTextFormat(Qt::AutoText);
    m_lblinf->setWordWrap(true);
    m_lblinf->setOpenExternalLinks(false);
    m_convertErrorList = new QListView(contentFrame());
    m_convertErrorList->setObjectName(QStringLiteral("convertErrorList"));
    // QStringListModel items are editable by default, so without this a double click would let the
    // user alter the shown lines.
    m_convertErrorList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Creates both buttons, so it has to run before retranslateUi and the connects, which use
    // them.
    setUpListForm(this, m_lblinf, m_convertErrorList, &m_btnExport, &m_btnOK);
    retranslateUi();
    connect(m_btnOK, &QPushButton::clicked, this, &ConvertErrorDlg::accept);
    connect(m_btnExport, &QPushButton::clicked, this, &ConvertErrorDlg::exportErrorFileList);
    postCreateDerivedDialog(true, false, nullptr);
}

// The new buttons are handed back through the two pointers, which must not be null; the dialog's
// button frame owns them. Their texts are left to the caller.
void ConvertErrorDlg::setUpListForm(OmDialogBase* dialog, QLabel* label, QWidget* list, QPushButton** exportButton,
                                    QPushButton** okButton)
{
    dialog->resize(500, 300);
    dialog->setMinimumSize(500, 300);
    auto* content = new QVBoxLayout(dialog->contentFrame());
    content->addWidget(label);
    content->addWidget(list);
    list->setAccessibleName(tr("Files"));
    auto* buttons = new QHBoxLayout(dialog->buttonFrame());
    buttons->addStretch();
    *exportButton = new QPushButton(dialog->buttonFrame());
    (*exportButton)->setObjectName(QStringLiteral("btnExport"));
    *okButton = new QPushButton(dialog->buttonFrame());
    (*okButton)->setObjectName(QStringLiteral("btnOK"));
    buttons->addWidget(*exportButton);
    buttons->addWidget(*okButton);
    // Enter closes the list; Export is for a click.
    (*exportButton)->setAutoDefault(false);
    (*okButton)->setDefault(true);
}

void ConvertErrorDlg::retranslateUi()
{
    setWindowTitle(tr("Conversion"));
    m_lblinf->setText(tr("Failed to convert the following file(s):"));
    m_btnExport->setText(tr("Export"));
    m_btnOK->setText(tr("OK"));
}

void ConvertErrorDlg::setErrorFileList(const QStringList& files, const QStringList& reasons)
{
    m_files = files;
    QStringList shown;
    for (qsizetype i = 0; i < files.size(); ++i) {
        // Reasons are matched by position, and value() gives an empty string past the end, so the
        // second list may be shorter. Files a.avi and b.avi with the single reason "disk full"
        // show as "a.avi: disk full" and "b.avi".
        const QString reason = reasons.value(i).trimmed();
        shown << (reason.isEmpty() ? files.at(i) : tr("%1: %2").arg(files.at(i), reason));
    }
    auto* model = new QStringListModel(shown, this);
    // The view gets the new model before the old one is deleted, so it never points at a deleted
    // model. setModel does not delete the previous model, hence the explicit delete; on the first
    // call m_model is null and nothing happens.
    m_convertErrorList->setModel(model);
    delete m_model;
    m_model = model;
}

void ConvertErrorDlg::exportErrorFileList()
{
    exportLines(this, QStringLiteral("error.txt"), m_files);
}

bool ConvertErrorDlg::exportLines(QWidget* parent, const QString& defaultName, const QStringList& lines)
{
    QFileDialog chooser(parent, QCoreApplication::translate("ConvertErrorDlg", "Save"), defaultName);
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setFileMode(QFileDialog::AnyFile);
    chooser.selectFile(defaultName);
    if (OmModalScript::isEnabled())
        chooser.setOption(QFileDialog::DontUseNativeDialog);
    // Cancelling returns false without a message; the warning below is for a file that could not
    // be written.
    if (OmModalScript::execDialog(&chooser) != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return false;
    // Written aside and put in place whole, so a failed export leaves an older file intact.
    QSaveFile file(chooser.selectedFiles().constFirst());
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Text);
    if (written) {
        QTextStream out(&file);
        for (const QString& line : lines)
            out << line << '\n';
        // The stream buffers its text, so it is flushed before the status is read and the file
        // committed. Otherwise a late write error would go unseen and the end of the list could be
        // missing.
        out.flush();
        // commit is reached only with a good stream status. Without it QSaveFile discards the
        // temporary file when it is destroyed.
        written = out.status() == QTextStream::Ok && file.commit();
    }
    if (!written)
        OmMessageBox::warning(parent, OmProductInfo::instance()->productName(),
                              QCoreApplication::translate("ConvertErrorDlg", "Failed to export the list."),
                              QMessageBox::Ok, QMessageBox::Ok);
    return written;
}

void ConvertErrorDlg::changeEvent(QEvent* event)
{
    OmDialogBase::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}
