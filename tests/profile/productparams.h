#pragma once

#include <QMap>
#include <QString>
#include <QTemporaryDir>

// Product parameters for one test: writes a product file holding them, makes
// it the product file and reads it; the destructor goes back to the default.
class ProductParams
{
public:
    explicit ProductParams(const QMap<QString, QString>& params);
    ~ProductParams();

private:
    QTemporaryDir m_dir;
};
