/*
 * Keeps the program's persistent settings in one QSettings object that all callers share. The
 * typed getters and setters go through applicationParam and setApplicationParam, which take the
 * mutex, and several getters check what they read and answer with a default when it is unusable.
 * Methods that touch the store or the remembered temporary folder directly lock the mutex
 * themselves. That mutex is not recursive, so code that holds it must not call another locking
 * method of the class.
 */
#include "omsettings.h"

#include "omresourcemgr.h"
#include "shellkitlog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QtDebug>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The part before the slash becomes the section of the INI file. Renaming a key makes values
// already stored under the old name read as unset.
const char kLanguage[] = "Application/Language";
const char kSkin[] = "Application/Skin";
const char kOutputVideoDir[] = "Output/VideoDir";
const char kSnapshotDir[] = "Snapshot/Dir";
const char kSnapshotFormat[] = "Snapshot/Format";
const char kAutoUpdate[] = "Update/AutoUpdate";
const char kCheckInterval[] = "Update/CheckInterval";
const char kRegisterGroup[] = "RegisterProfile";
// The remembered profile's numbers, in the order of registerProfile's arguments.
const char* const kRegisterIntKeys[] = { "GroupId", "ProfileId", "Width", "Height", "FrameRate",
                                         "VideoBitrate", "DisplayRatioWidth", "DisplayRatioHeight",
                                         "SampleRate", "AudioBitrate", "Channels" };
// Eleven here. Both profile methods use this count to index a local array of their arguments, so a
// key added above needs an argument at the same position in both, or the loops run past the end.
const int kRegisterIntCount = int(sizeof(kRegisterIntKeys) / sizeof(kRegisterIntKeys[0]));

QString configFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/transcoder/transcoder.conf");
}

// Turns " png " into "PNG"; anything outside the three names, "JPG" included, gives an empty
// string, which the setter takes as a refusal and the getter as the cue for its default.
QString normalisedSnapshotFormat(const QString& text)
{
    const QString upper = text.trimmed().toUpper();
    if (upper == QLatin1String("BMP") || upper == QLatin1String("PNG")
        || upper == QLatin1String("JPEG"))
        return upper;
    return QString();
}

// Getter and setter share this test, so a number edited into the file by hand is held to the same
// rule as one set by the program.
bool isValidInterval(int days)
{
    return days == 1 || days == 7 || days == 30;
}

// A folder we own, not a link and closed to others; an existing one planted
// by someone else is refused.
bool makePrivateDir(const QString& path)
{
    // EEXIST is let through because the folder may remain from an earlier run; the checks below
    // decide whether what exists is acceptable.
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        qCWarning(lcShellkit, "Cannot create %s: %s", native.constData(), std::strerror(errno));
        return false;
    }
    struct stat st;
    // lstat judges a symbolic link as itself, so a link fails S_ISDIR even when it points to a
    // folder of this user.
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        qCWarning(lcShellkit, "Refusing the temporary folder %s: not a folder of this user", native.constData());
        return false;
    }
    // mkdir's mode is cut by the umask, so even a new folder may need this: a umask of 0277 leaves
    // 0500. chmod follows links and must therefore stay after the check above.
    if ((st.st_mode & 07777) != 0700 && ::chmod(native.constData(), 0700) != 0) {
        qCWarning(lcShellkit, "Cannot make %s private: %s", native.constData(), std::strerror(errno));
        return false;
    }
    return true;
}

} // namespace

struct OmSettings::Private
{
    // Guards both settings and tempDir.
    mutable QMutex mutex;
    QSettings settings { configFilePath(), QSettings::IniFormat };
    mutable QString tempDir;

    // The caller must already hold the mutex. Without sync, QSettings would write the file at some
    // later time and the status read here would not yet tell about this value.
    bool write(const QString& key, const QVariant& value)
    {
        settings.setValue(key, value);
        settings.sync();
        if (settings.status() != QSettings::NoError) {
            qCWarning(lcShellkit, "Cannot write the settings file %s", qPrintable(settings.fileName()));
            return false;
        }
        return true;
    }
};

OmSettings* OmSettings::instance()
{
    static OmSettings settings;
    return &settings;
}

OmSettings::OmSettings()
    : d(new Private)
{
    // QSettings read the file while Private was being built, so a syntax error is already known at
    // this point.
    if (d->settings.status() == QSettings::FormatError)
        qCWarning(lcShellkit, "The settings file %s is malformed; unreadable entries take their defaults",
                  qPrintable(d->settings.fileName()));
}

