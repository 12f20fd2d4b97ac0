#pragma once

#include <QLoggingCategory>

// Problems of the program: the catalogue, output folders, the conversion log, power-off.
Q_DECLARE_LOGGING_CATEGORY(lcTranscoder)
