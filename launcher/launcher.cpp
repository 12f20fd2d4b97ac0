// The program itself lives in the Transcoder plug-in; this launcher loads it
// from its own install folder (../lib beside bin/) and hands it the process's
// arguments. Only that one file is tried: no search path can slip another in.
#include <QFileInfo>
#include <QLibrary>
#include <QString>

#include <cstdio>

using MainEntry = int (*)(int, char**);

namespace {

QString installedPluginPath()
{
    // No application object exists yet, so ask the kernel where we are.
    const QFileInfo self(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    return QFileInfo(self.absolutePath() + QStringLiteral("/../lib/") + QStringLiteral(TRANSCODER_PLUGIN_NAME))
        .absoluteFilePath();
}

} // namespace

int main(int argc, char** argv)
{
    const QString path = installedPluginPath();
    if (!QFileInfo(path).isFile()) {
        std::fprintf(stderr, "transcoder: the program library %s is missing; reinstall the program.\n",
                     qPrintable(path));
        return 1;
    }
    QLibrary plugin(path);
    // Every symbol now, so a broken installation stops here with its reason.
    plugin.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!plugin.load()) {
        std::fprintf(stderr, "transcoder: cannot load the program library: %s\n",
                     qPrintable(plugin.errorString()));
        return 1;
    }
    auto entry = reinterpret_cast<MainEntry>(plugin.resolve("main_entry"));
    if (!entry) {
        std::fprintf(stderr, "transcoder: %s is not the program library (no main_entry).\n",
                     qPrintable(path));
        return 1;
    }
    // The library stays loaded: Qt's globals inside it still run at exit.
    return entry(argc, argv);
}
