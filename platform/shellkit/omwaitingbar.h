#pragma once

#include "shellkit_global.h"

#include <QWidget>

class QLabel;
class QProgressBar;

// A busy bar that also carries a text.
class SHELLKIT_EXPORT OmWaitingBar : public QWidget
{
    Q_OBJECT
public:
    explicit OmWaitingBar(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;

private:
    QProgressBar* m_pBar;
    QLabel* m_pLabel;
};
