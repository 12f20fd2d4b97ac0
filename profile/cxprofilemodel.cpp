/*
 * Serves groups and their profiles as a two-level tree and carries out the changes to them. Groups
 * and records sit in flat caches, while the root group decides which groups appear as top-level
 * rows. An index is packed from a group id and a profile id, and lookups unpack it and search the
 * caches, so no pointer is stored in an index. A load from the database fills the caches first,
 * then the user's and recent entries, then each group's list; later changes are wrapped in row or
 * reset signals, and saves are withheld while a file counts as unread.
 */
#include "cxprofilemodel.h"

#include "cxprofile.h"
#include "cxprofileallgroup.h"
#include "cxprofiledatabase.h"
#include "cxprofileextdata.h"
#include "cxprofilegroup.h"
#include "cxprofileitem.h"
#include "cxprofilelog.h"
#include "cxprofilerecentgroup.h"
#include "cxprofileusergroup.h"

CxProfileModel::CxProfileModel(QObject* parent)
    : QAbstractItemModel(parent)
{
    m_pRootGroup = new CxProfileGroup(this);
    m_pRootGroup->setModel(this);
    m_pRootGroup->setNativeName(QStringLiteral("Virtual Root"));
    m_pProfileExtData = new CxProfileExtData(this);
}

CxProfileModel::~CxProfileModel() = default;

bool CxProfileModel::isAddressableProfileID(int id)
{
    // 65535 is excluded because those low 16 bits mark a group row, so 65534 is the last usable
    // profile id.
    return id >= 0 && id < int(GroupRowMark);
}

bool CxProfileModel::isAddressableGroupID(int id)
{
    return id >= 0 && id <= 0xFFFF;
}

quint32 CxProfileModel::groupRowID(int groupID)
{
    // Group 3 gives 3 * 65536 + 65535 = 262143. Shifting the id as unsigned lets group ids from
    // 32768 up use the top bit without signed overflow.
    return (quint32(groupID) << 16) | GroupRowMark;
}

quint32 CxProfileModel::profileRowID(int groupID, int profileID)
{
    // Group 3 with profile 7 gives 196608 + 7 = 196615. The mask keeps an oversized profile id
    // from spilling into the group half, but the result would then name a different profile, so
    // ids must pass isAddressableProfileID first.
    return (quint32(groupID) << 16) | (quint32(profileID) & 0xFFFF);
}

QModelIndex CxProfileModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0)
        return QModelIndex();
    if (!parent.isValid()) {
        CxProfileGroup* pGroup = m_pRootGroup->groupByIndex(row);
        return pGroup ? createIndex(row, column, quintptr(groupRowID(pGroup->groupID())))
                      : QModelIndex();
    }
    const quint32 parentID = quint32(parent.internalId());
    if ((parentID & 0xFFFF) != GroupRowMark)
        return QModelIndex();
    const int groupID = int(parentID >> 16);
    CxProfileGroup* pGroup = groupByID(groupID);
    CxProfileItem* pProfile = pGroup ? pGroup->item(row) : nullptr;
    if (!pProfile)
        return QModelIndex();
    // The same profile under two groups gets two identifiers that differ only in the group half,
    // which lets parent find the group it is shown in.
    return createIndex(row, column, quintptr(profileRowID(groupID, pProfile->profileID())));
}

QModelIndex CxProfileModel::parent(const QModelIndex& index) const
{
    if (!index.isValid())
        return QModelIndex();
    const quint32 id = quint32(index.internalId());
    if ((id & 0xFFFF) == GroupRowMark)
        return QModelIndex();
    const int row = m_pRootGroup->groupIndex(groupByID(int(id >> 16)));
    if (row < 0)
        return QModelIndex();
    // Setting the low 16 bits turns the profile's identifier into its group's: 196615 becomes
    // 262143, the value index gives for that group row.
    return createIndex(row, 0, quintptr(id | GroupRowMark));
}

int CxProfileModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return m_pRootGroup->groupCount();
    if (parent.column() > 0)
        return 0;
    const quint32 id = quint32(parent.internalId());
    if ((id & 0xFFFF) != GroupRowMark)
        return 0;
    const CxProfileGroup* pGroup = groupByID(int(id >> 16));
    return pGroup ? pGroup->itemCount() : 0;
}

int CxProfileModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant CxProfileModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const CxProfileModelItem* pEntry = modelItemByModelIndexID(quint32(index.internalId()));
    if (!pEntry)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return pEntry->name();
    case Qt::DecorationRole:
        return pEntry->icon();
    case Qt::ToolTipRole:
        return pEntry->description();
    default:
        return QVariant();
    }
}

QVariant CxProfileModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return tr("Profile");
    return QVariant();
}

bool CxProfileModel::insertRows(int, int, const QModelIndex&)
{
    return false;
}

bool CxProfileModel::insertColumns(int, int, const QModelIndex&)
{
    return false;
}

bool CxProfileModel::removeRows(int, int, const QModelIndex&)
{
    return false;
}

bool CxProfileModel::removeColumns(int, int, const QModelIndex&)
{
    return false;
}

CxProfileGroup* CxProfileModel::groupByID(int id) const
{
    for (CxProfileGroup* pGroup : m_cachedGroups) {
        if (pGroup->groupID() == id)
            return pGroup;
    }
    return nullptr;
}

CxProfileGroup* CxProfileModel::groupByNativeName(const QString& name) const
{
    for (CxProfileGroup* pGroup : m_cachedGroups) {
        if (pGroup->nativeName() == name)
            return pGroup;
    }
    return nullptr;
}

CxProfileGroup* CxProfileModel::groupByModelIndex(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    const quint32 id = quint32(index.internalId());
    return (id & 0xFFFF) == GroupRowMark ? groupByID(int(id >> 16)) : nullptr;
}

CxProfileItem* CxProfileModel::profileByID(int id) const
{
    // The hash gives the answer directly as long as the record found still carries the id it was
    // cached under.
    CxProfileItem* pProfile = m_cachedItemsByID.value(id);
    if (!pProfile || pProfile->profileID() == id)
        return pProfile;
    // Only a record whose id changed after it was cached lands here.
    for (CxProfileItem* pCached : m_cachedItems) {
        if (pCached->profileID() == id)
            return pCached;
    }
    return nullptr;
}

CxProfileItem* CxProfileModel::profileByModelIndex(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    const quint32 id = quint32(index.internalId());
    // The group half is dropped, because one record serves each group that shows the profile.
    return (id & 0xFFFF) == GroupRowMark ? nullptr : profileByID(int(id & 0xFFFF));
}

CxProfileModelItem* CxProfileModel::modelItemByModelIndexID(quint32 id) const
{
    if ((id & 0xFFFF) == GroupRowMark)
        return groupByID(int(id >> 16));
    return profileByID(int(id & 0xFFFF));
}

QModelIndex CxProfileModel::modelIndexByModelIndexID(quint32 id) const
{
    if ((id & 0xFFFF) == GroupRowMark)
        return groupModelIndex(groupByID(int(id >> 16)));
    return indexByGroupIDAndProfileID(int(id >> 16), int(id & 0xFFFF));
}

QModelIndex CxProfileModel::indexByGroupIDAndProfileID(int groupID, int profileID) const
{
    CxProfileGroup* pGroup = groupByID(groupID);
    CxProfileItem* pProfile = profileByID(profileID);
    if (!pGroup || !pProfile)
        return QModelIndex();
    const QModelIndex groupIndex = groupModelIndex(pGroup);
    // Both halves must hold: the group needs a top-level row and must still list the profile, or
    // there is no position to name.
    const int row = pGroup->itemIndex(pProfile);
    if (!groupIndex.isValid() || row < 0)
        return QModelIndex();
    return index(row, 0, groupIndex);
}

QModelIndex CxProfileModel::pickedProfileIndex(int groupID, int profileID) const
{
    const QModelIndex picked = indexByGroupIDAndProfileID(groupID, profileID);
    if (picked.isValid())
        return picked;
    if (const CxProfileGroup* pAll = groupAll()) {
        const QModelIndex underAll = indexByGroupIDAndProfileID(pAll->groupID(), profileID);
        if (underAll.isValid())
            return underAll;
    }
    const int count = m_pRootGroup->groupCount();
    for (int row = 0; row < count; ++row) {
        // The groups are tried in row order. Trying the first two candidates again costs a lookup
        // but cannot change the result.
        const QModelIndex other =
            indexByGroupIDAndProfileID(m_pRootGroup->groupByIndex(row)->groupID(), profileID);
        if (other.isValid())
            return other;
    }
    return QModelIndex();
}

