#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace mg {

// One track of a CUE sheet. Times are CD frames, 75 to the second.
struct CueTrack
{
    QString file; // as the sheet writes it: relative or absolute
    long startFrames = 0; // INDEX 01, counted from the start of its file
    long lengthFrames = -1; // up to the next track of the same file; -1 when unknown
    QString performer; // the track's own, else the album's
    QString title;
};

// The sheet's text as UTF-8: a byte-order mark is dropped, UTF-16 is
// converted, and bytes that are not valid UTF-8 are read as Latin-1, which is
// what sheets written by older tools mostly are.
QByteArray cueSheetText(const QByteArray& raw);

// Why a sheet gave no tracks.
enum class CueFault {
    None,
    Unreadable, // not a sheet, or no file of sheet size
    TooManyTracks, // more than a disc holds, which the parser would cut silently
    TimesDecrease, // a track of a file starts before the one above it
};

constexpr int maxCueTracks = 99;

// Parses a sheet; false, with no tracks and the fault, when it does not
// parse or does not describe a disc.
bool parseCueSheet(const QByteArray& raw, std::vector<CueTrack>& tracks, CueFault* fault = nullptr);

// Reads and parses a sheet file. Only regular files of sheet size are read:
// a FIFO or a device would block the reading thread, a huge file is no sheet.
bool readCueSheet(const QString& path, std::vector<CueTrack>& tracks, CueFault* fault = nullptr);

} // namespace mg
