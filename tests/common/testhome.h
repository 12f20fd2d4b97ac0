#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

// A fresh, empty set of per-user folders for one test process, so that a
// run never sees what an earlier run stored. Create it before the first use
// of any shell singleton; child processes inherit it through the environment.
class TestHome
{
public:
    TestHome()
    {
        if (!m_dir.isValid())
            return;
        const QString root = m_dir.path();
        for (const char* name : { "config", "data", "cache", "tmp", "home" })
            QDir(root).mkpath(QLatin1String(name));
        QDir(root).mkpath(QStringLiteral("run"));
        QFile::setPermissions(root + QStringLiteral("/run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/data")));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(root + QStringLiteral("/cache")));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root + QStringLiteral("/run")));
        qputenv("TMPDIR", QFile::encodeName(root + QStringLiteral("/tmp")));
        qputenv("HOME", QFile::encodeName(root + QStringLiteral("/home")));
    }

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString path(const QString& sub) const { return m_dir.path() + QLatin1Char('/') + sub; }

private:
    QTemporaryDir m_dir;
};
