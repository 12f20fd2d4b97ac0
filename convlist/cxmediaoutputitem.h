#pragma once

#include "cxvideomodelitem.h"

// One output file of a list entry: the engine output record filled from the
// profile chosen for it, the profile's catalogue index, and the file's base
// name and extension. The base name stays free of characters file names
// cannot hold and unique within the list; just before a conversion the output
// fixes its path in the output folder.
class CXVIDEOEDITOR_EXPORT CxMediaOutputItem : public CxVideoModelItem
{
    Q_OBJECT
public:
    CxMediaOutputItem(CxVideoModel* model, QObject* parent);
    ~CxMediaOutputItem() override;

    ItemType itemType() const override;

    bool setOwnerItem(CxVideoModelItem* owner);
    CxVideoModelItem* ownerItem() const;
    QString outputExtension() const;
    QString outputBaseName() const;
    // The profile's extra engine parameters as the profile holds them.
    QString extraParams() const;
    int renameCounter() const;
    bool isEditedByUser() const;

    // Names a new output and gives it the profile, without asking the owner.
    void setOutputName(const QModelIndex& profileIndex, const QString& name);
    // The same with the profile's record at hand, for entries built away
    // from the catalogue's thread.
    void setOutputName(const QModelIndex& profileIndex, const CxProfileItem* profile, const QString& name);
    bool setDefaultOutputName(const QString& name);
    // Makes the base name unique in the list. Names given on a loader's
    // thread are not checked against the list, which belongs to the list's
    // thread; the list calls this for each new output as it inserts it.
    void makeOutputNameUsable();
    // Takes the other's record, profile and name; not its owner or check state.
    bool copyFrom(const CxMediaOutputItem* other);

    // name without the characters file names cannot hold.
    static QString validFileName(const QString& name);
    // Whether a file name fits the file systems' limit of 255 bytes.
    static bool isFileNameStorable(const QString& fileName);
    // The output's file name, its base name and extension, fits.
    bool isOutputNameStorable() const;

    QModelIndex profileIndex() override;
    bool setProfileIndex(const QModelIndex& index, const CxProfileItem* profile, bool skipCheck, bool silent,
                         QString& error) override;
    int outputCount(bool checkedOnly) const override;
    COOutput* output(int n, bool checkedOnly) override;
    CxMediaOutputItem* outputItem(int n, bool checkedOnly) override;
    QVariant columnData(const QString& key, int role) override;
    bool setColumnData(const QString& key, const QVariant& value, int role) override;
    Qt::ItemFlags columnFlags(const QString& key) override;
    bool checkOutputFileNameUsablity(CxVideoModelItem* except, const QString& fileName) const override;
    void collectOutputFileNames(QSet<QString>& names) const override;
    // Fixes the output path in outputFolder, asking about a file that is
    // already there, and completes the extra parameters; false stops the
    // conversion.
    bool prepareConvert(const QString& outputFolder, QWidget* parent) override;

protected:
    // The engine's answers; tests put other answers here.
    virtual bool isCUDASystemSupported() const;
    virtual bool isATISystemSupported() const;

private:
    // outputFolder absolute and clean, with its links resolved.
    static QString resolvedFolder(const QString& outputFolder);
    // The file an output of that name writes in outputFolder, in the one
    // form every check and the engine use.
    QString targetPath(const QString& outputFolder, const QString& baseName) const;
    // Neither on disk nor claimed by another output of this run.
    bool isTargetFree(const QString& outputFolder, const QString& baseName) const;
    // A free "name(n)" for the target, counting up from 1.
    void renameToFreeName(const QString& outputFolder);
    QByteArray extraParamsWithSwitches(const CxProfileItem* profile) const;
    void notifyCell(const char* key);

    COOutput m_output;
    QModelIndex m_profileIndex;
    QString m_strBaseName;
    QString m_strExtension;
    QString m_strExtraParams;
    CxVideoModelItem* m_pOwner = nullptr;
    int m_nRenameCounter = 0;
    bool m_bEditedByUser = false;
};
