/*
 * Moves the profile catalogue between an SQLite file, the model and XML. Loading a set creates its
 * groups first, then its profiles, and finally links the two, so the links find both ends already
 * in the model. Import goes the other way, writing XML entries as table rows and counting those
 * the database refuses. The public operations share one named connection, which each opens for its
 * own work and closes again; queries must be gone before it closes, which is why they live in
 * helper methods or inner blocks.
 */
#include "cxprofiledatabase.h"

#include "cxfileinputfilter.h"
#include "cxprofileallgroup.h"
#include "cxprofilegroup.h"
#include "cxprofileitem.h"
#include "cxprofilelog.h"
#include "cxprofilemodel.h"
#include "cxprofilerecentgroup.h"
#include "cxprofileusergroup.h"
#include "cxprofilexml.h"

#include <QAtomicInt>
#include <QDomDocument>
#include <QDomNodeList>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Qt keeps connections by name for the whole process, and adding one under a name in use replaces
// the old one. Counting gives the objects separate names: Profile-0, Profile-1 and so on.
QAtomicInt connectionCounter;

// The catalogue's "used here" rule for groups and profiles.
bool isUsedHere(int osRestraint)
{
    // Zero means no restriction; otherwise the lowest bit must be set. So 0, 1 and 3 are used
    // here, while 2 is not.
    return osRestraint == 0 || (osRestraint & 1) != 0;
}

// A null column reads as 0, and through textAt as an empty text, so callers cannot tell null from
// those values.
int intAt(const QSqlQuery& query, int column)
{
    return query.value(column).toInt();
}

QString textAt(const QSqlQuery& query, int column)
{
    return query.value(column).toString();
}

// One row of profile_group_item, held in memory so that the set's exclusions can be taken out
// before any profile is loaded or linked.
struct GroupItemLink
{
    int groupID;
    int itemID;
    int sequence;
};

} // namespace

CxProfileDatabase::CxProfileDatabase()
    : m_strConnectionName(QStringLiteral("Profile-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
}

CxProfileDatabase::~CxProfileDatabase()
{
    close();
}

bool CxProfileDatabase::open(const QString& databasePath)
{
    return openConnection(databasePath, true);
}

bool CxProfileDatabase::openConnection(const QString& databasePath, bool readOnly)
{
    // An object can be opened again for another file; the earlier connection is dropped first, as
    // both would use the same name.
    close();
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        qCWarning(lcCxProfile) << "The SQLite driver of Qt is not installed; cannot read" << databasePath;
        return false;
    }
    // SQLite creates a missing file when it opens one for writing, so without this check a
    // mistyped path would leave an empty database behind.
    if (!QFileInfo(databasePath).isFile()) {
        qCWarning(lcCxProfile) << "The catalogue" << databasePath << "does not exist";
        return false;
    }
    m_connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_strConnectionName);
    m_connection.setDatabaseName(databasePath);
    // Connect options take effect only when the connection opens, so they have to be set before
    // open().
    if (readOnly)
        m_connection.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!m_connection.open()) {
        qCWarning(lcCxProfile) << "Cannot open the catalogue" << databasePath << ":"
                               << m_connection.lastError().text();
        close();
        return false;
    }
    return true;
}

void CxProfileDatabase::close()
{
    // After a close the handle is invalid, so closing again, as the destructor does, has no
    // effect.
    if (!m_connection.isValid())
        return;
    m_connection.close();
    // The member is itself a handle on the connection. It has to be let go before removeDatabase,
    // or Qt warns that the connection is still in use.
    m_connection = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_strConnectionName);
}

bool CxProfileDatabase::run(QSqlQuery& query, const QString& text, const QVariantList& values)
{
    // Rows are read once from first to last, so Qt need not cache them. This must be set before
    // the query runs, and callers cannot step back in the result.
    query.setForwardOnly(true);
    if (!query.prepare(text)) {
        qCWarning(lcCxProfile) << "Catalogue query failed:" << query.lastError().text() << "in" << text;
        return false;
    }
    // Values fill the question marks in order, so the list must match them in number and sequence;
    // a set ID used in two subqueries is passed twice.
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        qCWarning(lcCxProfile) << "Catalogue query failed:" << query.lastError().text() << "in" << text;
        return false;
    }
    return true;
}

