/*
 * Covers a parent widget with a framed busy bar, painted inside the constructor so that it is
 * visible before the caller blocks the event loop. An event filter keeps the cover at the parent's
 * size until closeDialog() removes the filter and hides the widget; hiding does not delete the
 * object.
 */
#include "omwaitingwidget.h"

#include "omwaitingbar.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QVBoxLayout>

OmWaitingWidget::OmWaitingWidget(QWidget* parent, const QString& text)
    : QWidget(parent)
    , m_pBar(nullptr)
{
    setObjectName(QStringLiteral("omWaitingWidget"));
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frmWaiting"));
    frame->setFrameShape(QFrame::StyledPanel);
    m_pBar = new OmWaitingBar(frame);
    m_pBar->setMinimumSize(240, 20);
    m_pBar->setText(text);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(m_pBar);
    auto* layout = new QGridLayout(this);
    layout->addWidget(frame, 0, 0, Qt::AlignCenter);

    if (parent) {
        parent->installEventFilter(this);
        fitToParent();
    } else {
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    }
    setFocusPolicy(Qt::StrongFocus);
    // A child created under an already visible parent stays hidden until it is shown explicitly.
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
    // The caller keeps the GUI thread busy next, so paint now.
    repaint();
}

void OmWaitingWidget::setText(const QString& text)
{
    m_pBar->setText(text);
}

QString OmWaitingWidget::text() const
{
    return m_pBar->text();
}

void OmWaitingWidget::closeDialog()
{
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    hide();
}

bool OmWaitingWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        fitToParent();
    return QWidget::eventFilter(watched, event);
}

void OmWaitingWidget::fitToParent()
{
    // A child's geometry is relative to its parent, so the parent's rect(), which starts at 0,0,
    // fits as it is.
    if (parentWidget())
        setGeometry(parentWidget()->rect());
}
