#pragma once

#include "cxfailurelistdlg.h"

// Lists entries that cannot be converted, one row per file with the reason,
// and exports the list as text: the name, a tab and the reason on each line.
class CXVIDEOEDITOR_EXPORT CxFileCannotConvertDlg : public CxFailureListDlg
{
    Q_OBJECT
public:
    explicit CxFileCannotConvertDlg(QWidget* parent);
    ~CxFileCannotConvertDlg() override;

    // A name without a reason gets an empty one.
    void setFileList(const QStringList& names, const QStringList& reasons);

protected:
    QString exportFileName() override;
    void retranslateUi() override;
};
