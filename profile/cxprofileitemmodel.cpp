/*
 * Presents the children of one source row as a flat list by forwarding each query to the source
 * model. The root is kept as an index but used only through its identifier: sourceRoot looks it up
 * again for index, rowCount, columnCount and data, so the list follows its root when source rows
 * move. Source changes that touch the root's children become a full reset of this list, opened by
 * beginSourceReset and closed by endSourceReset, with m_bResetting pairing the two.
 */
#include "cxprofileitemmodel.h"

#include "cxprofilemodel.h"

CxProfileItemModel::CxProfileItemModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

CxProfileItemModel::~CxProfileItemModel() = default;

void CxProfileItemModel::setSourceModel(CxProfileModel* model)
{
    if (m_pSourceModel == model)
        return;
    // Every row changes with the source; attached views must reload.
    beginResetModel();
    // Drops the connections made below for the old source; otherwise its later signals would still
    // reset this list.
    if (m_pSourceModel)
        disconnect(m_pSourceModel, nullptr, this, nullptr);
    m_pSourceModel = model;
    endResetModel();
    if (!model)
        return;

    // The catalogue changes its rows under a group (user profiles, recent
    // picks) while a popup may be open: views on this list must hear of it.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this,
            &CxProfileItemModel::beginSourceReset);
    connect(model, &QAbstractItemModel::modelReset, this, &CxProfileItemModel::endSourceReset);
    connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this,
            &CxProfileItemModel::beginSourceReset);
    connect(model, &QAbstractItemModel::layoutChanged, this, &CxProfileItemModel::endSourceReset);
    connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex& parent) { beginSourceChange(parent); });
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& parent) { endSourceChange(parent); });
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex& parent) { beginSourceChange(parent); });
    connect(model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex& parent) { endSourceChange(parent); });
    // A move can take rows out of the root or bring them in, so either end counts. The closing
    // signal needs no such test, as endSourceReset does nothing unless a reset was opened.
    connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this,
            [this](const QModelIndex& from, int, int, const QModelIndex& to) {
                if (isRoot(from) || isRoot(to))
                    beginSourceReset();
            });
    connect(model, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int, int, const QModelIndex&) { endSourceReset(); });
    // The pointer and the root are cleared inside a reset, so views drop their rows and later
    // queries find no source instead of a destroyed one.
    connect(model, &QObject::destroyed, this, [this] {
        beginResetModel();
        m_pSourceModel = nullptr;
        m_rootIndex = QModelIndex();
        endResetModel();
    });
}

CxProfileModel* CxProfileItemModel::sourceModel() const
{
    return m_pSourceModel;
}

QModelIndex CxProfileItemModel::rootIndex() const
{
    return m_rootIndex;
}

void CxProfileItemModel::setRootIndex(const QModelIndex& root)
{
    beginResetModel();
    m_rootIndex = root;
    endResetModel();
}

bool CxProfileItemModel::sourceRoot(QModelIndex* root) const
{
    *root = QModelIndex();
    if (!m_pSourceModel)
        return false;
    if (!m_rootIndex.isValid())
        return true;
    // A root taken from another model, such as the source set before, lists nothing, since its
    // identifier means nothing here.
    if (m_rootIndex.model() != m_pSourceModel)
        return false;
    // A root that is gone lists nothing rather than the top-level rows.
    *root = m_pSourceModel->modelIndexByModelIndexID(quint32(m_rootIndex.internalId()));
    return root->isValid();
}

bool CxProfileItemModel::isRoot(const QModelIndex& sourceParent) const
{
    // With no root set, the list shows the top-level rows, whose parent is the invalid index.
    if (!m_rootIndex.isValid())
        return !sourceParent.isValid();
    return sourceParent.isValid() && sourceParent.internalId() == m_rootIndex.internalId();
}

void CxProfileItemModel::beginSourceChange(const QModelIndex& sourceParent)
{
    if (isRoot(sourceParent))
        beginSourceReset();
}

void CxProfileItemModel::endSourceChange(const QModelIndex& sourceParent)
{
    if (isRoot(sourceParent))
        endSourceReset();
}

void CxProfileItemModel::beginSourceReset()
{
    // Resets opened by the source do not nest: a second opening signal before the first has closed
    // is ignored, and one closing signal ends the reset.
    if (m_bResetting)
        return;
    m_bResetting = true;
    beginResetModel();
}

void CxProfileItemModel::endSourceReset()
{
    if (!m_bResetting)
        return;
    m_bResetting = false;
    endResetModel();
}

QModelIndex CxProfileItemModel::index(int row, int column, const QModelIndex& parent) const
{
    QModelIndex root;
    if (parent.isValid() || !sourceRoot(&root))
        return QModelIndex();
    const QModelIndex source = m_pSourceModel->index(row, column, root);
    if (!source.isValid())
        return QModelIndex();
    return createIndex(row, column, source.internalId());
}

int CxProfileItemModel::rowCount(const QModelIndex& parent) const
{
    QModelIndex root;
    if (parent.isValid() || !sourceRoot(&root))
        return 0;
    return m_pSourceModel->rowCount(root);
}

int CxProfileItemModel::columnCount(const QModelIndex&) const
{
    QModelIndex root;
    return sourceRoot(&root) ? m_pSourceModel->columnCount(root) : 0;
}

QVariant CxProfileItemModel::data(const QModelIndex& index, int role) const
{
    QModelIndex root;
    if (!index.isValid() || index.model() != this || !sourceRoot(&root))
        return QVariant();
    // Asks by position under the current root, not by the identifier in the index.
    return m_pSourceModel->data(m_pSourceModel->index(index.row(), index.column(), root), role);
}
