/*
 * Holds one source of a conversion entry: the record the converter's input is read from, its
 * pictures, its path and the crop and watermark helpers that go with it. A load checks a file or
 * takes media data already probed, then resets the record to defaults for that source. Later calls
 * change the stream choice and the edit settings, or test the source against a profile or output.
 * Between uses the record can be packed to save memory, and the first full access unpacks it
 * again, while a few getters read single fields from either form.
 */
#include "cxmediainputitem.h"

#include "cxlistlog.h"
#include "cxmediaoutputitem.h"
#include "cxprofileitem.h"
#include "cxprofilemodel.h"
#include "cxvideomodel.h"
#include "mgaddress.h"
#include "mgtext.h"
#include "ommessagebox.h"
#include "omsettings.h"
#include "qffpreviewwrapper.h"
#include "zoommode.h"
#include "mgclocktext.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QSaveFile>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QtDebug>

#include <cstddef>
#include <cstring>

namespace {

// Stored as an int because columnData hands it out inside a QVariant.
const int alignLeftVCenter = int(Qt::AlignLeft | Qt::AlignVCenter);

// Text after the last "/" of a disc address: the title, chapter or file number.
QString addressTail(const QString& path)
{
    // Field -1 is the last one, so "disc/2:5" gives "2:5"; a text without a slash comes back
    // whole.
    return path.section(QLatin1Char('/'), -1);
}

} // namespace

CxMediaInputItem::CxMediaInputItem(CxVideoModel* model, QObject* parent)
    : CxVideoModelItem(model, parent)
{
    // Set on a copy of the application's font: a font made from nothing asks
    // the screen for its resolution, and loaders build inputs off the GUI thread.
    QFont font;
    font.setFamily(QStringLiteral("Arial"));
    font.setPointSize(48);
    font.setWeight(QFont::Bold);
    m_watermarkHelper.font = font;
    m_watermarkHelper.color = QColor(255, 255, 255, 255);
}

CxMediaInputItem::~CxMediaInputItem()
{
    // copyFrom gives each input its own copy of the text picture, so removing the file here takes
    // none from another input.
    m_watermarkHelper.removeTextMarkFile();
}

CxVideoModelItem::ItemType CxMediaInputItem::itemType() const
{
    return Type_MediaInput;
}

// A name that was set wins over one derived from the path. For a DVD address ending in "/2:5" the
// result is "Chapter_2_5", for one ending in "/2" it is "Title_2".
QString CxMediaInputItem::name()
{
    const QString own = CxVideoModelItem::name();
    if (!own.isEmpty())
        return own;
    if (MgAddress::isDVDPath(m_strPath)) {
        const QString tail = addressTail(m_strPath);
        if (tail.contains(QLatin1Char(':')))
            return tr("Chapter_%1_%2").arg(tail.section(QLatin1Char(':'), 0, 0), tail.section(QLatin1Char(':'), 1, 1));
        return tr("Title_%1").arg(tail);
    }
    if (m_strPath.startsWith(QLatin1String("ubd:"), Qt::CaseInsensitive))
        return tr("Playlist_%1").arg(addressTail(m_strPath));
    if (m_strPath.startsWith(QLatin1String("ubf:"), Qt::CaseInsensitive))
        return tr("m2ts_%1").arg(addressTail(m_strPath));
    // Only the last extension is dropped: "a.b.mkv" gives "a.b".
    return QFileInfo(m_strPath).completeBaseName();
}

CIInput* CxMediaInputItem::input()
{
    // The pointer leads into the unpacked record and dies with it, so it must not be kept across a
    // packRecord call.
    return &record();
}

CIInput& CxMediaInputItem::record()
{
    // Dropping const is allowed here because the record was created as a non-const CIInput. Both
    // overloads thus share one unpacking path.
    return const_cast<CIInput&>(std::as_const(*this).record());
}

const CIInput& CxMediaInputItem::record() const
{
    // Although const, this changes members: the first call after packRecord rebuilds the record
    // and empties the packed form. From then on the unpacked record is the only one, so a write
    // through the other overload cannot leave a stale packed copy behind.
    if (!m_pRecord) {
        m_pRecord.reset(new CIInput);
        m_packedRecord.unpack(m_pRecord.get(), int(sizeof(CIInput)));
        m_packedRecord.clear();
    }
    return *m_pRecord;
}

// Reads one field in either form without unpacking, which keeps simple getters cheap for a long
// list. T must be trivially copyable and match the field at that offset. The bytes are copied
// rather than read through a T pointer, as the field may not be aligned for T.
template <typename T>
T CxMediaInputItem::recordValue(std::size_t offset) const
{
    if (m_pRecord) {
        T result;
        std::memcpy(&result, reinterpret_cast<const char*>(m_pRecord.get()) + offset, sizeof(T));
        return result;
    }
    return m_packedRecord.value<T>(offset);
}

