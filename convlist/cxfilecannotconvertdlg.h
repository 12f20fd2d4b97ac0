#pragma once

#include "cxvideoeditor_global.h"
#include "omdialogbase.h"

#include <QStringList>

class QLabel;
class QPushButton;
class QTableWidget;

// Lists entries that cannot be converted, one row per file with the reason,
// and exports the list as text: the name, a tab and the reason on each line.
class CXVIDEOEDITOR_EXPORT CxFileCannotConvertDlg : public OmDialogBase
{
    Q_OBJECT
public:
    explicit CxFileCannotConvertDlg(QWidget* parent);
    ~CxFileCannotConvertDlg() override;

    void setInfoText(const QString& text);
    // A name without a reason gets an empty one.
    void setFileList(const QStringList& names, const QStringList& reasons);

protected:
    void changeEvent(QEvent* event) override;
    // The file to export to; empty when the user cancelled.
    virtual QString exportFileName();

private slots:
    void onExport();

private:
    void retranslateUi();

    QLabel* m_pLabel = nullptr;
    QTableWidget* m_pTableErrorFiles = nullptr;
    QPushButton* m_pBtnExport = nullptr;
    QPushButton* m_pBtnOK = nullptr;
    QStringList m_names;
    QStringList m_reasons;
};
