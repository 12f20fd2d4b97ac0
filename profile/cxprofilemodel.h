#pragma once

#include "cxprofile_global.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QHash>
#include <QList>
#include <QPixmap>

class CxProfileAllGroup;
class CxProfileExtData;
class CxProfileGroup;
class CxProfileItem;
class CxProfileModelItem;
class CxProfileRecentGroup;
class CxProfileUserGroup;

// The catalogue: top-level groups as rows, each group's profiles below them,
// one column. An index's internal id is the group id in the upper 16 bits and
// the profile id (0xFFFF for the group row itself) in the lower 16, so an
// index names a group and a profile rather than a position.
class CXPROFILE_EXPORT CxProfileModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    static constexpr quint32 GroupRowMark = 0xFFFF;

    explicit CxProfileModel(QObject* parent = nullptr);
    ~CxProfileModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // The catalogue changes only through its own operations below; these
    // refuse, as announcing rows that never come would mislead every view.
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool insertColumns(int column, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeColumns(int column, int count, const QModelIndex& parent = QModelIndex()) override;

    // Identifiers: profile ids 0..65534, group ids 0..65535.
    static bool isAddressableProfileID(int id);
    static bool isAddressableGroupID(int id);
    static quint32 groupRowID(int groupID);
    static quint32 profileRowID(int groupID, int profileID);

    CxProfileGroup* groupByID(int id) const;
    CxProfileGroup* groupByNativeName(const QString& name) const;
    CxProfileGroup* groupByModelIndex(const QModelIndex& index) const;
    CxProfileItem* profileByID(int id) const;
    CxProfileItem* profileByModelIndex(const QModelIndex& index) const;
    CxProfileModelItem* modelItemByModelIndexID(quint32 id) const;
    // The index an identifier names now, whatever rows have moved since it
    // was taken; invalid when its group no longer shows it.
    QModelIndex modelIndexByModelIndexID(quint32 id) const;
    QModelIndex indexByGroupIDAndProfileID(int groupID, int profileID) const;
    // A stored pick: under its own group while that still shows the profile,
    // else under the first top-level group that does ("All Profiles" first).
    QModelIndex pickedProfileIndex(int groupID, int profileID) const;
    QModelIndex groupModelIndex(const CxProfileGroup* group) const;
    CxProfileGroup* rootGroup() const;
    CxProfileAllGroup* groupAll() const;
    CxProfileRecentGroup* groupRecentUsed() const;
    CxProfileUserGroup* groupUserDefined() const;
    bool isUserProfile(const CxProfileItem* profile) const;

    bool appendCachedGroup(CxProfileGroup* group);
    // False for a null record or one whose id no index can address.
    bool appendCachedItem(CxProfileItem* profile);
    bool removeCachedItem(CxProfileItem* profile);
    int cachedItemCount() const;
    CxProfileItem* cachedItemByIndex(int position) const;
    int cachedItemIndex(const CxProfileItem* profile) const;
    int cachedGroupCount() const;
    CxProfileGroup* cachedGroupByIndex(int position) const;

    // Kept as the identifier, so the index follows its row.
    QModelIndex defaultIndex() const;
    void setDefaultIndex(const QModelIndex& index);

    void setMoreIcon(const QString& path);
    void setCUDAIcon(const QString& path);
    void setATIIcon(const QString& path);
    QPixmap moreIcon() const;
    QPixmap cudaIcon() const;
    QPixmap atiIcon() const;
    bool cudaShow() const;
    void setCUDAShow(bool show);
    bool atiShow() const;
    void setATIShow(bool show);
    QColor flagColor() const;
    void setFlagColor(const QColor& color);

    // The record must carry its id (from CxProfileUserGroup::takeNextProfileID)
    // and this model. Invalid index when there is no "User Defined" group or
    // the id is taken or out of range; the record is then not added.
    QModelIndex addUserProfile(CxProfileItem* profile);
    // Destroys the record.
    bool removeUserProfile(CxProfileItem* profile);
    void addRecentUsedProfile(const QModelIndex& index);
    bool removeRecentUsedProfile(const QModelIndex& index);

    bool loadProfileFromDB(const QString& databasePath, int profileSetID, const QString& iconDir,
                           const QString& userProfileFile, const QString& recentProfileFile);
    // Adds a catalogue kept as a group file and a profile file: its groups
    // become plain top-level rows showing their profiles. False when a file
    // cannot be read; the groups of a readable group file stay.
    bool loadProfile(const QString& groupFile, const QString& profileFile, const QString& iconDir);
    // Adds the group and profile rows of the two files to an existing
    // catalogue database; rows it refuses are logged and skipped.
    void initDBByXML(const QString& databasePath, const QString& groupFile, const QString& profileFile);
    // False when a file could not be written; the previous file is then intact.
    // A file the last load did not read is left as it is.
    bool saveUserProfiles(const QString& path);
    bool saveRecentUsedProfiles(const QString& path);
    // Both files where the load read them, at once: a profile saved or
    // deleted survives a crash before the quit. Nothing before a load.
    void saveUserFiles();

    CxProfileExtData* getProfileExtData() const;
    int getprofileextdata(int profileID) const;
    bool addprofileextdata(int profileID, int zoomMode);
    bool removeprofileextdata(int profileID);
    bool loadprofileextdata(const QString& folder);
    bool saveprofileextdata(const QString& folder);

signals:
    void userprofileDelete(const QModelIndex& index);

protected:
    int groupIndex(const CxProfileGroup* group) const;
    CxProfileGroup* group(int row) const;

private:
    void cacheItem(CxProfileItem* profile);

    CxProfileGroup* m_pRootGroup = nullptr;
    QPixmap m_moreIcon;
    QPixmap m_cudaIcon;
    bool m_bCudaShow = true;
    QPixmap m_atiIcon;
    bool m_bAtiShow = true;
    QColor m_flagColor = QColor(255, 0, 0, 255);
    QList<CxProfileGroup*> m_cachedGroups;
    QList<CxProfileItem*> m_cachedItems;
    QHash<int, CxProfileItem*> m_cachedItemsByID; // the first cached profile of each id
    // False once a load failed before the user's files were read: a save
    // would then replace them with what little this model holds.
    bool m_bUserFileReplaceable = true;
    QString m_userProfileFile;
    QString m_recentProfileFile;
    bool m_bRecentFileReplaceable = true;
    quint32 m_nDefaultIndexID = 0;
    bool m_bHasDefaultIndex = false;
    CxProfileExtData* m_pProfileExtData = nullptr;
};
