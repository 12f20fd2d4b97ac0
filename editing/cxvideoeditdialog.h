#pragma once

#include "cxvideoeditor_global.h"
#include "omdialogbase.h"

#include <QFile>
#include <QItemSelection>
#include <QMessageBox>
#include <QPersistentModelIndex>
#include <QPointer>

class CxEditDialogVideoView;
class CxVideoEditorEx;
class CxVideoModel;
class QFrame;
class QPushButton;
class QTimer;

// The edit dialog: the list's entries on the left, the editing panel on the
// right. Moving to another row loads that entry into the panel, after asking
// whether to keep unsaved changes; the panel writes into the entry only when
// the user applies. The preview's log goes to edit_log.txt in the test output
// folder when that folder exists.
class CXVIDEOEDITOR_EXPORT CxVideoEditDialog : public OmDialogBase
{
    Q_OBJECT
public:
    enum EditPage { PageNone = 0,
                    Page3D = 1,
                    PageCrop = 2,
                    PageEffect = 3,
                    PageWatermark = 4,
                    PageAudio = 5 };

    explicit CxVideoEditDialog(QWidget* parent = nullptr);
    ~CxVideoEditDialog() override;

    void setPreviewVolume(bool soundOn, int volume);
    // Prepares the list and, one event-loop turn later, loads the entry of
    // index at the page; false for a null model.
    bool init(CxVideoModel* model, const QModelIndex& index, int page);
    // The preview volume (0 to 100); true while the sound is on.
    bool previewVolume(int& volume) const;
    // The row selected last, else the one the dialog opened on.
    QModelIndex lastEditItem() const;
    int showPage() const;

public slots:
    void onItemChangeAotuPlay();

protected slots:
    void postInit();
    void onViewSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void onBtnRestoreAllClicked();
    void onBtnApplyClicked();
    void onBtnCloseClicked();
    void onGotOutputLog(const QString& strLog);
    void onEditSettingChanged();

protected:
    bool initVideoItemView(CxVideoModel* model);
    bool hasUnsavedChanges() override;
    QString saveQuestionTitle() const override;
    QString saveQuestionText() const override;
    void saveChanges() override;
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void retranslateUi();
    void startAutoPreview();
    void updateRestoreAll();

    QFrame* frmDialogInnerCkuent = nullptr;
    QFrame* frmVideoItemView = nullptr;
    CxEditDialogVideoView* videoItemView = nullptr;
    QFrame* frmMainZone = nullptr;
    CxVideoEditorEx* frmEditor = nullptr;
    QFrame* frmRightButtonBoxBackGround = nullptr;
    QPushButton* btnRestoreAll = nullptr;
    QPushButton* btnApply = nullptr;
    QPushButton* btnClose = nullptr;

    QPointer<CxVideoModel> m_pModel;
    QPersistentModelIndex m_startIndex;
    int m_nStartPage = Page3D;
    bool m_bRowsRemoving = false;
    QTimer* m_pAutoPreviewTimer = nullptr;
    QFile m_logFile;
};
