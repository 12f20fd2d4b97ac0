#pragma once

#include "omdialogbase.h"
#include "transcoder_global.h"

#include <QStringList>

class QLabel;
class QPushButton;
class QTableWidget;

// Lists files with the reason each could not be used; Export saves the table.
class TRANSCODER_EXPORT cxMissingFilesdlg : public OmDialogBase
{
    Q_OBJECT
public:
    explicit cxMissingFilesdlg(QWidget* parent = nullptr);

    void setInfoText(const QString& text);
    // Both lists of the same length; row i pairs their entries i.
    void setFileList(const QStringList& files, const QStringList& reasons);
    // Minimum width of the row header for that many rows.
    static int rowHeaderWidth(int rows);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void onExport();

private:
    void retranslateUi();
    void adjustRowHeaderWidth(int rows);

    QLabel* m_lblInfo = nullptr;
    QTableWidget* m_tblFailedFiles = nullptr;
    QPushButton* m_btnExport = nullptr;
    QPushButton* m_btnOK = nullptr;
    QStringList m_files;
    QStringList m_reasons;
};