bool CxProfileDatabase::loadProfileSet(const QString& databasePath, int profileSetID,
                                       const QString& iconFolder, CxProfileModel* model)
{
    m_strIconFolder = iconFolder;
    m_pModel = model;
    m_nSetId = profileSetID;
    if (!m_pModel || !open(databasePath))
        return false;
    // Items are loaded only after the groups have succeeded, since linking looks the groups up in
    // the model. After a failure the groups and profiles added so far stay in the model.
    const bool loaded = loadGroups() && loadItems();
    close();
    return loaded;
}

bool CxProfileDatabase::loadGroups()
{
    QSet<int> visibleIDs;
    QList<int> groupIDs;
    {
        QSqlQuery query(m_connection);
        if (!run(query, QStringLiteral("select group_id, visible from profile_set_group_inclusive "
                                       "where set_id=? order by sequence"),
                 { m_nSetId }))
            return false;
        while (query.next()) {
            const int groupID = intAt(query, 0);
            // The first listing in sequence order wins, and its visible flag is the one that
            // counts.
            if (groupIDs.contains(groupID)) {
                qCWarning(lcCxProfile) << "Profile set" << m_nSetId << "lists group" << groupID
                                       << "twice; the second listing is skipped";
                continue;
            }
            // A row identifier has 16 bits for the group ID, so a group whose number does not fit
            // could not be found again from its index.
            if (!CxProfileModel::isAddressableGroupID(groupID)) {
                qCWarning(lcCxProfile) << "Group id" << groupID << "is out of range; skipped";
                continue;
            }
            groupIDs.append(groupID);
            // Hidden groups are loaded as well: they are kept from the root below, but may still
            // appear as children of another group.
            if (intAt(query, 1) != 0)
                visibleIDs.insert(groupID);
        }
    }

    // Fetching the groups one at a time keeps the set's sequence, which a single query over all
    // the IDs would not promise.
    for (int groupID : qAsConst(groupIDs)) {
        QSqlQuery query(m_connection);
        if (!run(query, QStringLiteral("select id, name, description, icon, os_restraint, flags "
                                       "from profile_group where id=?"),
                 { groupID }))
            return false;
        while (query.next()) {
            if (!isUsedHere(intAt(query, 4)))
                continue;
            const int id = intAt(query, 0);
            if (m_pModel->groupByID(id)) {
                qCWarning(lcCxProfile) << "Group" << id << "is stored twice; the second is skipped";
                continue;
            }
            const QString name = textAt(query, 1);
            CxProfileGroup* pGroup = nullptr;
            // The stored name, compared exactly, decides the class. Renaming one of these three
            // rows in the catalogue would turn it into a plain group that shows only its linked
            // profiles.
            if (name == QLatin1String("All Profiles"))
                pGroup = new CxProfileAllGroup(id, name, m_pModel);
            else if (name == QLatin1String("Recent Used"))
                pGroup = new CxProfileRecentGroup(id, name, m_pModel);
            else if (name == QLatin1String("User Defined"))
                pGroup = new CxProfileUserGroup(id, name, m_pModel);
            else
                pGroup = new CxProfileGroup(id, name, m_pModel);
            // The group for all profiles answers from its model and would report itself empty
            // without one.
            pGroup->setModel(m_pModel);
            const QString icon = textAt(query, 3);
            if (!icon.isEmpty())
                pGroup->setIcon(m_strIconFolder + QLatin1Char('/') + icon);
            pGroup->setNativeDescription(textAt(query, 2));
            pGroup->setFlags(intAt(query, 5));
            m_pModel->appendCachedGroup(pGroup);
            if (visibleIDs.contains(id))
                m_pModel->rootGroup()->appendGroup(pGroup, 0);
        }
    }

    // Both ends must be groups of this set.
    QSqlQuery query(m_connection);
    if (!run(query, QStringLiteral("select parent_id, child_id, sequence from profile_group_group "
                                   "where parent_id in (select group_id from profile_set_group_inclusive where set_id=?) "
                                   "and child_id in (select group_id from profile_set_group_inclusive where set_id=?) "
                                   "order by sequence"),
             { m_nSetId, m_nSetId }))
        return false;
    while (query.next()) {
        CxProfileGroup* pParent = m_pModel->groupByID(intAt(query, 0));
        CxProfileGroup* pChild = m_pModel->groupByID(intAt(query, 1));
        // Belonging to the set is not enough: a group skipped above, for instance because it is
        // not used here, has no object, and its links are dropped.
        if (pParent && pChild)
            pParent->appendGroup(pChild, intAt(query, 2));
    }
    return true;
}

