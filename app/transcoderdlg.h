#pragma once

#include "omdialogbase.h"
#include "transcoder_global.h"

#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QStringList>
#include <QTextStream>

class CxTranscoder;
class CxVideoModel;
class OmWaitingBar;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

// Runs one conversion of the list: every checked output of every entry handed
// over, one after the other, through the conversion driver, with current and
// total percentages, elapsed and remaining time, the engine's log, and at the
// end the error list, the completion message, the output folder or the
// shut-down countdown.
class TRANSCODER_EXPORT TranscoderDlg : public OmDialogBase
{
    Q_OBJECT
public:
    explicit TranscoderDlg(QWidget* parent = nullptr);
    ~TranscoderDlg() override;

    void setOutputDir(const QString& dir);
    void setVideoModel(CxVideoModel* model);
    void setTotalLength(int seconds);
    int setConvertList(const QList<QModelIndex>& list);
    void startConvert();

    QStringList errorFileList() const { return m_errorFiles; }
    // Why each of them failed, in the same order.
    QStringList errorReasonList() const { return m_errorReasons; }
    CxTranscoder* transcoder() const { return m_pTranscoder; }

    // "hh:mm:ss" of whole seconds after midnight, so it wraps after a day.
    static QString timeText(double seconds);
    static double remainingSeconds(double total, double converted, double elapsed);
    // "h:m:s" as seconds; anything unreadable is 0.
    static int timeStringToSeconds(const QString& text);

signals:
    void progressChanged(int nProgress);
    void totalProgressChanged(int nProgress);
    // Right before the computer is asked to shut down: save what must survive.
    void aboutToShutDown();

public slots:
    void cmdConvertPause();
    void cmdConvertContinue();
    void cmdConvertStop();
    void onProgressChanged(int nProgress);
    void onItemConvertStarted();
    void onItemConvertPaused();
    void onItemConvertStopped(bool bError, bool bCanceled);
    void onItemProgressChanged(int nProgress);
    void onTotalProgressChanged(int nProgress);
    void showPreview(int state);
    void onMin();
    void onGotOutputLog(const QString& strLog);
    void onConvertCanceled();
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setUpForm();
    void retranslateUi();
    void startCurrentOutput();
    bool takeNextValidEntry();
    void runStart();
    void onConvertFinished(bool bFailed, bool bCanceled);
    bool askStopConvert();
    void openOutputFolder();
    void calcTimes();
    void updateTimeLabels();
    void updateOrderLabel();
    QString currentOutputPath();
    void advanceRun(bool bCanceled);
    void finishRun(bool bFailed, bool bCanceled);

    // The form.
    QLabel* m_lblCreatingFile = nullptr;
    QLabel* m_lblConvertOrder = nullptr;
    QCheckBox* m_chkPreview = nullptr;
    QLabel* m_lblCurrent = nullptr;
    OmWaitingBar* m_waitCurrent = nullptr;
    QProgressBar* m_progressCurrent = nullptr;
    QLabel* m_lblTotal = nullptr;
    OmWaitingBar* m_waitTotal = nullptr;
    QProgressBar* m_progressTotal = nullptr;
    QLabel* m_lblConvertTime = nullptr;
    QLabel* m_lblCurrentLength = nullptr;
    QCheckBox* m_chkShutdown = nullptr;
    QCheckBox* m_chkOpenOutput = nullptr;
    QToolButton* m_btnMin = nullptr;
    QPushButton* m_btnConvertPause = nullptr;
    QPushButton* m_btnConvertContinue = nullptr;
    QPushButton* m_btnConvertStop = nullptr;

    QList<QModelIndex> m_convertList;
    CxTranscoder* m_pTranscoder = nullptr;
    CxVideoModel* m_pVideoModel = nullptr;
    // Persistent, so an entry that leaves the list mid-run is noticed.
    QPersistentModelIndex m_curIndex;
    QElapsedTimer m_clock;
    qint64 m_nRunningMs = 0;

    QString m_strOutputDir;
    QStringList m_errorFiles;
    QStringList m_errorReasons;
    QString m_strLastOutputFile;

    bool m_bUserPaused = false;
    int m_nOpenQuestions = 0;
    bool m_bCompletionPending = false;
    bool m_bPendingCanceled = false;
    bool m_bStartPending = false;

    int m_nOutput = 0;
    int m_nLabelTimer = 0;
    int m_nConvertedSeconds = 0;
    int m_nEntry = 0;
    int m_nEntryCount = 0;

    bool m_bStop = false;
    bool m_bEnginePaused = false;
    bool m_bRunOver = false;

    double m_dTotal = 0;
    double m_dElapsed = 0;
    double m_dConverted = 0;

    QFile m_outputLog;
    bool m_bAnyFailed = false;
    // From an output's start until its stop report.
    bool m_bOutputRunning = false;
    bool m_bTimingLogOpen = false;
    QFile m_timingLog;
    QTextStream m_timingStream;
};
