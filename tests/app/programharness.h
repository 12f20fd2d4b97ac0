#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QWidget;

// Runs the whole program in the test's own process, as the launcher would,
// and drives it from inside its event loop. The program reads a data folder
// of the test's making: the build's pictures and skin, a small catalogue
// and a product file whose parameters each test chooses.
class ProgramHarness
{
public:
    // The product parameters of the shipped product file, with the small
    // catalogue's default profile (group 3, profile 1).
    static QMap<QString, QString> defaultParams();
    // The default parameters with some replaced, each given as "key=value".
    static QMap<QString, QString> paramsWith(const QStringList& pairs);

    // Makes the data folder at dir and points the program at it; false when
    // something could not be made (the reason is in the test log).
    static bool prepare(const QString& dir);
    // Writes the product file with these parameters and has the program read it.
    static bool setProduct(const QMap<QString, QString>& params);

    // Runs the program. Once its frame window shows, inspect runs with it;
    // then the frame is closed unless inspect closed it itself. Returns the
    // program's exit code; windowShown tells whether the frame ever showed.
    static int run(const std::function<void(QWidget* frame)>& inspect, bool* windowShown = nullptr);

    // Lets the event loop run until done holds or ms pass; done's last answer.
    static bool spinUntil(const std::function<bool()>& done, int ms = 60000);
    // A scripted dialog step that lets a dialog run until it closes itself
    // (a progress dialog), a minute at the most.
    static std::function<void(QDialog*)> runUntilClosed();

    static QString dataDir();
    static QStringList traceLines(const QString& traceFile);

private:
    static QString s_dataDir;
};
