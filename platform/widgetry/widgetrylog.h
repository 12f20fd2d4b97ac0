#pragma once

#include <QLoggingCategory>

// Problems of the custom widgets, such as a picture they cannot read.
Q_DECLARE_LOGGING_CATEGORY(lcWidgetry)
