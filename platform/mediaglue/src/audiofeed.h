#pragma once

#include "mediaglue_global.h"

#include <QtGlobal>

namespace mg {

// What an audio output pulls its samples from. Called on the output's thread.
class MEDIAGLUE_EXPORT AudioFeed
{
public:
    virtual ~AudioFeed();

    // Up to max bytes of samples into data; latencyBytes is what the output
    // holds already and has not played yet. Answers the bytes given: 0 when
    // none are ready yet, -1 when the sound has ended.
    virtual qint64 readAudio(char* data, qint64 max, qint64 latencyBytes) = 0;
    // The output cannot play: the pictures go on by themselves.
    virtual void audioFailed() = 0;
};

} // namespace mg
