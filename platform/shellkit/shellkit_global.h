/*
 * Exports the classes while the library is built, imports them elsewhere.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(SHELLKIT_LIBRARY)
#define SHELLKIT_EXPORT Q_DECL_EXPORT
#else
#define SHELLKIT_EXPORT Q_DECL_IMPORT
#endif
