#pragma once

#include "shellkit_global.h"

#include <QString>

#include <memory>

// The product's fixed facts and parameters, read once from an INI file:
// TRANSCODER_PRODUCT_FILE when set, else <data root>/product.ini. Section
// [Product] holds the facts, section [Params] every product parameter as text.
class SHELLKIT_EXPORT OmProductInfo
{
public:
    static OmProductInfo* instance();

    // A product parameter, or defaultValue when the file does not name it.
    QString extendParam(const QString& key, const QString& defaultValue = QString()) const;
    // On exactly when the text reads as the integer 1 ("1", "01").
    static bool isSwitchOn(const QString& text);
    bool extendSwitch(const QString& key) const;
    // The switch of the product read last, by its key.
    static bool productSwitch(const char* key);

    QString productName() const;
    QString productVersion() const;
    QString productID() const;
    QString defaultLanguage() const; // "en" when not given
    QString defaultSkin() const; // "default" when not given
    QString companyName() const;
    QString foundingYear() const;
    QString supportUrl() const;
    bool isSupportAutoUpdate() const;
    bool isUpdateEnabled() const;

    QString filePath() const; // the file last read
    // Reads the file again (the environment may have changed); false when it
    // is missing or unreadable, and then every value is its default.
    bool reload();

private:
    OmProductInfo();
    ~OmProductInfo();
    OmProductInfo(const OmProductInfo&) = delete;
    OmProductInfo& operator=(const OmProductInfo&) = delete;
    struct Private;
    const std::unique_ptr<Private> d;
};
