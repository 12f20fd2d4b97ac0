// What an output record's texts become: the extra parameters through their
// allow-list (and onto a real encoder), the codec names of the profiles, and
// the filter chains the edits make.
#include "agraph.h"
#include "encoders.h"
#include "extraparams.h"
#include "filtergraph.h"
#include "vgraph.h"

#include <QtTest>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/buffersink.h>
#include <libavutil/opt.h>
}

using namespace mg;

// The tests follow a profile's texts step by step: parameter text into tokens, tokens into known
// options and notes, options into an encoder, names into encoders, and edits into filter
// descriptions. optionsReachTheEncoder, videoChainsBuild and audioChains also hand the result to
// FFmpeg, since a text can look right and still be refused there. The tests share no members.
class TestEncoding : public QObject
{
    Q_OBJECT
private slots:
    void tokenizes_data();
    void tokenizes();
    void takesTheOptionsItKnows();
    void refusesWhatReadsOrWritesFiles_data();
    void refusesWhatReadsOrWritesFiles();
    void filtersCodecParameterKeys();
    void presetsAreNamesInThePresetFolder();
    void optionsReachTheEncoder();
    void codecNames_data();
    void codecNames();
    void videoChains_data();
    void videoChains();
    void videoChainsBuild();
    void audioChains();
};

void TestEncoding::tokenizes_data()
{
    // The third column tells whether a quote was left open, which is reported apart from the
    // tokens.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<QByteArray>>("tokens");
    QTest::addColumn<bool>("unbalanced");
    // Runs of blanks and tabs separate tokens, and those at either end produce no empty ones.
    QTest::newRow("blanks") << QByteArray("  -g  10\t-bf 0 ") << QList<QByteArray> { "-g", "10", "-bf", "0" } << false;
    QTest::newRow("double quotes") << QByteArray("-metadata \"title=a b\"")
                                   << QList<QByteArray> { "-metadata", "title=a b" } << false;
    // After C++ escaping the text is -x 'a\b c'. Inside single quotes the backslash is an ordinary
    // character and stays in the token.
    QTest::newRow("single quotes keep backslashes") << QByteArray("-x 'a\\b c'") << QList<QByteArray> { "-x", "a\\b c" }
                                                    << false;
    // Outside quotes a backslash is dropped and protects the character after it, so the blank does
    // not split the token.
    QTest::newRow("escaped blank") << QByteArray("-x a\\ b") << QList<QByteArray> { "-x", "a b" } << false;
    // Splitting is the only thing done to shell syntax: the command stays plain text and breaks at
    // its blanks into "$(rm", "-rf" and "~)".
    QTest::newRow("nothing expands") << QByteArray("-x $(rm -rf ~) `id`")
                                     << QList<QByteArray> { "-x", "$(rm", "-rf", "~)", "`id`" } << false;
    // The text after an open quote is still returned as a token, and the caller learns about the
    // missing quote from the flag.
    QTest::newRow("open quote") << QByteArray("-x \"a b") << QList<QByteArray> { "-x", "a b" } << true;
    // Empty quotes stand for an empty value. Dropping the token would make an option take the next
    // word as its value.
    QTest::newRow("empty quotes") << QByteArray("-x \"\"") << QList<QByteArray> { "-x", "" } << false;
}

void TestEncoding::tokenizes()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<QByteArray>, tokens);
    QFETCH(bool, unbalanced);
    bool open = false;
    QCOMPARE(tokenizeParams(text, &open), tokens);
    QCOMPARE(open, unbalanced);
}

