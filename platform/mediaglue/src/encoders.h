#pragma once

#include <QByteArray>

namespace mg {

// The FFmpeg encoder that stands in for a "qtv_" codec name of the profiles,
// or an empty name when there is none.
QByteArray qtvEncoderName(const QByteArray& codecName);

} // namespace mg
