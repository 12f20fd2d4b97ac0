#include "cxvideoeditor_global.h"

// Placeholder until the list classes land: a shared library needs one unit.
CXVIDEOEDITOR_EXPORT const char* cxVideoEditorVersion()
{
    return "0.1.0";
}
