#include "mgpicturefile.h"

#include "mgregularfile.h"
#include "src/avpointers.h"

#include <QBuffer>
#include <QImageReader>

#include <cstring>

extern "C" {
#include <libavutil/imgutils.h>
}

namespace {

bool isJpeg2000(const QByteArray& bytes)
{
    static const char box[] = { 0, 0, 0, 12, 'j', 'P', ' ', ' ' };
    static const char stream[] = { char(0xFF), char(0x4F), char(0xFF), char(0x51) };
    return bytes.startsWith(QByteArray(box, sizeof box)) || bytes.startsWith(QByteArray(stream, sizeof stream));
}

QImage decodeJpeg2000(const QByteArray& bytes)
{
    using namespace mg;
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_JPEG2000);
    CodecContextPtr context(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!context || avcodec_open2(context.get(), codec, nullptr) < 0)
        return QImage();
    PacketPtr packet = makePacket();
    FramePtr frame = makeFrame();
    if (!packet || !frame || av_new_packet(packet.get(), int(bytes.size())) < 0)
        return QImage();
    std::memcpy(packet->data, bytes.constData(), std::size_t(bytes.size()));
    if (avcodec_send_packet(context.get(), packet.get()) < 0)
        return QImage();
    avcodec_send_packet(context.get(), nullptr);
    if (avcodec_receive_frame(context.get(), frame.get()) < 0 || frame->width <= 0 || frame->height <= 0
        || qint64(frame->width) * frame->height > MgPictureFile::MaxPixels)
        return QImage();
    QImage image(frame->width, frame->height, QImage::Format_RGBA8888);
    if (image.isNull())
        return QImage();
    ScalerPtr scaler(sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                                    frame->height, AV_PIX_FMT_RGBA, SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!scaler)
        return QImage();
    uint8_t* planes[4] = { image.bits(), nullptr, nullptr, nullptr };
    int strides[4] = { int(image.bytesPerLine()), 0, 0, 0 };
    if (sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, planes, strides) != frame->height)
        return QImage();
    return image;
}

} // namespace

QImage MgPictureFile::read(const QString& path, QString* reason)
{
    QByteArray bytes;
    MgRegularFile::Fault fault = MgRegularFile::NoFault;
    if (!MgRegularFile::read(path, MaxFileBytes, &bytes, &fault)) {
        if (reason)
            *reason = MgRegularFile::faultText(fault);
        return QImage();
    }
    QImage image;
    if (isJpeg2000(bytes)) {
        image = decodeJpeg2000(bytes);
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setDecideFormatFromContent(true);
        const QSize size = reader.size();
        // What the header claims decides before a pixel is allocated.
        if (size.isValid() && qint64(size.width()) * size.height() <= MaxPixels)
            image = reader.read();
    }
    if (image.isNull() && reason)
        *reason = QStringLiteral("is not a picture this program can read");
    return image;
}

QStringList MgPictureFile::suffixes()
{
    QStringList list { QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                       QStringLiteral("bmp"), QStringLiteral("gif") };
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    if (formats.contains("tif") || formats.contains("tiff"))
        list << QStringLiteral("tif") << QStringLiteral("tiff");
    if (formats.contains("tga"))
        list << QStringLiteral("tga");
    if (avcodec_find_decoder(AV_CODEC_ID_JPEG2000))
        list << QStringLiteral("jp2") << QStringLiteral("j2k");
    return list;
}
