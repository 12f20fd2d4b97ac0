#pragma once

#include "mediaglue_global.h"

#include <QObject>
#include <QString>

#include <memory>

// The engine's reader of one CUE sheet, read once when the object is made.
// Tracks count from 0; a track out of range answers an empty text or -1.
// Times are seconds, exact to the sheet's frames (1/75 s).
class MEDIAGLUE_EXPORT QFFCUEInfoWrapper : public QObject
{
    Q_OBJECT
public:
    explicit QFFCUEInfoWrapper(const QString& sheetPath, QObject* parent = nullptr);
    ~QFFCUEInfoWrapper() override;

    // Why a sheet has no tracks: it could not be read, or it is refused
    // whole rather than read in part.
    enum SheetFault { SheetRead,
                      SheetUnreadable,
                      SheetTooManyTracks,
                      SheetTimesDecrease };
    SheetFault getSheetFault() const;

    // 0 when the sheet cannot be read or does not parse.
    int getTrackNumber() const;
    // The track's file as the sheet names it, relative to the sheet or absolute.
    QString getTrackFileName(int track) const;
    // Where the track starts in its file.
    double getTrackStart(int track) const;
    // Up to the next track of the same file; -1 for the last track of its
    // file, whose end only the file itself knows.
    double getTrackLength(int track) const;
    // What to take from the file's duration to get the length of the track
    // that ends with the file: its start.
    double getTrackLastLength(int track) const;
    // mode 0: "Performer - Title", or the one of them the sheet gives, or an
    // empty text; 1: the title alone; 2: the performer alone.
    QString getTitlePerformer(int track, int mode) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
