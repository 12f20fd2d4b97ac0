// The Blu-ray reader as the loader and a conversion use it, over a copy of
// the generated Blu-ray folder with one of its index, movie object, playlist
// or clip information files replaced by the input: the disc reader program,
// the records it hands over, the stream files' entries, then this process's
// own opening of each listed playlist. A crash of the reader is a failed
// load; a crash here is a finding.
#include "discfuzz.h"
#include "mediaglue.h"
#include "qffbdinfowrapper.h"
#include "qffpreviewwrapper.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    discfuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static discfuzz::Disc disc("bd", { "BDMV/index.bdmv", "BDMV/MovieObject.bdmv", "BDMV/PLAYLIST/00800.mpls",
                                       "BDMV/PLAYLIST/00002.mpls", "BDMV/CLIPINF/00000.clpi",
                                       "BDMV/CLIPINF/00001.clpi" });
    static discfuzz::DiscardingSink sink;
    mg::LogSink::Scope quiet(&sink);
    disc.apply(data, size);

    QFFBDInfoWrapper reader;
    for (const char* file : { "00000.m2ts", "00001.m2ts" }) {
        if (reader.openBDFile(disc.root(), QLatin1String(file))) {
            BDStreamInfo info;
            for (int i = 0; i < reader.getBDFileAudioStreamCount(); ++i)
                reader.getBDFileAudioStreamInfo(i, &info);
            reader.closeBDFile();
        }
    }
    if (!reader.openBDDisc(disc.root()))
        return 0;
    QStringList addresses;
    for (int i = 0; i < reader.getPlaylistCount(); ++i) {
        QFFBDInfoWrapper::PlaylistHandle handle = nullptr;
        if (!reader.openPlaylist(reader.getPlaylistID(i), handle))
            continue;
        BDStreamInfo info;
        for (int a = 0; a < reader.getPlaylistAudioStreamCount(handle); ++a)
            reader.getPlaylistAudioStreamInfo(handle, a, &info);
        for (int s = 0; s < reader.getPlaylistSubtitleStreamCount(handle); ++s)
            reader.getPlaylistSubtitleStreamInfo(handle, s, &info);
        if (reader.getPlaylistDuration(handle) >= 1.0)
            addresses << QStringLiteral("ubd:%1/%2").arg(disc.root()).arg(reader.getPlaylistID(i).section('.', 0, 0).toInt());
        reader.closePlaylist(handle);
    }
    for (const QString& address : addresses) {
        AVFileMediaInfo info;
        QFFPreviewWrapper::GetFileInfo(address, &info);
    }
    return 0;
}
