#pragma once

#include "shellkit_global.h"

#include <QObject>
#include <QString>

#include <memory>

// Where the program's resources and per-user files lie. The data root is
// share/transcoder beside the program's bin folder, or TRANSCODER_DATA_DIR.
// The per-user folders (user data, cache) are created on first request.
class SHELLKIT_EXPORT OmResourceMgr : public QObject
{
    Q_OBJECT
public:
    static OmResourceMgr* instance();

    // Screen zoom for design sizes. Qt already scales logical pixels, so this
    // is 1.0 unless TRANSCODER_ZOOM_DPI or setZoomDPI says otherwise.
    double getZoomDPI() const;
    void setZoomDPI(double zoom); // for tests; 0 returns to the default

    QString dataRoot() const;
    QString productResourceRoot() const; // <data>/resources
    QString profileDBPath() const; // <data>/profile.db
    QString profileIconDir() const; // <data>/profileicons
    QString skinDir() const; // <data>/skins
    QString languageDir() const; // <data>/translations
    QString presetDir() const; // <data>/presets
    QString userDataDir() const; // $XDG_DATA_HOME/transcoder
    QString userProfilePath() const; // <user data>/UserProfileSet.xml
    QString recentProfilePath() const; // <user data>/RecentUsedProfileSet.xml
    QString testOutputDir() const; // <user data>/test; logs only when it exists
    QString convertOutputLogPath() const; // $XDG_CACHE_HOME/transcoder/convert_output.log
    QString appIconPath() const; // <resources>/app_icon.png
    QString appLargeIconPath() const; // <resources>/app_icon_large.png
    // <resources>/splash_<language>.png, else splash_en.png when that one is missing.
    QString splashImagePath(const QString& language) const;
    QString previewAudioPicturePath() const; // <resources>/preview_audio.png
    QString previewInitPictruePath() const; // <resources>/preview_init.png

    // Loads <languageDir>/transcoder_<code>.qm and Qt's own catalogue when
    // present (none for the source language) and emits languageChanged.
    void setCurrentLanguage(const QString& code);
    QString currentLanguage() const;
    // Applies <skinDir>/<name>/style.qss to the application when present. The
    // sheet may address its images as url(skin:images/x.png).
    void setCurrentSkin(const QString& name);
    QString currentSkin() const;
    QString currentSkinDir() const; // <skinDir>/<current skin>
    // A language code ("en", "eng", "fre") as its name; empty when unknown.
    QString longLanguage(const QString& code) const;

signals:
    void languageChanged();
    void skinChanged();

private:
    OmResourceMgr();
    ~OmResourceMgr() override;
    struct Private;
    const std::unique_ptr<Private> d;
};
