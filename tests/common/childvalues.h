#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// What a child test process printed, one "key=value" a line.
inline QMap<QString, QString> childValues(const QByteArray& output)
{
    QMap<QString, QString> values;
    for (const QByteArray& line : output.split('\n')) {
        const int eq = line.indexOf('=');
        if (eq > 0)
            values.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    return values;
}