// Defined here because the unique_ptr can delete Private only where that type is complete.
OmSettings::~OmSettings() = default;

bool OmSettings::clear()
{
    QMutexLocker lock(&d->mutex);
    // This empties the store in memory; the sync after it carries the change to the file. The
    // remembered temporary folder is not a setting and stays.
    d->settings.clear();
    d->settings.sync();
    return d->settings.status() == QSettings::NoError;
}

QString OmSettings::filePath() const
{
    QMutexLocker lock(&d->mutex);
    return d->settings.fileName();
}

QVariant OmSettings::applicationParam(const QString& key, const QVariant& defaultValue) const
{
    QMutexLocker lock(&d->mutex);
    return d->settings.value(key, defaultValue);
}

bool OmSettings::setApplicationParam(const QString& key, const QVariant& value)
{
    QMutexLocker lock(&d->mutex);
    return d->write(key, value);
}

QString OmSettings::currentLanguage(const QString& defaultValue) const
{
    return applicationParam(QLatin1String(kLanguage), defaultValue).toString();
}

void OmSettings::setCurrentLanguage(const QString& code)
{
    setApplicationParam(QLatin1String(kLanguage), code);
}

QString OmSettings::currentSkin(const QString& defaultValue) const
{
    return applicationParam(QLatin1String(kSkin), defaultValue).toString();
}

void OmSettings::setCurrentSkin(const QString& name)
{
    setApplicationParam(QLatin1String(kSkin), name);
}

QString OmSettings::outputVideoDir() const
{
    const QString stored = applicationParam(QLatin1String(kOutputVideoDir)).toString();
    // An empty stored path counts as unset, so storing one returns to the default folder.
    return stored.isEmpty() ? defaultOutputRootDir() : stored;
}

void OmSettings::setOutputVideoDir(const QString& path)
{
    setApplicationParam(QLatin1String(kOutputVideoDir), path);
}

QString OmSettings::snapshotDir() const
{
    const QString stored = applicationParam(QLatin1String(kSnapshotDir)).toString();
    if (stored.isEmpty())
        return defaultSnapshotDir();
    // The folder is shown with the desktop's opener: a file there would be
    // opened, or run, in its place.
    const QFileInfo info(stored);
    // A folder that does not exist yet is accepted; a relative path is not, since its meaning
    // would change with the working directory. The stored text stays in the file, and just the
    // answer is replaced.
    if (info.isRelative() || (info.exists() && !info.isDir())) {
        qWarning("The snapshot folder %s is not a folder; %s is used", qPrintable(stored),
                 qPrintable(defaultSnapshotDir()));
        return defaultSnapshotDir();
    }
    return stored;
}

void OmSettings::setSnapshotDir(const QString& path)
{
    setApplicationParam(QLatin1String(kSnapshotDir), path);
}

QString OmSettings::snapshotFormat() const
{
    // Checked again on reading, because the file can be edited by hand and setApplicationParam
    // stores text under this key unchecked.
    const QString stored =
        normalisedSnapshotFormat(applicationParam(QLatin1String(kSnapshotFormat)).toString());
    return stored.isEmpty() ? QStringLiteral("PNG") : stored;
}

void OmSettings::setSnapshotFormat(const QString& format)
{
    const QString normalised = normalisedSnapshotFormat(format);
    if (normalised.isEmpty()) {
        qCWarning(lcShellkit, "Ignoring the snapshot format \"%s\"", qPrintable(format));
        return;
    }
    setApplicationParam(QLatin1String(kSnapshotFormat), normalised);
}

bool OmSettings::appAutoUpdateEnabled() const
{
    return applicationParam(QLatin1String(kAutoUpdate), false).toBool();
}

void OmSettings::setAppAutoUpdateEnabled(bool enabled)
{
    setApplicationParam(QLatin1String(kAutoUpdate), enabled);
}

int OmSettings::appUpdateCheckInterval() const
{
    bool ok = false;
    // Text that is no number clears ok, and a number such as 14 fails the interval test; both give
    // 7.
    const int days = applicationParam(QLatin1String(kCheckInterval), 7).toInt(&ok);
    return ok && isValidInterval(days) ? days : 7;
}

void OmSettings::setAppUpdateCheckInterval(int days)
{
    if (!isValidInterval(days)) {
        qCWarning(lcShellkit, "Ignoring the update interval %d", days);
        return;
    }
    setApplicationParam(QLatin1String(kCheckInterval), days);
}

