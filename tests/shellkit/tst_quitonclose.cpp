// While a conversion runs the main window is hidden and a dialog is the only
// window on screen. Closing the shell's dialogs, boxes or splash must not
// count as the last window closing, or the whole program ends; closing the
// main frame must.
#include "omdialogbase.h"
#include "ommainwindowbase.h"
#include "ommessagebox.h"
#include "ommodalscript.h"
#include "omsplashscreen.h"
#include "testhome.h"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// A second frame of the program, which may close without ending it.
class SecondaryFrame : public OmMainWindowBase
{
protected:
    bool quitsOnClose() const override { return false; }
};

const int kStillRunning = 42;

// Runs the scene inside the event loop, as the program would; 0 when the
// program ended by itself, kStillRunning when it outlived the scene.
int runInEventLoop(const std::function<void()>& scene)
{
    QTimer start;
    start.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, scene);
    QTimer stop;
    stop.setSingleShot(true);
    QObject::connect(&stop, &QTimer::timeout, [] { QCoreApplication::exit(kStillRunning); });
    start.start(0);
    stop.start(400);
    return QCoreApplication::exec();
}

void closeActiveModalSoon()
{
    QTimer::singleShot(50, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
}

} // namespace

class TstQuitOnClose : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void closing_data();
    void closing();

private:
    TestHome m_home;
};

void TstQuitOnClose::initTestCase()
{
    QVERIFY(m_home.isValid());
    // Real boxes: the scripted ones never show a window at all.
    OmModalScript::setEnabled(false);
}

void TstQuitOnClose::closing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("endsProgram");
    QTest::newRow("plain Qt dialog") << "plain" << true;
    QTest::newRow("shell dialog") << "dialog" << false;
    QTest::newRow("shell dialog run modally") << "modal" << false;
    QTest::newRow("message box") << "box" << false;
    QTest::newRow("splash screen") << "splash" << false;
    QTest::newRow("main frame") << "frame" << true;
    QTest::newRow("secondary frame") << "secondary" << false;
}

void TstQuitOnClose::closing()
{
    QFETCH(QString, kind);
    QFETCH(bool, endsProgram);

    // The program's main window, hidden as during a conversion.
    QMainWindow mainWindow;
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    mainWindow.hide();

    QDialog plain;
    OmDialogBase dialog;
    OmSplashScreen splash;
    OmMainWindowBase frame;
    SecondaryFrame secondary;
    frame.postCreateDerivedMainWindow(false, false, nullptr);
    secondary.postCreateDerivedMainWindow(false, false, nullptr);
    dialog.postCreateDerivedDialog(false, false, nullptr);

    const int result = runInEventLoop([&] {
        if (kind == "plain") {
            plain.show();
            plain.close();
        } else if (kind == "dialog") {
            dialog.show();
            dialog.close();
        } else if (kind == "modal") {
            closeActiveModalSoon();
            dialog.exec();
        } else if (kind == "box") {
            closeActiveModalSoon();
            OmMessageBox::information(nullptr, "Conversion", "Done.", QMessageBox::Ok, QMessageBox::Ok);
        } else if (kind == "splash") {
            splash.show();
            splash.close();
        } else if (kind == "frame") {
            frame.show();
            frame.close();
        } else if (kind == "secondary") {
            secondary.show();
            secondary.close();
        }
    });
    QCOMPARE(result != kStillRunning, endsProgram);
}

QTEST_MAIN(TstQuitOnClose)
#include "tst_quitonclose.moc"
