#pragma once

#include "mediaglue_global.h"

#include <QByteArray>
#include <QString>

// Files the user names (profile files, sheets, pictures) are read only when
// they are plain files: a FIFO or a device would block the reader or never
// end. The open does not wait, and the check is made on what was opened.
class MEDIAGLUE_EXPORT MgRegularFile
{
public:
    enum Fault {
        NoFault,
        Missing,
        NotRegular, // a folder, FIFO, socket or device
        TooLarge,
        Unreadable
    };

    // Whether path, links followed, is a plain file; never opens it.
    static bool isRegular(const QString& path);
    // The whole file, at most maxBytes; false with the fault otherwise.
    static bool read(const QString& path, qint64 maxBytes, QByteArray* bytes, Fault* fault = nullptr);
    // The fault in words, for logs and messages: "is not a regular file".
    static QString faultText(Fault fault);
};
