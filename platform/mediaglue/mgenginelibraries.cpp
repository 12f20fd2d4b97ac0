#include "mgenginelibraries.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#if MG_ENGINE_STUBS
#include <dlfcn.h>

// Written by the build: the entry points' jump slots and the names of the
// functions they stand for.
extern "C" {
extern void* mgEngineSlots[] __attribute__((visibility("hidden")));
extern const char* const mgEngineNames[] __attribute__((visibility("hidden")));
extern const int mgEngineSymbolCount __attribute__((visibility("hidden")));
__attribute__((visibility("hidden"))) void* mgEngineResolve(int index);
}
#endif

namespace {

std::once_flag loadOnce;
std::atomic<bool> loaded { false };
std::string loadError;

#if MG_ENGINE_STUBS
// The module beside this library that depends on all the media libraries.
std::string modulePath()
{
    Dl_info self {};
    if (!dladdr(reinterpret_cast<void*>(&mgEngineResolve), &self) || !self.dli_fname)
        return std::string();
    std::string path(self.dli_fname);
    const std::size_t slash = path.rfind('/');
    path = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    return path + "/" MG_ENGINE_MODULE;
}

void loadModule()
{
    const std::string path = modulePath();
    void* module = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* reason = dlerror();
        loadError = reason ? reason : "the engine's own library was not found";
        return;
    }
    for (int i = 0; i < mgEngineSymbolCount; ++i) {
        void* function = dlsym(module, mgEngineNames[i]);
        if (!function) {
            loadError = std::string(mgEngineNames[i]) + " is missing";
            return;
        }
        __atomic_store_n(&mgEngineSlots[i], function, __ATOMIC_RELEASE);
    }
    loaded = true;
}
#else
void loadModule()
{
    loaded = true;
}
#endif

// Joined when the library goes, so that no load runs on into the exit.
struct Loader
{
    std::thread thread;
    ~Loader()
    {
        if (thread.joinable())
            thread.join();
    }
};
Loader background;
std::mutex backgroundMutex;

} // namespace

#if MG_ENGINE_STUBS
void* mgEngineResolve(int index)
{
    if (!MgEngineLibraries::load()) {
        // Nothing sensible can be returned for a function of the libraries.
        std::fprintf(stderr, "transcoder: cannot load the media libraries (%s); reinstall the program.\n",
                     loadError.c_str());
        std::abort();
    }
    return __atomic_load_n(&mgEngineSlots[index], __ATOMIC_ACQUIRE);
}
#endif

void MgEngineLibraries::loadInBackground()
{
    const std::lock_guard<std::mutex> lock(backgroundMutex);
    if (loaded || background.thread.joinable())
        return;
    background.thread = std::thread([] { load(); });
}

bool MgEngineLibraries::load()
{
    std::call_once(loadOnce, loadModule);
    return loaded;
}

bool MgEngineLibraries::isLoaded()
{
    return loaded;
}
