#pragma once

#include "omdialogbase.h"
#include "transcoder_global.h"

class QLabel;
class QProgressBar;
class QPushButton;

// Counts down before the computer is shut down after a conversion; accepted
// at 0 or on "Shut Down Now", rejected on Cancel. The caller acts on it.
class TRANSCODER_EXPORT AutoShutDownDlg : public OmDialogBase
{
    Q_OBJECT
public:
    explicit AutoShutDownDlg(QWidget* parent = nullptr);
    ~AutoShutDownDlg() override;

    void setCountdown(int seconds);
    int remainingSeconds() const { return m_nRemaining; }

protected:
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void onBtnOKClicked();
    void onBtnCancelClicked();

private:
    void retranslateUi();
    void updateCountdown();

    QLabel* m_lblShutDownCount = nullptr;
    QLabel* m_lblCounting = nullptr;
    QProgressBar* m_progressCounter = nullptr;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
    int m_nTimerId = 0;
    int m_nRemaining = 0;
};
