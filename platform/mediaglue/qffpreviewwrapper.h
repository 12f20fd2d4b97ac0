#pragma once

#include "mediaglue_global.h"
#include "mediaglue_records.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QtGui/qwindowdefs.h>

#include <memory>

// The engine's preview of one input, and the static probes of engine addresses.
//
// The preview plays the record's section with its edits: pictures for the
// screen, the sound through the system's output (whose clock paces the
// pictures; without an output device a steady clock does). Every report is
// emitted on the object's own thread. Each run gives exactly one
// previewStarted and one previewStopped; Stop reports before it returns, so
// the owner may delete the object right after it. Records passed in are read
// during the call only.
class MEDIAGLUE_EXPORT QFFPreviewWrapper : public QObject
{
    Q_OBJECT
public:
    enum CxPreviewState { PreviewIdle = 0,
                          PreviewPlaying = 1,
                          PreviewPaused = 2 };
    Q_ENUM(CxPreviewState)

    explicit QFFPreviewWrapper(QObject* parent = nullptr);
    // Stops a run without reporting it.
    ~QFFPreviewWrapper() override;

    // Prepares a preview of input: rendered pictures of renderHint, and with
    // sourcePictures the unedited source at sourceHint; snapshots keep the
    // resolution of videoSize. The section is trimStart .. trimStart +
    // trimLength (the whole file when the length is below 0.5 s), counted from
    // trimOffset. directRender and window are not used: pictures are delivered
    // as images. A running preview is stopped first. False when the source
    // cannot be played; the reason is logged.
    bool Init(bool sourcePictures, const QSize& sourceHint, const QSize& renderHint, const QSize& videoSize,
              bool directRender, WId window, const CIInput* input);

    // Idle: starts at the section start (or where a seek asked); paused:
    // resumes. Without a successful Init nothing starts and a previewStopped
    // with error follows.
    bool Play();
    bool Pause();
    // Ends the run; previewStopped(false) is emitted before this returns.
    bool Stop();
    // Plays until the first picture is shown, then pauses.
    bool PauseAfterPlay();
    // Shows the next picture, pausing first when playing.
    bool SeekNext();
    // Seconds from the section's offset (a CUE track's start). Idle, the next
    // run starts there.
    bool SeekPos(int seconds);
    // As SeekPos; seekDone(cookie) comes before the first picture at the target.
    bool SeekPosWithCookie(int seconds, void* cookie);

    CxPreviewState cxPreviewState() const;
    // The state, and in seconds the position of the picture on show.
    CxPreviewState GetProgress(int& seconds) const;

    // The Set calls change the running preview at once (a paused one shows
    // its picture again) and every later run.
    void SetEffect(const CIEffect* effect);
    void SetCropAndZoom(const CICrop* crop, int zoomMode);
    // The rectangle is in rendered-picture pixels; no picture or no size: none.
    void SetWaterMark(const AVWaterMark* watermark);
    void SetV3D(const AVVideo3D* video3D);

    // Asks for a snapshot of the picture on show; gotOutputPicture follows.
    bool Snap();
    bool retrieveOutputPicture(QImage& picture);
    bool retrieveOutputOriginal(QImage& picture);
    bool retrieveOutputRender(QImage& picture);

    // Fills *info for an engine address ("ufile:", "udvd:", "ubd:", "ubf:",
    // "apple:" or a plain path). True means the record is filled, even when the
    // source has no usable stream; false when it cannot be opened and read.
    // Safe to call from several threads at once.
    static bool GetFileInfo(const QString& address, AVFileMediaInfo* info);
    // As GetFileInfo, and a picture of pictureSize from about a tenth into the
    // video, letterboxed to its display aspect. pictureTaken is false when the
    // source has no video (or no picture could be decoded); picture is then unchanged.
    // On failure *reason, when given, says why in the libraries' words.
    static bool GetFileInfoAndThumbnail(const QString& address, AVFileMediaInfo* info, const QSize& pictureSize,
                                        QImage& picture, bool& pictureTaken, QString* reason = nullptr);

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

private:
    class Private;
    std::unique_ptr<Private> d;
};
