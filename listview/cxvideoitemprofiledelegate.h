#pragma once

#include "cxvideoitemdelegate.h"

#include <QPersistentModelIndex>

class CxProfileBox;
class CxProfileModelItem;

// The Profile column: the profile's picture, a combo-box look on hot rows and
// a profile box as its editor, which sets the chosen profile at once.
class CXVIDEOEDITOR_EXPORT CxVideoItemProfileDelegate : public CxVideoItemDelegate
{
    Q_OBJECT
public:
    explicit CxVideoItemProfileDelegate(QObject* parent = nullptr);
    ~CxVideoItemProfileDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // The box that lends the painted combo look its style and height.
    CxProfileBox* templateBox() const;

public slots:
    void onProfileItemChanged(const QModelIndex& index);

private:
    // The profile the entry of index uses; null for a group or none.
    CxProfileModelItem* profileEntry(const QModelIndex& index) const;
    void setBoxPalette(QPalette& palette) const;
    // Gives the entry of index the catalogue index when it has another one;
    // a refusal puts box back on the entry's profile.
    void applyProfile(const QModelIndex& index, const QModelIndex& profile, CxProfileBox* box) const;

    CxProfileBox* m_pTemplateBox = nullptr;
    // The entry being edited, held so that it can leave the list meanwhile.
    mutable QPersistentModelIndex m_editedIndex;
};
