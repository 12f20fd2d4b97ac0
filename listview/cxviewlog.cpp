#include "cxviewlog.h"

// Debug lines only when asked for (QT_LOGGING_RULES="transcoder.view.debug=true").
Q_LOGGING_CATEGORY(lcCxView, "transcoder.view", QtInfoMsg)
