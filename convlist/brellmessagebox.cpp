/*
 * Builds a message box with an icon, a title and three hints in a grid, above a row with two
 * buttons that end the dialog as accepted or rejected. The constructor creates the widgets without
 * text, and one method fills in every string, both at construction and again when the language
 * changes. The icon stays blank until the caller supplies one.
 */
#include "brellmessagebox.h"

#include "omresourcemgr.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

brellMessageBox::brellMessageBox(QWidget* parent)
    : OmDialogBase(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("brellMessageBox"));
    resize(500, 151);
    setMinimumSize(500, 150);

    auto* grid = new QGridLayout(contentFrame());
    grid->setObjectName(QStringLiteral("gridLayout"));
    // Widgets go straight into the grid, so the layout must exist before the first call; column 1
    // stays empty between icon and text.
    const auto label = [&](const char* name, int row, int column, bool wrap) {
        auto* l = new QLabel(contentFrame());
        l->setObjectName(QLatin1String(name));
        l->setWordWrap(wrap);
        grid->addWidget(l, row, column);
        return l;
    };
    m_pLblIcon = label("lblIcon", 0, 0, false);
    m_pLblTitle = label("lblTitle", 0, 2, false);
    m_pLblTitle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_pLblInfo1 = label("lblInfo1", 1, 2, true);
    m_pLblInfo2 = label("lblInfo2", 2, 2, false);
    m_pLblInfo3 = label("lblInfo3", 3, 2, true);

    buttonFrame()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* buttons = new QHBoxLayout(buttonFrame());
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pBtnOK = new QPushButton(buttonFrame());
    m_pBtnOK->setObjectName(QStringLiteral("btnOK"));
    buttons->addWidget(m_pBtnOK);
    m_pBtnCancel = new QPushButton(buttonFrame());
    m_pBtnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(m_pBtnCancel);
    connect(m_pBtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pBtnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Must follow the creation of all labels and buttons, because it writes to each of them
    // without a null check.
    retranslateUi();
    postCreateDerivedDialog(true, false, nullptr);
}

brellMessageBox::~brellMessageBox() = default;

void brellMessageBox::setIcon(const QIcon& icon)
{
    // The side follows the screen zoom and drops any fraction: 32 at a zoom of 1.25 gives 40
    // pixels.
    const int side = int(32 * OmResourceMgr::instance()->getZoomDPI());
    m_pLblIcon->setPixmap(icon.pixmap(QSize(side, side), QIcon::Normal, QIcon::Off));
}

void brellMessageBox::retranslateUi()
{
    setWindowTitle(QString());
    m_pLblTitle->setText(tr("Failed to load Blu-ray, please try the following solutions:"));
    m_pLblInfo1->setText(tr("1. Blu-ray Drive can not be read correctly, please make sure the Blu-ray Drive connection "
                            "and your computer can identify it correctly."));
    m_pLblInfo2->setText(tr("2. Blu-ray disc may be damaged, please check out."));
    m_pLblInfo3->setText(tr("3. Blu-ray movie maybe the new Blu-ray version, please contact our support team for help."));
    m_pBtnOK->setText(tr("Contact Us"));
    m_pBtnCancel->setText(tr("Cancel"));
}

void brellMessageBox::changeEvent(QEvent* event)
{
    OmDialogBase::changeEvent(event);
    // Texts set from code do not follow a new translator by themselves, so they are fetched again
    // here.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}
