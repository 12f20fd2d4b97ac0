#pragma once

// What the tests of the list's entries share: a catalogue holding the
// profiles a test describes, probe results made by hand (the list's logic
// does not need the engine to read a file), and a folder of empty files.

#include "cxprofilegroup.h"
#include "cxprofileitem.h"
#include "cxprofilemodel.h"
#include "cxwatermarkhelper.h"
#include "mediaglue_records.h"
#include "mgtext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QModelIndex>
#include <QString>

#include <cstring>
#include <initializer_list>

// One group ("Video", id 1) that shows every profile added to it.
class TestCatalogue
{
public:
    TestCatalogue()
        : m_pGroup(new CxProfileGroup(1, QStringLiteral("Video"), &model))
    {
        m_pGroup->setModel(&model);
        model.appendCachedGroup(m_pGroup);
        model.rootGroup()->appendGroup(m_pGroup, 0);
    }

    // A video and audio profile with plain values; the test changes what it needs.
    CxProfileItem* add(int id, const QString& name, const QString& extension = QStringLiteral(".mp4"),
                       const QString& formatName = QStringLiteral("mp4"))
    {
        auto* profile = new CxProfileItem(&model);
        profile->setModel(&model);
        profile->setProfileID(id);
        profile->setNativeName(name);
        profile->setNativeDescription(name + QStringLiteral(" description"));
        profile->formatExt = extension;
        profile->formatName = formatName;
        profile->videoCodecName = QStringLiteral("libx264");
        profile->audioCodecName = QStringLiteral("aac");
        profile->width = 640;
        profile->height = 480;
        profile->frameRate = 25000;
        profile->videoBitRate = 1000000;
        profile->sampleRate = 44100;
        profile->channel = 2;
        profile->audioBitRate = 128000;
        model.appendCachedItem(profile);
        m_pGroup->appendItem(profile, id);
        m_pGroup->buildDescendantItemList();
        return profile;
    }

    QModelIndex index(const CxProfileItem* profile) const
    {
        return profile ? model.indexByGroupIDAndProfileID(1, profile->profileID()) : QModelIndex();
    }

    CxProfileModel model;

private:
    CxProfileGroup* m_pGroup;
};

struct TestAudio
{
    int streamIndex;
    int channels;
    const char* codec;
};

// A probe result: duration, picture size (0 x 0 for no video) and audio streams.
inline AVFileMediaInfo makeMediaInfo(double duration, int width, int height, std::initializer_list<TestAudio> audios = {})
{
    AVFileMediaInfo info;
    mgClear(info);
    info.duration = duration;
    if (width > 0 && height > 0) {
        info.video_count = 1;
        info.video_index = 0;
        info.width = width;
        info.height = height;
        info.frame_rate_num = 25;
        info.frame_rate_den = 1;
    }
    int n = 0;
    for (const TestAudio& audio : audios) {
        info.audios[n].stream_index = audio.streamIndex;
        info.audios[n].audio_id = audio.streamIndex;
        info.audios[n].channels = audio.channels;
        info.audios[n].sample_rate = 48000;
        mgSetText(info.audios[n].codec, QByteArray(audio.codec));
        ++n;
    }
    info.audio_count = n;
    return info;
}

// A track input: an audio file that belongs to a video.
inline CITitleTrack makeTrack(const QString& path, int channels, const char* codec = "pcm_s16le")
{
    CITitleTrack track;
    mgClear(track);
    mgSetPath(track.path, QStringLiteral("ufile:") + path);
    const AVFileMediaInfo info = makeMediaInfo(10.0, 0, 0, { { 0, channels, codec } });
    std::memcpy(static_cast<void*>(&track.mediaInfo), &info, sizeof(info));
    return track;
}

inline bool touchFile(const QString& path, const QByteArray& contents = QByteArray())
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An enabled picture watermark at fractions of the output frame.
inline CxWatermarkHelper pictureMark(double x, double y, double width, double height,
                                     const QString& picture = QStringLiteral("/pictures/logo.png"))
{
    CxWatermarkHelper mark;
    mark.enabled = true;
    mark.isText = false;
    mark.picturePath = picture;
    mark.x = x;
    mark.y = y;
    mark.width = width;
    mark.height = height;
    return mark;
}
