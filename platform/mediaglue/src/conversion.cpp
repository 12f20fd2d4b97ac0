/*
 * Converts the inputs of a task one after another into a single output file. run prepares the
 * target, opens the first input, sets up the encoders and writes the header, then calls
 * convertInput for each input and flushes. Within an input, decode passes frames to takeVideo or
 * takeAudio, which push them through a filter graph; drain pulls the results and hands them to the
 * writing methods. All inputs share one output timeline, kept in m_offset, m_nextVideoPts and
 * m_samplesIn, and holes in it are filled with pictures or silence.
 */
#include "conversion.h"

#include "address.h"
#include "agraph.h"
#include "avlog.h"
#include "convertjob.h"
#include "encoders.h"
#include "mgtext.h"
#include "probe.h"
#include "streams.h"
#include "thumbnail.h"
#include "vgraph.h"
#include "mgclocktext.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <iterator>
#include <cmath>
#include <sys/stat.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavfilter/buffersink.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libavutil/samplefmt.h>
}

namespace mg {

namespace {

// Least times between two progress reports, two preview pictures and two deliveries of log text.
// All three are measured on m_clock, which starts with the conversion.
constexpr qint64 ProgressEveryMs = 250;
constexpr qint64 PictureEveryMs = 250;
constexpr qint64 LogEveryMs = 100;
// Samples taken from the queue at once for encoders that take any number.
constexpr int VariableAudioChunk = 4096;

// The average rate comes first; r_frame_rate serves when the container gives no average. takeVideo
// asks in the opposite order, because there a picture's shortest likely duration is wanted.
Ratio streamRate(const AVStream* st)
{
    const Ratio avg = ratioOf(st->avg_frame_rate);
    return avg.isValid() ? avg : ratioOf(st->r_frame_rate);
}

bool hasChosenAudio(const CIInput& in)
{
    return chosenAudio(in).from != TrackChoice::None;
}

// The probe record of the chosen audio stream, or null.
const AVAudioStreamInfo* chosenAudioInfo(const CIInput& in)
{
    const TrackChoice c = chosenAudio(in);
    // The index means two things: for a title track it is the place in titleTracks, and the first
    // audio stream of that file is used; for the source it is a stream index, which must be
    // searched for among the probed streams.
    if (c.from == TrackChoice::TitleTrack) {
        const AVFileMediaInfo& m = in.titleTracks[c.index].mediaInfo;
        return m.audio_count > 0 ? &m.audios[0] : nullptr;
    }
    for (int i = 0; c.from == TrackChoice::Source && i < std::clamp(in.mediaInfo.audio_count, 0, 64); ++i)
        if (in.mediaInfo.audios[i].stream_index == c.index)
            return &in.mediaInfo.audios[i];
    return nullptr;
}

QByteArray layoutName(const AVChannelLayout& layout)
{
    // The buffer starts zeroed, so a layout that cannot be described gives an empty name rather
    // than stray bytes.
    char text[128] = {};
    av_channel_layout_describe(&layout, text, sizeof text);
    return QByteArray(text);
}

// Muxers that write each picture's own time.
bool keepsVariableRate(const QByteArray& muxer)
{
    static const char* const Muxers[] = { "mp4", "mov", "matroska", "webm", "mpegts", "flv" };
    return std::any_of(std::begin(Muxers), std::end(Muxers), [&](const char* m) { return muxer == m; });
}

// Encoders that know a fixed list of rates only (MPEG-1 and -2).
bool fixedRatesOnly(const QByteArray& encoder)
{
    const AVCodec* codec = avcodec_find_encoder_by_name(encoder.constData());
    return codec && codec->supported_framerates;
}

// Compares device and inode rather than names, so two paths that reach one file through a link
// count as the same. A path that does not exist yet matches nothing, which is the usual case for a
// new output.
bool sameFile(const QString& a, const QString& b)
{
    struct stat sa, sb;
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
           && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace

// What one input needs while it is converted.
struct Conversion::Input
{
    // Points into the task's input list and is not owned, so that list must not be resized while
    // an input is open.
    const CIInput* record = nullptr;
    QString address;
    InputReader reader;
    Section section;
    // Both frames are reused for the whole input and are unreferenced after each use: decoded by
    // decode, filtered by drain.
    FramePtr decoded;
    FramePtr filtered;

    FilterGraph video;
    // The shape the present graph was built for. takeVideo compares each picture with it and
    // builds a new graph when they differ.
    int videoWidth = 0, videoHeight = 0, videoFormat = -1;
    AVRational videoSar { 0, 1 };
    // Kept for the whole input, because a graph rebuilt for a new picture shape needs the mark
    // again.
    FramePtr watermark;
    int watermarkX = 0, watermarkY = 0;
    bool videoEnded = false; // the graph's section is over
    // Where the last picture ended, in stream ticks and before zeroTime is taken off. It dates a
    // picture that has no time of its own and tells endGraphs where the video stops.
    long long nextVideoTime = AV_NOPTS_VALUE;

    FilterGraph audio;
    int audioRate = 0, audioFormat = -1;
    AVChannelLayout audioLayout {};
    bool audioEnded = false;
    long long nextAudioTime = AV_NOPTS_VALUE;

    SubtitleBurner subtitles;
    bool hasSubtitles = false;

    double videoEnd = 0.0; // seconds of section the frames reached
    double audioEnd = 0.0;
    // Set when a frame has come out of the graph, not when one was decoded: an input whose
    // pictures all fall outside its section counts as having given none.
    bool gotVideo = false;
    bool gotAudio = false;

    // The layout is a plain C struct that can own a channel map, which nothing else would free.
    ~Input() { av_channel_layout_uninit(&audioLayout); }
};

Conversion::Conversion(ConvertJob& job)
    : m_job(job)
{
    m_clock.start();
}

Conversion::~Conversion()
{
    // Closes the input ahead of the other members, whatever order they are declared in.
    m_input.reset();
}

void Conversion::log(const QString& line)
{
    m_job.m_log.note(line);
}

// Passes waiting log text on, at most once every LogEveryMs, and returns false when the job is to
// stop. It has to be called regularly from long loops, or both the log and a cancel wait until the
// loop ends.
bool Conversion::checkpoint()
{
    const qint64 now = m_clock.elapsed();
    if (now - m_lastLogAt >= LogEveryMs) {
        m_lastLogAt = now;
        const QString text = m_job.m_log.take();
        if (!text.isEmpty())
            m_job.m_reports->jobLog(text);
    }
    return m_job.checkpoint();
}

// Reports whole seconds, and only when they grow. With 12 reported, 12.9 is dropped; 13.0 goes out
// if 250 ms have passed, and otherwise a later call carries it or a higher number.
void Conversion::progress(double taskSeconds)
{
    // The small addition keeps rounding errors from losing a second: 2.9999999 counts as 3.
    const int seconds = int(std::floor(taskSeconds + 1e-6));
    const qint64 now = m_clock.elapsed();
    if (seconds <= m_reported || now - m_lastReportAt < ProgressEveryMs)
        return;
    m_reported = seconds;
    m_lastReportAt = now;
    m_job.m_reports->jobProgress(seconds);
}

// Settles what can be settled before any encoder exists: extra parameters, target path, missing
// probe records, which streams the output has, and the muxer. The writer is opened last, after the
// checks that protect the inputs.
bool Conversion::prepare(QString* error)
{
    ConvertJob::Task& task = m_job.m_task;
    const COOutput& out = task.output;
    m_extra = parseExtraParams(mgText(out.extraParams));
    for (const QString& note : m_extra.notes)
        logLine(AV_LOG_WARNING, "%s", note.toUtf8().constData());

    const QString address = mgPathText(out.path);
    if (!address.startsWith(QLatin1String("ufile:"))) {
        *error = QStringLiteral("the output address %1 does not name a file").arg(address);
        return false;
    }
    // Drops the six characters of the prefix: "ufile:/tmp/a.mp4" becomes "/tmp/a.mp4".
    m_target = QFileInfo(address.mid(6)).absoluteFilePath();

    // Sources a probe has not described yet are described now.
    for (CIInput& in : task.inputs)
        if (in.mediaInfo.duration <= 0 && in.mediaInfo.video_count == 0 && in.mediaInfo.audio_count == 0)
            probe(mgPathText(in.path), &in.mediaInfo);

    // Has to come before the writer opens the target, since writing over a file still to be read
    // would destroy the source. Title tracks are sources as well, so their files are compared too.
    for (const CIInput& in : task.inputs) {
        QStringList files { Address::parse(mgPathText(in.path)).localFile() };
        for (int t = 0; in.hasTitleTracks && t < std::clamp(in.titleTrackCount, 0, 8); ++t)
            files << Address::parse(mgPathText(in.titleTracks[t].path)).localFile();
        for (const QString& f : files)
            if (!f.isEmpty() && sameFile(f, m_target)) {
                *error = QStringLiteral("the output %1 is one of the inputs").arg(m_target);
                return false;
            }
    }

    bool anyVideo = false, anyAudio = false;
    for (const CIInput& in : task.inputs) {
        anyVideo = anyVideo || in.mediaInfo.video_count > 0;
        anyAudio = anyAudio || hasChosenAudio(in);
    }
    // An audioFormat of 1 drops the video and 2 drops the audio; other values keep both. One input
    // with a stream is enough for the output to have it: inputs without it are filled with black
    // or silence later.
    m_hasVideo = out.audioFormat != 1 && !m_extra.noVideo && anyVideo;
    m_hasAudio = out.audioFormat != 2 && !m_extra.noAudio && anyAudio;
    if (!m_hasVideo && !m_hasAudio) {
        *error = QStringLiteral("the output would have no stream: no input has the video or audio it asks for");
        return false;
    }

    // A format among the extra parameters wins over the one in the task's output record.
    const QByteArray formatName = m_extra.format.isEmpty() ? mgText(out.formatName).trimmed() : m_extra.format;
    const QByteArray muxer = OutputWriter::muxerFor(m_target, formatName);
    if (muxer.isEmpty()) {
        *error = QStringLiteral("no output format for %1").arg(m_target);
        return false;
    }
    if (!m_writer.open(m_target, formatName, &m_job.m_cancel, &m_job.m_log, error))
        return false;
    return true;
}

// Picks each setting from the extra parameters first, then the task's output, then the source or
// the encoder choice. It must run after the first input is opened, whose stream tells the fastest
// rate and the tick. At the end the rate and tick are read back from the encoder, as the rest of
// the conversion counts in those.
bool Conversion::setUpVideo(QString* error)
{
    const ConvertJob::Task& task = m_job.m_task;
    const COOutput& out = task.output;
    // Never null after the loop, because run calls this only with m_hasVideo set, and that needs
    // an input with a video stream.
    const CIInput* first = nullptr;
    for (const CIInput& in : task.inputs)
        if (!first && in.mediaInfo.video_count > 0)
            first = &in;
    const AVFileMediaInfo& src = first->mediaInfo;

    const QByteArray name = m_extra.videoCodec.isEmpty() ? mgText(out.videoCodec) : m_extra.videoCodec;
    const EncoderChoice choice = resolveEncoder(name, true, m_writer.muxerName(), 0);
    if (choice.encoder.isEmpty()) {
        *error = choice.error;
        return false;
    }
    if (!choice.note.isEmpty())
        logLine(AV_LOG_WARNING, "%s", choice.note.toUtf8().constData());

    const Ratio sourceAspect = reduced(src.display_aspect_num, src.display_aspect_den);
    // A size counts as a pair. If either side of the chosen pair is missing, both come from the
    // source: a task asking for 1280x0 from a 1920x1080 source gets 1920x1080.
    int width = out.width, height = out.height;
    if (m_extra.width > 0) {
        width = m_extra.width;
        height = m_extra.height;
    }
    if (width <= 0 || height <= 0) {
        width = src.width;
        height = src.height;
    }
    if (width <= 0 || height <= 0) {
        *error = QStringLiteral("the size of the video of %1 is not known").arg(mgPathText(first->path));
        return false;
    }
    m_aspect = m_extra.aspect.isValid() ? m_extra.aspect : reduced(out.displayRatioWidth, out.displayRatioHeight);
    // Without a ratio of its own the picture keeps the source's shape on screen.
    if (!m_aspect.isValid())
        m_aspect = keepSizeDisplayAspect(src.width, src.height, sourceAspect);
    // Last resort is square pixels: 640x480 gives 4:3.
    if (!m_aspect.isValid())
        m_aspect = reduced(width, height);
    const bool keepRate = !m_extra.frameRate.isValid() && out.frameRate <= 0;
    Ratio sourceRate = reduced(src.frame_rate_num, src.frame_rate_den);
    AVRational sourceTick { 0, 1 };
    // Only the first input is open at this point. When the first one with video comes later in the
    // list, the probe's average rate has to do and the tick stays unknown.
    if (keepRate && m_input && m_input->record == first && m_input->reader.has(InputReader::Video)) {
        // The probe's rate is the average; a variable rate needs the fastest.
        const AVStream* st = m_input->reader.stream(InputReader::Video);
        const Ratio fastest = ratioOf(st->r_frame_rate);
        // The margin ignores differences that are mere rounding. An average of 29.99 with a
        // fastest rate of 30 stays as it is, since 30 is below 30.02; an average of 24.5 is
        // replaced by 30.
        if (fastest.isValid() && fastest.value() <= MaxFrameRate && fastest.value() > sourceRate.value() * 1.001)
            sourceRate = fastest;
        sourceTick = st->time_base;
    }
    if (sourceRate.value() > MaxFrameRate) {
        // A source that claims more than any encoder takes is damaged: its rate is not kept.
        logLine(AV_LOG_WARNING, "the source's frame rate of %.3f fps is out of range; 25 fps is written",
                sourceRate.value());
        sourceRate = Ratio { 25, 1 };
    }
    m_rate = m_extra.frameRate.isValid() ? m_extra.frameRate : outputFrameRate(out.frameRate, sourceRate);
    // What the profile or the extra parameters ask for must be something an encoder takes.
    const QString range = videoRangeError(m_extra.frameRate.isValid() || out.frameRate > 0 ? m_rate : Ratio { 1, 1 },
                                          width, height);
    if (!range.isEmpty()) {
        *error = range;
        return false;
    }

    // The task's 3D layout is the first video input's; every input is built the same way.
    if ((first->editFlags & Edit3D) && first->video3D.outputType != 0) {
        m_stereo = first->video3D;
        m_stereoType = first->video3D.outputType;
    }

    const QByteArray pixelFormat = OutputWriter::choosePixelFormat(choice.encoder, m_extra.pixelFormat);
    int sx = 1, sy = 1;
    chromaSteps(pixelFormat, &sx, &sy);
    // Rounds down to whole chroma samples, but never below one step. With steps of 2, a width of
    // 853 becomes 852 and a width of 1 becomes 2.
    m_width = std::max(width / sx * sx, sx);
    m_height = std::max(height / sy * sy, sy);
    const StereoLayout layout = stereoLayout(m_stereoType, m_width, m_height);

    OutputWriter::VideoSettings v;
    v.encoder = choice.encoder;
    // The encoder gets the size of the whole stereo frame, while m_width and m_height go to the
    // filter chain as its target. buildVideoGraph checks that the chain's result matches the
    // encoder.
    v.width = layout.frameWidth;
    v.height = layout.frameHeight;
    v.pixelFormat = pixelFormat;
    v.frameRate = m_rate;
    // Formats that take a variable rate keep the source's own times; others
    // get the least constant rate that holds every source picture.
    m_keepTimes = keepRate && keepsVariableRate(m_writer.muxerName()) && !fixedRatesOnly(choice.encoder);
    if (m_keepTimes) {
        // The source's own ticks when they are fine enough for whatever else
        // is merged in; MPEG-4 part 2 takes none finer than 1/65535.
        const bool fine = sourceTick.num == 1 && sourceTick.den >= 1000 && sourceTick.den <= 65535;
        // 1/15360 is kept as it is; 1/25 is too coarse and 1/90000 too fine, so both give 1/60000,
        // as does an unknown tick.
        v.timeBase = fine ? Ratio { 1, sourceTick.den } : Ratio { 1, 60000 };
    }
    v.sampleAspect = outputSampleAspect(m_aspect, layout.displayWidth, layout.displayHeight);
    // A negative value means the extra parameters say nothing. When the outcome is 0, from either
    // place, the encoder choice supplies the rate.
    v.bitRate = m_extra.videoBitRate >= 0 ? m_extra.videoBitRate : std::max(out.videoBitrate, 0);
    if (v.bitRate <= 0)
        v.bitRate = choice.bitRate;
    v.gop = m_extra.gop >= 0 ? m_extra.gop : choice.gop;
    v.bFrames = m_extra.bFrames;
    v.quality = m_extra.videoQuality;
    v.profile = choice.profile;
    v.tag = m_extra.videoTag.isEmpty() ? choice.tag : m_extra.videoTag;
    v.threads = m_job.m_settings.threads;

    QList<ExtraOption> options = m_extra.options;
    // A preset marked 'a' concerns sound alone and is left to setUpAudio. A preset that cannot be
    // read does not stop the task.
    for (const auto& preset : m_extra.presets)
        if (preset.first != 'a') {
            const QString path = presetFilePath(m_job.m_settings.presetDir, choice.encoder, preset.second);
            if (path.isEmpty() || !readPresetFile(path, ExtraOption::Video, &options, &m_extra.notes))
                m_extra.notes << QStringLiteral("preset %1 for %2 not found")
                                     .arg(QString::fromUtf8(preset.second), QString::fromUtf8(choice.encoder));
        }
    QList<ExtraOption> left;
    QStringList notes;
    const bool ok = m_writer.addVideo(v, options, &left, &notes, error);
    for (const QString& note : notes)
        logLine(AV_LOG_WARNING, "%s", note.toUtf8().constData());
    if (!ok)
        return false;
    const AVCodecContext* enc = m_writer.videoEncoder();
    m_rate = reduced(enc->framerate.num, enc->framerate.den);
    m_tick = enc->time_base;
    // Needs m_tick, so it comes after it. At 25 fps a tick of 1/60000 gives 2400 and a tick of
    // 1/25 gives 1. The lower limit matters: with 0, encodeVideo would not move m_nextVideoPts and
    // the loop in repeatVideoTo would not end.
    m_frameTicks = std::max<long long>(1, videoTicks(1.0 / m_rate.value()));
    // Options this encoder did not take; run compares them with those left by the audio encoder to
    // find the ones meant for the muxer.
    m_videoLeft = left;
    return true;
}

bool Conversion::setUpAudio(QString* error)
{
    const ConvertJob::Task& task = m_job.m_task;
    const COOutput& out = task.output;
    // May stay null when the chosen stream has no probe record; channels and sample rate then fall
    // back to 2 and 44100 unless the task or the extra parameters give them.
    const AVAudioStreamInfo* source = nullptr;
    for (const CIInput& in : task.inputs)
        if (!source && hasChosenAudio(in))
            source = chosenAudioInfo(in);

    const int channels = m_extra.channels > 0             ? m_extra.channels
                         : out.channels > 0               ? out.channels
                         : source && source->channels > 0 ? source->channels
                                                          : 2;
    const QByteArray name = m_extra.audioCodec.isEmpty() ? mgText(out.audioCodec) : m_extra.audioCodec;
    const EncoderChoice choice = resolveEncoder(name, false, m_writer.muxerName(), channels);
    if (choice.encoder.isEmpty()) {
        *error = choice.error;
        return false;
    }
    if (!choice.note.isEmpty())
        logLine(AV_LOG_WARNING, "%s", choice.note.toUtf8().constData());

    OutputWriter::AudioSettings a;
    a.encoder = choice.encoder;
    a.channels = channels;
    a.sampleRate = m_extra.sampleRate > 0              ? m_extra.sampleRate
                   : out.sampleRate > 0                ? out.sampleRate
                   : source && source->sample_rate > 0 ? source->sample_rate
                                                       : 44100;
    const QString range = audioRangeError(a.sampleRate);
    if (!range.isEmpty()) {
        *error = range;
        return false;
    }
    a.bitRate = m_extra.audioBitRate >= 0 ? m_extra.audioBitRate : std::max(out.audioBitrate, 0);
    a.quality = m_extra.audioQuality;
    a.tag = m_extra.audioTag;
    a.threads = 1;

    QList<ExtraOption> options = m_extra.options;
    // A preset marked 'v' is skipped here; one marked with neither letter is looked up for both
    // encoders.
    for (const auto& preset : m_extra.presets)
        if (preset.first != 'v') {
            const QString path = presetFilePath(m_job.m_settings.presetDir, choice.encoder, preset.second);
            if ((path.isEmpty() || !readPresetFile(path, ExtraOption::Audio, &options, &m_extra.notes))
                && preset.first == 'a')
                m_extra.notes << QStringLiteral("preset %1 for %2 not found")
                                     .arg(QString::fromUtf8(preset.second), QString::fromUtf8(choice.encoder));
        }
    QList<ExtraOption> left;
    QStringList notes;
    const bool ok = m_writer.addAudio(a, options, &left, &notes, error);
    for (const QString& note : notes)
        logLine(AV_LOG_WARNING, "%s", note.toUtf8().constData());
    if (!ok)
        return false;
    m_audioLeft = left;

    // From here on the encoder's own rate counts, not the one asked for: the audio graph's target
    // and the sample counters are based on it.
    AVCodecContext* enc = m_writer.audioEncoder();
    m_sampleRate = enc->sample_rate;
    m_audioFrameSize = m_writer.audioFrameSize();
    // Room for 16384 samples per channel to begin with; the queue grows by itself when more is
    // written.
    m_fifo.reset(av_audio_fifo_alloc(enc->sample_fmt, enc->ch_layout.nb_channels, 4 * VariableAudioChunk));
    m_audioFrame = makeFrame();
    if (!m_fifo || !m_audioFrame) {
        *error = QStringLiteral("out of memory");
        return false;
    }
    return true;
}

// False with canceled unset means failure, with the reason in error. The order is fixed: the first
// input, then the encoders, then the header, then the frames, then the flush.
bool Conversion::run(QString* error, bool* canceled)
{
    *canceled = false;
    ConvertJob::Task& task = m_job.m_task;
    if (!prepare(error))
        return false;
    // The first input is opened before the encoders: its video says what rate they need.
    if (!openInput(0, error))
        return false;
    if (m_hasVideo && !setUpVideo(error))
        return false;
    if (m_hasAudio && !setUpAudio(error))
        return false;
    // Options for every stream go to each encoder; the muxer gets those that no encoder knew.
    QList<ExtraOption> muxerOptions;
    auto among = [](const ExtraOption& o, const QList<ExtraOption>& list) {
        return std::any_of(list.begin(), list.end(),
                           [&](const ExtraOption& l) { return l.name == o.name && l.value == o.value; });
    };
    // An option goes to the muxer if it was meant for any stream and every encoder in the output
    // left it over. One that the video encoder took is missing from m_videoLeft and so is not
    // passed on, even if the audio encoder did not know it.
    for (const ExtraOption& o : m_extra.options)
        if (o.target == ExtraOption::AnyStream && (!m_hasVideo || among(o, m_videoLeft))
            && (!m_hasAudio || among(o, m_audioLeft)))
            muxerOptions << o;
    QStringList notes;
    // Both encoders must have been added by now, because the header describes the streams and none
    // can be added after it.
    const bool header = m_writer.writeHeader(muxerOptions, m_extra.hasGifLoop, m_extra.gifLoop, &notes, error);
    for (const QString& note : notes)
        logLine(AV_LOG_WARNING, "%s", note.toUtf8().constData());
    if (!header)
        return false;

    QString streams;
    if (AVCodecContext* v = m_writer.videoEncoder())
        streams += QStringLiteral(", video %1 %2x%3 %4/%5 fps, display %6:%7")
                       .arg(QString::fromUtf8(v->codec->name))
                       .arg(v->width)
                       .arg(v->height)
                       .arg(m_rate.num)
                       .arg(m_rate.den)
                       .arg(m_aspect.num)
                       .arg(m_aspect.den);
    if (AVCodecContext* a = m_writer.audioEncoder())
        streams += QStringLiteral(", audio %1 %2 Hz %3").arg(QString::fromUtf8(a->codec->name)).arg(a->sample_rate).arg(QString::fromUtf8(layoutName(a->ch_layout)));
    log(QStringLiteral("output: %1 (%2)%3").arg(m_target, QString::fromUtf8(m_writer.muxerName()), streams));

    const int count = int(task.inputs.size());
    // An input that ended early stops the list: those after it are not converted, but what has
    // been written is still finished into a proper file.
    for (int i = 0; i < count && m_endedEarly.isEmpty(); ++i) {
        if (!convertInput(i, i == count - 1, error)) {
            *canceled = m_job.m_cancel.load();
            return false;
        }
    }
    if (!checkpoint()) {
        *canceled = true;
        return false;
    }
    // Still 0 only if encodeVideo never succeeded, since each picture moves it on by at least one
    // tick. Black pictures put in for an input without video count as well.
    if (m_hasVideo && m_nextVideoPts == 0) {
        *error = QStringLiteral("no picture could be decoded from the inputs");
        return false;
    }
    // Asked only of an output without video. Where there are pictures, sound that could not be
    // decoded has been replaced with silence.
    if (m_hasAudio && !m_hasVideo && m_samplesIn == 0) {
        *error = QStringLiteral("no sound could be decoded from the inputs");
        return false;
    }
    // The queue is emptied first, including a last short frame, because the null frame that
    // follows tells the audio encoder that nothing more comes. Null frames make both encoders give
    // up the packets they hold back, which must happen before the writer finishes.
    if ((m_hasAudio && !pumpAudio(true, error)) || (m_hasVideo && !m_writer.writeVideo(nullptr, error))
        || (m_hasAudio && !m_writer.writeAudio(nullptr, error)))
        return false;
    if (!checkpoint()) {
        *canceled = true;
        return false;
    }
    if (!m_writer.finish(error))
        return false;
    // Sent directly, as progress could hold the final second back for coming too soon after the
    // last report.
    m_job.m_reports->jobProgress(int(std::floor(m_offset + 1e-6)));
    log(QStringLiteral("video: %1 frames, audio: %2 kB, %3 s in %4 s")
            .arg(m_writer.videoFrames())
            .arg((m_writer.audioBytes() + 512) / 1024)
            .arg(m_offset, 0, 'f', 2)
            .arg(m_clock.elapsed() / 1000.0, 0, 'f', 2));
    // The file is complete at this point, but the task still reports failure so that the user
    // learns the source was short.
    if (!m_endedEarly.isEmpty()) {
        *error = m_endedEarly;
        return false;
    }
    return true;
}

// Replaces the current input, closing the one before. m_inputIndex records which input is open, so
// that convertInput does not open the first one twice.
bool Conversion::openInput(int index, QString* error)
{
    const ConvertJob::Task& task = m_job.m_task;
    m_input = std::make_unique<Input>();
    m_inputIndex = index;
    Input& in = *m_input;
    in.record = &task.inputs[std::size_t(index)];
    in.address = mgPathText(in.record->path);
    in.decoded = makeFrame();
    in.filtered = makeFrame();
    if (!in.decoded || !in.filtered) {
        *error = QStringLiteral("out of memory");
        return false;
    }
    InputReader::Options options;
    options.video = m_hasVideo;
    options.audio = m_hasAudio;
    // Subtitles are drawn into the pictures, so they are of no use without video.
    options.subtitles = m_hasVideo && !m_extra.noSubtitles;
    options.threads = m_job.m_settings.threads;
    options.cancel = &m_job.m_cancel;
    options.log = &m_job.m_log;
    return in.reader.open(*in.record, options, error);
}

// Runs one input from its section's start to its end and places it at m_offset on the output
// timeline. m_offset moves on only after both streams have been filled, so during the whole call
// it is the time at which this input begins.
bool Conversion::convertInput(int index, bool last, QString* error)
{
    const ConvertJob::Task& task = m_job.m_task;
    // run has opened the first input already; later ones are opened here.
    if ((!m_input || m_inputIndex != index) && !openInput(index, error))
        return false;
    Input& in = *m_input;
    const PacketPtr packet = makePacket();
    if (!packet) {
        *error = QStringLiteral("out of memory");
        return false;
    }

    const double start = in.reader.sectionStart();
    const double length = in.reader.sectionLength();
    in.section.start = start;
    in.section.end = length >= 0 ? start + length : -1.0;

    QString head = QStringLiteral("input %1: %2, from %3 s").arg(index + 1).arg(in.address).arg(start, 0, 'f', 3);
    head += length >= 0 ? QStringLiteral(" for %1 s").arg(length, 0, 'f', 3) : QStringLiteral(" to the end");
    for (int k = 0; k < InputReader::KindCount; ++k)
        if (in.reader.has(InputReader::Kind(k)))
            head += QStringLiteral("; ") + in.reader.describe(InputReader::Kind(k));
    log(head);

    if (in.reader.has(InputReader::Subtitle)) {
        // A subtitle decoder that cannot be used does not fail the task: the pictures are then
        // written without subtitles.
        in.hasSubtitles = in.subtitles.open(in.reader.decoder(InputReader::Subtitle),
                                            in.reader.stream(InputReader::Subtitle),
                                            in.reader.zeroTime(InputReader::Subtitle));
    }

    // The list runs parallel to the inputs, one entry for each; an empty entry means there is no
    // mark.
    const QString& watermark = task.watermarks[std::size_t(index)];
    if (m_hasVideo && in.reader.has(InputReader::Video) && !watermark.isEmpty()) {
        const AVWaterMark& w = in.record->watermark;
        QString reason;
        in.watermark.reset(loadWatermarkFrame(watermark, QSize(std::max(w.width, 0), std::max(w.height, 0)),
                                              w.transparency, &reason));
        // The user asked for the mark: an output without it is no success.
        if (!in.watermark) {
            *error = QStringLiteral("%1: %2").arg(in.address, reason);
            return false;
        }
        in.watermarkX = w.x;
        in.watermarkY = w.y;
    }

    for (;;) {
        if (!checkpoint())
            return false;
        InputReader::Kind kind = InputReader::Video;
        const int ret = in.reader.read(packet.get(), &kind);
        if (ret == AVERROR_EOF)
            break;
        if (ret < 0) {
            // A cancel also makes the read fail. No error text is set for it, and run then reads
            // the cancel flag to tell the two cases apart.
            if (!m_job.m_cancel.load())
                *error = QStringLiteral("%1: %2").arg(in.address, avError(ret));
            return false;
        }
        const bool ok = decode(in, kind, packet.get(), error);
        av_packet_unref(packet.get());
        if (!ok)
            return false;
        // Stops reading once each stream this input has is past the section's end, so that a short
        // section of a long source does not cost a full read.
        if ((!in.reader.has(InputReader::Video) || in.videoEnded)
            && (!in.reader.has(InputReader::Audio) || in.audioEnded))
            break;
    }
    // What the decoders still hold, then the end of the graphs.
    for (InputReader::Kind kind : { InputReader::Video, InputReader::Audio })
        if (in.reader.has(kind) && !decode(in, kind, nullptr, error))
            return false;
    // Comes after the decoders are emptied, because the frames they release still have to pass
    // through the open graphs.
    if (!endGraphs(in, error))
        return false;

    // The longer stream decides. The last picture's duration can reach past the section, so a
    // given length is the limit: 9.98 s plus a frame of 0.04 s makes 10.02 s, cut to 10 s.
    double taken = std::max(in.videoEnd, in.audioEnd);
    if (length >= 0)
        taken = std::min(taken, length);
    if (!in.gotVideo && !in.gotAudio)
        logLine(AV_LOG_WARNING, "%s: nothing could be decoded", in.address.toUtf8().constData());
    // A source that ends well before the length it was listed with is damaged
    // or incomplete: what it held is written, and the task says so.
    const double expected = length >= 0 ? length : in.record->mediaInfo.duration - start;
    // Allows 5 percent or one second, whichever is more. Of 100 s expected, less than 95 s counts
    // as an early end; of 10 s, less than 9 s does. An unknown duration makes expected zero or
    // negative, and nothing is judged.
    if (std::isfinite(expected) && expected > 0 && taken < expected - std::max(1.0, 0.05 * expected))
        m_endedEarly = QStringLiteral("The source file ends at %1 of %2; it may be damaged or incomplete.")
                           .arg(mgClockText(taken), mgClockText(expected));
    const double end = m_offset + std::max(taken, 0.0);

    if (!fillMissing(in, end, error))
        return false;
    // A stream that gave nothing at all is filled like a missing one.
    if (m_hasVideo && !in.gotVideo && in.reader.has(InputReader::Video)
        && !repeatVideoTo(videoTicks(end), nullptr, error))
        return false;
    if (m_hasAudio && !in.gotAudio && in.reader.has(InputReader::Audio)
        && !silenceTo(std::llround(end * m_sampleRate), error))
        return false;
    // After the last input nothing follows that would have to line up, so its two streams may end
    // at different times.
    if (!last) {
        // The next input starts where this one ends, in both streams.
        if (m_hasVideo && !repeatVideoTo(videoTicks(end), m_lastVideo.get(), error))
            return false;
        if (m_hasAudio && !silenceTo(std::llround(end * m_sampleRate), error))
            return false;
    }
    m_offset = end;
    progress(m_offset);
    // Frees the reader and the graphs before the next input opens. m_lastVideo holds its own
    // reference to the picture and stays usable.
    m_input.reset();
    m_inputIndex = -1;
    return true;
}

// Feeds one packet to its decoder and passes on the frames that come out; a null packet starts the
// draining at the end. Decoder errors do not make it fail, so false comes from takeVideo or
// takeAudio.
bool Conversion::decode(Input& in, InputReader::Kind kind, const AVPacket* packet, QString* error)
{
    if (kind == InputReader::Subtitle) {
        if (in.hasSubtitles && packet)
            in.subtitles.decode(packet);
        return true;
    }
    if ((kind == InputReader::Video && in.videoEnded) || (kind == InputReader::Audio && in.audioEnded))
        return true;
    AVCodecContext* decoder = in.reader.decoder(kind);
    int ret = avcodec_send_packet(decoder, packet);
    if (ret < 0 && ret != AVERROR(EAGAIN) && ret != AVERROR_EOF) {
        // A damaged packet: the decoder said why in the log; the next one may decode.
        return true;
    }
    // One packet can yield no frame or several. Taking all of them each time leaves the decoder
    // ready for the next packet.
    for (;;) {
        ret = avcodec_receive_frame(decoder, in.decoded.get());
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
            return true;
        // A frame that fails to decode ends the work on this packet only; reading goes on.
        if (ret < 0)
            return true;
        const bool ok = kind == InputReader::Video ? takeVideo(in, in.decoded.get(), error) : takeAudio(in, in.decoded.get(), error);
        av_frame_unref(in.decoded.get());
        if (!ok)
            return false;
    }
}

// Gives the picture a time and a pixel shape, draws subtitles on it and sends it through the
// graph. The graph is built from the first picture and built again when size, format or pixel
// shape changes.
bool Conversion::takeVideo(Input& in, AVFrame* frame, QString* error)
{
    if (in.videoEnded)
        return true;
    const AVStream* st = in.reader.stream(InputReader::Video);
    // A picture without a time starts where the one before ended, or at the stream's zero time if
    // it is the first.
    long long t = frame->best_effort_timestamp;
    if (t == AV_NOPTS_VALUE)
        t = in.nextVideoTime != AV_NOPTS_VALUE ? in.nextVideoTime : in.reader.zeroTime(InputReader::Video);
    // Where this picture ends: its own duration, else a frame of the fastest rate.
    Ratio rate = ratioOf(st->r_frame_rate);
    if (!rate.isValid())
        rate = streamRate(st);
    // In stream ticks: at 25 fps and a time base of 1/90000 a picture lasts 3600. The limit of one
    // tick below keeps guessed times moving forward.
    long long step = frame->pkt_duration > 0 ? frame->pkt_duration
                     : rate.isValid()        ? av_rescale_q(1, AVRational { rate.den, rate.num }, st->time_base)
                                             : 1;
    in.nextVideoTime = t + std::max<long long>(step, 1);
    // Times in the graph count from the stream's zero time, the clock that the section limits and
    // the subtitle times use as well.
    frame->pts = t - in.reader.zeroTime(InputReader::Video);

    // Done ahead of the filters, so cropping, scaling and the other edits act on the subtitles as
    // on the rest of the picture.
    if (in.hasSubtitles)
        in.subtitles.burn(frame, frame->pts * av_q2d(st->time_base));

    // The frame's own value wins, then the container's, then the codec's; square pixels if none of
    // them is usable. It is written back to the frame, since buildVideoGraph reads it from there.
    AVRational sar = frame->sample_aspect_ratio;
    if (sar.num <= 0 || sar.den <= 0)
        sar = st->sample_aspect_ratio.num > 0 ? st->sample_aspect_ratio : st->codecpar->sample_aspect_ratio;
    if (sar.num <= 0 || sar.den <= 0)
        sar = AVRational { 1, 1 };
    frame->sample_aspect_ratio = sar;

    const bool changed = in.video.isValid()
                         && (frame->width != in.videoWidth || frame->height != in.videoHeight || frame->format != in.videoFormat
                             || av_cmp_q(sar, in.videoSar) != 0);
    if (changed) {
        // A new picture shape: what the old graph holds goes out first.
        logLine(AV_LOG_WARNING, "%s: the pictures change to %dx%d", in.address.toUtf8().constData(), frame->width,
                frame->height);
        // Drained as flushing, because the end of the graph reached here is not the end of the
        // section: otherwise videoEnded would be set and the remaining pictures lost.
        if (in.video.push(0, nullptr) < 0 || !drain(in, InputReader::Video, true, error))
            return false;
        in.video.reset();
    }
    if (!in.video.isValid() && !buildVideoGraph(in, frame, error))
        return false;
    const int ret = in.video.push(0, frame);
    if (ret < 0) {
        *error = QStringLiteral("%1: the video filters refused a picture: %2").arg(in.address, avError(ret));
        return false;
    }
    return drain(in, InputReader::Video, false, error);
}

// Describes the source from an actual decoded picture rather than from the stream's header, so the
// graph fits what will be pushed into it. The output side is the same for every input, because the
// encoder is already open.
bool Conversion::buildVideoGraph(Input& in, const AVFrame* frame, QString* error)
{
    const CIInput& r = *in.record;
    const AVStream* st = in.reader.stream(InputReader::Video);
    VideoSource source;
    source.width = frame->width;
    source.height = frame->height;
    source.pixelFormat = av_get_pix_fmt_name(AVPixelFormat(frame->format));
    source.timeBase = ratioOf(st->time_base);
    source.sampleAspect = ratioOf(frame->sample_aspect_ratio);
    source.frameRate = streamRate(st);
    source.rotation = displayRotation(st);

    VideoEdits edits;
    if (r.editFlags & EditEffect) {
        edits.deinterlace = r.effect.deinterlace != 0;
        edits.effects = true;
        edits.eq = effectValues(r.effect.brightness, r.effect.contrast, r.effect.hue, r.effect.saturation);
    }
    if (r.editFlags & EditCrop) {
        edits.crop = Rect { r.crop.x, r.crop.y, r.crop.width, r.crop.height };
        edits.zoomMode = r.zoomMode;
    }
    edits.watermark = in.watermark != nullptr;
    edits.watermarkRect = Rect { in.watermarkX, in.watermarkY, in.watermark ? in.watermark->width : 0,
                                 in.watermark ? in.watermark->height : 0 };
    edits.stereoType = m_stereoType;
    // An input with a 3D setting of its own supplies depth and eye order; others use those of the
    // first video input. The output type is the task's in either case.
    const AVVideo3D& stereo = (r.editFlags & Edit3D) && r.video3D.outputType != 0 ? r.video3D : m_stereo;
    edits.stereoDepth = stereo.depth;
    edits.stereoSwitch = stereo.switchLeftRight != 0;

    VideoTarget target;
    target.width = m_width;
    target.height = m_height;
    target.displayAspect = m_aspect;
    target.pixelFormat = m_writer.videoPixelFormat();
    // Frames keep their own times when the source has the output's rate.
    if (!(source.frameRate == m_rate) && !m_keepTimes)
        target.frameRate = m_rate;

    const VideoChain chain = buildVideoChain(source, edits, target, in.section);
    // The order gives the numbers used by push: 0 for the pictures, 1 for the watermark.
    std::vector<FilterGraph::Source> sources { { "in", videoBufferArgs(source) } };
    if (in.watermark) {
        VideoSource mark;
        mark.width = in.watermark->width;
        mark.height = in.watermark->height;
        mark.pixelFormat = "rgba";
        mark.timeBase = source.timeBase;
        sources.push_back({ "wm", videoBufferArgs(mark) });
    }
    QString reason;
    if (!in.video.build(false, chain.description, sources, m_job.m_settings.threads, 0, &reason)) {
        *error = QStringLiteral("%1: %2").arg(in.address, reason);
        return false;
    }
    AVCodecContext* enc = m_writer.videoEncoder();
    // The encoder's size was fixed when it was opened and cannot follow the chain, so a mismatch
    // has to stop the input here.
    if (chain.frameWidth != enc->width || chain.frameHeight != enc->height) {
        *error = QStringLiteral("%1: the pictures come out %2x%3, not %4x%5")
                     .arg(in.address)
                     .arg(chain.frameWidth)
                     .arg(chain.frameHeight)
                     .arg(enc->width)
                     .arg(enc->height);
        return false;
    }
    // Remembered only after the build succeeded, for takeVideo to compare the next picture with.
    in.videoWidth = frame->width;
    in.videoHeight = frame->height;
    in.videoFormat = frame->format;
    in.videoSar = frame->sample_aspect_ratio;
    if (in.watermark) {
        // One picture, shown from the first frame on and kept after its end.
        const FramePtr mark(av_frame_clone(in.watermark.get()));
        if (!mark) {
            *error = QStringLiteral("out of memory");
            return false;
        }
        // The mark starts with the picture at hand, which after a rebuild lies in the middle of
        // the input. The clone takes this time, so the stored watermark frame remains unchanged
        // for another rebuild.
        mark->pts = frame->pts;
        const int ret = in.video.push(1, mark.get());
        if (ret < 0 || in.video.push(1, nullptr) < 0) {
            *error = QStringLiteral("%1: the watermark cannot be placed: %2").arg(in.address, avError(ret));
            return false;
        }
    }
    return true;
}

// Pulls frames until the graph wants more input or has ended. flushing tells that the caller
// closed the graph itself; without it, an end means the section is over, and that stream is marked
// ended and finished in the reader.
bool Conversion::drain(Input& in, InputReader::Kind kind, bool flushing, QString* error)
{
    const bool video = kind == InputReader::Video;
    FilterGraph& graph = video ? in.video : in.audio;
    for (;;) {
        const int ret = graph.pull(in.filtered.get());
        if (ret == AVERROR(EAGAIN))
            return true;
        if (ret == AVERROR_EOF) {
            // Unless it was told to end, only the trim at the section's end closes the graph.
            if (!flushing) {
                (video ? in.videoEnded : in.audioEnded) = true;
                in.reader.finish(kind);
            }
            return true;
        }
        if (ret < 0) {
            *error = QStringLiteral("%1: the %2 filters failed: %3")
                         .arg(in.address, QLatin1String(video ? "video" : "audio"), avError(ret));
            return false;
        }
        const bool ok = video ? writeVideoFrame(in, in.filtered.get(), error) : writeAudioFrame(in, in.filtered.get(), error);
        av_frame_unref(in.filtered.get());
        if (!ok)
            return false;
    }
}

long long Conversion::videoTicks(double seconds) const
{
    return std::llround(seconds * m_tick.den / m_tick.num);
}

// Places a filtered picture on the output timeline. With m_keepTimes it keeps its own time;
// otherwise pictures are dropped or repeated so that one falls on each output frame.
bool Conversion::writeVideoFrame(Input& in, AVFrame* frame, QString* error)
{
    const double t = frame->pts * av_q2d(av_buffersink_get_time_base(in.video.sink()));
    // The graph's time counts from the input's start: 0.5 s in an input that begins at 10 s
    // becomes 10.5 s. A time slightly before the start is moved to it.
    const double taskTime = m_offset + std::max(t, 0.0);
    long long pts = videoTicks(taskTime);
    const bool first = !in.gotVideo;
    in.gotVideo = true;
    // A picture lasts one output frame for this purpose, so an input's length includes its last
    // picture.
    in.videoEnd = std::max(in.videoEnd, t + 1.0 / m_rate.value());
    if (m_keepTimes) {
        // Every picture is written: one that rounds onto the one before goes just after it.
        pts = std::max(pts, m_lastVideoPts + 1);
        if (first && !repeatVideoTo(pts, frame, error))
            return false;
    } else {
        // With a tick of one frame and frame 5 due next, a picture for 4 is dropped and one for 5
        // is written at once; one for 7 first has frames 5 and 6 filled.
        if (pts < m_nextVideoPts)
            return true; // a second picture for the same output frame
        // A gap is filled with the picture before it; one before an input's first
        // picture with that picture, not with the end of the input before.
        if (!repeatVideoTo(pts, first || !m_lastVideo ? frame : m_lastVideo.get(), error))
            return false;
    }
    if (!encodeVideo(frame, pts, error))
        return false;
    if (!m_lastVideo)
        m_lastVideo = makeFrame();
    if (!m_lastVideo) {
        *error = QStringLiteral("out of memory");
        return false;
    }
    // The frame must be empty before it takes a new reference. The picture data is shared, not
    // copied, and serves to fill later gaps and the end of the input.
    av_frame_unref(m_lastVideo.get());
    if (av_frame_ref(m_lastVideo.get(), frame) < 0) {
        *error = QStringLiteral("out of memory");
        return false;
    }
    // The pictures also drive the silence of an input that has no sound, which keeps the two
    // streams close together in the file.
    return fillMissing(in, taskTime, error);
}

// Each picture for the encoder goes through here, whether real, repeated or black. m_lastVideoPts
// and m_nextVideoPts are moved only after the writer took it, and the caller must pass a pts above
// the last one.
bool Conversion::encodeVideo(AVFrame* frame, long long pts, QString* error)
{
    frame->pts = pts;
    // Clears the type the source's picture was coded with; an encoder would otherwise take it as a
    // request for that type.
    frame->pict_type = AV_PICTURE_TYPE_NONE;
    const qint64 now = m_clock.elapsed();
    // The time is noted before the picture is made, so a picture that fails to render is not tried
    // again at once.
    if (now - m_lastPictureAt >= PictureEveryMs && m_job.wantsPicture()) {
        m_lastPictureAt = now;
        QImage picture;
        const QSize size = m_job.m_settings.pictureSize;
        // The picture size already has the output's display shape: no bars.
        if (renderThumbnail(frame, size.width(), size.height(), size, &picture))
            m_job.offerPicture(picture);
    }
    if (!m_writer.writeVideo(frame, error))
        return false;
    m_lastVideoPts = pts;
    m_nextVideoPts = pts + m_frameTicks;
    // Progress is what the encoder was given: encoders that look ahead hold
    // back their packets, and the bar would wait for them.
    progress(double(m_nextVideoPts) * m_tick.num / m_tick.den);
    return true;
}

// Writes the picture at every frame position from m_nextVideoPts up to, but not including, pts;
// null stands for black. With 2400 ticks a frame, 4800 due next and a pts of 9600, it writes 4800
// and 7200. A pts already reached writes nothing.
bool Conversion::repeatVideoTo(long long pts, const AVFrame* picture, QString* error)
{
    if (pts <= m_nextVideoPts)
        return true;
    // encodeVideo changes the time and type of the frame it gets, so it works on a second
    // reference and leaves the caller's picture alone.
    const FramePtr copy = makeFrame();
    if (!copy) {
        *error = QStringLiteral("out of memory");
        return false;
    }
    if (!picture) {
        // Black, in the encoder's format; made once.
        if (!m_black) {
            AVCodecContext* enc = m_writer.videoEncoder();
            FramePtr black = makeFrame();
            if (!black) {
                *error = QStringLiteral("out of memory");
                return false;
            }
            black->format = enc->pix_fmt;
            black->width = enc->width;
            black->height = enc->height;
            black->sample_aspect_ratio = enc->sample_aspect_ratio;
            if (av_frame_get_buffer(black.get(), 0) < 0) {
                *error = QStringLiteral("out of memory");
                return false;
            }
            ptrdiff_t lines[4];
            for (int i = 0; i < 4; ++i)
                lines[i] = black->linesize[i];
            // The values for black depend on the colour range: 8-bit luma is 16 in limited range
            // and 0 in full range.
            av_image_fill_black(black->data, lines, enc->pix_fmt, enc->color_range, enc->width, enc->height);
            m_black = std::move(black);
        }
        picture = m_black.get();
    }
    while (m_nextVideoPts < pts) {
        if (av_frame_ref(copy.get(), picture) < 0) {
            *error = QStringLiteral("out of memory");
            return false;
        }
        const bool ok = encodeVideo(copy.get(), m_nextVideoPts, error);
        av_frame_unref(copy.get());
        if (!ok)
            return false;
        // A gap can be hours long, so a cancel is noticed here too. The empty error marks it as a
        // stop rather than a failure.
        if (!checkpoint()) {
            error->clear();
            return false;
        }
    }
    return true;
}

// The counterpart of takeVideo for sound: it dates the samples, settles their channel layout,
// renews the graph when the format changes, then pushes and drains.
bool Conversion::takeAudio(Input& in, AVFrame* frame, QString* error)
{
    if (in.audioEnded)
        return true;
    const AVStream* st = in.reader.stream(InputReader::Audio);
    long long t = frame->best_effort_timestamp;
    if (t == AV_NOPTS_VALUE)
        t = in.nextAudioTime != AV_NOPTS_VALUE ? in.nextAudioTime : in.reader.zeroTime(InputReader::Audio);
    // 1024 samples at 48000 Hz are 1920 ticks of a 1/90000 time base. Without a sample rate the
    // earlier value stays.
    if (frame->sample_rate > 0)
        in.nextAudioTime = t + av_rescale_q(frame->nb_samples, AVRational { 1, frame->sample_rate }, st->time_base);
    frame->pts = t - in.reader.zeroTime(InputReader::Audio);
    // Channels without an order are the usual ones for their number.
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        // The count is saved first because the next call clears the layout. Two channels become
        // stereo.
        const int n = frame->ch_layout.nb_channels;
        av_channel_layout_uninit(&frame->ch_layout);
        av_channel_layout_default(&frame->ch_layout, n);
    }

    const bool changed = in.audio.isValid()
                         && (frame->sample_rate != in.audioRate || frame->format != in.audioFormat
                             || av_channel_layout_compare(&frame->ch_layout, &in.audioLayout) != 0);
    // The old graph's samples are written before the new one starts, which keeps them in order.
    // Flushing leaves audioEnded unset, so the sound continues.
    if (changed) {
        if (in.audio.push(0, nullptr) < 0 || !drain(in, InputReader::Audio, true, error))
            return false;
        in.audio.reset();
    }
    if (!in.audio.isValid() && !buildAudioGraph(in, frame, error))
        return false;
    const int ret = in.audio.push(0, frame);
    if (ret < 0) {
        *error = QStringLiteral("%1: the audio filters refused samples: %2").arg(in.address, avError(ret));
        return false;
    }
    return drain(in, InputReader::Audio, false, error);
}

// The target is the encoder's own rate, sample format and layout, so what leaves the graph can go
// into the queue without further conversion.
bool Conversion::buildAudioGraph(Input& in, const AVFrame* frame, QString* error)
{
    const CIInput& r = *in.record;
    const AVStream* st = in.reader.stream(InputReader::Audio);
    AudioFormat source;
    source.sampleRate = frame->sample_rate;
    source.sampleFormat = av_get_sample_fmt_name(AVSampleFormat(frame->format));
    source.channelLayout = layoutName(frame->ch_layout);
    AudioFormat target;
    target.sampleRate = m_sampleRate;
    target.sampleFormat = m_writer.audioSampleFormat();
    target.channelLayout = m_writer.audioChannelLayout();
    const double volume = (r.editFlags & EditEffect) ? volumeFactor(r.effect.volume) : 1.0;
    const QByteArray description = buildAudioChain(volume, target, in.section, true);
    QString reason;
    if (!in.audio.build(true, description, { { "in", audioBufferArgs(source, ratioOf(st->time_base)) } }, 1, 0,
                        &reason)) {
        *error = QStringLiteral("%1: %2").arg(in.address, reason);
        return false;
    }
    // Kept for the comparison in takeAudio. The layout is a copy of its own, because the frame is
    // released after use.
    in.audioRate = frame->sample_rate;
    in.audioFormat = frame->format;
    av_channel_layout_uninit(&in.audioLayout);
    av_channel_layout_copy(&in.audioLayout, &frame->ch_layout);
    return true;
}

// Queues filtered samples and counts them. The place of sound in the output follows from that
// count, so each sample written moves the audio clock and none may be added without m_samplesIn.
bool Conversion::writeAudioFrame(Input& in, AVFrame* frame, QString* error)
{
    if (!in.gotAudio) {
        // The input's samples start where the input does.
        in.gotAudio = true;
        // Sound of the input before may have ended short of m_offset. At 48000 Hz and an offset of
        // 10 s, silence is added until 480000 samples are in.
        if (!silenceTo(std::llround(m_offset * m_sampleRate), error))
            return false;
    }
    if (av_audio_fifo_write(m_fifo.get(), reinterpret_cast<void**>(frame->extended_data), frame->nb_samples)
        < frame->nb_samples) {
        *error = QStringLiteral("out of memory");
        return false;
    }
    m_samplesIn += frame->nb_samples;
    // 528000 samples at 48000 Hz are 11 s; with an offset of 10 s this input's sound has reached 1
    // s.
    const double taskTime = double(m_samplesIn) / m_sampleRate;
    in.audioEnd = std::max(in.audioEnd, taskTime - m_offset);
    if (!pumpAudio(false, error))
        return false;
    return fillMissing(in, taskTime, error);
}

// The argument is a total counted from the start of the output, not a number to add. If the sound
// is already there or beyond, nothing is written.
bool Conversion::silenceTo(long long samples, QString* error)
{
    AVCodecContext* enc = m_writer.audioEncoder();
    while (m_samplesIn < samples) {
        // Works in pieces so the queue stays small: from 475000 to 480000 it adds 4096 samples,
        // then 904.
        const int n = int(std::min<long long>(samples - m_samplesIn, VariableAudioChunk));
        uint8_t** data = nullptr;
        if (av_samples_alloc_array_and_samples(&data, nullptr, enc->ch_layout.nb_channels, n, enc->sample_fmt, 0) < 0) {
            *error = QStringLiteral("out of memory");
            return false;
        }
        av_samples_set_silence(data, 0, n, enc->ch_layout.nb_channels, enc->sample_fmt);
        const int written = av_audio_fifo_write(m_fifo.get(), reinterpret_cast<void**>(data), n);
        // The first entry owns the memory of all channels and must be freed before the array that
        // holds it.
        av_freep(&data[0]);
        av_freep(&data);
        if (written < n) {
            *error = QStringLiteral("out of memory");
            return false;
        }
        m_samplesIn += n;
        if (!pumpAudio(false, error))
            return false;
    }
    return true;
}

// Moves queued samples to the encoder in the frame size it wants. With 1024 and 2500 queued, two
// frames go out and 452 samples wait; last sends those as a short frame. An encoder with a frame
// size of 0 takes whatever is there, up to VariableAudioChunk.
bool Conversion::pumpAudio(bool last, QString* error)
{
    AVCodecContext* enc = m_writer.audioEncoder();
    const int size = m_audioFrameSize > 0 ? m_audioFrameSize : VariableAudioChunk;
    for (;;) {
        const int queued = av_audio_fifo_size(m_fifo.get());
        if (queued <= 0 || (queued < size && !(last || m_audioFrameSize == 0)))
            return true;
        const int n = std::min(queued, size);
        // The encoder may still hold the previous buffer, so each round gives up this side's
        // reference and takes a new one.
        av_frame_unref(m_audioFrame.get());
        m_audioFrame->nb_samples = n;
        m_audioFrame->format = enc->sample_fmt;
        m_audioFrame->sample_rate = enc->sample_rate;
        if (av_channel_layout_copy(&m_audioFrame->ch_layout, &enc->ch_layout) < 0
            || av_frame_get_buffer(m_audioFrame.get(), 0) < 0) {
            *error = QStringLiteral("out of memory");
            return false;
        }
        av_audio_fifo_read(m_fifo.get(), reinterpret_cast<void**>(m_audioFrame->extended_data), n);
        // Counted from samples sent, so the times have no gaps or overlaps, whatever the sources'
        // times were.
        m_audioFrame->pts = m_samplesOut;
        m_samplesOut += n;
        if (!m_writer.writeAudio(m_audioFrame.get(), error))
            return false;
        // With video in the output, encodeVideo reports progress; two sources of it would compete.
        if (!m_hasVideo)
            progress(double(m_samplesOut) / m_sampleRate);
    }
}

// Does nothing for an input that has both streams. The two fillers only move forward, so it can be
// called after each frame and again at the end with the same time.
bool Conversion::fillMissing(Input& in, double taskTime, QString* error)
{
    // A stream the output has and this input lacks is filled as the other one advances.
    if (m_hasVideo && !in.reader.has(InputReader::Video))
        if (!repeatVideoTo(videoTicks(taskTime), nullptr, error))
            return false;
    if (m_hasAudio && !in.reader.has(InputReader::Audio))
        if (!silenceTo(std::llround(taskTime * m_sampleRate), error))
            return false;
    return true;
}

// Closes the graphs that the section's end has not closed already and writes what they still hold.
bool Conversion::endGraphs(Input& in, QString* error)
{
    if (in.video.isValid() && !in.videoEnded) {
        const long long end = in.nextVideoTime != AV_NOPTS_VALUE
                                  ? in.nextVideoTime - in.reader.zeroTime(InputReader::Video)
                                  : AV_NOPTS_VALUE;
        // The video is closed with the time its last picture ends, because a picture's start alone
        // does not tell how long it is shown. Sound needs no such time, since its length follows
        // from the number of samples.
        const int ret = end != AV_NOPTS_VALUE ? in.video.close(0, end) : in.video.push(0, nullptr);
        if (ret < 0 || !drain(in, InputReader::Video, true, error))
            return false;
    }
    if (in.audio.isValid() && !in.audioEnded) {
        if (in.audio.push(0, nullptr) < 0 || !drain(in, InputReader::Audio, true, error))
            return false;
    }
    return true;
}

} // namespace mg
