/*
 * Builds the catalogue by hand in a fixed order: groups, then profiles, then each group's
 * descendant list, and last the default index. The groups must come first because addProfile()
 * looks its group up in the model. Several profiles start as a copy of an earlier one and change a
 * few fields, so an edit to the MP4 or MP3 profile also reaches its copies.
 */
#include "settingsfixture.h"

#include "cxprofileallgroup.h"
#include "cxprofilegroup.h"
#include "cxprofileitem.h"
#include "cxprofilemodel.h"
#include "cxprofilerecentgroup.h"
#include "cxprofileusergroup.h"

SettingsFixture::SettingsFixture(int userProfiles, bool userGroup)
{
    m_pModel = new CxProfileModel;
    struct GroupRow
    {
        int id;
        const char* name;
    };
    // The order of this list is the order of the groups under the root, and it differs from the
    // ids: Video has id 4 but stands third, and User Defined has id 3 but is added last.
    QList<GroupRow> groups = { { All, "All Profiles" }, { Recent, "Recent Used" }, { Video, "Video" }, { Audio, "Audio" }, { Animated, "Animated" } };
    if (userGroup)
        groups.append({ User, "User Defined" });
    for (const GroupRow& row : groups) {
        const QString name = QString::fromLatin1(row.name);
        CxProfileGroup* group = nullptr;
        // The three special groups need their own classes; the rest are plain groups.
        if (row.id == All)
            group = new CxProfileAllGroup(row.id, name, m_pModel);
        else if (row.id == Recent)
            group = new CxProfileRecentGroup(row.id, name, m_pModel);
        else if (row.id == User)
            group = new CxProfileUserGroup(row.id, name, m_pModel);
        else
            group = new CxProfileGroup(row.id, name, m_pModel);
        group->setModel(m_pModel);
        m_pModel->appendCachedGroup(group);
        m_pModel->rootGroup()->appendGroup(group, 0);
    }

    // This profile is the template for the other video profiles with sound and for the user
    // profiles, so its fields must be complete before the first copy().
    CxProfileItem* p = addProfile(Mp4, Video, "Test MP4");
    p->formatExt = QStringLiteral(".mp4");
    // Entries are separated by commas, each a stored value, a "$" and the text to show.
    // Resolutions have no text part, only width*height.
    p->videoCodecs = QStringLiteral("libx264$H.264,mpeg4$MPEG-4");
    p->resolutions = QStringLiteral("0*0,640*480,1280*720,1920*1080");
    // Frame rates are stored in thousandths, so 25000 is shown as 25; -1 is the entry for keeping
    // the original rate.
    p->frameRates = QStringLiteral("-1$Keep Original,25000$25,30000$30");
    p->videoBitRates = QStringLiteral("0$Auto,1000000$1 Mbps,2000000$2 Mbps");
    p->audioCodecs = QStringLiteral("aac$AAC,ac3$AC3,mp2$MP2,libmp3lame$MP3");
    // The rates stand in text order, not numeric order: 8000 comes after 48000.
    p->sampleRates = QStringLiteral("16000$16000 Hz,22050$22050 Hz,44100$44100 Hz,48000$48000 Hz,8000$8000 Hz");
    p->channels = QStringLiteral("1$Mono,2$Stereo,6$5.1");
    p->audioBitRates = QStringLiteral("16000$16 kbps,24000$24 kbps,56000$56 kbps,72000$72 kbps,80000$80 kbps,"
                                      "128000$128 kbps,176000$176 kbps,528000$528 kbps,530000$530 kbps,"
                                      "640000$640 kbps");
    p->videoCodecName = QStringLiteral("libx264");
    p->frameRate = -1;
    p->audioCodecName = QStringLiteral("aac");
    p->sampleRate = 44100;
    p->channel = 2;
    p->audioBitRate = 128000;

    CxProfileItem* mkv = addProfile(Mkv, Video, "Test MKV");
    // The copy comes before the changes, since copying afterwards could put the MP4 values back
    // over them.
    mkv->copy(p);
    mkv->formatExt = QStringLiteral(".mkv");
    mkv->videoCodecName = QStringLiteral("mpeg4");
    mkv->width = 1280;
    mkv->height = 720;
    mkv->frameRate = 25000;
    mkv->videoBitRate = 1000000;
    mkv->displayRatioWidth = 16;
    mkv->displayRatioHeight = 9;
    mkv->audioCodecName = QStringLiteral("ac3");
    mkv->sampleRate = 48000;
    mkv->channel = 6;
    mkv->a3DOutput = 13;
    mkv->a3DDepth = 20;

    CxProfileItem* deep = addProfile(DeepAnaglyph, Video, "Test anaglyph");
    deep->copy(p);
    deep->a3DOutput = 11;
    deep->a3DDepth = 0;

    CxProfileItem* none = addProfile(NoChannels, Video, "Test without channels");
    none->copy(p);
    // The codec stays aac from the copy, so this profile differs from the MP4 one only in having
    // no channel to choose.
    none->channels.clear();
    none->channel = 0;

    CxProfileItem* gif = addProfile(Gif, Animated, "Test GIF");
    gif->formatExt = QStringLiteral(".gif");
    // The value 2 goes with a profile without audio, while the MP3 profile below uses 1 for audio
    // only.
    gif->audioFormat = 2;
    gif->videoCodecs = QStringLiteral("gif$GIF");
    gif->resolutions = QStringLiteral("0*0,320*240");
    gif->frameRates = QStringLiteral("10000$10");
    gif->videoBitRates = QStringLiteral("0$Auto");
    gif->videoCodecName = QStringLiteral("gif");
    gif->frameRate = 10000;
    gif->extraParam = QStringLiteral(" -fs 9 -loop 1");

    CxProfileItem* mp3 = addProfile(Mp3, Audio, "Test MP3");
    mp3->formatExt = QStringLiteral(".mp3");
    mp3->audioFormat = 1;
    mp3->audioCodecs = QStringLiteral("libmp3lame$MP3,aac$AAC");
    mp3->sampleRates = QStringLiteral("44100$44100 Hz");
    mp3->channels = QStringLiteral("1$Mono,2$Stereo,6$5.1");
    mp3->audioBitRates = QStringLiteral("128000$128 kbps");
    mp3->audioCodecName = QStringLiteral("libmp3lame");
    mp3->sampleRate = 44100;
    mp3->channel = 2;
    mp3->audioBitRate = 128000;

    CxProfileItem* only51 = addProfile(Only51, Audio, "Test 5.1 only");
    only51->copy(mp3);
    only51->channels = QStringLiteral("6$5.1");
    // The list and the chosen value change together; the copied value 2 would not be an entry of a
    // list that holds only 6.
    only51->channel = 6;

    // Without the User Defined group this is null and the loop does not run, whatever number of
    // user profiles was asked for.
    CxProfileUserGroup* user = m_pModel->groupUserDefined();
    for (int n = 0; user && n < userProfiles; ++n) {
        // Names count from 1 and ids from FirstUser: the first profile is "Mine 1" with id 10000,
        // the second "Mine 2" with id 10001.
        const QByteArray name = "Mine " + QByteArray::number(n + 1);
        CxProfileItem* mine = addProfile(FirstUser + n, User, name.constData());
        mine->copy(p);
        user->reserveProfileID(FirstUser + n);
    }
    // Done after the last profile is added, because a list built earlier could lack the profiles
    // that follow.
    for (int row = 0; row < m_pModel->rootGroup()->groupCount(); ++row)
        m_pModel->rootGroup()->groupByIndex(row)->buildDescendantItemList();
    m_pModel->setDefaultIndex(index(Video, Mp4));
}

SettingsFixture::~SettingsFixture()
{
    // Pointers and indexes handed out by the fixture must not be used after this.
    delete m_pModel;
}

// The group must already be in the model, as the result of groupByID() is used unchecked. The
// profile is returned with only its id and name set, for the caller to fill in.
CxProfileItem* SettingsFixture::addProfile(int id, int group, const char* name)
{
    auto* profile = new CxProfileItem(m_pModel);
    profile->setModel(m_pModel);
    profile->setProfileID(id);
    profile->setNativeName(QString::fromLatin1(name));
    m_pModel->appendCachedItem(profile);
    m_pModel->groupByID(group)->appendItem(profile, id);
    return profile;
}

CxProfileItem* SettingsFixture::profile(int id) const
{
    return m_pModel->profileByID(id);
}

QModelIndex SettingsFixture::index(int groupID, int profileID) const
{
    return m_pModel->indexByGroupIDAndProfileID(groupID, profileID);
}
