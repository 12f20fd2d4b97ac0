#pragma once

#include "shellkit_global.h"

#include <QWidget>

class OmWaitingBar;

// A busy frame laid over its parent while the GUI thread works: it shows at
// once, takes the parent's clicks and keys while shown, and closeDialog()
// takes it away. Without a parent it is a small window of its own.
class SHELLKIT_EXPORT OmWaitingWidget : public QWidget
{
    Q_OBJECT
public:
    explicit OmWaitingWidget(QWidget* parent = nullptr, const QString& text = QString());

    void setText(const QString& text);
    QString text() const;
    void closeDialog();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitToParent();
    OmWaitingBar* m_pBar;
};
