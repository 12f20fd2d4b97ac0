#pragma once

// The records the list hands to the engine and the engine fills for the list.
// Their layout is a fixed contract: the sizes and offsets are checked below, and
// the build fails if any of them moves. Records are copied whole and cleared
// with memset, so they stay trivially copyable and standard-layout.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <type_traits>

static_assert(CHAR_BIT == 8 && sizeof(int) == 4 && sizeof(double) == 8, "32-bit int and IEEE double expected");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the records are little-endian");

// Bits of CIInput::editFlags that the list and the editors read.
enum InputEditFlags {
    EditEffect = 0x02, // effect block and volume are set
    EditCrop = 0x08, // crop rectangle and zoom mode are set
    EditWatermark = 0x10, // watermark is set
    Edit3D = 0x20, // 3D output is on
    EditLoadedDefault = 0x7001E
};

#pragma pack(push, 2)
struct AVAudioStreamInfo
{ // 94 bytes
    int stream_index; // 0   the container's stream index
    int audio_id; // 4   the container's stream id (DVD stream id, TS PID, track id)
    int sample_rate; // 8
    int channels; // 12
    char channels_desc[32]; // 16
    char codec[32]; // 48
    int bit_rate; // 80
    char language[10]; // 84
};
struct AVSubtitleStreamInfo
{ // 18 bytes
    int stream_index; // 0
    int subtitle_id; // 4
    char language[10]; // 8
};
#pragma pack(pop)

// The second name of each union is the name another part of the program uses
// for the same bytes.
struct AVFileMediaInfo
{ // 7,272 bytes
    double duration; // 0
    union {
        int video_count;
        int videoStreamCount;
    }; // 8
    int reserved12; // 12
    int video_index; // 16
    int reserved20; // 20
    int width; // 24
    int height; // 28
    union {
        int display_aspect_num;
        int displayRatioWidth;
    }; // 32
    union {
        int display_aspect_den;
        int displayRatioHeight;
    }; // 36
    union {
        int pixel_aspect_num;
        int pixelRatioWidth;
    }; // 40
    union {
        int pixel_aspect_den;
        int pixelRatioHeight;
    }; // 44
    union {
        int frame_rate_num;
        int frameRateNumerator;
    }; // 48
    union {
        int frame_rate_den;
        int frameRateDenominator;
    }; // 52
    union {
        char video_codec[32];
        char videoCodecName[32];
    }; // 56
    union {
        int video_bit_rate;
        int videoBitrate;
    }; // 88
    union {
        int deinterlace;
        int deinterlaceHint;
    }; // 92
    union {
        int audio_count;
        int audioStreamCount;
    }; // 96
    union {
        AVAudioStreamInfo audios[64];
        AVAudioStreamInfo audioStreams[64];
    }; // 100
    union {
        int subtitle_count;
        int textStreamCount;
    }; // 6116
    union {
        AVSubtitleStreamInfo subtitles[64];
        AVSubtitleStreamInfo textStreams[64];
    }; // 6120
};

struct CIEffect
{ // 40 bytes
    double brightness; // 0 = unchanged
    double contrast;
    double hue;
    double saturation;
    int volume; // 256 = 100 %
    int deinterlace; // non-zero = deinterlace
};

struct CICrop
{ // 16 bytes, source pixels
    union {
        int x;
        int left;
    };
    union {
        int y;
        int top;
    };
    int width;
    int height;
};

struct AVWaterMark
{ // 24 bytes
    // A handle from MgWatermarkPaths::intern, 0 for none. The slot is 32 bits
    // wide, so it cannot hold a pointer; a handle also stays valid in copies
    // that outlive the item that made them.
    std::uint32_t imagePath;
    union {
        int x;
        int left;
    };
    union {
        int y;
        int top;
    };
    int width;
    int height;
    int transparency;
};

struct AVVideo3D
{ // 24 bytes
    int inputType;
    int reserved1;
    int reserved2;
    int outputType;
    int depth;
    int switchLeftRight;
};

