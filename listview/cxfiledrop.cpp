/*
 * Accepts drags that carry addresses as copies and turns the dropped addresses into local paths.
 */
#include "cxfiledrop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

bool CxFileDrop::acceptDrag(QDropEvent* event)
{
    if (!event->mimeData() || !event->mimeData()->hasUrls())
        return false;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

bool CxFileDrop::takeDrop(QDropEvent* event, QStringList& paths)
{
    const QList<QUrl> urls = event->mimeData() ? event->mimeData()->urls() : QList<QUrl>();
    if (urls.isEmpty())
        return false;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    paths.clear();
    // Addresses that are not local files stay in as empty strings, so paths match the addresses by
    // position until localFiles drops them.
    for (const QUrl& url : urls)
        paths.append(url.toLocalFile());
    return true;
}

QStringList CxFileDrop::localFiles(const QStringList& paths)
{
    QStringList files;
    for (const QString& path : paths)
        if (!path.isEmpty())
            files.append(path);
    return files;
}
