#include "cxlistlog.h"

// Debug lines only when asked for (QT_LOGGING_RULES="transcoder.list.debug=true").
Q_LOGGING_CATEGORY(lcCxList, "transcoder.list", QtInfoMsg)
