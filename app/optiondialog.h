/*
 * Declares a tabbed settings form together with Snapshot, a plain-value picture of its settings
 * that can be kept apart from the live controls. The owner constructs the dialog and calls
 * loadSettings itself; after that OmDialogBase can reach the save question through the overrides
 * for unsaved changes, title, text and saving.
 */
#pragma once

#include "omdialogbase.h"
#include "transcoder_global.h"

#include <QColor>
#include <QMessageBox>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The "Preferences" dialog: folders, snapshot format, what follows a
// conversion, processors, GPU switches, update checks and DVD loading.
// It loads when asked, stores on OK and asks before dropping changes.
class TRANSCODER_EXPORT OptionDialog : public OmDialogBase
{
    Q_OBJECT
    Q_PROPERTY(QColor linkFontColor READ linkFontColor WRITE setLinkFontColor)
public:
    // What the output folder's Browse leads to: a folder that cannot be
    // written is refused with a box, the same one is left alone. mayCreate
    // also takes a missing folder that can be made; OK makes it.
    void setOutputFolder(const QString& path, bool mayCreate = false);
    explicit OptionDialog(QWidget* parent = nullptr);

    void loadSettings();

    // Being a Qt property, the colour can also come from a style sheet, as
    // qproperty-linkFontColor.
    QColor linkFontColor() const { return m_linkFontColor; }
    void setLinkFontColor(const QColor& color);

public slots:
    void accept() override;

protected:
    bool hasUnsavedChanges() override;
    QString saveQuestionTitle() const override;
    QString saveQuestionText() const override;
    void saveChanges() override;
    void changeEvent(QEvent* event) override;

private slots:
    void onOutputFolderBrowseClicked();
    void onOutputFolderOpenClicked();
    void onSnapshotFolderBrowseClicked();
    void onSnapshotFolderOpenClicked();
    // The int is a Qt::CheckState, where checked is 2 and not 1, so compare it with Qt::Checked.
    void onCUPAffinityStateChanged(int state);
    void onChkAutoUpdateStateChanged(int state);
    void onButtonBoxClicked(QAbstractButton* button);

private:
    // Plain values with defaults, so it can be copied and compared without touching a widget.
    struct Snapshot
    {
        QString outputFolder;
        QString snapshotFolder;
        // A combo box gives index -1 when nothing is selected, so an unfilled Snapshot differs
        // from one with a real choice.
        int snapshotType = -1;
        int doneAction = -1;
        int cpuMask = 0;
        bool cuda = false;
        bool ati = false;
        bool autoUpdate = false;
        int updateInterval = -1;
        bool navigator = false;
        bool parser = false;
        bool deep = false;
        bool fast = false;
        bool showModeSel = false;
    };

    void setUpForm();
    // Apart from setUpForm so that texts can be set again on a form that already exists.
    void retranslateUi();
    void fillChoices();
    void updateLinkTexts();
    void saveSettings();
    void takeSnapshot();
    // Counterpart of cpuAffinityFromBoxes: one spreads the mask over the boxes, the other gathers
    // it again, so both must agree on the bit order.
    void setCpuAffinityBoxes(int mask);
    int cpuAffinityFromBoxes() const;
    // The processor boxes have no members of their own, so they are reached by index through here.
    QCheckBox* cpuBox(int i) const;
    void loadDvdMode();
    int checkedDvdModeCode() const;

    // The widget pointers start null and the class declares no destructor: Qt parents own the
    // widgets.
    QTabWidget* m_tabWidget = nullptr;
    QWidget* m_pageGeneral = nullptr;
    QWidget* m_pageDVD = nullptr;
    QGroupBox* m_groupBox = nullptr;
    QGroupBox* m_groupConversionDone = nullptr;
    QGroupBox* m_groupBoxCPU = nullptr;
    QGroupBox* m_grpCUDASetting = nullptr;
    QGroupBox* m_groupUpdateSetting = nullptr;
    QGroupBox* m_groupBox4 = nullptr;
    QLabel* m_rowLabels[5] = {};
    QLineEdit* m_editOutputFolder = nullptr;
    QLineEdit* m_editSnapshotFolder = nullptr;
    QPushButton* m_btnOutputFolderBrowse = nullptr;
    QPushButton* m_btnOutputFolderOpen = nullptr;
    QPushButton* m_btnSnapshotFolderBrowse = nullptr;
    QPushButton* m_btnSnapshotFolderOpen = nullptr;
    QComboBox* m_cmbSnapshotType = nullptr;
    QComboBox* m_cmbConvertionDoneAction = nullptr;
    QGridLayout* m_layoutCPUAffinity = nullptr;
    QCheckBox* m_chkCUDAFlag = nullptr;
    QCheckBox* m_chkATIFlag = nullptr;
    QLabel* m_lblCUDALogo = nullptr;
    QLabel* m_lblCUDALink = nullptr;
    QLabel* m_lblATILogo = nullptr;
    QLabel* m_lblATILink = nullptr;
    QCheckBox* m_chkAutoUpdate = nullptr;
    QComboBox* m_cmbUpdateInterval = nullptr;
    QRadioButton* m_rBtnNavigatorMode = nullptr;
    QRadioButton* m_rBtnParserMode = nullptr;
    QRadioButton* m_rBtnDeepMode = nullptr;
    QRadioButton* m_rBtnFastMode = nullptr;
    QCheckBox* m_chkBoxShowModeSel = nullptr;
    QDialogButtonBox* m_buttonBox = nullptr;

    // A default QColor is invalid, which tells "not set yet" from black.
    QColor m_linkFontColor;
    bool m_bDvdModeQuestion = false;
    int m_nDvdModeType = 1;
    int m_nProcessors = 1;
    Snapshot m_snapshot;
};
