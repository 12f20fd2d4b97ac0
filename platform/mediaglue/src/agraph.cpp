/*
 * Writes the libavfilter texts for one audio input: the buffer source's arguments, and the chain
 * that trims, shifts, scales and resamples the sound.
 */
#include "agraph.h"

#include <algorithm>

namespace mg {

namespace {

// Fixed notation with six decimals, so small values do not turn into exponents.
QByteArray seconds(double v)
{
    return QByteArray::number(v, 'f', 6);
}

} // namespace

QByteArray audioBufferArgs(const AudioFormat& source, Ratio timeBase)
{
    // Falls back to one tick per sample; the max avoids a zero denominator.
    const Ratio tb = timeBase.isValid() ? timeBase : Ratio { 1, std::max(source.sampleRate, 1) };
    return "time_base=" + QByteArray::number(tb.num) + '/' + QByteArray::number(tb.den)
           + ":sample_rate=" + QByteArray::number(source.sampleRate) + ":sample_fmt=" + source.sampleFormat
           + ":channel_layout=" + source.channelLayout;
}

QByteArray buildAudioChain(double volume, const AudioFormat& target, const Section& section, bool keepInStep)
{
    QByteArrayList filters;
    // A negative end means open. The trim comes before the shift because its limits are source
    // times: for 10 to 15, asetpts then moves 10 to 0.
    if (section.start > 0 || section.end >= 0) {
        QByteArray trim = "atrim=start=" + seconds(std::max(section.start, 0.0));
        if (section.end >= 0)
            trim += ":end=" + seconds(section.end);
        filters << trim;
    }
    if (section.start > 0)
        filters << "asetpts=PTS-" + seconds(section.start) + "/TB";
    if (volume != 1.0)
        filters << "volume=" + seconds(std::max(volume, 0.0)) + ":precision=float";
    QByteArray resample = "aresample=" + QByteArray::number(target.sampleRate);
    if (keepInStep)
        resample += ":async=1:min_hard_comp=0.100000:first_pts=0";
    filters << resample;
    filters << "aformat=sample_fmts=" + target.sampleFormat + ":sample_rates=" + QByteArray::number(target.sampleRate)
                   + ":channel_layouts=" + target.channelLayout;
    return "[in]" + filters.join(',') + "[out]";
}

} // namespace mg