// Works in three steps: collect the links between groups and profiles and remove the excluded
// ones, load the profiles that still have a link, then append them to their groups.
bool CxProfileDatabase::loadItems()
{
    QList<GroupItemLink> links;
    {
        QSqlQuery query(m_connection);
        if (!run(query, QStringLiteral("select group_id, item_id, sequence from profile_group_item "
                                       "where group_id in (select group_id from profile_set_group_inclusive where set_id=?) "
                                       "order by sequence"),
                 { m_nSetId }))
            return false;
        while (query.next())
            links.append({ intAt(query, 0), intAt(query, 1), intAt(query, 2) });
    }
    {
        QSqlQuery query(m_connection);
        if (!run(query, QStringLiteral("select group_id, item_id from profile_set_item_exclusive "
                                       "where set_id=?"),
                 { m_nSetId }))
            return false;
        while (query.next()) {
            const int groupID = intAt(query, 0);
            const int itemID = intAt(query, 1);
            // An exclusion removes a profile from one group only. With links (5, 12) and (6, 12),
            // excluding 12 from group 5 leaves (6, 12), so the profile still loads and shows in
            // group 6; excluding both pairs keeps it from loading at all.
            links.erase(std::remove_if(links.begin(), links.end(),
                                       [&](const GroupItemLink& link) {
                                           return link.groupID == groupID && link.itemID == itemID;
                                       }),
                        links.end());
        }
    }

    // Gathered after the exclusions, so this holds just the profiles that some group will show.
    QSet<int> itemIDs;
    for (const GroupItemLink& link : qAsConst(links))
        itemIDs.insert(link.itemID);

    // The linked profiles of the set; those whose every link the set
    // excludes are left out below. The digit-led columns are qualified, as
    // SQLite would read a bare quoted name it does not know as a text.
    QSqlQuery query(m_connection);
    if (!run(query, QStringLiteral("select id, name, description, icon, icon_large, format_ext, format_name, "
                                   "audio_format, video_codec_name, width, height, keep_ori_frame_rate, frame_rate, "
                                   "video_bitrate, audio_codec_name, sample_rate, channel, audio_bitrate, extra_param, "
                                   "video_codecs, resolutions, frame_rates, video_bitrates, audio_codecs, sample_rates, "
                                   "channels, audio_bitrates, os_restraint, profile_item.\"3d_output\", "
                                   "profile_item.\"3d_depth\", profile_item.\"3d_switch_LR\", flags from profile_item where id in (select item_id from "
                                   "profile_group_item where group_id in (select group_id from "
                                   "profile_set_group_inclusive where set_id=?)) order by id"),
             { m_nSetId }))
        return false;
    // Columns are read by position, from id at 0 to flags at 31. A column added in the middle of
    // the select list shifts the numbers after it, so new ones are best put at the end.
    while (query.next()) {
        const int id = intAt(query, 0);
        if (!itemIDs.contains(id) || !isUsedHere(intAt(query, 27)))
            continue;
        // The profile ID shares the row identifier with the group ID and has only the lower 16
        // bits.
        if (!CxProfileModel::isAddressableProfileID(id)) {
            qCWarning(lcCxProfile) << "Profile id" << id << "is out of range; skipped";
            continue;
        }
        if (m_pModel->profileByID(id)) {
            qCWarning(lcCxProfile) << "Profile" << id << "is stored twice; the second is skipped";
            continue;
        }
        // Checked before the profile object is made, so a skipped row leaves nothing behind in the
        // model. Its links are dropped further down.
        if (!CxProfileItem::isValidFormatExt(textAt(query, 5))) {
            qCWarning(lcCxProfile) << "Profile" << id << "has the file extension" << textAt(query, 5)
                                   << "which is no plain extension; it is skipped";
            continue;
        }
        auto* pProfile = new CxProfileItem(m_pModel);
        pProfile->setModel(m_pModel);
        pProfile->setProfileID(id);
        pProfile->setNativeName(textAt(query, 1).trimmed());
        pProfile->iconFile = textAt(query, 3);
        pProfile->iconLargeFile = textAt(query, 4);
        // The bare file name is kept beside the full path given to setIcon. Without the check an
        // empty name would yield the folder itself as the picture's path.
        if (!pProfile->iconFile.isEmpty())
            pProfile->setIcon(m_strIconFolder + QLatin1Char('/') + pProfile->iconFile);
        if (!pProfile->iconLargeFile.isEmpty())
            pProfile->setIconLarge(m_strIconFolder + QLatin1Char('/') + pProfile->iconLargeFile);
        pProfile->setNativeDescription(textAt(query, 2).trimmed());
        pProfile->setFlags(intAt(query, 31));
        pProfile->formatExt = textAt(query, 5);
        pProfile->formatName = textAt(query, 6);
        pProfile->audioFormat = intAt(query, 7);
        pProfile->videoCodecName = textAt(query, 8);
        pProfile->width = intAt(query, 9);
        pProfile->height = intAt(query, 10);
        pProfile->keepOriFrameRate = intAt(query, 11);
        pProfile->frameRate = intAt(query, 12);
        pProfile->videoBitRate = intAt(query, 13);
        pProfile->audioCodecName = textAt(query, 14);
        pProfile->sampleRate = intAt(query, 15);
        pProfile->channel = intAt(query, 16);
        pProfile->audioBitRate = intAt(query, 17);
        pProfile->extraParam = textAt(query, 18);
        pProfile->videoCodecs = textAt(query, 19);
        pProfile->resolutions = textAt(query, 20);
        pProfile->frameRates = textAt(query, 21);
        pProfile->videoBitRates = textAt(query, 22);
        pProfile->audioCodecs = textAt(query, 23);
        pProfile->sampleRates = textAt(query, 24);
        pProfile->channels = textAt(query, 25);
        pProfile->audioBitRates = textAt(query, 26);
        pProfile->a3DOutput = intAt(query, 28);
        pProfile->a3DDepth = intAt(query, 29);
        // Only the value 1 switches the sides; null or any other number reads as false.
        pProfile->a3DSwitchLR = intAt(query, 30) == 1;
        // Rows arrive ordered by ID, so the model's cached list, which the group of all profiles
        // shows, is in ID order rather than in any group's sequence.
        m_pModel->appendCachedItem(pProfile);
    }

    // The links are still in sequence order, which is the order of appending. A profile linked to
    // several groups is one shared object, so a change to it shows in all of them; links to a
    // skipped group or profile are passed over.
    for (const GroupItemLink& link : qAsConst(links)) {
        CxProfileGroup* pGroup = m_pModel->groupByID(link.groupID);
        CxProfileItem* pProfile = m_pModel->profileByID(link.itemID);
        if (pGroup && pProfile)
            pGroup->appendItem(pProfile, link.sequence);
    }
    return true;
}

