/*
 * Builds a complete profile model for tests: eight groups, 25 profiles and icons drawn on the spot
 * into the folder m_dir. The constructor works in a fixed order: groups first, then the profiles,
 * which find their group by id, then the descendant lists, and last the default index. The lookup
 * methods pass ids on to the model, and the two names() methods turn rows into text lists that a
 * test can compare. The fixture owns the model and deletes it in its destructor.
 */
#include "browserfixture.h"

#include "cxprofileallgroup.h"
#include "cxprofilegroup.h"
#include "cxprofileitem.h"
#include "cxprofilemodel.h"
#include "cxprofilerecentgroup.h"
#include "cxprofileusergroup.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

// A rounded tile with a short label, as a product picture would look.
QString drawPicture(const QString& folder, const QString& name, int size, const QColor& colour,
                    const QString& label)
{
    QImage image(size, size, QImage::Format_ARGB32);
    // A new QImage has undefined pixels; without this fill the corners outside the rounded tile
    // would show garbage.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    const double radius = size / 6.0;
    // The half-pixel inset keeps the smoothed edge inside the image: at size 48 the tile runs from
    // 0.5 to 47.5.
    tile.addRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), radius, radius);
    painter.fillPath(tile, colour);
    if (!label.isEmpty()) {
        QFont font;
        font.setBold(true);
        // Labels of more than three characters get a quarter of the size, others a third: at 48,
        // "MP4" is 16 pixels high and "H265" is 12. The lower limit of 6 keeps tiny tiles from
        // getting an unusable font size. Drawing text needs a QGuiApplication, so create one
        // before the fixture.
        font.setPixelSize(qMax(6, size / (label.size() > 3 ? 4 : 3)));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, label);
    }
    // The painter must let go of the image before it is saved.
    painter.end();
    const QString path = folder + QLatin1Char('/') + name;
    // The file format is taken from the suffix, so name has to include one such as ".png".
    image.save(path);
    return path;
}

QString drawMoreArrow(const QString& folder)
{
    QImage image(8, 12, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(110, 110, 110), 1.6));
    // Three points form a small arrowhead that points right, with its tip at (6, 6).
    painter.drawPolyline(QPolygonF({ QPointF(2, 2), QPointF(6, 6), QPointF(2, 10) }));
    painter.end();
    const QString path = folder + QStringLiteral("/group_more.png");
    image.save(path);
    return path;
}

// One line of the profile table. The group must be the id of a group added earlier in the
// constructor, and the texts must be Latin-1 because they are read with fromLatin1(). The label
// appears only on the large picture.
struct ProfileRow
{
    int id;
    int group;
    const char* name;
    const char* description;
    const char* label;
    QColor colour;
};

} // namespace

