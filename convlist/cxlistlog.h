#pragma once

#include <QLoggingCategory>

// Problems of the conversion list: snapshots, watermark pictures.
Q_DECLARE_LOGGING_CATEGORY(lcCxList)
