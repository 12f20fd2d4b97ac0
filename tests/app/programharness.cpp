/*
 * Starts the program through main_entry inside a test process and lets the test act on its main
 * window. prepare comes first: it fills a data folder with links and a new database, records it in
 * s_dataDir and writes a first product file. setProduct may then change the parameters before run,
 * which calls the test's inspect from a timer once the frame is visible. The folder and the
 * environment variables are shared by the whole process.
 */
#include "programharness.h"

#include "cataloguefixture.h"
#include "main_entry.h"
#include "modallog.h"
#include "omproductinfo.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QtDebug>

// Empty until prepare sets it; setProduct builds its file path from it.
QString ProgramHarness::s_dataDir;

QMap<QString, QString> ProgramHarness::defaultParams()
{
    QMap<QString, QString> p;
    const QStringList pairs = {
        "zenithProduct=1", "enableVideoInput=1", "enableDVDInput=1", "enableBDInput=1",
        "isOnlyAudioOutput=0", "notEnableEdit=0", "ProfileChangeDisabled=0", "input_set_id=1",
        "profile_set_id=1", "profile_group_id=3", "profile_item_id=1", "switchVideoShowMode=1",
        "defaultVideoShowMode=2", "showCUDAControls=0", "showATIControls=0",
        "showConversionDoneControls=1", "showCPUAccelControls=1", "DVDLoadingModeType=1",
        "isShowDVDLodeModeDlg=1", "ProcessorsCount=", "gettingStartedBorder=", "isAboutIconShow=",
        "QueryUrlPrefix=", "PreviewUrl=", "previewPostUrl=", "previewPostUrlEx="
    };
    for (const QString& pair : pairs) {
        // Split at the first '=', so a value may hold more of them; "PreviewUrl=" gives that key
        // an empty value.
        const int eq = pair.indexOf('=');
        p.insert(pair.left(eq), pair.mid(eq + 1));
    }
    return p;
}

QMap<QString, QString> ProgramHarness::paramsWith(const QStringList& pairs)
{
    QMap<QString, QString> params = defaultParams();
    for (const QString& pair : pairs) {
        const int eq = pair.indexOf(QLatin1Char('='));
        // insert replaces a default of the same key, so "profile_item_id=2" overrides the 1; for a
        // key given twice the last one wins.
        params.insert(pair.left(eq), pair.mid(eq + 1));
    }
    return params;
}

QString ProgramHarness::dataDir()
{
    return s_dataDir;
}

bool ProgramHarness::prepare(const QString& dir)
{
    // The build's own data folder, as the test environment names it.
    const QString built = qEnvironmentVariable("TRANSCODER_DATA_DIR");
    if (built.isEmpty() || !QDir(built).exists()) {
        qWarning("TRANSCODER_DATA_DIR does not name the build's data folder");
        return false;
    }
    if (!QDir().mkpath(dir))
        return false;
    for (const char* part : { "resources", "skins", "translations", "presets", "profileicons" }) {
        const QString target = built + '/' + QLatin1String(part);
        // A part the build does not have is skipped. QFile::link does not overwrite, so dir must
        // not already hold these names.
        if (QFileInfo::exists(target) && !QFile::link(target, dir + '/' + QLatin1String(part))) {
            qWarning("Cannot link %s", part);
            return false;
        }
    }
    if (!CatalogueFixture::createDatabase(dir + "/profile.db", CatalogueFixture::standardCatalogue()))
        return false;
    // Must be set before setProduct below, which writes into this folder.
    s_dataDir = dir;
    // From here on the variable names the test's folder, so a later prepare in the same process
    // would take its parts from there.
    qputenv("TRANSCODER_DATA_DIR", QFile::encodeName(dir));
    return setProduct(defaultParams());
}

bool ProgramHarness::setProduct(const QMap<QString, QString>& params)
{
    // A new file each time: a rewrite of the same size within a second looks
    // unchanged to QSettings, which would go on answering the old values.
    static int generation = 0;
    const QString path = s_dataDir + QStringLiteral("/product-%1.ini").arg(++generation);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray text = "[Product]\nName=Transcoder\nVersion=0.1.0\nID=transcoder-linux\n"
                      "Company=Transcoder developers\nFoundingYear=2024\nDefaultLanguage=en\n"
                      "DefaultSkin=default\n[Params]\n";
    // Keys and values are written raw, without quoting, so a line break in a value would start a
    // new line of the file.
    for (auto it = params.begin(); it != params.end(); ++it)
        text += it.key().toUtf8() + '=' + it.value().toUtf8() + '\n';
    if (file.write(text) != text.size())
        return false;
    // Closing flushes the buffered text, and the variable must name the new file before reload()
    // looks for it.
    file.close();
    qputenv("TRANSCODER_PRODUCT_FILE", QFile::encodeName(path));
    return OmProductInfo::instance()->reload();
}

int ProgramHarness::run(const std::function<void(QWidget* frame)>& inspect, bool* windowShown)
{
    bool shown = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Only from inside the program's event loop, as a user's action would come.
        if (QThread::currentThread()->loopLevel() == 0)
            return;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() != QLatin1String("MainWindowBase") || !w->isVisible())
                continue;
            // Stopped before inspect, which may spin the event loop itself; another tick would
            // find the same frame and call inspect again.
            poll.stop();
            shown = true;
            // Turns null if the frame is deleted during inspect, so the check below does not touch
            // a dead widget.
            QPointer<QWidget> frame(w);
            inspect(w);
            if (frame && frame->isVisible())
                frame->close();
            return;
        }
    });
    poll.start();
    // Never hang the suite: a program that does not come up or does not go
    // away ends with its own exit code.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        qWarning("The program did not finish in time");
        QCoreApplication::exit(99);
    });
    // One minute covers start, inspect and shutdown together; the timer is not restarted when the
    // window shows.
    watchdog.start(60000);

    // Writable and null-terminated, as main's arguments are; static storage keeps them valid after
    // run returns.
    static char name[] = "transcoder";
    static char* argv[] = { name, nullptr };
    const int code = main_entry(1, argv);
    // False here also means that inspect was never called.
    if (windowShown)
        *windowShown = shown;
    return code;
}

QStringList ProgramHarness::traceLines(const QString& traceFile)
{
    QFile file(traceFile);
    // A file that cannot be opened gives an empty list, just as an empty file does.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

bool ProgramHarness::spinUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    // done is asked before the first wait, so a condition that already holds costs no time. qWait
    // processes events, which lets the awaited work go on.
    while (!done() && t.elapsed() < ms)
        QTest::qWait(5);
    // Asked once more, so a condition that came true during the last wait still counts. done must
    // therefore bear being called again after it has held.
    return done();
}

std::function<void(QDialog*)> ProgramHarness::runUntilClosed()
{
    return modallog::runUntilClosed();
}
