#pragma once

#include "avpointers.h"
#include "extraparams.h"
#include "geometry.h"
#include "outputfile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

struct AVCodec;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVDictionary;
struct AVOutputFormat;
struct AVPacket;
struct AVStream;

namespace mg {

class LogSink;

// The output file of a conversion: muxer, encoders and streams. The file is
// written under a temporary name beside the target and takes the target's
// name only when it is complete; until then an existing target stays as it
// was. Nothing but that one file is ever opened.
class OutputWriter
{
public:
    struct VideoSettings
    {
        QByteArray encoder;
        int width = 0; // rounded down to what the pixel format allows
        int height = 0;
        QByteArray pixelFormat; // wanted; empty: the encoder's usual one
        Ratio frameRate;
        Ratio timeBase; // invalid: a frame of the rate
        Ratio sampleAspect;
        long long bitRate = 0;
        int gop = -1;
        int bFrames = -1;
        double quality = -1;
        int profile = -1;
        QByteArray tag;
        int threads = 1;
    };
    struct AudioSettings
    {
        QByteArray encoder;
        int sampleRate = 0;
        int channels = 0;
        long long bitRate = 0;
        double quality = -1;
        QByteArray tag;
        int threads = 1;
    };

    OutputWriter() = default;
    ~OutputWriter(); // removes an unfinished file
    OutputWriter(const OutputWriter&) = delete;
    OutputWriter& operator=(const OutputWriter&) = delete;

    // The muxer's name for a format name, or for the target's extension when the
    // name is empty or unknown; empty when there is none.
    static QByteArray muxerFor(const QString& target, const QByteArray& formatName);

    // The muxer from its name, or from the target's extension when the name is
    // empty or unknown; then the temporary file beside the target.
    bool open(const QString& target, const QByteArray& formatName, const std::atomic<bool>* cancel, LogSink* log,
              QString* error);
    QByteArray muxerName() const;

    // The pixel format an encoder gets: the wanted one when it takes it, else
    // its own 4:2:0 format, else the first it lists.
    static QByteArray choosePixelFormat(const QByteArray& encoder, const QByteArray& wanted);

    bool addVideo(VideoSettings settings, const QList<ExtraOption>& options, QList<ExtraOption>* left,
                  QStringList* notes, QString* error);
    bool addAudio(const AudioSettings& settings, const QList<ExtraOption>& options, QList<ExtraOption>* left,
                  QStringList* notes, QString* error);
    bool writeHeader(const QList<ExtraOption>& muxerOptions, bool hasGifLoop, int gifLoop, QStringList* notes,
                     QString* error);

    AVCodecContext* videoEncoder() const { return m_video.get(); }
    AVCodecContext* audioEncoder() const { return m_audio.get(); }
    QByteArray videoPixelFormat() const;
    QByteArray audioSampleFormat() const;
    QByteArray audioChannelLayout() const;
    // Samples per audio frame the encoder needs; 0 when it takes any number.
    int audioFrameSize() const;

    // Encodes and writes one frame (its pts in the encoder's time base); a null
    // frame drains the encoder.
    bool writeVideo(const AVFrame* frame, QString* error);
    bool writeAudio(const AVFrame* frame, QString* error);

    // Trailer, close, and the temporary file becomes the target.
    bool finish(QString* error);
    // Closes and removes the temporary file.
    void abandon();

    long long videoFrames() const { return m_videoFrames; }
    long long audioBytes() const { return m_audioBytes; }

private:
    bool openEncoder(CodecContextPtr* context, const AVCodec* codec, const std::function<void(AVCodecContext*)>& setUp,
                     const QList<ExtraOption>& options, QList<ExtraOption>* left, QStringList* notes, QString* error);
    bool encode(AVCodecContext* encoder, AVStream* stream, const AVFrame* frame, QString* error);
    bool fail(QString* error, const QString& what, int code);
    bool setTag(AVStream* stream, const QByteArray& tag, QStringList* notes);
    static int openOwn(AVFormatContext* s, AVIOContext** pb, const char* url, int flags, AVDictionary** options);
    static int closeOwn(AVFormatContext* s, AVIOContext* pb);

    AVFormatContext* m_format = nullptr;
    CodecContextPtr m_video;
    CodecContextPtr m_audio;
    AVStream* m_videoStream = nullptr;
    AVStream* m_audioStream = nullptr;
    PacketPtr m_packet;
    LogSink* m_log = nullptr;
    const std::atomic<bool>* m_cancel = nullptr;
    QString m_target;
    OutputFile m_file;
    QString m_temporary;
    QByteArray m_url;
    bool m_headerWritten = false;
    long long m_videoFrames = 0;
    long long m_audioBytes = 0;
};

} // namespace mg
