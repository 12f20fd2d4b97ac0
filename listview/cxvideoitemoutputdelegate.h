#pragma once

#include "cxvideoitemdelegate.h"

// The Output Name column: separator, output name, size and length; its editor
// renames the output.
class CXVIDEOEDITOR_EXPORT CxVideoItemOutputDelegate : public CxVideoItemDelegate
{
    Q_OBJECT
public:
    explicit CxVideoItemOutputDelegate(QObject* parent = nullptr);
    ~CxVideoItemOutputDelegate() override;

    // One to fifty characters, none of which a file name may not hold.
    static const char* const outputNamePattern;

    // The cell's name, size and length lines: the size is the first
    // output's, else the source's resolution; empty without an output.
    static QStringList cellLines(CxVideoModelItem* item);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
};