void CxMediaInputItem::packRecord()
{
    // With the record already packed there is nothing to do, and a repeated call leaves the packed
    // bytes alone.
    if (m_pRecord) {
        m_packedRecord.pack(m_pRecord.get(), int(sizeof(CIInput)));
        m_pRecord.reset();
    }
    // A frame of the source: kept as JPEG, a tenth of its pixels' size.
    const QImage picture = CxVideoModelItem::thumbnail();
    // JPEG has no alpha channel, so a picture with one stays as it is. Pictures up to 64 pixels
    // wide are not packed either, nor is anything done when a packed picture already exists.
    if (m_packedThumbnail.isEmpty() && !picture.isNull() && !picture.hasAlphaChannel() && picture.width() > 64) {
        QBuffer buffer(&m_packedThumbnail);
        buffer.open(QIODevice::WriteOnly);
        // The full picture is released only after the encoding succeeded. The base class's setter
        // is called on purpose: this class's own one would empty the JPEG just written. If saving
        // fails, the partial bytes go and the picture stays unpacked.
        if (picture.save(&buffer, "JPG", 90))
            CxVideoModelItem::setThumbnail(QImage());
        else
            m_packedThumbnail.clear();
    }
}

// Lists the main file first, then the files of its title tracks. It reads the packed bytes
// directly where it can, so asking for the paths does not unpack the record.
QStringList CxMediaInputItem::sourceFilePaths()
{
    QStringList paths;
    const auto pathAt = [this](std::size_t offset) {
        char text[sizeof(CIInput::path)];
        if (m_pRecord)
            std::memcpy(text, reinterpret_cast<const char*>(m_pRecord.get()) + offset, sizeof(text));
        else
            m_packedRecord.read(int(offset), text, int(sizeof(text)));
        return MgAddress::toFilePath(mgPathText(text));
    };
    paths.append(pathAt(offsetof(CIInput, path)));
    if (recordValue<int>(offsetof(CIInput, hasTitleTracks))) {
        // The stored count is held to the 8 tracks the code works with, so a bad value cannot lead
        // the offsets past them. Track 2, for instance, starts two CITitleTrack sizes after the
        // start of the array.
        const int count = qBound(0, recordValue<int>(offsetof(CIInput, titleTrackCount)), 8);
        for (int i = 0; i < count; ++i)
            paths.append(pathAt(offsetof(CIInput, titleTracks) + std::size_t(i) * sizeof(CITitleTrack)
                                + offsetof(CITitleTrack, path)));
    }
    return paths;
}

QImage CxMediaInputItem::thumbnail()
{
    // The packed picture is decoded anew for every call and stays packed; a caller that needs it
    // repeatedly should keep the result.
    if (!m_packedThumbnail.isEmpty())
        return QImage::fromData(m_packedThumbnail, "JPG");
    return CxVideoModelItem::thumbnail();
}

void CxMediaInputItem::setThumbnail(const QImage& image)
{
    // A packed picture takes precedence in thumbnail(), so without this the old picture would go
    // on being shown.
    m_packedThumbnail.clear();
    CxVideoModelItem::setThumbnail(image);
}

CxCropHelper* CxMediaInputItem::cxCropHelper()
{
    return &m_cropHelper;
}

CxWatermarkHelper* CxMediaInputItem::cxWatermarkHelper()
{
    return &m_watermarkHelper;
}

void CxMediaInputItem::getAudioInputsEx(QMap<int, CI_AudioInfo>** out)
{
    // The caller receives the address of the live map, not a copy: its changes take effect here,
    // and the pointer is good only as long as this input.
    if (out)
        *out = &m_audioMap;
}

void CxMediaInputItem::getSubtitleEx(QMap<int, CI_Subtitle>** out)
{
    if (out)
        *out = &m_subtitleMap;
}

int CxMediaInputItem::inputList(CIInput* buffer, int count)
{
    // The count of 1 is returned even without a buffer, so a caller can ask for the size first.
    if (buffer && count >= 1)
        buffer[0] = record();
    return 1;
}

// The frame rate in thousandths, cut to a whole number: 30000/1001 gives 29970. A denominator of
// zero yields 0 instead of a division by zero.
int CxMediaInputItem::getKeepOriginalFrameRateValue()
{
    const int den = record().mediaInfo.frame_rate_den;
    if (den == 0)
        return 0;
    return int(record().mediaInfo.frame_rate_num * 1000.0 / den);
}

QString CxMediaInputItem::path() const
{
    return m_strPath;
}

bool CxMediaInputItem::isDVDPath() const
{
    return MgAddress::isDVDPath(m_strPath);
}

bool CxMediaInputItem::isBDPath() const
{
    return MgAddress::isBDPath(m_strPath);
}

// The limit counts UTF-8 bytes of the converted address, not characters, so a path with accented
// letters reaches it sooner. The size must be strictly smaller to leave room for the closing zero,
// and a zero inside would cut the path short when it is read back.
bool CxMediaInputItem::isPathStorable(const QString& path)
{
    const QByteArray address = MgAddress::inputAddress(path).toUtf8();
    return address.size() < int(sizeof(CIInput::path)) && !address.contains('\0');
}

double CxMediaInputItem::duration() const
{
    // The two offsets add up to the field's place in the whole record; a packed record stays
    // packed.
    return recordValue<double>(offsetof(CIInput, mediaInfo) + offsetof(AVFileMediaInfo, duration));
}

bool CxMediaInputItem::hasVideo() const
{
    return recordValue<int>(offsetof(CIInput, mediaInfo) + offsetof(AVFileMediaInfo, video_count)) != 0;
}

