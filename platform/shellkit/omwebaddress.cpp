/*
 * Checks that a text is a full web address and passes it to the desktop. open() and isAcceptable()
 * both rest on validated(), so they agree on what passes.
 */
#include "omwebaddress.h"

#include "omtrace.h"
#include "shellkitlog.h"

#include <QDesktopServices>
#include <QtDebug>

QUrl OmWebAddress::validated(const QString& text)
{
    if (text.isEmpty() || text.size() > MaxLength)
        return QUrl();
    // This looks at the raw text before parsing; Other_Format also catches invisible characters
    // such as direction overrides.
    for (const QChar c : text) {
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return QUrl();
    }
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return QUrl();
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return QUrl();
    return url;
}

bool OmWebAddress::isAcceptable(const QString& text)
{
    return validated(text).isValid();
}

bool OmWebAddress::open(const QString& text)
{
    const QUrl url = validated(text);
    if (!url.isValid()) {
        qCWarning(lcShellkit, "Not opening \"%s\": only http and https addresses are opened",
                  qPrintable(text.left(200)));
        return false;
    }
    // With the trace on this reports success although no browser starts, so callers carry on as
    // after a real opening.
    if (OmTrace::isEnabled()) {
        OmTrace::write(QStringLiteral("url"), url.toString(QUrl::FullyEncoded));
        return true;
    }
    return QDesktopServices::openUrl(url);
}
