#pragma once

#include "avpointers.h"
#include "extraparams.h"
#include "filtergraph.h"
#include "geometry.h"
#include "inputreader.h"
#include "mediaglue_records.h"
#include "outputwriter.h"
#include "subtitleburner.h"

#include <QElapsedTimer>
#include <QString>

#include <memory>


namespace mg {

class ConvertJob;

// The pipeline of one task on the job's thread: every input is demuxed,
// decoded and filtered into the output's format, then timed onto one timeline
// (each input starting where the one before ended, the shorter of its streams
// padded, a stream it lacks filled with black or silence), encoded and muxed.
class Conversion
{
public:
    explicit Conversion(ConvertJob& job);
    ~Conversion();
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;

    // False with the reason, or with *canceled when the job was cancelled.
    bool run(QString* error, bool* canceled);

private:
    struct Input;

    bool prepare(QString* error);
    bool setUpVideo(QString* error);
    bool setUpAudio(QString* error);
    bool openInput(int index, QString* error);
    bool convertInput(int index, bool last, QString* error);
    long long videoTicks(double seconds) const;

    bool decode(Input& in, InputReader::Kind kind, const AVPacket* packet, QString* error);
    bool takeVideo(Input& in, AVFrame* frame, QString* error);
    bool takeAudio(Input& in, AVFrame* frame, QString* error);
    bool buildVideoGraph(Input& in, const AVFrame* frame, QString* error);
    bool buildAudioGraph(Input& in, const AVFrame* frame, QString* error);
    // Hands what the stream's graph gives to the output.
    bool drain(Input& in, InputReader::Kind kind, bool flushing, QString* error);
    bool endGraphs(Input& in, QString* error);

    bool writeVideoFrame(Input& in, AVFrame* frame, QString* error);
    bool writeAudioFrame(Input& in, AVFrame* frame, QString* error);
    bool encodeVideo(AVFrame* frame, long long pts, QString* error);
    bool repeatVideoTo(long long pts, const AVFrame* picture, QString* error);
    bool silenceTo(long long samples, QString* error);
    bool pumpAudio(bool last, QString* error);
    bool fillMissing(Input& in, double taskTime, QString* error);

    void progress(double taskSeconds);
    bool checkpoint();
    void log(const QString& line);

    ConvertJob& m_job;
    ExtraParams m_extra;
    QList<ExtraOption> m_videoLeft; // the options each encoder did not know
    QList<ExtraOption> m_audioLeft;
    QString m_target;
    OutputWriter m_writer;
    std::unique_ptr<Input> m_input;
    int m_inputIndex = -1;

    bool m_hasVideo = false;
    bool m_hasAudio = false;
    int m_width = 0; // output size before the 3D layout
    int m_height = 0;
    Ratio m_aspect;
    Ratio m_rate;
    int m_stereoType = 0;
    AVVideo3D m_stereo {};
    // Video times count ticks of the encoder's time base: a frame of the
    // output rate each, or finer when the source's own times are kept.
    AVRational m_tick { 1, 25 };
    long long m_frameTicks = 1;
    bool m_keepTimes = false; // variable rate: every picture at its own time
    long long m_nextVideoPts = 0; // the earliest tick for the next repeat
    long long m_lastVideoPts = -1;
    FramePtr m_lastVideo; // the last picture written, for repeats
    FramePtr m_black;

    int m_sampleRate = 0;
    int m_audioFrameSize = 0;
    AudioFifoPtr m_fifo;
    FramePtr m_audioFrame;
    long long m_samplesIn = 0; // samples on the timeline so far
    long long m_samplesOut = 0; // samples encoded so far

    QString m_endedEarly; // why the task ends after the input that ended early
    double m_offset = 0.0; // where the current input starts on the timeline
    int m_reported = -1;
    QElapsedTimer m_clock;
    qint64 m_lastReportAt = -1000;
    qint64 m_lastPictureAt = -1000;
    qint64 m_lastLogAt = 0;
};

} // namespace mg
