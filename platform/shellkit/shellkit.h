#pragma once

#include "shellkit_global.h"

class QNetworkAccessManager;
class QWidget;

// The shell's life cycle and a few shared services.
class SHELLKIT_EXPORT Shellkit
{
public:
    // Creates the QApplication when none exists (argc is kept for its life)
    // and names the application "transcoder". The first argument is unused.
    static void init(int mode, int argc, char** argv);
    // Ends the shell's services. Objects that widgets may still use (the
    // network manager and its replies, the settings) stay until the
    // application object goes.
    static void uninit();
    // Deletes the QApplication that init created, if any; call it after every
    // widget is gone.
    static void releaseApplication();
    static bool isInitialized();

    // No start of this program only opens a web address.
    static bool isAppUsedToPopUrl();
    // Updates come from the distribution, so the check always lets the program go on.
    static bool forceUpdatedCheck();
    // For tests of the start-up's early exits: what the two answer next.
    static void setAppUsedToPopUrl(bool popUrl);
    static void setForceUpdatedCheckResult(bool passes);
    static void startService(bool, bool);

    // One manager shared by the whole program; null before the application exists.
    static QNetworkAccessManager* networkAccessManager();

    // The shell's flat look: no frame, and the dynamic property "flatLook" for style sheets.
    static void customStyleNoEtchWin8(QWidget* widget);

    static void setAboutIcnShow(bool show);
    static bool isAboutIcnShow();
};
