#pragma once

#include "cxvideoeditor_global.h"
#include "omdialogbase.h"

class QIcon;
class QLabel;
class QPushButton;

// Tells that a Blu-ray could not be loaded, with three hints; "Contact Us"
// accepts, and the caller then opens the product's support address.
class CXVIDEOEDITOR_EXPORT brellMessageBox : public OmDialogBase
{
    Q_OBJECT
public:
    explicit brellMessageBox(QWidget* parent);
    ~brellMessageBox() override;

    void setIcon(const QIcon& icon);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    QLabel* m_pLblIcon = nullptr;
    QLabel* m_pLblTitle = nullptr;
    QLabel* m_pLblInfo1 = nullptr;
    QLabel* m_pLblInfo2 = nullptr;
    QLabel* m_pLblInfo3 = nullptr;
    QPushButton* m_pBtnOK = nullptr;
    QPushButton* m_pBtnCancel = nullptr;
};
