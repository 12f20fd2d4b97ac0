#pragma once

#include "omdialogbase.h"
#include "transcoder_global.h"

#include <QStringList>

class QLabel;
class QListView;
class QPushButton;
class QStringListModel;

// Lists the outputs that failed in a conversion run; Export saves the list.
class TRANSCODER_EXPORT ConvertErrorDlg : public OmDialogBase
{
    Q_OBJECT
public:
    explicit ConvertErrorDlg(QWidget* parent = nullptr);

    // The list shows each file with its reason beside it; the export keeps
    // the file names alone.
    void setErrorFileList(const QStringList& files, const QStringList& reasons = QStringList());
    QStringList errorFileList() const { return m_files; }

    // Asks for a file (default name given) and writes one line per entry.
    // False when nothing was written; a failed write is shown to the user.
    static bool exportLines(QWidget* parent, const QString& defaultName, const QStringList& lines);
    // The form both list dialogs share: the text line over the list, then Export and OK.
    static void setUpListForm(OmDialogBase* dialog, QLabel* label, QWidget* list, QPushButton** exportButton,
                              QPushButton** okButton);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void exportErrorFileList();

private:
    void retranslateUi();

    QLabel* m_lblinf = nullptr;
    QListView* m_convertErrorList = nullptr;
    QPushButton* m_btnExport = nullptr;
    QPushButton* m_btnOK = nullptr;
    QStringListModel* m_model = nullptr;
    QStringList m_files;
};
