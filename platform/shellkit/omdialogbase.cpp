/*
 * Nests the frames that skins address, applies a skin's style sheet and decides what happens when
 * a dialog is asked to close. The constructor creates the frames, a derived constructor fills
 * them, and postCreateDerivedDialog then adds the menu bar, the size grip and the style sheet. On
 * closing, reject asks askToSaveChanges, which consults the virtual hooks, and the answer selects
 * saving, rejecting or staying open. The base hooks report nothing unsaved.
 */
#include "omdialogbase.h"

#include "ommessagebox.h"
#include "ommodalscript.h"
#include "omresourcemgr.h"
#include "shellkitlog.h"

#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>
#include <QtDebug>

// The widgets are children of the dialog in Qt's object tree, which deletes them; these pointers
// own nothing.
struct OmDialogBase::Private
{
    QVBoxLayout* outerLayout = nullptr;
    QFrame* client = nullptr;
    QFrame* content = nullptr;
    QFrame* buttons = nullptr;
    int extendedFlags = 0;
};

OmDialogBase::OmDialogBase(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , d(new Private)
{
    // Set here as well: a dialog shown before its constructor ends, or one
    // that forgets postCreateDerivedDialog, still never ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    d->outerLayout = new QVBoxLayout(this);
    d->outerLayout->setContentsMargins(0, 0, 0, 0);
    d->outerLayout->setSpacing(0);

    d->client = new QFrame(this);
    d->client->setObjectName(QStringLiteral("omDialogExClient"));
    d->outerLayout->addWidget(d->client);

    auto* clientLayout = new QVBoxLayout(d->client);
    d->content = new QFrame(d->client);
    d->content->setObjectName(QStringLiteral("frmContent"));
    d->buttons = new QFrame(d->client);
    d->buttons->setObjectName(QStringLiteral("frmButtonBoxBackGround"));
    clientLayout->addWidget(d->content, 1);
    clientLayout->addWidget(d->buttons);
}

// Defined where Private is complete, because the unique_ptr needs the full type to delete it.
OmDialogBase::~OmDialogBase() = default;

QFrame* OmDialogBase::clientFrame() const
{
    return d->client;
}

QFrame* OmDialogBase::contentFrame() const
{
    return d->content;
}

QFrame* OmDialogBase::buttonFrame() const
{
    return d->buttons;
}

void OmDialogBase::postCreateDerivedDialog(bool skinned, bool sizeGrip, QMenuBar* menuBar)
{
    // A dialog left open must not keep the program alive or end it.
    setAttribute(Qt::WA_QuitOnClose, false);
    setSizeGripEnabled(sizeGrip);
    if (menuBar)
        d->outerLayout->setMenuBar(menuBar);
    if (!skinned)
        return;
    // An empty folder is ruled out before the path is built, or the path would become
    // "/dialog.qss" at the file system's root.
    const QString folder = OmResourceMgr::instance()->currentSkinDir();
    if (folder.isEmpty())
        return;
    const QString path = folder + QStringLiteral("/dialog.qss");
    if (!QFileInfo::exists(path))
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qCWarning(lcShellkit, "Cannot read %s: %s", qPrintable(path), qPrintable(file.errorString()));
        return;
    }
    setStyleSheet(QString::fromUtf8(file.readAll()));
}

void OmDialogBase::adjuestDlgSizeAndShow(QWidget* window)
{
    // The size has to be settled before the centring below, which works from the frame's width and
    // height.
    adjustSize();
    QRect area;
    if (window)
        area = window->window()->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // A default QRect is invalid, so with neither a window nor a screen the dialog keeps its
    // position. Example: in an area of 1000x800 at (0, 0) the centre is (499, 399), and a 400x300
    // frame moves to (300, 250).
    if (area.isValid()) {
        QRect frame = frameGeometry();
        frame.moveCenter(area.center());
        move(frame.topLeft());
    }
    show();
}

int OmDialogBase::extendedWindowFlags() const
{
    return d->extendedFlags;
}

void OmDialogBase::setExtendedWindowFlags(int flags)
{
    d->extendedFlags = flags;
}

int OmDialogBase::exec()
{
    return OmModalScript::execDialog(this);
}

void OmDialogBase::reject()
{
    // Tested before the question, so a blocked dialog does not even ask. accept does not pass
    // through here and can still end the dialog.
    if (d->extendedFlags & CloseRefused)
        return;
    // QDialog::closeEvent comes here too, and keeps the window open when the
    // dialog is still visible afterwards; so the question is asked once.
    switch (askToSaveChanges()) {
    case QMessageBox::Yes:
        // The override decides whether the dialog closes: one that returns without accepting, say
        // after a failed save, leaves it open.
        saveChanges();
        break;
    case QMessageBox::No:
        // The qualified call reaches QDialog's own version; an unqualified one would recurse into
        // this method.
        QDialog::reject();
        break;
    default:
        break;
    }
}

bool OmDialogBase::hasUnsavedChanges()
{
    return false;
}

QString OmDialogBase::saveQuestionTitle() const
{
    return windowTitle();
}

QString OmDialogBase::saveQuestionText() const
{
    return QString();
}

void OmDialogBase::saveChanges()
{
    accept();
}

QMessageBox::StandardButton OmDialogBase::askToSaveChanges()
{
    if (!hasUnsavedChanges())
        return QMessageBox::No;
    return OmMessageBox::question(this, saveQuestionTitle(), saveQuestionText(),
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes,
                                  QMessageBox::Cancel);
}
