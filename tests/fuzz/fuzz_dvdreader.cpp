// The DVD reader as the loader and a conversion use it, over a copy of the
// generated DVD with one IFO file replaced by the input: the disc reader
// program, the records it hands over, then this process's own opening of
// each listed title. A crash of the reader is a failed load; a crash here
// is a finding.
#include "discfuzz.h"
#include "mediaglue.h"
#include "qffdvdinfowrapper.h"
#include "qffpreviewwrapper.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    discfuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static discfuzz::Disc disc("dvd", { "VIDEO_TS/VIDEO_TS.IFO", "VIDEO_TS/VTS_01_0.IFO", "VIDEO_TS/VIDEO_TS.BUP",
                                        "VIDEO_TS/VTS_01_0.BUP" });
    static discfuzz::DiscardingSink sink;
    mg::LogSink::Scope quiet(&sink);
    disc.apply(data, size);

    QFFDVDInfoWrapper reader;
    if (!reader.loadDVD(disc.root() + QLatin1Char('/')))
        return 0;
    QStringList addresses;
    for (int mode : { 1, 2, 3 }) {
        reader.set_parse_mode(mode);
        for (int set = 1; set <= 99 && reader.load_ifo(set); ++set) {
            dvd_video_info_s video;
            reader.get_video_info(&video);
            for (int t = 0; t < reader.get_title_num(); ++t) {
                dvd_audio_info_s audio;
                dvd_subtitle_info_s subpicture;
                for (int a = 0; a < reader.get_audio_stream_cnt(t); ++a)
                    reader.get_audio_stream_info(t, a, &audio);
                for (int s = 0; s < reader.get_subp_stream_cnt(t); ++s)
                    reader.get_subp_stream_info(t, s, &subpicture);
                if (reader.get_title_time(t) >= 1.0 && addresses.size() < 4)
                    addresses << QStringLiteral("udvd:%1//%2").arg(disc.root()).arg(reader.get_title_id(t));
                if (reader.get_title_parts_num(t) > 1 && addresses.size() < 5)
                    addresses << QStringLiteral("udvd:%1//%2:2").arg(disc.root()).arg(reader.get_title_id(t));
            }
        }
    }
    for (const QString& address : addresses) {
        AVFileMediaInfo info;
        QFFPreviewWrapper::GetFileInfo(address, &info);
    }
    return 0;
}
