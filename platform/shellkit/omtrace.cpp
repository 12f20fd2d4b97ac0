/*
 * Appends one line per event to the file named by TRANSCODER_TRACE_FILE, which is looked up anew
 * each time; nothing is written while it is unset or empty.
 */
#include "omtrace.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex& traceMutex()
{
    static QMutex mutex;
    return mutex;
}

} // namespace

bool OmTrace::isEnabled()
{
    return !filePath().isEmpty();
}

QString OmTrace::filePath()
{
    return qEnvironmentVariable("TRANSCODER_TRACE_FILE");
}

void OmTrace::write(const QString& category, const QString& text)
{
    const QString path = filePath();
    if (path.isEmpty())
        return;
    QString line = category + QStringLiteral(": ") + text;
    // One event, one line, whatever the text holds.
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line.append(QLatin1Char('\n'));
    // Declared before the file, so the file is closed before another thread gets its turn.
    QMutexLocker lock(&traceMutex());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write(line.toUtf8());
}
