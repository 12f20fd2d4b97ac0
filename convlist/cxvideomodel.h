#pragma once

#include "cxoutputclaims.h"
#include "cxvideoeditor_global.h"
#include "cxvideomodelitem.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <memory>

class CxAddFileProcessingDlg;
class CxAddFilesRun;
class CxCUEItem;
class CxBDItem;
class CxDVDItem;
class QFFDVDInfoWrapper;
class CxFileInputFilter;
class CxFolderWalk;
class CxLoadFilesThread;
class CxProfileModel;
class CxVideoItem;
class CxVideoModelItemContainer;
class CxWatermarkHelper;
class CxVideoView;
class QWidget;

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

    // Editing the list. A removal takes the chosen entries with what they
    // hold (a parent whose rows are all chosen goes as a whole) and names the
    // entry to focus next, null when none is left; chapters and a title's
    // Chapters group leave only with their title.
    bool isRemoveCanPerformed(const QModelIndexList& indexes) const;
    bool removeIndexes(const QModelIndexList& indexes, CxVideoModelItem*& next);
    bool removeIndex(const QModelIndex& index, CxVideoModelItem*& next);
    bool removeAll();
    // Each answers the entry's new row, or -1.
    int moveTop(const QModelIndex& index);
    int moveUp(const QModelIndex& index);
    int moveDown(const QModelIndex& index);
    int moveBottom(const QModelIndex& index);
    bool isMergeCanPerformed(const QModelIndexList& indexes) const;
    // A merged entry of the chosen rows, appended as the last row; the chosen
    // entries stay in the list.
    bool appendMergedItem(const QModelIndexList& indexes);
    QString buildUsableMergeItemName() const;
    // Both take the trim entry over and number its segments; the replaced
    // entry is deleted once control returns to the event loop.
    bool appendTrimItem(CxVideoModelItem* trim);
    bool editTrimItem(CxVideoModelItem* oldItem, CxVideoModelItem* newItem);
    // "Clip-<base>", the base made unique among the list's trim entries;
    // chosenBase takes the base that was used.
    QString buildUsableTrimItemName(const QString& baseName, QString& chosenBase) const;
    bool addItemOutput(const QModelIndex& index);

    // Settings for all entries. The profile goes to every entry but source,
    // adjusted by source's own settings; entries that refuse it are listed.
    void applyProfile2All(const QModelIndex& catalogueIndex, CxVideoModelItem* source, QWidget* parent);
    bool getProfileRelatedInputOutput(CxVideoModelItem* entry, CIInput*& input, COOutput*& output) const;
    // Picture values to every entry with a picture; the volume to the
    // first-level entries only.
    void applyEffect2All(const CIInput* record, bool alsoVolume);
    void applyWatermark2All(const CIInput* record, const CxWatermarkHelper* watermark);

    // Finds the entry below parent whose source is path. File paths are
    // compared cleaned and, for files that exist, with links resolved, so
    // "/a/../b/x.mp4" finds "/b/x.mp4"; disc addresses are compared as they are.
    CxVideoModelItem* itemByItemPath(CxVideoModelItem* parent, const QString& path) const;
    bool isAddedItemByItemPath(const QString& path) const;

    // The base name made unique among the outputs of the list, "%1(%2)" with
    // 1, 2, ... Between beginOutputNameBatch and endOutputNameBatch the names
    // handed out count as taken too, so entries named before they are
    // inserted together cannot end up with the same file name. While a
    // batch is open the rows may only grow by entries named in it.
    QString buildUsableOutputBaseName(CxVideoModelItem* output, const QString& baseName,
                                      const QString& extension);
    void beginOutputNameBatch();
    void endOutputNameBatch();

    // The output files of the conversion being prepared, by their target
    // paths: an output whose target another one claimed takes a free name.
    // createConvertItemList starts with none.
    bool isOutputTargetClaimed(const QString& target, const CxVideoModelItem* output) const;
    void claimOutputTarget(const QString& target, const CxVideoModelItem* output);
    void clearClaimedOutputTargets();

    bool useGlobalOutputConflictMethod(bool& replace) const;
    void setGlobalOutputConflictMethod(bool decided, bool replace);

    // Adding files and folders. A request is stored and runs one event-loop
    // turn later behind a modal progress dialog, while a worker probes the
    // files; the new entries, one per file and profile, come at the end of
    // the list and the files that failed are listed with their reasons. A
    // request made before the last one started replaces it; one made while
    // an add runs waits for its end. Each answers true.
    bool appendFile(const QString& path, bool audioRequired, const QModelIndex& profileIndex, QWidget* parent);
    bool appendFiles(const QStringList& paths, bool audioRequired, const QModelIndex& profileIndex,
                     QWidget* parent);
    bool loadFolder(const QString& folder, bool audioRequired, const QModelIndex& profileIndex, QWidget* parent);
    bool appendFilesWithProfiles(const QStringList& paths, bool audioRequired,
                                 const QList<QModelIndex>& profileIndexes, bool nameOutputsAfterProfile,
                                 bool codecPairs, QWidget* parent, bool singleFileRequest);
    // Whether the outputs of the add are named after their profile too.
    bool outputNameWithProfileName() const;

    // Makes an entry built by a loader one of this list's: every part of it
    // gets this model, inputs without a picture of their own take the list's
    // default pictures, and every output a name unique in the list. Call on
    // the model's thread, before the entry is inserted, inside an output name
    // batch when several entries come together.
    void adoptLoadedItem(CxVideoModelItem* entry);

    // Adding a DVD from a drive or a folder holding VIDEO_TS (a path that
    // ends with "/"), or from chosen IFO files, behind the mode question and
    // a modal progress dialog; the listed DVD is replaced after the user
    // agrees. True only when a DVD entry was listed; a cancelled load is
    // false, with no message.
    bool appendDVD(const QString& path, bool unused, const QModelIndex& profileIndex, QWidget* parent,
                   bool showModeSelection, int dvdMode);
    bool appendDVDFolder(const QString& folder, bool unused, const QModelIndex& profileIndex, QWidget* parent,
                         bool showModeSelection, int dvdMode);
    bool appendDVDIfos(const QStringList& ifoPaths, bool unused, const QModelIndex& profileIndex, QWidget* parent,
                       bool showModeSelection, int dvdMode);
    // Removes the DVD entries and names the entry to focus next (null for
    // none); the DVD reader goes once no DVD-made entry is left. Always true.
    bool removeDVDItem(CxVideoModelItem*& nextFocus);
    int dvdParseMode() const { return m_nDVDParseMode; }

    // Adding a Blu-ray disc or folder in playlist mode (1) or stream-file
    // mode (0). The list keeps the entry of each mode it loaded and shows one
    // of them; switching modes swaps them in place or loads the missing one.
    bool appendBD(const QString& path, bool unused, const QModelIndex& profileIndex, QWidget* parent, int mode,
                  bool askBeforeReplacing);
    bool changeLoadBDMode(int mode);
    bool removeBDItem(CxVideoModelItem*& nextFocus);
    void clearBDModel(CxVideoModelItem*& nextFocus);
    int bdLoadMode() const { return m_nBDMode; }
    QFFDVDInfoWrapper* dvdReader() const { return m_pDVDReader; }

    // Before a conversion: whether some row is to be converted, whether all
    // of them can be (else the failures are listed in a dialog), and the rows
    // to convert with their total length in seconds, appended to list and
    // added to totalSeconds after every listed row prepared its outputs in
    // outputFolder. An entry with several outputs is listed once; it converts
    // all its checked outputs.
    bool canPerformConvert() const;
    bool isAllItemsConvertable(QWidget* parent);
    bool createConvertItemList(QList<QModelIndex>& list, double& totalSeconds, QWidget* parent,
                               const QString& outputFolder);
    // Whether the codec packages the checked outputs need are there; else
    // asks whether to convert anyway.
    bool isAllPlugInsCheckOK(QWidget* parent);

    // Orders the rows of a disc entry in place, without notification: by
    // the number at the end of their address, or longest first. Rows that
    // compare equal keep their order.
    static void sortItemsByNumber(CxVideoModelItem* container);
    static void sortItemsByDuration(CxVideoModelItem* container);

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

    // The steps of an add, run from the event loop and the loader's reports.
    void appendFilesImpl();
    void onLoadSingleFileStarted(const QString& path);
    void onGotSingleFileInfo(const QString& path, bool loaded, const QString& error, CxVideoItem* entry);
    void onLoadedCUEFile(CxCUEItem* entry, const QString& sheetPath);
    void onLoadFileThreadFinished();
    void onUserCancelAddFileProcess();
    void onLoadDVDFinished(CxDVDItem* entry, const QString& dvdPath);
    void onLoadBDFinished(int mode, CxBDItem* entry, const QString& bdPath);

