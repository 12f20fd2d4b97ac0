/*
 * Hands out the sound output for a preview, from the factory if one is set, else the Qt device
 * output.
 */
#include "audioout.h"

#include "qtaudioout.h"

#include <mutex>

namespace mg {

namespace {

std::mutex s_factoryMutex;
AudioOut::Factory s_factory;

} // namespace

AudioOut::~AudioOut() = default;

std::unique_ptr<AudioOut> AudioOut::create()
{
    {
        // The factory runs under this lock, so it must not call create or setFactory itself.
        std::lock_guard<std::mutex> lock(s_factoryMutex);
        if (s_factory)
            return s_factory();
    }
    return std::make_unique<QtAudioOut>();
}

void AudioOut::setFactory(Factory factory)
{
    std::lock_guard<std::mutex> lock(s_factoryMutex);
    s_factory = std::move(factory);
}

} // namespace mg