bool CxMediaInputItem::hasAudio() const
{
    return recordValue<int>(offsetof(CIInput, mediaInfo) + offsetof(AVFileMediaInfo, audio_count)) != 0;
}

int CxMediaInputItem::audioCount() const
{
    // Held to 0 to 64 so that loops over the audio array stay inside it. Unlike hasAudio, this
    // unpacks the record.
    return qBound(0, int(record().mediaInfo.audio_count), 64);
}

int CxMediaInputItem::trackCount() const
{
    return qBound(0, int(record().titleTrackCount), 8);
}

// Loading

bool CxMediaInputItem::loadFile(const QString& path, QString& error, bool audioRequired)
{
    if (!QFile::exists(path)) {
        error = tr("File doesn't exist.");
        return false;
    }
    // Set before the remaining checks, so an input whose load is refused from here on still
    // answers with this file's path. The record is not touched until every check has passed.
    m_strPath = path;
    if (!isPathStorable(path)) {
        error = tr("File path is too long.");
        return false;
    }
    AVFileMediaInfo info;
    mgClear(info);
    QImage picture;
    bool pictureValid = false;
    if (!QFFPreviewWrapper::GetFileInfoAndThumbnail(path, &info, QSize(160, 120), picture, pictureValid)) {
        error = tr("Load file failed.");
        return false;
    }
    // A duration of 0.9 is refused, while exactly 1.0 is accepted.
    if (info.duration < 1.0) {
        error = tr("File duration is less than 1 second.");
        return false;
    }
    if (info.video_count == 0 && info.audio_count == 0) {
        error = tr("No video and audio track found.");
        return false;
    }
    if (audioRequired && info.audio_count == 0) {
        error = tr("No audio track found.");
        return false;
    }
    // The size matters only when there is video; an audio file would otherwise fail here. A frame
    // of 16 by 16 passes, and 15 in either direction does not.
    if (info.video_count != 0 && (info.width <= 15 || info.height <= 15)) {
        error = tr("Video width or height is less than 16.");
        return false;
    }
    // The media data must be in the record before applyLoadedMedia runs, because that method takes
    // the duration, frame size and streams from there.
    record().mediaInfo = info;
    applyLoadedMedia(path, picture, pictureValid);
    return true;
}

// For a caller that has probed the file itself: of loadFile's checks only the path's length is
// repeated. On false nothing in this input has changed.
bool CxMediaInputItem::loadFromMediaInfo(const QString& path, const AVFileMediaInfo& info, const QImage& picture,
                                         bool pictureValid)
{
    if (!isPathStorable(path))
        return false;
    record().mediaInfo = info;
    applyLoadedMedia(path, picture, pictureValid);
    return true;
}

bool CxMediaInputItem::loadFromTitleInfo(const QString& path, const AVFileMediaInfo& info,
                                         const QList<CITitleTrack>& tracks, const QImage& picture,
                                         bool pictureValid)
{
    if (!isPathStorable(path))
        return false;
    record().mediaInfo = info;
    applyLoadedMedia(path, picture, pictureValid);
    // Tracks beyond the eighth are dropped.
    const int count = qMin(int(tracks.size()), 8);
    // The whole array is zeroed, not just the part about to be filled, so a shorter list leaves no
    // tracks of an earlier load behind.
    std::memset(static_cast<void*>(record().titleTracks), 0, sizeof(record().titleTracks));
    for (int i = 0; i < count; ++i)
        record().titleTracks[i] = tracks.at(i);
    record().titleTrackCount = count;
    record().hasTitleTracks = count > 0 ? 1 : 0;
    // The meaning of audioStream depends on hasTitleTracks: with tracks it is a position in
    // titleTracks, so 0 is the first track; without them it is the stream_index of a stream in the
    // file, or -1 for none. Code that reads or sets it has to test the flag first.
    if (count > 0)
        record().audioStream = 0;
    else
        record().audioStream = hasAudio() ? record().mediaInfo.audios[0].stream_index : -1;
    return true;
}

void CxMediaInputItem::applyLoadedMedia(const QString& path, const QImage& picture, bool pictureValid)
{
    // A reference into this input's own record, so the assignments below must leave mediaInfo
    // alone and the record must not be packed in between.
    const AVFileMediaInfo& info = record().mediaInfo;
    m_strPath = path;
    mgSetPath(record().path, MgAddress::inputAddress(path));
    record().editFlags = EditLoadedDefault;
    record().effect.brightness = 0;
    record().effect.contrast = 0;
    record().effect.hue = 0;
    record().effect.saturation = 0;
    record().effect.volume = 256;
    record().effect.deinterlace = info.deinterlace;
    record().trimOffset = 0;
    record().trimStart = 0;
    // The trim covers the whole source and, below, the crop covers the whole frame: a 1920 by 1080
    // video starts with a crop of 0, 0, 1920, 1080.
    record().trimLength = info.duration;
    record().crop.x = 0;
    record().crop.y = 0;
    record().crop.width = info.width;
    record().crop.height = info.height;
    record().zoomMode = ZoomLetterbox;
    // Zero means there is no watermark; copyFrom and onPrevOutputItemChanged test this field
    // before they deal with one.
    record().watermark.imagePath = 0;
    record().watermark.transparency = 50;
    mgClear(record().video3D);
    record().videoStream = info.video_count != 0 ? info.video_index : -1;
    record().audioStream = info.audio_count != 0 ? info.audios[0].stream_index : -1;
    record().subtitleStream = -1;
    record().reserved7936 = 0;

    // A load starts from no picture: the source's own, else the list's.
    setThumbnail(QImage());
    setDecorationThumbnail(QImage());
    if (info.video_count != 0 && pictureValid && !picture.isNull()) {
        setThumbnail(picture);
        setDecorationThumbnail(picture);
    } else {
        // This call does nothing while a picture is present, which is why both pictures are
        // cleared first. Otherwise a second load would keep the picture of the previous file.
        applyDefaultPictures();
    }
}