signals:
    void filesAppended();
    void editDataChanged(const QModelIndex& index);

protected:
    bool isDescendantItem(const CxVideoModelItem* ancestor, const CxVideoModelItem* entry) const;
    bool isAncestorItem(const CxVideoModelItem* ancestor, const CxVideoModelItem* entry) const;
    static int compareOrder(int a, int b);
    int getItemOrder(const CxVideoModelItem* entry) const;
    bool getSubItemWithOutput(CxVideoModelItem* entry, QList<CxVideoModelItem*>& list) const;

    // The steps of editing the list.
    bool filterVirtualNode(const QModelIndexList& indexes, QList<CxVideoModelItem*>& entries) const;
    bool appendAncestorItem(QList<CxVideoModelItem*>& list, CxVideoModelItem* entry) const;
    bool combineRemoveItemIfWhole(QList<CxVideoModelItem*>& list) const;
    bool removeChildren(QList<CxVideoModelItem*>& list, CxVideoModelItem* entry) const;
    bool isAllSubItemInList(const QList<CxVideoModelItem*>& list, CxVideoModelItem* entry) const;
    CxVideoModelItem* getLastItemInRemoveLst(const QList<CxVideoModelItem*>& list) const;
    bool getNextFocusItem(const QList<CxVideoModelItem*>& list, CxVideoModelItem* entry,
                          CxVideoModelItem*& next) const;
    bool filterMergeInputItemIfParentIn(QList<CxVideoModelItem*>& list) const;
    void applyProfile2Child(CxVideoModelItem* entry, const QModelIndex& catalogueIndex, const CxProfileItem* profile,
                            CxVideoModelItem* skip, QStringList& names, QStringList& reasons);
    void applyEffect2Child(CxVideoModelItem* entry, const CIInput* record, bool alsoVolume);

    // Counts the files below folder; false when the folder is missing or the
    // user cancelled in the dialog while counting.
    bool scanSubDirFolder(CxAddFileProcessingDlg* dialog, const QString& folder, bool audioRequired, int& count);
    // Loading on the calling thread, one file or a folder tree.
    bool loadSingleVideoFile(CxAddFileProcessingDlg* dialog, const QString& path, QString& error,
                             bool audioRequired);
    bool loadSubDirFiles(CxAddFileProcessingDlg* dialog, const QString& folder, bool audioRequired, int& loaded,
                         int& failed, QStringList& failedPaths, QStringList& failedReasons);

    bool isSubItemsNeedConvert(const QModelIndex& index) const;
    bool checkSubItemConvertable(const QModelIndex& index, QStringList& names, QStringList& reasons);
    bool createConvertSubItemList(const QModelIndex& index, QList<QModelIndex>& list, double& totalSeconds,
                                  QWidget* parent, const QString& outputFolder);
    bool checkSubItemPlugIns(const QModelIndex& index);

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

    void nameOutputsOf(CxVideoModelItem* entry);
    void releaseDVDReader();
    // The entries made from the DVD (Blu-ray): the disc entry, disc-made
    // inputs of merged entries, trim entries cut from the disc; in row order.
    QList<CxVideoModelItem*> dvdMadeItems(bool firstOnly = false) const;
    QList<CxVideoModelItem*> bdMadeItems(bool firstOnly = false) const;
    // Removes the entries with removeIndexes, the way a selection is removed.
    void removeItems(const QList<CxVideoModelItem*>& entries, CxVideoModelItem*& nextFocus);
    // Deletes an entry taken out of the tree, forgetting it as a Blu-ray entry.
    void deleteRemovedItem(CxVideoModelItem* entry);
    CxVideoModelItem*& bdEntryOfMode(int mode);
    // Shows the kept entry of mode in the row of the other mode's entry.
    void showBDEntry(int mode);

    CxVideoModelItemContainer* m_pRoot = nullptr;
    QMap<int, const char*> m_shownColumns;
    QPointer<CxProfileModel> m_pProfileModel;
    CxFileInputFilter* m_pFileInputFilter = nullptr;
    QPointer<CxVideoView> m_pView;
    bool m_bToAllDecided = false;
    bool m_bToAllReplace = false;
    bool m_bNamingBatch = false;
    // File names handed out in the current batch, with the output that took each.
    CxOutputClaims m_claimedOutputNames;
    // The targets of the conversion being prepared.
    CxOutputClaims m_claimedTargets;
    // The output file names of the rows when the batch began.
    QSet<QString> m_listedOutputNames;

    // The add-files flow, with the request waiting and the one running.
    std::unique_ptr<CxAddFilesRun> m_pAddRun;

    // Discs.
    QPointer<QWidget> m_pDialogParent;
    QFFDVDInfoWrapper* m_pDVDReader = nullptr;
    int m_nDVDParseMode = 1;
    CxVideoModelItem* m_pBDPlaylistItem = nullptr;
    CxVideoModelItem* m_pBDFileItem = nullptr;
    QString m_strBDPath;
    int m_nBDMode = -1;
    QModelIndex m_bdProfileIndex;
};
