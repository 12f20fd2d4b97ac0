/*
 * Makes, wires and releases one preview engine and sets the transport buttons on request. create()
 * forwards the engine's signals to this object's own, and release() cuts them. The show methods
 * are not connected here; the caller invokes them.
 */
#include "cxpreviewcontrol.h"

#include "qffpreviewwrapper.h"

#include <QWidget>

CxPreviewControl::CxPreviewControl(QWidget* window, const Transport& transport)
    : QObject(window)
    , m_window(window)
    , m_transport(transport)
{
}

CxPreviewControl::~CxPreviewControl()
{
    // Engine and control are both children of the window, so the engine may already be gone; the
    // QPointer is null then.
    if (m_engine)
        m_engine->disconnect(this);
}

QFFPreviewWrapper* CxPreviewControl::create()
{
    if (m_engine)
        return m_engine;
    m_engine = new QFFPreviewWrapper(m_window);
    QFFPreviewWrapper* e = m_engine;
    connect(e, &QFFPreviewWrapper::previewStarted, this, &CxPreviewControl::started);
    connect(e, &QFFPreviewWrapper::previewPaused, this, &CxPreviewControl::paused);
    connect(e, &QFFPreviewWrapper::previewStopped, this, &CxPreviewControl::stopped);
    connect(e, &QFFPreviewWrapper::progressChanged, this, &CxPreviewControl::progressChanged);
    connect(e, &QFFPreviewWrapper::gotOutputPicture, this, &CxPreviewControl::gotOutputPicture);
    connect(e, &QFFPreviewWrapper::gotOutputOriginal, this, &CxPreviewControl::gotOutputOriginal);
    connect(e, &QFFPreviewWrapper::gotOutputRender, this, &CxPreviewControl::gotOutputRender);
    connect(e, &QFFPreviewWrapper::gotOutputLog, this, &CxPreviewControl::gotOutputLog);
    connect(e, &QFFPreviewWrapper::seekDone, this, &CxPreviewControl::seekDone);
    return e;
}

void CxPreviewControl::release(bool later)
{
    QFFPreviewWrapper* e = m_engine;
    // Cleared before deletion, so engine() is null at once and create() can make a new engine
    // while the old one still waits for deleteLater.
    m_engine = nullptr;
    if (!e)
        return;
    e->disconnect(this);
    if (later)
        e->deleteLater();
    else
        delete e;
}

void CxPreviewControl::showStarted(bool canStep)
{
    if (m_transport.play)
        m_transport.play->hide();
    if (m_transport.pause)
        m_transport.pause->show();
    if (m_transport.stepFrame)
        m_transport.stepFrame->setEnabled(canStep);
    if (m_transport.stop)
        m_transport.stop->setEnabled(true);
}

void CxPreviewControl::showPaused()
{
    if (m_transport.pause)
        m_transport.pause->hide();
    if (m_transport.play)
        m_transport.play->show();
}

void CxPreviewControl::showStopped()
{
    // Stopped shows the same play and pause buttons as paused, but also disables stepping and
    // stopping.
    showPaused();
    if (m_transport.stepFrame)
        m_transport.stepFrame->setEnabled(false);
    if (m_transport.stop)
        m_transport.stop->setEnabled(false);
}
