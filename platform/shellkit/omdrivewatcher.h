#pragma once

#include "shellkit_global.h"

#include <QObject>
#include <QSet>
#include <QStringList>

class QTimer;

// Notices discs leaving their optical drives by looking at the mounted
// volumes (OmDriveTable) every so often: a volume of an optical drive that
// held a disc and is gone, or whose drive reports no disc any more, is a
// removal. Volumes of other drives (USB sticks) are no discs.
class SHELLKIT_EXPORT OmDriveWatcher : public QObject
{
    Q_OBJECT
public:
    explicit OmDriveWatcher(QObject* parent = nullptr, int intervalMs = 1500);

    // Compares the table with the last look now; the timer calls it too.
    void check();

signals:
    // The mount roots whose discs left, without a trailing "/".
    void discRemoved(const QStringList& roots);
    void deviceArrived();

private:
    QSet<QString> discRoots() const;

    QTimer* m_pTimer = nullptr;
    QSet<QString> m_discs;
};