BrowserFixture::BrowserFixture()
{
    // Set before anything else, because group() and index() are called further down in this
    // constructor and read this member.
    m_pModel = new CxProfileModel;
    CxProfileModel& model = *m_pModel;
    const QString dir = m_dir.path();
    model.setMoreIcon(drawMoreArrow(dir));
    model.setCUDAShow(false);
    model.setATIShow(false);

    struct GroupRow
    {
        int id;
        const char* name;
        QColor colour;
        const char* label;
        // Only the ThreeD row sets this to 1, in step with the flag its profiles receive below.
        int flags;
    };
    const GroupRow groups[] = {
        { All, "All Profiles", QColor(90, 100, 120), "*", 0 },
        { Recent, "Recent Used", QColor(200, 140, 40), "R", 0 },
        { General, "General Video", QColor(40, 110, 200), "V", 0 },
        { HD, "HD Video", QColor(20, 150, 120), "HD", 0 },
        { Web, "Web Video", QColor(120, 80, 190), "W", 0 },
        { ThreeD, "3D Video", QColor(200, 60, 60), "3D", 1 },
        { Audio, "Audio", QColor(230, 120, 30), "A", 0 },
        { User, "User Defined", QColor(110, 110, 110), "U", 0 },
    };
    for (const GroupRow& row : groups) {
        CxProfileGroup* pGroup = nullptr;
        const QString name = QString::fromLatin1(row.name);
        // The id decides the class. The User group must be a CxProfileUserGroup, or the cast in
        // the profile loop would fail and its ids would not be reserved.
        if (row.id == All)
            pGroup = new CxProfileAllGroup(row.id, name, &model);
        else if (row.id == Recent)
            pGroup = new CxProfileRecentGroup(row.id, name, &model);
        else if (row.id == User)
            pGroup = new CxProfileUserGroup(row.id, name, &model);
        else
            pGroup = new CxProfileGroup(row.id, name, &model);
        pGroup->setModel(&model);
        pGroup->setFlags(row.flags);
        // The id is part of the file name, so ids must differ or one group would overwrite the
        // picture of another.
        pGroup->setIcon(drawPicture(dir, QStringLiteral("group%1.png").arg(row.id), 20,
                                    row.colour, QString::fromLatin1(row.label)));
        // Groups are registered before any profile is made, as the profile loop looks them up by
        // id.
        model.appendCachedGroup(pGroup);
        model.rootGroup()->appendGroup(pGroup, 0);
    }

    const QColor video(40, 110, 200), hd(20, 150, 120), web(120, 80, 190), stereo(200, 60, 60),
        audio(230, 120, 30), user(110, 110, 110);
    // Ids must be unique, since they name the picture files and serve as lookup keys. No row names
    // All or Recent, so the loop below adds nothing directly to those two groups.
    const ProfileRow profiles[] = {
        { 1, General, "MP4 Video (H.264)", "H.264 video and AAC audio in MP4", "MP4", video },
        { 2, General, "MKV Video (H.265)", "H.265 video and AAC audio in Matroska", "MKV", video },
        { 3, General, "AVI Video (Xvid)", "Xvid video and MP3 audio in AVI", "AVI", video },
        { 4, General, "MOV QuickTime Video", "H.264 video and AAC audio in MOV", "MOV", video },
        { 5, General, "WMV Windows Media Video", "WMV2 video and WMA audio", "WMV", video },
        { 6, General, "MPEG-2 DVD Video", "MPEG-2 video and AC-3 audio for DVD players", "MPG", video },
        { 7, General, "Animated GIF", "An animated picture without sound", "GIF", video },
        { 11, HD, "[HD] MP4 720p", "1280x720 H.264 video", "720", hd },
        { 12, HD, "[HD] MP4 1080p", "1920x1080 H.264 video", "1080", hd },
        { 13, HD, "[HD] MKV H.265 1080p", "1920x1080 H.265 video in Matroska", "H265", hd },
        { 14, HD, "[HD] WebM VP9 1080p", "1920x1080 VP9 video and Opus audio", "VP9", hd },
        { 21, Web, "WebM Video (VP9)", "VP9 video and Opus audio for browsers", "WebM", web },
        { 22, Web, "WebM Video (VP8)", "VP8 video and Vorbis audio for browsers", "WebM", web },
        { 23, Web, "MP4 Fast Start for the Web", "Plays while it downloads", "WEB", web },
        { 31, ThreeD, "3D MP4 Side by Side", "Half-width left and right pictures", "SBS", stereo },
        { 32, ThreeD, "3D MP4 Top and Bottom", "Half-height upper and lower pictures", "TB", stereo },
        { 33, ThreeD, "3D MP4 Red/Cyan Anaglyph", "For red and cyan glasses", "RC", stereo },
        { 41, Audio, "MP3 Audio", "MPEG Layer 3 audio", "MP3", audio },
        { 42, Audio, "AAC Audio (M4A)", "AAC audio in an M4A file", "M4A", audio },
        { 43, Audio, "FLAC Lossless Audio", "Free lossless audio", "FLAC", audio },
        { 44, Audio, "Ogg Vorbis Audio", "Vorbis audio in Ogg", "OGG", audio },
        { 45, Audio, "Opus Audio", "Opus audio in Ogg", "OPUS", audio },
        { 46, Audio, "WAV Audio", "Uncompressed PCM audio", "WAV", audio },
        { 10000, User, "My C++ lectures", "Copied from MP4 Video (H.264)", "MY", user },
        { 10001, User, "Phone (small screen)", "Copied from MP4 Video (H.264)", "MY", user },
    };
    // Runs on across groups and does not restart: General takes 0 to 6, HD 7 to 10, and Web starts
    // at 11.
    int sequence = 0;
    for (const ProfileRow& row : profiles) {
        auto* pProfile = new CxProfileItem(&model);
        pProfile->setModel(&model);
        pProfile->setProfileID(row.id);
        pProfile->setNativeName(QString::fromLatin1(row.name));
        pProfile->setNativeDescription(QString::fromLatin1(row.description));
        // Extension and codec depend only on the group, not on the profile's name: "MKV Video
        // (H.265)" also gets ".mp4" and "libx264", and "FLAC Lossless Audio" gets ".mp3". Tests
        // should not expect values that match the names.
        pProfile->formatExt = row.group == Audio ? QStringLiteral(".mp3") : QStringLiteral(".mp4");
        pProfile->videoCodecName = row.group == Audio ? QString() : QStringLiteral("libx264");
        const QString label = QString::fromLatin1(row.label);
        // The prefixes "s" and "l" keep the small and large pictures of one profile in separate
        // files.
        pProfile->setIcon(drawPicture(dir, QStringLiteral("s%1.png").arg(row.id), 16, row.colour,
                                      QString()));
        pProfile->setIconLarge(drawPicture(dir, QStringLiteral("l%1.png").arg(row.id), 48,
                                           row.colour, label));
        if (row.group == ThreeD)
            pProfile->setFlags(1);
        model.appendCachedItem(pProfile);
        CxProfileGroup* pGroup = group(row.group);
        // The group is used without a null check, so a new row needs a group id from the table
        // above.
        pGroup->appendItem(pProfile, sequence++);
        // Only the User group passes this cast, so 10000 and 10001 are the ids reserved here.
        if (auto* pUser = qobject_cast<CxProfileUserGroup*>(pGroup))
            pUser->reserveProfileID(row.id);
    }
    // Comes after the profile loop so that the lists are built with every profile already in its
    // group.
    for (int row = 0; row < model.rootGroup()->groupCount(); ++row)
        model.rootGroup()->groupByIndex(row)->buildDescendantItemList();
    // The default is profile 1, "MP4 Video (H.264)", as seen in General; an index is identified by
    // group and profile together.
    model.setDefaultIndex(index(General, 1));
}

