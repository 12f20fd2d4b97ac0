#include "omsplashscreen.h"

#include <QAbstractTextDocumentLayout>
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

void drawRichText(QPainter* painter, const QString& text, const QRect& area, Qt::Alignment align)
{
    if (text.isEmpty())
        return;
    QTextDocument doc;
    doc.setDocumentMargin(0);
    doc.setHtml(text);
    doc.setTextWidth(area.width());
    const QSizeF size(doc.idealWidth(), doc.size().height());
    QPointF origin(area.left(), area.top());
    if (align & Qt::AlignRight)
        origin.setX(area.right() - size.width());
    if (align & Qt::AlignBottom)
        origin.setY(area.bottom() - size.height());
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
}

void OmSplashScreen::setBackgroundImage(const QString& path)
{
    QPixmap pixmap;
    if (!path.isEmpty() && !pixmap.load(path))
        qWarning("Cannot load the splash picture %s", qPrintable(path));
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
    repaint();
}

void OmSplashScreen::showRights(const QString& richText)
{
    m_strRights = richText;
    repaint();
}

void OmSplashScreen::showVersion(const QString& richText)
{
    m_strVersion = richText;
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
    const QRect area = rect().adjusted(12, 10, -12, -10);
    drawRichText(painter, m_strVersion, area, Qt::AlignTop | Qt::AlignRight);
    const int half = area.width() / 2;
    drawRichText(painter, m_strMessage, QRect(area.left(), area.top(), half, area.height()),
                 Qt::AlignBottom | Qt::AlignLeft);
    drawRichText(painter, m_strRights, QRect(area.left() + half, area.top(), area.width() - half, area.height()),
                 Qt::AlignBottom | Qt::AlignRight);
}
