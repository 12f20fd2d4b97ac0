#include "omsingleinstance.h"

#include "omresourcemgr.h"
#include "omtrace.h"
#include "shellkitlog.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>
#include <QtDebug>

#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kRaiseRequest[] = "raise\n";

// A folder, not a link, of this user's that nobody else may enter.
bool isPrivateFolder(const QByteArray& path)
{
    struct stat info
    {};
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode)
           && info.st_uid == ::getuid() && (info.st_mode & 07777) == 0700;
}

QString runtimeDir()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!dir.isEmpty())
        return dir;
    // A shared folder: the user id keeps one user's guard from locking out
    // another, but anyone may have made it first. Only a private one of ours
    // is used; else one of its own, which only finds no other instance.
    const QString shared = QDir::tempPath() + QStringLiteral("/transcoder-%1").arg(::getuid());
    const QByteArray path = QFile::encodeName(shared);
    ::mkdir(path.constData(), 0700);
    if (isPrivateFolder(path))
        return shared;
    QByteArray own = path + "-XXXXXX";
    if (!::mkdtemp(own.data())) {
        qWarning("%s is not a private folder of this user, and no other can be made",
                 path.constData());
        return QString();
    }
    qWarning("%s is not a private folder of this user; %s is used instead", path.constData(),
             own.constData());
    return QFile::decodeName(own);
}

// The first instance takes the lock a moment before it listens, so a second
// start keeps trying for a while before it gives up on the raise.
bool sendRaiseRequest(const QString& socketPath)
{
    QDeadlineTimer deadline(1500);
    do {
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime())))) {
            socket.write(kRaiseRequest);
            const bool sent = socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            return sent;
        }
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return false;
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
    std::unique_ptr<QLockFile> dataLock;
    QLocalServer* server = nullptr;
    QPointer<QWidget> topLevel;
    int answer = -1; // -1: not asked yet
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
}

bool OmSingleInstance::isAppRunnabled()
{
    if (d->answer >= 0)
        return d->answer == 1;
    // The runtime folder first; where no lock can be made there (missing,
    // read-only, not private), the program's data folder, which every
    // instance of this user shares: two must never run and write one profile
    // file. Only where neither takes a lock can none of them write, and the
    // program runs.
    const QString folders[] = { runtimeDir(), OmResourceMgr::instance()->userDataDir() };
    for (const QString& dir : folders) {
        if (dir.isEmpty())
            continue;
        const QString base = dir + QStringLiteral("/transcoder");
        d->lock = std::make_unique<QLockFile>(base + QStringLiteral(".lock"));
        // A holder that died leaves a stale lock, which QLockFile detects by its pid.
        if (d->lock->tryLock(0)) {
            // Held in the data folder as well, so a start that cannot use
            // this runtime folder still finds this instance, and this one
            // finds an instance that could not use it.
            if (dir != folders[1] && !folders[1].isEmpty()) {
                const QString dataBase = folders[1] + QStringLiteral("/transcoder");
                d->dataLock = std::make_unique<QLockFile>(dataBase + QStringLiteral(".lock"));
                if (!d->dataLock->tryLock(0)) {
                    const bool held = d->dataLock->error() == QLockFile::LockFailedError;
                    d->dataLock.reset();
                    if (held) {
                        d->lock.reset();
                        sendRaiseRequest(dataBase + QStringLiteral(".socket"));
                        d->answer = 0;
                        return false;
                    }
                }
            }
            d->server = new QLocalServer(this);
            d->server->setSocketOptions(QLocalServer::UserAccessOption);
            const QString socketPath = base + QStringLiteral(".socket");
            QLocalServer::removeServer(socketPath);
            if (d->server->listen(socketPath))
                connect(d->server, &QLocalServer::newConnection, this, &OmSingleInstance::onNewConnection);
            else
                qCWarning(lcShellkit, "Cannot listen on %s: %s", qPrintable(socketPath),
                          qPrintable(d->server->errorString()));
            d->answer = 1;
            return true;
        }
        if (d->lock->error() == QLockFile::LockFailedError) {
            if (!sendRaiseRequest(base + QStringLiteral(".socket")))
                qCWarning(lcShellkit, "Another instance runs but does not answer; it was not brought forward");
            d->answer = 0;
            return false;
        }
        qCWarning(lcShellkit, "Cannot take the instance lock %s", qPrintable(d->lock->fileName()));
    }
    d->lock.reset();
    qCWarning(lcShellkit, "No instance lock can be taken anywhere; running anyway");
    d->answer = 1;
    return true;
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
        socket->setReadBufferSize(64);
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
    QWidget* w = d->topLevel.data();
    OmTrace::write(QStringLiteral("raise"), w ? w->objectName() : QString());
    if (w) {
        if (w->isMinimized())
            w->showNormal();
        else
            w->show();
        w->raise();
        w->activateWindow();
    }
    emit raiseRequested();
}
