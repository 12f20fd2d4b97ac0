#pragma once

#include "omdialogbase.h"
#include "transcoder_global.h"

#include <QFile>

class CxVideoEditor;
class QAbstractButton;
class QDialogButtonBox;
class QModelIndex;

// The compact edit dialog of products without the segment editor: the
// compact editing panel for the current list entry with OK, Cancel and
// Restore Defaults. Closing it any other way than with OK asks whether to
// keep the changes. The preview engine's log goes to the conversion output
// log, which opening the dialog empties.
class TRANSCODER_EXPORT CxVideoEditDlg : public OmDialogBase
{
    Q_OBJECT
public:
    explicit CxVideoEditDlg(QWidget* parent = nullptr);
    ~CxVideoEditDlg() override;

    bool init(const QModelIndex& index, int tab);
    void setPreviewVolume(bool soundOn, int value);
    bool previewVolume(int& value) const;
    bool GetEditParams(const QModelIndex& index, bool& applyToAll);

    CxVideoEditor* editor() const { return m_pEditor; }

public slots:
    void on_buttonBoxClicked(QAbstractButton* button);
    void onGotOutputLog(const QString& strLog);

protected:
    bool hasUnsavedChanges() override;
    QString saveQuestionTitle() const override;
    QString saveQuestionText() const override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void retranslateUi();

    CxVideoEditor* m_pEditor = nullptr;
    QDialogButtonBox* m_pButtonBox = nullptr;
    QFile m_logFile;
};
