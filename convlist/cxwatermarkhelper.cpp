/*
 * Keeps a watermark's settings together with the temporary PNG of a drawn text mark, and turns the
 * picture that applies into a handle. The methods share the path in textMarkFile: creating the
 * file fills it, copying creates the file on demand, and deleting the file leaves the path set. A
 * text mark needs that path before shownPictureHandle can answer anything but 0.
 */
#include "cxwatermarkhelper.h"

#include "cxlistlog.h"
#include "mgwatermarkpaths.h"
#include "omsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QtDebug>

namespace {

bool isSameFile(const QString& a, const QString& b)
{
    // A canonical path resolves symbolic links but is empty for a file that does not exist, so the
    // cleaned absolute paths decide when either file is missing.
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    const QString canonicalB = QFileInfo(b).canonicalFilePath();
    if (!canonicalA.isEmpty() && !canonicalB.isEmpty())
        return canonicalA == canonicalB;
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

} // namespace

CxWatermarkHelper::CxWatermarkHelper() = default;

bool CxWatermarkHelper::createTextMarkFile()
{
    if (!textMarkFile.isEmpty())
        return true;
    const QString folder = OmSettings::instance()->outputTempDir();
    if (folder.isEmpty())
        return false;
    QTemporaryFile file(folder + QStringLiteral("/XXXXXX.png"));
    // Otherwise the PNG would be deleted when the local object goes out of scope, and textMarkFile
    // would name nothing.
    file.setAutoRemove(false);
    if (!file.open()) {
        qCWarning(lcCxList, "Cannot create a watermark picture in %s: %s", qPrintable(folder), qPrintable(file.errorString()));
        return false;
    }
    textMarkFile = file.fileName();
    return true;
}

void CxWatermarkHelper::removeTextMarkFile()
{
    if (!textMarkFile.isEmpty())
        QFile::remove(textMarkFile);
}

bool CxWatermarkHelper::copyTextMarkFile(const CxWatermarkHelper& other)
{
    if (other.textMarkFile.isEmpty() || !QFileInfo::exists(other.textMarkFile))
        return false;
    if (!textMarkFile.isEmpty() && isSameFile(textMarkFile, other.textMarkFile))
        return true;
    if (!createTextMarkFile())
        return false;
    // QFile::copy does not overwrite, and createTextMarkFile may just have made an empty file
    // under this name.
    QFile::remove(textMarkFile);
    if (!QFile::copy(other.textMarkFile, textMarkFile)) {
        qCWarning(lcCxList, "Cannot copy the watermark picture %s to %s", qPrintable(other.textMarkFile),
                  qPrintable(textMarkFile));
        return false;
    }
    return true;
}

void CxWatermarkHelper::takeMarkFrom(const CxWatermarkHelper& other)
{
    if (&other == this)
        return;
    enabled = other.enabled;
    isText = other.isText;
    text = other.text;
    font = other.font;
    color = other.color;
    copyTextMarkFile(other);
    picturePath = other.picturePath;
}

std::uint32_t CxWatermarkHelper::setActivePath(const QString& path)
{
    activePath = path.toUtf8();
    return MgWatermarkPaths::intern(activePath);
}

void CxWatermarkHelper::takePlaceFrom(const CxWatermarkHelper& other)
{
    x = other.x;
    y = other.y;
    width = other.width;
    height = other.height;
}

std::uint32_t CxWatermarkHelper::shownPictureHandle()
{
    if (!enabled)
        return 0;
    // The mode alone picks the source: a text mark with empty text answers 0 even when picturePath
    // is set. On 0, activePath keeps its earlier value.
    if (isText)
        return !text.isEmpty() && !textMarkFile.isEmpty() ? setActivePath(textMarkFile) : 0;
    return !picturePath.isEmpty() ? setActivePath(picturePath) : 0;
}