void CxMediaInputItem::applyDefaultPictures()
{
    CxVideoModel* owner = model();
    // The stock pictures belong to the model and are taken only on its thread. An input built by a
    // loader, or one without a model, stays without a picture here; calling this again on the
    // model's thread fills the gap. An existing picture, packed or not, is never replaced.
    if (!owner || owner->thread() != QThread::currentThread() || !m_packedThumbnail.isEmpty()
        || !CxVideoModelItem::thumbnail().isNull())
        return;
    if (hasVideo()) {
        setThumbnail(owner->imgThumbVideoImage());
        setDecorationThumbnail(owner->imgThumbVideoImageSmall());
    } else {
        setThumbnail(owner->imgThumbAudioImage());
        setDecorationThumbnail(owner->imgThumbAudioImageSmall());
    }
}

bool CxMediaInputItem::copyFrom(CxVideoModelItem* source)
{
    if (!source || !source->input() || !source->cxCropHelper() || !source->cxWatermarkHelper())
        return false;
    // Copying an input onto itself counts as done and skips the rest.
    if (source == this)
        return true;
    const QString sourceName = source->name();
    // When the source is an input of this class without a name of its own, name() has derived one
    // from its path, and the copy then carries that text as a set name.
    if (!sourceName.isEmpty())
        setName(sourceName);
    const CIInput& sourceRecord = *source->input();
    // The path is taken back from the address in the record, as the source is known here only by
    // its base type.
    m_strPath = MgAddress::toFilePath(mgPathText(sourceRecord.path));
    // This also copies the source's watermark handle, which must not stay: the block below
    // replaces it with one from this input's own helper.
    record() = sourceRecord;
    m_cropHelper = *source->cxCropHelper();
    if (record().watermark.imagePath != 0) {
        const CxWatermarkHelper& other = *source->cxWatermarkHelper();
        m_watermarkHelper.takeMarkFrom(other);
        m_watermarkHelper.enabled = true;
        m_watermarkHelper.takePlaceFrom(other);
        // Our own copy of the text picture, never the source's file.
        record().watermark.imagePath = m_watermarkHelper.setActivePath(
            m_watermarkHelper.isText ? m_watermarkHelper.textMarkFile : m_watermarkHelper.picturePath);
    }
    // A packed source picture arrives here decoded, and this input keeps it unpacked until its own
    // packRecord.
    setThumbnail(source->thumbnail());
    if (source->isDecorationThumbnailValid())
        setDecorationThumbnail(source->decorationThumbnail());
    QMap<int, CI_AudioInfo>* audios = nullptr;
    source->getAudioInputsEx(&audios);
    // The map is copied by value, so later changes in either input do not reach the other.
    if (audios)
        m_audioMap = *audios;
    QMap<int, CI_Subtitle>* subtitles = nullptr;
    source->getSubtitleEx(&subtitles);
    if (subtitles)
        m_subtitleMap = *subtitles;
    return true;
}

// Columns

QVariant CxMediaInputItem::columnData(const QString& key, int role)
{
    const AVFileMediaInfo& info = record().mediaInfo;
    if (key == QLatin1String(cxvideo_column_name)) {
        switch (role) {
        case Qt::DisplayRole:
            return name();
        case Qt::DecorationRole:
            return decorationThumbnail();
        case Qt::ToolTipRole:
            // For a disc the tooltip shows the readable name instead of the internal address.
            return isDVDPath() || isBDPath() ? name() : m_strPath;
        case Qt::TextAlignmentRole:
            return alignLeftVCenter;
        default:
            return QVariant();
        }
    }
    const bool textRole = role == Qt::DisplayRole || role == Qt::ToolTipRole;
    if (key == QLatin1String(cxvideo_column_resolution)) {
        // Audio files have no frame size and show an empty text rather than "0*0".
        if (textRole)
            return info.width != 0 && info.height != 0 ? QStringLiteral("%1*%2").arg(info.width).arg(info.height)
                                                       : QString();
        return role == Qt::TextAlignmentRole ? QVariant(alignLeftVCenter) : QVariant();
    }
    if (key == QLatin1String(cxvideo_column_duration)) {
        if (textRole)
            return mgClockText(info.duration);
        return role == Qt::TextAlignmentRole ? QVariant(alignLeftVCenter) : QVariant();
    }
    if (key == QLatin1String(cxvideo_column_trimmed_length)) {
        // A trim length under half a second counts as no trim: with 0.3 stored for a source of 90
        // seconds, the column shows the full 90.
        const double length = record().trimLength < 0.5 ? info.duration : record().trimLength;
        if (textRole)
            return mgClockText(length);
        // This role gives the plain number of seconds, where the text roles give the formatted
        // clock text.
        if (role == Qt::UserRole)
            return length;
        return role == Qt::TextAlignmentRole ? QVariant(alignLeftVCenter) : QVariant();
    }
    if (key == QLatin1String(cxvideo_column_filepath)) {
        if (textRole)
            return m_strPath;
        return role == Qt::TextAlignmentRole ? QVariant(alignLeftVCenter) : QVariant();
    }
    return QVariant();
}

