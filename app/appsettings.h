#pragma once

#include "transcoder_global.h"

#include <QString>

// The application's own preferences over the shell's settings store, and the
// processor rules of a conversion. Every getter passes the key's default.
namespace AppSettings {

TRANSCODER_EXPORT bool isShutDownAfterConvert();
TRANSCODER_EXPORT bool dvdShowModeSel();
TRANSCODER_EXPORT int dvdLoadingMode();
// The product's kind of DVD loading modes ("DVDLoadingModeType", 0 counts as
// 1): 1 navigator (1) or parser (2), 2 fast (1) or deep (3), 3 navigator (3)
// or parser (2).
TRANSCODER_EXPORT int dvdModeType();
// The one rule for the loading mode a DVD is read with: the stored mode when
// the product offers it, else the product's default (1, 3, 3 by type), or
// for a mode of another kind its counterpart; a corrected mode is stored.
TRANSCODER_EXPORT int allowedDvdLoadingMode();

// Processors of the start-up affinity set, replaced once by the product
// parameter "ProcessorsCount" when that is above 0.
TRANSCODER_EXPORT int processorsCount();
TRANSCODER_EXPORT int cpuAffinity();
TRANSCODER_EXPORT void setCpuAffinity(int mask);
// Bit i of a mask stands for the processors of the start-up set whose
// position in it is i modulo 32. Linux keeps affinity per thread, so both
// apply to every thread of the process.
TRANSCODER_EXPORT void applyCpuAffinity(int mask);
TRANSCODER_EXPORT void restoreCpuAffinity();
TRANSCODER_EXPORT int convertThreadCount();

TRANSCODER_EXPORT bool cudaEnabled();
TRANSCODER_EXPORT void setCudaEnabled(bool enabled);
TRANSCODER_EXPORT bool atiEnabled();
TRANSCODER_EXPORT void setAtiEnabled(bool enabled);
TRANSCODER_EXPORT bool atiNoticeAtStartUp();
TRANSCODER_EXPORT void setAtiNoticeAtStartUp(bool show);

TRANSCODER_EXPORT QString lastVideoFilePath();
TRANSCODER_EXPORT void setLastVideoFilePath(const QString& path);
TRANSCODER_EXPORT QString lastVideoFolder();
TRANSCODER_EXPORT void setLastVideoFolder(const QString& path);
TRANSCODER_EXPORT QString lastDVDFolder();
TRANSCODER_EXPORT void setLastDVDFolder(const QString& path);
TRANSCODER_EXPORT QString lastDVDIfoPath();
TRANSCODER_EXPORT void setLastDVDIfoPath(const QString& path);
TRANSCODER_EXPORT QString lastBDFolder();
TRANSCODER_EXPORT void setLastBDFolder(const QString& path);
TRANSCODER_EXPORT void setLastBDPlaylist(const QString& path);

TRANSCODER_EXPORT int videoViewShowMode();
TRANSCODER_EXPORT void setVideoViewShowMode(int mode);

}
