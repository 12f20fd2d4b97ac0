#pragma once

// The audio filter chain of one input: section, volume, and the resampling to
// the output's rate, sample format and channels, written as one libavfilter
// description for FilterGraph. The conversion and the preview build their
// chains here.

#include "geometry.h"
#include "vgraph.h"

#include <QByteArray>
#include <QByteArrayList>

namespace mg {

struct AudioFormat
{
    int sampleRate = 0;
    QByteArray sampleFormat; // FFmpeg name, e.g. "fltp"
    QByteArray channelLayout; // FFmpeg description, e.g. "stereo"
};

QByteArray audioBufferArgs(const AudioFormat& source, Ratio timeBase);

// The samples come out timed from the section's start. With keepInStep, gaps
// are filled with silence and overlaps dropped, so the samples follow their
// times; the first sample is then the section's start.
QByteArray buildAudioChain(double volume, const AudioFormat& target, const Section& section, bool keepInStep);

} // namespace mg
