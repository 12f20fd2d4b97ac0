/*
 * Shows modal message boxes and reports which standard button ended them. The public functions
 * differ only in the icon and the kind text they hand to showBox, which does all the work. There a
 * scripted run is answered by OmModalScript without building a widget, while a normal run creates
 * a QMessageBox, blocks in its exec and turns the clicked button back into a StandardButton.
 * Nothing is kept between calls.
 */
#include "ommessagebox.h"

#include "ommodalscript.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QPointer>

namespace {

// Takes a plain int, so codes outside the enum are legal: 2 gives Warning, while 1 and an unlisted
// 7 both reach the default and give Information.
QMessageBox::Icon iconFor(int code)
{
    switch (code) {
    case OmMessageBox::NoIconCode: return QMessageBox::NoIcon;
    case OmMessageBox::WarningCode: return QMessageBox::Warning;
    case OmMessageBox::CriticalCode: return QMessageBox::Critical;
    case OmMessageBox::QuestionCode: return QMessageBox::Question;
    default: return QMessageBox::Information;
    }
}

// kind is used only by the scripted branch, as the log entry's kind. escapeButton doubles as the
// answer when the run ends without a usable click, so a caller that passes NoButton must be ready
// to get NoButton back.
QMessageBox::StandardButton showBox(const char* kind, QMessageBox::Icon icon, QWidget* parent,
                                    const QString& title, const QString& text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton,
                                    QMessageBox::StandardButton escapeButton)
{
    // Done before the scripted branch so that a script checks and logs the same set of buttons
    // that a real box would show.
    if (buttons == QMessageBox::NoButton)
        buttons = QMessageBox::Ok;
    if (OmModalScript::isEnabled())
        return OmModalScript::answerBox(QLatin1String(kind), title, text, buttons, defaultButton,
                                        escapeButton);

    // exec runs a nested event loop in which the parent, and with it this child, may be destroyed.
    // The box is therefore on the heap, and the QPointer turns null when that happens.
    QPointer<QMessageBox> box = new QMessageBox(icon, title, text, buttons, parent);
    // A box shown while the main window is hidden is the only window; closing
    // it must not end the program.
    box->setAttribute(Qt::WA_QuitOnClose, false);
    // A default that is not among the buttons is dropped, which leaves the choice to Qt.
    if (defaultButton != QMessageBox::NoButton && buttons.testFlag(defaultButton))
        box->setDefaultButton(defaultButton);
    // With NoButton, Qt works out the escape button itself, for example a lone Ok or a Cancel.
    if (escapeButton != QMessageBox::NoButton) {
        // Null when the button is not in the set. With Yes and No offered and Cancel as
        // escapeButton, a hidden Cancel is added and Escape answers Cancel; with No as
        // escapeButton the visible No is used.
        QAbstractButton* escape = box->button(escapeButton);
        if (!escape) {
            // Not offered: a hidden button still answers Escape and the close button.
            escape = box->addButton(escapeButton);
            escape->hide();
        }
        box->setEscapeButton(escape);
    }
    box->exec();
    // The box was destroyed during its run, so there is no clicked button left to ask for.
    if (!box)
        return escapeButton;
    QAbstractButton* clicked = box->clickedButton();
    // Must be read before the delete below, because the box owns the clicked button.
    const QMessageBox::StandardButton answer =
        clicked ? box->standardButton(clicked) : escapeButton;
    delete box;
    return answer;
}

} // namespace

QMessageBox::StandardButton OmMessageBox::question(QWidget* parent, const QString& title,
                                                   const QString& text,
                                                   QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton,
                                                   QMessageBox::StandardButton escapeButton)
{
    // With the header's defaults no escape button is named, so a scripted Escape answers NoButton
    // here.
    return showBox("question", QMessageBox::Question, parent, title, text, buttons, defaultButton,
                   escapeButton);
}

QMessageBox::StandardButton OmMessageBox::information(QWidget* parent, const QString& title,
                                                      const QString& text,
                                                      QMessageBox::StandardButtons buttons,
                                                      QMessageBox::StandardButton defaultButton,
                                                      QMessageBox::StandardButton escapeButton)
{
    return showBox("information", QMessageBox::Information, parent, title, text, buttons,
                   defaultButton, escapeButton);
}

QMessageBox::StandardButton OmMessageBox::warning(QWidget* parent, const QString& title,
                                                  const QString& text,
                                                  QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton defaultButton,
                                                  QMessageBox::StandardButton escapeButton)
{
    return showBox("warning", QMessageBox::Warning, parent, title, text, buttons, defaultButton,
                   escapeButton);
}

QMessageBox::StandardButton OmMessageBox::critical(QWidget* parent, const QString& title,
                                                   const QString& text,
                                                   QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton,
                                                   QMessageBox::StandardButton escapeButton)
{
    return showBox("critical", QMessageBox::Critical, parent, title, text, buttons, defaultButton,
                   escapeButton);
}

QMessageBox::StandardButton OmMessageBox::message(QWidget* parent, const QString& title,
                                                  const QString& text, int iconCode,
                                                  QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton defaultButton,
                                                  QMessageBox::StandardButton escapeButton)
{
    // The kind is "message" whatever the icon, so the script log does not tell which iconCode was
    // asked for.
    return showBox("message", iconFor(iconCode), parent, title, text, buttons, defaultButton,
                   escapeButton);
}