BrowserFixture::~BrowserFixture()
{
    // Indexes obtained from the fixture refer to this model and must not be used after this point.
    delete m_pModel;
}

CxProfileGroup* BrowserFixture::group(int groupID) const
{
    return m_pModel->groupByID(groupID);
}

CxProfileItem* BrowserFixture::profile(int profileID) const
{
    return m_pModel->profileByID(profileID);
}

QModelIndex BrowserFixture::index(int groupID, int profileID) const
{
    return m_pModel->indexByGroupIDAndProfileID(groupID, profileID);
}

QModelIndex BrowserFixture::groupIndex(int groupID) const
{
    // Takes two steps, from id to group object and from there to the index.
    return m_pModel->groupModelIndex(group(groupID));
}

QStringList BrowserFixture::names(const QAbstractItemModel* model)
{
    QStringList list;
    // A null model gives an empty list. Only top-level rows and column 0 are read, so children in
    // a tree are left out.
    for (int row = 0; model && row < model->rowCount(); ++row)
        list << model->index(row, 0).data().toString();
    return list;
}

QStringList BrowserFixture::names(int groupID) const
{
    QStringList list;
    // Qt models treat an invalid index as the root, so pass the id of an existing group to be sure
    // of getting profile names and not top-level rows.
    const QModelIndex parent = groupIndex(groupID);
    for (int row = 0; row < m_pModel->rowCount(parent); ++row)
        list << m_pModel->index(row, 0, parent).data().toString();
    return list;
}
