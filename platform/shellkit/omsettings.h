#pragma once

#include "shellkit_global.h"

#include <QString>
#include <QVariant>

#include <memory>

// The per-user settings store: an INI file at
// $XDG_CONFIG_HOME/transcoder/transcoder.conf. Keys are "Group/Key"; every
// write reaches the file at once, so another process sees it when it starts.
class SHELLKIT_EXPORT OmSettings
{
public:
    static OmSettings* instance();

    QString filePath() const;

    QVariant applicationParam(const QString& key, const QVariant& defaultValue = QVariant()) const;
    // False when the file could not be written.
    bool setApplicationParam(const QString& key, const QVariant& value);
    // Forgets every stored value: each key reads its default again.
    bool clear();

    QString currentLanguage(const QString& defaultValue) const;
    void setCurrentLanguage(const QString& code);
    QString currentSkin(const QString& defaultValue) const;
    void setCurrentSkin(const QString& name);

    QString outputVideoDir() const; // defaultOutputRootDir() until set
    void setOutputVideoDir(const QString& path);
    QString snapshotDir() const; // defaultSnapshotDir() until set
    void setSnapshotDir(const QString& path);
    // "BMP", "PNG" or "JPEG"; "PNG" until set or when the stored text is none of them.
    QString snapshotFormat() const;
    void setSnapshotFormat(const QString& format);

    bool appAutoUpdateEnabled() const; // false until set
    void setAppAutoUpdateEnabled(bool enabled);
    int appUpdateCheckInterval() const; // days: 1, 7 or 30; 7 until set
    void setAppUpdateCheckInterval(int days);

    QString defaultOutputRootDir() const; // <Movies>/Transcoder
    QString defaultSnapshotDir() const; // <Pictures>/Transcoder
    QString ffpresetDir() const; // the shipped preset folder
    // A private (0700) folder of this user under the temporary location,
    // created on demand; empty when none can be made.
    QString outputTempDir() const;

    // The profile remembered from the last run; false (and nothing changed)
    // when none is remembered.
    bool registerProfile(int& groupId, int& profileId, QString& videoCodec, int& width,
                         int& height, int& frameRate, int& videoBitrate,
                         int& displayRatioWidth, int& displayRatioHeight,
                         QString& audioCodec, int& sampleRate, int& audioBitrate,
                         int& channels) const;
    void setRegisterProfile(int groupId, int profileId, const QString& videoCodec, int width,
                            int height, int frameRate, int videoBitrate,
                            int displayRatioWidth, int displayRatioHeight,
                            const QString& audioCodec, int sampleRate, int audioBitrate,
                            int channels);

private:
    OmSettings();
    ~OmSettings();
    OmSettings(const OmSettings&) = delete;
    OmSettings& operator=(const OmSettings&) = delete;
    struct Private;
    const std::unique_ptr<Private> d;
};
