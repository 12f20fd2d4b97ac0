#pragma once

#include "cxfailurelistdlg.h"

// Lists the files an add could not take, each with its reason, and exports
// the list as text: the path, a tab and the reason on each line.
class CXVIDEOEDITOR_EXPORT CxAddFileResultDlg : public CxFailureListDlg
{
    Q_OBJECT
public:
    explicit CxAddFileResultDlg(QWidget* parent);
    ~CxAddFileResultDlg() override;

    void setFileList(const QStringList& paths, const QStringList& reasons);

protected:
    QString exportFileName() override;
    void retranslateUi() override;
};
