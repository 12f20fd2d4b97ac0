/*
 * A tree view that takes only a CxVideoModel as its model and leaves mouse handling to QTreeView.
 */
#include "cxeditdialogvideoview.h"

#include "cxvideomodel.h"

CxEditDialogVideoView::CxEditDialogVideoView(QWidget* parent)
    : QTreeView(parent)
{
}

void CxEditDialogVideoView::setModel(QAbstractItemModel* model)
{
    auto* list = qobject_cast<CxVideoModel*>(model);
    // A null model fails the cast too, so it is ignored.
    if (!list || list == this->model())
        return;
    QTreeView::setModel(list);
}

void CxEditDialogVideoView::mousePressEvent(QMouseEvent* event)
{
    QTreeView::mousePressEvent(event);
}

void CxEditDialogVideoView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeView::mouseReleaseEvent(event);
}
