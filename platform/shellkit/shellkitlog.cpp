#include "shellkitlog.h"

// Debug lines only when asked for (QT_LOGGING_RULES="transcoder.shellkit.debug=true").
Q_LOGGING_CATEGORY(lcShellkit, "transcoder.shellkit", QtInfoMsg)
