#pragma once

#include "cxvideoeditor_global.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QString>

#include <cstdint>

// What the watermark of an input is and where it sits, beside the input
// record: the record holds only the picture (as a handle) and its rectangle in
// output pixels, which is not enough to draw the text again or to place the
// mark on another output size. A text mark is drawn into a temporary PNG that
// this helper names.
class CXVIDEOEDITOR_EXPORT CxWatermarkHelper
{
public:
    CxWatermarkHelper();

    // Makes the temporary PNG when there is none yet. The file stays on disk
    // until removeTextMarkFile; false when it could not be made.
    bool createTextMarkFile();
    // Deletes the PNG; the path is kept.
    void removeTextMarkFile();
    // Puts a copy of the other helper's PNG into this helper's own file.
    // Nothing happens when the other has none, or when both name the same
    // file: deleting ours first would lose the only copy.
    bool copyTextMarkFile(const CxWatermarkHelper& other);
    // Takes the other's mark: switch, mode, text, font, colour, its picture
    // into our own PNG, and the picture path. Place and active path stay.
    void takeMarkFrom(const CxWatermarkHelper& other);
    // The other's place in the frame.
    void takePlaceFrom(const CxWatermarkHelper& other);
    // The path the engine is to read, kept in activePath; answers the handle
    // the input record carries (0 for an empty path).
    std::uint32_t setActivePath(const QString& path);
    // The handle of what an enabled mark shows: the drawn text, when there is
    // text to draw, or the picture; 0 for nothing to show.
    std::uint32_t shownPictureHandle();

    bool enabled = false;
    bool isText = true;
    QString text;
    QFont font;
    QColor color;
    QString textMarkFile;
    QString picturePath;
    QByteArray activePath;
    // Fractions of the output frame.
    double x = 0.0;
    double y = 0.0;
    double width = 1.0;
    double height = 1.0;
};
