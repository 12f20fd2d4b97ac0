#pragma once

#include "address.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <memory>

struct AVFormatContext;
struct AVIOContext;
struct AVDictionary;

namespace mg {

class BdStream;
class DvdStream;

// An opened source: the demuxer over the local file an address names.
//
// Only the named local file is ever read: the file protocol alone is allowed,
// demuxers that follow references to other files or streams (playlists,
// concatenation lists, session descriptions) are refused, and nested opens of
// any other name fail. Anything but a regular file (a FIFO, a device, a folder)
// is refused before it is opened, so nothing can block the caller; every
// blocking call also gives up at the deadline or on cancel().
class InputSource
{
public:
    InputSource();
    ~InputSource();
    InputSource(const InputSource&) = delete;
    InputSource& operator=(const InputSource&) = delete;

    // Opens and analyses the source; false with errorText() when it cannot.
    bool open(const Address& address, std::chrono::milliseconds timeout);
    void close();

    AVFormatContext* format() const { return m_format; }
    QString errorText() const { return m_error; }

    // Makes the current and every later blocking call of this source give up.
    // Callable from any thread.
    void cancel() { m_cancelled.store(true); }
    // A flag of the caller's that, once set, does the same; it must outlive the source.
    void setCancelFlag(const std::atomic<bool>* flag) { m_externalCancel = flag; }
    // Lifts the deadline of open() for reading a long source to its end.
    void clearDeadline() { m_deadline = std::chrono::steady_clock::time_point::max(); }

private:
    // A format context whose blocking calls and nested opens go through this source.
    bool allocateFormat();
    bool openFile(const QString& path);
    // A DVD title or chapter: our own byte stream over its cells, read by the
    // programme-stream demuxer; the length is the IFO's.
    bool openDvd(const Address& address);
    // A Blu-ray playlist: our own byte stream over libbluray, read by the
    // transport-stream demuxer; the length is the playlist's.
    bool openBdPlaylist(const Address& address);
    // Opens the demuxer over a disc's own byte stream.
    bool openDiscDemuxer(AVIOContext* io, const char* demuxer, double seconds, const QString& name);
    bool fail(const QString& reason);

    static int interruptCallback(void* opaque);
    static int openNested(AVFormatContext* s, AVIOContext** pb, const char* url, int flags,
                          AVDictionary** options);

    AVFormatContext* m_format = nullptr;
    AVIOContext* m_io = nullptr;
    std::unique_ptr<DvdStream> m_dvd;
    std::unique_ptr<BdStream> m_bd;
    QByteArray m_url;
    QString m_error;
    std::atomic<bool> m_cancelled { false };
    const std::atomic<bool>* m_externalCancel = nullptr;
    std::chrono::steady_clock::time_point m_deadline;
    int (*m_defaultOpen)(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) = nullptr;
};

} // namespace mg
