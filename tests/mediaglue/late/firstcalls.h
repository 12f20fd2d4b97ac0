#pragma once

#include <QFile>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

// Whether a shared library whose name holds the text is loaded.
inline bool isLibraryMapped(const char* name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

// Runs call(0..threads-1) on as many threads, released together, so that
// their first calls meet a load still running.
inline void runAtOnce(int threads, const std::function<void(int)>& call)
{
    std::atomic<bool> go { false };
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i) {
        workers.emplace_back([&go, &call, i] {
            while (!go)
                std::this_thread::yield();
            call(i);
        });
    }
    go = true;
    for (std::thread& worker : workers)
        worker.join();
}
