/*
 * Ties the 3D controls to the video3D part of the input record, in both directions. A user's
 * change ends in on3DSettingChanged, which reads the controls through read3DSettings, writes the
 * record and its Edit3D flag, and emits settingChanged. Values shown by the program go through
 * set3DSettings, which raises m_bGuard so that the resulting control signals do not write the
 * record. The type is one number: 0 for off, 1 to 4 for the split layouts, 10 to 19 for the
 * anaglyph entries.
 */
#include "cx3dpage.h"

#include "cxpagetools.h"
#include "cxvideoeditorexform.h"
#include "omslider.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

using CxPageTools::Guard;
using CxPageTools::selectData;

Cx3DPage::Cx3DPage(QObject* parent, CxVideoEditorExForm* form, CIInput* input)
    : QObject(parent)
    , ui(form)
    , m_pInput(input)
{
    // Radio buttons with the same parent exclude each other by default. Two groups keep the output
    // kind and the split layout as separate choices, so that picking a layout does not clear Split
    // Screen.
    m_p3DMainGroup = new QButtonGroup(this);
    m_p3DMainGroup->addButton(ui->radio3DAnaglyph);
    m_p3DMainGroup->addButton(ui->radio3DSplitScreen);
    m_p3DSplitGroup = new QButtonGroup(this);
    m_p3DSplitGroup->addButton(ui->radio3DSideHalf);
    m_p3DSplitGroup->addButton(ui->radio3DSide);
    m_p3DSplitGroup->addButton(ui->radioTopBottomHalf);
    m_p3DSplitGroup->addButton(ui->radioTopBottom);

    connect(ui->chk3DEnable, &QCheckBox::stateChanged, this, &Cx3DPage::on3DEnableStateChanged);
    connect(ui->radio3DAnaglyph, &QRadioButton::toggled, this, &Cx3DPage::on3DOutputTypeChanged);
    connect(ui->radio3DSplitScreen, &QRadioButton::toggled, this, &Cx3DPage::on3DOutputTypeChanged);
    connect(ui->cmb3DAnaglyph, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &Cx3DPage::on3DSettingChanged);
    for (QRadioButton* b : { ui->radio3DSideHalf, ui->radio3DSide, ui->radioTopBottomHalf, ui->radioTopBottom })
        connect(b, &QRadioButton::toggled, this, &Cx3DPage::on3DSettingChanged);
    connect(ui->chk3DSwitchLR, &QCheckBox::stateChanged, this, &Cx3DPage::on3DSettingChanged);
    connect(ui->slider3DDepth, &QSlider::valueChanged, this, &Cx3DPage::onSlider3DDepthChanged);
    connect(ui->spin3DDepth, qOverload<int>(&QSpinBox::valueChanged), this, &Cx3DPage::onSpin3DDepthChanged);
    // This shows the defaults under the guard, so constructing the page leaves the record as it
    // was. The anaglyph list is still empty here; retranslate fills it and selects its entry.
    set3DSettings(0, 0, false);
    // Called directly because a check box that is already unchecked sends no signal, and the
    // enabled states would then stay unset.
    update3DControls();
}

void Cx3DPage::retranslate()
{
    ui->chk3DEnable->setText(tr("Enable 3D Settings"));
    ui->radio3DAnaglyph->setText(tr("Anaglyph"));
    ui->radio3DSplitScreen->setText(tr("Split Screen"));
    ui->radio3DSideHalf->setText(tr("Side by Side(Half-Width)"));
    ui->radio3DSide->setText(tr("Side by Side(Full)"));
    ui->radioTopBottomHalf->setText(tr("Top and Bottom(Half-Height)"));
    ui->radioTopBottom->setText(tr("Top and Bottom(Full)"));
    ui->label_20->setText(tr("Depth:"));
    ui->chk3DSwitchLR->setText(tr("Switch Left Right"));
    ui->cmb3DAnaglyph->setAccessibleName(tr("Anaglyph Colors"));
    ui->spin3DDepth->setAccessibleName(tr("Depth Value"));
    fillAnaglyphCombo();
}

