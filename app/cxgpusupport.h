#pragma once

#include "transcoder_global.h"

#include <functional>

// What the application asks the engine about GPU acceleration. The answers
// can be replaced, so that the dialogs that depend on them can be tried on a
// machine whatever its hardware.
class TRANSCODER_EXPORT CxGpuSupport
{
public:
    struct Answers
    {
        bool cudaSystem = false;
        bool atiSystem = false;
        bool atiHardware = false;
    };
    using AnswersFunction = std::function<Answers()>;

    static bool isCUDASystemSupported();
    static bool isATISystemSupported();
    static bool isATIHardwareSupported();
    // An empty function gives the engine's own answers back.
    static void setAnswersFunction(const AnswersFunction& function);

    // Whether the start-up notice about the AMD driver is due: the product
    // shows AMD controls, the user has not turned it off, and the hardware
    // is there without the system's support for it.
    static bool isAtiNoticeDue();
};
