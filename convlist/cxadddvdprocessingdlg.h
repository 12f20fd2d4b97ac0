#pragma once

#include "cxvideoeditor_global.h"
#include "omdialogbase.h"

class OmWaitingBar;
class QLabel;
class QMovie;
class QProgressBar;
class QPushButton;

// The modal progress of a disc load: the loader's progress text over a busy
// bar, or in the Blu-ray look a tip beside an animation. It never closes
// itself: Cancel, Escape and the window's close request ask the loader to
// stop, and the list closes it when the loader has finished.
class CXVIDEOEDITOR_EXPORT CxAddDVDProcessingDlg : public OmDialogBase
{
    Q_OBJECT
    Q_PROPERTY(QString winMacGif READ winMacGif WRITE setWinMacGif)
public:
    explicit CxAddDVDProcessingDlg(QWidget* parent);
    ~CxAddDVDProcessingDlg() override;

    QString winMacGif() const { return m_winMacGif; }
    void setWinMacGif(const QString& file) { m_winMacGif = file; }
    bool isUserCanceled() const { return m_bCanceled; }

signals:
    void userCanceled();

public slots:
    void setAddDVDProcessingInfo(QString strInfo);
    void setUserCanceled(bool bUserCanceled);
    void reject() override;
    void setBDMode();

private slots:
    void onBtnCancelClicked();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    QLabel* m_pLabelIcon = nullptr;
    QLabel* m_pLabelInfo = nullptr;
    QLabel* m_pLabelBDInfo = nullptr;
    OmWaitingBar* m_pLblScan = nullptr;
    QProgressBar* m_pProgressBar = nullptr;
    QPushButton* m_pBtnCancel = nullptr;
    QMovie* m_pMovie = nullptr;
    QString m_winMacGif;
    bool m_bCanceled = false;
};
