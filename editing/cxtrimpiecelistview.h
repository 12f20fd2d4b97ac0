#pragma once

#include "cxvideoeditor_global.h"

#include <QList>
#include <QPointer>
#include <QScrollArea>

class CxTrimMediaItem;
class CxTrimPieceWidget;
class QFrame;
class QVBoxLayout;

// The segment editor's list of rows, packed at the top of a vertical scroll
// area. It keeps the rows' order, their names "Segment <n>", the current row
// and the scrolling; it knows nothing of the engine or the list model.
class CXVIDEOEDITOR_EXPORT CxTrimPieceListView : public QScrollArea
{
    Q_OBJECT
public:
    explicit CxTrimPieceListView(QWidget* parent = nullptr);
    ~CxTrimPieceListView() override;

    int itemCount() const;
    CxTrimPieceWidget* item(int index) const;
    int itemIndex(const CxTrimPieceWidget* item) const;
    // Any pointer may be asked, also one of a row that is gone.
    bool containsItem(const void* item) const;
    int totalDuration() const;
    CxTrimPieceWidget* currentItem() const { return m_pCurrent; }

    CxTrimPieceWidget* appendItem(int total, int start, int end, int minLength, CxTrimMediaItem* segment);
    CxTrimPieceWidget* insertItemAfter(CxTrimPieceWidget* after, int total, int start, int end, int minLength,
                                       CxTrimMediaItem* segment);
    CxTrimPieceWidget* insertItem(int index, const QString& name, int total, int start, int end, int minLength,
                                  CxTrimMediaItem* segment);
    bool removeItem(CxTrimPieceWidget* item, bool selectNeighbour);
    bool moveItemUp(CxTrimPieceWidget* item);
    bool moveItemDown(CxTrimPieceWidget* item);
    void setCurrentItem(CxTrimPieceWidget* item);
    void updateItemNames();
    void retranslateUi();
    void ensureItemVisible(CxTrimPieceWidget* item);

public slots:
    void procItemClicked(CxTrimPieceWidget* item);
    void procEnsureMoveItemVisible();

signals:
    void currentItemChanged(CxTrimPieceWidget* item);

private:
    bool moveItem(CxTrimPieceWidget* item, int offset);
    void markCurrent(CxTrimPieceWidget* item, bool current);
    void removeAllItems();

    QFrame* m_pContent = nullptr;
    QVBoxLayout* m_pLayout = nullptr;
    QList<CxTrimPieceWidget*> m_items;
    CxTrimPieceWidget* m_pCurrent = nullptr;
    QPointer<CxTrimPieceWidget> m_pMoved;
};
