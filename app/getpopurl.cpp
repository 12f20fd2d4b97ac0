/*
 * Asks a web address for an XML reply and settles on one preview address, whether or not the query
 * works. request sends the query, onReplyData gathers the body in m_body under a size cap, and
 * onReplyFinished parses it and hands the urls element to parseUrls. A good address goes into
 * m_strPreviewUrl and the settings, while a failed query passes through fallBack to loadUrls. By
 * the time ReplyFinished is emitted, previewUrl gives the outcome.
 */
#include "getpopurl.h"

#include "omproductinfo.h"
#include "omsettings.h"
#include "omwebaddress.h"
#include "shellkit.h"

#include <QDomDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

const char kPreviewUrlKey[] = "Urls/PreviewUrl";

// Returns the trimmed text, or an empty string if it is refused, so callers need only test for
// empty.
QString acceptable(const QString& text)
{
    const QString trimmed = text.trimmed();
    return OmWebAddress::isAcceptable(trimmed) ? trimmed : QString();
}

} // namespace

GetPopUrl::GetPopUrl(QObject* parent)
    : QObject(parent)
{
}

GetPopUrl::~GetPopUrl()
{
    // abort emits finished at once; without the disconnect, onReplyFinished would run on an object
    // being destroyed.
    if (m_pReply) {
        disconnect(m_pReply, nullptr, this, nullptr);
        m_pReply->abort();
        m_pReply->deleteLater();
    }
}

void GetPopUrl::request()
{
    QNetworkAccessManager* manager = Shellkit::networkAccessManager();
    if (!manager) {
        loadUrls();
        return;
    }
    const OmProductInfo* info = OmProductInfo::instance();
    // The product ID is percent-encoded so that characters such as & or # in it cannot change the
    // structure of the address.
    const QString address = info->extendParam(QStringLiteral("QueryUrlPrefix"))
                            + QString::fromLatin1(QUrl::toPercentEncoding(info->productID()));
    const QUrl url = OmWebAddress::validated(address);
    if (!url.isValid()) {
        // Nothing to ask (no service, or not an http address): the query
        // fails at once, from the event loop like a reply would.
        QTimer::singleShot(0, this, [this] { fallBack(); });
        return;
    }
    QNetworkRequest query(url);
    query.setTransferTimeout(m_nTimeoutMs);
    m_bTooLarge = false;
    m_body.clear();
    m_pReply = manager->get(query);
    // The library keeps reading ahead of us without bound unless told; the
    // cap holds while the reply arrives, not only once it is complete.
    m_pReply->setReadBufferSize(MaxReplyBytes + 1);
    // One deadline for the whole exchange: a server that trickles a byte
    // now and then never lets the transfer timeout, which counts silence, act.
    QTimer::singleShot(m_nTimeoutMs, m_pReply, [reply = m_pReply] { reply->abort(); });
    // The headers arrive before the body, so an announced length above the cap ends the query
    // early.
    connect(m_pReply, &QNetworkReply::metaDataChanged, this, &GetPopUrl::onReplyData);
    connect(m_pReply, &QNetworkReply::readyRead, this, &GetPopUrl::onReplyData);
    connect(m_pReply, &QNetworkReply::finished, this, &GetPopUrl::onReplyFinished);
}

void GetPopUrl::onReplyData()
{
    if (!m_pReply || m_bTooLarge)
        return;
    const qint64 announced = m_pReply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    // Reads at most one byte past the cap, which is enough to tell: 65536 bytes pass, 65537 are
    // too many. A missing length header converts to 0, so then only the bytes received count.
    m_body += m_pReply->read(MaxReplyBytes + 1 - m_body.size());
    if (announced > MaxReplyBytes || m_body.size() > MaxReplyBytes || m_pReply->bytesAvailable() > 0) {
        // Set before abort, whose finished signal runs onReplyFinished at once and must find the
        // flag there.
        m_bTooLarge = true;
        m_body.clear();
        m_pReply->abort();
    }
}

void GetPopUrl::onReplyFinished()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (sender() && sender() != m_pReply) {
        if (reply)
            reply->deleteLater();
        fallBack();
        return;
    }
    QNetworkReply* pending = m_pReply;
    // Cleared before any signal goes out, so a listener may start a new request from ReplyFinished
    // without its reply being overwritten here.
    m_pReply = nullptr;
    if (!pending || pending->error() != QNetworkReply::NoError || m_bTooLarge) {
        if (pending)
            pending->deleteLater();
        fallBack();
        return;
    }
    m_body += pending->read(MaxReplyBytes + 1 - m_body.size());
    const QByteArray body = m_body;
    m_body.clear();
    pending->deleteLater();
    QDomDocument document;
    if (body.size() > MaxReplyBytes || !document.setContent(body)) {
        fallBack();
        return;
    }
    const QDomElement root = document.documentElement();
    // A missing element yields a null one with empty text, which parseUrls treats like a refused
    // address.
    parseUrls(root.elementsByTagName(QStringLiteral("urls")).item(0).toElement());
    emit ReplyFinished();
}

void GetPopUrl::parseUrls(const QDomElement& urls)
{
    const QString address = acceptable(urls.firstChildElement(QStringLiteral("PreviewUrl")).text());
    if (address.isEmpty()) {
        loadUrls();
        return;
    }
    m_strPreviewUrl = address;
    OmSettings::instance()->setApplicationParam(QLatin1String(kPreviewUrlKey), address);
}

void GetPopUrl::fallBack()
{
    loadUrls();
    emit ReplyFinished();
}

void GetPopUrl::loadUrls()
{
    QString address = acceptable(
        OmSettings::instance()->applicationParam(QLatin1String(kPreviewUrlKey), m_strPreviewUrl).toString());
    if (address.isEmpty())
        address = acceptable(OmProductInfo::instance()->extendParam(QStringLiteral("PreviewUrl")));
    m_strPreviewUrl = address;
}

QString GetPopUrl::previewUrl()
{
    if (m_strPreviewUrl.isEmpty())
        loadUrls();
    return m_strPreviewUrl;
}

QString GetPopUrl::takePreviewUrl()
{
    // The flag is set even when the address turns out empty, so the first call uses up the only
    // chance.
    if (m_bTaken)
        return QString();
    m_bTaken = true;
    return previewUrl();
}
