/*
 * Draws a splash window whose picture carries up to three rich-text blocks. Each show method
 * stores its text, passes it to the trace and repaints; drawContents lays the stored texts out
 * anew on every paint and skips empty ones. The order in the bottom row matters, because the
 * rights block is measured first and its left edge limits the message.
 */
#include "omsplashscreen.h"

#include "omtrace.h"
#include "shellkitlog.h"

#include <QPainter>
#include <QPixmap>
#include <QTextDocument>
#include <QtDebug>

namespace {

const QSize kPlainSize(480, 300);

QPixmap plainBackground()
{
    QPixmap pixmap(kPlainSize);
    pixmap.fill(QColor(0x2b, 0x2f, 0x36));
    return pixmap;
}

// Lays the text out on one line when it fits the width, else wrapped to it.
void layOut(QTextDocument& doc, const QString& text, int maxWidth)
{
    doc.setDocumentMargin(0);
    doc.setHtml(text);
    // A width of -1 turns wrapping off, so idealWidth gives the natural width. A real width is
    // then set in both cases because drawContents aligns by textWidth: with a limit of 456, a text
    // of 300 gets 300 and one of 600 gets 456.
    doc.setTextWidth(-1);
    if (doc.idealWidth() > maxWidth)
        doc.setTextWidth(maxWidth);
    else
        doc.setTextWidth(doc.idealWidth());
}

void drawAt(QPainter* painter, QTextDocument& doc, const QPointF& origin)
{
    // Without save and restore the shift would carry over to the next block.
    painter->save();
    painter->translate(origin);
    doc.drawContents(painter);
    painter->restore();
}

} // namespace

OmSplashScreen::OmSplashScreen()
    : QSplashScreen(plainBackground(), Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("omSplashScreen"));
    // Hiding or closing the splash must never count as the last window closing.
    setAttribute(Qt::WA_QuitOnClose, false);
}

void OmSplashScreen::setBackgroundImage(const QString& path)
{
    // After a failed load the pixmap is still null, which the overload called below turns into the
    // plain background. An empty path does the same without a warning.
    QPixmap pixmap;
    if (!path.isEmpty() && !pixmap.load(path))
        qCWarning(lcShellkit, "Cannot load the splash picture %s", qPrintable(path));
    setBackgroundImage(pixmap);
}

void OmSplashScreen::setBackgroundImage(const QPixmap& pixmap)
{
    setPixmap(pixmap.isNull() ? plainBackground() : pixmap);
}

QColor OmSplashScreen::messageColor() const
{
    return QColor(0xf0, 0xf0, 0xf0);
}

QColor OmSplashScreen::rightsColor() const
{
    return QColor(0xb0, 0xb4, 0xbc);
}

QColor OmSplashScreen::versionColor() const
{
    return QColor(0xff, 0xff, 0xff);
}

void OmSplashScreen::showMessage(const QString& richText)
{
    m_strMessage = richText;
    OmTrace::write(QStringLiteral("splash message"), richText);
    // repaint draws at once, so the text shows even while start-up work keeps the event loop from
    // running.
    repaint();
}

void OmSplashScreen::showRights(const QString& richText)
{
    m_strRights = richText;
    OmTrace::write(QStringLiteral("splash rights"), richText);
    repaint();
}

void OmSplashScreen::showVersion(const QString& richText)
{
    m_strVersion = richText;
    OmTrace::write(QStringLiteral("splash version"), richText);
    repaint();
}

QString OmSplashScreen::messageText() const
{
    return m_strMessage;
}

QString OmSplashScreen::rightsText() const
{
    return m_strRights;
}

QString OmSplashScreen::versionText() const
{
    return m_strVersion;
}

void OmSplashScreen::drawContents(QPainter* painter)
{
    // On a picture 480 wide the area is 456 wide, from 12 to 467.
    const QRect area = rect().adjusted(12, 10, -12, -10);
    if (!m_strVersion.isEmpty()) {
        QTextDocument doc;
        layOut(doc, m_strVersion, area.width());
        drawAt(painter, doc, QPointF(area.right() - doc.textWidth(), area.top()));
    }
    // The rights line keeps its own line when it can; the message takes what is left of it.
    qreal rightsLeft = area.right();
    if (!m_strRights.isEmpty()) {
        QTextDocument doc;
        // With that area the limit is 304, so the left edge of the rights lies at 163 or further
        // right.
        layOut(doc, m_strRights, area.width() * 2 / 3);
        rightsLeft = area.right() - doc.textWidth();
        drawAt(painter, doc, QPointF(rightsLeft, area.bottom() - doc.size().height()));
    }
    if (!m_strMessage.isEmpty()) {
        QTextDocument doc;
        // The 16 is the gap between the two blocks: a left edge of 163 leaves 163 - 12 - 16 = 135,
        // and without rights 439. The floor of 40 keeps the width positive on a very narrow
        // picture.
        layOut(doc, m_strMessage, qMax(40, int(rightsLeft - area.left()) - 16));
        drawAt(painter, doc, QPointF(area.left(), area.bottom() - doc.size().height()));
    }
}
