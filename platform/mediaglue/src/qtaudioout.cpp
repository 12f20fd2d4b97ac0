/*
 * Plays 16-bit sound, pulled from an AudioFeed, through a QAudioSink on a thread of its own. The
 * sink is touched only by lambdas posted to m_worker, an object living on that thread: open(),
 * start() and shutDown() wait for theirs, suspend() and resume() just queue them. open() has to
 * succeed before the others have any effect, and shutDown() undoes it for both stop() and the
 * destructor.
 */
#include "qtaudioout.h"

#include "audiofeed.h"
#include "audiopulldevice.h"
#include "avlog.h"

#include <QAudioSink>
#include <QMediaDevices>
#include <QThread>

extern "C" {
#include <libavutil/log.h>
}

namespace mg {

namespace {

// Enough to ride out a busy moment, small enough that the pictures follow the
// sound closely.
constexpr double SinkBufferSeconds = 0.1;

} // namespace

QtAudioOut::QtAudioOut() = default;

QtAudioOut::~QtAudioOut()
{
    shutDown();
}

bool QtAudioOut::open(const Format& wanted, Format* chosen)
{
    m_output = QMediaDevices::defaultAudioOutput();
    if (m_output.isNull())
        return false;
    QAudioFormat format;
    format.setSampleFormat(QAudioFormat::Int16);
    format.setSampleRate(m_output.preferredFormat().sampleRate() > 0 ? m_output.preferredFormat().sampleRate()
                                                                     : wanted.sampleRate);
    // Interleaved stereo is what every device takes; the resampler folds the
    // source's channels into it.
    format.setChannelCount(2);
    if (!m_output.isFormatSupported(format)) {
        // Second choice when stereo is refused: the device's own channel count, at least one. The
        // caller learns the outcome through chosen.
        format.setChannelCount(qMax(1, m_output.preferredFormat().channelCount()));
        if (!m_output.isFormatSupported(format)) {
            logLine(AV_LOG_WARNING, "the audio output takes no 16-bit format; the preview plays without sound");
            return false;
        }
    }
    m_format = format;

    m_thread = std::make_unique<QThread>();
    m_thread->setObjectName(QStringLiteral("mg-preview-audio"));
    // Has no parent, because Qt does not move an object with a parent to another thread.
    m_worker = new QObject;
    m_worker->moveToThread(m_thread.get());
    QObject::connect(m_thread.get(), &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();

    // The sink is created on the thread that will run it. Blocking guarantees that m_sink is set
    // when open() returns; called from the audio thread itself, it would deadlock.
    QMetaObject::invokeMethod(
        m_worker,
        [this] {
            m_sink = new QAudioSink(m_output, m_format, m_worker);
            // 0.1 s is 100000 microseconds, which at 48000 Hz in 16-bit stereo makes 19200 bytes.
            m_sink->setBufferSize(m_format.bytesForDuration(qint64(SinkBufferSeconds * 1e6)));
        },
        Qt::BlockingQueuedConnection);
    chosen->sampleRate = m_format.sampleRate();
    chosen->channels = m_format.channelCount();
    return true;
}

void QtAudioOut::start(AudioFeed* feed)
{
    if (!m_worker)
        return;
    QMetaObject::invokeMethod(
        m_worker,
        [this, feed] {
            m_device = new AudioPullDevice(feed, m_worker);
            m_device->setSink(m_sink);
            m_device->open(QIODevice::ReadOnly);
            // Runs on the audio thread, so the feed has to stay alive until shutDown() has cut
            // this connection.
            QObject::connect(m_sink, &QAudioSink::stateChanged, m_worker, [this, feed](QAudio::State) {
                const QAudio::Error error = m_sink->error();
                if (error == QAudio::OpenError || error == QAudio::IOError || error == QAudio::FatalError) {
                    logLine(AV_LOG_WARNING, "the audio output failed; the preview goes on without sound");
                    feed->audioFailed();
                }
            });
            m_sink->start(m_device);
            if (m_sink->error() != QAudio::NoError) {
                logLine(AV_LOG_WARNING, "the audio output does not start; the preview plays without sound");
                feed->audioFailed();
            }
        },
        Qt::BlockingQueuedConnection);
}

void QtAudioOut::suspend()
{
    // Returns before the sink has paused, so the feed may still be read for a moment.
    if (m_worker)
        QMetaObject::invokeMethod(
            m_worker, [this] { m_sink->suspend(); }, Qt::QueuedConnection);
}

void QtAudioOut::resume()
{
    if (m_worker)
        QMetaObject::invokeMethod(
            m_worker, [this] { m_sink->resume(); }, Qt::QueuedConnection);
}

void QtAudioOut::stop()
{
    shutDown();
}

void QtAudioOut::shutDown()
{
    // Makes a second call harmless, as when the destructor follows stop().
    if (!m_thread)
        return;
    QMetaObject::invokeMethod(
        m_worker,
        [this] {
            // Disconnecting comes first so that the state change caused by stop() is not reported
            // to the feed. The sink goes before the device it reads from.
            m_sink->disconnect(m_worker);
            m_sink->stop();
            delete m_sink;
            delete m_device;
            m_sink = nullptr;
            m_device = nullptr;
        },
        Qt::BlockingQueuedConnection);
    m_thread->quit();
    // A QThread must not be destroyed while it runs, hence the wait before the reset.
    m_thread->wait();
    m_thread.reset();
    m_worker = nullptr; // deleted by the finished connection
}

} // namespace mg
