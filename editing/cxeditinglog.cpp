#include "cxeditinglog.h"

// Debug lines only when asked for (QT_LOGGING_RULES="transcoder.editing.debug=true").
Q_LOGGING_CATEGORY(lcCxEditing, "transcoder.editing", QtInfoMsg)
