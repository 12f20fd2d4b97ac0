#pragma once

#include <QLoggingCategory>

// Problems with the catalogue, the profile files and the input filters.
Q_DECLARE_LOGGING_CATEGORY(lcCxProfile)
