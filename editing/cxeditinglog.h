#pragma once

#include <QLoggingCategory>

// Problems of the preview player and the conversion driver.
Q_DECLARE_LOGGING_CATEGORY(lcCxEditing)
