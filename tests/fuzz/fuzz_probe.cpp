// Feeds arbitrary bytes to the probe with thumbnail, as a file on disk (the
// engine opens local files only). Seed it with the generated media.
#include "logsink.h"
#include "qffpreviewwrapper.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

namespace {

class DiscardingSink : public mg::LogSink
{
public:
    void write(int, const QString&) override {}
};

QString inputPath()
{
    const QString folder = QFile::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm") : QDir::tempPath();
    return QStringLiteral("%1/mg_fuzz_probe_%2").arg(folder).arg(::getpid());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QString path = inputPath();
    static DiscardingSink sink;
    mg::LogSink::Scope quiet(&sink);

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();

    AVFileMediaInfo info;
    QImage picture;
    bool taken = false;
    if (QFFPreviewWrapper::GetFileInfoAndThumbnail(path, &info, QSize(160, 120), picture, taken) && taken
        && picture.size() != QSize(160, 120))
        __builtin_trap();
    return 0;
}
