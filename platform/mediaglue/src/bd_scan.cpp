/*
 * Gathers what a Blu-ray disc holds into one record, and turns that record into text lines and
 * back. BdScan::read lists playlists through libbluray, then reads a little of each one listed,
 * then goes through the clip information files by folder. toText writes the record and fromText
 * rebuilds it, so the two must keep the same tags and field order. Entries are looked up by number
 * afterwards.
 */
#include "bd_scan.h"

#include "bd_info.h"
#include "discguard.h"
#include "mgtext.h"
#include "scantext.h"

#include <QDir>
#include <QFile>

#include <libbluray/bluray.h>
#include <libbluray/clpi_data.h>

#include <vector>

namespace mg {

namespace {

// Bounds the title loop and, separately, the clip files looked at in each folder, so a disc with
// an absurd directory cannot hold the scan up for long.
constexpr int MaxPlaylists = 4000;

// Takes at most four bytes and stops at a zero, so a field without a terminator is not read past
// its end: "eng" followed by zero gives three characters.
QByteArray languageOf(const void* lang)
{
    const char* text = static_cast<const char*>(lang);
    return QByteArray(text, int(qstrnlen(text, 4)));
}

void addStreams(const BLURAY_STREAM_INFO* streams, int count, std::vector<BDStreamInfo>* to)
{
    for (int i = 0; streams && i < count; ++i)
        to->push_back(bdStreamRecord(streams[i].pid, bdCodecName(streams[i].coding_type), languageOf(streams[i].lang)));
}

// What a conversion reads of a playlist in this process: its selection, its
// clips' seek maps and some of its stream.
void readLikeAConversion(bluray* disc, uint32_t playlist)
{
    // This replaces the title list kept in disc, so indexes into the earlier, filtered list no
    // longer hold. That is why read finishes its title loop before it calls this, and passes
    // playlist numbers instead of indexes.
    bd_get_titles(disc, TITLES_ALL, 0);
    if (!bd_select_playlist(disc, playlist))
        return;
    if (BLURAY_TITLE_INFO* info = bd_get_playlist_info(disc, playlist, 0)) {
        const bool seekable = playlistSeekable(disc, info);
        bd_free_title_info(info);
        std::vector<unsigned char> block(6144 * 8);
        bd_read(disc, block.data(), int(block.size()));
        if (seekable) {
            const uint64_t size = bd_get_title_size(disc);
            if (bd_seek(disc, size / 2) >= 0)
                bd_read(disc, block.data(), int(block.size()));
        }
    }
}

// One line for the entry, then its A and S lines. Those carry no entry number: they belong to the
// nearest L or C line above them, so the order of lines is part of the format.
void writeStreams(ScanWriter& out, const char* tag, const BdScan::Streams& s)
{
    out.line(tag).number(s.number).real(s.seconds).number(s.video);
    for (const BDStreamInfo& a : s.audio)
        out.line("A").number(a.stream_id).text(mgText(a.codec)).text(mgText(a.lang));
    for (const BDStreamInfo& p : s.subtitles)
        out.line("S").number(p.stream_id).text(mgText(p.codec)).text(mgText(p.lang));
}

} // namespace

BDStreamInfo bdStreamRecord(int pid, const QByteArray& codec, const QByteArray& language)
{
    BDStreamInfo info;
    mgClear(info);
    info.stream_id = pid;
    mgSetText(info.codec, codec);
    mgSetText(info.lang, language);
    return info;
}

BdScan BdScan::read(bluray* disc, const QString& root, const std::function<void(int, int)>& progress)
{
    BdScan scan;
    // A null disc leaves the playlists empty, but the clip information folders under root are
    // still read.
    scan.detected = disc != nullptr;
    const uint32_t count = disc ? bd_get_titles(disc, TITLES_RELEVANT, 0) : 0;
    std::vector<uint32_t> listed;
    for (uint32_t i = 0; i < count && i < MaxPlaylists; ++i) {
        BLURAY_TITLE_INFO* info = bd_get_title_info(disc, i, 0);
        if (!info)
            continue;
        const double seconds = playlistSeconds(root, info);
        // A negative length leaves the playlist out of the list and so out of the trial reads
        // below.
        if (seconds >= 0) {
            Streams s;
            s.number = int(info->playlist);
            s.seconds = seconds;
            // The first clip stands for the whole playlist: streams that turn up in later clips
            // only are not listed.
            if (info->clip_count > 0) {
                const BLURAY_CLIP_INFO& clip = info->clips[0];
                s.video = clip.video_stream_count;
                addStreams(clip.audio_streams, clip.audio_stream_count, &s.audio);
                addStreams(clip.pg_streams, clip.pg_stream_count, &s.subtitles);
            }
            scan.playlists.push_back(s);
            listed.push_back(info->playlist);
        }
        bd_free_title_info(info);
    }
    for (size_t i = 0; i < listed.size(); ++i) {
        readLikeAConversion(disc, listed[i]);
        if (progress)
            progress(int(i + 1), int(listed.size()));
    }
    // The clip information files a stream file's entry reads.
    const QString base = cleanDiscRoot(root);
    for (const char* folder : { "BDMV", "BDAV" }) {
        const QDir clipFolder(QStringLiteral("%1/%2/CLIPINF").arg(base, QLatin1String(folder)));
        const QStringList names = clipFolder.entryList({ QStringLiteral("*.clpi") }, QDir::Files, QDir::Name);
        for (int n = 0; n < names.size() && n < MaxPlaylists; ++n) {
            bool ok = false;
            // "00012.clpi" gives 12. A name that is no number is skipped, and so is a number
            // already taken, so BDMV wins over BDAV.
            const int number = names[n].section(QLatin1Char('.'), 0, 0).toInt(&ok);
            if (!ok || scan.clip(number))
                continue;
            clpi_cl* info = bd_read_clpi(QFile::encodeName(clipFolder.filePath(names[n])).constData());
            if (!info)
                continue;
            Streams s;
            s.number = number;
            // The first program alone is described; a clip without programs is still recorded,
            // with no streams. The seconds of a clip stay 0.
            for (int p = 0; p < info->program.num_prog && p < 1; ++p) {
                const CLPI_PROG& program = info->program.progs[p];
                for (int k = 0; k < program.num_streams; ++k) {
                    const CLPI_PROG_STREAM& stream = program.streams[k];
                    const BDStreamInfo record = bdStreamRecord(stream.pid, bdCodecName(stream.coding_type), languageOf(stream.lang));
                    if (isBdVideo(stream.coding_type))
                        ++s.video;
                    else if (isBdAudio(stream.coding_type))
                        s.audio.push_back(record);
                    else if (isBdSubtitle(stream.coding_type))
                        s.subtitles.push_back(record);
                }
            }
            bd_free_clpi(info);
            scan.clips.push_back(s);
        }
    }
    return scan;
}

QByteArray BdScan::toText() const
{
    ScanWriter out;
    out.line("B").number(detected ? 1 : 0);
    for (const Streams& s : playlists)
        writeStreams(out, "L", s);
    for (const Streams& s : clips)
        writeStreams(out, "C", s);
    return out.finish();
}

// Drops what the object held before. Lines with unknown tags are passed over, as are A and S lines
// that come before the first L or C line.
bool BdScan::fromText(const QByteArray& text)
{
    *this = BdScan();
    ScanReader in(text);
    Streams* current = nullptr;
    while (in.next()) {
        const QByteArray tag = in.tag();
        if (tag == "B") {
            detected = in.number() == 1;
        } else if (tag == "L" || tag == "C") {
            std::vector<Streams>& list = tag == "L" ? playlists : clips;
            Streams s;
            s.number = in.number();
            s.seconds = in.real();
            s.video = in.number();
            list.push_back(s);
            // Growing the list may move its entries, so the pointer is taken anew after each push
            // and stays good until the next one.
            current = &list.back();
        } else if ((tag == "A" || tag == "S") && current) {
            const int pid = in.number();
            const QByteArray codec = in.text();
            const QByteArray lang = in.text();
            (tag == "A" ? current->audio : current->subtitles).push_back(bdStreamRecord(pid, codec, lang));
        }
    }
    // What was parsed stays in the object even when this is false, so the caller has to look at
    // the result.
    return in.whole();
}

const BdScan::Streams* BdScan::playlist(int number) const
{
    for (const Streams& s : playlists)
        if (s.number == number)
            return &s;
    return nullptr;
}

const BdScan::Streams* BdScan::clip(int number) const
{
    for (const Streams& s : clips)
        if (s.number == number)
            return &s;
    return nullptr;
}

} // namespace mg
