/*
 * Closes a dialog in one of three ways and counts the questions this raised. addRows supplies the
 * test rows, whose two integers are passed on to close. The answers are queued in OmModalScript
 * before the dialog is touched, and its log is read afterwards. That script is shared state, so it
 * is cleared on both sides of a run.
 */
#include "closerule.h"

#include "ommodalscript.h"

#include <QAbstractButton>
#include <QDialog>
#include <QTest>

namespace closerule {

void addRows()
{
    QTest::addColumn<int>("way");
    QTest::addColumn<int>("answer");
    const struct
    {
        const char* name;
        Way way;
    } ways[] = { { "window button", WindowButton }, { "Escape", EscapeKey }, { "Cancel", CancelButton } };
    const struct
    {
        const char* name;
        QMessageBox::StandardButton answer;
    } answers[] = { { "Yes", QMessageBox::Yes }, { "No", QMessageBox::No }, { "Cancel", QMessageBox::Cancel } };
    // Both enums are stored as int because the columns are declared so, and QtTest checks the type
    // of each value.
    for (const auto& w : ways)
        for (const auto& a : answers)
            QTest::addRow("%s, %s", w.name, a.name) << int(w.way) << int(a.answer);
}

int close(QDialog* dialog, int way, QMessageBox::StandardButton answer, QAbstractButton* cancel)
{
    OmModalScript::clear();
    // More answers than one question needs: a second question shows in the count.
    for (int i = 0; i < 3; ++i)
        OmModalScript::pushButton(answer);
    switch (way) {
    case WindowButton:
        dialog->close();
        break;
    case EscapeKey:
        QTest::keyClick(dialog, Qt::Key_Escape);
        break;
    case CancelButton:
        if (cancel)
            cancel->click();
        break;
    }
    int questions = 0;
    // Other kinds of log entry are passed over.
    for (const OmModalScript::Entry& e : OmModalScript::log())
        if (e.kind == QLatin1String("question"))
            ++questions;
    OmModalScript::clear();
    return questions;
}

} // namespace closerule
