#pragma once

#include "mediaglue_global.h"

// The media libraries behind the engine are loaded on first use, not with
// the program: opening them and their dependencies costs a noticeable part
// of the start. Every call into them waits until they are loaded.
class MEDIAGLUE_EXPORT MgEngineLibraries
{
public:
    // Starts loading them on a thread of their own; calls made meanwhile wait.
    static void loadInBackground();
    // Loads them now unless done already; false when they cannot be loaded.
    static bool load();
    static bool isLoaded();
};
