/*
 * Shows that a load is running and passes on the user's wish to cancel it, without ever closing
 * itself on that wish. Cancel, Escape and the window's close button all set the same canceled flag
 * and emit userCanceled; whoever runs the load reacts and ends the dialog. It starts with a
 * waiting bar, and setBDMode switches it to a tip text with an optional animation.
 */
#include "cxadddvdprocessingdlg.h"

#include "omresourcemgr.h"
#include "omwaitingbar.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cmath>

CxAddDVDProcessingDlg::CxAddDVDProcessingDlg(QWidget* parent)
    : OmDialogBase(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CxAddDVDProcessingDlg"));
    resize(432, 205);

    auto* contentLayout = new QVBoxLayout(contentFrame());
    contentLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    auto* container = new QFrame(contentFrame());
    container->setObjectName(QStringLiteral("frmContentContainer"));
    contentLayout->addWidget(container);
    auto* containerLayout = new QVBoxLayout(container);
    containerLayout->setObjectName(QStringLiteral("verticalLayout"));
    containerLayout->setContentsMargins(0, 0, 0, 0);

    auto* infoRow = new QHBoxLayout();
    infoRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_pLabelIcon = new QLabel(container);
    m_pLabelIcon->setObjectName(QStringLiteral("labelIcon"));
    m_pLabelIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    infoRow->addWidget(m_pLabelIcon);
    m_pLabelInfo = new QLabel(container);
    m_pLabelInfo->setObjectName(QStringLiteral("labelInfo"));
    m_pLabelInfo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_pLabelInfo->setMinimumSize(400, 48);
    m_pLabelInfo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pLabelInfo->setWordWrap(true);
    infoRow->addWidget(m_pLabelInfo);
    containerLayout->addLayout(infoRow);

    m_pLabelBDInfo = new QLabel(container);
    m_pLabelBDInfo->setObjectName(QStringLiteral("labelBDInfo"));
    m_pLabelBDInfo->setWordWrap(true);
    containerLayout->addWidget(m_pLabelBDInfo);
    m_pLblScan = new OmWaitingBar(container);
    m_pLblScan->setObjectName(QStringLiteral("lblScan"));
    m_pLblScan->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_pLblScan->setMinimumSize(400, 20);
    containerLayout->addWidget(m_pLblScan);
    m_pProgressBar = new QProgressBar(container);
    m_pProgressBar->setObjectName(QStringLiteral("progressBar"));
    // With the minimum also at 0, this range makes the bar a busy indicator without a percentage.
    m_pProgressBar->setMaximum(0);
    m_pProgressBar->setTextVisible(false);
    containerLayout->addWidget(m_pProgressBar);

    buttonFrame()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* buttonLayout = new QHBoxLayout(buttonFrame());
    buttonLayout->setObjectName(QStringLiteral("horizontalLayout"));
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->addItem(new QSpacerItem(334, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pBtnCancel = new QPushButton(buttonFrame());
    m_pBtnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttonLayout->addWidget(m_pBtnCancel);

    retranslateUi();

    const double zoom = OmResourceMgr::instance()->getZoomDPI();
    // The size set at the top is scaled and becomes the lower limit: 432 by 205 at a zoom of 1.5
    // gives 648 by 308, since 307.5 rounds up.
    setMinimumSize(int(std::lround(width() * zoom)), int(std::lround(height() * zoom)));
    connect(m_pBtnCancel, &QPushButton::clicked, this, &CxAddDVDProcessingDlg::onBtnCancelClicked);
    m_pLabelBDInfo->hide();
    m_pLabelIcon->hide();
    m_pProgressBar->hide();
    QFont font = m_pLabelBDInfo->font();
    font.setPointSize(8);
    m_pLabelBDInfo->setFont(font);
    postCreateDerivedDialog(true, false, nullptr);
}

CxAddDVDProcessingDlg::~CxAddDVDProcessingDlg()
{
    if (m_pMovie)
        m_pMovie->stop();
    // The movie is created without a parent and the label does not own it, so it has to be deleted
    // here; deleting null is harmless.
    delete m_pMovie;
}

void CxAddDVDProcessingDlg::setAddDVDProcessingInfo(QString strInfo)
{
    m_pLabelInfo->setText(strInfo);
}

// Passing false only clears the flag, without a signal, so that a later close request is reported
// again.
void CxAddDVDProcessingDlg::setUserCanceled(bool bUserCanceled)
{
    m_bCanceled = bUserCanceled;
    if (bUserCanceled)
        emit userCanceled();
}

// The base class's reject is not called, so the dialog stays open; each call emits the signal
// again, even if already canceled.
void CxAddDVDProcessingDlg::reject()
{
    // Escape asks like Cancel; the list closes the dialog when the load ends.
    m_bCanceled = true;
    emit userCanceled();
}

void CxAddDVDProcessingDlg::onBtnCancelClicked()
{
    reject();
}

void CxAddDVDProcessingDlg::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open while the load winds down. The flag then limits the
    // close button to one signal: a second click, or one after Cancel, emits nothing.
    event->ignore();
    if (!m_bCanceled) {
        m_bCanceled = true;
        emit userCanceled();
    }
}

// Can be called repeatedly: the old movie is dropped and a new one starts from the first frame.
// The waiting bar stays hidden afterwards, as nothing here shows it again.
void CxAddDVDProcessingDlg::setBDMode()
{
    m_pProgressBar->hide();
    m_pLblScan->hide();
    m_pLabelBDInfo->show();
    m_pLabelIcon->show();
    delete m_pMovie;
    // Needed because of the early return below: a stale pointer would be deleted a second time by
    // the next call or the destructor.
    m_pMovie = nullptr;
    // No animation set: an empty movie only complains on standard error.
    if (m_winMacGif.isEmpty())
        return;
    m_pMovie = new QMovie(m_winMacGif);
    // Frames are scaled to this fixed size, which does not follow the screen zoom.
    m_pMovie->setScaledSize(QSize(77, 71));
    m_pLabelIcon->setMovie(m_pMovie);
    m_pMovie->start();
}

// Leaves the info label alone, since its text comes from the caller; after a language change the
// caller has to set it again.
void CxAddDVDProcessingDlg::retranslateUi()
{
    setWindowTitle(tr("Load DVD"));
    m_pLabelBDInfo->setText(
        tr("<span style=\" font-weight:600;\">Tips</span>: Please ensure the smoothness of your network and wait "
           "patiently. To reduce CPU usage this software will calculate through cloud technology. Loading time "
           "varies roughly from 30 seconds to 5 minutes according to the complexity of the calculation."));
    m_pBtnCancel->setText(tr("Cancel"));
}

void CxAddDVDProcessingDlg::changeEvent(QEvent* event)
{
    OmDialogBase::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}