// Puts the known options into one text, so it also shows that a value is not mistaken for the next
// option. Settings with a field of their own land there, and what is left goes to the options list
// or the notes.
void TestEncoding::takesTheOptionsItKnows()
{
    const ExtraParams p = parseExtraParams(
        "-f mp4 -s 640x360 -r 30000/1001 -b:v 2000k -ab 128k -ar 48000 -ac 1 -aspect 16:9 -vcodec libx264 -acodec aac "
        "-vtag avc1 -pix_fmt yuv420p -g 12 -bf 2 -q:a 3 -an -loop 1 -threads 4 -async 1 -flags2 cudae "
        "-preset veryfast -profile:v baseline -movflags +faststart -metadata title=x");
    QCOMPARE(p.format, QByteArray("mp4"));
    QCOMPARE(QSize(p.width, p.height), QSize(640, 360));
    // The rate stays an exact fraction. Rounded to 29.97 it would drift from the real rate over a
    // long file.
    QCOMPARE(p.frameRate.num, 30000);
    QCOMPARE(p.frameRate.den, 1001);
    // The suffix k stands for 1000, not 1024: 2000k is 2000000 and 128k is 128000.
    QCOMPARE(p.videoBitRate, 2000000LL);
    QCOMPARE(p.audioBitRate, 128000LL);
    QCOMPARE(p.sampleRate, 48000);
    QCOMPARE(p.channels, 1);
    QCOMPARE(p.aspect.num, 16);
    QCOMPARE(p.videoCodec, QByteArray("libx264"));
    QCOMPARE(p.audioCodec, QByteArray("aac"));
    QCOMPARE(p.videoTag, QByteArray("avc1"));
    QCOMPARE(p.pixelFormat, QByteArray("yuv420p"));
    QCOMPARE(p.gop, 12);
    QCOMPARE(p.bFrames, 2);
    QCOMPARE(p.audioQuality, 3.0);
    // -an sets its flag without clearing the audio codec, rate and channels given in the same
    // text, as the checks above show.
    QVERIFY(p.noAudio && !p.noVideo);
    QVERIFY(p.hasGifLoop);
    QCOMPARE(p.gifLoop, 1);
    // These options have no field of their own and keep the order of the text. For "-profile:v"
    // the stream suffix is taken off the name and becomes the target, so the name matches the
    // encoder's own option.
    QCOMPARE(p.options.size(), 3);
    QCOMPARE(p.options[0].name, QByteArray("preset"));
    QCOMPARE(p.options[1].name, QByteArray("profile"));
    QCOMPARE(int(p.options[1].target), int(ExtraOption::Video));
    QCOMPARE(p.options[2].name, QByteArray("movflags"));
    // The GPU switch and the option nobody passes on are named in the log.
    QCOMPARE(p.notes.size(), 2);
    QVERIFY(p.notes[0].contains(QLatin1String("cudae")));
    QVERIFY(p.notes[1].contains(QLatin1String("-metadata")));
}

void TestEncoding::refusesWhatReadsOrWritesFiles_data()
{
    // The rows are options whose value names a file, an address, another input or a filter that
    // could open one. Several rows hold more than one such option, so accepting one of them is
    // enough to fail.
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("pass log") << QByteArray("-pass 1 -passlogfile /tmp/x");
    QTest::newRow("statistics") << QByteArray("-stats /tmp/stats");
    QTest::newRow("filters") << QByteArray("-vf movie=/etc/passwd -af amovie=x -filter_complex a");
    QTest::newRow("another input") << QByteArray("-i /etc/passwd");
    QTest::newRow("preset path") << QByteArray("-vpre ../../etc/x -fpre /tmp/my.ffpreset");
    QTest::newRow("protocol as value") << QByteArray("-vstats_file http://x/y");
}

void TestEncoding::refusesWhatReadsOrWritesFiles()
{
    QFETCH(QByteArray, text);
    const ExtraParams p = parseExtraParams(text);
    // Options and presets are separate lists and both must stay empty. At least one note is
    // required as well, because the loop over the notes would pass on an empty list.
    QVERIFY(p.options.isEmpty());
    QVERIFY(p.presets.isEmpty());
    QVERIFY(!p.notes.isEmpty());
    for (const QString& note : p.notes)
        QVERIFY2(note.contains(QLatin1String("refused")), qPrintable(note));
}

