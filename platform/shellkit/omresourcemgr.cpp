/*
 * Works out where resources and per-user files lie, and switches the running application's
 * language and skin. The paths are computed anew on each call from the environment or the
 * executable's place, so they follow a changed variable. Setting a language or skin checks the
 * name, applies what files exist, records the name under the mutex and then emits a signal. The
 * mutex covers only the recorded values, not the translators, which belong to the thread of the
 * application object.
 */
#include "omresourcemgr.h"

#include "shellkitlog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QTranslator>
#include <QtDebug>

namespace {

// For a program at /opt/x/bin/prog both ways give /opt/x/bin. The second resolves the /proc link,
// so it needs Linux.
QString executableDir()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before the application object exists only the kernel knows where we are.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
}

// Language codes and skin names come from the per-user settings file and end
// up in file names, so only plain names are accepted.
bool isPlainName(const QString& name)
{
    // The first character must be a letter or digit and no slash is allowed: "pt_BR" passes, while
    // "", "../x" and "a/b" fail. "a..b" matches the pattern and is caught by the second test.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9_.-]*$"));
    return re.match(name).hasMatch() && !name.contains(QLatin1String(".."));
}

QString ensureDir(const QString& path)
{
    // mkpath also succeeds when the folder exists. On failure the path is still returned, so the
    // caller notices only when it opens a file there.
    if (!QDir().mkpath(path))
        qCWarning(lcShellkit, "Cannot create the folder %s", qPrintable(QDir::toNativeSeparators(path)));
    return path;
}

} // namespace

struct OmResourceMgr::Private
{
    // Guards zoomOverride, language and skin. It is not recursive, so it must be released before
    // calling a getter or emitting a signal.
    mutable QMutex mutex;
    // 0 means no override; setZoomDPI stores no negative value.
    double zoomOverride = 0.0;
    QString language;
    QString skin;
    // Both translators are null while none is installed; only setCurrentLanguage touches them.
    QTranslator* appTranslator = nullptr;
    QTranslator* qtTranslator = nullptr;
};

OmResourceMgr* OmResourceMgr::instance()
{
    static OmResourceMgr mgr;
    return &mgr;
}

// When no application object exists yet, the manager stays in the thread that created it.
OmResourceMgr::OmResourceMgr()
    : d(new Private)
{
    // A worker may ask first; the translators and signals still belong to the GUI thread.
    if (QCoreApplication* app = QCoreApplication::instance())
        if (thread() != app->thread())
            moveToThread(app->thread());
}

OmResourceMgr::~OmResourceMgr() = default;

double OmResourceMgr::getZoomDPI() const
{
    {
        QMutexLocker lock(&d->mutex);
        if (d->zoomOverride > 0.0)
            return d->zoomOverride;
    }
    bool ok = false;
    // Consulted only without an override. "1.5" gives 1.5, while "abc", "0" and "-2" fall through
    // to 1.0. The decimal sign is a point in every locale.
    const double env = qEnvironmentVariable("TRANSCODER_ZOOM_DPI").trimmed().toDouble(&ok);
    if (ok && env > 0.0)
        return env;
    return 1.0;
}

void OmResourceMgr::setZoomDPI(double zoom)
{
    QMutexLocker lock(&d->mutex);
    d->zoomOverride = zoom > 0.0 ? zoom : 0.0;
}

QString OmResourceMgr::dataRoot() const
{
    const QString env = qEnvironmentVariable("TRANSCODER_DATA_DIR");
    // A relative value is resolved against the current directory, so changing that directory later
    // changes the result.
    if (!env.isEmpty())
        return QDir::cleanPath(QDir(env).absolutePath());
    // cleanPath folds the "..": /usr/bin becomes /usr/share/transcoder.
    return QDir::cleanPath(executableDir() + QStringLiteral("/../share/transcoder"));
}

QString OmResourceMgr::productResourceRoot() const
{
    // Like the other paths under the data root, this is only composed; nothing checks that it
    // exists or creates it.
    return dataRoot() + QStringLiteral("/resources");
}

QString OmResourceMgr::profileDBPath() const
{
    return dataRoot() + QStringLiteral("/profile.db");
}

QString OmResourceMgr::profileIconDir() const
{
    return dataRoot() + QStringLiteral("/profileicons");
}

QString OmResourceMgr::skinDir() const
{
    return dataRoot() + QStringLiteral("/skins");
}

QString OmResourceMgr::languageDir() const
{
    return dataRoot() + QStringLiteral("/translations");
}

QString OmResourceMgr::presetDir() const
{
    return dataRoot() + QStringLiteral("/presets");
}

QString OmResourceMgr::userDataDir() const
{
    // The folder is ensured on every call, so it comes back if it was deleted while the program
    // runs.
    return ensureDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                     + QStringLiteral("/transcoder"));
}

QString OmResourceMgr::userProfilePath() const
{
    // Asking for this path creates the folder as a side effect, but not the file.
    return userDataDir() + QStringLiteral("/UserProfileSet.xml");
}

QString OmResourceMgr::recentProfilePath() const
{
    return userDataDir() + QStringLiteral("/RecentUsedProfileSet.xml");
}

// Spells out the user data path instead of calling userDataDir, which would create the parent
// folder.
QString OmResourceMgr::testOutputDir() const
{
    // Never created here: its existence is the user's switch for diagnostics.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/transcoder/test");
}