bool CxMediaInputItem::setColumnData(const QString&, const QVariant&, int)
{
    // No column is editable through this item, and columnFlags offers no flags for any of them.
    return false;
}

Qt::ItemFlags CxMediaInputItem::columnFlags(const QString&)
{
    return Qt::NoItemFlags;
}

// Stream choice

bool CxMediaInputItem::setAudioTrack(int id)
{
    // False here means that nothing changed, not that the id is invalid.
    if (id == record().audioStream)
        return false;
    if (id == -1) {
        record().audioStream = -1;
        return true;
    }
    int channels = 0;
    // With title tracks the id is a position in the track list; otherwise it must match a
    // stream_index of the file. An unknown id leaves the current choice as it was.
    if (record().hasTitleTracks) {
        if (id < 0 || id >= trackCount())
            return false;
        channels = record().titleTracks[id].mediaInfo.audios[0].channels;
    } else {
        bool found = false;
        for (int i = 0; i < audioCount() && !found; ++i) {
            if (record().mediaInfo.audios[i].stream_index == id) {
                channels = record().mediaInfo.audios[i].channels;
                found = true;
            }
        }
        if (!found)
            return false;
    }
    // The choice stands from here on, even when the output cannot take it.
    record().audioStream = id;
    CxVideoModelItem* entry = parentItem();
    const COOutput* out = entry ? entry->output(0, false) : nullptr;
    // Without an output there is nothing to compare with, so the result is false although the new
    // choice is already stored.
    if (!out)
        return false;
    // Output of 0, 1 or 2 channels accepts any source. Higher counts need an exact match: an
    // output with 6 channels and a stream with 2 leads to the message and false.
    if (out->channels == 0 || out->channels == 1 || out->channels == 2 || out->channels == channels)
        return true;
    OmMessageBox::critical(nullptr, tr("Warning"),
                           tr("Your current audio output is 5.1 channels or higher, conversion can't be performed."));
    return false;
}

bool CxMediaInputItem::setSubtitleTrack(int id)
{
    if (id == record().subtitleStream)
        return false;
    // The id -1 switches subtitles off and needs no matching stream; any other has to exist in the
    // file.
    if (id != -1) {
        const int count = qBound(0, int(record().mediaInfo.subtitle_count), 64);
        bool found = false;
        for (int i = 0; i < count && !found; ++i)
            found = record().mediaInfo.subtitles[i].stream_index == id;
        if (!found)
            return false;
    }
    record().subtitleStream = id;
    return true;
}

// Snapshots

QString CxMediaInputItem::snapshotFileName()
{
    // Names come from sheets, discs and users: keep them inside the folder.
    QString base = CxMediaOutputItem::validFileName(name());
    if (base.isEmpty())
        base = QStringLiteral("snapshot");
    const QString folder = OmSettings::instance()->snapshotDir();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    // The format setting serves as the extension in lower case, so "PNG" becomes ".png".
    const QString suffix = QLatin1Char('.') + OmSettings::instance()->snapshotFormat().toLower();
    const QString stem = folder + QLatin1Char('/') + base + QLatin1Char('_') + stamp;
    QString file = stem + suffix;
    // Two snapshots within one second must not overwrite each other.
    for (int n = 1; QFileInfo::exists(file); ++n)
        file = stem + QStringLiteral("(%1)").arg(n) + suffix;
    return file;
}

void CxMediaInputItem::saveSnapshotPicture(const QImage& picture, bool asThumbnail)
{
    const QString folder = OmSettings::instance()->snapshotDir();
    // mkpath also succeeds when the folder already exists, so only a real failure ends here.
    if (!QDir().mkpath(folder)) {
        qCWarning(lcCxList, "Cannot create the snapshot folder %s", qPrintable(folder));
        return;
    }
    const QString file = snapshotFileName();
    const QByteArray format = OmSettings::instance()->snapshotFormat().toLatin1();
    // Written beside and renamed: a FIFO or device put at the name in the
    // meantime is never opened.
    QSaveFile target(file);
    // The steps run in order and stop at the first failure. The file appears under its final name
    // only with commit, so a failed encoding leaves no partial picture there.
    if (!target.open(QIODevice::WriteOnly) || !picture.save(&target, format.constData()) || !target.commit()) {
        qCWarning(lcCxList, "Cannot save the snapshot %s", qPrintable(file));
        return;
    }
    // The thumbnails are set from the saved file, so this has to come after the commit.
    if (asThumbnail) {
        setThumbnailByFile(file);
        setDecorationThumbnailByFile(file);
    }
}

