#pragma once

namespace mg {

// What a preview session reports, called on the session's own threads. The
// implementation hands each report to the owner's thread.
class PreviewListener
{
public:
    virtual ~PreviewListener() = default;

    // The seek of that serial has found its first picture (or sound), which
    // is delivered after this report. Seconds from the section start.
    virtual void previewSeekDone(int serial, double position) = 0;
    // A new picture of that serial waits in the session.
    virtual void previewPicture(int serial) = 0;
    virtual void previewProgress(int serial, int seconds) = 0;
    // Paused by itself after the first picture, as asked.
    virtual void previewPausedItself() = 0;
    // The section played to its end, or reading it failed.
    virtual void previewEnded(bool error) = 0;
    virtual void previewSnapshot() = 0;
    virtual void previewLogged() = 0;
};

} // namespace mg
