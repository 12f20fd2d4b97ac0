/*
 * Keeps slider and spin box pairs in step with each other and with the effect values of a shared
 * input record. A user's change enters through one control's slot, which copies the value to its
 * partner; the page's change handler then writes the page's controls to the record and emits
 * settingChanged. The fill methods go the other way, from record to controls, and emit no
 * settingChanged. Effect and audio controls have a guard flag each, raised while code rather than
 * the user sets a control.
 */
#include "cxeffectpage.h"

#include "cxpagetools.h"
#include "cxvideoeditorexform.h"
#include "omslider.h"

#include <QCheckBox>
#include <QSpinBox>

using CxPageTools::Guard;

CxEffectPage::CxEffectPage(QObject* parent, CxVideoEditorExForm* form, CIInput* input)
    : QObject(parent)
    , ui(form)
    , m_pInput(input)
{
    // Both controls of a pair are connected, so either one can lead; follow() stops the partner's
    // answering signal from going round again.
    connect(ui->sliderBrightness, &QSlider::valueChanged, this, &CxEffectPage::onSliderBrightnessChanged);
    connect(ui->spinBrightness, qOverload<int>(&QSpinBox::valueChanged), this, &CxEffectPage::onSpinBrightnessChanged);
    connect(ui->sliderContrast, &QSlider::valueChanged, this, &CxEffectPage::onSliderContrastChanged);
    connect(ui->spinContrast, qOverload<int>(&QSpinBox::valueChanged), this, &CxEffectPage::onSpinContrastChanged);
    connect(ui->sliderSaturation, &QSlider::valueChanged, this, &CxEffectPage::onSliderSaturationChanged);
    connect(ui->spinSaturation, qOverload<int>(&QSpinBox::valueChanged), this,
            &CxEffectPage::onSpinSaturationChanged);
    connect(ui->sliderHue, &QSlider::valueChanged, this, &CxEffectPage::onSliderHueChanged);
    connect(ui->spinHue, qOverload<int>(&QSpinBox::valueChanged), this, &CxEffectPage::onSpinHueChanged);
    connect(ui->chkDeinterlacing, &QCheckBox::stateChanged, this, &CxEffectPage::onEffectSettingChanged);
    connect(ui->outputVolume, &QSlider::valueChanged, this, &CxEffectPage::onSliderOutputVolumeChanged);
    connect(ui->spinOutputVolume, qOverload<int>(&QSpinBox::valueChanged), this,
            &CxEffectPage::onSpinOutputVolumeChanged);
}

void CxEffectPage::fillEffectPage()
{
    // e refers to the live record. Without the guard the first setValue that changes a control
    // would run onEffectSettingChanged, which would overwrite the contrast, saturation and hue not
    // yet read here with what the controls showed before.
    Guard guard(m_bEffectGuard);
    const CIEffect& e = m_pInput->effect;
    ui->sliderBrightness->setValue(int(e.brightness));
    ui->spinBrightness->setValue(int(e.brightness));
    ui->sliderContrast->setValue(int(e.contrast));
    ui->spinContrast->setValue(int(e.contrast));
    ui->sliderSaturation->setValue(int(e.saturation));
    ui->spinSaturation->setValue(int(e.saturation));
    ui->sliderHue->setValue(int(e.hue));
    ui->spinHue->setValue(int(e.hue));
    // Any non-zero value shows as checked, and the next change on the page stores it as 1.
    ui->chkDeinterlacing->setChecked(e.deinterlace != 0);
}

void CxEffectPage::fillAudioPage()
{
    Guard guard(m_bAudioGuard);
    // Truncating here undoes the rounding up in volumeFromPercent, so a percentage survives the
    // round trip: 33 is stored as 85, and 85 * 100 / 256 gives 33 again. Rounded down it would be
    // stored as 84 and come back as 32.
    const int percent = CxPageTools::percentFromVolume(m_pInput->effect.volume);
    ui->outputVolume->setValue(percent);
    ui->spinOutputVolume->setValue(percent);
}

namespace {

// One slider and spin box pair: the other control follows under the page's
// guard, then the page's change handler runs once.
template <typename B, typename F>
void follow(bool& guard, B* other, int value, F changed)
{
    // The partner's own valueChanged arrives here while the flag is up and ends, as do signals
    // raised by a fill or a reset.
    if (guard)
        return;
    {
        // The inner scope must close before changed() runs: the change handlers return at once
        // while the flag is up, so the record would not be written.
        Guard g(guard);
        other->setValue(value);
    }
    changed();
}

} // namespace

