#pragma once

#include "transcoder_global.h"

// The plug-in's only exported symbol: runs the whole program and returns the
// event loop's exit code, or 0 when the program leaves before it.
extern "C" TRANSCODER_ENTRY int main_entry(int argc, char** argv);
