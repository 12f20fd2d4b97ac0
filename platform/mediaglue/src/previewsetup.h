#pragma once

#include "previewedits.h"

#include <QSize>
#include <QString>

namespace mg {

// Everything a preview session needs from its Init call, copied out of the
// caller's record.
struct PreviewSetup
{
    QString address;
    QString audioAddress; // a separate sound file (title tracks); empty: the source's own
    bool sourcePictures = false;
    QSize sourceHint;
    QSize renderHint;
    QSize videoSize;
    double sectionStart = 0.0; // where the section lies in the file (a CUE track's start)
    double rangeStart = 0.0; // what plays, in seconds from the section start
    double rangeEnd = 0.0; // 0 or less: up to the end of the file
    bool wantVideo = true;
    int videoStream = -1;
    int audioStream = -1; // -1: no sound
    int audioId = 0; // the container's id of that stream
    bool audioIdKnown = false; // the probe listed the stream
    double duration = 0.0;
    PreviewEdits edits;
};

} // namespace mg
