#pragma once

#include "widgetry_global.h"

#include <QListView>
#include <QTimer>

// A list that tells whether it can scroll further up or down (to enable its
// scroll buttons), scrolls by a page or continuously on request, reports the
// item under the pointer and hands Left and Right to its owner.
class WIDGETRY_EXPORT OmAutoScrollListView : public QListView
{
    Q_OBJECT
public:
    explicit OmAutoScrollListView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

    bool canScrollUp() const;
    bool canScrollDown() const;
    bool isAutoScrolling() const { return m_autoScroll.isActive(); }

public slots:
    void on_btnPageUp_clicked();
    void on_btnPageDown_clicked();
    // Start (true) or stop (false) scrolling that way until the end is reached.
    void autoScrollUp(bool on);
    void autoScrollDown(bool on);
    void reset() override;

signals:
    void enteredSignal(const QModelIndex& index);
    void cursorMoveRight();
    void cursorMoveLeft();
    void needAutoScrollUp(bool can);
    void needAutoScrollDown(bool can);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void reportScrollState();
    void setAutoScroll(int direction, bool on);
    void autoScrollTick();

    QTimer m_autoScroll;
    int m_direction = 0; // -1 up, +1 down
};
