#pragma once

#include "cxvideoeditor_global.h"
#include "omdialogbase.h"

class QAbstractButton;
class QCheckBox;
class QDialogButtonBox;
class QLabel;

// Asks whether an existing output file is replaced. exec answers a
// QDialogButtonBox code: Yes or No, YesToAll or NoToAll when the answer is to
// hold for the following files, Cancel, or 0 for Escape.
class CXVIDEOEDITOR_EXPORT CxConvertFileOverwriteDlg : public OmDialogBase
{
    Q_OBJECT
public:
    explicit CxConvertFileOverwriteDlg(QWidget* parent);
    ~CxConvertFileOverwriteDlg() override;

    void setInfoText(const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void onButtonBoxClicked(QAbstractButton* button);

private:
    void retranslateUi();

    QLabel* m_pLabelMessage = nullptr;
    QCheckBox* m_pChkApplyToFollowing = nullptr;
    QDialogButtonBox* m_pButtonBox = nullptr;
};
