#pragma once

#include <QLatin1Char>
#include <QString>

#include <cmath>

// Media times as the previews show them.
namespace CxPlayTime {

// Whole seconds of a record's time, 0 for what is not a positive number.
inline int wholeSeconds(double seconds)
{
    return std::isfinite(seconds) && seconds > 0 ? int(seconds) : 0;
}

// "hh:mm:ss"; hours go on past 23, a long recording is not a time of day.
inline QString clockText(int seconds)
{
    seconds = seconds > 0 ? seconds : 0;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace CxPlayTime