QModelIndex CxProfileModel::groupModelIndex(const CxProfileGroup* group) const
{
    const int row = group ? m_pRootGroup->groupIndex(group) : -1;
    return row < 0 ? QModelIndex() : createIndex(row, 0, quintptr(groupRowID(group->groupID())));
}

CxProfileGroup* CxProfileModel::rootGroup() const
{
    return m_pRootGroup;
}

CxProfileAllGroup* CxProfileModel::groupAll() const
{
    // Found by the fixed native name, not the shown one, and then checked by class: a group of
    // that name but another type gives null. The two lookups below work the same way.
    return qobject_cast<CxProfileAllGroup*>(groupByNativeName(QStringLiteral("All Profiles")));
}

CxProfileRecentGroup* CxProfileModel::groupRecentUsed() const
{
    return qobject_cast<CxProfileRecentGroup*>(groupByNativeName(QStringLiteral("Recent Used")));
}

CxProfileUserGroup* CxProfileModel::groupUserDefined() const
{
    return qobject_cast<CxProfileUserGroup*>(groupByNativeName(QStringLiteral("User Defined")));
}

bool CxProfileModel::isUserProfile(const CxProfileItem* profile) const
{
    const CxProfileUserGroup* pUser = groupUserDefined();
    return pUser && pUser->contains(profile);
}

int CxProfileModel::groupIndex(const CxProfileGroup* group) const
{
    return m_pRootGroup->groupIndex(group);
}

CxProfileGroup* CxProfileModel::group(int row) const
{
    return m_pRootGroup->groupByIndex(row);
}

bool CxProfileModel::appendCachedGroup(CxProfileGroup* group)
{
    if (!group)
        return false;
    // This only makes the group findable; it gets a row once the root group holds it too.
    m_cachedGroups.append(group);
    return true;
}

bool CxProfileModel::appendCachedItem(CxProfileItem* profile)
{
    if (!profile)
        return false;
    // A refused record is neither stored nor deleted here, so it stays with the caller.
    if (!isAddressableProfileID(profile->profileID())) {
        qCWarning(lcCxProfile) << "Profile" << profile->nativeName() << "has the id"
                               << profile->profileID() << "which no index can address; refused";
        return false;
    }
    // Every reader comes here, so no profile the encoders cannot take is ever offered.
    const QString fault = profile->unacceptableValue();
    if (!fault.isEmpty()) {
        qCWarning(lcCxProfile).noquote() << "Profile" << profile->nativeName() << ":" << fault
                                         << "; refused";
        return false;
    }
    cacheItem(profile);
    return true;
}

void CxProfileModel::cacheItem(CxProfileItem* profile)
{
    // Duplicate ids are let in: of two records with id 12 both stand in the list, but the hash
    // keeps the first, so profileByID finds that one until it is removed.
    m_cachedItems.append(profile);
    if (!m_cachedItemsByID.contains(profile->profileID()))
        m_cachedItemsByID.insert(profile->profileID(), profile);
}

bool CxProfileModel::removeCachedItem(CxProfileItem* profile)
{
    const int position = m_cachedItems.indexOf(profile);
    if (!profile || position < 0)
        return false;
    m_cachedItems.removeAt(position);
    // Searched by value rather than by key, since the record's id may have changed after it was
    // cached.
    for (auto it = m_cachedItemsByID.begin(); it != m_cachedItemsByID.end(); ++it) {
        if (it.value() != profile)
            continue;
        const int id = it.key();
        m_cachedItemsByID.erase(it);
        // Another record under the same id takes its place.
        for (CxProfileItem* pOther : qAsConst(m_cachedItems)) {
            if (pOther->profileID() == id) {
                m_cachedItemsByID.insert(id, pOther);
                break;
            }
        }
        break;
    }
    // The cache destroys the records it gives up; pointers to this one held elsewhere dangle from
    // here on, so groups must have let go of it first.
    delete profile;
    return true;
}

int CxProfileModel::cachedItemCount() const
{
    return m_cachedItems.size();
}

CxProfileItem* CxProfileModel::cachedItemByIndex(int position) const
{
    return position >= 0 && position < m_cachedItems.size() ? m_cachedItems.at(position) : nullptr;
}

int CxProfileModel::cachedItemIndex(const CxProfileItem* profile) const
{
    return profile ? m_cachedItems.indexOf(const_cast<CxProfileItem*>(profile)) : -1;
}

