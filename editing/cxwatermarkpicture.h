#pragma once

#include "cxvideoeditor_global.h"

#include <QCoreApplication>
#include <QImage>
#include <QStringList>

class QWidget;

// What both editors offer and accept as a watermark picture: the formats the
// conversion can read, and a check that refuses, with a message, a picture it
// could not draw.
class CXVIDEOEDITOR_EXPORT CxWatermarkPicture
{
    Q_DECLARE_TR_FUNCTIONS(CxWatermarkPicture)

public:
    // The file dialog's filters, each format only when it can be read.
    static QStringList nameFilters();
    // The picture at path; a null image, after telling the user why, when it
    // cannot be used.
    static QImage accept(QWidget* parent, const QString& path);
};
