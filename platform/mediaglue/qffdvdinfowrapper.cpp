/*
 * Answers questions about a DVD from records that the disc reader hands over as text and DvdScan
 * parses. loadDVD fills the scan, then load_ifo picks the titles of one title set in the current
 * parse mode, and the getters take indexes into that pick. A new mode therefore takes effect only
 * at the next load_ifo. releaseSrc drops everything but the mode and the cancel flag, and loadDVD
 * calls it first.
 */
#include "qffdvdinfowrapper.h"

#include "mgtext.h"
#include "src/avlog.h"
#include "src/discguard.h"
#include "src/dvd_info.h"
#include "src/dvd_scan.h"

#include <atomic>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

using mg::DvdScan;

// The disc is read by the disc reader program; this process keeps its records.
struct QFFDVDInfoWrapper::Private
{
    DvdScan scan;
    bool loaded = false;
    int mode = mg::DvdNavigator;
    int titleSet = 0;
    // Points into scan.titles, so it must be emptied before scan is replaced or filled again.
    std::vector<const DvdScan::Title*> titles;
    std::atomic<bool> cancelled { false };

    const DvdScan::Title* title(int index) const
    {
        return index >= 0 && index < int(titles.size()) ? titles[size_t(index)] : nullptr;
    }
    const DvdScan::Streams* streams(int index) const
    {
        const DvdScan::Title* t = title(index);
        if (!t)
            return nullptr;
        // Streams are kept per title set and program chain, not per title, so titles that share
        // both get the same record. Null when the scan has none, which the getters turn into 0 or
        // false.
        const auto it = scan.streams.find({ t->titleSet, t->pgcNumber });
        return it == scan.streams.end() ? nullptr : &it->second;
    }
};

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
    // Nothing here clears the flag, so after a cancel each load fails at this point, with the
    // earlier disc already released, until setUserCanceled(false) is called.
    if (d->cancelled.load())
        return false;
    const mg::DiscGuard::Result read = mg::DiscGuard::vet(path, mg::DiscKind::Dvd, &d->cancelled);
    if (!read.ok) {
        if (!d->cancelled.load())
            mg::logLine(AV_LOG_ERROR, "%s: DVD not loaded: %s", qUtf8Printable(path), qUtf8Printable(read.why));
        return false;
    }
    // The scan may hold records by now, so from here on each failure goes through releaseSrc.
    if (d->cancelled.load() || !d->scan.fromText(read.records) || d->scan.titleSets < 1) {
        releaseSrc();
        return false;
    }
    // Reports each title set in turn: with three sets, (1, 3), (2, 3) and (3, 3). A directly
    // connected slot may cancel, so the flag is tested before each signal and once more after the
    // last. loaded is still false meanwhile, so load_ifo refuses calls from such a slot.
    for (int n = 1; n <= d->scan.titleSets; ++n) {
        if (d->cancelled.load()) {
            releaseSrc();
            return false;
        }
        emit displayDVDMenu(n, d->scan.titleSets);
    }
    if (d->cancelled.load()) {
        releaseSrc();
        return false;
    }
    d->loaded = true;
    return true;
}

void QFFDVDInfoWrapper::set_parse_mode(int mode)
{
    // A value other than the parser or the deep navigator falls back to the plain navigator.
    d->mode = (mode == mg::DvdParser || mode == mg::DvdDeepNavigator) ? mode : int(mg::DvdNavigator);
}

// The earlier pick is dropped even when the new set is refused. True means that the set is known,
// not that it has titles: with none in the current mode, get_title_num gives 0.
bool QFFDVDInfoWrapper::load_ifo(int titleSet)
{
    d->titles.clear();
    d->titleSet = 0;
    if (!d->loaded || !d->scan.video.count(titleSet))
        return false;
    d->titleSet = titleSet;
    for (const DvdScan::Title& t : d->scan.titles)
        if (t.mode == d->mode && t.titleSet == titleSet)
            d->titles.push_back(&t);
    return true;
}

int QFFDVDInfoWrapper::get_title_num()
{
    return int(d->titles.size());
}

int QFFDVDInfoWrapper::get_title_id(int index)
{
    const DvdScan::Title* t = d->title(index);
    return t ? t->id : -1;
}

double QFFDVDInfoWrapper::get_title_time(int index)
{
    const DvdScan::Title* t = d->title(index);
    return t ? t->seconds : 0.0;
}

int QFFDVDInfoWrapper::get_title_parts_num(int index)
{
    const DvdScan::Title* t = d->title(index);
    return t ? int(t->parts.size()) : 0;
}

double QFFDVDInfoWrapper::get_title_part_time(int index, int part)
{
    const DvdScan::Title* t = d->title(index);
    if (!t || part < 0 || part >= int(t->parts.size()))
        return 0.0;
    return t->parts[size_t(part)];
}

bool QFFDVDInfoWrapper::get_video_info(dvd_video_info_s* info)
{
    // Takes the set chosen by load_ifo rather than a title index, since video properties are kept
    // once per title set.
    const auto it = d->scan.video.find(d->titleSet);
    if (!info || !d->loaded || it == d->scan.video.end())
        return false;
    *info = it->second;
    return true;
}

int QFFDVDInfoWrapper::get_audio_stream_cnt(int index)
{
    const DvdScan::Streams* s = d->streams(index);
    return s ? int(s->audio.size()) : 0;
}

bool QFFDVDInfoWrapper::get_audio_stream_info(int index, int stream, dvd_audio_info_s* info)
{
    const DvdScan::Streams* s = d->streams(index);
    if (!info || !s || stream < 0 || stream >= int(s->audio.size()))
        return false;
    *info = s->audio[size_t(stream)];
    return true;
}

int QFFDVDInfoWrapper::get_subp_stream_cnt(int index)
{
    const DvdScan::Streams* s = d->streams(index);
    return s ? int(s->subpictures.size()) : 0;
}

bool QFFDVDInfoWrapper::get_subp_stream_info(int index, int stream, dvd_subtitle_info_s* info)
{
    const DvdScan::Streams* s = d->streams(index);
    if (!info || !s || stream < 0 || stream >= int(s->subpictures.size()))
        return false;
    *info = s->subpictures[size_t(stream)];
    return true;
}

void QFFDVDInfoWrapper::setUserCanceled(bool canceled)
{
    d->cancelled.store(canceled);
}

// Indexes from an earlier load_ifo find no title after this, until a disc is loaded and a set
// picked again.
void QFFDVDInfoWrapper::releaseSrc()
{
    d->titles.clear();
    d->titleSet = 0;
    d->loaded = false;
    d->scan = DvdScan();
}