int CxProfileModel::cachedGroupCount() const
{
    return m_cachedGroups.size();
}

CxProfileGroup* CxProfileModel::cachedGroupByIndex(int position) const
{
    return position >= 0 && position < m_cachedGroups.size() ? m_cachedGroups.at(position)
                                                             : nullptr;
}

QModelIndex CxProfileModel::defaultIndex() const
{
    // A separate flag is needed because identifier 0 is valid: it names profile 0 in group 0.
    return m_bHasDefaultIndex ? modelIndexByModelIndexID(m_nDefaultIndexID) : QModelIndex();
}

void CxProfileModel::setDefaultIndex(const QModelIndex& index)
{
    // An index of another model, even a list or proxy over this one, clears the default instead of
    // setting it.
    m_bHasDefaultIndex = index.isValid() && index.model() == this;
    m_nDefaultIndexID = m_bHasDefaultIndex ? quint32(index.internalId()) : 0;
}

static QPixmap loadPixmap(const QString& path)
{
    QPixmap pixmap;
    // An empty path or a file that cannot be loaded gives a null pixmap, which replaces the icon
    // set before.
    if (!path.isEmpty())
        pixmap.load(path);
    return pixmap;
}

void CxProfileModel::setMoreIcon(const QString& path)
{
    m_moreIcon = loadPixmap(path);
}

void CxProfileModel::setCUDAIcon(const QString& path)
{
    m_cudaIcon = loadPixmap(path);
}

void CxProfileModel::setATIIcon(const QString& path)
{
    m_atiIcon = loadPixmap(path);
}

QPixmap CxProfileModel::moreIcon() const
{
    return m_moreIcon;
}

QPixmap CxProfileModel::cudaIcon() const
{
    return m_cudaIcon;
}

QPixmap CxProfileModel::atiIcon() const
{
    return m_atiIcon;
}

bool CxProfileModel::cudaShow() const
{
    return m_bCudaShow;
}

void CxProfileModel::setCUDAShow(bool show)
{
    m_bCudaShow = show;
}

bool CxProfileModel::atiShow() const
{
    return m_bAtiShow;
}

void CxProfileModel::setATIShow(bool show)
{
    m_bAtiShow = show;
}

QColor CxProfileModel::flagColor() const
{
    return m_flagColor;
}

void CxProfileModel::setFlagColor(const QColor& color)
{
    m_flagColor = color;
}

QModelIndex CxProfileModel::addUserProfile(CxProfileItem* profile)
{
    CxProfileUserGroup* pUser = groupUserDefined();
    if (!pUser || !profile)
        return QModelIndex();
    const int id = profile->profileID();
    // The id and the pointer are both checked, since a record cached under one id could have been
    // given another since. On refusal the record stays with the caller.
    if (!isAddressableProfileID(id) || profileByID(id) || m_cachedItems.contains(profile)) {
        qCWarning(lcCxProfile) << "User profile" << profile->nativeName() << "with the id" << id
                               << "cannot be added: the id is taken or out of range";
        return QModelIndex();
    }
    pUser->reserveProfileID(id);

    const QModelIndex userIndex = groupModelIndex(pUser);
    const CxProfileRecentGroup* pRecent = groupRecentUsed();
    // Here rows can appear in three groups at once, so one reset covers them in place of separate
    // insertions.
    if (pRecent && pRecent->groupIDOf(id) != -1) {
        // A kept recent entry names this id and starts showing it as well.
        beginResetModel();
        cacheItem(profile);
        pUser->appendItem(profile, 0);
        endResetModel();
        return userIndex.isValid() ? index(pUser->itemIndex(profile), 0, userIndex) : QModelIndex();
    }

    // The new row of All Profiles is announced at the cache's end, which holds only if that group
    // lists records in cache order: with 40 cached, the new one is row 40. Only the cache may
    // change between the two signals.
    const QModelIndex allIndex = groupModelIndex(groupAll());
    if (allIndex.isValid())
        beginInsertRows(allIndex, m_cachedItems.size(), m_cachedItems.size());
    cacheItem(profile);
    if (allIndex.isValid())
        endInsertRows();

    if (!userIndex.isValid()) {
        // Without a row there is nothing to announce, but the profile still
        // belongs to the user and is saved with the others.
        pUser->appendItem(profile, 0);
        return QModelIndex();
    }
    const int row = pUser->itemCount();
    beginInsertRows(userIndex, row, row);
    pUser->appendItem(profile, 0);
    endInsertRows();
    return index(row, 0, userIndex);
}

