#pragma once

#include "shellkit_global.h"

#include <QString>
#include <QUrl>

// Web addresses that come from product parameters, settings or a server reply
// go to the desktop's browser only through here: an absolute http or https
// address with a host, at most 2 KiB, without blanks or control characters.
class SHELLKIT_EXPORT OmWebAddress
{
public:
    static constexpr int MaxLength = 2048;

    // The address, or an invalid QUrl when the text is anything else.
    static QUrl validated(const QString& text);
    static bool isAcceptable(const QString& text);
    // Opens a valid address in the browser; with the trace on it is only
    // written to the trace ("url: <address>"). False when refused.
    static bool open(const QString& text);
};