// Edit settings

bool CxMediaInputItem::updateInputData(const CIInput* source, const CxCropHelper* crop,
                                       const CxWatermarkHelper* watermark)
{
    if (!source)
        return false;
    // The source's flags decide which groups of settings are taken over; a group without its flag
    // keeps its present values.
    const int flags = source->editFlags;
    // Checked before the first write, so a missing helper refuses the whole update instead of
    // leaving it half applied.
    if (((flags & EditCrop) && !crop) || ((flags & EditWatermark) && !watermark))
        return false;
    const bool video = hasVideo();
    if (flags & Edit3D) {
        record().video3D.outputType = source->video3D.outputType;
        record().video3D.depth = source->video3D.depth;
        record().video3D.switchLeftRight = source->video3D.switchLeftRight;
        // The flag follows the copied output type: a source that carries Edit3D with type 0
        // switches 3D off here.
        if (record().video3D.outputType != 0)
            record().editFlags |= Edit3D;
        else
            record().editFlags &= ~Edit3D;
    }
    if ((flags & EditCrop) && video) {
        record().crop = source->crop;
        record().zoomMode = source->zoomMode;
        m_cropHelper = *crop;
    }
    if (flags & EditEffect) {
        // The picture settings need video, but the volume below applies to audio files as well.
        if (video) {
            record().effect.brightness = source->effect.brightness;
            record().effect.contrast = source->effect.contrast;
            record().effect.hue = source->effect.hue;
            record().effect.saturation = source->effect.saturation;
            record().effect.deinterlace = source->effect.deinterlace;
        }
        record().effect.volume = source->effect.volume;
    }
    if ((flags & EditWatermark) && video) {
        AVWaterMark& mark = record().watermark;
        mark.x = source->watermark.x;
        mark.y = source->watermark.y;
        mark.width = source->watermark.width;
        mark.height = source->watermark.height;
        mark.transparency = source->watermark.transparency;
        m_watermarkHelper.takeMarkFrom(*watermark);
        // The handle comes from this input's own helper, after it has taken over the mark. Copying
        // source->watermark.imagePath instead would tie this record to a picture held elsewhere.
        mark.imagePath = m_watermarkHelper.shownPictureHandle();
        m_watermarkHelper.takePlaceFrom(*watermark);
    }
    return true;
}

// Places the mark by the helper's fractions of the frame, where updateInputData copies finished
// pixel values. With a frame of 1920 by 1080, x = 0.25 and y = 0.5 give the position 480, 540.
void CxMediaInputItem::applyWatermark(const CIInput* source, const CxWatermarkHelper* watermark, int outputWidth,
                                      int outputHeight)
{
    if (!source || !watermark || !hasVideo())
        return;
    int frameWidth = outputWidth;
    int frameHeight = outputHeight;
    // If either output dimension is zero, both are taken from the source, so that width and height
    // never come from different frames.
    if (frameWidth == 0 || frameHeight == 0) {
        frameWidth = record().mediaInfo.width;
        frameHeight = record().mediaInfo.height;
    }
    AVWaterMark& mark = record().watermark;
    mark.x = int(frameWidth * watermark->x);
    mark.y = int(frameHeight * watermark->y);
    mark.width = int(frameWidth * watermark->width);
    mark.height = int(frameHeight * watermark->height);
    mark.transparency = source->watermark.transparency;
    m_watermarkHelper.takeMarkFrom(*watermark);
    mark.imagePath = m_watermarkHelper.shownPictureHandle();
    // A disabled mark keeps the fractions it had.
    if (watermark->enabled)
        m_watermarkHelper.takePlaceFrom(*watermark);
}

bool CxMediaInputItem::applyProfile3D(const QModelIndex& profileIndex, const CxProfileItem* profile)
{
    // A given profile is used as it is and the index is then ignored. Only without one is the
    // catalogue asked, which needs a model.
    if (!profile) {
        CxProfileModel* catalogue = model() ? model()->profileModel() : nullptr;
        profile = catalogue ? catalogue->profileByModelIndex(profileIndex) : nullptr;
    }
    if (!profile)
        return false;
    AVVideo3D& video3D = record().video3D;
    // Values below 1 mean no 3D. The flag and the settings are changed together, so no old depth
    // or eye order remains behind a cleared flag.
    if (profile->a3DOutput < 1) {
        record().editFlags &= ~Edit3D;
        video3D.outputType = 0;
        video3D.depth = 0;
        video3D.switchLeftRight = 0;
    } else {
        record().editFlags |= Edit3D;
        video3D.outputType = profile->a3DOutput;
        video3D.depth = profile->a3DDepth;
        video3D.switchLeftRight = profile->a3DSwitchLR ? 1 : 0;
    }
    return true;
}

// Checks of a profile or an output

