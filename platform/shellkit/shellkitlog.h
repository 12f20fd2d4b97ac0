#pragma once

#include <QLoggingCategory>

// Problems of the shell: settings, data folder, translations, skins, single instance.
Q_DECLARE_LOGGING_CATEGORY(lcShellkit)
