/*
 * Builds the picture dialog's filters from the suffixes that can be read, and reads a chosen
 * picture, telling the user when it is refused.
 */
#include "cxwatermarkpicture.h"

#include "mgpicturefile.h"
#include "ommessagebox.h"
#include "omproductinfo.h"

namespace {

// "PNG Images (*.png *.PNG)": patterns are case-sensitive here.
QString filter(const QString& name, const QStringList& suffixes)
{
    QStringList patterns;
    // A mixed spelling such as Photo.Jpg matches neither pattern.
    for (const QString& suffix : suffixes)
        patterns << QStringLiteral("*.") + suffix << QStringLiteral("*.") + suffix.toUpper();
    return name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

} // namespace

QStringList CxWatermarkPicture::nameFilters()
{
    const QStringList readable = MgPictureFile::suffixes();
    auto only = [&readable](QStringList suffixes) {
        suffixes.erase(std::remove_if(suffixes.begin(), suffixes.end(),
                                      [&readable](const QString& s) { return !readable.contains(s); }),
                       suffixes.end());
        return suffixes;
    };
    QStringList list { filter(tr("All Supported Images"), readable) };
    // QT_TR_NOOP only marks the names for translation; tr(kind.name) below translates them when
    // the list is built.
    const struct
    {
        const char* name;
        QStringList suffixes;
    } kinds[] = {
        { QT_TR_NOOP("JPEG Images"), { "jpg", "jpeg", "jp2", "j2k" } },
        { QT_TR_NOOP("PNG Images"), { "png" } },
        { QT_TR_NOOP("BMP Images"), { "bmp" } },
        { QT_TR_NOOP("GIF Images"), { "gif" } },
        { QT_TR_NOOP("TIF Images"), { "tif", "tiff" } },
        { QT_TR_NOOP("TGA Images"), { "tga" } },
    };
    for (const auto& kind : kinds) {
        // A kind loses the suffixes that cannot be read and is left out when none remain: without
        // jp2 and j2k, the JPEG line keeps jpg and jpeg.
        const QStringList suffixes = only(kind.suffixes);
        if (!suffixes.isEmpty())
            list << filter(tr(kind.name), suffixes);
    }
    return list;
}

// A null result means the user has already been warned. The reason must be a verb phrase, since it
// follows "it" in the message. Both strings go into one arg() call, so a %2 within the path is not
// replaced.
QImage CxWatermarkPicture::accept(QWidget* parent, const QString& path)
{
    QString reason;
    const QImage picture = MgPictureFile::read(path, &reason);
    if (picture.isNull())
        OmMessageBox::warning(parent, OmProductInfo::instance()->productName(),
                              tr("The picture %1 cannot be used as a watermark: it %2.").arg(path, reason),
                              QMessageBox::Ok, QMessageBox::Ok);
    return picture;
}
