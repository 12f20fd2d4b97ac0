#pragma once

#include <QString>

#include <cstdint>

struct bluray;
struct bd_title_info;

namespace mg {

// Opened Blu-ray discs. bd_open is the slow step on a real disc, so while the
// cache is on, a disc given back is kept for the next user of the same root.
// A disc is used by one user at a time.
class BdDiscs
{
public:
    // An opened disc with "BluRay detected", or null.
    static bluray* lease(const QString& root);
    static void giveBack(const QString& root, bluray* disc);
    static void setCacheEnabled(bool enabled);
    // Closes every kept disc; discs out on lease are closed when given back.
    static void reset();
};

// bd_open without Java: looking for the disc's Java menus would load a JVM
// into the process, and neither loading nor converting uses them.
bluray* openBluRay(const QString& root);

// A playlist's length in seconds when it holds together: no longer than the
// distinct clips it plays and no longer than a day; -1, with a log line,
// for the lengths damaged or doctored discs claim.
double playlistSeconds(const QString& root, const bd_title_info* playlist);

// Whether every clip of the selected playlist has a seek map: libbluray's
// seeking reads it, and crashes on clips that have none.
bool playlistSeekable(bluray* disc, const bd_title_info* playlist);

// "ac3", "h264", ... for a Blu-ray stream coding type; "" when unknown.
const char* bdCodecName(int codingType);
bool isBdVideo(int codingType);
bool isBdAudio(int codingType);
bool isBdSubtitle(int codingType);

} // namespace mg