bool CxProfileModel::removeUserProfile(CxProfileItem* profile)
{
    CxProfileUserGroup* pUser = groupUserDefined();
    if (!pUser || !profile)
        return false;
    const QModelIndex userIndex = groupModelIndex(pUser);
    if (pUser->itemIndex(profile) < 0 || !userIndex.isValid())
        return false;

    // Sent while the record and its row still exist, so receivers can look up what is about to go.
    emit userprofileDelete(index(pUser->itemIndex(profile), 0, userIndex));

    if (CxProfileRecentGroup* pRecent = groupRecentUsed()) {
        // The recent entry goes before the record itself, while the profile's id can still be
        // read.
        beginResetModel();
        const int groupID = pRecent->groupIDOf(profile->profileID());
        if (groupID != -1)
            pRecent->removeEntry(groupID, profile->profileID());
        endResetModel();
    }

    // The signal's receivers may have changed the rows; take them afresh.
    const int userRow = pUser->itemIndex(profile);
    if (userRow >= 0) {
        beginRemoveRows(userIndex, userRow, userRow);
        pUser->removeItem(profile);
        endRemoveRows();
    }

    // The record leaves the user group before it is destroyed, so that the group is not left with
    // a deleted pointer. Its row in All Profiles is its cache position, the same rule
    // addUserProfile relies on.
    const QModelIndex allIndex = groupModelIndex(groupAll());
    const int cacheRow = cachedItemIndex(profile);
    if (cacheRow < 0)
        return true;
    if (allIndex.isValid())
        beginRemoveRows(allIndex, cacheRow, cacheRow);
    removeCachedItem(profile);
    if (allIndex.isValid())
        endRemoveRows();
    return true;
}

void CxProfileModel::addRecentUsedProfile(const QModelIndex& index)
{
    CxProfileRecentGroup* pRecent = groupRecentUsed();
    if (!pRecent || !index.isValid() || index.model() != this)
        return;
    const quint32 id = quint32(index.internalId());
    if ((id & 0xFFFF) == GroupRowMark)
        return;
    beginResetModel();
    // The group half goes in as well, so a stored pick names the group it was made in and not just
    // the profile. The reset around it covers any reordering addEntry may do.
    pRecent->addEntry(int(id >> 16), int(id & 0xFFFF));
    endResetModel();
}

bool CxProfileModel::removeRecentUsedProfile(const QModelIndex& index)
{
    CxProfileRecentGroup* pRecent = groupRecentUsed();
    if (!pRecent || !index.isValid() || index.model() != this)
        return false;
    const quint32 id = quint32(index.internalId());
    if ((id & 0xFFFF) == GroupRowMark)
        return false;
    beginResetModel();
    pRecent->removeEntry(int(id >> 16), int(id & 0xFFFF));
    endResetModel();
    // True means the index named a profile row, not that an entry was found for it.
    return true;
}

CxProfileExtData* CxProfileModel::getProfileExtData() const
{
    return m_pProfileExtData;
}

int CxProfileModel::getprofileextdata(int profileID) const
{
    return m_pProfileExtData->zoomOf(profileID);
}

bool CxProfileModel::addprofileextdata(int profileID, int zoomMode)
{
    m_pProfileExtData->setZoom(profileID, zoomMode);
    return true;
}

bool CxProfileModel::removeprofileextdata(int profileID)
{
    m_pProfileExtData->removeZoom(profileID);
    return true;
}

bool CxProfileModel::loadprofileextdata(const QString& folder)
{
    m_pProfileExtData->load(folder + QStringLiteral("/profileext.data"));
    return true;
}

bool CxProfileModel::saveprofileextdata(const QString& folder)
{
    // A result of zero still counts as success; only a negative one is a failure.
    return m_pProfileExtData->save(folder + QStringLiteral("/profileext.data")) >= 0;
}

