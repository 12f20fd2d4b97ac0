#include "transcoderlog.h"

// Debug lines only when asked for (QT_LOGGING_RULES="transcoder.app.debug=true").
Q_LOGGING_CATEGORY(lcTranscoder, "transcoder.app", QtInfoMsg)
