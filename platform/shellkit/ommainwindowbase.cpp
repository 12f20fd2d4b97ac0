#include "ommainwindowbase.h"

#include "ommessagebox.h"
#include "omproductinfo.h"
#include "omresourcemgr.h"
#include "omsettings.h"
#include "shellkit.h"

#include <QActionGroup>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>

namespace {
const char kGeometryKey[] = "MainWindow/Geometry";
}

struct OmMainWindowBase::Private
{
    QIcon largeIcon;
    QPointer<QMenuBar> menuBar;
};

OmMainWindowBase::OmMainWindowBase(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
    , d(new Private)
{
}

OmMainWindowBase::~OmMainWindowBase()
{
    delete d;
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
    QMenu* language = help->addMenu(tr("Language"));
    language->setObjectName(QStringLiteral("menuLanguage"));
    fillLanguageMenu(language);
    help->addSeparator();
    QAction* about = help->addAction(tr("About %1").arg(OmProductInfo::instance()->productName()));
    about->setObjectName(QStringLiteral("actionAbout"));
    about->setVisible(Shellkit::isAboutIcnShow());
    connect(about, &QAction::triggered, this, &OmMainWindowBase::showAbout);
}

void OmMainWindowBase::fillLanguageMenu(QMenu* menu)
{
    OmResourceMgr* res = OmResourceMgr::instance();
    QStringList codes{ QStringLiteral("en") };
    const QStringList files = QDir(res->languageDir())
                                  .entryList({ QStringLiteral("transcoder_*.qm") }, QDir::Files,
                                             QDir::Name);
    for (const QString& file : files) {
        const QString code = QFileInfo(file).completeBaseName().mid(int(qstrlen("transcoder_")));
        if (!code.isEmpty() && !codes.contains(code))
            codes.append(code);
    }
    auto* group = new QActionGroup(menu);
    const QString current = res->currentLanguage();
    for (const QString& code : codes) {
        QString name = QLocale(code).nativeLanguageName();
        if (name.isEmpty())
            name = res->longLanguage(code);
        QAction* action = menu->addAction(name.isEmpty() ? code : name);
        action->setCheckable(true);
        action->setChecked(code == current);
        action->setData(code);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [code] {
            OmResourceMgr::instance()->setCurrentLanguage(code);
            OmSettings::instance()->setCurrentLanguage(code);
        });
    }
}

void OmMainWindowBase::showAbout()
{
    const OmProductInfo* info = OmProductInfo::instance();
    OmMessageBox::information(this, info->productName(),
                              QStringLiteral("%1 %2").arg(info->productName(), info->productVersion()),
                              QMessageBox::Ok, QMessageBox::Ok);
}

void OmMainWindowBase::postCreateDerivedMainWindow(bool skinned, bool flat, QMenuBar* menuBar)
{
    d->menuBar = menuBar;
    if (flat)
        Shellkit::customStyleNoEtchWin8(centralWidget());
    if (!skinned)
        return;
    const QString folder = OmResourceMgr::instance()->currentSkinDir();
    const QString path = folder + QStringLiteral("/mainwindow.qss");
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
    const QByteArray stored =
        OmSettings::instance()->applicationParam(QLatin1String(kGeometryKey)).toByteArray();
    if (!stored.isEmpty() && restoreGeometry(stored))
        return;
    if (x != 0 || y != 0) {
        move(x, y);
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    if (maximized)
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
    QWidget* bar = d->menuBar ? d->menuBar.data() : menuWidget();
    if (bar)
        bar->setEnabled(enabled);
}
