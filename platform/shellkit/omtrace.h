#pragma once

#include "shellkit_global.h"

#include <QString>

// A plain line log of what the program shows and does at its edges (splash
// lines, windows shown, web addresses, raise requests), written only when
// TRANSCODER_TRACE_FILE names a file. Tests of the whole program read it; it
// also helps when a user reports a start-up problem. Each line is
// "<category>: <text>", appended and flushed at once, from any thread.
class SHELLKIT_EXPORT OmTrace
{
public:
    static bool isEnabled();
    static QString filePath();
    static void write(const QString& category, const QString& text);
};
