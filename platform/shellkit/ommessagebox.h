#pragma once

#include "shellkit_global.h"

#include <QMessageBox>

// The shell's modal message boxes; each answers the pressed button. The escape
// button need not be among the buttons: Escape (or closing the box) then
// answers it all the same. Scripted runs go through OmModalScript.
class SHELLKIT_EXPORT OmMessageBox
{
public:
    // Icon codes of message().
    enum IconCode { NoIconCode = 0,
                    InformationCode = 1,
                    WarningCode = 2,
                    CriticalCode = 3,
                    QuestionCode = 4 };

    static QMessageBox::StandardButton question(
        QWidget* parent, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
        QMessageBox::StandardButton escapeButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton information(
        QWidget* parent, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
        QMessageBox::StandardButton escapeButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton warning(
        QWidget* parent, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
        QMessageBox::StandardButton escapeButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton critical(
        QWidget* parent, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
        QMessageBox::StandardButton escapeButton = QMessageBox::NoButton);
    // iconCode: an IconCode; unknown codes show the information icon.
    static QMessageBox::StandardButton message(
        QWidget* parent, const QString& title, const QString& text, int iconCode,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
        QMessageBox::StandardButton escapeButton = QMessageBox::NoButton);
};
