/*
 * Reads a CUE sheet in the constructor and answers from the kept tracks; nothing is read again
 * later, so a failed read shows only through getSheetFault and a track count of 0.
 */
#include "qffcueinfowrapper.h"

#include "cue_reader.h"

#include <vector>

struct QFFCUEInfoWrapper::Private
{
    std::vector<mg::CueTrack> tracks;
    mg::CueFault fault = mg::CueFault::None;

    const mg::CueTrack* track(int n) const
    {
        return n >= 0 && n < int(tracks.size()) ? &tracks[std::size_t(n)] : nullptr;
    }
};

namespace {

// A double, so that the divisions keep fractions: 9780 frames give 130.4 seconds.
constexpr double framesPerSecond = 75.0;

} // namespace

QFFCUEInfoWrapper::QFFCUEInfoWrapper(const QString& sheetPath, QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    mg::readCueSheet(sheetPath, d->tracks, &d->fault);
}

QFFCUEInfoWrapper::~QFFCUEInfoWrapper() = default;

QFFCUEInfoWrapper::SheetFault QFFCUEInfoWrapper::getSheetFault() const
{
    switch (d->fault) {
    case mg::CueFault::None:
        return SheetRead;
    case mg::CueFault::TooManyTracks:
        return SheetTooManyTracks;
    case mg::CueFault::TimesDecrease:
        return SheetTimesDecrease;
    case mg::CueFault::Unreadable:
        break;
    }
    // Also the answer for any fault value the switch does not list.
    return SheetUnreadable;
}

int QFFCUEInfoWrapper::getTrackNumber() const
{
    return int(d->tracks.size());
}

QString QFFCUEInfoWrapper::getTrackFileName(int track) const
{
    const mg::CueTrack* t = d->track(track);
    return t ? t->file : QString();
}

double QFFCUEInfoWrapper::getTrackStart(int track) const
{
    const mg::CueTrack* t = d->track(track);
    return t ? t->startFrames / framesPerSecond : -1.0;
}

double QFFCUEInfoWrapper::getTrackLength(int track) const
{
    const mg::CueTrack* t = d->track(track);
    // A negative length means unknown and must become exactly -1, not a fraction such as -1/75.
    return t && t->lengthFrames >= 0 ? t->lengthFrames / framesPerSecond : -1.0;
}

double QFFCUEInfoWrapper::getTrackLastLength(int track) const
{
    // For a track starting at 130.4 s in a file of 300 s, the caller gets 169.6 s. Out of range
    // this is -1, which must not be subtracted.
    return getTrackStart(track);
}

QString QFFCUEInfoWrapper::getTitlePerformer(int track, int mode) const
{
    const mg::CueTrack* t = d->track(track);
    if (!t)
        return QString();
    switch (mode) {
    case 1:
        return t->title;
    case 2:
        return t->performer;
    default:
        // Any mode but 1 and 2 ends here. The separator is added only when both texts are present;
        // with neither, the empty title is returned.
        if (t->performer.isEmpty())
            return t->title;
        if (t->title.isEmpty())
            return t->performer;
        return t->performer + QStringLiteral(" - ") + t->title;
    }
}