void Cx3DPage::fillAnaglyphCombo()
{
    // QT_TR_NOOP only marks the texts for translation. The lookup happens in the tr call below, so
    // each refill uses the current language.
    static const struct
    {
        int code;
        const char* text;
    } entries[] = {
        { 10, QT_TR_NOOP("Red/cyan anaglyph, monochrome") },
        { 11, QT_TR_NOOP("Red/cyan anaglyph, half color") },
        { 12, QT_TR_NOOP("Red/cyan anaglyph, full color") },
        { 13, QT_TR_NOOP("Red/cyan anaglyph, high quality Dubois") },
        { 14, QT_TR_NOOP("Green/magenta anaglyph, monochrome") },
        { 15, QT_TR_NOOP("Green/magenta anaglyph, half color") },
        { 16, QT_TR_NOOP("Green/magenta anaglyph, full color") },
        { 17, QT_TR_NOOP("Amber/blue anaglyph, monochrome") },
        { 18, QT_TR_NOOP("Amber/blue anaglyph, half color") },
        { 19, QT_TR_NOOP("Amber/blue anaglyph, full color") },
    };
    // Clearing and refilling moves the current index, which would otherwise write a passing
    // selection into the record.
    Guard guard(m_bGuard);
    const QVariant current = ui->cmb3DAnaglyph->currentData();
    ui->cmb3DAnaglyph->clear();
    for (const auto& e : entries) {
        const QString text = tr(e.text);
        ui->cmb3DAnaglyph->addItem(text, e.code);
        ui->cmb3DAnaglyph->setItemData(ui->cmb3DAnaglyph->count() - 1, text, Qt::ToolTipRole);
    }
    // The selection is restored by code, not by row. On the first fill there is no current data,
    // so code 12, the full colour red/cyan entry, is chosen.
    selectData(ui->cmb3DAnaglyph, current.isValid() ? current.toInt() : 12);
}

int Cx3DPage::read3DSettings(int& depth, bool& switchLeftRight) const
{
    // With 3D off, depth and swap are reported as 0 and false whatever the disabled controls still
    // show.
    if (!ui->chk3DEnable->isChecked()) {
        depth = 0;
        switchLeftRight = false;
        return 0;
    }
    int type = 0;
    if (ui->radio3DAnaglyph->isChecked()) {
        type = ui->cmb3DAnaglyph->currentData().toInt();
    } else if (ui->radio3DSplitScreen->isChecked()) {
        // These numbers must match the layouts array in set3DSettings: full width is 1 and half
        // width 2, although the half-width button comes first elsewhere.
        if (ui->radio3DSide->isChecked())
            type = 1;
        else if (ui->radio3DSideHalf->isChecked())
            type = 2;
        else if (ui->radioTopBottom->isChecked())
            type = 3;
        else if (ui->radioTopBottomHalf->isChecked())
            type = 4;
    }
    depth = ui->spin3DDepth->value();
    switchLeftRight = ui->chk3DSwitchLR->isChecked();
    return type;
}

