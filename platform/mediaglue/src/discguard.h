#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>

namespace mg {

enum class DiscKind { Dvd,
                      BluRay };

// The disc libraries crash, hang or run away on damaged and doctored discs.
// Before any of them opens a disc in this process, every file of the disc's
// folders must be a regular file, and the disc's structures must have been
// read once by the disc reader program without fault. Its records are kept,
// keyed on the root and the sizes and times of the structure files, so a disc
// is read by the program once per load, not per file.
class DiscGuard
{
public:
    struct Result
    {
        bool ok = false;
        QString why; // for the log, when not ok
        QByteArray records; // what the reader program printed
        QByteArray fingerprint; // the sizes and times of the structure files
    };

    // The disc's files checked and its structures read safely; the records
    // are those the reader printed. progress is called from this thread with
    // each progress line; cancel ends the wait within a moment.
    static Result vet(const QString& root, DiscKind kind, const std::atomic<bool>* cancel = nullptr,
                      const std::function<void(const QByteArray&)>& progress = {});

    // Only the file check: false, with the reason, when a file of the disc's
    // folders is a FIFO, a device, a socket or a link to one.
    static bool filesAreRegular(const QString& root, DiscKind kind, QString* why);

    // Forgets every disc read.
    static void forget();

    // Inside the reader program itself, only the file check applies.
    static void setReaderProcess(bool inReader);
    // Another reader program (tests); empty for the one beside the program.
    static void setReaderProgram(const QString& path);
    static QString readerProgram();
};

QString cleanDiscRoot(const QString& root);

} // namespace mg