// The value is itself a list of key=value pairs separated by colons, so allowing the option is not
// enough. The keys that name files are cut out with one note each, and the others keep their
// order.
void TestEncoding::filtersCodecParameterKeys()
{
    const ExtraParams p = parseExtraParams("-x264-params ref=3:stats=/tmp/s:bframes=2:dump-yuv=/tmp/y");
    QCOMPARE(p.options.size(), 1);
    QCOMPARE(p.options[0].value, QByteArray("ref=3:bframes=2"));
    QCOMPARE(p.notes.size(), 2);
    // When no key survives the whole option goes, instead of reaching the encoder with an empty
    // value.
    QVERIFY(parseExtraParams("-x264-params stats=/tmp/s").options.isEmpty());
}

void TestEncoding::presetsAreNamesInThePresetFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A preset file is named after the encoder and the preset with a hyphen between them, so
    // "-vpre fast_1" for libx264 looks for this file.
    QFile preset(dir.filePath(QStringLiteral("libx264-fast_1.ffpreset")));
    QVERIFY(preset.open(QIODevice::WriteOnly));
    // The lines cover the cases of the reader: a comment that is skipped without a note, two
    // usable options, and three lines that are noted instead of taken.
    preset.write("# comment\ncoder=1\nme_method=hex\nstats=/tmp/x\nbroken line\nrefs=3\n");
    // Closing writes the buffered text to disk. Until then readPresetFile could see an empty file.
    preset.close();

    // Parsing keeps just the preset's name. The path is built later, when the folder and the
    // encoder are given.
    const ExtraParams p = parseExtraParams("-vpre fast_1");
    QCOMPARE(p.presets.size(), 1);
    const QString path = presetFilePath(dir.path(), "libx264", p.presets[0].second);
    QCOMPARE(path, preset.fileName());
    // A name that would climb out of the preset folder gives an empty path instead of a path
    // outside it.
    QCOMPARE(presetFilePath(dir.path(), "libx264", "../x"), QString());
    QList<ExtraOption> options;
    QStringList notes;
    QVERIFY(readPresetFile(path, ExtraOption::Video, &options, &notes));
    QCOMPARE(options.size(), 2);
    QCOMPARE(options[0].name, QByteArray("coder"));
    QCOMPARE(options[1].name, QByteArray("refs"));
    QCOMPARE(int(options[1].target), int(ExtraOption::Video));
    QCOMPARE(notes.size(), 3); // an option FFmpeg dropped, a file option, a broken line
    // A missing file is a failure, unlike a file with unusable lines, which is read and leaves
    // notes.
    QVERIFY(!readPresetFile(dir.filePath(QStringLiteral("none.ffpreset")), ExtraOption::Video, &options, &notes));
}

void TestEncoding::optionsReachTheEncoder()
{
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    QVERIFY(codec);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    // A video encoder needs size, pixel format and time base before it opens. They are set here so
    // that a failing open can be put down to the options.
    ctx->width = 64;
    ctx->height = 64;
    ctx->pix_fmt = AV_PIX_FMT_YUV420P;
    ctx->time_base = AVRational { 1, 25 };
    // Mixes options with different fates: preset and crf fit libx264, tune has a value only x264
    // itself can judge, aac_coder belongs to an audio encoder, qdiff needs a number, and movflags
    // belongs to the muxer.
    const ExtraParams p = parseExtraParams("-preset veryfast -crf 20 -tune nonsense -aac_coder fast -qdiff x "
                                           "-movflags +faststart");
    QStringList notes;
    const QList<ExtraOption> left = applyEncoderOptions(ctx, true, p.options, &notes);
    uint8_t* value = nullptr;
    // The preset is a private option of libx264, so the lookup has to search the context's
    // children as well. The returned string is allocated by FFmpeg and freed by the caller.
    QVERIFY(av_opt_get(ctx, "preset", AV_OPT_SEARCH_CHILDREN, &value) >= 0);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(value)), QByteArray("veryfast"));
    av_free(value);
    // An invalid value is skipped and noted; options of other encoders and the
    // muxer are left for them.
    QCOMPARE(notes.size(), 1);
    QVERIFY2(notes[0].contains(QLatin1String("-qdiff")), qPrintable(notes.join('\n')));
    QCOMPARE(left.size(), 2);
    QCOMPARE(left[0].name, QByteArray("aac_coder"));
    QCOMPARE(left[1].name, QByteArray("movflags"));
    // The bad tune value reaches x264, which refuses it when the encoder opens;
    // that is the encoder's own error, reported by the open.
    QVERIFY(avcodec_open2(ctx, codec, nullptr) < 0);
    // A context has to be freed after a failed open too. The second half takes a new one, so
    // nothing of the failed attempt carries over.
    avcodec_free_context(&ctx);

    ctx = avcodec_alloc_context3(codec);
    ctx->width = 64;
    ctx->height = 64;
    ctx->pix_fmt = AV_PIX_FMT_YUV420P;
    ctx->time_base = AVRational { 1, 25 };
    // A skipped value must not stop the encoder: "-qdiff nope" is left out and the open succeeds
    // with the other options. The list of notes still holds the entry from the first call, so it
    // is not counted again.
    applyEncoderOptions(ctx, true, parseExtraParams("-preset veryfast -coder 0 -qdiff nope").options, &notes);
    QCOMPARE(avcodec_open2(ctx, codec, nullptr), 0);
    avcodec_free_context(&ctx);
}

