#pragma once

// The rotated test clips show a red corner on blue: which corner of an area
// of a picture is the red one, or "none".

#include <QImage>
#include <QRect>
#include <QString>

inline QString markedCorner(const QImage& image, QRect area = QRect())
{
    if (area.isNull())
        area = image.rect();
    struct Corner
    {
        const char* name;
        double x, y;
    };
    static const Corner Corners[] = { { "top left", 0.1, 0.1 }, { "top right", 0.9, 0.1 }, { "bottom left", 0.1, 0.9 }, { "bottom right", 0.9, 0.9 } };
    QString found = QStringLiteral("none");
    int reds = 0;
    for (const Corner& c : Corners) {
        const QRgb p = image.pixel(area.x() + int(c.x * area.width()), area.y() + int(c.y * area.height()));
        if (qRed(p) > 150 && qBlue(p) < 100) {
            found = QString::fromLatin1(c.name);
            ++reds;
        }
    }
    return reds == 1 ? found : QStringLiteral("none");
}
