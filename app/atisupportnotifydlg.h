#pragma once

#include "omdialogbase.h"
#include "transcoder_global.h"

class QCheckBox;
class QDialogButtonBox;
class QLabel;

// The start-up notice for AMD hardware whose driver gives no acceleration
// yet: where to get the driver, and a box to stop the notice.
class TRANSCODER_EXPORT ATISupportNotifyDlg : public OmDialogBase
{
    Q_OBJECT
public:
    explicit ATISupportNotifyDlg(QWidget* parent = nullptr);

    // The rich text of a link label: only an http or https address becomes a
    // link target, and the shown text is escaped.
    static QString linkHtml(const QString& address, const QString& text, const QString& style = QString());

public slots:
    void accept() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    void updateLinkText();

    QLabel* m_label = nullptr;
    QLabel* m_labelATISupport = nullptr;
    QCheckBox* m_chkHideThisMsg = nullptr;
    QDialogButtonBox* m_buttonBox = nullptr;
};
