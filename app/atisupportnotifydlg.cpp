/*
 * Shows a notice with a link to the graphics driver and a box that stops the notice from coming
 * back. The constructor builds the widgets, fills in the texts and sets the box from AppSettings;
 * accept writes the box back, while reject leaves the setting as it was. The link address comes
 * from a product parameter and goes through linkHtml before the label shows it.
 */
#include "atisupportnotifydlg.h"

#include "appsettings.h"
#include "omproductinfo.h"
#include "omwebaddress.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

ATISupportNotifyDlg::ATISupportNotifyDlg(QWidget* parent)
    : OmDialogBase(parent)
{
    setObjectName(QStringLiteral("ATISupportNotifyDlg"));
    resize(478, 89);
    auto* container = new QFrame(contentFrame());
    container->setObjectName(QStringLiteral("frmContentContainer"));
    auto* contentLayout = new QVBoxLayout(contentFrame());
    contentLayout->addWidget(container);
    auto* column = new QVBoxLayout(container);
    m_label = new QLabel(container);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setMinimumSize(460, 24);
    m_label->setWordWrap(true);
    m_labelATISupport = new QLabel(container);
    m_labelATISupport->setObjectName(QStringLiteral("labelATISupport"));
    m_labelATISupport->setTextFormat(Qt::RichText);
    // With external links off, QLabel emits linkActivated instead of opening the address itself,
    // so a click goes through OmWebAddress::open.
    m_labelATISupport->setOpenExternalLinks(false);
    connect(m_labelATISupport, &QLabel::linkActivated, this, [](const QString& link) { OmWebAddress::open(link); });
    column->addWidget(m_label);
    column->addWidget(m_labelATISupport);

    auto* row = new QHBoxLayout(buttonFrame());
    m_chkHideThisMsg = new QCheckBox(buttonFrame());
    m_chkHideThisMsg->setObjectName(QStringLiteral("chkHideThisMsg"));
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok, Qt::Horizontal, buttonFrame());
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    row->addWidget(m_chkHideThisMsg);
    row->addWidget(m_buttonBox);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &ATISupportNotifyDlg::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &ATISupportNotifyDlg::reject);

    retranslateUi();
    updateLinkText();
    // The box is the inverse of the setting: a notice that is switched on shows as unchecked.
    // accept inverts it again.
    m_chkHideThisMsg->setChecked(!AppSettings::atiNoticeAtStartUp());
    postCreateDerivedDialog(true, false, nullptr);
}

QString ATISupportNotifyDlg::linkHtml(const QString& address, const QString& text, const QString& style)
{
    const QUrl url = OmWebAddress::validated(address);
    // An address that fails validation leaves the target empty while its text is still shown.
    // Escaping comes after URL encoding, so an & between query items becomes &amp; inside the
    // attribute.
    const QString target = url.isValid() ? url.toString(QUrl::FullyEncoded).toHtmlEscaped() : QString();
    if (style.isEmpty())
        return QStringLiteral("<a href=\"%1\">%2</a>").arg(target, text.toHtmlEscaped());
    // The values go into one arg call, which fills the placeholders in a single pass. With chained
    // calls, a %20 in the encoded address could be taken for a placeholder.
    return QStringLiteral("<a href=\"%1\" style=\"%2\">%3</a>").arg(target, style.toHtmlEscaped(), text.toHtmlEscaped());
}

void ATISupportNotifyDlg::retranslateUi()
{
    m_label->setText(tr("In order to use the AMD APP technology, you have to install AMD Graphics Driver first. "
                        "More info, please visit:"));
    m_chkHideThisMsg->setText(tr("Do not show this message again"));
}

void ATISupportNotifyDlg::updateLinkText()
{
    const QString address = OmProductInfo::instance()->extendParam(QStringLiteral("aboutATIUrl"));
    m_labelATISupport->setText(linkHtml(address, address));
}

void ATISupportNotifyDlg::accept()
{
    // Saved before the base class closes the dialog, so the setting is already up to date when the
    // caller continues.
    AppSettings::setAtiNoticeAtStartUp(!m_chkHideThisMsg->isChecked());
    OmDialogBase::accept();
}

void ATISupportNotifyDlg::changeEvent(QEvent* event)
{
    OmDialogBase::changeEvent(event);
    // Texts fetched with tr() do not change by themselves, so they are set again here after a
    // language switch.
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        updateLinkText();
    }
}
