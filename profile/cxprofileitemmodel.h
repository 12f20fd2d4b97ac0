#pragma once

#include "cxprofile_global.h"

#include <QAbstractListModel>
#include <QModelIndex>

class CxProfileModel;

// A flat list of the children of one catalogue row, in practice the profiles
// of one group. Its indexes carry the catalogue's identifiers, so a row
// resolves to its entry exactly as a catalogue index does. Until a root is
// set it lists the catalogue's top-level rows.
class CXPROFILE_EXPORT CxProfileItemModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit CxProfileItemModel(QObject* parent = nullptr);
    ~CxProfileItemModel() override;

    // A new source resets this model.
    void setSourceModel(CxProfileModel* model);
    CxProfileModel* sourceModel() const;

    QModelIndex rootIndex() const;
    // Resets this model even when the root is the one already set.
    void setRootIndex(const QModelIndex& root);

    QModelIndex index(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    // The root as the source shows it now (rows above it may have moved);
    // false when there is no source or the root is gone.
    bool sourceRoot(QModelIndex* root) const;
    bool isRoot(const QModelIndex& sourceParent) const;
    void beginSourceChange(const QModelIndex& sourceParent);
    void endSourceChange(const QModelIndex& sourceParent);
    void beginSourceReset();
    void endSourceReset();

    CxProfileModel* m_pSourceModel = nullptr;
    QModelIndex m_rootIndex;
    bool m_bResetting = false;
};
