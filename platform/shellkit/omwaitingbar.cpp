/*
 * Puts an optional text label beside an endless progress bar; the label takes up room only while
 * it has text.
 */
#include "omwaitingbar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

OmWaitingBar::OmWaitingBar(QWidget* parent)
    : QWidget(parent)
    , m_pBar(new QProgressBar(this))
    , m_pLabel(new QLabel(this))
{
    m_pBar->setObjectName(QStringLiteral("waitingProgress"));
    // A range of 0 to 0 makes QProgressBar show a moving busy indicator instead of a percentage.
    m_pBar->setRange(0, 0);
    m_pBar->setTextVisible(false);
    m_pLabel->setObjectName(QStringLiteral("waitingText"));
    m_pLabel->hide();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pLabel);
    layout->addWidget(m_pBar, 1);
}

void OmWaitingBar::setText(const QString& text)
{
    m_pLabel->setText(text);
    m_pLabel->setVisible(!text.isEmpty());
}

QString OmWaitingBar::text() const
{
    return m_pLabel->text();
}
