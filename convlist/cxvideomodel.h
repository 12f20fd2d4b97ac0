#pragma once

#include "cxvideoeditor_global.h"
#include "cxvideomodelitem.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QPointer>

class CxFileInputFilter;
class CxProfileModel;
class CxVideoModelItemContainer;
class CxVideoView;

// The item model of the conversion list. It stores no cell values: each cell
// is answered by the row's entry through its column interface, addressed by
// the key of the column. The entries hang below a hidden root container that
// the model owns; an invalid index stands for that root.
class CXVIDEOEDITOR_EXPORT CxVideoModel : public QAbstractItemModel
{
    Q_OBJECT
    friend class CxVideoModelItem;

public:
    explicit CxVideoModel(QObject* parent = nullptr);
    ~CxVideoModel() override;

    void setProfileModel(CxProfileModel* catalogue);
    CxProfileModel* profileModel() const;
    void setFileInputFilter(CxFileInputFilter* filter);
    CxFileInputFilter* fileInputFilter() const;
    void setCxVideoView(CxVideoView* view);
    CxVideoView* view() const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The keys are CxVideoModelItem's key constants, in column order, ended
    // by a null pointer. The pointers are kept, not the texts.
    void setShownColumns(const char* const* keys);
    const char* columnKey(int column) const;
    int keyColumn(const char* key) const;
    QString headerName(int column) const;

    CxVideoModelItemContainer* rootItem() const;
    CxVideoModelItem* itemByModelIndex(const QModelIndex& index) const;
    QModelIndex itemIndex(const CxVideoModelItem* entry, int column) const;
    bool isIndexValid(const QModelIndex& index) const;
    bool isItemValid(const CxVideoModelItem* entry) const;

    bool isItemVirtualRootItem(const QModelIndex& index) const;
    bool isItemFirstLevelItem(const QModelIndex& index) const;
    bool isItemSecondLevelItem(const QModelIndex& index) const;
    bool isItemFirstChild(const QModelIndex& index) const;
    bool isItemLastChild(const QModelIndex& index) const;

    void checkAll();
    void uncheckAll();
    void checkIndex(const QModelIndex& index);
    void uncheckIndex(const QModelIndex& index);
    bool isVirtualRootChecked() const;
    bool isVirtualRootUnchecked() const;
    bool isAllFirstLevelItemStatus(Qt::CheckState state) const;

    bool isMoveCanPerformed(const QModelIndex& index) const;
    bool isTrimCanPerformed(const QModelIndex& index) const;
    bool isVideoEditCanPerformed(CxVideoModelItem* entry) const;
    bool is3DEditCanPerformed(CxVideoModelItem* entry) const;
    bool isAudioEditCanPerformed(CxVideoModelItem* entry) const;
    bool isDisableAudioCanPerformed(const QModelIndex& catalogueIndex) const;
    bool isOutputItem(const QModelIndex& index, bool& hasVideo, bool& is3D) const;
    CxVideoModelItem* getDVDItem() const;
    CxVideoModelItem* getBDItem() const;
    bool hasDVDItem() const;
    bool hasBDItem() const;

    // Finds the entry below parent whose source is path. File paths are
    // compared cleaned and, for files that exist, with links resolved, so
    // "/a/../b/x.mp4" finds "/b/x.mp4"; disc addresses are compared as they are.
    CxVideoModelItem* itemByItemPath(CxVideoModelItem* parent, const QString& path) const;
    bool isAddedItemByItemPath(const QString& path) const;

    // The base name made unique among the outputs of the list, "%1(%2)" with
    // 1, 2, ... Between beginOutputNameBatch and endOutputNameBatch the names
    // handed out count as taken too, so entries named before they are
    // inserted together cannot end up with the same file name.
    QString buildUsableOutputBaseName(CxVideoModelItem* output, const QString& baseName,
                                      const QString& extension);
    void beginOutputNameBatch();
    void endOutputNameBatch();

    bool useGlobalOutputConflictMethod(bool& replace) const;
    void setGlobalOutputConflictMethod(bool decided, bool replace);

    // Default pictures from the list view's skin; null images while no view
    // is set. The large forms become an entry's thumbnail, the small ones its
    // decoration.
    QImage imgThumbVideoImage() const;
    QImage imgThumbAudioImage() const;
    QImage imgThumbMergeImage() const;
    QImage imgThumbTrimImage() const;
    QImage imgThumbTrimMergeImage() const;
    QImage imgThumbDVDImage() const;
    QImage imgThumbBDImage() const;
    QImage imgThumbCueImage() const;
    QImage imgThumbChapterImage() const;
    QImage imgThumbVideoImageSmall() const;
    QImage imgThumbAudioImageSmall() const;
    QImage imgThumbMergeImageSmall() const;
    QImage imgThumbTrimImageSmall() const;
    QImage imgThumbTrimMergeImageSmall() const;
    QImage imgThumbDVDImageSmall() const;
    QImage imgThumbBDImageSmall() const;
    QImage imgThumbCueImageSmall() const;
    QImage imgThumbChapterImageSmall() const;

public slots:
    // A change of the root's check state is announced as a change of the
    // "File Name" header section, where the list's check box sits: the root
    // has no index, and a change notice needs valid indexes.
    void itemDataChanged(CxVideoModelItem* entry, int column);
    void itemDataChanged(CxVideoModelItem* entry, const QString& key);
    void itemChanged(CxVideoModelItem* entry);
    bool notifyModelIndexChanged(const QModelIndex& index);
    bool notifyIndexEditDataChanged(const QModelIndex& index);
    // The catalogue is about to delete a user profile: every output that
    // uses it takes the catalogue's default profile.
    void itemProfileDelete(const QModelIndex& deletedIndex);

signals:
    void filesAppended();
    void editDataChanged(const QModelIndex& index);

protected:
    bool isDescendantItem(const CxVideoModelItem* ancestor, const CxVideoModelItem* entry) const;
    bool isAncestorItem(const CxVideoModelItem* ancestor, const CxVideoModelItem* entry) const;
    static int compareOrder(int a, int b);
    int getItemOrder(const CxVideoModelItem* entry) const;
    bool getSubItemWithOutput(CxVideoModelItem* entry, QList<CxVideoModelItem*>& list) const;

private:
    // An entry whose rows the model shows: the root, or an entry linked to it
    // through every parent.
    bool isItemInTree(const CxVideoModelItem* entry) const;
    int keyColumnByText(const QString& key) const;
    void rootDataChanged();
    QImage viewImage(QImage (CxVideoView::*getter)()) const;
    // The source record of a trim entry when it merges its segments into one.
    static CIInput* mergedTrimSourceInput(CxVideoModelItem* entry);
    // Whether entry is a trim entry that keeps its segments as outputs of
    // their own.
    static bool isUnmergedTrimItem(const CxVideoModelItem* entry);
    static bool isAudioOnlyMergedItem(const CxVideoModelItem* entry);

    CxVideoModelItemContainer* m_pRoot = nullptr;
    QMap<int, const char*> m_shownColumns;
    QPointer<CxProfileModel> m_pProfileModel;
    CxFileInputFilter* m_pFileInputFilter = nullptr;
    QPointer<CxVideoView> m_pView;
    bool m_bToAllDecided = false;
    bool m_bToAllReplace = false;
    bool m_bNamingBatch = false;
    // File names handed out in the current batch, with the output that took each.
    QHash<QString, const CxVideoModelItem*> m_claimedOutputNames;
};