QString OmResourceMgr::convertOutputLogPath() const
{
    return ensureDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                     + QStringLiteral("/transcoder"))
           + QStringLiteral("/convert_output.log");
}

QString OmResourceMgr::appIconPath() const
{
    return productResourceRoot() + QStringLiteral("/app_icon.png");
}

QString OmResourceMgr::appLargeIconPath() const
{
    return productResourceRoot() + QStringLiteral("/app_icon_large.png");
}

QString OmResourceMgr::splashImagePath(const QString& language) const
{
    const QString root = productResourceRoot();
    // The language becomes part of a file name, so an odd one goes straight to the English image.
    // "de" gives splash_de.png if that exists. The English file itself is not checked.
    if (isPlainName(language)) {
        const QString path = root + QStringLiteral("/splash_%1.png").arg(language);
        if (QFileInfo::exists(path))
            return path;
    }
    return root + QStringLiteral("/splash_en.png");
}

QString OmResourceMgr::previewAudioPicturePath() const
{
    return productResourceRoot() + QStringLiteral("/preview_audio.png");
}

QString OmResourceMgr::previewInitPictruePath() const
{
    return productResourceRoot() + QStringLiteral("/preview_init.png");
}

// An empty code is valid and returns to the untranslated source texts. Call it in the manager's
// own thread, since the new translators become its children.
void OmResourceMgr::setCurrentLanguage(const QString& code)
{
    if (!code.isEmpty() && !isPlainName(code)) {
        qCWarning(lcShellkit, "Ignoring the language code \"%s\"", qPrintable(code));
        return;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (app) {
        // The old translators go first, so a language without a catalogue shows source texts and
        // not the previous language. Each is removed from the application before it is deleted.
        for (QTranslator** slot : { &d->appTranslator, &d->qtTranslator }) {
            if (*slot) {
                QCoreApplication::removeTranslator(*slot);
                delete *slot;
                *slot = nullptr;
            }
        }
        if (!code.isEmpty()) {
            const QString ownFile = languageDir() + QStringLiteral("/transcoder_%1.qm").arg(code);
            // A missing catalogue is normal and stays silent; only one that exists but does not
            // load is reported.
            if (QFileInfo::exists(ownFile)) {
                auto* tr = new QTranslator(this);
                if (tr->load(ownFile)) {
                    QCoreApplication::installTranslator(tr);
                    d->appTranslator = tr;
                } else {
                    qCWarning(lcShellkit, "Cannot load the translation %s", qPrintable(ownFile));
                    delete tr;
                }
            }
            auto* qtTr = new QTranslator(this);
            // Given a name and a folder, load also tries shorter names, so "pt_BR" can end up with
            // qtbase_pt.qm. Failure is silent.
            if (qtTr->load(QStringLiteral("qtbase_") + code,
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
                QCoreApplication::installTranslator(qtTr);
                d->qtTranslator = qtTr;
            } else {
                delete qtTr;
            }
        }
    }
    {
        // The code is recorded even if no catalogue was found or no application exists. The lock
        // ends before the signal, because a slot calling currentLanguage would otherwise deadlock.
        QMutexLocker lock(&d->mutex);
        d->language = code;
    }
    emit languageChanged();
}

QString OmResourceMgr::currentLanguage() const
{
    QMutexLocker lock(&d->mutex);
    return d->language;
}

void OmResourceMgr::setCurrentSkin(const QString& name)
{
    // Unlike a language code, an empty skin name is refused, so a chosen skin cannot be unset
    // here.
    if (!isPlainName(name)) {
        qCWarning(lcShellkit, "Ignoring the skin name \"%s\"", qPrintable(name));
        return;
    }
    {
        QMutexLocker lock(&d->mutex);
        d->skin = name;
    }
    // Takes the mutex itself, so it has to come after the block above.
    const QString folder = currentSkinDir();
    // Null without an application object or with one that has no widgets; then the skin is only
    // recorded and announced.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    const QString sheetPath = folder + QStringLiteral("/style.qss");
    if (app && QFileInfo::exists(sheetPath)) {
        QFile file(sheetPath);
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            // Set before the sheet, so that its skin: addresses already resolve to this folder
            // when the sheet is applied. It replaces the folder of the previous skin.
            QDir::setSearchPaths(QStringLiteral("skin"), { folder });
            app->setStyleSheet(QString::fromUtf8(file.readAll()));
        } else {
            qCWarning(lcShellkit, "Cannot read the skin %s: %s", qPrintable(sheetPath),
                      qPrintable(file.errorString()));
        }
    }
    emit skinChanged();
}

QString OmResourceMgr::currentSkin() const
{
    QMutexLocker lock(&d->mutex);
    return d->skin;
}

QString OmResourceMgr::currentSkinDir() const
{
    const QString name = currentSkin();
    // Empty until a skin is set, so callers do not mistake the folder of all skins for a skin.
    return name.isEmpty() ? QString() : skinDir() + QLatin1Char('/') + name;
}

QString OmResourceMgr::longLanguage(const QString& code) const
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return QString();
    // Accepts two- and three-letter codes, so "fr" and "fre" both lead to "French". Unknown codes
    // give AnyLanguage; that and the C locale are turned into empty text. The name is the English
    // one, whatever the current language.
    const QLocale::Language lang = QLocale::codeToLanguage(trimmed, QLocale::AnyLanguageCode);
    if (lang == QLocale::AnyLanguage || lang == QLocale::C)
        return QString();
    return QLocale::languageToString(lang);
}
