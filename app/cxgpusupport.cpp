/*
 * Answers questions about GPU acceleration from one set of flags, taken from an installed
 * replacement function or else from the engine. Nothing is cached, so each query asks again and a
 * replacement takes effect at once.
 */
#include "cxgpusupport.h"

#include "appsettings.h"
#include "mediaglue.h"
#include "omproductinfo.h"

namespace {

CxGpuSupport::AnswersFunction& replacement()
{
    static CxGpuSupport::AnswersFunction function;
    return function;
}

CxGpuSupport::Answers answers()
{
    // An empty std::function tests false, which is how clearing the replacement leads back to the
    // engine.
    if (replacement())
        return replacement()();
    CxGpuSupport::Answers engine;
    engine.cudaSystem = Mediaglue::isCUDASystemSupported();
    engine.atiSystem = Mediaglue::isATISystemSupported();
    engine.atiHardware = Mediaglue::isATIHardwareSupported();
    return engine;
}

} // namespace

bool CxGpuSupport::isCUDASystemSupported()
{
    return answers().cudaSystem;
}

bool CxGpuSupport::isATISystemSupported()
{
    return answers().atiSystem;
}

bool CxGpuSupport::isATIHardwareSupported()
{
    return answers().atiHardware;
}

void CxGpuSupport::setAnswersFunction(const AnswersFunction& function)
{
    replacement() = function;
}

bool CxGpuSupport::isAtiNoticeDue()
{
    if (OmProductInfo::instance()->extendParam(QStringLiteral("showATIControls")).toInt() != 1)
        return false;
    if (!AppSettings::atiNoticeAtStartUp())
        return false;
    // One snapshot, so both flags come from the same set of answers.
    const Answers now = answers();
    return now.atiHardware && !now.atiSystem;
}
