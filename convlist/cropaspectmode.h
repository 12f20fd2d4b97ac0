#pragma once

// Which proportions the crop rectangle keeps while it is edited.
enum CropAspectMode {
    CropAspectOriginal = 0, // the source frame's
    CropAspectCropArea = 1, // the rectangle's present ones
    CropAspect16x9 = 2,
    CropAspect4x3 = 3
};
