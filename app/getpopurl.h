#pragma once

#include "transcoder_global.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QDomElement;
class QNetworkReply;

// Asks the product's web service once for the address of its preview page
// and keeps the answer for later runs. Whatever fails, the last stored
// answer, else the product's own address, stands in. Only http and https
// addresses are ever taken, from the reply, the settings or the product.
class TRANSCODER_EXPORT GetPopUrl : public QObject
{
    Q_OBJECT
public:
    // A reply larger than this is not read; a query whose whole exchange
    // takes longer than the timeout fails.
    static constexpr qint64 MaxReplyBytes = 64 * 1024;
    static constexpr int DefaultTimeoutMs = 10000;

    explicit GetPopUrl(QObject* parent = nullptr);
    ~GetPopUrl() override;

    void request();
    QString previewUrl();
    // previewUrl the first time, empty afterwards: the page opens once a run.
    QString takePreviewUrl();
    void loadUrls();

    void setTimeout(int ms) { m_nTimeoutMs = ms; }

signals:
    void ReplyFinished();

public slots:
    void onReplyFinished();

private:
    void parseUrls(const QDomElement& urls);
    void onReplyData();
    void fallBack();

    QString m_strPreviewUrl;
    QByteArray m_body; // what has arrived, never above MaxReplyBytes + 1
    QPointer<QNetworkReply> m_pReply;
    int m_nTimeoutMs = DefaultTimeoutMs;
    bool m_bTooLarge = false;
    bool m_bTaken = false;
};
