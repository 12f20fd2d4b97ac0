#pragma once

#include "cxvideomodelitem.h"
#include "mediaglue_records.h"
#include "mgtext.h"

#include <QByteArray>
#include <QList>
#include <QMap>

#include <algorithm>
#include <cstring>

// What the disc loaders share about a title's tracks: the disc reader's
// description of a stream, matched with the probe's streams by id.
struct CxDiscTrack
{
    int id;
    QByteArray codec; // audio only
    QByteArray language;
};

namespace CxDiscTracks {

// The probe's streams the reader knows, in the reader's order, with the
// reader's languages; at most the record's 64. Matched tracks go to kept.
template <typename Record, typename IdOf>
int keepMatched(Record* records, int count, const QList<CxDiscTrack>& disc, IdOf idOf, QList<CxDiscTrack>* kept)
{
    Record matched[64];
    int n = 0;
    for (const CxDiscTrack& d : disc) {
        for (int i = 0; i < std::clamp(count, 0, 64) && n < 64; ++i) {
            if (idOf(records[i]) != d.id)
                continue;
            matched[n] = records[i];
            mgSetText(matched[n].language, d.language);
            ++n;
            if (kept)
                kept->append(d);
            break;
        }
    }
    std::memset(static_cast<void*>(records), 0, sizeof(Record) * 64);
    std::copy(matched, matched + n, records);
    return n;
}

inline void keepMatchedTracks(AVFileMediaInfo& info, const QList<CxDiscTrack>& audio,
                              const QList<CxDiscTrack>& subtitles, QList<CxDiscTrack>* keptAudio,
                              QList<CxDiscTrack>* keptSubtitles)
{
    info.audio_count = keepMatched(
        info.audios, info.audio_count, audio,
        [](const AVAudioStreamInfo& r) { return r.audio_id; }, keptAudio);
    info.subtitle_count = keepMatched(
        info.subtitles, info.subtitle_count, subtitles,
        [](const AVSubtitleStreamInfo& r) { return r.subtitle_id; }, keptSubtitles);
}

// The entry's track maps, keyed by the stream's id.
inline void fillTrackMaps(CxVideoModelItem* entry, const QList<CxDiscTrack>& audio,
                          const QList<CxDiscTrack>& subtitles)
{
    QMap<int, CI_AudioInfo>* audioMap = nullptr;
    entry->getAudioInputsEx(&audioMap);
    for (const CxDiscTrack& a : audio) {
        CI_AudioInfo record;
        mgClear(record);
        record.id = a.id;
        mgSetText(record.codec, a.codec);
        mgSetText(record.language, a.language);
        if (audioMap)
            audioMap->insert(a.id, record);
    }
    QMap<int, CI_Subtitle>* subtitleMap = nullptr;
    entry->getSubtitleEx(&subtitleMap);
    for (const CxDiscTrack& s : subtitles) {
        CI_Subtitle record;
        mgClear(record);
        record.id = s.id;
        mgSetText(record.language, s.language);
        if (subtitleMap)
            subtitleMap->insert(s.id, record);
    }
}

} // namespace CxDiscTracks
