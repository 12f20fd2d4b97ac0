/*
 * Fills a list entry from a file, a probe result or a title's tracks, then names its first output
 * and sets the profile. Each init method loads the input first and returns false if that fails, so
 * applyProfile runs on loaded input alone. There one profile record, the caller's or else the
 * catalogue's, serves the output's name, its profile and the 3D settings.
 */
#include "cxvideoitem.h"

#include "cxmediainputitem.h"
#include "cxmediaoutputitem.h"
#include "cxprofileitem.h"
#include "cxprofilemodel.h"
#include "cxvideomodel.h"

#include <QFileInfo>

CxVideoItem::CxVideoItem(CxVideoModel* model, QObject* parent)
    : CxMediaItem(model, parent)
{
}

CxVideoItem::~CxVideoItem() = default;

CxVideoModelItem::ItemType CxVideoItem::itemType() const
{
    return Type_VideoItem;
}

void CxVideoItem::setOutputNameWithProfileName(bool enabled)
{
    m_bOutputNameWithProfileName = enabled;
}

bool CxVideoItem::isOutputNameWithProfileName() const
{
    return m_bOutputNameWithProfileName;
}

// Null when the entry has no model or the model no catalogue; the base name is then the plain file
// name.
const CxProfileItem* CxVideoItem::catalogueProfile(const QModelIndex& profileIndex) const
{
    CxProfileModel* catalogue = model() ? model()->profileModel() : nullptr;
    return catalogue ? catalogue->profileByModelIndex(profileIndex) : nullptr;
}

QString CxVideoItem::buildOutputBaseName(const QString& path, const QModelIndex& profileIndex) const
{
    return buildOutputBaseName(path, catalogueProfile(profileIndex));
}

QString CxVideoItem::buildOutputBaseName(const QString& path, const CxProfileItem* profile) const
{
    QString name = QFileInfo(path).completeBaseName();
    // Replaces the name taken above, since such an address is no file path: "apple:x/Song.One.m4a"
    // gives "Song.One".
    if (path.startsWith(QLatin1String("apple:"), Qt::CaseInsensitive)) {
        name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            name.truncate(dot);
    }
    // File "clip" with profile "HD" and codecs "h264" and "aac" gives "clip-HD(h264-aac)". All
    // four values go into one arg call, so a "%2" inside a file name is not filled in by mistake.
    if (m_bOutputNameWithProfileName && profile)
        name = QStringLiteral("%1-%2(%3-%4)").arg(name, profile->name(), profile->videoCodecName, profile->audioCodecName);
    return name;
}

void CxVideoItem::applyProfile(const QString& path, const QModelIndex& profileIndex, const CxProfileItem* profile)
{
    if (!profile)
        profile = catalogueProfile(profileIndex);
    // The false counts unchecked outputs too. An entry without any output skips the naming but
    // still gets the 3D settings below.
    if (CxMediaOutputItem* first = outputItem(0, false))
        first->setOutputName(profileIndex, profile, buildOutputBaseName(path, profile));
    inputItem()->applyProfile3D(profileIndex, profile);
}

bool CxVideoItem::initFromMediaInfo(const QString& path, const QModelIndex& profileIndex, const AVFileMediaInfo& info,
                                    const QImage& thumbnail, bool thumbnailValid)
{
    return initFromMediaInfo(path, profileIndex, nullptr, info, thumbnail, thumbnailValid);
}

bool CxVideoItem::initFromMediaInfo(const QString& path, const QModelIndex& profileIndex, const CxProfileItem* profile,
                                    const AVFileMediaInfo& info, const QImage& thumbnail, bool thumbnailValid)
{
    if (!inputItem()->loadFromMediaInfo(path, info, thumbnail, thumbnailValid))
        return false;
    // Comes after the load, because the 3D settings are applied to the input that the load fills.
    applyProfile(path, profileIndex, profile);
    return true;
}

bool CxVideoItem::initFromTitleInfo(const QString& path, const QModelIndex& profileIndex, const AVFileMediaInfo& info,
                                    const QList<CITitleTrack>& tracks, const QImage& thumbnail, bool thumbnailValid)
{
    return initFromTitleInfo(path, profileIndex, nullptr, info, tracks, thumbnail, thumbnailValid);
}

bool CxVideoItem::initFromTitleInfo(const QString& path, const QModelIndex& profileIndex, const CxProfileItem* profile,
                                    const AVFileMediaInfo& info, const QList<CITitleTrack>& tracks,
                                    const QImage& thumbnail, bool thumbnailValid)
{
    if (!inputItem()->loadFromTitleInfo(path, info, tracks, thumbnail, thumbnailValid))
        return false;
    applyProfile(path, profileIndex, profile);
    return true;
}

bool CxVideoItem::initFromFile(const QString& path, QString& error, bool audioRequired, const QModelIndex& profileIndex)
{
    if (!inputItem()->loadFile(path, error, audioRequired))
        return false;
    applyProfile(path, profileIndex, nullptr);
    return true;
}
