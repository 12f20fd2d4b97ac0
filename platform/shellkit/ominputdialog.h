#pragma once

#include "omdialogbase.h"

class QLabel;
class QLineEdit;

// A one-line text input with OK and Cancel.
class SHELLKIT_EXPORT OmInputDialog : public OmDialogBase
{
    Q_OBJECT
public:
    explicit OmInputDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~OmInputDialog() override;

    void setLabelText(const QString& text);
    QString labelText() const;
    void setTextValue(const QString& text);
    QString textValue() const;
    // Longer texts, set or pasted, are cut to n characters.
    void setMaxInputLength(int n);
    int maxInputLength() const;

    QLineEdit* lineEdit() const;

private:
    QLabel* m_pLabel;
    QLineEdit* m_pEdit;
};
