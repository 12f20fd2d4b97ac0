#pragma once

#include <QList>
#include <QModelIndex>

class CxProfileItem;
class CxProfileModel;

// A small catalogue for the profile settings dialog, built in memory: All
// Profiles, Recent Used, Video, Audio, Animated and (unless left out) User
// Defined with the given number of user profiles. The value lists hold the
// values the dialog's checks turn on.
class SettingsFixture
{
public:
    enum GroupID { All = 1,
                   Recent = 2,
                   User = 3,
                   Video = 4,
                   Audio = 5,
                   Animated = 6 };
    enum ProfileID {
        Mp4 = 1, // aac 44100 Hz stereo; lists for every audio rule
        Mkv = 2, // mpeg4 1280*720, 3D code 13 depth 20
        DeepAnaglyph = 3, // 3D code 11 with depth 0
        NoChannels = 4, // aac without a channel list
        Gif = 7, // ".gif", no audio, extra " -fs 9 -loop 1"
        Mp3 = 41, // audio only, libmp3lame
        Only51 = 42, // audio only, a channel list of 5.1 alone
        FirstUser = 10000
    };

    explicit SettingsFixture(int userProfiles = 0, bool userGroup = true);
    ~SettingsFixture();

    CxProfileModel* model() const { return m_pModel; }
    CxProfileItem* profile(int id) const;
    QModelIndex index(int groupID, int profileID) const;

private:
    CxProfileItem* addProfile(int id, int group, const char* name);
    CxProfileModel* m_pModel = nullptr;
};
