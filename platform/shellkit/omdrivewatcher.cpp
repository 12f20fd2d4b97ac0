/*
 * Polls the drive table and reports how the set of ready discs differs from the last look. The
 * constructor takes the first look, so discs already present are not announced.
 */
#include "omdrivewatcher.h"

#include "omdrivetable.h"

#include <QTimer>

#include <algorithm>

OmDriveWatcher::OmDriveWatcher(QObject* parent, int intervalMs)
    : QObject(parent)
    , m_pTimer(new QTimer(this))
{
    m_discs = discRoots();
    m_pTimer->setInterval(intervalMs);
    connect(m_pTimer, &QTimer::timeout, this, &OmDriveWatcher::check);
    // With an interval of 0 or less the timer stays stopped and check runs only when called.
    if (intervalMs > 0)
        m_pTimer->start();
}

QSet<QString> OmDriveWatcher::discRoots() const
{
    QSet<QString> roots;
    for (const OmDriveTable::Volume& v : OmDriveTable::current()->volumes())
        if (v.optical && v.discReady)
            roots.insert(v.root);
    return roots;
}

void OmDriveWatcher::check()
{
    const QSet<QString> now = discRoots();
    QStringList gone;
    for (const QString& root : std::as_const(m_discs))
        if (!now.contains(root))
            gone << root;
    const bool arrived = !(now - m_discs).isEmpty();
    // Stored before the signals go out, so a slot that calls check again does not get the same
    // change twice.
    m_discs = now;
    std::sort(gone.begin(), gone.end());
    if (!gone.isEmpty())
        emit discRemoved(gone);
    if (arrived)
        emit deviceArrived();
}
