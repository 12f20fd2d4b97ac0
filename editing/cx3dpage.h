#pragma once

#include "mediaglue_records.h"

#include <QObject>

class CxVideoEditorExForm;
class QButtonGroup;

// The edit panel's 3D page: its controls and the 3D settings of the panel's
// working input record (type, depth, swap, and the record's 3D edit flag).
class Cx3DPage : public QObject
{
    Q_OBJECT
public:
    Cx3DPage(QObject* parent, CxVideoEditorExForm* form, CIInput* input);

    void retranslate();
    // The type the controls show (0 when 3D is off), with depth and swap.
    int read3DSettings(int& depth, bool& switchLeftRight) const;
    // Shows a type, depth and swap without applying them.
    void set3DSettings(int type, int depth, bool switchLeftRight);
    void update3DControls();

public slots:
    void on3DEnableStateChanged(int state);
    void on3DOutputTypeChanged();
    void on3DSettingChanged();
    void onSlider3DDepthChanged(int value);
    void onSpin3DDepthChanged(int value);

signals:
    // The record's 3D settings were written from the controls.
    void settingChanged();

private:
    void fillAnaglyphCombo();

    CxVideoEditorExForm* ui;
    CIInput* m_pInput;
    QButtonGroup* m_p3DMainGroup = nullptr;
    QButtonGroup* m_p3DSplitGroup = nullptr;
    bool m_bGuard = false;
};
