#pragma once

#include <QLoggingCategory>

// The list view's own traces, such as the column layout it saves and restores.
Q_DECLARE_LOGGING_CATEGORY(lcCxView)
