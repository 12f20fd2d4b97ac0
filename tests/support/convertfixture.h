#pragma once

// Helpers of the conversion tests: records for generated media, a converter
// run to its end with every report recorded, and the outputs as ffprobe and
// ffmpeg see them (stream facts, decoded pictures and samples).

#include "cxvideoitem.h"
#include "cxvideomodel.h"
#include "mediaglue.h"
#include "mgtext.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonObject>
#include <QSignalSpy>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace convtest {

QString fixture(const QString& name);

// A file's entry at the end of the list, as the list adds it; null, with a
// warning, when the file cannot be read.
CxVideoItem* addFile(CxVideoModel* model, const QString& path);

// A record as the list makes it for a file: probed, first audio stream chosen.
CIInput inputFor(const QString& file);
// An output record for an mp4 (or whatever the target's name says) with the given codecs.
COOutput outputFor(const QString& target, const QByteArray& format = "mp4", const QByteArray& video = "libx264",
                   const QByteArray& audio = "aac");

// One converter run, from Start to its stop report.
struct Run
{
    bool started = false; // Start's answer
    int stops = 0;
    bool error = false;
    bool canceled = false;
    int startedReports = 0;
    int pausedReports = 0;
    QList<int> progress;
    QList<qint64> progressAt; // ms after the start of each progress report
    qint64 stoppedAt = 0;
    QStringList order; // "started", "paused", "stopped" as they came
    QString log;
    int pictures = 0;
    QImage picture;
};

// Converts and waits (up to a minute) for the stop report.
Run convert(const COOutput& output, const std::vector<CIInput>& inputs, int threads, bool pictures = false,
            const QSize& pictureSize = QSize());

// The converter's signals, recorded while it lives.
class Recorder : public QObject
{
public:
    explicit Recorder(QFFConverterWrapper* converter);
    Run run;
    bool waitForStop(int ms = 60000);

private:
    QElapsedTimer m_clock;
};

// ffprobe's view of a file: streams and format.
struct Probe
{
    bool ok = false;
    double duration = 0.0;
    bool hasVideo = false;
    bool hasAudio = false;
    QString videoCodec, audioCodec;
    int width = 0, height = 0;
    QString sar, dar;
    double videoDuration = 0.0, audioDuration = 0.0;
    int frames = 0;
    int sampleRate = 0, channels = 0;
};
Probe ffprobe(const QString& file);

// One decoded picture at t seconds as RGB, as coded (a display matrix is not applied).
QImage pictureAt(const QString& file, double t);
// The numbers the pictures of a numbered clip show, in their order in the file.
QList<int> frameNumbers(const QString& file);
// The first channel of the decoded audio, as mono float samples at 8 kHz.
std::vector<float> samples(const QString& file, double from = 0.0, double length = -1.0);
double rms(const std::vector<float>& s);
// Frequency of a steady tone by its zero crossings.
double toneFrequency(const std::vector<float>& s, int rate = 8000);
double meanLuma(const QImage& image, const QRect& area = QRect());
QColor meanColour(const QImage& image, const QRect& area = QRect());

// Runs ffmpeg with the arguments; true when it succeeded.
bool ffmpeg(const QStringList& args);

// Every file in a folder, for checking what a run left behind.
QStringList filesIn(const QString& folder);

} // namespace convtest
