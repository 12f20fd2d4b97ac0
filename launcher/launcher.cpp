// The program itself lives in the Transcoder plug-in; this launcher only finds
// it beside itself (../lib) and hands it the process's arguments.
#include <dlfcn.h>
#include <libgen.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <string>

using MainEntry = int (*)(int, char**);

static std::string executableDir()
{
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0)
        return ".";
    buf[n] = '\0';
    return dirname(buf);
}

int main(int argc, char** argv)
{
    const std::string plugin = executableDir() + "/../lib/" TRANSCODER_PLUGIN_NAME;
    void* handle = dlopen(plugin.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "transcoder: cannot load %s: %s\n", plugin.c_str(), dlerror());
        return 1;
    }
    auto entry = reinterpret_cast<MainEntry>(dlsym(handle, "main_entry"));
    if (!entry) {
        std::fprintf(stderr, "transcoder: %s has no main_entry\n", plugin.c_str());
        return 1;
    }
    // The plug-in is never unloaded: Qt's globals may still run at exit.
    return entry(argc, argv);
}
