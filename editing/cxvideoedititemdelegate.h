#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

class QAbstractItemView;

// Draws the edit dialog's list rows: the entry's small picture and its name,
// without a check box; rows are neither edited nor checked here.
class CxVideoEditItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CxVideoEditItemDelegate(QAbstractItemView* view, QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    QPointer<QAbstractItemView> m_pView;
};
