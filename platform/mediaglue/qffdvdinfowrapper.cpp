#include "qffdvdinfowrapper.h"

#include "mgtext.h"
#include "src/dvd_info.h"

#include <atomic>
#include <vector>

using mg::DvdDisc;
using mg::DvdTitle;

struct QFFDVDInfoWrapper::Private
{
    DvdDisc disc;
    int mode = mg::DvdNavigator;
    int titleSet = 0;
    std::vector<DvdTitle> titles;
    std::atomic<bool> cancelled { false };

    const DvdTitle* title(int index) const
    {
        return index >= 0 && index < int(titles.size()) ? &titles[size_t(index)] : nullptr;
    }
    pgc_t* chain(int index)
    {
        const DvdTitle* t = title(index);
        return t ? mg::titleChain(disc.titleSet(t->titleSet), t->pgcNumber) : nullptr;
    }
    ifo_handle_t* set(int index)
    {
        const DvdTitle* t = title(index);
        return t ? disc.titleSet(t->titleSet) : nullptr;
    }
};

namespace {

// The streams a title plays are those its chain enables.
std::vector<int> enabledAudio(const pgc_t* pgc)
{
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
    if (type != 1 || code == 0)
        return QByteArray();
    const char text[2] = { char(code >> 8), char(code & 0xff) };
    return QByteArray(text, 2);
}

int audioFormat(int ifoFormat)
{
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
    switch (ifoFormat) {
    case 0: return 0x80 + physical;
    case 6: return 0x88 + physical;
    case 4: return 0xA0 + physical;
    case 2:
    case 3: return 0x1C0 + physical;
    default: return 0x80 + physical;
    }
}

} // namespace

QFFDVDInfoWrapper::QFFDVDInfoWrapper(QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
}

QFFDVDInfoWrapper::~QFFDVDInfoWrapper() = default;

bool QFFDVDInfoWrapper::authorizeDVD(const QString&)
{
    return true;
}

bool QFFDVDInfoWrapper::loadDVD(const QString& path)
{
    releaseSrc();
    if (d->cancelled.load() || !d->disc.open(path))
        return false;
    const int sets = d->disc.titleSetCount();
    for (int n = 1; n <= sets; ++n) {
        if (d->cancelled.load()) {
            releaseSrc();
            return false;
        }
        emit displayDVDMenu(n, sets);
        d->disc.titleSet(n); // opened once here, kept for load_ifo
    }
    if (d->cancelled.load()) {
        releaseSrc();
        return false;
    }
    return true;
}

void QFFDVDInfoWrapper::set_parse_mode(int mode)
{
    d->mode = (mode == mg::DvdParser || mode == mg::DvdDeepNavigator) ? mode : int(mg::DvdNavigator);
}

bool QFFDVDInfoWrapper::load_ifo(int titleSet)
{
    d->titles.clear();
    d->titleSet = 0;
    if (!d->disc.isOpen() || !d->disc.titleSet(titleSet))
        return false;
    d->titleSet = titleSet;
    d->titles = d->disc.titlesOfSet(titleSet, d->mode, &d->cancelled);
    return true;
}

int QFFDVDInfoWrapper::get_title_num()
{
    return int(d->titles.size());
}

int QFFDVDInfoWrapper::get_title_id(int index)
{
    const DvdTitle* t = d->title(index);
    return t ? t->id : -1;
}

double QFFDVDInfoWrapper::get_title_time(int index)
{
    const DvdTitle* t = d->title(index);
    return t ? t->seconds : 0.0;
}

int QFFDVDInfoWrapper::get_title_parts_num(int index)
{
    const DvdTitle* t = d->title(index);
    return t ? int(t->parts.size()) : 0;
}

double QFFDVDInfoWrapper::get_title_part_time(int index, int part)
{
    const DvdTitle* t = d->title(index);
    if (!t || part < 0 || part >= int(t->parts.size()))
        return 0.0;
    return t->parts[size_t(part)].seconds;
}

bool QFFDVDInfoWrapper::get_video_info(dvd_video_info_s* info)
{
    ifo_handle_t* set = d->disc.titleSet(d->titleSet);
    if (!info || !set)
        return false;
    const video_attr_t& v = set->vtsi_mat->vts_video_attr;
    mgClear(*info);
    info->mpeg_version = v.mpeg_version + 1;
    info->video_format = v.video_format; // 0 NTSC, 1 PAL
    info->display_aspect = v.display_aspect_ratio; // 0 4:3, 3 16:9
    const int height = v.video_format == 1 ? 576 : 480;
    static const int widths[4] = { 720, 704, 352, 352 };
    info->width = widths[v.picture_size & 3];
    info->height = (v.picture_size & 3) == 3 ? height / 2 : height;
    info->letterboxed = v.letterboxed;
    info->film_mode = v.film_mode;
    return true;
}

int QFFDVDInfoWrapper::get_audio_stream_cnt(int index)
{
    return int(enabledAudio(d->chain(index)).size());
}

bool QFFDVDInfoWrapper::get_audio_stream_info(int index, int stream, dvd_audio_info_s* info)
{
    const pgc_t* pgc = d->chain(index);
    ifo_handle_t* set = d->set(index);
    const std::vector<int> streams = enabledAudio(pgc);
    if (!info || !set || stream < 0 || stream >= int(streams.size()))
        return false;
    const int k = streams[size_t(stream)];
    const audio_attr_t& a = set->vtsi_mat->vts_audio_attr[k];
    const int physical = (pgc->audio_control[k] >> 8) & 7;
    mgClear(*info);
    info->format = audioFormat(a.audio_format);
    info->channels = a.channels + 1;
    info->sample_frequency = a.sample_frequency == 1 ? 96000 : 48000;
    info->stream_id = audioStreamId(a.audio_format, physical);
    mgSetText(info->lang, languageCode(a.lang_type, a.lang_code));
    return true;
}

int QFFDVDInfoWrapper::get_subp_stream_cnt(int index)
{
    return int(enabledSubpictures(d->chain(index)).size());
}

bool QFFDVDInfoWrapper::get_subp_stream_info(int index, int stream, dvd_subtitle_info_s* info)
{
    const pgc_t* pgc = d->chain(index);
    ifo_handle_t* set = d->set(index);
    const std::vector<int> streams = enabledSubpictures(pgc);
    if (!info || !set || stream < 0 || stream >= int(streams.size()))
        return false;
    const int k = streams[size_t(stream)];
    const uint32_t control = pgc->subp_control[k];
    // Wide titles show the stream numbered for 16:9, the others the 4:3 one.
    const bool wide = set->vtsi_mat->vts_video_attr.display_aspect_ratio == 3;
    const int physical = wide ? (control >> 16) & 0x1f : (control >> 24) & 0x1f;
    const subp_attr_t& s = set->vtsi_mat->vts_subp_attr[k];
    mgClear(*info);
    info->stream_id = 0x20 + physical;
    mgSetText(info->lang, languageCode(s.type, s.lang_code));
    return true;
}

void QFFDVDInfoWrapper::setUserCanceled(bool canceled)
{
    d->cancelled.store(canceled);
}

void QFFDVDInfoWrapper::releaseSrc()
{
    d->titles.clear();
    d->titleSet = 0;
    d->disc.close();
}
