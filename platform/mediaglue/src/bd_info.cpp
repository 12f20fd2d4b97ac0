#include "bd_info.h"

#include "avlog.h"
#include "discguard.h"

#include <QFile>

#include <libbluray/bluray.h>
#include <libbluray/clpi_data.h>

#include <map>
#include <string>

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
    std::map<bluray*, std::pair<int, QString>> leased; // disc -> generation it was opened in, its key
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
    const DiscGuard::Result vetted = DiscGuard::vet(root, DiscKind::BluRay);
    if (!vetted.ok) {
        logLine(AV_LOG_ERROR, "%s: Blu-ray not opened: %s", qUtf8Printable(root), qUtf8Printable(vetted.why));
        return nullptr;
    }
    // A disc kept is for the same files only.
    const QString key = cleanRoot(root) + QLatin1Char('\n') + QString::fromUtf8(vetted.fingerprint);
    Pool& p = pool();
    {
        std::lock_guard<std::mutex> guard(p.lock);
        const auto it = p.idle.find(key);
        if (it != p.idle.end()) {
            bluray* disc = it->second;
            p.idle.erase(it);
            p.leased[disc] = { p.generation, key };
            return disc;
        }
    }
    bluray* disc = openBluRay(root);
    if (!disc)
        return nullptr;
    const BLURAY_DISC_INFO* info = bd_get_disc_info(disc);
    if (!info || !info->bluray_detected) {
        bd_close(disc);
        return nullptr;
    }
    if ((info->aacs_detected && !info->aacs_handled) || (info->bdplus_detected && !info->bdplus_handled))
        logLine(AV_LOG_WARNING, "%s: encrypted disc; its streams cannot be read", qUtf8Printable(root));
    std::lock_guard<std::mutex> guard(p.lock);
    p.leased[disc] = { p.generation, key };
    return disc;
}

void BdDiscs::giveBack(const QString&, bluray* disc)
{
    if (!disc)
        return;
    Pool& p = pool();
    {
        std::lock_guard<std::mutex> guard(p.lock);
        const auto it = p.leased.find(disc);
        const bool current = it != p.leased.end() && it->second.first == p.generation;
        const QString key = it != p.leased.end() ? it->second.second : QString();
        if (it != p.leased.end())
            p.leased.erase(it);
        if (p.enabled && current) {
            p.idle.emplace(key, disc);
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

bluray* openBluRay(const QString& root)
{
    installLogRouting();
    bluray* disc = bd_init();
    if (!disc)
        return nullptr;
    // An empty Java home ends the search for a JVM before it starts.
    bd_set_player_setting_str(disc, BLURAY_PLAYER_JAVA_HOME, "/nonexistent/no-java");
    bd_set_player_setting(disc, BLURAY_PLAYER_SETTING_PERSISTENT_STORAGE, 0);
    if (!bd_open_disc(disc, QFile::encodeName(cleanDiscRoot(root)).constData(), nullptr)) {
        bd_close(disc);
        return nullptr;
    }
    return disc;
}

double playlistSeconds(const QString& root, const bd_title_info* playlist)
{
    if (!playlist)
        return -1;
    const double claimed = double(playlist->duration) / 90000.0;
    // The real length of each clip is its clip information's; a clip played
    // twice adds nothing.
    std::map<std::string, double> clips;
    for (uint32_t k = 0; k < playlist->clip_count; ++k) {
        const BLURAY_CLIP_INFO& clip = playlist->clips[k];
        const std::string id(clip.clip_id, qstrnlen(clip.clip_id, sizeof clip.clip_id));
        double seconds = clip.out_time > clip.in_time ? double(clip.out_time - clip.in_time) / 90000.0 : 0.0;
        for (const char* folder : { "BDMV", "BDAV" }) {
            const QString path = QStringLiteral("%1/%2/CLIPINF/%3.clpi")
                                     .arg(cleanDiscRoot(root), QLatin1String(folder), QString::fromLatin1(id.c_str()));
            if (!QFile::exists(path))
                continue;
            if (clpi_cl* info = bd_read_clpi(QFile::encodeName(path).constData())) {
                double held = 0;
                for (int a = 0; a < info->sequence.num_atc_seq; ++a) {
                    const CLPI_ATC_SEQ& atc = info->sequence.atc_seq[a];
                    for (int t = 0; t < atc.num_stc_seq; ++t)
                        held += double(uint32_t(atc.stc_seq[t].presentation_end_time
                                                - atc.stc_seq[t].presentation_start_time))
                                / 45000.0;
                }
                bd_free_clpi(info);
                seconds = held;
            }
            break;
        }
        clips[id] = std::max(clips[id], seconds);
    }
    double held = 0;
    for (const auto& clip : clips)
        held += clip.second;
    if (claimed > held + 1.0 || claimed > 24 * 3600.0) {
        logLine(AV_LOG_WARNING, "Blu-ray playlist %05u claims %.0f s but its %d clips hold %.0f s: left out",
                playlist->playlist, claimed, int(clips.size()), held);
        return -1;
    }
    return claimed;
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
