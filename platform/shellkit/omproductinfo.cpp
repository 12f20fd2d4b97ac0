/*
 * Loads the product's INI file into two in-memory maps and answers lookups from them. reload
 * builds fresh maps without holding the lock and then replaces the old ones under the write lock;
 * the getters take the read lock and return copies, so they may run on other threads meanwhile.
 * The first use of the singleton does the first load, which asks OmResourceMgr for the data root
 * unless the environment names a file. Named facts come from one map, free parameters and switches
 * from the other.
 */
#include "omproductinfo.h"

#include "omresourcemgr.h"
#include "shellkitlog.h"

#include <QFileInfo>
#include <QHash>
#include <QReadLocker>
#include <QReadWriteLock>
#include <QSettings>
#include <QStringList>
#include <QWriteLocker>
#include <QtDebug>

namespace {

// QSettings turns a value with commas into a list; parameters are plain text.
QString asText(const QVariant& value)
{
    // A value 1,2,3 arrives as a list of three and is joined back to "1,2,3".
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

// Wider than isSwitchOn: besides "1" and "01" it accepts "true" in any case and with blanks around
// it. Other text, such as "yes" or nothing, is false.
bool isTrueText(const QString& text)
{
    return OmProductInfo::isSwitchOn(text)
           || text.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

} // namespace

struct OmProductInfo::Private
{
    // Guards the three fields below. It is not recursive, so code holding it for writing must not
    // call a getter.
    mutable QReadWriteLock lock;
    QString path;
    QHash<QString, QString> product;
    QHash<QString, QString> params;

    // The fallback applies only when the key is absent; a key present with no value returns empty
    // text. Keys are matched case-sensitively.
    QString productValue(const QString& key, const QString& fallback = QString()) const
    {
        QReadLocker locker(&lock);
        return product.value(key, fallback);
    }
};

OmProductInfo* OmProductInfo::instance()
{
    static OmProductInfo info;
    return &info;
}

OmProductInfo::OmProductInfo()
    : d(new Private)
{
    // The result is not needed: without a file the maps stay empty and each getter gives its
    // default.
    reload();
}

OmProductInfo::~OmProductInfo() = default;

bool OmProductInfo::reload()
{
    QString path = qEnvironmentVariable("TRANSCODER_PRODUCT_FILE");
    if (path.isEmpty())
        path = OmResourceMgr::instance()->dataRoot() + QStringLiteral("/product.ini");

    QHash<QString, QString> product;
    QHash<QString, QString> params;
    // Becomes true only for a file that was readable and parsed without error. A malformed file
    // also returns false, but keeps the keys that were read.
    bool ok = false;
    // Checked first because QSettings treats a missing file as an empty one and reports no error.
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        qCWarning(lcShellkit, "The product file %s is missing or unreadable; using defaults",
                  qPrintable(path));
    } else {
        QSettings ini(path, QSettings::IniFormat);
        if (ini.status() != QSettings::NoError) {
            qCWarning(lcShellkit, "The product file %s is malformed; using what could be read",
                      qPrintable(path));
        } else {
            ok = true;
        }
        for (const char* group : { "Product", "Params" }) {
            QHash<QString, QString>& target = qstrcmp(group, "Product") == 0 ? product : params;
            ini.beginGroup(QLatin1String(group));
            // Lists the group's direct keys only; keys of nested groups are not loaded.
            const QStringList keys = ini.childKeys();
            for (const QString& key : keys)
                target.insert(key, asText(ini.value(key)));
            ini.endGroup();
        }
    }

    // Held just for the assignments, so readers never wait for file access. Whole maps are
    // replaced, so keys gone from the file vanish here as well.
    QWriteLocker locker(&d->lock);
    d->path = path;
    d->product = product;
    d->params = params;
    return ok;
}

QString OmProductInfo::filePath() const
{
    QReadLocker locker(&d->lock);
    return d->path;
}

QString OmProductInfo::extendParam(const QString& key, const QString& defaultValue) const
{
    QReadLocker locker(&d->lock);
    const auto it = d->params.constFind(key);
    // A key with an empty value counts as named and returns empty text, not defaultValue.
    return it == d->params.constEnd() ? defaultValue : it.value();
}

bool OmProductInfo::isSwitchOn(const QString& text)
{
    bool ok = false;
    // Blanks are trimmed, so " 1 " is on. "2", "true" and empty text are off, the last two because
    // toInt fails.
    const int value = text.trimmed().toInt(&ok);
    return ok && value == 1;
}

bool OmProductInfo::extendSwitch(const QString& key) const
{
    // A missing key reads as empty text and is therefore off.
    return isSwitchOn(extendParam(key, QString()));
}

bool OmProductInfo::productSwitch(const char* key)
{
    return instance()->extendSwitch(QLatin1String(key));
}

QString OmProductInfo::productName() const
{
    return d->productValue(QStringLiteral("Name"), QStringLiteral("Transcoder"));
}

QString OmProductInfo::productVersion() const
{
    return d->productValue(QStringLiteral("Version"));
}

QString OmProductInfo::productID() const
{
    return d->productValue(QStringLiteral("ID"));
}

QString OmProductInfo::defaultLanguage() const
{
    const QString value = d->productValue(QStringLiteral("DefaultLanguage"));
    // Tests the text rather than the key, so an absent entry and an empty one both give "en".
    return value.isEmpty() ? QStringLiteral("en") : value;
}

QString OmProductInfo::defaultSkin() const
{
    const QString value = d->productValue(QStringLiteral("DefaultSkin"));
    return value.isEmpty() ? QStringLiteral("default") : value;
}

QString OmProductInfo::companyName() const
{
    return d->productValue(QStringLiteral("Company"));
}

QString OmProductInfo::foundingYear() const
{
    return d->productValue(QStringLiteral("FoundingYear"));
}

QString OmProductInfo::supportUrl() const
{
    return d->productValue(QStringLiteral("SupportUrl"));
}

bool OmProductInfo::isSupportAutoUpdate() const
{
    // An absent key gives empty text, hence false.
    return isTrueText(d->productValue(QStringLiteral("SupportAutoUpdate")));
}

bool OmProductInfo::isUpdateEnabled() const
{
    return isTrueText(d->productValue(QStringLiteral("UpdateEnabled")));
}
