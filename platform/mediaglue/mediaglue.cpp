#include "mediaglue.h"

#include "src/bd_info.h"
#include "src/discguard.h"

#include "encoders.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

bool Mediaglue::isCUDASystemSupported()
{
    return false;
}

bool Mediaglue::isATISystemSupported()
{
    return false;
}

bool Mediaglue::isATIHardwareSupported()
{
    return false;
}

bool Mediaglue::isCPVideoCodecExist(const char* codecName)
{
    if (!codecName)
        return false;
    const QByteArray encoder = mg::qtvEncoderName(QByteArray(codecName));
    return !encoder.isEmpty() && avcodec_find_encoder_by_name(encoder.constData()) != nullptr;
}

bool Mediaglue::isCPVideoCodecExist(const QString& codecName)
{
    return isCPVideoCodecExist(codecName.toUtf8().constData());
}

void Mediaglue::setDiscReaderProgram(const QString& path)
{
    mg::DiscGuard::setReaderProgram(path);
}

QString Mediaglue::discReaderProgram()
{
    return mg::DiscGuard::readerProgram();
}

void Mediaglue::unLoadSEPlugin()
{
    // The only thing kept between calls: opened Blu-ray discs.
    mg::BdDiscs::reset();
}