void TestEncoding::codecNames_data()
{
    // The same name can lead to different encoders, which is why muxer and channel count are
    // inputs. Video rows give 0 channels.
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("video");
    QTest::addColumn<QByteArray>("muxer");
    QTest::addColumn<int>("channels");
    QTest::addColumn<QByteArray>("encoder"); // empty: an error
    QTest::newRow("libfaac") << QByteArray("libfaac") << false << QByteArray("mp4") << 2 << QByteArray("aac");
    QTest::newRow("libfdk_aac") << QByteArray("libfdk_aac") << false << QByteArray("mp4") << 2 << QByteArray("aac");
    QTest::newRow("mp3") << QByteArray("mp3") << false << QByteArray("mp3") << 2 << QByteArray("libmp3lame");
    // The name is written in capitals here and has to be found all the same.
    QTest::newRow("h264") << QByteArray("H264") << true << QByteArray("mp4") << 0 << QByteArray("libx264");
    QTest::newRow("xvid") << QByteArray("xvid") << true << QByteArray("avi") << 0 << QByteArray("libxvid");
    // The container decides about AMR: in 3gp the sound becomes AAC, while the same kind of name
    // in avi is an error.
    QTest::newRow("amr in 3gp") << QByteArray("libopencore_amrnb") << false << QByteArray("3gp") << 1 << QByteArray("aac");
    QTest::newRow("amr in avi") << QByteArray("amr_nb") << false << QByteArray("avi") << 1 << QByteArray();
    // The channel count decides about WMA Pro: stereo can fall back to wmav2, while six channels
    // are an error and not a silent downmix.
    QTest::newRow("wma pro stereo") << QByteArray("wmapro_dmo") << false << QByteArray("asf") << 2 << QByteArray("wmav2");
    QTest::newRow("wma pro 5.1") << QByteArray("wmapro_dmo") << false << QByteArray("asf") << 6 << QByteArray();
    QTest::newRow("prores hq") << QByteArray("qtv_prores_hq") << true << QByteArray("mov") << 0 << QByteArray("prores_ks");
    QTest::newRow("imx") << QByteArray("qtv_imx_30") << true << QByteArray("mov") << 0 << QByteArray("mpeg2video");
    QTest::newRow("aic") << QByteArray("qtv_aic") << true << QByteArray("mov") << 0 << QByteArray();
    QTest::newRow("unknown") << QByteArray("nosuchcodec") << true << QByteArray("mp4") << 0 << QByteArray();
    // The name is a real codec but of the wrong kind, and it must be refused like an unknown one.
    QTest::newRow("audio name for video") << QByteArray("aac") << true << QByteArray("mp4") << 0 << QByteArray();
    // An empty name is not an error: it asks for the muxer's default, which is mpeg4 for avi.
    QTest::newRow("muxer default") << QByteArray() << true << QByteArray("avi") << 0 << QByteArray("mpeg4");
}

