#pragma once

#include <QtCore/qglobal.h>

// The plug-in exports main_entry alone: its classes stay inside it, and the
// tests link the plug-in's objects rather than reaching them through it.
#define TRANSCODER_EXPORT
#define TRANSCODER_ENTRY Q_DECL_EXPORT
