/*
 * Reads and writes the program's preferences through two small helpers over OmSettings, and turns
 * a stored processor mask into real thread affinity. The mask does not hold kernel CPU numbers:
 * its bits are positions in the list returned by startupCpus, which is captured once and then
 * serves as the reference for applying, restoring and counting. That list has to be taken before
 * affinity is narrowed, which applyCpuAffinity ensures by asking for it first. The DVD functions
 * combine a stored mode with a product parameter and may write a corrected mode back.
 */
#include "appsettings.h"

#include "omproductinfo.h"
#include "omsettings.h"
#include "omsettingkeys.h"

#include <QDir>
#include <QVariant>
#include <QVector>

#include <sched.h>
#include <unistd.h>

#include <algorithm>

namespace {

QVariant param(const char* key, const QVariant& def)
{
    return OmSettings::instance()->applicationParam(QLatin1String(key), def);
}

void setParam(const char* key, const QVariant& value)
{
    OmSettings::instance()->setApplicationParam(QLatin1String(key), value);
}

using CpuList = QVector<int>;

// The result is in ascending CPU order, so two lists can be compared with == and a position in the
// list keeps its meaning.
CpuList cpusOf(const cpu_set_t& set)
{
    CpuList cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set))
            cpus.append(cpu);
    return cpus;
}

// A tid of 0 means the calling thread. The set is cleared first, so it is empty when the call
// fails.
bool threadAffinity(pid_t tid, cpu_set_t& set)
{
    CPU_ZERO(&set);
    return sched_getaffinity(tid, sizeof(set), &set) == 0;
}

// The processors the process was started on (taskset, cgroups), read once.
const CpuList& startupCpus()
{
    static const CpuList cpus = [] {
        cpu_set_t set;
        CpuList list;
        if (threadAffinity(0, set))
            list = cpusOf(set);
        // Without a readable affinity the list becomes 0 to n-1. sysconf may return -1, and the
        // max keeps at least CPU 0, so the list is never empty.
        if (list.isEmpty()) {
            const long n = sysconf(_SC_NPROCESSORS_ONLN);
            for (int i = 0; i < std::max(1L, n); ++i)
                list.append(i);
        }
        return list;
    }();
    return cpus;
}

void setAllThreads(const CpuList& cpus)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu : cpus)
        CPU_SET(cpu, &set);
    // Each entry name is a thread id. A thread that ends after the listing just makes its own call
    // fail, and that result is ignored.
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (tasks.isEmpty()) {
        sched_setaffinity(0, sizeof(set), &set);
        return;
    }
    for (const QString& task : tasks)
        sched_setaffinity(pid_t(task.toInt()), sizeof(set), &set);
}

// Looks at the calling thread alone and takes it to stand for the process. On failure it reports
// the start-up set, so restoreCpuAffinity then finds nothing to do.
CpuList currentCpus()
{
    cpu_set_t set;
    if (!threadAffinity(0, set))
        return startupCpus();
    return cpusOf(set);
}

}

