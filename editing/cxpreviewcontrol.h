#pragma once

#include "qffpreviewwrapper.h"

#include <QObject>
#include <QPointer>

class QWidget;

// The preview engine of one editing window and the transport that follows
// its reports. Every window that previews (the two editing panels, the
// segment editor and the preview player) makes its engine here: the engine
// is a child of the window, and its reports reach the window through this
// control's signals, so letting go of the engine silences it in one step.
class CxPreviewControl : public QObject
{
    Q_OBJECT
public:
    // The transport buttons the reports show and hide; any may be missing.
    struct Transport
    {
        QWidget* play = nullptr;
        QWidget* pause = nullptr;
        QWidget* stepFrame = nullptr;
        QWidget* stop = nullptr;
    };

    CxPreviewControl(QWidget* window, const Transport& transport);
    // The engine goes with the window; the control only stops listening.
    ~CxPreviewControl() override;

    QFFPreviewWrapper* engine() const { return m_engine; }
    // The engine, made when there is none yet.
    QFFPreviewWrapper* create();
    // Lets go of the engine without hearing from it again and deletes it:
    // at once, or once the running slot returns (we may be inside one of its
    // own reports). Its destructor stops a run.
    void release(bool later = false);

    // The transport as a report leaves it: playing (Step frame only with
    // video), paused, or stopped.
    void showStarted(bool canStep);
    void showPaused();
    void showStopped();

signals:
    void started();
    void paused();
    void stopped(bool error);
    void progressChanged(int seconds);
    void gotOutputPicture(double t);
    void gotOutputOriginal(double t);
    void gotOutputRender(double t);
    void gotOutputLog(const QString& line);
    void seekDone(void* cookie);

private:
    QWidget* const m_window;
    const Transport m_transport;
    QPointer<QFFPreviewWrapper> m_engine;
};
