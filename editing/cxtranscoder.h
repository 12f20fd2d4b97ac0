#pragma once

#include "cxvideoeditor_global.h"

#include <QFrame>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QPointer>

class CxVideoModelItem;
class OmVideoViewer;
class QFFConverterWrapper;
class QLabel;
class QStackedWidget;

// Converts one output of one list entry at a time through the engine's
// converter, shows the converter's pictures, keeps the entry's conversion
// state and passes the converter's reports on, with the seconds of the whole
// run. The conversion progress dialog drives it output by output.
class CXVIDEOEDITOR_EXPORT CxTranscoder : public QFrame
{
    Q_OBJECT
public:
    explicit CxTranscoder(QWidget* parent = nullptr);
    ~CxTranscoder() override;

    void setConvertThreadCount(int count);
    // Once per run, before its first output.
    void setTotalConvertLength(double seconds);
    // The entry of the index and the number of the output among its checked
    // outputs; false, with nothing changed, when the index has no entry.
    bool setCurrentItem(const QModelIndex& index, int output);
    void showAudioPriview(bool audio);
    void clearWidget();

    // The current entry, or null when there is none or it has left the list.
    CxVideoModelItem* getm_pCxVMItem() const;
    int getm_nConvertStart() const { return m_nConvertStart; }
    int getm_nConvertLength() const { return m_nConvertLength; }
    int getm_nConvertTotal() const { return m_nConvertTotal; }
    int getm_nConvertFinish() const { return m_nConvertFinish; }

    // The 3D code of an output as the viewer's flags: 1 and 2 side by side, 3
    // and 4 top and bottom, 2 and 4 at half size; anything else is no 3D.
    static void getOutput3DScreenInfo(int code, bool& is3D, bool& topBottom, bool& half);
    // Why the last output failed, as the engine or the start check said it;
    // empty while an output runs and after one that did not fail.
    QString errorText() const { return m_strErrorText; }

public slots:
    void onConvert();
    void onPause();
    void onContinue();
    void onCancel();
    void showPreview(bool show);

signals:
    void convertStarted();
    void convertPaused();
    void convertStopped(bool bError, bool bCanceled);
    void progressChanged(int nProgress);
    void totalProgressChanged(int nProgress);
    void gotOutputLog(const QString& strLog);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void onGotOutputPicture();
    void onConvertStarted();
    void onConvertPaused();
    void onConvertStopped(bool bError, bool bCanceled);
    void onProgressChanged(int nProgress);
    void onConverterLog(const QString& strLog);

private:
    void setUpForm();
    bool isCurrent(const QObject* converter) const;
    void dropConverter();
    // An output that cannot start still ends with a stop report, from the event loop.
    void failStart(const QString& reason);
    void reportStop(bool bError, bool bCanceled);

    QStackedWidget* m_stackedWidget = nullptr;
    OmVideoViewer* m_wdgPreview = nullptr;
    QLabel* m_wdgPreviewBlack = nullptr;

    QPointer<CxVideoModelItem> m_pCxVMItem;
    int m_nOutput = 0;
    QFFConverterWrapper* m_pConverter = nullptr;
    int m_nThreadCount = 1;
    int m_nConvertStart = 0;
    int m_nConvertLength = 0;
    int m_nConvertTotal = 0;
    int m_nConvertFinish = 0;
    bool m_bShowPreview = true;
    // Where the entry sits in the list, to notice when it has gone.
    QPersistentModelIndex m_itemIndex;
    int m_nAttempt = 0;
    QString m_strErrorText;
};
