#pragma once

#include "geometry.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct AVCodecContext;
struct AVFormatContext;

namespace mg {

// One encoder or muxer option of the extra parameters that passed the allow-list.
struct ExtraOption
{
    enum Target { AnyStream,
                  Video,
                  Audio };
    QByteArray name;
    QByteArray value;
    Target target = AnyStream;
};

// The extra engine parameters of an output, read as command-line options.
// Only the options below and an allow-list of encoder and muxer options are
// taken; nothing is ever handed to a shell, and options that name files to
// read or write (pass logs, filters, inputs, preset paths) are refused.
struct ExtraParams
{
    QByteArray format; // -f
    int width = 0; // -s
    int height = 0;
    Ratio frameRate; // -r
    long long videoBitRate = -1; // -b, -b:v, -vb
    long long audioBitRate = -1; // -ab, -b:a
    int sampleRate = 0; // -ar
    int channels = 0; // -ac
    Ratio aspect; // -aspect
    QByteArray videoCodec; // -vcodec, -c:v
    QByteArray audioCodec; // -acodec, -c:a
    QByteArray videoTag; // -vtag, -tag:v
    QByteArray audioTag; // -atag, -tag:a
    QByteArray pixelFormat; // -pix_fmt
    bool noVideo = false; // -vn
    bool noAudio = false; // -an
    bool noSubtitles = false; // -sn
    int gop = -1; // -g
    int bFrames = -1; // -bf
    double videoQuality = -1; // -qscale, -q:v
    double audioQuality = -1; // -q:a, -aq
    bool hasGifLoop = false; // -loop: 0 loops for ever, anything else plays once
    int gifLoop = 0;
    QList<ExtraOption> options;
    // -vpre, -apre, -fpre: the preset kind ('v', 'a' or 'f') and its name.
    QList<QPair<char, QByteArray>> presets;
    // What was ignored, refused or not understood, one log line each.
    QStringList notes;
};

// Splits on blanks, with single and double quotes and backslash escapes as a
// shell has them (nothing is expanded). *unbalanced tells of a quote left open.
QList<QByteArray> tokenizeParams(const QByteArray& text, bool* unbalanced = nullptr);

ExtraParams parseExtraParams(const QByteArray& text);

// The preset file for an encoder and a preset name: <folder>/<encoder>-<name>.ffpreset.
// Empty when the name is not a plain name of letters, digits, "_" and "-".
QString presetFilePath(const QString& presetDir, const QByteArray& encoder, const QByteArray& name);

// The key=value lines of a preset file as options for the given target; lines
// that are not allowed are noted and left out. False when the file cannot be read.
bool readPresetFile(const QString& path, ExtraOption::Target target, QList<ExtraOption>* options,
                    QStringList* notes);

// Sets each option meant for this encoder (its own target and any-stream ones)
// on the context before it is opened. An option the encoder does not have or
// whose value it refuses is noted and skipped. Returns the any-stream options
// that this encoder did not take, for the other encoder or the muxer.
QList<ExtraOption> applyEncoderOptions(AVCodecContext* encoder, bool video, const QList<ExtraOption>& options,
                                       QStringList* notes);

// The same for the muxer's private options; every option left is noted.
void applyMuxerOptions(AVFormatContext* muxer, const QList<ExtraOption>& options, QStringList* notes);

} // namespace mg
