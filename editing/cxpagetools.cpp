/*
 * Turns a crop aspect mode into one viewer call: source and crop sizes go to the ByLogic setter,
 * the fixed ratios to the ByView setter.
 */
#include "cxpagetools.h"

#include "cxcrophelper.h"
#include "omvideooperationviewer.h"

void CxPageTools::applyKeepAspect(OmVideoOperationViewer* viewer, bool keep, int mode, QSize source, QSize crop,
                                  bool init)
{
    switch (mode) {
    case CropAspectOriginal:
        viewer->setFocusZoneKeepAspectRatioByLogic(keep, source.width(), source.height(), init);
        break;
    case CropAspectCropArea:
        viewer->setFocusZoneKeepAspectRatioByLogic(keep, crop.width(), crop.height(), init);
        break;
    case CropAspect16x9:
        viewer->setFocusZoneKeepAspectRatioByView(keep, 16, 9, init);
        break;
    case CropAspect4x3:
        viewer->setFocusZoneKeepAspectRatioByView(keep, 4, 3, init);
        break;
    // No call is made, so keep and init have no effect either.
    default:
        break;
    }
}
