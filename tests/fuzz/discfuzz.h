#pragma once

// A copy of a generated disc whose structure files a fuzz input replaces:
// the first byte picks the file, the rest is its new content. Stream files
// are links to the generated ones. Seeds: tests/fuzz/make_disc_seeds.sh.
#include "discguard.h"
#include "logsink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace discfuzz {

class DiscardingSink : public mg::LogSink
{
public:
    void write(int, const QString&) override {}
};

inline bool linkTree(const QString& from, const QString& to, const QStringList& copied)
{
    QDir().mkpath(to);
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            if (!linkTree(entry.filePath(), target, copied))
                return false;
        } else if (copied.contains(entry.fileName(), Qt::CaseInsensitive) || entry.suffix() == QLatin1String("bdmv")
                   || entry.suffix() == QLatin1String("mpls") || entry.suffix() == QLatin1String("clpi")
                   || entry.suffix() == QLatin1String("IFO") || entry.suffix() == QLatin1String("BUP")) {
            if (!QFile::copy(entry.filePath(), target))
                return false;
        } else if (!QFile::link(entry.filePath(), target)) {
            return false;
        }
    }
    return true;
}

// The generated disc's folder: MG_FUZZ_FIXTURES, or the build's fixtures.
inline QString fixture(const char* name)
{
    const QByteArray dir = qgetenv("MG_FUZZ_FIXTURES");
    return (dir.isEmpty() ? QStringLiteral(TRANSCODER_FIXTURE_DIR) : QString::fromLocal8Bit(dir)) + QLatin1Char('/')
           + QLatin1String(name);
}

class Disc
{
public:
    Disc(const char* fixtureName, const QStringList& files)
        : m_files(files)
    {
        const QString folder = QFile::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm") : QDir::tempPath();
        m_root = QStringLiteral("%1/mg_fuzz_%2_%3").arg(folder, QLatin1String(fixtureName)).arg(::getpid());
        QDir(m_root).removeRecursively();
        if (!linkTree(fixture(fixtureName), m_root, {})) {
            std::fprintf(stderr, "no generated disc at %s\n", qPrintable(fixture(fixtureName)));
            std::abort();
        }
        for (const QString& file : m_files)
            m_original.append([&] {
                QFile f(m_root + QLatin1Char('/') + file);
                return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            }());
    }
    ~Disc() { QDir(m_root).removeRecursively(); }

    QString root() const { return m_root; }

    // The original files back, then the one the input picks replaced.
    void apply(const std::uint8_t* data, std::size_t size)
    {
        for (int i = 0; i < m_files.size(); ++i)
            write(m_files[i], m_original[i]);
        if (size == 0)
            return;
        write(m_files[data[0] % m_files.size()], QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
        // The same sizes and times may come again: every input is read afresh.
        mg::DiscGuard::forget();
    }

private:
    void write(const QString& file, const QByteArray& content)
    {
        QFile f(m_root + QLatin1Char('/') + file);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(content);
    }

    QString m_root;
    QStringList m_files;
    QList<QByteArray> m_original;
};

inline void startApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_disc";
    static char* argv[] = { name, nullptr };
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

} // namespace discfuzz
