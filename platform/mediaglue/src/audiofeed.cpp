#include "audiofeed.h"

namespace mg {

AudioFeed::~AudioFeed() = default;

} // namespace mg
