/*
 * Builds a question dialog in code and turns the pressed button into the result of exec. The
 * constructor creates the widgets, fills in the translated texts, applies the setting for the
 * check box and connects the button box; setInfoText then supplies the question, which has no text
 * of its own here. A click ends in onButtonBoxClicked, which combines the button with the check
 * box and closes the dialog through done.
 */
#include "cxconvertfileoverwritedlg.h"

#include "omsettings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CxConvertFileOverwriteDlg::CxConvertFileOverwriteDlg(QWidget* parent)
    : OmDialogBase(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CxConvertFileOverwriteDlg"));
    resize(498, 103);

    auto* contentLayout = new QVBoxLayout(contentFrame());
    contentLayout->setContentsMargins(0, 0, 0, 0);
    auto* container = new QFrame(contentFrame());
    container->setObjectName(QStringLiteral("frmContentContainer"));
    contentLayout->addWidget(container);
    auto* grid = new QGridLayout(container);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(0, 0, 0, 0);
    m_pLabelMessage = new QLabel(container);
    m_pLabelMessage->setObjectName(QStringLiteral("labelMessage"));
    m_pLabelMessage->setMinimumSize(480, 60);
    m_pLabelMessage->setWordWrap(true);
    grid->addWidget(m_pLabelMessage, 0, 0);

    buttonFrame()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* buttonLayout = new QVBoxLayout(buttonFrame());
    buttonLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("horizontalLayout"));
    // The left margin is fixed at 9 while the other three keep the values the layout already has.
    const QMargins margins = row->contentsMargins();
    row->setContentsMargins(9, margins.top(), margins.right(), margins.bottom());
    buttonLayout->addLayout(row);
    m_pChkApplyToFollowing = new QCheckBox(buttonFrame());
    m_pChkApplyToFollowing->setObjectName(QStringLiteral("chkApplyToFollowing"));
    row->addWidget(m_pChkApplyToFollowing);
    m_pButtonBox = new QDialogButtonBox(buttonFrame());
    m_pButtonBox->setObjectName(QStringLiteral("buttonBox"));
    m_pButtonBox->setStandardButtons(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
    row->addWidget(m_pButtonBox);

    // Has to follow the creation of the check box, whose text it sets through the member pointer.
    retranslateUi();

    // Only the three answers end the question; Escape still counts as none.
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    // Without a stored value the check box is shown, as the default is true.
    const bool showApplyToFollowing =
        OmSettings::instance()->applicationParam(QStringLiteral("Edit/OverwriteDlgShowApplyToFollowing"), true).toBool();
    m_pChkApplyToFollowing->setVisible(showApplyToFollowing);
    // The clicked signal carries the button itself; the rejected signal would fire for both No and
    // Cancel and could not tell them apart.
    connect(m_pButtonBox, &QDialogButtonBox::clicked, this, &CxConvertFileOverwriteDlg::onButtonBoxClicked);
    m_pButtonBox->button(QDialogButtonBox::Yes)->setDefault(true);
    postCreateDerivedDialog(true, false, nullptr);
}

CxConvertFileOverwriteDlg::~CxConvertFileOverwriteDlg() = default;

// retranslateUi leaves this text alone, so after a language change the old wording stays until it
// is set again.
void CxConvertFileOverwriteDlg::setInfoText(const QString& text)
{
    m_pLabelMessage->setText(text);
}

void CxConvertFileOverwriteDlg::retranslateUi()
{
    setWindowTitle(tr("Confirm File Replace"));
    m_pChkApplyToFollowing->setText(tr("Apply to followings"));
}

void CxConvertFileOverwriteDlg::changeEvent(QEvent* event)
{
    OmDialogBase::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

// With the box ticked, Yes becomes YesToAll and No becomes NoToAll; Cancel ignores the box.
// Callers have to compare the result with these codes, since Yes is not equal to
// QDialog::Accepted.
void CxConvertFileOverwriteDlg::onButtonBoxClicked(QAbstractButton* button)
{
    // A hidden check box is never checked, so the answers then hold for this file only.
    const bool toAll = m_pChkApplyToFollowing->isChecked();
    if (button == m_pButtonBox->button(QDialogButtonBox::Yes))
        done(toAll ? QDialogButtonBox::YesToAll : QDialogButtonBox::Yes);
    else if (button == m_pButtonBox->button(QDialogButtonBox::No))
        done(toAll ? QDialogButtonBox::NoToAll : QDialogButtonBox::No);
    else if (button == m_pButtonBox->button(QDialogButtonBox::Cancel))
        done(QDialogButtonBox::Cancel);
}
