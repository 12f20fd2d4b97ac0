#pragma once

#include "modallog.h"
#include "ommodalscript.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QPointer>
#include <QTimer>

// Answers the next folder chooser that opens outside the modal script (a
// static QFileDialog call) with the given folder.
inline void answerFolderChooser(const QString& folder)
{
    QTimer::singleShot(10, [folder] {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!chooser) {
            answerFolderChooser(folder);
            return;
        }
        chooser->setDirectory(folder);
        chooser->selectFile(folder);
        QMetaObject::invokeMethod(chooser, "accept");
    });
}

// Lets a dialog that closes itself (a progress) run until it does.
using modallog::runUntilClosed;
