#pragma once

#include "mediaglue_global.h"

#include <QImage>
#include <QString>

// Reads the pictures a user picks as a watermark. Only plain files are
// opened, the pixel count is capped, and the formats Qt's plug-ins lack
// (JPEG 2000) are decoded by the media libraries; the editors and the
// conversion read through the same function, so what one accepts the other
// draws.
class MEDIAGLUE_EXPORT MgPictureFile
{
public:
    // No watermark needs more; a larger file is refused before it is decoded.
    static constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;
    static constexpr qint64 MaxPixels = 16384LL * 16384LL;

    // The picture, or a null image and the reason ("is not a regular file",
    // "is not a picture this program can read").
    static QImage read(const QString& path, QString* reason = nullptr);
    // The name patterns the file dialogs offer, each one readable by read().
    static QStringList suffixes();
};
