#pragma once

#include "shellkit_global.h"

#include <QObject>

class QSocketNotifier;

// Turns SIGINT, SIGTERM and SIGHUP into a Qt signal on the GUI thread, so that
// the program closes its window the ordinary way (with its question and its
// saves) instead of dying mid-write. A second signal of the same kind while
// the first is still being handled ends the process as the default would.
class SHELLKIT_EXPORT OmTerminationWatcher : public QObject
{
    Q_OBJECT
public:
    // Created on the first call; installs the handlers then.
    static OmTerminationWatcher* instance();
    // Gives the three signals their default action back and deletes the watcher.
    static void release();

signals:
    void terminationRequested(int signalNumber);

private:
    OmTerminationWatcher();
    ~OmTerminationWatcher() override;
    void onReadable();
    QSocketNotifier* m_pNotifier = nullptr;
};