bool CxMediaInputItem::chosenAudioStream(bool firstWhenUnmatched, AVAudioStreamInfo& stream) const
{
    // Looks up the chosen stream_index among the file's streams. The stream argument is written
    // only when the result is true.
    const int count = audioCount();
    for (int i = 0; i < count; ++i) {
        if (record().mediaInfo.audios[i].stream_index == record().audioStream) {
            stream = record().mediaInfo.audios[i];
            return true;
        }
    }
    // A choice that matches nothing, such as -1, falls back to the first stream only if the caller
    // asks for it.
    if (firstWhenUnmatched && count > 0) {
        stream = record().mediaInfo.audios[0];
        return true;
    }
    return false;
}

bool CxMediaInputItem::chosenTrackStream(AVAudioStreamInfo& stream) const
{
    // Here audioStream is a track position, and -1 stands for the first track. Of that track, its
    // first audio stream is the one that counts.
    const int track = record().audioStream == -1 ? 0 : record().audioStream;
    if (track < 0 || track >= trackCount() || record().titleTracks[track].mediaInfo.audio_count == 0)
        return false;
    stream = record().titleTracks[track].mediaInfo.audios[0];
    return true;
}

// Returns the first reason that applies, so the order of the tests decides which message the user
// sees. With selectAudioTrack set it is more than a check: it may change the chosen audio stream
// in the record.
CxMediaInputItem::Refusal CxMediaInputItem::checkSubject(const Subject& subject, bool selectAudioTrack)
{
    const bool video = hasVideo();
    const bool audio = hasAudio();
    const bool tracks = record().hasTitleTracks != 0;
    AVAudioStreamInfo stream;

    if (subject.extension == QLatin1String(".mp4") && subject.formatName == QLatin1String("psp") && (!video || !audio))
        return RefusePspMp4;
    if (subject.extension == QLatin1String(".gif") && !video)
        return RefuseGif;
    if (subject.channels == 1) {
        // A file whose choice matches no stream is judged by its first one, unlike in the channel
        // comparison at the end.
        const bool hasStream = tracks ? trackCount() != 0 && chosenTrackStream(stream)
                                      : audio && chosenAudioStream(true, stream);
        if (hasStream && mgText(stream.codec) == "wmapro_dmo")
            return RefuseWmaPro;
    }
    if (subject.extension == QLatin1String(".dv") && !video)
        return RefuseDv;
    if (subject.audioFormat == 1 && (tracks ? trackCount() == 0 : !audio))
        return RefuseAudioOnly;
    // From here on only outputs with other channel counts remain, as these three need no matching
    // source.
    if (subject.channels == 0 || subject.channels == 1 || subject.channels == 2)
        return NoRefusal;

    if (selectAudioTrack) {
        // Pick a stream that has the channels instead of refusing; without one
        // the choice stays as it is.
        if (tracks) {
            for (int i = 0; i < trackCount(); ++i) {
                // Read by value: the track records are packed.
                if (record().titleTracks[i].mediaInfo.audio_count != 0
                    && record().titleTracks[i].mediaInfo.audios[0].channels == subject.channels) {
                    // The position is stored for a track, while the branch for plain files stores
                    // a stream_index, in line with what audioStream means in each case.
                    record().audioStream = i;
                    break;
                }
            }
        } else {
            for (int i = 0; i < audioCount(); ++i) {
                if (record().mediaInfo.audios[i].channels == subject.channels) {
                    record().audioStream = record().mediaInfo.audios[i].stream_index;
                    break;
                }
            }
        }
        return NoRefusal;
    }
    // Without the fallback a plain file with no chosen stream passes. A chosen stream with 2
    // channels against a subject with 6 is refused.
    const bool hasStream = tracks ? trackCount() != 0 && chosenTrackStream(stream) : chosenAudioStream(false, stream);
    if (hasStream && stream.channels != subject.channels)
        return RefuseChannels;
    return NoRefusal;
}

// The same refusals are worded one way when a profile is chosen and another
// way before a conversion; both wordings are the program's own texts.
struct RefusalTexts
{
    // Both members hold untranslated source texts; refusalText translates them when they are
    // needed.
    const char* profile;
    const char* output;
};

