#pragma once

#include "cxvideoeditor_global.h"
#include "omdialogbase.h"

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QRadioButton;

// Asks how a DVD is read before it is loaded. Which two modes it offers is
// the product's "DVDLoadingModeType": 1 navigator (1) or parser (2), 2 fast
// (1) or deep (3), 3 navigator (3) or parser (2).
class CXVIDEOEDITOR_EXPORT CxDVDParserModeDlg : public OmDialogBase
{
    Q_OBJECT
public:
    explicit CxDVDParserModeDlg(QWidget* parent);
    ~CxDVDParserModeDlg() override;

    void setLoadingMode(int mode);
    int loadingMode() const;
    bool showAgain() const;

protected slots:
    void onChkBoxHideClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    int m_nKind = 1;
    bool m_bShowAgain = true;
    QLabel* m_pLabelInfo = nullptr;
    QRadioButton* m_pRadNavMode = nullptr;
    QRadioButton* m_pRadParserMode = nullptr;
    QRadioButton* m_pBtnDeepMode = nullptr;
    QRadioButton* m_pBtnFastMode = nullptr;
    QLabel* m_pLabel = nullptr;
    QCheckBox* m_pChkBoxHide = nullptr;
    QDialogButtonBox* m_pButtonBox = nullptr;
};
