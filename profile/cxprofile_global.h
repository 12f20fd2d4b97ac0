/*
 * Exports the library's classes while the library itself is built and imports them everywhere
 * else.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(CXPROFILE_LIBRARY)
#define CXPROFILE_EXPORT Q_DECL_EXPORT
#else
#define CXPROFILE_EXPORT Q_DECL_IMPORT
#endif
