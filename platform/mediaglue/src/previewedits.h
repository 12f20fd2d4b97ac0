#pragma once

#include "mediaglue_records.h"

#include <QByteArray>

namespace mg {

// The edits a preview shows, copied out of the caller's records: the
// watermark's path is resolved at the copy, so later changes of the caller's
// records never reach a running preview.
struct PreviewEdits
{
    int editFlags = 0;
    CIEffect effect { 0.0, 0.0, 0.0, 0.0, 256, 0 };
    CICrop crop {};
    int zoomMode = 1;
    AVWaterMark watermark {};
    QByteArray watermarkPath;
    AVVideo3D video3D {};
    // Counts the watermark settings given: each one reads the picture file
    // again, so a picture redrawn under the same name shows.
    int watermarkRevision = 0;

    bool effectOn() const { return editFlags & EditEffect; }
    bool cropOn() const { return editFlags & EditCrop; }
    bool watermarkOn() const
    {
        return (editFlags & EditWatermark) && !watermarkPath.isEmpty() && watermark.width > 0 && watermark.height > 0;
    }
    bool stereoOn() const { return (editFlags & Edit3D) && video3D.outputType != 0; }
    int volume() const { return effectOn() ? effect.volume : 256; }
    bool deinterlace() const { return effectOn() && effect.deinterlace != 0; }
};

} // namespace mg
