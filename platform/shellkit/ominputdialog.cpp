/*
 * Puts a label, a line edit and an OK and Cancel row into the frames of OmDialogBase. The
 * accessors pass straight through to the two widgets, so the text lives in the line edit and can
 * still be read after the dialog has closed.
 */
#include "ominputdialog.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The base constructor has already built the frames when the initialiser list runs, so
// contentFrame() can serve as the parent there.
OmInputDialog::OmInputDialog(QWidget* parent, Qt::WindowFlags flags)
    : OmDialogBase(parent, flags)
    , m_pLabel(new QLabel(contentFrame()))
    , m_pEdit(new QLineEdit(contentFrame()))
{
    m_pLabel->setObjectName(QStringLiteral("lblInput"));
    // With a buddy, a mnemonic in the label text, as in "&Name", moves the focus to the edit.
    m_pLabel->setBuddy(m_pEdit);
    m_pEdit->setObjectName(QStringLiteral("editInput"));
    m_pEdit->setMinimumWidth(300);
    auto* contentLayout = new QVBoxLayout(contentFrame());
    contentLayout->addWidget(m_pLabel);
    contentLayout->addWidget(m_pEdit);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, buttonFrame());
    box->setObjectName(QStringLiteral("buttonBox"));
    box->button(QDialogButtonBox::Ok)->setDefault(true);
    auto* buttonLayout = new QHBoxLayout(buttonFrame());
    buttonLayout->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // reject is virtual, so this connection runs OmDialogBase::reject with its CloseRefused test
    // and save question.
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);

    postCreateDerivedDialog(true, false, nullptr);
}

OmInputDialog::~OmInputDialog() = default;

void OmInputDialog::setLabelText(const QString& text)
{
    m_pLabel->setText(text);
}

QString OmInputDialog::labelText() const
{
    return m_pLabel->text();
}

void OmInputDialog::setTextValue(const QString& text)
{
    m_pEdit->setText(text);
}

QString OmInputDialog::textValue() const
{
    return m_pEdit->text();
}

void OmInputDialog::setMaxInputLength(int n)
{
    m_pEdit->setMaxLength(n);
}

int OmInputDialog::maxInputLength() const
{
    return m_pEdit->maxLength();
}

QLineEdit* OmInputDialog::lineEdit() const
{
    return m_pEdit;
}