void TestEncoding::codecNames()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, video);
    QFETCH(QByteArray, muxer);
    QFETCH(int, channels);
    QFETCH(QByteArray, encoder);
    const EncoderChoice c = resolveEncoder(name, video, muxer, channels);
    QCOMPARE(c.encoder, encoder);
    // Exactly one of the two texts is filled: an encoder without an error, or an error without an
    // encoder.
    QCOMPARE(c.error.isEmpty(), !encoder.isEmpty());
    // Some names carry settings besides the encoder: the hq in the ProRes name becomes profile 3,
    // and the 30 in the IMX name becomes 30000000 bits per second with a GOP of 1.
    if (name == "qtv_prores_hq")
        QCOMPARE(c.profile, 3);
    if (name == "qtv_imx_30") {
        QCOMPARE(c.gop, 1);
        QCOMPARE(c.bitRate, 30000000LL);
    }
    if (name == "xvid")
        QCOMPARE(c.tag, QByteArray("XVID"));
}

void TestEncoding::videoChains_data()
{
    // The flags are bits that can be added up, so 2 | 64 means effects for a bgr0 target. The last
    // two columns are pieces of text that the filter description must and must not contain. A
    // piece with a comma also fixes which filter follows which.
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QByteArray>("sourceFormat");
    QTest::addColumn<int>("flags"); // 1 crop, 2 effects, 4 watermark, 8 3D, 16 trim, 32 deinterlace, 64 bgr0 target
    QTest::addColumn<QSize>("target");
    QTest::addColumn<QByteArrayList>("present");
    QTest::addColumn<QByteArrayList>("absent");
    // Passing the pictures on unchanged costs no filter that touches pixels.
    QTest::newRow("as it is") << QSize(1280, 720) << QByteArray("yuv420p") << 0 << QSize(1280, 720)
                              << QByteArrayList { "format=yuv420p", "setsar=1/1" }
                              << QByteArrayList { "scale", "crop", "pad", "eq", "overlay", "trim", "fps" };
    QTest::newRow("smaller") << QSize(1280, 720) << QByteArray("yuv420p") << 0 << QSize(640, 360)
                             << QByteArrayList { "scale=640:360:flags=bicubic,format=yuv420p" }
                             << QByteArrayList { "pad", "crop", "rgb" };
    // Only the pixel format differs, so the chain names the wanted format and leaves the
    // conversion to libavfilter, which inserts its own converter.
    QTest::newRow("other format, same size") << QSize(640, 360) << QByteArray("yuv422p") << 0 << QSize(640, 360)
                                             << QByteArrayList { "format=yuv420p" } << QByteArrayList { "scale" };
    // The crop of 320x240 is 4:3. At the target height of 360 it becomes 480 wide, and the 160
    // pixels left over are split into bars of 80, which is the pad's x offset.
    QTest::newRow("crop and letterbox") << QSize(640, 480) << QByteArray("yuv420p") << 1 << QSize(640, 360)
                                        << QByteArrayList { "crop=320:240:0:0:exact=1", "scale=480:360", "pad=640:360:80:0" }
                                        << QByteArrayList {};
    // The numbers come from effectValues(50, 0, 10, 0) in videoChains: 50 becomes a brightness of
    // 0.25 and 10 a hue of 18 degrees. The target is YUV, so no step may go through RGB.
    QTest::newRow("effects") << QSize(640, 360) << QByteArray("yuv420p") << 2 << QSize(640, 360)
                             << QByteArrayList { "eq=brightness=0.250000", "hue=h=18.000000" } << QByteArrayList { "rgb" };
    // The colour effects work on YUV: for the screen's RGB they come before the conversion.
    QTest::newRow("effects for the screen")
        << QSize(640, 480) << QByteArray("yuv420p") << (2 | 64) << QSize(640, 360)
        << QByteArrayList { "pad=640:360", "eq=brightness=0.250000", "hue=h=18.000000,format=bgr0" }
        << QByteArrayList { "format=bgr0,pad", "format=bgr0,eq", "format=bgr0,hue" };
    QTest::newRow("screen without effects") << QSize(1280, 720) << QByteArray("yuv420p") << 64 << QSize(640, 360)
                                            << QByteArrayList { "scale=640:360:flags=bicubic,format=bgr0" }
                                            << QByteArrayList { "eq", "hue" };
    // The mark is a second input labelled wm. It is turned into rgba so that its transparency
    // survives, and overlay puts it at the left and top of its rectangle, 10 and 20.
    QTest::newRow("watermark") << QSize(640, 360) << QByteArray("yuv420p") << 4 << QSize(640, 360)
                               << QByteArrayList { "[wm]format=rgba", "overlay=x=10:y=20" } << QByteArrayList {};
    QTest::newRow("side by side") << QSize(640, 360) << QByteArray("yuv420p") << 8 << QSize(640, 360)
                                  << QByteArrayList { "split", "crop=iw-64:ih:64:0", "hstack" } << QByteArrayList {};
    // Trimming keeps the old timestamps, so setpts takes off the 1.5 s start. The section then
    // runs from 0 to 2 s.
    QTest::newRow("section") << QSize(640, 360) << QByteArray("yuv420p") << 16 << QSize(640, 360)
                             << QByteArrayList { "trim=start=1.500000:end=3.500000", "setpts=PTS-1.500000/TB" }
                             << QByteArrayList {};
    // The mode send_frame gives one picture for each picture read, so the frame rate stays as it
    // was.
    QTest::newRow("deinterlace") << QSize(720, 576) << QByteArray("yuv420p") << 32 << QSize(720, 576)
                                 << QByteArrayList { "yadif=mode=send_frame" } << QByteArrayList {};
}

