#include "omsingleinstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QStandardPaths>
#include <QWidget>
#include <QtDebug>

#include <memory>

namespace {

const char kRaiseRequest[] = "raise\n";

QString runtimeDir()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir;
}

OmSingleInstance*& guard()
{
    static OmSingleInstance* instance = nullptr;
    return instance;
}

} // namespace

struct OmSingleInstance::Private
{
    std::unique_ptr<QLockFile> lock;
    QLocalServer* server = nullptr;
    QPointer<QWidget> topLevel;
    int answer = -1;   // -1: not asked yet
};

OmSingleInstance* OmSingleInstance::instance()
{
    OmSingleInstance*& g = guard();
    if (!g)
        g = new OmSingleInstance;
    return g;
}

void OmSingleInstance::release()
{
    OmSingleInstance*& g = guard();
    delete g;
    g = nullptr;
}

OmSingleInstance::OmSingleInstance()
    : d(new Private)
{
}

OmSingleInstance::~OmSingleInstance()
{
    if (d->server)
        d->server->close();
    delete d;
}

bool OmSingleInstance::isAppRunnabled()
{
    if (d->answer >= 0)
        return d->answer == 1;
    const QString base = runtimeDir() + QStringLiteral("/transcoder");
    d->lock = std::make_unique<QLockFile>(base + QStringLiteral(".lock"));
    // A holder that died leaves a stale lock, which QLockFile detects by its pid.
    if (d->lock->tryLock(0)) {
        d->server = new QLocalServer(this);
        d->server->setSocketOptions(QLocalServer::UserAccessOption);
        const QString socketPath = base + QStringLiteral(".socket");
        QLocalServer::removeServer(socketPath);
        if (d->server->listen(socketPath))
            connect(d->server, &QLocalServer::newConnection, this, &OmSingleInstance::onNewConnection);
        else
            qWarning("Cannot listen on %s: %s", qPrintable(socketPath),
                     qPrintable(d->server->errorString()));
        d->answer = 1;
        return true;
    }
    if (d->lock->error() != QLockFile::LockFailedError) {
        // No lock can be taken at all (unwritable folder): do not keep the user out.
        qWarning("Cannot take the instance lock %s; running anyway", qPrintable(d->lock->fileName()));
        d->answer = 1;
        return true;
    }
    QLocalSocket socket;
    socket.connectToServer(base + QStringLiteral(".socket"));
    if (socket.waitForConnected(1000)) {
        socket.write(kRaiseRequest);
        socket.waitForBytesWritten(1000);
        socket.disconnectFromServer();
    }
    d->answer = 0;
    return false;
}

void OmSingleInstance::setTopLevelWidget(QWidget* widget)
{
    d->topLevel = widget;
}

QWidget* OmSingleInstance::topLevelWidget() const
{
    return d->topLevel.data();
}

void OmSingleInstance::onNewConnection()
{
    while (QLocalSocket* socket = d->server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            const QByteArray request = socket->readAll();
            if (request.startsWith("raise"))
                raiseWindow();
            socket->disconnectFromServer();
        });
    }
}

void OmSingleInstance::raiseWindow()
{
    if (QWidget* w = d->topLevel.data()) {
        if (w->isMinimized())
            w->showNormal();
        else
            w->show();
        w->raise();
        w->activateWindow();
    }
    emit raiseRequested();
}
