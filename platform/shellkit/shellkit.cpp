#include "shellkit.h"

#include <QApplication>
#include <QFrame>
#include <QNetworkAccessManager>
#include <QPointer>

namespace {

struct ShellState
{
    // QApplication keeps a reference to argc, so it lives here, not on a stack.
    int argc = 0;
    QApplication* ownApp = nullptr;
    bool initialized = false;
    bool aboutIconShown = true;
    bool popUrlStart = false;
    bool updateCheckPasses = true;
    QPointer<QNetworkAccessManager> network;
};

ShellState& shell()
{
    static ShellState s;
    return s;
}

} // namespace

void Shellkit::init(int, int argc, char** argv)
{
    ShellState& s = shell();
    if (!QCoreApplication::instance()) {
        s.argc = argc;
        s.ownApp = new QApplication(s.argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("transcoder"));
    QGuiApplication::setDesktopFileName(QStringLiteral("transcoder"));
    s.initialized = true;
}

void Shellkit::uninit()
{
    // Windows are destroyed after this, so nothing they use goes here: the
    // application, the settings and the network manager stay until
    // releaseApplication or the end of the process.
    shell().initialized = false;
}

void Shellkit::releaseApplication()
{
    ShellState& s = shell();
    if (s.ownApp) {
        delete s.network.data();
        delete s.ownApp;
        s.ownApp = nullptr;
    }
}

bool Shellkit::isInitialized()
{
    return shell().initialized;
}

bool Shellkit::isAppUsedToPopUrl()
{
    return shell().popUrlStart;
}

bool Shellkit::forceUpdatedCheck()
{
    return shell().updateCheckPasses;
}

void Shellkit::setAppUsedToPopUrl(bool popUrl)
{
    shell().popUrlStart = popUrl;
}

void Shellkit::setForceUpdatedCheckResult(bool passes)
{
    shell().updateCheckPasses = passes;
}

void Shellkit::startService(bool, bool)
{
}

QNetworkAccessManager* Shellkit::networkAccessManager()
{
    ShellState& s = shell();
    QCoreApplication* app = QCoreApplication::instance();
    if (!s.network && app)
        s.network = new QNetworkAccessManager(app);
    return s.network.data();
}

void Shellkit::customStyleNoEtchWin8(QWidget* widget)
{
    if (!widget)
        return;
    if (auto* frame = qobject_cast<QFrame*>(widget))
        frame->setFrameShape(QFrame::NoFrame);
    widget->setProperty("flatLook", true);
}

void Shellkit::setAboutIcnShow(bool show)
{
    shell().aboutIconShown = show;
}

bool Shellkit::isAboutIcnShow()
{
    return shell().aboutIconShown;
}
