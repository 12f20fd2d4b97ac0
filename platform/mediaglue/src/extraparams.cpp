/*
 * Reads a string of FFmpeg-style options and lets through only those on fixed lists.
 * parseExtraParams() splits it with tokenizeParams(), gives each option to takeHandled(), which
 * fills the fields of ExtraParams, and keeps listed encoder and muxer options through addOption().
 * presetFilePath() and readPresetFile() bring in options from preset files under the same lists.
 * applyEncoderOptions() sets what an encoder knows and returns the undecided rest, which
 * applyMuxerOptions() can then try on the container. An option the lists refuse is reported in the
 * notes and does not stop the parsing.
 */
#include "extraparams.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libavutil/parseutils.h>
}

namespace mg {

namespace {

// Encoder options that only tune the encoding. Each is looked up on the
// encoder, so a name another encoder has is simply skipped.
const char* const EncoderOptions[] = {
    // every encoder
    "g",
    "bf",
    "qmin",
    "qmax",
    "qdiff",
    "maxrate",
    "minrate",
    "bufsize",
    "bt",
    "flags",
    "flags2",
    "trellis",
    "cmp",
    "subcmp",
    "mbcmp",
    "mbd",
    "me_range",
    "keyint_min",
    "refs",
    "sc_threshold",
    "b_strategy",
    "qcomp",
    "qblur",
    "i_qfactor",
    "i_qoffset",
    "b_qfactor",
    "b_qoffset",
    "dia_size",
    "last_pred",
    "preme",
    "precmp",
    "pre_dia_size",
    "coder",
    "context",
    "level",
    "profile",
    "strict",
    "cutoff",
    "compression_level",
    "global_quality",
    "field_order",
    "color_primaries",
    "color_trc",
    "colorspace",
    "color_range",
    "slices",
    "rc_init_occupancy",
    "dc",
    "nr",
    "mpeg_quant",
    "rc_eq",
    "mpv_flags",
    "luma_elim_threshold",
    "chroma_elim_threshold",
    "quantizer_noise_shaping",
    "brd_scale",
    "intra_vlc",
    "non_linear_quant",
    "alternate_scan",
    "seq_disp_ext",
    "video_format",
    "a53cc",
    "data_partitioning",
    "gop_timecode",
    // x264 and x265
    "preset",
    "tune",
    "crf",
    "crf_max",
    "qp",
    "x264-params",
    "x264opts",
    "x265-params",
    "weightp",
    "weightb",
    "aq-mode",
    "aq-strength",
    "psy",
    "psy-rd",
    "rc-lookahead",
    "b-pyramid",
    "mixed-refs",
    "8x8dct",
    "fast-pskip",
    "aud",
    "mbtree",
    "deblock",
    "cplxblur",
    "partitions",
    "direct-pred",
    "slice-max-size",
    "nal-hrd",
    "forced-idr",
    "b-bias",
    "intra-refresh",
    "bluray-compat",
    "avcintra-class",
    "motion-est",
    "chromaoffset",
    "udu_sei",
    "wpredp",
    // VP8, VP9, AV1
    "deadline",
    "quality",
    "cpu-used",
    "lag-in-frames",
    "auto-alt-ref",
    "arnr-maxframes",
    "arnr-strength",
    "arnr-type",
    "row-mt",
    "tile-columns",
    "tile-rows",
    "frame-parallel",
    "static-thresh",
    "undershoot-pct",
    "overshoot-pct",
    "error-resilient",
    "max-intra-rate",
    "speed",
    "lossless",
    "noise-sensitivity",
    "sharpness",
    // ProRes
    "quant_mat",
    "bits_per_mb",
    "vendor",
    "alpha_bits",
    // audio
    "aac_coder",
    "aac_ms",
    "aac_is",
    "aac_pns",
    "aac_tns",
    "aac_ltp",
    "aac_pred",
    "aac_pce",
    "vbr",
    "application",
    "frame_duration",
    "packet_loss",
    "joint_stereo",
    "abr",
    "reservoir",
    "dialnorm",
    "dsur_mode",
    "room_type",
    "center_mixlev",
    "surround_mixlev",
    "stereo_rematrixing",
    "lpc_type",
    "lpc_passes",
    "min_partition_order",
    "max_partition_order",
    "prediction_order_method",
    "exact_rice_parameters",
};

// Muxer options that only shape the file being written.
const char* const MuxerOptions[] = {
    "movflags",
    "brand",
    "use_editlist",
    "write_tmcd",
    "write_colr",
    "frag_duration",
    "min_frag_duration",
    "frag_size",
    "video_track_timescale",
    "final_delay",
    "muxrate",
    "max_delay",
    "packetsize",
    "preload",
    "id3v2_version",
    "write_id3v1",
    "write_xing",
    "write_apetag",
    "mpegts_service_id",
    "mpegts_pmt_start_pid",
    "mpegts_start_pid",
    "mpegts_m2ts_mode",
    "mpegts_flags",
    "pcr_period",
    "omit_video_pes_length",
    "cluster_size_limit",
    "cluster_time_limit",
    "reserve_index_space",
    "live",
    "write_crc32",
    "default_mode",
    "rf64",
    "avoid_negative_ts",
    "flush_packets",
};

// Keys of -x264-params / -x265-params that only tune the encoding; the others
// (statistics, dumps, quantiser and zone files) read or write files.
const char* const CodecParamKeys[] = {
    "ref",
    "bframes",
    "b-adapt",
    "b-pyramid",
    "b-bias",
    "keyint",
    "min-keyint",
    "scenecut",
    "no-scenecut",
    "rc-lookahead",
    "me",
    "subme",
    "merange",
    "trellis",
    "aq-mode",
    "aq-strength",
    "psy-rd",
    "psy",
    "no-psy",
    "deblock",
    "no-deblock",
    "cabac",
    "no-cabac",
    "weightb",
    "no-weightb",
    "weightp",
    "8x8dct",
    "no-8x8dct",
    "mixed-refs",
    "no-mixed-refs",
    "direct",
    "partitions",
    "analyse",
    "vbv-maxrate",
    "vbv-bufsize",
    "vbv-init",
    "crf",
    "qp",
    "qpmin",
    "qpmax",
    "qpstep",
    "ipratio",
    "pbratio",
    "qcomp",
    "cplxblur",
    "qblur",
    "level",
    "level-idc",
    "profile",
    "nal-hrd",
    "force-cfr",
    "bluray-compat",
    "open-gop",
    "no-open-gop",
    "slices",
    "slice-max-size",
    "colorprim",
    "transfer",
    "colormatrix",
    "fullrange",
    "range",
    "sar",
    "intra-refresh",
    "fast-pskip",
    "no-fast-pskip",
    "dct-decimate",
    "no-dct-decimate",
    "nr",
    "nr-intra",
    "nr-inter",
    "deadzone-inter",
    "deadzone-intra",
    "chroma-qp-offset",
    "chroma-me",
    "no-chroma-me",
    "mbtree",
    "no-mbtree",
    "lookahead-threads",
    "sliced-threads",
    "sync-lookahead",
    "tff",
    "bff",
    "pulldown",
    "aud",
    "interlaced",
    "fake-interlaced",
    "frame-packing",
    "filler",
    "cqm",
    "avcintra-class",
    "stitchable",
    "bitrate",
    "ratetol",
    "zones",
    "ctu",
    "rd",
    "sao",
    "no-sao",
    "high-tier",
    "repeat-headers",
    "pools",
    "frame-threads",
    "wpp",
    "strong-intra-smoothing",
    "rect",
    "amp",
    "limit-refs",
    "limit-modes",
    "rskip",
    "early-skip",
    "tu-intra-depth",
    "tu-inter-depth",
    "log-level",
    "hdr10",
    "max-cll",
    "master-display",
    "chromaloc",
    "info",
    "no-info",
    "hrd",
    "cutree",
    "no-cutree",
    "cbqpoffs",
    "crqpoffs",
    "lookahead-slices",
    "bframe-bias",
    "radl",
};

// Options whose value names a file, a filter graph or another input.
const char* const FileOptions[] = {
    "pass",
    "passlogfile",
    "stats",
    "i",
    "vf",
    "af",
    "filter",
    "lavfi",
    "filter_complex",
    "filter_script",
    "filter_complex_script",
    "attach",
    "dump_attachment",
    "report",
    "progress",
    "vstats",
    "vstats_file",
    "sdp_file",
    "intra_matrix",
    "inter_matrix",
    "cqmfile",
    "qpfile",
    "x264-stats",
    "dump",
};

// An option missing here is taken to have a value and consumes the next word. Only "an", "vn" and
// "sn" have an effect; the others are accepted and dropped without a note.
const char* const ValuelessOptions[] = { "an", "vn", "sn", "dn", "y", "n", "shortest", "hide_banner", "nostdin" };

// The comparison is exact, upper and lower case included.
bool inList(const QByteArray& name, const char* const* list, int n)
{
    for (int i = 0; i < n; ++i)
        if (name == list[i])
            return true;
    return false;
}

// Takes the length from the array, so entries can be added to the lists without a count to update.
template <int N>
bool inList(const QByteArray& name, const char* const (&list)[N])
{
    return inList(name, list, N);
}

QString text(const QByteArray& b)
{
    return QString::fromUtf8(b);
}

// "2000k", "2M", "128000", "1.5M"; -1 when it is none of these.
long long parseBitRate(const QByteArray& value)
{
    // One suffix is cut off and turned into a factor: "1.5M" becomes 1.5 times 1000000. A
    // lower-case "m" is not a suffix here and makes the number invalid.
    QByteArray v = value.trimmed();
    double scale = 1.0;
    if (v.endsWith('k') || v.endsWith('K')) {
        scale = 1e3;
        v.chop(1);
    } else if (v.endsWith('M')) {
        scale = 1e6;
        v.chop(1);
    }
    bool ok = false;
    const double n = v.toDouble(&ok);
    // Infinity and NaN have to be refused before the rounding, and the upper limit keeps the
    // product well within a long long.
    if (!ok || !std::isfinite(n) || n < 0 || n * scale > 1e12)
        return -1;
    return (long long)std::llround(n * scale);
}

int parseInt(const QByteArray& value, bool* ok)
{
    // Trailing text or a number too large for an int sets ok to false and gives 0.
    return value.trimmed().toInt(ok);
}

// Splits "name:v:0" into the name and its stream target.
QByteArray optionName(const QByteArray& token, ExtraOption::Target* target)
{
    // Only the second part is looked at: "b:v:0" gives "b" for video, and "b:0" gives "b" for any
    // stream. Splitting gives at least one part, so the name can be taken without a check.
    const QList<QByteArray> parts = token.split(':');
    *target = ExtraOption::AnyStream;
    if (parts.size() > 1) {
        if (parts[1] == "v")
            *target = ExtraOption::Video;
        else if (parts[1] == "a")
            *target = ExtraOption::Audio;
    }
    return parts[0];
}

// Keeps the allowed keys of a "key=value:key=value" list.
QByteArray filterCodecParams(const QByteArray& name, const QByteArray& value, QStringList* notes)
{
    // The value is a list of options inside one option, so each key is checked by itself:
    // "crf=20:stats=x.log" keeps "crf=20" and adds a note about stats. Empty items between colons
    // vanish.
    QList<QByteArray> kept;
    for (const QByteArray& item : value.split(':')) {
        if (item.isEmpty())
            continue;
        const QByteArray key = item.left(item.indexOf('=')).trimmed();
        if (inList(key, CodecParamKeys))
            kept << item;
        else
            notes->append(QStringLiteral("extra parameter -%1 %2: key skipped, it is not one this engine passes on")
                              .arg(text(name), text(key)));
    }
    return kept.join(':');
}

void addOption(ExtraParams* p, const QByteArray& name, const QByteArray& value, ExtraOption::Target target)
{
    QByteArray v = value;
    // Being on the encoder list is not enough for these three, since their values carry further
    // options.
    if (name == "x264-params" || name == "x264opts" || name == "x265-params") {
        v = filterCodecParams(name, value, &p->notes);
        // When no key is left the option is dropped whole; the notes already name the keys.
        if (v.isEmpty())
            return;
    }
    p->options.append(ExtraOption { name, v, target });
}

// Handles one option the engine knows itself; false when it is not one of them.
bool takeHandled(ExtraParams* p, const QByteArray& token, const QByteArray& value)
{
    bool ok = false;
    // Only writes the note. An option with a bad value still counts as handled, so it is not
    // offered to the option lists afterwards.
    auto bad = [&] {
        p->notes << QStringLiteral("extra parameter -%1 %2 ignored: not a valid value").arg(text(token), text(value));
    };
    if (token == "f") {
        p->format = value.trimmed();
    } else if (token == "s") {
        // FFmpeg takes "640x480" as well as names such as "hd720". Width and height are reset
        // together, so that no half-read size remains.
        if (av_parse_video_size(&p->width, &p->height, value.constData()) < 0 || p->width <= 0 || p->height <= 0) {
            p->width = p->height = 0;
            bad();
        }
    } else if (token == "r") {
        // Accepts "25", "30000/1001" and names such as "ntsc".
        AVRational r { 0, 0 };
        if (av_parse_video_rate(&r, value.constData()) < 0 || r.num <= 0 || r.den <= 0)
            bad();
        else
            p->frameRate = reduced(r.num, r.den);
    } else if (token == "b" || token == "b:v" || token == "vb") {
        p->videoBitRate = parseBitRate(value);
        if (p->videoBitRate < 0)
            bad();
    } else if (token == "ab" || token == "b:a") {
        p->audioBitRate = parseBitRate(value);
        if (p->audioBitRate < 0)
            bad();
    } else if (token == "ar") {
        p->sampleRate = parseInt(value, &ok);
        if (!ok || p->sampleRate <= 0) {
            p->sampleRate = 0;
            bad();
        }
    } else if (token == "ac") {
        p->channels = parseInt(value, &ok);
        // From 1 to 64 channels; on anything else the field returns to 0, as it does for a bad
        // sample rate.
        if (!ok || p->channels <= 0 || p->channels > 64) {
            p->channels = 0;
            bad();
        }
    } else if (token == "aspect") {
        AVRational r { 0, 0 };
        // Takes "16:9" or a decimal number, which becomes a fraction with neither part above 255.
        if (av_parse_ratio(&r, value.constData(), 255, 0, nullptr) < 0 || r.num <= 0 || r.den <= 0)
            bad();
        else
            p->aspect = reduced(r.num, r.den);
    } else if (token == "vcodec" || token == "c:v" || token == "codec:v") {
        p->videoCodec = value.trimmed();
    } else if (token == "acodec" || token == "c:a" || token == "codec:a") {
        p->audioCodec = value.trimmed();
    } else if (token == "vtag" || token == "tag:v") {
        p->videoTag = value.trimmed();
    } else if (token == "atag" || token == "tag:a") {
        p->audioTag = value.trimmed();
    } else if (token == "pix_fmt") {
        p->pixelFormat = value.trimmed();
    } else if (token == "g" || token == "bf") {
        // Both options end here, with or without a stream type, so the entries of the same name in
        // EncoderOptions serve preset files. The lowest value taken is -1.
        const int n = parseInt(value, &ok);
        if (!ok || n < -1)
            bad();
        else
            (token == "g" ? p->gop : p->bFrames) = n;
    } else if (token == "qscale" || token == "qscale:v" || token == "q:v" || token == "q") {
        // Zero is a valid quality, so -1 stands for a value not given.
        p->videoQuality = value.toDouble(&ok);
        if (!ok || p->videoQuality < 0) {
            p->videoQuality = -1;
            bad();
        }
    } else if (token == "qscale:a" || token == "q:a" || token == "aq") {
        p->audioQuality = value.toDouble(&ok);
        if (!ok || p->audioQuality < 0) {
            p->audioQuality = -1;
            bad();
        }
    } else if (token == "vpre" || token == "apre" || token == "fpre" || token == "pre") {
        // The kind is 'a' for apre, 'f' for fpre and 'v' for both vpre and pre.
        const char kind = token == "apre" ? 'a' : token == "fpre" ? 'f'
                                                                  : 'v';
        // The name later becomes part of a file name in presetFilePath(), so a value with a slash
        // or a dot, such as "../x", is refused.
        static const QRegularExpression PlainName(QStringLiteral("^[A-Za-z0-9_-]+$"));
        if (!PlainName.match(text(value)).hasMatch())
            p->notes << QStringLiteral("extra parameter -%1 %2 refused: presets are named, not given as paths")
                            .arg(text(token), text(value));
        else
            p->presets.append({ kind, value });
    } else if (token == "loop") {
        const int n = parseInt(value, &ok);
        if (!ok) {
            bad();
        } else {
            // Every integer is accepted as a loop value, so a separate flag tells that one was
            // given.
            p->hasGifLoop = true;
            p->gifLoop = n;
        }
    } else if (token == "threads") {
        // The thread count is the converter's.
    } else if (token == "async" || token == "vsync") {
        // Audio is always resampled to stay in step, and video keeps a constant rate.
    } else if (token == "flags2" && (value == "cudae" || value == "+atie" || value == "atie" || value == "+cudae")) {
        // Reached for exactly these four spellings; any other flags2 value falls through and is
        // handed to the encoder like other listed options.
        p->notes << QStringLiteral("extra parameter -flags2 %1 ignored: no GPU encoder is used").arg(text(value));
    } else {
        // Tells parseExtraParams() to try the name without its stream type, and after that the
        // option lists.
        return false;
    }
    return true;
}

} // namespace

// Splits words much as a shell does: blanks separate them, quotes and backslashes protect
// characters, and quoted and plain pieces that touch form one word, so a"b c"d is the single word
// ab cd. An open quote at the end is not an error here; the rest of the text becomes part of the
// last word.
QList<QByteArray> tokenizeParams(const QByteArray& text, bool* unbalanced)
{
    QList<QByteArray> tokens;
    QByteArray current;
    // Tells an empty word in quotes from no word at all, which the text gathered so far cannot.
    bool inToken = false;
    char quote = 0;
    for (int i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (quote) {
            if (c == quote) {
                quote = 0;
            } else if (c == '\\' && quote == '"' && i + 1 < text.size()
                       && (text.at(i + 1) == '"' || text.at(i + 1) == '\\')) {
                // Inside double quotes a backslash is dropped only before a double quote or
                // another backslash; before other characters it stays. Inside single quotes it is
                // an ordinary character.
                current.append(text.at(++i));
            } else {
                current.append(c);
            }
        } else if (c == '\'' || c == '"') {
            quote = c;
            // Set as soon as the quote opens, so that '' gives an empty word.
            inToken = true;
        } else if (c == '\\' && i + 1 < text.size()) {
            // Outside quotes a backslash makes the next character plain, so an escaped blank stays
            // in the word. One at the very end of the text is kept as it is.
            current.append(text.at(++i));
            inToken = true;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (inToken)
                tokens << current;
            current.clear();
            inToken = false;
        } else {
            current.append(c);
            inToken = true;
        }
    }
    // The last word has no blank after it to finish it.
    if (inToken)
        tokens << current;
    if (unbalanced)
        *unbalanced = quote != 0;
    return tokens;
}

// Options are taken from left to right, so a later one overwrites a field set by an earlier one,
// while listed options and presets are collected in order. Nothing here fails as a whole: a word
// that cannot be used leaves a note and the loop goes on.
ExtraParams parseExtraParams(const QByteArray& paramText)
{
    ExtraParams p;
    bool unbalanced = false;
    const QList<QByteArray> tokens = tokenizeParams(paramText, &unbalanced);
    if (unbalanced)
        p.notes << QStringLiteral("extra parameters: a quote is not closed; the rest is read as one value");

    for (int i = 0; i < tokens.size(); ++i) {
        const QByteArray& word = tokens[i];
        // A dash alone is too short to name an option and is skipped like a stray value.
        if (word.size() < 2 || word.at(0) != '-') {
            p.notes << QStringLiteral("extra parameter %1 skipped: not an option").arg(text(word));
            continue;
        }
        const QByteArray token = word.mid(1);
        ExtraOption::Target target = ExtraOption::AnyStream;
        const QByteArray name = optionName(token, &target);
        // Has to come before the value is fetched, or "-an -b:v 2M" would lose "-b:v" as the value
        // of "-an".
        if (inList(name, ValuelessOptions)) {
            if (name == "an")
                p.noAudio = true;
            else if (name == "vn")
                p.noVideo = true;
            else if (name == "sn")
                p.noSubtitles = true;
            continue;
        }
        if (i + 1 >= tokens.size()) {
            p.notes << QStringLiteral("extra parameter %1 skipped: it has no value").arg(text(word));
            continue;
        }
        // The next word is the value even when it begins with a dash, which lets "-bf -1" through.
        // Moving the index here keeps the loop from reading it again as an option.
        const QByteArray value = tokens[++i];
        // Stream numbers after the type ("-b:v:0") mean the one stream of that type.
        QByteArray handled = name;
        if (target == ExtraOption::Video)
            handled += ":v";
        else if (target == ExtraOption::Audio)
            handled += ":a";
        // The form with the stream type goes first: "-q:a 3" tried as plain "q" would set the
        // video quality. Types without a form of their own fall back to the plain name, so "-r:v
        // 25" is read as "r". A stream number is already gone: "-b:v:0" arrives as "b:v".
        if (takeHandled(&p, handled, value) || (handled != name && takeHandled(&p, name, value)))
            continue;
        // None of these names is on the encoder or muxer list, so they would be skipped in any
        // case; the test gives them a note that tells the reason.
        if (inList(name, FileOptions)) {
            p.notes << QStringLiteral("extra parameter %1 refused: it would read or write other files").arg(text(word));
        } else if (inList(name, EncoderOptions) || inList(name, MuxerOptions)) {
            addOption(&p, name, value, target);
        } else {
            p.notes << QStringLiteral("extra parameter %1 %2 skipped: not an option this engine passes on")
                           .arg(text(word), text(value));
        }
    }
    return p;
}

// Builds a name like "libx264-fast.ffpreset" in the preset folder. An empty result means that
// there is no folder or that one of the names is not plain.
QString presetFilePath(const QString& presetDir, const QByteArray& encoder, const QByteArray& name)
{
    // Neither name can hold a slash or a dot, so the path stays directly inside presetDir. The
    // encoder name is put to the same test as the preset name.
    static const QRegularExpression PlainName(QStringLiteral("^[A-Za-z0-9_-]+$"));
    if (presetDir.isEmpty() || !PlainName.match(text(name)).hasMatch()
        || !PlainName.match(text(encoder)).hasMatch())
        return QString();
    return presetDir + QLatin1Char('/') + text(encoder) + QLatin1Char('-') + text(name) + QStringLiteral(".ffpreset");
}

// Answers false only when the file does not open; lines that cannot be used become notes. The
// lines do not pass through takeHandled(), so a codec or a size in a preset is skipped and does
// not change the fields of ExtraParams.
bool readPresetFile(const QString& path, ExtraOption::Target target, QList<ExtraOption>* options, QStringList* notes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // Preset files are small; anything larger is not one.
    const QByteArray content = file.read(64 * 1024);
    for (QByteArray line : content.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // The first equals sign divides the line, so the value may hold more of them:
        // "x264-params=crf=20:ref=3" has the value "crf=20:ref=3".
        const int eq = line.indexOf('=');
        // Covers both a line without an equals sign and one with nothing before it.
        if (eq <= 0) {
            notes->append(QStringLiteral("preset %1: line \"%2\" skipped").arg(path, text(line)));
            continue;
        }
        ExtraOption::Target lineTarget = target;
        const QByteArray name = optionName(line.left(eq).trimmed(), &lineTarget);
        const QByteArray value = line.mid(eq + 1).trimmed();
        if (inList(name, EncoderOptions) || inList(name, MuxerOptions)) {
            // A temporary set lets addOption() filter the codec parameters here as well; its
            // options and notes are then passed on.
            ExtraParams p;
            // optionName() resets the target when the line names no stream type, so the target of
            // the whole file is put back here. A type on the line itself wins.
            addOption(&p, name, value, lineTarget == ExtraOption::AnyStream ? target : lineTarget);
            options->append(p.options);
            notes->append(p.notes);
        } else {
            notes->append(QStringLiteral("preset %1: %2 skipped, not an option this engine passes on")
                              .arg(path, text(name)));
        }
    }
    return true;
}

// Belongs before avcodec_open2(), which reads the values set here. Returns the options without a
// stream type that this encoder does not have, in their given order; they may still suit another
// encoder or the muxer.
QList<ExtraOption> applyEncoderOptions(AVCodecContext* encoder, bool video, const QList<ExtraOption>& options,
                                       QStringList* notes)
{
    QList<ExtraOption> left;
    const ExtraOption::Target own = video ? ExtraOption::Video : ExtraOption::Audio;
    for (const ExtraOption& o : options) {
        // An option for the other kind of stream is passed over without a note and is not returned
        // either.
        if (o.target != own && o.target != ExtraOption::AnyStream)
            continue;
        // The search includes the encoder's private options, such as "crf" of libx264, beside the
        // general ones such as "qmin". Being listed is required too, so an option the encoder has
        // but the list lacks is not set.
        const bool known = inList(o.name, EncoderOptions)
                           && av_opt_find(encoder, o.name.constData(), nullptr, 0, AV_OPT_SEARCH_CHILDREN) != nullptr;
        // An option aimed at this kind of stream has nowhere else to go and gets a note. One
        // without a type goes back to the caller: "-movflags" is unknown to an encoder but may
        // suit the container.
        if (!known) {
            if (o.target == own)
                notes->append(QStringLiteral("extra parameter -%1 skipped: the %2 encoder has no such option")
                                  .arg(text(o.name), QString::fromUtf8(encoder->codec ? encoder->codec->name : "")));
            else
                left << o;
            continue;
        }
        // A refused value ends in a note; the option is known here, so it is not returned for the
        // muxer to try.
        const int ret = av_opt_set(encoder, o.name.constData(), o.value.constData(), AV_OPT_SEARCH_CHILDREN);
        if (ret < 0)
            notes->append(QStringLiteral("extra parameter -%1 %2 skipped: not a value the %3 encoder takes")
                              .arg(text(o.name), text(o.value),
                                   QString::fromUtf8(encoder->codec ? encoder->codec->name : "")));
    }
    return left;
}

// Expects a muxer context whose output format is set, as the format is used for the lookup and in
// the notes.
void applyMuxerOptions(AVFormatContext* muxer, const QList<ExtraOption>& options, QStringList* notes)
{
    for (const ExtraOption& o : options) {
        void* target = nullptr;
        if (inList(o.name, MuxerOptions)) {
            // The format's private options come first, then the general ones of the context. The
            // class has to be checked before the search, because av_opt_find() takes the start of
            // the private data to be a class pointer.
            if (muxer->oformat->priv_class && muxer->priv_data
                && av_opt_find(muxer->priv_data, o.name.constData(), nullptr, 0, 0))
                target = muxer->priv_data;
            else if (av_opt_find(muxer, o.name.constData(), nullptr, 0, 0))
                target = muxer;
        }
        // Options that are only on the encoder list and were left over also end here, which is why
        // the note speaks of the encoders too.
        if (!target) {
            notes->append(QStringLiteral("extra parameter -%1 skipped: neither the encoders nor the %2 format have it")
                              .arg(text(o.name), QString::fromUtf8(muxer->oformat->name)));
            continue;
        }
        // The target is already the object that has the option, so no search in its children is
        // needed.
        if (av_opt_set(target, o.name.constData(), o.value.constData(), 0) < 0)
            notes->append(QStringLiteral("extra parameter -%1 %2 skipped: not a value the %3 format takes")
                              .arg(text(o.name), text(o.value), QString::fromUtf8(muxer->oformat->name)));
    }
}

} // namespace mg
