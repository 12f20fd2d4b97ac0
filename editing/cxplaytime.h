#pragma once

#include "mgclocktext.h"

#include <QString>

#include <cmath>

// Media times as the previews show them.
namespace CxPlayTime {

// Whole seconds of a record's time, 0 for what is not a positive number.
inline int wholeSeconds(double seconds)
{
    return std::isfinite(seconds) && seconds > 0 ? int(seconds) : 0;
}

} // namespace CxPlayTime