// Adds to the given list without clearing it, so a caller can gather several groups in one list;
// itemIDs must not be null. Unlike a full load, this needs no model.
bool CxProfileDatabase::loadExclusiveItems(const QString& databasePath, int profileSetID,
                                           int groupID, QList<int>* itemIDs)
{
    if (!open(databasePath))
        return false;
    bool loaded = false;
    {
        QSqlQuery query(m_connection);
        loaded = run(query, QStringLiteral("select item_id from profile_set_item_exclusive "
                                           "where set_id=? and group_id=?"),
                     { profileSetID, groupID });
        while (loaded && query.next())
            itemIDs->append(intAt(query, 0));
    }
    close();
    return loaded;
}

bool CxProfileDatabase::loadInputFilterSet(const QString& databasePath, int inputSetID,
                                           CxFileInputFilter* filter)
{
    if (!filter || !open(databasePath))
        return false;
    // The queries live in the helper, so they are gone by the time the connection closes.
    const bool loaded = loadInputFilters(inputSetID, filter);
    close();
    return loaded;
}

bool CxProfileDatabase::loadInputFilters(int inputSetID, CxFileInputFilter* filter)
{
    // The counts are reset before the first query, so a failed load leaves them at zero rather
    // than at those of an earlier set.
    filter->m_nFilterCount = 0;
    filter->m_nAudioFilterCount = 0;
    filter->m_nVideoFilterCount = 0;
    {
        QSqlQuery query(m_connection);
        if (!run(query, QStringLiteral("select support_allfiles from input_set where id=?"),
                 { inputSetID }))
            return false;
        // When the set has no row, the flag keeps the value it had before the call.
        if (query.next())
            filter->m_bAllFilesAllowed = intAt(query, 0) != 0;
    }
    QSqlQuery query(m_connection);
    if (!run(query, QStringLiteral("select name, extern_fmt, audio_fmt from input_filter where id in "
                                   "(select filter_id from input_set_filter where set_id=?) "
                                   "order by id"),
             { inputSetID }))
        return false;
    while (query.next())
        filter->addFilter(textAt(query, 0), textAt(query, 1), intAt(query, 2) != 0);
    return true;
}

