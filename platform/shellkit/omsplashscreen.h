#pragma once

#include "shellkit_global.h"

#include <QColor>
#include <QSplashScreen>

// The start-up picture with three rich-text lines: a progress message at the
// bottom left, the rights line at the bottom right and the version at the top.
class SHELLKIT_EXPORT OmSplashScreen : public QSplashScreen
{
    Q_OBJECT
public:
    OmSplashScreen();

    // A missing or unreadable picture leaves a plain dark background.
    void setBackgroundImage(const QString& path);
    void setBackgroundImage(const QPixmap& pixmap);

    QColor messageColor() const;
    QColor rightsColor() const;
    QColor versionColor() const;

    void showMessage(const QString& richText);
    void showRights(const QString& richText);
    void showVersion(const QString& richText);
    QString messageText() const;
    QString rightsText() const;
    QString versionText() const;

protected:
    void drawContents(QPainter* painter) override;

private:
    QString m_strMessage;
    QString m_strRights;
    QString m_strVersion;
};
