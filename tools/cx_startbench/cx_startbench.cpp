// Starts the program, as a user would, with a user profile file of N
// profiles in a fresh home and prints how long the window took to show and
// the program's peak memory by then:
//
//   loaded        the user profiles the program read
//   start_s       from the start to the window on screen
//   peak_rss_mb   the program's peak memory at that moment
//
//   cx_startbench [--profiles N] [--few] [--empty]
//
// --empty starts without a user profile file, as a first start does.
// A file larger than the program reads (16 MB) is set aside instead; --few
// makes the profiles small enough for 56,000 of them to be read.
// Runs bin/transcoder beside itself, offscreen unless QT_QPA_PLATFORM says otherwise.
#include "cxprofile.h"
#include "cxprofileusergroup.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <csignal>

namespace {

// Every field, in the program's order and one to a line; with few, only what a
// profile needs to show, so that more of them fit in a file the program reads.
bool writeUserFile(const QString& path, int count, bool few)
{
    static const char* const allFields[][2] = {
        { "ProfileIcon", "" },
        { "ProfileIconLarge", "" },
        { "Description", "Saved by the user" },
        { "Flags", "0" },
        { "FormatExt", ".mp4" },
        { "FormatName", "mp4" },
        { "AudioFormat", "0" },
        { "A3DOutput", "0" },
        { "A3DDepth", "0" },
        { "A3DSwitchLR", "0" },
        { "VideoCodecName", "libx264" },
        { "Width", "640" },
        { "Height", "480" },
        { "KeepOriFrameRate", "0" },
        { "FrameRate", "25000" },
        { "VideoBitRate", "1000" },
        { "DisplayRatioWidth", "4" },
        { "DisplayRatioHeight", "3" },
        { "AudioCodecName", "aac" },
        { "SampleRate", "44100" },
        { "AudioBitRate", "128" },
        { "Channel", "2" },
        { "ExtraParam", "" },
        { "Resolutions", "0*0,640*480" },
        { "FrameRates", "25000$25" },
        { "VideoCodecs", "libx264$H.264" },
        { "VideoBitRates", "1000$1000" },
        { "SampleRates", "44100$44100" },
        { "Channels", "2$Stereo" },
        { "AudioCodecs", "aac$AAC" },
        { "AudioBitRates", "128$128" },
    };
    static const char* const fewFields[][2] = {
        { "FormatExt", ".mp4" },
        { "VideoCodecName", "libx264" },
        { "Width", "640" },
        { "Height", "480" },
        { "AudioCodecName", "aac" },
    };
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QTextStream out(&file);
    // One space a level: every field of 14,000 profiles stays within the
    // 16 MB the program reads (its own four spaces would not).
    const char* indent = few ? "" : " ";
    const char* line = few ? "" : "\n";
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UserProfileSet>\n";
    for (int i = 0; i < count; ++i) {
        out << indent << "<Profile>" << line << indent << indent << "<Id value=\"" << 10000 + i << "\"/>"
            << line << indent << indent << "<ProfileName value=\"Profile " << i << "\"/>" << line;
        auto write = [&](const auto& fields) {
            for (const auto& field : fields)
                out << indent << indent << '<' << field[0] << " value=\"" << field[1] << "\"/>" << line;
        };
        if (few)
            write(fewFields);
        else
            write(allFields);
        out << indent << "</Profile>\n";
    }
    out << "</UserProfileSet>\n";
    out.flush();
    return out.status() == QTextStream::Ok && file.error() == QFile::NoError;
}

// What the program's own reader takes from the file: profiles it refuses
// (an extension without its dot, say) would make the figures those of an
// empty set.
int loadedProfiles(const QString& path)
{
    CxProfileUserGroup group(3, QStringLiteral("User Defined"));
    if (!CxProfile().loadUserProfiles(&group, path, QString()))
        return -1;
    return group.itemCount();
}

double peakRssMb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption countOption(QStringLiteral("profiles"),
                                         QStringLiteral("User profiles in the file (14000)."),
                                         QStringLiteral("N"), QStringLiteral("14000"));
    parser.addOption(countOption);
    const QCommandLineOption fewOption(QStringLiteral("few"),
                                       QStringLiteral("Profiles with few fields, unindented."));
    parser.addOption(fewOption);
    const QCommandLineOption emptyOption(QStringLiteral("empty"), QStringLiteral("No user profile file."));
    parser.addOption(emptyOption);
    parser.process(app);
    const bool empty = parser.isSet(emptyOption);
    const int count = empty ? 0 : parser.value(countOption).toInt();

    QTemporaryDir home;
    const QString root = home.path();
    for (const char* name : { "config", "data/transcoder", "cache", "run", "tmp" })
        QDir(root).mkpath(QLatin1String(name));
    QFile::setPermissions(root + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString userFile = root + QStringLiteral("/data/transcoder/UserProfileSet.xml");
    if (!empty && !writeUserFile(userFile, count, parser.isSet(fewOption))) {
        qWarning("Cannot write %s", qPrintable(userFile));
        return 1;
    }
    const QString trace = root + QStringLiteral("/trace.txt");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), root);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/run"));
    env.insert(QStringLiteral("TMPDIR"), root + QStringLiteral("/tmp"));
    env.insert(QStringLiteral("TRANSCODER_TRACE_FILE"), trace);
    env.insert(QStringLiteral("TRANSCODER_SCRIPTED_MODALS"), QStringLiteral("1"));

    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/transcoder"), {});
    if (!program.waitForStarted()) {
        qWarning("Cannot start the program: %s", qPrintable(program.errorString()));
        return 1;
    }
    double seconds = -1;
    double rss = -1;

    QDeadlineTimer deadline(300000);
    while (!deadline.hasExpired() && program.state() == QProcess::Running) {
        QFile file(trace);
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains("shown: MainWindowBase")) {
            seconds = clock.elapsed() / 1000.0;
            rss = peakRssMb(program.processId());
            break;
        }
        QThread::msleep(5);
    }
    ::kill(pid_t(program.processId()), SIGKILL);
    program.waitForFinished();

    QTextStream out(stdout);
    out << "profiles      " << count << "\n";
    out << "file_mb       " << QFileInfo(userFile).size() / (1024.0 * 1024.0) << "\n";
    if (seconds < 0) {
        out << "start_s       the window did not show within 300 s\n";
        return 1;
    }
    out << "loaded        " << loadedProfiles(userFile) << "\n";
    out << "start_s       " << seconds << "\n";
    out << "peak_rss_mb   " << rss << "\n";
    return 0;
}
