#pragma once

#include "mediaglue_records.h"

#include <QObject>

class CxVideoEditorExForm;

// The edit panel's Effect and Audio pages: their controls and the effect
// values of the panel's working input record (brightness, contrast,
// saturation, hue, deinterlacing and the output volume).
class CxEffectPage : public QObject
{
    Q_OBJECT
public:
    CxEffectPage(QObject* parent, CxVideoEditorExForm* form, CIInput* input);

    void fillEffectPage();
    void fillAudioPage();

public slots:
    void onSliderBrightnessChanged(int value);
    void onSpinBrightnessChanged(int value);
    void onSliderContrastChanged(int value);
    void onSpinContrastChanged(int value);
    void onSliderSaturationChanged(int value);
    void onSpinSaturationChanged(int value);
    void onSliderHueChanged(int value);
    void onSpinHueChanged(int value);
    void onEffectSettingChanged();
    void onEffectSettingReset();
    void onSpinOutputVolumeChanged(int value);
    void onSliderOutputVolumeChanged(int value);
    void onAudioSettingChanged();
    void onAudioSettingReset();

signals:
    // The record's effect values were written from the controls.
    void settingChanged();

private:
    CxVideoEditorExForm* ui;
    CIInput* m_pInput;
    bool m_bEffectGuard = false;
    bool m_bAudioGuard = false;
};
