#include "main_entry.h"

#include "atisupportnotifydlg.h"
#include "cxgpusupport.h"
#include "firststartsize.h"
#include "mainwindowbase.h"
#include "mgenginelibraries.h"
#include "omproductinfo.h"
#include "omresourcemgr.h"
#include "omsettings.h"
#include "omsingleinstance.h"
#include "omsplashscreen.h"
#include "omterminationwatcher.h"
#include "omtrace.h"
#include "omwebaddress.h"
#include "shellkit.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QScreen>

namespace {

// The folder of the running program, before any application object exists.
QString applicationFolder()
{
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
}

// Splash texts, translated in their own context and safe inside rich text.
QString mainText(const char* text)
{
    return QCoreApplication::translate("Transcoder_Main", text).toHtmlEscaped();
}

void showSplashMessage(OmSplashScreen* splash, const char* text)
{
    splash->showMessage(QStringLiteral("<font color = %1>%2</font>")
                            .arg(splash->messageColor().name(), mainText(text)));
}

void showRightsAndVersion(OmSplashScreen* splash, const OmProductInfo* info)
{
    // The sign in a family every installation has, whatever the skin's font.
    splash->showRights(
        QStringLiteral("<font color = %1>%2 <span style=\"font-family:'DejaVu Sans'\">&#169;</span> %3 %4</font>")
            .arg(splash->rightsColor().name(),
                 mainText(QT_TRANSLATE_NOOP("Transcoder_Main", "Copyright")),
                 info->foundingYear().toHtmlEscaped(), info->companyName().toHtmlEscaped()));
    splash->showVersion(QStringLiteral("<b><font color = %1>%2 %3</font>")
                            .arg(splash->versionColor().name(),
                                 mainText(QT_TRANSLATE_NOOP("Transcoder_Main", "Version:")),
                                 info->productVersion().toHtmlEscaped()));
}

void openPageOf(const char* parameter)
{
    const QString address = OmProductInfo::instance()->extendParam(QLatin1String(parameter)).trimmed();
    if (!address.isEmpty())
        OmWebAddress::open(address);
}

void leaveEarly()
{
    OmSingleInstance::release();
    Shellkit::uninit();
    Shellkit::releaseApplication();
}

} // namespace

int main_entry(int argc, char** argv)
{
    // The engine's DVD reader is told where a disc-access library would lie;
    // nothing here loads a library from that path.
    qputenv("DVDREAD_DVDCSS",
            QFile::encodeName(applicationFolder() + QStringLiteral("/libdiscaid.so")));

    Shellkit::init(0, argc, argv);
    if (Shellkit::isAppUsedToPopUrl())
        return 0;

    OmSingleInstance* guard = OmSingleInstance::instance();
    if (!guard->isAppRunnabled()) {
        leaveEarly();
        return 0;
    }

    const OmProductInfo* info = OmProductInfo::instance();
    OmResourceMgr* res = OmResourceMgr::instance();
    OmSettings* settings = OmSettings::instance();

    const QString aboutIcon = info->extendParam(QStringLiteral("isAboutIconShow"));
    if (!aboutIcon.isEmpty() && aboutIcon.toInt() == 0)
        Shellkit::setAboutIcnShow(false);

    QApplication::setWindowIcon(QIcon(res->appIconPath()));

    const QString language = settings->currentLanguage(info->defaultLanguage());
    res->setCurrentLanguage(language);

    if (!Shellkit::forceUpdatedCheck()) {
        leaveEarly();
        return 0;
    }

    auto* splash = new OmSplashScreen;
    splash->setBackgroundImage(res->splashImagePath(language));
    splash->show();

    showSplashMessage(splash, QT_TRANSLATE_NOOP("Transcoder_Main", "Loading language..."));
    QCoreApplication::processEvents();

    showRightsAndVersion(splash, info);

    showSplashMessage(splash, QT_TRANSLATE_NOOP("Transcoder_Main", "Shellkit initializing..."));
    QCoreApplication::processEvents();

    showSplashMessage(splash, QT_TRANSLATE_NOOP("Transcoder_Main", "Loading skin..."));
    res->setCurrentSkin(settings->currentSkin(info->defaultSkin()));
    QCoreApplication::processEvents();

    showSplashMessage(splash, QT_TRANSLATE_NOOP("Transcoder_Main", "Preparing main window..."));

    Shellkit::startService(true, false);

    auto* frame = new MainWindowBase(nullptr);
    // A signal to end the program closes the window like the user would.
    QObject::connect(OmTerminationWatcher::instance(), &OmTerminationWatcher::terminationRequested,
                     frame, [frame] { frame->close(); });
    frame->setLargeIcon(QIcon(res->appLargeIconPath()));
    // Sized to its contents and the screen first: restoring afterwards keeps the stored size.
    frame->adjustSize();
    if (QScreen* screen = frame->screen())
        frame->resize(firstStartSize(frame->minimumSizeHint(), screen->availableGeometry()));
    frame->loadDefaultWindowPos(0, 0, false);
    frame->show();
    // The media libraries load while the window is already there; the first
    // use of the engine waits for them.
    MgEngineLibraries::loadInBackground();

    guard->setTopLevelWidget(frame);
    splash->finish(frame);

    openPageOf("previewPostUrl");
    QCoreApplication::processEvents();

    if (CxGpuSupport::isAtiNoticeDue()) {
        ATISupportNotifyDlg notice(frame);
        notice.setWindowTitle(info->productName());
        notice.exec();
    }

    // A window closed already while the events above were handled would
    // leave the loop below waiting with nothing on screen.
    const int exitCode = frame->isVisible() ? QCoreApplication::exec() : 0;

    frame->saveWindowPos();
    openPageOf("previewPostUrlEx");
    OmSingleInstance::release();
    Shellkit::uninit();
    OmTerminationWatcher::release();
    delete frame;
    delete splash;
    OmTrace::write(QStringLiteral("exit"), QString::number(exitCode));
    Shellkit::releaseApplication();
    return exitCode;
}
