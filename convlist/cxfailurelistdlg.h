#pragma once

#include "cxvideoeditor_global.h"
#include "omdialogbase.h"

#include <QStringList>

class QLabel;
class QPushButton;
class QTableWidget;

// The form the list dialogs share: an information text above a table of
// names, each with its reason, then Export and OK. The export writes the list
// the dialog was given as text: the name, a tab and the reason on each line,
// to the file the dialog asks for, and warns when it cannot.
class CXVIDEOEDITOR_EXPORT CxFailureListDlg : public OmDialogBase
{
    Q_OBJECT
public:
    ~CxFailureListDlg() override;

    void setInfoText(const QString& text);

public slots:
    void onExport();

protected:
    // The two names are the object names the skins know the label and the table by.
    CxFailureListDlg(QWidget* parent, const QString& labelName, const QString& tableName);

    // Fills the table under the two headers and keeps the lists for the
    // export; a name without a reason gets an empty one.
    void showList(const QStringList& names, const QStringList& reasons, const QString& nameHeader,
                  const QString& reasonHeader);
    // Writes the kept lists, aside and then swapped in, so that a failed write
    // leaves no half list and keeps a file that was there; false on failure.
    bool writeList(const QString& path) const;

    QLabel* infoLabel() const;
    QTableWidget* table() const;
    QPushButton* exportButton() const;
    QPushButton* okButton() const;

    // The file to export to; empty when the user cancelled.
    virtual QString exportFileName() = 0;
    // Sets the dialog's texts in the current language.
    virtual void retranslateUi() = 0;
    void changeEvent(QEvent* event) override;

private:
    QLabel* m_pInfo = nullptr;
    QTableWidget* m_pTable = nullptr;
    QPushButton* m_pBtnExport = nullptr;
    QPushButton* m_pBtnOK = nullptr;
    QStringList m_names;
    QStringList m_reasons;
};
