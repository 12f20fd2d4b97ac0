#pragma once

#include "cxmediaitem.h"

#include <QList>

// The list entry of an added file.
class CXVIDEOEDITOR_EXPORT CxVideoItem : public CxMediaItem
{
    Q_OBJECT
public:
    CxVideoItem(CxVideoModel* model, QObject* parent);
    ~CxVideoItem() override;

    ItemType itemType() const override;

    // Outputs named "<file>-<profile>(<video codec>-<audio codec>)".
    void setOutputNameWithProfileName(bool enabled);
    bool isOutputNameWithProfileName() const;
    QString buildOutputBaseName(const QString& path, const QModelIndex& profileIndex) const;
    QString buildOutputBaseName(const QString& path, const CxProfileItem* profile) const;

    // The loader's ways in: from a probe result, with or without track
    // inputs; false when the source cannot be taken. A loader that works away
    // from the catalogue's thread passes the profile's record, else the
    // catalogue's record of the index is taken.
    bool initFromMediaInfo(const QString& path, const QModelIndex& profileIndex, const AVFileMediaInfo& info,
                           const QImage& thumbnail, bool thumbnailValid);
    bool initFromMediaInfo(const QString& path, const QModelIndex& profileIndex, const CxProfileItem* profile,
                           const AVFileMediaInfo& info, const QImage& thumbnail, bool thumbnailValid);
    bool initFromTitleInfo(const QString& path, const QModelIndex& profileIndex, const AVFileMediaInfo& info,
                           const QList<CITitleTrack>& tracks, const QImage& thumbnail, bool thumbnailValid);
    bool initFromTitleInfo(const QString& path, const QModelIndex& profileIndex, const CxProfileItem* profile,
                           const AVFileMediaInfo& info, const QList<CITitleTrack>& tracks, const QImage& thumbnail,
                           bool thumbnailValid);
    // Probes the file itself; error says why it failed.
    bool initFromFile(const QString& path, QString& error, bool audioRequired, const QModelIndex& profileIndex);

private:
    // The first output's name and profile and the profile's 3D settings.
    void applyProfile(const QString& path, const QModelIndex& profileIndex, const CxProfileItem* profile);
    const CxProfileItem* catalogueProfile(const QModelIndex& profileIndex) const;

    bool m_bOutputNameWithProfileName = false;
};