#pragma pack(push, 4)
struct CITitleTrack
{ // 7,788 bytes; the entries lie 7,788 bytes apart
    char path[512];
    int reserved;
    AVFileMediaInfo mediaInfo; // 516: its doubles are only 4-aligned here
};
#pragma pack(pop)

struct CIInput
{ // 70,256 bytes
    char path[512]; // 0     engine address, UTF-8
    int editFlags; // 512   InputEditFlags
    int pad516; // 516
    CIEffect effect; // 520
    double trimOffset; // 560
    double trimStart; // 568
    double trimLength; // 576   below 0.5: the whole duration
    CICrop crop; // 584
    int zoomMode; // 600
    AVWaterMark watermark; // 604
    AVVideo3D video3D; // 628
    int videoStream; // 652
    int audioStream; // 656
    int subtitleStream; // 660
    AVFileMediaInfo mediaInfo; // 664
    int reserved7936; // 7936
    int hasTitleTracks; // 7940
    int titleTrackCount; // 7944
    CITitleTrack titleTracks[8]; // 7948
    int pad70252; // 70252
};

struct COOutput
{ // 1,160 bytes
    char path[512]; // 0     "ufile:" + full output path, UTF-8
    char formatName[32]; // 512
    int audioFormat; // 544   1 audio only, 2 no audio
    char videoCodec[32]; // 548
    int width; // 580   0 = the source's
    int height; // 584
    int frameRate; // 588   fps * 1000, -1 = the source's
    int videoBitrate; // 592
    int displayRatioWidth; // 596
    int displayRatioHeight; // 600
    char audioCodec[32]; // 604
    int sampleRate; // 636
    int channels; // 640
    int audioBitrate; // 644
    char extraParams[512]; // 648
};

struct CI_AudioInfo
{ // 48 bytes
    int id;
    char codec[32];
    char language[10];
    char pad[2];
};

struct CI_Subtitle
{ // 16 bytes
    int id;
    char language[10];
    char pad[2];
};

// Disc reader records: the loaders read only the fields checked below.
struct dvd_video_info_s
{
    int mpeg_version;
    int video_format;
    int display_aspect;
    int width;
    int height;
    int letterboxed;
    int film_mode;
};

struct dvd_audio_info_s
{ // 28 bytes
    int format; // 0 NONE, 1 AC3, 2 MPEG1, 3 MPEG2, 4 LPCM, 5 DTS
    int channels;
    int sample_frequency;
    int stream_id; // 12
    char lang[10]; // 16
    char pad[2];
};

struct dvd_subtitle_info_s
{ // 16 bytes
    int stream_id;
    char lang[10];
    char pad[2];
};

struct BDStreamInfo
{ // 48 bytes; QFFBDInfoWrapper::StreamInfo_s
    int stream_id;
    char codec[32];
    char lang[10];
    char pad[2];
};

namespace mg_layout {
template <typename T>
constexpr bool plainRecord = std::is_trivially_copyable_v<T>&& std::is_standard_layout_v<T>;
}