// The database file must already exist with its tables, as only rows are inserted. Nothing is
// undone on failure: if one of 200 profiles is refused, the other 199 stay stored and the result
// is still false.
bool CxProfileDatabase::buildFromXml(const QString& databasePath, const QString& groupFile,
                                     const QString& profileFile)
{
    m_nRefusedRows = 0;
    if (!openConnection(databasePath, false))
        return false;
    bool built = insertGroupRows(groupFile);
    // A group file that cannot be read ends the import before any profile is written.
    if (built)
        built = insertProfileRows(profileFile);
    close();
    return built && m_nRefusedRows == 0;
}

bool CxProfileDatabase::insertGroupRows(const QString& groupFile)
{
    QDomDocument document;
    if (!CxProfileXml::readRequiredDocument(groupFile, &document))
        return false;
    const QDomNodeList entries =
        document.documentElement().elementsByTagName(QStringLiteral("ProfileGroup"));
    for (int i = 0; i < entries.size(); ++i) {
        // A refused entry is only counted, so the ones after it still get their turn; buildFromXml
        // turns the count into its result.
        if (!insertGroupRow(entries.at(i).toElement()))
            ++m_nRefusedRows;
    }
    return true;
}

bool CxProfileDatabase::insertGroupRow(const QDomElement& entry)
{
    using X = CxProfileXml;
    QSqlQuery query(m_connection);
    // Columns not named here, such as os_restraint, get the table's default. Where that is null,
    // loading reads 0, which counts as used here.
    query.prepare(QStringLiteral("INSERT INTO profile_group  (id, name, description, icon) "
                                 "VALUES (:id, :name, :description, :icon)"));
    query.bindValue(QStringLiteral(":id"), X::valueInt(entry, QStringLiteral("GroupId")));
    query.bindValue(QStringLiteral(":name"), X::valueText(entry, QStringLiteral("GroupName")));
    query.bindValue(QStringLiteral(":description"), X::valueText(entry, QStringLiteral("GroupDescription")));
    query.bindValue(QStringLiteral(":icon"), X::valueText(entry, QStringLiteral("GroupIcon")));
    if (!query.exec()) {
        qCWarning(lcCxProfile) << "Catalogue group" << X::valueInt(entry, QStringLiteral("GroupId"))
                               << "was not stored:" << query.lastError().text();
        return false;
    }
    return true;
}

