#pragma once

#include "mediaglue_global.h"
#include "mediaglue_records.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

// The engine's preview of one input, and the static probes of engine addresses.
class MEDIAGLUE_EXPORT QFFPreviewWrapper : public QObject
{
    Q_OBJECT
public:
    enum CxPreviewState { PreviewIdle = 0, PreviewPlaying = 1, PreviewPaused = 2 };
    Q_ENUM(CxPreviewState)

    explicit QFFPreviewWrapper(QObject* parent = nullptr);
    ~QFFPreviewWrapper() override;

    // Fills *info for an engine address ("ufile:", "udvd:", "ubd:", "ubf:",
    // "apple:" or a plain path). True means the record is filled, even when the
    // source has no usable stream; false when it cannot be opened and read.
    // Safe to call from several threads at once.
    static bool GetFileInfo(const QString& address, AVFileMediaInfo* info);
    // As GetFileInfo, and a picture of pictureSize from about a tenth into the
    // video, letterboxed to its display aspect. pictureTaken is false when the
    // source has no video (or no picture could be decoded); picture is then unchanged.
    static bool GetFileInfoAndThumbnail(const QString& address, AVFileMediaInfo* info, const QSize& pictureSize,
                                        QImage& picture, bool& pictureTaken);

signals:
    void gotOutputPicture(double t);
    void gotOutputOriginal(double t);
    void gotOutputRender(double t);
    void previewStarted();
    void previewPaused();
    void previewStopped(bool bError);
    void progressChanged(int nSeconds);
    void gotOutputLog(const QString& strLog);
    void seekDone(void* cookie);
};
