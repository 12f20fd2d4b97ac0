/*
 * Marks the library's classes for export when building it, else for import.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(CXVIDEOEDITOR_LIBRARY)
#define CXVIDEOEDITOR_EXPORT Q_DECL_EXPORT
#else
#define CXVIDEOEDITOR_EXPORT Q_DECL_IMPORT
#endif
