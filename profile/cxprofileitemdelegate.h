#pragma once

#include "cxprofile_global.h"

#include <QStyledItemDelegate>

class CxProfileModel;
class CxProfileModelItem;

// Paints the browser's group and profile rows: the style's item panel with
// the entry's picture, then the entry's own text on top. Rows take their
// height from the entry.
class CXPROFILE_EXPORT CxProfileItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CxProfileItemDelegate(QObject* parent = nullptr);
    ~CxProfileItemDelegate() override;

    void setModel(CxProfileModel* model);
    CxProfileModel* model() const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    // The catalogue entry of a row of the catalogue, of the browser's list
    // model or of a proxy over either; null when the row names nothing.
    CxProfileModelItem* entryOf(const QModelIndex& index, QModelIndex* resolved) const;
    void initItemStyleOption(QStyleOptionViewItem* option, const QModelIndex& index,
                             const CxProfileModelItem* entry) const;

private:
    CxProfileModel* m_pModel = nullptr;
};
