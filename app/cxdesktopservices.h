#pragma once

#include "transcoder_global.h"

#include <QString>

#include <functional>

// What the end of a conversion asks of the desktop: showing a file in the
// file manager and powering the computer off.
class TRANSCODER_EXPORT CxDesktopServices
{
public:
    using PowerOffFunction = std::function<bool()>;
    using FreeBytesFunction = std::function<qint64(const QString& path)>;

    // Asks the login manager for a normal, interactive power-off (the user's
    // other programs may still object). True when the request was accepted.
    static bool powerOff();
    // Replaces what powerOff does; an empty function restores the login manager.
    static void setPowerOffFunction(const PowerOffFunction& function);

    // The bytes free for the user where the path lives, -1 when unknown.
    static qint64 freeBytes(const QString& path);
    // Replaces what freeBytes answers; an empty function restores the system's figure.
    static void setFreeBytesFunction(const FreeBytesFunction& function);

    // The file manager with the file selected, else its folder opened.
    static bool showFileInFolder(const QString& filePath);
};
