/*
 * Lets the user pick a loading mode through radio buttons and reports it as a number from 1 to 3.
 * The constructor reads a product parameter into m_nKind, which decides which buttons are visible;
 * setLoadingMode and loadingMode use the same value to translate between numbers and buttons, so
 * the three places have to agree. The check box feeds a separate flag that showAgain returns. The
 * dialog itself saves neither the mode nor the flag.
 */
#include "cxdvdparsermodedlg.h"

#include "omproductinfo.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

CxDVDParserModeDlg::CxDVDParserModeDlg(QWidget* parent)
    : OmDialogBase(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CxDVDParserModeDlg"));
    resize(487, 213);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setMinimumSize(487, 188);

    auto* contentLayout = new QVBoxLayout(contentFrame());
    contentLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    auto* container = new QFrame(contentFrame());
    container->setObjectName(QStringLiteral("frmContentContainer"));
    contentLayout->addWidget(container);
    auto* containerLayout = new QVBoxLayout(container);
    containerLayout->setObjectName(QStringLiteral("verticalLayout"));
    const QMargins margins = containerLayout->contentsMargins();
    containerLayout->setContentsMargins(9, margins.top(), margins.right(), margins.bottom());
    m_pLabelInfo = new QLabel(container);
    m_pLabelInfo->setObjectName(QStringLiteral("labelInfo"));
    containerLayout->addWidget(m_pLabelInfo);
    // All the buttons made here share one parent, so Qt's auto-exclusive rule makes them a single
    // group: checking one clears the others, hidden ones included.
    const auto radio = [&](const char* name) {
        auto* button = new QRadioButton(container);
        button->setObjectName(QLatin1String(name));
        containerLayout->addWidget(button);
        return button;
    };
    m_pRadNavMode = radio("radNavMode");
    m_pRadNavMode->setChecked(true);
    m_pRadParserMode = radio("radParserMode");
    m_pBtnDeepMode = radio("rBtnDeepMode");
    m_pBtnFastMode = radio("rBtnFastMode");

    m_pLabel = new QLabel(contentFrame());
    m_pLabel->setObjectName(QStringLiteral("label"));
    // Starts from the label's own font so that only the weight changes.
    QFont bold = m_pLabel->font();
    bold.setWeight(QFont::Bold);
    m_pLabel->setFont(bold);
    m_pLabel->setWordWrap(true);
    contentLayout->addWidget(m_pLabel);
    m_pChkBoxHide = new QCheckBox(contentFrame());
    m_pChkBoxHide->setObjectName(QStringLiteral("chkBoxHide"));
    contentLayout->addWidget(m_pChkBoxHide);

    buttonFrame()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* buttonLayout = new QVBoxLayout(buttonFrame());
    buttonLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    m_pButtonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, buttonFrame());
    m_pButtonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonLayout->addWidget(m_pButtonBox);
    connect(m_pButtonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    setTabOrder(m_pRadNavMode, m_pRadParserMode);
    setTabOrder(m_pRadParserMode, m_pChkBoxHide);
    setTabOrder(m_pChkBoxHide, m_pButtonBox);

    retranslateUi();

    bool ok = false;
    m_nKind = OmProductInfo::instance()->extendParam(QStringLiteral("DVDLoadingModeType")).toInt(&ok);
    // A parameter that cannot be read as a number, or is 0, counts as kind 1.
    if (!ok || m_nKind == 0)
        m_nKind = 1;
    // Kinds 1 and 3 show navigator and parser, kind 2 shows deep and fast.
    const bool navigatorPair = m_nKind == 1 || m_nKind == 3;
    const bool speedPair = m_nKind == 2;
    // Other kinds show all four choices, as they are not one of the pairs.
    m_pRadNavMode->setVisible(!speedPair);
    m_pRadParserMode->setVisible(!speedPair);
    m_pBtnDeepMode->setVisible(!navigatorPair);
    m_pBtnFastMode->setVisible(!navigatorPair);
    // This signal follows user clicks, not setChecked, so ticking the box in code would leave
    // m_bShowAgain unchanged.
    connect(m_pChkBoxHide, &QCheckBox::clicked, this, &CxDVDParserModeDlg::onChkBoxHideClicked);
    m_bShowAgain = true;
    postCreateDerivedDialog(true, false, nullptr);
}

CxDVDParserModeDlg::~CxDVDParserModeDlg() = default;

// Other numbers fall to a default: deep for kind 2, navigator otherwise. In kind 3, mode 3
// therefore selects navigator, which loadingMode reads back as 3.
void CxDVDParserModeDlg::setLoadingMode(int mode)
{
    if (m_nKind == 2)
        (mode == 1 ? m_pBtnFastMode : m_pBtnDeepMode)->setChecked(true);
    else
        (mode == 2 ? m_pRadParserMode : m_pRadNavMode)->setChecked(true);
}

// The same button can stand for different numbers: navigator is 1 in kind 1 but 3 in kind 3, while
// parser is 2 in both.
int CxDVDParserModeDlg::loadingMode() const
{
    switch (m_nKind) {
    case 2:
        // Before a choice is made the hidden navigator button holds the check, so fast is not
        // checked and the answer is 3.
        return m_pBtnFastMode->isChecked() ? 1 : 3;
    case 3:
        return m_pRadNavMode->isChecked() ? 3 : m_pRadParserMode->isChecked() ? 2
                                                                              : 3;
    default:
        if (m_pBtnDeepMode->isChecked())
            return 3; // only shown for kinds that are no pair
        return m_pRadNavMode->isChecked() ? 1 : m_pRadParserMode->isChecked() ? 2
                                                                              : 1;
    }
}

// Keeps its value after Cancel too, as the flag changes with the click and not on accept.
bool CxDVDParserModeDlg::showAgain() const
{
    return m_bShowAgain;
}

void CxDVDParserModeDlg::onChkBoxHideClicked()
{
    m_bShowAgain = !m_pChkBoxHide->isChecked();
}

void CxDVDParserModeDlg::retranslateUi()
{
    setWindowTitle(tr("Select DVD Loading Mode"));
    m_pLabelInfo->setText(tr("Select DVD loading mode:"));
    m_pRadNavMode->setText(tr("DVD Navigator Mode (Recommended)"));
    m_pRadParserMode->setText(tr("DVD Parser Mode"));
    m_pBtnDeepMode->setText(tr("Deep Mode"));
    m_pBtnFastMode->setText(tr("Fast Mode"));
    m_pLabel->setText(tr("If it fails to load or decode the DVD, please try the other mode."));
    m_pChkBoxHide->setText(tr("Do not show this message again"));
}

// The base class handles the event first; then the texts are fetched anew, while the checked
// buttons stay as they are.
void CxDVDParserModeDlg::changeEvent(QEvent* event)
{
    OmDialogBase::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}
