#pragma once

// Frame rates as the profiles store them: thousandths of a frame a second.
// The NTSC rates are stored rounded (23976 for 24000/1001) and are read back
// as their exact fractions; the limit is the encoders' 1,000 fps.

constexpr int MgMaxFrameRatePerMille = 1000 * 1000;

struct MgFrameRate
{
    int num = 0;
    int den = 1;
};

// The exact rate of a stored one; an unreduced perMille/1000 when it is not
// an NTSC rate, and 0/1 for none (0 or less).
inline MgFrameRate mgFrameRateOfPerMille(int perMille)
{
    static const struct
    {
        int perMille;
        MgFrameRate rate;
    } ntsc[] = { { 23976, { 24000, 1001 } },
                 { 29970, { 30000, 1001 } },
                 { 47952, { 48000, 1001 } },
                 { 59940, { 60000, 1001 } },
                 { 119880, { 120000, 1001 } } };
    if (perMille <= 0)
        return MgFrameRate { 0, 1 };
    for (const auto& n : ntsc)
        if (n.perMille == perMille)
            return n.rate;
    return MgFrameRate { perMille, 1000 };
}
