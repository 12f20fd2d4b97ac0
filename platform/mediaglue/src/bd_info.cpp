#include "bd_info.h"

#include "avlog.h"

#include <QFile>

#include <libbluray/bluray.h>
#include <libbluray/clpi_data.h>

#include <map>

extern "C" {
#include <libavutil/log.h>
}
#include <mutex>

namespace mg {

namespace {

struct Pool
{
    std::mutex lock;
    bool enabled = false;
    int generation = 0;
    std::multimap<QString, bluray*> idle;
    std::map<bluray*, int> leased; // disc -> generation it was opened in
};

Pool& pool()
{
    static Pool p;
    return p;
}

QString cleanRoot(const QString& root)
{
    QString path = root;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace

bluray* BdDiscs::lease(const QString& root)
{
    installLogRouting();
    const QString key = cleanRoot(root);
    Pool& p = pool();
    {
        std::lock_guard<std::mutex> guard(p.lock);
        const auto it = p.idle.find(key);
        if (it != p.idle.end()) {
            bluray* disc = it->second;
            p.idle.erase(it);
            p.leased[disc] = p.generation;
            return disc;
        }
    }
    bluray* disc = bd_open(QFile::encodeName(key).constData(), nullptr);
    if (!disc)
        return nullptr;
    const BLURAY_DISC_INFO* info = bd_get_disc_info(disc);
    if (!info || !info->bluray_detected) {
        bd_close(disc);
        return nullptr;
    }
    if ((info->aacs_detected && !info->aacs_handled) || (info->bdplus_detected && !info->bdplus_handled))
        logLine(AV_LOG_WARNING, "%s: encrypted disc; its streams cannot be read", key.toUtf8().constData());
    std::lock_guard<std::mutex> guard(p.lock);
    p.leased[disc] = p.generation;
    return disc;
}

void BdDiscs::giveBack(const QString& root, bluray* disc)
{
    if (!disc)
        return;
    Pool& p = pool();
    {
        std::lock_guard<std::mutex> guard(p.lock);
        const auto it = p.leased.find(disc);
        const bool current = it != p.leased.end() && it->second == p.generation;
        if (it != p.leased.end())
            p.leased.erase(it);
        if (p.enabled && current) {
            p.idle.emplace(cleanRoot(root), disc);
            return;
        }
    }
    bd_close(disc);
}

void BdDiscs::setCacheEnabled(bool enabled)
{
    Pool& p = pool();
    std::lock_guard<std::mutex> guard(p.lock);
    p.enabled = enabled;
}

void BdDiscs::reset()
{
    Pool& p = pool();
    std::multimap<QString, bluray*> idle;
    {
        std::lock_guard<std::mutex> guard(p.lock);
        idle.swap(p.idle);
        ++p.generation;
    }
    for (auto& entry : idle)
        bd_close(entry.second);
}

bool playlistSeekable(bluray* disc, const bd_title_info* playlist)
{
    if (!disc || !playlist || playlist->clip_count == 0)
        return false;
    for (uint32_t i = 0; i < playlist->clip_count; ++i) {
        clpi_cl* clip = bd_get_clpi(disc, i);
        const bool mapped = clip && clip->cpi.num_stream_pid > 0;
        if (clip)
            bd_free_clpi(clip);
        if (!mapped)
            return false;
    }
    return true;
}

const char* bdCodecName(int codingType)
{
    switch (codingType) {
    case 0x01: return "mpeg1video";
    case 0x02: return "mpeg2video";
    case 0x1b: return "h264";
    case 0x20: return "h264"; // MVC
    case 0x24: return "hevc";
    case 0xea: return "vc1";
    case 0x03: return "mp1";
    case 0x04: return "mp2";
    case 0x80: return "pcm_bluray";
    case 0x81: return "ac3";
    case 0x82: return "dts";
    case 0x83: return "truehd";
    case 0x84: return "eac3";
    case 0x85: return "dts"; // DTS-HD high resolution
    case 0x86: return "dts"; // DTS-HD master audio
    case 0xa1: return "eac3"; // secondary
    case 0xa2: return "dts"; // secondary
    case 0x90: return "hdmv_pgs_subtitle";
    case 0x91: return "hdmv_ig";
    case 0x92: return "hdmv_text_subtitle";
    default: return "";
    }
}

bool isBdVideo(int codingType)
{
    return codingType == 0x01 || codingType == 0x02 || codingType == 0x1b || codingType == 0x20
           || codingType == 0x24 || codingType == 0xea;
}

bool isBdAudio(int codingType)
{
    return codingType == 0x03 || codingType == 0x04 || (codingType >= 0x80 && codingType <= 0x86)
           || codingType == 0xa1 || codingType == 0xa2;
}

bool isBdSubtitle(int codingType)
{
    return codingType == 0x90 || codingType == 0x92;
}

} // namespace mg