// Turns the flag bits of a row into edits, builds the description and searches it. No filter graph
// is made here; videoChainsBuild does that.
void TestEncoding::videoChains()
{
    QFETCH(QSize, source);
    QFETCH(QByteArray, sourceFormat);
    QFETCH(int, flags);
    QFETCH(QSize, target);
    QFETCH(QByteArrayList, present);
    QFETCH(QByteArrayList, absent);
    VideoSource s;
    s.width = source.width();
    s.height = source.height();
    s.pixelFormat = sourceFormat;
    s.timeBase = Ratio { 1, 12800 };
    s.frameRate = Ratio { 25, 1 };
    VideoEdits e;
    if (flags & 1)
        e.crop = Rect { 0, 0, 320, 240 };
    if (flags & 2) {
        e.effects = true;
        e.eq = effectValues(50, 0, 10, 0);
    }
    if (flags & 4) {
        e.watermark = true;
        e.watermarkRect = Rect { 10, 20, 40, 40 };
    }
    if (flags & 8) {
        e.stereoType = 1;
        e.stereoDepth = 40;
    }
    e.deinterlace = flags & 32;
    VideoTarget t;
    t.width = target.width();
    t.height = target.height();
    t.pixelFormat = flags & 64 ? "bgr0" : "yuv420p";
    // A default section means no cut. The row "as it is" relies on this when it forbids a trim
    // filter.
    Section section;
    if (flags & 16)
        section = Section { 1.5, 3.5 };
    const VideoChain chain = buildVideoChain(s, e, t, section);
    for (const QByteArray& part : present)
        QVERIFY2(chain.description.contains(part), chain.description.constData());
    for (const QByteArray& part : absent)
        QVERIFY2(!chain.description.contains(part), chain.description.constData());
    // The 3D picture sets two full-size views next to each other, so 640 becomes 1280 while the
    // height stays. Code that sizes an encoder has to take the chain's size and not the target's.
    QCOMPARE(chain.frameWidth, flags & 8 ? 2 * target.width() : target.width());
    QCOMPARE(chain.frameHeight, target.height());
}

