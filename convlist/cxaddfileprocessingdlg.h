#pragma once

#include "cxvideoeditor_global.h"
#include "omdialogbase.h"

#include <QElapsedTimer>

class OmWaitingBar;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTimer;

// The modal progress of an add: a scanning page while the chosen files are
// counted, then the file being loaded, the result of the last one and a
// progress bar. It never closes itself: Cancel, Escape and the window's close
// request each ask to cancel, and the list closes it when the load has ended.
class CXVIDEOEDITOR_EXPORT CxAddFileProcessingDlg : public OmDialogBase
{
    Q_OBJECT
public:
    explicit CxAddFileProcessingDlg(QWidget* parent);
    ~CxAddFileProcessingDlg() override;

    bool isCanceled() const;
    void setProcessResult(const QString& text);
    void setProgressMaximum(int maximum);
    void setProgressValue(int value);
    void showScanningPage(bool scanning);

signals:
    void userCancelProcess();

public slots:
    void setProcessingFilePath(QString strFilePath);
    void onBtnCancelClicked();
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    void requestCancel();
    void showProcessingFilePath();

    QStackedWidget* m_pStackedWidget = nullptr;
    QWidget* m_pProgressPage = nullptr;
    QWidget* m_pScanningPage = nullptr;
    QLabel* m_pLblProcessFilePath = nullptr;
    QLabel* m_pLblProcessResult = nullptr;
    QProgressBar* m_pLoadProgress = nullptr;
    QLabel* m_pLblInfo = nullptr;
    OmWaitingBar* m_pLblScan = nullptr;
    QProgressBar* m_pProgressBar = nullptr;
    QPushButton* m_pBtnCancel = nullptr;
    bool m_bCanceled = false;
    // The file name is shown at most ten times a second: eliding it for
    // every file of a large add costs the window more than the rest.
    QString m_strProcessingPath;
    QElapsedTimer m_pathShown;
    QTimer* m_pPathTimer = nullptr;
};
