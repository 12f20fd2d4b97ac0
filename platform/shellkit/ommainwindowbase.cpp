/*
 * Gives a main window its Help menu, language choice, About box, skin and remembered position, and
 * lets derived frames take over single steps through virtual hooks. A hook that returns false in
 * the base leaves the standard behaviour in place. Private tracks the menu entries that
 * appendStandardMenus creates, so a language change can rename them, and the menu bar that
 * postCreateDerivedMainWindow receives, so the window can be locked later.
 */
#include "ommainwindowbase.h"

#include "ommessagebox.h"
#include "omproductinfo.h"
#include "omresourcemgr.h"
#include "omsettings.h"
#include "omtrace.h"
#include "shellkit.h"

#include <QActionGroup>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>

namespace {
// saveWindowPos writes under this key and loadDefaultWindowPos reads it; with differing keys the
// position would not be found again.
const char kGeometryKey[] = "MainWindow/Geometry";
}

// The menu objects can be deleted along with their menu bar. The QPointers then turn null, which
// the methods using them test for.
struct OmMainWindowBase::Private
{
    QIcon largeIcon;
    QPointer<QMenuBar> menuBar;
    QPointer<QMenu> languageMenu;
    QPointer<QAction> aboutAction;
};

OmMainWindowBase::OmMainWindowBase(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
    , d(new Private)
{
}

OmMainWindowBase::~OmMainWindowBase() = default;

bool OmMainWindowBase::ignoresStoredGeometry(const QByteArray&) const
{
    return false;
}

bool OmMainWindowBase::startsMaximized() const
{
    return false;
}

bool OmMainWindowBase::handlesHelpMenu(QMenu*)
{
    return false;
}

bool OmMainWindowBase::handlesLanguageChange(const QString&)
{
    return false;
}

bool OmMainWindowBase::handlesAboutRequest(QWidget*)
{
    return false;
}

bool OmMainWindowBase::keepsMenuBarEnabled(bool) const
{
    return false;
}

bool OmMainWindowBase::quitsOnClose() const
{
    return true;
}

void OmMainWindowBase::appendStandardMenus(QMenuBar* menuBar)
{
    if (!menuBar)
        return;
    QMenu* help = menuBar->findChild<QMenu*>(QStringLiteral("menuHelp"));
    if (!help) {
        help = menuBar->addMenu(tr("&Help"));
        help->setObjectName(QStringLiteral("menuHelp"));
    }
    // Asked once the menu exists, so the derived frame has one to fill. On true no standard
    // entries are created, and there is nothing here to retranslate.
    if (handlesHelpMenu(help))
        return;
    // This menu and the About entry start without text; retranslateStandardMenus at the end
    // supplies both, so the wording is kept in one place.
    QMenu* language = help->addMenu(QString());
    language->setObjectName(QStringLiteral("menuLanguage"));
    d->languageMenu = language;
    fillLanguageMenu(language);
    help->addSeparator();
    QAction* about = help->addAction(QString());
    about->setObjectName(QStringLiteral("actionAbout"));
    about->setVisible(Shellkit::isAboutIcnShow());
    // An explicit role spares Qt from guessing it from the text, which changes with the language.
    about->setMenuRole(QAction::AboutRole);
    d->aboutAction = about;
    connect(about, &QAction::triggered, this, [this] {
        if (!handlesAboutRequest(this))
            showAbout();
    });
    retranslateStandardMenus();
}

void OmMainWindowBase::retranslateStandardMenus()
{
    // Null until appendStandardMenus has run, and a language change can arrive before that.
    if (d->languageMenu)
        d->languageMenu->setTitle(tr("&Language"));
    if (d->aboutAction)
        d->aboutAction->setText(tr("&About %1").arg(OmProductInfo::instance()->productName()));
}

void OmMainWindowBase::fillLanguageMenu(QMenu* menu)
{
    OmResourceMgr* res = OmResourceMgr::instance();
    // English is offered even when no .qm file is found, and the contains test below keeps a
    // "transcoder_en.qm" from listing it twice.
    QStringList codes { QStringLiteral("en") };
    const QStringList files = QDir(res->languageDir())
                                  .entryList({ QStringLiteral("transcoder_*.qm") }, QDir::Files,
                                             QDir::Name);
    for (const QString& file : files) {
        // The prefix has 11 characters, so "transcoder_pt_BR.qm" gives "pt_BR". A bare
        // "transcoder_.qm" gives an empty code and is skipped.
        const QString code = QFileInfo(file).completeBaseName().mid(int(qstrlen("transcoder_")));
        if (!code.isEmpty() && !codes.contains(code))
            codes.append(code);
    }
    // An action group is exclusive by default, so picking one language unchecks the previous one.
    auto* group = new QActionGroup(menu);
    const QString current = res->currentLanguage();
    for (const QString& code : codes) {
        // Each language under its own name, so a user lost in a foreign one finds theirs.
        QString name = QLocale(code).nativeLanguageName();
        if (name.isEmpty())
            name = res->longLanguage(code);
        QAction* action = menu->addAction(name.isEmpty() ? code : name);
        action->setCheckable(true);
        // An empty current language counts as English, so the menu does not open without a check
        // mark in that case.
        action->setChecked(code == current || (current.isEmpty() && code == QLatin1String("en")));
        action->setData(code);
        group->addAction(action);
        // The code is captured by value, because the list it comes from is gone by the time the
        // user picks an entry.
        connect(action, &QAction::triggered, this, [this, code] {
            if (handlesLanguageChange(code))
                return;
            OmResourceMgr::instance()->setCurrentLanguage(code);
            OmSettings::instance()->setCurrentLanguage(code);
        });
    }
}

void OmMainWindowBase::showAbout()
{
    const OmProductInfo* info = OmProductInfo::instance();
    // The two-argument arg fills both markers in one pass, so a "%2" inside the product name would
    // not be replaced.
    QString text = QStringLiteral("%1 %2").arg(info->productName(), info->productVersion());
    if (!info->companyName().isEmpty())
        text += QLatin1Char('\n') + QStringLiteral("\u00A9 %1 %2").arg(info->foundingYear(), info->companyName()).trimmed();
    OmMessageBox::information(this, info->productName(), text, QMessageBox::Ok, QMessageBox::Ok);
}

void OmMainWindowBase::postCreateDerivedMainWindow(bool skinned, bool flat, QMenuBar* menuBar)
{
    // Remembered before the early returns, since setMainWindowInteractionEnabled needs it for
    // windows without a skin too.
    d->menuBar = menuBar;
    setAttribute(Qt::WA_QuitOnClose, quitsOnClose());
    if (flat)
        Shellkit::customStyleNoEtchWin8(centralWidget());
    if (!skinned)
        return;
    const QString folder = OmResourceMgr::instance()->currentSkinDir();
    const QString path = folder + QStringLiteral("/mainwindow.qss");
    // Without a folder the path would be "/mainwindow.qss" at the file system's root, so existence
    // alone is not enough.
    if (folder.isEmpty() || !QFileInfo::exists(path))
        return;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        setStyleSheet(QString::fromUtf8(file.readAll()));
}

void OmMainWindowBase::setLargeIcon(const QIcon& icon)
{
    d->largeIcon = icon;
    setWindowIcon(icon);
}

QIcon OmMainWindowBase::largeIcon() const
{
    return d->largeIcon;
}

void OmMainWindowBase::loadDefaultWindowPos(int x, int y, bool maximized)
{
    // restoreGeometry returns false for data it cannot read, and the defaults below then apply.
    // When it succeeds, the maximized argument and startsMaximized are not consulted, since the
    // stored geometry carries its own maximised state.
    const QByteArray stored =
        OmSettings::instance()->applicationParam(QLatin1String(kGeometryKey)).toByteArray();
    // Qt moves a window stored on a screen that is gone back onto a present one.
    if (!stored.isEmpty() && !ignoresStoredGeometry(stored) && restoreGeometry(stored))
        return;
    // (0, 0) stands for no position, so it cannot ask for the top left corner, while (0, 50) is
    // used as given.
    if (x != 0 || y != 0) {
        move(x, y);
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    // Added to the present state with a bitwise or, so other state bits are kept.
    if (maximized || startsMaximized())
        setWindowState(windowState() | Qt::WindowMaximized);
}

void OmMainWindowBase::saveWindowPos()
{
    OmSettings::instance()->setApplicationParam(QLatin1String(kGeometryKey), saveGeometry());
}

void OmMainWindowBase::setMainWindowInteractionEnabled(bool enabled)
{
    if (QWidget* central = centralWidget())
        central->setEnabled(enabled);
    // menuWidget() is used because QMainWindow::menuBar() would create an empty bar when there is
    // none.
    QWidget* bar = d->menuBar ? d->menuBar.data() : menuWidget();
    // The hook is asked only when the window is being locked; on enabling, the bar is enabled
    // without it.
    if (bar)
        bar->setEnabled(enabled || keepsMenuBarEnabled(enabled));
}

void OmMainWindowBase::changeEvent(QEvent* event)
{
    // Qt sends this event when a translator is installed or removed, so the standard entries
    // change while the window is open.
    if (event->type() == QEvent::LanguageChange)
        retranslateStandardMenus();
    QMainWindow::changeEvent(event);
}

void OmMainWindowBase::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The geometry leaves out the window frame. A window named "main" of 800x600 at (100, 50)
    // writes "main 800x600+100+50", and showing it again writes another line.
    const QRect g = geometry();
    OmTrace::write(QStringLiteral("shown"), QStringLiteral("%1 %2x%3+%4+%5")
                                                .arg(objectName())
                                                .arg(g.width())
                                                .arg(g.height())
                                                .arg(g.x())
                                                .arg(g.y()));
}