#define MG_CHECK_SIZE(T, n) \
    static_assert(sizeof(T) == (n), #T " must be " #n " bytes"); \
    static_assert(mg_layout::plainRecord<T>, #T " must stay a plain record")
#define MG_CHECK_AT(T, f, n) static_assert(offsetof(T, f) == (n), #T "::" #f " must lie at " #n)

MG_CHECK_SIZE(AVAudioStreamInfo, 94);
MG_CHECK_AT(AVAudioStreamInfo, stream_index, 0);
MG_CHECK_AT(AVAudioStreamInfo, audio_id, 4);
MG_CHECK_AT(AVAudioStreamInfo, sample_rate, 8);
MG_CHECK_AT(AVAudioStreamInfo, channels, 12);
MG_CHECK_AT(AVAudioStreamInfo, channels_desc, 16);
MG_CHECK_AT(AVAudioStreamInfo, codec, 48);
MG_CHECK_AT(AVAudioStreamInfo, bit_rate, 80);
MG_CHECK_AT(AVAudioStreamInfo, language, 84);

MG_CHECK_SIZE(AVSubtitleStreamInfo, 18);
MG_CHECK_AT(AVSubtitleStreamInfo, stream_index, 0);
MG_CHECK_AT(AVSubtitleStreamInfo, subtitle_id, 4);
MG_CHECK_AT(AVSubtitleStreamInfo, language, 8);

MG_CHECK_SIZE(AVFileMediaInfo, 7272);
MG_CHECK_AT(AVFileMediaInfo, duration, 0);
MG_CHECK_AT(AVFileMediaInfo, video_count, 8);
MG_CHECK_AT(AVFileMediaInfo, reserved12, 12);
MG_CHECK_AT(AVFileMediaInfo, video_index, 16);
MG_CHECK_AT(AVFileMediaInfo, reserved20, 20);
MG_CHECK_AT(AVFileMediaInfo, width, 24);
MG_CHECK_AT(AVFileMediaInfo, height, 28);
MG_CHECK_AT(AVFileMediaInfo, display_aspect_num, 32);
MG_CHECK_AT(AVFileMediaInfo, display_aspect_den, 36);
MG_CHECK_AT(AVFileMediaInfo, pixel_aspect_num, 40);
MG_CHECK_AT(AVFileMediaInfo, pixel_aspect_den, 44);
MG_CHECK_AT(AVFileMediaInfo, frame_rate_num, 48);
MG_CHECK_AT(AVFileMediaInfo, frame_rate_den, 52);
MG_CHECK_AT(AVFileMediaInfo, video_codec, 56);
MG_CHECK_AT(AVFileMediaInfo, video_bit_rate, 88);
MG_CHECK_AT(AVFileMediaInfo, deinterlace, 92);
MG_CHECK_AT(AVFileMediaInfo, audio_count, 96);
MG_CHECK_AT(AVFileMediaInfo, audios, 100);
MG_CHECK_AT(AVFileMediaInfo, subtitle_count, 6116);
MG_CHECK_AT(AVFileMediaInfo, subtitles, 6120);

MG_CHECK_SIZE(CIEffect, 40);
MG_CHECK_AT(CIEffect, brightness, 0);
MG_CHECK_AT(CIEffect, contrast, 8);
MG_CHECK_AT(CIEffect, hue, 16);
MG_CHECK_AT(CIEffect, saturation, 24);
MG_CHECK_AT(CIEffect, volume, 32);
MG_CHECK_AT(CIEffect, deinterlace, 36);

MG_CHECK_SIZE(CICrop, 16);
MG_CHECK_AT(CICrop, x, 0);
MG_CHECK_AT(CICrop, y, 4);
MG_CHECK_AT(CICrop, width, 8);
MG_CHECK_AT(CICrop, height, 12);

MG_CHECK_SIZE(AVWaterMark, 24);
MG_CHECK_AT(AVWaterMark, imagePath, 0);
MG_CHECK_AT(AVWaterMark, x, 4);
MG_CHECK_AT(AVWaterMark, y, 8);
MG_CHECK_AT(AVWaterMark, width, 12);
MG_CHECK_AT(AVWaterMark, height, 16);
MG_CHECK_AT(AVWaterMark, transparency, 20);

MG_CHECK_SIZE(AVVideo3D, 24);
MG_CHECK_AT(AVVideo3D, inputType, 0);
MG_CHECK_AT(AVVideo3D, reserved1, 4);
MG_CHECK_AT(AVVideo3D, reserved2, 8);
MG_CHECK_AT(AVVideo3D, outputType, 12);
MG_CHECK_AT(AVVideo3D, depth, 16);
MG_CHECK_AT(AVVideo3D, switchLeftRight, 20);

MG_CHECK_SIZE(CITitleTrack, 7788);
MG_CHECK_AT(CITitleTrack, path, 0);
MG_CHECK_AT(CITitleTrack, reserved, 512);
MG_CHECK_AT(CITitleTrack, mediaInfo, 516);

MG_CHECK_SIZE(CIInput, 70256);
MG_CHECK_AT(CIInput, path, 0);
MG_CHECK_AT(CIInput, editFlags, 512);
MG_CHECK_AT(CIInput, pad516, 516);
MG_CHECK_AT(CIInput, effect, 520);
MG_CHECK_AT(CIInput, trimOffset, 560);
MG_CHECK_AT(CIInput, trimStart, 568);
MG_CHECK_AT(CIInput, trimLength, 576);
MG_CHECK_AT(CIInput, crop, 584);
MG_CHECK_AT(CIInput, zoomMode, 600);
MG_CHECK_AT(CIInput, watermark, 604);
MG_CHECK_AT(CIInput, video3D, 628);
MG_CHECK_AT(CIInput, videoStream, 652);
MG_CHECK_AT(CIInput, audioStream, 656);
MG_CHECK_AT(CIInput, subtitleStream, 660);
MG_CHECK_AT(CIInput, mediaInfo, 664);
MG_CHECK_AT(CIInput, reserved7936, 7936);
MG_CHECK_AT(CIInput, hasTitleTracks, 7940);
MG_CHECK_AT(CIInput, titleTrackCount, 7944);
MG_CHECK_AT(CIInput, titleTracks, 7948);
MG_CHECK_AT(CIInput, pad70252, 70252);

MG_CHECK_SIZE(COOutput, 1160);
MG_CHECK_AT(COOutput, path, 0);
MG_CHECK_AT(COOutput, formatName, 512);
MG_CHECK_AT(COOutput, audioFormat, 544);
MG_CHECK_AT(COOutput, videoCodec, 548);
MG_CHECK_AT(COOutput, width, 580);
MG_CHECK_AT(COOutput, height, 584);
MG_CHECK_AT(COOutput, frameRate, 588);
MG_CHECK_AT(COOutput, videoBitrate, 592);
MG_CHECK_AT(COOutput, displayRatioWidth, 596);
MG_CHECK_AT(COOutput, displayRatioHeight, 600);
MG_CHECK_AT(COOutput, audioCodec, 604);
MG_CHECK_AT(COOutput, sampleRate, 636);
MG_CHECK_AT(COOutput, channels, 640);
MG_CHECK_AT(COOutput, audioBitrate, 644);
MG_CHECK_AT(COOutput, extraParams, 648);

MG_CHECK_SIZE(CI_AudioInfo, 48);
MG_CHECK_AT(CI_AudioInfo, id, 0);
MG_CHECK_AT(CI_AudioInfo, codec, 4);
MG_CHECK_AT(CI_AudioInfo, language, 36);

MG_CHECK_SIZE(CI_Subtitle, 16);
MG_CHECK_AT(CI_Subtitle, id, 0);
MG_CHECK_AT(CI_Subtitle, language, 4);

MG_CHECK_SIZE(dvd_audio_info_s, 28);
MG_CHECK_AT(dvd_audio_info_s, format, 0);
MG_CHECK_AT(dvd_audio_info_s, stream_id, 12);
MG_CHECK_AT(dvd_audio_info_s, lang, 16);

MG_CHECK_SIZE(dvd_subtitle_info_s, 16);
MG_CHECK_AT(dvd_subtitle_info_s, stream_id, 0);
MG_CHECK_AT(dvd_subtitle_info_s, lang, 4);

MG_CHECK_SIZE(BDStreamInfo, 48);
MG_CHECK_AT(BDStreamInfo, stream_id, 0);
MG_CHECK_AT(BDStreamInfo, codec, 4);
MG_CHECK_AT(BDStreamInfo, lang, 36);

#undef MG_CHECK_SIZE
#undef MG_CHECK_AT
