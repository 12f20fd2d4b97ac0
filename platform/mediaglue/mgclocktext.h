#pragma once

// Media times as every window and log shows them: "hh:mm:ss" of the whole
// seconds (cut, never rounded up, so 59.6 s reads 00:00:59 everywhere); the
// hours go on past 23, as a long recording is not a time of day. What is not
// a positive number reads 00:00:00.

#include <QLatin1Char>
#include <QString>

#include <cmath>

inline QString mgClockText(double seconds)
{
    const long long whole = std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(seconds) : 0;
    return QStringLiteral("%1:%2:%3")
        .arg(whole / 3600, 2, 10, QLatin1Char('0'))
        .arg(whole / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(whole % 60, 2, 10, QLatin1Char('0'));
}