namespace AppSettings {

bool isShutDownAfterConvert()
{
    return param(OmSettingKeys::DoneAction, QStringLiteral("No Action")).toString() == QLatin1String("Shut Down");
}

bool dvdShowModeSel()
{
    return param(OmSettingKeys::DvdShowModeSel, true).toBool();
}

int dvdLoadingMode()
{
    return param(OmSettingKeys::DvdLoadingMode, 1).toInt();
}

int dvdModeType()
{
    // A missing or non-numeric parameter converts to 0 and so ends up as type 1.
    const int type = OmProductInfo::instance()->extendParam(QStringLiteral("DVDLoadingModeType"), QString()).toInt();
    return type == 0 ? 1 : type;
}

int allowedDvdLoadingMode()
{
    const int type = dvdModeType();
    // The invalid default keeps "nothing stored" apart from a stored 1. With type 2, a stored 1
    // stays 1, but nothing stored gives 3, which is then written back. A stored 2 also becomes 3.
    const QVariant stored = param(OmSettingKeys::DvdLoadingMode, QVariant());
    // Nothing stored reads as the store's default, 1.
    const int mode = stored.isValid() ? stored.toInt() : 1;
    int allowed = mode;
    switch (type) {
    case 1:
        allowed = mode == 1 ? 1 : 2;
        break;
    case 2:
        allowed = stored.isValid() && mode == 1 ? 1 : 3;
        break;
    case 3:
        allowed = stored.isValid() && mode == 2 ? 2 : 3;
        break;
    default:
        return mode;
    }
    if (allowed != mode)
        setParam(OmSettingKeys::DvdLoadingMode, allowed);
    return allowed;
}

int processorsCount()
{
    // 0 marks the count as not yet worked out; the result is at least 1, so the work is done once.
    static int count = 0;
    if (count != 0)
        return count;
    count = int(startupCpus().size());
    const int fromProduct = OmProductInfo::instance()->extendParam(QStringLiteral("ProcessorsCount"), QString()).toInt();
    if (fromProduct > 0)
        count = fromProduct;
    return count;
}

static int defaultMask()
{
    quint32 value = 1;
    quint32 mask = 0;
    for (int i = 0; i < processorsCount(); ++i) {
        mask |= value;
        // Rotates instead of shifting, so processor 32 returns to bit 0. Four processors give 0xF;
        // 32 or more give all bits, which is -1 as an int.
        value = (value << 1) | (value >> 31);
    }
    return int(mask);
}

int cpuAffinity()
{
    return param(OmSettingKeys::CpuAffinity, defaultMask()).toInt();
}

void setCpuAffinity(int mask)
{
    setParam(OmSettingKeys::CpuAffinity, mask);
}

void applyCpuAffinity(int mask)
{
    const CpuList& startup = startupCpus();
    const auto bits = quint32(mask);
    quint32 named = 0;
    CpuList wanted;
    // With start-up CPUs {2, 3, 6}, mask 5 has bits 0 and 2 and selects CPUs 2 and 6. Here named
    // ends as 7, so mask 9 is refused because of bit 3.
    for (int k = 0; k < startup.size(); ++k) {
        const quint32 bit = 1u << (k % 32);
        named |= bit;
        if (bits & bit)
            wanted.append(startup.at(k));
    }
    // A mask naming processors the process was not given is not applied.
    if (wanted.isEmpty() || (bits & ~named) != 0)
        return;
    if (wanted == currentCpus())
        return;
    setAllThreads(wanted);
}

void restoreCpuAffinity()
{
    if (currentCpus() != startupCpus())
        setAllThreads(startupCpus());
}

int convertThreadCount()
{
    const int count = processorsCount();
    if (count <= 0)
        return 1;
    const auto mask = quint32(cpuAffinity());
    int set = 0;
    // Counts processors, not bits: with 40 processors, mask 1 covers positions 0 and 32 and gives
    // 2. The clamp turns 0 into 1 and 12 into 8.
    for (int i = 0; i < count; ++i)
        if (mask & (1u << (i % 32)))
            ++set;
    return std::clamp(set, 1, 8);
}

bool cudaEnabled() { return param(OmSettingKeys::CudaEnabled, true).toBool(); }
void setCudaEnabled(bool enabled) { setParam(OmSettingKeys::CudaEnabled, enabled); }
bool atiEnabled() { return param(OmSettingKeys::AtiEnabled, true).toBool(); }
void setAtiEnabled(bool enabled) { setParam(OmSettingKeys::AtiEnabled, enabled); }
bool atiNoticeAtStartUp() { return param(OmSettingKeys::AtiNoticeAtStartUp, true).toBool(); }
void setAtiNoticeAtStartUp(bool show) { setParam(OmSettingKeys::AtiNoticeAtStartUp, show); }

// Getter and setter each spell out the key, so the two strings must be changed together.
QString lastVideoFilePath() { return param("Edit/LastVideoFilePath", QString()).toString(); }
void setLastVideoFilePath(const QString& path) { setParam("Edit/LastVideoFilePath", path); }
QString lastVideoFolder() { return param("Edit/LastVideoFolder", QString()).toString(); }
void setLastVideoFolder(const QString& path) { setParam("Edit/LastVideoFolder", path); }
QString lastDVDFolder() { return param("Edit/LastDVDFolder", QString()).toString(); }
void setLastDVDFolder(const QString& path) { setParam("Edit/LastDVDFolder", path); }
QString lastDVDIfoPath() { return param("Edit/LastDVDIfoPath", QString()).toString(); }
void setLastDVDIfoPath(const QString& path) { setParam("Edit/LastDVDIfoPath", path); }
QString lastBDFolder() { return param("Edit/LastBDFolder", QString()).toString(); }
void setLastBDFolder(const QString& path) { setParam("Edit/LastBDFolder", path); }
void setLastBDPlaylist(const QString& path) { setParam("Edit/LastBDPlaylist", path); }

int videoViewShowMode() { return param("VideoView/showMode", -1).toInt(); }
void setVideoViewShowMode(int mode) { setParam("VideoView/showMode", mode); }

}