bool CxProfileModel::loadProfileFromDB(const QString& databasePath, int profileSetID,
                                       const QString& iconDir, const QString& userProfileFile,
                                       const QString& recentProfileFile)
{
    setMoreIcon(iconDir + QStringLiteral("/group_more.png"));
    setCUDAIcon(iconDir + QStringLiteral("/flag_cuda.png"));
    setATIIcon(iconDir + QStringLiteral("/flag_ati.png"));

    // Until the files are read, saving must not replace them.
    m_bUserFileReplaceable = false;
    m_bRecentFileReplaceable = false;
    CxProfileDatabase database;
    // On failure both flags stay false and the paths stay as they were, so a later save cannot
    // overwrite files this load did not read.
    if (!database.loadProfileSet(databasePath, profileSetID, iconDir, this))
        return false;

    // The user's files come after the database, because the groups they fill are looked up among
    // the cached ones; recent entries come last, as they may name user profiles.
    m_userProfileFile = userProfileFile;
    m_recentProfileFile = recentProfileFile;
    CxProfile files;
    CxProfileUserGroup* pUser = groupUserDefined();
    // Without the group there is nothing to read or to save, so the flag is set. Otherwise it
    // follows the reader's result.
    m_bUserFileReplaceable = !pUser || files.loadUserProfiles(pUser, userProfileFile, iconDir);
    CxProfileRecentGroup* pRecent = groupRecentUsed();
    m_bRecentFileReplaceable = !pRecent || files.loadRecentProfiles(pRecent, recentProfileFile);

    bool loaded = true;
    const int count = m_pRootGroup->groupCount();
    for (int row = 0; row < count; ++row) {
        CxProfileGroup* pGroup = m_pRootGroup->groupByIndex(row);
        pGroup->buildDescendantItemList();
        // A failure here is reported, but the remaining groups are still handled and the catalogue
        // stays loaded.
        if (!pGroup->deleteExclusiveItem(databasePath, profileSetID))
            loaded = false;
    }
    return loaded;
}

bool CxProfileModel::loadProfile(const QString& groupFile, const QString& profileFile,
                                 const QString& iconDir)
{
    setMoreIcon(iconDir + QStringLiteral("/group_more.png"));

    // Views see the new rows, and every group the load made or gave a
    // profile to shows its profiles.
    QList<int> directCounts;
    for (const CxProfileGroup* pGroup : qAsConst(m_cachedGroups))
        directCounts.append(pGroup->directItemCount());
    beginResetModel();
    const bool loaded = CxProfile().loadCatalogue(groupFile, profileFile, iconDir, this);
    for (int i = 0; i < m_cachedGroups.size(); ++i) {
        CxProfileGroup* pGroup = m_cachedGroups.at(i);
        // Counts are matched by position, so the load may only append to the cached groups. With
        // counts 5, 0, 2 before and 5, 4, 2, 3 after, the second and fourth groups are rebuilt and
        // the others keep their lists.
        if (i >= directCounts.size() || pGroup->directItemCount() != directCounts.at(i))
            pGroup->buildDescendantItemList();
    }
    endResetModel();
    return loaded;
}

void CxProfileModel::initDBByXML(const QString& databasePath, const QString& groupFile,
                                 const QString& profileFile)
{
    CxProfileDatabase database;
    // Works on the database file alone; this model shows the new rows only after a load.
    database.buildFromXml(databasePath, groupFile, profileFile);
}

bool CxProfileModel::saveUserProfiles(const QString& path)
{
    const CxProfileUserGroup* pUser = groupUserDefined();
    // True from this method means no write failed, not that a file was written: it also covers a
    // missing group and a file held back.
    if (!pUser)
        return true;
    if (!m_bUserFileReplaceable) {
        qCWarning(lcCxProfile) << "The user profiles were not read;" << path << "is left as it is";
        return true;
    }
    return CxProfile().saveUserProfileFile(pUser, path);
}

void CxProfileModel::saveUserFiles()
{
    // An empty path means there is no file to write to. The two files are handled independently,
    // so a failure with the first does not stop the second.
    if (!m_userProfileFile.isEmpty())
        saveUserProfiles(m_userProfileFile);
    if (!m_recentProfileFile.isEmpty())
        saveRecentUsedProfiles(m_recentProfileFile);
}

bool CxProfileModel::saveRecentUsedProfiles(const QString& path)
{
    const CxProfileRecentGroup* pRecent = groupRecentUsed();
    if (!pRecent)
        return true;
    if (!m_bRecentFileReplaceable) {
        qCWarning(lcCxProfile) << "The recently used profiles were not read;" << path
                               << "is left as it is";
        return true;
    }
    return CxProfile().saveRecentProfileFile(pRecent, path);
}
