#pragma once

#include <QSize>
#include <QString>

struct AVFileMediaInfo;
struct AVFormatContext;
class QImage;

namespace mg {

// Probes one engine address into a cleared record. With a picture, also takes
// a thumbnail of pictureSize when the source has video; *pictureTaken tells
// whether it did. False when the address is invalid or the source cannot be
// opened and analysed; true otherwise, even without a usable stream.
// On failure *reason, when given, is the libraries' reason without the address.
bool probe(const QString& address, AVFileMediaInfo* info, const QSize& pictureSize = QSize(),
           QImage* picture = nullptr, bool* pictureTaken = nullptr, QString* reason = nullptr);

// Fills the record from an analysed source; returns the index of the video
// stream it describes, or -1.
int describeSource(AVFormatContext* format, AVFileMediaInfo* info);

} // namespace mg
