#pragma once

#include "cropaspectmode.h"
#include "cxvideoeditor_global.h"

// How the crop rectangle of an input was chosen. The rectangle itself lives in
// the input record; the editors need these two values to edit it again.
class CXVIDEOEDITOR_EXPORT CxCropHelper
{
public:
    bool keepAspect = true;
    int aspectMode = CropAspectOriginal;
};
