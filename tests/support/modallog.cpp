#include "modallog.h"

#include "ommodalscript.h"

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

} // namespace modallog
