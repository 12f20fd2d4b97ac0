#pragma once

#include "mediaglue_global.h"
#include "mediaglue_records.h"
#include "mgaddress.h"
#include "qffconverterwrapper.h"
#include "qffpreviewwrapper.h"

#include <QString>

// Process-wide queries of the media engine.
class MEDIAGLUE_EXPORT Mediaglue
{
public:
    // No GPU encoders are used by this engine: all three answer false.
    static bool isCUDASystemSupported();
    static bool isATISystemSupported();
    static bool isATIHardwareSupported();

    // Whether a "qtv_" video codec of the profiles has an encoder in this build.
    static bool isCPVideoCodecExist(const char* codecName);
    static bool isCPVideoCodecExist(const QString& codecName);

    // The video bit rate in bits per second the engine encodes at when a
    // profile leaves it on "Auto": what the codec name implies, else the
    // encoder's own default; 0 when the encoder aims at a quality instead.
    static qint64 defaultVideoBitRate(const char* codecName, const char* formatName);

    // Releases what the engine keeps between calls; there are no plug-ins to unload.
    static void unLoadSEPlugin();

    // The program that reads the structures of discs before this process
    // opens them; empty for the one installed beside the program.
    static void setDiscReaderProgram(const QString& path);
    static QString discReaderProgram();
};
