/*
 * Gives each distinct path a number and hands the path back for it; intern and path share one
 * process-wide registry and both hold its lock while they use it, so threads can call them at the
 * same time.
 */
#include "mgwatermarkpaths.h"

#include <QHash>

#include <mutex>
#include <vector>

namespace {
struct Registry
{
    std::mutex lock;
    std::vector<QByteArray> paths;
    QHash<QByteArray, std::uint32_t> handles;
};

Registry& registry()
{
    static Registry r;
    return r;
}
}

std::uint32_t MgWatermarkPaths::intern(const QByteArray& utf8Path)
{
    if (utf8Path.isEmpty())
        return 0;
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    const auto it = r.handles.constFind(utf8Path);
    if (it != r.handles.constEnd())
        return it.value();
    r.paths.push_back(utf8Path);
    // Taken after the push, so the first path gets 1 and sits at index 0, where path() looks for
    // it.
    const auto handle = std::uint32_t(r.paths.size());
    r.handles.insert(utf8Path, handle);
    return handle;
}

QByteArray MgWatermarkPaths::path(std::uint32_t handle)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    if (handle == 0 || handle > r.paths.size())
        return QByteArray();
    return r.paths[handle - 1];
}