QString OmSettings::defaultOutputRootDir() const
{
    return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation)
           + QStringLiteral("/Transcoder");
}

QString OmSettings::defaultSnapshotDir() const
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)
           + QStringLiteral("/Transcoder");
}

QString OmSettings::ffpresetDir() const
{
    return OmResourceMgr::instance()->presetDir();
}

QString OmSettings::outputTempDir() const
{
    QMutexLocker lock(&d->mutex);
    // The folder may be removed while the program runs, so the remembered path is used just as
    // long as it still is a folder.
    if (!d->tempDir.isEmpty() && QFileInfo(d->tempDir).isDir())
        return d->tempDir;
    const QString base = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    // The user id, as in transcoder-1000, keeps users apart in a shared temporary location;
    // makePrivateDir compares the owner with the same id.
    const QString path = base + QStringLiteral("/transcoder-%1").arg(::geteuid());
    if (makePrivateDir(path)) {
        d->tempDir = path;
        return path;
    }
    // The usual name is taken by someone else: fall back to a fresh unique one.
    QByteArray pattern = QFile::encodeName(base + QStringLiteral("/transcoder-XXXXXX"));
    // mkdtemp overwrites the six X's in place, hence the writable buffer, and creates the folder
    // with mode 0700. If it fails, nothing is remembered and the next call tries again from the
    // usual name.
    if (::mkdtemp(pattern.data())) {
        d->tempDir = QFile::decodeName(pattern);
        return d->tempDir;
    }
    qCWarning(lcShellkit, "Cannot create a private temporary folder under %s", qPrintable(base));
    return QString();
}

bool OmSettings::registerProfile(int& groupId, int& profileId, QString& videoCodec, int& width,
                                 int& height, int& frameRate, int& videoBitrate,
                                 int& displayRatioWidth, int& displayRatioHeight,
                                 QString& audioCodec, int& sampleRate, int& audioBitrate,
                                 int& channels) const
{
    // Must match kRegisterIntKeys position by position: index 2 is Width in both.
    int* const ints[] = { &groupId, &profileId, &width, &height, &frameRate, &videoBitrate,
                          &displayRatioWidth, &displayRatioHeight, &sampleRate, &audioBitrate,
                          &channels };
    QMutexLocker lock(&d->mutex);
    QSettings& s = d->settings;
    s.beginGroup(QLatin1String(kRegisterGroup));
    // The two ids alone decide whether a profile is remembered; the other entries may be missing.
    const bool present = s.contains(QLatin1String(kRegisterIntKeys[0]))
                         && s.contains(QLatin1String(kRegisterIntKeys[1]));
    if (present) {
        for (int i = 0; i < kRegisterIntCount; ++i) {
            bool ok = false;
            const int value = s.value(QLatin1String(kRegisterIntKeys[i])).toInt(&ok);
            // A missing or non-numeric entry leaves the caller's variable as it was, whereas a
            // missing codec name becomes an empty string.
            if (ok)
                *ints[i] = value;
        }
        videoCodec = s.value(QStringLiteral("VideoCodec")).toString();
        audioCodec = s.value(QStringLiteral("AudioCodec")).toString();
    }
    // The group is a prefix on the shared QSettings. It has to be ended on both paths, or later
    // lookups would search inside RegisterProfile.
    s.endGroup();
    return present;
}

void OmSettings::setRegisterProfile(int groupId, int profileId, const QString& videoCodec,
                                    int width, int height, int frameRate, int videoBitrate,
                                    int displayRatioWidth, int displayRatioHeight,
                                    const QString& audioCodec, int sampleRate, int audioBitrate,
                                    int channels)
{
    const int ints[] = { groupId, profileId, width, height, frameRate, videoBitrate,
                         displayRatioWidth, displayRatioHeight, sampleRate, audioBitrate,
                         channels };
    // One lock and one sync cover all thirteen values, so another thread cannot read a
    // half-written profile through this object.
    QMutexLocker lock(&d->mutex);
    QSettings& s = d->settings;
    s.beginGroup(QLatin1String(kRegisterGroup));
    for (int i = 0; i < kRegisterIntCount; ++i)
        s.setValue(QLatin1String(kRegisterIntKeys[i]), ints[i]);
    s.setValue(QStringLiteral("VideoCodec"), videoCodec);
    s.setValue(QStringLiteral("AudioCodec"), audioCodec);
    s.endGroup();
    s.sync();
    if (s.status() != QSettings::NoError)
        qCWarning(lcShellkit, "Cannot write the settings file %s", qPrintable(s.fileName()));
}
