#pragma once

#include "mediaglue_global.h"

#include <functional>
#include <memory>

namespace mg {

class AudioFeed;

// Where the preview's sound goes: the system's output device, or a stand-in.
// The session calls it from one thread at a time.
class MEDIAGLUE_EXPORT AudioOut
{
public:
    // 16-bit interleaved samples.
    struct Format
    {
        int sampleRate = 0;
        int channels = 0;
    };

    using Factory = std::function<std::unique_ptr<AudioOut>()>;

    virtual ~AudioOut();

    // Prepares the output for a source of the wanted format; *chosen gets the
    // format the output takes. False when there is nothing to play on.
    virtual bool open(const Format& wanted, Format* chosen) = 0;
    // Starts pulling from feed, which outlives the output's use of it.
    virtual void start(AudioFeed* feed) = 0;
    virtual void suspend() = 0;
    virtual void resume() = 0;
    // Stops pulling; the feed is not used once this returns.
    virtual void stop() = 0;

    // The output for a new preview: the device output unless a factory was set.
    static std::unique_ptr<AudioOut> create();
    // Replaces the device output (tests); an empty factory restores it.
    static void setFactory(Factory factory);
};

} // namespace mg
