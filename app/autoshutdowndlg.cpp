/*
 * Runs a countdown with a label and a progress bar and ends as an accepted or rejected dialog; it
 * does not power anything off itself. setCountdown has to be called before the dialog is shown,
 * because the remaining time starts at 0 and showEvent starts the one-second timer. Each tick
 * lowers m_nRemaining, refreshes the display and accepts once nothing remains.
 */
#include "autoshutdowndlg.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimerEvent>
#include <QVBoxLayout>

AutoShutDownDlg::AutoShutDownDlg(QWidget* parent)
    : OmDialogBase(parent)
{
    setObjectName(QStringLiteral("AutoShutDownDlg"));
    resize(312, 93);
    auto* content = new QVBoxLayout(contentFrame());
    auto* row1 = new QHBoxLayout;
    m_lblShutDownCount = new QLabel(contentFrame());
    m_lblShutDownCount->setObjectName(QStringLiteral("lblShutDownCount"));
    row1->addWidget(m_lblShutDownCount);
    row1->addStretch();
    auto* row2 = new QHBoxLayout;
    m_lblCounting = new QLabel(contentFrame());
    m_lblCounting->setObjectName(QStringLiteral("label_3"));
    m_progressCounter = new QProgressBar(contentFrame());
    m_progressCounter->setObjectName(QStringLiteral("progressCounter"));
    m_progressCounter->setMinimumWidth(200);
    m_progressCounter->setRange(0, 20);
    m_progressCounter->setValue(0);
    m_progressCounter->setTextVisible(false);
    row2->addWidget(m_lblCounting);
    row2->addWidget(m_progressCounter);
    content->addLayout(row1);
    content->addLayout(row2);

    auto* buttons = new QHBoxLayout(buttonFrame());
    buttons->addStretch();
    m_btnOK = new QPushButton(buttonFrame());
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    m_btnCancel = new QPushButton(buttonFrame());
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(m_btnOK);
    buttons->addWidget(m_btnCancel);
    // Return or Space must never power the computer off at once: Cancel is
    // the default and opens with the focus.
    m_btnOK->setAutoDefault(false);
    m_btnCancel->setDefault(true);
    setTabOrder(m_btnCancel, m_btnOK);
    retranslateUi();
    m_lblShutDownCount->setText(tr("System will be shut down in 20 second(s)."));

    // Qt hides a visible widget when its window flags change, so this is done here, before the
    // dialog is first shown.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    connect(m_btnOK, &QPushButton::clicked, this, &AutoShutDownDlg::onBtnOKClicked);
    connect(m_btnCancel, &QPushButton::clicked, this, &AutoShutDownDlg::onBtnCancelClicked);
    postCreateDerivedDialog(true, false, nullptr);
}

AutoShutDownDlg::~AutoShutDownDlg()
{
    // The id is 0 once the countdown has run out, so a timer is killed here just when one is still
    // running.
    if (m_nTimerId)
        killTimer(m_nTimerId);
}

// Leaves out the label with the seconds; the next tick rewrites that one in the new language
// through updateCountdown.
void AutoShutDownDlg::retranslateUi()
{
    setWindowTitle(tr("Auto Shut Down"));
    m_lblCounting->setText(tr("Counting:"));
    m_btnOK->setText(tr("Shut Down Now"));
    m_btnCancel->setText(tr("Cancel"));
}

void AutoShutDownDlg::setCountdown(int seconds)
{
    m_nRemaining = seconds;
    // The range is set before updateCountdown, which works out the bar from its maximum.
    m_progressCounter->setRange(0, seconds);
    updateCountdown();
}

void AutoShutDownDlg::updateCountdown()
{
    m_lblShutDownCount->setText(tr("System will be shut down in %1 second(s).").arg(m_nRemaining));
    // The bar fills as time runs out: with 20 seconds set and 15 remaining it stands at 5.
    m_progressCounter->setValue(m_progressCounter->maximum() - m_nRemaining);
}

void AutoShutDownDlg::showEvent(QShowEvent* event)
{
    OmDialogBase::showEvent(event);
    m_btnCancel->setFocus(Qt::OtherFocusReason);
    // A repeated show event must not start a second timer, since the first one's id would be lost.
    if (!m_nTimerId)
        m_nTimerId = startTimer(1000);
}

void AutoShutDownDlg::timerEvent(QTimerEvent* event)
{
    // Ticks with another id do not touch the countdown; they are just passed on to the base class
    // below.
    if (m_nTimerId && event->timerId() == m_nTimerId) {
        --m_nRemaining;
        updateCountdown();
        if (m_nRemaining <= 0) {
            // The timer is stopped and its id cleared before accept, so no further tick can accept
            // again and a later show can start a new timer.
            killTimer(m_nTimerId);
            m_nTimerId = 0;
            accept();
        }
    }
    OmDialogBase::timerEvent(event);
}

void AutoShutDownDlg::changeEvent(QEvent* event)
{
    OmDialogBase::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

void AutoShutDownDlg::onBtnOKClicked()
{
    accept();
}

void AutoShutDownDlg::onBtnCancelClicked()
{
    reject();
}
