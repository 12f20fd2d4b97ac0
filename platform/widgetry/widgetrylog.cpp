#include "widgetrylog.h"

// Debug lines only when asked for (QT_LOGGING_RULES="transcoder.widgetry.debug=true").
Q_LOGGING_CATEGORY(lcWidgetry, "transcoder.widgetry", QtInfoMsg)
