/*
 * Turns the bytes of a CUE sheet into a list of tracks with their files, times and names. The
 * bytes, read from a size-limited regular file or handed in directly, are first made UTF-8, then
 * their TRACK lines are counted, and only then does libcue parse the text under a process-wide
 * lock. A failure at one of these steps goes through one helper that empties the list and stores
 * the fault, so a refused sheet leaves no partial result behind.
 */
#include "cue_reader.h"

#include "../mgregularfile.h"

#include <QList>

#include <QStringDecoder>

#include <libcue.h>

#include <memory>
#include <mutex>

namespace mg {

namespace {

// Sheets are a few kilobytes; anything this large is some other file.
constexpr qint64 maxSheetBytes = 1 << 20;

// libcue's parser keeps its state in globals.
std::mutex& parserLock()
{
    static std::mutex lock;
    return lock;
}

struct CdDeleter
{
    void operator()(Cd* cd) const { cd_delete(cd); }
};

QString cdText(const Cdtext* text, Pti field)
{
    const char* value = text ? cdtext_get(field, text) : nullptr;
    return value ? QString::fromUtf8(value).trimmed() : QString();
}

// The TRACK commands of the sheet, counted before the parser cuts them.
int trackCommands(const QByteArray& text)
{
    int count = 0;
    for (const QByteArray& line : text.split('\n')) {
        const QByteArray command = line.trimmed();
        // The size test must come first, as it keeps at(5) inside the line. "track 01 AUDIO"
        // counts, "TRACKS 1" and a bare "TRACK" do not.
        if (command.size() > 5 && qstrnicmp(command.constData(), "TRACK", 5) == 0
            && (command.at(5) == ' ' || command.at(5) == '\t'))
            ++count;
    }
    return count;
}

bool refuse(std::vector<CueTrack>& tracks, CueFault* fault, CueFault reason)
{
    tracks.clear();
    if (fault)
        *fault = reason;
    return false;
}

} // namespace

QByteArray cueSheetText(const QByteArray& raw)
{
    const auto marked = QStringConverter::encodingForData(raw);
    if (marked && *marked != QStringConverter::Utf8) {
        QStringDecoder decoder(*marked);
        return QString(decoder(raw)).toUtf8();
    }
    QByteArray text = raw;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    // This decoding is only a test: valid text is returned as its own bytes. The Latin-1 fallback
    // gives every byte a character, so it has no failure of its own.
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString decoded = utf8(text);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(text).toUtf8();
}

bool parseCueSheet(const QByteArray& raw, std::vector<CueTrack>& tracks, CueFault* fault)
{
    tracks.clear();
    if (fault)
        *fault = CueFault::None;
    const QByteArray text = cueSheetText(raw);
    if (text.trimmed().isEmpty())
        return refuse(tracks, fault, CueFault::Unreadable);
    if (trackCommands(text) > maxCueTracks)
        return refuse(tracks, fault, CueFault::TooManyTracks);

    std::lock_guard<std::mutex> guard(parserLock());
    // Declared after the guard and so destroyed before it: cd_delete still runs with the parser
    // locked, on the early returns too.
    std::unique_ptr<Cd, CdDeleter> cd(cue_parse_string(text.constData()));
    if (!cd)
        return refuse(tracks, fault, CueFault::Unreadable);
    const QString albumPerformer = cdText(cd_get_cdtext(cd.get()), PTI_PERFORMER);
    const int count = cd_get_ntrack(cd.get());
    // libcue counts tracks from 1.
    for (int i = 1; i <= count; ++i) {
        const Track* track = cd_get_track(cd.get(), i);
        if (!track)
            break;
        CueTrack entry;
        const char* file = track_get_filename(track);
        entry.file = file ? QString::fromUtf8(file) : QString();
        entry.startFrames = qMax(0L, track_get_start(track));
        entry.lengthFrames = track_get_length(track);
        const Cdtext* own = track_get_cdtext(track);
        entry.performer = cdText(own, PTI_PERFORMER);
        if (entry.performer.isEmpty())
            entry.performer = albumPerformer;
        entry.title = cdText(own, PTI_TITLE);
        // Read as given, such a track would overlap the one above it.
        if (!tracks.empty() && tracks.back().file == entry.file
            && entry.startFrames < tracks.back().startFrames)
            return refuse(tracks, fault, CueFault::TimesDecrease);
        // Equal starts pass, and a new file may begin at 0 again. Starts of 0, 15000 and 9000 in
        // one file are refused at the third track, which also drops the two already stored.
        tracks.push_back(entry);
    }
    return true;
}

bool readCueSheet(const QString& path, std::vector<CueTrack>& tracks, CueFault* fault)
{
    tracks.clear();
    // A FIFO or a device named .cue would block the loader.
    QByteArray bytes;
    if (!MgRegularFile::read(path, maxSheetBytes, &bytes))
        return refuse(tracks, fault, CueFault::Unreadable);
    return parseCueSheet(bytes, tracks, fault);
}

} // namespace mg