void CxEffectPage::onSliderBrightnessChanged(int value)
{
    follow(m_bEffectGuard, ui->spinBrightness, value, [this] { onEffectSettingChanged(); });
}

void CxEffectPage::onSpinBrightnessChanged(int value)
{
    follow(m_bEffectGuard, ui->sliderBrightness, value, [this] { onEffectSettingChanged(); });
}

void CxEffectPage::onSliderContrastChanged(int value)
{
    follow(m_bEffectGuard, ui->spinContrast, value, [this] { onEffectSettingChanged(); });
}

void CxEffectPage::onSpinContrastChanged(int value)
{
    follow(m_bEffectGuard, ui->sliderContrast, value, [this] { onEffectSettingChanged(); });
}

void CxEffectPage::onSliderSaturationChanged(int value)
{
    follow(m_bEffectGuard, ui->spinSaturation, value, [this] { onEffectSettingChanged(); });
}

void CxEffectPage::onSpinSaturationChanged(int value)
{
    follow(m_bEffectGuard, ui->sliderSaturation, value, [this] { onEffectSettingChanged(); });
}

void CxEffectPage::onSliderHueChanged(int value)
{
    follow(m_bEffectGuard, ui->spinHue, value, [this] { onEffectSettingChanged(); });
}

void CxEffectPage::onSpinHueChanged(int value)
{
    follow(m_bEffectGuard, ui->sliderHue, value, [this] { onEffectSettingChanged(); });
}

void CxEffectPage::onEffectSettingChanged()
{
    // The deinterlacing box is connected straight to this slot, so filling or resetting it needs
    // this check as well.
    if (m_bEffectGuard)
        return;
    CIEffect& e = m_pInput->effect;
    // The sliders are the source for the record, also when a spin box was edited. follow() has set
    // the slider by then, so a value beyond the slider's range is stored as the slider limited it.
    e.brightness = ui->sliderBrightness->value();
    e.contrast = ui->sliderContrast->value();
    e.saturation = ui->sliderSaturation->value();
    e.hue = ui->sliderHue->value();
    e.deinterlace = ui->chkDeinterlacing->isChecked() ? 1 : 0;
    emit settingChanged();
}

void CxEffectPage::onEffectSettingReset()
{
    {
        // With the guard up the controls change silently, and the single handler call after the
        // scope writes the record once and emits one settingChanged, even if nothing differed.
        Guard guard(m_bEffectGuard);
        for (QAbstractSlider* s : { static_cast<QAbstractSlider*>(ui->sliderBrightness), static_cast<QAbstractSlider*>(ui->sliderContrast),
                                    static_cast<QAbstractSlider*>(ui->sliderSaturation), static_cast<QAbstractSlider*>(ui->sliderHue) })
            s->setValue(0);
        for (QSpinBox* s : { ui->spinBrightness, ui->spinContrast, ui->spinSaturation, ui->spinHue })
            s->setValue(0);
        // Deinterlacing returns to what the source's media information suggests, not simply to
        // off.
        ui->chkDeinterlacing->setChecked(m_pInput->mediaInfo.deinterlaceHint != 0);
    }
    onEffectSettingChanged();
}

void CxEffectPage::onSliderOutputVolumeChanged(int value)
{
    follow(m_bAudioGuard, ui->spinOutputVolume, value, [this] { onAudioSettingChanged(); });
}

void CxEffectPage::onSpinOutputVolumeChanged(int value)
{
    follow(m_bAudioGuard, ui->outputVolume, value, [this] { onAudioSettingChanged(); });
}

void CxEffectPage::onAudioSettingChanged()
{
    if (m_bAudioGuard)
        return;
    // For example 50 % becomes (12800 + 99) / 100 = 128, and 100 % becomes 256.
    m_pInput->effect.volume = CxPageTools::volumeFromPercent(ui->outputVolume->value());
    emit settingChanged();
}

void CxEffectPage::onAudioSettingReset()
{
    {
        // The guard ends before the handler call below, which would otherwise return without
        // storing the volume.
        Guard guard(m_bAudioGuard);
        ui->outputVolume->setValue(100);
        ui->spinOutputVolume->setValue(100);
    }
    onAudioSettingChanged();
}
