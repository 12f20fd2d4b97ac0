#pragma once

#include <QTreeView>

class CxVideoModel;

// The list of entries in the edit dialog. It shows only a conversion list's
// model, and keeps the one it has when given it again.
class CxEditDialogVideoView : public QTreeView
{
    Q_OBJECT
public:
    explicit CxEditDialogVideoView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
