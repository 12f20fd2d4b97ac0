#pragma once

#include <QByteArray>
#include <QString>

namespace mg {

// The FFmpeg encoder that stands in for a "qtv_" codec name of the profiles,
// or an empty name when there is none.
QByteArray qtvEncoderName(const QByteArray& codecName);

// What a codec name of a profile becomes in this build.
struct EncoderChoice
{
    QByteArray encoder; // FFmpeg encoder name; empty when there is none
    QString error; // why there is none
    QString note; // said in the log when a stand-in is used
    int profile = -1; // encoder profile the name implies
    int gop = -1; // GOP length the name implies (1: intra only)
    long long bitRate = 0; // bit rate the name implies
    QByteArray tag; // FourCC the name implies, unless the parameters give one
};

// Resolves the video or audio codec name of an output. An empty name takes the
// muxer's default codec. Old names of encoders that this build lacks map to
// the nearest one it has (AAC for the old AAC encoders, WMA 2 for WMA Pro up
// to two channels, AAC for AMR in the containers that carry it); a name
// without any encoder here is an error.
EncoderChoice resolveEncoder(const QByteArray& codecName, bool video, const QByteArray& muxerName, int channels);

} // namespace mg
