// The disc reader: reads the structures of one DVD or Blu-ray disc with the
// disc libraries and prints the records the loaders use. The program runs it
// once per load, so that whatever a damaged or doctored disc does to the
// libraries - crash, hang, run out of memory - happens here, not there.
//
//   transcoder-discreader dvd|bd <root>
//
// Exit code 0 with the records, ending with "E", on standard output; 2 when
// the root holds no such disc. Library messages go to standard error.
#include "avlog.h"
#include "bd_info.h"
#include "bd_scan.h"
#include "discguard.h"
#include "dvd_info.h"
#include "dvd_scan.h"

#include <QCoreApplication>
#include <QFile>

#include <libbluray/bluray.h>

#include <cstdio>

#include <sys/resource.h>

#if defined(__SANITIZE_ADDRESS__)
#define MG_SANITIZED
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MG_SANITIZED
#endif
#endif

namespace {

// A disc that makes the libraries allocate without end stops here.
void limitMemory()
{
#if !defined(MG_SANITIZED)
    constexpr rlim_t Limit = rlim_t(2) * 1024 * 1024 * 1024;
    const rlimit limit { Limit, Limit };
    setrlimit(RLIMIT_AS, &limit);
#endif
}

void print(const QByteArray& text)
{
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fflush(stdout);
}

void progress(int done, int total)
{
    print("P " + QByteArray::number(done) + ' ' + QByteArray::number(total) + '\n');
}

int readDvd(const QString& root)
{
    mg::DvdDisc disc;
    if (!disc.open(root))
        return 2;
    print(mg::DvdScan::read(disc, progress).toText());
    return 0;
}

int readBluRay(const QString& root)
{
    bluray* disc = mg::openBluRay(root);
    const BLURAY_DISC_INFO* info = disc ? bd_get_disc_info(disc) : nullptr;
    if (disc && (!info || !info->bluray_detected)) {
        bd_close(disc);
        disc = nullptr;
    }
    print(mg::BdScan::read(disc, root, progress).toText());
    if (disc)
        bd_close(disc);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    limitMemory();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: transcoder-discreader dvd|bd <root>\n");
        return 64;
    }
    mg::installLogRouting();
    mg::DiscGuard::setReaderProcess(true);
    QString why;
    const mg::DiscKind kind = args[1] == QLatin1String("dvd") ? mg::DiscKind::Dvd : mg::DiscKind::BluRay;
    if (!mg::DiscGuard::filesAreRegular(args[2], kind, &why)) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(why));
        return 3;
    }
    return kind == mg::DiscKind::Dvd ? readDvd(args[2]) : readBluRay(args[2]);
}
