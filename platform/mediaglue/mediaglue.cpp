/*
 * Answers process-wide questions about the engine and keeps no state of its own. Codec names are
 * first mapped to encoder names by the mg functions and then looked up in libavcodec, so the
 * answers depend on how that library was built. Disc settings and opened discs belong to
 * mg::DiscGuard and mg::BdDiscs, which the last three methods call.
 */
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

qint64 Mediaglue::defaultVideoBitRate(const char* codecName, const char* formatName)
{
    const mg::EncoderChoice choice =
        mg::resolveEncoder(QByteArray(codecName ? codecName : ""), true, QByteArray(formatName ? formatName : ""), 2);
    if (choice.bitRate > 0)
        return choice.bitRate;
    // The context is never opened: allocating it is enough for libavcodec to fill in the encoder's
    // default bit_rate. Without an encoder it stays null, which gives 0 and which
    // avcodec_free_context accepts.
    const AVCodec* codec = choice.encoder.isEmpty() ? nullptr : avcodec_find_encoder_by_name(choice.encoder.constData());
    AVCodecContext* context = codec ? avcodec_alloc_context3(codec) : nullptr;
    const qint64 rate = context ? qint64(context->bit_rate) : 0;
    avcodec_free_context(&context);
    return rate > 0 ? rate : 0;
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
