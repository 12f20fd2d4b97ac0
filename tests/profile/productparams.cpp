/*
 * Works through process-wide state, an environment variable and the OmProductInfo singleton, so
 * only one such object should be alive at a time.
 */
#include "productparams.h"

#include "omproductinfo.h"

#include <QFile>

ProductParams::ProductParams(const QMap<QString, QString>& params)
{
    QFile file(m_dir.filePath(QStringLiteral("product.ini")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QByteArray text = "[Params]\n";
        for (auto it = params.begin(); it != params.end(); ++it)
            text += it.key().toUtf8() + '=' + it.value().toUtf8() + '\n';
        file.write(text);
        // Closed before the reload, so that the buffered text has reached the file.
        file.close();
    }
    qputenv("TRANSCODER_PRODUCT_FILE", file.fileName().toLocal8Bit());
    OmProductInfo::instance()->reload();
}

ProductParams::~ProductParams()
{
    qunsetenv("TRANSCODER_PRODUCT_FILE");
    OmProductInfo::instance()->reload();
}