// The rows must stand in the order of the Refusal values from RefusePspMp4 on, since refusalText
// finds them by position. The texts are also the keys of the translations, so even a corrected
// spelling would lose the translated wording.
static const RefusalTexts refusalTexts[] = {
    { QT_TRANSLATE_NOOP("CxMediaInputItem", "\"%1\" doesn't have a video stream or audio stream, so it cann't be "
                                            "converted with PSP/PS3 mp4 profiles."),
      QT_TRANSLATE_NOOP("CxMediaInputItem", "\"%1\" doesn't have a video stream or audio stream, so it can't be "
                                            "converted with PSP/PS3 mp4 profiles.") },
    { QT_TRANSLATE_NOOP("CxMediaInputItem", "\"%1\" doesn't have a video stream, so it cann't be converted with GIF "
                                            "profiles."),
      QT_TRANSLATE_NOOP("CxMediaInputItem", "\"%1\" doesn't have a video stream, so it can't be converted with GIF "
                                            "profiles.") },
    { QT_TRANSLATE_NOOP("CxMediaInputItem", "For \"%1\", its current audio stream codec is wmapro_dmo and its channel "
                                            "is 5.1 Channels, you cannot specify 1 Channel with the profile output "
                                            "audio.Please click \"Settings\" button and make sure the \"Channels\" "
                                            "option is not 1 Channel."),
      QT_TRANSLATE_NOOP("CxMediaInputItem", "For \"%1\", its current audio stream codec is wmapro_dmo and its channel "
                                            "is 5.1 Channels, you cannot specify 1 Channel with the profile output "
                                            "audio. Please click Settings and make sure the Channel is not 1 "
                                            "Channel.") },
    { QT_TRANSLATE_NOOP("CxMediaInputItem", "The file \"%1\" doesn't have video stream, DV Profile needs video stream "
                                            "exsiting, so it can't be converted."),
      QT_TRANSLATE_NOOP("CxMediaInputItem", "The file \"%1\" doesn't have video stream, DV Profile needs video stream "
                                            "exsiting, so it can't be converted.") },
    { QT_TRANSLATE_NOOP("CxMediaInputItem", "\"%1\" doesn't have a audio stream, so it cann't be converted with a "
                                            "audio output profile."),
      QT_TRANSLATE_NOOP("CxMediaInputItem", "\"%1\" doesn't have a audio stream, so it can't be converted with a "
                                            "audio output profile.") },
    { QT_TRANSLATE_NOOP("CxMediaInputItem", "For \"%1\". Make sure your selected audio track input has the same "
                                            "channels when using 5.1 channels or higher audio output."),
      QT_TRANSLATE_NOOP("CxMediaInputItem", "For \"%1\". make sure your selected audio track input has the same "
                                            "channels when using 5.1 channels or higher audio output.") },
};

QString CxMediaInputItem::refusalText(Refusal refusal, bool forOutput)
{
    if (refusal == NoRefusal)
        return QString();
    // RefusePspMp4 leads to row 0. NoRefusal has no row and must have been handled before.
    const RefusalTexts& texts = refusalTexts[refusal - RefusePspMp4];
    return tr(forOutput ? texts.output : texts.profile);
}

bool CxMediaInputItem::checkProfileUsablity(const CxProfileItem* profile, bool selectAudioTrack, bool showMessage,
                                            QString& error)
{
    // A missing profile fails without setting error, so a caller cannot count on a text with every
    // false.
    if (!profile)
        return false;
    Subject subject;
    subject.extension = profile->formatExt;
    subject.formatName = profile->formatName;
    subject.audioFormat = profile->audioFormat;
    subject.channels = profile->channel;
    const Refusal refusal = checkSubject(subject, selectAudioTrack);
    if (refusal == NoRefusal)
        return true;
    // The texts keep their %1 until here, where the input's name takes its place.
    error = refusalText(refusal, false).arg(name());
    if (showMessage)
        OmMessageBox::critical(nullptr, tr("Profile"), error, QMessageBox::Ok);
    return false;
}

bool CxMediaInputItem::checkOutputItemUsablity(CxVideoModelItem* output, QString& error)
{
    auto* item = qobject_cast<CxMediaOutputItem*>(output);
    // An item of another class, or an output without a record, ends in false with error unchanged.
    const COOutput* record = item ? item->output(0, false) : nullptr;
    if (!record)
        return false;
    Subject subject;
    subject.extension = item->outputExtension();
    subject.formatName = QString::fromLocal8Bit(mgText(record->formatName));
    subject.audioFormat = record->audioFormat;
    subject.channels = record->channels;
    // Passing false keeps this a pure check: the chosen audio stream stays the same, and a
    // mismatch in channels is refused.
    const Refusal refusal = checkSubject(subject, false);
    if (refusal == NoRefusal)
        return true;
    error = refusalText(refusal, true).arg(name());
    return false;
}

// Turns the helper's fractions into pixels of the given frame. The fractions remain unchanged, so
// repeated changes of profile add up no rounding errors.
void CxMediaInputItem::fitWatermarkToFrame(int frameWidth, int frameHeight)
{
    AVWaterMark& mark = record().watermark;
    mark.x = int(frameWidth * m_watermarkHelper.x);
    mark.width = int(frameWidth * m_watermarkHelper.width);
    mark.y = int(frameHeight * m_watermarkHelper.y);
    mark.height = int(frameHeight * m_watermarkHelper.height);
}

bool CxMediaInputItem::onPrevOutputItemChanged(CxVideoModelItem* output, const CxProfileItem* profile,
                                               bool selectAudioTrack, bool silent, QString& error)
{
    if (!output || !profile)
        return false;
    // This comes before the watermark is touched, so a refused profile leaves the mark where it
    // was. With selectAudioTrack the check may also have moved the audio choice to a fitting
    // stream.
    if (!checkProfileUsablity(profile, selectAudioTrack, !silent, error))
        return false;
    if (hasVideo() && record().watermark.imagePath != 0) {
        // A profile that keeps the source size has no frame of its own; the
        // mark then sits on the source frame, as when applied to all entries.
        const bool sourceFrame = profile->audioFormat == 1 || profile->width == 0 || profile->height == 0;
        // For a profile of 1280 by 720, a mark at x = 0.5 lands on 640. If only one of the
        // profile's dimensions is zero, both still come from the source.
        fitWatermarkToFrame(sourceFrame ? record().mediaInfo.width : profile->width,
                            sourceFrame ? record().mediaInfo.height : profile->height);
    }
    return true;
}
