/*
 * Turns a picture file into a QImage, trying Qt's readers first and libavcodec where they fail.
 * The bytes are loaded once through MgRegularFile, and each decoder works on that copy, so the
 * file is not opened again. JPEG 2000 is recognised by content and goes straight to decodeWith;
 * TGA and TIFF get there by suffix, after Qt has returned no image. Both routes hold to MaxPixels,
 * and suffixes() has to stay in step with the routes read() takes.
 */
#include "mgpicturefile.h"

#include "mgregularfile.h"
#include "src/avpointers.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

#include <cstring>

namespace {

// The lengths are passed explicitly because one pattern starts with zero bytes and neither ends in
// a terminator.
bool isJpeg2000(const QByteArray& bytes)
{
    static const char box[] = { 0, 0, 0, 12, 'j', 'P', ' ', ' ' };
    static const char stream[] = { char(0xFF), char(0x4F), char(0xFF), char(0x51) };
    return bytes.startsWith(QByteArray(box, sizeof box)) || bytes.startsWith(QByteArray(stream, sizeof stream));
}

// The media libraries' still-picture decoder, for what Qt's readers lack
// (JPEG 2000 always, run-length TGA and some TIFF layouts).
QImage decodeWith(AVCodecID id, const QByteArray& bytes)
{
    using namespace mg;
    const AVCodec* codec = avcodec_find_decoder(id);
    CodecContextPtr context(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (context)
        context->max_pixels = MgPictureFile::MaxPixels; // checked before the decoder allocates
    if (!context || avcodec_open2(context.get(), codec, nullptr) < 0)
        return QImage();
    PacketPtr packet = makePacket();
    FramePtr frame = makeFrame();
    if (!packet || !frame || av_new_packet(packet.get(), int(bytes.size())) < 0)
        return QImage();
    // The data is copied into a packet of its own because the decoders may read a little past the
    // end, and av_new_packet adds the padding for that. MaxFileBytes keeps the size well within an
    // int.
    std::memcpy(packet->data, bytes.constData(), std::size_t(bytes.size()));
    if (avcodec_send_packet(context.get(), packet.get()) < 0)
        return QImage();
    // The null packet marks the end of input, so a decoder that holds frames back hands over the
    // single picture now.
    avcodec_send_packet(context.get(), nullptr);
    if (avcodec_receive_frame(context.get(), frame.get()) < 0 || frame->width <= 0 || frame->height <= 0
        || qint64(frame->width) * frame->height > MgPictureFile::MaxPixels)
        return QImage();
    // swscale writes in whole vectors: into a padded frame, then row by row.
    FramePtr rgba = makeFrame();
    if (!rgba)
        return QImage();
    // av_frame_get_buffer works out the size from these three fields, so they must be set before
    // it is called.
    rgba->format = AV_PIX_FMT_RGBA;
    rgba->width = frame->width;
    rgba->height = frame->height;
    if (av_frame_get_buffer(rgba.get(), 64) < 0)
        return QImage();
    ScalerPtr scaler(sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                                    frame->height, AV_PIX_FMT_RGBA, SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!scaler
        || sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, rgba->data, rgba->linesize)
               != frame->height)
        return QImage();
    QImage image(frame->width, frame->height, QImage::Format_RGBA8888);
    if (image.isNull())
        return QImage();
    // Rows are copied one at a time because linesize may include padding: a picture 10 pixels wide
    // has 40 bytes a row, while the frame's rows lie at least 64 apart.
    for (int y = 0; y < frame->height; ++y)
        std::memcpy(image.scanLine(y), rgba->data[0] + std::ptrdiff_t(y) * rgba->linesize[0],
                    std::size_t(frame->width) * 4);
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
        image = decodeWith(AV_CODEC_ID_JPEG2000, bytes);
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, QFileInfo(path).suffix().toLower().toLatin1());
        // The content chooses Qt's reader, so a PNG named ".jpg" still opens.
        reader.setDecideFormatFromContent(true);
        // A reader that cannot tell the size in advance gives an invalid one, and the picture is
        // then not read through Qt at all. The product is taken in 64 bits, as 65536 x 65536 would
        // overflow an int.
        const QSize size = reader.size();
        // What the header claims decides before a pixel is allocated.
        if (size.isValid() && qint64(size.width()) * size.height() <= MaxPixels)
            image = reader.read();
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (image.isNull() && suffix == QLatin1String("tga"))
            image = decodeWith(AV_CODEC_ID_TARGA, bytes);
        else if (image.isNull() && (suffix == QLatin1String("tif") || suffix == QLatin1String("tiff")))
            image = decodeWith(AV_CODEC_ID_TIFF, bytes);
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
    if (formats.contains("tif") || avcodec_find_decoder(AV_CODEC_ID_TIFF))
        list << QStringLiteral("tif") << QStringLiteral("tiff");
    if (formats.contains("tga") || avcodec_find_decoder(AV_CODEC_ID_TARGA))
        list << QStringLiteral("tga");
    // Only libavcodec counts here, because read() never passes JPEG 2000 to Qt.
    if (avcodec_find_decoder(AV_CODEC_ID_JPEG2000))
        list << QStringLiteral("jp2") << QStringLiteral("j2k");
    return list;
}
