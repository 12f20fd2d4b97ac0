#pragma once

#include "zoommode.h"

#include <QMap>
#include <QObject>

class QDomDocument;
class QDomElement;

// The zoom mode of each profile, by profile id.
class CxProfileExtData : public QObject
{
    Q_OBJECT
public:
    explicit CxProfileExtData(QObject* parent = nullptr);
    ~CxProfileExtData() override;

    int zoomOf(int profileID) const;
    int setZoom(int profileID, int zoomMode);
    int removeZoom(int profileID);
    // The number of "Item" elements read; 0 for a missing or broken file.
    int load(const QString& path);
    // The number of entries; -1 when the file could not be written.
    int save(const QString& path) const;

private:
    bool readItem(const QDomElement& entry);
    bool writeItem(int profileID, int zoomMode, QDomElement& entry, QDomDocument& document) const;

    QMap<int, int> m_zoomByProfile;
};