bool CxProfileDatabase::insertProfileRows(const QString& profileFile)
{
    QDomDocument document;
    if (!CxProfileXml::readRequiredDocument(profileFile, &document))
        return false;
    const QDomNodeList entries =
        document.documentElement().elementsByTagName(QStringLiteral("Profile"));
    for (int i = 0; i < entries.size(); ++i) {
        // Profiles are numbered from 1 by their place in the file, not by anything in the entry. A
        // refused one leaves a gap: if the second of three fails, IDs 1 and 3 are stored.
        // Reordering the file therefore changes the IDs that group links refer to.
        if (!insertProfileRow(entries.at(i).toElement(), i + 1))
            ++m_nRefusedRows;
    }
    return true;
}

bool CxProfileDatabase::insertProfileRow(const QDomElement& entry, int identifier)
{
    using X = CxProfileXml;
    // Placeholder and element, in the order of the statement; the numbers
    // are read as integers, the rest as texts.
    static const struct
    {
        const char* placeholder;
        const char* element;
        bool number;
    } Fields[] = {
        { ":name", "ProfileName", false },
        { ":description", "Description", false },
        { ":icon", "ProfileIcon", false },
        { ":icon_large", "ProfileIconLarge", false },
        { ":format_ext", "FormatExt", false },
        { ":format_name", "FormatName", false },
        { ":audio_format", "AudioFormat", true },
        { ":video_codec_name", "VideoCodecName", false },
        { ":width", "Width", true },
        { ":height", "Height", true },
        { ":keep_ori_frame_rate", "KeepOriFrameRate", true },
        { ":frame_rate", "FrameRate", true },
        { ":video_bitrate", "VideoBitRate", true },
        { ":audio_codec_name", "AudioCodecName", false },
        { ":sample_rate", "SampleRate", true },
        { ":channel", "Channel", true },
        { ":audio_bitrate", "AudioBitRate", true },
        { ":extra_param", "ExtraParam", false },
        { ":video_codecs", "VideoCodecs", false },
        { ":resolutions", "Resolutions", false },
        { ":frame_rates", "FrameRates", false },
        { ":video_bitrates", "VideoBitRates", false },
        { ":audio_codecs", "AudioCodecs", false },
        { ":sample_rates", "SampleRates", false },
        { ":channels", "Channels", false },
        { ":audio_bitrates", "AudioBitRates", false },
    };
    QSqlQuery query(m_connection);
    // A new column has to be added to the column list, the VALUES list and Fields together.
    query.prepare(QStringLiteral(
        "INSERT INTO profile_item (id, name, description, icon, icon_large, format_ext, format_name, "
        "audio_format, video_codec_name, width, height, keep_ori_frame_rate, frame_rate, video_bitrate, "
        "audio_codec_name, sample_rate, channel, audio_bitrate, extra_param, video_codecs, resolutions, "
        "frame_rates, video_bitrates, audio_codecs, sample_rates, channels, audio_bitrates) "
        "VALUES (:id, :name, :description, :icon, :icon_large, :format_ext,:format_name, :audio_format, "
        ":video_codec_name, :width, :height, :keep_ori_frame_rate,:frame_rate, :video_bitrate, "
        ":audio_codec_name, :sample_rate, :channel, :audio_bitrate, :extra_param, :video_codecs, "
        ":resolutions, :frame_rates, :video_bitrates, :audio_codecs, :sample_rates, :channels, "
        ":audio_bitrates)"));
    query.bindValue(QStringLiteral(":id"), identifier);
    // Binding goes by name, so :width gets the integer read from Width, while :resolutions gets
    // the text of Resolutions whole, without splitting the list.
    for (const auto& field : Fields) {
        const QString element = QLatin1String(field.element);
        if (field.number)
            query.bindValue(QLatin1String(field.placeholder), X::valueInt(entry, element));
        else
            query.bindValue(QLatin1String(field.placeholder), X::valueText(entry, element));
    }
    if (!query.exec()) {
        qCWarning(lcCxProfile) << "Catalogue profile" << identifier
                               << X::valueText(entry, QStringLiteral("ProfileName"))
                               << "was not stored:" << query.lastError().text();
        return false;
    }
    return true;
}
