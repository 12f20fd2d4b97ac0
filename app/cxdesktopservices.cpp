/*
 * Carries out desktop requests through D-Bus and Qt: powering off, showing a file in the file
 * manager and reading free disk space. Power-off and free space each look first at a replaceable
 * function held for the whole process, and turn to the system when that function is empty.
 */
#include "cxdesktopservices.h"

#include "transcoderlog.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QStorageInfo>
#include <QUrl>
#include <QtGlobal>

namespace {

// Returns a reference to a function-local static, so the setter and powerOff share one object that
// is created on first use.
CxDesktopServices::PowerOffFunction& powerOffFunction()
{
    static CxDesktopServices::PowerOffFunction function;
    return function;
}

CxDesktopServices::FreeBytesFunction& freeBytesFunction()
{
    static CxDesktopServices::FreeBytesFunction function;
    return function;
}

bool askLoginManager()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        qCWarning(lcTranscoder, "No system bus: the computer is not shut down.");
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PowerOff"));
    // Interactive: the policy may ask the user, and inhibitors are honoured.
    call << true;
    // Blocks the calling thread for up to 25 seconds, which leaves time for a prompt. A timeout
    // arrives as an error message too, and so returns false.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 25000);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        qCWarning(lcTranscoder, "Power-off refused: %s", qPrintable(reply.errorMessage()));
        return false;
    }
    return true;
}

} // namespace

bool CxDesktopServices::powerOff()
{
    if (powerOffFunction())
        return powerOffFunction()();
    return askLoginManager();
}

void CxDesktopServices::setPowerOffFunction(const PowerOffFunction& function)
{
    powerOffFunction() = function;
}

bool CxDesktopServices::showFileInFolder(const QString& filePath)
{
    const QFileInfo info(filePath);
    QDBusConnection bus = QDBusConnection::sessionBus();
    // A file that does not exist cannot be selected, so the code goes straight to opening its
    // folder.
    if (bus.isConnected() && info.exists()) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
        // ShowItems takes a list of URIs and a start-up id; the id is left empty.
        call << QStringList { QUrl::fromLocalFile(info.absoluteFilePath()).toString() } << QString();
        const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
        if (reply.type() != QDBusMessage::ErrorMessage)
            return true;
    }
    // Also reached when no file manager answers on the bus. For /video/a.mp4 this opens /video.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absolutePath()));
}

qint64 CxDesktopServices::freeBytes(const QString& path)
{
    if (freeBytesFunction())
        return freeBytesFunction()(path);
    const QStorageInfo storage(path);
    // bytesAvailable counts what the current user may use, leaving out reserved blocks. -1 keeps
    // an unknown figure apart from a full disk, which gives 0.
    return storage.isValid() && storage.isReady() ? storage.bytesAvailable() : -1;
}

void CxDesktopServices::setFreeBytesFunction(const FreeBytesFunction& function)
{
    freeBytesFunction() = function;
}
