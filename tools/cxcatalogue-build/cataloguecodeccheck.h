#pragma once

#include "cataloguerecords.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>

struct AVCodecContext;
struct AVOutputFormat;

// Asks the linked FFmpeg whether it can produce what a profile offers: the
// muxer and every encoder exist, the encoders take the offered sample
// rates, channel counts and pixel format, each encoder opens with every
// size, frame rate and bitrate of the lists, and the muxer writes a header
// for every pairing of the encoders.
class CatalogueCodecCheck
{
public:
    CatalogueCodecCheck();
    ~CatalogueCodecCheck();

    // The problems of one profile; empty when every choice can be produced.
    QStringList check(const CatalogueProfileRecord& profile, const CatalogueProfileChoices& choices);

private:
    CatalogueCodecCheck(const CatalogueCodecCheck&) = delete;
    CatalogueCodecCheck& operator=(const CatalogueCodecCheck&) = delete;

    // An opened encoder, or null with the reason in *error.
    AVCodecContext* openVideo(const QByteArray& encoder, int width, int height, int frameRate,
                              int bitRate, const QByteArray& pixelFormat, bool globalHeader,
                              QString* error);
    AVCodecContext* openAudio(const QByteArray& encoder, int sampleRate, int channels, int bitRate,
                              bool globalHeader, QString* error);
    // The reason an encoder does not open with these settings, or empty;
    // the answers are kept, as profiles share most settings.
    QString videoTrial(const QByteArray& encoder, int width, int height, int frameRate, int bitRate,
                       const QByteArray& pixelFormat);
    QString audioTrial(const QByteArray& encoder, int sampleRate, int channels, int bitRate);
    static QString muxTrial(const AVOutputFormat* muxer, const QList<AVCodecContext*>& encoders);

    QHash<QByteArray, QString> m_trials;
};
