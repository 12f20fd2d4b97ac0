#pragma once

#include "cxvideoitemdelegate.h"

// The Type column: a 2D, 3D or audio badge for every row that carries an output.
class CXVIDEOEDITOR_EXPORT CxVideoItem3DFlagsDelegate : public CxVideoItemDelegate
{
    Q_OBJECT
public:
    explicit CxVideoItem3DFlagsDelegate(QObject* parent = nullptr);
    ~CxVideoItem3DFlagsDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
