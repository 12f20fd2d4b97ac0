#pragma once

#include "mediaglue_global.h"
#include "mediaglue_records.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <memory>

// Converts one task, one input or several joined in order, into one output
// file on an engine thread. Every signal is emitted on the thread the
// converter lives on, never from inside one of its calls.
class MEDIAGLUE_EXPORT QFFConverterWrapper : public QObject
{
    Q_OBJECT
public:
    enum CxConverterState { ConverterIdle = 0,
                            ConverterRunning = 1,
                            ConverterPaused = 2,
                            ConverterStopped = 3 };
    Q_ENUM(CxConverterState)

    explicit QFFConverterWrapper(QObject* parent = nullptr);
    // Stops a running task and waits for its thread; emits nothing.
    ~QFFConverterWrapper() override;

    // The preset folder (for named encoder presets), whether output pictures
    // of pictureSize are delivered from the start (TogglePreview switches them
    // later), and the threads for encoding, decoding and filtering (1 to 16).
    // False once the task has started.
    bool Init(const QString& presetDir, bool wantPictures, const QSize& pictureSize, int threadCount);
    // The records are copied during the call. One task per converter: false
    // for a second one, for missing records and for paths that do not fit
    // their fields.
    bool AddTask(const COOutput* output, const CIInput* input);
    bool AddMergeTask(const COOutput* output, int count, const CIInput* inputs);

    // A CxConverterState; 0 until Start succeeded.
    int cxConverterState() const;
    // Starts the task: convertStarted and a first progressChanged follow, and
    // exactly one convertStopped. Without a task it returns false and still
    // reports one convertStopped(true, false), so that nobody waits for it.
    bool Start();
    bool Pause();
    bool Continue();
    bool Stop();
    void TogglePreview();
    // The latest output picture; false when there is none yet.
    bool retrieveOutputPicture(QImage& picture);

signals:
    void gotOutputPicture();
    void gotOutputLog(const QString& strLog);
    void convertStarted();
    void convertPaused();
    void convertStopped(bool bError, bool bCanceled);
    void progressChanged(int nSeconds);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
