/*
 * Builds a dialog with two stacked pages and opens it on the scanning page; its owner switches
 * pages and feeds in the path, the result and the progress. The Cancel button, reject() and the
 * close event all end in requestCancel(), which records the wish and emits a signal but leaves the
 * window open. Paths may arrive faster than they are worth drawing, so setProcessingFilePath()
 * stores the latest one, and a clock with a single-shot timer decides when
 * showProcessingFilePath() draws it.
 */
#include "cxaddfileprocessingdlg.h"

#include "omresourcemgr.h"
#include "omwaitingbar.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

CxAddFileProcessingDlg::CxAddFileProcessingDlg(QWidget* parent)
    : OmDialogBase(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CxAddFileProcessingDlg"));
    resize(418, 137);

    auto* contentLayout = new QVBoxLayout(contentFrame());
    contentLayout->setObjectName(QStringLiteral("verticalLayout_8"));
    auto* container = new QFrame(contentFrame());
    container->setObjectName(QStringLiteral("frmContentContainer"));
    contentLayout->addWidget(container);
    auto* containerLayout = new QVBoxLayout(container);
    containerLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    containerLayout->setSpacing(6);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    m_pStackedWidget = new QStackedWidget(container);
    m_pStackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    containerLayout->addWidget(m_pStackedWidget);

    // Both pages are created without a parent; QStackedWidget::addWidget() takes ownership of them
    // further down.
    m_pProgressPage = new QWidget();
    m_pProgressPage->setObjectName(QStringLiteral("page"));
    auto* progressLayout = new QVBoxLayout(m_pProgressPage);
    progressLayout->setObjectName(QStringLiteral("verticalLayout"));
    progressLayout->setContentsMargins(0, 0, 0, 0);
    m_pLblProcessFilePath = new QLabel(m_pProgressPage);
    m_pLblProcessFilePath->setObjectName(QStringLiteral("lblProcessFilePath"));
    m_pLblProcessFilePath->setMinimumSize(400, 32);
    progressLayout->addWidget(m_pLblProcessFilePath);
    m_pLblProcessResult = new QLabel(m_pProgressPage);
    m_pLblProcessResult->setObjectName(QStringLiteral("lblProcessResult"));
    m_pLblProcessResult->setMinimumSize(400, 32);
    progressLayout->addWidget(m_pLblProcessResult);
    m_pLoadProgress = new QProgressBar(m_pProgressPage);
    m_pLoadProgress->setObjectName(QStringLiteral("loadProgress"));
    m_pLoadProgress->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_pLoadProgress->setMinimumSize(400, 20);
    m_pLoadProgress->setTextVisible(false);
    progressLayout->addWidget(m_pLoadProgress);
    m_pStackedWidget->addWidget(m_pProgressPage);

    m_pScanningPage = new QWidget();
    m_pScanningPage->setObjectName(QStringLiteral("page_2"));
    auto* scanningLayout = new QVBoxLayout(m_pScanningPage);
    scanningLayout->setObjectName(QStringLiteral("verticalLayout_7"));
    scanningLayout->setContentsMargins(0, 0, 0, 0);
    m_pLblInfo = new QLabel(m_pScanningPage);
    m_pLblInfo->setObjectName(QStringLiteral("lblInfo"));
    m_pLblInfo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_pLblInfo->setMinimumWidth(400);
    m_pLblInfo->setWordWrap(true);
    scanningLayout->addWidget(m_pLblInfo);
    m_pLblScan = new OmWaitingBar(m_pScanningPage);
    m_pLblScan->setObjectName(QStringLiteral("lblScan"));
    m_pLblScan->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_pLblScan->setMinimumSize(400, 20);
    scanningLayout->addWidget(m_pLblScan);
    m_pProgressBar = new QProgressBar(m_pScanningPage);
    m_pProgressBar->setObjectName(QStringLiteral("progressBar"));
    // With minimum and maximum both 0, QProgressBar shows a busy indicator instead of a
    // percentage.
    m_pProgressBar->setMaximum(0);
    m_pProgressBar->setTextVisible(false);
    scanningLayout->addWidget(m_pProgressBar);
    m_pStackedWidget->addWidget(m_pScanningPage);
    m_pStackedWidget->setCurrentWidget(m_pScanningPage);

    buttonFrame()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* buttonLayout = new QHBoxLayout(buttonFrame());
    buttonLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pBtnCancel = new QPushButton(buttonFrame());
    m_pBtnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttonLayout->addWidget(m_pBtnCancel);

    retranslateUi();

    // Only the minimum size is scaled, starting from the size given to resize() above: at a zoom
    // of 1.5, 418 by 137 becomes 627 by 206, because lround() takes 205.5 up.
    const double zoom = OmResourceMgr::instance()->getZoomDPI();
    setMinimumSize(int(std::lround(width() * zoom)), int(std::lround(height() * zoom)));
    // setWindowFlags() hides a window that is already visible, so it belongs here, before the
    // dialog is first shown.
    setWindowFlags(windowFlags()
                   & ~(Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    connect(m_pBtnCancel, &QPushButton::clicked, this, &CxAddFileProcessingDlg::onBtnCancelClicked);
    m_pProgressBar->hide();
    postCreateDerivedDialog(true, false, nullptr);
}

CxAddFileProcessingDlg::~CxAddFileProcessingDlg() = default;

bool CxAddFileProcessingDlg::isCanceled() const
{
    return m_bCanceled;
}

// The flag serves code that polls isCanceled(), the signal serves whoever is connected. The flag
// is set first, so a slot that reads it already sees true. Nothing here resets it, so a dialog
// once cancelled stays cancelled, while each further request emits the signal again.
void CxAddFileProcessingDlg::requestCancel()
{
    m_bCanceled = true;
    emit userCancelProcess();
}

void CxAddFileProcessingDlg::onBtnCancelClicked()
{
    requestCancel();
}

// The base reject() is deliberately not called: it would end a running exec() while the load is
// still at work.
void CxAddFileProcessingDlg::reject()
{
    // Escape asks like Cancel; the list closes the dialog when the load ends.
    requestCancel();
}

void CxAddFileProcessingDlg::closeEvent(QCloseEvent* event)
{
    // A close event is accepted unless told otherwise, and accepting it would take the window away
    // before the load has stopped.
    event->ignore();
    requestCancel();
}

namespace {
// In milliseconds, the unit of both QElapsedTimer::elapsed() and QTimer::start().
constexpr int pathInterval = 100;
}

// Limits drawing without losing the last path. If one path is drawn at 0 ms, another at 30 ms
// starts the timer for the remaining 70 ms; a third at 60 ms only replaces the stored text, and
// the timer then draws that third one at about 100 ms.
void CxAddFileProcessingDlg::setProcessingFilePath(QString strFilePath)
{
    m_strProcessingPath = strFilePath;
    // The clock is invalid until the first drawing, so the first path appears at once.
    if (!m_pathShown.isValid() || m_pathShown.elapsed() >= pathInterval) {
        showProcessingFilePath();
        return;
    }
    if (!m_pPathTimer) {
        m_pPathTimer = new QTimer(this);
        m_pPathTimer->setSingleShot(true);
        connect(m_pPathTimer, &QTimer::timeout, this, &CxAddFileProcessingDlg::showProcessingFilePath);
    }
    // A running timer needs no restart: it reads the stored path when it fires, so it picks up the
    // newest one.
    if (!m_pPathTimer->isActive())
        m_pPathTimer->start(int(pathInterval - m_pathShown.elapsed()));
}

void CxAddFileProcessingDlg::showProcessingFilePath()
{
    // The interval counts from the latest drawing. Stopping the timer matters when this is called
    // directly: a timeout still pending would only draw the same path again.
    m_pathShown.start();
    if (m_pPathTimer)
        m_pPathTimer->stop();
    const QString text = tr("Processing:%1").arg(m_strProcessingPath);
    // The text is cut to the label's width at this moment; a later resize does not elide it afresh
    // until the next path is drawn.
    m_pLblProcessFilePath->setText(
        m_pLblProcessFilePath->fontMetrics().elidedText(text, Qt::ElideRight, m_pLblProcessFilePath->width()));
}

void CxAddFileProcessingDlg::setProcessResult(const QString& text)
{
    m_pLblProcessResult->setText(tr("Result:%1").arg(text));
}

void CxAddFileProcessingDlg::setProgressMaximum(int maximum)
{
    m_pLoadProgress->setMaximum(maximum);
}

void CxAddFileProcessingDlg::setProgressValue(int value)
{
    m_pLoadProgress->setValue(value);
}

void CxAddFileProcessingDlg::showScanningPage(bool scanning)
{
    m_pStackedWidget->setCurrentWidget(scanning ? m_pScanningPage : m_pProgressPage);
}

void CxAddFileProcessingDlg::retranslateUi()
{
    setWindowTitle(tr("Add File(s)"));
    m_pLblInfo->setText(tr("Scanning. Please wait a moment."));
    m_pBtnCancel->setText(tr("Cancel"));
}

void CxAddFileProcessingDlg::changeEvent(QEvent* event)
{
    // The path and result labels are not part of retranslateUi(); they take up the new language
    // when they are next set.
    OmDialogBase::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}