void Cx3DPage::set3DSettings(int type, int depth, bool switchLeftRight)
{
    // The guard lasts for the whole method, so the depth slots do not mirror each other here and
    // both depth controls have to be set explicitly.
    Guard guard(m_bGuard);
    ui->chk3DEnable->setChecked(type >= 1);
    // For "off" the depth and swap arguments are ignored and the controls return to their
    // defaults. The constructor passes depth 0, for example, yet the slider is set to 5, ready for
    // when 3D is switched on.
    if (type <= 0) {
        selectData(ui->cmb3DAnaglyph, 12);
        ui->radio3DSplitScreen->setChecked(true);
        ui->radio3DSideHalf->setChecked(true);
        ui->slider3DDepth->setValue(5);
        ui->spin3DDepth->setValue(5);
        ui->chk3DSwitchLR->setChecked(false);
        return;
    }
    if (type >= 10 && type <= 19) {
        ui->radio3DAnaglyph->setChecked(true);
        selectData(ui->cmb3DAnaglyph, type);
        ui->radio3DSideHalf->setChecked(true);
    } else if (type >= 1 && type <= 4) {
        ui->radio3DSplitScreen->setChecked(true);
        // Indexed by type - 1: type 3 picks layouts[2], the full top and bottom layout. The range
        // check above keeps the index within 0 to 3.
        QRadioButton* layouts[] = { ui->radio3DSide, ui->radio3DSideHalf, ui->radioTopBottom, ui->radioTopBottomHalf };
        layouts[type - 1]->setChecked(true);
        selectData(ui->cmb3DAnaglyph, 12);
    }
    ui->slider3DDepth->setValue(depth);
    // The slider limits the depth to its own range, so reading it back makes the spin box show the
    // same value.
    ui->spin3DDepth->setValue(ui->slider3DDepth->value());
    ui->chk3DSwitchLR->setChecked(switchLeftRight);
}

void Cx3DPage::update3DControls()
{
    const bool enabled = ui->chk3DEnable->isChecked();
    ui->radio3DAnaglyph->setEnabled(enabled);
    ui->radio3DSplitScreen->setEnabled(enabled);
    // The colour list needs both the main switch and the anaglyph choice, just as the layout
    // buttons below need the switch and Split Screen.
    ui->cmb3DAnaglyph->setEnabled(enabled && ui->radio3DAnaglyph->isChecked());
    const bool split = enabled && ui->radio3DSplitScreen->isChecked();
    for (QRadioButton* b : { ui->radio3DSideHalf, ui->radio3DSide, ui->radioTopBottomHalf, ui->radioTopBottom })
        b->setEnabled(split);
    ui->slider3DDepth->setEnabled(enabled);
    ui->spin3DDepth->setEnabled(enabled);
    ui->chk3DSwitchLR->setEnabled(enabled);
}

void Cx3DPage::on3DEnableStateChanged(int)
{
    // This runs even under the guard, so the enabled states also follow changes made by
    // set3DSettings. Only the record update in the next call is held back.
    update3DControls();
    on3DSettingChanged();
}

void Cx3DPage::on3DOutputTypeChanged()
{
    update3DControls();
    on3DSettingChanged();
}

void Cx3DPage::onSlider3DDepthChanged(int value)
{
    if (m_bGuard)
        return;
    {
        // The guard stops the spin box from calling back into the slider. It has to end before
        // on3DSettingChanged, which would otherwise return without writing the new depth.
        Guard guard(m_bGuard);
        ui->spin3DDepth->setValue(value);
    }
    on3DSettingChanged();
}

void Cx3DPage::onSpin3DDepthChanged(int value)
{
    if (m_bGuard)
        return;
    {
        Guard guard(m_bGuard);
        ui->slider3DDepth->setValue(value);
    }
    on3DSettingChanged();
}

void Cx3DPage::on3DSettingChanged()
{
    if (m_bGuard)
        return;
    AVVideo3D& v3d = m_pInput->video3D;
    // Flag and values change together: with 3D on, Edit3D is set and the controls are read; with
    // it off, the flag is cleared and all three values become 0. The controls keep their
    // positions, so switching on again brings the old choice back.
    if (ui->chk3DEnable->isChecked()) {
        m_pInput->editFlags |= Edit3D;
        int depth = 0;
        bool swap = false;
        v3d.outputType = read3DSettings(depth, swap);
        v3d.depth = depth;
        v3d.switchLeftRight = swap ? 1 : 0;
    } else {
        m_pInput->editFlags &= ~Edit3D;
        v3d.outputType = 0;
        v3d.depth = 0;
        v3d.switchLeftRight = 0;
    }
    emit settingChanged();
}