void TestEncoding::videoChainsBuild()
{
    // Every kind of chain is one libavfilter accepts, and its sink gives the promised frames.
    VideoSource s;
    s.width = 320;
    s.height = 240;
    s.pixelFormat = "yuv420p";
    s.timeBase = Ratio { 1, 25 };
    s.frameRate = Ratio { 25, 1 };
    // The stereo types run with the other edits switched on as well, so a filter also has to
    // accept what the one before it delivers.
    for (int code : { 0, 1, 2, 3, 4, 12 }) {
        VideoEdits e;
        // The rectangle ends at 208 by 158 and so lies inside the 320x240 picture.
        e.crop = Rect { 8, 8, 200, 150 };
        e.zoomMode = ZoomMedium;
        e.effects = true;
        e.eq = effectValues(10, 10, 10, 10);
        e.deinterlace = true;
        e.watermark = true;
        e.watermarkRect = Rect { 4, 4, 16, 16 };
        e.stereoType = code;
        e.stereoDepth = 20;
        VideoTarget t;
        // 352x198 is exactly 16:9, in agreement with the display aspect set below.
        t.width = 352;
        t.height = 198;
        t.displayAspect = Ratio { 16, 9 };
        t.pixelFormat = "yuv420p";
        // The source has 25 frames per second, so the chain also has to convert the rate.
        t.frameRate = Ratio { 30, 1 };
        const VideoChain chain = buildVideoChain(s, e, t, Section { 0.0, 1.0 });
        // Describes the watermark's input. Its pictures are 16x16 like the watermark rectangle and
        // use the video's time base.
        VideoSource mark;
        mark.width = 16;
        mark.height = 16;
        mark.pixelFormat = "rgba";
        mark.timeBase = s.timeBase;
        FilterGraph graph;
        QString error;
        // The input names have to equal the labels in the description, or libavfilter cannot
        // connect them.
        QVERIFY2(graph.build(false, chain.description, { { "in", videoBufferArgs(s) }, { "wm", videoBufferArgs(mark) } }, 2, 0,
                             &error),
                 qPrintable(error));
        // After a successful build the sink knows the size libavfilter worked out. It is compared
        // with the chain's promise and not with fixed numbers, because the width depends on the
        // stereo type.
        QCOMPARE(av_buffersink_get_w(graph.sink()), chain.frameWidth);
        QCOMPARE(av_buffersink_get_h(graph.sink()), chain.frameHeight);
    }
}

void TestEncoding::audioChains()
{
    AudioFormat target { 48000, "fltp", "stereo" };
    // Full volume and a default section must add no filter. The resampler and the final format are
    // there even so, because the encoder needs exactly that rate, sample format and layout.
    const QByteArray plain = buildAudioChain(1.0, target, Section {}, true);
    QVERIFY(!plain.contains("volume") && !plain.contains("atrim"));
    QVERIFY(plain.contains("aresample=48000:async=1"));
    QVERIFY(plain.contains("aformat=sample_fmts=fltp:sample_rates=48000:channel_layouts=stereo"));
    const QByteArray edited = buildAudioChain(0.5, target, Section { 2.0, 4.0 }, true);
    // As with the video, the cut is followed by a shift of the timestamps, so the 2 seconds of
    // sound start at 0 and line up with the pictures.
    QVERIFY(edited.contains("atrim=start=2.000000:end=4.000000,asetpts=PTS-2.000000/TB"));
    QVERIFY(edited.contains("volume=0.500000:precision=float"));

    // The description is also built for a source that differs from the target in rate, sample
    // format and channels: 44100 Hz, s16, mono against 48000 Hz, fltp, stereo. The time base of
    // 1/44100 makes one tick one sample.
    FilterGraph graph;
    QString error;
    QVERIFY2(graph.build(true, edited, { { "in", audioBufferArgs(AudioFormat { 44100, "s16", "mono" }, Ratio { 1, 44100 }) } }, 1,
                         1024, &error),
             qPrintable(error));
}

QTEST_GUILESS_MAIN(TestEncoding)
#include "tst_encoding.moc"
