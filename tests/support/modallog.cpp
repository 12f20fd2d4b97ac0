/*
 * Splits the scripted-box log by entry kind into message texts and dialog class names, and offers
 * an action that holds a dialog in a nested event loop.
 */
#include "modallog.h"

#include "ommodalscript.h"

#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace modallog {

namespace {

bool isDialog(const OmModalScript::Entry& e)
{
    return e.kind == QLatin1String("dialog");
}

} // namespace

QStringList messageTexts()
{
    QStringList texts;
    for (const OmModalScript::Entry& e : OmModalScript::log())
        if (!isDialog(e))
            texts << e.text;
    return texts;
}

QStringList dialogClasses()
{
    QStringList names;
    for (const OmModalScript::Entry& e : OmModalScript::log())
        if (isDialog(e))
            names << e.text;
    return names;
}

int dialogRuns(const QString& className)
{
    return int(dialogClasses().count(className));
}

std::function<void(QDialog*)> runUntilClosed()
{
    return [](QDialog* dialog) {
        QPointer<QDialog> guard(dialog);
        // A dialog already closed may not emit finished again, and the loop would then wait out
        // the full minute.
        if (!guard->isVisible())
            return;
        QEventLoop loop;
        QObject::connect(guard, &QDialog::finished, &loop, &QEventLoop::quit);
        // With the loop as context, a timer still pending when the dialog finishes first is
        // dropped with the loop.
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
    };
}

} // namespace modallog
