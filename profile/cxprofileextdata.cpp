/*
 * Holds a zoom mode per profile id in memory and moves the map to and from an XML file. Loading
 * passes the file's "Item" elements through readItem into setZoom, and saving turns the entries
 * back into such elements through writeItem. Loading merges: an entry the file does not mention
 * keeps its value.
 */
#include "cxprofileextdata.h"

#include "cxprofilexml.h"
#include "zoommode.h"

#include <QDomNodeList>

CxProfileExtData::CxProfileExtData(QObject* parent)
    : QObject(parent)
{
}

CxProfileExtData::~CxProfileExtData() = default;

int CxProfileExtData::zoomOf(int profileID) const
{
    return m_zoomByProfile.value(profileID, ZoomLetterbox);
}

int CxProfileExtData::setZoom(int profileID, int zoomMode)
{
    m_zoomByProfile.insert(profileID, zoomMode);
    return profileID;
}

// Gives back the id when there was an entry, and 0 when there was nothing to remove.
int CxProfileExtData::removeZoom(int profileID)
{
    return m_zoomByProfile.remove(profileID) > 0 ? profileID : 0;
}

int CxProfileExtData::load(const QString& path)
{
    QDomDocument document;
    if (!CxProfileXml::readDocument(path, &document))
        return 0;
    const QDomNodeList items =
        document.documentElement().elementsByTagName(QStringLiteral("Item"));
    // From the last, so that of two items for one id the upper one wins.
    for (int i = items.size() - 1; i >= 0; --i)
        readItem(items.at(i).toElement());
    // Counts elements, not map entries: three items of which two share an id give 3, but put two
    // ids in the map.
    return items.size();
}

int CxProfileExtData::save(const QString& path) const
{
    QDomElement root;
    QDomDocument document = CxProfileXml::newDocument(QStringLiteral("UsedProfileZoom"), &root);
    for (auto it = m_zoomByProfile.cbegin(); it != m_zoomByProfile.cend(); ++it) {
        QDomElement entry = document.createElement(QStringLiteral("Item"));
        if (writeItem(it.key(), it.value(), entry, document))
            root.appendChild(entry);
    }
    if (!CxProfileXml::writeDocument(path, document))
        return -1;
    return m_zoomByProfile.size();
}

bool CxProfileExtData::readItem(const QDomElement& entry)
{
    setZoom(CxProfileXml::valueInt(entry, QStringLiteral("ProfileID")),
            CxProfileXml::valueInt(entry, QStringLiteral("Zoom")));
    return true;
}

bool CxProfileExtData::writeItem(int profileID, int zoomMode, QDomElement& entry,
                                 QDomDocument& document) const
{
    // Catalogue ids count from 1, so an entry under 0 or under -1, the id of a profile not yet
    // given one, stays out of the file.
    if (profileID < 1)
        return false;
    CxProfileXml::appendValue(document, entry, QStringLiteral("ProfileID"), profileID);
    CxProfileXml::appendValue(document, entry, QStringLiteral("Zoom"), zoomMode);
    return true;
}
