#include "encoders.h"

namespace mg {

QByteArray qtvEncoderName(const QByteArray& codecName)
{
    static const char* const ProRes[] = {"qtv_prores_proxy", "qtv_prores_lt", "qtv_prores_standard",
                                         "qtv_prores_hq", "qtv_prores_4444"};
    for (const char* name : ProRes)
        if (codecName == name)
            return QByteArrayLiteral("prores_ks");
    if (codecName.startsWith("qtv_dv"))
        return QByteArrayLiteral("dvvideo");
    // The MPEG-2 families share one encoder with their own GOP and rate settings.
    if (codecName.startsWith("qtv_hdv_") || codecName.startsWith("qtv_xdcam_") || codecName.startsWith("qtv_imx_"))
        return QByteArrayLiteral("mpeg2video");
    return QByteArray();
}

} // namespace mg
