#pragma once

#include <QByteArray>
#include <QString>

struct AVIOContext;

namespace mg {

// The temporary file an output is written to: a short hidden name in the
// target's folder (so it fits wherever the target's name fits), created once
// with O_EXCL and O_NOFOLLOW and never opened by name again. FFmpeg writes it
// through I/O contexts over the open descriptor. While it lives the file holds
// an exclusive lock, which is how a later run tells a live file from one left
// behind by a killed one.
class OutputFile
{
public:
    OutputFile() = default;
    ~OutputFile(); // removes the file unless it was committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Whether a file name has the temporary files' form.
    static bool isTemporaryName(const QByteArray& name);
    // Removes this program's temporary files in the folder that no live
    // writer holds; returns how many were removed.
    static int removeStale(const QString& folder);

    bool create(const QString& target, QString* error);
    QString path() const { return m_path; }

    // A new I/O context at the file's start; for writing, the file is emptied
    // first (a muxer that rewrites its one file). Null when out of memory.
    AVIOContext* openContext(bool write);
    static void closeContext(AVIOContext** context);

    // The file takes the target's name. When it cannot, the finished file is
    // kept (the error says where) and path() names it.
    bool commit(QString* error);
    // Closes and removes the file.
    void remove();

private:
    void keepFinished(QString* error);

    int m_folder = -1;
    int m_fd = -1;
    QByteArray m_name; // within the folder
    QByteArray m_targetName;
    QString m_path;
};

} // namespace mg
