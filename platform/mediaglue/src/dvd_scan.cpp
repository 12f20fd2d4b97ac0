/*
 * Collects the titles, picture formats and stream tables of a disc, and turns them into lines of
 * text and back. DvdScan::read() walks the title sets, asks DvdDisc for their titles in three
 * modes and builds the stream table of a chain through streamsOf(). toText() writes tagged lines
 * and fromText() rebuilds the same structure from them, so both must agree on the order of the
 * fields. The helpers before them translate IFO codes into the values of the records.
 */
#include "dvd_scan.h"

#include "dvd_info.h"
#include "mgtext.h"
#include "scantext.h"

namespace mg {

namespace {

// The streams a title plays are those its chain enables.
std::vector<int> enabledAudio(const pgc_t* pgc)
{
    // The top bit of a control word marks an enabled stream. The numbers returned index the
    // chain's control words and the title set's attribute tables alike. A null chain gives an
    // empty list.
    std::vector<int> streams;
    for (int k = 0; pgc && k < 8; ++k)
        if (pgc->audio_control[k] & 0x8000)
            streams.push_back(k);
    return streams;
}

std::vector<int> enabledSubpictures(const pgc_t* pgc)
{
    std::vector<int> streams;
    for (int k = 0; pgc && k < 32; ++k)
        if (pgc->subp_control[k] & 0x80000000u)
            streams.push_back(k);
    return streams;
}

QByteArray languageCode(int type, uint16_t code)
{
    // The two letters are packed in one 16-bit number: 0x656E gives "en". Any type but 1, or a
    // zero code, gives an empty text.
    if (type != 1 || code == 0)
        return QByteArray();
    const char text[2] = { char(code >> 8), char(code & 0xff) };
    return QByteArray(text, 2);
}

int audioFormat(int ifoFormat)
{
    // The numbers of the record are not those of the IFO: DTS is 6 there and 5 here. Codes not
    // listed give 0.
    switch (ifoFormat) {
    case 0: return 1; // AC-3
    case 2: return 2; // MPEG-1
    case 3: return 3; // MPEG-2 extended
    case 4: return 4; // LPCM
    case 6: return 5; // DTS
    default: return 0;
    }
}

// The ids the programme-stream demuxer gives the same streams.
int audioStreamId(int ifoFormat, int physical)
{
    // Physical stream 2 becomes 0x82 as AC-3, 0x8A as DTS, 0xA2 as LPCM and 0x1C2 as MPEG audio.
    // Formats not listed are numbered like AC-3.
    switch (ifoFormat) {
    case 0: return 0x80 + physical;
    case 6: return 0x88 + physical;
    case 4: return 0xA0 + physical;
    case 2:
    case 3: return 0x1C0 + physical;
    default: return 0x80 + physical;
    }
}

dvd_video_info_s videoOf(const ifo_handle_t* set)
{
    const video_attr_t& v = set->vtsi_mat->vts_video_attr;
    dvd_video_info_s info;
    mgClear(info);
    // The IFO counts from zero, with 0 for MPEG-1.
    info.mpeg_version = v.mpeg_version + 1;
    info.video_format = v.video_format; // 0 NTSC, 1 PAL
    info.display_aspect = v.display_aspect_ratio; // 0 4:3, 3 16:9
    const int height = v.video_format == 1 ? 576 : 480;
    static const int widths[4] = { 720, 704, 352, 352 };
    info.width = widths[v.picture_size & 3];
    // Picture size 3 also halves the height: 352x288 for PAL, 352x240 for NTSC.
    info.height = (v.picture_size & 3) == 3 ? height / 2 : height;
    info.letterboxed = v.letterboxed;
    info.film_mode = v.film_mode;
    return info;
}

// A null chain gives empty lists, so the loops that read its control words do not run.
DvdScan::Streams streamsOf(const ifo_handle_t* set, const pgc_t* pgc)
{
    DvdScan::Streams streams;
    for (int k : enabledAudio(pgc)) {
        const audio_attr_t& a = set->vtsi_mat->vts_audio_attr[k];
        // The attributes are found by the logical number k, but the id comes from the physical
        // number in bits 8 to 10: control 0x8100 is an enabled stream with physical number 1.
        const int physical = (pgc->audio_control[k] >> 8) & 7;
        dvd_audio_info_s info;
        mgClear(info);
        info.format = audioFormat(a.audio_format);
        info.channels = a.channels + 1;
        info.sample_frequency = a.sample_frequency == 1 ? 96000 : 48000;
        info.stream_id = audioStreamId(a.audio_format, physical);
        mgSetText(info.lang, languageCode(a.lang_type, a.lang_code));
        streams.audio.push_back(info);
    }
    // Wide titles show the stream numbered for 16:9, the others the 4:3 one.
    const bool wide = set->vtsi_mat->vts_video_attr.display_aspect_ratio == 3;
    for (int k : enabledSubpictures(pgc)) {
        const uint32_t control = pgc->subp_control[k];
        // The control word holds one number per display form: 0x80010000 gives 1 for a wide title
        // and 0 for the others, hence the ids 0x21 and 0x20.
        const int physical = wide ? (control >> 16) & 0x1f : (control >> 24) & 0x1f;
        dvd_subtitle_info_s info;
        mgClear(info);
        info.stream_id = 0x20 + physical;
        mgSetText(info.lang, languageCode(set->vtsi_mat->vts_subp_attr[k].type, set->vtsi_mat->vts_subp_attr[k].lang_code));
        streams.subpictures.push_back(info);
    }
    return streams;
}

} // namespace

// A title set that does not open leaves no video entry and no titles, but still counts in
// titleSets and is still reported to progress, which may be empty.
DvdScan DvdScan::read(DvdDisc& disc, const std::function<void(int, int)>& progress)
{
    DvdScan scan;
    scan.titleSets = disc.titleSetCount();
    for (int n = 1; n <= scan.titleSets; ++n) {
        ifo_handle_t* set = disc.titleSet(n);
        if (set) {
            scan.video[n] = videoOf(set);
            for (int mode : { int(DvdNavigator), int(DvdParser), int(DvdDeepNavigator) }) {
                for (const DvdTitle& t : disc.titlesOfSet(n, mode, nullptr)) {
                    Title title { mode, n, t.id, t.pgcNumber, t.seconds, {} };
                    for (const DvdPart& part : t.parts)
                        title.parts.push_back(part.seconds);
                    scan.titles.push_back(title);
                    // The key has no mode in it, so a chain met again in a later mode keeps the
                    // table built the first time.
                    if (!scan.streams.count({ n, t.pgcNumber }))
                        scan.streams[{ n, t.pgcNumber }] = streamsOf(set, titleChain(set, t.pgcNumber));
                }
            }
        }
        if (progress)
            progress(n, scan.titleSets);
    }
    return scan;
}

// The part lengths close a title's line without a count, so nothing can be added after them. Sound
// and subtitle lines repeat title set and chain, and follow the order of their lists, which
// reading back restores.
QByteArray DvdScan::toText() const
{
    ScanWriter out;
    out.line("D").number(titleSets);
    for (const auto& [set, v] : video)
        out.line("V")
            .number(set)
            .number(v.mpeg_version)
            .number(v.video_format)
            .number(v.display_aspect)
            .number(v.width)
            .number(v.height)
            .number(v.letterboxed)
            .number(v.film_mode);
    for (const Title& t : titles) {
        out.line("T").number(t.mode).number(t.titleSet).number(t.id).number(t.pgcNumber).real(t.seconds);
        for (double part : t.parts)
            out.real(part);
    }
    // A chain without streams writes no line and therefore has no entry after reading back.
    for (const auto& [key, s] : streams) {
        for (const dvd_audio_info_s& a : s.audio)
            out.line("A")
                .number(key.first)
                .number(key.second)
                .number(a.format)
                .number(a.channels)
                .number(a.sample_frequency)
                .number(a.stream_id)
                .text(mgText(a.lang));
        for (const dvd_subtitle_info_s& p : s.subpictures)
            out.line("S").number(key.first).number(key.second).number(p.stream_id).text(mgText(p.lang));
    }
    return out.finish();
}

// Earlier content is dropped first. Lines with other tags are passed over. The fields hold
// whatever was read even when the answer is false.
bool DvdScan::fromText(const QByteArray& text)
{
    *this = DvdScan();
    ScanReader in(text);
    while (in.next()) {
        const QByteArray tag = in.tag();
        if (tag == "D") {
            titleSets = in.number();
        } else if (tag == "V") {
            dvd_video_info_s v;
            mgClear(v);
            const int set = in.number();
            v.mpeg_version = in.number();
            v.video_format = in.number();
            v.display_aspect = in.number();
            v.width = in.number();
            v.height = in.number();
            v.letterboxed = in.number();
            v.film_mode = in.number();
            video[set] = v;
        } else if (tag == "T") {
            Title t;
            t.mode = in.number();
            t.titleSet = in.number();
            t.id = in.number();
            t.pgcNumber = in.number();
            t.seconds = in.real();
            // Parts run to the end of the line; the limit bounds the list whatever the line holds.
            while (in.hasMore() && t.parts.size() < 1000)
                t.parts.push_back(in.real());
            titles.push_back(t);
        } else if (tag == "A") {
            dvd_audio_info_s a;
            mgClear(a);
            const int set = in.number();
            const int pgc = in.number();
            a.format = in.number();
            a.channels = in.number();
            a.sample_frequency = in.number();
            a.stream_id = in.number();
            mgSetText(a.lang, in.text());
            // The entry is created by whichever line names the chain first, so sound and subtitle
            // lines may come in either order.
            streams[{ set, pgc }].audio.push_back(a);
        } else if (tag == "S") {
            dvd_subtitle_info_s p;
            mgClear(p);
            const int set = in.number();
            const int pgc = in.number();
            p.stream_id = in.number();
            mgSetText(p.lang, in.text());
            streams[{ set, pgc }].subpictures.push_back(p);
        }
    }
    return in.whole();
}

} // namespace mg
